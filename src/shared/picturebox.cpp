#include "picturebox.h"

#include "datafile.h"
#include "windowgeometry.h"

#include <QAccessibleWidget>
#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

namespace {

// Only the format given is tried: a picture the bitmap check passed is read
// as a bitmap, a twin named .PNG as PNG or not at all, never as whatever its
// bytes look like.
QImage decodePicture(QByteArray bytes, const char *format, QString *error = nullptr)
{
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, format);
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image)) {
        if (error)
            *error = reader.errorString();
        return {};
    }
    return image;
}

QAccessibleInterface *pictureBoxAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("PictureBox"))
        return nullptr;
    auto *box = qobject_cast<PictureBox *>(object);
    return box ? new QAccessibleWidget(box, box->accessibleRole()) : nullptr;
}

} // namespace

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    static const bool accessible = [] {
        QAccessible::installFactory(pictureBoxAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
}

void PictureBox::setLeft(double twips)
{
    m_left = twips;
    applyGeometry();
}

void PictureBox::setTop(double twips)
{
    m_top = twips;
    applyGeometry();
}

void PictureBox::setWidth(double twips)
{
    m_width = twips;
    applyGeometry();
}

void PictureBox::setHeight(double twips)
{
    m_height = twips;
    applyGeometry();
}

void PictureBox::setTwipsGeometry(double left, double top, double width, double height)
{
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    applyGeometry();
}

void PictureBox::applyGeometry()
{
    // A width of 0 still shows the border, as the imitated control does.
    const QRect r = twipsToPixels(m_left, m_top, m_width, m_height);
    setGeometry(r.x(), r.y(), std::max(r.width(), 2 * borderWidth()),
                std::max(r.height(), 2 * borderWidth()));
}

void PictureBox::setBackColor(const QColor &color)
{
    m_backColor = color;
    update();
}

void PictureBox::setItalic(bool on)
{
    QFont f = font();
    f.setItalic(on);
    setFont(f);
}

BitmapCheck PictureBox::loadPicture(const QString &path)
{
    const BitmapFile file = readBitmapFile(path);
    if (file.check.status != BitmapCheck::Ok)
        return file.check;
    QString refusal;
    const QImage image = decodePicture(file.bytes, "bmp", &refusal);
    if (image.isNull())
        return pictureReaderRefusal(refusal);
    setPicture(image);
    if (devicePixelRatioF() > 1) {
        // The twin only sharpens the picture: anything wrong with it, and
        // the single-density picture is drawn as on any other screen.
        m_doubleDensity = readDoubleDensityTwin(path, image.size());
    }
    return {BitmapCheck::Ok, {}};
}

QImage PictureBox::readDoubleDensityTwin(const QString &path, QSize single)
{
    // A PNG's reader fails on data cut short, so no size check of the file
    // is needed before trusting it; it is read only from an ordinary file,
    // as the picture is.
    QFile twinFile(doubleDensityPath(path));
    if (!openDataFile(twinFile).opened())
        return {};
    QImage twin = decodePicture(twinFile.readAll(), "png");
    if (twin.isNull() || twin.size() != 2 * single)
        return {};
    twin.setDevicePixelRatio(2);
    return twin;
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    m_doubleDensity = QImage();
    if (m_autoSize && !m_picture.isNull()) {
        const QRectF area = areaFor(m_picture.size());
        m_width = area.width();
        m_height = area.height();
        applyGeometry();
    }
    update();
}

QRectF PictureBox::areaFor(QSize picture)
{
    return QRectF(0, 0, (picture.width() + 2 * borderWidth()) * twipsPerPixelX(),
                  (picture.height() + 2 * borderWidth()) * twipsPerPixelY());
}

const QImage &PictureBox::drawnPicture() const
{
    return !m_doubleDensity.isNull() && devicePixelRatioF() > 1 ? m_doubleDensity : m_picture;
}

QString PictureBox::doubleDensityPath(const QString &path)
{
    const int nameStart = path.lastIndexOf(QLatin1Char('/')) + 1;
    int dot = path.lastIndexOf(QLatin1Char('.'));
    if (dot <= nameStart)
        dot = path.size();
    return path.left(dot) + QLatin1String("@2x.PNG");
}

void PictureBox::clear()
{
    m_runs.clear();
    m_currentX = 0;
    m_currentY = 0;
    m_printed.clear();
    update();
}

// Rows are a whole number of pixels apart, so every row's text stands on a
// whole pixel like the first.
int PictureBox::linePixels() const
{
    return QFontMetrics(font(), this).height();
}

void PictureBox::print(const QString &text)
{
    const QFontMetrics fm(font(), this);
    const double lineHeight = linePixels() * twipsPerPixelY();
    double y = m_currentY;
    int x = toPixelsX(m_currentX);
    for (const QString &line : text.split(QLatin1Char('\r'))) {
        const PrintedRun run{QPoint(x, toPixelsY(y) + fm.ascent()), line, font(), m_foreColor};
        // Each widening step prints the caption again over itself. Smoothed
        // edges drawn twice would darken, so a run already there is not
        // added again: the text looks the same after one print or twenty.
        if (!line.isEmpty() && !m_runs.contains(run))
            m_runs.append(run);
        x = 0;
        y += lineHeight;
    }
    m_currentX = 0;
    m_currentY = y;
    m_printed += text + QLatin1Char('\n');
    update();
}

double PictureBox::textWidth(const QString &text) const
{
    const QFontMetricsF fm(font(), this);
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\r')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest * twipsPerPixelX();
}

double PictureBox::textHeight(const QString &text) const
{
    return linePixels() * (text.count(QLatin1Char('\r')) + 1) * twipsPerPixelY();
}

CaptionLineMetrics PictureBox::lineMetrics() const
{
    // Measured as the font is drawn at one device pixel a design pixel,
    // hinted, whatever the screen: a denser screen draws the font unhinted
    // and a fraction taller, and the box, laid out in design pixels, must be
    // exactly twice its scale-1 size there.
    QFont hinted = font();
    hinted.setHintingPreference(QFont::PreferFullHinting);
    QImage plain(1, 1, QImage::Format_RGB32);
    plain.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
    plain.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
    const QFontMetrics fm(hinted, &plain);
    const QRect ink = fm.tightBoundingRect(
        QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"));
    return {linePixels(), fm.ascent(), -ink.top(), ink.bottom() + 1};
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int b = borderWidth();
    const QRect inner = rect().adjusted(b, b, -b, -b);
    p.fillRect(rect(), m_backColor);
    p.setClipRect(inner);
    const QImage &picture = drawnPicture();
    if (!picture.isNull()) {
        // The twin scaled down to a ratio between 1 and 2 keeps more of its
        // detail when smoothed; a single-density picture keeps its crisp
        // pixels, as it always had.
        p.setRenderHint(QPainter::SmoothPixmapTransform,
                        picture.devicePixelRatio() > 1
                            && !qFuzzyCompare(picture.devicePixelRatio(), devicePixelRatioF()));
        p.drawImage(inner.topLeft(), picture);
    }
    // Drawn here, on the window's own surface, the text gets the smoothing,
    // hinting and resolution of the window's labels.
    for (const PrintedRun &run : std::as_const(m_runs)) {
        p.setFont(run.font);
        p.setPen(run.color);
        p.drawText(inner.topLeft() + run.baseline, run.text);
    }
    p.setClipping(false);
    p.setPen(Qt::black);
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    emit mouseDown(event->button(), event->modifiers(), pos.x() * twipsPerPixelX(),
                   pos.y() * twipsPerPixelY());
}

void PictureBox::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange)
        update();
    QWidget::changeEvent(event);
}
