/*
 * Runs the demonstration's main window, from the introduction through the option screens to the
 * closing text. Choosing an option sets m_state.CurrentOption and leads through ChooseOption to
 * ShowOption, which reveals the screen picture and starts Timer1. On a tick, processCaptionsStep
 * decides from m_state what is due and runStep carries it out in Picture3. Ticks, requested
 * caption steps and menu commands share m_state, and m_inTick keeps two caption steps from running
 * inside each other. IntroDone must leave 0 before closing the window asks the quit question, and
 * the program then ends through exitProgram rather than by the window closing.
 */
#include "atmenu.h"

#include "accessibletext.h"
#include "bitmapcheck.h"
#include "captionlayout.h"
#include "designcontrols.h"
#include "closingtext.h"
#include "atabout.h"
#include "speed.h"
#include "drawing.h"
#include "fixedtext.h"
#include "tablemenubar.h"
#include "picturebox.h"
#include "platform.h"
#include "rounding.h"
#include "timeatdef.h"
#include "windowgeometry.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>

#include <utility>

namespace {

const QColor PaleYellow(255, 255, 128);
const QColor Navy(0, 0, 128);
const QColor QbColour7(192, 192, 192);
const QString HelpFile = QStringLiteral("TIME+ATT.HLP");

// The design size of the client area in twips. At 15 twips a pixel it is 490 by 309 pixels.
constexpr double ClientWidth = 7350;
constexpr double ClientHeight = 4635;

// Quit_Click and quitQuestion share these three, so the question given to a driver has the same
// words and buttons as the message box.
const QString QuitQuestion = QStringLiteral("Terminate The Time & Attendance Demonstration?");
const QString QuitTitle = QStringLiteral("Terminate");
constexpr int QuitStyle = MbYesNo | MbIconQuestion;

} // namespace

// The order matters: Load writes into the labels and prepares the menus, so createControls and
// createMenus must both have run before it.
ATMENU::ATMENU(Platform &platform, TimeAtDef &settings, QWidget *parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint
                              | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint),
      m_platform(platform), m_settings(settings), m_narrator(platform)
{
    setObjectName(QStringLiteral("ATMENU"));
    setWindowTitle(QStringLiteral("ORLIMO Time & Attendance"));
    setWindowIcon(QIcon(QStringLiteral(":/orlimo.ico")));
    setFont(designFont(QStringLiteral("MS Sans Serif"), 8.25));
    createControls();
    createMenus();
    setClientSize(this, ClientWidth, ClientHeight);
    // A result of true refuses the close, the same meaning that closeEvent gives to QueryUnload.
    m_platform.setCloseRequestHandler([this](CloseReason reason) { return QueryUnload(reason); });
    // m_frameHandler is looked up at each frame, so it may be set, replaced or left empty after
    // the window is built.
    m_platform.setFrameListener([this](const char *animation, qsizetype step) {
        if (m_frameHandler)
            m_frameHandler({animation, step, m_platform.steadySeconds()}, stageView());
    });
    Load();
}

ATMENU::~ATMENU()
{
    m_narrator.captionGone();
    // Both callbacks hold this, and the platform is only borrowed by reference and may outlive the
    // window, so they are taken back before the members go.
    m_platform.setCloseRequestHandler({});
    m_platform.setFrameListener({});
}

