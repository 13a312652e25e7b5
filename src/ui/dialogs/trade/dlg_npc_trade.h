#pragma once
// The NPC trade window (window 38): what a non-player character sells and
// buys, one row per line with an amount box, the totals in gold and in one
// second currency, the player's balances, and, when the NPC allows it, the
// storage a sale takes its items from. Amounts, prices and balances are
// unsigned 64-bit sums with an overflow test before every step: a total that
// cannot be computed shows "-" and nothing is sent. Confirming does not close
// the window; the server answers with new counts. Made on first show and
// deleted when hidden by the main window's window manager, which tells the
// server then.

#include "net/ItemTrade.h"

#include <QDialog>
#include <QMap>
#include <QSpinBox>
#include <QString>
#include <cstdint>

class GameBtn;
class MoveButton;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;
class QTimer;
class StrokeLabel;
class dlg_npc_trade;

// One row of the list, painted by itself: picture, name, remaining time and
// stock, the currency icon and the unit price.
class QWidgetTradeItem : public QWidget
{
    Q_OBJECT

public:
    QWidgetTradeItem(bool isBuy, int index, std::shared_ptr<ItemTrade> line, QWidget *parent = nullptr);

    bool isBuy = false;
    int index = 0;
    std::shared_ptr<ItemTrade> line;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

// The amount box of one row; writes the amount of its line.
class QSpinBoxTrade : public QSpinBox
{
    Q_OBJECT

public:
    QSpinBoxTrade(dlg_npc_trade &window, bool isBuy, int index, QWidget *parent);

    bool isBuy = false;
    int index = 0;

public slots:
    void slot_value_changed(int value);

protected:
    void wheelEvent(QWheelEvent *event) override;

private:
    dlg_npc_trade &m_window;
};

class dlg_npc_trade : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_npc_trade(QWidget *parent = nullptr);
    ~dlg_npc_trade() override;

    void Open(uint32_t npcId, const QString &text, uint32_t defaultMaximum, const ItemTradeList &buy,
              const ItemTradeList &sell, bool storageChoice);
    // The server's counts by item type: buy lines take them as their stock;
    // every amount starts again at 0. An empty map clears the amounts.
    void UpdateOwnedCounts(const QMap<uint32_t, uint32_t> &counts);
    // 0 carried, 1 depot, 2 both; 0 unless the NPC allows the choice.
    uint8_t GetStorageType() const;
    void RefreshRows();
    void UpdateTotals();
    // The time left until endTime (ms since 1970): "1d 02:03:04", "00:00:01",
    // or "-" for none or a past one.
    static QString FormatRemainingTime(uint64_t endTime);

    // The balance of the second currency in lbl_crystal with its icon beside
    // both totals, and gold in lbl_gold.
    void ShowBalances();

    // A row's amount box changed: index is checked against its list.
    void SetAmount(bool buy, int index, int value);

    const ItemTradeList &BuyList() const { return buyList; }
    const ItemTradeList &SellList() const { return sellList; }
    uint32_t GetNpcId() const { return npcId; }
    bool TotalsValid() const { return totalsValid != 0; }

protected:
    bool event(QEvent *e) override;

private slots:
    void on_pb_close_clicked();
    void on_pb_buy_clicked();
    void on_pb_sell_clicked();
    void on_pb_confirm_clicked();
    void on_pb_select_clicked();
    void on_pb_clear_clicked();
    void on_cbx_storage_type_currentIndexChanged(int index);

private:
    // Connected to the timer by hand: it has no object name to match.
    void on_timer_update();
    void SetupForm();
    void SetTexts();
    // Every line's amount costs what its currency holds; false (nothing to
    // send) on an overflow, an amount too large or a balance too small.
    bool BalancesCover() const;

    uint32_t npcId = 0;
    QString dialogueText;
    uint32_t defaultMaximum = 0;
    ItemTradeList buyList;
    ItemTradeList sellList;

    QLabel *lbl_background = nullptr;
    QLabel *lbl_avatar = nullptr;
    QPushButton *pb_buy = nullptr;
    QPushButton *pb_sell = nullptr;
    QTableWidget *tw_items = nullptr;
    QPushButton *pb_close = nullptr;
    StrokeLabel *lbl_name = nullptr;
    StrokeLabel *lbl_value = nullptr;
    StrokeLabel *lbl_amount = nullptr;
    StrokeLabel *lbl_total = nullptr;
    QLabel *lbl_t_gold = nullptr;
    QLabel *lbl_t_crystal = nullptr;
    StrokeLabel *lbl_gold_value_total = nullptr;
    StrokeLabel *lbl_crystal_value_total = nullptr;
    StrokeLabel *lbl_economy = nullptr;
    QLabel *lbl_c_gold = nullptr;
    QLabel *lbl_c_crystal = nullptr;
    StrokeLabel *lbl_gold = nullptr;
    StrokeLabel *lbl_crystal = nullptr;
    QLabel *lbl_npc_name = nullptr;
    StrokeLabel *lbl_npc_dialog = nullptr;
    MoveButton *pb_move = nullptr;
    GameBtn *pb_confirm = nullptr;
    GameBtn *pb_select = nullptr;
    GameBtn *pb_clear = nullptr;
    QWidget *wgt_cbx_storage_type = nullptr;
    QComboBox *cbx_storage_type = nullptr;
    StrokeLabel *lbl_storage = nullptr;
    StrokeLabel *lbl_depot_npc_sell = nullptr;

    QTimer *timer = nullptr;
    uint8_t storageChoice = 0;
    uint8_t totalsValid = 1;
    // The currency whose total and balance are shown second.
    uint32_t secondCurrency = CurrencyE;
    uint32_t secondCurrencyItemType = 0;
    // Whose list, and which tab, the rows show.
    uint32_t rowsNpcId = 0;
    bool rowsSelling = false;
};
