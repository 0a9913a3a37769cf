#include "webexport.h"

#include "bitmapcheck.h"
#include "menutable.h"
#include "picturebox.h"
#include "presenter.h"
#include "playback.h"
#include "presenterstage.h"
#include "recordplatform.h"
#include "rounding.h"
#include "systeminfo.h"
#include "timeatdef.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImage>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeySequence>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

namespace {

// The window's place on the design screen, as a recording centres it.
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;

QJsonObject rectJson(const QRect &r)
{
    return {{QStringLiteral("x"), r.x()},
            {QStringLiteral("y"), r.y()},
            {QStringLiteral("width"), r.width()},
            {QStringLiteral("height"), r.height()}};
}

// ---- The menu bar -----------------------------------------------------------

QString roleName(MenuRole role)
{
    switch (role) {
    case MenuRole::TopMenu:
        return QStringLiteral("menu");
    case MenuRole::SubMenu:
        return QStringLiteral("submenu");
    case MenuRole::Option:
        return QStringLiteral("option");
    case MenuRole::Separator:
        return QStringLiteral("separator");
    case MenuRole::Networking:
        return QStringLiteral("networking");
    case MenuRole::About:
        return QStringLiteral("about");
    case MenuRole::Quit:
        return QStringLiteral("quit");
    case MenuRole::Replay:
        return QStringLiteral("replay");
    case MenuRole::MainMenu:
        return QStringLiteral("mainMenu");
    case MenuRole::SetSpeed:
        return QStringLiteral("setSpeed");
    }
    return {};
}

// The letter the caption's "&" marks, by Qt's own rule, as the menu bar
// reads it.
QString accessKey(const QString &caption)
{
    const QKeySequence key = QKeySequence::mnemonic(caption);
    return key.isEmpty() ? QString() : QString(QChar(int(key[0].key())));
}

QJsonArray menuItems(const char *parent, const PresenterStage &stage)
{
    QJsonArray items;
    for (const MenuItemDef &def : menuTable()) {
        if (parent ? !def.parent || std::strcmp(def.parent, parent) != 0 : def.parent != nullptr)
            continue;
        QJsonObject item{{QStringLiteral("role"), roleName(def.role)}};
        if (def.role != MenuRole::Separator) {
            const QString caption = shownCaption(QLatin1String(def.caption));
            item.insert(QStringLiteral("name"), QLatin1String(def.name));
            item.insert(QStringLiteral("caption"), caption);
            item.insert(QStringLiteral("text"), readableCaption(caption));
            item.insert(QStringLiteral("accessKey"), accessKey(caption));
            item.insert(QStringLiteral("optionScreenOnly"), def.hiddenAtStart);
        }
        if (def.role == MenuRole::Option) {
            const qint16 option = optionNumberOfCaption(QLatin1String(def.caption));
            item.insert(QStringLiteral("option"), option);
            item.insert(QStringLiteral("enabled"), stage.isOptionAvailable(option));
        }
        if (def.role == MenuRole::TopMenu || def.role == MenuRole::SubMenu)
            item.insert(QStringLiteral("items"), menuItems(def.name, stage));
        items.append(item);
    }
    return items;
}

// ---- Moments and frames -------------------------------------------------------

struct Frame
{
    double at;
    int width;
};

// Seconds to the microsecond: the virtual clock's sums of frame intervals
// carry noise far below anything a page can time.
double microseconds(double seconds)
{
    return std::round(seconds * 1e6) / 1e6;
}

double since(double start, double now)
{
    return microseconds(now - start);
}

QJsonArray framesJson(const std::vector<Frame> &frames)
{
    QJsonArray list;
    for (const Frame &frame : frames)
        list.append(QJsonArray{frame.at, frame.width});
    return list;
}

// lineHeight: the pixels from one printed row to the next, as a picture box
// prints them.
QJsonObject fontJson(const QFont &font)
{
    return {{QStringLiteral("family"), QFontInfo(font).family()},
            {QStringLiteral("pointSize"), font.pointSizeF()},
            {QStringLiteral("italic"), font.italic()},
            {QStringLiteral("bold"), font.bold()},
            {QStringLiteral("lineHeight"), QFontMetrics(font).height()}};
}

QString colourName(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// ---- One window of the demonstration on the virtual clock ---------------------

// The main window made as a recording makes it, shown on the design screen
// and driven by nothing but its own timers and the actions a caller takes
// through its stage. Each animation frame that reaches the screen is passed
// to the watcher with the window's view at that moment.
class Drive
{
public:
    using FrameWatcher = std::function<void(const StageFrame &frame, const StageView &view)>;

    Drive(const WebExportRequest &request, qint16 startOption);
    Drive(const Drive &) = delete;
    Drive &operator=(const Drive &) = delete;

    PresenterStage &stage() { return *m_window.stage; }
    RecordPlatform &platform() { return m_platform; }
    const TimeAtDef &settings() const { return m_settings; }
    double now() const { return m_platform.now(); }
    void watch(FrameWatcher onFrame) { m_onFrame = std::move(onFrame); }

    // Shows the window, which starts the introduction or the option's screen.
    void start();
    // Lets the window run until done() holds; returns why it could not.
    QString runUntil(const std::function<bool()> &done, const char *what);

private:
    // The platform outlives the window, whose timers it keeps.
    RecordPlatform m_platform;
    TimeAtDef m_settings;
    StagedWindow m_window;
    FrameWatcher m_onFrame;
};

Drive::Drive(const WebExportRequest &request, qint16 startOption) : m_platform(request.framesPerSecond)
{
    m_platform.setProgramDirectory(request.dataDirectory);
    m_platform.setAnimationsLogged(request.logAnimations);
    // Where the Set Speed dialog puts the viewer's choice.
    m_settings.CaptionSpeedAdjust = request.playedSpeed;
    m_window = makeStagedWindow(m_platform, m_settings, startOption);
    stage().setFramePresentedHandler([this](const StageFrame &frame, const StageView &view) {
        if (m_onFrame)
            m_onFrame(frame, view);
    });
}

void Drive::start()
{
    QWidget &shown = *m_window.widget;
    shown.move((ScreenWidth - shown.width()) / 2, (ScreenHeight - shown.height()) / 2);
    shown.show();
    shown.activateWindow();
    // The window starts at its first activation, which a platform without
    // synchronous window events delivers a little later.
    QElapsedTimer waited;
    waited.start();
    while (!shown.isActiveWindow() && waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

QString Drive::runUntil(const std::function<bool()> &done, const char *what)
{
    // Far beyond any screen's captions at the slowest speed: a window that
    // never gets there has stopped, and the export must not wait for ever.
    const double deadline = m_platform.now() + 3600;
    // Passes in a row with no timer running: events posted while others were
    // handled wait for the next pass, so one such pass is no proof of a stop.
    int idle = 0;
    while (!done()) {
        if (!m_platform.faults().isEmpty())
            return m_platform.faults().join(QLatin1Char('\n'));
        if (m_platform.exited() || m_platform.now() > deadline || idle > 10)
            return QStringLiteral("the demonstration stopped before %1").arg(QLatin1String(what));
        m_platform.processEvents();
        if (done())
            break;
        idle = m_platform.advanceToNextTick() ? 0 : idle + 1;
    }
    return m_platform.faults().join(QLatin1Char('\n'));
}

// ---- Captions as they play ---------------------------------------------------

struct CaptionSeen
{
    qint16 seq = 0;
    QStringList lines;
    QFont font;
    QColor back;
    QColor fore;
    QRect box;
    std::vector<Frame> widen;
    std::vector<Frame> narrow;
};

// Follows the caption animations of one screen (or of the introduction) from
// its first moment.
class CaptionWatch
{
public:
    explicit CaptionWatch(double start) : m_start(start) {}

    double start() const { return m_start; }
    void presented(const StageFrame &frame, const StageView &view);

    std::vector<CaptionSeen> captions;
    std::vector<Frame> reveal;
    QRect pictureBox;
    QRectF areaTwips; // the same in the program's own unit, in which captions are laid out

private:
    double m_start = 0;
};

void CaptionWatch::presented(const StageFrame &frame, const StageView &view)
{
    const double at = since(m_start, frame.at);
    if (frame.animation == "reveal") {
        reveal.push_back({at, view.captionArea.pixels.width()});
        pictureBox = view.captionArea.pixels;
        areaTwips = view.captionArea.twips;
        return;
    }
    const bool widen = frame.animation == "caption-widen";
    if (!widen && frame.animation != "caption-narrow")
        return;
    if (widen && frame.step == 0) {
        CaptionSeen caption;
        caption.seq = view.playback.CurrentSeq;
        caption.lines = view.captionLines;
        captions.push_back(caption);
    }
    if (captions.empty())
        return;
    CaptionSeen &caption = captions.back();
    const Frame shown{at, view.caption.pixels.width()};
    if (widen) {
        caption.widen.push_back(shown);
        caption.box = view.caption.pixels;
        caption.font = view.captionFont;
        caption.back = view.captionBack;
        caption.fore = view.captionFore;
    } else {
        caption.narrow.push_back(shown);
    }
}

QJsonObject captionJson(const CaptionSeen &caption)
{
    return {{QStringLiteral("seq"), caption.seq},
            {QStringLiteral("lines"), QJsonArray::fromStringList(caption.lines)},
            {QStringLiteral("font"), fontJson(caption.font)},
            {QStringLiteral("background"), colourName(caption.back)},
            {QStringLiteral("color"), colourName(caption.fore)},
            {QStringLiteral("border"), colourName(Qt::black)},
            {QStringLiteral("box"), rectJson(caption.box)}};
}

QJsonObject timedJson(const CaptionSeen &caption)
{
    QJsonObject timed{{QStringLiteral("seq"), caption.seq},
                      {QStringLiteral("widen"), framesJson(caption.widen)},
                      {QStringLiteral("narrow"), framesJson(caption.narrow)}};
    if (!caption.widen.empty())
        timed.insert(QStringLiteral("start"), caption.widen.front().at);
    if (!caption.widen.empty() && !caption.narrow.empty()) {
        timed.insert(QStringLiteral("hold"), since(caption.widen.back().at, caption.narrow.front().at));
        timed.insert(QStringLiteral("narrowStart"), caption.narrow.front().at);
        timed.insert(QStringLiteral("end"), caption.narrow.back().at);
    }
    return timed;
}

QJsonArray timedCaptions(const std::vector<CaptionSeen> &captions)
{
    QJsonArray list;
    for (const CaptionSeen &caption : captions)
        list.append(timedJson(caption));
    return list;
}

// ---- Other speeds ------------------------------------------------------------

// A value for each speed the Set Speed dialog offers, in its order; null
// where a speed was not asked for.
QJsonArray bySpeed(const QList<qint16> &offered, const QList<qint16> &timed, const std::function<double(qint16)> &value)
{
    QJsonArray values;
    for (const qint16 speed : offered)
        values.append(timed.contains(speed) ? QJsonValue(value(speed)) : QJsonValue(QJsonValue::Null));
    return values;
}

// The ticks from Replay to the first caption, the series having ended in
// the state given, by the playback's own step.
int replayTicks(CaptionState state)
{
    state.CurrentSeq = 0;
    for (int ticks = 1; ticks <= LeadInTicks + 1; ++ticks) {
        if (processCaptionsStep(state).displayCaption)
            return ticks;
    }
    return LeadInTicks + 1;
}

// ---- Faces --------------------------------------------------------------------

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    // Qt's PNG writer reads quality 0 as the tightest packing: the
    // pictures are most of what a visitor downloads.
    writer.setQuality(0);
    writer.write(image);
    return bytes;
}

QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

QJsonObject textJson(const StageText &text)
{
    return {{QStringLiteral("kind"), QStringLiteral("text")},
            {QStringLiteral("text"), text.text},
            {QStringLiteral("box"), rectJson(text.box)},
            {QStringLiteral("align"), alignmentName(text.alignment)},
            {QStringLiteral("font"), fontJson(text.font)},
            {QStringLiteral("color"), colourName(text.color)}};
}

QJsonObject sizeJson(const QSize &size)
{
    return {{QStringLiteral("width"), size.width()}, {QStringLiteral("height"), size.height()}};
}

// A face's two pictures as name.png and name@2x.png.
QJsonObject facePicture(const StageFace &face, const QString &name, WebExport &result)
{
    const QString single = name + QStringLiteral(".png");
    const QString twin = name + QStringLiteral("@2x.png");
    result.files.push_back({single, pngBytes(face.picture)});
    result.files.push_back({twin, pngBytes(face.picture2x)});
    return {{QStringLiteral("src"), single}, {QStringLiteral("src2x"), twin}};
}

QString buttonText(const StageFace &face, int answer)
{
    const StageButton *button = face.button(answer);
    return button ? readableCaption(button->caption) : QString();
}

// A screen's picture and its twin as PNG files keeping the picture's name,
// read as the window reads them.
QString addScreenPicture(const QString &dataDirectory, qint16 option, QJsonObject &picture, WebExport &result)
{
    const QString file = screenPictureName(option);
    const QString path = QDir(dataDirectory).filePath(file);
    PictureBox box;
    const BitmapCheck loaded = box.loadPicture(path);
    if (loaded.status != BitmapCheck::Ok)
        return bitmapProblemMessage(path, loaded);
    const QString name = QFileInfo(file).completeBaseName();
    picture.insert(QStringLiteral("name"), name);
    picture.insert(QStringLiteral("src"), name + QStringLiteral(".png"));
    result.files.push_back({name + QStringLiteral(".png"), pngBytes(box.picture())});
    if (const QImage twin = PictureBox::readDoubleDensityTwin(path, box.picture().size()); !twin.isNull()) {
        picture.insert(QStringLiteral("src2x"), name + QStringLiteral("@2x.png"));
        result.files.push_back({name + QStringLiteral("@2x.png"), pngBytes(twin)});
    }
    return {};
}

// ---- The runs ----------------------------------------------------------------------

// The window's date pattern, as its date rule writes a day whose fields all
// differ: "dd/MM/yyyy" and the like, for a page to write the viewer's today.
QString datePattern(const TimeAtDef &settings)
{
    QString text = todayTextFrom(QStringLiteral("11-22-2033"), settings);
    text.replace(QLatin1String("2033"), QLatin1String("yyyy"));
    text.replace(QLatin1String("33"), QLatin1String("yy"));
    text.replace(QLatin1String("22"), QLatin1String("dd"));
    text.replace(QLatin1String("11"), QLatin1String("MM"));
    return text;
}

QJsonArray framesFromFirst(const std::vector<Frame> &frames)
{
    std::vector<Frame> moved = frames;
    for (Frame &frame : moved)
        frame.at = since(frames.front().at, frame.at);
    return framesJson(moved);
}

// The main window from its start: the introduction, the main menu as the
// viewer then sees it with About and Set Speed (whose choices are the
// speeds offered), and the closing sequence after Quit.
QString exportMainWindow(const WebExportRequest &request, QJsonObject &demo, WebExport &result,
                         QList<qint16> &options, QList<qint16> &speeds)
{
    Drive drive(request, 0);
    PresenterStage &stage = drive.stage();
    CaptionWatch intro(drive.now());
    std::vector<Frame> closingWiden;
    std::vector<Frame> closingNarrow;
    StageView closing;
    bool introOver = false;
    drive.watch([&](const StageFrame &frame, const StageView &view) {
        if (frame.animation == "closing-widen") {
            closingWiden.push_back({frame.at, view.closingBox.pixels.width()});
            closing = view;
        } else if (frame.animation == "closing-narrow") {
            closingNarrow.push_back({frame.at, view.closingBox.pixels.width()});
        } else if (!introOver) {
            intro.presented(frame, view);
        }
    });
    drive.start();
    if (QString problem = drive.runUntil([&] { return stage.stageView().onMainMenu; }, "the end of the introduction");
        !problem.isEmpty())
        return problem;
    introOver = true;

    QJsonArray introCaptions;
    for (const CaptionSeen &caption : intro.captions)
        introCaptions.append(captionJson(caption));
    const StageView atMenu = stage.stageView();
    demo.insert(QStringLiteral("introduction"),
                QJsonObject{{QStringLiteral("name"), QStringLiteral("Introduction")},
                            {QStringLiteral("area"), rectJson(atMenu.captionArea.pixels)},
                            {QStringLiteral("captions"), introCaptions},
                            {QStringLiteral("timeline"),
                             QJsonObject{{QStringLiteral("captions"), timedCaptions(intro.captions)},
                                         {QStringLiteral("end"), since(intro.start(), drive.now())}}}});

    const StageFace main = stage.mainWindowFace();
    demo.insert(QStringLiteral("title"), main.title);
    const QString today = TodayText(drive.settings(), drive.platform());
    QJsonArray texts;
    for (const StageText &text : main.texts) {
        QJsonObject item = textJson(text);
        item.insert(QStringLiteral("date"), text.text == today);
        texts.append(item);
    }
    demo.insert(QStringLiteral("mainWindow"),
                QJsonObject{{QStringLiteral("size"), sizeJson(main.size)},
                            {QStringLiteral("picture"), facePicture(main, QStringLiteral("main"), result)},
                            {QStringLiteral("texts"), texts},
                            {QStringLiteral("datePattern"), datePattern(drive.settings())}});
    demo.insert(QStringLiteral("menus"), menuItems(nullptr, stage));
    options = choosableOptions(stage);

    const StageFace about = stage.aboutFace();
    // The folder it was written from says nothing to a visitor, and may say
    // too much of whoever wrote it: the page names its own.
    const QString folder = drive.platform().programDirectory();
    const QString installed = systemInfoLines(folder, drive.platform().osVersion()).installed;
    QJsonArray items;
    for (const StageText &text : about.texts) {
        QJsonObject item = textJson(text);
        if (text.text == installed && text.text.endsWith(folder)) {
            item.insert(QStringLiteral("text"), text.text.chopped(folder.size()));
            item.insert(QStringLiteral("folder"), true);
        }
        items.append(item);
    }
    for (const StageButton &button : about.buttons) {
        items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("button")},
                                 {QStringLiteral("text"), readableCaption(button.caption)},
                                 {QStringLiteral("box"), rectJson(button.box)},
                                 {QStringLiteral("font"), fontJson(button.font)}});
    }
    demo.insert(QStringLiteral("about"), QJsonObject{{QStringLiteral("title"), about.title},
                                                     {QStringLiteral("size"), sizeJson(about.size)},
                                                     {QStringLiteral("picture"),
                                                      facePicture(about, QStringLiteral("about"), result)},
                                                     {QStringLiteral("items"), items}});

