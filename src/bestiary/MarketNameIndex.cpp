/*
 * Stores a folded key beside each type id as names are added, so a search folds only the typed
 * text.
 */
#include "bestiary/MarketNameIndex.h"

#include "bestiary/SearchKey.h"

void MarketNameIndex::Add(std::uint32_t typeId, const QString &name) { m_entries.push_back({typeId, MakeSearchKey(name)}); }

MarketNameIndex::Result MarketNameIndex::Match(const QString &text) const
{
    Result result;
    const QString trimmed = text.trimmed();
    if (trimmed.size() < kShortestText)
        return result;
    // Set before the scan, so an empty id list with this flag means no match.
    result.filtered = true;
    const QString key = MakeSearchKey(trimmed);
    for (const Entry &e : m_entries) {
        if (e.key.size() >= key.size() && e.key.contains(key, Qt::CaseSensitive))
            result.ids.push_back(e.typeId);
    }
    return result;
}
