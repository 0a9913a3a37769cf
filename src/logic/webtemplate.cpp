#include "webtemplate.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QRegularExpression>

namespace {

QString htmlText(const QString &text)
{
    // toHtmlEscaped leaves the apostrophe, which would end an attribute
    // quoted with it.
    return text.toHtmlEscaped().replace(QLatin1Char('\''), QLatin1String("&#39;"));
}

// "</script" or "<!--" in a string would end or upset the script element
// before its JSON does, and the two line separators end a line in older
// script readers; written as \u escapes they are the same JSON.
QString scriptJson(const QJsonValue &value)
{
    const QString array = QString::fromUtf8(QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact));
    QString out;
    out.reserve(array.size());
    for (const QChar c : QStringView(array).mid(1, array.size() - 2)) {
        if (c == QLatin1Char('<') || c == QLatin1Char('>') || c == QLatin1Char('&') || c == QChar(0x2028)
            || c == QChar(0x2029))
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

} // namespace

FilledTemplate fillTemplate(const QString &templateText, const QJsonObject &values)
{
    static const QRegularExpression slot(QStringLiteral(R"(\{\{\s*(json\s+)?([A-Za-z][A-Za-z0-9_-]*)\s*\}\})"));
    FilledTemplate filled;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : slot.globalMatch(templateText)) {
        filled.text += QStringView(templateText).mid(from, match.capturedStart() - from);
        from = match.capturedEnd();
        const QString name = match.captured(2);
        const QJsonValue value = values.value(name);
        if (value.isUndefined())
            return {{}, QStringLiteral("the slot %1 has no value").arg(name)};
        if (match.hasCaptured(1)) {
            filled.text += scriptJson(value);
        } else if (value.isString()) {
            filled.text += htmlText(value.toString());
        } else if (value.isDouble()) {
            filled.text += QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
        } else {
            return {{}, QStringLiteral("the slot %1 takes text or a number").arg(name)};
        }
    }
    filled.text += QStringView(templateText).mid(from);
    return filled;
}

FilledTemplate fillTemplateFile(const QString &path, const QJsonObject &values)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    FilledTemplate filled = fillTemplate(QString::fromUtf8(file.readAll()), values);
    if (!filled.problem.isEmpty())
        filled.problem = QStringLiteral("%1: %2").arg(path, filled.problem);
    return filled;
}
