#pragma once
// The rarity upgrade window (window 45): the item to upgrade and, if the
// player adds one, a second item whose grade it takes and which the upgrade
// destroys (a warning says so), the stat range after the upgrade and the
// items it needs; confirming asks the server, which answers with a status
// text shown for 3 seconds. Made on first show and deleted when hidden by
// the window manager, which then sends the close notification.
// User-interface thread only.

#include "net/EquipmentRecords.h"

#include <QDialog>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <memory>
#include <vector>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class QTextEdit;
class StrokeLabel;
class wgt_item_move;

class dlg_rarity_upgrade : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_rarity_upgrade(QWidget *parent = nullptr);
    ~dlg_rarity_upgrade() override;

    void SetItems(const std::shared_ptr<Item> &first, const std::shared_ptr<Item> &second, std::uint32_t rangeLow,
                  std::uint32_t rangeHigh, const std::vector<RarityMaterial> &materials);
    // Empties both cells, the names, grades and stats and the list.
    void Reset();
    // The status line, emptied 3000 ms after the last one.
    void ShowStatus(const QString &text);

    static constexpr std::uint8_t kGradeAttribute = 54;

protected:
    bool event(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private slots:
    void slot_timer_timeout();
    void on_pb_confirm_clicked();
    void on_pb_close_clicked();
    void on_pb_close2_clicked();

private:
    void SetupForm();
    void ClearList();
    void Close();

    QTimer timer{this};
    QLabel *lbl_background = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QTextEdit *lbl_text = nullptr;
    QLabel *lbl_item1_back = nullptr;
    wgt_item_move *wgt_item = nullptr;
    StrokeLabel *lbl_item1_name = nullptr;
    StrokeLabel *lbl_item1_rarity = nullptr;
    StrokeLabel *lbl_item1_rarity2 = nullptr;
    StrokeLabel *lbl_item1_att = nullptr;
    StrokeLabel *lbl_item1_att2 = nullptr;
    QLabel *lbl_item2_back = nullptr;
    wgt_item_move *wgt_item_change = nullptr;
    StrokeLabel *lbl_item2_name = nullptr;
    StrokeLabel *lbl_item2_rarity = nullptr;
    StrokeLabel *lbl_item2_alert = nullptr;
    StrokeLabel *lbl_needed_item = nullptr;
    QTableWidget *twg_list = nullptr;
    QLabel *lbl_error = nullptr;
    GameBtn *pb_confirm = nullptr;
    GameBtn *pb_close2 = nullptr;
};
