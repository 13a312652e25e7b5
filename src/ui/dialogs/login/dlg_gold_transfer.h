#pragma once
// The gold transfer window (window 17), opened by the server: the player
// names the receiving character and the amount, confirms a question in the
// shared message box, and the transfer request goes to the server, which
// checks it. The amount is capped by the gold known when the window opens
// and by 10 000 000. The window manager makes it and deletes it once
// hidden. User-interface thread only.

#include <QDialog>
#include <cstdint>

class GameBtn;
class MoveButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class StrokeLabel;
enum class MESSAGEBOX_BUTTON : int;

class dlg_gold_transfer : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_gold_transfer(QWidget *parent = nullptr);
    ~dlg_gold_transfer() override;

    // The largest amount for that much gold.
    static int MaximumAmount(std::uint64_t gold);

    static constexpr std::uint64_t kMostGold = 10000000;

protected:
    bool event(QEvent *e) override;

private slots:
    void on_pb_close_clicked();
    void on_pb_send_clicked();
    void on_pb_cancel_clicked();
    void slot_messagebox_gold_transfer_action(MESSAGEBOX_BUTTON type);

private:
    void SetupForm();
    void Close();

    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_name = nullptr;
    StrokeLabel *lbl_value = nullptr;
    GameBtn *pb_cancel = nullptr;
    GameBtn *pb_send = nullptr;
    QSpinBox *spx_value = nullptr;
    QLineEdit *let_name = nullptr;
};
