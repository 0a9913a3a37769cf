// The picture box's printed text and pictures, on a screen of device pixel
// ratio 1 and on one of ratio 2: text smoothed like a label's, filling exactly
// what textWidth() and textHeight() measured, unchanged by reprints, drawn at
// the resolution of the box's screen; and the double-density twin of a screen
// picture drawn only where it sharpens and only when it is sound, never in
// place of a picture that is refused.

#include "captionextent.h"
#include "drawing.h"
#include "fakeplatform.h"
#include "picturebox.h"
#include "windowgeometry.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include <sys/stat.h>

namespace {

const QColor PaleYellow(255, 255, 128);
const QColor CaptionBlue(0, 0, 200);

QScreen *screenWithRatio(int ratio)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (qFuzzyCompare(screen->devicePixelRatio(), qreal(ratio)))
            return screen;
    }
    return nullptr;
}

// A caption-like box in a window of its own on the chosen screen.
struct Stage
{
    QWidget window;
    PictureBox *box = nullptr;

    explicit Stage(int ratio)
    {
        QScreen *screen = screenWithRatio(ratio);
        window.setScreen(screen);
        window.setGeometry(QRect(screen->geometry().topLeft() + QPoint(10, 10), QSize(400, 200)));
        box = new PictureBox(&window);
        box->setTwipsGeometry(0, 0, 5250, 1500);
        box->setBackColor(PaleYellow);
        box->setForeColor(CaptionBlue);
        box->setFont(designFont(QStringLiteral("MS Sans Serif"), 9.75));
        window.show();
    }

    QImage shot() const { return box->grab().toImage().convertToFormat(QImage::Format_RGB32); }
};

bool isInk(QRgb pixel)
{
    return pixel != PaleYellow.rgb() && pixel != QColor(Qt::black).rgb();
}

// The ink inside the border, in device pixels of the shot.
QRect inkBounds(const QImage &image, int rowFrom = 0, int rowTo = -1)
{
    const int border = qRound(image.devicePixelRatio());
    QRect bounds;
    const int last = rowTo < 0 ? image.height() - border : rowTo;
    for (int y = std::max(border, rowFrom); y < last; ++y) {
        for (int x = border; x < image.width() - border; ++x) {
            if (isInk(image.pixel(x, y)))
                bounds |= QRect(x, y, 1, 1);
        }
    }
    return bounds;
}

int inBetweenShades(const QImage &image)
{
    int n = 0;
    const QRect ink = inkBounds(image);
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QRgb p = image.pixel(x, y);
            n += isInk(p) && p != CaptionBlue.rgb();
        }
    }
    return n;
}

// Share of the 2 x 2 blocks touching ink that are not one colour: none when a
// single-density drawing has been blown up.
double mixedBlockShare(const QImage &image)
{
    int touched = 0;
    int mixed = 0;
    const QRect ink = inkBounds(image);
    for (int y = ink.top() & ~1; y + 1 < image.height(); y += 2) {
        for (int x = ink.left() & ~1; x + 1 < image.width(); x += 2) {
            const QRgb a = image.pixel(x, y);
            const QRgb b = image.pixel(x + 1, y);
            const QRgb c = image.pixel(x, y + 1);
            const QRgb d = image.pixel(x + 1, y + 1);
            if (!(isInk(a) || isInk(b) || isInk(c) || isInk(d)))
                continue;
            ++touched;
            mixed += !(a == b && b == c && c == d);
        }
    }
    return touched ? double(mixed) / touched : 0;
}

void writeImage(const QString &path, QSize size, QColor color)
{
    QImage image(size, QImage::Format_RGB888);
    image.fill(color);
    QVERIFY(image.save(path, path.endsWith(QLatin1String(".PNG")) ? "PNG" : "BMP"));
}

} // namespace

