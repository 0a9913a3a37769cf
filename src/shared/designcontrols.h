#pragma once

// Controls of the imitated product's forms, placed in twips.

#include <QColor>
#include <QRectF>
#include <QString>
#include <QWidget>

class PictureBox;
class QLabel;

// The logo's oval outline, one pixel in the given colour, smoothed.
class OvalShape : public QWidget
{
public:
    OvalShape(const QColor &border, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *) override;

private:
    QColor m_border;
};

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRectF twips,
                  Qt::Alignment alignment);

PictureBox *makePictureBox(QWidget *parent, const char *name, QRectF twips, QColor back, QColor fore);

// The sign that a presenter holds the playback: two bars and the word
// "Paused", white on a dark plate in the top-right corner of the picture,
// made on first use and shown only while shown is true.
void ShowPauseMark(QWidget &picture, bool shown);
