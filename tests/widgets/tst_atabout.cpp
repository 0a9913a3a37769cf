// The About dialog: the three system lines in their labels, its window
// without system buttons, centred on loading, and every way of dismissing it
// ending like OK.

#include "atabout.h"
#include "dialogtest.h"
#include "fakeplatform.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <functional>

namespace {

QString labelText(const atAbout &dialog, const char *name)
{
    const auto *label = dialog.findChild<QLabel *>(QLatin1String(name));
    return label ? label->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

} // namespace

class tst_atAbout : public QObject
{
    Q_OBJECT

private slots:
    void showsTheSystemLines_data();
    void showsTheSystemLines();
    void designWindow();
    void makerIsNotTheCustomer();
    void everyWayOutIsOk_data();
    void everyWayOutIsOk();
};

void tst_atAbout::showsTheSystemLines_data()
{
    QTest::addColumn<quint32>("platformId");
    QTest::addColumn<quint32>("major");
    QTest::addColumn<quint32>("minor");
    QTest::addColumn<QByteArray>("servicePack");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("release");
    QTest::newRow("95, one blank each side")
        << 1u << 4u << 0u << QByteArray(" A ") << "Windows 95  (Version 4.0)" << "Release A";
    QTest::newRow("2000, service pack")
        << 2u << 5u << 0u << QByteArray("Service Pack 1") << "Windows 2000  (Version 5.0)"
        << "Service Pack 1";
}

void tst_atAbout::showsTheSystemLines()
{
    QFETCH(quint32, platformId);
    QFETCH(quint32, major);
    QFETCH(quint32, minor);
    QFETCH(QByteArray, servicePack);
    QFETCH(QString, system);
    QFETCH(QString, release);
    FakePlatform platform;
    platform.directory = QStringLiteral("/opt/orlimo");
    platform.version.platformId = platformId;
    platform.version.majorVersion = major;
    platform.version.minorVersion = minor;
    platform.version.servicePack = servicePack;

    atAbout dialog(platform);

    QCOMPARE(labelText(dialog, "Label1_2"), QStringLiteral("Installed on /opt/orlimo"));
    QCOMPARE(labelText(dialog, "Label1_3"), system);
    QCOMPARE(labelText(dialog, "Label1_4"), release);
}

void tst_atAbout::designWindow()
{
    FakePlatform platform;
    atAbout dialog(platform);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("About ORLIMO"));
    // "Time && Attendance" in the design: one ampersand shown, no access key.
    QCOMPARE(labelText(dialog, "Label1_0"), QStringLiteral("Time & Attendance"));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowTitleHint));
    QVERIFY(!flags.testFlag(Qt::WindowSystemMenuHint));
    QVERIFY(!flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QPoint shownAt;
    execEndedBy(dialog, [&] { shownAt = dialog.frameGeometry().topLeft(); });
    // 6300 x 2595 twips is 420 x 173 pixels; on the 15360 x 11520 twip
    // screen the left is 4530 and the top 4462.5, which goes to 4462.
    QCOMPARE(dialog.size(), QSize(420, 173));
    QCOMPARE(shownAt, QPoint(302, 297));
}

// The maker, named in the notice and as the closing text's sales contact,
// is another company than the customer whose name the status bar and the
// screen pictures carry; and the contact reads as a real one would.
void tst_atAbout::makerIsNotTheCustomer()
{
    const QString customer = QStringLiteral("Dunmere Data Limited");
    FakePlatform platform;
    const atAbout dialog(platform);
    const QString notice = labelText(dialog, "Label1_1");
    const QString maker = notice.section(QStringLiteral(" 2001 "), 1);
    QVERIFY2(maker.endsWith(QLatin1String(" Limited")) && maker != customer, qPrintable(notice));

    QFile file(QStringLiteral(ORLIMO_OUTPUT_DIR "/ORDEMO.DAT"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString closing = QString::fromLatin1(file.readAll());
    QVERIFY2(closing.contains(maker), qPrintable(closing));
    QVERIFY2(!closing.contains(customer), qPrintable(closing));
    QVERIFY2(!closing.contains(QLatin1String("fictional")), qPrintable(closing));
}

void tst_atAbout::everyWayOutIsOk_data()
{
    QTest::addColumn<int>("key"); // 0: click OK with the mouse
    QTest::newRow("click OK") << 0;
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
}

void tst_atAbout::everyWayOutIsOk()
{
    QFETCH(int, key);
    FakePlatform platform;
    atAbout dialog(platform);
    auto *ok = dialog.findChild<QPushButton *>(QStringLiteral("Command1"));

    const bool ended = execEndedBy(dialog, [&] {
        if (key == 0) {
            QTest::mouseClick(ok, Qt::LeftButton);
        } else {
            ok->setFocus();
            QTest::keyClick(ok, Qt::Key(key));
        }
    });

    QVERIFY(ended);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
}

QTEST_MAIN(tst_atAbout)
#include "tst_atabout.moc"
