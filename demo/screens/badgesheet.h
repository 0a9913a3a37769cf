#pragma once

// A page of clocking badges in print preview: for each employee a card with
// the company's name, the employee's name, clock number and team, and the
// badge number as an Interleaved 2 of 5 barcode that the readers scan.

#include <QList>
#include <QWidget>

#include "sampledata.h"

class QPainter;

class BadgeSheet : public QWidget
{
public:
    // The page holds `rowsPerPage` rows of two badges and ends below them,
    // on the grey of the preview.
    explicit BadgeSheet(const QList<sample::Employee> &people, int rowsPerPage = 4);

    // Bar and space widths, in narrow units, of an Interleaved 2 of 5 code
    // for an even number of digits, from the start pattern to the stop
    // pattern; bars and spaces alternate, beginning with a bar.
    static QList<int> interleaved2of5(const QString &digits);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void paintBadge(QPainter &p, const QRect &card, const sample::Employee &e);

    QList<sample::Employee> m_people;
    int m_rowsPerPage;
};
