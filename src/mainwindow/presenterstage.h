#pragma once

// What a presenter beside the main window may see and do: a read-only view
// of the playback and a few named actions, each one a viewer could take from
// the menus or that the playback takes itself.

#include "captionscript.h"
#include "playback.h"
#include "stageface.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QStringList>
#include <QtGlobal>

#include <functional>
#include <memory>
#include <string_view>

class Platform;
class QWidget;
struct TimeAtDef;

// Where the closing sequence is.
enum class ClosingStage {
    None,
    Running,        // confirmed; the closing text is on its way
    WaitingForDone, // the closing text shows and Done waits for the viewer
    Stopped,        // it cannot finish: its closing text is missing
};

// A box of the window at one moment: where the program puts it, in twips of
// the window's client area, and where it is drawn, in pixels of that area.
struct StageBox
{
    bool shown = false;
    QRectF twips;
    QRect pixels;
};

// The playback as the window shows it at one moment.
struct StageView
{
    bool introDone = false;
    bool onOptionScreen = false;
    // The main menu with its menus enabled, as a viewer could choose from it.
    bool onMainMenu = false;
    // The window's client area below its menu bar, in pixels.
    QSize clientSize;
    CaptionState playback;
    bool playbackRunning = false; // its timer runs
    bool captionOnShow = false;
    // What a screen reader reads of the caption on show, and its lines as the
    // box draws them.
    QString captionName;
    QStringList captionLines;
    // The caption box, the font it prints in, and the picture its captions
    // are laid out over (the screen picture, or the main picture during the
    // introduction): a driver that replays the window elsewhere draws them
    // where the window does.
    StageBox caption;
    QFont captionFont;
    QColor captionBack;
    QColor captionFore;
    StageBox captionArea;
    ClosingStage closing = ClosingStage::None;
    // The closing text's box, what it holds and the Done button, as drawn.
    StageBox closingBox;
    QStringList closingLines;
    QFont closingFont;
    QColor closingBack;
    QColor closingFore;
    QRect doneButton;
    QString doneCaption;
};

// One animation frame as it reached the screen: the animation, as the
// animation log names it ("reveal", "caption-widen", "caption-narrow",
// "closing-widen", "closing-narrow"), the step presented, and when, in
// seconds of the platform's steady clock.
struct StageFrame
{
    std::string_view animation;
    qsizetype step = 0;
    double at = 0;
};

class PresenterStage
{
public:
    virtual StageView stageView() const = 0;
    virtual const QList<CaptionRec> &captionTable() const = 0;
    // The window the stage is, to tell its input from other windows'.
    virtual const QWidget *stageWindow() const = 0;
    // Whether the access rights let a viewer open the option from the menu.
    virtual bool isOptionAvailable(qint16 option) const = 0;

    // As if the viewer chose the option's menu item, or Main Menu.
    virtual void openOption(qint16 option) = 0;
    virtual void openMainMenu() = 0;
    // As if the viewer chose Replay on an option screen.
    virtual void replay() = 0;
    // As if the viewer chose Quit: its question, then the closing sequence.
    virtual void quit() = 0;
    // As if the viewer pressed Done on the closing text.
    virtual void pressDone() = 0;
    // Pause or resume the playback: its timer, and nothing else.
    virtual void setPlaybackRunning(bool running) = 0;
    // Narrow the caption on show and show caption seq at once. Asked for
    // while a caption widens, the widening stops and the step follows it.
    virtual void stepToCaption(qint16 seq) = 0;
    // Takes a new caption table. An option screen on show plays again from
    // its first caption at once; the introduction goes on with the new one.
    virtual void replaceCaptionTable(QList<CaptionRec> table) = 0;
    // Called whenever the viewer chooses Replay, Set Speed or Main Menu, or
    // a new table replays the screen: each sets the playback's timer itself.
    // Shows or hides the sign that a presenter holds the playback.
    virtual void showPauseMark(bool shown) = 0;
    // Tells a screen reader of a change a sighted viewer sees, such as the
    // captions held or let go.
    virtual void tellScreenReader(const QString &text) = 0;
    virtual void setPlaybackCommandHandler(std::function<void()> handler) = 0;
    // Hears each animation frame as it reaches the screen, with the window's
    // view at that moment; an empty function: no one hears.
    virtual void setFramePresentedHandler(std::function<void(const StageFrame &, const StageView &)> handler) = 0;

    // What a viewer meets, for a driver that shows it elsewhere: the client
    // area as it is drawn now, with its words; About and Set Speed as they
    // open over it; the question Quit asks. Asking opens nothing.
    virtual StageFace mainWindowFace() = 0;
    virtual StageFace aboutFace() = 0;
    virtual StageFace speedFace() = 0;
    virtual StageFace quitQuestion() const = 0;

protected:
    ~PresenterStage() = default;
};

// The main window for a driver that sees it only as its stage: the widget to
// place and show, and its stage, one object. A startOption other than 0 opens
// that option's screen at the first activation instead of the introduction.
struct StagedWindow
{
    std::unique_ptr<QWidget> widget;
    PresenterStage *stage = nullptr;
};
StagedWindow makeStagedWindow(Platform &platform, TimeAtDef &settings, qint16 startOption);
