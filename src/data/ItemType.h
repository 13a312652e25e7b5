#pragma once
// One item or thing type of the item type file: carried items, grounds,
// walls, effects and creature looks alike. The fields read from the file are
// fixed after loading; the run-time fields (owned count, loot flags, drops,
// picture cache) are written on the main thread only. Owned by
// ItemTypeDatabase; pointers to it, its frames and their images stay valid
// until exit.

#include "data/EquipSlot.h"
#include "data/ItemFrame.h"
#include "data/TrackLootInfo.h"

#include <QtGlobal>
#include <algorithm>
#include <memory>
#include <vector>

class ItemTypeDatabase;
class QPixmap;

// A type's bits: the file's flags and what is derived from the record. The
// loader works them out apart, in a register, and writes them in one store:
// set one at a time in the type and then read back whole, they would stall
// the load on the narrow stores before it.
struct ItemTypeBits
{
    // What the walk tests ask of an item of the type, derived at load from
    // the type code, walk kind and pathable flag (a type made alone has its
    // defaults': it blocks and is not pathable).
    enum WalkFlag : quint8 {
        WalkGround = 1,      // type code '1'
        WalkBlocking = 2,    // walk kind 0
        WalkAvoided = 4,     // walk kind 2
        WalkUnpathable = 8,  // without the pathable flag
    };

    ItemTypeBits()
        : stackClass(5), walkFlags(WalkBlocking | WalkUnpathable), flag9(false), flag10(false), secondLayer(false),
          catalogued(false), stackable(false), pathable(false), neighbourFlag(false), flag20(false), marketable(false),
          elevated(false), overlay(false), flag37(false), seeThrough(false), renewsInPlace(false), lootTracked(false),
          lootIgnored(false), hasRunTime(false), unused(0)
    {
    }

    // Derived at load and from the companion list; the stack class (0..8)
    // and the walk flags share a byte.
    quint8 stackClass : 4;
    quint8 walkFlags : 4;

    // The file's flags, a bit each.
    bool flag9 : 1;          // 9
    bool flag10 : 1;         // 10
    bool secondLayer : 1;    // 13
    bool catalogued : 1;     // 14
    bool stackable : 1;      // 15
    bool pathable : 1;       // 16
    bool neighbourFlag : 1;  // 17
    bool flag20 : 1;         // 20
    bool marketable : 1;     // 21
    bool elevated : 1;       // 25
    bool overlay : 1;        // 37
    bool flag37 : 1;         // 38
    bool seeThrough : 1;     // 50
    // Derived: an item of this type may be renewed in place on a tile, as
    // no marker, container or continuously animated type.
    bool renewsInPlace : 1;
    // Run-time, main thread only: the player's loot choices.
    bool lootTracked : 1;
    bool lootIgnored : 1;
    // Whether the type has run-time state; ItemType's own to set.
    mutable bool hasRunTime : 1;
    // The rest of the fourth byte, set too: the bits are then written whole,
    // not read back from the room a type is made in.
    quint8 unused : 7;
};

class ItemType : public ItemTypeBits
{
public:
    // Provided, so that a type made with () is not zeroed first.
    ItemType() {}
    ~ItemType()
    {
        if (hasRunTime)
            ForgetRunTime();
    }
    ItemType(const ItemType &) = delete;
    ItemType &operator=(const ItemType &) = delete;

    bool IsContainer() const
    {
        return typeCode == 'C' || typeCode == 'J' || typeCode == 'T' || typeCode == 'Z';
    }
    bool IsEquipment() const;
    bool IsLook() const { return typeCode == 'T'; }
    // Moving it out of a container, the equipment or the depot onto the map
    // asks the player first (the record's flag 37).
    bool IsMoveLocked() const { return flag37; }
    // True when mask shares a bit with the vocations the type allows.
    bool HasFlag(quint8 mask) const { return (quint8(vocations) & mask) != 0; }
    EquipSlot GetEquipSlot() const;

    // First frame of that number and state whose direction matches: 0 any,
    // 1..4 themselves, 5/7 west, 6/8 east, above 8 south; null when none.
    const ItemFrame *FindFrame(char state, quint8 direction, quint8 number) const;

    // The largest picture a type is drawn in: the game view's 21 x 13 cells.
    // No sprite set fills a thing larger than the view it stands in, while
    // the file's bytes allow 255 x 255 cells, a picture of about a gigabyte.
    static constexpr int kMaxPictureColumns = 21;
    static constexpr int kMaxPictureRows = 13;

    // The picture of the first frame, layer 0, made once; null for a type
    // without rows, columns or frames, or larger than the limits above.
    // Main thread only.
    const QPixmap *GetPixmap() const;

    // Adds the drop to the total and the list and asks the drop tracker to refresh.
    void AddTrackedDrop(const std::shared_ptr<TrackLootInfo> &drop);

