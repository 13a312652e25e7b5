/*
 * Keeps the run-time side of item types, sorts them by type code, finds their frames and composes
 * their pictures. Run-time state lives in a map keyed by the type's address, and the hasRunTime
 * bit spares types without state the lookup: their getters answer zero or an empty list. A nonzero
 * setter, a drop or a finished picture creates the entry, which goes when the type is destroyed or
 * its database lets go of it.
 */
#include "data/ItemType.h"

#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

#include <unordered_map>

struct ItemType::RunTimeState
{
    std::vector<std::shared_ptr<TrackLootInfo>> drops;
    std::unique_ptr<QPixmap> picture;
    quint32 points = 0;
    qint32 ownedCount = 0;
    quint32 dropTotal = 0;
};

namespace {

using RunTimeStates = std::unordered_map<const ItemType *, std::unique_ptr<ItemType::RunTimeState>>;

// By type, main thread only. Never destroyed: a database destroyed at exit
// still lets go of its types' states here.
RunTimeStates &States()
{
    static auto *states = new RunTimeStates;
    return *states;
}

} // namespace

ItemType::RunTimeState &ItemType::RunTime() const
{
    // The map adds an empty slot for a type not seen before, which the null test then fills.
    std::unique_ptr<RunTimeState> &state = States()[this];
    if (!state) {
        state = std::make_unique<RunTimeState>();
        hasRunTime = true;
    }
    return *state;
}

void ItemType::ForgetRunTime() const
{
    States().erase(this);
    hasRunTime = false;
}

void ItemType::ForgetRunTimeOf(const ItemTypeDatabase &db)
{
    RunTimeStates &states = States();
    // Comparing pointers, not just ids, keeps the states of types that db does not hold under that
    // id. The id is read through the key, so the types must still exist here.
    for (auto it = states.begin(); it != states.end();)
        it = db.FindType(it->first->id) == it->first ? states.erase(it) : std::next(it);
}

quint32 ItemType::PointsValue() const { return hasRunTime ? RunTime().points : 0; }

void ItemType::SetPointsValue(quint32 points)
{
    if (points != 0 || hasRunTime)
        RunTime().points = points;
}

qint32 ItemType::OwnedCount() const { return hasRunTime ? RunTime().ownedCount : 0; }

void ItemType::SetOwnedCount(qint32 count)
{
    // Zero for a type without state is dropped, so ResetTracking can zero the whole database
    // without creating an entry per type.
    if (count != 0 || hasRunTime)
        RunTime().ownedCount = count;
}

quint32 ItemType::DropTotal() const { return hasRunTime ? RunTime().dropTotal : 0; }

const std::vector<std::shared_ptr<TrackLootInfo>> &ItemType::Drops() const
{
    static const std::vector<std::shared_ptr<TrackLootInfo>> none;
    return hasRunTime ? RunTime().drops : none;
}

// Creates the state if there is none; removing drops through this list leaves dropTotal as it was.
std::vector<std::shared_ptr<TrackLootInfo>> &ItemType::EditDrops() { return RunTime().drops; }

void ItemType::ClearTrackedDrops()
{
    if (hasRunTime) {
        RunTimeState &state = RunTime();
        state.dropTotal = 0;
        state.drops.clear();
    }
}

bool ItemType::IsEquipment() const
{
    switch (typeCode) {
    case '0': case 'A': case 'B': case 'E': case 'G': case 'H': case 'J':
    case 'L': case 'M': case 'N': case 'R': case 'S': case 'W':
        return true;
    default:
        return false;
    }
}

// Containers 'C' and 'Z' get a slot here although IsEquipment is false for them.
EquipSlot ItemType::GetEquipSlot() const
{
    switch (typeCode) {
    case 'A': return EquipAmulet;
    case 'H': return EquipHelmet;
    case 'J': return EquipQuiver;
    case 'G': return EquipGloves;
    case 'M': return EquipArmor;
    case 'E': return EquipBracelet;
    case 'N': return EquipLeftRing;
    case 'L': return EquipLegs;
    case 'R': return EquipRightRing;
    case 'W': return EquipWeapon;
    case 'B': return EquipBoots;
    case 'S': return EquipShield;
    case 'C': case 'Z': return EquipBag;
    case '0': return EquipSlot13;
    default: return EquipNone;
    }
}

const ItemFrame *ItemType::FindFrame(char state, quint8 direction, quint8 number) const
{
    quint8 wanted = direction;
    if (direction == 5 || direction == 7)
        wanted = 4;
    else if (direction == 6 || direction == 8)
        wanted = 2;
    else if (direction > 8)
        wanted = 3;
    // Frames are tried in stored order, so with direction 0 the first one with that number and
    // state wins, whichever way it faces.
    for (const ItemFrame &frame : Frames()) {
        if (frame.number == number && frame.state == state && (wanted == 0 || frame.direction == wanted))
            return &frame;
    }
    return nullptr;
}

const QPixmap *ItemType::GetPixmap() const
{
    if (hasRunTime) {
        if (const std::unique_ptr<QPixmap> &picture = RunTime().picture)
            return picture.get();
    }
    // Checked before the image is allocated, which bounds it at 1344 by 832 pixels.
    if (rows == 0 || columns == 0 || rows > kMaxPictureRows || columns > kMaxPictureColumns || m_frameCount == 0)
        return nullptr;
    QImage image(int(columns) * 64, int(rows) * 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image is converted below.
        QPainter painter(&image);
        const ItemFrame &first = m_frames[0];
        for (int c = 1; c <= columns; ++c) {
            for (int r = 1; r <= rows; ++r) {
                const auto cell = first.FindImage(quint8(r), quint8(c), 0);
                if (!cell)
                    continue;
                // Cells count from 1, so row 2, column 3 lands at x 128, y 64. A missing sprite
                // leaves its cell transparent, and the cached picture keeps that gap.
                if (const QPixmap *sprite = SpriteStore::Instance().GetPixmap(cell->spriteId))
                    painter.drawPixmap((c - 1) * 64, (r - 1) * 64, *sprite);
            }
        }
    }
    std::unique_ptr<QPixmap> &picture = RunTime().picture;
    picture.reset(new QPixmap(QPixmap::fromImage(image)));
    return picture.get();
}

void ItemType::AddTrackedDrop(const std::shared_ptr<TrackLootInfo> &drop)
{
    if (!drop)
        return;
    RunTimeState &state = RunTime();
    state.dropTotal += drop->count;
    state.drops.push_back(drop);
    // Notified last, so that a listener already sees the new total and list.
    ItemTypeDatabase::Instance().NotifyDropsChanged();
}
