/*
 * Finds sprites in the archive through an index read by Open and decodes each picture on first
 * request. ReadIndex keeps the raw entries if their ids run 1, 2, 3 and so on, else
 * BuildOffsetTable turns them into a table by id; OffsetOf hides the difference. After Open the
 * index no longer changes, so GetPixmap reads it without the lock. The cache is filled under the
 * lock and read through atomics.
 */
#include "data/SpriteStore.h"

#include "data/DataFiles.h"
#include "data/FileRead.h"

#include <QPixmap>
#include <QtEndian>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#endif

SpriteStore &SpriteStore::Instance()
{
    static SpriteStore store;
    return store;
}

SpriteStore::SpriteStore(const QString &folder)
    : m_folder(folder.isEmpty() ? DataFiles::DefaultFolder() : folder)
{
}

SpriteStore::~SpriteStore()
{
    // The cache pages hold plain pointers to these same pictures, so the pictures are deleted
    // through this list alone.
    for (QPixmap *pixmap : m_decoded)
        delete pixmap;
    for (size_t i = 0; i < m_pageCount; ++i)
        delete m_pages[i].load(std::memory_order_relaxed);
}

bool SpriteStore::Open()
{
    return m_open.Run([this] { return ReadIndex(); });
}

namespace {

// Non-zero unless the n index entries at entries name the ids first,
// first + 1, ... in order.
quint32 MisplacedIdsScalar(const uchar *entries, size_t n, quint32 first)
{
    quint32 misplaced = 0;
    // The exclusive or is 0 only for equal ids, and or-ing the results keeps any mismatch without
    // a branch per entry: id 7 where 5 is expected leaves 2.
    for (size_t k = 0; k < n; ++k)
        misplaced |= qFromBigEndian<quint32>(entries + 8 * k) ^ (first + quint32(k));
    return misplaced;
}

#if defined(__GNUC__) && defined(__x86_64__)
#define KV_SPRITE_INDEX_AVX2 1
// The same eight entries a step: their ids gathered into one vector (in the
// order 0 1 4 5 2 3 6 7) and turned from big-endian by one byte shuffle.
__attribute__((target("avx2"))) quint32 MisplacedIdsAvx2(const uchar *entries, size_t n, quint32 first)
{
    const __m256i reverse = _mm256_setr_epi8(3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12,
                                             3, 2, 1, 0, 7, 6, 5, 4, 11, 10, 9, 8, 15, 14, 13, 12);
    const int f = int(first);
    __m256i expected = _mm256_setr_epi32(f, f + 1, f + 4, f + 5, f + 2, f + 3, f + 6, f + 7);
    const __m256i eight = _mm256_set1_epi32(8);
    __m256i differ = _mm256_setzero_si256();
    size_t k = 0;
    for (; k + 8 <= n; k += 8) {
        const __m256 a = _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(entries + 8 * k)));
        const __m256 b =
            _mm256_castsi256_ps(_mm256_loadu_si256(reinterpret_cast<const __m256i *>(entries + 8 * k + 32)));
        // 0x88 takes the first and third word of each half of a and b, which are the ids, and
        // skips the offsets between them.
        const __m256i ids = _mm256_shuffle_epi8(_mm256_castps_si256(_mm256_shuffle_ps(a, b, 0x88)), reverse);
        differ = _mm256_or_si256(differ, _mm256_xor_si256(ids, expected));
        expected = _mm256_add_epi32(expected, eight);
    }
    const quint32 misplaced = _mm256_testz_si256(differ, differ) ? 0 : 1;
    // The up to seven entries left over go through the scalar check: with n = 20, two steps cover
    // 16 and the last 4 start at first + 16.
    return misplaced | MisplacedIdsScalar(entries + 8 * k, n - k, first + quint32(k));
}
#endif

quint32 MisplacedIds(const uchar *entries, size_t n, quint32 first)
{
#ifdef KV_SPRITE_INDEX_AVX2
    // The AVX2 function may run only where the processor supports it, so this is asked at run
    // time, once.
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2)
        return MisplacedIdsAvx2(entries, n, first);
#endif
    return MisplacedIdsScalar(entries, n, first);
}

} // namespace

