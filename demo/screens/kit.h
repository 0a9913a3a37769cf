#pragma once

// The building blocks the screens are made of: group boxes, rows of labelled
// fields, tables, lists and rows of buttons, each set up as the product's
// forms had them, so that a screen reads as a short description.

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QWidget;
class ScreenFrame;

namespace kit {

using Rows = QList<QStringList>;

// The height of a table's row, in pixels.
constexpr int RowHeight = 17;

// A captioned group box on the frame, recorded as the region `name`.
QGroupBox *group(ScreenFrame &frame, const QString &name, const QString &title,
                 const QRect &rect);

// Fields and controls, ready to be put in a form or placed on the frame.
QLineEdit *edit(const QString &text, int width = 0);
QLineEdit *number(const QString &text, int width); // right-aligned
QComboBox *combo(const QString &current, int width = 0);
QCheckBox *check(const QString &text, bool checked);
QRadioButton *radio(const QString &text, bool checked);
QLabel *label(const QString &text);
QLabel *note(const QString &text, const QColor &colour = QColor(0, 0, 128), bool bold = false);
// A read-only value in a sunken box.
QLabel *value(const QString &text, int width = 0, Qt::Alignment align = Qt::AlignLeft);
QPushButton *button(const QString &text, bool isDefault = false);
QProgressBar *progress(int percent);
QWidget *hbox(const QList<QWidget *> &widgets, int spacing = 6);

// Labelled fields in a container, in `pairs` label-and-field columns; each
// add() fills the next cell pair, a span covers several.
class Form
{
public:
    explicit Form(QWidget *container, int pairs = 1, int labelWidth = 0);
    Form &add(const QString &label, QWidget *field, int span = 1);
    Form &add(QWidget *wide, int span = 0); // no label; 0 spans the whole row
    // A whole row that takes up the height the other rows leave.
    Form &fill(QWidget *wide);
    Form &newRow();
    // Pushes the rows to the top of the container.
    void finish();

private:
    QGridLayout *m_grid;
    int m_pairs;
    int m_row = 0;
    int m_pair = 0;
    bool m_filled = false;
};

// A grid with column headings; `align` holds one letter per column, L, C or
// R, and `widths` the columns' widths in pixels (the last one stretches).
QTableWidget *table(const QStringList &headings, const Rows &rows, const QList<int> &widths,
                    const QString &align = QString(), int selectedRow = -1);
void tint(QTableWidget *table, int row, int column, const QColor &background,
          const QColor &text = Qt::black);
void tintRow(QTableWidget *table, int row, const QColor &background,
             const QColor &text = Qt::black);
void boldRow(QTableWidget *table, int row);

QListWidget *list(const QStringList &items, int selected = -1);

// Buttons spread evenly along the rectangle (a row when it is wider than it
// is high, a column otherwise); the first is the default unless told.
void buttons(ScreenFrame &frame, const QString &name, const QRect &rect,
             const QStringList &labels, int defaultIndex = 0);
// Where buttons `first` to `last` of `count` spread along the rectangle
// stand, together: for a caption that names some of a row's buttons.
QRect buttonSpan(const QRect &rect, int count, int first, int last);

// Marks a figure as summarising a table of the screen (found by its object
// name): the sum of a column, or the number of rows whose cell in a column
// reads `text` (or starts with it, when it ends in "*"). The screens work
// their figures out from the rows; the test of the screens checks them.
QLabel *sumOf(QLabel *figure, const QString &table, int column);
QLabel *countOf(QLabel *figure, const QString &table, int column, const QString &text);

// Once the frame is shown and laid out: the last column of every table takes
// the width its viewport leaves (the header's own stretching keeps a minimum
// that would push it past the edge).
void settle(QWidget *frame);

// Where a widget stands on the frame once laid out as its picture is, in the
// frame's pixels, for marking a part that a caption names. The frame is laid
// out offscreen and hidden again, so the screen can go on being built.
QRect laidOut(ScreenFrame &frame, const QWidget *widget);

} // namespace kit
