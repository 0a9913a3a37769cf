/*
 * Checks how recording behaves when something else ends badly: a pipe with no reader, an encoder
 * that exits at once, and an output folder left by an earlier run. After each broken pipe the
 * tests ask whether SIGPIPE is still as it was, so the failure must come back as an error and
 * leave the process unchanged. The folder cases need a second process that is really killed or
 * really running, so the program starts itself again with --leave; main sends that child to
 * leaveFolder, and the parent then claims the same folder.
 */
#include "encoder.h"
#include "recordfolder.h"
#include "writeall.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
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

QStringList namesIn(const QString &path)
{
    return QDir(path).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Run as a child of the folder cases: claims the folder as a recording does,
// makes the files named ("A>B": A made, then renamed B; "A-": A made, then
// removed), and ends as told: "killed" outright, "released" still running
// but without its lock (closed as it starts another program), or "holding"
// its lock until its input ends.
int leaveFolder(int argc, char **argv)
{
    RecordFolder folder;
    if (const QString problem = folder.claim(QFile::decodeName(argv[2])); !problem.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(problem));
        return 1;
    }
    for (int i = 4; i < argc; ++i) {
        const QString name = QFile::decodeName(argv[i]);
        // The name to make first: ".index.html.part>index.html" gives ".index.html.part",
        // ".narration.wav.part-" loses its last character, and "demo.css" stays whole.
        const QString made = name.section(QLatin1Char('>'), 0, 0).chopped(name.endsWith(QLatin1Char('-')) ? 1 : 0);
        QString problem = folder.write(made, "made\n");
        if (problem.isEmpty() && name.contains(QLatin1Char('>')))
            problem = folder.rename(made, name.section(QLatin1Char('>'), 1));
        if (problem.isEmpty() && name.endsWith(QLatin1Char('-')))
            problem = folder.remove(made);
        if (!problem.isEmpty()) {
            std::fprintf(stderr, "%s\n", qPrintable(problem));
            return 1;
        }
    }
    const QByteArray ending = argv[3];
    // SIGKILL cannot be caught, so no destructor runs and the lock file and the made files stay as
    // they are.
    if (ending == "killed")
        ::raise(SIGKILL);
    // Both exec calls keep the process id, so the process named in the lock file still runs
    // although the program that took the lock is gone. execl returns only if it failed.
    if (ending == "released") {
        ::execl("/bin/sh", "sh", "-c", "echo ready; exec cat", static_cast<char *>(nullptr));
        return 1;
    }
    std::puts("ready");
    // Standard output is a pipe here and so is buffered; without the flush the parent would wait
    // for a line that stays in the buffer.
    std::fflush(stdout);
    char byte;
    while (::read(0, &byte, 1) > 0) {
    }
    return 0;
}

} // namespace

class TestRecording : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void writeToPipeWithoutReader();
    void encoderThatEndsAtOnce();

    void folderLeftByEarlierRun_data();
    void folderLeftByEarlierRun();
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
    // Kept before close, which may set errno itself. The checks come after the close because a
    // failing one returns from the function and would leave the descriptor open.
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
    // A program that reads no input, says one line on standard error and exits with status 3; the
    // message from finish has to carry both.
    script.write("#!/bin/sh\necho 'no encoder here' >&2\nexit 3\n");
    // Closed before it is run: the text may still be in the file's buffer, and Linux refuses to
    // execute a file that is open for writing.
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
    // At 4 bytes a pixel a frame is 1024 * 768 * 4 = 3145728 bytes. The limit of 8 frames ends the
    // loop if no write fails, and the check after it then reports that.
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

