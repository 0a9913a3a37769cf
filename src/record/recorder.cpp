#include "recorder.h"

#include "atmenu.h"
#include "commandline.h"
#include "animationlog.h"
#include "captionlayout.h"
#include "classiclook.h"
#include "encoder.h"
#include "kioskwalk.h"
#include "menutable.h"
#include "presenter.h"
#include "presentschedule.h"
#include "recordplatform.h"
#include "timeatdef.h"
#include "webpage.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTimer>
#include <QWindow>

#include "picturebox.h"

#include <cmath>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// The screen the tour is drawn on: the design's own scale, 96 DPI, and a size
// whose halves are whole, as the video's colour format needs.
constexpr int ScreenWidth = 1024;
constexpr int ScreenHeight = 768;
const QColor Desktop(0, 128, 128);

// How long the closing text stays before Done is pressed.
constexpr double ClosingHoldSeconds = 6.0;
// The playback timer's interval and the walk's look at the window.
constexpr double TickSeconds = 0.1;
constexpr double Epsilon = 1e-9;

const char *const OutputNames[] = {"tour.mp4",   "tour.webm", "captions.vtt", "chapters.vtt",
                                   "poster.png", "tour.css",  "tour.js",      "index.html"};

void say(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

QString partName(const char *name)
{
    return QStringLiteral(".%1.part").arg(QLatin1String(name));
}

// The folder must be there, writable and empty, so that nothing in it is
// overwritten and whatever is in it afterwards belongs to one recording.
QString directoryProblem(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("the folder %1 does not exist; make it first").arg(path);
    if (!info.isDir())
        return QStringLiteral("%1 is not a folder").arg(path);
    if (!QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System).isEmpty())
        return QStringLiteral("the folder %1 is not empty; give an empty or new folder").arg(path);
    if (::access(QFile::encodeName(path).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("the folder %1 cannot be written to").arg(path);
    return {};
}

const char *OffscreenConfig = R"({
    "synchronousWindowSystemEvents": true,
    "windowFrameMargins": false,
    "screens": [ { "name": "recording", "x": 0, "y": 0, "width": 1024, "height": 768,
                   "logicalDpi": 96, "dpr": 1 } ]
})";

class Recorder : public QObject
{
public:
    Recorder(const RecordRequest &request, const QString &ffmpeg);
    int run();
    QString failure() const { return m_failure; }
    // Removes what a failed recording left in the folder.
    void removeParts() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Phase { Walking, QuitDue, Closing, OptionPlaying, OptionLingering, Done };

    void beforeAdvance(double moment);
    void afterEvents();
    void noteTimer();
    void fireTick();
    void poll();
    void pollTour();
    void pollOption();
    void sample(qint64 frame);
    void closeCue(qint64 frame);
    void compose();
    void startChapter(const QString &title, double at);
    void progress();
    double estimatedSeconds() const;
    QList<qint16> enabledOptions() const;
    QString optionTitle(qint16 option) const;
    QString writeOutputs();
    bool fail(const QString &message);

    RecordRequest m_request;
    QString m_ffmpeg;
    QDir m_dir;
    RecordPlatform m_platform;
    TimeAtDef m_settings;
    std::optional<ATMENU> m_window;
    std::optional<Presenter> m_presenter;
    VideoEncoder m_encoder;

    QTimer *m_playTimer = nullptr;
    int m_playTimerId = -1;
    double m_nextTick = 0;
    double m_nextPoll = 0;

    Phase m_phase = Phase::Walking;
    double m_due = 0;
    QList<qint16> m_options;
    qint16 m_lastOption = 0;
    int m_screensShown = 0;
    bool m_sawPlaying = false;

    qint64 m_frame = 0; // the next frame to write
    QImage m_canvas;
    QImage m_poster;
    qint64 m_posterFrame = -1;

    QList<CaptionCue> m_cues;
    QList<Chapter> m_chapters;
    bool m_cueOpen = false;
    QString m_cueName;
    qint64 m_cueStart = 0;
    QStringList m_cueLines;

    QString m_failure;
    int m_lastPercent = -1;
    bool m_terminal = false;
};

