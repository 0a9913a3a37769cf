/*
 * Builds ready-configured widgets and arranges them on a screen frame. Plain factories return
 * single controls, which a Form lays out in a grid or the caller places itself. Functions that
 * take the frame also record the rectangle they fill as a named region. Tables get their final
 * last-column width only in a separate pass, which has to run after layout, when the viewport
 * widths are known.
 */
#include "kit.h"

#include "classiclook.h"
#include "screenframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

#include <algorithm>

namespace kit {

namespace {

constexpr int FieldHeight = 21;
constexpr int MinLastColumn = 40;

// A column beyond the end of the string, or with a letter other than R or C, is aligned left, so
// an empty string gives a table aligned left throughout.
Qt::Alignment alignmentFor(const QString &align, int column)
{
    const QChar a = column < align.size() ? align.at(column) : QChar('L');
    if (a == QChar('R'))
        return Qt::AlignRight | Qt::AlignVCenter;
    if (a == QChar('C'))
        return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

QGroupBox *group(ScreenFrame &frame, const QString &name, const QString &title,
                 const QRect &rect)
{
    auto *box = frame.place(new QGroupBox(title), rect);
    frame.markRegion(name, rect);
    return box;
}

QLineEdit *edit(const QString &text, int width)
{
    auto *e = new QLineEdit(text);
    e->setFixedHeight(FieldHeight);
    // Setting text leaves the cursor at its end, which would scroll a long text so that its
    // beginning is hidden.
    e->setCursorPosition(0);
    if (width > 0)
        e->setFixedWidth(width);
    return e;
}

QLineEdit *number(const QString &text, int width)
{
    QLineEdit *e = edit(text, width);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QComboBox *combo(const QString &current, int width)
{
    auto *c = new QComboBox;
    c->addItem(current);
    c->setFixedHeight(FieldHeight);
    if (width > 0)
        c->setFixedWidth(width);
    return c;
}

QCheckBox *check(const QString &text, bool checked)
{
    auto *c = new QCheckBox(text);
    c->setChecked(checked);
    return c;
}

QRadioButton *radio(const QString &text, bool checked)
{
    auto *r = new QRadioButton(text);
    r->setAutoExclusive(false); // each screen sets the one that is on
    r->setChecked(checked);
    return r;
}

QLabel *label(const QString &text)
{
    return new QLabel(text);
}

QLabel *note(const QString &text, const QColor &colour, bool bold)
{
    auto *l = new QLabel(text);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    // Without bold the label keeps the font it inherits.
    if (bold)
        l->setFont(classic::font(8.25, true));
    l->setWordWrap(true);
    return l;
}

// Vertical centring is added here, so pass only a horizontal alignment. A width of 0 leaves the
// width to the layout.
QLabel *value(const QString &text, int width, Qt::Alignment align)
{
    auto *l = new QLabel(text);
    l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    l->setLineWidth(1);
    l->setFixedHeight(FieldHeight - 2);
    l->setAlignment(align | Qt::AlignVCenter);
    l->setIndent(3);
    if (width > 0)
        l->setFixedWidth(width);
    return l;
}

QPushButton *button(const QString &text, bool isDefault)
{
    auto *b = new QPushButton(text);
    b->setDefault(isDefault);
    b->setFixedHeight(24);
    return b;
}

QProgressBar *progress(int percent)
{
    auto *bar = new QProgressBar;
    bar->setRange(0, 100);
    bar->setValue(percent);
    bar->setFixedHeight(FieldHeight);
    return bar;
}

QWidget *hbox(const QList<QWidget *> &widgets, int spacing)
{
    auto *holder = new QWidget;
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    for (QWidget *w : widgets)
        layout->addWidget(w);
    // The stretch takes the spare width, so the widgets stay together at the left.
    layout->addStretch(1);
    return holder;
}

// Each pair uses two grid columns: labels in the even ones, fields in the odd ones. A label width
// of 0 leaves the label columns to fit their text.
Form::Form(QWidget *container, int pairs, int labelWidth)
    : m_grid(new QGridLayout(container))
    , m_pairs(pairs)
{
    m_grid->setContentsMargins(10, 14, 10, 8);
    m_grid->setHorizontalSpacing(8);
    m_grid->setVerticalSpacing(5);
    if (labelWidth > 0) {
        for (int p = 0; p < pairs; ++p)
            m_grid->setColumnMinimumWidth(2 * p, labelWidth);
    }
}

// An entry that doesn't fit in the rest of the row starts a new one. With two pairs and the first
// taken, a span of 2 moves to the next row, puts its label in column 0 and its field across
// columns 1 to 3, then closes that row.
Form &Form::add(const QString &label, QWidget *field, int span)
{
    if (m_pair + span > m_pairs)
        newRow();
    m_grid->addWidget(new QLabel(label), m_row, 2 * m_pair, Qt::AlignLeft | Qt::AlignVCenter);
    // A field of fixed width keeps it and stands at the left of its cell;
    // any other field takes the whole cell.
    m_grid->addWidget(field, m_row, 2 * m_pair + 1, 1, 2 * span - 1, Qt::AlignVCenter);
    m_pair += span;
    if (m_pair >= m_pairs)
        newRow();
    return *this;
}

// Covers the label columns too, hence 2 * span grid columns, where a labelled field gets one
// fewer.
Form &Form::add(QWidget *wide, int span)
{
    if (span == 0)
        span = m_pairs;
    if (m_pair + span > m_pairs)
        newRow();
    m_grid->addWidget(wide, m_row, 2 * m_pair, 1, 2 * span);
    m_pair += span;
    if (m_pair >= m_pairs)
        newRow();
    return *this;
}

Form &Form::fill(QWidget *wide)
{
    newRow();
    // The stretch must be set before add(), which fills the row and moves m_row on to the next.
    m_grid->setRowStretch(m_row, 1);
    m_filled = true;
    return add(wide, 0);
}

// Does nothing on an empty row, so calling it after an add() that already closed the row leaves no
// gap.
Form &Form::newRow()
{
    if (m_pair > 0) {
        ++m_row;
        m_pair = 0;
    }
    return *this;
}

// Call this last. After newRow() the current row is empty, so unless fill() has already claimed
// the spare height, the stretch goes below all the content. The field columns then share the spare
// width equally.
void Form::finish()
{
    newRow();
    if (!m_filled)
        m_grid->setRowStretch(m_row, 1);
    for (int p = 0; p < m_pairs; ++p)
        m_grid->setColumnStretch(2 * p + 1, 1);
}

QTableWidget *table(const QStringList &headings, const Rows &rows, const QList<int> &widths,
                    const QString &align, int selectedRow)
{
    auto *t = new QTableWidget(int(rows.size()), int(headings.size()));
    t->setHorizontalHeaderLabels(headings);
    t->verticalHeader()->hide();
    t->verticalHeader()->setMinimumSectionSize(RowHeight);
    t->verticalHeader()->setDefaultSectionSize(RowHeight);
    t->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    t->horizontalHeader()->setHighlightSections(false);
    t->horizontalHeader()->setFixedHeight(20);
    t->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With no scroll bar, the columns have to fit the viewport; settle() sizes the last one for
    // that.
    t->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    t->setWordWrap(false);
    for (int c = 0; c < headings.size(); ++c) {
        if (c < widths.size())
            t->setColumnWidth(c, widths.at(c));
        t->horizontalHeaderItem(c)->setTextAlignment(alignmentFor(align, c));
    }
    for (int r = 0; r < rows.size(); ++r) {
        // Cells beyond the headings are dropped, and a short row leaves its remaining cells
        // without an item.
        for (int c = 0; c < rows.at(r).size() && c < headings.size(); ++c) {
            auto *item = new QTableWidgetItem(rows.at(r).at(c));
            item->setTextAlignment(alignmentFor(align, c));
            t->setItem(r, c, item);
        }
    }
    if (selectedRow >= 0)
        t->selectRow(selectedRow);
    return t;
}

void tint(QTableWidget *table, int row, int column, const QColor &background, const QColor &text)
{
    QTableWidgetItem *item = table->item(row, column);
    // A cell that was given no text has no item yet, and a colour needs one to be stored in.
    if (!item) {
        item = new QTableWidgetItem;
        table->setItem(row, column, item);
    }
    item->setBackground(background);
    item->setForeground(text);
}

void tintRow(QTableWidget *table, int row, const QColor &background, const QColor &text)
{
    for (int c = 0; c < table->columnCount(); ++c)
        tint(table, row, c, background, text);
}

void boldRow(QTableWidget *table, int row)
{
    for (int c = 0; c < table->columnCount(); ++c) {
        // Cells without an item have no text to embolden, so none is created for them.
        if (QTableWidgetItem *item = table->item(row, c))
            item->setFont(classic::font(8.25, true));
    }
}

QListWidget *list(const QStringList &items, int selected)
{
    auto *l = new QListWidget;
    l->addItems(items);
    if (selected >= 0)
        l->setCurrentRow(selected);
    return l;
}

namespace {

// A row 400 pixels wide with three buttons allows (400 - 16) / 3 = 128 each, capped at 120; the
// step is (400 - 120) / 2 = 140, so they start at 0, 140 and 280 and the last ends at the edge. A
// row needs n of at least 1, as it is divided by. In a column n plays no part: buttons take the
// full width, 30 pixels apart.
QRect buttonAt(const QRect &rect, int n, int i)
{
    const bool across = rect.width() > rect.height();
    constexpr int Gap = 8;
    constexpr int Tall = 24;
    constexpr int MaxWide = 120;
    if (across) {
        // Buttons of one width, the first and last at the ends of the row.
        const int w = std::min(MaxWide, (rect.width() - Gap * (n - 1)) / n);
        const int step = n > 1 ? (rect.width() - w) / (n - 1) : 0;
        return QRect(rect.left() + i * step, rect.top() + (rect.height() - Tall) / 2, w, Tall);
    }
    return QRect(rect.left(), rect.top() + i * (Tall + 6), rect.width(), Tall);
}

} // namespace

// A default index outside the labels leaves no button as the default. The region is the whole
// rectangle, not just the buttons' own area.
void buttons(ScreenFrame &frame, const QString &name, const QRect &rect,
             const QStringList &labels, int defaultIndex)
{
    const int n = int(labels.size());
    for (int i = 0; i < n; ++i)
        frame.place(button(labels.at(i), i == defaultIndex), buttonAt(rect, n, i));
    frame.markRegion(name, rect);
}

// Uses the same geometry as buttons(), so it matches only if the rectangle and count are the same.
// Indexes start at 0.
QRect buttonSpan(const QRect &rect, int count, int first, int last)
{
    return buttonAt(rect, count, first).united(buttonAt(rect, count, last));
}

// The mark is the label's object name, such as "sum:hours:3", so it replaces any earlier name and
// a figure can carry only one mark.
QLabel *sumOf(QLabel *figure, const QString &table, int column)
{
    figure->setObjectName(QStringLiteral("sum:%1:%2").arg(table).arg(column));
    return figure;
}

QLabel *countOf(QLabel *figure, const QString &table, int column, const QString &text)
{
    figure->setObjectName(QStringLiteral("count:%1:%2:%3").arg(table).arg(column).arg(text));
    return figure;
}

namespace {

void layOut(ScreenFrame &frame)
{
    // Lets show() run the real layout without a window appearing. The viewports have their sizes
    // only after that, so settle() comes last.
    frame.setAttribute(Qt::WA_DontShowOnScreen);
    frame.show();
    settle(&frame);
}

} // namespace

// The widget must already be a descendant of the frame, or its position can't be mapped.
QRect laidOut(ScreenFrame &frame, const QWidget *widget)
{
    layOut(frame);
    const QRect rect(widget->mapTo(&frame, QPoint(0, 0)), widget->size());
    frame.hide();
    return rect;
}

// The other columns keep their widths: if they take 180 of a 300-pixel viewport, the last gets
// 120. It never gets less than MinLastColumn, even when that runs past the edge.
void settle(QWidget *frame)
{
    for (QTableView *view : frame->findChildren<QTableView *>()) {
        QHeaderView *header = view->horizontalHeader();
        const int last = header->count() - 1;
        int others = 0;
        for (int c = 0; c < last; ++c)
            others += header->sectionSize(c);
        header->resizeSection(last, std::max(MinLastColumn, view->viewport()->width() - others));
    }
}

} // namespace kit