class tst_PictureBox : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void textIsSmoothSteadyAndAtTheScreensResolution_data();
    void textIsSmoothSteadyAndAtTheScreensResolution();
    void printedTextFillsWhatWasMeasured_data();
    void printedTextFillsWhatWasMeasured();
    void captionTextHasEvenRoom_data();
    void captionTextHasEvenRoom();
    void doubleDensityPath_data();
    void doubleDensityPath();
    void doubleDensityTwin_data();
    void doubleDensityTwin();
    void oneFieldDamage_data();
    void oneFieldDamage();
};

void tst_PictureBox::initTestCase()
{
    QVERIFY2(screenWithRatio(1) && screenWithRatio(2),
             "the offscreen configuration gives a screen of ratio 1 and one of ratio 2");
}

void tst_PictureBox::textIsSmoothSteadyAndAtTheScreensResolution_data()
{
    QTest::addColumn<int>("ratio");
    QTest::newRow("ratio 1") << 1;
    QTest::newRow("ratio 2") << 2;
}

void tst_PictureBox::textIsSmoothSteadyAndAtTheScreensResolution()
{
    QFETCH(int, ratio);
    Stage stage(ratio);
    const QString text = QStringLiteral("Every employee#and their overtime.").replace('#', '\r');

    stage.box->print(text);
    const QImage once = stage.shot();
    // A caption widening prints its text again at every step.
    for (int i = 0; i < 20; ++i) {
        stage.box->setCurrentX(0);
        stage.box->setCurrentY(0);
        stage.box->print(text);
    }
    const QImage twentyOneTimes = stage.shot();

    QCOMPARE(once.devicePixelRatio(), qreal(ratio));
    QVERIFY2(inBetweenShades(once) > 20, "the text's edges are smoothed");
    QVERIFY2(once == twentyOneTimes, "reprinting the same text changes nothing");
    if (ratio == 2) {
        const double share = mixedBlockShare(once);
        QVERIFY2(share > 0.3, qPrintable(QStringLiteral("only %1 of the 2 x 2 blocks of the text "
                                                        "are mixed: drawn at single density")
                                             .arg(share)));
    }
}

void tst_PictureBox::printedTextFillsWhatWasMeasured_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QString>("line");
    QTest::newRow("ratio 1, a word") << 1 << "Utilities";
    QTest::newRow("ratio 1, ends in a full stop") << 1 << "explain it.";
    QTest::newRow("ratio 1, a sentence") << 1 << "Every employee has a window";
    QTest::newRow("ratio 2, a sentence") << 2 << "Every employee has a window";
}

void tst_PictureBox::printedTextFillsWhatWasMeasured()
{
    QFETCH(int, ratio);
    QFETCH(QString, line);
    Stage stage(ratio);
    PictureBox &box = *stage.box;
    const double widthPx = box.textWidth(line) / twipsPerPixelX();
    const double rowPx = box.textHeight(QStringLiteral("W")) / twipsPerPixelY();
    QCOMPARE(box.textHeight(line + '\r' + line), 2 * box.textHeight(QStringLiteral("W")));

    box.print(line + '\r' + line);
    const QImage image = stage.shot();
    const int border = ratio;
    const QRect first = inkBounds(image, 0, border + qRound(rowPx * ratio));
    const QRect second = inkBounds(image, border + qRound(rowPx * ratio));

    // The ink stays within the measured width, less at most a glyph's side
    // bearing at either end.
    const double inkRight = double(first.right() + 1 - border) / ratio;
    QVERIFY2(inkRight <= widthPx + 1 && inkRight >= widthPx - 3,
             qPrintable(QStringLiteral("ink ends at %1 px, measured %2 px").arg(inkRight).arg(widthPx)));
    QVERIFY(first.left() - border <= 2 * ratio);
    // The second row is the first moved down by exactly one measured row:
    // rows stand on whole pixels.
    QCOMPARE(rowPx, std::round(rowPx));
    QCOMPARE(second.top() - first.top(), qRound(rowPx * ratio));
    QCOMPARE(second.height(), first.height());
    QCOMPARE(second.left(), first.left());
}

