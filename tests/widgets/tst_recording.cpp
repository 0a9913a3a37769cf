#include "encoder.h"
#include "writeall.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// What is not as a program started from a shell has SIGPIPE: ending it when
// it comes, unblocked, none waiting.
QString pipeSignalChanges()
{
    QStringList changes;
    struct sigaction action = {};
    ::sigaction(SIGPIPE, nullptr, &action);
    if (action.sa_handler != SIG_DFL)
        changes << QStringLiteral("no longer the default");
    sigset_t set;
    ::pthread_sigmask(SIG_BLOCK, nullptr, &set);
    if (::sigismember(&set, SIGPIPE) == 1)
        changes << QStringLiteral("blocked");
    ::sigpending(&set);
    if (::sigismember(&set, SIGPIPE) == 1)
        changes << QStringLiteral("waiting");
    return changes.join(QStringLiteral(", "));
}

} // namespace

class TestRecording : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void writeToPipeWithoutReader();
    void encoderThatEndsAtOnce();
};

void TestRecording::initTestCase()
{
    // Whatever this test was started with: a SIGPIPE that got through would
    // end it here.
    ::signal(SIGPIPE, SIG_DFL);
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    ::pthread_sigmask(SIG_UNBLOCK, &pipe, nullptr);
    QCOMPARE(pipeSignalChanges(), QString());
}

void TestRecording::writeToPipeWithoutReader()
{
    int fds[2];
    QCOMPARE(::pipe2(fds, O_CLOEXEC), 0);
    ::close(fds[0]);
    const QByteArray bytes(100000, 'x');
    const bool written = writeAll(fds[1], bytes.constData(), bytes.size());
    const int error = errno;
    ::close(fds[1]);
    QVERIFY(!written);
    QCOMPARE(error, EPIPE);
    QCOMPARE(pipeSignalChanges(), QString());
}

void TestRecording::encoderThatEndsAtOnce()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = dir.filePath(QStringLiteral("ffmpeg"));
    QFile script(program);
    QVERIFY(script.open(QIODevice::WriteOnly));
    script.write("#!/bin/sh\necho 'no encoder here' >&2\nexit 3\n");
    script.close();
    QVERIFY(script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

    VideoEncoder encoder;
    QCOMPARE(encoder.start(program, QSize(1024, 768), 30, dir.filePath(QStringLiteral("tour.mp4")),
                           dir.filePath(QStringLiteral("tour.webm")), dir.filePath(QStringLiteral(".ffmpeg.log"))),
             QString());
    // A frame is more than the pipe holds: the write waits for the program,
    // whose end breaks the pipe.
    QImage frame(1024, 768, QImage::Format_RGB32);
    bool failed = false;
    for (int index = 0; index < 8 && !failed; ++index) {
        frame.fill(QColor::fromHsv(index * 40, 200, 200));
        failed = !encoder.write(frame, index);
    }
    QVERIFY(failed);
    const QString problem = encoder.finish();
    QVERIFY2(problem.startsWith(QStringLiteral("ffmpeg failed with exit status 3")), qPrintable(problem));
    QVERIFY2(problem.contains(QStringLiteral("no encoder here")), qPrintable(problem));
    QCOMPARE(pipeSignalChanges(), QString());
}

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestRecording test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recording.moc"
