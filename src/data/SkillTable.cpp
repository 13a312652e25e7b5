/*
 * Builds the seventeen skill labels once, on the first call, and hands the same shared objects to
 * every caller, so a change made through one pointer shows everywhere.
 */
#include "data/SkillTable.h"

namespace SkillTable {

const std::array<std::shared_ptr<SkillInfo>, kSkillCount> &Skills()
{
    static const auto skills = [] {
        static const quint32 labels[kSkillCount] = {0, 2716, 2717, 6637, 6638, 6639, 2249, 6640, 6641,
                                                     6642, 6643, 6644, 6645, 6646, 6647, 6648, 6662};
        std::array<std::shared_ptr<SkillInfo>, kSkillCount> table;
        for (int i = 0; i < kSkillCount; ++i) {
            auto info = std::make_shared<SkillInfo>();
            info->labelTextId = labels[i];
            info->index = quint32(i);
            table[size_t(i)] = std::move(info);
        }
        return table;
    }();
    return skills;
}

std::shared_ptr<SkillInfo> Find(quint32 number)
{
    // The bound is tested before indexing: 16 gives the last entry, 17 an empty pointer.
    return number < quint32(kSkillCount) ? Skills()[number] : nullptr;
}

} // namespace SkillTable
