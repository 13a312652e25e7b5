#include "data/SpriteStore.h"

#include "data/DataFiles.h"
#include "data/FileCursor.h"
#include "data/FileRead.h"

#include <QPixmap>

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
    for (QPixmap *pixmap : m_decoded)
        delete pixmap;
}

bool SpriteStore::Open()
{
    if (m_opened)
        return m_openResult;
    m_opened = true;
    m_openResult = ReadIndex();
    return m_openResult;
}

bool SpriteStore::ReadIndex()
{
    m_file = std::make_unique<FileRead>(DataFiles::Path(m_folder, QStringLiteral("korvalithe.spr")));
    FileRead &file = *m_file;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    m_fileSize = quint64(file.size());
    if (m_fileSize <= 7)
        return false;
    FileCursor index(file);
    index.Need(8);
    m_version = index.U32();
    m_count = index.U32();
    if (m_count == 0 || m_version < DataFiles::kMinimumVersion)
        return false;
    if (quint64(m_count) * 8 > m_fileSize - 8)
        return false;

    // One pass, read in large pieces: the index is the bulk of the start-up
    // cost. Ids are mostly 1 to count; a larger one grows the table.
    const quint32 count = m_count;
    std::vector<quint32> offsets(size_t(count) + 1, 0);
    quint32 highest = 0;
    constexpr quint32 kBatch = 4096;
    for (quint32 i = 0; i < count; i += kBatch) {
        const quint32 n = qMin(kBatch, count - i);
        if (!index.Need(quint64(n) * 8))
            return false;
        const uchar *entry = index.Take(size_t(n) * 8);
        for (quint32 k = 0; k < n; ++k, entry += 8) {
            const quint32 id = qFromBigEndian<quint32>(entry);
            const quint32 offset = qFromBigEndian<quint32>(entry + 4);
            if (id > kMaxSpriteId)
                return false;
            if (id >= offsets.size())
                offsets.resize(size_t(id) + 1, 0);
            offsets[id] = offset;
            highest = qMax(highest, id);
        }
    }
    offsets.resize(size_t(highest) + 1);
    m_offsets = std::move(offsets);
    m_highestId = highest;
    m_cacheSize = size_t(highest) + 1;
    static_assert(std::atomic<QPixmap *>::is_always_lock_free, "a zeroed cache must read as empty");
    m_cache.reset(static_cast<std::atomic<QPixmap *> *>(std::calloc(m_cacheSize, sizeof(std::atomic<QPixmap *>))));
    return m_cache != nullptr;
}

const QPixmap *SpriteStore::GetPixmap(quint32 id)
{
    if (id == 0 || id > m_highestId || id >= m_cacheSize)
        return nullptr;
    if (QPixmap *cached = m_cache[id].load(std::memory_order_acquire))
        return cached;
    const quint64 offset = m_offsets[id];
    if (offset == 0 || m_fileSize < 4 || offset > m_fileSize - 4)
        return nullptr;

    QMutexLocker locker(&m_lock);
    if (QPixmap *cached = m_cache[id].load(std::memory_order_acquire))
        return cached;
    FileRead &file = *m_file;
    file.ClearFailed();
    if (!file.seek(qint64(offset)))
        return nullptr;
    const quint32 size = file.ReadU32BE();
    if (file.Failed() || size == 0 || size > kMaxSpriteSize || offset + 4 + size > m_fileSize)
        return nullptr;
    const QByteArray data = file.ReadBytes(size);
    if (file.Failed())
        return nullptr;

    auto *pixmap = new QPixmap(64, 64);
    if (!pixmap->loadFromData(data)) {
        *pixmap = QPixmap(64, 64);
        pixmap->fill(Qt::transparent);
    }
    m_decodeCount.fetch_add(1, std::memory_order_relaxed);
    m_decoded.push_back(pixmap);
    m_cache[id].store(pixmap, std::memory_order_release);
    return pixmap;
}
