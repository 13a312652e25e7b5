// What the sample world's player owns, told alike wherever it shows,
// through the client's own start-up and main loop against the local test
// server with the sample world's purse: the gold the equipment window
// shows on entering is the one the merchant's trade window counts, a
// purchase from Tomas (a right press on him, a click on his first answer,
// a sword's amount and "Confirmar", then "Goodbye.") takes from it, and
// one on the market (two steps south next to the board, Control+T, Dora's
// shield and "Comprar") takes from what is left, never from a balance of
// its own. Hestia's "Show me my house." names the character played as the
// owner.
#include "ClientScene.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/dialogs/trade/dlg_market.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/dialogs/trade/dlg_npc_trade.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/StrokeLabel.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace SceneActions;

namespace {

const Position kArrival(100, 100, 7);
constexpr quint64 kSwordPrice = 1200;  // Tomas's
constexpr quint64 kShieldPrice = 800;  // Dora's offer on the market

// The answer of that number in the talk shown with speaker.
StrokeLabel *Answer(QWidget *talk, const char *speaker, int number)
{
    if (!Shown(talk) || talk->findChild<QLabel *>(QStringLiteral("lbl_npc_name"))->text() != QLatin1String(speaker))
        return nullptr;
    for (StrokeLabel *answer : talk->findChildren<StrokeLabel *>(QStringLiteral("answer")))
        if (answer->index == number)
            return answer;
    return nullptr;
}

QSpinBox *BuyAmount(dlg_npc_trade *trade, quint32 type)
{
    auto *table = trade->findChild<QTableWidget *>(QStringLiteral("tw_items"));
    const ItemTradeList &shown = trade->BuyList();
    for (size_t row = 0; row < shown.size(); ++row)
        if (shown[row]->TypeId() == type)
            return table->cellWidget(int(row), 0)->findChild<QSpinBox *>();
    return nullptr;
}

int RowOf(const QTableWidget *offers, const QString &seller)
{
    for (int row = 0; row < offers->rowCount(); ++row)
        if (offers->item(row, 3) && offers->item(row, 3)->text() == seller)
            return row;
    return -1;
}

template <typename T> T *Child(QWidget *w, const char *name) { return w->findChild<T *>(QLatin1String(name)); }

} // namespace

class tst_MoneyAndHouse : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void oneBalanceAcrossMerchantAndMarketAndTheOwnHouse();

private:
    ClientScene m_scene{QStringLiteral("money_failed")};
    Purse m_purse;
};

void tst_MoneyAndHouse::initTestCase()
{
    const TestServer::Script sample = SampleWorld::Script();
    QVERIFY(sample.purse);
    m_purse = *sample.purse;
    TestServer::Script script = ClientScene::SampleScript();
    script.sceneCentre = kArrival;
    script.itemTypes = SampleWorld::Items();
    script.npcScene = SampleWorld::Merchant();
    script.marketScene = SampleWorld::Market();
    script.houseScene = SampleWorld::HouseClerk();
    script.purse = sample.purse;
    QVERIFY(m_scene.Start(script));
}

void tst_MoneyAndHouse::cleanupTestCase() { m_scene.Stop(); }

