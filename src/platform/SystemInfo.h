#pragma once
// The few facts about this machine that name it to the login server: its
// network adapters, a volume serial number, the processor vendor registers,
// the computer name and the system version. A Windows file would read them
// from the system services of the same names; systeminfo_linux.cpp takes
// the nearest Linux equivalents. None of these fail loudly: a fact that
// cannot be read is reported as missing.

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace SystemInfo {

struct Adapter
{
    QByteArray address;         // the hardware address, 6 bytes
    bool hasIpAddress = false;  // its first address entry is in use
};

// The network adapters in the system's order, loopback left out. False when
// the list cannot be read.
bool ListAdapters(std::vector<Adapter> *adapters);

// The serial number of the system volume; false when it cannot be read.
bool VolumeSerial(std::uint32_t *serial);

// EAX, EBX, ECX, EDX of processor identification leaf 0 (zeros where the
// processor has no such instruction).
std::array<std::uint32_t, 4> CpuVendorRegisters();

// The computer name, at most 15 characters; empty when it cannot be read.
QString ComputerName();

// The system version packed as the low byte major, the second byte minor and
// the upper 16 bits the build number.
std::uint32_t PackedOsVersion();

} // namespace SystemInfo
