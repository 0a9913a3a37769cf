// The screen pictures: every option gets its file under the name the
// demonstration looks for, in a bitmap its loader accepts, and the pieces
// that could go wrong unseen (the palette, the barcodes, the regions the
// captions are placed by) do what they claim.

#include "badgesheet.h"
#include "classiclook.h"
#include "kit.h"
#include "palettebitmap.h"
#include "picturewriter.h"
#include "screenframe.h"
#include "screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QSet>
#include <QHeaderView>
#include <QTableWidget>
#include <QRegularExpression>
#include <QLocale>
#include <QLabel>
#include <QTemporaryDir>
#include <QtEndian>
#include <QTest>

#include <algorithm>
#include <optional>
#include <cstdlib>

constexpr int MaxBlockDifference = 25;

class TestScreens : public QObject
{
    Q_OBJECT

private slots:
    void figuresAddUp();
    void initTestCase();
    void writesOneBitmapPerOptionItem();
    void bitmapHeader_data();
    void bitmapHeader();
    void textIsWhole_data();
    void textIsWhole();
    void doubleDensityMatches_data();
    void doubleDensityMatches();
    void regions_data();
    void regions();
    void paletteKeepsFewColoursExactly();
    void paletteMapsRareColoursToNearest();
    void barcodeDigits_data();
    void barcodeDigits();
    void writeAllScreens();

private:
    QTemporaryDir m_dir;
};

void TestScreens::initTestCase()
{
    classic::applyLook(*qApp);
    QVERIFY(m_dir.isValid());
    QVERIFY(picture::writeAll(m_dir.path()).isEmpty());
}

void TestScreens::writesOneBitmapPerOptionItem()
{
    const QStringList options{"02", "03", "04", "05", "06", "07", "08", "10", "11", "12", "13", "15",
                              "16", "17", "18", "19", "20", "22", "23", "24", "26", "27", "28"};
    QStringList expected;
    for (const QString &option : options)
        expected << "SCRN" + option + ".BMP" << "SCRN" + option + "@2x.PNG";
    expected.sort();
    QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files, QDir::Name), expected);
}

void TestScreens::bitmapHeader_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("scale");
    for (const ScreenDef &screen : screenTable()) {
        QTest::newRow(qPrintable(pictureFileName(screen.option))) << pictureFileName(screen.option) << 1;
        const QString twin = picture::doubleDensityFileName(screen.option);
        QTest::newRow(qPrintable(twin)) << twin << 2;
    }
}

// An uncompressed 8-bit bitmap with a full palette, 960 x 640, no bytes
// short or over: what the demonstration's loader takes without question. The
// double-density twin is a PNG of twice that each way.
void TestScreens::bitmapHeader()
{
    QFETCH(QString, file);
    QFETCH(int, scale);
    if (scale == 2) {
        QImageReader twin(QDir(m_dir.path()).filePath(file));
        QCOMPARE(twin.format(), QByteArray("png"));
        QCOMPARE(twin.size(), QSize(1920, 1280));
        QVERIFY(!twin.read().isNull());
        return;
    }
    QFile f(QDir(m_dir.path()).filePath(file));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    QVERIFY(bytes.size() >= 54);
    const auto *d = reinterpret_cast<const uchar *>(bytes.constData());
    constexpr int PaletteBytes = 256 * 4;
    const int pixelBytes = 960 * scale * 640 * scale; // rows of 960 need no padding
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(qFromLittleEndian<quint32>(d + 2), quint32(bytes.size()));
    QCOMPARE(qFromLittleEndian<quint32>(d + 10), quint32(54 + PaletteBytes));
    QCOMPARE(qFromLittleEndian<qint32>(d + 18), 960 * scale);
    QCOMPARE(qFromLittleEndian<qint32>(d + 22), 640 * scale);
    QCOMPARE(qFromLittleEndian<quint16>(d + 28), quint16(8));
    QCOMPARE(qFromLittleEndian<quint32>(d + 30), quint32(0));
    QCOMPARE(qFromLittleEndian<quint32>(d + 46), quint32(256));
    QCOMPARE(bytes.size(), 54 + PaletteBytes + pixelBytes);
}

