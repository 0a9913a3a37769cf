/*
 * Checks the text and size arithmetic of the caption box: breaking text at hashes, splitting it
 * into words, placing the box, its height in pixels and the series of widths it steps through. The
 * functions take plain numbers and strings, so no window or real font is needed; font measures
 * come in as figures or as a small function. Most rows hold the expected result itself, while the
 * height test works out the room above and below the letters and compares the two.
 */
#include "captionlayout.h"

#include <QTest>

using Widths = std::vector<qint32>;
// Lets the vector travel through a test data column, which stores its values as QVariant.
Q_DECLARE_METATYPE(Widths)

class TestCaptionLayout : public QObject
{
    Q_OBJECT

private slots:
    void breaksLinesAtHashes_data();
    void breaksLinesAtHashes();
    void wordsIgnoreTheBreaks_data();
    void wordsIgnoreTheBreaks();
    void placesBoxByOffsets_data();
    void placesBoxByOffsets();
    void heightLeavesEvenRoom_data();
    void heightLeavesEvenRoom();
    void widthSeries_data();
    void widthSeries();
};

void TestCaptionLayout::breaksLinesAtHashes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<qint32>("width"); // one twip per character here
    QTest::newRow("one line") << "Hello" << QStringList{"Hello"} << 5;
    QTest::newRow("two lines, wider second") << "ab#cdef" << QStringList{"ab", "cdef"} << 4;
    QTest::newRow("trailing hash: empty last line") << "word#" << QStringList{"word", ""} << 4;
    QTest::newRow("two hashes: empty middle line") << "one##three" << QStringList{"one", "", "three"} << 5;
    QTest::newRow("empty text") << "" << QStringList{""} << 0;
    // Only the ends of the whole text are trimmed; the next row shows that blanks beside a hash
    // stay and count towards the width, "a b " being 4.
    QTest::newRow("blanks at both ends removed") << "  ab#cd  " << QStringList{"ab", "cd"} << 2;
    QTest::newRow("blanks inside kept") << "a b # c" << QStringList{"a b ", " c"} << 4;
}

void TestCaptionLayout::breaksLinesAtHashes()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(qint32, width);
    QCOMPARE(captionLines(text), lines);
    QCOMPARE(printedCaption(text), lines.join(QLatin1Char('\r')));
    // The measure gives 1 per character, so the result is the length of the longest line: 4 for
    // "ab" and "cdef".
    QCOMPARE(captionTextWidth(lines, [](const QString &s) { return double(s.size()); }), width);
}

void TestCaptionLayout::wordsIgnoreTheBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("a break between words") << "every#employee" << QStringList{"every", "employee"};
    QTest::newRow("blanks around and between") << "  on  one#list " << QStringList{"on", "one", "list"};
    // Unlike in the line test, hashes at the ends or in a row leave no empty entries.
    QTest::newRow("empty lines") << "#a##b#" << QStringList{"a", "b"};
}

void TestCaptionLayout::wordsIgnoreTheBreaks()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QCOMPARE(captionWords(text), words);
}

void TestCaptionLayout::placesBoxByOffsets_data()
{
    QTest::addColumn<qint32>("xOffset");
    QTest::addColumn<qint32>("yOffset");
    QTest::addColumn<double>("left");
    QTest::addColumn<double>("top");
    // Area at (1000, 2000), 6000 x 3000; text 900 wide; box 500 high, now at (7, 9).
    QTest::newRow("centred: plus 80 to the left edge") << 0 << 0 << 3590.0 << 3250.0;
    QTest::newRow("from the area's corner") << 120 << 240 << 1120.0 << 2240.0;
    QTest::newRow("negative keeps present") << -1 << -5 << 7.0 << 9.0;
}

void TestCaptionLayout::placesBoxByOffsets()
{
    QFETCH(qint32, xOffset);
    QFETCH(qint32, yOffset);
    QFETCH(double, left);
    QFETCH(double, top);
    // Offset 0 means centred, not the area's corner: 1000 + (6000 - 900) / 2 is 3550, and the
    // expected 3590 lies 40 to the right of that. A positive offset counts from the corner, 1000 +
    // 120, and a negative one returns the present 7 whatever its size.
    QCOMPARE(captionBoxLeft(xOffset, 1000, 6000, 900, 7), left);
    // Here centring has no extra: 2000 + (3000 - 500) / 2 is 3250.
    QCOMPARE(captionBoxTop(yOffset, 2000, 3000, 500, 9), top);
}

