/*
 * Paints one page of a tabular report from strings that the constructor stores. The painting goes
 * from back to front: ground, shadow, sheet, header lines, then the column headings and the rows.
 * The lambda drawRow() places one row and moves y down, so its calls must follow the order on the
 * page. Widths and alignments are matched to cells by position, and m_boldRows holds indexes into
 * m_rows.
 */
#include "reportpage.h"

#include "classiclook.h"
#include "sampledata.h"

#include <QPainter>

ReportPage::ReportPage(const QString &title, const QString &subtitle,
                       const QStringList &headings, const QList<QStringList> &rows,
                       const QList<int> &widths, const QString &align)
    : m_title(title)
    , m_subtitle(subtitle)
    , m_headings(headings)
    , m_rows(rows)
    , m_widths(widths)
    , m_align(align)
{
}

void ReportPage::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(128, 128, 128));
    // The right margin is 4 pixels wider to leave room for the shadow; with no bottom margin the
    // sheet runs off the lower edge.
    const QRect page = rect().adjusted(10, 10, -14, 0);
    p.fillRect(page.translated(4, 4), Qt::black);
    p.fillRect(page, Qt::white);
    p.setPen(Qt::black);
    p.drawRect(page.adjusted(0, 0, -1, 0));

    const QRect text = page.adjusted(18, 16, -18, 0);
    QFont small = classic::font(7);
    QFont smallBold = classic::font(7, true);
    // Headings and totals are also underlined: at this size a bold face is
    // hardly heavier than the regular one.
    QFont heading = smallBold;
    heading.setUnderline(true);

    p.setFont(smallBold);
    p.drawText(text, Qt::AlignLeft | Qt::AlignTop, sample::Company);
    p.setFont(small);
    p.drawText(text, Qt::AlignRight | Qt::AlignTop,
               QStringLiteral("Printed ") + sample::date(sample::today()) + QStringLiteral("  Page 1"));
    p.setFont(classic::font(11, true));
    p.drawText(text.adjusted(0, 14, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_title);
    p.setFont(small);
    p.drawText(text.adjusted(0, 34, 0, 0), Qt::AlignHCenter | Qt::AlignTop, m_subtitle);

    int y = text.top() + 56;
    const int lineHeight = 13;
    auto drawRow = [&](const QStringList &cells, const QFont &font) {
        p.setFont(font);
        int x = text.left();
        // The last text of a row may run on across the empty columns after it,
        // as a heading or a note does.
        int lastFilled = int(cells.size()) - 1;
        while (lastFilled > 0 && cells.at(lastFilled).isEmpty())
            --lastFilled;
        for (int c = 0; c < cells.size(); ++c) {
            // The last filled cell gets the rest of the line instead of its column width, so a
            // heading followed by empty cells spans the whole text width.
            const int w = c < m_widths.size() && c != lastFilled ? m_widths.at(c) : text.right() - x;
            const QChar a = c < m_align.size() ? m_align.at(c) : QChar('L');
            const Qt::Alignment h = a == QChar('R') ? Qt::AlignRight
                                  : a == QChar('C') ? Qt::AlignHCenter : Qt::AlignLeft;
            p.drawText(QRect(x, y, w - 4, lineHeight), h | Qt::AlignVCenter, cells.at(c));
            if (c == lastFilled)
                break;
            x += w;
        }
        y += lineHeight;
    };
    drawRow(m_headings, smallBold);
    p.drawLine(text.left(), y, text.right(), y);
    y += 3;
    // Rows that no longer fit above the lower edge are not drawn.
    for (int r = 0; r < m_rows.size() && y < height() - lineHeight; ++r) {
        const bool bold = m_boldRows.contains(r);
        // A bold row without text serves as a spacer of half a line, 6 pixels.
        if (bold && m_rows.at(r).join(QString()).trimmed().isEmpty()) {
            y += lineHeight / 2;
            continue;
        }
        drawRow(m_rows.at(r), bold ? heading : small);
    }
}