// The double-density picture must show the same screen in the same places:
// the demonstration places captions by the single-density one. Text is
// smoothed and spaced a little differently at each density, so the two are
// compared by the mean grey of matching blocks (32 x 32 pixels of the
// single-density picture): as drawn, text moves a block's mean by 15 grey
// levels at most; a picture drawn into a quarter of its size, a control that
// moved or one that is missing moves it much further.
void TestScreens::textIsWhole_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("doubleDensity");
    for (int i = 0; i < int(screenTable().size()); ++i) {
        const QString name = pictureFileName(screenTable().at(i).option);
        QTest::newRow(qPrintable(name)) << i << false;
        QTest::newRow(qPrintable(picture::doubleDensityFileName(screenTable().at(i).option))) << i << true;
    }
}

// A label or a button narrower than its text shows a word cut short ("Day of
// wee"): a prospect reads the pictures, so each text must have its room.
void TestScreens::textIsWhole()
{
    QFETCH(int, index);
    QFETCH(bool, doubleDensity);
    // The double-density picture is laid out with its own fonts.
    std::optional<classic::DoubleDensity> fonts;
    if (doubleDensity)
        fonts.emplace();
    const ScreenDef &screen = screenTable().at(index);
    ScreenFrame frame(screen.title, screen.subtitle);
    screen.build(frame);
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.show();
    kit::settle(&frame);
    QStringList cut;
    for (const QTableWidget *table : frame.findChildren<QTableWidget *>()) {
        for (int r = -1; r < table->rowCount(); ++r) {
            for (int c = 0; c < table->columnCount(); ++c) {
                // Row -1: the column's heading.
                const QTableWidgetItem *item = r < 0 ? table->horizontalHeaderItem(c) : table->item(r, c);
                if (!item || item->text().isEmpty())
                    continue;
                const QFont font = r < 0 ? table->horizontalHeader()->font() : item->font();
                int needed = 0;
                for (const QString &line : item->text().split(QLatin1Char('\n')))
                    needed = std::max(needed, QFontMetrics(font).horizontalAdvance(line) + 6);
                if (table->columnWidth(c) < needed)
                    cut << QStringLiteral("%1 (%2 of %3 px)")
                               .arg(item->text().simplified())
                               .arg(table->columnWidth(c))
                               .arg(needed);
            }
        }
    }
    for (const QAbstractButton *button : frame.findChildren<QAbstractButton *>()) {
        if (!button->isVisible() || button->text().isEmpty())
            continue;
        // A push button's own wish is a standard width; it needs only its
        // text and its frame. A tick box or a round button needs its mark too.
        QString shown = button->text();
        shown.replace(QRegularExpression(QStringLiteral("&(.)")), QStringLiteral("\\1"));
        const int needed = qobject_cast<const QPushButton *>(button)
                               ? button->fontMetrics().horizontalAdvance(shown) + 6
                               : button->sizeHint().width();
        if (button->width() < needed)
            cut << QStringLiteral("%1 (%2 of %3 px)").arg(shown).arg(button->width()).arg(needed);
    }
    for (const QLabel *label : frame.findChildren<QLabel *>()) {
        if (label->isVisible() && !label->wordWrap() && !label->text().isEmpty()
            && label->width() < label->sizeHint().width())
            cut << QStringLiteral("%1 (%2 of %3 px)").arg(label->text()).arg(label->width()).arg(label->sizeHint().width());
    }
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestScreens::doubleDensityMatches_data()
{
    regions_data();
}

void TestScreens::doubleDensityMatches()
{
    QFETCH(int, index);
    const int option = screenTable().at(index).option;
    const QDir dir(m_dir.path());
    const QImage single(dir.filePath(pictureFileName(option)));
    const QImage twice(dir.filePath(picture::doubleDensityFileName(option)));
    QCOMPARE(twice.size(), single.size() * 2);

    constexpr int Block = 32;
    const auto meanGrey = [](const QImage &image, int left, int top, int size) {
        int sum = 0;
        for (int y = top; y < top + size; ++y)
            for (int x = left; x < left + size; ++x)
                sum += qGray(image.pixel(x, y));
        return sum / (size * size);
    };
    int worst = 0;
    QPoint worstAt;
    for (int top = 0; top + Block <= single.height(); top += Block) {
        for (int left = 0; left + Block <= single.width(); left += Block) {
            const int difference = std::abs(meanGrey(single, left, top, Block)
                                            - meanGrey(twice, 2 * left, 2 * top, 2 * Block));
            if (difference > worst) {
                worst = difference;
                worstAt = QPoint(left, top);
            }
        }
    }
    QVERIFY2(worst <= MaxBlockDifference,
             qPrintable(QStringLiteral("the block at %1,%2 differs by %3 grey levels")
                            .arg(worstAt.x()).arg(worstAt.y()).arg(worst)));
}

void TestScreens::regions_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(screenTable().size()); ++i)
        QTest::newRow(qPrintable(pictureFileName(screenTable().at(i).option))) << i;
}

