#include "webexport.h"

#include "animationlog.h"
#include "atabout.h"
#include "bitmapcheck.h"
#include "captionextent.h"
#include "captionlayout.h"
#include "menutable.h"
#include "picturebox.h"
#include "presenter.h"
#include "presenterstage.h"
#include "recordplatform.h"
#include "speed.h"
#include "systeminfo.h"
#include "timeatdef.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonObject>
#include <QKeySequence>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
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
double since(double start, double now)
{
    return std::round((now - start) * 1e6) / 1e6;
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
    using FrameWatcher = std::function<void(const StageView &view, std::string_view animation, qsizetype step)>;

    Drive(const WebExportRequest &request, qint16 speed, qint16 startOption);
    ~Drive();
    Drive(const Drive &) = delete;
    Drive &operator=(const Drive &) = delete;

    PresenterStage &stage() { return *m_window.stage; }
    QWidget &window() { return *m_window.widget; }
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

Drive::Drive(const WebExportRequest &request, qint16 speed, qint16 startOption)
    : m_platform(request.framesPerSecond)
{
    m_platform.setProgramDirectory(request.dataDirectory);
    // Where the Set Speed dialog puts the viewer's choice.
    m_settings.CaptionSpeedAdjust = speed;
    setAnimationClock([this] { return m_platform.now() * 1000.0; });
    m_window = makeStagedWindow(m_platform, m_settings, startOption);
    setAnimationWatcher([this](const char *name, qsizetype step) {
        if (m_onFrame)
            m_onFrame(stage().stageView(), std::string_view(name), step);
    });
}

Drive::~Drive()
{
    setAnimationWatcher({});
    setAnimationClock({});
}

void Drive::start()
{
    QWidget &shown = window();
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
    CaptionWatch(const QList<CaptionRec> &table, double start) : m_table(table), m_start(start) {}

    double start() const { return m_start; }
    void presented(const StageView &view, std::string_view animation, qsizetype step, double now);

    std::vector<CaptionSeen> captions;
    std::vector<Frame> reveal;
    QRect pictureBox;
    QRectF areaTwips; // the same in the program's own unit, in which captions are laid out

private:
    QList<CaptionRec> m_table;
    double m_start = 0;
};

void CaptionWatch::presented(const StageView &view, std::string_view animation, qsizetype step, double now)
{
    const double at = since(m_start, now);
    if (animation == "reveal") {
        reveal.push_back({at, view.captionArea.pixels.width()});
        pictureBox = view.captionArea.pixels;
        areaTwips = view.captionArea.twips;
        return;
    }
    const bool widen = animation == "caption-widen";
    if (!widen && animation != "caption-narrow")
        return;
    if (widen && step == 0) {
        CaptionSeen caption;
        caption.seq = view.playback.CurrentSeq;
        if (const CaptionRec *rec = findCaption(m_table, view.playback.CurrentOption, caption.seq)) {
            QString text = rec->Text.trimmed();
            caption.lines = breakCaptionLines(text);
        }
        captions.push_back(caption);
    }
    if (captions.empty())
        return;
    CaptionSeen &caption = captions.back();
    const Frame frame{at, view.caption.pixels.width()};
    if (widen) {
        caption.widen.push_back(frame);
        caption.box = view.caption.pixels;
        caption.font = view.captionFont;
        caption.back = view.captionBack;
        caption.fore = view.captionFore;
    } else {
        caption.narrow.push_back(frame);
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

// ---- Pictures --------------------------------------------------------------------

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

// A widget drawn as on a screen of the pixel ratio, with the controls the
// page makes of its own left out.
QImage drawnWithout(QWidget &widget, const QList<QWidget *> &left, qreal ratio)
{
    QList<QWidget *> hidden;
    for (QWidget *child : left) {
        if (!child->isHidden()) {
            child->hide();
            hidden.append(child);
        }
    }
    QImage image(widget.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(widget.palette().color(QPalette::Window));
    widget.render(&image);
    for (QWidget *child : hidden)
        child->show();
    image.setDevicePixelRatio(1);
    return image;
}

QString alignmentName(Qt::Alignment alignment)
{
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("center");
    if (alignment & Qt::AlignRight)
        return QStringLiteral("right");
    return QStringLiteral("left");
}

// The labels in the sans-serif face the page ships, where a viewer sees them:
// the page sets them as text. Lettering in other faces is the logo's artwork
// and stays drawn; a label that another control covers is not seen.
QList<QLabel *> pageTexts(QWidget &root)
{
    QList<QLabel *> labels;
    for (QLabel *label : root.findChildren<QLabel *>()) {
        const QPoint middle = label->mapTo(&root, label->rect().center());
        if (label->isVisibleTo(&root) && !label->text().isEmpty() && root.childAt(middle) == label
            && QFontInfo(label->font()).family() == QFontInfo(captionFont()).family())
            labels.append(label);
    }
    return labels;
}

QJsonObject labelJson(const QLabel &label, const QWidget &root)
{
    const QRect box(label.mapTo(&root, QPoint(0, 0)), label.size());
    return {{QStringLiteral("kind"), QStringLiteral("text")},
            {QStringLiteral("text"), label.text()},
            {QStringLiteral("box"), rectJson(box)},
            {QStringLiteral("align"), alignmentName(label.alignment())},
            {QStringLiteral("font"), fontJson(label.font())},
            {QStringLiteral("color"), colourName(label.palette().color(QPalette::WindowText))}};
}

struct Drawn
{
    QJsonObject picture;
    QJsonArray texts;
};

// A widget's face as two pictures (single and double density) named
// name.png and name@2x.png, without its texts and buttons, and its texts.
Drawn drawFace(QWidget &root, const QString &name, WebExport &result)
{
    const QList<QLabel *> labels = pageTexts(root);
    QList<QWidget *> left(labels.begin(), labels.end());
    for (QPushButton *button : root.findChildren<QPushButton *>())
        left.append(button);
    Drawn drawn;
    const QString single = name + QStringLiteral(".png");
    const QString twin = name + QStringLiteral("@2x.png");
    result.files.push_back({single, pngBytes(drawnWithout(root, left, 1))});
    result.files.push_back({twin, pngBytes(drawnWithout(root, left, 2))});
    drawn.picture = {{QStringLiteral("src"), single}, {QStringLiteral("src2x"), twin}};
    for (const QLabel *label : labels)
        drawn.texts.append(labelJson(*label, root));
    return drawn;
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
// viewer then sees it with About, and the closing sequence after Quit.
QString exportMainWindow(const WebExportRequest &request, QJsonObject &demo, WebExport &result,
                         QList<qint16> &options)
{
    Drive drive(request, 0, 0);
    PresenterStage &stage = drive.stage();
    CaptionWatch intro(stage.captionTable(), drive.now());
    std::vector<Frame> closingWiden;
    std::vector<Frame> closingNarrow;
    StageView closing;
    bool introOver = false;
    drive.watch([&](const StageView &view, std::string_view animation, qsizetype step) {
        if (animation == "closing-widen") {
            closingWiden.push_back({drive.now(), view.closingBox.pixels.width()});
            closing = view;
        } else if (animation == "closing-narrow") {
            closingNarrow.push_back({drive.now(), view.closingBox.pixels.width()});
        } else if (!introOver) {
            intro.presented(view, animation, step, drive.now());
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
                             QJsonObject{{QStringLiteral("speed"), 0},
                                         {QStringLiteral("captions"), timedCaptions(intro.captions)},
                                         {QStringLiteral("end"), since(intro.start(), drive.now())}}}});

    auto *window = qobject_cast<QMainWindow *>(&drive.window());
    demo.insert(QStringLiteral("title"), window->windowTitle());
    QWidget &client = *window->centralWidget();
    const Drawn face = drawFace(client, QStringLiteral("main"), result);
    const QString today = TodayText(drive.settings(), drive.platform());
    QJsonArray texts;
    for (QJsonValue text : face.texts) {
        QJsonObject item = text.toObject();
        item.insert(QStringLiteral("date"), item.value(QStringLiteral("text")).toString() == today);
        texts.append(item);
    }
    demo.insert(QStringLiteral("mainWindow"),
                QJsonObject{{QStringLiteral("size"), QJsonObject{{QStringLiteral("width"), client.width()},
                                                                 {QStringLiteral("height"), client.height()}}},
                            {QStringLiteral("picture"), face.picture},
                            {QStringLiteral("texts"), texts},
                            {QStringLiteral("datePattern"), datePattern(drive.settings())}});
    demo.insert(QStringLiteral("menus"), menuItems(nullptr, stage));
    options = choosableOptions(stage);

    {
        atAbout about(drive.platform(), window);
        about.ensurePolished();
        const Drawn aboutFace = drawFace(about, QStringLiteral("about"), result);
        // The folder it was written from says nothing to a visitor, and
        // may say too much of whoever wrote it: the page names its own.
        const QString folder = drive.platform().programDirectory();
        QJsonArray items;
        for (QJsonValue text : aboutFace.texts) {
            QJsonObject item = text.toObject();
            const QString shown = item.value(QStringLiteral("text")).toString();
            if (shown == systemInfoLines(folder, drive.platform().osVersion()).installed && shown.endsWith(folder)) {
                item.insert(QStringLiteral("text"), shown.chopped(folder.size()));
                item.insert(QStringLiteral("folder"), true);
            }
            items.append(item);
        }
        for (const QPushButton *button : about.findChildren<QPushButton *>()) {
            items.append(QJsonObject{{QStringLiteral("kind"), QStringLiteral("button")},
                                     {QStringLiteral("text"), readableCaption(button->text())},
                                     {QStringLiteral("box"), rectJson(button->geometry())},
                                     {QStringLiteral("font"), fontJson(button->font())}});
        }
        demo.insert(QStringLiteral("about"),
                    QJsonObject{{QStringLiteral("title"), about.windowTitle()},
                                {QStringLiteral("size"), QJsonObject{{QStringLiteral("width"), about.width()},
                                                                     {QStringLiteral("height"), about.height()}}},
                                {QStringLiteral("picture"), aboutFace.picture},
                                {QStringLiteral("items"), items}});
    }

    {
        // Its words; its choices are the speeds. A click on one sets the
        // speed at once, and Ok or Escape only closes it.
        TimeAtDef settings = drive.settings();
        const Speed speed(settings, window);
        QJsonArray texts;
        for (const QLabel *label : speed.findChildren<QLabel *>())
            texts.append(label->text().simplified());
        const QList<QPushButton *> buttons = speed.findChildren<QPushButton *>();
        demo.insert(QStringLiteral("setSpeed"),
                    QJsonObject{{QStringLiteral("title"), speed.windowTitle()},
                                {QStringLiteral("texts"), texts},
                                {QStringLiteral("ok"), buttons.isEmpty() ? QString() : readableCaption(buttons[0]->text())}});
    }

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

    demo.insert(QStringLiteral("quit"), QJsonObject{{QStringLiteral("title"), drive.platform().lastQuestionTitle()},
                                                    {QStringLiteral("text"), drive.platform().lastQuestion()},
                                                    {QStringLiteral("yes"), QStringLiteral("Yes")},
                                                    {QStringLiteral("no"), QStringLiteral("No")}});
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
// reveal and its captions' timelines at each speed. The first of them is
// followed by Quit, to time the way back to the main menu before the closing
// text.
QString exportScreen(const WebExportRequest &request, qint16 option, const QList<qint16> &speeds,
                     std::optional<double> *returnSeconds, QJsonObject &demo, QJsonArray &screens, WebExport &result)
{
    QJsonObject picture;
    QJsonObject areaTwips;
    QJsonArray captions;
    QJsonArray timelines;
    for (const qint16 speed : speeds) {
        Drive drive(request, speed, option);
        PresenterStage &stage = drive.stage();
        std::optional<CaptionWatch> watch;
        double returnStart = -1;
        double closingStart = -1;
        double replayStart = -1;
        double replayFirst = -1;
        drive.watch([&](const StageView &view, std::string_view animation, qsizetype step) {
            if (animation == "closing-widen") {
                if (closingStart < 0)
                    closingStart = drive.now();
                return;
            }
            if (replayStart >= 0) {
                if (animation == "caption-widen" && step == 0 && replayFirst < 0)
                    replayFirst = drive.now();
                return;
            }
            if (animation == "reveal" && step == 0 && !watch)
                watch.emplace(stage.captionTable(), drive.now());
            if (watch && returnStart < 0)
                watch->presented(view, animation, step, drive.now());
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
        if (speed == speeds.front()) {
            if (QString problem = addScreenPicture(drive.platform().programDirectory(), option, picture, result);
                !problem.isEmpty())
                return problem;
            for (const CaptionSeen &caption : watch->captions)
                captions.append(captionJson(caption));
            picture.insert(QStringLiteral("box"), rectJson(watch->pictureBox));
            picture.insert(QStringLiteral("reveal"), framesJson(watch->reveal));
            const QRectF twips = watch->areaTwips;
            areaTwips = QJsonObject{{QStringLiteral("x"), twips.x()},
                                    {QStringLiteral("y"), twips.y()},
                                    {QStringLiteral("width"), twips.width()},
                                    {QStringLiteral("height"), twips.height()}};
            auto *window = qobject_cast<QMainWindow *>(&drive.window());
            const QWidget &client = *window->centralWidget();
            demo.insert(QStringLiteral("optionWindow"),
                        QJsonObject{{QStringLiteral("size"), QJsonObject{{QStringLiteral("width"), client.width()},
                                                                         {QStringLiteral("height"), client.height()}}}});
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
        timelines.append(QJsonObject{{QStringLiteral("speed"), speed},
                                     {QStringLiteral("captions"), timedCaptions(watch->captions)},
                                     {QStringLiteral("replayLeadIn"),
                                      replayFirst < 0 ? QJsonValue(QJsonValue::Null)
                                                      : QJsonValue(since(replayStart, replayFirst))}});
        if (returnSeconds && speed == speeds.front()) {
            returnStart = drive.now();
            stage.quit();
            if (QString problem = drive.runUntil([&] { return closingStart >= 0; }, "the closing text after Quit");
                !problem.isEmpty())
                return problem;
            *returnSeconds = since(returnStart, closingStart);
        }
    }
    screens.append(QJsonObject{{QStringLiteral("option"), option},
                               {QStringLiteral("name"), optionName(option)},
                               {QStringLiteral("picture"), picture},
                               {QStringLiteral("areaTwips"), areaTwips},
                               {QStringLiteral("captions"), captions},
                               {QStringLiteral("timelines"), timelines}});
    return {};
}

} // namespace

WebExport exportDemonstration(const WebExportRequest &request)
{
    WebExport result;
    QJsonArray speedList;
    QList<qint16> timed{0};
    for (int i = 0; i < Speed::ButtonCount; ++i) {
        const qint16 seconds = Speed::speedValue(i);
        speedList.append(QJsonObject{{QStringLiteral("text"), Speed::speedText(i)}, {QStringLiteral("seconds"), seconds}});
        if ((request.speeds.isEmpty() || request.speeds.contains(seconds)) && !timed.contains(seconds))
            timed.append(seconds);
    }

    QJsonObject demo{{QStringLiteral("framesPerSecond"), request.framesPerSecond},
                     {QStringLiteral("defaultSpeed"), 0},
                     {QStringLiteral("speeds"), speedList}};
    QList<qint16> options;
    if (QString problem = exportMainWindow(request, demo, result, options); !problem.isEmpty()) {
        result.problem = problem;
        return result;
    }
    if (request.option != 0)
        options = options.contains(request.option) ? QList<qint16>{request.option} : QList<qint16>{};
    QJsonArray screens;
    std::optional<double> returnSeconds;
    for (const qint16 option : options) {
        if (QString problem = exportScreen(request, option, timed, option == options.front() ? &returnSeconds : nullptr,
                                           demo, screens, result);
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
