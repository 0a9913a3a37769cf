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

class PauseMark : public QWidget
{
public:
    explicit PauseMark(QWidget *picture) : QWidget(picture)
    {
        setObjectName(QStringLiteral("PauseMark"));
        setAccessibleName(QStringLiteral("Paused"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const int side = fontMetrics().height() + 4;
        setGeometry(4, 4, side, side);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), palette().color(QPalette::Button));
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        const int bar = std::max(2, width() / 5);
        const int top = height() / 4;
        const int barHeight = height() - 2 * top;
        painter.fillRect(width() / 2 - bar - bar / 2, top, bar, barHeight, Qt::black);
        painter.fillRect(width() / 2 + bar / 2, top, bar, barHeight, Qt::black);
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
    mark->setVisible(shown);
    mark->raise();
}
