// NPCs: a conversation, a trade offer and the counts owned for it, a
// vocation offer, the closing of every window an NPC opened, and the
// requests that talk, answer, close, trade and change vocation.
#include "net/GameConnection.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "net/InvalidPacket.h"
#include "net/NpcWindows.h"
#include "platform/AppendFile.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

namespace {

// Carries both directions of an NPC dialog: parsers decode what the server says and open or update
// windows through NpcWindows, and the Send methods write the player's choices. Each parser
// finishes decoding before it touches a window, so a refused packet does not show half a dialog. A
// trade offer with a bad field is logged and dropped by LogNpcTradeRejection. SendNpcTrade later
// checks the chosen amounts against the limits and counts held in the trade lines.
constexpr std::uint8_t kTalkToNpc = 0xe0;
constexpr std::uint8_t kNpcTalkClose = 0xe1;
constexpr std::uint8_t kNpcAnswer = 0xe2;
constexpr std::uint8_t kNpcTrade = 0xe3;
constexpr std::uint8_t kChangeVocation = 0xe8;

constexpr std::uint32_t kClientBuild = 20261113;
constexpr qint64 kRejectionLogLimit = 1024 * 1024;

// Permission bits of a trade offer: bit 0 is always set, bit 1 lets the
// player sell from the depot.
constexpr std::uint8_t kTradePermitted = 1;
constexpr std::uint8_t kDepotAllowed = 2;

// A field of a trade offer that was missing or wrong; the offer is dropped.
struct TradeRejected
{
    const char *field;
};

void Require(const BinaryData &m, std::uint32_t n, const char *field)
{
    if (!m.CanRead(n))
        throw TradeRejected{field};
}

// The currency code, and the item type paid with for 'I'.
void ReadCurrency(BinaryData &m, ItemTrade &line, const char *field)
{
    line.currency = m.ReadU8();
    // Four more bytes follow for this code only, so a line's length varies and the fields after it
    // need their own check.
    if (line.currency == CurrencyItem) {
        Require(m, 4, field);
        line.currencyItemType = m.ReadU32();
    }
}

QString Utf8(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

} // namespace

// Incoming and outgoing opcodes are separate sets: 0xe1 here is the NPC's talk, while
// SendNpcTalkClose writes 0xe1 to close it.
void GameConnection::RouteNpcMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseCloseServerDialogs>(0xe0, "ParseCloseServerDialogs");
    routes.Parse<&GameConnection::ParseNpcTalk>(0xe1, "ParseNpcTalk");
    routes.Parse<&GameConnection::ParseNpcTrade>(0xe2, "ParseNpcTrade");
    routes.Parse<&GameConnection::ParseNpcTradeOwnedCounts>(0xe3, "ParseNpcTradeOwnedCounts");
    routes.Parse<&GameConnection::ParseVocationNpc>(0xe9, "ParseVocationNpc");
}

void GameConnection::ParseCloseServerDialogs(const MessagePtr &)
{
    if (NpcWindows *windows = NpcWindows::Instance())
        windows->CloseServerDialogs();
}

void GameConnection::ParseNpcTalk(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t npcId = m.ReadU32();
    const QString question = Utf8(m.ReadString());
    const std::uint8_t n = m.ReadU8();
    // Each answer takes at least its count.
    if (std::uint64_t(n) * 2 > m.GetRemaining())
        throw InvalidPacketCount();
    QStringList answers;
    answers.reserve(n);
    for (std::uint8_t i = 0; i < n; ++i)
        answers << Utf8(m.ReadString());
    if (NpcWindows *windows = NpcWindows::Instance())
        windows->OpenNpcTalk(npcId, question, answers);
}

