#include "scriptcheck.h"

#include "menutable.h"
#include "textcodec.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>

namespace {

constexpr qint16 IntroductionOption = 0;
constexpr qint16 IntroductionSteps = 5; // the introduction shows sequence numbers 1 to 5

QString counted(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString numberRange(int from, int to)
{
    return from == to ? QString::number(from) : QStringLiteral("%1 to %2").arg(from).arg(to);
}

// A hint looks at no more than this much of the field that stopped the
// load: enough to tell words from a mistyped number, and little enough that
// a line of any length costs only the reading of it.
constexpr qsizetype HintFieldBytes = 256;

// The start of the field that stopped the load, as it stands in the file:
// from its column to the next comma or the end of its line, at most
// HintFieldBytes of it, blanks trimmed. The file is read again from its
// start in pieces, lines counted as the reader counts them.
QByteArray fieldStartAt(QIODevice &device, ScriptPosition where)
{
    if (device.isSequential() || !device.seek(0))
        return {};
    constexpr qint64 Piece = 64 * 1024;
    std::unique_ptr<char[]> piece(new char[Piece]);
    qint64 line = 1;
    qint64 column = 1;
    bool afterCr = false;
    bool first = true;
    QByteArray field;
    for (;;) {
        const qint64 got = device.read(piece.get(), Piece);
        if (got <= 0)
            break;
        const char *p = piece.get();
        const char *const end = p + got;
        // The reader counts the first line's columns after a byte order mark.
        if (first && got >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0)
            p += 3;
        first = false;
        if (afterCr && *p == '\n')
            ++p;
        afterCr = false;
        while (p != end) {
            if (line < where.line) {
                const char *const lineEnd = firstLineEnd(p, end);
                if (lineEnd == end)
                    break;
                ++line;
                p = pastLineEnd(lineEnd, end, afterCr);
                continue;
            }
            // On the field's line: pass over the bytes before its column,
            // then keep its start.
            const qint64 skip = std::min<qint64>(where.column - column, end - p);
            p += skip;
            column += skip;
            while (p != end && column >= where.column && field.size() < HintFieldBytes) {
                if (*p == ',' || *p == '\r' || *p == '\n')
                    return field.trimmed();
                field += *p++;
            }
            if (field.size() >= HintFieldBytes)
                return field.trimmed();
        }
    }
    return field.trimmed();
}

bool isAsciiLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Words, not a mistyped number: two letters in a row, a letter and no
// digit, or a character beyond ASCII ("Welcome." and "A" are captions; "1O"
// is a ten typed with a letter).
bool looksLikeCaptionText(const QByteArray &field)
{
    bool letter = false;
    bool digit = false;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (uchar(field[i]) >= 0x80)
            return true;
        if (i > 0 && isAsciiLetter(field[i]) && isAsciiLetter(field[i - 1]))
            return true;
        letter = letter || isAsciiLetter(field[i]);
        digit = digit || (field[i] >= '0' && field[i] <= '9');
    }
    return letter && !digit;
}

// Numbers and commas only, with at least one digit: what is left of a
// numbers line.
bool looksLikeNumbers(const QString &text)
{
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit())
            digit = true;
        else if (c != u',' && c != u'+' && c != u'-' && c != u' ' && c != u'\t')
            return false;
    }
    return digit;
}

// Five whole numbers separated by commas: what a record's first line reads
// like.
bool looksLikeNumbersLine(const QString &text)
{
    return looksLikeNumbers(text) && text.count(u',') >= 4;
}

// What the checker knows of the record stored last, for the hints.
struct LastRecord
{
    qint64 line = 0;     // its first number
    qint64 holdLine = 0; // its fifth number
    qint64 textLine = 0;
    QString text; // trimmed
};

// When the load stops at words where numbers belong, the slip is usually on
// an earlier line than the stop. Says which slip it probably is, or nothing
// when the field does not read like words: a hint that guesses wrong costs
// an author more than none.
QString likelyCause(QIODevice &device, const CaptionScriptReader &reader, const LastRecord *last)
{
    // An over-long line gets no hint (it names no field), but it is looked
    // at like any other: only the start of the field is read.
    if (reader.deviceError())
        return {};
    const ScriptPosition where = reader.errorPosition();
    const QByteArray field = fieldStartAt(device, where);
    if (!looksLikeCaptionText(field))
        return {};
    const QString words = QStringLiteral(": it looks like caption text");
    const ScriptPosition start = reader.recordPosition();
    if (where.line > start.line && reader.errorField() > 0) {
        const int lacking = 5 - reader.errorField();
        return words + QStringLiteral(", so the numbers at line %1 probably lack %2")
                           .arg(start.line)
                           .arg(lacking == 1 ? QStringLiteral("one") : QString::number(lacking));
    }
    if (where.line != start.line || where.column != start.column || reader.errorField() != 0)
        return {};
    if (!last)
        return words + QStringLiteral(" where the first record's numbers belong");
    if (last->textLine == last->holdLine && looksLikeNumbers(last->text))
        return words + QStringLiteral(", so the numbers at line %1 probably have one too many: what follows "
                                      "their fifth number, \"%2\", was read as that record's text")
                           .arg(last->line)
                           .arg(last->text);
    if (looksLikeNumbersLine(last->text))
        return words + QStringLiteral(", so the record at line %1 probably lacks its text line (line %2, "
                                      "read as its text, looks like a numbers line)")
                           .arg(last->line)
                           .arg(last->textLine);
    if (last->text.isEmpty() && last->textLine == where.line - 1 && last->textLine > last->holdLine)
        return words + QStringLiteral(", so the blank line %1 was probably read as the text of the record at "
                                      "line %2: a blank line may stand between records, not between a "
                                      "record's numbers and its text")
                           .arg(last->textLine)
                           .arg(last->line);
    if (!last->text.isEmpty())
        return words + QStringLiteral(" where a record's numbers belong: the record at line %1 already took "
                                      "line %2 as its text, so either a caption runs over two lines (# starts "
                                      "a new line within one) or a numbers line is missing")
                           .arg(last->line)
                           .arg(last->textLine);
    return {};
}

