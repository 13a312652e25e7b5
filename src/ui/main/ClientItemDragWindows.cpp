#include "ui/main/ClientItemDragWindows.h"

ClientItemDragWindows::ClientItemDragWindows() = default;

// The dragged item's picture and the amount chooser come with the popups:
// until then there is no picture to hide, and no chooser takes a stack.
void ClientItemDragWindows::HideMouseItem() {}

bool ClientItemDragWindows::OpenMoveItems(uint32_t, uint8_t) { return false; }