void tst_PictureBox::captionTextHasEvenRoom_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QString>("text");
    // Each line reaches the font's tallest letters and its deepest.
    const QString one = QStringLiteral("Holidays, paid and unpaid");
    const QString three = QStringLiteral("Holidays, paid and unpaid#days off, joined up#and kept by year");
    QTest::newRow("ratio 1, one line") << 1 << one;
    QTest::newRow("ratio 1, three lines") << 1 << three;
    QTest::newRow("ratio 2, one line") << 2 << one;
    QTest::newRow("ratio 2, three lines") << 2 << three;
}

// A caption shown as the demonstration shows it: the room between the border
// and the text is the same above and below. At ratio 2 the font's letters
// may span an odd number of device rows inside an even number, so the two
// may differ by that one row.
void tst_PictureBox::captionTextHasEvenRoom()
{
    QFETCH(int, ratio);
    QFETCH(QString, text);
    Stage stage(ratio);
    stage.box->setFont(captionFont());
    PictureBox area(&stage.window);
    area.setTwipsGeometry(0, 0, 5250, 2800);
    FakePlatform platform;
    ShowCaptionBox(*stage.box, area, 150, 150, text, platform);

    const QImage image = stage.shot();
    const QRect ink = inkBounds(image);
    QVERIFY(!ink.isEmpty());
    const int above = ink.top() - ratio;
    const int below = image.height() - ratio - (ink.bottom() + 1);
    QVERIFY2(above > 0 && std::abs(above - below) <= ratio - 1,
             qPrintable(QStringLiteral("%1 device rows above the text, %2 below").arg(above).arg(below)));
}

void tst_PictureBox::doubleDensityPath_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("twin");
    QTest::newRow("screen picture") << "/opt/demo/SCRN02.BMP" << "/opt/demo/SCRN02@2x.PNG";
    QTest::newRow("dot in a folder name") << "/opt/v1.2/SCRN17.BMP" << "/opt/v1.2/SCRN17@2x.PNG";
    QTest::newRow("no suffix") << "/opt/v1.2/SCRN17" << "/opt/v1.2/SCRN17@2x.PNG";
}

void tst_PictureBox::doubleDensityPath()
{
    QFETCH(QString, path);
    QFETCH(QString, twin);
    QCOMPARE(PictureBox::doubleDensityPath(path), twin);
}

void tst_PictureBox::doubleDensityTwin_data()
{
    QTest::addColumn<int>("ratio");
    QTest::addColumn<QString>("twin");
    QTest::addColumn<bool>("twinDrawn");
    QTest::newRow("ratio 2, twin") << 2 << "sound" << true;
    QTest::newRow("ratio 1, twin") << 1 << "sound" << false;
    QTest::newRow("ratio 2, no twin") << 2 << "none" << false;
    QTest::newRow("ratio 2, twin of the wrong size") << 2 << "wrong size" << false;
    QTest::newRow("ratio 2, twin cut short") << 2 << "truncated" << false;
    QTest::newRow("ratio 2, twin not a picture") << 2 << "garbage" << false;
    // A bitmap under the twin's name, one byte changed so that its plain
    // pixels are said to be packed: read as a bitmap, its rows would be "end
    // of row" codes and Qt would draw an empty picture. A twin is read as PNG
    // or not at all.
    QTest::newRow("ratio 2, bitmap twin marked packed") << 2 << "marked packed" << false;
    // Opened as it is, a pipe would hold the program up until someone wrote
    // to it.
    QTest::newRow("ratio 2, twin a pipe") << 2 << "pipe" << false;
}