// Looks at the stored table the way the playback and the introduction will
// use it: what can never be shown, and where a series shows nothing.
class TableAnalysis
{
public:
    TableAnalysis(const QList<CaptionRec> &table, const QList<ScriptPosition> &positions,
                  QList<ScriptProblem> &problems)
        : m_table(table), m_positions(positions), m_problems(problems)
    {
    }

    void run(const QString &pictureFolder)
    {
        const QList<qint16> withItems = menuOptionNumbers();
        QList<qint16> options; // in the order they first appear
        QHash<qint16, QList<int>> recordsOf;
        for (int i = 0; i < m_table.size(); ++i) {
            const qint16 option = m_table[i].OptionNo;
            if (!recordsOf.contains(option))
                options.append(option);
            recordsOf[option].append(i);
        }

        for (const qint16 option : options) {
            const QList<int> &records = recordsOf[option];
            const ScriptPosition first = m_positions[records.first()];
            if (option == IntroductionOption) {
                checkIntroduction(records);
                continue;
            }
            if (withItems.contains(option))
                checkSeries(option, records);
            else
                warn(first, records.size() == 1
                                ? QStringLiteral("option %1 belongs to no menu item, so its caption is never shown")
                                      .arg(option)
                                : QStringLiteral("option %1 belongs to no menu item, so its %2 captions are never shown")
                                      .arg(option)
                                      .arg(records.size()));
            if (!pictureFolder.isEmpty()) {
                const QString picture = QDir(pictureFolder).filePath(screenPictureName(option));
                if (!QFileInfo(picture).isFile())
                    warn(first, QStringLiteral("option %1 has no screen picture %2").arg(option).arg(picture));
            }
        }
    }

private:
    void warn(ScriptPosition where, const QString &message)
    {
        m_problems.append({where, ScriptProblem::Warning, message});
    }

    // Only the first record of an option and sequence pair is ever found.
    void checkRepeats(const QList<int> &records, int lowest, int highest)
    {
        QHash<qint16, int> firstOf;
        for (const int i : records) {
            const CaptionRec &r = m_table[i];
            if (r.SeqNo < lowest || r.SeqNo > highest)
                continue;
            const auto seen = firstOf.constFind(r.SeqNo);
            if (seen == firstOf.constEnd())
                firstOf.insert(r.SeqNo, i);
            else
                warn(m_positions[i], QStringLiteral("option %1 sequence %2 repeats line %3; only the caption there is shown")
                                         .arg(r.OptionNo)
                                         .arg(r.SeqNo)
                                         .arg(m_positions[*seen].line));
        }
    }

    void checkIntroduction(const QList<int> &records)
    {
        QSet<qint16> present;
        for (const int i : records) {
            const qint16 seq = m_table[i].SeqNo;
            if (seq < 1 || seq > IntroductionSteps)
                warn(m_positions[i], QStringLiteral("introduction caption %1 is never shown: the introduction "
                                                    "shows sequence numbers 1 to %2")
                                         .arg(seq)
                                         .arg(IntroductionSteps));
            else
                present.insert(seq);
        }
        checkRepeats(records, 1, IntroductionSteps);
        QStringList missing;
        for (qint16 seq = 1; seq <= IntroductionSteps; ++seq) {
            if (!present.contains(seq))
                missing << QString::number(seq);
        }
        if (!missing.isEmpty())
            warn(m_positions[records.first()],
                 QStringLiteral("the introduction has no caption numbered %1, so it shows nothing for %2")
                     .arg(missing.join(QStringLiteral(", ")),
                          missing.size() == 1 ? QStringLiteral("that step") : QStringLiteral("those steps")));
    }

