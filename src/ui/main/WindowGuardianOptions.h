#pragma once
// One record of the window registry: a floating window with a window id
// that is made and shown now, with the two input properties it imposes
// while visible. The widget is held by a guarded pointer that reads null
// once the widget has been destroyed.

#include "ui/main/WindowTable.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>

struct WindowGuardianOptions
{
    WindowId windowId = WindowId::BattleOrder;
    bool releasesKeys = false;    // while visible, a window holds the keyboard
    bool allowsGameKeys = true;   // false: while visible, the game takes no input
    bool visible = false;         // last known visibility
    QPointer<QWidget> window;
};
