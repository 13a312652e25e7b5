#include "data/ItemTypeDatabase.h"

#include "data/DataFiles.h"
#include "data/FileCursor.h"
#include "data/FileRead.h"

#include <cstring>
#include <new>
#include <type_traits>

namespace {

// Smallest record: every fixed field, no look block, no frames.
constexpr qint64 kMinRecordBytes = 81;

// The fields 'T' types and those of some type codes take whatever the
// record says (their bits: StoreBits).
void ApplyTypeCodeDefaults(ItemType &t)
{
    if (t.typeCode == 'T') {
        t.capacity = 30;
        t.movable = 1;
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

// The stack class; `pathable` is set when the class makes the type
// pathable whatever the record says.
quint8 DeriveStackClass(ItemType &t, bool &pathable)
{
    quint8 cls = 5;
    if (t.typeCode == '1') {
        cls = 0;
        pathable = true;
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
        pathable = true;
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
    if (t.walkKind == 4)
        t.walkKind = 1;
    return cls;
}

// Where the record's flag bytes stand: two in its head, the others in its
// tail, which follows the head (and the look block of 'T' types).
constexpr size_t kHeadBytes = 27;
constexpr size_t kLookBlockBytes = 17;
constexpr size_t kFlag9At = 17, kFlag10At = 18;
constexpr size_t kCataloguedAt = 0, kStackableAt = 1, kPathableAt = 2, kNeighbourAt = 3, kFlag20At = 6,
                 kMarketableAt = 7, kElevatedAt = 11, kOverlayAt = 37, kFlag37At = 38, kSeeThroughAt = 51;

// A flag byte of the record as bit `shift` of a byte of the type's bits.
uchar FlagBit(const uchar *p, size_t at, unsigned shift) { return uchar(uchar(p[at] != 0) << shift); }

// The type's bits, from the record's flag bytes and the type's final
// fields, stored at once (see ItemTypeBits). They are put together here as
// the three bytes they are in memory, from the record: bit-fields set one by
// one cost a read-modify-write each, and in this long stretch of code the
// compiler parks such values on the stack a byte each and reads them back
// in pairs, a stall of its own. The layout is the one the x86-64 and ARM64
// ABIs give the bit-fields (each from the lowest bit of its byte on, in the
// order declared); the loader's tests check every flag and the derived bits.
void StoreBits(ItemType &t, const uchar *__restrict head, bool look, quint8 stackClass, bool pathable)
{
    const uchar *__restrict tail = head + kHeadBytes + (look ? kLookBlockBytes : 0);
    // 'T' types are never catalogued, always pathable and flag 20.
    const uchar notLook = look ? 0 : 1;
    const uchar isPathable = uchar(look || pathable || tail[kPathableAt] != 0);
    const quint8 walkFlags = quint8((isPathable ? 0 : ItemTypeBits::WalkUnpathable)
                                    | (t.typeCode == '1' ? ItemTypeBits::WalkGround : 0)
                                    | (t.walkKind == 0   ? ItemTypeBits::WalkBlocking
                                       : t.walkKind == 2 ? ItemTypeBits::WalkAvoided
                                                         : 0));
    const bool renewsInPlace = t.typeCode != 'I' && t.animationMode != 1 && !t.IsContainer();
    const uchar bytes[3] = {
        uchar(stackClass | walkFlags << 4),
        uchar(FlagBit(head, kFlag9At, 0) | FlagBit(head, kFlag10At, 1) | uchar(look && head[kHeadBytes] != 0) << 2
              | uchar(notLook & uchar(tail[kCataloguedAt] != 0)) << 3 | FlagBit(tail, kStackableAt, 4)
              | isPathable << 5 | FlagBit(tail, kNeighbourAt, 6) | uchar(look || tail[kFlag20At] != 0) << 7),
        uchar(FlagBit(tail, kMarketableAt, 0) | FlagBit(tail, kElevatedAt, 1) | FlagBit(tail, kOverlayAt, 2)
              | FlagBit(tail, kFlag37At, 3) | uchar(tail[kSeeThroughAt] == 0) << 4 | uchar(renewsInPlace) << 5),
    };
    static_assert(sizeof(ItemTypeBits) == sizeof bytes && std::is_trivially_copyable<ItemTypeBits>::value,
                  "the bits are three bytes");
    ItemTypeBits bits;
    std::memcpy(&bits, bytes, sizeof bytes);
    static_cast<ItemTypeBits &>(t) = bits;
}

// Big-endian fields from bytes already made readable.
struct Bytes
{
    const uchar *p;
    void Skip() { ++p; }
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

// The decoders below write a type, its frames and images from the record's
// bytes, which never overlap them: told so (restrict), the compiler reorders
// the loads and stores freely and merges neighbouring byte copies.

// A type made in room from fields 1 to 49 (and the look block of 'T'
// types), all but its bits: the flag bytes are passed over (StoreBits).
ItemType *MakeType(void *room, const uchar *__restrict p, bool look)
{
    ItemType *t = new (room) ItemType();
    Bytes b{p};
    t->id = b.U32();
    t->category = b.U32();
    t->typeCode = char(b.U8());
    t->rows = b.U8();
    t->columns = b.U8();
    t->minimapColor = b.U8();
    t->descriptionTextId = b.U32();
    t->animationMode = b.U8();
    b.Skip();  // flag9
    b.Skip();  // flag10
    t->pauseMin = b.U32();
    t->pauseMax = b.U32();
    if (look) {
        b.Skip();  // secondLayer
        for (quint8 &colour : t->defaultColors)
            colour = b.U8();
        t->lookValue1 = b.U8();
        t->lookValue2 = b.U8();
        t->lookImageId = b.U32();
        t->lookValue3 = b.U32();
    }
    b.Skip();  // catalogued
    b.Skip();  // stackable
    b.Skip();  // pathable
    b.Skip();  // neighbourFlag
    t->movable = b.U8();
    t->capacity = b.U8();
    b.Skip();  // flag20
    b.Skip();  // marketable
    t->offsetX = b.U8();
    t->offsetY = b.U8();
    t->elevation = b.U8();
    b.Skip();  // elevated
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
    b.Skip();  // overlay
    b.Skip();  // flag37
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
    b.Skip();  // seeThrough
    const char equipClass = char(b.U8());
    t->equipClass = equipClass == 0 ? 'P' : equipClass;
    return t;
}

// One frame's cells (columns first, then rows, then layers) into raw room;
// returns the bytes after them.
const uchar *DecodeCells(ItemImage *__restrict image, const uchar *__restrict p, size_t count, int rows, int columns)
{
    quint8 layer = 0, r = 1, c = 1;
    for (size_t k = 0; k < count; ++k, p += 4) {
        new (image + k) ItemImage{qFromBigEndian<quint32>(p), r, c, layer};
        if (++c > columns) {
            c = 1;
            if (++r > rows) {
                r = 1;
                ++layer;
            }
        }
    }
    return p;
}

// The frames (field 50) into raw room for them and their images, which
// follow one another. Frames of a look are numbered within their group of
// one direction and state; other types' frames are one group, looking south.
void DecodeFrames(ItemFrame *__restrict frames, ItemImage *__restrict images, const uchar *__restrict p, int frameCount,
                  bool look, int rows, int columns, int layers)
{
    const size_t perFrame = size_t(rows) * size_t(columns) * size_t(layers);
    if (!look && perFrame == 1) {  // most types: frames of one cell
        for (int i = 0; i < frameCount; ++i, p += 8) {
            new (frames + i) ItemFrame{quint8(i), 3, 'S', qFromBigEndian<quint32>(p), Span<ItemImage>(images + i, 1)};
            new (images + i) ItemImage{qFromBigEndian<quint32>(p + 4), 1, 1, 0};
        }
        return;
    }
    if (!look) {
        for (int i = 0; i < frameCount; ++i, images += perFrame) {
            const quint32 duration = qFromBigEndian<quint32>(p);
            new (frames + i) ItemFrame{quint8(i), 3, 'S', duration, Span<ItemImage>(images, perFrame)};
            p = DecodeCells(images, p + 4, perFrame, rows, columns);
        }
        return;
    }
    quint8 groupDirection = 0;
    char groupState = 'N';
    quint8 number = 0;
    for (int i = 0; i < frameCount; ++i, images += perFrame) {
        const quint32 duration = qFromBigEndian<quint32>(p);
        const quint8 direction = p[4];
        const char state = char(p[5]);
        if (direction != groupDirection || state != groupState) {
            groupDirection = direction;
            groupState = state;
            number = 0;
        }
        new (frames + i) ItemFrame{number++, direction, state, duration, Span<ItemImage>(images, perFrame)};
        p = DecodeCells(images, p + 6, perFrame, rows, columns);
    }
}

// One record, made in the store; null when the file cannot hold it or its
// id is beyond the largest.
ItemType *ReadRecord(FileCursor &file, BlockArena &store)
{
    // Fields 1 to 12, the look block of 'T' types, fields 14 to 49, the
    // frame count, then the frames, whose size the fixed part tells: the
    // whole record is made readable before anything is decoded.
    constexpr size_t kHead = kHeadBytes;
    constexpr size_t kLookBlock = kLookBlockBytes;
    constexpr size_t kTail = kMinRecordBytes - kHead;
    if (!file.Need(kHead))
        return nullptr;
    if (qFromBigEndian<quint32>(file.Peek()) > ItemTypeDatabase::kMaxTypeId)
        return nullptr;
    const bool look = file.Peek()[8] == 'T';
    const size_t fixedBytes = kHead + (look ? kLookBlock : 0) + kTail;
    if (!file.Need(fixedBytes))
        return nullptr;
    const uchar *record = file.Peek();
    const quint8 rows = record[9];
    const quint8 columns = record[10];
    const int layers = look && record[kHead] != 0 ? 2 : 1;
    const quint8 frameCount = record[fixedBytes - 1];
    const size_t perFrame = size_t(rows) * columns * size_t(layers);
    const size_t frameBytes = 4 + (look ? 2 : 0) + perFrame * 4;
    if (!file.Need(fixedBytes + frameCount * frameBytes))
        return nullptr;
    record = file.Take(fixedBytes + frameCount * frameBytes);

    // The type, its frames and their images side by side, each written once.
    static_assert(alignof(ItemType) <= BlockArena::kAlign && alignof(ItemFrame) <= BlockArena::kAlign
                      && alignof(ItemImage) <= BlockArena::kAlign && sizeof(ItemType) % alignof(ItemFrame) == 0
                      && sizeof(ItemFrame) % alignof(ItemImage) == 0,
                  "a record's values must sit side by side in the arena");
    static_assert(std::is_trivially_destructible<ItemFrame>::value && std::is_trivially_destructible<ItemImage>::value,
                  "frames and images are left with their blocks");
    auto *room = static_cast<unsigned char *>(
        store.Room(sizeof(ItemType) + frameCount * (sizeof(ItemFrame) + perFrame * sizeof(ItemImage))));
    ItemType *t = MakeType(room, record, look);
    ApplyTypeCodeDefaults(*t);
    bool pathable = false;
    const quint8 stackClass = DeriveStackClass(*t, pathable);
    StoreBits(*t, record, look, stackClass, pathable);
    auto *frames = reinterpret_cast<ItemFrame *>(room + sizeof(ItemType));
    DecodeFrames(frames, reinterpret_cast<ItemImage *>(frames + frameCount), record + fixedBytes, frameCount, look,
                 rows, columns, layers);
    t->frames = Span<ItemFrame>(frames, frameCount);
    return t;
}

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
    return m_load.Run([this] { return ReadTypes() && LoadItemInfo(); });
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
    // Ids mostly run from 1 to the record count: room for those is made at
    // once, more only for a higher id.
    std::vector<ItemType *> byId(size_t(m_recordCount) + 1, nullptr);
    quint32 highest = 0;
    for (quint32 i = 0; i < m_recordCount; ++i) {
        ItemType *type = ReadRecord(cursor, m_store);
        if (!type)
            return false;
        type->m_owner = this;
        const quint32 id = type->id;
        highest = qMax(highest, id);
        if (id >= byId.size())
            byId.resize(size_t(id) + 1, nullptr);
        byId[id] = type;
    }
    byId.resize(m_recordCount == 0 ? 0 : size_t(highest) + 1);
    m_highestId = highest;
    m_types = std::move(byId);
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
