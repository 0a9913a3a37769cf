/*
 * Checks which steps of an animation are drawn when there are more steps than display refreshes.
 * PresentSchedule works this out in advance from the number of steps, the refresh interval and the
 * longest duration. FramePacer applies it against a platform clock, which FakePlatform replaces
 * here, and is asked about the steps in order. The tests move that clock by hand to imitate the
 * cost of work, then examine the presented steps and the frame times.
 */
#include "fakeplatform.h"
#include "presentschedule.h"

#include <QTest>

class TestPresentSchedule : public QObject
{
    Q_OBJECT

private slots:
    void presentsOneStepARefresh_data();
    void presentsOneStepARefresh();
    void spreadsStepsEvenly();
    void pacerKeepsToRefreshesWithoutDrift();
    void pacerPassesOverStepsWhenDrawingFallsBehind_data();
    void pacerPassesOverStepsWhenDrawingFallsBehind();
};

namespace {
constexpr double Hz60 = 1.0 / 60;
}

void TestPresentSchedule::presentsOneStepARefresh_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("interval");
    QTest::addColumn<double>("longest");
    QTest::addColumn<int>("frames");

    // An interval of 0 means there is no refresh to keep to, so no step is dropped.
    QTest::newRow("unpaced: every step") << 40 << 0.0 << 0.2 << 40;
    QTest::newRow("short series: every step, a refresh apart") << 8 << Hz60 << 0.45 << 8;
    // 0.2 s holds 12 refresh intervals at 60 Hz, and the frames at both ends make 13.
    QTest::newRow("caption narrowing of 950 twips in 0.2 s") << 39 << Hz60 << 0.2 << 13;
    QTest::newRow("256-character caption widening in 0.45 s") << 513 << Hz60 << 0.45 << 28;
    QTest::newRow("0.5 s at 60 Hz is 30 refreshes") << 100 << Hz60 << 0.5 << 31;
    // 1.2 s has room for 73 frames, so the 72 steps are the limit.
    QTest::newRow("reveal of 72 steps within 1.2 s") << 72 << Hz60 << 1.2 << 72;
    // Two intervals of 0.1 s would give three frames, but five is the lower limit unless there are
    // fewer steps.
    QTest::newRow("slow display still shows five frames") << 100 << 0.1 << 0.2 << 5;
    QTest::newRow("slow display, fewer steps than five") << 3 << 0.1 << 0.2 << 3;
    QTest::newRow("one step") << 1 << Hz60 << 0.2 << 1;
    QTest::newRow("two steps") << 2 << Hz60 << 0.2 << 2;
    QTest::newRow("no steps") << 0 << Hz60 << 0.2 << 0;
    QTest::newRow("no time at all") << 50 << Hz60 << 0.0 << 5;
}

void TestPresentSchedule::presentsOneStepARefresh()
{
    QFETCH(int, steps);
    QFETCH(double, interval);
    QFETCH(double, longest);
    QFETCH(int, frames);
    const PresentSchedule schedule(steps, interval, longest);
    QCOMPARE(schedule.frames(), frames);

    // Presented steps take the refreshes 0, 1, 2 ... in order: never two in
    // one refresh, and none left empty.
    int expected = 0;
    // frameOf() is negative for a step that is passed over. The others must count up without a
    // gap, so expected ends as the number of frames.
    for (int step = 0; step < steps; ++step) {
        const int frame = schedule.frameOf(step);
        if (frame >= 0)
            QCOMPARE(frame, expected++);
    }
    QCOMPARE(expected, frames);
    // The first and last steps must be shown, or the animation would not start or finish in its
    // proper state.
    if (steps > 0) {
        QVERIFY(schedule.presents(0));
        QVERIFY(schedule.presents(steps - 1));
    }
    QVERIFY(!schedule.presents(-1));
    QVERIFY(!schedule.presents(steps));
    // The lower limit may take longer than asked: five frames 0.1 s apart span 0.4 s, not 0.2. The
    // small margin allows for rounding.
    if (frames > PresentSchedule::MinFrames)
        QVERIFY(schedule.duration() <= longest + 1e-9);
}

