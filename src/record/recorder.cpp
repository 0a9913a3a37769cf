/*
 * Plays the guided tour, or one option's screen, in a window without a display and turns it into
 * two videos, a poster, caption and chapter tracks and a web page. The platform calls back before
 * its clock moves; the callback reads the stage, draws the window onto a canvas and hands that
 * picture to the encoder under a frame number. Captions and chapters are timed by the same frame
 * counter, so they agree with the videos. Files are first made under part names in the folder and
 * take their final names at the very end, after encoding and any narration.
 */
#include "recorder.h"

#include "commandline.h"
#include "encoder.h"
#include "kioskwalk.h"
#include "menutable.h"
#include "offscreen.h"
#include "playback.h"
#include "presenter.h"
#include "presenterstage.h"
#include "presentschedule.h"
#include "recordfolder.h"
#include "recordplatform.h"
#include "soundtrack.h"
#include "stopsignals.h"
#include "timeatdef.h"
#include "webpage.h"

#include <QBuffer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <QStandardPaths>
#include <QWindow>

#include <cmath>
#include <cstdio>
#include <optional>
#include <unistd.h>

namespace {

// The screen the tour is drawn on: the design's own scale, 96 DPI, and a size
// whose halves are whole, as the video's colour format needs.
constexpr int ScreenWidth = 1024;
// The offscreen platform's configuration gives its one screen this same size, 1024 by 768, so a
// change here needs one there too.
constexpr int ScreenHeight = 768;
const QColor Desktop(0, 128, 128);


// The order of the final renames. The two videos get their part files in run(), the other six in
// writeOutputs(); a name added here needs a part file made before the renames start.
const char *const OutputNames[] = {"tour.mp4",   "tour.webm", "captions.vtt", "chapters.vtt",
                                   "poster.png", "tour.css",  "tour.js",      "index.html"};

void say(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

// The name a file carries while unfinished: "tour.mp4" becomes ".tour.mp4.part".
QString partName(const char *name)
{
    return QStringLiteral(".%1.part").arg(QLatin1String(name));
}

// Holds one recording from the first frame to the renamed files, and is run once. It must be made
// after the application and go before it, since it owns a widget.
class Recorder
{
public:
    Recorder(const RecordRequest &request, const QString &ffmpeg, RecordFolder &folder);
    int run();
    QString failure() const { return m_failure; }

private:
    void beforeAdvance(double moment);
    void observe(qint64 frame);
    void closeCue(qint64 frame);
    void compose();
    void startChapter(const QString &title, double at);
    void progress();
    double estimatedSeconds() const;
    QString optionTitle(qint16 option) const;
    QString writeOutputs();
    // Adds the spoken captions to both videos as their sound.
    QString narrate();
    bool fail(const QString &message);

    RecordRequest m_request;
    QString m_ffmpeg;
    QDir m_dir;
    RecordFolder &m_folder;
    // The platform outlives the window and the presenter, whose timers it
    // keeps; the presenter goes before the window it holds.
    RecordPlatform m_platform;
    // Declared before the window made from it, so that it is destroyed after the window.
    TimeAtDef m_settings;
    StagedWindow m_window;
    std::optional<Presenter> m_presenter;
    VideoEncoder m_encoder;

    bool m_walkOver = false;
    QList<qint16> m_options;
    // Back to 0 whenever no option screen is up, so that a screen shown again after the menu
    // counts as a new one.
    qint16 m_lastOption = 0;
    int m_screensShown = 0;
    bool m_closingSeen = false;

    qint64 m_frame = 0; // the next frame to write
    QImage m_canvas;
    QImage m_poster;
    // Stays -1 until the first caption of an option screen opens; observe() then sets it once.
    qint64 m_posterFrame = -1;

    QList<CaptionCue> m_cues;
    QList<Chapter> m_chapters;
    // While this is true, the three fields below describe the caption on show; closeCue() turns
    // them into an entry of m_cues.
    bool m_cueOpen = false;
    QString m_cueName;
    qint64 m_cueStart = 0;
    QStringList m_cueLines;

    QString m_failure;
    // Two numbers in one: the screen count above the low eight bits, the percentage in them.
    // Screen 3 at 42% is 3 * 256 + 42 = 810; -1 means that nothing was reported yet.
    int m_lastPercent = -1;
    bool m_terminal = false;
};

Recorder::Recorder(const RecordRequest &request, const QString &ffmpeg, RecordFolder &folder)
    : m_request(request), m_ffmpeg(ffmpeg), m_dir(request.directory), m_folder(folder),
      m_platform(request.framesPerSecond), m_terminal(::isatty(2) == 1)
{
    m_canvas = QImage(ScreenWidth, ScreenHeight, QImage::Format_RGB32);
    m_canvas.fill(Desktop);
}

// Keeps the first message, as later ones tend to follow from it. A message set here ends the loop
// in run() and stops beforeAdvance() from writing more frames.
bool Recorder::fail(const QString &message)
{
    if (m_failure.isEmpty())
        m_failure = message;
    return false;
}

QString Recorder::optionTitle(qint16 option) const
{
    const QString name = optionName(option);
    return name.isEmpty() ? QStringLiteral("Option %1").arg(option) : name;
}

// Adds up the planned waits and animations from the caption table, without playing anything. An
// estimate may fall short of the real length, which is why progress() caps its figure.
double Recorder::estimatedSeconds() const
{
    // Only for the progress figure: the lead-in, the holds and the
    // animations of each screen, the pauses between them.
    const double perCaption = AnimationDuration::CaptionWiden + AnimationDuration::CaptionNarrow;
    auto screen = [&](qint16 option) {
        double seconds = AnimationDuration::PictureReveal + LeadInTicks * TickMs / 1000.0;
        for (const CaptionRec &rec : m_window.stage->captionTable()) {
            if (rec.OptionNo == option)
                seconds += holdSecondsFor(rec.Hold, m_settings.CaptionSpeedAdjust) + perCaption;
        }
        return seconds;
    };
    // One screen on its own has no introduction, menu pauses or closing sequence, just the
    // lingering after it.
    if (m_request.option != 0)
        return screen(m_request.option) + KioskWalk::LingerMs / 1000.0;
    // The introduction, then the closing text's wait and the second Quit
    // waits on the way back from the last screen.
    double total = IntroCaptionCount * (IntroCaptionSeconds + perCaption) + KioskWalk::ClosingHoldMs / 1000.0 + 1;
    for (const qint16 option : m_options)
        total += screen(option) + (KioskWalk::LingerMs + KioskWalk::MenuBeatMs) / 1000.0;
    return total;
}

void Recorder::progress()
{
    const int screens = m_request.option != 0 ? 1 : int(m_options.size());
    // At most 99, which also keeps the figure within the eight bits it is stored in. The floor of
    // one second rules out a division by zero.
    const int percent = int(std::min(99.0, 100.0 * m_platform.now() / std::max(estimatedSeconds(), 1.0)));
    const bool newScreen = m_lastPercent < 0 || m_screensShown != (m_lastPercent >> 8);
    // On a terminal the line is rewritten at each percent; into a file, a
    // line a screen and every tenth.
    const int shownPercent = m_lastPercent & 0xff;
    // Into a file, 40% to 49% count as the same tenth and give one line, unless a new screen
    // begins.
    if (!newScreen && (m_terminal ? percent == shownPercent : percent / 10 == shownPercent / 10))
        return;
    m_lastPercent = (m_screensShown << 8) | percent;
    const QString line = m_screensShown == 0
                             ? QStringLiteral("introduction, %1%").arg(percent)
                             : QStringLiteral("screen %1 of %2, %3%").arg(m_screensShown).arg(screens).arg(percent);
    // The carriage return goes back to the start of the line, and the trailing spaces wipe what a
    // longer line before it left over.
    say(m_terminal ? QStringLiteral("\r%1   ").arg(line) : line + QLatin1Char('\n'));
}

// Redraws the whole canvas each time, so nothing of an earlier window position stays behind. With
// no visible window the picture is the bare desktop colour.
void Recorder::compose()
{
    const QWidget &window = *m_window.widget;
    QWindow *handle = window.windowHandle();
    QScreen *screen = handle ? handle->screen() : QGuiApplication::primaryScreen();
    m_canvas.fill(Desktop);
    if (!screen || !window.isVisible())
        return;
    // The window's backing store: what was last drawn, not what the widgets
    // would draw now, so that a width set but not yet presented is not seen.
    const QPixmap shown = screen->grabWindow(window.winId());
    // The offscreen screen starts at 0, 0 with a pixel ratio of 1, so the window's place on it is
    // its place on the canvas, with no offset or scaling.
    QPainter painter(&m_canvas);
    painter.drawPixmap(window.geometry().topLeft(), shown);
}

// Called with the time the clock is about to move to, while the window still shows the state that
// held until then. At 30 frames a second, moving from 0 to 0.1 gives ceil(3 - 0.000001) - 1 = 2:
// frames 0 to 2 show this state and frame 3 belongs to the next. The small subtraction keeps a
// product that rounding pushed just above a whole number from claiming one frame too many.
void Recorder::beforeAdvance(double moment)
{
    if (StopSignals::received() != 0) fail(QStringLiteral("stopped"));
    const double fps = m_request.framesPerSecond;
    // The frames from now up to the moment all show the window as it is.
    const qint64 last = qint64(std::ceil(moment * fps - 1e-6)) - 1;
    // A move that reaches no new frame writes nothing. With frame 0 written, going on to 0.02 s at
    // 30 a second gives last = 0, below m_frame = 1, so a state that comes and goes between two
    // frames is not recorded.
    if (last < m_frame || !m_failure.isEmpty())
        return;
    // Before the poster check below, because this call may choose the poster's frame.
    observe(m_frame);
    compose();
    if (m_posterFrame >= m_frame && m_posterFrame <= last)
        m_poster = m_canvas.copy();
    // One call covers the whole run of equal frames: the encoder shows a picture until a later
    // index brings another. The poster frame can therefore lie in the middle of a run.
    if (!m_encoder.write(m_canvas, m_frame)) {
        fail(m_encoder.finish());
        return;
    }
    m_frame = last + 1;
}

// Looks at the stage once for each run of equal frames and dates what changed by the run's first
// frame. The screen count is brought up to date before progress() reads it.
void Recorder::observe(qint64 frame)
{
    const StageView view = m_window.stage->stageView();
    const double at = frame / double(m_request.framesPerSecond);
    if (m_request.option == 0) {
        if (!view.onOptionScreen)
            m_lastOption = 0;
        else if (view.playback.CurrentOption != m_lastOption) {
            m_lastOption = view.playback.CurrentOption;
            ++m_screensShown;
            startChapter(optionTitle(m_lastOption), at);
        }
        // The closing sequence goes through several stages; the flag makes them one chapter.
        if (view.closing != ClosingStage::None && !m_closingSeen) {
            m_closingSeen = true;
            startChapter(QStringLiteral("Closing"), at);
        }
    } else if (view.onOptionScreen) {
        m_screensShown = 1;
    }
    progress();

    const QString name = m_window.widget->isVisible() ? view.captionName : QString();
    // The old caption is closed before a new one opens, on the same frame. At 30 a second, a
    // caption from frame 60 replaced at frame 150 lasts from 2 s to 5 s, and its successor starts
    // at 5 s.
    if (m_cueOpen && name != m_cueName)
        closeCue(frame);
    if (name.isEmpty() || m_cueOpen)
        return;
    m_cueLines = view.captionLines.isEmpty() ? QStringList{name} : view.captionLines;
    m_cueOpen = true;
    m_cueName = name;
    m_cueStart = frame;
    if (m_posterFrame < 0 && view.playback.CurrentOption != 0)
        m_posterFrame = frame + m_request.framesPerSecond; // a second in: fully widened
}

// The frame given is the first one without the caption, so the end time is exclusive. Does nothing
// when no caption is open.
void Recorder::closeCue(qint64 frame)
{
    if (!m_cueOpen)
        return;
    m_cueOpen = false;
    const double fps = m_request.framesPerSecond;
    m_cues.append({m_cueStart / fps, frame / fps, m_cueLines});
}

// Chapters follow each other without gaps: a new one ends the one before. Its own end equals its
// start until the next chapter, or run() after the last frame, fills it in.
void Recorder::startChapter(const QString &title, double at)
{
    if (!m_chapters.isEmpty())
        m_chapters.last().end = at;
    m_chapters.append({at, at, title});
}

// Returns the exit status, 0 or 1, with the reason for a 1 in failure(). The callback is set
// before the window exists, yet it reads the stage, so the clock must not move before the window
// is made.
int Recorder::run()
{
    const double fps = m_request.framesPerSecond;
    m_platform.setBeforeAdvance([this](double moment) { beforeAdvance(moment); });

    m_window = makeStagedWindow(m_platform, m_settings, m_request.option);
    PresenterStage &stage = *m_window.stage;
    QWidget &window = *m_window.widget;
    startChapter(m_request.option != 0 ? optionTitle(m_request.option) : QStringLiteral("Introduction"), 0);
    // The kiosk walk's own decisions, on the recording's clock: one round
    // and the closing sequence, or the one screen played and lingered on.
    m_presenter.emplace(stage, m_platform, m_request.option != 0 ? WalkEnd::AfterOneScreen : WalkEnd::QuitAfterRound);
    QObject::connect(&*m_presenter, &Presenter::walkFinished, [this] { m_walkOver = true; });
    m_options = choosableOptions(stage);

    // Made here, so that the encoders write over the recording's own files
    // and nothing else.
    const QString mp4 = partName("tour.mp4");
    const QString webm = partName("tour.webm");
    for (const QString &video : {mp4, webm}) {
        if (QString problem = m_folder.write(video, {}); !problem.isEmpty())
            return fail(problem), 1;
    }
    m_encoder.setConstantRate(m_request.constantRate);
    if (QString problem = m_encoder.start(m_ffmpeg, m_canvas.size(), m_request.framesPerSecond, m_folder.filePath(mp4),
                                          m_folder.filePath(webm), m_folder.filePath(QStringLiteral(".ffmpeg.log")));
        !problem.isEmpty())
        return fail(problem), 1;

    window.move((ScreenWidth - window.width()) / 2, (ScreenHeight - window.height()) / 2);
    window.show();
    window.activateWindow();

    QElapsedTimer wall;
    wall.start();
    auto over = [this] {
        return !m_failure.isEmpty() || m_platform.exited() || m_walkOver || !m_platform.faults().isEmpty();
    };
    // Events are handled until the walk has nothing more to do at this moment, then the clock
    // jumps to the next tick, so the recording does not run at the speed of real time. The second
    // check is needed because handling events may itself end the walk. No tick left while the walk
    // is unfinished means that it is stuck.
    while (!over()) {
        m_platform.processEvents();
        if (!over() && !m_platform.advanceToNextTick())
            fail(QStringLiteral("the demonstration stopped before the end of its tour"));
    }
    // These reasons come second to a failure met inside the loop, which fail() keeps.
    if (!m_platform.faults().isEmpty())
        fail(m_platform.faults().join(QLatin1Char('\n')));
    else if (m_platform.exited() && m_platform.exitStatus() != 0)
        fail(QStringLiteral("the demonstration stopped with status %1").arg(m_platform.exitStatus()));
    else if (stage.stageView().closing == ClosingStage::Stopped)
        fail(QStringLiteral("the closing sequence did not finish: ORDEMO.DAT is missing"));
    if (!m_failure.isEmpty()) {
        m_encoder.abort();
        return 1;
    }
    // The last state is seen for one frame.
    m_platform.advanceTo((m_frame + 1) / fps);
    // After the extra frame, so that a caption still on show and the last chapter both reach the
    // videos' full length.
    closeCue(m_frame);
    if (!m_chapters.isEmpty())
        m_chapters.last().end = m_frame / fps;
    if (m_terminal)
        say(QStringLiteral("\n"));
    // Equal frames at the end were never handed over one by one; without this the videos would
    // stop at the last change of picture.
    if (!m_encoder.holdUntil(m_frame))
        return fail(m_encoder.finish()), 1;
    if (QString problem = m_encoder.finish(); !problem.isEmpty())
        return fail(problem), 1;
    // Needs the finished videos, which it renames and replaces, and the closed captions, which it
    // speaks.
    if (m_request.narrate) {
        if (QString problem = narrate(); !problem.isEmpty())
            return fail(problem), 1;
    }
    if (QString problem = writeOutputs(); !problem.isEmpty())
        return fail(problem), 1;
    const double seconds = m_frame / fps;
    say(QStringLiteral("recorded %1 s of video (%2 distinct frames of %3 at %4 a second) in %5 s into %6\n")
            .arg(seconds, 0, 'f', 1)
            .arg(m_encoder.framesWritten())
            .arg(m_frame)
            .arg(m_request.framesPerSecond)
            .arg(wall.elapsed() / 1000.0, 0, 'f', 1)
            .arg(QDir::toNativeSeparators(m_dir.absolutePath())));
    return 0;
}

QString Recorder::narrate()
{
    const QString voice = QStandardPaths::findExecutable(QStringLiteral("flite"));
    if (voice.isEmpty())
        return QStringLiteral("the flite program, the narration's voice, is not installed "
                              "(on Debian: sudo apt-get install flite)");
    const double fps = m_request.framesPerSecond;
    const soundtrack::Track track = soundtrack::makeTrack(voice, m_cues, m_frame / fps);
    if (!track.problem.isEmpty())
        return track.problem;
    const QString wav = partName("narration.wav");
    if (QString problem = m_folder.write(wav, track.wav); !problem.isEmpty())
        return problem;
    for (const char *name : {"tour.mp4", "tour.webm"}) {
        // The silent video steps aside for the one with sound, made under
        // its name.
        const QString video = partName(name);
        // The temporary byte array lives until the end of this whole statement, so its pointer is
        // still valid inside partName().
        const QString silent = partName((QLatin1String("silent.") + QLatin1String(name)).toLatin1().constData());
        QString problem = m_folder.rename(video, silent);
        if (problem.isEmpty())
            problem = m_folder.write(video, {});
        // The container is told from the plain name, since the part file's own name ends in
        // ".part". Each step here runs only if the ones before it succeeded.
        if (problem.isEmpty())
            problem = soundtrack::addSound(m_ffmpeg, m_folder.filePath(silent), m_folder.filePath(wav),
                                          m_folder.filePath(video), QByteArrayView(name).endsWith("webm"));
        if (problem.isEmpty())
            problem = m_folder.remove(silent);
        if (!problem.isEmpty())
            return problem;
    }
    int quickened = 0;
    int cut = 0;
    for (const soundtrack::Spoken &s : track.spoken) {
        quickened += s.pace > 1.0 ? 1 : 0;
        cut += s.cut ? 1 : 0;
    }
    say(QStringLiteral("narrated %1 captions (%2 spoken faster, %3 cut when their caption went)\n")
            .arg(track.spoken.size())
            .arg(quickened)
            .arg(cut));
    return m_folder.remove(wav);
}

QString Recorder::writeOutputs()
{
    // A tour that ended before the chosen frame, or showed no caption on an option screen, uses
    // its last picture.
    if (m_poster.isNull())
        m_poster = m_canvas;
    QByteArray poster;
    QBuffer posterBuffer(&poster);
    if (!posterBuffer.open(QIODevice::WriteOnly) || !m_poster.save(&posterBuffer, "PNG"))
        return QStringLiteral("cannot make the poster picture");
    const QString title = m_request.option != 0
                              ? QStringLiteral("ORLIMO Time & Attendance: %1").arg(optionTitle(m_request.option))
                              : QStringLiteral("ORLIMO Time & Attendance: the guided tour");
    const FilledTemplate page = tourPage(title, m_canvas.size(), m_cues, m_chapters, m_request.narrate);
    if (!page.problem.isEmpty())
        return QStringLiteral("cannot make the page: %1").arg(page.problem);
    for (const auto &[name, bytes] :
         {std::pair{"poster.png", poster}, std::pair{"captions.vtt", captionsVtt(m_cues).toUtf8()},
          std::pair{"chapters.vtt", chaptersVtt(m_chapters).toUtf8()},
          std::pair{"tour.css", tourPageFile(QStringLiteral("tour.css"))},
          std::pair{"tour.js", tourPageFile(QStringLiteral("tour.js"))},
          std::pair{"index.html", page.text.toUtf8()}}) {
        if (QString problem = m_folder.write(partName(name), bytes); !problem.isEmpty())
            return problem;
    }
    // The caller's own files come before the renames, so that a failure there still leaves no file
    // under its final name.
    if (m_request.alsoWrite) {
        if (QString problem = m_request.alsoWrite(m_folder); !problem.isEmpty())
            return problem;
    }
    // A stop asked for until now leaves no recording; one asked for once the
    // files are taking their names, a whole one.
    if (StopSignals::received() != 0)
        return QString::fromLatin1(StopSignals::name(StopSignals::received()));
    // Only now do the files take their names, the page last.
    for (const char *name : OutputNames) {
        if (QString problem = m_folder.rename(partName(name), QLatin1String(name)); !problem.isEmpty())
            return problem;
    }
    return {};
}

} // namespace

// The count is taken by reference because QApplication keeps referring to it for as long as it
// lives. The locals depend on their order: they are destroyed in reverse, so the recorder goes
// before the application and the folder it uses.
int runRecording(int &argc, char **argv, const RecordRequest &request)
{
    // Before anything is made: from then on a stop must leave the time to
    // remove it.
    const StopSignals stopSignals;
    // Whatever it made is removed on every way out but a whole recording.
    RecordFolder folder;
    if (const QString problem = folder.claim(request.directory); !problem.isEmpty()) {
        say(QStringLiteral("orlimo-demo: cannot record: %1.\n").arg(problem));
        return 1;
    }
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        say(QStringLiteral("orlimo-demo: cannot record: the ffmpeg program is not installed "
                           "(on Debian: sudo apt-get install ffmpeg).\n"));
        return 1;
    }

    const OffscreenApplication app(argc, argv);
    if (!app.problem().isEmpty()) {
        say(QStringLiteral("orlimo-demo: cannot record: %1\n").arg(app.problem()));
        return 1;
    }

    Recorder recorder(request, ffmpeg, folder);
    const int status = recorder.run();
    if (status == 0) {
        folder.keep();
        return 0;
    }
    // Done before the messages below, one of which says that the files were removed.
    folder.removeMade();
    // On a terminal the progress line is still open.
    const QString newLine = ::isatty(2) == 1 ? QStringLiteral("\n") : QString();
    if (const int signal = StopSignals::received(); signal != 0) {
        say(QStringLiteral("%1orlimo-demo: recording stopped by %2; its unfinished files were removed.\n")
                .arg(newLine, QLatin1String(StopSignals::name(signal))));
        // The shell's convention for a program ended by a signal: SIGINT, number 2, gives 130.
        return 128 + signal;
    }
    say(QStringLiteral("%1orlimo-demo: recording failed: %2\n").arg(newLine, recorder.failure()));
    return status;
}
