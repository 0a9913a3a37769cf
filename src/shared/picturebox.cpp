#include "picturebox.h"

#include "windowgeometry.h"

#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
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

bool PictureBox::loadPicture(const QString &path)
{
    QImageReader reader(path);
    QImage image;
    if (!reader.read(&image) || image.isNull())
        return false;
    setPicture(image);
    return true;
}

void PictureBox::setPicture(const QImage &picture)
{
    m_picture = picture;
    if (m_autoSize && !m_picture.isNull()) {
        m_width = (m_picture.width() + 2 * borderWidth()) * twipsPerPixelX();
        m_height = (m_picture.height() + 2 * borderWidth()) * twipsPerPixelY();
        applyGeometry();
    }
    update();
}

void PictureBox::ensureCanvas(QSize size)
{
    if (m_canvas.width() >= size.width() && m_canvas.height() >= size.height())
        return;
    QImage grown(size.expandedTo(m_canvas.size()), QImage::Format_ARGB32_Premultiplied);
    grown.fill(Qt::transparent);
    if (!m_canvas.isNull()) {
        QPainter p(&grown);
        p.drawImage(0, 0, m_canvas);
    }
    m_canvas = grown;
}

void PictureBox::clear()
{
    if (!m_canvas.isNull())
        m_canvas.fill(Qt::transparent);
    m_currentX = 0;
    m_currentY = 0;
    m_printed.clear();
    update();
}

void PictureBox::print(const QString &text)
{
    const QFontMetricsF fm(font());
    const double lineHeight = fm.height() * twipsPerPixelY();
    const QStringList lines = text.split(QLatin1Char('\r'));
    double y = m_currentY;
    // The retained drawing is as wide as the widest line could need, so text
    // printed into a narrow box is already there when the box widens.
    int needWidth = 0;
    for (const QString &line : lines)
        needWidth = std::max(needWidth, int(fm.horizontalAdvance(line)) + 2);
    const int startX = toPixelsX(m_currentX);
    ensureCanvas(QSize(std::max(startX + needWidth, QWidget::width()),
                       std::max(toPixelsY(y + lineHeight * lines.size()) + 1, QWidget::height())));
    QPainter p(&m_canvas);
    // Each widening step prints the text again over itself; smoothed edges
    // would thicken with every pass, solid ones stay as they are.
    QFont solid = font();
    solid.setStyleStrategy(QFont::NoAntialias);
    p.setFont(solid);
    p.setPen(m_foreColor);
    double x = m_currentX;
    for (const QString &line : lines) {
        p.drawText(QPointF(x / twipsPerPixelX(), y / twipsPerPixelY() + fm.ascent()), line);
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
    const QFontMetricsF fm(font());
    double widest = 0;
    for (const QString &line : text.split(QLatin1Char('\r')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest * twipsPerPixelX();
}

double PictureBox::textHeight(const QString &text) const
{
    const QFontMetricsF fm(font());
    return fm.height() * (text.count(QLatin1Char('\r')) + 1) * twipsPerPixelY();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const int b = borderWidth();
    const QRect inner = rect().adjusted(b, b, -b, -b);
    p.fillRect(rect(), m_backColor);
    p.setClipRect(inner);
    if (!m_picture.isNull())
        p.drawImage(inner.topLeft(), m_picture);
    if (!m_canvas.isNull())
        p.drawImage(inner.topLeft(), m_canvas);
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
