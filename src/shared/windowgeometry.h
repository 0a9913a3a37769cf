#pragma once

// Twips on screen: every position and size of the design is in twips (1440 to
// the inch); these helpers convert once, with the screen's logical DPI, and
// give windows the outer-size geometry (frame, title and menu bar included)
// the design speaks of.

#include <QFont>
#include <QRect>
#include <QString>

class QWidget;

double twipsPerPixelX();
double twipsPerPixelY();
int toPixelsX(double twips);
int toPixelsY(double twips);
QRect twipsToPixels(double left, double top, double width, double height);

// Screen size in twips.
double screenWidthTwips();
double screenHeightTwips();

// A top-level window's outer geometry in twips.
double windowLeft(const QWidget *window);
double windowTop(const QWidget *window);
double windowWidth(const QWidget *window);
double windowHeight(const QWidget *window);
void setWindowLeft(QWidget *window, double twips);
void setWindowTop(QWidget *window, double twips);
// The window keeps a fixed size: the viewer cannot resize it by its edges.
void setWindowWidth(QWidget *window, double twips);
void setWindowHeight(QWidget *window, double twips);
// Fixes the client area (below any menu bar) at a design size.
void setClientSize(QWidget *window, double widthTwips, double heightTwips);

// Centres a window on the screen by its outer size, halves rounded to even.
void CentreForm(QWidget *window);

// The design's fonts mapped to the ones this system has: "MS Sans Serif" to
// Liberation Sans (then DejaVu Sans), "Times New Roman" to Liberation Serif.
QFont designFont(const QString &family, double points, bool bold = false, bool italic = false);
