#pragma once
// One sprite cell of an item frame: which sprite fills which cell (1-based
// row and column) of which layer (0 the picture, 1 the colour mask of looks).

#include <QtGlobal>

struct ItemImage
{
    quint32 spriteId = 0;
    quint8 row = 0;
    quint8 column = 0;
    quint8 layer = 0;
};
