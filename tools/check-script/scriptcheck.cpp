#include "scriptcheck.h"

#include "menutable.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <limits>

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

QSet<qint16> menuOptionNumbers()
{
    QSet<qint16> numbers;
    for (const OptionMenuItem &item : optionMenuItems())
        numbers.insert(item.option);
    return numbers;
}

// The field that stopped the load, as it stands in the file: from its column
// to the next comma or the end of its line.
QByteArray fieldAt(QIODevice &device, ScriptPosition where)
{
    if (device.isSequential() || !device.seek(0))
        return {};
    QByteArray line;
    for (qint64 n = 1; n <= where.line; ++n) {
        if (device.atEnd())
            return {};
        line = device.readLine();
    }
    QByteArray field = line.mid(where.column - 1);
    const qsizetype end = field.indexOf(',');
    if (end >= 0)
        field.truncate(end);
    return field.trimmed();
}

// Words, not a number mistyped: what a caption's text line reads like.
bool looksLikeCaptionText(const QByteArray &field)
{
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{2,}\\S*\\s+\\S"));
    return words.match(QString::fromLatin1(field)).hasMatch();
}

// Five whole numbers separated by commas: what a record's first line reads
// like.
bool looksLikeNumbersLine(const QString &text)
{
    static const QRegularExpression numbers(
        QStringLiteral("^\\s*[+-]?\\d+\\s*(,\\s*[+-]?\\d*\\s*){4}(,.*)?$"));
    return numbers.match(text).hasMatch();
}

// The commonest slip is a record without its text line: the next record's
// numbers become its text, and the load stops one record later, at a text
// line read as numbers. Says where the slip probably is.
QString likelyCause(QIODevice &device, const CaptionScriptReader &reader, const ScriptCheck &check,
                    qint64 lastTextLine)
{
    const ScriptPosition where = reader.errorPosition();
    if (!looksLikeCaptionText(fieldAt(device, where)))
        return {};
    const ScriptPosition start = reader.recordPosition();
    if (where.line == start.line && where.column == start.column) {
        if (check.table.isEmpty() || !looksLikeNumbersLine(check.table.constLast().Text.trimmed()))
            return {};
        return QStringLiteral(": it looks like caption text, so the record at line %1 probably lacks its "
                              "text line (line %2, read as its text, looks like a numbers line)")
            .arg(check.positions.constLast().line)
            .arg(lastTextLine);
    }
    if (where.line > start.line)
        return QStringLiteral(": it looks like caption text, so the numbers at line %1 probably lack one")
            .arg(start.line);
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
        const QSet<qint16> menuOptions = menuOptionNumbers();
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
            if (menuOptions.contains(option))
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
    qint64 lastTextLine = 0;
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
        lastTextLine = reader.textPosition().line;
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
        const QString cause = reader.deviceError() ? QString() : likelyCause(device, reader, check, lastTextLine);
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
