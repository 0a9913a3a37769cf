#include "sessionplatform.h"

#include <QProcessEnvironment>

namespace {

bool isSet(const QProcessEnvironment &environment, const QString &name)
{
    return !environment.value(name).isEmpty();
}

} // namespace

QByteArray sessionPlatformOverride(const QProcessEnvironment &environment)
{
    // Qt takes an empty QT_QPA_PLATFORM for no choice at all, and so do we.
    if (isSet(environment, QStringLiteral("QT_QPA_PLATFORM")))
        return {};
    // A session started by a display manager says what it is; a compositor
    // started by hand may only leave its socket name behind.
    const bool wayland =
        environment.value(QStringLiteral("XDG_SESSION_TYPE")).compare(QLatin1String("wayland"),
                                                                      Qt::CaseInsensitive) == 0
        || isSet(environment, QStringLiteral("WAYLAND_DISPLAY"));
    if (!wayland || !isSet(environment, QStringLiteral("DISPLAY")))
        return {};
    return QByteArrayLiteral("xcb");
}
