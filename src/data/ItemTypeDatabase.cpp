#include "data/ItemTypeDatabase.h"

#include "data/DataFiles.h"
#include "data/FileRead.h"

#include <map>

namespace {

// Smallest record: every fixed field, no look block, no frames.
constexpr qint64 kMinRecordBytes = 81;

void ApplyTypeCodeDefaults(ItemType &t)
{
    if (t.typeCode == 'T') {
        t.capacity = 30;
        t.movable = 1;
        t.catalogued = false;
        t.pathable = true;
        t.flag20 = true;
        t.walkKind = 1;
    }
    switch (t.typeCode) {
    case 'T': case 'C': case 'F': case 'J': case 'Z':
        t.useKind = 1;
        t.useMode = 1;
        break;
    default:
        break;
    }
}

void DeriveStackClass(ItemType &t)
{
    quint8 cls = 5;
    if (t.typeCode == '1') {
        cls = 0;
        t.pathable = true;
    } else if (t.typeCode == '3') {
        cls = 1;
    } else if (t.movable == 0 && t.useKind != 0) {
        cls = 1;
        if (t.typeCode == 'V') {
            cls = 3;
            t.useKind = 1;
        }
    } else if (t.typeCode == 'Q') {
        cls = 2;
        t.pathable = true;
    } else if (t.typeCode == '9') {
        cls = (t.walkKind == 0 || t.walkKind == 4) ? 6 : 4;
    } else if (t.typeCode == '5') {
        cls = 7;
    } else if (t.typeCode == 'I') {
        cls = 8;
    } else if (t.typeCode == 'V') {
        cls = 3;
        t.useKind = 1;
    }
    t.stackClass = cls;
    if (t.walkKind == 4)
        t.walkKind = 1;
}

} // namespace

ItemTypeDatabase::ItemTypeDatabase(const QString &folder)
    : m_folder(folder.isEmpty() ? DataFiles::DefaultFolder() : folder)
{
}

ItemTypeDatabase::~ItemTypeDatabase() = default;

bool ItemTypeDatabase::Load()
{
    if (m_loaded)
        return m_loadResult;
    m_loaded = true;
    m_loadResult = ReadTypes() && LoadItemInfo();
    return m_loadResult;
}

bool ItemTypeDatabase::ReadTypes()
{
    FileRead file(DataFiles::Path(m_folder, QStringLiteral("korvalithe.dat")));
    if (!file.open(QIODevice::ReadOnly)) {
        DataFiles::ReportOpenError(file.errorString());
        return false;
    }
    m_version = file.ReadU32BE();
    if (file.Failed() || m_version < DataFiles::kMinimumVersion)
        return false;
    m_recordCount = file.ReadU32BE();
    if (file.Failed() || qint64(m_recordCount) * kMinRecordBytes > file.Remaining())
        return false;

    std::map<quint32, std::unique_ptr<ItemType>> byId;
    quint32 highest = 0;
    for (quint32 i = 0; i < m_recordCount; ++i) {
        auto type = ReadRecord(file);
        if (!type)
            return false;
        highest = qMax(highest, type->id);
        const quint32 id = type->id;
        byId[id] = std::move(type);
    }

    m_highestId = highest;
    m_types.clear();
    m_types.resize(byId.empty() ? 0 : size_t(highest) + 1);
    for (auto &entry : byId)
        m_types[entry.first] = std::move(entry.second);
    return true;
}

std::unique_ptr<ItemType> ItemTypeDatabase::ReadRecord(FileRead &file) const
{
    auto t = std::make_unique<ItemType>();
    t->id = file.ReadU32BE();
    if (t->id > kMaxTypeId)
        return nullptr;
    t->category = file.ReadU32BE();
    t->typeCode = char(file.ReadU8());
    t->rows = file.ReadU8();
    t->columns = file.ReadU8();
    t->minimapColor = file.ReadU8();
    t->descriptionTextId = file.ReadU32BE();
    t->animationMode = file.ReadU8();
    t->flag9 = file.ReadU8() != 0;
    t->flag10 = file.ReadU8() != 0;
    t->pauseMin = file.ReadU32BE();
    t->pauseMax = file.ReadU32BE();
    if (t->typeCode == 'T') {
        t->secondLayer = file.ReadU8() != 0;
        for (quint8 &colour : t->defaultColors)
            colour = file.ReadU8();
        t->lookValue1 = file.ReadU8();
        t->lookValue2 = file.ReadU8();
        t->lookImageId = file.ReadU32BE();
        t->lookValue3 = file.ReadU32BE();
    }
    t->catalogued = file.ReadU8() != 0;
    t->stackable = file.ReadU8() != 0;
    t->pathable = file.ReadU8() != 0;
    t->neighbourFlag = file.ReadU8() != 0;
    t->movable = file.ReadU8();
    t->capacity = file.ReadU8();
    t->flag20 = file.ReadU8() != 0;
    t->marketable = file.ReadU8() != 0;
    t->offsetX = file.ReadU8();
    t->offsetY = file.ReadU8();
    t->elevation = file.ReadU8();
    t->elevated = file.ReadU8() != 0;
    t->requiredLevel = file.ReadU16BE();
    t->groundSpeed = file.ReadU8();
    t->durability = file.ReadU16BE();
    t->nameTextId = file.ReadU32BE();
    t->vocations = quint16(file.ReadU32BE());
    t->requiredMana = file.ReadU32BE();
    t->baseValue32 = file.ReadU8();
    t->baseValue33 = file.ReadU8();
    t->value34 = file.ReadU16BE();
    t->baseSpeed = quint16(file.ReadU32BE());
    t->overlay = file.ReadU8() != 0;
    t->flag37 = file.ReadU8() != 0;
    t->writeMode = file.ReadU8();
    t->value39 = file.ReadU8();
    t->value40 = file.ReadU8();
    t->useKind = file.ReadU8();
    t->useMode = file.ReadU8();
    t->effectKind = file.ReadU8();
    t->walkKind = file.ReadU8();
    t->value45 = file.ReadU8();
    t->value46 = qint16(file.ReadU16BE());
    t->value47 = qint16(file.ReadU16BE());
    t->seeThrough = file.ReadU8() == 0;
    const char equipClass = char(file.ReadU8());
    t->equipClass = equipClass == 0 ? 'P' : equipClass;
    const quint8 frameCount = file.ReadU8();
    if (file.Failed())
        return nullptr;

    ApplyTypeCodeDefaults(*t);
    DeriveStackClass(*t);
    if (!ReadFrames(file, *t, frameCount))
        return nullptr;
    return t;
}

