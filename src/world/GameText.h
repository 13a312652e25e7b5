#pragma once
// A text drawn on the game view as a ready-made image. Owners (creatures,
// floating texts, screen texts) hold it by shared pointer and call Release
// before they drop it, so that a view that cached it can forget it.

#include <QImage>

class GameText
{
public:
    virtual ~GameText() = default;
    // Leaves whatever cache holds this text; the base holds none.
    virtual void Release() {}
    virtual void Touch() {}
    virtual QImage GetImage() const = 0;
};
