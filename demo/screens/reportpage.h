#pragma once

// A printed report as the product's print preview shows it: a white page on
// a dark ground, the company and the report's title at the top, then columns
// of figures in a small print face.

#include <QList>
#include <QStringList>
#include <QWidget>

class ReportPage : public QWidget
{
public:
    ReportPage(const QString &title, const QString &subtitle, const QStringList &headings,
               const QList<QStringList> &rows, const QList<int> &widths,
               const QString &align);

    const QList<QStringList> &rows() const { return m_rows; }

    // Rows printed in bold (group headings and totals).
    void setBoldRows(const QList<int> &rows) { m_boldRows = rows; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    QString m_subtitle;
    QStringList m_headings;
    QList<QStringList> m_rows;
    QList<int> m_widths;
    QString m_align;
    QList<int> m_boldRows;
};
