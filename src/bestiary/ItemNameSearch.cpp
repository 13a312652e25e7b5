/*
 * Scans the ids in order and compares search keys, so the caller's name function runs once per id.
 */
#include "bestiary/ItemNameSearch.h"

#include "bestiary/SearchKey.h"

namespace ItemNameSearch {

std::vector<std::uint32_t> Find(const QString &text, std::uint32_t lastId, const NameOf &nameOf)
{
    std::vector<std::uint32_t> ids;
    const QString trimmed = text.trimmed();
    if (trimmed.size() < kShortestText)
        return ids;
    const QString key = MakeSearchKey(trimmed);
    // The 64-bit counter lets the loop end when lastId is 4294967295; a 32-bit one would wrap to
    // 0.
    for (std::uint64_t id = 0; id <= lastId; ++id) {
        const QString name = nameOf(std::uint32_t(id));
        if (name.isEmpty())
            continue;
        const QString nameKey = MakeSearchKey(name);
        if (nameKey.contains(key, Qt::CaseSensitive))
            ids.push_back(std::uint32_t(id));
    }
    return ids;
}

} // namespace ItemNameSearch
