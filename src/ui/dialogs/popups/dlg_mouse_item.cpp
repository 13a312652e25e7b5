/*
 * Paints a dragged item's sprite into a frameless, fixed-size window that lets the mouse through.
 * SetItem stores only the type id; each paint event clears the window and looks the type up again
 * before handing it to PaintType. PaintType then either stretches one cell over the full square or
 * composes the picture cell by cell. It is static and reads no widget state, so it needs nothing
 * but a painter and a type.
 */
#include "ui/dialogs/popups/dlg_mouse_item.h"

#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "ui/widgets/FormParts.h"

#include <QPainter>
#include <algorithm>

namespace {

constexpr int kSize = 48;

// Id 0 marks an empty cell and gives null without a store lookup; callers test the result before
// drawing.
const QPixmap *Sprite(quint32 id) { return id ? SpriteStore::Instance().GetPixmap(id) : nullptr; }

} // namespace

dlg_mouse_item::dlg_mouse_item(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dlg_mouse_item"));
    setWindowTitle(QStringLiteral("mouse_icon"));
    setFixedSize(kSize, kSize);
    FormParts::MakeFrameless(this, Qt::Tool);
    // The picture never takes the mouse from what lies under the pointer.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

dlg_mouse_item::~dlg_mouse_item() = default;

void dlg_mouse_item::SetItem(int32_t itemType)
{
    itemTypeId = itemType;
    repaint();
}

void dlg_mouse_item::FollowCursor(int x, int y) { move(x + 6, y + 6); }

void dlg_mouse_item::PaintType(QPainter &p, const ItemType *type)
{
    // FindType's result arrives here untested, so a null type ends here, as does a type without
    // frames, whose Frames()[0] below would not exist.
    if (!type || type->Frames().size() == 0)
        return;
    const int w = std::max(1, int(type->columns));
    const int h = std::max(1, int(type->rows));
    const bool twoByTwo = type->columns == 2 && type->rows == 2;
    if (!type->IsLook()) {
        const Span<ItemImage> cells = type->Frames()[0].images;
        // Index 3 is the last of the four cells of a 2 x 2 item; other sizes show their first
        // cell. A list too short for the index draws nothing.
        const size_t index = twoByTwo ? 3 : 0;
        if (index < cells.size())
            if (const QPixmap *sprite = Sprite(cells[index].spriteId))
                p.drawPixmap(QRect(0, 0, kSize, kSize), *sprite);
        return;
    }
    const ItemFrame *frame = type->FindFrame('D', 0, 0);
    if (!frame)
        return;
    // A 2 x 2 look whose only drawn cell is the lower right one fills the square.
    const ItemImage *only = nullptr;
    int drawn = 0;
    for (const ItemImage &cell : frame->images) {
        if (cell.layer != 0 || cell.spriteId == 0)
            continue;
        ++drawn;
        only = &cell;
    }
    // With exactly one drawn cell, only was set in the loop, so it can be read without a null
    // test.
    if (twoByTwo && drawn == 1 && only->row == 2 && only->column == 2) {
        if (const QPixmap *sprite = Sprite(only->spriteId))
            p.drawPixmap(QRect(0, 0, kSize, kSize), *sprite);
        return;
    }
    for (const ItemImage &cell : frame->images) {
        const QPixmap *sprite = cell.layer == 0 ? Sprite(cell.spriteId) : nullptr;
        if (!sprite || cell.row < 1 || cell.column < 1)
            continue;
        // Rows and columns count from 1. In a 2 x 2 look, the cell at row 1, column 2 lands at x =
        // 1 * 48 / 2 = 24, y = 0 and is 24 x 24.
        p.drawPixmap(QRect((cell.column - 1) * kSize / w, (cell.row - 1) * kSize / h, kSize / w, kSize / h), *sprite);
    }
}

void dlg_mouse_item::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Source mode overwrites the old pixels with transparency; filling with a transparent colour
    // in SourceOver mode would leave them as they were.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(rect(), Qt::transparent);
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    PaintType(p, ItemTypeDatabase::Instance().FindType(quint32(itemTypeId)));
}
