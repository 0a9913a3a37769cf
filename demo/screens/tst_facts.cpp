// Facts that cross screens: read off the built screens as a viewer reads
// the pictures (a table's cells, a field beside its label, a report's
// lines), never from the sample data behind them, so that a screen which
// carries a figure of its own is caught where it disagrees with another.

#include "classiclook.h"
#include "reportpage.h"
#include "screenframe.h"
#include "screens.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QRegularExpression>
#include <QTableWidget>
#include <QTest>

#include <functional>
#include <map>
#include <memory>

namespace {

// One screen, built as its picture is, with ways to read it.
class Screen
{
public:
    // Looks the option up in screenTable() and runs its build function on a new ScreenFrame. The
    // widgets exist from then on, and nothing in this class shows them.
    explicit Screen(int option)
    {
        for (const ScreenDef &def : screenTable()) {
            if (def.option == option) {
                m_frame = std::make_unique<ScreenFrame>(def.title, def.subtitle);
                def.build(*m_frame);
            }
        }
        // The option must be in the table, since the readers below use m_frame without testing it.
        Q_ASSERT(m_frame);
    }

    // The table whose column headings include all of these.
    const QTableWidget *table(const QStringList &headings) const
    {
        // findChildren searches at every depth, so a table inside a group box is found too. The
        // first one that has all the headings wins, so callers name enough headings to single
        // theirs out.
        for (const QTableWidget *t : m_frame->findChildren<QTableWidget *>()) {
            if (std::all_of(headings.cbegin(), headings.cend(), [&](const QString &h) { return column(t, h) >= 0; }))
                return t;
        }
        return nullptr;
    }

    // Headings must match exactly, case and punctuation included. Gives -1 when none does.
    static int column(const QTableWidget *t, const QString &heading)
    {
        for (int c = 0; c < t->columnCount(); ++c) {
            // A column whose heading was never set has a null header item.
            if (t->horizontalHeaderItem(c) && t->horizontalHeaderItem(c)->text() == heading)
                return c;
        }
        return -1;
    }

    // An unknown heading, a row of -1 and a cell without an item all read as empty text. The
    // checks lean on this: an employee missing from a table shows up as a figure against nothing,
    // without a test at each call.
    static QString cell(const QTableWidget *t, int row, const QString &heading)
    {
        const int c = column(t, heading);
        return c >= 0 && t->item(row, c) ? t->item(row, c)->text() : QString();
    }

    // Rows keyed by the text in one column.
    static std::map<QString, int> rowsBy(const QTableWidget *t, const QString &heading)
    {
        // When two rows hold the same key the later one stays, and rows with nothing in that
        // column share the empty key.
        std::map<QString, int> rows;
        for (int r = 0; r < t->rowCount(); ++r)
            rows[cell(t, r, heading)] = r;
        return rows;
    }

    // The row keyed so, or -1 (whose cells read empty) when it is not shown.
    static int rowIn(const std::map<QString, int> &rows, const QString &key)
    {
        // Searched with find, because operator[] would add the missing key and give it row 0, a
        // real row.
        const auto it = rows.find(key);
        return it == rows.end() ? -1 : it->second;
    }

    // What stands beside a form's label: the field's text, or the texts of
    // the row of fields it holds.
    QString field(const QString &label) const
    {
        // The label must match whole, colon included. One that is not in a grid, or has no widget
        // to its right, is passed over and the search goes on to the next label with that text.
        for (const QLabel *l : m_frame->findChildren<QLabel *>()) {
            if (l->text() != label || !l->parentWidget())
                continue;
            // A parent without a layout gives null here as well, so labels in other kinds of
            // layout fall out at the next test.
            auto *grid = qobject_cast<QGridLayout *>(l->parentWidget()->layout());
            if (!grid)
                continue;
            // The label's place in the grid is turned back into a row and column: a label at row
            // 2, column 0 reads whatever stands at row 2, column 1.
            const int index = grid->indexOf(l);
            int row, col, rowSpan, colSpan;
            grid->getItemPosition(index, &row, &col, &rowSpan, &colSpan);
            if (QLayoutItem *next = grid->itemAtPosition(row, col + 1); next && next->widget())
                return textOf(next->widget());
        }
        return QString();
    }

