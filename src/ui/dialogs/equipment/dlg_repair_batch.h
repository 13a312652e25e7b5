#pragma once
// The batch repair question (window 59): a title, the server's question,
// how many items and the gold it costs, and the confirm button that sends
// the batch id back. Made on first show and deleted when hidden by the
// window manager. User-interface thread only.

#include <QDialog>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class StrokeLabel;

class dlg_repair_batch : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_repair_batch(QWidget *parent = nullptr);
    ~dlg_repair_batch() override;

    // Confirm is enabled only when the batch id, the count and the gold are
    // all non-zero; the title is text 270 when the title text is empty.
    void Open(std::uint32_t batchId, std::uint32_t titleTextId, const QString &question, std::uint32_t itemCount,
              std::uint64_t gold);

    std::uint32_t batchId = 0;

public slots:
    void reject() override;

protected:
    void paintEvent(QPaintEvent *e) override;

private slots:
    void slot_confirm();

private:
    void SetupForm();

    MoveButton *pb_move = nullptr;
    StrokeLabel *lbl_title = nullptr;
    StrokeLabel *lbl_question = nullptr;
    StrokeLabel *lbl_total_items = nullptr;
    StrokeLabel *lbl_gold = nullptr;
    StrokeLabel *lbl_total_items_value = nullptr;
    StrokeLabel *lbl_gold_value = nullptr;
    GameBtn *pb_confirm = nullptr;
    GameBtn *pb_cancel = nullptr;
};
