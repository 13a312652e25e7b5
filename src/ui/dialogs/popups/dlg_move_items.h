#pragma once
// The amount chooser: how many pieces of a stack a Control-drop moves. The
// drop opens it (window 35) with the item type and the stack's count; the
// scroll bar, the wheel and up to two typed digits pick the amount, OK or
// Enter moves that many, close, Escape or the desktop closing the window
// abandons the move. Modal while shown. User-interface thread only.

#include <QDialog>
#include <cstdint>
#include <vector>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QScrollBar;
class StrokeLabel;

class dlg_move_items : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_move_items(QWidget *parent = nullptr);
    ~dlg_move_items() override;

    // A new choice for a stack of count pieces of that type, starting at 1.
    void Open(uint32_t itemType, uint8_t count);

    int Amount() const { return amount; }
    // A digit's value for a key code, -1 for a key that is none.
    static int DigitOfKey(int key);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private slots:
    void on_horizontalScrollBar_valueChanged(int value);
    void on_pb_ok_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    void TypeDigit(int digit);
    void Confirm();
    void Cancel();

    int amount = 1;
    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_title = nullptr;
    StrokeLabel *lbl_info = nullptr;
    QLabel *lbl_item = nullptr;
    QScrollBar *horizontalScrollBar = nullptr;
    StrokeLabel *lbl_value = nullptr;
    GameBtn *pb_ok = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    std::vector<int> digits;
};
