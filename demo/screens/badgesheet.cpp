/*
 * Paints a preview page of employee badges straight onto the widget, with no child widgets. The
 * paint event draws the page, works out a rectangle for each card in two columns and hands it to
 * the card painter. That painter turns the employee's badge number into a list of element widths
 * and draws them as a barcode. Nothing is cached: every repaint works from the stored list of
 * people and the widget's current size.
 */
#include "badgesheet.h"

#include <algorithm>

#include "classiclook.h"

#include <QPainter>

namespace {

// Narrow (0) and wide (1) elements of each digit's five.
constexpr const char *DigitPatterns[10] = {
    "00110", "10001", "01001", "11000", "00101",
    "10100", "01100", "00011", "10010", "01010",
};
constexpr int Wide = 3;

} // namespace

BadgeSheet::BadgeSheet(const QList<sample::Employee> &people, int rowsPerPage)
    : m_people(people)
    , m_rowsPerPage(rowsPerPage)
{
}

// Digits are taken in pairs, the first setting five bars and the second the five spaces between
// them. For "12" the patterns 10001 and 01001 interleave to 3,1,1,3,1,1,1,1,3,3. Every character
// must be a decimal digit, because its value indexes the pattern table directly.
QList<int> BadgeSheet::interleaved2of5(const QString &digits)
{
    QList<int> widths{1, 1, 1, 1}; // start: narrow bar, space, bar, space
    for (int i = 0; i + 1 < digits.size(); i += 2) {
        const char *bars = DigitPatterns[digits.at(i).digitValue()];
        const char *spaces = DigitPatterns[digits.at(i + 1).digitValue()];
        for (int k = 0; k < 5; ++k) {
            widths.append(bars[k] == '1' ? Wide : 1);
            widths.append(spaces[k] == '1' ? Wide : 1);
        }
    }
    // The start adds four widths and each pair ten, so the stop begins at an even index and its
    // wide element is a bar.
    widths.append({Wide, 1, 1}); // stop: wide bar, narrow space, narrow bar
    return widths;
}

void BadgeSheet::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    constexpr int Columns = 2;
    constexpr int CardW = 262, CardH = 98, GapX = 22, GapY = 12;
    QRect page = rect().adjusted(24, 10, -28, 0);
    // Four rows need 18 + 4 * 110 + 8 = 466 pixels; a shorter widget cuts the page off.
    page.setHeight(std::min(page.height(), 18 + m_rowsPerPage * (CardH + GapY) + 8));
    p.fillRect(page.translated(4, 4), Qt::black);
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(page.adjusted(0, 0, -1, -1));

    const int left = page.left() + (page.width() - Columns * CardW - GapX) / 2;
    for (int i = 0; i < std::min<int>(m_people.size(), Columns * m_rowsPerPage); ++i) {
        const QRect card(left + (i % Columns) * (CardW + GapX),
                         page.top() + 18 + (i / Columns) * (CardH + GapY), CardW, CardH);
        // Cards run row by row, so once one would be cut off at the bottom, no later one can fit.
        if (card.bottom() > height())
            break;
        paintBadge(p, card, m_people.at(i));
    }
}

void BadgeSheet::paintBadge(QPainter &p, const QRect &card, const sample::Employee &e)
{
    // Cutting marks are dotted, as the sheet is cut by hand.
    p.setPen(QPen(QColor(128, 128, 128), 1, Qt::DotLine));
    p.drawRect(card.adjusted(-4, -4, 3, 3));
    p.setPen(Qt::black);
    // A one-pixel outline reaches one pixel beyond its rectangle's width and height, so the
    // rectangle is shrunk to keep it inside the card.
    p.drawRect(card.adjusted(0, 0, -1, -1));

    const QRect band(card.left() + 1, card.top() + 1, card.width() - 2, 18);
    p.fillRect(band, classic::navy());
    p.setPen(Qt::white);
    p.setFont(classic::font(8.25, true));
    p.drawText(band.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft,
               sample::Company);
    p.setFont(classic::font(7));
    p.drawText(band.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("CLOCKING BADGE"));

    p.setPen(Qt::black);
    p.setFont(classic::font(10, true));
    const int x0 = card.left() + 8;
    p.drawText(QRect(x0, card.top() + 21, 150, 18), Qt::AlignLeft | Qt::AlignVCenter,
               e.forename + QLatin1Char(' ') + e.surname);
    p.setFont(classic::font(7.5));
    const QString lines[] = {QStringLiteral("Clock No: ") + e.clockNo,
                             QStringLiteral("Team: ") + e.team,
                             QStringLiteral("Shift: ") + e.shift};
    for (int i = 0; i < 3; ++i)
        p.drawText(QRect(x0, card.top() + 39 + 13 * i, 110, 13), Qt::AlignLeft | Qt::AlignVCenter,
                   lines[i]);

    // The barcode, two pixels to a narrow unit, with its digits beneath.
    const QString digits = sample::badgeNumber(e);
    const QList<int> widths = interleaved2of5(digits);
    int total = 0;
    for (int w : widths)
        total += 2 * w;
    // The total is needed before drawing because the code is set from the right edge. Six digits
    // would take 4 + 3 * 18 + 5 = 63 units, or 126 pixels.
    const int left = card.right() - 12 - total;
    const int top = card.top() + 25;
    int x = left;
    for (int i = 0; i < widths.size(); ++i) {
        // Even indexes are bars; a space only moves x on and lets the white page show.
        if (i % 2 == 0)
            p.fillRect(QRect(x, top, 2 * widths.at(i), 42), Qt::black);
        x += 2 * widths.at(i);
    }
    p.drawText(QRect(left, top + 43, total, 12), Qt::AlignCenter, digits);

    p.setFont(classic::font(7));
    p.setPen(QColor(96, 96, 96));
    p.drawText(QRect(x0, card.bottom() - 15, card.width() - 16, 12), Qt::AlignCenter,
               QStringLiteral("Swipe at any terminal. If found, return to Reception."));
}
