/*
 * The destructor gives up cached texts through GameStateWindows; without an instance, or for an id
 * of 0, it does nothing.
 */
#include "core/GameScreenItem.h"

#include "core/GameStateWindows.h"

GameScreenItem::~GameScreenItem()
{
    GameStateWindows *windows = GameStateWindows::Instance();
    if (!windows)
        return;
    if (nameTextId != 0)
        windows->DropCachedText(nameTextId);
    if (countTextId != 0)
        windows->DropCachedText(countTextId);
}
