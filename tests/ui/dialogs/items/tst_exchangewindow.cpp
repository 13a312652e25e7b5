// The player trade window and the items-inside window on the sample data:
// the trade's states and button texts, the own maxima the money allows, the
// offer, confirm and cancel requests, the partner's cells at their row and
// column, a trade asked again starting empty, the drags in and out of the
// trade, the trade's end, another trade or a new item in the held cell
// taking such a drag, or its amount chooser, with it, and Return, or Space
// after the offer, pressing none of its buttons; the items-inside list, its rows for
// known types, its remove request and Return removing nothing.
#include "ItemWindowFixture.h"

#include "core/PlayerSession.h"
#include "net/ExchangeWindows.h"
#include "net/GameConnection.h"
#include "ui/dialogs/items/dlgItemsInside.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_exchange.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/Creature.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QScrollBar>
#include <QTableWidget>
#include <QWheelEvent>

using namespace SampleData;

class tst_ExchangeWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void ownMaximaFollowTheMoney_data();
    void ownMaximaFollowTheMoney();
    void offerThenConfirm();
    void theOfferShowsWhatGoesOut_data();
    void theOfferShowsWhatGoesOut();
    void serverMessagesDriveTheTrade();
    void aTradeAskedAgainKeepsNothingOfTheLast_data();
    void aTradeAskedAgainKeepsNothingOfTheLast();
    void aCellsTooltipFollowsWhatTheServerPutsThere_data();
    void aCellsTooltipFollowsWhatTheServerPutsThere();
    void everyWayOutSendsOneCancel_data();
    void everyWayOutSendsOneCancel();
    void cellsSitAtTheirRowAndColumn();
    void dragsMoveItemsInAndOut_data();
    void dragsMoveItemsInAndOut();
    void theTradesEndTakesItsAmountChooser_data();
    void theTradesEndTakesItsAmountChooser();
    void aCellHeldGoesWithItsTrade_data();
    void aCellHeldGoesWithItsTrade();
    void itemsInsideListKnownTypes();
    void removeNeedsACurrentRow();
    void aLongListKeepsItsPlaceForTheSameItemOnly();
    void theRowTheArrowKeysReachIsShown();
    void returnPressesNoButton_data();
    void returnPressesNoButton();
    void spaceAfterTheOfferCancelsNothing();
    void returnRemovesNothing_data();
    void returnRemovesNothing();

private:
    dlg_exchange *Trade() const { return m_f->windows->exchangeWindow; }
    template <typename T> T *Child(const char *name) const
    {
        return Trade()->findChild<T *>(QLatin1String(name));
    }
    void OpenTrade();

    std::unique_ptr<ItemWindowFixture> m_f;
};

void tst_ExchangeWindow::init()
{
    m_f = std::make_unique<ItemWindowFixture>();
    QVERIFY(m_f->loaded);
    PlayerSession &session = PlayerSession::Instance();
    session.gold = 1000;
    session.crystals = 20;
    session.unverifiedCrystals = 0;
    auto player = std::make_shared<Creature>(0x10000001);
    player->SetName(QStringLiteral("Hero"));
    session.localPlayer = player;
}

void tst_ExchangeWindow::cleanup()
{
    PlayerSession::Instance().localPlayer.reset();
    m_f.reset();
}

void tst_ExchangeWindow::OpenTrade()
{
    ExchangeWindows::Instance()->OpenExchange(QStringLiteral("<b>Ana</b>"));
    QVERIFY(Trade());
    QVERIFY(QTest::qWaitForWindowExposed(Trade()));
}

void tst_ExchangeWindow::ownMaximaFollowTheMoney_data()
{
    QTest::addColumn<quint64>("gold");
    QTest::addColumn<quint64>("crystals");
    QTest::addColumn<quint64>("unverified");
    QTest::addColumn<int>("mostGold");
    QTest::addColumn<int>("mostCrystals");
    QTest::newRow("more gold than a trade takes") << quint64(3000000000) << quint64(10) << quint64(0) << 2000000000
                                                  << 10;
    QTest::newRow("more crystals than a trade takes") << quint64(5) << quint64(250000) << quint64(0) << 5 << 100000;
    QTest::newRow("unverified crystals do not count") << quint64(0) << quint64(50) << quint64(70) << 0 << 50;
}