    // Field 50, the frames: kept by the database (or whoever made the
    // type), at most 255.
    Span<ItemFrame> Frames() const { return Span<ItemFrame>(m_frames, m_frameCount); }
    void SetFrames(Span<ItemFrame> frames)
    {
        Q_ASSERT(frames.size() <= 255);
        m_frames = frames.data();
        m_frameCount = quint8(std::min<size_t>(frames.size(), 255));
    }

    // Run-time, main thread only, kept out of line with the drop list and
    // the picture (few types ever have them): the count of the type the
    // player owns, as the server last told it, and the drops' total since
    // tracking was last cleared.
    qint32 OwnedCount() const;
    void SetOwnedCount(qint32 count);
    quint32 DropTotal() const;

    // What few types ever hold, made on first use and kept apart from the
    // type (see ItemType.cpp), so that the type holds no pointer to it.
    struct RunTimeState;

    // Companion list and frame fields first, then the fields read from the
    // file in five groups of sixteen bytes, each of which the loader writes
    // at once from the record's bytes (ItemTypeDatabase.cpp): keep the
    // groups whole and in place. ItemTypeBits take bytes 0 to 3.
    // From the companion list (the stack class and the walk flags are
    // among the bits):
    quint8 tier = 0;
    quint8 tierClass = 0;
    quint8 listed = 0;

private:
    friend class ItemTypeDatabase;
    quint8 m_frameCount = 0;
    const ItemFrame *m_frames = nullptr;

public:
    // Read from the file (field numbers as in the file's record), kept
    // small: tens of thousands are made at start-up, so fields hold only
    // what their bytes in the file can hold.
    quint32 id = 0;                 // 1
    quint32 category = 0;           // 2
    quint32 descriptionTextId = 0;  // 7
    char typeCode = 0;              // 3
    quint8 rows = 0;                // 4
    quint8 columns = 0;             // 5
    quint8 minimapColor = 0;        // 6

    quint32 lookImageId = 0;        // 13, creature look block
    quint32 lookValue3 = 0;         // 13
    quint8 defaultColors[6] = {0, 0, 0, 0, 0, 0}; // 13
    quint8 lookValue1 = 0;          // 13
    quint8 lookValue2 = 0;          // 13

    quint32 nameTextId = 0;         // 30
    quint32 requiredMana = 0;       // 32
    quint16 durability = 0;         // 29
    quint16 vocations = 0;          // 31
    quint8 baseValue32 = 0;         // 33
    quint8 baseValue33 = 0;         // 34
    quint8 offsetX = 0;             // 22
    quint8 offsetY = 0;             // 23

    quint16 value34 = 0;            // 35
    quint16 baseSpeed = 0;          // 36
    qint16 value46 = 0;             // 47
    qint16 value47 = 0;             // 48
    quint8 writeMode = 0;           // 39
    quint8 value39 = 0;             // 40
    quint8 value40 = 0;             // 41
    quint8 useKind = 0;             // 42
    quint8 useMode = 0;             // 43
    quint8 effectKind = 0;          // 44
    quint8 walkKind = 0;            // 45: 0 blocks, 1 walkable, 2 avoided by the path finder
    quint8 value45 = 0;             // 46

    quint32 pauseMin = 0;           // 11: milliseconds between two animation cycles
    quint32 pauseMax = 0;           // 12
    quint16 requiredLevel = 0;      // 27
    quint8 movable = 0;             // 18
    quint8 capacity = 0;            // 19
    quint8 elevation = 0;           // 24
    quint8 groundSpeed = 0;         // 26
    quint8 animationMode = 0;       // 8: 0 still, 1 continuous, 2 once per trigger (attribute 69)
    char equipClass = 'P';          // 49

    // Points the tooltip lists; no file carries them, so they stay 0 unless
    // set (kept out of line: few types have any).
    quint32 PointsValue() const;
    void SetPointsValue(quint32 points);

    // The drops added since tracking was last cleared.
    const std::vector<std::shared_ptr<TrackLootInfo>> &Drops() const;
    // Forgets the drops and their total.
    void ClearTrackedDrops();
    // The drops, for the drop tracker, which forgets the expired ones while
    // it draws them.
    std::vector<std::shared_ptr<TrackLootInfo>> &EditDrops();

private:
    RunTimeState &RunTime() const;
    void ForgetRunTime() const;
    // The run-time state of db's own types goes with db.
    static void ForgetRunTimeOf(const ItemTypeDatabase &db);
};

// A type, its one frame and its one image fill two cache lines: every byte
// more is written 50 000 times at start-up.
static_assert(sizeof(void *) != 8 || sizeof(ItemType) <= 96, "ItemType outgrew its room");
