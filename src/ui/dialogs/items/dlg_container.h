#pragma once
// A container window: the quiver (location 0), a bag (1 to 5) or the tile
// container (6), as a grid of item cells five to a row. Made once, hidden,
// by the main window and never destroyed; the server's container messages
// show, hide and repaint it. It never changes an item itself: every action
// on a cell sends one request.
//
// containerItemWidget is the item cell every item window models its cells
// on: drag source, drop target, double-click equip, use, use-with, menu,
// tooltip and timed repaint. A cell holds no item: it finds its item in the
// game state's container each time.

#include "core/ItemLocation.h"

#include <QImage>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class Container;
class Item;
class QLabel;
class QPushButton;
class QTableWidget;
class ResizeButton;

// The container a window of that location shows: the quiver's or the bag's
// item when it is a container, the tile container, the loot; none else.
std::shared_ptr<Container> FindWindowContainer(uint8_t location, uint8_t bagIndex);

class containerItemWidget : public QWidget
{
    Q_OBJECT

public:
    containerItemWidget(QWidget *parent, uint8_t location, uint8_t bagIndex, uint8_t slot, int opacity);
    ~containerItemWidget() override;

    // Clamped to 0..255; repaints only when it changes.
    void SetOpacity(int alpha);
    int GetOpacity() const { return m_opacity; }
    uint8_t GetSlot() const { return m_slot; }
    // The item of the cell's slot now; empty for none.
    std::shared_ptr<Item> GetItem() const;
    // Paints so far, for the tests of what repaints.
    int GetPaintCount() const { return m_paints; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;

private:
    // The cell as a place, with the item's type and count for a source.
    ItemLocation Place(const std::shared_ptr<Item> &item, int32_t count) const;
    void RightPress(const std::shared_ptr<Item> &item, const QMouseEvent &event);

    uint8_t m_location;
    uint8_t m_bagIndex;
    uint8_t m_slot;
    int m_opacity;
    int m_paints = 0;
};

class dlg_container : public QWidget
{
    Q_OBJECT

public:
    dlg_container(QWidget *parent, int alpha);
    ~dlg_container() override;

    void SetLocation(uint8_t location) { m_location = location; }
    uint8_t GetLocation() const { return m_location; }
    // Slot code 2 the quiver, 12 a bag; bag index 0 to 4.
    void SetSlot(uint8_t slotCode, uint8_t bagIndex)
    {
        m_slotCode = slotCode;
        m_bagIndex = bagIndex;
    }
    uint8_t GetSlotCode() const { return m_slotCode; }
    uint8_t GetBagIndex() const { return m_bagIndex; }
    // Refills the grid from the game state's container of its location;
    // with fit, the height follows the rows.
    void Rebuild(bool fit);
    // A cell armed the game tooltip with its item at anchor.
    void NoteTooltip(uint8_t slot, const std::shared_ptr<Item> &item, const QPoint &anchor);
    // Repaints the cell of one slot (row slot / 5, column slot % 5).
    void UpdateSlot(int slot);
    // Advances the shown items' animations; repaints the cells whose
    // animated picture changed.
    void UpdateTimedItems(int64_t elapsedUs);
    // Clamped to 0..255; the window and its cells repaint only on a change.
    void SetOpacity(int alpha);
    int GetOpacity() const { return m_alpha; }

    const std::vector<containerItemWidget *> &GetCells() const { return m_cells; }
    QLabel *GetTitleLabel() const { return lbl_title; }
    QLabel *GetIconLabel() const { return lbl_icon; }
    QTableWidget *GetTable() const { return tableWidget; }
    // Paints of the window itself so far, for the tests of what repaints.
    int GetPaintCount() const { return m_paints; }

private slots:
    void on_pb_close_clicked();
    void on_pb_minimize_toggled(bool minimized);

protected:
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void SetupUi();
    // The item menu opened on one of this window's cells closes when its
    // item is no longer there (the window hidden, the cell emptied or
    // holding another kind of item).
    void CloseMenuOfGoneItem(bool hidden);
    // The tooltip a cell armed follows what the server put in that cell:
    // the new item, or none for an emptied cell.
    void FollowTooltip();
    // An item still dragged out of this container, or an amount still being
    // chosen for a move into or out of it, would name a slot of a container
    // no longer shown here: the move ends unsent.
    void EndMovesWithContainer();

    int m_alpha;
    uint8_t m_location = 0;
    uint8_t m_slotCode = 0;
    uint8_t m_bagIndex = 0;
    int m_rememberedHeight = 0;
    int m_paints = 0;
    std::vector<containerItemWidget *> m_cells;
    // The container the cells last showed; the server may take it out of
    // its slot, or put another there, without closing the window.
    std::weak_ptr<Container> m_shownContainer;
    std::weak_ptr<Item> m_tooltipItem;
    uint8_t m_tooltipSlot = 0;
    QPoint m_tooltipAnchor;

    QWidget *wgt_title = nullptr;
    QLabel *lbl_icon = nullptr;
    QLabel *lbl_title = nullptr;
    QPushButton *pb_minimize = nullptr;
    QPushButton *pb_close = nullptr;
    QWidget *wgt_central = nullptr;
    QTableWidget *tableWidget = nullptr;
    ResizeButton *pb_height = nullptr;
};
