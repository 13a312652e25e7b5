/*
 * Builds a fixed lookup from forge category ids to their text id and item type character. The
 * constexpr rows are copied once into a map of shared records, and Find hands out pointers to
 * those same records.
 */
#include "ui/dialogs/equipment/ForgeCategoryTable.h"

namespace {

// Category id, text id, item type character.
constexpr struct
{
    std::uint32_t id;
    std::uint32_t textId;
    // Not unique: 'C' stands in rows 13 and 14, and 'K' in 45, 62, 70 and 74, so a category cannot
    // be found back from its character.
    char code;
} kCategories[] = {
    {2, 319, 'H'},  {4, 318, 'G'},  {5, 322, 'M'},  {6, 315, 'E'},   {7, 323, 'N'},   {8, 330, 'U'},
    {9, 321, 'L'},  {10, 329, 'W'}, {11, 314, 'B'}, {12, 328, 'S'},  {13, 316, 'C'},  {14, 316, 'C'},
    {15, 324, 'O'}, {17, 317, 'F'}, {36, 320, 'J'}, {39, 308, '4'},  {41, 325, 'P'},  {45, 361, 'K'},
    {49, 313, 'A'}, {50, 327, 'R'}, {52, 309, '6'}, {53, 440, 'D'},  {54, 310, '7'},  {55, 311, '8'},
    {56, 2692, 'X'}, {62, 6575, 'K'}, {65, 4303, '0'}, {70, 6576, 'K'}, {74, 6636, 'K'},
};

} // namespace

const ForgeCategoryTable &ForgeCategoryTable::Instance()
{
    // A function-local static, so C++ builds it once, on the first call.
    static const ForgeCategoryTable table;
    return table;
}

ForgeCategoryTable::ForgeCategoryTable()
{
    for (const auto &c : kCategories)
        m_categories.emplace(c.id, std::make_shared<const categoryInfo>(categoryInfo{c.textId, c.id, c.code}));
}

std::shared_ptr<const categoryInfo> ForgeCategoryTable::Find(std::uint32_t categoryId) const
{
    const auto it = m_categories.find(categoryId);
    return it == m_categories.end() ? nullptr : it->second;
}
