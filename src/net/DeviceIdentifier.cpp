/*
 * Gathers facts about the machine through SystemInfo and turns them into text. GetDeviceId runs
 * ReadDeviceFacts, then BuildDeviceId, which joins the parts in a fixed order; changing that order
 * or the form of a part changes the identifier. A failed adapter or volume query leaves an empty
 * or zero fact, and the text is still built.
 */
#include "net/DeviceIdentifier.h"

namespace {

const char kSymbols[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";

bool IsSymbol(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

QByteArray SelectAdapterAddress(const std::vector<SystemInfo::Adapter> &adapters)
{
    QByteArray address;
    for (const SystemInfo::Adapter &adapter : adapters) {
        // Overwritten on each pass, so the last address stays when no adapter has an IP address.
        address = adapter.address.left(6);
        if (adapter.hasIpAddress)
            break;
    }
    return address;
}

QByteArray VolumeSerialText(std::uint32_t serial)
{
    return QByteArray::number(serial, 16).toUpper().rightJustified(8, '0');
}

QByteArray CpuVendorBytes(const std::array<std::uint32_t, 4> &registers)
{
    QByteArray bytes;
    for (std::uint32_t r : registers) {
        // Keeps bytes 0 and 2 of each register: 0x756E6547 adds 0x47 and 0x6E.
        bytes.append(char(r & 0xff));
        bytes.append(char((r >> 16) & 0xff));
    }
    return bytes;
}

QByteArray NarrowName(const QString &name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    for (QChar c : name)
        bytes.append(char(c.unicode() & 0xff));
    return bytes;
}

QString BuildDeviceId(const DeviceFacts &facts)
{
    QByteArray raw = facts.adapterAddress + VolumeSerialText(facts.volumeSerial) + CpuVendorBytes(facts.cpuRegisters)
                     + NarrowName(facts.computerName);
    // Must precede the mapping, which would turn a zero byte into '0'.
    raw.replace('\0', QByteArray());
    // The unsigned cast keeps the index from going negative: 0xE9 is 233, 233 % 62 is 47, giving
    // 'l'.
    for (char &c : raw) {
        if (!IsSymbol(c))
            c = kSymbols[std::uint8_t(c) % 62];
    }
    return QString::fromLatin1(raw);
}

DeviceFacts ReadDeviceFacts()
{
    DeviceFacts facts;
    facts.adapterAddress = GetAdapterMac();
    std::uint32_t serial = 0;
    if (SystemInfo::VolumeSerial(&serial))
        facts.volumeSerial = serial;
    facts.cpuRegisters = SystemInfo::CpuVendorRegisters();
    facts.computerName = SystemInfo::ComputerName();
    return facts;
}

QString GetDeviceId() { return BuildDeviceId(ReadDeviceFacts()); }

QByteArray GetAdapterMac()
{
    std::vector<SystemInfo::Adapter> adapters;
    if (!SystemInfo::ListAdapters(&adapters))
        return QByteArray();
    return SelectAdapterAddress(adapters);
}

QByteArray GetComputerNameText() { return NarrowName(SystemInfo::ComputerName()); }

QByteArray OsVersionText(std::uint32_t packed)
{
    const std::uint32_t major = packed & 0xff;
    const std::uint32_t minor = (packed >> 8) & 0xff;
    // With the top bit set the build reads 0; otherwise 0x23F00206 gives "6.2 (9200)".
    const std::uint32_t build = (packed & 0x80000000u) ? 0 : packed >> 16;
    return QByteArray::number(major) + '.' + QByteArray::number(minor) + " (" + QByteArray::number(build) + ')';
}

QByteArray GetOsVersionText() { return OsVersionText(SystemInfo::PackedOsVersion()); }
