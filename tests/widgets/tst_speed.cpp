// The caption speed dialog: the value of each button, the button selected
// when it loads, clicks taking effect at once, Ok hiding it as it is, the
// close box unloading it, and Enter acting as Ok and Escape as the close box.

#include "speed.h"
#include "dialogtest.h"
#include "timeatdef.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QWindow>
#include <QTest>

#include <functional>

namespace {

QRadioButton *option(Speed &dialog, int index)
{
    return dialog.findChild<QRadioButton *>(QStringLiteral("Option1_%1").arg(index));
}

QPushButton *okButton(Speed &dialog)
{
    return dialog.findChild<QPushButton *>(QStringLiteral("Command1"));
}

int checkedIndex(Speed &dialog)
{
    for (int i = 0; i < Speed::ButtonCount; ++i)
        if (option(dialog, i)->isChecked())
            return i;
    return -1;
}

// What the window system delivers when the viewer clicks the close box.
void clickCloseBox(QDialog &dialog)
{
    QCloseEvent event;
    QCoreApplication::sendEvent(dialog.windowHandle(), &event);
}

} // namespace

class tst_Speed : public QObject
{
    Q_OBJECT

private slots:
    void valueOfEachButton_data();
    void valueOfEachButton();
    void loadSelectsTheButtonOfTheCurrentSpeed_data();
    void loadSelectsTheButtonOfTheCurrentSpeed();
    void designWindow();
    void centredOnFirstLoad_data();
    void centredOnFirstLoad();
    void clickStoresItsValueAtOnce();
    void okHidesAndKeepsPlaceAndSelection();
    void closeBoxUnloadsAndKeepsTheSpeed();
    void keysActAsOkOrCloseBox_data();
    void keysActAsOkOrCloseBox();
};

void tst_Speed::valueOfEachButton_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("seconds");
    QTest::newRow("0 Very Slow") << 0 << 3;
    QTest::newRow("1 Slow") << 1 << 1;
    QTest::newRow("2 Normal Speed") << 2 << 0;
    QTest::newRow("3 Fast") << 3 << -2;
    QTest::newRow("4 Very Fast") << 4 << -4;
    QTest::newRow("-1 no button") << -1 << 0;
    QTest::newRow("5 no button") << 5 << 0;
}

void tst_Speed::valueOfEachButton()
{
    QFETCH(int, index);
    QFETCH(int, seconds);
    QCOMPARE(Speed::speedValue(index), seconds);
}

void tst_Speed::loadSelectsTheButtonOfTheCurrentSpeed_data()
{
    QTest::addColumn<int>("speed");
    QTest::addColumn<int>("selected");
    QTest::newRow("3 Very Slow") << 3 << 0;
    QTest::newRow("1 Slow") << 1 << 1;
    QTest::newRow("0 Normal Speed") << 0 << 2;
    QTest::newRow("-2 Fast") << -2 << 3;
    QTest::newRow("-4 Very Fast") << -4 << 4;
    QTest::newRow("2 between buttons") << 2 << -1;
    QTest::newRow("-5 past Very Fast") << -5 << -1;
}

void tst_Speed::loadSelectsTheButtonOfTheCurrentSpeed()
{
    QFETCH(int, speed);
    QFETCH(int, selected);
    TimeAtDef settings;
    settings.CaptionSpeedAdjust = static_cast<qint16>(speed);

    Speed dialog(settings);

    QCOMPARE(checkedIndex(dialog), selected);
    QCOMPARE(settings.CaptionSpeedAdjust, speed);
}

void tst_Speed::designWindow()
{
    TimeAtDef settings;
    Speed dialog(settings);

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Caption Speed"));
    // 3015 x 4125 twips at 15 twips a pixel, and the viewer cannot resize it.
    QCOMPARE(dialog.minimumSize(), QSize(201, 275));
    QCOMPARE(dialog.maximumSize(), QSize(201, 275));
    const Qt::WindowFlags flags = dialog.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    // A dialog makes its first push button the default when it is shown,
    // unless told otherwise; Ok must not be drawn or pressed as one.
    dialog.show();
    QVERIFY(!okButton(dialog)->isDefault());
}

