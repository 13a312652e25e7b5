/*
 * Holds the current context and the local player callback as plain pointers that own nothing; each
 * setter simply replaces the previous value.
 */
#include "world/WorldContext.h"

namespace {

WorldContext *g_current = nullptr;
WorldContext::LocalPlayerSource g_localPlayer = nullptr;

} // namespace

WorldContext *WorldContext::Current() { return g_current; }

void WorldContext::SetCurrent(WorldContext *context) { g_current = context; }

// The source is asked on every call, so no player is kept alive here.
std::shared_ptr<Creature> WorldContext::LocalPlayer() { return g_localPlayer ? g_localPlayer() : nullptr; }

void WorldContext::SetLocalPlayerSource(LocalPlayerSource source) { g_localPlayer = source; }