    // Its words; its choices are the speeds. A click on one sets the speed
    // at once, and Ok or Escape only closes it.
    const StageFace speed = stage.speedFace();
    QJsonArray words;
    for (const StageText &text : speed.texts)
        words.append(text.text.simplified());
    QJsonArray choices;
    for (const StageChoice &choice : speed.choices) {
        choices.append(QJsonObject{{QStringLiteral("text"), choice.text}, {QStringLiteral("seconds"), choice.value}});
        speeds.append(qint16(choice.value));
    }
    demo.insert(QStringLiteral("speeds"), choices);
    demo.insert(QStringLiteral("setSpeed"), QJsonObject{{QStringLiteral("title"), speed.title},
                                                        {QStringLiteral("texts"), words},
                                                        {QStringLiteral("ok"), buttonText(speed, AnswerOk)}});

    const StageFace question = stage.quitQuestion();
    demo.insert(QStringLiteral("quit"),
                QJsonObject{{QStringLiteral("title"), question.title},
                            {QStringLiteral("text"), question.texts.isEmpty() ? QString() : question.texts.front().text},
                            {QStringLiteral("yes"), buttonText(question, AnswerYes)},
                            {QStringLiteral("no"), buttonText(question, AnswerNo)}});

    stage.quit();
    if (QString problem = drive.runUntil([&] { return stage.stageView().closing != ClosingStage::Running; },
                                         "the closing text showed");
        !problem.isEmpty())
        return problem;
    if (stage.stageView().closing != ClosingStage::WaitingForDone || closingWiden.empty())
        return QStringLiteral("the closing sequence did not finish: ORDEMO.DAT is missing");
    stage.pressDone();
    if (QString problem = drive.runUntil([&] { return drive.platform().exited(); }, "the end of the closing sequence");
        !problem.isEmpty())
        return problem;
    if (closingNarrow.empty())
        return QStringLiteral("the closing text did not narrow away");

