#pragma once
// The single repair window (window 13): an NPC with its text, one item cell
// that takes a dropped item, the item's durability and the price, and the
// confirm button that asks the server to repair it. Made on first show and
// deleted when hidden by the window manager, which then sends the close
// notification. User-interface thread only.

#include <QDialog>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class StrokeLabel;

class dlg_fix_equip : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_fix_equip(QWidget *parent = nullptr);
    ~dlg_fix_equip() override;

    // The NPC's name and portrait from its creature; with no creature in
    // view and an image id, no name and that picture; else unchanged.
    void SetNpc(std::uint32_t creatureId, std::uint32_t imageId);
    void SetText(const QString &text);
    // Type 0 or unknown empties the cell and disables confirm.
    void SetItem(std::uint32_t itemTypeId, std::uint16_t durability, std::uint32_t price);

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;
    void hideEvent(QHideEvent *e) override;

private slots:
    void on_pb_confirm_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();

    QLabel *lbl_background = nullptr;
    QLabel *lbl_avatar = nullptr;
    QLabel *lbl_npc_name = nullptr;
    StrokeLabel *lbl_npc_dialog = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_item = nullptr;
    StrokeLabel *lbl_item_name = nullptr;
    StrokeLabel *lbl_item_durability = nullptr;
    StrokeLabel *label_value = nullptr;
    QLabel *lbl_gold = nullptr;
    GameBtn *pb_confirm = nullptr;
};
