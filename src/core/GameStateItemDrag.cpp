// The end of an item drag: the pair of places (source kind, target kind)
// goes to the connection, which makes it exactly one move request, or none.
#include "core/GameState.h"

#include "core/GameStateRequests.h"
#include "core/ItemDragWindows.h"
#include "platform/HeldKeys.h"

namespace {

void HideMouseItem()
{
    if (ItemDragWindows *windows = ItemDragWindows::Instance())
        windows->HideMouseItem();
}

} // namespace

void GameState::CompleteItemDrag(bool askAmount)
{
    SetCursorMode(1);
    HideMouseItem();
    dragAwaitsAnswer = false;
    ItemLocation &source = dragSource;
    if (askAmount && source.flag == 0 && source.count > 1) {
        const Qt::KeyboardModifiers modifiers = HeldKeys::Instance().Modifiers();
        if (modifiers & Qt::ControlModifier) {
            // The chooser ends the drag; without one the drag ends unmoved.
            ItemDragWindows *windows = ItemDragWindows::Instance();
            if (windows && windows->OpenMoveItems(uint32_t(source.itemType), uint8_t(source.count)))
                dragAwaitsAnswer = true;
            else
                CancelItemDrag();
            return;
        }
        if (modifiers & Qt::ShiftModifier)
            source.count = 1;
    }
    if (GameStateRequests *requests = GameStateRequests::Connection())
        requests->SendItemMove(dragSource, dragTarget);
    dragInProgress = false;
}

void GameState::CancelItemDrag()
{
    SetCursorMode(1);
    HideMouseItem();
    dragSource = ItemLocation();
    dragTarget = ItemLocation();
    dragInProgress = false;
    dragAwaitsAnswer = false;
}
