/*
 * Checks once that the monster file can be opened and carries a recent enough version, and
 * remembers the answer.
 */
#include "data/BestiaryDatabase.h"

#include "data/DataFiles.h"
#include "data/FileRead.h"

BestiaryDatabase &BestiaryDatabase::Instance()
{
    static BestiaryDatabase database;
    return database;
}

BestiaryDatabase::BestiaryDatabase(const QString &folder)
    : m_folder(folder.isEmpty() ? DataFiles::DefaultFolder() : folder)
{
}

bool BestiaryDatabase::Load()
{
    if (m_loaded)
        return m_loadResult;
    // Set before reading, so a failure is remembered as well and the file is not opened again.
    m_loaded = true;
    m_loadResult = ReadFile();
    return m_loadResult;
}

bool BestiaryDatabase::ReadFile()
{
    FileRead file(DataFiles::Path(m_folder, QStringLiteral("korvalithe.mob")));
    if (!file.open(QIODevice::ReadOnly) || file.size() <= 8)
        return false;
    const quint32 version = file.ReadU32BE();
    // The version counts only if the read itself succeeded.
    return !file.Failed() && version >= DataFiles::kMinimumVersion;
}
