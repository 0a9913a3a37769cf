#include "webexport.h"

#include "animationlog.h"
#include "captionlayout.h"
#include "kioskwalk.h"
#include "menutable.h"
#include "presenter.h"
#include "presenterstage.h"
#include "recordplatform.h"
#include "speed.h"
#include "timeatdef.h"

#include <QFileInfo>
#include <QFontInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QWidget>

#include <cmath>
#include <cstring>
#include <map>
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

// The letter after the caption's one "&" that is not a shown "&" ("&&").
QString accessKey(const QString &caption)
{
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) != QLatin1Char('&'))
            return caption.at(i + 1).toUpper();
        ++i;
    }
    return {};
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

// ---- What one run of the demonstration shows ---------------------------------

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

struct CaptionSeen
{
    qint16 seq = 0;
    QStringList lines;
    QFont font;
    QRect box;
    std::vector<Frame> widen;
    std::vector<Frame> narrow;
};

struct ScreenSeen
{
    qint16 option = 0;
    double start = 0;
    QRect area;
    QRectF areaTwips;
    std::vector<Frame> reveal;
    std::vector<CaptionSeen> captions;
};

// One walk through the demonstration at one caption speed: the window driven
// by the kiosk walk on the virtual clock, each presented animation frame
// looked at through the stage as it reaches the screen.
class Run
{
public:
    Run(const WebExportRequest &request, qint16 speed);
    ~Run();
    QString run();

    const std::vector<ScreenSeen> &screens() const { return m_screens; }
    QJsonArray menus() const { return m_menus; }

private:
    void presented(const char *name, qsizetype step);

    const WebExportRequest &m_request;
    // The platform outlives the window and the presenter, whose timers it
    // keeps; the presenter goes before the window it holds.
    RecordPlatform m_platform;
    TimeAtDef m_settings;
    StagedWindow m_window;
    std::optional<Presenter> m_presenter;
    bool m_walkOver = false;
    QJsonArray m_menus;
    std::vector<ScreenSeen> m_screens;
};

Run::Run(const WebExportRequest &request, qint16 speed) : m_request(request), m_platform(request.framesPerSecond)
{
    m_platform.setProgramDirectory(request.dataDirectory);
    // Where the Set Speed dialog puts the viewer's choice.
    m_settings.CaptionSpeedAdjust = speed;
}

Run::~Run()
{
    setAnimationWatcher({});
    setAnimationClock({});
}

void Run::presented(const char *name, qsizetype step)
{
    const StageView view = m_window.stage->stageView();
    const double now = m_platform.now();
    const qint16 option = view.playback.CurrentOption;
    const std::string_view animation(name);
    if (animation == "reveal") {
        if (step == 0)
            m_screens.push_back({option, now, {}, {}, {}, {}});
        ScreenSeen &screen = m_screens.back();
        screen.reveal.push_back({since(screen.start, now), view.captionArea.pixels.width()});
        screen.area = view.captionArea.pixels;
        screen.areaTwips = view.captionArea.twips;
        return;
    }
    const bool widen = animation == "caption-widen";
    if (!widen && animation != "caption-narrow")
        return;
    if (widen && step == 0) {
        // The introduction has no reveal: its first caption starts it.
        if (m_screens.empty() || m_screens.back().option != option)
            m_screens.push_back({option, now, view.captionArea.pixels, view.captionArea.twips, {}, {}});
        CaptionSeen caption;
        caption.seq = view.playback.CurrentSeq;
        for (const CaptionRec &rec : m_window.stage->captionTable()) {
            if (rec.OptionNo == option && rec.SeqNo == caption.seq) {
                QString text = rec.Text.trimmed();
                caption.lines = breakCaptionLines(text);
                break;
            }
        }
        m_screens.back().captions.push_back(caption);
    }
    if (m_screens.empty() || m_screens.back().captions.empty())
        return;
    ScreenSeen &screen = m_screens.back();
    CaptionSeen &caption = screen.captions.back();
    const Frame frame{since(screen.start, now), view.caption.pixels.width()};
    if (widen) {
        caption.widen.push_back(frame);
        caption.box = view.caption.pixels;
        caption.font = view.captionFont;
    } else {
        caption.narrow.push_back(frame);
    }
}

QString Run::run()
{
    setAnimationClock([this] { return m_platform.now() * 1000.0; });
    setAnimationWatcher([this](const char *name, qsizetype step) { presented(name, step); });

    m_window = makeStagedWindow(m_platform, m_settings, m_request.option);
    PresenterStage &stage = *m_window.stage;
    QWidget &window = *m_window.widget;
    m_menus = menuItems(nullptr, stage);
    m_presenter.emplace(stage, m_platform,
                        m_request.option != 0 ? WalkEnd::AfterOneScreen : WalkEnd::QuitAfterRound);
    QObject::connect(&*m_presenter, &Presenter::walkFinished, [this] { m_walkOver = true; });

    window.move((ScreenWidth - window.width()) / 2, (ScreenHeight - window.height()) / 2);
    window.show();
    window.activateWindow();

    // The closing sequence has nothing more to tell of the screens.
    auto over = [&] {
        return m_platform.exited() || m_walkOver || !m_platform.faults().isEmpty()
               || stage.stageView().closing != ClosingStage::None;
    };
    QString problem;
    while (!over()) {
        m_platform.processEvents();
        if (!over() && !m_platform.advanceToNextTick()) {
            problem = QStringLiteral("the demonstration stopped before the end of its walk");
            break;
        }
    }
    if (!m_platform.faults().isEmpty())
        problem = m_platform.faults().join(QLatin1Char('\n'));
    window.hide();
    return problem;
}

