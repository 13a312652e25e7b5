/*
 * Writes the sample files to disk and points four shared stores at that folder before loading any,
 * stopping at the first that fails; texts go into the caller's own state instead, from a file that
 * must already be written.
 */
#include "SampleStores.h"

#include "core/GameState.h"
#include "data/ImageArchive.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "data/SpriteStore.h"
#include "fixtures/SampleDataSet.h"

namespace SampleStores {

bool WriteAndOpen(const QString &folder)
{
    if (!SampleData::Write(folder))
        return false;
    ItemTypeDatabase::Instance().SetFolder(folder);
    SpriteStore::Instance().SetFolder(folder);
    ImageArchive::Instance().SetFolder(folder);
    SpellTable::Instance().SetFolder(folder);
    return ItemTypeDatabase::Instance().Load() && SpriteStore::Instance().Open() && ImageArchive::Instance().Open() &&
           SpellTable::Instance().Load();
}

bool LoadTexts(GameState &state, const QString &folder)
{
    return state.Texts().Load(folder + QStringLiteral("/korvalithe.msg"), 1);
}

} // namespace SampleStores
