#pragma once

// The presenter's part of the demonstration, beside the main window: Space,
// Right and Left on an option screen, and the unattended walk of --kiosk.
// It watches the viewer's input for the whole application and drives the
// window only through its stage (presenterstage.h): a read-only view of the
// playback and named actions. The decisions are the logic library's
// (CaptionControl, KioskWalk); this class reads the window and applies them.

#include "captioncontrol.h"
#include "kioskwalk.h"
#include "presenterstage.h"

#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class Platform;
class PlatformTimer;
class QKeyEvent;
class QWidget;

// The options whose menu items a viewer could choose now: the access rights
// leave the others disabled.
QList<qint16> choosableOptions(const PresenterStage &stage);

class Presenter : public QObject
{
    Q_OBJECT

public:
    // A clock in milliseconds that only goes forward.
    using Clock = std::function<qint64()>;

    // walk: how the unattended walk ends, or none for no walk. Its looks at
    // the window come on the platform's timer, and time is the platform's
    // steady clock unless a clock is given.
    Presenter(PresenterStage &stage, Platform &platform, std::optional<WalkEnd> walk, Clock clock = {},
              QObject *parent = nullptr);
    ~Presenter() override;

    bool paused() const { return m_control.paused(); }
    bool walking() const { return m_walk && m_walk->walking(); }

    // One look at the window by the walk; its timer calls this.
    void pollWalk();

signals:
    // The walk has come to its end and nothing more will happen by it.
    void walkFinished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleKey(QObject *receiver, const QKeyEvent &key);
    WalkView walkView() const;
    // Shows the pause mark while the playback is held, and only then.
    void showPause();

    PresenterStage &m_stage;
    Clock m_clock;
    CaptionControl m_control;
    std::optional<KioskWalk> m_walk;
    std::unique_ptr<PlatformTimer> m_walkTimer;
    // A look that comes while the last one's action is still running (an
    // animation lets timers through) would see the window half changed.
    bool m_inWalk = false;
};
