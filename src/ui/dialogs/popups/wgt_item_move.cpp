/*
 * Draws an item cell in three passes and turns an Enter event during a drag into a drop. The
 * owning window writes kind and slot, which become the drag's target, and registers the source
 * kinds it takes through AcceptKind; with none registered, every drop is cancelled. The drag
 * itself lives in the shared GameState.
 */
#include "ui/dialogs/popups/wgt_item_move.h"

#include "core/GameState.h"
#include "data/Item.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/Skin.h"

#include <QHelpEvent>
#include <QPainter>

wgt_item_move::wgt_item_move(QWidget *parent) : QWidget(parent) {}

wgt_item_move::~wgt_item_move() = default;

void wgt_item_move::SetItem(const std::shared_ptr<Item> &shown)
{
    item = shown;
    // Each new item resets the picture to the full cell, so an owner that wants another rectangle
    // must set itemRect after this call and have the cell painted again.
    itemRect = rect();
    repaint();
}

void wgt_item_move::SetItemType(int32_t typeId)
{
    item = typeId != 0 ? CreateItem(quint32(typeId), 1) : nullptr;
    itemRect = rect();
    repaint();
}

void wgt_item_move::AcceptKind(int32_t accepted) { acceptedKinds.insert(accepted); }

void wgt_item_move::InsertImage(const ImageLayer &layer, int32_t index)
{
    // Neither this method nor RemoveImage requests a repaint, unlike SetItem. Vector order is
    // drawing order within each of the two groups, below and above the item.
    if (index < 0 || size_t(index) >= layers.size())
        layers.push_back(layer);
    else
        layers.insert(layers.begin() + index, layer);
}

void wgt_item_move::RemoveImage(int32_t imageId)
{
    for (auto it = layers.begin(); it != layers.end(); ++it) {
        if (it->imageId == imageId) {
            // Erasing invalidates the iterator, so the loop has to be left at once.
            layers.erase(it);
            return;
        }
    }
}

bool wgt_item_move::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && tooltip && item)
        if (MainWindow *main = MainWindow::Instance())
            main->ShowItemTooltip(static_cast<QHelpEvent *>(e)->globalPos(), 3, item);
    return QWidget::event(e);
}

void wgt_item_move::enterEvent(QEvent *)
{
    // The release over this cell delivers its Enter: that is the drop.
    GameState *state = MainWindow::Instance() ? GameState::Current() : nullptr;
    if (!state || !state->dragInProgress)
        return;
    // A source kind that was never registered ends the drag here, before any target is written.
    if (!acceptedKinds.count(state->dragSource.kind)) {
        state->CancelItemDrag();
        return;
    }
    // Starts from a fresh location so no field of an earlier target survives; the target must be
    // complete before CompleteItemDrag runs.
    state->dragTarget = ItemLocation();
    state->dragTarget.kind = kind;
    state->dragTarget.slot = slot;
    state->CompleteItemDrag(true);
    // Cleared so that the next Enter is not taken for another drop.
    state->dragInProgress = false;
}

void wgt_item_move::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        for (const ImageLayer &layer : layers)
            if (!layer.above)
                Skin::DrawStretched(p, layer.rect, layer.imageId);
        if (const QPixmap *picture = item ? item->GetPixmap() : nullptr)
            p.drawPixmap(itemRect, *picture);
        for (const ImageLayer &layer : layers)
            if (layer.above)
                Skin::DrawStretched(p, layer.rect, layer.imageId);
    }
    QWidget::paintEvent(e);
}
