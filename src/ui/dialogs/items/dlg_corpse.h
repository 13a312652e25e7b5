#pragma once
// The loot window of the corpse being looted (location 7): one row per
// filled slot with picture, name and count. A double-click takes one item,
// the button takes all, and rows are dragged out to a bag, the equipment or
// the map; nothing is ever dropped onto it. Made once, hidden, by the main
// window and never destroyed; the server's container messages show, hide
// and rebuild it.

#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <vector>

class Container;
class GameBtn;
class Item;
class ItemType;
class QLabel;
class QPushButton;
class QTableWidget;
class ResizeButton;

// The picture of a corpse type: the smallest square of cells, from the
// bottom-right corner, holding every sprite of its dead frame (direction 0,
// frame 0), 64 pixels a cell; empty without such a frame.
QImage ComposeCorpsePicture(const ItemType &type);

class corpseItemWidget : public QWidget
{
    Q_OBJECT

public:
    corpseItemWidget(QWidget *parent, uint8_t lootSlot, const std::shared_ptr<Item> &item);
    ~corpseItemWidget() override;

    uint8_t GetLootSlot() const { return m_lootSlot; }
    const std::shared_ptr<Item> &GetItem() const { return m_item; }
    // The pointer is over the row (its name is painted white).
    bool IsHovered() const;
    int GetPaintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    uint8_t m_lootSlot;
    std::shared_ptr<Item> m_item;  // kept: the row still paints after the loot is gone
    int m_paints = 0;
};

class dlg_corpse : public QWidget
{
    Q_OBJECT

public:
    explicit dlg_corpse(QWidget *parent = nullptr);
    ~dlg_corpse() override;

    // Refills the list from the game state's loot container; the same
    // corpse refilled keeps the list where it was scrolled, another starts
    // at its top.
    void Rebuild();
    // Advances the rows' animations; repaints the rows whose animated
    // picture changed.
    void UpdateTimedItems(int64_t elapsedUs);

    const std::vector<corpseItemWidget *> &GetRows() const { return m_rows; }
    QLabel *GetTitleLabel() const { return lbl_title; }
    QLabel *GetIconLabel() const { return lbl_icon; }
    // The last picture made from the corpse's type.
    const QImage &GetPicture() const { return m_picture; }

private slots:
    void on_pb_close_clicked();
    void on_pb_take_all_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void enterEvent(QEvent *event) override;

private:
    void SetupUi();

    std::vector<corpseItemWidget *> m_rows;
    QImage m_picture;
    std::weak_ptr<Container> m_shown;  // the loot the rows were made from

    QWidget *wgt_title = nullptr;
    QLabel *lbl_icon = nullptr;
    QLabel *lbl_title = nullptr;
    QPushButton *pb_close = nullptr;
    QWidget *wgt_central = nullptr;
    QTableWidget *tableWidget = nullptr;
    GameBtn *pb_take_all = nullptr;
    ResizeButton *pb_height = nullptr;
};