    demo.insert(QStringLiteral("closing"),
                QJsonObject{{QStringLiteral("lines"), QJsonArray::fromStringList(closing.closingLines)},
                            {QStringLiteral("box"), rectJson(QRect(closing.closingBox.pixels.topLeft(),
                                                                   QSize(closingWiden.back().width,
                                                                         closing.closingBox.pixels.height())))},
                            {QStringLiteral("font"), fontJson(closing.closingFont)},
                            {QStringLiteral("background"), colourName(closing.closingBack)},
                            {QStringLiteral("color"), colourName(closing.closingFore)},
                            {QStringLiteral("widen"), framesFromFirst(closingWiden)},
                            {QStringLiteral("done"),
                             QJsonObject{{QStringLiteral("text"), readableCaption(closing.doneCaption)},
                                         {QStringLiteral("accessKey"), accessKey(closing.doneCaption)},
                                         {QStringLiteral("box"), rectJson(closing.doneButton)}}},
                            {QStringLiteral("narrow"), framesFromFirst(closingNarrow)}});
    return {};
}

// One option's screen opened at once, as --option opens it and as a viewer
// opens it from the main menu of a demonstration just started: its picture's
// reveal and its captions' timeline, played at one speed. A caption's frames
// are the same at every speed and only its hold differs, by the seconds the
// speed adds to it; so each caption carries its hold at each speed, and the
// page moves the later frames by the difference. With returnSeconds, Quit
// follows, to time the way back to the main menu before the closing text.
QString exportScreen(const WebExportRequest &request, qint16 option, const QList<qint16> &offered,
                     const QList<qint16> &timed, std::optional<double> *returnSeconds, QJsonObject &demo,
                     QJsonArray &screens, WebExport &result)
{
    Drive drive(request, option);
    PresenterStage &stage = drive.stage();
    const qint16 played = drive.settings().CaptionSpeedAdjust;
    std::optional<CaptionWatch> watch;
    double returnStart = -1;
    double closingStart = -1;
    double replayStart = -1;
    double replayFirst = -1;
    drive.watch([&](const StageFrame &frame, const StageView &view) {
        if (frame.animation == "closing-widen") {
            if (closingStart < 0)
                closingStart = frame.at;
            return;
        }
        if (replayStart >= 0) {
            if (frame.animation == "caption-widen" && frame.step == 0 && replayFirst < 0)
                replayFirst = frame.at;
            return;
        }
        if (frame.animation == "reveal" && frame.step == 0 && !watch)
            watch.emplace(frame.at);
        if (watch && returnStart < 0)
            watch->presented(frame, view);
    });
    drive.start();
    const QString what = QStringLiteral("the end of the captions of option %1").arg(option);
    if (QString problem = drive.runUntil(
            [&] {
                const StageView view = stage.stageView();
                return view.onOptionScreen && view.playback.CurrentSeq > 0 && !view.playbackRunning
                       && !view.captionOnShow;
            },
            qPrintable(what));
        !problem.isEmpty())
        return problem;
    if (!watch)
        return QStringLiteral("option %1's picture did not show").arg(option);
    const StageView ended = stage.stageView();

    QJsonObject picture;
    if (QString problem = addScreenPicture(drive.platform().programDirectory(), option, picture, result);
        !problem.isEmpty())
        return problem;
    picture.insert(QStringLiteral("box"), rectJson(watch->pictureBox));
    picture.insert(QStringLiteral("reveal"), framesJson(watch->reveal));
    const QRectF twips = watch->areaTwips;
    const QJsonObject areaTwips{{QStringLiteral("x"), twips.x()},
                                {QStringLiteral("y"), twips.y()},
                                {QStringLiteral("width"), twips.width()},
                                {QStringLiteral("height"), twips.height()}};
    demo.insert(QStringLiteral("optionWindow"), QJsonObject{{QStringLiteral("size"), sizeJson(ended.clientSize)}});

    // Each caption's hold at a speed: the seconds its hold count takes at
    // that speed, by the playback's own rule, beside those it took here.
    QJsonArray captions;
    QJsonArray timedList;
    const QList<CaptionRec> &table = stage.captionTable();
    auto heldFor = [&](qint16 seq, qint16 speed) {
        const CaptionRec *rec = findCaption(table, option, seq);
        return rec ? holdSecondsFor(rec->Hold, speed) : 0;
    };
    for (const CaptionSeen &caption : watch->captions) {
        captions.append(captionJson(caption));
        QJsonObject entry = timedJson(caption);
        if (entry.contains(QStringLiteral("hold"))) {
            const double hold = entry.value(QStringLiteral("hold")).toDouble();
            entry.insert(QStringLiteral("holds"), bySpeed(offered, timed, [&](qint16 speed) {
                             return microseconds(hold + heldFor(caption.seq, speed) - heldFor(caption.seq, played));
                         }));
        }
        timedList.append(entry);
    }

    // Replay after the captions have played counts its lead-in on from
    // the last caption's hold, as the desktop does: usually one tick.
    replayStart = drive.now();
    stage.replay();
    if (QString problem = drive.runUntil([&] { return replayFirst >= 0 || !stage.stageView().playbackRunning; },
                                         "the first caption after Replay");
        !problem.isEmpty())
        return problem;
    stage.setPlaybackRunning(false);
    QJsonValue replayLeadIns(QJsonValue::Null);
    if (replayFirst >= 0) {
        const double measured = since(replayStart, replayFirst);
        const qint16 lastSeq = watch->captions.empty() ? 0 : watch->captions.back().seq;
        auto endedAt = [&](qint16 speed) {
            CaptionState state = ended.playback;
            state.TickCount = clampToInt16(state.TickCount + 10 * (heldFor(lastSeq, speed) - heldFor(lastSeq, played)));
            return state;
        };
        const int ticks = replayTicks(endedAt(played));
        replayLeadIns = bySpeed(offered, timed, [&](qint16 speed) {
            return microseconds(measured + (replayTicks(endedAt(speed)) - ticks) * TickMs / 1000.0);
        });
    }

    if (returnSeconds) {
        returnStart = drive.now();
        stage.quit();
        if (QString problem = drive.runUntil([&] { return closingStart >= 0; }, "the closing text after Quit");
            !problem.isEmpty())
            return problem;
        *returnSeconds = since(returnStart, closingStart);
    }
    screens.append(QJsonObject{{QStringLiteral("option"), option},
                               {QStringLiteral("name"), optionName(option)},
                               {QStringLiteral("picture"), picture},
                               {QStringLiteral("areaTwips"), areaTwips},
                               {QStringLiteral("captions"), captions},
                               {QStringLiteral("timeline"), QJsonObject{{QStringLiteral("captions"), timedList},
                                                                        {QStringLiteral("replayLeadIn"), replayLeadIns}}}});
    return {};
}

} // namespace

