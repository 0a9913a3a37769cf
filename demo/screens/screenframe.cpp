/*
 * Draws the window around a screen and keeps the regions and captions that the screen registers on
 * it. The constructor fixes the size; after that widgets, marks and captions may come in whatever
 * order suits, since a caption refers to its region by name and no name is checked here. A repaint
 * lays down the face and raised edge first, then has the title bar, header and status bar painted
 * over them with the same painter. Those three set their own pen and font before drawing text, so
 * none relies on what the one before left behind.
 */
#include "screenframe.h"

#include "classiclook.h"
#include "sampledata.h"

#include <QFontMetrics>
#include <QPainter>
#include <qdrawutil.h>

namespace {

constexpr int Border = 3;
// On the 960 x 640 window this covers x 3 to 956 and y 3 to 20.
constexpr QRect TitleBar{Border, Border, ScreenFrame::Width - 2 * Border, 18};
// This covers x 4 to 955 and y 615 to 635. ScreenFrame::Body ends at y 611, so a taller bar would
// soon run into the screens' content.
constexpr QRect StatusBar{Border + 1, ScreenFrame::Height - Border - 22,
                          ScreenFrame::Width - 2 * Border - 2, 21};

// The small clock of the product's icon: a white dial in a red square.
void paintClockIcon(QPainter &p, const QRect &r)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.fillRect(r, QColor(192, 0, 0));
    const QRect dial = r.adjusted(2, 2, -2, -2);
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    // An outline one pixel wide reaches one pixel beyond the given size at the right and bottom,
    // so the size is cut by one to stay within the dial.
    p.drawEllipse(dial.adjusted(0, 0, -1, -1));
    const QPoint c = dial.center();
    p.drawLine(c, c + QPoint(0, -4));
    p.drawLine(c, c + QPoint(3, 0));
    p.restore();
}

// One caption button of the title bar, with its glyph drawn by hand.
void paintCaptionButton(QPainter &p, const QRect &r, int kind, const QPalette &pal)
{
    qDrawWinButton(&p, r, pal, false, &pal.button());
    p.setPen(Qt::black);
    const QPoint o = r.topLeft();
    switch (kind) {
    case 0: // minimise: a short bar at the foot
        p.fillRect(QRect(o + QPoint(4, 9), QSize(6, 2)), Qt::black);
        break;
    case 1: // maximise: a window outline with a heavy top
        p.drawRect(QRect(o + QPoint(3, 2), QSize(8, 8)));
        p.drawLine(o + QPoint(3, 3), o + QPoint(11, 3));
        break;
    default: // close: a cross two pixels thick
        for (int i = 0; i < 7; ++i) {
            // The strokes run towards each other over seven rows and meet at i = 3, where both
            // start 7 pixels in.
            p.fillRect(QRect(o + QPoint(4 + i, 3 + i), QSize(2, 1)), Qt::black);
            p.fillRect(QRect(o + QPoint(10 - i, 3 + i), QSize(2, 1)), Qt::black);
        }
        break;
    }
}

} // namespace

ScreenFrame::ScreenFrame(const QString &title, const QString &subtitle)
    : m_title(title)
    , m_subtitle(subtitle)
    , m_hint(QStringLiteral("For Help, press F1"))
{
    // Regions are recorded in picture pixels, so the window must not be resized after the layout.
    setFixedSize(Width, Height);
    setAutoFillBackground(true);
}

void ScreenFrame::adopt(QWidget *widget, const QRect &rect)
{
    // The parent comes first because the geometry is relative to it. From here on the frame owns
    // the widget and deletes it.
    widget->setParent(this);
    widget->setGeometry(rect);
}

void ScreenFrame::markRegion(const QString &name, const QRect &rect)
{
    m_regions.append({name, rect, false, {}});
}

void ScreenFrame::markPart(const QString &name, const QRect &rect, const QStringList &shownAs)
{
    m_regions.append({name, rect, true, shownAs});
}

void ScreenFrame::caption(const QString &region, int hold, const QString &text)
{
    m_captions.append({region, hold, text});
}

void ScreenFrame::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), classic::face());
    qDrawWinPanel(&p, rect(), palette(), false);
    paintTitleBar(p);
    paintHeader(p);
    paintStatusBar(p);
}

