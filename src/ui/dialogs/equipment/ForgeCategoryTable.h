#pragma once
// The names of the forge's recipe categories: the fixed table from the
// number the server sends to the text shown and the item type character of
// the equipment kind it stands for. Built once on first use; never changes.

#include <cstdint>
#include <map>
#include <memory>

struct categoryInfo
{
    std::uint32_t textId = 0;
    std::uint32_t categoryId = 0;
    char code = 0;
};

class ForgeCategoryTable
{
public:
    static const ForgeCategoryTable &Instance();

    // Null for an id the table does not hold.
    std::shared_ptr<const categoryInfo> Find(std::uint32_t categoryId) const;

private:
    ForgeCategoryTable();

    std::map<std::uint32_t, std::shared_ptr<const categoryInfo>> m_categories;
};
