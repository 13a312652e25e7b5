/*
 * Shows one item inside a widget, in layers painted in a fixed order: background, overlay, loot
 * frame, then the item's picture on top. Setters store ids and rectangles that paintEvent reads
 * later, and a right press with Control hands the same item to the shared context menu.
 */
#include "ui/dialogs/popups/ItemShowWidget.h"

#include "data/Item.h"
#include "data/ItemType.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/widgets/Skin.h"

#include <QMouseEvent>
#include <QPainter>

ItemShowWidget::ItemShowWidget(QWidget *parent) : QWidget(parent) {}

ItemShowWidget::~ItemShowWidget() = default;

void ItemShowWidget::SetItem(const std::shared_ptr<Item> &shown)
{
    item = shown;
    // Resets the picture to the widget's size at this moment, so SetItemRect has to follow this
    // call, and a later resize does not stretch it.
    itemRect = rect();
}

void ItemShowWidget::SetItemType(int32_t typeId, int32_t count)
{
    // Type 0 empties the view. The count keeps its low 16 bits, so 65537 becomes 1.
    item = typeId != 0 ? CreateItem(quint32(typeId), quint16(count)) : nullptr;
    itemRect = rect();
}

void ItemShowWidget::SetOverlayImage(int32_t id)
{
    overlayImage = id;
    overlayRect = rect();
}

void ItemShowWidget::SetBackgroundImage(int32_t id)
{
    backgroundImage = id;
    backgroundRect = rect();
}

bool ItemShowWidget::event(QEvent *e)
{
    if (e->type() == QEvent::ToolTip && tooltip)
        ShowItemTooltipAt(e, 3, item);
    return QWidget::event(e);
}

void ItemShowWidget::mousePressEvent(QMouseEvent *e)
{
    if (!item || e->button() != Qt::RightButton || !(e->modifiers() & Qt::ControlModifier))
        return;
    GameWindowHost *host = GameWindowHost::Current();
    dlg_menu_context *menu = host ? host->contextMenu : nullptr;
    if (!menu)
        return;
    // The mode goes first because BuildItemMenu reads it, the owner last because BuildItemMenu
    // clears it.
    menu->mode = 3;
    menu->BuildItemMenu(item, true);
    menu->owner = this;
    menu->ShowAt(e->globalPos().x(), e->globalPos().y());
}

void ItemShowWidget::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (backgroundImage)
            Skin::DrawStretched(p, backgroundRect, backgroundImage);
        if (overlayImage)
            Skin::DrawStretched(p, overlayRect, overlayImage);
        if (const ItemType *type = item ? item->GetType() : nullptr) {
            // Ignored wins when a type is both ignored and tracked.
            const QColor frame = type->lootIgnored ? Qt::red : type->lootTracked ? Qt::green : QColor();
            if (frame.isValid()) {
                p.setPen(QPen(frame, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
                p.drawRect(rect().adjusted(1, 1, -2, -2));
            }
            if (const QPixmap *picture = item->GetPixmap())
                p.drawPixmap(itemRect, *picture);
        }
    }
    QWidget::paintEvent(e);
}