Recorder::Recorder(const RecordRequest &request, const QString &ffmpeg)
    : m_request(request), m_ffmpeg(ffmpeg), m_dir(request.directory),
      m_platform(request.framesPerSecond), m_terminal(::isatty(2) == 1)
{
    m_canvas = QImage(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    m_canvas.fill(Desktop);
}

bool Recorder::fail(const QString &message)
{
    if (m_failure.isEmpty())
        m_failure = message;
    return false;
}

QList<qint16> Recorder::enabledOptions() const
{
    // As the walk on a stand: items the access rights disable are left out.
    QList<qint16> options;
    for (const OptionMenuItem &item : optionMenuItems()) {
        if (m_window->isOptionAvailable(item.option))
            options.append(item.option);
    }
    return options;
}

QString Recorder::optionTitle(qint16 option) const
{
    for (const MenuOption &item : menuOptions()) {
        if (item.number == option)
            return item.name; // the caption without its option number and access-key marks
    }
    return QStringLiteral("Option %1").arg(option);
}

double Recorder::estimatedSeconds() const
{
    // Only for the progress figure: the lead-in, the holds and the
    // animations of each screen, the pauses between them.
    const double perCaption = AnimationDuration::CaptionWiden + AnimationDuration::CaptionNarrow;
    auto screen = [&](qint16 option) {
        double seconds = AnimationDuration::PictureReveal + 2.0;
        for (const CaptionRec &rec : m_window->captionTable()) {
            if (rec.OptionNo == option)
                seconds += holdSecondsFor(rec.Hold, m_settings.CaptionSpeedAdjust) + perCaption;
        }
        return seconds;
    };
    if (m_request.option != 0)
        return screen(m_request.option) + KioskWalk::LingerMs / 1000.0;
    double total = 5 * (5 + perCaption) + ClosingHoldSeconds + 1;
    for (const qint16 option : m_options)
        total += screen(option) + (KioskWalk::LingerMs + KioskWalk::MenuBeatMs) / 1000.0;
    return total;
}

void Recorder::progress()
{
    const int screens = m_request.option != 0 ? 1 : int(m_options.size());
    const int percent = int(std::min(99.0, 100.0 * m_platform.now() / std::max(estimatedSeconds(), 1.0)));
    const bool newScreen = m_lastPercent < 0 || m_screensShown != (m_lastPercent >> 8);
    // On a terminal the line is rewritten at each percent; into a file, a
    // line a screen and every tenth.
    const int shownPercent = m_lastPercent & 0xff;
    if (!newScreen && (m_terminal ? percent == shownPercent : percent / 10 == shownPercent / 10))
        return;
    m_lastPercent = (m_screensShown << 8) | percent;
    const QString line = m_screensShown == 0
                             ? QStringLiteral("introduction, %1%").arg(percent)
                             : QStringLiteral("screen %1 of %2, %3%").arg(m_screensShown).arg(screens).arg(percent);
    say(m_terminal ? QStringLiteral("\r%1   ").arg(line) : line + QLatin1Char('\n'));
}

bool Recorder::eventFilter(QObject *watched, QEvent *event)
{
    // The timers of the window and the walk run on the recording's clock,
    // not on the system's: their own timer events are dropped.
    if (event->type() == QEvent::Timer && qobject_cast<QTimer *>(watched))
        return true;
    return QObject::eventFilter(watched, event);
}

void Recorder::noteTimer()
{
    const int id = m_playTimer->isActive() ? m_playTimer->timerId() : -1;
    if (id != m_playTimerId) {
        m_playTimerId = id;
        if (id >= 0)
            m_nextTick = m_platform.now() + TickSeconds;
    }
}

void Recorder::fireTick()
{
    // As a timer that fell behind: the next tick keeps the beat unless it has
    // already passed.
    m_nextTick += TickSeconds;
    if (m_nextTick < m_platform.now() - Epsilon)
        m_nextTick = m_platform.now() + TickSeconds;
    m_window->Timer1_Timer();
    noteTimer();
}

void Recorder::afterEvents()
{
    // A tick due while an animation lets events through is delivered then,
    // as the system's timer would deliver it (the window drops it).
    noteTimer();
    if (m_playTimerId >= 0 && m_platform.now() >= m_nextTick - Epsilon)
        fireTick();
}

void Recorder::compose()
{
    QWindow *handle = m_window->windowHandle();
    QScreen *screen = handle ? handle->screen() : QGuiApplication::primaryScreen();
    m_canvas.fill(Desktop);
    if (!screen || !m_window->isVisible())
        return;
    // The window's backing store: what was last drawn, not what the widgets
    // would draw now, so that a width set but not yet presented is not seen.
    const QPixmap shown = screen->grabWindow(m_window->winId());
    QPainter painter(&m_canvas);
    painter.drawPixmap(m_window->geometry().topLeft(), shown);
}

void Recorder::beforeAdvance(double moment)
{
    noteTimer();
    const double fps = m_request.framesPerSecond;
    // The frames from now up to the moment all show the window as it is.
    const qint64 last = qint64(std::ceil(moment * fps - 1e-6)) - 1;
    const qint64 count = last - m_frame + 1;
    if (count <= 0 || !m_failure.isEmpty())
        return;
    sample(m_frame);
    compose();
    if (m_posterFrame >= m_frame && m_posterFrame <= last)
        m_poster = m_canvas.copy();
    if (!m_encoder.write(m_canvas, count)) {
        fail(m_encoder.finish());
        return;
    }
    m_frame += count;
}

void Recorder::sample(qint64 frame)
{
    const auto *box = m_window->findChild<const PictureBox *>(QStringLiteral("Picture3"));
    const bool visible = m_window->isVisible() && box && !box->isHidden() && box->width() > 0;
    const QString name = visible ? box->accessibleName() : QString();
    if (m_cueOpen && (!visible || name != m_cueName))
        closeCue(frame);
    if (visible && !m_cueOpen) {
        // The caption just shown is the one the playback state names.
        const CaptionState state = m_window->stageView().playback;
        m_cueLines.clear();
        for (const CaptionRec &rec : m_window->captionTable()) {
            if (rec.OptionNo == state.CurrentOption && rec.SeqNo == state.CurrentSeq) {
                QString text = rec.Text.trimmed();
                m_cueLines = breakCaptionLines(text);
                break;
            }
        }
        if (m_cueLines.isEmpty())
            m_cueLines = QStringList{name};
        m_cueOpen = true;
        m_cueName = name;
        m_cueStart = frame;
        if (m_posterFrame < 0 && state.CurrentOption != 0)
            m_posterFrame = frame + m_request.framesPerSecond; // a second in: fully widened
    }
}

void Recorder::closeCue(qint64 frame)
{
    if (!m_cueOpen)
        return;
    m_cueOpen = false;
    const double fps = m_request.framesPerSecond;
    m_cues.append({m_cueStart / fps, frame / fps, m_cueLines});
}

void Recorder::startChapter(const QString &title, double at)
{
    if (!m_chapters.isEmpty())
        m_chapters.last().end = at;
    m_chapters.append({at, at, title});
}

void Recorder::poll()
{
    if (m_request.option != 0)
        pollOption();
    else
        pollTour();
    progress();
}

void Recorder::pollTour()
{
    const double before = m_platform.now();
    switch (m_phase) {
    case Phase::Walking:
        m_presenter->pollWalk();
        if (const StageView stage = m_window->stageView(); stage.onOptionScreen) {
            const qint16 option = stage.playback.CurrentOption;
            if (option != m_lastOption) {
                m_lastOption = option;
                ++m_screensShown;
                startChapter(optionTitle(option), before);
            }
        } else {
            m_lastOption = 0;
            if (m_screensShown >= m_options.size() && m_window->stageView().introDone) {
                // The walk would begin again; the tour ends instead, after
                // the same beat on the main menu.
                m_phase = Phase::QuitDue;
                m_due = before + KioskWalk::MenuBeatMs / 1000.0;
            }
        }
        break;
    case Phase::QuitDue:
        if (before < m_due - Epsilon)
            break;
        startChapter(QStringLiteral("Closing"), before);
        m_phase = Phase::Closing;
        m_due = before; // set once the closing text shows
        m_window->Quit_Click();
        m_due = m_platform.now() + ClosingHoldSeconds;
        break;
    case Phase::Closing:
        if (m_platform.now() < m_due - Epsilon)
            break;
        if (auto *done = m_window->findChild<QPushButton *>(QStringLiteral("Command1")); done && done->isVisible())
            done->click();
        else
            fail(QStringLiteral("the closing sequence did not finish: ORDEMO.DAT is missing"));
        m_phase = Phase::Done;
        break;
    default:
        break;
    }
}

void Recorder::pollOption()
{
    switch (m_phase) {
    case Phase::Walking: // waiting for the screen
        if (m_window->stageView().onOptionScreen) {
            m_screensShown = 1;
            m_phase = Phase::OptionPlaying;
        }
        break;
    case Phase::OptionPlaying:
        if (m_window->stageView().playbackRunning)
            m_sawPlaying = true;
        else if (m_sawPlaying) {
            // As the walk lingers on a screen whose captions have ended.
            m_phase = Phase::OptionLingering;
            m_due = m_platform.now() + KioskWalk::LingerMs / 1000.0;
        }
        break;
    case Phase::OptionLingering:
        if (m_platform.now() >= m_due - Epsilon)
            m_phase = Phase::Done;
        break;
    default:
        break;
    }
}

int Recorder::run()
{
    const double fps = m_request.framesPerSecond;
    setAnimationClock([this] { return m_platform.now() * 1000.0; });
    m_platform.setBeforeAdvance([this](double moment) { beforeAdvance(moment); });
    m_platform.setAfterEvents([this] { afterEvents(); });

    m_window.emplace(m_platform, m_settings);
    if (m_request.option != 0) {
        m_window->startOnOption(m_request.option);
        startChapter(optionTitle(m_request.option), 0);
    } else {
        startChapter(QStringLiteral("Introduction"), 0);
    }
    m_presenter.emplace(*m_window, m_request.option == 0, [this] { return qint64(std::llround(m_platform.now() * 1000.0)); });
    m_playTimer = m_window->findChild<QTimer *>(QStringLiteral("Timer1"));
    for (QTimer *timer : m_window->findChildren<QTimer *>())
        timer->installEventFilter(this);
    for (QTimer *timer : m_presenter->findChildren<QTimer *>())
        timer->installEventFilter(this);
    m_options = enabledOptions();

    const QString mp4 = m_dir.filePath(partName("tour.mp4"));
    const QString webm = m_dir.filePath(partName("tour.webm"));
    const QString log = m_dir.filePath(QStringLiteral(".ffmpeg.log"));
    if (QString problem = m_encoder.start(m_ffmpeg, m_canvas.size(), m_request.framesPerSecond, mp4, webm, log);
        !problem.isEmpty())
        return fail(problem), 1;

    m_window->move((ScreenWidth - m_window->width()) / 2, (ScreenHeight - m_window->height()) / 2);
    m_window->show();
    m_window->activateWindow();

    QElapsedTimer wall;
    wall.start();
    while (m_failure.isEmpty() && !m_platform.exited() && m_phase != Phase::Done) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        noteTimer();
        if (!m_platform.faults().isEmpty() || m_platform.exited() || !m_failure.isEmpty())
            break;
        double next = m_nextPoll;
        if (m_playTimerId >= 0)
            next = std::min(next, m_nextTick);
        m_platform.advanceTo(next);
        noteTimer();
        if (m_playTimerId >= 0 && m_platform.now() >= m_nextTick - Epsilon) {
            fireTick();
            continue;
        }
        if (m_platform.now() >= m_nextPoll - Epsilon) {
            m_nextPoll += TickSeconds;
            poll();
        }
    }
    if (!m_platform.faults().isEmpty())
        fail(m_platform.faults().join(QLatin1Char('\n')));
    else if (m_platform.exited() && m_platform.exitStatus() != 0)
        fail(QStringLiteral("the demonstration stopped with status %1").arg(m_platform.exitStatus()));
    if (!m_failure.isEmpty()) {
        m_encoder.abort();
        return 1;
    }
    // The last state is seen for one frame.
    m_platform.advanceTo((m_frame + 1) / fps);
    closeCue(m_frame);
    if (!m_chapters.isEmpty())
        m_chapters.last().end = m_frame / fps;
    if (m_terminal)
        say(QStringLiteral("\n"));
    if (QString problem = m_encoder.finish(); !problem.isEmpty())
        return fail(problem), 1;
    if (QString problem = writeOutputs(); !problem.isEmpty())
        return fail(problem), 1;
    QFile::remove(log);
    const double seconds = m_frame / fps;
    say(QStringLiteral("recorded %1 s of video (%2 frames at %3 a second) in %4 s into %5\n")
            .arg(seconds, 0, 'f', 1)
            .arg(m_frame)
            .arg(m_request.framesPerSecond)
            .arg(wall.elapsed() / 1000.0, 0, 'f', 1)
            .arg(QDir::toNativeSeparators(m_dir.absolutePath())));
    return 0;
}

