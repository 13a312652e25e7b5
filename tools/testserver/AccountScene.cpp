/*
 * Builds the byte messages for one account scene, chosen by its Kind. A name is turned into a Kind
 * by FromName, and that Kind then selects what Opening, FollowUp and TransferAnswer return. These
 * three keep no state between calls and put their messages together with the builders above them,
 * each of which starts from Opcode and adds its fields in wire order.
 */
#include "AccountScene.h"

#include "TestServer.h"

namespace AccountScene {

namespace {

QByteArray Opcode(std::uint8_t opcode)
{
    QByteArray c;
    TestServer::PutU8(c, opcode);
    return c;
}

// Read in both directions, by FromName and by Names, so a new scene needs one row here. None has
// no row and is therefore not listed as a choice.
const struct
{
    const char *name;
    Kind kind;
} kNames[] = {
    {"death", Kind::Death},        {"death-text", Kind::DeathWithText}, {"human-check", Kind::HumanCheck},
    {"gold", Kind::GoldTransfer},  {"name", Kind::ChangeName},          {"transfer", Kind::Transfer},
};

} // namespace

// The comparison is exact and case-sensitive: "Death" gives None.
Kind FromName(const QString &name)
{
    for (const auto &n : kNames)
        if (name == QLatin1String(n.name))
            return n.kind;
    return Kind::None;
}

QStringList Names()
{
    QStringList names;
    for (const auto &n : kNames)
        names << QLatin1String(n.name);
    return names;
}

QByteArray DeathWindow(std::uint32_t countdownMs, const QByteArray &text)
{
    QByteArray c = Opcode(0xaf);
    TestServer::PutU32(c, countdownMs);
    // This flag tells whether a string follows, so it must agree with the condition below; an
    // empty text ends the message here.
    TestServer::PutU8(c, text.isEmpty() ? 0 : 1);
    if (!text.isEmpty())
        TestServer::PutString(c, text);
    return c;
}

QByteArray DeathText(const QByteArray &text)
{
    QByteArray c = Opcode(0x94);
    TestServer::PutString(c, text);
    return c;
}

QByteArray HumanCheck(std::uint16_t number, std::uint32_t limitMs)
{
    QByteArray c = Opcode(0x62);
    TestServer::PutU16(c, number);
    TestServer::PutU32(c, limitMs);
    return c;
}

QByteArray HumanCheckTime(std::uint32_t limitMs)
{
    QByteArray c = Opcode(0x67);
    TestServer::PutU32(c, limitMs);
    return c;
}

QByteArray TransferList(const QVector<TransferWorld> &worlds)
{
    QByteArray c = Opcode(0xc7);
    // The count precedes the entries and must match the number written by the loop.
    TestServer::PutU16(c, std::uint16_t(worlds.size()));
    for (const TransferWorld &w : worlds) {
        TestServer::PutU16(c, w.id);
        TestServer::PutString(c, w.name);
        TestServer::PutString(c, w.country);
        TestServer::PutU8(c, w.kind);
    }
    return c;
}

QByteArray TransferError(std::uint32_t textId)
{
    QByteArray c = Opcode(0xc8);
    TestServer::PutU32(c, textId);
    return c;
}

// Times are in milliseconds: 125000 is 2 min 5 s, 20 * 60000 is 20 minutes.
QVector<QByteArray> Opening(Kind kind)
{
    switch (kind) {
    case Kind::Death: return {DeathWindow(125000, QByteArray())};
    case Kind::DeathWithText: return {DeathWindow(20 * 60000, QByteArrayLiteral("Blessing of <Aurora>"))};
    case Kind::HumanCheck: return {HumanCheck(7, 90000)};
    case Kind::GoldTransfer: return {Opcode(0xc5)};
    case Kind::ChangeName: return {Opcode(0xc6)};
    case Kind::Transfer:
        return {TransferList({{3, "Borealis", "US", 1}, {1, "Aurora", "BR", 0}, {7, "Caldera", "FR", 1},
                              {9, "Dunmoor", "PL", 0}})};
    case Kind::None: break;
    }
    return {};
}

// DeathWithText falls to the default because its text already went out in the opening message.
QByteArray FollowUp(Kind kind)
{
    switch (kind) {
    case Kind::Death: return DeathText(QByteArrayLiteral("Blessing of <Aurora>"));
    case Kind::HumanCheck: return HumanCheckTime(30000);
    default: return QByteArray();
    }
}

QByteArray TransferAnswer(Kind kind)
{
    return kind == Kind::Transfer ? TransferError(kTransferRefusedText) : QByteArray();
}

} // namespace AccountScene
