#pragma once
// The player trade window (window 12): the player's offer above, the
// partner's below, each a grid of 33 cells (3 rows of 11) with a gold and a
// crystal amount, and the buttons that offer, confirm and cancel. Made by
// the server's 0xb7 through the window manager and deleted when hidden. The
// server sets the cells (a slot of 33 and above changes nothing) and the
// partner's amounts; the player drags items in and out of the own grid.
//
// Trade states: 0 editing, 1 offered, 2 the partner's offer came
// (confirmation possible), 3 confirmed. The player's amounts are editable
// only in state 0, so what is confirmed is what was offered.

#include "ui/dialogs/items/ItemCell.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>

class GameBtn;
class MoveButton;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableWidget;
class StrokeLabel;

// One cell of a trade grid: cell number row x 11 + column, side 0 own, 1
// partner's.
class exchangeItemWidget : public ItemCell
{
    Q_OBJECT

public:
    exchangeItemWidget(QWidget *parent, std::uint8_t cell, std::uint8_t side);
    std::uint8_t GetCell() const { return m_cell; }
    std::uint8_t GetSide() const { return m_side; }

protected:
    ItemLocation Place(const Item *item) const override;

private:
    std::uint8_t m_cell;
    std::uint8_t m_side;
};

class dlg_exchange : public QDialog
{
    Q_OBJECT

public:
    static constexpr int kCells = 33;
    static constexpr int kColumns = 11;
    static constexpr int kMostGold = 2000000000;
    static constexpr int kMostCrystals = 100000;

    explicit dlg_exchange(QWidget *parent = nullptr);
    ~dlg_exchange() override;

    // A new trade with partner: amounts 0, own maxima from the player's
    // money, both names, both grids empty, state 0.
    void Open(const QString &partner);
    // The cell (row slot / 11, column slot % 11); an empty item clears it.
    void SetOwnItem(const std::shared_ptr<Item> &item, std::uint8_t slot);
    void SetPartnerItem(const std::shared_ptr<Item> &item, std::uint8_t slot);
    std::shared_ptr<Item> GetOwnItem(std::uint8_t slot) const;
    std::shared_ptr<Item> GetPartnerItem(std::uint8_t slot) const;
    void SetTradeState(int state);
    int GetTradeState() const { return m_state; }
    // Shown clamped to 0..the box's maximum.
    void SetPartnerOffer(std::uint32_t gold, std::uint32_t crystals);
    int OwnGold() const;
    int OwnCrystal() const;

    // The largest own offer that money allows.
    static int MostGold(std::uint64_t gold);
    static int MostCrystals(std::uint64_t crystals);

    exchangeItemWidget *GetCell(std::uint8_t side, std::uint8_t slot) const;

private slots:
    void on_pb_trade_clicked();
    void on_pb_cancel_clicked();
    void on_pb_close_clicked();

protected:
    void reject() override;
    void leaveEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    using Grid = std::array<exchangeItemWidget *, kCells>;
    void SetupForm();
    QSpinBox *AmountBox(const char *name, const QRect &geometry, int maximum);
    QTableWidget *MakeGrid(const char *name, const QRect &geometry, std::uint8_t side, Grid &cells);
    static void PutItem(exchangeItemWidget *cell, const std::shared_ptr<Item> &item);
    void Cancel();

    int m_state = 0;

    QLabel *lbl_background = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QLabel *lbl_title = nullptr;
    StrokeLabel *lbl_nameA = nullptr;
    StrokeLabel *lbl_nameB = nullptr;
    QSpinBox *sb_goldA = nullptr;
    QSpinBox *sb_crystalA = nullptr;
    QSpinBox *sb_goldB = nullptr;
    QSpinBox *sb_crystalB = nullptr;
    QTableWidget *wtt_itemsA = nullptr;
    QTableWidget *wtt_itemsB = nullptr;
    GameBtn *pb_trade = nullptr;
    GameBtn *pb_cancel = nullptr;
    Grid m_own{};
    Grid m_partner{};
};
