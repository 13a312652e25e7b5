#include "data/ItemType.h"

#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>

struct ItemType::RunTimeState
{
    std::vector<std::shared_ptr<TrackLootInfo>> drops;
    std::unique_ptr<QPixmap> picture;
    quint32 points = 0;
};

void ItemType::DeleteRunTime::operator()(RunTimeState *state) const { delete state; }

ItemType::RunTimeState &ItemType::RunTime() const
{
    if (!m_runTime) {
        m_runTime.reset(new RunTimeState);
        if (m_owner)
            m_owner->DestroyAtEnd(this);
    }
    return *m_runTime;
}

quint32 ItemType::PointsValue() const { return m_runTime ? m_runTime->points : 0; }

void ItemType::SetPointsValue(quint32 points)
{
    if (points != 0 || m_runTime)
        RunTime().points = points;
}

const std::vector<std::shared_ptr<TrackLootInfo>> &ItemType::Drops() const
{
    static const std::vector<std::shared_ptr<TrackLootInfo>> none;
    return m_runTime ? m_runTime->drops : none;
}

std::vector<std::shared_ptr<TrackLootInfo>> &ItemType::EditDrops() { return RunTime().drops; }

void ItemType::ClearTrackedDrops()
{
    dropTotal = 0;
    if (m_runTime)
        m_runTime->drops.clear();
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
    for (const ItemFrame &frame : frames) {
        if (frame.number == number && frame.state == state && (wanted == 0 || frame.direction == wanted))
            return &frame;
    }
    return nullptr;
}

const QPixmap *ItemType::GetPixmap() const
{
    if (m_runTime && m_runTime->picture)
        return m_runTime->picture.get();
    if (rows == 0 || columns == 0 || rows > kMaxPictureRows || columns > kMaxPictureColumns || frames.empty())
        return nullptr;
    QImage image(int(columns) * 64, int(rows) * 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        const ItemFrame &first = frames.front();
        for (int c = 1; c <= columns; ++c) {
            for (int r = 1; r <= rows; ++r) {
                const auto cell = first.FindImage(quint8(r), quint8(c), 0);
                if (!cell)
                    continue;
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
    dropTotal += drop->count;
    RunTime().drops.push_back(drop);
    ItemTypeDatabase::Instance().NotifyDropsChanged();
}
