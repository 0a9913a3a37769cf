/*
 * Converts between twips and pixels by the primary screen's logical DPI, and reads, sets and
 * centres window geometry in twips. Reading goes through the frame geometry; sizing takes the
 * frame off again, because Qt sizes the inner area. CentreForm() places a window at once and, if
 * it is not yet visible, leaves an event filter to centre it again at its first activation.
 */
#include "windowgeometry.h"

#include "rounding.h"
#include "timeatdef.h"

#include <QGuiApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QWidget>

namespace {

QScreen *screen()
{
    return QGuiApplication::primaryScreen();
}

double dpiX()
{
    QScreen *s = screen();
    // Without a screen, or with a DPI of zero, 96 keeps the divisions that follow valid.
    return s && s->logicalDotsPerInchX() > 0 ? s->logicalDotsPerInchX() : 96.0;
}

double dpiY()
{
    QScreen *s = screen();
    return s && s->logicalDotsPerInchY() > 0 ? s->logicalDotsPerInchY() : 96.0;
}

// Frame, title and anything else the window manager adds around the window.
QSize decoration(const QWidget *window)
{
    // Zero both ways until the window has a frame, so sizes set before then are taken as inner
    // sizes.
    return window->frameGeometry().size() - window->geometry().size();
}

// The menu bar's height at the given window width: the layout gives it its
// height for that width, which can exceed its size hint by a pixel.
int menuBarHeight(const QWidget *window, int width)
{
    if (auto *main = qobject_cast<const QMainWindow *>(window)) {
        if (auto *bar = qobject_cast<QMenuBar *>(main->menuWidget())) {
            // A hidden bar takes no room. Before the window is shown its bar is not visible
            // either, which says nothing yet, so the bar is counted then.
            if (window->isVisible() && !bar->isVisible())
                return 0;
            const int forWidth = bar->heightForWidth(width);
            return forWidth > 0 ? forWidth : bar->sizeHint().height();
        }
    }
    return 0;
}

} // namespace

double twipsPerPixelX()
{
    // At 96 DPI a pixel is 15 twips, so 4500 twips make 300 pixels.
    return 1440.0 / dpiX();
}

double twipsPerPixelY()
{
    return 1440.0 / dpiY();
}

int toPixelsX(double twips)
{
    return roundToInt32(twips / twipsPerPixelX());
}

int toPixelsY(double twips)
{
    return roundToInt32(twips / twipsPerPixelY());
}

QRect twipsToPixels(double left, double top, double width, double height)
{
    return QRect(toPixelsX(left), toPixelsY(top), toPixelsX(width), toPixelsY(height));
}

double screenWidthTwips()
{
    return screen() ? screen()->geometry().width() * twipsPerPixelX() : 0.0;
}

double screenHeightTwips()
{
    return screen() ? screen()->geometry().height() * twipsPerPixelY() : 0.0;
}

double windowLeft(const QWidget *window)
{
    return window->frameGeometry().x() * twipsPerPixelX();
}

double windowTop(const QWidget *window)
{
    return window->frameGeometry().y() * twipsPerPixelY();
}

double windowWidth(const QWidget *window)
{
    return window->frameGeometry().width() * twipsPerPixelX();
}

double windowHeight(const QWidget *window)
{
    return window->frameGeometry().height() * twipsPerPixelY();
}

void setWindowLeft(QWidget *window, double twips)
{
    // move() places the frame's corner, so the other coordinate must come from frameGeometry()
    // too; the inner one would shift the window by its title's height.
    window->move(toPixelsX(twips), window->frameGeometry().y());
}

void setWindowTop(QWidget *window, double twips)
{
    window->move(window->frameGeometry().x(), toPixelsY(twips));
}

void setWindowWidth(QWidget *window, double twips)
{
    // An outer width of 300 pixels with 8 of frame leaves 292 inside. The floor of 1 holds when
    // the frame is wider than the size asked for.
    const int inner = std::max(1, toPixelsX(twips) - decoration(window).width());
    window->setFixedSize(inner, window->height());
}

void setWindowHeight(QWidget *window, double twips)
{
    const int inner = std::max(1, toPixelsY(twips) - decoration(window).height());
    window->setFixedSize(window->width(), inner);
}

void setClientSize(QWidget *window, double widthTwips, double heightTwips)
{
    // The width is settled first because the menu bar's height depends on it: a client height of
    // 200 pixels under a 22 pixel bar fixes the window at 222.
    const int width = toPixelsX(widthTwips);
    window->setFixedSize(width, toPixelsY(heightTwips) + menuBarHeight(window, width));
}

namespace {

void centreByOuterSize(QWidget *window)
{
    const TwipsPoint p = centredPosition(screenWidthTwips(), screenHeightTwips(),
                                         windowWidth(window), windowHeight(window));
    setWindowLeft(window, p.left);
    setWindowTop(window, p.top);
}

// A window that has not been shown has no frame yet, so it is centred by its
// inner size. Once the window manager has framed it and it becomes active,
// it is centred once more by its real outer size.
class CentreWhenFramed : public QObject
{
public:
    explicit CentreWhenFramed(QWidget *window) : QObject(window) { window->installEventFilter(this); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::WindowActivate) {
            auto *window = static_cast<QWidget *>(watched);
            // With no frame added, the centring by inner size already holds. Either way the filter
            // ends with this first activation.
            if (!decoration(window).isNull())
                centreByOuterSize(window);
            window->removeEventFilter(this);
            // Cleared so that a later CentreForm() on the window, hidden again, can set up a new
            // filter.
            window->setProperty("orlimoCentreWhenFramed", false);
            deleteLater();
        }
        return false;
    }
};

} // namespace

void CentreForm(QWidget *window)
{
    centreByOuterSize(window);
    static const char pending[] = "orlimoCentreWhenFramed";
    // The property keeps repeated calls before the first showing from stacking up filters. The
    // window owns the filter, which goes with it if it is never activated.
    if (!window->isVisible() && !window->property(pending).toBool()) {
        window->setProperty(pending, true);
        new CentreWhenFramed(window);
    }
}

QFont designFont(const QString &family, double points, bool bold, bool italic)
{
    QFont font;
    // Every family other than Times New Roman, whatever its name, gets the sans pair.
    if (family.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        font.setFamilies({QStringLiteral("Liberation Serif"), QStringLiteral("DejaVu Serif")});
    else
        font.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")});
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}