void tst_ExchangeWindow::ownMaximaFollowTheMoney()
{
    QFETCH(quint64, gold);
    QFETCH(quint64, crystals);
    QFETCH(quint64, unverified);
    QFETCH(int, mostGold);
    QFETCH(int, mostCrystals);
    PlayerSession &session = PlayerSession::Instance();
    session.gold = gold;
    session.crystals = crystals;
    session.unverifiedCrystals = unverified;
    OpenTrade();
    QCOMPARE(Child<QSpinBox>("sb_goldA")->maximum(), mostGold);
    QCOMPARE(Child<QSpinBox>("sb_crystalA")->maximum(), mostCrystals);
    // The names as plain text; the partner's boxes keep the trade's limits.
    QCOMPARE(Child<QLabel>("lbl_nameA")->text(), QStringLiteral("Hero"));
    QCOMPARE(Child<QLabel>("lbl_nameB")->text(), QStringLiteral("<b>Ana</b>"));
    QCOMPARE(Child<QLabel>("lbl_nameB")->textFormat(), Qt::PlainText);
    QCOMPARE(Child<QSpinBox>("sb_goldB")->maximum(), 2000000000);
    QVERIFY(Child<QSpinBox>("sb_goldB")->isReadOnly());
}

void tst_ExchangeWindow::offerThenConfirm()
{
    PlayerSession::Instance().gold = 500;
    OpenTrade();
    auto *trade = Child<QPushButton>("pb_trade");
    auto *gold = Child<QSpinBox>("sb_goldA");
    QCOMPARE(trade->text(), QStringLiteral("Trade"));
    QVERIFY(trade->isEnabled() && !gold->isReadOnly());
    // Typed into the box as the window opened it: the 0 it shows gives way.
    Trade()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Trade()));
    QCOMPARE(QApplication::focusWidget(), gold);
    QTest::keyClicks(gold, QStringLiteral("50"));
    QCOMPARE(gold->value(), 50);
    gold->setValue(500);
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(trade, Qt::LeftButton); })),
             QStringList{"a4 03 f4 01 00 00 00 00 00 00"});
    QCOMPARE(Trade()->GetTradeState(), 1);
    QVERIFY(!trade->isEnabled());
    // What was offered stays what is confirmed.
    QVERIFY(gold->isReadOnly() && Child<QSpinBox>("sb_crystalA")->isReadOnly());

    ExchangeWindows::Instance()->SetPartnerOffer(100, 5);
    QCOMPARE(Child<QSpinBox>("sb_goldB")->value(), 100);
    QCOMPARE(Child<QSpinBox>("sb_crystalB")->value(), 5);
    QCOMPARE(trade->text(), QStringLiteral("Accept"));
    QVERIFY(trade->isEnabled() && gold->isReadOnly());
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(trade, Qt::LeftButton); })),
             QStringList{"a4 04"});
    QCOMPARE(Trade()->GetTradeState(), 3);
    QVERIFY(!trade->isEnabled());
    QCOMPARE(ItemWindowFixture::Sent([&] { QTest::mouseClick(trade, Qt::LeftButton); }), QList<QByteArray>());

    // A changed offer after confirming asks for confirmation again; amounts
    // beyond the boxes show clamped.
    ExchangeWindows::Instance()->SetPartnerOffer(3000000000u, 200000);
    QCOMPARE(Trade()->GetTradeState(), 2);
    QVERIFY(trade->isEnabled());
    QCOMPARE(Child<QSpinBox>("sb_goldB")->value(), 2000000000);
    QCOMPARE(Child<QSpinBox>("sb_crystalB")->value(), 100000);
}

void tst_ExchangeWindow::theOfferShowsWhatGoesOut_data()
{
    // Typed into an amount box, the offer then clicked while the box still
    // has the keyboard: the box shows the amount the offer sent.
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("erased");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("sent");
    QTest::newRow("gold typed") << "sb_goldA" << 0 << "700" << "a4 03 bc 02 00 00 00 00 00 00";
    QTest::newRow("gold typed, then erased") << "sb_goldA" << 3 << "7" << "a4 03 07 00 00 00 00 00 00 00";
    QTest::newRow("crystals typed, then erased") << "sb_crystalA" << 2 << "1" << "a4 03 00 00 00 00 01 00 00 00";
}

void tst_ExchangeWindow::theOfferShowsWhatGoesOut()
{
    QFETCH(QString, box);
    QFETCH(int, erased);
    QFETCH(QString, shown);
    QFETCH(QString, sent);
    OpenTrade();
    auto *amount = Child<QSpinBox>(box.toLatin1().constData());
    QTest::keyClicks(amount, box == QLatin1String("sb_goldA") ? QStringLiteral("700") : QStringLiteral("15"));
    for (int i = 0; i < erased; ++i)
        QTest::keyClick(amount, Qt::Key_Backspace);
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent(
                 [&] { QTest::mouseClick(Child<QPushButton>("pb_trade"), Qt::LeftButton); })),
             QStringList{sent});
    QCOMPARE(amount->text(), shown);
}