void Recorder::removeParts() const
{
    for (const char *name : OutputNames)
        QFile::remove(m_dir.filePath(partName(name)));
    QFile::remove(m_dir.filePath(QStringLiteral(".ffmpeg.log")));
}

QString Recorder::writeOutputs()
{
    auto writeBytes = [this](const char *name, const QByteArray &bytes) {
        QFile file(m_dir.filePath(partName(name)));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) < 0 || !file.flush())
            return QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString());
        return QString();
    };
    if (m_poster.isNull())
        m_poster = m_canvas;
    if (!m_poster.save(m_dir.filePath(partName("poster.png")), "PNG"))
        return QStringLiteral("cannot write %1").arg(m_dir.filePath(partName("poster.png")));
    const FilledTemplate page =
        tourPage(m_request.option != 0 ? QStringLiteral("ORLIMO Time & Attendance: %1").arg(optionTitle(m_request.option))
                                       : QStringLiteral("ORLIMO Time & Attendance: the guided tour"),
                 m_canvas.size(), m_cues, m_chapters);
    if (!page.problem.isEmpty())
        return QStringLiteral("cannot make the page: %1").arg(page.problem);
    for (const auto &[name, bytes] : {std::pair{"captions.vtt", captionsVtt(m_cues).toUtf8()},
                                      std::pair{"chapters.vtt", chaptersVtt(m_chapters).toUtf8()},
                                      std::pair{"tour.css", tourPageFile(QStringLiteral("tour.css"))},
                                      std::pair{"tour.js", tourPageFile(QStringLiteral("tour.js"))},
                                      std::pair{"index.html", page.text.toUtf8()}}) {
        if (QString problem = writeBytes(name, bytes); !problem.isEmpty())
            return problem;
    }
    // Only now do the files take their names, the page last.
    for (const char *name : OutputNames) {
        if (!QFile::rename(m_dir.filePath(partName(name)), m_dir.filePath(QLatin1String(name))))
            return QStringLiteral("cannot rename %1 to %2").arg(partName(name), QLatin1String(name));
    }
    return {};
}

} // namespace