// ---- The JSON -------------------------------------------------------------

QJsonObject fontJson(const QFont &font)
{
    return {{QStringLiteral("family"), QFontInfo(font).family()},
            {QStringLiteral("pointSize"), font.pointSizeF()},
            {QStringLiteral("italic"), font.italic()}};
}

QJsonObject captionJson(const CaptionSeen &caption)
{
    return {{QStringLiteral("seq"), caption.seq},
            {QStringLiteral("lines"), QJsonArray::fromStringList(caption.lines)},
            {QStringLiteral("font"), fontJson(caption.font)},
            {QStringLiteral("box"), rectJson(caption.box)}};
}

QJsonObject timelineJson(const CaptionSeen &caption)
{
    QJsonObject timeline{{QStringLiteral("seq"), caption.seq},
                         {QStringLiteral("widen"), framesJson(caption.widen)},
                         {QStringLiteral("narrow"), framesJson(caption.narrow)}};
    if (!caption.widen.empty())
        timeline.insert(QStringLiteral("start"), caption.widen.front().at);
    if (!caption.widen.empty() && !caption.narrow.empty()) {
        timeline.insert(QStringLiteral("hold"), since(caption.widen.back().at, caption.narrow.front().at));
        timeline.insert(QStringLiteral("narrowStart"), caption.narrow.front().at);
        timeline.insert(QStringLiteral("end"), caption.narrow.back().at);
    }
    return timeline;
}

QJsonValue pictureJson(const ScreenSeen &screen)
{
    if (screen.option == 0)
        return QJsonValue::Null;
    const QString file = screenPictureName(screen.option);
    return QJsonObject{{QStringLiteral("name"), QFileInfo(file).completeBaseName()},
                       {QStringLiteral("file"), file},
                       {QStringLiteral("revealSeconds"), screen.reveal.empty() ? 0.0 : screen.reveal.back().at},
                       {QStringLiteral("reveal"), framesJson(screen.reveal)}};
}

} // namespace

WebExport exportDemonstration(const WebExportRequest &request)
{
    QJsonArray speeds;
    QList<qint16> timed{0};
    for (int i = 0; i < Speed::ButtonCount; ++i) {
        const qint16 seconds = Speed::speedValue(i);
        speeds.append(QJsonObject{{QStringLiteral("text"), Speed::speedText(i)}, {QStringLiteral("seconds"), seconds}});
        if ((request.speeds.isEmpty() || request.speeds.contains(seconds)) && !timed.contains(seconds))
            timed.append(seconds);
    }

    WebExport result;
    QJsonArray menus;
    // Each screen's captions as the default speed shows them, and its
    // timelines at every speed, by option in the order first seen.
    std::vector<ScreenSeen> screens;
    std::map<qint16, QJsonArray> timelines;
    for (const qint16 speed : timed) {
        Run run(request, speed);
        if (QString problem = run.run(); !problem.isEmpty()) {
            result.problem = problem;
            return result;
        }
        if (speed == 0) {
            menus = run.menus();
            screens = run.screens();
        }
        for (const ScreenSeen &screen : run.screens()) {
            QJsonArray captions;
            for (const CaptionSeen &caption : screen.captions)
                captions.append(timelineJson(caption));
            timelines[screen.option].append(
                QJsonObject{{QStringLiteral("speed"), speed}, {QStringLiteral("captions"), captions}});
        }
    }

    QJsonArray screenList;
    for (const ScreenSeen &screen : screens) {
        QJsonArray captions;
        for (const CaptionSeen &caption : screen.captions)
            captions.append(captionJson(caption));
        screenList.append(QJsonObject{
            {QStringLiteral("option"), screen.option},
            {QStringLiteral("name"), screen.option == 0 ? QStringLiteral("Introduction") : optionName(screen.option)},
            {QStringLiteral("picture"), pictureJson(screen)},
            {QStringLiteral("area"), rectJson(screen.area)},
            {QStringLiteral("areaTwips"), QJsonObject{{QStringLiteral("x"), screen.areaTwips.x()},
                                                      {QStringLiteral("y"), screen.areaTwips.y()},
                                                      {QStringLiteral("width"), screen.areaTwips.width()},
                                                      {QStringLiteral("height"), screen.areaTwips.height()}}},
            {QStringLiteral("captions"), captions},
            {QStringLiteral("timelines"), timelines[screen.option]}});
    }
    result.data = QJsonDocument(QJsonObject{{QStringLiteral("framesPerSecond"), request.framesPerSecond},
                                            {QStringLiteral("defaultSpeed"), 0},
                                            {QStringLiteral("speeds"), speeds},
                                            {QStringLiteral("menus"), menus},
                                            {QStringLiteral("screens"), screenList}});
    return result;
}