bool ItemTypeDatabase::ReadFrames(FileRead &file, ItemType &t, quint8 frameCount)
{
    const bool look = t.typeCode == 'T';
    const int layers = (look && t.secondLayer) ? 2 : 1;
    const qint64 cells = qint64(t.rows) * t.columns;
    const qint64 frameBytes = 4 + (look ? 2 : 0) + cells * layers * 4;
    if (qint64(frameCount) * frameBytes > file.Remaining())
        return false;

    quint8 groupDirection = 0;
    char groupState = 'N';
    quint8 counter = 0;
    t.frames.reserve(frameCount);
    for (int f = 0; f < frameCount; ++f) {
        auto frame = std::make_shared<ItemFrame>();
        frame->duration = file.ReadU32BE();
        if (look) {
            frame->direction = file.ReadU8();
            frame->state = char(file.ReadU8());
            if (frame->direction != groupDirection || frame->state != groupState) {
                groupDirection = frame->direction;
                groupState = frame->state;
                counter = 0;
            }
        }
        frame->number = counter++;
        frame->images.reserve(size_t(cells * layers));
        for (int layer = 0; layer < layers; ++layer) {
            for (int r = 1; r <= t.rows; ++r) {
                for (int c = 1; c <= t.columns; ++c) {
                    auto image = std::make_shared<ItemImage>();
                    image->spriteId = file.ReadU32BE();
                    image->row = quint8(r);
                    image->column = quint8(c);
                    image->layer = quint8(layer);
                    frame->images.push_back(std::move(image));
                }
            }
        }
        t.frames.push_back(std::move(frame));
    }
    return !file.Failed();
}

bool ItemTypeDatabase::LoadItemInfo()
{
    FileRead file(DataFiles::Path(m_folder, QStringLiteral("korvalithe.ioi")));
    if (!file.open(QIODevice::ReadOnly)) {
        DataFiles::ReportOpenError(file.errorString());
        return false;
    }
    file.ReadU32BE();  // not a version: nothing is checked on it

    const quint32 listedCount = file.ReadU32BE();
    if (file.Failed() || qint64(listedCount) * 4 > file.Remaining())
        return false;
    for (quint32 i = 0; i < listedCount; ++i) {
        if (ItemType *t = FindType(file.ReadU32BE()))
            t->listed = 1;
    }

    for (int part = 0; part < 2; ++part) {
        const quint32 count = file.ReadU32BE();
        if (file.Failed() || qint64(count) * 8 > file.Remaining())
            return false;
        for (quint32 i = 0; i < count; ++i) {
            ItemType *t = FindType(file.ReadU32BE());
            const quint8 value = quint8(file.ReadU32BE());
            if (!t)
                continue;
            if (part == 0)
                t->tier = value;
            else
                t->tierClass = value;
        }
    }
    return !file.Failed();
}

void ItemTypeDatabase::ResetTracking()
{
    for (auto &t : m_types) {
        if (!t)
            continue;
        t->ownedCount = 0;
        t->lootTracked = 0;
        t->lootIgnored = 0;
    }
    m_trackedDrops.clear();
}

void ItemTypeDatabase::ClearTrackedDropCounts()
{
    for (quint32 id : m_trackedDrops) {
        if (ItemType *t = FindType(id)) {
            t->dropTotal = 0;
            t->drops.clear();
        }
    }
}

void ItemTypeDatabase::SetTrackedDrop(quint32 id, bool on)
{
    if (on)
        m_trackedDrops.insert(id);
    else
        m_trackedDrops.erase(id);
}

void ItemTypeDatabase::NotifyDropsChanged() const
{
    if (m_dropsChanged)
        m_dropsChanged();
}