// The trade's messages as the server sends them, through the receive pump
// into the window: the partner's name, a cell of each grid, the partner's
// offer, a cleared cell and the end of the trade.
void tst_ExchangeWindow::serverMessagesDriveTheTrade()
{
    GameConnection connection;
    auto cell = [this](int side, int slot) {
        const std::shared_ptr<Item> item = Trade()->GetCell(quint8(side), quint8(slot))->GetItem();
        return item ? QStringLiteral("%1:%2").arg(item->GetTypeId()).arg(item->GetCount()) : QStringLiteral("-");
    };
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb7).Str("Kael")}));
    QVERIFY(Trade() && Trade()->isVisible());
    QCOMPARE(Child<QLabel>("lbl_nameB")->text(), QStringLiteral("Kael"));
    QCOMPARE(Child<QLabel>("lbl_nameA")->text(), QStringLiteral("Hero"));
    auto *trade = Child<QPushButton>("pb_trade");
    QVERIFY(trade->isEnabled());

    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x82).U8(8).U8(12).U16(GoldCoins).U8(9).U8(0),
                                            Wire().U8(0x82).U8(9).U8(23).U16(Sword).U8(0)}));
    QCOMPARE(cell(0, 12), QStringLiteral("120:9"));
    QCOMPARE(cell(1, 12), QStringLiteral("-"));
    QCOMPARE(cell(1, 23), QStringLiteral("140:1"));
    QCOMPARE(cell(0, 23), QStringLiteral("-"));

    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb8).U32(300).U32(4)}));
    QCOMPARE(Child<QSpinBox>("sb_goldB")->value(), 300);
    QCOMPARE(Child<QSpinBox>("sb_crystalB")->value(), 4);
    QCOMPARE(trade->text(), QStringLiteral("Accept"));
    QVERIFY(trade->isEnabled());
    QVERIFY(Child<QSpinBox>("sb_goldA")->isReadOnly());

    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x83).U8(9).U8(23), Wire().U8(0x83).U8(8).U8(12)}));
    QCOMPARE(cell(1, 23), QStringLiteral("-"));
    QCOMPARE(cell(0, 12), QStringLiteral("-"));

    const QPointer<dlg_exchange> window = Trade();
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb9)}));
    QVERIFY(!Trade());
    QTRY_VERIFY(!window);
}

void tst_ExchangeWindow::aTradeAskedAgainKeepsNothingOfTheLast_data()
{
    // The frames that end the confirmed trade with Kael, if any, before
    // the server opens one with Mira.
    QTest::addColumn<QList<QByteArray>>("ending");
    QTest::newRow("after the server ended it (0xb9)") << QList<QByteArray>{Wire().U8(0xb9).Bytes()};
    QTest::newRow("while it is still shown") << QList<QByteArray>{};
}

void tst_ExchangeWindow::aTradeAskedAgainKeepsNothingOfTheLast()
{
    QFETCH(QList<QByteArray>, ending);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb7).Str("Kael"),
                                            Wire().U8(0x82).U8(8).U8(4).U16(GoldCoins).U8(9).U8(0),
                                            Wire().U8(0x82).U8(9).U8(30).U16(Sword).U8(0)}));
    QVERIFY(QTest::qWaitForWindowExposed(Trade()));
    auto *gold = Child<QSpinBox>("sb_goldA");
    QTest::keyClicks(gold, QStringLiteral("700"));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent(
                 [&] { QTest::mouseClick(Child<QPushButton>("pb_trade"), Qt::LeftButton); })),
             QStringList{"a4 03 bc 02 00 00 00 00 00 00"});
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb8).U32(321).U32(6)}));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent(
                 [&] { QTest::mouseClick(Child<QPushButton>("pb_trade"), Qt::LeftButton); })),
             QStringList{"a4 04"});
    QCOMPARE(Trade()->GetTradeState(), 3);

    PlayerSession::Instance().gold = 90;
    if (!ending.isEmpty())
        QVERIFY(WorldWire::Deliver(connection, ending));
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb7).Str("Mira")}));
    QVERIFY(Trade() && Trade()->isVisible());
    QCOMPARE(Child<QLabel>("lbl_nameB")->text(), QStringLiteral("Mira"));
    for (const char *name : {"sb_goldA", "sb_crystalA", "sb_goldB", "sb_crystalB"})
        QCOMPARE(Child<QSpinBox>(name)->value(), 0);
    QCOMPARE(Child<QSpinBox>("sb_goldA")->maximum(), 90);
    QVERIFY(!Child<QSpinBox>("sb_goldA")->isReadOnly() && !Child<QSpinBox>("sb_crystalA")->isReadOnly());
    for (std::uint8_t slot = 0; slot < dlg_exchange::kCells; ++slot) {
        QVERIFY(!Trade()->GetOwnItem(slot));
        QVERIFY(!Trade()->GetPartnerItem(slot));
    }
    auto *trade = Child<QPushButton>("pb_trade");
    QCOMPARE(trade->text(), QStringLiteral("Trade"));
    QVERIFY(trade->isEnabled());
    // The new trade is offered anew, with what is typed for it.
    QTest::keyClicks(Child<QSpinBox>("sb_goldA"), QStringLiteral("85"));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(trade, Qt::LeftButton); })),
             QStringList{"a4 03 55 00 00 00 00 00 00 00"});
}

