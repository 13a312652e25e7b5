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
#include <memory>
#include <vector>

class ItemTypeDatabase;
class QPixmap;

class ItemType
{
public:
    ItemType() = default;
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

    // Read from the file, in file order.
    quint32 id = 0;
    quint32 category = 0;
    char typeCode = 0;
    quint8 rows = 0;
    quint8 columns = 0;
    quint8 minimapColor = 0;
    quint32 descriptionTextId = 0;
    quint8 animationMode = 0;  // 0 still, 1 continuous, 2 once per trigger (attribute 69)
    bool flag9 = false;
    bool flag10 = false;
    quint32 pauseMin = 0;      // milliseconds between two animation cycles
    quint32 pauseMax = 0;
    // Creature look block
    bool secondLayer = false;
    quint8 defaultColors[6] = {0, 0, 0, 0, 0, 0};
    quint8 lookValue1 = 0;
    quint16 lookValue2 = 0;
    quint32 lookImageId = 0;
    quint32 lookValue3 = 0;
    bool catalogued = false;
    bool stackable = false;
    bool pathable = false;
    bool neighbourFlag = false;
    quint8 movable = 0;
    quint8 capacity = 0;
    bool flag20 = false;
    bool marketable = false;
    quint8 offsetX = 0;
    quint8 offsetY = 0;
    quint16 elevation = 0;
    bool elevated = false;
    quint16 requiredLevel = 0;
    quint8 groundSpeed = 0;
    quint16 durability = 0;
    quint32 nameTextId = 0;
    quint16 vocations = 0;
    quint32 requiredMana = 0;
    quint8 baseValue32 = 0;
    quint8 baseValue33 = 0;
    quint16 value34 = 0;
    quint16 baseSpeed = 0;
    bool overlay = false;
    bool flag37 = false;
    quint8 writeMode = 0;
    quint16 value39 = 0;
    quint8 value40 = 0;
    quint8 useKind = 0;
    quint8 useMode = 0;
    quint8 effectKind = 0;
    quint8 walkKind = 0;       // 0 blocks, 1 walkable, 2 avoided by the path finder
    quint32 value45 = 0;
    qint32 value46 = 0;
    qint32 value47 = 0;
    bool seeThrough = false;
    char equipClass = 'P';
    Span<ItemFrame> frames;  // kept by the database (or whoever made the type)

    // Derived at load and from the companion list.
    quint8 stackClass = 5;
    quint8 tier = 0;
    quint8 tierClass = 0;
    quint8 listed = 0;

    // Run-time, main thread only.
    qint32 ownedCount = 0;
    quint8 lootTracked = 0;
    quint8 lootIgnored = 0;
    quint32 dropTotal = 0;
    std::vector<std::shared_ptr<TrackLootInfo>> drops;

private:
    friend class ItemTypeDatabase;
    // The first time the type holds something to free (a picture, a drop
    // list), it tells the database that made it, which then destroys it.
    void KeepsRunTimeState() const;

    // The database whose arena holds the type; null for a type made alone.
    const ItemTypeDatabase *m_owner = nullptr;
    mutable bool m_toldOwner = false;
    // Out of line, where QPixmap is known; lets the type itself be made and
    // destroyed inline (the database makes tens of thousands at start-up).
    struct DeletePicture
    {
        void operator()(QPixmap *picture) const;
    };
    mutable std::unique_ptr<QPixmap, DeletePicture> m_picture;
};
