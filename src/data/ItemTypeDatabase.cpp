#include "data/ItemTypeDatabase.h"

#include "data/DataFiles.h"
#include "data/FileCursor.h"
#include "data/FileRead.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

// x86 processors decode records with byte shuffles (SSSE3) where they have
// them; everything else takes the fields one by one.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define KV_SHUFFLED_RECORDS 1
#include <tmmintrin.h>
#endif

namespace {

// A record's helpers are inlined into each decoder's loop, which the
// compiler would not do on its own for the byte shuffle one (a target of
// its own): called once a record, each call costs more than its work.
#define KV_RECORD_STEP __attribute__((always_inline)) inline

// Smallest record: every fixed field, no look block, no frames.
constexpr qint64 kMinRecordBytes = 81;

// What a type code decides of a type, looked up once a record instead of
// compared code by code in each step below.
struct TypeCode
{
    enum Trait : quint8 {
        Ground = 1,         // '1'; the walk flag's value (StoreBits)
        UseDefaults = 2,    // 'T', 'C', 'F', 'J', 'Z': used in one way
        NoRenewal = 4,      // markers and containers are not renewed in place
        Look = 8,           // 'T': container defaults, pathable, flag 20
        MakesPathable = 16, // '1', 'Q', when their class is theirs
        FixedClass = 32,    // '1', '3', 'V': the class whatever the type's use
        UsedAsOne = 64,     // 'V'
        ClassByWalk = 128,  // '9'
    };
    quint8 traits = 0;
    quint8 stackClass = 5;
};

constexpr std::array<TypeCode, 256> MakeTypeCodes()
{
    std::array<TypeCode, 256> codes{};
    codes['T'].traits = TypeCode::Look | TypeCode::UseDefaults | TypeCode::NoRenewal;
    codes['C'].traits = codes['J'].traits = codes['Z'].traits = TypeCode::UseDefaults | TypeCode::NoRenewal;
    codes['F'].traits = TypeCode::UseDefaults;
    codes['I'] = {TypeCode::NoRenewal, 8};
    codes['1'] = {TypeCode::Ground | TypeCode::MakesPathable | TypeCode::FixedClass, 0};
    codes['3'] = {TypeCode::FixedClass, 1};
    codes['V'] = {TypeCode::FixedClass | TypeCode::UsedAsOne, 3};
    codes['Q'] = {TypeCode::MakesPathable, 2};
    codes['9'] = {TypeCode::ClassByWalk, 4};
    codes['5'] = {0, 7};
    return codes;
}
constexpr std::array<TypeCode, 256> kTypeCodes = MakeTypeCodes();

static_assert(unsigned(TypeCode::Ground) == unsigned(ItemTypeBits::WalkGround),
              "the ground walk flag as it is in the traits");

KV_RECORD_STEP TypeCode CodeOf(const ItemType &t) { return kTypeCodes[uchar(t.typeCode)]; }

// The two steps below work on a type or on anything with its fields: the
// table of their results (kDerived) is made from them when compiling.

// The fields 'T' types and those of some type codes take whatever the
// record says (their bits: StoreBits).
template <typename Fields> KV_RECORD_STEP constexpr void ApplyTypeCodeDefaults(Fields &t, TypeCode code)
{
    const quint8 traits = code.traits;
    if (traits & TypeCode::Look) {
        t.capacity = 30;
        t.movable = 1;
        t.walkKind = 1;
    }
    if (traits & TypeCode::UseDefaults) {
        t.useKind = 1;
        t.useMode = 1;
    }
}

// The stack class; `pathable` is set when the class makes the type
// pathable whatever the record says.
template <typename Fields> KV_RECORD_STEP constexpr quint8 DeriveStackClass(Fields &t, TypeCode code, bool &pathable)
{
    quint8 cls = code.stackClass;
    if (code.traits & TypeCode::FixedClass) {
        pathable = (code.traits & TypeCode::MakesPathable) != 0;
    } else if (t.movable == 0 && t.useKind != 0) {
        cls = 1;
    } else {
        pathable = (code.traits & TypeCode::MakesPathable) != 0;
        if (code.traits & TypeCode::ClassByWalk)
            cls = (t.walkKind == 0 || t.walkKind == 4) ? 6 : 4;
    }
    if (code.traits & TypeCode::UsedAsOne)
        t.useKind = 1;
    if (t.walkKind == 4)
        t.walkKind = 1;
    return cls;
}

// Where the record's flag bytes stand: two in its head, the others in its
// tail, which follows the head (and the look block of 'T' types).
constexpr size_t kHeadBytes = 27;
constexpr size_t kLookBlockBytes = 17;
constexpr size_t kTypeCodeAt = 8, kAnimationModeAt = 16, kFlag9At = 17, kFlag10At = 18;
constexpr size_t kCataloguedAt = 0, kStackableAt = 1, kPathableAt = 2, kNeighbourAt = 3, kFlag20At = 6,
                 kMarketableAt = 7, kElevatedAt = 11, kOverlayAt = 37, kFlag37At = 38, kWalkKindAt = 45,
                 kSeeThroughAt = 51;

// The record's flag bytes as the bits they become in the type's second and
// third byte (ItemTypeBits), as the file has them: bit 0 field 9, bit 1
// field 10, bit 2 the byte after the head (the second layer flag of 'T'
// types), bits 3 to 11 fields 14 to 17, 20, 21, 25, 37 and 38, and bit 12
// set where field 50 (opaque) is 0. Both decoders gather them so.
constexpr unsigned kSecondLayerFlag = 1u << 2, kCataloguedFlag = 1u << 3, kPathableFlag = 1u << 5,
                   kFlag20Flag = 1u << 7;

// A flag byte of the record as bit `shift` of the flags above.
KV_RECORD_STEP unsigned FlagBit(const uchar *p, size_t at, unsigned shift) { return unsigned(p[at] != 0) << shift; }

KV_RECORD_STEP unsigned RecordFlags(const uchar *__restrict head, const uchar *__restrict tail)
{
    return FlagBit(head, kFlag9At, 0) | FlagBit(head, kFlag10At, 1) | FlagBit(head, kHeadBytes, 2)
           | FlagBit(tail, kCataloguedAt, 3) | FlagBit(tail, kStackableAt, 4) | FlagBit(tail, kPathableAt, 5)
           | FlagBit(tail, kNeighbourAt, 6) | FlagBit(tail, kFlag20At, 7) | FlagBit(tail, kMarketableAt, 8)
           | FlagBit(tail, kElevatedAt, 9) | FlagBit(tail, kOverlayAt, 10) | FlagBit(tail, kFlag37At, 11)
           | unsigned(tail[kSeeThroughAt] == 0) << 12;
}

// What the type code and the fields the steps above look at (movable, use
// kind, walk kind) give of a type's bits: its first byte but for the
// unpathable walk flag (StoreBits), and what the rest needs. The traits
// that change the record's flags are those flags' own bits: the one the
// type drops, and those it has whatever the record says.
struct Derived
{
    enum Trait : quint8 {
        Renews = 1,                           // renewed in place unless continuously animated
        SetsFields = 2,                       // the steps change fields of the record
        DropsSecondLayer = kSecondLayerFlag,  // all but 'T' types
        DropsCatalogued = kCataloguedFlag,    // 'T' types
        Pathable = kPathableFlag,             // 'T' types, and where the class makes the type pathable
        Flag20 = kFlag20Flag,                 // 'T' types
    };
    static constexpr unsigned kDropped = DropsSecondLayer | DropsCatalogued, kAdded = Pathable | Flag20;
    static_assert(((Renews | SetsFields) & (kDropped | kAdded)) == 0, "the traits' bits are apart");
    quint8 low = 0;
    quint8 traits = 0;
};

// The steps on a type's fields, which they may change.
template <typename Fields> KV_RECORD_STEP constexpr Derived Derive(Fields &t, TypeCode code)
{
    const bool walkKindSet = t.walkKind == 4;
    ApplyTypeCodeDefaults(t, code);
    bool pathable = false;
    const quint8 stackClass = DeriveStackClass(t, code, pathable);
    const unsigned walkFlags = (code.traits & TypeCode::Ground)
                               | (t.walkKind == 0   ? ItemTypeBits::WalkBlocking
                                  : t.walkKind == 2 ? ItemTypeBits::WalkAvoided
                                                    : 0);
    constexpr unsigned kSettingTraits = TypeCode::Look | TypeCode::UseDefaults | TypeCode::UsedAsOne;
    Derived d;
    d.low = quint8(stackClass | walkFlags << 4);
    // 'T' types are never catalogued, always pathable and flag 20; only
    // they have a second layer flag.
    const unsigned look = code.traits & TypeCode::Look ? Derived::DropsCatalogued | Derived::Pathable | Derived::Flag20
                                                       : Derived::DropsSecondLayer;
    d.traits = quint8(look | (pathable ? Derived::Pathable : 0)
                      | (code.traits & TypeCode::NoRenewal ? 0 : Derived::Renews)
                      | (code.traits & kSettingTraits || walkKindSet ? Derived::SetsFields : 0));
    return d;
}

// What the steps see of a record besides its type code, as the low bits of
// its key in kDerived: whether movable and use kind are 0 (bits 0 and 1),
// and whether the walk kind is 0, 2, 4 or another (bits 2 and 3).
constexpr unsigned kMovableZeroKey = 1, kUseKindZeroKey = 2;
constexpr std::array<quint8, 256> MakeWalkKeys()
{
    std::array<quint8, 256> keys{};
    for (unsigned walkKind = 0; walkKind < 256; ++walkKind)
        keys[walkKind] = quint8((walkKind == 0 ? 0 : walkKind == 2 ? 1 : walkKind == 4 ? 2 : 3) << 2);
    return keys;
}
constexpr std::array<quint8, 256> kWalkKeys = MakeWalkKeys();

// The steps' results by type code and key, looked up once a record by the
// byte shuffle decoder: the steps themselves take several dozen
// instructions, most of the record's derived work.
constexpr std::array<Derived, 256 * 16> MakeDerivedTable()
{
    struct Fields
    {
        quint8 movable, capacity, useKind, useMode, walkKind;
    };
    constexpr quint8 kWalkKinds[4] = {0, 2, 4, 1};  // 1 for any other
    std::array<Derived, 256 * 16> table{};
    for (unsigned code = 0; code < 256; ++code) {
        for (unsigned key = 0; key < 16; ++key) {
            Fields f{quint8(key & kMovableZeroKey ? 0 : 1), 0, quint8(key & kUseKindZeroKey ? 0 : 1), 0,
                     kWalkKinds[key >> 2]};
            table[code * 16 + key] = Derive(f, kTypeCodes[code]);
        }
    }
    return table;
}
constexpr std::array<Derived, 256 * 16> kDerived = MakeDerivedTable();

// The type's bits, from the record's flags (RecordFlags), what is derived
// (Derive) and the animation mode, stored at once (see ItemTypeBits). They
// are put together here as the four bytes they are in memory: bit-fields
// set one by one cost a read-modify-write each, and in this long stretch of
// code the compiler parks such values on the stack a byte each and reads
// them back in pairs, a stall of its own. The layout is the one the x86-64
// and ARM64 ABIs give the bit-fields (each from the lowest bit of its byte
// on, in the order declared); the loader's tests check every flag and the
// derived bits.
KV_RECORD_STEP void StoreBits(ItemType &t, Derived derived, unsigned flags, quint8 animationMode, quint8 frameCount)
{
    const unsigned traits = derived.traits;
    flags = (flags & ~(traits & Derived::kDropped)) | (traits & Derived::kAdded);
    static_assert(ItemTypeBits::WalkUnpathable << 4 == kPathableFlag << 2, "the unpathable flag, two bits up");
    const unsigned low = derived.low | (~flags & kPathableFlag) << 2;
    const unsigned renewsInPlace = (traits & Derived::Renews) && animationMode != 1;
    // The flags' 13 low bits are the second byte and the low bits of the
    // third, as they are gathered; with the four bytes after them (the
    // companion list's, 0 while loading, and the frame count) they are one
    // store of eight bytes. The run-time bits are 0.
    static_assert(sizeof(ItemTypeBits) == 4 && std::is_trivially_copyable<ItemTypeBits>::value,
                  "the bits are four bytes");
    const quint64 head = quint64(low) | quint64(flags & 0x1fffu) << 8 | quint64(renewsInPlace) << 21
                         | quint64(frameCount) << 56;
    const quint64 bytes = qToLittleEndian(head);
    std::memcpy(static_cast<void *>(&t), &bytes, sizeof bytes);
}
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ItemType, tier) == 4 && offsetof(ItemType, listed) == 6,
              "the four bytes after the bits, the frame count last");