void ScreenFrame::paintTitleBar(QPainter &p)
{
    // Navy shading to light blue, in bands as a 256-colour display shows it;
    // the bands also keep the picture within its palette.
    constexpr int Bands = 32;
    const QColor from = classic::navy();
    const QColor to(16, 132, 208);
    for (int i = 0; i < Bands; ++i) {
        // Both edges are worked out from the full width, so rounding leaves no gaps: of 954 pixels
        // the first band takes 0 to 28 and the second starts at 29, where the first ended.
        const int left = TitleBar.left() + TitleBar.width() * i / Bands;
        const int right = TitleBar.left() + TitleBar.width() * (i + 1) / Bands;
        // Dividing by Bands - 1 lets the last band, i = 31, reach the end colour exactly.
        const auto mix = [&](int a, int b) { return a + (b - a) * i / (Bands - 1); };
        p.fillRect(QRect(left, TitleBar.top(), right - left, TitleBar.height()),
                   QColor(mix(from.red(), to.red()), mix(from.green(), to.green()),
                          mix(from.blue(), to.blue())));
    }

    paintClockIcon(p, QRect(TitleBar.left() + 2, TitleBar.top() + 1, 16, 16));

    p.setPen(Qt::white);
    p.setFont(classic::font(8.25, true));
    p.drawText(TitleBar.adjusted(22, 0, -60, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("ORLIMO - ") + m_title);

    const int y = TitleBar.top() + 2;
    // With right at 954 the close button covers x 939 to 954, maximise 921 to 936 and minimise 905
    // to 920, so the last two touch and close stands two pixels apart. The title text ends at x
    // 896, clear of them.
    const int right = TitleBar.right() - 2;
    paintCaptionButton(p, QRect(right - 15, y, 16, 14), 2, palette());
    paintCaptionButton(p, QRect(right - 33, y, 16, 14), 1, palette());
    paintCaptionButton(p, QRect(right - 49, y, 16, 14), 0, palette());
}

void ScreenFrame::paintHeader(QPainter &p)
{
    p.setPen(classic::navy());
    p.setFont(classic::font(15, true));
    p.drawText(QRect(14, 26, 700, 26), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    p.setPen(Qt::black);
    p.setFont(classic::font());
    p.drawText(QRect(15, 52, 700, 14), Qt::AlignLeft | Qt::AlignVCenter, m_subtitle);

    // The product's logo, as on its main screen: the word in an oval.
    const QRect oval(Width - 176, 25, 160, 42);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(QPen(classic::navy(), 1));
    p.setBrush(QColor(255, 236, 160));
    p.drawEllipse(QRectF(oval).adjusted(0.5, 0.5, -0.5, -0.5));
    p.setFont(classic::serifFont(20, true, true));
    p.drawText(oval.adjusted(0, -2, -12, 0), Qt::AlignCenter, QStringLiteral("Orlimo"));
    p.setFont(classic::serifFont(7, false, true));
    p.drawText(QRect(oval.right() - 30, oval.top() + 7, 16, 10), Qt::AlignCenter,
               QStringLiteral("tm"));
    p.restore();

    p.setFont(classic::font());
    p.setPen(classic::navy());
    p.drawText(QRect(Width - 400, 30, 210, 16), Qt::AlignRight | Qt::AlignVCenter,
               sample::Company);
    p.setPen(Qt::black);
    p.drawText(QRect(Width - 400, 46, 210, 16), Qt::AlignRight | Qt::AlignVCenter,
               sample::periodText(sample::currentPeriod()));

    qDrawShadeLine(&p, Border + 4, 70, Width - Border - 5, 70, palette(), true, 1, 0);
}

void ScreenFrame::paintStatusBar(QPainter &p)
{
    const QStringList panels{m_hint, sample::Company, QStringLiteral("User: ") + sample::User,
                             QStringLiteral("Period: %1").arg(sample::currentPeriod().number), sample::date(sample::today()),
                             sample::time(sample::now())};
    // The 0 is a placeholder, as the hint gets whatever width is left. The list needs one entry
    // for each panel, in the same order.
    const int widths[] = {0, 170, 90, 80, 80, 50};
    int right = StatusBar.right();
    QList<QRect> rects(panels.size());
    // Panels are set from the right with a gap of two pixels: the time takes x 906 to 955, the
    // date 824 to 903, and so on until the hint is left with x 4 to 475.
    for (int i = int(panels.size()) - 1; i > 0; --i) {
        rects[i] = QRect(right - widths[i] + 1, StatusBar.top() + 2, widths[i], 18);
        right -= widths[i] + 2;
    }
    rects[0] = QRect(StatusBar.left(), StatusBar.top() + 2, right - StatusBar.left() + 1, 18);

    p.setFont(classic::font());
    for (int i = 0; i < panels.size(); ++i) {
        qDrawShadePanel(&p, rects[i], palette(), true, 1);
        p.setPen(Qt::black);
        p.drawText(rects[i].adjusted(4, 0, -3, 0),
                   Qt::AlignVCenter | (i == 0 ? Qt::AlignLeft : Qt::AlignHCenter), panels[i]);
    }
}
