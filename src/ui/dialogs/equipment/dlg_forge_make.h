#pragma once
// The progress of forging at once (window 15): the item being made, how many
// of the order are finished, succeeded and failed, the time left counted
// down frame by frame, and a bar. Made on first show and deleted when hidden
// by the window manager, which then sends the close notification. A later
// start reuses the window: a new order, but successes and failures go on
// counting. User-interface thread only.

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

class GameBtn;
class Item;
class MoveButton;
class QLabel;
class QPushButton;
class StrokeLabel;

class dlg_forge_make : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_forge_make(QWidget *parent = nullptr);
    ~dlg_forge_make() override;

    // count x seconds, in microseconds; saturates instead of wrapping.
    void Start(std::uint32_t itemTypeId, std::uint32_t count, std::uint32_t secondsPerItem);
    // 1 a success, 2 a failure, any other but 0 and 3 one more finished;
    // 0 and 3 end the run.
    void AddResult(std::uint8_t result);
    // The per-frame countdown and animation step while it is visible.
    void Tick(int64_t elapsedUs);

    std::int64_t Remaining() const { return remaining; }

protected:
    bool event(QEvent *e) override;

private slots:
    void on_pb_cancel_clicked();
    void on_pb_close_clicked();

private:
    void SetupForm();
    void RefreshPicture();
    void UpdateProgress();
    void Close();

    std::shared_ptr<Item> item;
    std::uint32_t total = 0;
    std::uint32_t done = 0;
    std::uint32_t successes = 0;
    std::uint32_t failures = 0;
    std::int64_t remaining = 0;  // microseconds, never below 0

    QLabel *lbl_background = nullptr;
    QLabel *lbl_bar_perc = nullptr;
    GameBtn *pb_cancel = nullptr;
    QLabel *lbl_item = nullptr;
    StrokeLabel *lbl_name = nullptr;
    StrokeLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_amount = nullptr;
    StrokeLabel *lbl_success = nullptr;
    StrokeLabel *lbl_fail = nullptr;
    StrokeLabel *lbl_success_value = nullptr;
    StrokeLabel *lbl_fail_value = nullptr;
    StrokeLabel *lbl_time = nullptr;
};
