#pragma once
// The premium store (window 50): categories on the left, a grid of offers
// three a row on the right, the crystal balance, and buttons to try an
// outfit on, buy, see the purchase history, list and claim rewards, and open
// the web shop. The server sends the whole catalogue at once; the window
// checks the balance covers the chosen offer, asks, and sends the purchase
// only on Yes, for the offer and price it named. Made on first show and
// deleted when hidden by the main window's window manager, which tells the
// server then.

#include "net/StoreRecords.h"

#include <QDialog>
#include <QString>
#include <cstdint>
#include <memory>

class GameBtn;
class GameButtonCustom;
class Item;
class MoveButton;
class QLabel;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;
class StrokeLabel;
enum class MESSAGEBOX_BUTTON : int;

// A category row: its picture and name.
class StoreCategoryItemWidget : public QWidget
{
    Q_OBJECT

public:
    StoreCategoryItemWidget(std::uint8_t id, const QString &name, QWidget *parent = nullptr);

    std::uint8_t categoryId = 0;
    QString name;

protected:
    void paintEvent(QPaintEvent *e) override;
};

// One cell of the grid: an offer or a reward, exactly one of them.
class StoreItemWidget : public QWidget
{
    Q_OBJECT

public:
    StoreItemWidget(std::shared_ptr<StoreItem> offer, std::shared_ptr<GiftItem> reward, QWidget *parent = nullptr);

    std::shared_ptr<Item> item;
    std::shared_ptr<StoreItem> offer;
    std::shared_ptr<GiftItem> reward;
    std::uint8_t selected = 0;

    // The type's name text, or its id when that text is empty.
    QString Name() const;

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
};

class dlg_store : public QDialog
{
    Q_OBJECT

public:
    explicit dlg_store(QWidget *parent = nullptr);
    ~dlg_store() override;

    void SetCatalogue(const StoreCategoryList &categories, const StoreItemList &items,
                      const StoreOutfitList &outfits);
    void SetRewards(const GiftItemList &rewards);
    void SetHistory(const HistoricItemList &history);
    // The first offer with that id takes the price; the grid is rebuilt.
    void SetOfferPrice(std::uint32_t offerId, std::uint32_t price);
    void UpdateBalance();

    void FillOffers();
    void UpdatePurchaseButton();
    void SetGridMode();
    void SetListMode();

    const StoreCategoryList &Categories() const { return m_categories; }
    const StoreItemList &Items() const { return m_items; }
    const StoreOutfitList &Outfits() const { return m_outfits; }
    const GiftItemList &Rewards() const { return m_rewards; }

public slots:
    void slot_send_purchase(MESSAGEBOX_BUTTON button);

protected:
    bool event(QEvent *e) override;

private slots:
    void on_twg_categories_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_twg_offers_currentItemChanged(QTableWidgetItem *current, QTableWidgetItem *previous);
    void on_pb_purchase_clicked();
    void on_pb_tryon_clicked();
    void on_pb_historic_clicked();
    void on_pushButton_clicked();
    void on_pb_get_crystal_clicked();
    void on_pb_close_clicked();

private:
    // What the open question named: YES buys it only while the current cell
    // still holds it at that price.
    struct Question
    {
        std::shared_ptr<StoreItem> offer;
        std::uint32_t price = 0;
        std::shared_ptr<GiftItem> reward;
    };

    void SetupForm();
    void ShowBalance();
    StoreItemWidget *CurrentCell() const;
    // Widgets three a row, from the top; empty cells cannot be selected.
    void FillGrid(const QVector<StoreItemWidget *> &cells);

    StoreCategoryList m_categories;
    StoreItemList m_items;
    StoreOutfitList m_outfits;
    GiftItemList m_rewards;
    Question m_question;

    QLabel *lbl_background = nullptr;
    QLabel *lbl_title = nullptr;
    MoveButton *pb_move = nullptr;
    QPushButton *pb_close = nullptr;
    QTableWidget *twg_categories = nullptr;
    GameButtonCustom *pushButton = nullptr;
    QWidget *widget = nullptr;
    QTableWidget *twg_offers = nullptr;
    StrokeLabel *lbl_crystals = nullptr;
    GameBtn *pb_tryon = nullptr;
    GameBtn *pb_historic = nullptr;
    GameBtn *pb_get_crystal = nullptr;
    GameBtn *pb_purchase = nullptr;
};
