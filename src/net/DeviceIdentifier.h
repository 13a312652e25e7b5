#pragma once
// The device identifier: a text that names the player's machine to the
// login server, sent at login, when entering a world and in the device
// form. It is built from the network adapter address, the volume serial,
// the processor vendor and the computer name, stripped of zero bytes and
// mapped onto the 62 symbols 0-9, A-Z, a-z. Computed anew at every use,
// never stored. BuildDeviceId takes the facts as values so the rules can be
// checked with any machine's; the Get... functions read this machine's.

#include "platform/SystemInfo.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

struct DeviceFacts
{
    QByteArray adapterAddress;   // 6 bytes, or empty
    std::uint32_t volumeSerial = 0;  // 0: unknown
    std::array<std::uint32_t, 4> cpuRegisters{};  // EAX, EBX, ECX, EDX of leaf 0
    QString computerName;
};

// The adapter whose address names the machine: the first one in use, else
// the last one; empty without adapters.
QByteArray SelectAdapterAddress(const std::vector<SystemInfo::Adapter> &adapters);
QByteArray VolumeSerialText(std::uint32_t serial);
QByteArray CpuVendorBytes(const std::array<std::uint32_t, 4> &registers);
// Every UTF-16 unit narrowed to its low 8 bits.
QByteArray NarrowName(const QString &name);
QString BuildDeviceId(const DeviceFacts &facts);

DeviceFacts ReadDeviceFacts();
QString GetDeviceId();
QByteArray GetAdapterMac();
QByteArray GetComputerNameText();
// "major.minor (build)".
QByteArray GetOsVersionText();
QByteArray OsVersionText(std::uint32_t packed);
