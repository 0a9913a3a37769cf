/*
 * Checks the text lines that describe the installation and the operating system.
 * versionRecordFor() turns a system name and a kernel string into an OsVersionRecord, and
 * systemInfoLines() turns such a record and a path into three lines. One table fills records by
 * hand to cover Windows naming and the raw service pack bytes; the other sends kernel strings
 * through both functions.
 */
#include "systeminfo.h"

#include <QTest>

class TestSystemInfo : public QObject
{
    Q_OBJECT

private slots:
    void installedLine();
    void versionRecordLines_data();
    void versionRecordLines();
    void kernelVersion_data();
    void kernelVersion();
};

void TestSystemInfo::installedLine()
{
    const SystemInfoLines lines = systemInfoLines(QStringLiteral("/opt/orlimo demo"), {});
    QCOMPARE(lines.installed, QStringLiteral("Installed on /opt/orlimo demo"));
}

void TestSystemInfo::versionRecordLines_data()
{
    QTest::addColumn<int>("platform");
    QTest::addColumn<int>("major");
    QTest::addColumn<int>("minor");
    QTest::addColumn<QByteArray>("servicePack");
    QTest::addColumn<QString>("systemName");
    QTest::addColumn<QString>("system");
    QTest::addColumn<QString>("lastLine");

    // Platform 1 gives Windows 95 or 98, depending on the minor version, and puts "Release "
    // before the trimmed text. The prefix stays even when no text follows it.
    QTest::newRow("95 with a blank-padded letter")
        << 1 << 4 << 0 << QByteArray(" A ") << "" << "Windows 95  (Version 4.0)" << "Release A";
    QTest::newRow("98 by its minor version")
        << 1 << 4 << 90 << QByteArray(" A ") << "" << "Windows 98  (Version 4.90)" << "Release A";
    QTest::newRow("2000 with a service pack")
        << 2 << 5 << 0 << QByteArray("Service Pack 1") << "" << "Windows 2000  (Version 5.0)"
        << "Service Pack 1";
    QTest::newRow("2000 without a service pack")
        << 2 << 5 << 0 << QByteArray() << "" << "Windows 2000  (Version 5.0)" << "";
    QTest::newRow("95 without a release")
        << 1 << 4 << 0 << QByteArray() << "" << "Windows 95  (Version 4.0)" << "Release ";
    // A record of zeros is not refused: platform 0 takes the same branch as 2 and reads as Windows
    // 2000, and 128 NUL bytes give an empty last line.
    QTest::newRow("failed query leaves zeros")
        << 0 << 0 << 0 << QByteArray(128, '\0') << "" << "Windows 2000  (Version 0.0)" << "";
    // The length of 25 is needed because a plain C string would end at the NUL. The text is cut
    // there before trimming, so the blank just ahead of the NUL goes as well.
    QTest::newRow("text ends at the first NUL")
        << 2 << 5 << 1 << QByteArray(" Service Pack 2 \0garbage\xff", 25) << ""
        << "Windows 2000  (Version 5.1)" << "Service Pack 2";
    // The leading tab stays, so trimming must not remove other white space.
    QTest::newRow("only blanks are trimmed")
        << 2 << 5 << 0 << QByteArray("\tSP1 ") << "" << "Windows 2000  (Version 5.0)"
        << "\tSP1";
    // The field is 128 bytes wide, so "beyond" is dropped even though no NUL ends the text.
    QTest::newRow("field ends after 128 bytes")
        << 2 << 5 << 0 << QByteArray(128, 'x') + "beyond" << "" << "Windows 2000  (Version 5.0)"
        << QString(128, QLatin1Char('x'));
    // With a system name of its own the record ignores the Windows naming, although platform 1
    // would otherwise add "Release ".
    QTest::newRow("own system name, no release prefix")
        << 1 << 6 << 1 << QByteArray("6.1.0-18-amd64") << "Debian GNU/Linux 12 (bookworm)"
        << "Debian GNU/Linux 12 (bookworm)  (Version 6.1)" << "6.1.0-18-amd64";
}

void TestSystemInfo::versionRecordLines()
{
    QFETCH(int, platform);
    QFETCH(int, major);
    QFETCH(int, minor);
    QFETCH(QByteArray, servicePack);
    QFETCH(QString, systemName);
    QFETCH(QString, system);
    QFETCH(QString, lastLine);

    OsVersionRecord record;
    record.platformId = quint32(platform);
    record.majorVersion = quint32(major);
    record.minorVersion = quint32(minor);
    record.servicePack = servicePack;
    record.systemName = systemName;

    const SystemInfoLines lines = systemInfoLines(QStringLiteral("/opt/orlimo"), record);
    QCOMPARE(lines.system, system);
    QCOMPARE(lines.servicePack, lastLine);
}

void TestSystemInfo::kernelVersion_data()
{
    QTest::addColumn<QString>("kernel");
    QTest::addColumn<uint>("major");
    QTest::addColumn<uint>("minor");

    QTest::newRow("Debian kernel") << "6.1.0-18-amd64" << 6u << 1u;
    QTest::newRow("two parts") << "5.10" << 5u << 10u;
    // Reading stops at the first character that is not a digit, so "8rc3" counts as 8. A part
    // without leading digits counts as 0.
    QTest::newRow("minor with a suffix") << "6.8rc3" << 6u << 8u;
    QTest::newRow("major only") << "6" << 6u << 0u;
    QTest::newRow("empty") << "" << 0u << 0u;
    QTest::newRow("no digits") << "unknown" << 0u << 0u;
    QTest::newRow("missing major") << ".7" << 0u << 7u;
    // A major number that does not fit is held at the largest 32-bit value and does not wrap
    // round, and the minor is still read.
    QTest::newRow("too large") << "99999999999.1" << 4294967295u << 1u;
}

void TestSystemInfo::kernelVersion()
{
    QFETCH(QString, kernel);
    QFETCH(uint, major);
    QFETCH(uint, minor);

    const QString name = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    const OsVersionRecord record = versionRecordFor(name, kernel);
    QCOMPARE(record.majorVersion, major);
    QCOMPARE(record.minorVersion, minor);
    QCOMPARE(record.systemName, name);

    const SystemInfoLines lines = systemInfoLines(QStringLiteral("/opt/orlimo"), record);
    QCOMPARE(lines.system, QStringLiteral("%1  (Version %2.%3)").arg(name).arg(major).arg(minor));
    // The last line repeats the whole kernel string, suffix included, and not just the two numbers
    // taken from it.
    QCOMPARE(lines.servicePack, kernel);
}

QTEST_GUILESS_MAIN(TestSystemInfo)
#include "tst_systeminfo.moc"
