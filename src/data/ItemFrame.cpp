/*
 * Finds a frame's sprite cell by linear scan, where the first match wins.
 */
#include "data/ItemFrame.h"

const ItemImage *ItemFrame::FindImage(quint8 row, quint8 column, quint8 layer) const
{
    for (const ItemImage &image : images) {
        if (image.row == row && image.column == column && image.layer == layer)
            return &image;
    }
    return nullptr;
}