void tst_ExchangeWindow::aCellsTooltipFollowsWhatTheServerPutsThere_data()
{
    // Nine coins lie in own cell 12, a sword in the partner's cell 23; the
    // pointer rests on one of them, its tooltip shown, when the server sends
    // one message. The type and count the tooltip tells a frame later; type
    // 0: no tooltip.
    QTest::addColumn<int>("side");
    QTest::addColumn<int>("slot");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<int>("count");
    QTest::newRow("own coins taken back") << 0 << 12 << Wire().U8(0x83).U8(8).U8(12).Bytes() << 0u << 0;
    QTest::newRow("own coins counted anew") << 0 << 12 << Wire().U8(0x82).U8(8).U8(12).U16(GoldCoins).U8(4).U8(0).Bytes()
                                            << quint32(GoldCoins) << 4;
    QTest::newRow("partner's sword changed for coins")
        << 1 << 23 << Wire().U8(0x82).U8(9).U8(23).U16(GoldCoins).U8(2).U8(0).Bytes() << quint32(GoldCoins) << 2;
    QTest::newRow("partner's sword taken back") << 1 << 23 << Wire().U8(0x83).U8(9).U8(23).Bytes() << 0u << 0;
    QTest::newRow("another own cell filled") << 0 << 12 << Wire().U8(0x82).U8(8).U8(13).U16(Sword).U8(0).Bytes()
                                             << quint32(GoldCoins) << 9;
    // The window goes from under the pointer, and the tooltip with it.
    QTest::newRow("partner's trade ended") << 1 << 23 << Wire().U8(0xb9).Bytes() << 0u << 0;
    QTest::newRow("another trade opened over it") << 1 << 23 << Wire().U8(0xb7).Str("Mira").Bytes() << 0u << 0;
}

void tst_ExchangeWindow::aCellsTooltipFollowsWhatTheServerPutsThere()
{
    QFETCH(int, side);
    QFETCH(int, slot);
    QFETCH(QByteArray, message);
    QFETCH(quint32, type);
    QFETCH(int, count);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb7).Str("Kael"),
                                            Wire().U8(0x82).U8(8).U8(12).U16(GoldCoins).U8(9).U8(0),
                                            Wire().U8(0x82).U8(9).U8(23).U16(Sword).U8(0)}));
    QVERIFY(Trade());
    QWidget *cell = Trade()->GetCell(quint8(side), quint8(slot));
    QCursor::setPos(cell->mapToGlobal(QPoint(5, 5)));
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(cell, &rest);
    m_f->window->UpdateTooltip();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QVERIFY(WorldWire::Deliver(connection, {message}));
    m_f->window->UpdateTooltip();
    QCOMPARE(tooltip->isVisible(), type != 0);
    if (type == 0)
        return;
    QVERIFY(tooltip->GetItem());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), type);
    QCOMPARE(int(tooltip->GetItem()->GetCount()), count);
}

void tst_ExchangeWindow::everyWayOutSendsOneCancel_data()
{
    QTest::addColumn<QString>("way");
    QTest::newRow("cancel button") << "pb_cancel";
    QTest::newRow("close button") << "pb_close";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("Escape after offering") << "offer";
}

void tst_ExchangeWindow::everyWayOutSendsOneCancel()
{
    QFETCH(QString, way);
    OpenTrade();
    if (way == QLatin1String("offer"))
        Trade()->SetTradeState(1);
    Trade()->activateWindow();
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        if (way.startsWith(QLatin1String("pb_")))
            QTest::mouseClick(Child<QPushButton>(way.toLatin1().constData()), Qt::LeftButton);
        else
            QTest::keyClick(Trade(), Qt::Key_Escape);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{"a4 02"});
    QVERIFY(!Trade());
    // The trade's end from the server finds no window.
    ExchangeWindows::Instance()->SetPartnerOffer(1, 1);
    ExchangeWindows::Instance()->CloseExchange();
    QVERIFY(!Trade());
}

void tst_ExchangeWindow::cellsSitAtTheirRowAndColumn()
{
    OpenTrade();
    Trade()->SetPartnerItem(CreateItem(Sword, 1), 12);
    Trade()->SetOwnItem(CreateItem(GoldCoins, 9), 32);
    Trade()->SetPartnerItem(CreateItem(Shield, 1), 33);
    auto *partner = Child<QTableWidget>("wtt_itemsB");
    auto *own = Child<QTableWidget>("wtt_itemsA");
    QCOMPARE(partner->columnCount(), 11);
    QCOMPARE(partner->rowCount(), 3);
    auto cellItem = [](QTableWidget *grid, int row, int column) {
        return static_cast<exchangeItemWidget *>(grid->cellWidget(row, column))->GetItem();
    };
    QCOMPARE(cellItem(partner, 1, 1)->GetTypeId(), quint32(Sword));
    QCOMPARE(cellItem(own, 2, 10)->GetTypeId(), quint32(GoldCoins));
    QVERIFY(!cellItem(own, 1, 1));
    // A new trade starts empty.
    Trade()->Open(QStringLiteral("Bo"));
    QVERIFY(!cellItem(partner, 1, 1) && !cellItem(own, 2, 10));
    QCOMPARE(Trade()->GetTradeState(), 0);
}

