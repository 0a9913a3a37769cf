#pragma once

// The main window: an imitation of the product's main window with its menu
// bar, and the stage of the whole demonstration. It owns the caption table and
// the playback state, turns itself into a full-screen option screen and back,
// plays the introduction on its first activation and runs the closing
// sequence. Logic that needs no widgets lives in the logic library; the
// handlers here apply it to the controls.

#include "captionscript.h"
#include "menutable.h"
#include "playback.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QRectF>

class Platform;
class PictureBox;
class QAction;
class QGroupBox;
class QKeySequence;
class QLabel;
class QPushButton;
class QTimer;
class Speed;
struct TimeAtDef;

class ATMENU : public QMainWindow
{
    Q_OBJECT

public:
    ATMENU(Platform &platform, TimeAtDef &settings, QWidget *parent = nullptr);
    ~ATMENU() override;

    void Activate();
    void SetPosCursor(double x, double y);
    void DisableMenu();
    void EnableMenu();

    void LoadCaptions();
    qint16 NumCaptions() const;
    void DisplayCaption();

    void Timer1_Timer();
    void ProcessCaptions();
    void Replay_Click();

    void ShowOption();
    void MainMenu_Click();

    void Intro();

    // Starts on this option's screen at the first activation instead of
    // playing the introduction, as if the viewer had chosen the option once
    // the introduction was over. Call before the window is shown.
    void startOnOption(qint16 option);

    // The close request: returns true to keep the window open.
    bool QueryUnload(qint16 reason);
    void Quit_Click();
    void CloseDown();
    void Command1_Click();

    void SetSpeed_Click();
    void AboutORLIMO_Click();
    void Picture2_MouseDown();

    // What the presenter controls beside the window may see and do.
    bool isOptionScreenShown() const;
    bool isCaptionOnShow() const;
    bool isPlaybackRunning() const;
    const QList<CaptionRec> &captionTable() const { return CaptionTable; }
    // Pause or resume the playback: its timer, and nothing else.
    void SetPlaybackRunning(bool running);
    // Narrow the caption on show and show caption seq at once.
    void StepCaption(qint16 seq);

    // State the demonstration runs on, open to its tests.
    CaptionState &captionState() { return m_state; }
    qint16 introDone() const { return IntroDone; }
    int helpContextId() const { return m_helpContextId; }
    qint32 savedWidth() const { return SavedWidth; }
    qint32 savedHeight() const { return SavedHeight; }
    QAction *menuItem(const QString &name) const { return m_items.value(name); }
    bool isMenuItemEnabled(const QString &name) const { return m_enabled.value(name, false); }
    PictureBox *picture(int n) const;
    QWidget *clientArea() const { return m_client; }
    QTimer *timer() const { return Timer1; }
    Speed *speedDialog() const;
    void chooseMenuItem(const QString &name); // as if the viewer chose it

protected:
    bool event(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void createControls();
    void createMenus();
    void Load();
    void PrepareMenus();
    void ChooseOption();
    void setMenuItemEnabled(const QString &name, bool enabled);
    void setHelpContext(int id) { m_helpContextId = id; }
    void showContextHelp(int contextId);
    void failAndExit(const QString &message, int status);
    void runStep(const PlaybackStep &step);
    void runPendingCaptionStep();
    QPointF command1Centre() const;
    QString optionCaption(qint16 option) const;
    bool takeMenuBarMnemonic(const QKeySequence &key);

    Platform &m_platform;
    TimeAtDef &m_settings;

    // State fields; all 0 when the window is created.
    CaptionState m_state;
    qint32 SavedWidth = 0;
    qint32 SavedHeight = 0;
    QList<CaptionRec> CaptionTable;
    qint16 IntroDone = 0;

    int m_helpContextId = 29;
    bool m_introRunning = false;
    bool m_inTick = false;
    qint16 m_pendingCaption = 0; // a caption asked for while a step was running
    bool m_closingStopped = false; // the closing text file was missing
    qint16 m_startOption = 0;      // 0: the introduction plays first

    QWidget *m_client = nullptr;
    PictureBox *Picture1 = nullptr;
    PictureBox *Picture2 = nullptr;
    PictureBox *Picture3 = nullptr;
    PictureBox *Picture4 = nullptr;
    QGroupBox *Frame1 = nullptr;
    QLabel *Label1[3] = {};
    QWidget *Shape1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    QPushButton *Command1 = nullptr;
    QRectF m_command1Twips;
    QTimer *Timer1 = nullptr;

    QHash<QString, QAction *> m_items;
    // What was set, not read back: an action reads disabled while hidden.
    QHash<QString, bool> m_enabled;
    QPointer<Speed> m_speed;
};
