#include "data/ItemTypeDatabase.h"

#include "data/DataFiles.h"
#include "data/FileCursor.h"
#include "data/FileRead.h"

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

// Big-endian fields from bytes already made readable.
struct Bytes
{
    const uchar *p;
    quint8 U8() { return *p++; }
    quint16 U16()
    {
        const quint16 v = qFromBigEndian<quint16>(p);
        p += 2;
        return v;
    }
    quint32 U32()
    {
        const quint32 v = qFromBigEndian<quint32>(p);
        p += 4;
        return v;
    }
};

} // namespace

ItemTypeDatabase::ItemTypeDatabase(const QString &folder)
    : m_folder(folder.isEmpty() ? DataFiles::DefaultFolder() : folder)
{
}

ItemTypeDatabase::~ItemTypeDatabase()
{
    for (ItemType *type : m_typesToDestroy)
        type->~ItemType();
}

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
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        DataFiles::ReportOpenError(file.errorString());
        return false;
    }
    FileCursor cursor(file);
    if (!cursor.Need(4))
        return false;
    m_version = cursor.U32();
    if (m_version < DataFiles::kMinimumVersion || !cursor.Need(4))
        return false;
    m_recordCount = cursor.U32();
    constexpr qint64 kHeaderBytes = 8;
    if (qint64(m_recordCount) * kMinRecordBytes > file.size() - kHeaderBytes)
        return false;

    // Record order decides between two records of one id: the later wins.
    std::vector<ItemType *> byId;
    byId.reserve(size_t(m_recordCount) + 1);
    quint32 highest = 0;
    for (quint32 i = 0; i < m_recordCount; ++i) {
        ItemType *type = ReadRecord(cursor);
        if (!type)
            return false;
        const quint32 id = type->id;
        highest = qMax(highest, id);
        if (id < byId.size()) {
            byId[id] = type;
        } else {
            byId.resize(id, nullptr);
            byId.push_back(type);
        }
    }
    m_highestId = highest;
    m_types = std::move(byId);
    return true;
}

ItemType *ItemTypeDatabase::ReadRecord(FileCursor &file)
{
    // Fields 1 to 12, the look block of 'T' types, then fields 14 to 50.
    constexpr quint64 kHead = 27;
    constexpr quint64 kLookBlock = 17;
    constexpr quint64 kTail = kMinRecordBytes - kHead;
    if (!file.Need(kHead))
        return nullptr;
    // Fields are decoded from a local cursor: stores of bytes into the type
    // could alias the file cursor's own.
    Bytes b{file.Take(kHead)};
    const quint32 id = b.U32();
    if (id > kMaxTypeId)
        return nullptr;
    ItemType *t = m_typeStore.Allocate(1);
    t->m_owner = this;
    // The flags are a bit each in the type: gathered here, set at once.
    struct
    {
        bool flag9, flag10, secondLayer, catalogued, stackable, pathable, neighbourFlag, flag20, marketable, elevated,
            overlay, flag37, seeThrough;
    } f{};
    t->id = id;
    t->category = b.U32();
    t->typeCode = char(b.U8());
    t->rows = b.U8();
    t->columns = b.U8();
    t->minimapColor = b.U8();
    t->descriptionTextId = b.U32();
    t->animationMode = b.U8();
    f.flag9 = b.U8() != 0;
    f.flag10 = b.U8() != 0;
    t->pauseMin = b.U32();
    t->pauseMax = b.U32();
    if (t->typeCode == 'T') {
        if (!file.Need(kLookBlock))
            return nullptr;
        b.p = file.Take(kLookBlock);
        f.secondLayer = b.U8() != 0;
        for (quint8 &colour : t->defaultColors)
            colour = b.U8();
        t->lookValue1 = b.U8();
        t->lookValue2 = b.U8();
        t->lookImageId = b.U32();
        t->lookValue3 = b.U32();
    }
    if (!file.Need(kTail))
        return nullptr;
    b.p = file.Take(kTail);
    f.catalogued = b.U8() != 0;
    f.stackable = b.U8() != 0;
    f.pathable = b.U8() != 0;
    f.neighbourFlag = b.U8() != 0;
    t->movable = b.U8();
    t->capacity = b.U8();
    f.flag20 = b.U8() != 0;
    f.marketable = b.U8() != 0;
    t->offsetX = b.U8();
    t->offsetY = b.U8();
    t->elevation = b.U8();
    f.elevated = b.U8() != 0;
    t->requiredLevel = b.U16();
    t->groundSpeed = b.U8();
    t->durability = b.U16();
    t->nameTextId = b.U32();
    t->vocations = quint16(b.U32());
    t->requiredMana = b.U32();
    t->baseValue32 = b.U8();
    t->baseValue33 = b.U8();
    t->value34 = b.U16();
    t->baseSpeed = quint16(b.U32());
    f.overlay = b.U8() != 0;
    f.flag37 = b.U8() != 0;
    t->writeMode = b.U8();
    t->value39 = b.U8();
    t->value40 = b.U8();
    t->useKind = b.U8();
    t->useMode = b.U8();
    t->effectKind = b.U8();
    t->walkKind = b.U8();
    t->value45 = b.U8();
    t->value46 = qint16(b.U16());
    t->value47 = qint16(b.U16());
    f.seeThrough = b.U8() == 0;
    const char equipClass = char(b.U8());
    t->equipClass = equipClass == 0 ? 'P' : equipClass;
    const quint8 frameCount = b.U8();
    t->flag9 = f.flag9;
    t->flag10 = f.flag10;
    t->secondLayer = f.secondLayer;
    t->catalogued = f.catalogued;
    t->stackable = f.stackable;
    t->pathable = f.pathable;
    t->neighbourFlag = f.neighbourFlag;
    t->flag20 = f.flag20;
    t->marketable = f.marketable;
    t->elevated = f.elevated;
    t->overlay = f.overlay;
    t->flag37 = f.flag37;
    t->seeThrough = f.seeThrough;

    ApplyTypeCodeDefaults(*t);
    DeriveStackClass(*t);
    if (!ReadFrames(file, *t, frameCount))
        return nullptr;
    return t;
}