void ATMENU::createControls()
{
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("client"));
    m_client->setAutoFillBackground(true);
    setCentralWidget(m_client);
    m_announcer = new Announcer(m_client);

    // Created back to front: the logo is drawn on the window's own surface,
    // behind the status bar and the picture boxes.
    Shape1 = new OvalShape(Navy, m_client);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setGeometry(twipsToPixels(5160, 0, 2175, 615));
    Label2 = makeLabel(m_client, "Label2", QStringLiteral("Orlimo"), {5430, 0, 1455, 735},
                       Qt::AlignLeft | Qt::AlignTop);
    Label2->setFont(designFont(QStringLiteral("Times New Roman"), 26.25, true, true));
    // Done after the font is set, because the size depends on it. The width and height passed to
    // makeLabel hold only until here.
    Label2->adjustSize();
    Label3 = makeLabel(m_client, "Label3", QStringLiteral("tm"), {6920, 120, 180, 210},
                       Qt::AlignLeft | Qt::AlignTop);
    Label3->setFont(designFont(QStringLiteral("Times New Roman"), 8.25, false, true));
    Label3->adjustSize();
    Label4 = makeLabel(m_client, "Label4", QStringLiteral("Period: 12"), {5520, 720, 1440, 195},
                       Qt::AlignHCenter | Qt::AlignTop);
    for (QLabel *label : {Label2, Label3, Label4}) {
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Navy);
        label->setPalette(pal);
    }

    Frame1 = new QGroupBox(m_client);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(twipsToPixels(0, 3960, 7335, 615));
    // The three status texts start empty. Load fills them with the date, the company and the user.
    Label1[0] = makeLabel(Frame1, "Label1_0", QString(), {120, 270, 1215, 255},
                          Qt::AlignLeft | Qt::AlignTop);
    Label1[1] = makeLabel(Frame1, "Label1_1", QString(), {1320, 240, 4455, 225},
                          Qt::AlignHCenter | Qt::AlignTop);
    Label1[1]->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75, true));
    Label1[2] = makeLabel(Frame1, "Label1_2", QString(), {5400, 270, 1695, 255},
                          Qt::AlignRight | Qt::AlignTop);

    const QColor green(0, 255, 0);
    const QColor windowText = palette().color(QPalette::WindowText);
    Picture2 = makePictureBox(m_client, "Picture2", {1680, 120, 495, 375}, PaleYellow, green);
    Picture2->setAutoSize(true);
    Picture2->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75));
    Picture2->setAccessibleRole(QAccessible::Graphic);
    Picture2->hide();
    connect(Picture2, &PictureBox::mouseDown, this, [this] { Picture2_MouseDown(); });

    Picture3 = makePictureBox(m_client, "Picture3", {2400, 120, 495, 375}, PaleYellow, green);
    Picture3->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75));
    // A notification is spoken as it shows, though it never has the focus.
    Picture3->setAccessibleRole(QAccessible::Notification);
    Picture3->hide();

    Picture1 = makePictureBox(m_client, "Picture1", MainPictureTwips, palette().color(QPalette::Button),
                              windowText);
    Picture1->setPicture(QImage(QStringLiteral(":/mainscreen.bmp")));
    Picture1->setFocusPolicy(Qt::StrongFocus);

    Picture4 = makePictureBox(m_client, "Picture4", {480, 600, 6495, 2895}, PaleYellow, windowText);
    Picture4->setAccessibleRole(QAccessible::Notification);
    Picture4->hide();

    // Kept in twips beside the button's pixel geometry, so that command1Centre works from the
    // design values and not from rounded pixels.
    m_command1Twips = QRectF(5880, 3000, 975, 375);
    Command1 = new QPushButton(QStringLiteral("&Done"), m_client);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(twipsToPixels(m_command1Twips.x(), m_command1Twips.y(),
                                        m_command1Twips.width(), m_command1Twips.height()));
    // Outside a dialog a button takes Enter only as the default button.
    Command1->setDefault(true);
    Command1->hide();
    connect(Command1, &QPushButton::clicked, this, &ATMENU::Command1_Click);

    // On the platform's clock, so that a recording's virtual time drives the
    // playback as the system's time does on a screen.
    Timer1 = m_platform.makeTimer(TickMs, [this] { Timer1_Timer(); });

    // The context number is read when the key is pressed, so help follows the latest
    // setHelpContext. F1 inside an open menu is handled by eventFilter instead.
    auto *help = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(help, &QShortcut::activated, this, [this] { showContextHelp(m_helpContextId); });
}