#pragma GCC diagnostic pop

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
KV_RECORD_STEP ItemType *MakeType(void *room, const uchar *__restrict p, bool look)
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

// The whole type, field by field.
struct FieldByField
{
    KV_RECORD_STEP static ItemType *Make(void *room, const uchar *__restrict record, bool look,
                                         Span<ItemFrame> frames)
    {
        ItemType *t = MakeType(room, record, look);
        t->SetFrames(frames);
        const Derived derived = Derive(*t, CodeOf(*t));
        const uchar *tail = record + kHeadBytes + (look ? kLookBlockBytes : 0);
        StoreBits(*t, derived, RecordFlags(record, tail), t->animationMode, quint8(frames.size()));
        return t;
    }
};

#if defined(KV_SHUFFLED_RECORDS)
// The whole type from sixteen-byte windows of the record: the fields of
// each group of the type (ItemType) are one or two byte shuffles of those,
// which also turn big-endian into native order, and the flag bytes are
// gathered by shuffles too and tested at once. The load of 50 000 types is
// bound by its instructions, and this takes a few dozen where the fields
// one by one take well over a hundred.
struct Shuffled
{
    // A shuffle's byte that makes a 0.
    static constexpr char Z = char(0x80);

    __attribute__((target("ssse3"))) static __m128i Window(const uchar *p)
    {
        return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
    }
    // Bit i set where byte i of the window is 0.
    __attribute__((target("ssse3"))) static unsigned ZeroBytes(__m128i window)
    {
        return unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(window, _mm_setzero_si128())));
    }
    __attribute__((target("ssse3"))) static void Store(void *group, __m128i fields)
    {
        _mm_storeu_si128(static_cast<__m128i *>(group), fields);
    }

    __attribute__((target("ssse3"))) static ItemType *Make(void *room, const uchar *__restrict record, bool look,
                                                           Span<ItemFrame> frames)
    {
        // The windows, each within the record's fixed part: the head's at
        // fields 1 and 8, the look block's after its first byte, the tail's
        // at its fields 14, 29, 35 and 38. A record without a look block has
        // other bytes where the look window lies, which make zeros.
        const uchar *__restrict tail = record + kHeadBytes + (look ? kLookBlockBytes : 0);
        const __m128i head = Window(record);
        const __m128i head2 = Window(record + 16);
        const __m128i lookBlock = Window(record + kHeadBytes + 1);
        const __m128i tail0 = Window(tail);
        const __m128i tail1 = Window(tail + 15);
        const __m128i tail2 = Window(tail + 31);
        const __m128i tail3 = Window(tail + 38);
        const char equipClass = char(tail[52]);

        // Byte i of a group is byte mask[i] of a window. The masks are
        // constants, not arrays: a load between the type's default values
        // and the groups would keep the compiler from dropping the former.
        const __m128i idGroup =
            _mm_shuffle_epi8(head, _mm_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 15, 14, 13, 12, 8, 9, 10, 11));
        const __m128i lookGroup =
            look ? _mm_shuffle_epi8(lookBlock, _mm_setr_epi8(11, 10, 9, 8, 15, 14, 13, 12, 0, 1, 2, 3, 4, 5, 6, 7))
                 : _mm_setzero_si128();
        const __m128i nameGroup =
            _mm_or_si128(_mm_shuffle_epi8(tail1, _mm_setr_epi8(5, 4, 3, 2, 13, 12, 11, 10, 1, 0, 9, 8, 14, 15, Z, Z)),
                         _mm_shuffle_epi8(tail0, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 8, 9)));
        const __m128i useGroup =
            _mm_or_si128(_mm_shuffle_epi8(tail2, _mm_setr_epi8(1, 0, 5, 4, Z, Z, Z, Z, 8, 9, 10, 11, 12, 13, 14, 15)),
                         _mm_shuffle_epi8(tail3, _mm_setr_epi8(Z, Z, Z, Z, 10, 9, 12, 11, Z, Z, Z, Z, Z, Z, Z, Z)));
        const __m128i pauseGroup =
            _mm_or_si128(_mm_shuffle_epi8(head2, _mm_setr_epi8(6, 5, 4, 3, 10, 9, 8, 7, Z, Z, Z, Z, Z, Z, 0, Z)),
                         _mm_shuffle_epi8(tail0, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, 13, 12, 4, 5, 10, 14, Z, Z)));

        // The flag bytes gathered in the order of RecordFlags' bits and
        // tested at once: fields 9 and 10 and the look block's first byte
        // are head2's bytes 1, 2 and 11; fields 14 to 17, 20, 21 and 25
        // tail0's 0 to 3, 6, 7 and 11; 37 and 38 tail2's 6 and 7; 50
        // tail3's 13, which counts where it is 0. With them, in bytes 14
        // and 15, movable and use kind (tail0's 4, tail2's 11): the two
        // lowest bits of the record's key in kDerived.
        const __m128i flagBytes = _mm_or_si128(
            _mm_or_si128(_mm_shuffle_epi8(head2, _mm_setr_epi8(1, 2, 11, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z)),
                         _mm_shuffle_epi8(tail0, _mm_setr_epi8(Z, Z, Z, 0, 1, 2, 3, 6, 7, 11, Z, Z, Z, Z, 4, Z))),
            _mm_or_si128(_mm_shuffle_epi8(tail2, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 6, 7, Z, Z, Z, 11)),
                         _mm_shuffle_epi8(tail3, _mm_setr_epi8(Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, Z, 13, Z, Z, Z))));
        const unsigned zeros = ZeroBytes(flagBytes);
        static_assert(kMovableZeroKey == 1 && kUseKindZeroKey == 2, "the key's bits as the bytes above give them");
        const unsigned key = zeros >> 14 | kWalkKeys[tail[kWalkKindAt]];
        const Derived derived = kDerived[unsigned(record[kTypeCodeAt]) * 16 + key];

        // Made only now, with the type's stores in a row after it: the
        // compiler then drops the constructor's stores of the frames.
        ItemType *t = new (room) ItemType();
        t->SetFrames(frames);
        Store(&t->id, idGroup);
        Store(&t->lookImageId, lookGroup);
        Store(&t->nameTextId, nameGroup);
        Store(&t->value34, useGroup);
        Store(&t->pauseMin, pauseGroup);
        t->equipClass = equipClass == 0 ? 'P' : equipClass;

        StoreBits(*t, derived, zeros ^ 0x0fffu, record[kAnimationModeAt], quint8(frames.size()));
        // The few codes whose steps change stored fields (the look, use and
        // walk defaults) run them on the type; the type code is read from
        // the record, not from the group just stored.
        if (derived.traits & Derived::SetsFields)
            Derive(*t, kTypeCodes[record[kTypeCodeAt]]);
        return t;
    }
};