bool ItemTypeDatabase::ReadFrames(FileCursor &file, ItemType &t, quint8 frameCount)
{
    const bool look = t.typeCode == 'T';
    const int layers = (look && t.secondLayer) ? 2 : 1;
    // Held here: the byte stores below could alias the type's own fields.
    const int rows = t.rows, columns = t.columns;
    const quint64 cells = quint64(t.rows) * t.columns;
    const quint64 frameBytes = 4 + (look ? 2 : 0) + cells * layers * 4;
    if (!file.Need(frameCount * frameBytes))
        return false;
    Bytes b{file.Take(size_t(frameCount * frameBytes))};

    ItemFrame *frames = m_frameStore.Allocate(frameCount);
    const size_t perFrame = size_t(cells) * size_t(layers);
    ItemImage *images = m_imageStore.Allocate(frameCount * perFrame);
    quint8 groupDirection = 0;
    char groupState = 'N';
    quint8 counter = 0;
    for (int f = 0; f < frameCount; ++f) {
        ItemFrame &frame = frames[f];
        frame.duration = b.U32();
        if (look) {
            frame.direction = b.U8();
            frame.state = char(b.U8());
            if (frame.direction != groupDirection || frame.state != groupState) {
                groupDirection = frame.direction;
                groupState = frame.state;
                counter = 0;
            }
        }
        frame.number = counter++;
        ItemImage *image = images + size_t(f) * perFrame;
        frame.images = Span<ItemImage>(image, perFrame);
        for (int layer = 0; layer < layers; ++layer) {
            for (int r = 1; r <= rows; ++r) {
                for (int c = 1; c <= columns; ++c, ++image) {
                    image->spriteId = b.U32();
                    image->row = quint8(r);
                    image->column = quint8(c);
                    image->layer = quint8(layer);
                }
            }
        }
    }
    t.frames = Span<ItemFrame>(frames, frameCount);
    return true;
}

bool ItemTypeDatabase::LoadItemInfo()
{
    FileRead file(DataFiles::Path(m_folder, QStringLiteral("korvalithe.ioi")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        DataFiles::ReportOpenError(file.errorString());
        return false;
    }
    FileCursor cursor(file);
    if (!cursor.Need(8))
        return false;
    cursor.U32();  // not a version: nothing is checked on it

    const quint32 listedCount = cursor.U32();
    if (!cursor.Need(quint64(listedCount) * 4 + 4))
        return false;
    for (quint32 i = 0; i < listedCount; ++i) {
        if (ItemType *t = FindType(cursor.U32()))
            t->listed = 1;
    }

    for (int part = 0; part < 2; ++part) {
        if (!cursor.Need(4))
            return false;
        const quint32 count = cursor.U32();
        if (!cursor.Need(quint64(count) * 8))
            return false;
        for (quint32 i = 0; i < count; ++i) {
            ItemType *t = FindType(cursor.U32());
            const quint8 value = quint8(cursor.U32());
            if (!t)
                continue;
            if (part == 0)
                t->tier = value;
            else
                t->tierClass = value;
        }
    }
    return true;
}

void ItemTypeDatabase::ResetTracking()
{
    for (ItemType *t : m_types) {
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
        if (ItemType *t = FindType(id))
            t->ClearTrackedDrops();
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