void ATMENU::createMenus()
{
    m_menus = std::make_unique<TableMenuBar>(this, this);
    setMenuBar(m_menus->bar());
    for (const MenuItemDef &def : menuTable()) {
        QAction *action = m_menus->item(QLatin1String(def.name));

        if (def.role == MenuRole::Option) {
            // def is captured by reference, so the entries of menuTable must live as long as these
            // connections.
            connect(action, &QAction::triggered, this, [this, &def] {
                // The item's number lives on in its event only: the caption
                // has lost it by now.
                setHelpContext(def.helpNumber);
                // Must be set before ChooseOption: ShowOption takes the picture file, the spoken
                // name and the caption count from it.
                m_state.CurrentOption = optionNumberOfCaption(QLatin1String(def.caption));
                ChooseOption();
            });
        }
        // The playback commands (the last three) set the playback's timer
        // themselves; the presenter hears of them after that.
        const std::pair<MenuRole, void (ATMENU::*)()> commands[] = {
            {MenuRole::About, &ATMENU::AboutORLIMO_Click}, {MenuRole::Quit, &ATMENU::Quit_Click},
            {MenuRole::Replay, &ATMENU::Replay_Click},     {MenuRole::MainMenu, &ATMENU::MainMenu_Click},
            {MenuRole::SetSpeed, &ATMENU::SetSpeed_Click}};
        for (std::size_t k = 0; k < std::size(commands); ++k) {
            if (commands[k].first != def.role)
                continue;
            // The handler is copied into the lambda because the commands array is gone after this
            // pass of the loop. playback is true for indexes 2 to 4.
            connect(action, &QAction::triggered, this, [this, handler = commands[k].second, playback = k >= 2] {
                (this->*handler)();
                if (playback && m_playbackCommand)
                    m_playbackCommand();
            });
        }
    }
}

// The settings are filled in first, because PrepareMenus reads the supervisor flag and the rights
// from them, and the labels take the date order and the names.
void ATMENU::Load()
{
    // 0 means the introduction has not finished, -1 that it has finished or was skipped for a
    // start option. QueryUnload ignores the close button while this is 0.
    IntroDone = 0;
    ReadRegionalSettings(m_settings, m_platform);
    m_settings.CompanyName = fixedWidth(QStringLiteral("Dunmere Data Limited"), CompanyNameWidth);
    m_settings.SupervisorFlag = 1;
    m_settings.UserName = fixedWidth(QStringLiteral("Joe"), UserNameWidth);
    m_settings.OptionRights = QString(OptionRightsWidth, QLatin1Char('Y'));
    PrepareMenus();
    CentreForm(this);
    Label1[0]->setText(TodayText(m_settings, m_platform));
    // The names are stored at a fixed width, so the padding is trimmed off for display.
    Label1[1]->setText(m_settings.CompanyName.trimmed());
    Label1[2]->setText(QStringLiteral("User: ") + m_settings.UserName.trimmed());
    LoadCaptions();
}

void ATMENU::PrepareMenus()
{
    m_menus->prepare(m_settings.SupervisorFlag, m_settings.OptionRights);
}

void ATMENU::DisableMenu()
{
    m_menus->setSwitchedEnabled(false);
}

void ATMENU::EnableMenu()
{
    m_menus->setSwitchedEnabled(true);
}

bool ATMENU::event(QEvent *event)
{
    // Queued, so that the activation event is fully handled first. Intro waits for seconds at a
    // time and would otherwise hold up the event it was started from.
    if (event->type() == QEvent::WindowActivate)
        QMetaObject::invokeMethod(this, &ATMENU::Activate, Qt::QueuedConnection);
    return QMainWindow::event(event);
}

void ATMENU::Activate()
{
    if (m_startOption != 0) {
        // Waits for the first activation, as the introduction does: by then
        // the window manager has framed the window, so the size saved for
        // Main Menu is the whole design size.
        const qint16 option = std::exchange(m_startOption, qint16(0));
        // Marks the introduction as done, so that later activations do not play it over the option
        // screen and the close button leads to the quit question.
        IntroDone = -1;
        openOption(option);
        return;
    }
    Intro();
}

void ATMENU::startOnOption(qint16 option)
{
    // Only noted here and acted on by the next Activate. 0 stands for no start option.
    m_startOption = option;
}

void ATMENU::setNarration(Narration wish)
{
    m_narrator.setNarration(wish);
}

void ATMENU::SetPosCursor(double x, double y)
{
    const float px = static_cast<float>(x) / static_cast<float>(twipsPerPixelX());
    const float py = static_cast<float>(y) / static_cast<float>(twipsPerPixelY());
    const qint32 pixelX = roundToInt32(px);
    const qint32 pixelY = roundToInt32(py);
    m_platform.movePointer(m_client, QPoint(clampToInt16(pixelX), pixelY));
}