// The groups as Shuffled::Make writes them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(offsetof(ItemType, id) % 16 == 0 && offsetof(ItemType, category) == offsetof(ItemType, id) + 4
                  && offsetof(ItemType, descriptionTextId) == offsetof(ItemType, id) + 8
                  && offsetof(ItemType, typeCode) == offsetof(ItemType, id) + 12
                  && offsetof(ItemType, minimapColor) == offsetof(ItemType, id) + 15,
              "the id group");
static_assert(offsetof(ItemType, lookImageId) == offsetof(ItemType, id) + 16
                  && offsetof(ItemType, defaultColors) == offsetof(ItemType, lookImageId) + 8
                  && offsetof(ItemType, lookValue2) == offsetof(ItemType, lookImageId) + 15,
              "the look group");
static_assert(offsetof(ItemType, nameTextId) == offsetof(ItemType, id) + 32
                  && offsetof(ItemType, durability) == offsetof(ItemType, nameTextId) + 8
                  && offsetof(ItemType, vocations) == offsetof(ItemType, nameTextId) + 10
                  && offsetof(ItemType, baseValue32) == offsetof(ItemType, nameTextId) + 12
                  && offsetof(ItemType, offsetY) == offsetof(ItemType, nameTextId) + 15,
              "the name group");
static_assert(offsetof(ItemType, value34) == offsetof(ItemType, id) + 48
                  && offsetof(ItemType, value46) == offsetof(ItemType, value34) + 4
                  && offsetof(ItemType, writeMode) == offsetof(ItemType, value34) + 8
                  && offsetof(ItemType, useKind) == offsetof(ItemType, value34) + 11
                  && offsetof(ItemType, value45) == offsetof(ItemType, value34) + 15,
              "the use group");
