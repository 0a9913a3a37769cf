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
    // setAccessibleName sends the event for a new text; only the same text
    // shown again needs one of its own, so each showing is heard once.
    const QString name = spoken.join(QLatin1Char(' '));
    if (widget->accessibleName() == name) {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        widget->setAccessibleName(name);
    }
}