bool SpriteStore::ReadIndex()
{
    m_file = std::make_unique<FileRead>(DataFiles::Path(m_folder, QStringLiteral("korvalithe.spr")));
    FileRead &file = *m_file;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_fileSize = quint64(file.size());
    if (m_fileSize <= 7)
        return false;
    uchar header[8];
    if (file.ReadChunk(reinterpret_cast<char *>(header), 8) != 8)
        return false;
    m_version = qFromBigEndian<quint32>(header);
    m_count = qFromBigEndian<quint32>(header + 4);
    if (m_count == 0 || m_version < DataFiles::kMinimumVersion)
        return false;
    // Widened to 64 bits so that a large count cannot wrap, and checked before the count decides
    // an allocation.
    if (quint64(m_count) * 8 > m_fileSize - 8)
        return false;

    // The index is the bulk of the start-up cost: read in large pieces, each
    // checked while it is fresh in the cache, and kept as it is when it lists
    // the ids in order.
    constexpr size_t kPiece = size_t(1) << 17;
    const size_t bytes = size_t(m_count) * 8;
    m_entries.reset(new uchar[bytes]);
    quint32 misplaced = 0;
    quint32 id = 1;
    const uchar *entry = m_entries.get();
    for (size_t done = 0; done < bytes;) {
        const qint64 got = file.ReadChunk(reinterpret_cast<char *>(m_entries.get()) + done,
                                          qint64(qMin(kPiece, bytes - done)));
        if (got <= 0)
            return false;
        done += size_t(got);
        // A read may end inside an entry, so only whole entries are checked and the rest waits for
        // the next round. After 20 bytes, two entries are checked, id becomes 3 and 4 bytes
        // remain.
        const size_t whole = size_t(m_entries.get() + done - entry) / 8;
        misplaced |= MisplacedIds(entry, whole, id);
        entry += whole * 8;
        id += quint32(whole);
    }
    if (misplaced != 0 || m_count > kMaxSpriteId) {
        if (!BuildOffsetTable())
            return false;
    } else {
        m_highestId = m_count;
    }
    // The highest id needs a slot too, hence the extra page: 5000 >> 10 is 4, so pages 0 to 4 are
    // needed.
    m_pageCount = (size_t(m_highestId) >> kPageBits) + 1;
    m_pages.reset(new std::atomic<Page *>[m_pageCount]);
    for (size_t i = 0; i < m_pageCount; ++i)
        m_pages[i].store(nullptr, std::memory_order_relaxed);
    return true;
}

// Entries in any order: ids up to kMaxSpriteId, a later entry of an id
// winning over an earlier one.
bool SpriteStore::BuildOffsetTable()
{
    std::vector<quint32> offsets(size_t(m_count) + 1, 0);
    quint32 highest = 0;
    const uchar *entry = m_entries.get();
    for (quint32 k = 0; k < m_count; ++k, entry += 8) {
        const quint32 id = qFromBigEndian<quint32>(entry);
        if (id > kMaxSpriteId)
            return false;
        if (id >= offsets.size())
            offsets.resize(size_t(id) + 1, 0);
        offsets[id] = qFromBigEndian<quint32>(entry + 4);
        highest = qMax(highest, id);
    }
    // Cut to the highest id seen, so that every id up to m_highestId is a valid index; gaps keep
    // offset 0.
    offsets.resize(size_t(highest) + 1);
    m_offsets = std::move(offsets);
    // Dropping the entries is what makes OffsetOf use the table.
    m_entries.reset();
    m_highestId = highest;
    return true;
}

// Expects an id from 1 to m_highestId, which GetPixmap checks first.
quint32 SpriteStore::OffsetOf(quint32 id) const
{
    if (m_entries)
        return qFromBigEndian<quint32>(m_entries.get() + size_t(id - 1) * 8 + 4);
    return m_offsets[id];
}

const QPixmap *SpriteStore::GetPixmap(quint32 id)
{
    if (id == 0 || id > m_highestId || !m_pages)
        return nullptr;
    std::atomic<Page *> &pageSlot = m_pages[id >> kPageBits];
    std::atomic<QPixmap *> *cache = nullptr;
    if (Page *page = pageSlot.load(std::memory_order_acquire)) {
        cache = &page->pictures[id & (kPageSize - 1)];
        if (QPixmap *cached = cache->load(std::memory_order_acquire))
            return cached;
    }
    const quint64 offset = OffsetOf(id);
    // Leaves room for the 4-byte size in front of the picture data; offset 0 means the id has no
    // entry.
    if (offset == 0 || m_fileSize < 4 || offset > m_fileSize - 4)
        return nullptr;

    QMutexLocker locker(&m_lock);
    if (!cache) {
        Page *page = pageSlot.load(std::memory_order_acquire);
        if (!page) {
            page = new Page;
            // The slots are cleared before the release store publishes the page, since other
            // threads read them without the lock.
            for (std::atomic<QPixmap *> &slot : page->pictures)
                slot.store(nullptr, std::memory_order_relaxed);
            pageSlot.store(page, std::memory_order_release);
        }
        cache = &page->pictures[id & (kPageSize - 1)];
    }
    // Another thread may have decoded this sprite while this one waited for the lock.
    if (QPixmap *cached = cache->load(std::memory_order_acquire))
        return cached;
    FileRead &file = *m_file;
    // The file object serves every sprite, so an earlier failure must not count against this one.
    file.ClearFailed();
    if (!file.seek(qint64(offset)))
        return nullptr;
    const quint32 size = file.ReadU32BE();
    // The sum is computed in 64 bits. A record refused here is not cached, so the next request
    // tries again.
    if (file.Failed() || size == 0 || size > kMaxSpriteSize || offset + 4 + size > m_fileSize)
        return nullptr;
    const QByteArray data = file.ReadBytes(size);
    if (file.Failed())
        return nullptr;

    auto *pixmap = new QPixmap(64, 64);
    // Data that cannot be decoded get a transparent picture, which is cached like any other and so
    // not decoded again.
    if (!pixmap->loadFromData(data)) {
        *pixmap = QPixmap(64, 64);
        pixmap->fill(Qt::transparent);
    }
    m_decodeCount.fetch_add(1, std::memory_order_relaxed);
    m_decoded.push_back(pixmap);
    // Stored last, with release order, so a thread that finds the pointer without the lock sees a
    // finished picture.
    cache->store(pixmap, std::memory_order_release);
    return pixmap;
}
