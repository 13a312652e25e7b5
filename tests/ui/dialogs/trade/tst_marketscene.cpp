// The local test server's market board and store end to end, over loopback
// with the real windows on the sample data set: use the board, search,
// page, buy from an offer (the gold the server tells back, the total gone
// with the offer chosen), place an own
// offer (the fee taken), cancel it from the own-offers table, drag an item
// into the form, read the history; open the store, buy on Yes, claim a
// reward, read the purchase history. Then, entered again with the storage
// scene's depot open beside the market: what is bought lands in the depot,
// what is sold leaves it, and a sale of more than it holds is refused; an
// own sell offer takes its goods from the depot (its crystals from the
// purse), an own buy offer sets its gold aside, cancelling gives them
// back, and an offer they cannot cover is refused with a screen line.
#include "LoopbackScene.h"
#include "NpcFixture.h"
#include "SampleWorld.h"
#include "WireHex.h"

#include "base/Clock.h"
#include "core/ItemLocation.h"
#include "data/Item.h"
#include "ui/dialogs/items/dlg_depot.h"
#include "ui/dialogs/trade/dlg_market.h"
#include "ui/dialogs/trade/dlg_store.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

class tst_MarketScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void tradesOnTheMarket();
    void buysInTheStore();
    void theGoodsGoIntoAndComeFromTheDepot();
    void ownOffersSetTheirGoodsAndGoldAside();

private:
    static bool Pump(const std::function<bool()> &done) { return LoopbackScene::Pump(done); }
    // Enters afresh, with the storage scene's depot, 7000 gold and 100 crystals.
    bool EnterWithDepot()
    {
        TestWorldEntry::Leave();
        TestServer::Script script = m_scene.server.GetScript();
        script.itemTypes = SampleWorld::Items();
        script.tradeScene = SampleWorld::Trade();
        script.purse = Purse{7000, 100, 20, 0, 0};
        m_scene.server.SetScript(script);
        return TestWorldEntry::Enter(m_scene.server, QStringLiteral("Alba"));
    }
    template <typename T> T *Child(QWidget *window, const char *name) const
    {
        return window->findChild<T *>(QLatin1String(name));
    }

    std::unique_ptr<NpcFixture> m_f;
    std::unique_ptr<dlg_messagebox> m_box;
    LoopbackScene m_scene;
    MarketScene::Types m_types = Types();
    static MarketScene::Types Types()
    {
        MarketScene::Types types = SampleWorld::Market();
        types.gold = 1000;
        types.crystals = 100;
        types.unverified = 20;
        return types;
    }
};

void tst_MarketScene::initTestCase()
{
    m_f = std::make_unique<NpcFixture>(false);
    QVERIFY(m_f->loaded);
    if (!g_messageBox) {
        m_box = std::make_unique<dlg_messagebox>();
        g_messageBox = m_box.get();
    }
    TestServer::Script script = LoopbackScene::SampleScript();
    script.marketScene = m_types;
    // No premium days: an own offer's fee is 3% of its total.
    script.privilegeValue = 0;
    QVERIFY(m_scene.Enter(script));
    QVERIFY(Pump([] { return PlayerSession::Instance().crystals == 100; }));
    PlayerSession::Instance().premiumEnd = 0;
}

void tst_MarketScene::cleanupTestCase()
{
    m_scene.Leave();
    if (m_box)
        g_messageBox = nullptr;
    m_box.reset();
    m_f.reset();
}