// Captions are placed by these rectangles, so each must lie in the screen's
// body, carry a name of its own and either stay clear of another or lie
// wholly inside it (a button of a row, the tick boxes of a panel).
void TestScreens::regions()
{
    QFETCH(int, index);
    const ScreenDef &screen = screenTable().at(index);
    ScreenFrame frame(screen.title, screen.subtitle);
    screen.build(frame);
    const QList<NamedRegion> &regions = frame.regions();
    QVERIFY(regions.size() >= 3);
    QSet<QString> names;
    for (int i = 0; i < regions.size(); ++i) {
        const NamedRegion &r = regions.at(i);
        QVERIFY2(ScreenFrame::Body.contains(r.rect), qPrintable(r.name));
        QVERIFY2(!names.contains(r.name), qPrintable(r.name));
        names.insert(r.name);
        for (int j = i + 1; j < regions.size(); ++j) {
            const QRect &other = regions.at(j).rect;
            QVERIFY2(!r.rect.intersects(other) || r.rect.contains(other) || other.contains(r.rect),
                     qPrintable(r.name + " / " + regions.at(j).name));
        }
    }
}

void TestScreens::paletteKeepsFewColoursExactly()
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(QColor(192, 192, 192));
    image.setPixelColor(3, 4, QColor(0, 0, 128));
    image.setPixelColor(39, 29, QColor(255, 255, 128));
    const QImage paletted = picture::toPaletted(image);
    QCOMPARE(paletted.format(), QImage::Format_Indexed8);
    QCOMPARE(paletted.colorCount(), 256);
    QCOMPARE(paletted.convertToFormat(QImage::Format_RGB32), image);
}

void TestScreens::paletteMapsRareColoursToNearest()
{
    // 256 frequent colours, two pixels each, then one rare colour close to
    // the first of them: the frequent ones are kept, the rare one borrows.
    QImage image(600, 1, QImage::Format_RGB32);
    for (int i = 0; i < 256; ++i) {
        const QRgb c = qRgb(i, 255 - i, (i * 7) % 256);
        image.setPixel(2 * i, 0, c);
        image.setPixel(2 * i + 1, 0, c);
    }
    image.setPixel(512, 0, qRgb(1, 254, 6));
    for (int x = 513; x < 600; ++x)
        image.setPixel(x, 0, qRgb(0, 255, 0));
    const QImage back = picture::toPaletted(image).convertToFormat(QImage::Format_RGB32);
    for (int x = 0; x < 512; ++x)
        QCOMPARE(back.pixel(x, 0), image.pixel(x, 0));
    QCOMPARE(back.pixel(512, 0), qRgb(1, 254, 7));
}

