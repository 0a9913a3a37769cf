#include "accessibletext.h"

#include <QAccessible>
#include <QWidget>

QString readableText(const QString &text)
{
    QString plain;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('&') && i + 1 < text.size())
            ++i;
        plain += text.at(i);
    }
    return plain.trimmed();
}

void announce(QWidget *widget, const QStringList &lines)
{
    QStringList spoken;
    for (const QString &line : lines) {
        if (!line.trimmed().isEmpty())
            spoken << line.trimmed();
    }
    widget->setAccessibleName(spoken.join(QLatin1Char(' ')));
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}