void ATMENU::Picture2_MouseDown()
{
    // A press on the screen picture has no effect.
}

// ---- Captions ---------------------------------------------------------------

void ATMENU::LoadCaptions()
{
    // Replaces the whole table, so a pointer from findCaption must not be kept across this call.
    CaptionTable =
        loadCaptionFile(QDir(m_platform.programDirectory()).filePath(QStringLiteral("CAPTXT.DAT")));
}

qint16 ATMENU::NumCaptions() const
{
    qint16 count = 0;
    for (const CaptionRec &rec : CaptionTable) {
        // count + 1 is worked out as an int, so at 32767 the clamp is given 32768 and not a value
        // that has already wrapped.
        if (rec.OptionNo == m_state.CurrentOption)
            count = clampToInt16(count + 1);
    }
    return count;
}

void ATMENU::DisplayCaption()
{
    const CaptionRec *found = findCaption(CaptionTable, m_state.CurrentOption, m_state.CurrentSeq);
    // With no caption for this option and number, the box, HoldSeconds and TickCount stay as they
    // were.
    if (!found)
        return;
    // A copy: the table may be replaced while the caption widens.
    const CaptionRec rec = *found;
    // Heard, and seen by a driver of the stage, line for line as the box
    // draws it: the box's layout breaks the text by the same rule.
    m_captionLines = captionLines(rec.Text);
    announce(Picture3, m_captionLines);
    // Spoken from the start of the widening, within the time it is held.
    m_narrator.captionShown(m_captionLines, m_introRunning ? IntroCaptionSeconds
                                                           : holdSecondsFor(rec.Hold, m_settings.CaptionSpeedAdjust));
    QString text = rec.Text;
    // Events get through during this call, so a tick, a menu command or stepToCaption may run
    // before it returns. A request on m_wideningStop ends the widening early.
    ShowCaptionBox(*Picture3, *Picture2, rec.XOffset, rec.YOffset, text, m_platform, &m_wideningStop);
    // Read only now: a speed chosen while the caption widened applies.
    m_state.HoldSeconds = holdSecondsFor(rec.Hold, m_settings.CaptionSpeedAdjust);
    // Counted from the end of the widening, so the time spent drawing the box is not taken from
    // the hold.
    m_state.TickCount = 0;
}

// ---- Playback ---------------------------------------------------------------

void ATMENU::Timer1_Timer()
{
    // Qt fires the timer again while a caption widening lets events through;
    // such a tick is dropped, not nested and not queued.
    if (m_inTick)
        return;
    m_inTick = true;
    ProcessCaptions();
    // A step asked for during this tick's widening was only noted by stepToCaption. It is taken
    // here, while m_inTick still keeps other ticks out.
    runPendingCaptionStep();
    m_inTick = false;
}

void ATMENU::ProcessCaptions()
{
    runStep(processCaptionsStep(m_state));
}

// Carries out the parts of a step in a fixed order. The old caption must be gone before the next
// one is drawn in the same Picture3, and the timer is stopped before DisplayCaption, which returns
// only after its widening.
void ATMENU::runStep(const PlaybackStep &step)
{
    if (step.shrinkCaption) {
        m_narrator.captionGone();
        ShrinkAndHide(*Picture3, m_platform);
    }
    if (step.stopTimer)
        Timer1->stop();
    if (step.displayCaption)
        DisplayCaption();
}

void ATMENU::stepToCaption(qint16 seq)
{
    // Only the latest request is kept: if 3 and then 5 are asked for during one widening, only 5
    // is shown.
    m_pendingCaption = seq;
    if (m_inTick) {
        // Asked for while an earlier step widens its caption: that widening
        // stops, and the step is taken once it has returned, so two
        // widenings never draw over each other.
        m_wideningStop.request();
        return;
    }
    // Set for this path too, so that timer ticks during the widening are dropped and further
    // requests are noted instead of nested.
    m_inTick = true;
    runPendingCaptionStep();
    m_inTick = false;
}

