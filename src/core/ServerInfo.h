#pragma once
// One game world of the login server's world list, as the world list window
// shows it and the world-entry flow connects to it. Held by shared pointer
// in PlayerSession's world list.

#include <QString>
#include <cstdint>

struct ServerInfo
{
    QString name;
    QString host;       // world server address, dotted IPv4 text
    QString thirdText;  // third text of the world entry
    uint32_t id = 0;
    uint32_t port = 6387;  // only the low 16 bits are used to connect
    uint32_t latencyMs = 0;
    uint32_t valueA = 1;
    uint8_t valueB = 0;
    uint8_t valueC = 0;
    uint8_t pingState = 0;  // 1 connecting, 2 request sent, 3 answer received, 0 measured
};
