#pragma once
// The saved place and open state of one floating window, kept in GameState's
// window list and stored below Client in the options file under its name.

#include <QString>
#include <cstdint>

// Window ids of the window records; None is passed for windows without one.
enum WindowOptionId : uint8_t {
    WindowChat = 0,
    WindowMinimap = 1,
    WindowBigmap = 2,
    WindowBattle = 3,
    WindowParty = 4,
    WindowInventory = 5,
    WindowBag1 = 6,
    WindowBag5 = 10,
    WindowQuiver = 11,
    WindowTile = 12,
    WindowLoot = 13,
    WindowVip = 14,
    WindowInfo = 15,
    WindowTracker = 16,
    WindowTrackerDrop = 18,
    WindowNone = 20,
};

struct GameWindowOption
{
    uint8_t id = WindowNone;
    bool open = false;
    int x = 0;
    int y = 0;
    int w = 0;  // 0: no stored size
    int h = 0;
    QString name;
};
