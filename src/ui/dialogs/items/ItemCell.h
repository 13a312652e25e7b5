#pragma once
// An item cell of the windows that hold their own items (the trade grids,
// the depot page, the mails): the item the server put there, a left press
// that starts a drag from the cell's place, the drop of a pending drag onto
// it, and the shared item tooltip. Double-clicks and right presses do
// nothing; the cell takes no focus and keeps the mouse moves over it. Each
// window's cell says what place it is and how its item is drawn.

#include "core/ItemLocation.h"
#include "ui/dialogs/ShowItemTooltipAt.h"

#include <QWidget>
#include <memory>

class Item;

class ItemCell : public QWidget
{
    Q_OBJECT

public:
    enum class Look { Icon, Mail };

    ItemCell(QWidget *parent, Look look);
    ~ItemCell() override;

    // Repaints; an empty item empties the cell. A tooltip the cell shows
    // for the item it held tells the new one, or goes with an empty cell.
    void SetItem(const std::shared_ptr<Item> &item);
    const std::shared_ptr<Item> &GetItem() const { return m_item; }

    // The mail cells' look: the picture scaled into 32 x 32 at (3, 3) and,
    // for a stackable type, its count below right.
    static void PaintMailItem(QPainter &p, const Item &item);

protected:
    // The cell as a place: the source of a drag of item, or (item null) the
    // target of a drop.
    virtual ItemLocation Place(const Item *item) const = 0;
    // A fresh place of that kind, with item's type and full count when it
    // is the source.
    static ItemLocation MakePlace(int32_t kind, const Item *item);

    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;

private:
    Look m_look;
    std::shared_ptr<Item> m_item;
    CellItemTooltip m_tooltip;
};
