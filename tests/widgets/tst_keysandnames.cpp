// The main window for a viewer on the keyboard or with a screen reader:
// Enter on Done, the Alt keys of the menu bar while titles are greyed, message
// boxes owned by the main window, and what assistive technology reads for the
// captions, the closing text and the option screen's picture. (Qt sends
// accessibility events only to an active bridge, which this platform lacks:
// the end-to-end screen reader test hears them.)

#include "atmenu.h"
#include "atmenuprobe.h"
#include "fakeplatform.h"
#include "installation.h"
#include "picturebox.h"
#include "realplatform.h"
#include "speed.h"
#include "timeatdef.h"

#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include <memory>

namespace {

// Returns an empty string when the object has no accessibility interface, so a comparison with an
// expected name then fails instead of dereferencing null.
QString accessibleName(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

// NoRole stands for an object without an interface, which differs from the Notification and
// Graphic roles the tests expect.
QAccessible::Role accessibleRole(QObject *object)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->role() : QAccessible::NoRole;
}

} // namespace

class tst_KeysAndNames : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void doneTakesEnter_data();
    void doneTakesEnter();
    void altKeysSkipGreyedTitles_data();
    void altKeysSkipGreyedTitles();
    void messageBoxesBelongToTheMainWindow();

    void captionIsReadWhileItShows();
    void captionIsReadAsItIsDrawn_data();
    void captionIsReadAsItIsDrawn();
    void closingTextIsReadWhileItShows();
    void optionPictureIsNamedAfterItsMenuItem_data();
    void optionPictureIsNamedAfterItsMenuItem();

private:
    std::unique_ptr<ATMENU> start();
    // Works only between init() and cleanup(), while m_install holds an installation.
    void write(const QString &name, const QByteArray &bytes) { m_install->write(name, bytes); }
    void writePicture(int option) { m_install->picture(option, QSize(320, 200)); }

    // Each test function and each data row gets a new installation, so files written by one row
    // cannot reach the next.
    std::unique_ptr<Installation> m_install;
    // The window is built on this object and the tests read it afterwards, as with exits. It has
    // to outlive every window that start() returns, which the tests ensure by keeping the window
    // in a local variable.
    FakePlatform m_platform;
    TimeAtDef m_settings;
};

// Qt Test calls this before every test function and every data row. The directory is set after the
// platform is reassigned, because the assignment would wipe it out.
void tst_KeysAndNames::init()
{
    m_install = std::make_unique<Installation>();
    m_platform = FakePlatform();
    m_platform.directory = m_install->dir.path();
    m_settings = TimeAtDef();
}

void tst_KeysAndNames::cleanup()
{
    m_install.reset();
}

// Builds the window on the shared platform and settings, then waits until it is active, since
// keyboard focus and menu shortcuts depend on an active window. A failed activation gives only a
// warning, so tests that need no focus can still run. The caller owns the window, and callers that
// need data files write them before calling.
std::unique_ptr<ATMENU> tst_KeysAndNames::start()
{
    auto window = std::make_unique<ATMENU>(m_platform, m_settings);
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window.get()))
        qWarning("the main window did not become active");
    // The introduction is queued by the activation; these tests skip it.
    QCoreApplication::removePostedEvents(window.get(), QEvent::MetaCall);
    return window;
}

void tst_KeysAndNames::doneTakesEnter_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << int(Qt::NoModifier);
}

// The key goes to whichever widget has the focus, not straight to the button, so the test also
// proves that CloseDown() moves the focus to Done. Comparing with the whole list {0} means that a
// second exit, or another exit code, fails as well.
void tst_KeysAndNames::doneTakesEnter()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    write(QStringLiteral("ORDEMO.DAT"), "Thank you\r\n");
    auto w = start();
    w->CloseDown();
    auto *done = w->findChild<QPushButton *>(QStringLiteral("Command1"));
    QVERIFY(done->isVisible());
    QCOMPARE(QApplication::focusWidget(), done);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    QCOMPARE(m_platform.exits, QList<int>{0});
}

