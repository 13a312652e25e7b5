#pragma once
// The dismantling window (window 10): a 6 x 6 grid of the pieces dragged in
// from the bags, the scrap dismantling would yield and the gold it takes.
// The server keeps the list: every action is one request and the window
// shows what the server answers. Made on first show and deleted when hidden
// by the window manager. User-interface thread only.

#include "net/EquipmentRecords.h"
#include "ui/dialogs/ShowItemTooltipAt.h"

#include <QDialog>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <memory>
#include <vector>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class StrokeLabel;

// One grid cell: its index (row x 6 + column) and the piece in it.
class equipDismantleItemWidget : public QWidget
{
    Q_OBJECT

public:
    equipDismantleItemWidget(std::uint8_t cellIndex, QWidget *parent = nullptr);

    void SetItem(const std::shared_ptr<Item> &shown);

    std::uint8_t index = 0;
    std::shared_ptr<Item> item;

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private:
    CellItemTooltip m_tooltip;
};

// One scrap row.
class equipDismantleItemSucataWidget : public QWidget
{
    Q_OBJECT

public:
    equipDismantleItemSucataWidget(const std::shared_ptr<Item> &shown, QWidget *parent = nullptr);

    std::shared_ptr<Item> item;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

class dlg_equip_waste : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_equip_waste(QWidget *parent = nullptr);
    ~dlg_equip_waste() override;

    static constexpr int kCells = 36;

    // Cells beyond the list are emptied; the scrap is sorted by its types'
    // "grade tier" keys as text; the gold is shown whole.
    void SetContents(const ItemList &cells, const std::vector<WasteScrap> &scrap, std::uint64_t gold);

    // The scrap row's sort key: "%1 %2" of its type's grade and tier.
    static QString ScrapKey(std::uint32_t itemTypeId);

protected:
    bool event(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_pb_close_clicked();
    void on_pb_select_all_clicked();
    void on_pb_reset_clicked();
    void on_pb_process_clicked();
    void slot_send_proccess(bool yes);

private:
    void SetupForm();
    void Close();

    QLabel *lbl_background = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    StrokeLabel *lbl_info = nullptr;
    StrokeLabel *lbl_player_name = nullptr;
    QTableWidget *wtt_items = nullptr;
    StrokeLabel *lbl_player_name_2 = nullptr;
    QTableWidget *twg_sucata = nullptr;
    StrokeLabel *lbl_player_name_3 = nullptr;
    QLabel *lbl_gold_icon = nullptr;
    QLabel *sb_gold = nullptr;
    GameBtn *pb_select_all = nullptr;
    GameBtn *pb_reset = nullptr;
    GameBtn *pb_process = nullptr;
};