void TestPresentSchedule::spreadsStepsEvenly()
{
    // Ten steps in five frames: the latest step due at each refresh.
    const PresentSchedule schedule(10, 1.0, 4.0);
    QList<int> presented;
    for (int step = 0; step < 10; ++step) {
        if (schedule.presents(step))
            presented << step;
    }
    // Nine steps over four intervals are 2.25 a refresh. Rounded down, 2.25, 4.5 and 6.75 give 2,
    // 4 and 6, and the last refresh gets 9.
    QCOMPARE(presented, (QList<int>{0, 2, 4, 6, 9}));
}

void TestPresentSchedule::pacerKeepsToRefreshesWithoutDrift()
{
    FakePlatform platform;
    platform.refresh = Hz60;
    platform.steady = 1000.0;
    FramePacer pacer(platform, 513, 0.45);
    QList<int> presented;
    for (int step = 0; step < 513; ++step) {
        // All 513 steps together take about 0.1 s of the 0.45 s, so here the pacer has to wait and
        // not catch up.
        platform.steady += 0.0002; // setting and printing a width takes a little time
        if (pacer.presentNow(step))
            presented << step;
    }
    QCOMPARE(presented.size(), 28);
    QCOMPARE(presented.first(), 0);
    QCOMPARE(presented.last(), 512);
    QCOMPARE(platform.frameTimes.size(), 28);
    // Each frame at its own refresh from the first, with no error piling up.
    const double first = platform.frameTimes.first();
    // Times are compared with the first frame and not with the one before, so small errors that
    // add up would show by frame 27.
    for (int k = 0; k < platform.frameTimes.size(); ++k)
        QVERIFY2(qAbs(platform.frameTimes.at(k) - (first + k * Hz60)) < 1e-9, qPrintable(QString::number(k)));
}

void TestPresentSchedule::pacerPassesOverStepsWhenDrawingFallsBehind_data()
{
    QTest::addColumn<int>("steps");
    QTest::addColumn<double>("stepCost");
    QTest::addColumn<double>("longest");
    QTest::newRow("a step takes half a refresh") << 39 << 0.008 << 0.2;
    // Widths alone take 39 * 0.0085 s, about 0.33 s, which is more than the 0.2 s allowed. This is
    // the row where the limit below comes from the widths.
    QTest::newRow("a step takes two refreshes") << 39 << 0.034 << 0.2;
    QTest::newRow("a slow reveal") << 72 << 0.02 << 1.2;
}

void TestPresentSchedule::pacerPassesOverStepsWhenDrawingFallsBehind()
{
    QFETCH(int, steps);
    QFETCH(double, stepCost);
    QFETCH(double, longest);
    FakePlatform platform;
    platform.refresh = Hz60;
    FramePacer pacer(platform, steps, longest);
    QList<int> presented;
    for (int step = 0; step < steps; ++step) {
        // Only a presented step costs drawing time, so passing over steps is what lets the pacer
        // catch up.
        if (pacer.presentNow(step)) {
            presented << step;
            platform.steady += stepCost; // drawing a presented step
        }
        platform.steady += stepCost / 4; // setting a width
    }
    QCOMPARE(presented.first(), 0);
    QCOMPARE(presented.last(), steps - 1);
    for (int k = 1; k < platform.frameTimes.size(); ++k)
        QVERIFY2(platform.frameTimes.at(k) - platform.frameTimes.at(k - 1) >= Hz60 - 1e-9,
                 qPrintable(QString::number(k)));
    // Passing over late steps catches up: the animation ends within a drawing
    // and a refresh of its longest duration, or of the time that setting its
    // widths takes on its own.
    const double spent = platform.frameTimes.last() - platform.frameTimes.first();
    // For the slow reveal the limit is 1.2 + 0.02 + 0.017, about 1.24 s. Drawing all 72 steps
    // would take 1.8 s.
    QVERIFY2(spent <= std::max(longest, steps * stepCost / 4) + stepCost + Hz60,
             qPrintable(QString::number(spent)));
}

QTEST_GUILESS_MAIN(TestPresentSchedule)
#include "tst_presentschedule.moc"
