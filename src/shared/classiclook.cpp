/*
 * Switches the whole application to Qt's "Windows" style, then gives it a fixed grey palette, so
 * widgets don't take these colours from the desktop theme.
 */
#include "classiclook.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

void applyClassicLook()
{
    // create() returns null for a style it doesn't know; the current style then stays and only the
    // palette changes. setStyle() takes ownership, so nothing is deleted here.
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Windows")))
        QApplication::setStyle(style);

    const QColor face(192, 192, 192);
    QPalette pal;
    pal.setColor(QPalette::Window, face);
    pal.setColor(QPalette::Button, face);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Text, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(224, 224, 224));
    // Bevel shades step down around the 192 face: 255, 223, then 160, 128, 0.
    pal.setColor(QPalette::Light, Qt::white);
    pal.setColor(QPalette::Midlight, QColor(223, 223, 223));
    pal.setColor(QPalette::Mid, QColor(160, 160, 160));
    pal.setColor(QPalette::Dark, QColor(128, 128, 128));
    pal.setColor(QPalette::Shadow, Qt::black);
    pal.setColor(QPalette::Highlight, QColor(0, 0, 128));
    pal.setColor(QPalette::HighlightedText, Qt::white);
    pal.setColor(QPalette::ToolTipBase, QColor(255, 255, 225));
    pal.setColor(QPalette::ToolTipText, Qt::black);
    // Must follow the calls above: setColor() without a group writes every group, Disabled
    // included, and would turn this grey back to black.
    pal.setColor(QPalette::Disabled, QPalette::WindowText, QColor(128, 128, 128));
    pal.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(128, 128, 128));
    pal.setColor(QPalette::Disabled, QPalette::Text, QColor(128, 128, 128));
    QApplication::setPalette(pal);
}