void tst_PictureBox::doubleDensityTwin()
{
    QFETCH(int, ratio);
    QFETCH(QString, twin);
    QFETCH(bool, twinDrawn);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SCRN02.BMP"));
    const QString twinPath = dir.filePath(QStringLiteral("SCRN02@2x.PNG"));
    const QSize size(30, 20);
    writeImage(path, size, Qt::red);
    if (twin == QLatin1String("sound") || twin == QLatin1String("truncated"))
        writeImage(twinPath, 2 * size, Qt::green);
    if (twin == QLatin1String("wrong size"))
        writeImage(twinPath, 2 * size + QSize(2, 0), Qt::green);
    if (twin == QLatin1String("truncated")) {
        QFile file(twinPath);
        QVERIFY(file.resize(file.size() / 2));
    }
    if (twin == QLatin1String("marked packed")) {
        // Colour 0 of an 8-bit picture is its green; more than 16 colours,
        // or Qt's writer would store 4 bits a pixel.
        QImage image(2 * size, QImage::Format_Indexed8);
        QList<QRgb> colours(256, QColor(Qt::blue).rgb());
        colours[0] = QColor(Qt::green).rgb();
        image.setColorTable(colours);
        image.fill(0);
        QVERIFY(image.save(twinPath, "BMP"));
        QFile file(twinPath);
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(30) && file.putChar(1));
    }
    if (twin == QLatin1String("pipe"))
        QVERIFY(::mkfifo(QFile::encodeName(twinPath).constData(), 0600) == 0);
    if (twin == QLatin1String("garbage")) {
        QFile file(twinPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("\x89PNG not a picture at all");
    }

    Stage stage(ratio);
    PictureBox &box = *stage.box;
    box.setAutoSize(true);
    QCOMPARE(int(box.loadPicture(path).status), int(BitmapCheck::Ok));

    // Sizes follow the single-density picture whichever is drawn.
    QCOMPARE(box.width(), (size.width() + 2) * twipsPerPixelX());
    QCOMPARE(box.height(), (size.height() + 2) * twipsPerPixelY());
    QCOMPARE(box.picture().size(), size);
    QCOMPARE(box.drawnPicture().devicePixelRatio(), twinDrawn ? 2.0 : 1.0);
    const QImage shot = stage.shot();
    QCOMPARE(shot.size(), QSize(size.width() + 2, size.height() + 2) * ratio);
    QCOMPARE(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)),
             twinDrawn ? QColor(Qt::green) : QColor(Qt::red));
}

