#pragma once
// The look of a game window whose own form is not built yet: the dark
// ground and light text of the game's windows, so that it never shows as a
// blank system-coloured box over the game view.

class QWidget;

void ApplyPlainWindowLook(QWidget *window);
