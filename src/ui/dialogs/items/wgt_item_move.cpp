/*
 * Paints an item between two groups of image layers and takes a pending item drag when the pointer
 * enters the cell. The methods that change the picture ask for a repaint themselves; the fields
 * are public, and writing to them directly does not. Kind, slot and the accepted kinds decide what
 * enterEvent does with a drag.
 */
#include "ui/dialogs/items/wgt_item_move.h"

#include "core/GameState.h"
#include "data/Item.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/widgets/Skin.h"

#include <QEvent>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kTooltipKind = 3;

} // namespace

wgt_item_move::wgt_item_move(QWidget *parent) : QWidget(parent) {}

wgt_item_move::~wgt_item_move() = default;

void wgt_item_move::SetItem(const std::shared_ptr<Item> &shown)
{
    item = shown;
    // Any earlier rectangle is lost here, so SetItemRect has to be called after SetItem or
    // SetItemType.
    itemRect = rect();
    update();
}

void wgt_item_move::SetItemType(std::int32_t typeId)
{
    SetItem(typeId > 0 ? CreateItem(quint32(typeId), 1) : nullptr);
}

void wgt_item_move::SetItemRect(const QRect &r)
{
    itemRect = r;
    update();
}

void wgt_item_move::InsertImage(std::int32_t imageId, const QRect &at, bool above, std::int32_t index)
{
    const Layer layer{imageId, at, above};
    // A negative index or one past the last layer appends. With three layers, index 1 inserts
    // between the first and second, and index 3 appends; later layers of a group paint over
    // earlier ones.
    if (index < 0 || size_t(index) >= layers.size())
        layers.push_back(layer);
    else
        layers.insert(layers.begin() + index, layer);
    update();
}

void wgt_item_move::RemoveImage(std::int32_t imageId)
{
    const auto at = std::find_if(layers.begin(), layers.end(),
                                 [imageId](const Layer &layer) { return layer.imageId == imageId; });
    if (at == layers.end())
        return;
    layers.erase(at);
    update();
}

void wgt_item_move::ClearImages()
{
    layers.clear();
    update();
}

bool wgt_item_move::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && tooltip)
        ShowItemTooltipAt(e, kTooltipKind, item);
    return QWidget::event(e);
}

void wgt_item_move::enterEvent(QEvent *e)
{
    QWidget::enterEvent(e);
    GameState *state = GameState::Current();
    // A drop waiting for its amount or its question is not this cell's: the
    // pointer only crosses it on the way there.
    if (!state || !state->dragInProgress || state->dragAwaitsAnswer)
        return;
    // A kind not in the set ends the whole drag, not just the drop on this cell.
    if (!acceptedKinds.count(state->dragSource.kind)) {
        state->CancelItemDrag();
        return;
    }
    ItemLocation target;
    target.kind = kind;
    target.slot = slot;
    ItemCellInput::Drop(target);
}

void wgt_item_move::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Both groups share one list, so it is walked twice: once for the layers under the item and
    // once for those over it.
    const auto paintLayers = [&](bool above) {
        for (const Layer &layer : layers) {
            if (layer.above == above)
                Skin::DrawStretched(p, layer.at, layer.imageId);
        }
    };
    paintLayers(false);
    if (const QPixmap *picture = item ? item->GetPixmap() : nullptr) {
        // An empty rectangle is not valid, so the item then fills the whole cell.
        const QRect at = itemRect.isValid() ? itemRect : rect();
        p.drawPixmap(at, picture->scaled(at.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    paintLayers(true);
}
