#include "classiclook.h"

#include <QApplication>
#include <QColor>
#include <QFont>
#include <QPalette>
#include <QStyle>
#include <QStyleFactory>

namespace classic {

QColor face() { return QColor(192, 192, 192); }
QColor navy() { return QColor(0, 0, 128); }
QColor darkBlue() { return QColor(0, 0, 160); }

QFont font(double pointSize, bool bold)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    // The originals were bitmap fonts: no smoothing keeps the crisp edges and
    // the handful of colours an 8-bit picture holds without dithering.
    f.setStyleStrategy(QFont::NoAntialias);
    return f;
}

QFont serifFont(double pointSize, bool bold, bool italic)
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

void applyLook(QApplication &app)
{
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        app.setStyle(style);

    QPalette p;
    const QColor black(0, 0, 0), white(255, 255, 255), grey(128, 128, 128);
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, face());
        p.setColor(group, QPalette::Button, face());
        p.setColor(group, QPalette::Base, white);
        p.setColor(group, QPalette::AlternateBase, QColor(255, 255, 225));
        p.setColor(group, QPalette::WindowText, black);
        p.setColor(group, QPalette::ButtonText, black);
        p.setColor(group, QPalette::Text, black);
        p.setColor(group, QPalette::Light, white);
        p.setColor(group, QPalette::Midlight, QColor(223, 223, 223));
        p.setColor(group, QPalette::Mid, QColor(160, 160, 160));
        p.setColor(group, QPalette::Dark, grey);
        p.setColor(group, QPalette::Shadow, black);
        p.setColor(group, QPalette::Highlight, navy());
        p.setColor(group, QPalette::HighlightedText, white);
        p.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        p.setColor(group, QPalette::ToolTipText, black);
    }
    p.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    p.setColor(QPalette::Disabled, QPalette::Text, grey);
    p.setColor(QPalette::Disabled, QPalette::Base, face());
    app.setPalette(p);
    app.setFont(font());
}

} // namespace classic
