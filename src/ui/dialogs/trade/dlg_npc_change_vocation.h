#pragma once
// The vocation change window (window 37): the player's level in each of the
// five vocations, a main and a sub vocation to choose, the skill values, and
// the hit points and mana the checked main vocation would give. The sub
// vocation never equals the main one: its button for the main vocation is
// disabled, and a sub choice that meets the main moves to none. Confirming
// sends the choice and closes; closing tells the server (the window
// manager's hide step). Made on first show and deleted when hidden.

#include "net/VocationProgress.h"

#include <QDialog>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QRadioButton;
class StrokeLabel;

class dlg_npc_change_vocation : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_npc_change_vocation(QWidget *parent = nullptr);
    ~dlg_npc_change_vocation() override;

    void Open(uint32_t npcId, const QString &text, const VocationOffer &offer);
    // Keeps the sub vocation apart from the main one and shows the values
    // of the checked main vocation.
    void UpdateSelection();
    // The checked main and sub vocation ids, 0 for none.
    uint8_t CheckedMain() const;
    uint8_t CheckedSub() const;

    // The bar of value out of maximum: fills ceil(value x 100 / maximum)
    // percent of the frame's inside; nothing for a maximum of 0.
    static QPixmap MakeBar(uint32_t value, uint32_t maximum, const QColor &fill);

protected:
    bool event(QEvent *e) override;

private slots:
    void on_rbt_archer_clicked();
    void on_rbt_barbarian_clicked();
    void on_rbt_knight_clicked();
    void on_rbt_mage_clicked();
    void on_rbt_shaman_clicked();
    void on_pb_confirm_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    void Close();

    VocationOffer records{};

    QLabel *lbl_background = nullptr;
    QLabel *lbl_avatar = nullptr;
    MoveButton *pb_move = nullptr;
    StrokeLabel *lbl_npc_dialog = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_npc_name = nullptr;
    StrokeLabel *lbl_main_voc = nullptr;
    StrokeLabel *lbl_sub_voc = nullptr;
    // By vocation id - 1: knight, barbarian, mage, shaman, archer.
    StrokeLabel *lbl_lvl[5] = {};
    QRadioButton *rbt_main[5] = {};
    QRadioButton *rbt_sub[5] = {};
    QRadioButton *rbt_sub_none = nullptr;
    QButtonGroup *mainGroup = nullptr;
    QButtonGroup *subGroup = nullptr;
    StrokeLabel *lbl_one_hand_val = nullptr;
    StrokeLabel *lbl_two_hand_val = nullptr;
    StrokeLabel *lbl_white_magic_val = nullptr;
    StrokeLabel *lbl_black_magic_val = nullptr;
    StrokeLabel *lbl_archery_val = nullptr;
    QLabel *lbl_hp_bar = nullptr;
    QLabel *lbl_mp_bar = nullptr;
    StrokeLabel *lbl_hp_val = nullptr;
    StrokeLabel *lbl_mp_val = nullptr;
    GameBtn *pb_confirm = nullptr;
};