void TestScreens::barcodeDigits_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QList<int>>("widths");
    // Start, the pair (bars of the first digit, spaces of the second,
    // interleaved), stop; wide elements are three narrow units.
    QTest::newRow("pair 12") << "12" << QList<int>{1, 1, 1, 1, 3, 1, 1, 3, 1, 1, 1, 1, 3, 3, 3, 1, 1};
    QTest::newRow("pair 09") << "09" << QList<int>{1, 1, 1, 1, 1, 1, 1, 3, 3, 1, 3, 3, 1, 1, 3, 1, 1};
}

void TestScreens::barcodeDigits()
{
    QFETCH(QString, digits);
    QFETCH(QList<int>, widths);
    QCOMPARE(BadgeSheet::interleaved2of5(digits), widths);

    // Every digit, as bars and as spaces, has two wide elements of its five.
    for (int a = 0; a < 10; ++a) {
        const QList<int> code = BadgeSheet::interleaved2of5(QStringLiteral("%1%1").arg(a));
        int wideBars = 0, wideSpaces = 0;
        for (int k = 4; k < 14; ++k)
            (k % 2 == 0 ? wideBars : wideSpaces) += code.at(k) == 3 ? 1 : 0;
        QCOMPARE(wideBars, 2);
        QCOMPARE(wideSpaces, 2);
    }
}

// Prints how long drawing and writing all the pictures takes.
void TestScreens::writeAllScreens()
{
    QTemporaryDir dir;
    QBENCHMARK_ONCE {
        QVERIFY(picture::writeAll(dir.path()).isEmpty());
    }
}

// Every total, count and balance a screen marks as summarising one of its
// tables (kit::sumOf, kit::countOf) agrees with the rows it summarises.
void TestScreens::figuresAddUp()
{
    const QLocale english(QLocale::English);
    const QRegularExpression number(QStringLiteral("[0-9][0-9,]*(\\.[0-9]+)?"));
    int figures = 0;
    for (const ScreenDef &screen : screenTable()) {
        ScreenFrame frame(screen.title, screen.subtitle);
        screen.build(frame);
        for (const QLabel *figure : frame.findChildren<QLabel *>()) {
            const QStringList mark = figure->objectName().split(QLatin1Char(':'));
            if (mark.size() < 3 || (mark[0] != QLatin1String("sum") && mark[0] != QLatin1String("count")))
                continue;
            const QString where = pictureFileName(screen.option) + QLatin1Char(' ') + figure->objectName();
            const auto *table = frame.findChild<QTableWidget *>(mark[1]);
            QVERIFY2(table, qPrintable(where));
            const int column = mark[2].toInt();
            double expected = 0;
            for (int row = 0; row < table->rowCount(); ++row) {
                const QString cell = table->item(row, column) ? table->item(row, column)->text() : QString();
                if (mark[0] == QLatin1String("sum")) {
                    expected += cell.isEmpty() ? 0 : english.toDouble(cell);
                } else {
                    const QString text = mark.mid(3).join(QLatin1Char(':'));
                    const bool prefix = text.endsWith(QLatin1Char('*'));
                    expected += (prefix ? cell.startsWith(text.chopped(1)) : cell == text) ? 1 : 0;
                }
            }
            const QRegularExpressionMatch shown = number.match(figure->text());
            QVERIFY2(shown.hasMatch(), qPrintable(where + QLatin1String(": ") + figure->text()));
            QVERIFY2(qAbs(english.toDouble(shown.captured()) - expected) < 0.005,
                     qPrintable(QStringLiteral("%1 shows %2, its rows make %3").arg(where, figure->text()).arg(expected)));
            ++figures;
        }
    }
    // The screens that summarise their tables still mark their figures.
    QVERIFY2(figures >= 12, qPrintable(QString::number(figures)));
}

QTEST_MAIN(TestScreens)
#include "tst_screens.moc"