void tst_MarketScene::tradesOnTheMarket()
{
    using namespace SampleData;
    WindowManager &w = *m_f->windows;
    PlayerSession &session = PlayerSession::Instance();
    const Position board = MarketScene(m_types, PlayerSession::Instance().localPlayer->GetPosition()).BoardAt();
    GameConnection::Instance().SendUseMapThing(board, board, Sign, 0);
    QVERIFY(Pump([&] { return w.marketWindow && w.marketWindow->PageCount() == 3; }));
    dlg_market &market = *w.marketWindow;
    auto *offers = Child<QTableWidget>(&market, "twg_offers");
    QCOMPARE(offers->rowCount(), MarketScene::kPageSize);

    // Potions only, cheapest first: the one of 40 a piece has 70000 left.
    Child<QLineEdit>(&market, "le_search")->setText(QStringLiteral("potion"));
    Child<QPushButton>(&market, "pb_search")->click();
    QVERIFY(Pump([&] { return market.PageCount() == 1 && offers->rowCount() == 3; }));
    Child<QPushButton>(&market, "pb_menu_price")->click();
    QVERIFY(Pump([&] { return offers->rowCount() == 3 && offers->item(0, 5)->text() == QLatin1String("40"); }));
    offers->setCurrentCell(0, 1);
    QCOMPARE(Child<QSpinBox>(&market, "sbx_amount")->maximum(), 65535);
    Child<QSpinBox>(&market, "sbx_amount")->setValue(10);
    Child<QPushButton>(&market, "pb_compra")->click();
    QVERIFY(Pump([&] { return session.gold == 1000 - 400; }));
    QVERIFY(Pump([&] { return offers->rowCount() == 3 && offers->item(0, 4)->text() == QLatin1String("69,990"); }));
    QVERIFY(m_scene.Last(0xc1).startsWith(QStringLiteral("c101") + Le(quint32(HealthPotion)) + Le(quint16(10))));
    // The page asked for again has no offer chosen: no total stays of the last.
    QCOMPARE(offers->currentRow(), -1);
    QCOMPARE(offers->parentWidget()->findChild<QLabel *>(QStringLiteral("lbl_total"))->text(), QStringLiteral("0"));
    // A hundred more cost 4000, more than the 600 left: refused with a line.
    offers->setCurrentCell(0, 1);
    Child<QSpinBox>(&market, "sbx_amount")->setValue(100);
    Child<QPushButton>(&market, "pb_compra")->click();
    QVERIFY(Pump([&] {
        return m_f->state->screenMessage && m_f->state->screenMessage->text == QLatin1String(MarketScene::kNoGold);
    }));
    QCOMPARE(session.gold, quint64(600));

    // A sell offer of crystals: the server accepts the item, the fee is taken.
    auto *tabs = Child<QTabWidget>(&market, "tabWidget");
    tabs->setCurrentIndex(2);
    Child<QPushButton>(&market, "pb_add_crystal")->click();
    QVERIFY(Pump([&] { return Child<QLineEdit>(&market, "spx_sell_value")->text() == QLatin1String("1"); }));
    Child<QLineEdit>(&market, "spx_sell_value")->setText(QStringLiteral("2000"));
    Child<QSpinBox>(&market, "spx_sell_amount")->setValue(1);
    Child<QPushButton>(&market, "pb_add_offer")->click();
    QVERIFY(Pump([&] { return session.gold == 600 - 60; }));
    auto *own = Child<QTableWidget>(&market, "twg_myOffers");
    QVERIFY(Pump([&] { return own->rowCount() == 2; }));
    own->setCurrentCell(1, 1);
    Child<QPushButton>(&market, "pb_cancel_offer")->click();
    QVERIFY(Pump([&] { return own->rowCount() == 1; }));

    // The history: the server's three lines and the purchase above.
    tabs->setCurrentIndex(3);
    QVERIFY(Pump([&] { return market.History().size() == 4; }));
    QCOMPARE(Child<QTableWidget>(&market, "twg_hitoric_buy")->rowCount(), 3);
    QCOMPARE(Child<QTableWidget>(&market, "twg_hitoric_sell")->rowCount(), 1);
}