void TestCaptionLayout::heightLeavesEvenRoom_data()
{
    QTest::addColumn<int>("pitch");
    QTest::addColumn<int>("ascent");
    QTest::addColumn<int>("inkAbove");
    QTest::addColumn<int>("inkBelow");
    QTest::addColumn<int>("lines");
    // The caption font at 96 dpi: lines 15 px apart, baseline 12 px down,
    // letters 9 px above it and 3 below.
    QTest::newRow("one line") << 15 << 12 << 9 << 3 << 1;
    QTest::newRow("four lines") << 15 << 12 << 9 << 3 << 4;
    QTest::newRow("a font with no room over its letters") << 15 << 12 << 12 << 3 << 2;
    QTest::newRow("a larger font, three lines") << 19 << 15 << 11 << 4 << 3;
}

void TestCaptionLayout::heightLeavesEvenRoom()
{
    QFETCH(int, pitch);
    QFETCH(int, ascent);
    QFETCH(int, inkAbove);
    QFETCH(int, inkBelow);
    QFETCH(int, lines);
    // One line of the 96 dpi font must come to 20: ink from 3 to 15, 3 more below it, and 2 for
    // the border. Four lines end at 3 * 15 + 12 + 3 = 60 and need 65.
    const int height = captionBoxPixels({pitch, ascent, inkAbove, inkBelow}, qint16(lines));
    // Inside the border, lines printed from the top one pitch apart.
    const int inside = height - 2;
    const int inkTop = ascent - inkAbove;
    const int inkBottom = (lines - 1) * pitch + ascent + inkBelow;
    QVERIFY(inkTop >= 0);
    QCOMPARE(inside - inkBottom, inkTop);
}

void TestCaptionLayout::widthSeries_data()
{
    QTest::addColumn<Widths>("actual");
    QTest::addColumn<Widths>("first");  // leading widths
    QTest::addColumn<Widths>("last");   // trailing widths
    QTest::addColumn<int>("count");

    // The series runs one step of 50 past the text width, so 0 to 950 makes 20 widths; an empty
    // text still gets 0 and 50.
    QTest::newRow("widen T=900 ends at 950") << captionWidenSeries(900) << Widths{0, 50} << Widths{900, 950} << 20;
    QTest::newRow("widen empty text: 0 and 50") << captionWidenSeries(0) << Widths{0, 50} << Widths{0, 50} << 2;
    // Steps of 25 stop before going below 0: 230 - 9 * 25 is 5, whereas 250 divides evenly and
    // reaches 0 with an eleventh width.
    QTest::newRow("shrink 230 ends at 5") << captionShrinkSeries(230) << Widths{230, 205} << Widths{30, 5} << 10;
    QTest::newRow("shrink 250 ends at 0") << captionShrinkSeries(250) << Widths{250, 225} << Widths{25, 0} << 11;
    QTest::newRow("shrink 950 in 39 steps") << captionShrinkSeries(950) << Widths{950} << Widths{0} << 39;
    // The step is a seventieth of the way from 500, as a whole number: 420 / 70 is 6, and 70 steps
    // plus the start make 71 widths.
    QTest::newRow("reveal 920: step 6") << revealSeries(920) << Widths{500, 506, 512} << Widths{914, 920} << 71;
    // 35 / 70 is a half and must become 0; a step of 0 has to give an empty series, as it would
    // never reach its end.
    QTest::newRow("reveal 535: step 0, nothing") << revealSeries(535) << Widths{} << Widths{} << 0;
    QTest::newRow("reveal 465: step 0, nothing") << revealSeries(465) << Widths{} << Widths{} << 0;
    // -200 / 70 is about -2.86 and becomes -3, so it is rounded and not cut. 66 steps reach 302;
    // one more would pass 300.
    QTest::newRow("reveal 300: step -3") << revealSeries(300) << Widths{500, 497} << Widths{305, 302} << 67;
    // From 10 in steps of 50, the 130th width is 6460; the next, 6510, would exceed the limit.
    QTest::newRow("closing widen stops short of 6495") << closingWidenSeries(6495) << Widths{10, 60} << Widths{6410, 6460} << 130;
    QTest::newRow("closing widen from its own end") << closingWidenSeries(6460) << Widths{10} << Widths{6460} << 130;
    QTest::newRow("closing narrow to 10") << closingNarrowSeries(6460) << Widths{6460, 6410} << Widths{60, 10} << 130;
}

void TestCaptionLayout::widthSeries()
{
    QFETCH(Widths, actual);
    QFETCH(Widths, first);
    QFETCH(Widths, last);
    QFETCH(int, count);
    // Compared first because a failure leaves the function here: std::equal below trusts that the
    // series has at least as many widths as the row lists.
    QCOMPARE(int(actual.size()), count);
    QVERIFY(std::equal(first.begin(), first.end(), actual.begin()));
    // Walking both from the back lines up the ends, so a row need list only the last few widths.
    QVERIFY(std::equal(last.rbegin(), last.rend(), actual.rbegin()));
}

QTEST_GUILESS_MAIN(TestCaptionLayout)
#include "tst_captionlayout.moc"
