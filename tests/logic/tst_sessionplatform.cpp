/*
 * Checks when sessionPlatformOverride() asks for Qt's xcb platform. It does so when the
 * environment points to a Wayland session, an X display is available too, and the user has not
 * chosen a platform. The rows vary these three conditions, and the test builds a
 * QProcessEnvironment from each row.
 */
#include "sessionplatform.h"

#include <QProcessEnvironment>
#include <QTest>

class TestSessionPlatform : public QObject
{
    Q_OBJECT

private slots:
    void choice_data();
    void choice();
};

void TestSessionPlatform::choice_data()
{
    // Each row: the environment as NAME=VALUE entries, and the platform asked for.
    QTest::addColumn<QStringList>("variables");
    QTest::addColumn<QByteArray>("platform");

    // An empty result stands for no override, which leaves the choice to Qt.
    const QByteArray qtDefault;
    const QByteArray x11("xcb");

    QTest::newRow("wayland session with Xwayland")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0"} << x11;
    QTest::newRow("session type alone")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:1"} << x11;
    // The session type is compared without regard to case.
    QTest::newRow("session type in capitals")
        << QStringList{"XDG_SESSION_TYPE=Wayland", "DISPLAY=:1"} << x11;
    // Either sign of Wayland is enough: the session type or WAYLAND_DISPLAY.
    QTest::newRow("compositor socket alone")
        << QStringList{"WAYLAND_DISPLAY=wayland-1", "DISPLAY=:1"} << x11;
    QTest::newRow("wayland without X display")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0"} << qtDefault;
    // An empty DISPLAY counts as none, just as an empty QT_QPA_PLATFORM counts as no choice.
    QTest::newRow("wayland with empty X display")
        << QStringList{"XDG_SESSION_TYPE=wayland", "WAYLAND_DISPLAY=wayland-0", "DISPLAY="} << qtDefault;
    QTest::newRow("user chose wayland")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "QT_QPA_PLATFORM=wayland"} << qtDefault;
    QTest::newRow("user chose offscreen")
        << QStringList{"WAYLAND_DISPLAY=wayland-0", "DISPLAY=:0", "QT_QPA_PLATFORM=offscreen"} << qtDefault;
    QTest::newRow("empty choice is no choice")
        << QStringList{"XDG_SESSION_TYPE=wayland", "DISPLAY=:0", "QT_QPA_PLATFORM="} << x11;
    QTest::newRow("x11 session")
        << QStringList{"XDG_SESSION_TYPE=x11", "DISPLAY=:0"} << qtDefault;
    QTest::newRow("tty session with X display")
        << QStringList{"XDG_SESSION_TYPE=tty", "DISPLAY=:99"} << qtDefault;
    QTest::newRow("nothing set") << QStringList{} << qtDefault;
}

void TestSessionPlatform::choice()
{
    QFETCH(QStringList, variables);
    QFETCH(QByteArray, platform);

    QProcessEnvironment environment;
    for (const QString &variable : variables) {
        // The split is at the first equals sign, so "DISPLAY=" yields a variable that is set but
        // empty, which differs from one left out.
        const qsizetype equals = variable.indexOf(QLatin1Char('='));
        environment.insert(variable.left(equals), variable.mid(equals + 1));
    }
    // The environment is passed in, so the variables of the machine running the test do not affect
    // the result.
    QCOMPARE(sessionPlatformOverride(environment), platform);
}

QTEST_GUILESS_MAIN(TestSessionPlatform)
#include "tst_sessionplatform.moc"
