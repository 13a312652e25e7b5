#pragma once
// The house transfer window (window 26): a house passed to another player
// for gold, with its owner, receiver, gold and whether it was accepted.
// Receiver and gold can be typed only while the server marks the transfer
// editable and not accepted; the action button then sends what was typed,
// and for a transfer that is not editable the receiver and gold the server
// sent. An accepted transfer has no action. Made on first show and deleted
// when hidden by the window manager. User-interface thread only.

#include "net/HouseInfo.h"

#include <QDialog>

class GameBtn;
class MoveButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class StrokeLabel;

class dlg_house_transfer : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kMaxGold = 1000000000;
    static constexpr int kMaxReceiverLength = 20;

    explicit dlg_house_transfer(QWidget *parent = nullptr);
    ~dlg_house_transfer() override;

    void SetInfo(const HouseTransferInfo &info);
    const HouseTransferInfo &GetInfo() const { return m_info; }

protected:
    void paintEvent(QPaintEvent *e) override;
    bool event(QEvent *e) override;

private slots:
    void on_pb_action_clicked();
    void on_pb_close_clicked();
    void on_pb_close_btn_clicked();

private:
    void SetupForm();
    void Close();

    HouseTransferInfo m_info;

    QLabel *lbl_background = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_title = nullptr;
    QLabel *lbl_info = nullptr;
    QLabel *lbl_house_name = nullptr;
    QLabel *lbl_house_owner_name = nullptr;
    QLineEdit *le_pass_to_name = nullptr;
    QSpinBox *spx_gold = nullptr;
    QLabel *lbl_c_gold = nullptr;
    QLabel *lbl_house_accepted = nullptr;
    GameBtn *pb_action = nullptr;
    GameBtn *pb_close_btn = nullptr;
};