void tst_KeysAndNames::altKeysSkipGreyedTitles_data()
{
    QTest::addColumn<bool>("optionScreen");
    QTest::addColumn<int>("key");
    // Holds the object name of the menu title expected to be highlighted, the words "Speed dialog"
    // when a dialog should open instead, or nothing when the key should have no effect.
    QTest::addColumn<QString>("opens");
    // "&Shifts", "&Settings" and "&Set Speed" share S; only Set Speed is
    // usable on an option screen.
    QTest::newRow("option screen, Alt+S") << true << int(Qt::Key_S) << "Speed dialog";
    QTest::newRow("option screen, Alt+E of the greyed Enter") << true << int(Qt::Key_E) << "";
    QTest::newRow("main menu, Alt+E") << false << int(Qt::Key_E) << "EnterData";
    // Both titles usable: the menu bar's own turn-taking, first Shifts.
    QTest::newRow("main menu, Alt+S") << false << int(Qt::Key_S) << "Shifts";
}

void tst_KeysAndNames::altKeysSkipGreyedTitles()
{
    QFETCH(bool, optionScreen);
    QFETCH(int, key);
    QFETCH(QString, opens);
    writePicture(2);
    auto w = start();
    if (optionScreen) {
        probe(w).chooseMenuItem(QStringLiteral("Employees"));
        // With the timer stopped, the option screen stays as it is while the key is tried.
        probe(w).timer()->stop();
    }

    QString dialogShown;
    QTimer watcher;
    // Polls every 10 ms because a modal dialog may run its own event loop inside keyClick() and
    // would otherwise keep the test from going on. The repeating timer catches the dialog whether
    // it opens during the key click or in the wait after it. Closing with 0 rejects the dialog.
    connect(&watcher, &QTimer::timeout, this, [&] {
        if (auto *speed = qobject_cast<Speed *>(QApplication::activeModalWidget())) {
            dialogShown = QStringLiteral("Speed dialog");
            speed->done(0);
        }
    });
    watcher.start(10);
    QTest::keyClick(w.get(), Qt::Key(key), Qt::AltModifier);
    QTest::qWait(100);
    watcher.stop();

    // Read before the menu is hidden below, since hiding it can clear the active action.
    QAction *active = w->menuBar()->activeAction();
    const QString highlighted = active ? active->objectName() : QString();
    if (opens == QLatin1String("Speed dialog")) {
        QCOMPARE(dialogShown, opens);
        // Once the dialog has been closed, no title of the menu bar may stay highlighted.
        QVERIFY2(highlighted.isEmpty(), qPrintable(highlighted));
    } else {
        QVERIFY(dialogShown.isEmpty());
        QCOMPARE(highlighted, opens);
    }
    // An opened popup would otherwise stay up, grabbing input, when the test ends.
    if (QMenu *menu = active ? active->menu() : nullptr)
        menu->hide();
}

// The other window is made the active one on purpose: a message box that took the active window as
// its parent would give &other and fail. The platform is not told about the main window, so it has
// to find the QMainWindow itself.
void tst_KeysAndNames::messageBoxesBelongToTheMainWindow()
{
    QMainWindow main;
    main.setWindowTitle(QStringLiteral("main"));
    main.show();
    QWidget other;
    other.setWindowTitle(QStringLiteral("other"));
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));

    RealPlatform platform;
    QWidget *owner = nullptr;
    // Queued before messageBox() because that call blocks until the box closes; the zero timer
    // fires inside the box's own event loop. If no message box is up at that moment, owner stays
    // null and the comparison fails.
    QTimer::singleShot(0, this, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            owner = box->parentWidget();
            box->done(QMessageBox::Ok);
        }
    });
    platform.messageBox(QStringLiteral("text"), QStringLiteral("ORLIMO"), MbOk | MbIconExclamation);

    QCOMPARE(owner, &main);
}

