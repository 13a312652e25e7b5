#pragma once
// The depot's item search, done in the client: the ids of every item type
// whose name holds the typed text, accents and case not counting (both
// turned into search keys). A text shorter than two characters, trimmed,
// searches nothing. Every name is keyed afresh on each search: names come
// from the text table, which may change between searches.

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

namespace ItemNameSearch {

constexpr int kShortestText = 2;

// The name of a type id; empty for an id without a type or a name.
using NameOf = std::function<QString(std::uint32_t id)>;

// The matching ids among 0..lastId, ascending.
std::vector<std::uint32_t> Find(const QString &text, std::uint32_t lastId, const NameOf &nameOf);

} // namespace ItemNameSearch