// One field of a screen picture changed, with a sound twin beside it: on
// either screen the picture is refused with the same reason and nothing is
// shown, or it is drawn exactly as the undamaged picture.
void tst_PictureBox::oneFieldDamage_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<int>("at");
    QTest::addColumn<int>("bytes"); // the field's length
    QTest::addColumn<qint64>("value");
    QTest::addColumn<QString>("refusal"); // words of the reason; empty when drawn exactly

    const QString plain = QStringLiteral("screen-plain8.bmp"); // 160 by 100, rows of 160 bytes
    const QString packed = QStringLiteral("screen-rle8.bmp"); // the same, packed
    const QString drawn;
    const QString needs = QStringLiteral("its header needs");
    QTest::newRow("plain, file size") << plain << 2 << 4 << qint64(1) << drawn;
    QTest::newRow("plain, reserved") << plain << 6 << 4 << qint64(7) << drawn;
    QTest::newRow("plain, pixel offset 4 further") << plain << 10 << 4 << qint64(1082) << needs;
    QTest::newRow("plain, pixel offset into the palette") << plain << 10 << 4 << qint64(1074) << drawn;
    QTest::newRow("plain, no pixel offset") << plain << 10 << 4 << qint64(0) << drawn;
    QTest::newRow("plain, header size 108") << plain << 14 << 4 << qint64(108) << needs;
    QTest::newRow("plain, width 80") << plain << 18 << 4 << qint64(80) << "but its 100 rows of 80 bytes take 8000";
    QTest::newRow("plain, width 320") << plain << 18 << 4 << qint64(320) << needs;
    QTest::newRow("plain, height 50") << plain << 22 << 4 << qint64(50) << "but its 50 rows of 160 bytes take 8000";
    QTest::newRow("plain, height 99") << plain << 22 << 4 << qint64(99) << "but its 99 rows of 160 bytes take 15840";
    QTest::newRow("plain, height 101") << plain << 22 << 4 << qint64(101) << needs;
    QTest::newRow("plain, two planes") << plain << 26 << 2 << qint64(2) << "its header is damaged";
    QTest::newRow("plain, 1 bit a pixel") << plain << 28 << 2 << qint64(1) << "but its 100 rows of 20 bytes take 2000";
    QTest::newRow("plain, 4 bits a pixel") << plain << 28 << 2 << qint64(4) << "but its 100 rows of 80 bytes take 8000";
    QTest::newRow("plain, 24 bits a pixel") << plain << 28 << 2 << qint64(24) << needs;
    QTest::newRow("plain, marked packed") << plain << 30 << 4 << qint64(1) << "crosses the end of row 1 of 100";
    QTest::newRow("plain, marked packed 4 bits at a time") << plain << 30 << 4 << qint64(2) << "packed 4 bits at a time";
    QTest::newRow("plain, image size 0") << plain << 34 << 4 << qint64(0) << drawn;
    QTest::newRow("plain, image size one more")
        << plain << 34 << 4 << qint64(16001) << "gives its pixels 16001 bytes, but its 100 rows of 160 bytes take 16000";
    QTest::newRow("plain, image size one less")
        << plain << 34 << 4 << qint64(15999) << "gives its pixels 15999 bytes, which cannot hold its 100 rows";
    QTest::newRow("plain, resolution") << plain << 38 << 4 << qint64(0) << drawn;
    QTest::newRow("plain, colours used 0") << plain << 46 << 4 << qint64(0) << drawn;
    QTest::newRow("plain, colours used 174") << plain << 46 << 4 << qint64(174) << "its palette has only 174";
    QTest::newRow("plain, colours used 257") << plain << 46 << 4 << qint64(257) << "its header is damaged";
    QTest::newRow("plain, important colours") << plain << 50 << 4 << qint64(7) << drawn;

    QTest::newRow("packed, marked plain")
        << packed << 30 << 4 << qint64(0) << "gives its pixels 16558 bytes, but its 100 rows of 160 bytes take 16000";
    QTest::newRow("packed, 4 bits a pixel") << packed << 28 << 2 << qint64(4) << "packed 8 bits at a time";
    QTest::newRow("packed, image size 0") << packed << 34 << 4 << qint64(0) << drawn;
    QTest::newRow("packed, image size one less") << packed << 34 << 4 << qint64(16557) << drawn;
    QTest::newRow("packed, image size beyond the file") << packed << 34 << 4 << qint64(16560) << needs;
    QTest::newRow("packed, pixel offset 2 further") << packed << 10 << 4 << qint64(1080) << needs;
    QTest::newRow("packed, pixel offset into the palette") << packed << 10 << 4 << qint64(1076) << drawn;
    QTest::newRow("packed, width 80") << packed << 18 << 4 << qint64(80) << "crosses the end of row 1 of 100";
    QTest::newRow("packed, width 161") << packed << 18 << 4 << qint64(161) << "row 1 of 100, counted from the bottom, after 160 of its 161";
    QTest::newRow("packed, width 320") << packed << 18 << 4 << qint64(320) << "after 160 of its 320 pixels";
    QTest::newRow("packed, height 50") << packed << 22 << 4 << qint64(50) << "go on past its last row";
    QTest::newRow("packed, height 99") << packed << 22 << 4 << qint64(99) << "go on past its last row";
    QTest::newRow("packed, height 101") << packed << 22 << 4 << qint64(101) << "end of the picture after 100 of its 101 rows";
    QTest::newRow("packed, top row first") << packed << 22 << 4 << qint64(-100) << "top row first";
    QTest::newRow("packed, colours used 248") << packed << 46 << 4 << qint64(248) << "its palette has only 248";
    QTest::newRow("packed, colours used 249") << packed << 46 << 4 << qint64(249) << drawn;
    // The packed rows: row 51 (from the bottom) begins at byte 7782 with a
    // run of 1 and ends at 7934 with a run of 3; each row's end-of-row mark
    // is the pair before the next row, the last one at 17632, and the
    // end-of-picture mark follows at 17634.
    QTest::newRow("packed, run one longer than the rest of its row")
        << packed << 7934 << 1 << qint64(4) << "crosses the end of row 51 of 100";
    QTest::newRow("packed, run overrunning its row") << packed << 7782 << 1 << qint64(200) << "crosses the end of row 51";
    QTest::newRow("packed, run read as literal pixels") << packed << 7782 << 1 << qint64(0) << "crosses the end of row 51";
    QTest::newRow("packed, end of row read as a run") << packed << 7780 << 1 << qint64(1) << "no end-of-row mark after row 50";
    QTest::newRow("packed, end of row read as literal pixels")
        << packed << 7781 << 1 << qint64(5) << "no end-of-row mark after row 50";
    QTest::newRow("packed, end of row read as a jump") << packed << 7781 << 1 << qint64(2) << "no end-of-row mark";
    QTest::newRow("packed, end of picture at 90 %") << packed << 15263 << 1 << qint64(1) << "after 89 of its 100 rows";
    QTest::newRow("packed, end of picture at 97 %") << packed << 16937 << 1 << qint64(1) << "after 96 of its 100 rows";
    QTest::newRow("packed, end of picture at the last row but one")
        << packed << 17417 << 1 << qint64(1) << "after 98 of its 100 rows";
    QTest::newRow("packed, last row ended by the end of picture") << packed << 17633 << 1 << qint64(1) << drawn;
    QTest::newRow("packed, end of picture read as end of row")
        << packed << 17635 << 1 << qint64(0) << "go on past its last row";
}