void tst_MarketScene::buysInTheStore()
{
    WindowManager &w = *m_f->windows;
    PlayerSession &session = PlayerSession::Instance();
    GameConnection::Instance().SendOutfitWindowRequest();
    QVERIFY(Pump([&] { return w.storeWindow && w.storeWindow->Categories().size() == 2; }));
    dlg_store &store = *w.storeWindow;
    auto *categories = Child<QTableWidget>(&store, "twg_categories");
    auto *grid = Child<QTableWidget>(&store, "twg_offers");
    categories->setCurrentCell(0, 0);
    QCOMPARE(grid->rowCount(), 1);
    grid->setCurrentCell(0, 0);  // ten potions for 10, paid with unverified crystals first
    Child<QPushButton>(&store, "pb_purchase")->click();
    emit g_messageBox->signal_close(MESSAGEBOX_BUTTON::YES);
    QVERIFY(Pump([&] { return session.unverifiedCrystals == 10 && session.crystals == 100; }));
    // The amulet is for verified crystals only.
    grid->setCurrentCell(0, 1);
    QVERIFY(Child<QPushButton>(&store, "pb_purchase")->isEnabled());
    Child<QPushButton>(&store, "pb_purchase")->click();
    emit g_messageBox->signal_close(MESSAGEBOX_BUTTON::YES);
    QVERIFY(Pump([&] { return session.crystals == 40 && session.unverifiedCrystals == 10; }));
    g_messageBox->hide();

    Child<QPushButton>(&store, "pushButton")->click();
    QVERIFY(Pump([&] { return store.Rewards().size() == 2; }));
    grid->setCurrentCell(0, 0);
    Child<QPushButton>(&store, "pb_purchase")->click();
    emit g_messageBox->signal_close(MESSAGEBOX_BUTTON::YES);
    QVERIFY(Pump([&] { return store.Rewards().size() == 1 && session.crystals == 65; }));
    g_messageBox->hide();

    Child<QPushButton>(&store, "pb_historic")->click();
    QVERIFY(Pump([&] { return grid->rowCount() == 3; }));
    QCOMPARE(grid->item(1, 2)->text(), QStringLiteral("10"));
    QCOMPARE(grid->item(2, 2)->text(), QStringLiteral("60"));
    // Dated when they were bought.
    for (int row = 1; row <= 2; ++row) {
        const QDateTime when = QDateTime::fromString(grid->item(row, 0)->text(), Qt::TextDate);
        QVERIFY2(std::abs(when.secsTo(QDateTime::currentDateTime())) < 120, qPrintable(grid->item(row, 0)->text()));
    }
}