void tst_MoneyAndHouse::oneBalanceAcrossMerchantAndMarketAndTheOwnHouse()
{
    using namespace SampleData;
    MainWindow *window = m_scene.client.GetMainWindow();
    QVERIFY(window);
    WindowManager &w = window->Windows();
    PlayerSession &session = PlayerSession::Instance();
    ClientScript &script = m_scene.script;
    quint64 enteredGold = 0, enteredCrystals = 0, afterTomas = 0, afterMarket = 0;
    QString tomasBalance, owner;

    script.AddLogin();
    // The scenes tell their balances one after the other on entering; the
    // clerk is the last of them to arrive.
    script.Add({"world entered with the merchant and the clerk",
                [&] {
                    return g_inGame && window->isVisible() && window->GetGameState() &&
                           window->GetGameState()->FindCreature(NpcScene::kMerchantId) &&
                           window->GetGameState()->FindCreature(HouseScene::kClerkId) && ArrivedAt(kArrival);
                },
                [] {}});
    script.Add({"balances told", [&] { return script.StepElapsedMs() > 500; },
                [&] {
                    enteredGold = session.gold;
                    enteredCrystals = session.crystals;
                    // Tomas stands north-east of the player.
                    QTest::mouseClick(window->GetGameArea(), Qt::RightButton, Qt::NoModifier, CellBeside(window, 1, -1));
                }});
    script.Add({"Tomas's talk", [&] { return Answer(w.npcTalkWindow, "Tomas", 1); },
                [&] { QTest::mouseClick(Answer(w.npcTalkWindow, "Tomas", 1), Qt::LeftButton); }});
    script.Add({"Tomas's wares",
                [&] { return Shown(w.npcTradeWindow) && BuyAmount(w.npcTradeWindow, Sword); },
                [&] {
                    tomasBalance = Child<QLabel>(w.npcTradeWindow, "lbl_gold")->text();
                    BuyAmount(w.npcTradeWindow, Sword)->setValue(1);
                    QTest::mouseClick(Child<QPushButton>(w.npcTradeWindow, "pb_confirm"), Qt::LeftButton);
                }});
    script.Add({"the sword paid", [&] { return session.gold != enteredGold; },
                [&] {
                    afterTomas = session.gold;
                    QTest::keyClick(w.npcTradeWindow, Qt::Key_Escape);
                }});
    // The talk is there again behind the trade: "Goodbye." ends it.
    script.Add({"back in Tomas's talk", [&] { return !w.npcTradeWindow && Answer(w.npcTalkWindow, "Tomas", 3); },
                [&] { QTest::mouseClick(Answer(w.npcTalkWindow, "Tomas", 3), Qt::LeftButton); }});
    // Hestia stands two cells west and two south.
    script.Add({"the talk ended", [&] { return !Shown(w.npcTalkWindow) && script.StepElapsedMs() > 300; },
                [&] {
                    QTest::mouseClick(window->GetGameArea(), Qt::RightButton, Qt::NoModifier, CellBeside(window, -2, 2));
                }});
    script.Add({"Hestia's talk", [&] { return Answer(w.npcTalkWindow, "Hestia", 2); },
                [&] { QTest::mouseClick(Answer(w.npcTalkWindow, "Hestia", 2), Qt::LeftButton); }});
    script.Add({"the own house", [&] { return Shown(w.houseManageWindow); },
                [&] {
                    owner = Child<QLabel>(w.houseManageWindow, "lbl_house_owner_value")->text();
                    QTest::keyClick(w.houseManageWindow, Qt::Key_Escape);
                }});
    script.Add({"back in Hestia's talk", [&] { return !w.houseManageWindow && Answer(w.npcTalkWindow, "Hestia", 7); },
                [&] { QTest::mouseClick(Answer(w.npcTalkWindow, "Hestia", 7), Qt::LeftButton); }});
    script.Add({"Hestia's talk ended", [&] { return !Shown(w.npcTalkWindow) && script.StepElapsedMs() > 300; },
                [] {}});
    m_scene.AddStep("walked south", Qt::Key_Down, Position(kArrival.x, kArrival.y + 1, kArrival.z));
    m_scene.AddStep("walked next to the board", Qt::Key_Down, Position(kArrival.x, kArrival.y + 2, kArrival.z));
    script.Add({"beside the board", [] { return true; },
                [&] { QTest::keyClick(KeyTarget(window), Qt::Key_T, Qt::ControlModifier); }});
    script.Add({"the market's offers",
                [&] {
                    return Shown(w.marketWindow) &&
                           RowOf(Child<QTableWidget>(w.marketWindow, "twg_offers"), QStringLiteral("Dora")) >= 0;
                },
                [&] {
                    auto *offers = Child<QTableWidget>(w.marketWindow, "twg_offers");
                    offers->setCurrentCell(RowOf(offers, QStringLiteral("Dora")), 1);
                    Child<QSpinBox>(w.marketWindow, "sbx_amount")->setValue(1);
                    QTest::mouseClick(Child<QPushButton>(w.marketWindow, "pb_compra"), Qt::LeftButton);
                }});
    script.Add({"the shield paid", [&] { return session.gold != afterTomas; },
                [&] { afterMarket = session.gold; }});
    const QString failure = script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(enteredGold, m_purse.gold);
    QCOMPARE(enteredCrystals, m_purse.crystals);
    QCOMPARE(tomasBalance, QStringLiteral("%L1").arg(m_purse.gold));
    QCOMPARE(afterTomas, m_purse.gold - kSwordPrice);
    QCOMPARE(afterMarket, m_purse.gold - kSwordPrice - kShieldPrice);
    QCOMPARE(owner, QStringLiteral("Knight"));
}

QTEST_MAIN(tst_MoneyAndHouse)
#include "tst_moneyandhouse.moc"
