/*
 * Checks how menu captions, user rights and option numbers fit together. Captions carry a
 * two-digit number at the end, which prepareMenuItem() splits off and uses to look up the user's
 * right. The first tests feed it chosen captions and rights; the later ones go through the real
 * menuTable() and check that its entries, pictures and lookups agree.
 */
#include "menutable.h"

#include <QTest>

class TestMenuTable : public QObject
{
    Q_OBJECT

private slots:
    void captionsLoseTheirNumbers_data();
    void captionsLoseTheirNumbers();
    void rightsDecideEnabledState_data();
    void rightsDecideEnabledState();
    void everyOptionItemHasItsPicture();
    void optionNumbersFindTheirItems();
    void everyItemIsNamed();
};

void TestMenuTable::captionsLoseTheirNumbers_data()
{
    QTest::addColumn<QString>("designed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("option");
    // Only the digits go: "Employees/Teams 02" becomes "Employees/Teams " and option 2. Blanks and
    // ampersands in front of them stay as designed.
    QTest::newRow("trailing blank kept") << "Employees/Teams 02" << "Employees/Teams " << 2;
    QTest::newRow("two blanks before the number") << "Absence Codes  20" << "Absence Codes  " << 20;
    QTest::newRow("double ampersand") << "Clocking On && Off 03" << "Clocking On && Off " << 3;
    QTest::newRow("top level") << "&Enter 01" << "&Enter " << 1;
    QTest::newRow("separator untouched") << "-" << "-" << 0;
}

void TestMenuTable::captionsLoseTheirNumbers()
{
    QFETCH(QString, designed);
    QFETCH(QString, shown);
    QFETCH(int, option);
    // Supervisor 1 and a "Y" in all 256 places rule out a missing right, so item.enabled must be
    // true for the separator too.
    const PreparedMenuItem item = prepareMenuItem(designed, 1, QString(256, QLatin1Char('Y')));
    QCOMPARE(item.caption, shown);
    QCOMPARE(int(item.optionNumber), option);
    QVERIFY(item.enabled);
}

void TestMenuTable::rightsDecideEnabledState_data()
{
    QTest::addColumn<int>("supervisor");
    QTest::addColumn<int>("noRightAt"); // position of an "N", 0 for none
    QTest::addColumn<QChar>("letter");
    QTest::addColumn<QStringList>("disabled");

    QTest::newRow("start-up values: all enabled") << 1 << 0 << QChar('N') << QStringList{};
    // The position of the "N" is the option number, so 20 turns off Absence Codes. InputUers is
    // off for supervisor 0 whatever the rights say.
    QTest::newRow("user, N at 20") << 0 << 20 << QChar('N') << QStringList{"AbsCodes", "InputUers"};
    QTest::newRow("user, lower-case n disables nothing but user details")
        << 0 << 20 << QChar('n') << QStringList{"InputUers"};
    QTest::newRow("supervisor ignores rights") << 5 << 20 << QChar('N') << QStringList{};
    // Only the Enter menu's own entry is listed; items such as Employees keep their own right and
    // stay enabled.
    QTest::newRow("user, N at 1: the Enter menu") << 0 << 1 << QChar('N') << QStringList{"EnterData", "InputUers"};
}

void TestMenuTable::rightsDecideEnabledState()
{
    QFETCH(int, supervisor);
    QFETCH(int, noRightAt);
    QFETCH(QChar, letter);
    QFETCH(QStringList, disabled);

    QString rights(256, QLatin1Char('Y'));
    // Positions count from 1 and string indexes from 0, so option 20 is rights[19].
    if (noRightAt > 0)
        rights[noRightAt - 1] = letter;
    QStringList actual;
    for (const MenuItemDef &def : menuTable()) {
        const PreparedMenuItem item =
            prepareMenuItem(QLatin1String(def.caption), static_cast<qint16>(supervisor), rights);
        if (!item.enabled)
            actual << QLatin1String(def.name);
    }
    // The comparison includes the order, so a row has to list its names in table order.
    QCOMPARE(actual, disabled);
}

void TestMenuTable::everyOptionItemHasItsPicture()
{
    QStringList pictures;
    for (const MenuItemDef &def : menuTable()) {
        // A number in the caption is not enough: the Enter menu has number 1 but is no option, and
        // has no screen picture counted here.
        if (def.role == MenuRole::Option)
            pictures << screenPictureName(optionNumberOfCaption(QLatin1String(def.caption)));
    }
    QCOMPARE(pictures.size(), 23);
    QCOMPARE(pictures.first(), QStringLiteral("SCRN02.BMP"));
    QVERIFY(pictures.contains(QStringLiteral("SCRN17.BMP")));
    QVERIFY(!pictures.contains(QStringLiteral("SCRN09.BMP")));
}

void TestMenuTable::optionNumbersFindTheirItems()
{
    const QList<OptionMenuItem> items = optionMenuItems();
    QCOMPARE(items.size(), 23);
    QCOMPARE(items.first().option, qint16(2));
    QCOMPARE(QLatin1String(items.first().def->name), QLatin1String("Employees"));
    // The comparison is between pointers. If two items had the same number, the lookup could
    // return only one of them and the other would fail here.
    for (const OptionMenuItem &item : items) {
        QCOMPARE(item.def->role, MenuRole::Option);
        // Each number opens exactly its own item.
        QCOMPARE(menuItemForOption(item.option), item.def);
    }
    // 1 belongs to a menu and not to an option, 9 is a gap in the numbering, and -2 must not be
    // taken for 2.
    for (const qint16 none : {qint16(0), qint16(1), qint16(9), qint16(50), qint16(-2)})
        QCOMPARE(menuItemForOption(none), nullptr);
}

void TestMenuTable::everyItemIsNamed()
{
    // An entry left empty would be a nameless menu on the bar, spoken as
    // nothing and stepped through by the arrow keys.
    const auto table = menuTable();
    // The pointers are tested before their first characters are read, so a null entry gives the
    // message, which counts items from 1, and not a crash.
    for (std::size_t i = 0; i < table.size(); ++i)
        QVERIFY2(table[i].name && *table[i].name && table[i].caption && *table[i].caption,
                 qPrintable(QStringLiteral("item %1 of %2 has no name or caption").arg(i + 1).arg(table.size())));
}

QTEST_GUILESS_MAIN(TestMenuTable)
#include "tst_menutable.moc"
