#include "designcontrols.h"

#include "picturebox.h"
#include "windowgeometry.h"

#include <QLabel>
#include <QPainter>

OvalShape::OvalShape(const QColor &border, QWidget *parent) : QWidget(parent), m_border(border)
{
}

void OvalShape::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(m_border, 1));
    p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRectF twips,
                  Qt::Alignment alignment)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(alignment);
    label->setGeometry(twipsToPixels(twips.x(), twips.y(), twips.width(), twips.height()));
    return label;
}

PictureBox *makePictureBox(QWidget *parent, const char *name, QRectF twips, QColor back, QColor fore)
{
    auto *box = new PictureBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setTwipsGeometry(twips.x(), twips.y(), twips.width(), twips.height());
    box->setBackColor(back);
    box->setForeColor(fore);
    return box;
}

namespace {

// Plain to see from across a room: white on near-black, larger than the
// picture's own text, in the corner where the pictured window has only its
// title-bar buttons. A caption is a sibling drawn above the picture, so the
// mark never covers one.
class PauseMark : public QWidget
{
public:
    explicit PauseMark(QWidget *picture) : QWidget(picture)
    {
        setObjectName(QStringLiteral("PauseMark"));
        setAccessibleName(QStringLiteral("Paused"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        QFont bold = font();
        bold.setBold(true);
        bold.setPointSizeF(bold.pointSizeF() * 1.5);
        setFont(bold);
        const QFontMetrics metrics(bold);
        const int height = metrics.height() * 2;
        setFixedSize(height + metrics.horizontalAdvance(text()) + metrics.height(), height);
    }

    // Keeps its corner whatever the picture's width.
    void place()
    {
        const int margin = height() / 4;
        move(parentWidget()->width() - width() - margin, margin);
    }

    static QString text() { return QStringLiteral("Paused"); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const qreal radius = height() / 5.0;
        painter.setPen(QPen(Qt::white, 1.5));
        painter.setBrush(QColor(24, 24, 24, 230));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
        // Two bars in a square as high as the mark, then the word.
        const qreal side = height();
        const qreal bar = side / 7.0;
        const QRectF bars(side * 0.3, side * 0.27, side * 0.4, side * 0.46);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(bars.left(), bars.top(), bar, bars.height()));
        painter.drawRect(QRectF(bars.right() - bar, bars.top(), bar, bars.height()));
        painter.setPen(Qt::white);
        painter.drawText(QRectF(side * 0.85, 0, width() - side * 0.85, height()), Qt::AlignVCenter | Qt::AlignLeft,
                         text());
    }
};

} // namespace

void ShowPauseMark(QWidget &picture, bool shown)
{
    auto *mark = picture.findChild<PauseMark *>(QString(), Qt::FindDirectChildrenOnly);
    if (!mark && !shown)
        return;
    if (!mark)
        mark = new PauseMark(&picture);
    mark->place();
    mark->setVisible(shown);
    mark->raise();
}
