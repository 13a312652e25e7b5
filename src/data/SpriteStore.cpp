#include "data/SpriteStore.h"

#include "data/DataFiles.h"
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
    for (size_t i = 0; i < m_cacheSize; ++i)
        delete m_cache[i].load(std::memory_order_acquire);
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
    m_version = file.ReadU32BE();
    m_count = file.ReadU32BE();
    if (m_count == 0 || m_version < DataFiles::kMinimumVersion)
        return false;
    if (quint64(m_count) * 8 > quint64(file.Remaining()))
        return false;

    // Read the index in one go: it is the bulk of the start-up cost.
    const QByteArray index = file.ReadBytes(qint64(m_count) * 8);
    if (file.Failed())
        return false;
    const auto *p = reinterpret_cast<const uchar *>(index.constData());
    auto be32 = [](const uchar *b) {
        return (quint32(b[0]) << 24) | (quint32(b[1]) << 16) | (quint32(b[2]) << 8) | quint32(b[3]);
    };
    quint32 highest = 0;
    for (quint32 i = 0; i < m_count; ++i) {
        const quint32 id = be32(p + 8 * size_t(i));
        if (id > kMaxSpriteId)
            return false;
        highest = qMax(highest, id);
    }
    m_offsets.assign(size_t(highest) + 1, 0);
    for (quint32 i = 0; i < m_count; ++i)
        m_offsets[be32(p + 8 * size_t(i))] = be32(p + 8 * size_t(i) + 4);
    m_highestId = highest;
    m_cacheSize = size_t(highest) + 1;
    m_cache.reset(new std::atomic<QPixmap *>[m_cacheSize]);
    for (size_t i = 0; i < m_cacheSize; ++i)
        m_cache[i].store(nullptr, std::memory_order_relaxed);
    return true;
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
    m_cache[id].store(pixmap, std::memory_order_release);
    return pixmap;
}
