/*
 * Checks half-to-even rounding, fixed-width text, the date settings, window centring and the Delay
 * wait against tables of inputs and expected results. Qt Test runs each test once per row of the
 * function with the same name plus _data, and QFETCH reads a row's values by column name. The date
 * and wait tests put a FakePlatform in place of the system: they set its pattern, date or clock
 * first, then call the code and look at the settings or the clock. Each row builds its own
 * objects, so none depends on another.
 */
#include "fakeplatform.h"
#include "fixedtext.h"
#include "rounding.h"
#include "timeatdef.h"

#include <QTest>

class TestTimeAtDef : public QObject
{
    Q_OBJECT

private slots:
    void roundsHalfToEven_data();
    void roundsHalfToEven();
    void fixedWidthText_data();
    void fixedWidthText();
    void monthFirst_data();
    void monthFirst();
    void todayText_data();
    void todayText();
    void centredPosition_data();
    void centredPosition();
    void delayEndsWhenClockRoundsToDeadline_data();
    void delayEndsWhenClockRoundsToDeadline();
    void delayRaisesShortWaitInCallersVariable_data();
    void delayRaisesShortWaitInCallersVariable();
};

void TestTimeAtDef::roundsHalfToEven_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("expected");
    // The cast is needed because a value must have exactly its column's type, and a plain 68 would
    // be an int.
    QTest::newRow("67.5 up to even") << 67.5 << qint64(68);
    QTest::newRow("66.5 down to even") << 66.5 << qint64(66);
    QTest::newRow("0.5 to zero") << 0.5 << qint64(0);
    QTest::newRow("-2.5 to -2") << -2.5 << qint64(-2);
    QTest::newRow("not a half") << 104.6 << qint64(105);
    QTest::newRow("NaN reads zero") << std::nan("") << qint64(0);
}

void TestTimeAtDef::roundsHalfToEven()
{
    QFETCH(double, value);
    QFETCH(qint64, expected);
    QCOMPARE(roundHalfEven(value), expected);
}

void TestTimeAtDef::fixedWidthText_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    QTest::newRow("padded") << "Joe" << 8 << "Joe     ";
    QTest::newRow("cut") << "Dunmere Data Limited and Sons" << 20 << "Dunmere Data Limited";
    QTest::newRow("one char separator") << "/-" << 1 << "/";
}

void TestTimeAtDef::fixedWidthText()
{
    QFETCH(QString, value);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(fixedWidth(value, width), expected);
}

void TestTimeAtDef::monthFirst_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("expected");
    QTest::newRow("M/d/yy") << "M/d/yy" << 1;
    QTest::newRow("MM/dd/yyyy") << "MM/dd/yyyy" << 1;
    QTest::newRow("lower m/d/yy") << "m/d/yy" << 1;
    QTest::newRow("dd/MM/yyyy") << "dd/MM/yyyy" << 0;
    QTest::newRow("d.M.yy") << "d.M.yy" << 0;
    // The month stands before the day here, yet 0 is expected: the month has to open the pattern
    // to count.
    QTest::newRow("yyyy-MM-dd") << "yyyy-MM-dd" << 0;
    QTest::newRow("empty") << "" << 0;
    QTest::newRow("none: default dd/mm/yy") << QString() << 0;
}

void TestTimeAtDef::monthFirst()
{
    QFETCH(QString, pattern);
    QFETCH(int, expected);
    FakePlatform platform;
    platform.pattern = pattern;
    TimeAtDef settings;
    ReadRegionalSettings(settings, platform);
    QCOMPARE(int(settings.MonthFirst), expected);
    QCOMPARE(settings.DateSeparator, QStringLiteral("/"));
}

void TestTimeAtDef::todayText_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("expected");
    // 9 March 2001 from the system as mm-dd-yyyy.
    QTest::newRow("day first") << "dd/MM/yyyy" << "09/03/2001";
    // The pattern only decides the order: 03-09-2001 keeps its month first here, and the year
    // stays four digits long although the pattern says yy.
    QTest::newRow("month first") << "M/d/yy" << "03/09/2001";
    QTest::newRow("dotted pattern still written with /") << "d.M.yy" << "09/03/2001";
    QTest::newRow("hyphen pattern still written with /") << "yyyy-MM-dd" << "09/03/2001";
}

