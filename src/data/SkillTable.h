#pragma once
// The label text ids of the 17 skills, by skill number. Fixed.

#include "data/SkillInfo.h"

#include <array>
#include <memory>

namespace SkillTable {

constexpr int kSkillCount = 17;

const std::array<std::shared_ptr<SkillInfo>, kSkillCount> &Skills();
// Empty for a number of 17 or more.
std::shared_ptr<SkillInfo> Find(quint32 number);

} // namespace SkillTable
