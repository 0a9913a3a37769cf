// bench-captionscript [MEGABYTES]: writes a caption script of that size
// (100 MB unless told) to a temporary file, then prints how long it takes to
// read the file's lines and to load it as the demonstration does, the memory
// the load needs at its peak, how long orlimo-check-script takes on it next
// to wc -l, and how long the checker takes on a file of one 1 MB line. It
// checks nothing, and is run by hand, not as a test.

#include "captionscript.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

#include <cstdio>
#include <cstdlib>

#include <sys/resource.h>

namespace {

QByteArray record(qint64 i)
{
    const qint64 option = 2 + i % 27;
    const QByteArray number = QByteArray::number(i);
    return QByteArray::number(option) + ',' + QByteArray::number(1 + i % 40) + ",0," + QByteArray::number(i % 900)
           + ",5\r\nCaption " + number + ": a typical line of text, with commas,#a line break and \"quotes\".\r\n";
}

qint64 writeScript(QFile &file, qint64 bytes, qint64 &records)
{
    QByteArray chunk;
    qint64 written = 0;
    records = 0;
    while (written < bytes) {
        chunk += record(records++);
        if (chunk.size() >= 1 << 20 || written + chunk.size() >= bytes) {
            file.write(chunk);
            written += chunk.size();
            chunk.clear();
        }
    }
    file.flush();
    return written;
}

// Peak resident memory of this process, in kB, from the kernel's count.
long peakResidentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return std::atol(line.mid(6).trimmed().constData());
    }
    return -1;
}

// Lets the peak be measured from here on; false where the kernel has no way.
bool resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    return clearRefs.open(QIODevice::WriteOnly) && clearRefs.write("5") == 1;
}

double megabytes(qint64 bytes)
{
    return double(bytes) / (1024.0 * 1024.0);
}

double childCpuSeconds()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
           + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Timing
{
    double wall = 1e9; // seconds, the best run
    double cpu = 1e9;  // processor seconds, user and system, the best run
};

// Runs the command to its end with its output discarded; false when it
// cannot be started.
bool timeCommand(const QString &program, const QStringList &arguments, Timing &best)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    const double cpuBefore = childCpuSeconds();
    QElapsedTimer timer;
    timer.start();
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(-1))
        return false;
    best.wall = std::min(best.wall, timer.nsecsElapsed() / 1e9);
    best.cpu = std::min(best.cpu, childCpuSeconds() - cpuBefore);
    return true;
}

} // namespace

int main(int argc, char *argv[])
{
    const qint64 size = (argc > 1 ? std::atoll(argv[1]) : 100) * 1024 * 1024;
    if (size <= 0) {
        std::fprintf(stderr, "usage: bench-captionscript [MEGABYTES]\n");
        return 2;
    }

    QTemporaryFile file;
    if (!file.open()) {
        std::fprintf(stderr, "cannot create a temporary file\n");
        return 2;
    }
    qint64 records = 0;
    const qint64 bytes = writeScript(file, size, records);
    const QString path = file.fileName();
    std::printf("script: %.1f MB, %lld records\n", megabytes(bytes), records);

    // Each figure is the best of three, so that a cold cache or a busy
    // machine on one run does not decide it.
    double linesSeconds = 1e9;
    for (int run = 0; run < 3; ++run) {
        QFile lines(path);
        lines.open(QIODevice::ReadOnly);
        char line[4096];
        QElapsedTimer timer;
        timer.start();
        qint64 count = 0;
        while (lines.readLine(line, sizeof line) > 0)
            ++count;
        linesSeconds = std::min(linesSeconds, timer.nsecsElapsed() / 1e9);
        if (count != 2 * records)
            std::printf("read %lld lines, expected %lld\n", count, 2 * records);
    }
    std::printf("reading its lines:  %.3f s, %.0f MB/s\n", linesSeconds, megabytes(bytes) / linesSeconds);

    const bool peakReset = resetPeak();
    const long residentBefore = peakResidentKb();
    double loadSeconds = 1e9;
    qsizetype stored = 0;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        stored = loadCaptionFile(path).size();
        loadSeconds = std::min(loadSeconds, timer.nsecsElapsed() / 1e9);
    }
    const long peak = peakResidentKb();
    std::printf("loading the table:  %.3f s, %.0f MB/s, %lld records stored\n", loadSeconds,
                megabytes(bytes) / loadSeconds, qint64(stored));
    if (peakReset)
        std::printf("peak memory:        %ld kB resident at most while loading, %ld kB before\n", peak,
                    residentBefore);
    else
        std::printf("peak memory:        %ld kB resident at most over the whole run\n", peak);

    // The two programs take turns, so that a busy spell of the machine
    // falls on both alike; each figure is the best of five.
    Timing wc;
    Timing checker;
    for (int run = 0; run < 5; ++run) {
        if (!timeCommand(QStringLiteral("wc"), {QStringLiteral("-l"), path}, wc)
            || !timeCommand(QStringLiteral(ORLIMO_CHECKER), {path}, checker)) {
            std::printf("checker vs wc -l:   cannot run wc or %s\n", ORLIMO_CHECKER);
            return 0;
        }
    }
    std::printf("wc -l:              %.3f s, %.3f s of processor time\n", wc.wall, wc.cpu);
    std::printf("orlimo-check-script: %.3f s, %.3f s of processor time\n", checker.wall, checker.cpu);
    std::printf("checker / wc -l:    %.2fx in time, %.2fx in processor time\n", checker.wall / wc.wall,
                checker.cpu / std::max(wc.cpu, 1e-3));

    // One line of 1 MB of letters with no blank in it: a hint that looked
    // at the whole line once took minutes here.
    QTemporaryFile oneLine;
    if (!oneLine.open()) {
        std::fprintf(stderr, "cannot create a temporary file\n");
        return 2;
    }
    oneLine.write("2,1,0,0,5\r\nWelcome.\r\n" + QByteArray(1024 * 1024, 'x'));
    oneLine.flush();
    Timing longLine;
    for (int run = 0; run < 3; ++run) {
        if (!timeCommand(QStringLiteral(ORLIMO_CHECKER), {oneLine.fileName()}, longLine))
            break;
    }
    std::printf("checker, 1 MB line: %.3f s, %.3f s of processor time\n", longLine.wall, longLine.cpu);
    return 0;
}