void TestRecording::folderLeftByEarlierRun_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<QStringList>("beside");
    QTest::addColumn<QStringList>("takenBack");
    // Empty when the claim is to succeed, with takenBack listing what it cleared; otherwise a
    // pattern for the message, in which PID is replaced by the child's process id.
    QTest::addColumn<QString>("refusal");

    const QString lock = QLatin1String(RecordFolder::LockName);
    QTest::newRow("only its lock") << "killed" << QStringList{} << QStringList{} << QStringList{lock} << QString();
    QTest::newRow("a recording's unfinished files and its encoders' log")
        << "killed" << QStringList{".tour.mp4.part", ".tour.webm.part", ".poster.png.part"}
        << QStringList{".ffmpeg.log"}
        << QStringList{".ffmpeg.log", ".poster.png.part", lock, ".tour.mp4.part", ".tour.webm.part"} << QString();
    // These names would be garbled if the record of made files were split at line ends or commas,
    // or had %41 decoded to A. Capitals sort before small letters, so SCRN17 comes ahead of
    // demo.css.
    QTest::newRow("a web edition's files, any name")
        << "killed" << QStringList{"demo.css", "SCRN17@2x.png", "odd %41\nname, 2.png"} << QStringList{}
        << QStringList{lock, "SCRN17@2x.png", "demo.css", "odd %41\nname, 2.png"} << QString();
    QTest::newRow("files renamed and removed")
        << "killed" << QStringList{".index.html.part>index.html", ".narration.wav.part-"} << QStringList{}
        << QStringList{lock, "index.html"} << QString();
    QTest::newRow("a file of someone else's beside")
        << "killed" << QStringList{".tour.mp4.part"} << QStringList{"notes.txt"} << QStringList{}
        << R"(^the folder \S+ holds notes\.txt beside what an earlier, stopped run left there \(\.record\.lock and )"
           R"(\.tour\.mp4\.part\); move notes\.txt out of it, or give an empty or new folder$)";
    QTest::newRow("an unfinished file it did not make")
        << "killed" << QStringList{".tour.mp4.part"} << QStringList{".tour.mkv.part"} << QStringList{}
        << R"(^the folder \S+ holds \.tour\.mkv\.part beside )";
    // Having once made a name is not enough: after its removal, a file of that name counts as
    // foreign.
    QTest::newRow("a file it removed, made again by someone else")
        << "killed" << QStringList{".narration.wav.part-"} << QStringList{".narration.wav.part"} << QStringList{}
        << R"(^the folder \S+ holds \.narration\.wav\.part beside )";
    QTest::newRow("a recording going on")
        << "holding" << QStringList{".tour.mp4.part"} << QStringList{} << QStringList{}
        << R"(^the folder \S+ is in use by another recording \(process PID, started [-0-9]+ [:0-9]+\)$)";
    QTest::newRow("its process running but not holding the lock")
        << "released" << QStringList{".tour.mp4.part"} << QStringList{} << QStringList{}
        << R"(^the folder \S+ is not empty \(hidden: \.record\.lock and \.tour\.mp4\.part\): )"
           R"(\.record\.lock names process PID, which still runs; give an empty or new folder$)";
}

void TestRecording::folderLeftByEarlierRun()
{
    QFETCH(QString, ending);
    QFETCH(QStringList, made);
    QFETCH(QStringList, beside);
    QFETCH(QStringList, takenBack);
    QFETCH(QString, refusal);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QProcess earlier;
    earlier.start(QCoreApplication::applicationFilePath(),
                  QStringList{QStringLiteral("--leave"), dir.path(), ending} + made);
    // Ends the child on every way out, as a failing check returns early. Declared after dir and
    // earlier, it runs before the folder is deleted.
    const auto end = qScopeGuard([&earlier] {
        earlier.kill();
        earlier.waitForFinished();
    });
    if (ending == QLatin1String("killed")) {
        QVERIFY(earlier.waitForFinished());
        QCOMPARE(earlier.exitStatus(), QProcess::CrashExit);
    } else {
        // The line comes once all files are made, so the folder is complete before anything is
        // added or claimed.
        QVERIFY2(earlier.waitForReadyRead(), earlier.readAllStandardError().constData());
        QCOMPARE(earlier.readLine(), QByteArray("ready\n"));
    }
    for (const QString &name : beside) {
        QFile file(dir.filePath(name));
        // NewOnly fails if the name exists, which proves that the child did not leave it there.
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::NewOnly));
    }
    const QStringList before = namesIn(dir.path());

    RecordFolder folder;
    const QString problem = folder.claim(dir.path());
    if (refusal.isEmpty()) {
        QCOMPARE(problem, QString());
        QCOMPARE(folder.takenBack(), takenBack);
        QCOMPARE(namesIn(dir.path()), QStringList{QLatin1String(RecordFolder::LockName)});
    } else {
        const QRegularExpression expected(
            refusal.replace(QLatin1String("PID"), QString::number(earlier.processId())));
        QVERIFY2(expected.match(problem).hasMatch(), qPrintable(problem));
        QCOMPARE(folder.takenBack(), QStringList());
        QCOMPARE(namesIn(dir.path()), before);
    }
}

int main(int argc, char *argv[])
{
    // The test passes at least --leave, the folder and the ending, which makes argc 4. Left to
    // qExec, these would be read as test arguments.
    if (argc >= 4 && std::strcmp(argv[1], "--leave") == 0)
        return leaveFolder(argc, argv);
    QCoreApplication app(argc, argv);
    TestRecording test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_recording.moc"
