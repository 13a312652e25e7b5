#pragma once
// The received mail window (window 31): the mails' captions in a list; for
// the selected mail its date and its items in a 6 x 6 grid; the items held
// against the most allowed; and a button that sends the selected mail's
// items to the depot. The server opens it with the whole list and keeps it
// up to date with small changes; the player takes items out by dragging
// them onto a container or the map, which changes nothing here until the
// server answers. Rows and cells the server names outside the list or the
// 36 slots are ignored (an insert at the list's end appends).

#include "net/ExchangeWindows.h"
#include "ui/dialogs/items/ItemCell.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class MoveButton;
class QLabel;
class QListWidget;
class QPushButton;
class QTableWidget;

// One cell of the shown mail: its slot, and the row of the mail shown.
class mailReciveItemWidget : public ItemCell
{
    Q_OBJECT

public:
    mailReciveItemWidget(QWidget *parent, std::uint8_t slot);
    std::uint8_t GetSlot() const { return m_slot; }
    void SetMailRow(std::uint16_t row) { m_mailRow = row; }

protected:
    ItemLocation Place(const Item *item) const override;

private:
    std::uint8_t m_slot;
    std::uint16_t m_mailRow = 0;
};

class dlg_mail_recive : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kColumns = 6;
    static constexpr int kCells = 36;

    explicit dlg_mail_recive(QWidget *parent = nullptr);
    ~dlg_mail_recive() override;

    // Replaces the list and shows the first mail.
    void SetMails(const MailList &mails);
    // The shown mail stays shown.
    void InsertMail(std::uint32_t row, const std::shared_ptr<Container> &mail);
    // True when the row was in the list; removing the shown mail shows the
    // first.
    bool RemoveMail(std::uint32_t row);
    void SetMailItem(std::uint32_t row, std::uint8_t slot, const std::shared_ptr<Item> &item);
    // True when the row and the slot were there.
    bool RemoveMailItem(std::uint32_t row, std::uint8_t slot);
    void SetItemCount(std::uint32_t held, std::uint32_t limit);

    // A send time as the date line shows it, local time; empty for a time
    // outside the years 1 to 9999.
    static QString FormatTime(qint64 secondsSinceEpoch);

    const MailList &GetMails() const { return m_mails; }
    QListWidget *GetList() const { return listWidget; }
    mailReciveItemWidget *GetCell(std::uint8_t slot) const;

private slots:
    void on_listWidget_currentRowChanged(int row);
    void on_pb_depot_clicked();
    void on_pb_close_clicked();

protected:
    void reject() override;
    void hideEvent(QHideEvent *event) override;

private:
    void SetupForm();
    void ClearView();
    bool IsShown(std::uint32_t row) const;
    // The mail row the cells name in their moves.
    void SetCellsRow(int row);

    MailList m_mails;

    QLabel *lbl_background = nullptr;
    QWidget *widget = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QListWidget *listWidget = nullptr;
    QLabel *lbl_time = nullptr;
    QTableWidget *wtt_items = nullptr;
    QLabel *lbl_items_amout = nullptr;
    QPushButton *pb_depot = nullptr;
    std::array<mailReciveItemWidget *, kCells> m_cells{};
};