    // An option's series steps through 1, 2, 3 ... up to the number of its
    // records, whatever sequence numbers they carry.
    void checkSeries(qint16 option, const QList<int> &records)
    {
        const int steps = int(records.size());
        QHash<qint16, int> firstOf;
        for (const int i : records) {
            const qint16 seq = m_table[i].SeqNo;
            if (!firstOf.contains(seq))
                firstOf.insert(seq, i);
            if (seq < 1)
                warn(m_positions[i], QStringLiteral("option %1 caption %2 is never shown: a series counts from 1")
                                         .arg(option)
                                         .arg(seq));
            else if (seq > steps)
                warn(m_positions[i], QStringLiteral("option %1 caption %2 is never shown: the series stops after "
                                                    "%3, one for each of the option's records")
                                         .arg(option)
                                         .arg(seq)
                                         .arg(counted(steps, "step", "steps")));
        }
        checkRepeats(records, 1, std::numeric_limits<qint16>::max());

        QList<qint16> numbers;
        for (auto it = firstOf.cbegin(); it != firstOf.cend(); ++it) {
            if (it.key() >= 1)
                numbers.append(it.key());
        }
        std::sort(numbers.begin(), numbers.end());
        int previous = 0;
        for (const qint16 seq : numbers) {
            // Numbers missing beyond the last step are no gap the viewer sees.
            const int lastMissing = std::min(seq - 1, steps);
            if (previous + 1 <= lastMissing)
                warn(m_positions[firstOf[seq]],
                     QStringLiteral("option %1 has no caption numbered %2 before this one, so the series shows "
                                    "nothing for %3")
                         .arg(option)
                         .arg(numberRange(previous + 1, lastMissing))
                         .arg(previous + 1 == lastMissing ? QStringLiteral("that step") : QStringLiteral("those steps")));
            previous = seq;
        }
    }

    const QList<CaptionRec> &m_table;
    const QList<ScriptPosition> &m_positions;
    QList<ScriptProblem> &m_problems;
};

} // namespace

ScriptCheck checkCaptionScript(QIODevice &device, const QString &pictureFolder)
{
    ScriptCheck check;
    auto warn = [&check](ScriptPosition where, const QString &message) {
        check.problems.append({where, ScriptProblem::Warning, message});
    };

    QList<ScriptPosition> &positions = check.positions;
    CaptionScriptReader reader(device);
    CaptionScriptReader::Result result;
    LastRecord last;
    qint64 dropped = 0;
    ScriptPosition firstDropped;
    for (;;) {
        const bool stored = check.table.size() < CaptionTableCapacity;
        result = reader.next(stored);
        if (result != CaptionScriptReader::Record)
            break;
        if (!stored) {
            if (dropped++ == 0)
                firstDropped = reader.recordPosition();
            continue;
        }
        check.table.append(reader.record());
        positions.append(reader.recordPosition());
        last = {reader.recordPosition().line, reader.holdPosition().line, reader.textPosition().line,
                reader.record().Text.trimmed()};
        if (reader.textLength() > CaptionTextWidth)
            warn(reader.textPosition(), QStringLiteral("caption text has %1 characters; only the first %2 are kept")
                                            .arg(reader.textLength())
                                            .arg(CaptionTextWidth));
        // A clamp from below changes nothing anyone sees: every hold under
        // one second is shown for one second.
        if (reader.scriptHold() > MaxCaptionHold)
            warn(reader.holdPosition(), QStringLiteral("Hold %1 is clamped to %2 seconds, the longest the playback "
                                                       "can count at every speed")
                                            .arg(reader.scriptHold())
                                            .arg(MaxCaptionHold));
    }
    if (dropped > 0)
        warn(firstDropped, QStringLiteral("the table holds %1 records: %2 read but dropped")
                               .arg(CaptionTableCapacity)
                               .arg(dropped == 1 ? QStringLiteral("this one is")
                                                 : QStringLiteral("this one and the %1 after it are").arg(dropped - 1)));

    if (result == CaptionScriptReader::Error) {
        check.outcome = reader.deviceError() ? ScriptCheck::ReadFailed : ScriptCheck::StopsEarly;
        const QString consequence = check.table.size() < CaptionTableCapacity
                                        ? QStringLiteral("loading stops here, so this record and any after it are lost")
                                        : QStringLiteral("loading stops here, but the table is already full");
        // Past a full table the records read are not kept, so no hint
        // could name the one before the stop.
        const QString cause =
            dropped > 0 ? QString() : likelyCause(device, reader, check.table.isEmpty() ? nullptr : &last);
        check.problems.append({reader.errorPosition(), ScriptProblem::Error,
                               reader.errorMessage() + cause + QStringLiteral("; ") + consequence});
    }

    TableAnalysis(check.table, positions, check.problems).run(pictureFolder);
    sortProblems(check.problems);
    return check;
}

void sortProblems(QList<ScriptProblem> &problems)
{
    std::stable_sort(problems.begin(), problems.end(), [](const ScriptProblem &a, const ScriptProblem &b) {
        return std::pair(a.position.line, a.position.column) < std::pair(b.position.line, b.position.column);
    });
}