void tst_Speed::centredOnFirstLoad_data()
{
    QTest::addColumn<bool>("withOwner");
    QTest::newRow("alone") << false;
    // A dialog with an owner would otherwise be placed over its owner.
    QTest::newRow("over an owner in the corner") << true;
}

void tst_Speed::centredOnFirstLoad()
{
    QFETCH(bool, withOwner);
    QWidget owner;
    owner.setGeometry(0, 0, 300, 200);
    if (withOwner)
        owner.show();
    TimeAtDef settings;
    Speed dialog(settings, withOwner ? &owner : nullptr);

    QPoint shownAt;
    execEndedBy(dialog, [&] { shownAt = dialog.frameGeometry().topLeft(); });

    // Screen 15360 x 11520 twips: left 6172.5 and top 3697.5 both go to the
    // even neighbour, 6172 and 3698, which are pixels 411.47 and 246.53.
    QCOMPARE(shownAt, QPoint(411, 247));
}

void tst_Speed::clickStoresItsValueAtOnce()
{
    TimeAtDef settings;
    Speed dialog(settings);
    dialog.show();

    QTest::mouseClick(option(dialog, 0), Qt::LeftButton);
    QCOMPARE(settings.CaptionSpeedAdjust, 3);

    QTest::mouseClick(option(dialog, 3), Qt::LeftButton);
    QCOMPARE(settings.CaptionSpeedAdjust, -2);
    QCOMPARE(checkedIndex(dialog), 3); // one group: "Very Slow" is cleared
}

void tst_Speed::okHidesAndKeepsPlaceAndSelection()
{
    TimeAtDef settings;
    Speed dialog(settings);

    const bool okEnded = execEndedBy(dialog, [&] {
        dialog.move(10, 20);
        QTest::mouseClick(option(dialog, 4), Qt::LeftButton);
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    QVERIFY(okEnded);
    QVERIFY(!dialog.unloaded());
    QCOMPARE(settings.CaptionSpeedAdjust, -4);

    QPoint shownAt;
    int selected = -1;
    execEndedBy(dialog, [&] {
        shownAt = dialog.frameGeometry().topLeft();
        selected = checkedIndex(dialog);
    });
    QCOMPARE(shownAt, QPoint(10, 20));
    QCOMPARE(selected, 4);
}

void tst_Speed::closeBoxUnloadsAndKeepsTheSpeed()
{
    TimeAtDef settings;
    Speed dialog(settings);

    const bool closeBoxEnded = execEndedBy(dialog, [&] {
        QTest::mouseClick(option(dialog, 1), Qt::LeftButton);
        clickCloseBox(dialog);
    });

    QVERIFY(closeBoxEnded);
    QVERIFY(dialog.unloaded());
    QCOMPARE(settings.CaptionSpeedAdjust, 1);
}

void tst_Speed::keysActAsOkOrCloseBox_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("unloads");
    QTest::newRow("Escape on an option closes") << "Option1_2" << int(Qt::Key_Escape) << true;
    QTest::newRow("Escape on Ok closes") << "Command1" << int(Qt::Key_Escape) << true;
    QTest::newRow("Return on an option is Ok") << "Option1_2" << int(Qt::Key_Return) << false;
    QTest::newRow("keypad Enter on an option is Ok") << "Option1_4" << int(Qt::Key_Enter) << false;
    QTest::newRow("Return on Ok") << "Command1" << int(Qt::Key_Return) << false;
    QTest::newRow("Space on Ok") << "Command1" << int(Qt::Key_Space) << false;
}

void tst_Speed::keysActAsOkOrCloseBox()
{
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(bool, unloads);
    TimeAtDef settings;
    Speed dialog(settings);

    const bool ended = execEndedBy(dialog, [&] {
        auto *target = dialog.findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key));
    });

    QVERIFY(ended);
    QCOMPARE(dialog.unloaded(), unloads);
    // A key chooses no speed of its own.
    QCOMPARE(settings.CaptionSpeedAdjust, 0);
}

QTEST_MAIN(tst_Speed)
#include "tst_speed.moc"
