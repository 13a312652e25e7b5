/*
 * Builds a fixed table of attribute descriptions on first use and answers lookups by attribute id
 * from it. A lookup hands out a shared pointer to the table's own entry, so a caller writing
 * through it changes what later lookups return.
 */
#include "data/ItemAttTypeInfo.h"

#include <array>

namespace {

using Table = std::array<std::shared_ptr<ItemAttTypeInfo>, kItemAttributeTableSize>;

// The id indexes the array unchecked, so it must be below kItemAttributeTableSize.
void Put(Table &t, quint32 id, quint32 textId, quint8 listed, quint32 scale, bool percent)
{
    auto info = std::make_shared<ItemAttTypeInfo>();
    info->attributeId = id;
    info->textId = textId;
    info->listed = listed;
    info->scale = scale;
    if (percent)
        info->suffix = QStringLiteral("%");
    t[id] = std::move(info);
}

Table BuildTable()
{
    Table t;
    Put(t, 8, 307, 0, 1, false);
    Put(t, 9, 271, 0, 1, false);
    Put(t, 10, 272, 0, 1, true);
    Put(t, 11, 273, 1, 1, false);
    Put(t, 12, 274, 1, 100, true);
    Put(t, 13, 275, 1, 1, false);
    Put(t, 14, 276, 0, 1, true);
    for (quint32 id = 15; id <= 31; ++id)
        Put(t, id, id + 262, 1, 1, false);
    // Id 32 has a text outside the run, so the offset drops by one after it: 31 gives 293 and 33
    // gives 294.
    Put(t, 32, 2725, 1, 1, false);
    for (quint32 id = 33; id <= 38; ++id)
        Put(t, id, id + 261, 1, 1, false);
    Put(t, 39, 270, 0, 1, false);
    for (quint32 id = 40; id <= 44; ++id)
        Put(t, id, id + 260, 1, 1, false);
    Put(t, 48, 2721, 1, 100, true);
    Put(t, 49, 2722, 1, 100, true);
    Put(t, 50, 2723, 1, 1, false);
    Put(t, 57, 4844, 0, 1, false);
    const quint32 percentTexts[][2] = {
        {74, 6334}, {75, 6335}, {76, 6336}, {77, 6337}, {78, 6424}, {79, 6425}, {80, 6671},
        {81, 6427}, {82, 6672}, {83, 6673}, {84, 2709}, {85, 6674}, {86, 6700},
    };
    for (const auto &row : percentTexts)
        Put(t, row[0], row[1], 1, 100, true);
    Put(t, 91, 7537, 1, 1, false);
    Put(t, 99, 4843, 0, 1, false);
    return t;
}

const Table &TheTable()
{
    static const Table table = BuildTable();
    return table;
}

} // namespace

std::shared_ptr<ItemAttTypeInfo> GetItemAttTypeInfo(quint32 attributeId)
{
    // Tested first because the array's operator[] checks no bounds; an id in range that was never
    // put gives an empty pointer too.
    if (attributeId >= quint32(kItemAttributeTableSize))
        return {};
    return TheTable()[attributeId];
}

quint32 GetItemAttTextId(quint32 attributeId)
{
    const auto info = GetItemAttTypeInfo(attributeId);
    return info ? info->textId : 0;
}