void ATMENU::runPendingCaptionStep()
{
    // A loop, because runStep may widen a caption and let another request in. Each pass also swaps
    // in a fresh stop. One left requested would cut short the next widening as well.
    while (m_pendingCaption > 0) {
        // Cleared before the step runs, so that a number found here afterwards is a new request.
        const qint16 seq = std::exchange(m_pendingCaption, qint16(0));
        // The caption whose widening the step stopped goes at once.
        if (std::exchange(m_wideningStop, AnimationStop()).requested()) {
            m_narrator.captionGone();
            HideAtOnce(*Picture3);
        }
        // Main Menu may have been chosen while the earlier step widened.
        if (isOptionScreenShown())
            runStep(::stepToCaption(m_state, seq));
    }
}

bool ATMENU::isOptionScreenShown() const
{
    // ShowOption makes this menu item visible once the picture is up, and MainMenu_Click hides it
    // again, so its visibility serves as the record of which screen is shown.
    return m_menus->item(QStringLiteral("MainMenu"))->isVisible();
}

void ATMENU::Replay_Click()
{
    m_narrator.captionGone();
    // 0 stands before the first caption, the same state in which ShowOption starts the playback.
    // The timer is started again as it may have been stopped.
    m_state.CurrentSeq = 0;
    Timer1->start();
}

// ---- Option screens ---------------------------------------------------------

void ATMENU::ChooseOption()
{
    ShowOption();
}

void ATMENU::ShowOption()
{
    DisableMenu();
    Picture1->hide();
    // Saved before the window is enlarged below. MainMenu_Click goes back to this size when both
    // values are above 0.
    SavedWidth = roundToInt32(windowWidth(this));
    SavedHeight = roundToInt32(windowHeight(this));
    for (QWidget *w : {static_cast<QWidget *>(Frame1), static_cast<QWidget *>(Label2),
                       static_cast<QWidget *>(Label3), static_cast<QWidget *>(Label4), Shape1})
        w->hide();
    setWindowTop(this, 0);
    setWindowLeft(this, 0);
    setWindowWidth(this, screenWidthTwips());
    // Leaves 375 twips of the screen's height free, which is 25 pixels at 15 twips a pixel: a
    // screen 768 pixels high gives a window of 743.
    setWindowHeight(this, screenHeightTwips() - 375);

    const QString path = QDir(m_platform.programDirectory()).filePath(screenPictureName(m_state.CurrentOption));
    Picture2->setAccessibleName(optionName(m_state.CurrentOption));
    // Heard as the screen starts to change, as it is seen.
    m_announcer->say(Picture2->accessibleName());
    const BitmapCheck loaded = RevealPicture(*this, *Picture2, path, m_platform);
    // An option cannot be played without its picture, so the program ends with status 1. The
    // return keeps the playback from starting should exitProgram come back.
    if (loaded.status != BitmapCheck::Ok) {
        failAndExit(bitmapProblemMessage(path, loaded), 1);
        return;
    }
    for (const char *name : {"Replay", "MainMenu", "SetSpeed"})
        m_menus->item(QLatin1String(name))->setVisible(true);
    m_state.CurrentSeq = 0;
    m_state.OptionCaptionTotal = NumCaptions();
    // Started last, because the ticks work from the position and the total set just above.
    Timer1->start();
}

void ATMENU::MainMenu_Click()
{
    m_narrator.captionGone();
    // Stopped before the boxes are hidden, so that no tick brings a caption up over the main menu.
    Timer1->stop();
    Picture3->hide();
    Picture2->hide();
    if (SavedWidth > 0 && SavedHeight > 0) {
        setWindowWidth(this, SavedWidth);
        setWindowHeight(this, SavedHeight);
    } else {
        // No option screen has been shown: the window still has its design size.
        setClientSize(this, ClientWidth, ClientHeight);
    }
    // Centred only after the size is restored, since the position depends on it.
    CentreForm(this);
    for (QWidget *w : {static_cast<QWidget *>(Picture1), static_cast<QWidget *>(Frame1),
                       static_cast<QWidget *>(Label2), static_cast<QWidget *>(Label3),
                       static_cast<QWidget *>(Label4), Shape1})
        w->show();
    for (const char *name : {"Replay", "MainMenu", "SetSpeed"})
        m_menus->item(QLatin1String(name))->setVisible(false);
    EnableMenu();
    setHelpContext(2);
    Picture1->setFocus();
    m_announcer->say(QStringLiteral("Main menu"));
}