void tst_ExchangeWindow::dragsMoveItemsInAndOut_data()
{
    QTest::addColumn<bool>("intoTrade");
    QTest::addColumn<int>("side");
    QTest::addColumn<QStringList>("sent");
    // 0xa5: u32 type, u8 count, bag location and slot; 0xa6: u32 type, u8
    // count, trade cell, bag location and slot.
    QTest::newRow("from the bag into the trade") << true << 0 << QStringList{"a5 78 00 00 00 07 01 02"};
    QTest::newRow("onto the partner's side alike") << true << 1 << QStringList{"a5 78 00 00 00 07 01 02"};
    QTest::newRow("from the trade back to the bag") << false << 0 << QStringList{"a6 8c 00 00 00 01 05 01 03"};
}

void tst_ExchangeWindow::dragsMoveItemsInAndOut()
{
    QFETCH(bool, intoTrade);
    QFETCH(int, side);
    QFETCH(QStringList, sent);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 2);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QVERIFY(bagWindow);
    OpenTrade();
    Trade()->move(300, 40);
    Trade()->SetOwnItem(CreateItem(Sword, 1), 5);
    QWidget *bagCell = bagWindow->GetCells()[intoTrade ? 2 : 3];
    QWidget *tradeCell = Trade()->GetCell(uint8_t(side), intoTrade ? 7 : 5);
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        if (intoTrade)
            SystemDrag::Drag(bagCell, tradeCell);
        else
            SystemDrag::Drag(tradeCell, bagCell);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!m_f->state->dragInProgress);
    // The cells change only when the server says so.
    QCOMPARE(Trade()->GetOwnItem(5)->GetTypeId(), quint32(Sword));
}

void tst_ExchangeWindow::theTradesEndTakesItsAmountChooser_data()
{
    // A stack dropped with Control held, the chooser asking how many, when
    // the partner ends the trade.
    QTest::addColumn<QString>("drop");
    QTest::addColumn<bool>("goes");
    QTest::addColumn<QByteArray>("ending");
    const QByteArray ended = Wire().U8(0xb9).Bytes();
    QTest::newRow("from the bag into the trade") << "into" << true << ended;
    QTest::newRow("from the trade back to the bag") << "out" << true << ended;
    QTest::newRow("within the bag") << "bag" << false << ended;
    // The chosen amount would take from the new trade's cell 5.
    QTest::newRow("from the trade back to the bag, another trade opened over it")
        << "out" << true << Wire().U8(0xb7).Str("Mira").Bytes();
    // The coins asked about left the offer.
    QTest::newRow("from the trade back to the bag, its cell emptied")
        << "out" << true << Wire().U8(0x83).U8(8).U8(5).Bytes();
    QTest::newRow("into the trade, the same cell number emptied")
        << "into" << false << Wire().U8(0x83).U8(8).U8(5).Bytes();
}

void tst_ExchangeWindow::theTradesEndTakesItsAmountChooser()
{
    QFETCH(QString, drop);
    QFETCH(bool, goes);
    QFETCH(QByteArray, ending);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 2);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QVERIFY(bagWindow);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb7).Str("Kael"),
                                            Wire().U8(0x82).U8(8).U8(5).U16(GoldCoins).U8(9).U8(0)}));
    QVERIFY(QTest::qWaitForWindowExposed(Trade()));
    Trade()->move(300, 40);
    QWidget *from = drop == QLatin1String("out") ? static_cast<QWidget *>(Trade()->GetCell(0, 5))
                                                 : bagWindow->GetCells()[2];
    QWidget *onto = drop == QLatin1String("into")  ? static_cast<QWidget *>(Trade()->GetCell(0, 7))
                    : drop == QLatin1String("out") ? bagWindow->GetCells()[3]
                                                   : bagWindow->GetCells()[6];
    QTest::keyPress(m_f->window.get(), Qt::Key_Control);
    QCOMPARE(ItemWindowFixture::Sent([&] { SystemDrag::Drag(from, onto, Qt::ControlModifier); }),
             QList<QByteArray>());
    QTest::keyRelease(m_f->window.get(), Qt::Key_Control);
    QVERIFY(m_f->windows->moveItemsWindow && m_f->windows->moveItemsWindow->isVisible());

    QVERIFY(WorldWire::Deliver(connection, {ending}));
    QCOMPARE(Trade() != nullptr, ending.at(0) != char(0xb9));
    // The amount asked for would move an item into or out of a trade that
    // is no more, or take from the new trade's cell.
    QCOMPARE(m_f->windows->moveItemsWindow == nullptr, goes);
    QCOMPARE(m_f->state->dragAwaitsAnswer, !goes);
    QCOMPARE(m_f->state->dragInProgress, !goes);
    if (!goes)
        m_f->windows->ShowMoveItems(false, true);
}