namespace {

QtMessageHandler formerHandler = nullptr;

// The offscreen platform says, for every window, that it cannot do what only
// a window manager would do with a window; that is no news to the recorder.
void quietHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type == QtWarningMsg && message.contains(QLatin1String("does not support propagateSizeHints")))
        return;
    if (formerHandler)
        formerHandler(type, context, message);
}

} // namespace

int runRecording(int &argc, char **argv, const RecordRequest &request)
{
    const QString directory = request.directory;
    if (const QString problem = directoryProblem(directory); !problem.isEmpty()) {
        say(QStringLiteral("orlimo-demo: cannot record: %1.\n").arg(problem));
        return 1;
    }
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        say(QStringLiteral("orlimo-demo: cannot record: the ffmpeg program is not installed "
                           "(on Debian: sudo apt-get install ffmpeg).\n"));
        return 1;
    }

    // No display is needed: the window is drawn into memory at the design's
    // scale, whatever screen this machine has.
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/orlimo-record-XXXXXX.json"));
    if (!config.open() || config.write(OffscreenConfig) < 0 || !config.flush()) {
        say(QStringLiteral("orlimo-demo: cannot record: cannot write %1\n").arg(config.fileName()));
        return 1;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    formerHandler = qInstallMessageHandler(quietHandler);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("orlimo-demo"));
    applyClassicLook();

    Recorder recorder(request, ffmpeg);
    const int status = recorder.run();
    setAnimationClock({});
    if (status != 0) {
        say(QStringLiteral("orlimo-demo: recording failed: %1\n").arg(recorder.failure()));
        recorder.removeParts();
    }
    return status;
}
