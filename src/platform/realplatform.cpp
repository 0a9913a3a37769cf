#include "realplatform.h"

#include "systeminfo.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QDate>
#include <QDesktopServices>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QPushButton>
#include <QLocale>
#include <QMainWindow>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QSysInfo>
#include <QTextToSpeech>
#include <QTime>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <csignal>
#include <thread>
#include <utility>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int terminatePipe[2] = {-1, -1};

// Only async-signal-safe work here: the request is handled in the event loop.
void onSigterm(int)
{
    const char byte = 1;
    [[maybe_unused]] ssize_t n = ::write(terminatePipe[0], &byte, 1);
}

// The demonstration's main window, whichever window is active: a message box
// it owns is kept in front of it by the window manager. With none active at
// that moment (a signal arrives while the viewer works elsewhere), a box
// without an owner could open behind the window and never be seen.
QWidget *messageOwner()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<QMainWindow *>(w) && w->isVisible())
            return w;
    }
    return QApplication::activeWindow();
}

// The designed waits hold the viewer back, not the program: a sleeping thread
// answers a screen reader seconds late, by which time the caption it asked
// about has gone. An event loop that leaves user input queued keeps painting,
// timers and accessibility requests going, and the input that came meanwhile
// is handled once the wait is over, in its order.
void waitAnswering(std::chrono::steady_clock::time_point until)
{
    using namespace std::chrono;
    for (;;) {
        const auto left = until - steady_clock::now();
        if (left <= steady_clock::duration::zero())
            return;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        // Rounded up: the loop ends at the moment or just after, never before.
        timer.start(int(ceil<milliseconds>(left).count()));
        if (loop.exec(QEventLoop::ExcludeUserInputEvents) < 0) {
            // The program is ending: no loop runs any more, and the wait
            // must not turn into a spin.
            std::this_thread::sleep_until(until);
            return;
        }
    }
}

} // namespace

RealPlatform::RealPlatform(QObject *parent) : QObject(parent)
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, terminatePipe) == 0) {
        m_termNotifier = new QSocketNotifier(terminatePipe[1], QSocketNotifier::Read, this);
        connect(m_termNotifier, &QSocketNotifier::activated, this, &RealPlatform::onTerminateSignal);
        struct sigaction action = {};
        action.sa_handler = onSigterm;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(SIGTERM, &action, nullptr);
    }
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::commitDataRequest, this, &RealPlatform::onCommitDataRequest,
                Qt::DirectConnection);
    }
}

RealPlatform::~RealPlatform()
{
    if (m_termNotifier) {
        ::signal(SIGTERM, SIG_DFL);
        ::close(terminatePipe[0]);
        ::close(terminatePipe[1]);
        terminatePipe[0] = terminatePipe[1] = -1;
    }
}

QString RealPlatform::shortDatePattern() const
{
    return QLocale::system().dateFormat(QLocale::ShortFormat);
}

QString RealPlatform::systemDateText() const
{
    return QDate::currentDate().toString(QStringLiteral("MM-dd-yyyy"));
}

double RealPlatform::clockSeconds() const
{
    return QTime::currentTime().msecsSinceStartOfDay() / 1000.0;
}

void RealPlatform::waitMs(int ms)
{
    waitAnswering(std::chrono::steady_clock::now() + std::chrono::milliseconds(std::max(ms, 0)));
}

QString RealPlatform::programDirectory() const
{
    return QCoreApplication::applicationDirPath();
}

void RealPlatform::movePointer(QWidget *client, QPoint clientPixel)
{
    if (client)
        QCursor::setPos(client->mapToGlobal(clientPixel));
}

