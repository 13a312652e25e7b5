#pragma once
// The trade and storage scene of the local test server: another player
// beside the player (Kael) who takes the player's trade request (the
// context menu's trade, or Mira's trade question accepted, for her) by
// opening the trade, puts its items in, answers an offer with its own amounts and a confirmation by
// ending the trade; a depot chest four steps west of the player, a mailbox
// three north of it and a magic box three south of it, which open (used,
// or acted on from a tile beside them) the depot (answering each query with a page, moving
// items between it and the bag), the mail-writing window (items in and out,
// sending) and the items-inside window; and a letter in the bag that opens
// the received mails (items out, all to the depot, a thank-you mail after).
// It moves items through the items scene's bag. One per connection, on the
// server thread. Messages are contents (opcode and fields, no frame).

#include "base/Position.h"

#include <QByteArray>
#include <QVector>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

class ItemsScene;

class TradeScene
{
public:
    struct Types
    {
        std::uint16_t chest = 0;  // 0: no scene
        std::uint16_t mailbox = 0;
        std::uint16_t magicBox = 0;
        std::uint16_t letter = 0;
        std::uint16_t partnerLook = 0;
        std::uint16_t sword = 0;
        std::uint16_t shield = 0;
        std::uint16_t coins = 0;  // stackable
        std::uint16_t potion = 0; // stackable
        std::uint16_t torch = 0;
        std::uint32_t depotPicture = 0;
    };

    static constexpr std::uint32_t kPartnerId = 0x10000077;
    // Mira, the chat scene's talker, trades as well.
    static constexpr std::uint32_t kMiraId = 0x10000042;
    // Said when a mail is sent to no one; its items go back to the bag.
    static constexpr const char *kMailWithoutName = "The mail names no one: its items are back in your bag.";

    // bag: the items scene whose bag items come from and go to.
    TradeScene(const Types &types, const Position &player, ItemsScene &bag);

    // The partner beside the player and the three things south of it.
    QVector<QByteArray> Enter() const;
    // A partner opens a trade and puts its items in.
    QVector<QByteArray> OpenTrade(const QByteArray &partner);
    // The answer to one world request (the whole frame as it arrived) from
    // a player standing at player.
    QVector<QByteArray> Answer(const QByteArray &frame, const Position &player);
    // For scenes that take from the depot or give to it: how many of a type
    // it holds; taking an amount of it, stack by stack, with the depot
    // messages (false, and nothing taken, when it holds fewer; a stack
    // partly taken stays in its place); putting an amount in, topping up
    // the type's stacks first, then in stacks as full as a bag cell takes
    // (false, and nothing put, when they do not fit).
    std::uint32_t DepotCount(std::uint16_t type) const;
    bool TakeFromDepot(std::uint16_t type, std::uint32_t amount, QVector<QByteArray> &out);
    bool GiveToDepot(std::uint16_t type, std::uint32_t amount, QVector<QByteArray> &out);

private:
    struct Thing
    {
        std::uint16_t type = 0;
        std::uint8_t count = 1;
        explicit operator bool() const { return type != 0; }
    };
    struct Mail
    {
        QByteArray caption;
        std::uint64_t sentAt = 0;
        std::vector<Thing> cells = std::vector<Thing>(36);
    };

    bool IsStackable(std::uint16_t type) const { return type == m_types.coins || type == m_types.potion; }
    QByteArray Record(const Thing &thing) const;
    QByteArray MailRecord(const Mail &mail) const;
    QByteArray DepotOpen() const;
    // The page of what the last ask shows (Shows).
    QByteArray DepotPage(std::uint16_t page) const;
    // An item added to (0xb0) or removed from (0xb1) the depot at index,
    // told at its place on the page last asked for (without an item when
    // that page does not show it); used counts what the depot holds after.
    QByteArray DepotChange(std::uint8_t opcode, std::uint32_t index, const Thing &thing, std::uint32_t used) const;
    // Whether the last page asked for shows the type: of its category (none:
    // every one) and among its searched types (none: every one).
    bool Shows(std::uint16_t type) const;
    // The market's category of a type (MarketGoods); coins and the torch
    // have none.
    std::uint8_t CategoryOf(std::uint16_t type) const;
    // The depot index of a cell of the page last asked for; the depot's
    // size for none.
    std::size_t DepotIndex(std::uint32_t cell) const;
    QByteArray ItemsInside() const;
    QByteArray ReceivedList() const;
    QByteArray MailHeldCounts() const;
    std::uint32_t ReceivedItems() const;
    void TakeIntoMail(std::uint8_t slot, std::uint16_t type, std::uint8_t count, QVector<QByteArray> &out);
    void TakeIntoTrade(std::uint8_t slot, std::uint16_t type, std::uint8_t count, QVector<QByteArray> &out);
    // The items offered in the trade go back to the bag.
    void ReturnOffered(QVector<QByteArray> &out);
    // What the partner puts into the trade: a sword and potions, and the
    // gold and crystals of its answer.
    std::array<Thing, 2> PartnerItems() const { return {Thing{m_types.sword, 1}, Thing{m_types.potion, 5}}; }
    static constexpr std::uint32_t kPartnerGold = 250;
    static constexpr std::uint32_t kPartnerCrystals = 3;
    void UseOnMap(const Position &at, QVector<QByteArray> &out);
    void AnswerMail(std::uint8_t sub, const QByteArray &frame, QVector<QByteArray> &out);

    Types m_types;
    ItemsScene &m_bag;
    Position m_partnerAt, m_chestAt, m_mailboxAt, m_magicBoxAt;
    std::vector<Thing> m_depot;
    std::vector<std::uint32_t> m_shownTypes;  // of the last page asked for; empty: all
    std::uint16_t m_shownCategory = 0;        // of the last page asked for; 0: all
    std::uint16_t m_shownPage = 1;
    std::vector<Thing> m_ownTrade = std::vector<Thing>(33);
    std::uint32_t m_offeredGold = 0;  // the player's last offer
    std::uint32_t m_offeredCrystals = 0;
    std::vector<Thing> m_mailCells = std::vector<Thing>(36);
    std::vector<Mail> m_received;
    std::vector<std::uint16_t> m_inside;
    std::uint32_t m_sentMails = 0;
};