void tst_KeysAndNames::captionIsReadWhileItShows()
{
    // The first two numbers of a header line are the option and the sequence number that the loop
    // below selects. In the expected names, outer blanks are gone, a single # and a double ## each
    // become one space, and & is kept as it is.
    write(QStringLiteral("CAPTXT.DAT"), "2,1,0,0,5\r\n  Every employee#is on#one list  \r\n"
                                        "2,2,0,0,5\r\nThe & sign##stays\r\n");
    auto w = start();
    PictureBox *box = probe(w).picture(3);
    QCOMPARE(accessibleRole(box), QAccessible::Notification);

    // A reference to the window's own state, so each change of CurrentSeq in the loop decides what
    // the next DisplayCaption() shows.
    CaptionState &state = probe(w).captionState();
    state.CurrentOption = 2;
    for (const qint16 seq : {1, 2}) {
        state.CurrentSeq = seq;
        w->DisplayCaption();
        QVERIFY(box->isVisible());
        const QString expected = seq == 1 ? QStringLiteral("Every employee is on one list")
                                          : QStringLiteral("The & sign stays");
        QCOMPARE(accessibleName(box), expected);
    }
}

// What a screen reader is told is what the box shows, line for line,
// whatever the caption's text holds.
void tst_KeysAndNames::captionIsReadAsItIsDrawn_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("lines broken at #") << "Every employee#is on one list"
                                       << QStringList{"Every employee", "is on one list"};
    QTest::newRow("a carriage return in a line") << "Every\remployee#is listed"
                                                 << QStringList{"Every", "employee", "is listed"};
}

// Puts the record straight into the caption table instead of going through CAPTXT.DAT, so the text
// can hold a bare carriage return.
void tst_KeysAndNames::captionIsReadAsItIsDrawn()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    auto w = start();
    CaptionRec rec;
    rec.OptionNo = 2;
    rec.SeqNo = 1;
    rec.Text = text;
    w->replaceCaptionTable({rec});
    probe(w).captionState().CurrentOption = 2;
    probe(w).captionState().CurrentSeq = 1;

    w->DisplayCaption();

    // Each widening step prints the caption again; the last print stays.
    PictureBox *box = probe(w).picture(3);
    // Prints are separated by line feeds, and the lines within one print by carriage returns. For
    // "Every\remployee#is listed" the last print is therefore "Every\remployee\ris listed", which
    // splits into three lines, and the accessible name joins the same three with spaces.
    const QStringList prints = box->printedText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(!prints.isEmpty());
    QCOMPARE(prints.constLast().split(QLatin1Char('\r')), lines);
    QCOMPARE(accessibleName(box), lines.join(QLatin1Char(' ')));
}

// The blank line in the file and the blanks around the text must leave no trace in the name: two
// separate lines are read as one sentence with single spaces. The role is checked before the text
// shows, so it does not depend on the closing screen.
void tst_KeysAndNames::closingTextIsReadWhileItShows()
{
    write(QStringLiteral("ORDEMO.DAT"), "  Thank you\r\n\r\nfor watching  \r\n");
    auto w = start();
    PictureBox *box = probe(w).picture(4);
    QCOMPARE(accessibleRole(box), QAccessible::Notification);

    w->CloseDown();

    QCOMPARE(accessibleName(box), QStringLiteral("Thank you for watching"));
}

// The option number only selects which picture file is written; the item is the menu action's
// name, and the last column is its title as a listener should hear it, without trailing blanks and
// with a single &.
void tst_KeysAndNames::optionPictureIsNamedAfterItsMenuItem_data()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("option");
    QTest::addColumn<QString>("name");
    QTest::newRow("trailing blank") << "Employees" << 2 << "Employees/Teams";
    QTest::newRow("two trailing blanks") << "AbsCodes" << 20 << "Absence Codes";
    QTest::newRow("a shown &") << "ClkOnOff" << 3 << "Clocking On & Off";
}

void tst_KeysAndNames::optionPictureIsNamedAfterItsMenuItem()
{
    QFETCH(QString, item);
    QFETCH(int, option);
    QFETCH(QString, name);
    writePicture(option);
    auto w = start();

    probe(w).chooseMenuItem(item);
    // Stopped at once, so that no later tick changes the picture box before its role and name are
    // read.
    probe(w).timer()->stop();

    PictureBox *picture = probe(w).picture(2);
    QVERIFY(picture->isVisible());
    QCOMPARE(accessibleRole(picture), QAccessible::Graphic);
    QCOMPARE(accessibleName(picture), name);
}

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(tst_KeysAndNames)
#include "tst_keysandnames.moc"