void ATMENU::failAndExit(const QString &message, int status)
{
    // The timer stops first, so that no caption plays on behind the message box.
    Timer1->stop();
    m_platform.messageBox(message, QStringLiteral("ORLIMO"), MbOk | MbIconCritical);
    m_platform.exitProgram(status);
}

// ---- Introduction -----------------------------------------------------------

void ATMENU::Intro()
{
    // An activation while the introduction is still playing (the window
    // manager may activate the window more than once as it appears) must not
    // start it a second time.
    if (IntroDone == -1 || m_introRunning)
        return;
    // Besides barring a second start, this makes DisplayCaption give the narrator the
    // introduction's fixed time instead of the caption's own hold.
    m_introRunning = true;
    // Picture2 stays hidden here, but DisplayCaption passes it to ShowCaptionBox with each
    // caption, so it first takes the main picture's size.
    Picture2->setTwipsGeometry(0, 0, Picture1->width(), Picture1->height());
    DisableMenu();
    Picture3->setItalic(true);
    // The introduction borrows Picture3 with italics and another background. Both are put back
    // after the loop, before an option's captions use the box.
    const QColor formerBack = Picture3->backColor();
    Picture3->setBackColor(QbColour7);
    SetPosCursor(Picture1->width() - 300, Picture1->height());
    // The introduction's captions are stored under option 0 and numbered from 1.
    for (qint16 i = 1; i <= IntroCaptionCount; ++i) {
        m_state.CurrentOption = 0;
        m_state.CurrentSeq = i;
        DisplayCaption();
        // Delay takes its argument by reference and may raise it, so each pass hands it a fresh
        // variable.
        qint16 seconds = IntroCaptionSeconds;
        Delay(seconds, m_platform);
        m_narrator.captionGone();
        ShrinkAndHide(*Picture3, m_platform);
    }
    Picture3->setBackColor(formerBack);
    Picture3->setItalic(false);
    EnableMenu();
    IntroDone = -1;
    m_introRunning = false;
}

// ---- Closing sequence -------------------------------------------------------

void ATMENU::closeEvent(QCloseEvent *event)
{
    // A spontaneous event comes from the window system, as from the title bar's close button. One
    // caused by close() in the program is not spontaneous, and QueryUnload lets it through.
    const qint16 reason = event->spontaneous() ? CloseFromControlMenu : CloseFromCode;
    if (QueryUnload(reason)) {
        event->ignore();
    } else {
        m_narrator.captionGone();
        event->accept();
    }
}

// Returns true to keep the window open and false to let it close.
bool ATMENU::QueryUnload(qint16 reason)
{
    switch (reason) {
    case CloseFromControlMenu:
        if (IntroDone != 0)
            Quit_Click();
        // True even after a Yes: the ending runs through CloseDown and the Done button, which need
        // the window to stay.
        return true;
    case CloseFromSystemShutdown:
    case CloseFromTaskManager:
        m_platform.beep();
        m_platform.messageBox(
            QStringLiteral("You Must Terminate ORLIMO By Choosing 'Quit' From The Main Menu"),
            QStringLiteral("ORLIMO"), MbOk | MbIconExclamation);
        return true;
    default:
        return false;
    }
}

void ATMENU::Quit_Click()
{
    // Quiet for the question, whatever the answer.
    m_narrator.captionGone();
    const int answer = m_platform.messageBox(QuitQuestion, QuitTitle, QuitStyle);
    if (answer != AnswerYes)
        return;
    if (m_closingStopped) {
        // Without its closing text the sequence cannot finish; confirming
        // again is the viewer's way out.
        m_platform.exitProgram(0);
        return;
    }
    m_closing = true;
    // ShowOption disables the switched menu items, so a disabled EnterData is taken to mean that
    // the main menu must be restored before the closing text.
    if (!m_menus->isEnabled(QStringLiteral("EnterData"))) {
        MainMenu_Click();
        // Lets the restored main menu be drawn now, because Delay processes no events during the
        // second that follows.
        m_platform.processEvents();
        qint16 second = 1;
        Delay(second, m_platform);
    }
    CloseDown();
}

