#pragma once
// Game sprites (64 x 64 cells) by id from korvalithe.spr. Open reads only the
// index; each sprite is read and decoded the first time anybody asks and
// kept until exit. GetPixmap may be called from any thread: a cached sprite
// is one bounds check and two atomic loads, decoding is serialised by the
// data lock (which the map renderers also take), and each sprite is decoded
// at most once. Handed-out pointers stay valid until exit.

#include "data/OnceResult.h"

#include <QMutex>
#include <QString>
#include <QtGlobal>
#include <atomic>
#include <memory>
#include <vector>

class FileRead;
class QPixmap;

class SpriteStore
{
public:
    static constexpr quint32 kMaxSpriteSize = 0x40000;
    // Ids above this are taken for a damaged index rather than allocated for.
    static constexpr quint32 kMaxSpriteId = (1u << 22) - 1;

    static SpriteStore &Instance();

    explicit SpriteStore(const QString &folder = QString());
    ~SpriteStore();
    SpriteStore(const SpriteStore &) = delete;
    SpriteStore &operator=(const SpriteStore &) = delete;

    void SetFolder(const QString &folder) { m_folder = folder; }

    // Opens the archive and reads its index, once (a later call returns the
    // first result). Call before other threads ask for sprites.
    bool Open();
    // The sprite's picture, or null for id 0, an unknown id or a record that
    // does not fit the file. Undecodable data give a transparent picture.
    const QPixmap *GetPixmap(quint32 id);

    quint32 GetVersion() const { return m_version; }
    quint32 GetCount() const { return m_count; }
    quint32 GetHighestId() const { return m_highestId; }
    // Number of sprites decoded so far.
    int GetDecodeCount() const { return m_decodeCount.load(std::memory_order_relaxed); }

    // The one data lock around reading and decoding game data.
    QMutex &GetLock() { return m_lock; }

private:
    QString m_folder;
    bool ReadIndex();
    bool BuildOffsetTable();
    quint32 OffsetOf(quint32 id) const;

    // Cached pictures in pages of kPageSize ids, made when the first sprite
    // of a page is decoded, so opening a large index allocates no cache.
    static constexpr int kPageBits = 10;
    static constexpr quint32 kPageSize = 1u << kPageBits;
    struct Page
    {
        std::atomic<QPixmap *> pictures[kPageSize];
    };

    OnceResult m_open;
    std::unique_ptr<FileRead> m_file;
    quint64 m_fileSize = 0;
    quint32 m_version = 0;
    quint32 m_count = 0;
    quint32 m_highestId = 0;
    // The index entries as stored (id and offset, big-endian). When they
    // name the ids 1 to count in order, as written, entry id - 1 gives the
    // offset; otherwise the table below does.
    std::unique_ptr<uchar[]> m_entries;
    std::vector<quint32> m_offsets;  // by id; 0 = no entry; empty when the entries serve
    std::unique_ptr<std::atomic<Page *>[]> m_pages;
    size_t m_pageCount = 0;
    std::vector<QPixmap *> m_decoded;  // every cached picture, for the destructor; under the lock
    std::atomic<int> m_decodeCount{0};
    QMutex m_lock;
};
