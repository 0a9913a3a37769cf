#pragma once

// The shift drawn as a bar across the hours of the day: the paid time, the
// breaks, and the grace minutes after the start within which a late
// clocking is still paid from the start.

#include <QList>
#include <QString>
#include <QWidget>

class ShiftTimeline : public QWidget
{
public:
    struct Span
    {
        double from; // hours since midnight
        double to;
        QString label;
        bool paid;
    };

    ShiftTimeline(double firstHour, double lastHour, double start, double finish,
                  double graceMinutes, const QList<Span> &breaks);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_firstHour;
    double m_lastHour;
    double m_start;
    double m_finish;
    double m_grace;
    QList<Span> m_breaks;
};
