#include "platform/SystemInfo.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netpacket/packet.h>
#include <sys/utsname.h>
#include <unistd.h>
#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace SystemInfo {

bool ListAdapters(std::vector<Adapter> *adapters)
{
    adapters->clear();
    ifaddrs *list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    // Hardware addresses come from the packet entries, in the system's order;
    // an adapter counts as in use when it also has an IPv4 address.
    std::vector<QByteArray> names;
    for (const ifaddrs *a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK))
            continue;
        const auto *link = reinterpret_cast<const sockaddr_ll *>(a->ifa_addr);
        if (link->sll_halen < 6)
            continue;
        Adapter adapter;
        adapter.address = QByteArray(reinterpret_cast<const char *>(link->sll_addr), 6);
        adapters->push_back(adapter);
        names.push_back(QByteArray(a->ifa_name));
    }
    for (const ifaddrs *a = list; a; a = a->ifa_next) {
        if (!a->ifa_addr || a->ifa_addr->sa_family != AF_INET)
            continue;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == a->ifa_name)
                (*adapters)[i].hasIpAddress = true;
        }
    }
    freeifaddrs(list);
    return true;
}

bool VolumeSerial(std::uint32_t *serial)
{
    // The machine id stays the same for the life of the installation, as a
    // volume serial does; its first eight hexadecimal digits serve as one.
    QFile file(QStringLiteral("/etc/machine-id"));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool ok = false;
    const std::uint32_t value = file.read(8).toUInt(&ok, 16);
    if (!ok)
        return false;
    *serial = value;
    return true;
}

std::array<std::uint32_t, 4> CpuVendorRegisters()
{
    std::array<std::uint32_t, 4> r{};
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (__get_cpuid(0, &eax, &ebx, &ecx, &edx))
        r = {eax, ebx, ecx, edx};
#endif
    return r;
}

QString ComputerName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return QString();
    // Like the short computer name: the first label, at most 15 characters.
    QString text = QString::fromLocal8Bit(name).section(QLatin1Char('.'), 0, 0);
    return text.left(15);
}

std::uint32_t PackedOsVersion()
{
    utsname u{};
    if (uname(&u) != 0)
        return 0;
    unsigned major = 0, minor = 0, build = 0;
    std::sscanf(u.release, "%u.%u.%u", &major, &minor, &build);
    return (major & 0xff) | (minor & 0xff) << 8 | (build & 0x7fff) << 16;
}

} // namespace SystemInfo
