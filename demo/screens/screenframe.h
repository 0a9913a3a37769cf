#pragma once

// One picture of the product: a window of the classic toolkit 960 x 640
// pixels, with the option's title bar, a header with the option's name and
// the product's logo, and a status bar with the company, the user and the
// period. A screen places its group boxes, tables and buttons on the frame at
// fixed places, as the product's own forms were laid out, and names the
// regions that its captions point at.

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPainter;

struct NamedRegion
{
    QString name;
    QRect rect; // pixels, from the picture's top-left corner
    // A part of a panel (a column, a button, a chart) rather than a panel:
    // a caption about it stands by the part itself, not only somewhere on
    // the panel. `shownAs` holds the words the screen shows on it; a caption
    // that uses them is about this part.
    bool part = false;
    QStringList shownAs;
};

// One caption of the screen and the region it explains; where the caption
// goes is worked out from that region when the caption script is made.
struct ScreenCaption
{
    QString region;
    int hold; // seconds
    QString text; // "#" ends a line
};

class ScreenFrame : public QWidget
{
public:
    static constexpr int Width = 960;
    static constexpr int Height = 640;
    // Where a screen's own content goes, between the header and the status bar.
    static constexpr QRect Body{8, 74, 944, 538};

    ScreenFrame(const QString &title, const QString &subtitle);

    // Puts the widget on the frame at the rectangle and returns it.
    template <class W>
    W *place(W *widget, const QRect &rect)
    {
        adopt(widget, rect);
        return widget;
    }

    // Records a region that a caption points at.
    void markRegion(const QString &name, const QRect &rect);
    // Records a part of a panel that a caption names.
    void markPart(const QString &name, const QRect &rect, const QStringList &shownAs = {});
    const QList<NamedRegion> &regions() const { return m_regions; }

    // Adds the screen's next caption, which explains the named region.
    void caption(const QString &region, int hold, const QString &text);
    const QList<ScreenCaption> &captions() const { return m_captions; }

    // Left-hand text of the status bar.
    void setStatusHint(const QString &hint) { m_hint = hint; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void adopt(QWidget *widget, const QRect &rect);
    void paintTitleBar(QPainter &p);
    void paintHeader(QPainter &p);
    void paintStatusBar(QPainter &p);

    QString m_title;
    QString m_subtitle;
    QString m_hint;
    QList<NamedRegion> m_regions;
    QList<ScreenCaption> m_captions;
};
