#pragma once
// One animation frame of an item type: its duration, and for creature looks
// the direction and animation state it belongs to, with its sprite cells.
// Frames and their images are kept by the item type database until exit.

#include "data/ItemImage.h"
#include "data/Span.h"

#include <QtGlobal>

class ItemFrame
{
public:
    // The image at that cell and layer, or null.
    const ItemImage *FindImage(quint8 row, quint8 column, quint8 layer) const;

    quint8 number = 0;      // position of the frame within its direction/state group
    quint8 direction = 3;   // 1 north, 2 east, 3 south, 4 west
    char state = 'S';       // 'S' standing, 'W' walking, 'A' attacking, 'D' dead
    quint32 duration = 0;   // milliseconds; 1 marks a frame the animation skips
    Span<ItemImage> images;
};