    // Simple controls give their own text. Anything else is taken for a container, whose
    // children's texts are joined with single spaces in child order, which need not be the order
    // on the picture.
    static QString textOf(const QWidget *w)
    {
        if (auto *e = qobject_cast<const QLineEdit *>(w))
            return e->text();
        // Tested before the children are walked, so that a combo box reads as its current choice
        // and not as the parts it is made of.
        if (auto *c = qobject_cast<const QComboBox *>(w))
            return c->currentText();
        if (auto *l = qobject_cast<const QLabel *>(w))
            return l->text();
        if (auto *b = qobject_cast<const QAbstractButton *>(w))
            return b->text();
        QStringList parts;
        // Direct children only: the recursion goes deeper by itself, and a full search here would
        // gather nested texts more than once.
        for (const QWidget *child : w->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            parts.append(textOf(child));
        return parts.join(QLatin1Char(' '));
    }

    // Gives the first title with that start. An empty start fits every title, which is how the
    // weekday check gets a screen's first group box.
    QString groupTitle(const QString &start) const
    {
        for (const QGroupBox *g : m_frame->findChildren<QGroupBox *>()) {
            if (g->title().startsWith(start))
                return g->title();
        }
        return QString();
    }

    // The items of all lists on the screen run together, so a caller cannot tell which list one
    // came from.
    QStringList listItems() const
    {
        QStringList items;
        for (const QListWidget *l : m_frame->findChildren<QListWidget *>()) {
            for (int i = 0; i < l->count(); ++i)
                items.append(l->item(i)->text());
        }
        return items;
    }

    QStringList labels() const
    {
        QStringList texts;
        for (const QLabel *l : m_frame->findChildren<QLabel *>())
            texts.append(l->text());
        return texts;
    }

    // The print preview; it carries no meta-object of its own to be found by.
    const ReportPage *report() const
    {
        // dynamic_cast needs no Q_OBJECT in the class, so each widget is tried in turn until one
        // proves to be the page.
        for (const QWidget *w : m_frame->findChildren<QWidget *>()) {
            if (auto *page = dynamic_cast<const ReportPage *>(w))
                return page;
        }
        return nullptr;
    }

    QList<QTableWidget *> tables() const { return m_frame->findChildren<QTableWidget *>(); }

    // The whole row of controls a label stands in.
    QString rowAround(const QString &label) const
    {
        // Reads the label's parent whole, the label included, so that a sentence broken up by
        // input fields comes back as one text. The lateness rule is read this way.
        for (const QLabel *l : m_frame->findChildren<QLabel *>()) {
            if (l->text() == label && l->parentWidget())
                return textOf(l->parentWidget());
        }
        return QString();
    }

private:
    // Owns the frame and, through it, the widgets on it. Pointers handed out by table(), tables()
    // and report() last only as long as this Screen.
    std::unique_ptr<ScreenFrame> m_frame;
};

// Fixed, so that thousands commas, decimal points and day names read the same whatever the
// machine's own locale is.
const QLocale English(QLocale::English);
// The day the screens are meant to show, a Thursday. dayMonth() supplies the same year, so the two
// must be changed together.
const QDate Today(2001, 3, 22);

double number(const QString &text)
{
    return text.trimmed().isEmpty() ? 0.0 : English.toDouble(text.trimmed());
}

// Takes a date without its year: "22/03" is read as 22/03/2001. Other text gives an invalid date,
// and the report checks use that to tell dated lines from headings and footers.
QDate dayMonth(const QString &text)
{
    return QDate::fromString(text + QStringLiteral("/2001"), QStringLiteral("dd/MM/yyyy"));
}

QDate fullDate(const QString &text)
{
    // Day and month need two digits each. Text in another form gives an invalid date.
    return QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
}

// A fact holds when the check finds nothing wrong; what it finds is listed.
using Check = std::function<QStringList(const std::function<const Screen &(int)> &)>;

// One row of the test. The check is handed a function that gives the screen for an option number,
// so it names the screens it needs and does not care when they are built.
struct Fact
{
    // Becomes the name of the data row, and so what the test output shows for this fact.
    const char *name;
    Check check;
};

QString mismatch(const QString &what, const QString &here, const QString &there)
{
    // All three texts go in with one arg call, so a percent sign and digit inside a cell's text is
    // not taken for a place marker. A period of 12 against 13 reads "period: 12 against 13".
    return QStringLiteral("%1: %2 against %3").arg(what, here, there);
}

// The first number in a text.
QString firstNumber(const QString &text)
{
    // The result stays text, so callers that compare it with == see "7" and "07" as different. It
    // is empty when the text has no digit.
    static const QRegularExpression n(QStringLiteral("[0-9][0-9,]*(\\.[0-9]+)?"));
    return n.match(text).captured();
}

// Built on the first call and the same list ever after, so the index that crossScreen_data()
// stores still points at the same fact in crossScreen().
const QList<Fact> &facts()
{
    static const QList<Fact> all{
        {"employee figures on Calculate agree with Update Orlimo Plus",
         [](const auto &screen) {
             QStringList wrong;
             const QTableWidget *calc = screen(5).table({"Clock No", "Basic", "OT 1.5", "OT 2.0", "Bonus"});
             // Payroll is asked for only to pick out the right table; no cell of that column is
             // read.
             const QTableWidget *sent = screen(7).table({"Clock No", "Payroll", "Basic", "OT 1.5", "OT 2.0", "Bonus"});
             const auto sentRows = Screen::rowsBy(sent, "Clock No");
             for (int r = 0; r < calc->rowCount(); ++r) {
                 const QString who = Screen::cell(calc, r, "Clock No");
                 // Figures are compared as text, so 7.5 against 7.50 is a mismatch even though the
                 // amounts are equal.
                 for (const char *h : {"Basic", "OT 1.5", "OT 2.0", "Bonus"}) {
                     const QString a = Screen::cell(calc, r, h);
                     // Somebody who is calculated but not sent gets row -1 and reads empty, so
                     // each figure they have is listed.
                     const QString b = Screen::cell(sent, Screen::rowIn(sentRows, who), h);
                     if (a != b)
                         wrong.append(mismatch(who + QLatin1Char(' ') + h, a, b));
                 }
             }
             return wrong;
         }},
        {"overtime on Report Generator agrees with Update Orlimo Plus",
         [](const auto &screen) {
             QStringList wrong;
             const QTableWidget *found = screen(11).table({"Clock No", "OT 1.5", "OT 2.0", "Total"});
             const QTableWidget *sent = screen(7).table({"Clock No", "Payroll", "OT 1.5", "OT 2.0"});
             const auto sentRows = Screen::rowsBy(sent, "Clock No");
             // This walk covers only those the report found. Someone with overtime whom it left
             // out is caught by the head count further down.
             for (int r = 0; r < found->rowCount(); ++r) {
                 const QString who = Screen::cell(found, r, "Clock No");
                 for (const char *h : {"OT 1.5", "OT 2.0"}) {
                     if (Screen::cell(found, r, h) != Screen::cell(sent, Screen::rowIn(sentRows, who), h))
                         wrong.append(mismatch(who + QLatin1Char(' ') + h, Screen::cell(found, r, h),
                                               Screen::cell(sent, Screen::rowIn(sentRows, who), h)));
                 }
             }
             // Everyone with overtime is found (the office works none).
             int expected = 0;
             // The comparison is worked out after the sum and adds 1 or 0: 1.50 with a blank
             // beside it gives 1.5 > 0 and counts one employee, two blanks count none.
             for (int r = 0; r < sent->rowCount(); ++r)
                 expected += number(Screen::cell(sent, r, "OT 1.5")) + number(Screen::cell(sent, r, "OT 2.0")) > 0;
             if (found->rowCount() != expected)
                 wrong.append(mismatch("employees with overtime", QString::number(found->rowCount()),
                                       QString::number(expected)));
             return wrong;
         }},
        {"the worked example on Overtime Periods is the employee's week as sent to payroll",
         [](const auto &screen) {
             QStringList wrong;
             // The first group is the employee's name, the second the week number. Both are looked
             // up on the payroll screen.
             static const QRegularExpression title(QStringLiteral("Worked Example - (.+), Week (\\d+)"));
             const auto m = title.match(screen(17).groupTitle("Worked Example"));
             if (!m.hasMatch())
                 return QStringList{"no worked example"};
             // The space after the number keeps week 1 from matching a period that starts with 12.
             if (!screen(7).field("Period:").startsWith(m.captured(2) + QLatin1Char(' ')))
                 wrong.append(mismatch("week", m.captured(2), screen(7).field("Period:")));
             const QTableWidget *week = screen(17).table({"Day", "Worked", "Basic", "OT 1.5", "OT 2.0"});
             const QTableWidget *sent = screen(7).table({"Clock No", "Name", "Payroll", "Basic"});
             // Keyed by name because the title gives no clock number, so names in the payroll
             // table have to be unique for this to find the right row.
             const auto byName = Screen::rowsBy(sent, "Name");
             // Counted first because at() throws on a key that is not there.
             const int row = byName.count(m.captured(1)) ? byName.at(m.captured(1)) : -1;
             if (row < 0)
                 return QStringList{m.captured(1) + " is not sent to payroll"};
             // The last row of the worked week holds its totals, and those are what payroll was
             // sent.
             const int total = week->rowCount() - 1;
             for (const char *h : {"Basic", "OT 1.5", "OT 2.0"}) {
                 if (Screen::cell(week, total, h) != Screen::cell(sent, row, h))
                     wrong.append(mismatch(h, Screen::cell(week, total, h), Screen::cell(sent, row, h)));
             }
             return wrong;
         }},
        {"the same week is calculated, sent to payroll and closed",
         [](const auto &screen) {
             QStringList wrong;
             // Taken whole, where the other three are cut down to their first number, so this
             // field must hold the bare period number and nothing else.
             const QString calculated = screen(5).field("Period:");
             const QString sent = firstNumber(screen(7).field("Period:"));
             const QString closing = firstNumber(screen(8).field("Closing:"));
             // Read by position: first row, fourth column of the criteria. Moving that criterion
             // to another row, or the columns about, breaks the check.
             const QString generated = firstNumber(screen(11).table({"And/Or", "Field", "Value"})->item(0, 3)->text());
             for (const QString &other : {sent, closing, generated}) {
                 if (other != calculated)
                     wrong.append(mismatch("period", calculated, other));
             }
             return wrong;
         }},
        {"a period is not closed before it ends",
         [](const auto &screen) {
             QStringList wrong;
             // The first group is the start of the range, the second its end.
             static const QRegularExpression range(QStringLiteral("(\\d\\d/\\d\\d/\\d{4}) - (\\d\\d/\\d\\d/\\d{4})"));
             const auto closing = range.match(screen(8).field("Closing:"));
             // The status in the seventh row, read by position, so a step added above it shifts
             // what is tested here.
             const bool ready = screen(8).table({"Step", "Task", "Status"})->item(6, 2)->text() == "Ready";
             // A period must be over before it can be ready: with today 22/03/2001 an end of
             // 21/03/2001 passes and one of 22/03/2001 does not. A field without a readable range
             // is listed as well, whatever the status.
             if (!closing.hasMatch() || (ready && fullDate(closing.captured(2)) >= Today))
                 wrong.append(mismatch("ready to close", screen(8).field("Closing:"), "today " + Today.toString()));
             const QTableWidget *history = screen(8).table({"Period", "To", "Closed On"});
             for (int r = 0; r < history->rowCount(); ++r) {
                 const QDate to = fullDate(Screen::cell(history, r, "To"));
                 const QDate closed = fullDate(Screen::cell(history, r, "Closed On"));
                 // The closing date has to come after the last day of the period, not on it, and
                 // may be today at the latest.
                 if (closed <= to || closed > Today)
                     wrong.append(mismatch("period " + Screen::cell(history, r, "Period") + " closed",
                                           closed.toString(), to.toString()));
             }
             return wrong;
         }},
        {"the current period is the one under way today",
         [](const auto &screen) {
             QStringList wrong;
             // The period on Edit Clock Events is the yardstick that the other three are held
             // against.
             const QString edit = firstNumber(screen(4).field("Period:"));
             const QString report = firstNumber(screen(10).field("Period:"));
             const QString bonus = firstNumber(screen(18).groupTitle("Bonus Status"));
             const QString settings = firstNumber(screen(22).field("Current period:"));
             for (const QString &other : {report, bonus, settings}) {
                 if (other != edit)
                     wrong.append(mismatch("current period", edit, other));
             }
             // dayOfWeek() runs from 1 for Monday to 7 for Sunday. Thursday the 22nd gives 4, so 1
             // - 4 goes back three days and "19/03" must appear in the field.
             if (!screen(4).field("Period:").contains(Today.addDays(1 - Today.dayOfWeek()).toString("dd/MM")))
                 wrong.append(mismatch("period start", screen(4).field("Period:"), "this Monday"));
             return wrong;
         }},
        {"today's late clockings on the log are on the late arrivals report",
         [](const auto &screen) {
             QStringList wrong;
             const QTableWidget *log = screen(3).table({"Time", "Clock No", "Event", "Status"});
             QStringList logged;
             for (int r = 0; r < log->rowCount(); ++r) {
                 const QString status = Screen::cell(log, r, "Status");
                 // Each late clocking becomes the clock number and the minutes in its status, the
                 // same form the report's lines are put into below.
                 if (status.startsWith("Late"))
                     logged.append(Screen::cell(log, r, "Clock No") + ' ' + firstNumber(status));
             }
             QStringList reported;
             for (const QStringList &line : screen(10).report()->rows()) {
                 // Headings and footers give an invalid date here, which is never today. In a
                 // dated line, cell 1 is the clock number and cell 5 the minutes late.
                 if (dayMonth(line.at(0)) == Today)
                     reported.append(line.at(1) + ' ' + line.at(5));
             }
             // The two screens may list the same arrivals in a different order. Sorting drops that
             // difference but keeps repeats, so someone late twice must appear twice on both.
             logged.sort();
             reported.sort();
             if (logged != reported)
                 wrong.append(mismatch("late today", logged.join(", "), reported.join(", ")));
             // The summary beside the log must give the number of late rows in it.
             if (firstNumber(screen(3).field("Arrived late:")) != QString::number(logged.size()))
                 wrong.append(mismatch("arrived late", screen(3).field("Arrived late:"), QString::number(logged.size())));
             return wrong;
         }},
        {"every late arrival is an exception, and one over the grace loses the bonus",
         [](const auto &screen) {
             QStringList wrong;
             const QStringList exceptions = screen(4).listItems();
             const QTableWidget *status = screen(18).table({"Clock No", "Status", "Reason"});
             const auto statusRows = Screen::rowsBy(status, "Clock No");
             // The bonus rule as the bonus screen states it.
             static const QRegularExpression rule(QStringLiteral("At most (\\d+) late arrival of up to (\\d+)"));
             // Both limits are read off the screen, so a changed rule is followed here without
             // touching this check.
             const auto stated = rule.match(screen(18).rowAround("late arrival of up to"));
             if (!stated.hasMatch())
                 return QStringList{"no lateness rule: " + screen(18).rowAround("late arrival of up to")};
             const int allowed = stated.captured(1).toInt();
             const int grace = stated.captured(2).toInt();
             // Late arrivals for each clock number so far, in the order the report lists them.
             std::map<QString, int> lateCount;
             for (const QStringList &line : screen(10).report()->rows()) {
                 if (!dayMonth(line.at(0)).isValid())
                     continue;
                 // Two spaces stand between date and clock number, as in the exceptions list.
                 // Together with the minutes at the end they identify the entry; what lies between
                 // is not compared.
                 const QString expected = QStringLiteral("%1  %2").arg(line.at(0), line.at(1));
                 const QString minutes = QStringLiteral("late %1 minutes").arg(line.at(5));
                 const bool listed = std::any_of(exceptions.cbegin(), exceptions.cend(), [&](const QString &x) {
                     return x.startsWith(expected) && x.endsWith(minutes);
                 });
                 if (!listed)
                     wrong.append(expected + " " + minutes + " is not among the exceptions");
                 // Counted before the rule is applied, so this arrival is included. If one is
                 // allowed, the first makes 1 > 1, which is false, and the second makes 2 > 1,
                 // which loses the bonus.
                 ++lateCount[line.at(1)];
                 const QString shown = Screen::cell(status, Screen::rowIn(statusRows, line.at(1)), "Status");
                 // Either limit is enough: too many minutes once, or too many arrivals however
                 // short.
                 const bool loses = line.at(5).toInt() > grace || lateCount[line.at(1)] > allowed;
                 if (loses && shown != "Lost")
                     wrong.append(mismatch(line.at(1) + " late " + line.at(5), shown, "Lost"));
                 // A late arrival within the rule may show any status but a plain Qualifies, since
                 // the bonus may already be lost for another reason.
                 if (!loses && shown == "Qualifies")
                     wrong.append(mismatch(line.at(1) + " late " + line.at(5), shown, "At risk"));
             }
             return wrong;
         }},
        {"the absence screen's days are the absence calculated and the bonus lost",
         [](const auto &screen) {
             QStringList wrong;
             // The field starts with the clock number, and its first five characters are used as
             // the key into the Calculate table.
             const QString who = screen(6).field("Employee:").left(5);
             const double perDay = number(screen(6).field("Hours per day:"));
             static const QRegularExpression range(QStringLiteral("(\\d\\d/\\d\\d/\\d{4}) - (\\d\\d/\\d\\d/\\d{4})"));
             // The week sent to payroll, not the one today falls in, because that is the week the
             // Calculate figures are for.
             const auto week = range.match(screen(7).field("Period:"));
             const QDate from = fullDate(week.captured(1));
             const QDate to = fullDate(week.captured(2));
             const QTableWidget *history = screen(6).table({"From", "To", "Code", "Days"});
             double days = 0;
             bool sick = false;
             for (int r = 0; r < history->rowCount(); ++r) {
                 const QDate a = fullDate(Screen::cell(history, r, "From"));
                 // A row belongs to the week by its From date, with both ends of the week
                 // included, and brings in its whole Days figure.
                 if (a >= from && a <= to) {
                     days += number(Screen::cell(history, r, "Days"));
                     // Codes that start with S count as sickness, and one such row in the week is
                     // enough to lose the bonus.
                     sick = sick || Screen::cell(history, r, "Code").startsWith('S');
                 }
             }
             const QTableWidget *calc = screen(5).table({"Clock No", "Absence", "Bonus"});
             const int row = Screen::rowIn(Screen::rowsBy(calc, "Clock No"), who);
             // Two days at 7.50 hours, say, must show as 15.00. The margin is half a hundredth, so
             // rounding in the sum does not count as a difference between figures of two decimals.
             if (qAbs(number(Screen::cell(calc, row, "Absence")) - days * perDay) > 0.005)
                 wrong.append(mismatch(who + " absence", Screen::cell(calc, row, "Absence"),
                                       QString::number(days * perDay, 'f', 2)));
             // A blank bonus reads as 0 and so passes as lost.
             if (sick && number(Screen::cell(calc, row, "Bonus")) != 0)
                 wrong.append(who + " was sick and keeps the bonus");
             return wrong;
         }},
        {"contract hours are five of the shift's paid days",
         [](const auto &screen) {
             QStringList wrong;
             // Paid hours in a day for each shift code, as Shift Details gives them.
             std::map<QString, double> paid;
             for (const QStringList &line : screen(13).report()->rows()) {
                 // Break lines also carry the shift's code in cell 0, but have their Paid entry in
                 // cell 5. Only a cell that starts with a digit is taken, so they do not overwrite
                 // the shift's hours.
                 if (line.size() > 5 && !line.at(5).isEmpty() && line.at(5).at(0).isDigit())
                     paid[line.at(0)] = number(line.at(5));
             }
             const QTableWidget *team = screen(2).table({"Team Member", "Shift", "Starts", "Contract Hrs"});
             for (int r = 0; r < team->rowCount(); ++r) {
                 const QString shift = Screen::cell(team, r, "Shift");
                 // The shift is looked for first, so one that the report lacks is listed and never
                 // reaches the lookup, which would add it with 0 hours. A paid day of 7.5 hours
                 // calls for a contract of 37.5.
                 if (!paid.count(shift) || qAbs(number(Screen::cell(team, r, "Contract Hrs")) - 5 * paid[shift]) > 0.005)
                     wrong.append(mismatch(Screen::cell(team, r, "Clock No") + " contract",
                                           Screen::cell(team, r, "Contract Hrs"), shift));
             }
             const QString details = screen(2).field("Contract Hrs:");
             // The first word of the pattern is the shift code. A code the report lacks reads as 0
             // hours here, so any contract above that is listed.
             if (qAbs(number(details) - 5 * paid[screen(2).field("Shift Pattern:").section(' ', 0, 0)]) > 0.005)
                 wrong.append(mismatch("employee's contract", details, screen(2).field("Shift Pattern:")));
             // The shift code is the last word but one of the team's text. Both sides are
             // multiplied by five, so the hours of one day are really compared, to within a
             // thousandth.
             if (qAbs(number(screen(6).field("Hours per day:")) * 5
                      - 5 * paid[screen(6).field("Team:").section(' ', -2, -2)]) > 0.005)
                 wrong.append(mismatch("absence hours a day", screen(6).field("Hours per day:"), screen(6).field("Team:")));
             return wrong;
         }},
        {"the early shift reads the same on every screen",
         [](const auto &screen) {
             QStringList wrong;
             // The shift's own details are the yardstick. The other screens' times are brought to
             // this form, start and finish with a spaced hyphen between.
             const QString times = screen(16).field("Starts:") + " - " + screen(16).field("Finishes:");
             QStringList seen;
             for (const QStringList &line : screen(13).report()->rows()) {
                 if (line.at(0) == "EARLY" && line.at(1) == "Early shift")
                     seen.append(line.at(2) + " - " + line.at(3));
             }
             // Everything after the first double space, which parts the code from the times in the
             // pattern.
             seen.append(screen(2).field("Shift Pattern:").section("  ", 1));
             const QTableWidget *key = screen(15).table({"Code", "Shift", "Times"});
             // The plan's key has the short code E where the report has EARLY. Without such a row
             // the text is empty and is listed as a mismatch.
             seen.append(Screen::cell(key, Screen::rowIn(Screen::rowsBy(key, "Code"), "E"), "Times"));
             for (const QString &s : seen) {
                 if (s != times)
                     wrong.append(mismatch("EARLY", s, times));
             }
             QStringList reportBreaks;
             for (const QStringList &line : screen(13).report()->rows()) {
                 // The breaks are the EARLY lines with a time in cell 2, leaving out the line of
                 // the shift itself. Cells 1 to 6 are name, from, to, minutes, paid and clocked.
                 if (line.at(0) == "EARLY" && line.at(2).contains(':') && line.at(1) != "Early shift")
                     reportBreaks.append(line.mid(1, 6).join(' '));
             }
             QStringList detailBreaks;
             const QTableWidget *breaks = screen(16).table({"Break", "From", "To", "Mins", "Paid", "Clocked"});
             for (int r = 0; r < breaks->rowCount(); ++r) {
                 QStringList cells;
                 // The headings are named in the order of the report's cells, because both sides
                 // are joined into one text and compared as such.
                 for (const char *h : {"Break", "From", "To", "Mins", "Paid", "Clocked"})
                     cells.append(Screen::cell(breaks, r, h));
                 detailBreaks.append(cells.join(' '));
             }
             // The lists are compared in order, so the same breaks listed in another order count
             // as a difference.
             if (reportBreaks != detailBreaks)
                 wrong.append(mismatch("EARLY breaks", reportBreaks.join("; "), detailBreaks.join("; ")));
             return wrong;
         }},
        {"the head count is the same everywhere",
         [](const auto &screen) {
             QStringList wrong;
             // value(0) gives empty text when no label fits, where at(0) would not allow it.
             const QString staff = firstNumber(screen(2).labels().filter(QRegularExpression("employees in")).value(0));
             // The second figure comes from a label of the form "25 of 26 employees calculated":
             // the part after " of " is kept, so the total is compared and not the number done.
             const QStringList others{
                 screen(7).field("Employees to transfer:"),
                 firstNumber(screen(5).labels().filter(QRegularExpression("employees calculated")).value(0).section(" of ", 1)),
             };
             for (const QString &other : others) {
                 // Taking the first number again changes nothing for the one already cut down; it
                 // is there for the transfer field, which is passed in whole.
                 if (firstNumber(other) != staff)
                     wrong.append(mismatch("head count", staff, other));
             }
             return wrong;
         }},
        {"cover counts the plan beside it",
         [](const auto &screen) {
             QStringList wrong;
             const QTableWidget *plan = screen(15).table({"Clock No", "Name"});
             const QTableWidget *cover = screen(15).table({"Shift", "Needed", "Planned", "Cover"});
             // Number of people on each shift letter, from the third column of the plan, the first
             // after clock number and name.
             std::map<QString, int> monday;
             for (int r = 0; r < plan->rowCount(); ++r)
                 ++monday[plan->item(r, 2)->text()];
             for (int r = 0; r < cover->rowCount(); ++r) {
                 // The plan uses one letter where the cover table spells the shift out, so no two
                 // shifts there may start with the same letter. A letter nobody has counts as 0,
                 // which is right for a shift with none planned.
                 const QString shift = Screen::cell(cover, r, "Shift").left(1);
                 if (Screen::cell(cover, r, "Planned").toInt() != monday[shift])
                     wrong.append(mismatch(Screen::cell(cover, r, "Shift"), Screen::cell(cover, r, "Planned"),
                                           QString::number(monday[shift])));
             }
             return wrong;
         }},
        {"footer counts equal their rows",
         [](const auto &screen) {
             QStringList wrong;
             // Late Arrivals: the rows with a date, and their minutes.
             int arrivals = 0;
             int minutes = 0;
             QString footer;
             // One pass gathers both sides: dated lines are counted and summed, and the footer is
             // known by its wording.
             for (const QStringList &line : screen(10).report()->rows()) {
                 if (dayMonth(line.at(0)).isValid()) {
                     ++arrivals;
                     minutes += line.at(5).toInt();
                 }
                 if (line.at(2).contains("late arrivals"))
                     footer = line.at(2);
             }
             // The whole sentence is compared, so arrivals of 4, 7 and 10 minutes must read "3
             // late arrivals, 21 minutes in all".
             if (footer != QStringLiteral("%1 late arrivals, %2 minutes in all").arg(arrivals).arg(minutes))
                 wrong.append(mismatch("late arrivals footer", footer, QString::number(arrivals)));
             // Shift Details: the shifts and those with unpaid breaks.
             int shifts = 0;
             int unpaid = 0;
             for (const QStringList &line : screen(13).report()->rows()) {
                 // A shift's line has a time in cell 2 and a cell 6 that ends in "min". A break's
                 // line has its Clocked entry in that cell and so is not counted as a shift.
                 if (line.size() > 7 && line.at(2).contains(':') && line.at(6).endsWith("min")) {
                     ++shifts;
                     unpaid += line.at(4).contains("unp") ? 1 : 0;
                 }
                 // The same variable still holds the late arrivals sentence. If no line fits here
                 // that sentence stays, and the comparison below fails as it should.
                 if (line.at(1).contains("with unpaid breaks"))
                     footer = line.at(1);
             }
             if (footer != QStringLiteral("%1 shifts, %2 with unpaid breaks").arg(shifts).arg(unpaid))
                 wrong.append(mismatch("shift footer", footer, QString::number(unpaid)));
             // Edit Clock Events: the clockings and those entered by hand.
             const QTableWidget *events = screen(4).table({"Date", "Time", "Event", "Source"});
             int clockings = 0;
             int byHand = 0;
             for (int r = 0; r < events->rowCount(); ++r) {
                 const QString event = Screen::cell(events, r, "Event");
                 // Rows with no event and rows only planned are not clockings and count towards
                 // neither figure.
                 if (event.isEmpty() || event == "Planned")
                     continue;
                 ++clockings;
                 // Any source other than Terminal adds 1, a blank one included.
                 byHand += Screen::cell(events, r, "Source") != "Terminal";
             }
             const QString counted = QStringLiteral("%1 events, %2 entered by hand").arg(clockings).arg(byHand);
             // Must equal a whole label, not a part of one.
             if (!screen(4).labels().contains(counted))
                 wrong.append(counted + " is not shown");
             return wrong;
         }},
        {"every date falls on the weekday shown beside it",
         [](const auto &screen) {
             QStringList wrong;
             // The day may be short or written out, with or without a comma: "Thu 22/03" and
             // "Thursday, 22/03/2001" both fit, and the first group is "Thu" either way. The third
             // group is there only when a year is given.
             static const QRegularExpression dated(
                 QStringLiteral("\\b(Mon|Tue|Wed|Thu|Fri|Sat|Sun)\\w*,? (\\d\\d/\\d\\d(/\\d{4})?)"));
             // Checks every dated day in a text, not just the first, and names the screen by its
             // option number.
             const auto checkText = [&](int option, const QString &text) {
                 for (auto it = dated.globalMatch(text); it.hasNext();) {
                     const auto m = it.next();
                     const QDate d = m.captured(3).isEmpty() ? dayMonth(m.captured(2)) : fullDate(m.captured(2));
                     // 22/03/2001 gives "Thu", so "Wed 22/03" would be listed. An impossible date
                     // such as 31/02 gives empty text, which matches no day and is listed too.
                     if (English.toString(d, "ddd") != m.captured(1))
                         wrong.append(QStringLiteral("option %1: %2").arg(option).arg(m.captured()));
                 }
             };
             // Goes through the whole screen table, so a screen added there is checked without a
             // change here.
             for (const ScreenDef &def : screenTable()) {
                 const Screen &s = screen(def.option);
                 for (const QTableWidget *t : s.tables()) {
                     for (int r = 0; r < t->rowCount(); ++r) {
                         QStringList cells;
                         for (int c = 0; c < t->columnCount(); ++c)
                             cells.append(t->item(r, c) ? t->item(r, c)->text() : QString());
                         // A date in one column and its day in the next.
                         for (int c = 0; c + 1 < cells.size(); ++c)
                             checkText(def.option, cells.at(c + 1) + ' ' + cells.at(c));
                         // The joined row finds a day and date within one cell as well as a day in
                         // one column with its date in the next. A wrong date can be listed more
                         // than once, as the passes overlap.
                         checkText(def.option, cells.join(' '));
                     }
                 }
                 for (const QString &text : s.labels() + s.listItems())
                     checkText(def.option, text);
                 // Of the group titles only the screen's first is looked at.
                 checkText(def.option, s.groupTitle(""));
             }
             return wrong;
         }},
        {"nothing that happened is dated after today",
         [](const auto &screen) {
             QStringList wrong;
             const QTableWidget *events = screen(4).table({"Date", "Time", "Event"});
             for (int r = 0; r < events->rowCount(); ++r) {
                 const QString event = Screen::cell(events, r, "Event");
                 // Planned rows may lie ahead; only what was clocked has to be past or today.
                 if (!event.isEmpty() && event != "Planned" && fullDate(Screen::cell(events, r, "Date")) > Today)
                     wrong.append("clocking on " + Screen::cell(events, r, "Date"));
             }
             for (const QStringList &line : screen(10).report()->rows()) {
                 if (dayMonth(line.at(0)).isValid() && dayMonth(line.at(0)) > Today)
                     wrong.append("late arrival on " + line.at(0));
             }
             const QTableWidget *log = screen(3).table({"Time", "Clock No", "Event"});
             for (int r = 0; r < log->rowCount(); ++r) {
                 // Times are compared as text, which gives the right order because hours, minutes
                 // and seconds have two digits each. 10:42:17 is the latest time that passes.
                 if (Screen::cell(log, r, "Time") > QStringLiteral("10:42:17"))
                     wrong.append("clocking at " + Screen::cell(log, r, "Time"));
             }
             const QTableWidget *week = screen(17).table({"Day", "Worked"});
             // Stops one short of the end, since the last row is the total and has no date.
             for (int r = 0; r + 1 < week->rowCount(); ++r) {
                 // Drops the day's name: "Mon 19/03" leaves "19/03" for dayMonth().
                 const QDate d = dayMonth(Screen::cell(week, r, "Day").section(' ', 1));
                 // Stricter than the checks above: hours on today itself are listed as well, so
                 // the days worked must all lie before it.
                 if (number(Screen::cell(week, r, "Worked")) > 0 && d >= Today)
                     wrong.append("hours worked on " + Screen::cell(week, r, "Day"));
             }
             for (int option : {26, 27}) {
                 // A list of one, which gives the table a name that the row loop can test. A
                 // screen without such a table is passed over.
                 for (const QTableWidget *t : {screen(option).table({"Date", "Time"})}) {
                     for (int r = 0; t && r < t->rowCount(); ++r) {
                         if (fullDate(Screen::cell(t, r, "Date")) > Today)
                             wrong.append(QStringLiteral("backup on %1").arg(Screen::cell(t, r, "Date")));
                     }
                 }
             }
             return wrong;
         }},
    };
    return all;
}

} // namespace

// Qt Test runs initTestCase() once, then crossScreen_data() to fill the rows, then crossScreen()
// once for each row, so every fact passes or fails by itself.
class TestFacts : public QObject
{
    Q_OBJECT

private slots:
    // Runs before any screen is built, so all of them are built with the look already in place.
    void initTestCase() { classic::applyLook(*qApp); }
    void crossScreen_data();
    void crossScreen();

private:
    // Screens built so far, by option number, kept from one fact to the next. A check must
    // therefore only read them. They go with the test object, before the application object that
    // widgets need.
    std::map<int, std::unique_ptr<Screen>> m_screens;
};

void TestFacts::crossScreen_data()
{
    // The name and type must match the QFETCH in crossScreen().
    QTest::addColumn<int>("fact");
    // Rows carry the index and not the fact, so the column stays a plain int and needs no type
    // registered with Qt.
    for (int i = 0; i < facts().size(); ++i)
        QTest::newRow(facts().at(i).name) << i;
}

void TestFacts::crossScreen()
{
    QFETCH(int, fact);
    // The return type is spelled out because a deduced one would drop the reference and try to
    // copy a Screen, which its unique_ptr forbids.
    const auto screen = [this](int option) -> const Screen & {
        // The first request for an option makes an empty entry, filled just below. The screens sit
        // behind pointers in a map, so references a check already holds stay good when others are
        // added.
        auto &built = m_screens[option];
        if (!built)
            built = std::make_unique<Screen>(option);
        return *built;
    };
    const QStringList wrong = facts().at(fact).check(screen);
    // Everything found goes into the one message, a line each, so a single run shows all the
    // differences for that fact.
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QLatin1String("\n"))));
}

// Supplies main() with the application object. The moc file has to be included below because the
// Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestFacts)
#include "tst_facts.moc"
