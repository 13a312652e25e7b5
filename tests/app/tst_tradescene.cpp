// The trade, depot, mail and items-inside windows against the local test
// server's trade and storage scene, through the client's own start-up and
// main loop: the trade asked of the partner from his context menu (Control
// and the right button on him), with coins from the bag offered and
// confirmed, and he refuses to be pushed; the depot chest's page, a category, a search,
// a potion stored and a stack refused on the map, a mail written with a
// torch, the received mails with one sent to the depot, and the magic
// box's items; the trade, depot and mail windows show the fields and cells
// their line, list and grids draw none of. Screenshots of each window are
// saved in the test's output folder, to be looked at by eye.
#include "ClientScene.h"
#include "ItemsScene.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "ui/dialogs/items/dlgItemsInside.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_depot.h"
#include "ui/dialogs/items/dlg_exchange.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/items/dlg_mail.h"
#include "ui/dialogs/items/dlg_mail_recive.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "world/Creature.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

using namespace SampleData;
using namespace SceneActions;

namespace {

const Position kArrival(100, 100, 7);
constexpr int kShiftKey = 0x10;

void Use(const Position &at, quint32 type) { GameConnection::Instance().SendUseMapThing(at, at, type, 0); }

template <typename T> T *Child(QWidget *w, const char *name) { return w->findChild<T *>(QLatin1String(name)); }

// How much darker a screenshot is at a point of a window than at a point of
// its ground: a field or a cell the window's picture draws under a widget
// that draws none itself.
int Sunken(const QImage &shot, const QWidget *window, const QPoint &field, const QPoint &ground)
{
    return shot.pixelColor(window->mapToGlobal(ground)).lightness() -
           shot.pixelColor(window->mapToGlobal(field)).lightness();
}

} // namespace

class tst_TradeScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void tradesStoresAndMailsAgainstTheServer();

private:
    ClientScene m_scene{QStringLiteral("trade_failed")};
};

void tst_TradeScene::initTestCase()
{
    TestServer::Script script = ClientScene::SampleScript();
    script.sceneCentre = kArrival;
    script.itemTypes = SampleWorld::Items();
    script.itemTypes.letter = Letter;
    script.tradeScene = SampleWorld::Trade();
    QVERIFY(m_scene.Start(script));
}

void tst_TradeScene::cleanupTestCase() { m_scene.Stop(); }

