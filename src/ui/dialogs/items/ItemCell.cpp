/*
 * Draws one item and turns mouse events into drags and drops. A left press hands the cell's Place,
 * made with the item, to ItemCellInput as the drag source; the pointer entering the cell offers
 * Place without an item as the drop target.
 */
#include "ui/dialogs/items/ItemCell.h"

#include "data/Item.h"
#include "ui/dialogs/ShowItemTooltipAt.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/widgets/Skin.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <utility>

namespace {

constexpr int kCell = 36;
constexpr int kTooltipKind = 3;

} // namespace

ItemCell::ItemCell(QWidget *parent, Look look) : QWidget(parent), m_look(look), m_tooltip(kTooltipKind)
{
    setFixedSize(kCell, kCell);
    setFocusPolicy(Qt::NoFocus);
}

ItemCell::~ItemCell() = default;

void ItemCell::SetItem(const std::shared_ptr<Item> &item)
{
    // Keeps the old item alive until Follow has been given both.
    const std::shared_ptr<Item> before = std::exchange(m_item, item);
    update();
    m_tooltip.Follow(before, item);
}

ItemLocation ItemCell::MakePlace(int32_t kind, const Item *item)
{
    ItemLocation place;
    place.kind = kind;
    // Without an item, type and count keep ItemLocation's defaults.
    if (item) {
        place.itemType = int32_t(item->GetTypeId());
        place.count = int32_t(item->GetCount());
    }
    return place;
}

void ItemCell::PaintMailItem(QPainter &p, const Item &item)
{
    const QPixmap *picture = item.GetPixmap();
    if (picture && !picture->isNull()) {
        // A 64 x 32 picture becomes 32 x 16 and sits at the top left, not centred.
        const QPixmap scaled = picture->scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawPixmap(3, 3, scaled);
    }
    if (!item.IsStackable())
        return;
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(Skin::AppFont(75, 7));
    p.setPen(QColor(230, 230, 230));
    p.drawText(QRect(11, 23, 22, 12), Qt::AlignRight | Qt::AlignVCenter, QString::number(item.GetCount()));
}

bool ItemCell::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_tooltip.Show(event, m_item))
        return true;
    return QWidget::event(event);
}

void ItemCell::paintEvent(QPaintEvent *)
{
    if (!m_item)
        return;
    QPainter p(this);
    if (m_look == Look::Mail)
        PaintMailItem(p, *m_item);
    else
        m_item->DrawIcon(&p);
}

void ItemCell::mousePressEvent(QMouseEvent *event)
{
    // Accepted even when nothing is pressed up, so the press does not go on to the parent.
    event->accept();
    if (m_item && event->button() == Qt::LeftButton)
        ItemCellInput::PressItem(Place(m_item.get()));
}

void ItemCell::mouseDoubleClickEvent(QMouseEvent *event) { event->accept(); }

void ItemCell::mouseMoveEvent(QMouseEvent *event) { event->accept(); }

// While a button is held, Qt keeps mouse events with the pressed widget, so this cell is entered
// on release; Drop does nothing without a drag in progress.
void ItemCell::enterEvent(QEvent *) { ItemCellInput::Drop(Place(nullptr)); }