void GameConnection::ParseNpcTrade(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t start = m.GetPosition();
    std::uint32_t npcId = 0, defaultMaximum = 0;
    std::uint8_t permissions = 0;
    QString text;
    ItemTradeList buy, sell;
    try {
        Require(m, 6, "header");
        npcId = m.ReadU32();
        const std::uint32_t lengthAt = m.GetPosition();
        const std::uint16_t length = m.ReadU16();
        // The text, the trade value, the permissions and the buy count.
        Require(m, std::uint32_t(length) + 7, "question_header");
        // Back to the length, since ReadString reads it again itself. It was read ahead only for
        // the check above: a text of 10 bytes needs 17 more, for the text and 4 + 1 + 2 of fixed
        // fields.
        m.SetPosition(lengthAt);
        text = Utf8(m.ReadString());
        defaultMaximum = m.ReadU32();
        permissions = m.ReadU8();
        // Bit 0 must be set and no bit above bit 1: 1 and 3 pass, 0, 2 and 4 do not.
        if (!(permissions & kTradePermitted) || permissions >= 4)
            throw TradeRejected{"source_permissions"};
        const bool depot = permissions & kDepotAllowed;

        const std::uint16_t buyCount = m.ReadU16();
        for (std::uint16_t i = 0; i < buyCount; ++i) {
            Require(m, 2, "buy_item_id");
            auto line = std::make_shared<ItemTrade>();
            line->item = ReadItem(m);
            if (!line->item)
                throw TradeRejected{"buy_item"};
            // Pack count and currency code, 2 + 1 bytes. The 20 below are price, limit and end
            // time, 8 + 4 + 8.
            Require(m, 3, "buy_item");
            line->packCount = m.ReadU16();
            ReadCurrency(m, *line, "buy_item_currency");
            Require(m, 20, "buy_fields");
            line->unitPrice = m.ReadU64();
            line->limit = m.ReadU32();
            line->endTime = m.ReadU64();
            buy.push_back(std::move(line));
        }

        Require(m, 2, "sell_count");
        const std::uint16_t sellCount = m.ReadU16();
        for (std::uint16_t i = 0; i < sellCount; ++i) {
            Require(m, 2, "sell_item_id");
            auto line = std::make_shared<ItemTrade>();
            line->item = ReadItem(m);
            if (!line->item)
                throw TradeRejected{"sell_item"};
            Require(m, 1, "sell_item");
            ReadCurrency(m, *line, "sell_item_currency");
            Require(m, 16, "sell_fields");
            line->unitPrice = m.ReadU64();
            line->inventoryCount = m.ReadU32();
            // Read even when the depot is not allowed, so the next line starts in place; the count
            // is then taken as 0.
            const std::uint32_t depotCount = m.ReadU32();
            line->depotCount = depot ? depotCount : 0;
            line->limit = line->Sellable(0);
            sell.push_back(std::move(line));
        }
    } catch (const TradeRejected &rejected) {
        // Reached for TradeRejected only; an exception of another type leaves the method. The
        // lists read so far are dropped and no window opens.
        LogNpcTradeRejection(m, start, rejected.field);
        return;
    }
    if (NpcWindows *windows = NpcWindows::Instance())
        windows->OpenNpcTrade(npcId, text, defaultMaximum, buy, sell, permissions & kDepotAllowed);
}

QString GameConnection::NpcTradeRejectionLogPath()
{
    // The user's own folder, not the shared temporary one, where a file of
    // this fixed name could be anyone's (or a link to one).
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
           + QStringLiteral("/korvalithe-npc-trade.log");
}

void GameConnection::LogNpcTradeRejection(BinaryData &message, std::uint32_t start, const char *field)
{
    // Taken before the position is moved to the end below, so the log names the place where
    // reading stopped, counted from where ParseNpcTrade began.
    const std::uint32_t at = message.GetPosition();
    const QString line = QStringLiteral("%1 NPC_TRADE_OPEN rejected field=%2 offset=%3 remaining=%4 clientBuild=%5\n")
                             .arg(QDateTime::fromMSecsSinceEpoch(Clock::NowMs(), Qt::UTC).toString(Qt::ISODate),
                                  QLatin1String(field))
                             .arg(at >= start ? at - start : 0)
                             .arg(message.GetRemaining())
                             .arg(kClientBuild);
    qWarning("%s", qPrintable(line.trimmed()));
    const QString path = NpcTradeRejectionLogPath();
    // A log that cannot be written is skipped without a word.
    if (QDir().mkpath(QFileInfo(path).path()))
        AppendFile::Append(path, line.toUtf8(), kRejectionLogLimit);
    // Nothing more of the frame is read.
    message.SetPosition(message.GetLength());
}

