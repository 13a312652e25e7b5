/*
 * Reaches the explored map through a replaceable function, asked anew each time.
 */
#include "world/ExploredMap.h"

namespace {

ExploredMap::Source g_source = nullptr;

} // namespace

std::shared_ptr<ExploredMap> ExploredMap::Current() { return g_source ? g_source() : nullptr; }

void ExploredMap::SetSource(Source source) { g_source = source; }
