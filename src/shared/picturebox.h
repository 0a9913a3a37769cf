#pragma once

// A picture box of the imitated product: a control placed and sized in twips
// that shows a picture from its top-left corner, keeps what is printed into it
// (retained drawing), and prints text at a print position where each carriage
// return starts a new line at the left edge.
//
// Printed text is kept as runs (text, place, font, colour) and drawn by the
// paint event like any label of the window: smoothed as the desktop smooths
// text, on whole pixels, at the resolution of the screen the box is on. A
// screen picture may come with a double-density twin, used on screens of a
// higher pixel ratio; sizes always follow the single-density picture.

#include "bitmapcheck.h"
#include "captionlayout.h"

#include <QAccessible>
#include <QColor>
#include <QFont>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRectF>
#include <QWidget>

class PictureBox : public QWidget
{
    Q_OBJECT

public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Geometry in twips; the box reports the values it was given.
    double left() const { return m_left; }
    double top() const { return m_top; }
    double width() const { return m_width; }
    double height() const { return m_height; }
    void setLeft(double twips);
    void setTop(double twips);
    void setWidth(double twips);
    void setHeight(double twips);
    void setTwipsGeometry(double left, double top, double width, double height);

    QColor backColor() const { return m_backColor; }
    void setBackColor(const QColor &color);
    QColor foreColor() const { return m_foreColor; }
    void setForeColor(const QColor &color) { m_foreColor = color; }
    bool italic() const { return font().italic(); }
    void setItalic(bool on);

    // The box takes the size of a picture loaded into it.
    void setAutoSize(bool on) { m_autoSize = on; }
    // The rectangle in twips, from the box's outer corner, of a box that
    // took the size of a picture of this size: the picture inside the
    // border. A screen picture's captions are laid out over it.
    static QRectF areaFor(QSize picture);
    // Loads a screen picture from the bytes that passed the bitmap check
    // (readBitmapFile()), the file opened and read once. Fails, leaving the
    // box unchanged, with the check's verdict or the picture reader's refusal.
    // On a screen with a device pixel ratio above 1 the twin named by
    // doubleDensityPath() is drawn instead when it is there, sound and exactly
    // twice the size; otherwise the single-density picture is, quietly.
    BitmapCheck loadPicture(const QString &path);
    void setPicture(const QImage &picture);
    const QImage &picture() const { return m_picture; }
    // What is drawn for the picture: the twin (device pixel ratio 2) or the
    // picture itself.
    const QImage &drawnPicture() const;
    // "SCRN02.BMP" -> "SCRN02@2x.PNG", in the same folder: compressed, as
    // the twin is four times the pixels.
    static QString doubleDensityPath(const QString &path);
    // The twin of the picture at path, when it is there, sound and exactly
    // twice the single-density size; a null image otherwise.
    static QImage readDoubleDensityTwin(const QString &path, QSize single);

    // Retained drawing.
    void clear();
    double currentX() const { return m_currentX; }
    double currentY() const { return m_currentY; }
    void setCurrentX(double twips) { m_currentX = twips; }
    void setCurrentY(double twips) { m_currentY = twips; }
    // Prints at the print position; each carriage return starts a new line at
    // the left. The print ends its row: the position moves to the next line.
    void print(const QString &text);
    QString printedText() const { return m_printed; } // what has been printed since the last clear

    // The one measure of printed text: the same font, metrics and rounding
    // that print() lays the text out with.
    double textWidth(const QString &text) const;
    double textHeight(const QString &text) const;
    // How print() sets a line of the font, in pixels, with the reach of the
    // tallest and deepest of its letters and figures.
    CaptionLineMetrics lineMetrics() const;

    void bringToFront() { raise(); }

    // What assistive technology is told the box is (a plain client area
    // unless set); its name is the widget's accessible name.
    QAccessible::Role accessibleRole() const { return m_accessibleRole; }
    void setAccessibleRole(QAccessible::Role role) { m_accessibleRole = role; }

signals:
    void mouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, double x, double y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    struct PrintedRun
    {
        QPoint baseline; // pixels from the inside's top-left corner
        QString text;
        QFont font;
        QColor color;
        bool operator==(const PrintedRun &) const = default;
    };

    void applyGeometry();
    int linePixels() const;
    // Every box of the design has a single-line border.
    static constexpr int borderWidth() { return 1; }

    double m_left = 0;
    double m_top = 0;
    double m_width = 0;
    double m_height = 0;
    QColor m_backColor = Qt::white;
    QColor m_foreColor = Qt::black;
    bool m_autoSize = false;
    QImage m_picture;
    QImage m_doubleDensity; // null unless the twin is drawn
    QList<PrintedRun> m_runs; // what is printed stays here until clear()
    double m_currentX = 0;
    double m_currentY = 0;
    QString m_printed;
    QAccessible::Role m_accessibleRole = QAccessible::Client;
};