void TestTimeAtDef::todayText()
{
    QFETCH(QString, pattern);
    QFETCH(QString, expected);
    FakePlatform platform;
    platform.pattern = pattern;
    platform.date = QStringLiteral("03-09-2001");
    TimeAtDef settings;
    ReadRegionalSettings(settings, platform);
    QCOMPARE(TodayText(settings, platform), expected);
}

void TestTimeAtDef::centredPosition_data()
{
    QTest::addColumn<double>("screenHeight");
    QTest::addColumn<double>("windowHeight");
    QTest::addColumn<qint32>("top");
    QTest::newRow("135 twips: 67.5 goes to 68") << 11520.0 << 11385.0 << 68;
    QTest::newRow("133 twips: 66.5 goes to 66") << 11520.0 << 11387.0 << 66;
    QTest::newRow("larger than the screen: negative") << 4000.0 << 5000.0 << -500;
}

void TestTimeAtDef::centredPosition()
{
    QFETCH(double, screenHeight);
    QFETCH(double, windowHeight);
    QFETCH(qint32, top);
    // The leading colons reach the free function, which the test method of the same name would
    // otherwise hide. Left is (15360 - 7455) / 2 = 3952.5.
    const TwipsPoint p = ::centredPosition(15360, screenHeight, 7455, windowHeight);
    QCOMPARE(p.top, top);
    QCOMPARE(p.left, 3952); // 3952.5 goes to the even neighbour
}

void TestTimeAtDef::delayEndsWhenClockRoundsToDeadline_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("expectedEnd");
    // The wait ends at the first reading that rounds to the deadline.
    QTest::newRow("100.2: deadline 105, 104.5 rounds to 104") << 100.2 << 104.5;
    // 100.7 + 5 = 105.7 gives the deadline 106, and 105.5 already rounds up to it, so this wait
    // can end on the half itself.
    QTest::newRow("100.7: deadline 106, reached at 105.5") << 100.7 << 105.5;
    // 86398 + 5 = 86403 passes the 86400 seconds of a day, so the deadline is 3 on the new day,
    // and 2.5 still rounds down to 2.
    QTest::newRow("two seconds before midnight") << 86398.0 << 2.5;
    // Late in the day a single-precision reading moves in steps of 1/128 s.
    QTest::newRow("late in the day, odd deadline") << 86000.2 << 86004.5;
}

void TestTimeAtDef::delayEndsWhenClockRoundsToDeadline()
{
    QFETCH(double, start);
    QFETCH(double, expectedEnd);
    struct Recording : FakePlatform
    {
        QList<int> sleeps;
        // Notes the length and then lets the base class advance the clock; without that call time
        // would stand still and the wait would not reach its deadline.
        void waitMs(int ms) override
        {
            sleeps.append(ms);
            FakePlatform::waitMs(ms);
        }
    } platform;
    platform.clock = start;
    qint16 n = 5;
    Delay(n, platform);
    // The window of 0.01 s leaves room for the first reading past a half that rounds down and for
    // one step of 1/128 s, about 0.0078 s.
    QVERIFY2(platform.clock >= expectedEnd && platform.clock < expectedEnd + 0.01,
             qPrintable(QString::number(platform.clock, 'f', 4)));
    QCOMPARE(n, qint16(5));
    // It sleeps towards the end, waking at most once a second and never
    // creeping up on the end in short slices.
    QVERIFY2(platform.sleeps.size() <= 5, qPrintable(QString::number(platform.sleeps.size())));
    for (int ms : std::as_const(platform.sleeps))
        QVERIFY2(ms >= 1 && ms <= 1000, qPrintable(QString::number(ms)));
}

void TestTimeAtDef::delayRaisesShortWaitInCallersVariable_data()
{
    QTest::addColumn<int>("seconds");
    QTest::newRow("zero") << 0;
    QTest::newRow("negative") << -3;
}

void TestTimeAtDef::delayRaisesShortWaitInCallersVariable()
{
    QFETCH(int, seconds);
    FakePlatform platform;
    platform.clock = 100.2;
    qint16 n = static_cast<qint16>(seconds);
    // 100.2 + 1 = 101.2 gives the deadline 101; 100.5 itself rounds to 100, so the wait ends just
    // after it.
    Delay(n, platform);
    QCOMPARE(n, qint16(1));
    QVERIFY(platform.clock >= 100.5 && platform.clock < 100.51); // deadline 101
}

QTEST_GUILESS_MAIN(TestTimeAtDef)
#include "tst_timeatdef.moc"