void tst_PictureBox::oneFieldDamage()
{
    QFETCH(QString, picture);
    QFETCH(int, at);
    QFETCH(int, bytes);
    QFETCH(qint64, value);
    QFETCH(QString, refusal);

    QFile source(QStringLiteral(ORLIMO_TEST_DATA "/logic/") + picture);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray damaged = source.readAll();
    const QImage undamaged = QImage::fromData(damaged, "BMP").convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!undamaged.isNull());
    for (int i = 0; i < bytes; ++i)
        damaged[at + i] = char(quint64(value) >> (8 * i));

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SCRN02.BMP"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(damaged) == damaged.size());
    file.close();
    QVERIFY(undamaged.scaled(2 * undamaged.size()).save(PictureBox::doubleDensityPath(path), "PNG"));

    QString reasonAtOne;
    for (const int ratio : {1, 2}) {
        Stage stage(ratio);
        PictureBox &box = *stage.box;
        const BitmapCheck check = box.loadPicture(path);
        if (refusal.isEmpty()) {
            QVERIFY2(check.status == BitmapCheck::Ok, qPrintable(check.reason));
            QCOMPARE(box.picture().convertToFormat(QImage::Format_ARGB32), undamaged);
            QCOMPARE(box.drawnPicture().devicePixelRatio(), qreal(ratio));
            continue;
        }
        QVERIFY2(check.status != BitmapCheck::Ok, qPrintable(QStringLiteral("ratio %1").arg(ratio)));
        QVERIFY2(check.reason.contains(refusal), qPrintable(check.reason));
        // Neither the damaged picture nor its twin in its place.
        QVERIFY(box.picture().isNull());
        QVERIFY(box.drawnPicture().isNull());
        if (ratio == 1)
            reasonAtOne = check.reason;
        else
            QCOMPARE(check.reason, reasonAtOne);
    }
}

int main(int argc, char *argv[])
{
    // Two screens side by side, of device pixel ratio 1 and 2.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" ORLIMO_SOURCE_DIR
                               "/tests/support/offscreen-twoscreens.json");
    QApplication app(argc, argv);
    tst_PictureBox test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_picturebox.moc"
