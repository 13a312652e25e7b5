#pragma once
// The gem sockets window (window 16): an item dropped from a bag, its grade,
// and one row per socket (at most five): a set gem with its name, grade and
// first attribute and a button to remove it, a gem placed but not yet
// confirmed, or an empty socket of the item's socket kind. Confirming and
// removing are asked first. Made on first show and deleted when hidden by
// the window manager, which then sends the close notification.
// User-interface thread only.

#include "net/EquipmentRecords.h"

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
class wgt_item_move;

// One socket row.
class gemWidget : public QWidget
{
    Q_OBJECT

public:
    gemWidget(const std::shared_ptr<gemInfo> &socket, std::uint8_t socketKind, std::uint8_t secondKind,
              std::int32_t socketIndex, QWidget *parent = nullptr);

    // The first attribute line of a gem: the first id from 9 to 86 (but 45
    // and 52..73) it has with a non-zero value that the attribute table
    // describes; empty when none qualifies.
    static QString AttributeLine(const Item &gem);

    std::shared_ptr<gemInfo> info;
    wgt_item_move *cell = nullptr;
    GameBtn *btn_remove = nullptr;
    std::uint8_t socketKind = 0;
    std::uint8_t secondKind = 0;
    std::int32_t socketIndex = 0;

public slots:
    void on_btn_remove_clicked();

protected:
    void paintEvent(QPaintEvent *e) override;
};

class dlg_gems : public QWidget
{
    Q_OBJECT

public:
    explicit dlg_gems(QWidget *parent = nullptr);
    ~dlg_gems() override;

    void SetItem(std::uint8_t socketKind, std::uint8_t secondKind, const std::shared_ptr<Item> &item,
                 const gemInfoList &sockets);

    static constexpr int kShownSockets = 5;

protected:
    bool event(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void on_pb_confirm_clicked();
    void on_pb_close_clicked();
    void on_pb_close2_clicked();

private:
    void SetupForm();
    void Close();

    QLabel *lbl_background = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    wgt_item_move *wgt_item = nullptr;
    StrokeLabel *lbl_item_name = nullptr;
    StrokeLabel *lbl_item_rarity = nullptr;
    QTableWidget *twg_gems = nullptr;
    QLabel *lbl_error = nullptr;
    GameBtn *pb_confirm = nullptr;
    GameBtn *pb_close2 = nullptr;
};