void GameConnection::ParseNpcTradeOwnedCounts(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint16_t n = m.ReadU16OrThrow();
    // Each entry is two 32-bit values, 8 bytes: with 20 bytes left, at most 2 entries pass.
    // Dividing the remainder avoids a product of the count.
    if (n > m.GetRemaining() / 8)
        throw InvalidPacketCount();
    QMap<std::uint32_t, std::uint32_t> counts;
    for (std::uint16_t i = 0; i < n; ++i) {
        // Read in a statement of its own: as two arguments of insert, the reads could run in
        // either order. A type listed twice keeps its last count.
        const std::uint32_t type = m.ReadU32();
        counts.insert(type, m.ReadU32());
    }
    if (NpcWindows *windows = NpcWindows::Instance())
        windows->UpdateNpcTradeOwnedCounts(counts);
}

void GameConnection::ParseVocationNpc(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t npcId = m.ReadU32();
    const QString text = Utf8(m.ReadString());
    VocationOffer offer;
    // No count is sent: the size of VocationOffer fixes how many 18-byte blocks are read, and
    // entry 0 is vocation 1.
    for (std::size_t i = 0; i < offer.size(); ++i) {
        VocationProgress &p = offer[i];
        p.vocation = std::uint8_t(i + 1);
        p.level = m.ReadU16();
        p.health = m.ReadU32();
        p.maxHealth = m.ReadU32();
        p.mana = m.ReadU32();
        p.maxMana = m.ReadU32();
    }
    if (NpcWindows *windows = NpcWindows::Instance())
        windows->OpenVocationChange(npcId, text, offer);
}

void GameConnection::SendTalkToNpc(std::uint32_t creatureId)
{
    BinaryData message(64);
    message.WriteU8(kTalkToNpc);
    message.WriteU32(creatureId);
    Send(message);
}

void GameConnection::SendNpcAnswer(std::uint8_t answer)
{
    BinaryData message(64);
    message.WriteU8(kNpcAnswer);
    message.WriteU32(answer);
    Send(message);
}

void GameConnection::SendNpcTalkClose() { SendOpcode(kNpcTalkClose); }

// Checks every line before anything is written, so it sends the whole trade or returns false with
// nothing sent. Lines with amount 0 are left out. The pointers collected point to the caller's
// lines and are used only during the call.
bool GameConnection::SendNpcTrade(bool buy, const ItemTradeList &lines, std::uint8_t storage)
{
    std::vector<const ItemTrade *> counted;
    for (const auto &line : lines) {
        if (!line || !line->item)
            return false;
        if (line->amount == 0)
            continue;
        if (line->amount > ItemTrade::kMaxAmount)
            return false;
        // A buy limit with its top bit set is no limit.
        const bool limited = buy ? (line->limit & 0x80000000u) == 0 : true;
        // For a purchase the limit comes from the offer; for a sale it is asked of Sellable for
        // the chosen storage. A buy limit of 5 refuses 6, while 0x80000000 sets no upper bound
        // here.
        const std::uint32_t maximum = buy ? line->limit : line->Sellable(storage);
        if (limited && line->amount > maximum)
            return false;
        counted.push_back(line.get());
    }
    // Line count and amounts are both cast to 16 bits below, so kMaxAmount must not be above
    // 65535.
    if (counted.size() > ItemTrade::kMaxAmount)
        return false;
    // Six bytes a line, type 4 and amount 2, and 32 for the rest: 3 lines give 50.
    BinaryData message(std::uint32_t(32 + counted.size() * 6));
    message.WriteU8(kNpcTrade);
    message.WriteU8(buy ? 1 : 0);
    message.WriteU16(std::uint16_t(counted.size()));
    for (const ItemTrade *line : counted) {
        message.WriteU32(line->TypeId());
        message.WriteU16(std::uint16_t(line->amount));
    }
    if (!buy)
        message.WriteU8(storage);
    Send(message);
    return true;
}

void GameConnection::SendChangeVocation(std::uint8_t mainVocation, std::uint8_t subVocation)
{
    BinaryData message(64);
    message.WriteU8(kChangeVocation);
    message.WriteU8(mainVocation);
    message.WriteU8(subVocation);
    Send(message);
}