void tst_MarketScene::theGoodsGoIntoAndComeFromTheDepot()
{
    using namespace SampleData;
    WindowManager &w = *m_f->windows;
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(EnterWithDepot());
    QVERIFY(Pump([&] { return session.gold == 7000; }));
    const Position at = session.localPlayer->GetPosition();
    const Position chest(at.x - 4, at.y, at.z);
    const Position board = MarketScene(m_types, at).BoardAt();
    // The depot's sword, shield, coins, potions, torch and coins.
    GameConnection::Instance().SendUseMapThing(chest, chest, DepotChest, 0);
    QVERIFY(Pump([&] { return w.depotWindow && w.depotWindow->GetPageItems().size() == 6; }));
    dlg_depot &depot = *w.depotWindow;
    const auto types = [&depot] {
        QList<quint32> out;
        for (const std::shared_ptr<Item> &item : depot.GetPageItems())
            out << (item ? item->GetTypeId() : 0);
        return out;
    };
    QCOMPARE(types(), (QList<quint32>{Sword, Shield, GoldCoins, HealthPotion, Torch, GoldCoins}));

    GameConnection::Instance().SendUseMapThing(board, board, Sign, 0);
    QVERIFY(Pump([&] { return w.marketWindow && w.marketWindow->isVisible(); }));
    dlg_market &market = *w.marketWindow;
    auto *tabs = Child<QTabWidget>(&market, "tabWidget");

    // Ten potions bought at 40 a piece join the depot's stack of twelve.
    tabs->setCurrentIndex(0);
    auto *offers = Child<QTableWidget>(&market, "twg_offers");
    Child<QLineEdit>(&market, "le_search")->setText(QStringLiteral("potion"));
    Child<QPushButton>(&market, "pb_search")->click();
    Child<QPushButton>(&market, "pb_menu_price")->click();
    QVERIFY(Pump([&] { return offers->rowCount() == 3 && offers->item(0, 5)->text() == QLatin1String("40"); }));
    offers->setCurrentCell(0, 1);
    Child<QSpinBox>(&market, "sbx_amount")->setValue(10);
    Child<QPushButton>(&market, "pb_compra")->click();
    QVERIFY(Pump([&] { return session.gold == 7000 - 400 && depot.GetPageItems()[3]->GetCount() == 22; }));
    QCOMPARE(types(), (QList<quint32>{Sword, Shield, GoldCoins, HealthPotion, Torch, GoldCoins}));
    QVERIFY(depot.GetCapacityText().endsWith(QLatin1String(" 6/500")));

    // Kai buys two swords: the depot holds one, so two are refused and
    // nothing changes hands; one is sold from the depot.
    tabs->setCurrentIndex(1);
    auto *wanted = Child<QTableWidget>(&market, "twg_offers_2");
    Child<QLineEdit>(&market, "le_search_2")->setText(QStringLiteral("sword"));
    Child<QPushButton>(&market, "pb_search_2")->click();
    QVERIFY(Pump([&] { return wanted->rowCount() == 1 && wanted->item(0, 5)->text() == QLatin1String("900"); }));
    wanted->setCurrentCell(0, 1);
    Child<QSpinBox>(&market, "sbx_amount_2")->setValue(2);
    m_scene.Requests();
    Child<QPushButton>(&market, "pb_vender")->click();
    QVERIFY(m_scene.Requests().first().startsWith(QStringLiteral("c100") + Le(quint32(Sword)) + Le(quint16(2))));
    QCOMPARE(session.gold, quint64(7000 - 400));
    QCOMPARE(types().first(), quint32(Sword));
    // The page asked for again after the sale lists Kai's offer as it was.
    QCOMPARE(wanted->rowCount(), 1);
    QCOMPARE(wanted->item(0, 4)->text(), QStringLiteral("2"));
    wanted->setCurrentCell(0, 1);
    Child<QSpinBox>(&market, "sbx_amount_2")->setValue(1);
    Child<QPushButton>(&market, "pb_vender")->click();
    QVERIFY(Pump([&] { return session.gold == 7000 - 400 + 900 && depot.GetPageItems().size() == 5; }));
    QVERIFY(!types().contains(Sword));
    QVERIFY(depot.GetCapacityText().endsWith(QLatin1String(" 5/500")));
}

