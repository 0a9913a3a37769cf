#include "accessibletext.h"

#include "narration.h"

#include <QAccessible>
#include <QAccessibleWidget>

void announce(QWidget *widget, const QStringList &lines)
{
    // setAccessibleName sends the event for a new text; only the same text
    // shown again needs one of its own, so each showing is heard once.
    const QString name = spokenSentence(lines);
    if (widget->accessibleName() == name) {
        QAccessibleEvent event(widget, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&event);
    } else {
        widget->setAccessibleName(name);
    }
}

namespace {

QAccessibleInterface *announcerAccessible(const QString &className, QObject *object)
{
    if (className != QLatin1String("Announcer"))
        return nullptr;
    auto *widget = qobject_cast<QWidget *>(object);
    return widget ? new QAccessibleWidget(widget, QAccessible::Notification) : nullptr;
}

} // namespace

Announcer::Announcer(QWidget *parent) : QWidget(parent)
{
    static const bool accessible = [] {
        QAccessible::installFactory(announcerAccessible);
        return true;
    }();
    Q_UNUSED(accessible);
    setObjectName(QStringLiteral("Announcer"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(0, 0, 1, 1);
    lower();
    hide();
}

void Announcer::say(const QString &text)
{
    // Told as a caption is: named while hidden, then shown.
    hide();
    announce(this, {text});
    show();
    lower();
}
