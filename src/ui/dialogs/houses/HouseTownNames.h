#pragma once
// The towns houses stand in and characters live in, by the town id the
// server sends (0 to 19). Town 0 is a text of the text table, read when
// asked; the others are fixed names. Town 0 also stands for "every town" in
// the house list's filter.

#include <QString>
#include <cstdint>

namespace HouseTownNames {

constexpr std::uint32_t kCount = 20;

// The town's name; empty for an id outside the table, and for town 0 without
// a game state.
QString Name(std::uint32_t town);

} // namespace HouseTownNames