static_assert(offsetof(ItemType, pauseMin) == offsetof(ItemType, id) + 64
                  && offsetof(ItemType, requiredLevel) == offsetof(ItemType, pauseMin) + 8
                  && offsetof(ItemType, movable) == offsetof(ItemType, pauseMin) + 10
                  && offsetof(ItemType, elevation) == offsetof(ItemType, pauseMin) + 12
                  && offsetof(ItemType, animationMode) == offsetof(ItemType, pauseMin) + 14
                  && offsetof(ItemType, equipClass) == offsetof(ItemType, pauseMin) + 15
                  && sizeof(ItemType) == offsetof(ItemType, pauseMin) + 16,
              "the pause group");
#pragma GCC diagnostic pop
#endif

// A frame or an image made in raw room with its first eight bytes (a
// frame's number, direction, state and duration; an image's sprite, row,
// column and layer) stored at once: one store where the fields take four
// to six, and tens of thousands are made at start-up.
template <typename T> KV_RECORD_STEP T *MakeWithHead(void *room, quint64 head)
{
    static_assert(std::is_trivially_copyable<T>::value && sizeof(T) >= sizeof head, "a head of eight bytes");
    T *value = new (room) T();
    head = qToLittleEndian(head);
    std::memcpy(static_cast<void *>(value), &head, sizeof head);
    return value;
}

