#pragma once
// The items scene of the local test server: what a player who has entered
// wears and carries (a bag in bag slot 1 with a few items, a sword, a
// shield), the gold, and a rat carcass west of the player with loot in it. It
// keeps that small model and answers the requests that open and close the
// bag and the loot, move items between the bag, the equipment, the loot and
// the map, take one or all of the loot, use an item in the bag or by its
// type (a hotkey's: the bag's first potion is drunk), use a potion on a
// creature or a place (drunk when that is the player or the player's tile,
// else refused with a screen line) and use the corpse's tile, with the
// slot, equipment and tile messages a real server sends; a move it does
// not allow is answered by nothing. Every change of the bag's
// potions (drunk, moved, bought or sold) tells the count owned again.
// Messages are contents (opcode and fields, no frame). One per connection,
// on the server thread.

#include "Purse.h"
#include "WorldScene.h"

#include "base/Position.h"

#include <QByteArray>
#include <QVector>
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

class FieldReader;

class ItemsScene
{
public:
    // The item types it is made of; the client's item type file holds them.
    struct Types
    {
        std::uint16_t bag = 0;  // 0: no items scene
        std::uint16_t sword = 0;
        std::uint16_t shield = 0;
        std::uint16_t coins = 0;   // stackable
        std::uint16_t potion = 0;  // stackable, used up one at a time
        std::uint16_t torch = 0;
        std::uint16_t rope = 0;
        std::uint16_t corpse = 0;  // a look type: its records carry a look byte
        std::uint16_t chair = 0;   // what the world scene put east of the player
        std::uint16_t letter = 0;  // with the trade and storage scene: a letter in the bag
    };

    // The balances the player enters with.
    static constexpr std::uint64_t kGold = 1234567;
    static constexpr std::uint64_t kCrystals = 100;
    static constexpr std::uint64_t kUnverifiedCrystals = 20;

    // The money told on entering is the purse's, or these balances.
    ItemsScene(const Types &types, const Position &centre, std::shared_ptr<Purse> purse = nullptr,
               std::uint16_t level = WorldScene::Player().level);

    // What the player is told on entering: the equipment, the money, the
    // bag slots allowed, and the corpse on its tile.
    QVector<QByteArray> Enter() const;
    // What lies on the map as the scene has it now, tile by tile from the
    // ground up, for a map whose tiles hold only their ground; the chair the
    // world scene's description draws is left to it while it lies there.
    QVector<QByteArray> Placements() const;
    // False once the world scene's chair has left the bottom of its tile:
    // a description then leaves it out.
    bool ChairInPlace() const;
    // The answer to one world request (the whole frame as it arrived) from
    // the player of that creature id standing at player; empty when there
    // is none.
    QVector<QByteArray> Handle(const QByteArray &frame, const Position &player, std::uint32_t playerId);
    // The screen line that refuses a potion used on anything but the player.
    static constexpr const char *kOnlyOnYourself = "You can only use this on yourself.";
    // Lays count things of type, with an attribute list (its count first),
    // on the tile at (another scene's things, kept here so they move like
    // the rest); the message that shows them.
    QByteArray Lay(const Position &at, std::uint16_t type, std::uint8_t count,
                   const QByteArray &attributes = QByteArray(1, '\0'));

