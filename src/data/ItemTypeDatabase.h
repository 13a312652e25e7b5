#pragma once
// Every item and thing type of the game, read once from korvalithe.dat and
// its companion list korvalithe.ioi, looked up by id. Read-only after
// loading (renderer threads may read types); the run-time counters of the
// types are written on the main thread only. Types live until exit.

#include "data/BlockArena.h"
#include "data/ItemType.h"
#include "data/OnceResult.h"
#include "data/Span.h"

#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <set>
#include <vector>

class ItemTypeDatabase
{
public:
    // Ids above this are taken for a damaged file rather than allocated for.
    static constexpr quint32 kMaxTypeId = (1u << 22) - 1;

    // Inline: the wire readers ask for it once per item.
    static ItemTypeDatabase &Instance()
    {
        static ItemTypeDatabase database;
        return database;
    }

    explicit ItemTypeDatabase(const QString &folder = QString());
    ~ItemTypeDatabase();
    ItemTypeDatabase(const ItemTypeDatabase &) = delete;
    ItemTypeDatabase &operator=(const ItemTypeDatabase &) = delete;

    // Folder the files are read from ("gamedata" unless set before Load).
    void SetFolder(const QString &folder) { m_folder = folder; }

    // How the records' fields are taken apart: by byte shuffles where the
    // processor has them, or one by one, which any processor can. Both make
    // the same types; a test sets the second to compare them.
    enum class Decoder { Fastest, FieldByField };
    void SetDecoder(Decoder decoder) { m_decoder = decoder; }

    // Reads the .dat file, then the .ioi file; true only when both were read.
    // Runs once: a later call returns the first result.
    bool Load();
    // Reads the .ioi file into the types already loaded.
    bool LoadItemInfo();

    ItemType *FindType(quint32 id) const { return id < m_types.size() ? m_types[id] : nullptr; }
    // The types by id, null where no record defined one: for a reader
    // looking up many in a row. The view holds while the database lives.
    Span<ItemType *> GetTypes() const { return Span<ItemType *>(m_types); }
    quint32 GetHighestId() const { return m_highestId; }
    quint32 GetRecordCount() const { return m_recordCount; }
    quint32 GetVersion() const { return m_version; }

    void ResetTracking();
    void ClearTrackedDropCounts();
    // Every type's, tracked now or before: the counts of a session left.
    void ClearAllDropCounts();
    void SetTrackedDrop(quint32 id, bool on);
    const std::set<quint32> &GetTrackedDrops() const { return m_trackedDrops; }

    // Called whenever a type's drop list grew; the drop tracker window
    // installs its repaint request here while it exists.
    void SetDropsChangedListener(std::function<void()> listener) { m_dropsChanged = std::move(listener); }
    void NotifyDropsChanged() const;

private:
    bool ReadTypes();
    // The records' loop with each decoder (ItemTypeDatabase.cpp).
    struct RecordReader;

    QString m_folder;
    OnceResult m_load;
    quint32 m_version = 0;
    quint32 m_recordCount = 0;
    quint32 m_highestId = 0;
    Decoder m_decoder = Decoder::Fastest;

    // Each type with its frames and their images, side by side in a few
    // large blocks, kept until exit.
    BlockArena m_store{1 << 20};
    std::vector<ItemType *> m_types;  // by id; null where no record defined one
    std::set<quint32> m_trackedDrops;
    std::function<void()> m_dropsChanged;
};