void tst_ExchangeWindow::aCellHeldGoesWithItsTrade_data()
{
    // The 9 coins of own cell 5 held by the mouse over the bag while the
    // server speaks; the button is then let go on the bag's cell 3.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("sent");
    // 0xa6: type, count, trade cell, bag location and slot.
    QTest::newRow("another own cell filled (0x82)")
        << Wire().U8(0x82).U8(8).U8(6).U16(Sword).U8(0).Bytes() << QStringList{"a6 78 00 00 00 09 05 01 03"};
    QTest::newRow("the partner's cell 5 filled (0x82)")
        << Wire().U8(0x82).U8(9).U8(5).U16(Sword).U8(0).Bytes() << QStringList{"a6 78 00 00 00 09 05 01 03"};
    QTest::newRow("the held cell told again as it is (0x82)")
        << Wire().U8(0x82).U8(8).U8(5).U16(GoldCoins).U8(9).U8(0).Bytes()
        << QStringList{"a6 78 00 00 00 09 05 01 03"};
    // The coins left the offer, or became another item or stack: the 9
    // coins the mouse holds are not there to take back.
    QTest::newRow("the held cell emptied (0x83)") << Wire().U8(0x83).U8(8).U8(5).Bytes() << QStringList();
    QTest::newRow("the held cell given another item (0x82)")
        << Wire().U8(0x82).U8(8).U8(5).U16(Sword).U8(0).Bytes() << QStringList();
    QTest::newRow("the held cell's stack shrunk (0x82)")
        << Wire().U8(0x82).U8(8).U8(5).U16(GoldCoins).U8(4).U8(0).Bytes() << QStringList();
    QTest::newRow("the trade ended (0xb9)") << Wire().U8(0xb9).Bytes() << QStringList();
    // Its cell 5 would be the new trade's.
    QTest::newRow("another trade opened over it (0xb7)") << Wire().U8(0xb7).Str("Mira").Bytes() << QStringList();
}

void tst_ExchangeWindow::aCellHeldGoesWithItsTrade()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, sent);
    dlg_container *bagWindow = m_f->ShowBag(ItemWindowFixture::NewContainer(Bag, 8), QPoint(40, 40));
    QVERIFY(bagWindow);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb7).Str("Kael"),
                                            Wire().U8(0x82).U8(8).U8(5).U16(GoldCoins).U8(9).U8(0)}));
    QVERIFY(QTest::qWaitForWindowExposed(Trade()));
    Trade()->move(300, 40);
    QPointer<QWidget> cell = Trade()->GetCell(0, 5);
    const QPoint start = cell->rect().center();
    QTest::mousePress(cell, Qt::LeftButton, {}, start);
    QMouseEvent moved(QEvent::MouseMove, start + QPoint(3, 3), cell->mapToGlobal(start + QPoint(3, 3)), Qt::NoButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(cell, &moved);
    QVERIFY(m_f->state->dragInProgress);
    QVERIFY(WorldWire::Deliver(connection, {message}));
    // The pressed cell keeps the mouse, shown or hidden, until it is gone.
    QVERIFY(cell);
    QWidget *onto = bagWindow->GetCells()[3];
    const QPoint global = onto->mapToGlobal(onto->rect().center());
    const QList<QByteArray> frames = ItemWindowFixture::Sent(
        [&] { QTest::mouseRelease(cell, Qt::LeftButton, {}, cell->mapFromGlobal(global)); });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_ExchangeWindow::itemsInsideListKnownTypes()
{
    ExchangeWindows::Instance()->ShowItemsInside();
    dlgItemsInside *inside = m_f->windows->itemsInsideWindow;
    QVERIFY(inside);
    QCOMPARE(inside->findChild<QLabel *>(QStringLiteral("lbl_item_name"))->text(), QStringLiteral("Item Name"));
    ExchangeWindows::Instance()->SetItemsInside(Bag, {Sword, 999, Shield, Sword});
    QTableWidget *list = inside->GetList();
    QStringList rows;
    for (int r = 0; r < list->rowCount(); ++r)
        rows << QStringLiteral("%1=%2").arg(list->item(r, 0)->text()).arg(list->item(r, 0)->data(dlgItemsInside::kTypeRole).toUInt());
    QCOMPARE(rows, (QStringList{"sword=140", "shield=141", "sword=140"}));
    QVERIFY(!list->item(0, 0)->icon().isNull());
    QCOMPARE(inside->findChild<QLabel *>(QStringLiteral("lbl_item_name"))->text(), QStringLiteral("Name : bag"));
    QVERIFY(!inside->findChild<QLabel *>(QStringLiteral("lbl_item"))->pixmap(Qt::ReturnByValue).isNull());
    // An unknown outer type leaves the picture and the name empty.
    ExchangeWindows::Instance()->SetItemsInside(999, {});
    QCOMPARE(list->rowCount(), 0);
    QCOMPARE(inside->findChild<QLabel *>(QStringLiteral("lbl_item_name"))->text(), QString());
    QVERIFY(inside->findChild<QLabel *>(QStringLiteral("lbl_item"))->pixmap(Qt::ReturnByValue).isNull());
}

void tst_ExchangeWindow::removeNeedsACurrentRow()
{
    ExchangeWindows::Instance()->ShowItemsInside();
    dlgItemsInside *inside = m_f->windows->itemsInsideWindow;
    QVERIFY(QTest::qWaitForWindowExposed(inside));
    auto *remove = inside->findChild<QPushButton *>(QStringLiteral("pb_remove"));
    ExchangeWindows::Instance()->SetItemsInside(Bag, {Sword, Shield});
    QVERIFY(!remove->isEnabled());
    QCOMPARE(ItemWindowFixture::Sent([&] { QTest::mouseClick(remove, Qt::LeftButton); }), QList<QByteArray>());
    inside->GetList()->setCurrentCell(1, 0);
    QVERIFY(remove->isEnabled());
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(remove, Qt::LeftButton); })),
             QStringList{"6a 8d 00 00 00"});
    QCOMPARE(inside->GetList()->rowCount(), 2);
    // A refill clears the current row.
    ExchangeWindows::Instance()->SetItemsInside(Bag, {Sword});
    QVERIFY(!remove->isEnabled());
    QTest::keyClick(inside, Qt::Key_Escape);
    QVERIFY(!m_f->windows->itemsInsideWindow);
}