    // What other scenes take from the bag and give to it: the type and
    // count taken from a slot (type 0 when it does not hold that type), and
    // a thing put into a slot, or the first free one when that is taken
    // (false when the bag is full). Each adds the slot messages to out.
    std::pair<std::uint16_t, std::uint8_t> TakeFromBag(std::uint8_t slot, std::uint16_t type, std::uint8_t count,
                                                       QVector<QByteArray> &out);
    bool GiveToBag(std::uint8_t slot, std::uint16_t type, std::uint8_t count, QVector<QByteArray> &out);
    // The same for any amount of a type wherever it lies in the bag, for
    // scenes that deal in amounts: how many the bag holds; whether things
    // (a type and an amount each) would all find room, in stacks as full as
    // a cell takes; putting an amount in (false, and nothing put, when it
    // does not fit); taking an amount out, slot by slot (false, and nothing
    // taken, when the bag holds fewer).
    std::uint32_t BagCount(std::uint16_t type) const;
    bool BagTakes(const std::vector<std::pair<std::uint16_t, std::uint32_t>> &things) const;
    bool GiveAmountToBag(std::uint16_t type, std::uint32_t amount, QVector<QByteArray> &out);
    bool TakeAmountFromBag(std::uint16_t type, std::uint32_t amount, QVector<QByteArray> &out);
    // The record of an item of that type and count, as the scene writes it.
    QByteArray ItemRecord(std::uint16_t type, std::uint8_t count) const { return Record(Thing{type, count}); }
    // The money carried, for scenes that pay or take it, and the statistics
    // that tell it.
    Purse &Money() { return *m_purse; }
    QByteArray MoneyStatistics() const { return WorldScene::PlayerStats(m_level, *m_purse); }

private:
    // As the bag type holds; two stay free once the quest scene's three things are in.
    static constexpr std::uint8_t kBagCells = 10;
    struct Thing
    {
        std::uint16_t type = 0;
        std::uint8_t count = 1;
        QByteArray attributes = QByteArray(1, '\0');  // count byte, then each id and value
        explicit operator bool() const { return type != 0; }
    };
    enum class Where { Bag, Loot, Equipment, Tile, Nowhere };
    struct Place
    {
        Where where = Where::Nowhere;
        std::uint8_t slot = 0;
        Position at;
    };

    bool IsStackable(std::uint16_t type) const { return type == m_types.coins || type == m_types.potion; }
    QByteArray Record(const Thing &thing) const;
    static Place Container(std::uint32_t location, std::uint32_t slot);
    static Place Equipment(std::uint32_t code, std::uint32_t index);
    static Place Tile(const Position &at) { return Place{Where::Tile, 0, at}; }
    // A place of a use-with request (its kind, then the kind's fields); an
    // item type alone (kind 6, a hotkey's) is any in the bag.
    struct UsePlace
    {
        std::uint32_t kind = 0;
        Place place;
    };
    static UsePlace ReadUsePlace(FieldReader &r);
    // A potion used from a place (or the bag's first, for a type alone) on
    // the player, drunk, or on something else, refused; nothing without one.
    void UsePotion(const UsePlace &from, bool onPlayer, QVector<QByteArray> &out);

    // The thing at a place (the top one of its type on a tile); null for none.
    Thing *Find(const Place &place, std::uint16_t type);
    // Where a thing dropped on place goes (when the bag slot aimed at cannot
    // take it, a stack of its kind with room, else the first free slot);
    // Nowhere when it cannot go.
    Place Target(const Place &place, const Thing &thing) const;
    // Whether thing is worn in the equipment slot (taken or not).
    bool Fits(std::uint8_t slot, const Thing &thing) const;
    // The bag cell of bag that takes thing dropped on slot, by the same
    // rule; -1 for none.
    int BagCell(const std::array<Thing, kBagCells> &bag, std::uint8_t slot, const Thing &thing) const;
    bool Move(const Place &from, const Place &to, std::uint16_t type, std::uint32_t count,
              QVector<QByteArray> &out);
    void Take(const Place &from, std::uint16_t type, std::uint8_t amount, QVector<QByteArray> &out);
    void Put(const Place &to, const Thing &thing, QVector<QByteArray> &out);
    // After a change of the bag's cells of type: the count owned told again
    // when it is the potions, which the hotkey bar shows.
    void TellOwned(const Place &place, std::uint16_t type, QVector<QByteArray> &out) const;
    void TakeLoot(std::uint8_t slot, QVector<QByteArray> &out);
    QByteArray ContainerContents(std::uint8_t location) const;
    QByteArray OpenCorpse() const;

    Types m_types;
    Position m_corpseAt;
    Position m_chairAt;
    std::array<Thing, 17> m_equipment;
    std::array<Thing, kBagCells> m_bag;
    std::array<Thing, 30> m_loot;
    std::map<Position, std::vector<Thing>> m_tiles;  // what lies above the ground
    std::shared_ptr<Purse> m_purse;
    std::uint16_t m_level;  // the player's, as its statistics tell it
};
