// The device identifier from given machine facts, and from this machine's.
#include "net/DeviceIdentifier.h"

#include <QtTest>

Q_DECLARE_METATYPE(DeviceFacts)
Q_DECLARE_METATYPE(std::vector<SystemInfo::Adapter>)

namespace {

// CPUID leaf 0 of a "GenuineIntel" processor with highest leaf 13.
constexpr std::array<std::uint32_t, 4> kIntel{0x0000000Du, 0x756e6547u, 0x6c65746eu, 0x49656e69u};

DeviceFacts Facts(const QByteArray &adapter, std::uint32_t serial, const QString &name)
{
    DeviceFacts f;
    f.adapterAddress = adapter;
    f.volumeSerial = serial;
    f.cpuRegisters = kIntel;
    f.computerName = name;
    return f;
}

SystemInfo::Adapter Adapter(char last, bool inUse)
{
    SystemInfo::Adapter a;
    a.address = QByteArray("\x02\x00\x00\x00\x00", 5) + last;
    a.hasIpAddress = inUse;
    return a;
}

bool AllSymbols(const QString &text)
{
    for (QChar c : text) {
        if (!((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
              || (c >= QLatin1Char('a') && c <= QLatin1Char('z'))))
            return false;
    }
    return true;
}

} // namespace

class tst_DeviceIdentifier : public QObject
{
    Q_OBJECT
private slots:
    void buildsFromAdapterSerialVendorAndName_data();
    void buildsFromAdapterSerialVendorAndName();
    void picksTheFirstAdapterInUseElseTheLast_data();
    void picksTheFirstAdapterInUseElseTheLast();
    void writesTheSystemVersion_data();
    void writesTheSystemVersion();
    void thisMachineHasAStableIdentifier();
};

void tst_DeviceIdentifier::buildsFromAdapterSerialVendorAndName_data()
{
    QTest::addColumn<DeviceFacts>("facts");
    QTest::addColumn<QString>("id");
    // 00 dropped; 1A -> index 26 'Q', 2B -> 43 'h', 3C -> 60 'y', 4D is 'M', 5E -> 32 'W'.
    // The vendor's low and third bytes: 0D 00 'G' 'n' 'n' 'e' 'i' 'e'; 0D -> 'D'.
    const QByteArray adapter("\x00\x1a\x2b\x3c\x4d\x5e", 6);
    QTest::newRow("all parts") << Facts(adapter, 0xABCD, QStringLiteral("WORKSTATION0001"))
                               << QStringLiteral("QhyMW0000ABCDDGnneieWORKSTATION0001");
    QTest::newRow("no adapter") << Facts(QByteArray(), 0xABCD, QStringLiteral("PC"))
                                << QStringLiteral("0000ABCDDGnneiePC");
    QTest::newRow("serial unknown") << Facts(adapter, 0, QString()) << QStringLiteral("QhyMW00000000DGnneie");
    QTest::newRow("full serial") << Facts(QByteArray(), 0xDEADBEEF, QString()) << QStringLiteral("DEADBEEFDGnneie");
    // A blank and a hyphen are no symbols: 32 -> 'W', 45 -> 'j'.
    QTest::newRow("name with blank and hyphen") << Facts(QByteArray(), 1, QStringLiteral("a b-c"))
                                                << QStringLiteral("00000001DGnneieaWbjc");
    // Narrowed to the low byte: U+0141 becomes 0x41 'A'.
    QTest::newRow("name beyond Latin-1") << Facts(QByteArray(), 1, QString(QChar(0x0141)))
                                         << QStringLiteral("00000001DGnneieA");
}

void tst_DeviceIdentifier::buildsFromAdapterSerialVendorAndName()
{
    QFETCH(DeviceFacts, facts);
    QFETCH(QString, id);
    QCOMPARE(BuildDeviceId(facts), id);
}

void tst_DeviceIdentifier::picksTheFirstAdapterInUseElseTheLast_data()
{
    QTest::addColumn<std::vector<SystemInfo::Adapter>>("adapters");
    QTest::addColumn<QByteArray>("address");
    QTest::newRow("none") << std::vector<SystemInfo::Adapter>{} << QByteArray();
    QTest::newRow("first in use wins") << std::vector<SystemInfo::Adapter>{Adapter(1, false), Adapter(2, true),
                                                                           Adapter(3, true)}
                                       << Adapter(2, true).address;
    QTest::newRow("none in use: the last") << std::vector<SystemInfo::Adapter>{Adapter(1, false), Adapter(2, false)}
                                           << Adapter(2, false).address;
}

void tst_DeviceIdentifier::picksTheFirstAdapterInUseElseTheLast()
{
    QFETCH(std::vector<SystemInfo::Adapter>, adapters);
    QFETCH(QByteArray, address);
    QCOMPARE(SelectAdapterAddress(adapters), address);
}

void tst_DeviceIdentifier::writesTheSystemVersion_data()
{
    QTest::addColumn<quint32>("packed");
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("6.2 build 9200") << quint32(0x23F00206u) << QByteArray("6.2 (9200)");
    QTest::newRow("top bit set: no build") << quint32(0x80000A05u) << QByteArray("5.10 (0)");
    QTest::newRow("nothing known") << quint32(0) << QByteArray("0.0 (0)");
}

void tst_DeviceIdentifier::writesTheSystemVersion()
{
    QFETCH(quint32, packed);
    QFETCH(QByteArray, text);
    QCOMPARE(OsVersionText(packed), text);
}

void tst_DeviceIdentifier::thisMachineHasAStableIdentifier()
{
    const DeviceFacts facts = ReadDeviceFacts();
    const QString id = GetDeviceId();
    QCOMPARE(id, BuildDeviceId(facts));
    QCOMPARE(GetDeviceId(), id);
    QVERIFY(AllSymbols(id));
    // The serial text stands for the machine id, which every Debian system has.
    QVERIFY(facts.volumeSerial != 0);
    QVERIFY(id.contains(QString::fromLatin1(VolumeSerialText(facts.volumeSerial))));
    QVERIFY(!facts.computerName.isEmpty());
    QVERIFY(facts.computerName.size() <= 15);
    QVERIFY(GetOsVersionText().contains(" ("));
}

QTEST_GUILESS_MAIN(tst_DeviceIdentifier)
#include "tst_deviceidentifier.moc"