KV_RECORD_STEP void MakeFrame(ItemFrame *room, quint8 number, quint8 direction, char state, quint32 duration,
                              Span<ItemImage> images)
{
    static_assert(offsetof(ItemFrame, number) == 0 && offsetof(ItemFrame, direction) == 1
                      && offsetof(ItemFrame, state) == 2 && offsetof(ItemFrame, duration) == 4,
                  "a frame's head");
    MakeWithHead<ItemFrame>(room, quint64(number) | quint64(direction) << 8 | quint64(uchar(state)) << 16
                                      | quint64(duration) << 32)
        ->images = images;
}

KV_RECORD_STEP void MakeImage(ItemImage *room, quint32 spriteId, quint8 row, quint8 column, quint8 layer)
{
    static_assert(sizeof(ItemImage) == 8 && offsetof(ItemImage, spriteId) == 0 && offsetof(ItemImage, row) == 4
                      && offsetof(ItemImage, column) == 5 && offsetof(ItemImage, layer) == 6,
                  "an image's bytes");
    MakeWithHead<ItemImage>(room, quint64(spriteId) | quint64(row) << 32 | quint64(column) << 40
                                      | quint64(layer) << 48);
}

// One frame's cells (columns first, then rows, then layers) into raw room;
// returns the bytes after them.
KV_RECORD_STEP const uchar *DecodeCells(ItemImage *__restrict image, const uchar *__restrict p, size_t count, int rows,
                                        int columns)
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
KV_RECORD_STEP void DecodeFrames(ItemFrame *__restrict frames, ItemImage *__restrict images, const uchar *__restrict p,
                                 int frameCount, bool look, int rows, int columns, int layers)
{
    const size_t perFrame = size_t(rows) * size_t(columns) * size_t(layers);
    if (!look && perFrame == 1) {  // most types: frames of one cell, most often one
        const auto decode = [&](int i) {
            MakeFrame(frames + i, quint8(i), 3, 'S', qFromBigEndian<quint32>(p + 8 * i),
                      Span<ItemImage>(images + i, 1));
            MakeImage(images + i, qFromBigEndian<quint32>(p + 8 * i + 4), 1, 1, 0);
        };
        // The first apart: a loop of any count is one the compiler
        // vectorizes, whose set-up costs more than one frame.
        if (frameCount > 0)
            decode(0);
        for (int i = 1; i < frameCount; ++i)
            decode(i);
        return;
    }
    if (!look && perFrame == 4 && columns == 2) {  // the larger pictures: two by two cells
        for (int i = 0; i < frameCount; ++i, p += 20, images += 4) {
            MakeFrame(frames + i, quint8(i), 3, 'S', qFromBigEndian<quint32>(p), Span<ItemImage>(images, 4));
            MakeImage(images, qFromBigEndian<quint32>(p + 4), 1, 1, 0);
            MakeImage(images + 1, qFromBigEndian<quint32>(p + 8), 1, 2, 0);
            MakeImage(images + 2, qFromBigEndian<quint32>(p + 12), 2, 1, 0);
            MakeImage(images + 3, qFromBigEndian<quint32>(p + 16), 2, 2, 0);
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

// The type of a record whose bytes are all readable, its frames and their
// images side by side in the store, each written once.
template <typename Decoder>
KV_RECORD_STEP ItemType *MakeRecord(BlockArena &store, const uchar *record, bool look, size_t fixedBytes,
                                    int frameCount, int rows, int columns, int layers)
{
    static_assert(alignof(ItemType) <= BlockArena::kAlign && alignof(ItemFrame) <= BlockArena::kAlign
                      && alignof(ItemImage) <= BlockArena::kAlign && sizeof(ItemType) % alignof(ItemFrame) == 0
                      && sizeof(ItemFrame) % alignof(ItemImage) == 0,
                  "a record's values must sit side by side in the arena");
    static_assert(std::is_trivially_destructible<ItemFrame>::value && std::is_trivially_destructible<ItemImage>::value,
                  "frames and images are left with their blocks");
    const size_t perFrame = size_t(rows) * size_t(columns) * size_t(layers);
    auto *room = static_cast<unsigned char *>(
        store.Room(sizeof(ItemType) + size_t(frameCount) * (sizeof(ItemFrame) + perFrame * sizeof(ItemImage))));
    auto *frames = reinterpret_cast<ItemFrame *>(room + sizeof(ItemType));
    ItemType *t = Decoder::Make(room, record, look, Span<ItemFrame>(frames, size_t(frameCount)));
    DecodeFrames(frames, reinterpret_cast<ItemImage *>(frames + frameCount), record + fixedBytes, frameCount, look,
                 rows, columns, layers);
    return t;
}

// One record, made in the store by the decoder; null when the file cannot
// hold it or its id is beyond the largest.
template <typename Decoder>
KV_RECORD_STEP ItemType *ReadRecord(FileCursor &file, BlockArena &store)
{
    // Fields 1 to 12, the look block of 'T' types, fields 14 to 49, the
    // frame count, then the frames, whose size the fixed part tells: the
    // whole record is made readable before anything is decoded.
    constexpr size_t kHead = kHeadBytes;
    constexpr size_t kLookBlock = kLookBlockBytes;
    constexpr size_t kTail = kMinRecordBytes - kHead;
    // Where the fixed part of the longest record is readable, as it is for
    // all but the file's last few records, the head and the fixed part need
    // no checks of their own.
    const auto fixedPartReadable = [&file] {
        return file.Need(kHead) && file.Need(kHead + (file.Peek()[8] == 'T' ? kLookBlock : 0) + kTail);
    };
    if (!file.Need(kHead + kLookBlock + kTail) && !fixedPartReadable())
        return nullptr;
    const uchar *record = file.Peek();
    if (qFromBigEndian<quint32>(record) > ItemTypeDatabase::kMaxTypeId)
        return nullptr;
    const bool look = record[8] == 'T';

    // Most types have no look block and one frame of one cell: their
    // record and room are of one size, known here, which spares the sizes
    // worked out below.
    constexpr quint16 kOneRowOneColumn = 0x0101;
    if (!look && qFromBigEndian<quint16>(record + 9) == kOneRowOneColumn && record[kMinRecordBytes - 1] == 1) {
        constexpr size_t kBytes = kMinRecordBytes + 8;  // the frame's duration and sprite
        if (!file.Need(kBytes))
            return nullptr;
        return MakeRecord<Decoder>(store, file.Take(kBytes), false, kMinRecordBytes, 1, 1, 1, 1);
    }

    const size_t fixedBytes = kHead + (look ? kLookBlock : 0) + kTail;
    const quint8 rows = record[9];
    const quint8 columns = record[10];
    const int layers = look && record[kHead] != 0 ? 2 : 1;
    const quint8 frameCount = record[fixedBytes - 1];
    const size_t perFrame = size_t(rows) * columns * size_t(layers);
    const size_t frameBytes = 4 + (look ? 2 : 0) + perFrame * 4;
    if (!file.Need(fixedBytes + frameCount * frameBytes))
        return nullptr;
    return MakeRecord<Decoder>(store, file.Take(fixedBytes + frameCount * frameBytes), look, fixedBytes, frameCount,
                               rows, columns, layers);
}

} // namespace

ItemTypeDatabase::ItemTypeDatabase(const QString &folder)
    : m_folder(folder.isEmpty() ? DataFiles::DefaultFolder() : folder)
{
}

ItemTypeDatabase::~ItemTypeDatabase()
{
    ItemType::ForgetRunTimeOf(*this);
}

bool ItemTypeDatabase::Load()
{
    return m_load.Run([this] { return ReadTypes() && LoadItemInfo(); });
}

struct ItemTypeDatabase::RecordReader
{
    // Every record into the store and byId, which then ends at the highest
    // id; false when one cannot be read. What the loop keeps is in locals:
    // the vector's and the database's members would be read again after
    // every byte the loop stores.
    template <typename Decoder>
    KV_RECORD_STEP static bool Read(ItemTypeDatabase &db, FileCursor &cursor, std::vector<ItemType *> &byId)
    {
        ItemType **entries = byId.data();
        size_t entryCount = byId.size();
        // Counted down: a count and an index would each hold a register
        // the loop is short of.
        for (quint32 left = db.m_recordCount; left != 0; --left) {
            ItemType *type = ReadRecord<Decoder>(cursor, db.m_store);
            if (!type)
                return false;
            const quint32 id = type->id;
            if (id >= entryCount) {
                byId.resize(size_t(id) + 1, nullptr);
                entries = byId.data();
                entryCount = byId.size();
            }
            entries[id] = type;
        }
        // The highest id is that of the last entry set, found once here
        // rather than kept up a record at a time.
        size_t end = byId.size();
        while (end > 0 && !entries[end - 1])
            --end;
        byId.resize(end);
        return true;
    }

#if defined(KV_SHUFFLED_RECORDS)
    __attribute__((target("ssse3"))) static bool ReadShuffled(ItemTypeDatabase &db, FileCursor &cursor,
                                                              std::vector<ItemType *> &byId)
    {
        return Read<Shuffled>(db, cursor, byId);
    }
#endif
};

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
    bool read;
#if defined(KV_SHUFFLED_RECORDS)
    static const bool shuffles = __builtin_cpu_supports("ssse3");  // asked once
    if (m_decoder == Decoder::Fastest && shuffles)
        read = RecordReader::ReadShuffled(*this, cursor, byId);
    else
#endif
        read = RecordReader::Read<FieldByField>(*this, cursor, byId);
    if (!read)
        return false;
    m_highestId = byId.empty() ? 0 : quint32(byId.size() - 1);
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
        t->SetOwnedCount(0);
        t->lootTracked = false;
        t->lootIgnored = false;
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

void ItemTypeDatabase::ClearAllDropCounts()
{
    for (ItemType *t : m_types)
        if (t)
            t->ClearTrackedDrops();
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