WebExport exportDemonstration(const WebExportRequest &request)
{
    WebExport result;
    QJsonObject demo{{QStringLiteral("framesPerSecond"), request.framesPerSecond},
                     {QStringLiteral("defaultSpeed"), 0}};
    QList<qint16> options;
    QList<qint16> offered;
    if (QString problem = exportMainWindow(request, demo, result, options, offered); !problem.isEmpty()) {
        result.problem = problem;
        return result;
    }
    // The default speed and the one played are always timed.
    QList<qint16> timed{0, request.playedSpeed};
    for (const qint16 seconds : offered) {
        if (request.speeds.isEmpty() || request.speeds.contains(seconds))
            timed.append(seconds);
    }
    if (request.option != 0)
        options = options.contains(request.option) ? QList<qint16>{request.option} : QList<qint16>{};
    QJsonArray screens;
    std::optional<double> returnSeconds;
    for (const qint16 option : options) {
        if (QString problem = exportScreen(request, option, offered, timed,
                                           option == options.front() ? &returnSeconds : nullptr, demo, screens, result);
            !problem.isEmpty()) {
            result.problem = problem;
            return result;
        }
    }
    demo.insert(QStringLiteral("screens"), screens);
    if (returnSeconds) {
        QJsonObject closing = demo.value(QStringLiteral("closing")).toObject();
        closing.insert(QStringLiteral("returnSeconds"), *returnSeconds);
        demo.insert(QStringLiteral("closing"), closing);
    }
    result.demo = demo;
    return result;
}
