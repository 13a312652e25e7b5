/*
 * Loads the condition types from a big-endian file of a version, a record count and four-number
 * records, and finds them by id. Load must have succeeded before FindType can return anything but
 * null.
 */
#include "data/ConditionTypeTable.h"

#include "data/DataFiles.h"
#include "data/FileRead.h"

ConditionTypeTable &ConditionTypeTable::Instance()
{
    static ConditionTypeTable table;
    return table;
}

ConditionTypeTable::ConditionTypeTable(const QString &folder)
    : m_folder(folder.isEmpty() ? DataFiles::DefaultFolder() : folder)
{
}

bool ConditionTypeTable::Load()
{
    return m_load.Run([this] {
        if (ReadFile())
            return true;
        // A read that fails midway may have stored some types; clearing them keeps the table
        // either complete or empty.
        m_types.clear();
        return false;
    });
}

bool ConditionTypeTable::ReadFile()
{
    FileRead file(DataFiles::Path(m_folder, QStringLiteral("korvalithe.cod")));
    if (!file.open(QIODevice::ReadOnly)) {
        DataFiles::ReportOpenError(file.errorString());
        return false;
    }
    const quint32 version = file.ReadU32BE();
    if (file.Failed() || version < DataFiles::kMinimumVersion)
        return false;
    m_recordCount = file.ReadU32BE();
    // Each record takes four 32-bit values, so 3 records need 48 bytes. The 64-bit product cannot
    // wrap, and a false count is refused before the loop.
    if (file.Failed() || qint64(m_recordCount) * 16 > file.Remaining())
        return false;
    for (quint32 i = 0; i < m_recordCount; ++i) {
        auto type = std::make_shared<ConditionType>();
        // A stored 180 gives id 179, and a stored 0 wraps to 255.
        type->id = quint8(quint8(file.ReadU32BE()) - 1);  // stored plus one; only the low byte counts
        type->nameTextId = file.ReadU32BE();
        type->descriptionTextId = file.ReadU32BE();
        type->imageId = file.ReadU32BE();
        // A repeated id replaces the earlier record.
        m_types[type->id] = std::move(type);
    }
    return !file.Failed();
}

std::shared_ptr<ConditionType> ConditionTypeTable::FindType(quint8 id) const
{
    const auto it = m_types.find(id);
    return it == m_types.end() ? nullptr : it->second;
}
