/*
 * Runs item drags and the use-with choice on one shared record in GameState: dragSource,
 * dragTarget and two flags. PressItem sets the source, Drop sets the target and completes the
 * drag, and dragAwaitsAnswer blocks both while it is set. The functions taking a kind keep that
 * record right when a window's contents move or go away.
 */
#include "ui/dialogs/items/ItemCellInput.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"

namespace ItemCellInput {

void PressItem(const ItemLocation &source)
{
    GameState *state = GameState::Current();
    GameWindowHost *host = GameWindowHost::Current();
    // A drop still waiting for its answer keeps its source.
    if (!state || !host || state->dragAwaitsAnswer)
        return;
    state->dragSource = source;
    host->NoteItemPressed();
    // An armed use-with names its item by that same record: the item
    // pressed now would go out in its place.
    if (host->PendingUseMode() == 1)
        host->CancelMapTarget();
}

bool Drop(const ItemLocation &target)
{
    GameState *state = GameState::Current();
    if (!state || !state->dragInProgress || state->dragAwaitsAnswer)
        return false;
    // Set before CompleteItemDrag, which is given no place of its own.
    state->dragTarget = target;
    state->CompleteItemDrag(true);
    return true;
}

void DropWindowGone(int32_t kind)
{
    GameState *state = GameState::Current();
    GameWindowHost *host = GameWindowHost::Current();
    // Needs a drop still awaiting its answer with this kind at either end; a drag merely in
    // progress is left to EndMoveFrom.
    if (!state || !host || !host->moveItemsWindow || !state->dragAwaitsAnswer ||
        (state->dragSource.kind != kind && state->dragTarget.kind != kind))
        return;
    state->CancelItemDrag();
    host->ShowWindow(WindowId::MoveItems, false, true);
}

void EndMoveFrom(int32_t kind)
{
    GameState *state = GameState::Current();
    if (!state || state->dragSource.kind != kind)
        return;
    if (state->dragAwaitsAnswer)
        DropWindowGone(kind);
    else if (state->dragInProgress)
        state->CancelItemDrag();
}

void FollowMoveFrom(int32_t kind, uint32_t place, bool added)
{
    GameState *state = GameState::Current();
    if (!state || state->dragSource.kind != kind || !(state->dragInProgress || state->dragAwaitsAnswer))
        return;
    const uint32_t source = uint32_t(state->dragSource.slot);
    // With source slot 5, an insert at 3 or 5 makes it 6 and one at 7 leaves it; a removal at 3
    // makes it 4, and one at 5 ends the move.
    if (added && source >= place)
        ++state->dragSource.slot;
    else if (!added && source > place)
        --state->dragSource.slot;
    else if (!added && source == place)
        EndMoveFrom(kind);
}

void EndMovesWith(int32_t kind)
{
    // Covers both ends of a waiting drop, then a drag in progress from this kind.
    DropWindowGone(kind);
    EndMoveFrom(kind);
}

bool IsForeignDrop(int32_t kind)
{
    const GameState *state = GameState::Current();
    return state && state->dragInProgress && state->dragSource.kind != kind;
}

bool IsChoosingUseTarget()
{
    const GameWindowHost *host = GameWindowHost::Current();
    return host && host->PendingUseMode() == 1;
}

void ArmUseWith(const ItemLocation &source)
{
    GameState *state = GameState::Current();
    GameWindowHost *host = GameWindowHost::Current();
    if (!state || !host)
        return;
    host->ArmUseTarget(source.itemType);
    state->dragSource = source;
    state->SetCursorMode(2);
}

void UseWith(const ItemLocation &target)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    // The send takes no arguments, so the target must be in the state first; the choice is
    // cancelled only after sending.
    state->dragTarget = target;
    GameConnection::Instance().SendUseItemOnLocation();
    CancelUseWith();
}

void CancelUseWith()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->CancelMapTarget();
}

} // namespace ItemCellInput
