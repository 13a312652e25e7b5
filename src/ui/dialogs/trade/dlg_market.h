#pragma once
// The market (window 34): the player-to-player market. The server holds
// every offer; the window asks for pages of offers and shows them in four
// tabs: other players' sell offers (buy from one), their buy offers (sell
// into one), the form of a new own offer with the table of own offers, and
// the trade history. The client never sorts rows itself, checks every
// number it sends (all money u64, tested before each product and sum) and
// shows server texts as plain text. Made on first show, which sends the
// first search, and deleted when hidden by the main window's window manager.

#include "bestiary/MarketNameIndex.h"
#include "net/MarketRecords.h"

#include <QDialog>
#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class GameBtn;
class Item;
class MoveButton;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QSpinBox;
class QTabWidget;
class QTableWidget;
class QTableWidgetItem;
class StrokeLabel;
struct MarketOfferTotals;

// The picture cell of an offer row, holding the row's offer: the window finds
// a row's offer through it.
class MarketItemWidget : public QWidget
{
    Q_OBJECT

public:
    explicit MarketItemWidget(QWidget *parent = nullptr);

    std::shared_ptr<MarketOffer> offer;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

class dlg_market : public QDialog
{
    Q_OBJECT

public:
    // Sort keys sent with every search; the server sorts.
    enum SortKey : std::uint8_t { SortNone = 0, SortName, SortLevel, SortSeller, SortAmount, SortPrice };
    static constexpr std::uint32_t CrystalItemType = 16465;

    explicit dlg_market(QWidget *parent = nullptr);
    ~dlg_market() override;

    // The value and text of the opening message; nothing is kept.
    void SetMarketInfo(std::uint32_t value, const QString &text);
    // Sends the search of the browse tab shown (the sell offers on any other tab).
    void RequestOffers();
    // A page of sell offers (kind 1, tab 0) or buy offers (kind 0, tab 1);
    // another kind empties both tables.
    void SetOffers(std::uint8_t kind, std::uint16_t page, std::uint16_t pageCount, const MarketOfferList &offers);
    void SetPaging(int page, int pageCount);
    // The u8 is the server's and ignored.
    void SetOwnOffers(std::uint8_t kind, const MarketOfferList &offers);
    void RemoveOwnOffer(std::uint32_t offerId);
    void SetHistory(const MarketHistoryList &history);
    // The server's word on the item chosen for a new offer (0xC1 code 3, 4).
    void AcceptOfferItem();
    void ClearOfferItem();

    // Mode 0 buy, 1 sell; other values change only what both share.
    void ResetOfferForm(int mode);
    void FillOfferItemList();
    // The total and fee of the new offer of kind k, as the form holds it.
    std::optional<MarketOfferTotals> ComputeOfferTotals(std::uint8_t kind) const;
    void UpdateOfferTotals();

    const MarketOfferList &Offers() const { return offers; }
    const MarketOfferList &OwnOffers() const { return ownOffers; }
    const MarketHistoryList &History() const { return history; }
    int Page() const { return page; }
    int PageCount() const { return pageCount; }
    std::uint8_t SortKeyShown() const { return sortKey; }
    std::uint32_t ChosenType() const { return chosenType; }

protected:
    bool event(QEvent *e) override;
    void enterEvent(QEvent *e) override;
    void leaveEvent(QEvent *e) override;

private slots:
    void on_tabWidget_currentChanged(int index);
    void on_pb_close_clicked();
    void on_cbx_offer_option_buy_clicked();
    void on_cbx_offer_option_sell_clicked();
    void on_cbx_category_offer_currentIndexChanged(int index);
    void on_le_search_item_offer_textChanged(const QString &text);
    void on_twg_items_offer_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_add_crystal_clicked();
    void on_hsb_sell_amount_valueChanged(int value);
    void on_spx_sell_amount_valueChanged(int value);
    void on_spx_sell_value_textChanged(const QString &text);
    void on_pb_add_offer_clicked();
    void on_pb_cancel_offer_clicked();

private:
    // The widgets of one browse tab: 0 the sell offers, 1 the buy offers.
    struct BrowseTab
    {
        QWidget *page = nullptr;
        QComboBox *category = nullptr;
        QComboBox *vocation = nullptr;
        QLineEdit *search = nullptr;
        QTableWidget *table = nullptr;
        StrokeLabel *pageLabel = nullptr;
        QScrollBar *amountBar = nullptr;
        QSpinBox *amountBox = nullptr;
        StrokeLabel *total = nullptr;
        GameBtn *take = nullptr;  // pb_compra or pb_vender
    };