// The question as Quit asks it, for a driver of the stage.
StageFace ATMENU::quitQuestion() const
{
    StageFace question;
    question.title = QuitTitle;
    question.texts.append({QuitQuestion, {}, {}, {}, {}});
    for (const MessageButton &button : messageButtons(QuitStyle))
        question.buttons.append({button.caption, button.answer, {}, {}});
    return question;
}

QPointF ATMENU::command1Centre() const
{
    const float x = static_cast<float>(m_command1Twips.x()) + static_cast<float>(m_command1Twips.width()) / 2;
    const float y = static_cast<float>(m_command1Twips.y()) + static_cast<float>(m_command1Twips.height()) / 2;
    return {x, y};
}

void ATMENU::CloseDown()
{
    SetPosCursor(command1Centre().x(), command1Centre().y());
    DisableMenu();
    const QString path = QDir(m_platform.programDirectory()).filePath(QStringLiteral("ORDEMO.DAT"));
    const ClosingText text = readClosingTextFile(path);
    // A missing file stops the sequence without a message, while one that is there but cannot be
    // read is reported below and ends the program with status 1.
    if (text.status == ClosingText::Missing) {
        m_closingStopped = true;
        return;
    }
    if (text.status == ClosingText::Unreadable) {
        failAndExit(QStringLiteral("The closing text %1 cannot be read: %2.")
                        .arg(QDir::toNativeSeparators(path), text.error),
                    1);
        return;
    }
    // The text is printed while the box is still hidden, so it is already in place when the
    // widening starts.
    for (const QString &line : text.lines)
        Picture4->print(line);
    Picture4->setCurrentX(0);
    Picture4->setCurrentY(0);
    // The lambda borrows text by reference, so it must run before CloseDown returns.
    WidenClosingBox(*Picture4, m_platform, [&] {
        announce(Picture4, text.lines);
        m_narrator.captionShown(text.lines, 0);
    });
    // Set a second time, as the pointer may have moved while the box widened.
    SetPosCursor(command1Centre().x(), command1Centre().y());
    Command1->show();
    Command1->setEnabled(true);
    // By the design geometry the button lies wholly inside Picture4, which spans 480 to 6975
    // across and 600 to 3495 down, so it has to be on top to be seen and clicked.
    Command1->raise();
    Command1->setFocus();
}

void ATMENU::Command1_Click()
{
    // Hidden before the box narrows, or the button would be left standing outside it.
    Command1->hide();
    m_narrator.captionGone();
    NarrowClosingBox(*Picture4, m_platform);
    m_platform.exitProgram(0);
}

// ---- Dialogs and help -------------------------------------------------------

void ATMENU::SetSpeed_Click()
{
    Timer1->stop();
    m_narrator.captionGone();
    HideAtOnce(*Picture3);
    // Lets the removal of the caption be drawn before the dialog opens.
    m_platform.processEvents();
    // The captions stop until Replay: no sign may say a presenter holds them.
    ShowPauseMark(*Picture2, false);
    if (!m_speed)
        m_speed = new Speed(m_settings, this);
    m_speed->exec();
    // exec runs an event loop of its own, so m_speed is tested again after it. A dialog that
    // reports itself unloaded is deleted and built anew next time; otherwise the same one is used
    // again.
    if (m_speed && m_speed->unloaded()) {
        delete m_speed;
        m_speed = nullptr;
    }
}

void ATMENU::AboutORLIMO_Click()
{
    m_state.CurrentOption = 50;
    atAbout dialog(m_platform, this);
    dialog.exec();
}

bool ATMENU::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F1) {
        if (auto *menu = qobject_cast<QMenu *>(watched)) {
            const QAction *active = menu->activeAction();
            // An item without a number of its own gives 0, as does a menu with no active item, and
            // the window's current context is then used.
            const int own = active ? active->property("ownHelpContext").toInt() : 0;
            showContextHelp(own > 0 ? own : m_helpContextId);
            // The key is used up here, so the menu does not handle it as well.
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void ATMENU::showContextHelp(int contextId)
{
    m_platform.showHelp(HelpFile, contextId);
}
