/*
 * Lays two things on the ground when a player enters and answers party requests aimed at Mira.
 * Answer keeps no record of what was asked, so a join or a refusal brings the trade request even
 * when no invitation went before.
 */
#include "MouseScene.h"

#include "FieldReader.h"
#include "ItemsScene.h"
#include "TestServer.h"

namespace {

constexpr std::uint32_t kPartyInvitation = 235;
constexpr std::uint32_t kTradeRequest = 2077;
// Party actions: the context menu's invitation, the answers to one.
constexpr std::uint8_t kInvite = 100;
constexpr std::uint8_t kJoin = 105;
constexpr std::uint8_t kRefuse = 109;

// Both questions are the same 0x16 message; only the kind number tells an invitation from a trade
// request.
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
    // Without an items scene nothing is laid, as the things live in its model.
    if (items) {
        out << items->Lay(Position(player.x, std::uint16_t(player.y + 1), player.z), setup.coins, 25);
        out << items->Lay(Position(std::uint16_t(player.x - 1), std::uint16_t(player.y + 1), player.z), setup.bag,
                          1);
    }
    return out;
}

QVector<QByteArray> Answer(const Setup &setup, std::uint8_t opcode, const QByteArray &frame)
{
    if (!setup.enabled || opcode != 0xd1)
        return {};
    FieldReader r(frame);
    const std::uint32_t id = r.Take(4);
    const std::uint8_t action = std::uint8_t(r.Take(1));
    if (!r.ok() || id != kMiraId)
        return {};
    if (action == kInvite)
        return {Question(kPartyInvitation)};
    if (action == kJoin || action == kRefuse)
        return {Question(kTradeRequest)};
    return {};
}

} // namespace MouseScene
