#include "data/ItemFrame.h"

std::shared_ptr<ItemImage> ItemFrame::FindImage(quint8 row, quint8 column, quint8 layer) const
{
    for (const auto &image : images) {
        if (image->row == row && image->column == column && image->layer == layer)
            return image;
    }
    return {};
}
