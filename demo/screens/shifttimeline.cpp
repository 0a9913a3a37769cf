/*
 * Paints one shift as a bar over a range of hours, with hour marks above it and break labels and a
 * colour key below. The constructor only stores the values; paintEvent() turns hours into pixels
 * through one linear scale and lays the colours over each other, so later fills hide earlier ones.
 */
#include "shifttimeline.h"

#include "classiclook.h"

#include <QPainter>
#include <qdrawutil.h>

// Times are in hours but graceMinutes is in minutes. lastHour must be greater than firstHour,
// because their difference is the divisor of the scale.
ShiftTimeline::ShiftTimeline(double firstHour, double lastHour, double start, double finish,
                             double graceMinutes, const QList<Span> &breaks)
    : m_firstHour(firstHour)
    , m_lastHour(lastHour)
    , m_start(start)
    , m_finish(finish)
    , m_grace(graceMinutes)
    , m_breaks(breaks)
{
}

void ShiftTimeline::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect area = rect().adjusted(18, 4, -18, -4);
    const QRect track(area.left(), area.top() + 16, area.width(), 22);
    // With hours 6 to 18 on a track 240 wide, 9 falls at 3 / 12 x 240 = 60 pixels from the left.
    // Nothing is clamped, so an hour outside the range lands outside the track.
    auto xOf = [&](double hour) {
        return track.left() + int((hour - m_firstHour) / (m_lastHour - m_firstHour) * track.width());
    };

    p.setFont(classic::font(7));
    p.setPen(Qt::black);
    for (int h = int(m_firstHour); h <= int(m_lastHour); ++h) {
        const int x = xOf(h);
        p.drawLine(x, track.top() - 4, x, track.top() - 1);
        // The remainder lets a night shift run past 24: hour 26 is labelled 02:00.
        p.drawText(QRect(x - 16, area.top(), 32, 11), Qt::AlignCenter,
                   QStringLiteral("%1:00").arg(h % 24, 2, 10, QChar('0')));
    }

    qDrawShadePanel(&p, track, palette(), true, 1, &palette().base());
    const QRect inner = track.adjusted(1, 1, -1, -1);
    auto band = [&](double from, double to) {
        return QRect(xOf(from), inner.top(), xOf(to) - xOf(from), inner.height());
    };
    const double grace = m_grace / 60.0;
    p.fillRect(band(m_start, m_finish), QColor(0, 128, 0));
    // Grace runs after the start: a clocking that late is still paid from it.
    p.fillRect(band(m_start, m_start + grace), QColor(255, 255, 128));
    for (const Span &b : m_breaks) {
        p.fillRect(band(b.from, b.to), b.paid ? QColor(128, 255, 128) : QColor(255, 128, 128));
        p.setPen(Qt::black);
        p.drawText(QRect(xOf(b.from) - 30, track.bottom() + 2, xOf(b.to) - xOf(b.from) + 60, 11),
                   Qt::AlignCenter, b.label);
    }

    // The key below the bar.
    struct Key { QColor colour; const char *text; };
    // The colours repeat those of the fills above and must be changed with them.
    const Key keys[] = {{QColor(0, 128, 0), "Paid shift"},
                        {QColor(128, 255, 128), "Paid break"},
                        {QColor(255, 128, 128), "Unpaid break"},
                        {QColor(255, 255, 128), "Grace minutes"}};
    int x = area.left();
    const int y = track.bottom() + 16;
    for (const Key &k : keys) {
        p.fillRect(QRect(x, y + 1, 10, 9), k.colour);
        p.setPen(Qt::black);
        p.drawRect(QRect(x, y + 1, 10, 9));
        p.drawText(QRect(x + 14, y, 90, 11), Qt::AlignLeft | Qt::AlignVCenter, k.text);
        x += 100;
    }
}