void tst_TradeScene::tradesStoresAndMailsAgainstTheServer()
{
    MainWindow *window = m_scene.client.GetMainWindow();
    QVERIFY(window && g_loginWindow);
    WindowManager &w = window->Windows();
    auto state = [window] { return window->GetGameState(); };
    auto bag = [state] { return state() ? state()->GetContainer(1) : nullptr; };
    const Position chest(kArrival.x - 4, kArrival.y, kArrival.z);
    const Position mailbox(kArrival.x - 4, kArrival.y - 3, kArrival.z);
    const Position magicBox(kArrival.x - 4, kArrival.y + 3, kArrival.z);
    auto place = [window](QWidget *shown, int x, int y) { shown->move(window->mapToGlobal(QPoint(x, y))); };
    // A click on the depot's category row of that name.
    auto chooseCategory = [&w](const QString &name) {
        auto *list = Child<QListWidget>(w.depotWindow, "lwg_category");
        const QList<QListWidgetItem *> rows = list->findItems(name, Qt::MatchExactly);
        QCOMPARE(rows.size(), 1);
        list->scrollToItem(rows[0]);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(rows[0]).center());
    };

    // The mail's name line, its last item cell, the received mails' list
    // and last cell, and the last cells of the trade and the depot page,
    // each against the ground beside it.
    quint8 torchSlot = 2;  // the bag slot of the torch
    int nameField = 0, mailCell = 0, mailList = 0, receivedCell = 0, tradeCell = 0, depotCell = 0;

    ClientScript &script = m_scene.script;
    script.AddLogin();
    m_scene.AddOpenBag(40, 60);
    script.Add({"the bag opened", [&] { return Shown(w.containerWindows[1]) && TypeAt(bag(), 4) == Letter; },
                [&] {
                    place(w.containerWindows[1], 40, 330);
                    // Kael stands north-west of the player.
                    QTest::mousePress(window->GetGameArea(), Qt::RightButton, Qt::ControlModifier,
                                      CellBeside(window, -1, -1));
                }});
    script.Add({"Kael's menu shown",
                [&] {
                    return Shown(w.contextMenu) && w.contextMenu->GetCreature() &&
                           w.contextMenu->GetCreature()->GetId() == TradeScene::kPartnerId;
                },
                [&] { QVERIFY(PressMenuEntry(*w.contextMenu, MenuTrade)); }});
    script.Add({"the partner opened a trade",
                [&] { return Shown(w.exchangeWindow) && w.exchangeWindow->GetPartnerItem(1); },
                [&] {
                    place(w.exchangeWindow, 260, 60);
                    Drag(w.containerWindows[1]->GetCells()[0], w.exchangeWindow->GetCell(0, 0));
                }});
    // Asked for again, the trade starts anew and the coins come back.
    script.Add({"coins offered", [&] { return w.exchangeWindow->GetOwnItem(0) && TypeAt(bag(), 0) == 0; },
                [&] {
                    QTest::mousePress(window->GetGameArea(), Qt::RightButton, Qt::ControlModifier,
                                      CellBeside(window, -1, -1));
                }});
    script.Add({"Kael's menu shown again", [&] { return Shown(w.contextMenu) && w.contextMenu->GetCreature(); },
                [&] { QVERIFY(PressMenuEntry(*w.contextMenu, MenuTrade)); }});
    script.Add({"the coins back in the bag",
                [&] {
                    return Shown(w.exchangeWindow) && !w.exchangeWindow->GetOwnItem(0)
                        && TypeAt(bag(), 0) == SampleData::GoldCoins;
                },
                [&] { Drag(w.containerWindows[1]->GetCells()[0], w.exchangeWindow->GetCell(0, 0)); }});
    script.Add({"coins offered again", [&] { return w.exchangeWindow->GetOwnItem(0) && TypeAt(bag(), 0) == 0; },
                [&] {
                    Child<QSpinBox>(w.exchangeWindow, "sb_goldA")->setValue(1000);
                    QTest::mouseClick(Child<QPushButton>(w.exchangeWindow, "pb_trade"), Qt::LeftButton);
                }});
    script.Add({"the partner's offer came", [&] { return w.exchangeWindow->GetTradeState() == 2; }, [] {}});
    script.Add({"trade painted", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    const QImage shot = ClientScript::Screen();
                    Crop(shot, w.exchangeWindow, "trade_exchange");
                    tradeCell = Sunken(shot, w.exchangeWindow, QPoint(388, 153), QPoint(411, 153));
                    QTest::mouseClick(Child<QPushButton>(w.exchangeWindow, "pb_trade"), Qt::LeftButton);
                }});
    // The coins went for Kael's sword, potions and gold.
    script.Add({"the trade ended",
                [&] {
                    return !w.exchangeWindow && TypeAt(bag(), 0) == SampleData::Sword
                        && PlayerSession::Instance().gold == ItemsScene::kGold - 1000 + 250;
                },
                [&] {
                    // Kael, north-west, dragged two cells south.
                    Drag(window->GetGameArea(), CellBeside(window, -1, -1),
                         window->GetGameArea()->mapToGlobal(CellBeside(window, -1, 1)));
                }});
    script.Add({"Kael will not be pushed",
                [&] {
                    return m_scene.server.HasReceived('W', 0x70) && state()->screenMessage
                           && state()->screenMessage->text == WorldScene::kNotPossible;
                },
                [&] { Use(chest, DepotChest); }});
    script.Add({"the depot's first page",
                [&] { return Shown(w.depotWindow) && w.depotWindow->GetPageItems().size() == 6; },
                [&] { place(w.depotWindow, 260, 60); }});
    script.Add({"depot painted", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    const QImage shot = ClientScript::Screen();
                    Crop(shot, w.depotWindow, "trade_depot_page");
                    depotCell = Sunken(shot, w.depotWindow, QPoint(600, 290), QPoint(628, 290));
                    chooseCategory(QStringLiteral("Armas"));
                }});
    script.Add({"the weapons page holds the sword alone",
                [&] {
                    const auto &page = w.depotWindow->GetPageItems();
                    return page.size() == 1 && page[0]->GetTypeId() == SampleData::Sword;
                },
                [&] { chooseCategory(QStringLiteral("Todos")); }});
    script.Add({"every kind again",
                [&] { return w.depotWindow->GetPageItems().size() == 6; },
                [&] {
                    auto *search = Child<QLineEdit>(w.depotWindow, "le_search");
                    search->setText(QStringLiteral("MOEDAS"));  // the gold coins, in the client's language
                    QTest::keyClick(search, Qt::Key_Return);
                }});
    script.Add({"the search's page", [&] { return w.depotWindow->GetPageItems().size() == 2; }, [] {}});
    script.Add({"search painted", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    Crop(w.depotWindow, "trade_depot_search");
                    Drag(w.containerWindows[1]->GetCells()[1], w.depotWindow->GetCell(2));
                }});
    script.Add({"a potion stored",
                [&] { return TypeAt(bag(), 1) == 0 && w.depotWindow->GetCapacityText().endsWith(QLatin1String(" 7/500")); },
                [&] {
                    // Shift takes one coin of the first stack (60) into the bag.
                    HeldKeys::Instance().Press(kShiftKey);
                    Drag(w.depotWindow->GetCell(0), w.containerWindows[1]->GetCells()[1], Qt::ShiftModifier);
                    HeldKeys::Instance().Release(kShiftKey, false);
                }});
    script.Add({"one coin taken, the rest left in the depot",
                [&] {
                    const auto &page = w.depotWindow->GetPageItems();
                    return TypeAt(bag(), 1) == GoldCoins && bag()->GetItem(1)->GetCount() == 1 && !page.empty()
                        && page[0]->GetTypeId() == GoldCoins && page[0]->GetCount() == 59;
                },
                [&] {
                    // The depot's first stack onto the map beside the player.
                    Drag(w.depotWindow->GetCell(0), window->GetGameArea()->mapToGlobal(CellBeside(window, 0, 1)));
                }});
    script.Add({"the depot gives to the bag alone",
                [&] {
                    const auto &page = w.depotWindow->GetPageItems();
                    return state()->screenMessage && state()->screenMessage->text == WorldScene::kNotPossible
                           && !page.empty() && page[0]->GetCount() == 59;
                },
                [&] {
                    QTest::mouseClick(Child<QPushButton>(w.depotWindow, "pb_close"), Qt::LeftButton);
                    Use(mailbox, Mailbox);
                }});
    // The torch from its bag slot into the mail being written.
    auto mailTorch = [&] {
        place(w.mailWindow, 260, 60);
        Drag(w.containerWindows[1]->GetCells()[torchSlot], w.mailWindow->GetCell(10));
    };
    auto torchInMail = [&] { return w.mailWindow->GetCell(0)->GetItem() && TypeAt(bag(), torchSlot) == 0; };
    script.Add({"mail writing opened", [&] { return !w.depotWindow && Shown(w.mailWindow); }, mailTorch});
    // Sent to no one, the mail is refused and the torch comes back.
    script.Add({"a torch in the mail", torchInMail,
                [&] { QTest::mouseClick(Child<QPushButton>(w.mailWindow, "pb_send"), Qt::LeftButton); }});
    script.Add({"the unnamed mail refused",
                [&] {
                    const GameState *s = state();
                    if (!w.mailWindow && s && s->screenMessage
                        && s->screenMessage->text == QLatin1String(TradeScene::kMailWithoutName))
                        for (quint8 slot = 0; slot < 20; ++slot)
                            if (TypeAt(bag(), slot) == Torch) {
                                torchSlot = slot;
                                return true;
                            }
                    return false;
                },
                [&] { Use(mailbox, Mailbox); }});
    script.Add({"mail writing opened again", [&] { return Shown(w.mailWindow); }, mailTorch});
    script.Add({"the torch in the mail again", torchInMail,
                [&] { Child<QLineEdit>(w.mailWindow, "le_name")->setText(QStringLiteral("Mira")); }});
    script.Add({"mail painted", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    const QImage shot = ClientScript::Screen();
                    Crop(shot, w.mailWindow, "trade_mail");
                    nameField = Sunken(shot, w.mailWindow, QPoint(210, 50), QPoint(6, 50));
                    mailCell = Sunken(shot, w.mailWindow, QPoint(208, 270), QPoint(6, 270));
                    QTest::mouseClick(Child<QPushButton>(w.mailWindow, "pb_send"), Qt::LeftButton);
                    GameConnection::Instance().SendContainerItemAction(Letter, 1, 4);
                }});
    script.Add({"the received mails", [&] { return !w.mailWindow && Shown(w.mailReciveWindow); },
                [&] { place(w.mailReciveWindow, 260, 60); }});
    script.Add({"received mails painted", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    const QImage shot = ClientScript::Screen();
                    Crop(shot, w.mailReciveWindow, "trade_mail_received");
                    mailList = Sunken(shot, w.mailReciveWindow, QPoint(90, 340), QPoint(188, 340));
                    receivedCell = Sunken(shot, w.mailReciveWindow, QPoint(392, 264), QPoint(413, 264));
                    QTest::mouseClick(Child<QPushButton>(w.mailReciveWindow, "pb_depot"), Qt::LeftButton);
                }});
    script.Add({"the first mail went to the depot, a new one came",
                [&] {
                    const QListWidget *list = w.mailReciveWindow->GetList();
                    return list->count() == 2 && list->item(0)->text().startsWith(QLatin1String("Thank you"));
                },
                [&] {
                    QTest::mouseClick(Child<QPushButton>(w.mailReciveWindow, "pb_close"), Qt::LeftButton);
                    Use(magicBox, MagicBox);
                }});
    script.Add({"the magic box's items",
                [&] { return Shown(w.itemsInsideWindow) && w.itemsInsideWindow->GetList()->rowCount() == 3; },
                [&] { place(w.itemsInsideWindow, 260, 60); }});
    script.Add({"items inside painted", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    Crop(w.itemsInsideWindow, "trade_items_inside");
                    w.itemsInsideWindow->GetList()->setCurrentCell(0, 0);
                    QTest::mouseClick(Child<QPushButton>(w.itemsInsideWindow, "pb_remove"), Qt::LeftButton);
                }});
    script.Add({"one type taken out", [&] { return w.itemsInsideWindow->GetList()->rowCount() == 2; }, [] {}});

    const QString failure = script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // A newcomer sees where to type the name and where items go.
    QVERIFY2(nameField >= 10, qPrintable(QString::number(nameField)));
    QVERIFY2(mailCell >= 10, qPrintable(QString::number(mailCell)));
    QVERIFY2(mailList >= 10, qPrintable(QString::number(mailList)));
    QVERIFY2(receivedCell >= 10, qPrintable(QString::number(receivedCell)));
    QVERIFY2(tradeCell >= 10, qPrintable(QString::number(tradeCell)));
    QVERIFY2(depotCell >= 10, qPrintable(QString::number(depotCell)));
    for (const quint8 opcode : {0xa4, 0xa5, 0xe4, 0x62, 0xa7, 0x6a})
        QVERIFY2(m_scene.server.HasReceived('W', opcode), qPrintable(QString::number(opcode, 16)));
}

QTEST_MAIN(tst_TradeScene)
#include "tst_tradescene.moc"