// The server lists 30 kinds inside a box; the player wheels to the end,
// clicks the last row and removes it. The list sent again for the box stays
// where it was, so the next row to remove lies under the pointer; the list
// of another item opened in the window starts at its top.
void tst_ExchangeWindow::aLongListKeepsItsPlaceForTheSameItemOnly()
{
    GameConnection connection;
    const auto inside = [](quint32 outer, int n, quint32 odd, quint32 even) {
        Wire w;
        w.U8(0xba).U32(outer).U16(quint32(n));
        for (int i = 0; i < n; ++i)
            w.U32(i % 2 ? odd : even);
        return w.Bytes();
    };
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xd6).Bytes(), inside(Bag, 30, Sword, Shield)}));
    dlgItemsInside *window = m_f->windows->itemsInsideWindow;
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    QTableWidget *list = window->GetList();
    QWidget *viewport = list->viewport();
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    const QPoint centre = viewport->rect().center();
    for (int i = 0; i < 10; ++i) {
        QWheelEvent wheel(QPointF(centre), QPointF(viewport->mapToGlobal(centre)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    const QPoint last(60, viewport->height() - 5);
    QCOMPARE(list->rowAt(last.y()), 29);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, last);
    auto *remove = window->findChild<QPushButton *>(QStringLiteral("pb_remove"));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(remove, Qt::LeftButton); })),
             QStringList{"6a 8c 00 00 00"});

    // The box again without that sword, its last row a shield now.
    QVERIFY(WorldWire::Deliver(connection, {inside(Bag, 29, Sword, Shield)}));
    QTRY_COMPARE(list->rowAt(last.y()), 28);
    QCOMPARE(list->item(28, 0)->text(), QStringLiteral("shield"));

    // A quiver opened next: coins in its first row, shown at the top.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xd6).Bytes(), inside(Quiver, 30, Torch, GoldCoins)}));
    QCOMPARE(m_f->windows->itemsInsideWindow, window);
    ItemWindowFixture::Settle();
    QCOMPARE(list->rowAt(0), 0);
    QCOMPARE(list->verticalScrollBar()->value(), 0);
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("lbl_item_name"))->text(), QStringLiteral("Name : quiver"));
}