    void SetupForm();
    void SetupBrowseTab(BrowseTab &tab, int index);
    void SetupOfferTab(QWidget *page);
    void SetupHistoryTab(QWidget *page);
    void SetTexts();
    static void FillCategories(QComboBox *box);
    static void FillVocations(QComboBox *box);
    // Sorted by text, then "all" (value 0) first and current.
    static void SortWithAll(QComboBox *box);
    void AddOfferRow(QTableWidget *table, const std::shared_ptr<MarketOffer> &offer);
    // The ids whose names hold the text, made from the item types once.
    MarketNameIndex::Result MatchNames(const QString &text);

    // Browse-tab actions, index 0 or 1.
    void SearchFromPage(int newPage);
    void SortBy(std::uint8_t key);
    void ChooseOffer(int index);
    void SetAmount(int index, int value);
    void ShowTotal(int index);
    void TakeOffer(int index);
    const MarketOffer *CurrentOffer(const QTableWidget *table) const;
    void ChooseItem(std::uint32_t type, const std::shared_ptr<Item> &item);
    bool BuyMode() const;

    std::uint32_t chosenType = 0;
    std::shared_ptr<Item> chosenItem;
    std::uint8_t sortKey = SortNone;
    int page = 0;
    int pageCount = 0;
    MarketOfferList offers;
    MarketOfferList ownOffers;
    MarketHistoryList history;
    MarketNameIndex nameIndex;
    bool nameIndexBuilt = false;

    std::array<BrowseTab, 2> browse;
    QLabel *lbl_background = nullptr;
    StrokeLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QTabWidget *tabWidget = nullptr;
    // Tab 2: the new offer and the own offers.
    StrokeLabel *lbl_my_offer = nullptr;
    QCheckBox *cbx_offer_option_buy = nullptr;
    QCheckBox *cbx_offer_option_sell = nullptr;
    GameBtn *pb_cancel_offer = nullptr;
    QTableWidget *twg_myOffers = nullptr;
    QComboBox *cbx_category_offer = nullptr;
    QLineEdit *le_search_item_offer = nullptr;
    QTableWidget *twg_items_offer = nullptr;
    StrokeLabel *lbl_add_offer = nullptr;
    QLabel *lbl_item_sell = nullptr;
    StrokeLabel *lbl_sell_amount = nullptr;
    QScrollBar *hsb_sell_amount = nullptr;
    QSpinBox *spx_sell_amount = nullptr;
    StrokeLabel *lbl_sell_value = nullptr;
    QLineEdit *spx_sell_value = nullptr;
    StrokeLabel *lbl_sell_total = nullptr;
    StrokeLabel *lbl_sell_total_value = nullptr;
    StrokeLabel *lbl_sell_tax = nullptr;
    StrokeLabel *lbl_sell_tax_value = nullptr;
    QCheckBox *cbx_anonymous = nullptr;
    GameBtn *pb_add_crystal = nullptr;
    GameBtn *pb_add_offer = nullptr;
    // Tab 3: the history.
    StrokeLabel *lbl_historic_buy = nullptr;
    StrokeLabel *lbl_historic_sell = nullptr;
    QTableWidget *twg_hitoric_buy = nullptr;
    QTableWidget *twg_hitoric_sell = nullptr;
    // Column headers whose texts SetTexts fills: object name and text id.
    std::vector<std::pair<QPushButton *, std::uint32_t>> headers;
    std::vector<std::pair<StrokeLabel *, std::uint32_t>> captions;
};
