#include "ui/dialogs/items/ItemCellInput.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/main/MainWindow.h"

namespace ItemCellInput {

void PressItem(const ItemLocation &source)
{
    GameState *state = GameState::Current();
    MainWindow *main = MainWindow::Instance();
    // A drop still waiting for its answer keeps its source.
    if (!state || !main || state->dragAwaitsAnswer)
        return;
    state->dragSource = source;
    main->itemDragState = 1;
}

bool Drop(const ItemLocation &target)
{
    GameState *state = GameState::Current();
    if (!state || !state->dragInProgress || state->dragAwaitsAnswer)
        return false;
    state->dragTarget = target;
    state->CompleteItemDrag(true);
    return true;
}

bool IsForeignDrop(int32_t kind)
{
    const GameState *state = GameState::Current();
    return state && state->dragInProgress && state->dragSource.kind != kind;
}

bool IsChoosingUseTarget()
{
    const MainWindow *main = MainWindow::Instance();
    return main && main->pendingUseMode == 1;
}

void ArmUseWith(const ItemLocation &source)
{
    GameState *state = GameState::Current();
    MainWindow *main = MainWindow::Instance();
    if (!state || !main)
        return;
    main->pendingUseMode = 1;
    main->pendingUseId = source.itemType;
    state->dragSource = source;
    state->SetCursorMode(2);
}

void UseWith(const ItemLocation &target)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    state->dragTarget = target;
    GameConnection::Instance().SendUseItemOnLocation();
    CancelUseWith();
}

void CancelUseWith()
{
    if (MainWindow *main = MainWindow::Instance())
        main->CancelMapTarget();
}

} // namespace ItemCellInput
