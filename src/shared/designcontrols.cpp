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
