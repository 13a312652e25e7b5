#include "MouseScene.h"

#include "FieldReader.h"
#include "ItemsScene.h"
#include "TestServer.h"

namespace {

constexpr std::uint32_t kPartyInvitation = 235;
constexpr std::uint32_t kTradeRequest = 2077;

QByteArray Question(std::uint32_t kind)
{
    QByteArray o;
    TestServer::PutU8(o, 0x16);
    TestServer::PutU32(o, MouseScene::kMiraId);
    TestServer::PutU32(o, kind);
    TestServer::PutU8(o, 1);
    TestServer::PutString(o, "Mira");
    return o;
}

} // namespace

namespace MouseScene {

QVector<QByteArray> Enter(const Setup &setup, ItemsScene *items, const Position &player)
{
    if (!setup.enabled)
        return {};
    QVector<QByteArray> out;
    if (items) {
        out << items->Lay(Position(player.x, std::uint16_t(player.y + 1), player.z), setup.coins, 25);
        out << items->Lay(Position(std::uint16_t(player.x - 1), std::uint16_t(player.y + 1), player.z), setup.bag,
                          1);
    }
    out << Question(kPartyInvitation);
    return out;
}

QVector<QByteArray> Answer(const Setup &setup, std::uint8_t opcode, const QByteArray &frame)
{
    if (!setup.enabled || opcode != 0xd1)
        return {};
    FieldReader r(frame);
    if (r.Take(4) != kMiraId)
        return {};
    return {Question(kTradeRequest)};
}

} // namespace MouseScene
