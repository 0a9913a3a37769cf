#pragma once

// The main window: an imitation of the product's main window with its menu
// bar, and the stage of the whole demonstration. It owns the caption table and
// the playback state, turns itself into a full-screen option screen and back,
// plays the introduction on its first activation and runs the closing
// sequence. Logic that needs no widgets lives in the logic library; the
// handlers here apply it to the controls.

#include "captionscript.h"
#include "drawing.h"
#include "menutable.h"
#include "narration.h"
#include "playback.h"
#include "presenterstage.h"

#include <QMainWindow>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <memory>

class Announcer;
class Platform;
class PictureBox;
class QGroupBox;
class QLabel;
class QPushButton;
class PlatformTimer;
class Speed;
class TableMenuBar;
struct TimeAtDef;

class ATMENU : public QMainWindow, public PresenterStage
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
    // Speaks each caption as it appears (off unless asked for).
    void setNarration(Narration wish);

    // The close request: returns true to keep the window open.
    bool QueryUnload(qint16 reason);
    void Quit_Click();
    void CloseDown();
    void Command1_Click();

    void SetSpeed_Click();
    void AboutORLIMO_Click();
    void Picture2_MouseDown();

    // The presenter's view and actions.
    StageView stageView() const override;
    const QList<CaptionRec> &captionTable() const override { return CaptionTable; }
    const QWidget *stageWindow() const override { return this; }
    bool isOptionAvailable(qint16 option) const override;
    void openOption(qint16 option) override;
    void openMainMenu() override;
    void replay() override;
    void quit() override;
    void pressDone() override;
    void setPlaybackRunning(bool running) override;
    void stepToCaption(qint16 seq) override;
    void showPauseMark(bool shown) override;
    void tellScreenReader(const QString &text) override;
    void setPlaybackCommandHandler(std::function<void()> handler) override;
    void setFramePresentedHandler(std::function<void(const StageFrame &, const StageView &)> handler) override;
    StageFace mainWindowFace() override;
    StageFace aboutFace() override;
    StageFace speedFace() override;
    StageFace quitQuestion() const override;
    void replaceCaptionTable(QList<CaptionRec> table) override;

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
    bool isOptionScreenShown() const;
    void setHelpContext(int id) { m_helpContextId = id; }
    void showContextHelp(int contextId);
    void failAndExit(const QString &message, int status);
    void runStep(const PlaybackStep &step);
    void runPendingCaptionStep();
    QPointF command1Centre() const;

    Platform &m_platform;
    TimeAtDef &m_settings;

    // State fields; all 0 when the window is created.
    CaptionState m_state;
    qint32 SavedWidth = 0;
    qint32 SavedHeight = 0;
    QList<CaptionRec> CaptionTable;
    qint16 IntroDone = 0;
    QStringList m_captionLines; // the lines of the caption last shown

    int m_helpContextId = 29;
    bool m_introRunning = false;
    bool m_inTick = false;
    qint16 m_pendingCaption = 0; // a caption asked for while a step was running
    AnimationStop m_wideningStop;  // ends the widening such a step interrupts
    std::function<void()> m_playbackCommand;
    std::function<void(const StageFrame &, const StageView &)> m_frameHandler;
    bool m_closing = false;        // Quit confirmed: the closing sequence runs
    bool m_closingStopped = false; // the closing text file was missing
    qint16 m_startOption = 0;      // 0: the introduction plays first

    QWidget *m_client = nullptr;
    Announcer *m_announcer = nullptr;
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
    std::unique_ptr<PlatformTimer> Timer1;

    std::unique_ptr<TableMenuBar> m_menus;
    QPointer<Speed> m_speed;
    Narrator m_narrator;

    // The widget tests' own access to the state and controls, defined with
    // them and used nowhere else.
    friend struct AtmenuProbe;
};