// The player clicks the first of 30 kinds and walks the list down with the
// arrow key to the torch in row 20: the list follows, so the kind Remove
// takes out is the one shown selected.
void tst_ExchangeWindow::theRowTheArrowKeysReachIsShown()
{
    GameConnection connection;
    Wire inside;
    inside.U8(0xba).U32(Bag).U16(30);
    for (int i = 0; i < 30; ++i)
        inside.U32(i == 20 ? Torch : i % 2 ? Sword : Shield);
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xd6).Bytes(), inside.Bytes()}));
    dlgItemsInside *window = m_f->windows->itemsInsideWindow;
    QVERIFY(window && QTest::qWaitForWindowExposed(window));
    QTableWidget *list = window->GetList();
    QTRY_VERIFY(list->verticalScrollBar()->maximum() > 0);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0, 0)).center());
    for (int i = 0; i < 20; ++i)
        QTest::keyClick(list, Qt::Key_Down);
    ItemWindowFixture::Settle();
    QCOMPARE(list->currentRow(), 20);
    QVERIFY(list->viewport()->rect().contains(list->visualItemRect(list->currentItem())));
    auto *remove = window->findChild<QPushButton *>(QStringLiteral("pb_remove"));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(remove, Qt::LeftButton); })),
             QStringList{"6a 96 00 00 00"});
}

void tst_ExchangeWindow::returnPressesNoButton_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("state");
    QTest::newRow("trade: the own gold, editing") << "sb_goldA" << 0;
    QTest::newRow("trade: the own crystals, editing") << "sb_crystalA" << 0;
    QTest::newRow("trade: the own gold, the partner's offer in") << "sb_goldA" << 2;
    QTest::newRow("trade: after a click of the offer, the partner's offer in") << "pb_trade" << 2;
}

void tst_ExchangeWindow::returnPressesNoButton()
{
    QFETCH(QString, field);
    QFETCH(int, state);
    OpenTrade();
    QDialog *window = Trade();
    window->activateWindow();
    QWidget *input = window->findChild<QWidget *>(field);
    const bool clicked = field == QLatin1String("pb_trade");
    if (clicked) {
        // The offer disables the button, and the focus moves on.
        QTest::mouseClick(input, Qt::LeftButton);
        QTRY_VERIFY(window->isAncestorOf(QApplication::focusWidget()));
    } else {
        input->setFocus();
        QTRY_VERIFY(input->hasFocus());
    }
    Trade()->SetTradeState(state);
    const QPointer<QWidget> focus = QApplication::focusWidget();
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        if (!clicked)
            QTest::keyClicks(focus, QStringLiteral("5"));
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
            if (focus)
                QTest::keyClick(focus, key);
    });
    // Only a click offers, confirms or cancels.
    QCOMPARE(ItemWindowFixture::Hex(frames).join(QLatin1String(" | ")), QString());
    QVERIFY(Trade());
    QCOMPARE(Trade()->GetTradeState(), state);
}

// The offer, clicked, disables its button, and the keyboard moved on to
// the next one, cancel: Space there must not throw the trade away.
void tst_ExchangeWindow::spaceAfterTheOfferCancelsNothing()
{
    OpenTrade();
    QDialog *window = Trade();
    window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *trade = Child<QPushButton>("pb_trade");
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(trade, Qt::LeftButton); })),
             QStringList{"a4 03 00 00 00 00 00 00 00 00"});
    QWidget *keyboard = QApplication::focusWidget() ? QApplication::focusWidget() : window;
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] { QTest::keyClick(keyboard, Qt::Key_Space); });
    QCOMPARE(ItemWindowFixture::Hex(frames).join(QLatin1String(" | ")), QString());
    QVERIFY(Trade());
    QCOMPARE(Trade()->GetTradeState(), 1);
}

void tst_ExchangeWindow::returnRemovesNothing_data()
{
    QTest::addColumn<bool>("clickFirst");
    QTest::newRow("in the list") << false;
    QTest::newRow("after a click of Remove") << true;
}

void tst_ExchangeWindow::returnRemovesNothing()
{
    QFETCH(bool, clickFirst);
    ExchangeWindows::Instance()->ShowItemsInside();
    dlgItemsInside *inside = m_f->windows->itemsInsideWindow;
    QVERIFY(QTest::qWaitForWindowExposed(inside));
    inside->activateWindow();
    ExchangeWindows::Instance()->SetItemsInside(Bag, {Sword, Shield});
    inside->GetList()->setCurrentCell(1, 0);
    inside->GetList()->setFocus();
    QTRY_VERIFY(inside->GetList()->hasFocus());
    if (clickFirst) {
        auto *remove = inside->findChild<QPushButton *>(QStringLiteral("pb_remove"));
        QCOMPARE(ItemWindowFixture::Sent([&] { QTest::mouseClick(remove, Qt::LeftButton); }).size(), 1);
    }
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(inside->isAncestorOf(focus));
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        QTest::keyClick(focus, Qt::Key_Return);
        QTest::keyClick(focus, Qt::Key_Enter);
    });
    // Only a click removes a kind, or closes the window.
    QCOMPARE(ItemWindowFixture::Hex(frames).join(QLatin1String(" | ")), QString());
    QVERIFY(m_f->windows->itemsInsideWindow);
}

QTEST_MAIN(tst_ExchangeWindow)
#include "tst_exchangewindow.moc"
