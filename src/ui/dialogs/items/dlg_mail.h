#pragma once
// The mail-writing window (window 32): the recipient's name and up to 36
// items in a 6 x 6 grid. The server opens it (its cells cleared), sets its
// cells and closes it; items go in and out only by dragging between the
// grid and a container, each move a mail request the server answers by
// setting the cell. Sending and cancelling are requests too; either hides
// and deletes the window.

#include "ui/dialogs/items/ItemCell.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class MoveButton;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// One cell of the mail being written: slot row x 6 + column.
class mailSendItemWidget : public ItemCell
{
    Q_OBJECT

public:
    mailSendItemWidget(QWidget *parent, std::uint8_t slot);
    std::uint8_t GetSlot() const { return m_slot; }

protected:
    ItemLocation Place(const Item *item) const override;

private:
    std::uint8_t m_slot;
};

class dlg_mail : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kColumns = 6;
    static constexpr int kCells = 36;

    explicit dlg_mail(QWidget *parent = nullptr);
    ~dlg_mail() override;

    // Empties the mail grid; on every show.
    void ClearItems();
    // The cell of slot takes item (empty for none); a slot above 35 changes
    // nothing.
    void SetSlotItem(std::uint8_t slot, const std::shared_ptr<Item> &item);
    mailSendItemWidget *GetCell(std::uint8_t slot) const;

private slots:
    void on_pb_send_clicked();
    void on_pb_cancel_clicked();
    void on_pb_close_clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void reject() override;

private:
    void SetupForm();
    // Hidden, then deleted by the window manager.
    void Close();

    QLabel *lbl_background = nullptr;
    QWidget *widget = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_name = nullptr;
    QLineEdit *le_name = nullptr;
    QTableWidget *wtt_items = nullptr;
    QPushButton *pb_send = nullptr;
    QPushButton *pb_cancel = nullptr;
    std::array<mailSendItemWidget *, kCells> m_cells{};
};