void tst_MarketScene::ownOffersSetTheirGoodsAndGoldAside()
{
    using namespace SampleData;
    WindowManager &w = *m_f->windows;
    GameState &state = *m_f->state;
    PlayerSession &session = PlayerSession::Instance();
    if (w.depotWindow)
        Child<QPushButton>(w.depotWindow, "pb_close")->click();
    QVERIFY(EnterWithDepot());
    QVERIFY(Pump([&] { return session.gold == 7000 && session.crystals == 100; }));
    const Position at = session.localPlayer->GetPosition();
    const Position chest(at.x - 4, at.y, at.z);
    const Position board = MarketScene(m_types, at).BoardAt();
    // The depot as it was before the scenes above changed it: twelve potions.
    const auto depotPotions = [&w] {
        int n = 0;
        for (const std::shared_ptr<Item> &item : w.depotWindow->GetPageItems())
            n += item && item->GetTypeId() == HealthPotion ? item->GetCount() : 0;
        return n;
    };
    GameConnection::Instance().SendUseMapThing(chest, chest, DepotChest, 0);
    QVERIFY(Pump([&] {
        return w.depotWindow && w.depotWindow->GetPageItems().size() == 6 && depotPotions() == 12 &&
               w.depotWindow->GetPageItems().front()->GetTypeId() == Sword;
    }));
    GameConnection::Instance().SendUseMapThing(board, board, Sign, 0);
    QVERIFY(Pump([&] { return w.marketWindow && w.marketWindow->isVisible(); }));
    dlg_market &market = *w.marketWindow;
    Child<QTabWidget>(&market, "tabWidget")->setCurrentIndex(2);
    auto *price = Child<QLineEdit>(&market, "spx_sell_value");
    auto *amount = Child<QSpinBox>(&market, "spx_sell_amount");
    auto *own = Child<QTableWidget>(&market, "twg_myOffers");
    auto *add = Child<QPushButton>(&market, "pb_add_offer");
    // The own offer of that amount, chosen in the table and cancelled.
    const auto cancel = [&](const QString &count) {
        QVERIFY(Pump([&] { return !own->findItems(count, Qt::MatchExactly).isEmpty(); }));
        own->setCurrentCell(own->findItems(count, Qt::MatchExactly).first()->row(), 1);
        Child<QPushButton>(&market, "pb_cancel_offer")->click();
    };
    // An item dragged from the bag into the form.
    const auto drag = [&](quint32 type) {
        price->clear();
        ItemLocation source;
        source.kind = ItemLocation::ContainerSlot;
        source.itemType = qint32(type);
        source.count = 1;
        source.place = 1;
        source.slot = 1;
        state.dragSource = source;
        state.dragInProgress = true;
        QEvent enter(QEvent::Enter);
        QApplication::sendEvent(&market, &enter);
        QVERIFY(Pump([&] { return price->text() == QLatin1String("1"); }));
    };
    const auto refused = [&](const char *line) {
        return Pump([&] { return state.screenMessage && state.screenMessage->text == QLatin1String(line); });
    };

    // Five crystals for sale leave the purse with the least fee.
    Child<QPushButton>(&market, "pb_add_crystal")->click();
    QVERIFY(Pump([&] { return price->text() == QLatin1String("1"); }));
    price->setText(QStringLiteral("100"));
    amount->setValue(5);
    add->click();
    QVERIFY(Pump([&] { return session.crystals == 95 && session.gold == 7000 - 50; }));
    // Placed now, it runs out a month later by the player's clock too.
    QVERIFY(Pump([&] { return market.OwnOffers().size() == 1; }));
    QVERIFY(market.OwnOffers().front()->offerTime > std::uint64_t(Clock::NowMs()));

    // A potion for sale leaves the depot; an amulet it does not hold is refused.
    drag(HealthPotion);
    price->setText(QStringLiteral("40"));
    amount->setValue(1);
    add->click();
    QVERIFY(Pump([&] { return depotPotions() == 11 && session.gold == 6950 - 50; }));
    drag(Amulet);
    price->setText(QStringLiteral("90000"));
    add->click();
    QVERIFY(refused(MarketScene::kNotInDepot));
    QCOMPARE(session.gold, quint64(6900));

    // Two swords wanted at 1000: their gold is set aside with the fee; a
    // thousand at 1000 is more than the purse holds.
    Child<QCheckBox>(&market, "cbx_offer_option_buy")->click();
    Child<QLineEdit>(&market, "le_search_item_offer")->setText(QStringLiteral("sword"));
    auto *items = Child<QTableWidget>(&market, "twg_items_offer");
    QVERIFY(items->rowCount() >= 1);
    items->setCurrentCell(0, 0);
    price->setText(QStringLiteral("1000"));
    amount->setValue(2);
    add->click();
    QVERIFY(Pump([&] { return session.gold == 6900 - 2000 - 60; }));
    state.screenMessage.reset();
    amount->setValue(1000);
    add->click();
    QVERIFY(refused(MarketScene::kNoGold));
    QCOMPARE(session.gold, quint64(4840));

    // Cancelled, each gives back what it set aside.
    cancel(QStringLiteral("2"));
    QVERIFY(Pump([&] { return session.gold == 4840 + 2000; }));
    Child<QCheckBox>(&market, "cbx_offer_option_sell")->click();
    cancel(QStringLiteral("5"));
    QVERIFY(Pump([&] { return session.crystals == 100; }));
    cancel(QStringLiteral("1"));
    QVERIFY(Pump([&] { return depotPotions() == 12; }));
    // One stack again, where it was.
    QCOMPARE(w.depotWindow->GetPageItems().size(), size_t(6));
    QCOMPARE(int(w.depotWindow->GetPageItems()[3]->GetCount()), 12);
    QCOMPARE(session.gold, quint64(6840));
}

QTEST_MAIN(tst_MarketScene)
#include "tst_marketscene.moc"
