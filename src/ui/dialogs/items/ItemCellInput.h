#pragma once
// What the item cells of the item windows do with the mouse, told once: a
// press that may start a drag, the drop of a pending drag, and the target of
// an item used with something. The main window runs the drag itself (its
// filter starts it on the next mouse move); the game state turns the drop
// into a request. Every call does nothing without a game state or a main
// window. User-interface thread only.

#include "core/ItemLocation.h"

namespace ItemCellInput {

// The pressed item becomes the drag source.
void PressItem(const ItemLocation &source);
// A pending drop lands on target: its move goes out (or the amount is asked
// first) and the drop is no longer pending. False when none was pending.
bool Drop(const ItemLocation &target);
// The window whose cells are places of that kind goes away: an amount still
// being chosen for a move into or out of it ends with it, unmoved.
void DropWindowGone(int32_t kind);
// A move out of a window of that kind, still dragged or waiting for its
// amount, names its item by its place there. EndMoveFrom ends it unmoved;
// FollowMoveFrom keeps it on its item when one is added (or taken) at place
// (no further than the item), and ends it when the item itself is taken.
void EndMoveFrom(int32_t kind);
void FollowMoveFrom(int32_t kind, uint32_t place, bool added);
// The window of that kind closes: both of the above, so no move into or out
// of it, held or waiting for its amount, outlives it.
void EndMovesWith(int32_t kind);
// A drop is pending whose source is not of that kind.
bool IsForeignDrop(int32_t kind);
// The main window waits for the target of an item used with something.
bool IsChoosingUseTarget();
// The item of source waits for its target, under the aiming cursor.
void ArmUseWith(const ItemLocation &source);
// target takes the waiting use: the request goes out and the wait ends.
void UseWith(const ItemLocation &target);
// The wait ends without a use.
void CancelUseWith();

} // namespace ItemCellInput