int RealPlatform::messageBox(const QString &text, const QString &title, int style)
{
    QMessageBox box(messageOwner());
    box.setWindowTitle(title);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    switch (style & 0x70) {
    case MbIconQuestion:
        box.setIcon(QMessageBox::Question);
        break;
    case MbIconExclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case MbIconCritical:
        box.setIcon(QMessageBox::Critical);
        break;
    default:
        break;
    }
    // The buttons and their words are the ones a driver of the window is
    // told the question has.
    const QList<MessageButton> buttons = messageButtons(style);
    auto standard = [](int answer) {
        return answer == AnswerYes ? QMessageBox::Yes : answer == AnswerNo ? QMessageBox::No : QMessageBox::Ok;
    };
    QMessageBox::StandardButtons shown;
    for (const MessageButton &button : buttons)
        shown |= standard(button.answer);
    box.setStandardButtons(shown);
    for (const MessageButton &button : buttons)
        box.button(standard(button.answer))->setText(button.caption);
    if ((style & 0x0F) == MbYesNo) {
        box.setDefaultButton(QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    }
    if (m_askingToClose && m_refusalTimeout > 0 && (style & 0x0F) != MbYesNo)
        QTimer::singleShot(m_refusalTimeout, &box, [&box] { box.done(QMessageBox::Ok); });
    const int answer = box.exec();
    if (answer == QMessageBox::Yes)
        return AnswerYes;
    if (answer == QMessageBox::No)
        return AnswerNo;
    return AnswerOk;
}

void RealPlatform::beep()
{
    QApplication::beep();
}

OsVersionRecord RealPlatform::osVersion() const
{
    return versionRecordFor(QSysInfo::prettyProductName(), QSysInfo::kernelVersion());
}

void RealPlatform::showHelp(const QString &helpFile, int contextId)
{
    const QString path = QDir(programDirectory()).filePath(helpFile);
    if (QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return;
    auto *box = new QMessageBox(QMessageBox::Information, tr("ORLIMO Help"),
                                tr("Help topic %1 of %2 would open here.\n\n"
                                   "The help file is not installed with this demonstration.")
                                    .arg(contextId)
                                    .arg(helpFile),
                                QMessageBox::Ok, messageOwner());
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void RealPlatform::processEvents()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

double RealPlatform::refreshInterval() const
{
    // A screen that reports no rate, or a wild one, is paced as a common
    // 60 Hz display.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const double rate = screen ? screen->refreshRate() : 0.0;
    return 1.0 / (rate >= 10.0 && rate <= 1000.0 ? rate : 60.0);
}

double RealPlatform::steadySeconds() const
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void RealPlatform::waitForFrame(double steadyMoment)
{
    using namespace std::chrono;
    waitAnswering(steady_clock::time_point(duration_cast<steady_clock::duration>(duration<double>(steadyMoment))));
}

void RealPlatform::setCloseRequestHandler(std::function<bool(CloseReason)> handler)
{
    m_closeHandler = std::move(handler);
}

void RealPlatform::exitProgram(int status)
{
    QCoreApplication::exit(status);
}

void RealPlatform::prepareVoice()
{
    if (m_voice)
        return;
    m_voice = new QTextToSpeech(this);
    connect(m_voice, &QTextToSpeech::stateChanged, this, [this](QTextToSpeech::State state) {
        if (state == QTextToSpeech::Ready && !m_pendingText.isEmpty())
            say(std::exchange(m_pendingText, QString()), m_pendingRate);
    });
    // The captions are English: a voice for the system's language, were it
    // another, would read them with its own sounds.
    const QLocale system = QLocale::system();
    m_voice->setLocale(system.language() == QLocale::English ? system : QLocale(QLocale::English));
}

void RealPlatform::say(const QString &text, double rate)
{
    prepareVoice();
    const QTextToSpeech::State state = m_voice->state();
    if (state == QTextToSpeech::Error)
        return;
    // An engine still connecting drops what it is given.
    if (state != QTextToSpeech::Ready && state != QTextToSpeech::Speaking) {
        m_pendingText = text;
        m_pendingRate = rate;
        return;
    }
    m_voice->stop(QTextToSpeech::BoundaryHint::Immediate);
    m_voice->setRate(rate);
    m_voice->say(text);
}

void RealPlatform::stopSpeaking()
{
    m_pendingText.clear();
    if (m_voice)
        m_voice->stop(QTextToSpeech::BoundaryHint::Immediate);
}

bool RealPlatform::screenReaderRunning() const
{
    // Qt turns its accessibility on when the desktop's accessibility bus says
    // a screen reader (or another assistive program) is listening.
    return QAccessible::isActive();
}

void RealPlatform::onTerminateSignal()
{
    char buffer[64];
    while (::read(terminatePipe[1], buffer, sizeof buffer) > 0) {
    }
    askToClose(CloseFromTaskManager);
}

void RealPlatform::askToClose(CloseReason reason)
{
    if (m_askingToClose || !m_closeHandler)
        return;
    const QScopedValueRollback asking(m_askingToClose, true);
    m_closeHandler(reason);
}

void RealPlatform::onCommitDataRequest(QSessionManager &manager)
{
    // The session may only end through the demonstration's own Quit.
    if (manager.allowsInteraction()) {
        askToClose(CloseFromSystemShutdown);
        manager.release();
    }
    manager.cancel();
}
