#pragma once
// Tiles and creature effects made of the world fixture's types
// (WorldFixture.h), as the world tests and the game state's tests of the
// world's rules build them.

#include "data/Item.h"
#include "world/CreatureEffect.h"
#include "world/CreatureEffectItem.h"
#include "world/Tile.h"

#include <QPair>
#include <QVector>
#include <initializer_list>
#include <memory>

namespace WorldPieces {

using Stack = QVector<QPair<uint, int>>; // type id, count

// A tile at (300, 300, 7), outside any map, holding the stack bottom up.
inline std::shared_ptr<Tile> MakeTile(const Stack &stack)
{
    auto tile = std::make_shared<Tile>(Position(300, 300, 7));
    for (const auto &entry : stack)
        tile->AddItem(CreateItem(entry.first, quint16(entry.second)), tile->GetItemCount());
    return tile;
}

// One of each type.
inline Stack Items(std::initializer_list<uint> ids)
{
    Stack stack;
    for (uint id : ids)
        stack.append({id, 1});
    return stack;
}

// An effect of one item of each type, in cells 0, 1, ... of row 0.
inline std::shared_ptr<CreatureEffect> Effect(uint32_t id, uint8_t origin, bool replace,
                                              std::initializer_list<uint32_t> types)
{
    auto effect = std::make_shared<CreatureEffect>();
    effect->id = id;
    effect->origin = origin;
    effect->replace = replace;
    uint8_t x = 0;
    for (uint32_t type : types)
        effect->items.push_back(std::make_shared<CreatureEffectItem>(x++, 0, type));
    return effect;
}

} // namespace WorldPieces
