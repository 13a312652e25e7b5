// Pieces dragged from a bag into the equipment service windows with the
// mouse, through the main window's own drag handling: the move request
// each drop sends, field by field, the amount chooser of a stack going with
// a window that closes, and what the windows show of the server's answers,
// written by hand; Return and Escape pressed in them.
#include "ItemWindowFixture.h"

#include "core/ClientGlobals.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/equipment/dlg_equip_improve.h"
#include "ui/dialogs/equipment/dlg_equip_waste.h"
#include "ui/dialogs/equipment/dlg_fix_equip.h"
#include "ui/dialogs/equipment/dlg_gems.h"
#include "ui/dialogs/equipment/dlg_rarity_upgrade.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/items/wgt_item_move.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "ui/main/WindowManager.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

using namespace SampleData;

namespace {

// 0x75: the type, next level, price, chance, fail stack and no materials.
QByteArray ImproveItem(quint32 type)
{
    return Wire().U8(0x75).U32(type).U8(4).U32(2300).U64(0x4044000000000000).U32(3).U32(1).U32(12).U32(0);
}

} // namespace

class tst_EquipmentDrops : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aDropSendsItsMove_data();
    void aDropSendsItsMove();
    void theWindowsEndTakesItsAmountChooser_data();
    void theWindowsEndTakesItsAmountChooser();
    void aCellCrossedLeavesAnAmountBeingChosen_data();
    void aCellCrossedLeavesAnAmountBeingChosen();
    void aWornPieceDraggedIntoAWindow_data();
    void aWornPieceDraggedIntoAWindow();
    void aGemDroppedOnASocketNamesIt();
    void aPieceDraggedOutOfTheGridIsTakenOut();
    void aPieceHeldOutOfTheGridGoesWithItsCell_data();
    void aPieceHeldOutOfTheGridGoesWithItsCell();
    void aTooltipOnTheGridFollowsItsCell_data();
    void aTooltipOnTheGridFollowsItsCell();
    void aDoubleClickTakesAPieceOutOnce_data();
    void aDoubleClickTakesAPieceOutOnce();
    void returnConfirmsTheImprovementOnce();
    void aTooltipOnTheImprovementFollowsItsResult_data();
    void aTooltipOnTheImprovementFollowsItsResult();
    void escapeClosesTheWindow_data();
    void escapeClosesTheWindow();
    void aClosedImprovementForgetsItsPiece_data();
    void aClosedImprovementForgetsItsPiece();

private:
    // The service window the server opened, and the widget of it a piece
    // is dropped onto.
    QWidget *Open(const QString &window, const char *cell, QWidget **onto);
    // The improvement window with a sword dragged from a bag into it and
    // the server's answer about it; null when a step failed.
    QWidget *ImproveTheSword(QWidget **onto);

    std::unique_ptr<ItemWindowFixture> m_f;
    GameConnection m_connection;
};

void tst_EquipmentDrops::init()
{
    m_f = std::make_unique<ItemWindowFixture>();
    QVERIFY(m_f->loaded);
}

void tst_EquipmentDrops::cleanup()
{
    m_f.reset();
}

QWidget *tst_EquipmentDrops::Open(const QString &window, const char *cell, QWidget **onto)
{
    WindowManager &w = *m_f->windows;
    QWidget *shown = nullptr;
    if (window == QLatin1String("improve")) {
        if (WorldWire::Deliver(m_connection, {Wire().U8(0xe6).U32(0).U32(208).Str("Bring it")}))
            shown = w.equipImproveWindow;
    } else if (window == QLatin1String("rarity")) {
        if (WorldWire::Deliver(m_connection, {Wire().U8(0xd7)}))
            shown = w.rarityUpgradeWindow;
    } else if (window == QLatin1String("gems")) {
        if (WorldWire::Deliver(m_connection, {Wire().U8(0xd8)}))
            shown = w.gemsWindow;
    } else if (window == QLatin1String("waste")) {
        if (WorldWire::Deliver(m_connection, {Wire().U8(0xbd).U8(0)}))
            shown = w.equipWasteWindow;
    } else if (window == QLatin1String("repair")) {
        if (WorldWire::Deliver(m_connection, {Wire().U8(0xe5).U32(0).U32(203).Str("Broken?")}))
            shown = w.fixEquipWindow;
    }
    if (!shown)
        return nullptr;
    shown->move(420, 40);
    if (!QTest::qWaitForWindowExposed(shown))
        return nullptr;
    *onto = cell ? shown->findChild<QWidget *>(QLatin1String(cell)) : shown;
    if (window == QLatin1String("waste"))
        *onto = shown->findChild<QTableWidget *>(QStringLiteral("wtt_items"))->cellWidget(2, 0);
    return *onto ? shown : nullptr;
}

void tst_EquipmentDrops::aDropSendsItsMove_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("cell");  // empty: the window itself
    QTest::addColumn<int>("from");         // the bag slot: 2 the sword, 3 seven coins
    QTest::addColumn<QStringList>("sent");
    // Type, count, bag, slot, then the window's own place.
    QTest::newRow("the piece into the improvement") << "improve" << QByteArray("wgt_item") << 2
                                                    << QStringList{"84 8c 00 00 00 01 01 02 00"};
    QTest::newRow("a stone onto the improvement's piece") << "improve" << QByteArray("wgt_item") << 3
                                                          << QStringList{"84 78 00 00 00 07 01 03 01"};
    QTest::newRow("the piece onto the improvement's stone") << "improve" << QByteArray("wgt_stone") << 2
                                                            << QStringList{"84 8c 00 00 00 01 01 02 00"};
    // No count: type, bag, slot, cell.
    QTest::newRow("the piece to upgrade") << "rarity" << QByteArray("wgt_item") << 2
                                          << QStringList{"55 8c 00 00 00 01 02 00"};
    QTest::newRow("the piece whose grade it takes") << "rarity" << QByteArray("wgt_item_change") << 2
                                                    << QStringList{"55 8c 00 00 00 01 02 01"};
    QTest::newRow("the piece for gems") << "gems" << QByteArray("wgt_item") << 2
                                        << QStringList{"57 8c 00 00 00 01 02 00"};
    // Sub-code 2: type, bag, slot, cell 12.
    QTest::newRow("a piece into the dismantling grid") << "waste" << QByteArray() << 2
                                                       << QStringList{"d8 02 8c 00 00 00 01 02 0c"};
    QTest::newRow("a piece into the repair") << "repair" << QByteArray() << 2
                                             << QStringList{"67 8c 00 00 00 01 01 02"};
}

void tst_EquipmentDrops::aDropSendsItsMove()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, cell);
    QFETCH(int, from);
    QFETCH(QStringList, sent);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Sword, 1), 2);
    bag->SetItem(CreateItem(GoldCoins, 7), 3);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QVERIFY(bagWindow);
    QWidget *onto = nullptr;
    QVERIFY(Open(window, cell.isEmpty() ? nullptr : cell.constData(), &onto));
    const QList<QByteArray> frames =
        ItemWindowFixture::Sent([&] { SystemDrag::Drag(bagWindow->GetCells()[from], onto); });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!m_f->state->dragInProgress);
    if (window == QLatin1String("improve"))
        QCOMPARE(m_f->state->improveItem, from == 2 ? bag->GetItem(2) : nullptr);
}

void tst_EquipmentDrops::theWindowsEndTakesItsAmountChooser_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QString>("closed");  // by the server, its close button, or not
    QTest::addColumn<QStringList>("sent");  // when the amount is chosen
    QTest::newRow("improvement, closed by the server") << "improve" << QByteArray("wgt_item") << "server" << QStringList();
    QTest::newRow("improvement, closed by its button") << "improve" << QByteArray("wgt_item") << "button" << QStringList();
    // The chooser starts at one.
    QTest::newRow("improvement, open") << "improve" << QByteArray("wgt_item") << ""
                                       << QStringList{"84 78 00 00 00 01 01 03 01"};
    QTest::newRow("repair, closed by the server") << "repair" << QByteArray() << "server" << QStringList();
    QTest::newRow("gems, closed by the server") << "gems" << QByteArray("wgt_item") << "server" << QStringList();
    QTest::newRow("rarity upgrade, closed by its button") << "rarity" << QByteArray("wgt_item") << "button"
                                                          << QStringList();
    QTest::newRow("dismantling, closed by its button") << "waste" << QByteArray() << "button" << QStringList();
}

// Seven coins dropped with Control held: the chooser asks how many. When
// the window goes meanwhile, the amount would go out for a window that is
// no more.
void tst_EquipmentDrops::theWindowsEndTakesItsAmountChooser()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, cell);
    QFETCH(QString, closed);
    QFETCH(QStringList, sent);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 3);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QVERIFY(bagWindow);
    QWidget *onto = nullptr;
    QWidget *shown = Open(window, cell.isEmpty() ? nullptr : cell.constData(), &onto);
    QVERIFY(shown);
    QTest::keyPress(m_f->window.get(), Qt::Key_Control);
    QCOMPARE(ItemWindowFixture::Sent([&] { SystemDrag::Drag(bagWindow->GetCells()[3], onto, Qt::ControlModifier); }),
             QList<QByteArray>());
    QTest::keyRelease(m_f->window.get(), Qt::Key_Control);
    WindowManager &w = *m_f->windows;
    QVERIFY(w.moveItemsWindow && w.moveItemsWindow->isVisible());

    if (closed == QLatin1String("server")) {
        QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0xe0)}));
    } else if (closed == QLatin1String("button")) {
        QPushButton *close = shown->findChild<QPushButton *>(QStringLiteral("pb_close"));
        QVERIFY(close);
        QTest::mouseClick(close, Qt::LeftButton);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    if (closed.isEmpty()) {
        QVERIFY(w.moveItemsWindow);
        QPushButton *ok = w.moveItemsWindow->findChild<QPushButton *>(QStringLiteral("pb_ok"));
        QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(ok, Qt::LeftButton); })),
                 sent);
    } else {
        QVERIFY(!w.moveItemsWindow);
    }
    QVERIFY(!m_f->state->dragAwaitsAnswer);
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_EquipmentDrops::aCellCrossedLeavesAnAmountBeingChosen_data()
{
    // Seven coins moved into the bag's cell 5 with Control held, from the
    // bag's cell 3 or from the equipment's slot 5: while the chooser asks how
    // many, the pointer crosses a service window on its way to it.
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("cell");  // empty: the window itself
    QTest::addColumn<bool>("worn");
    QTest::addColumn<QStringList>("sent");  // when the amount is chosen
    // Type, count, bag and slot, then the bag and its cell 5.
    const QStringList fromBag{"77 78 00 00 00 01 01 03 01 05"};
    // Type, count, slot code and no index, then the bag and its cell 5.
    const QStringList worn{"79 78 00 00 00 01 05 00 01 05"};
    QTest::newRow("an improvement material") << "improve" << QByteArray("wgt_item_1") << false << fromBag;
    QTest::newRow("the improvement window") << "improve" << QByteArray() << true << worn;
    QTest::newRow("the gem window's piece") << "gems" << QByteArray("wgt_item") << true << worn;
}

void tst_EquipmentDrops::aCellCrossedLeavesAnAmountBeingChosen()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, cell);
    QFETCH(bool, worn);
    QFETCH(QStringList, sent);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 3);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QVERIFY(bagWindow);
    QWidget *from = bagWindow->GetCells()[3];
    if (worn) {
        m_f->state->equipment[5] = CreateItem(GoldCoins, 7);
        m_f->windows->ShowInventory(true);
        dlg_inventory *equipment = m_f->windows->inventoryWindow;
        equipment->move(40, 300);
        QVERIFY(QTest::qWaitForWindowExposed(equipment));
        equipment->Refresh(0);
        from = equipment->GetSlot(5);
    }
    QWidget *crossed = nullptr;
    QVERIFY(Open(window, cell.isEmpty() ? nullptr : cell.constData(), &crossed));
    QTest::keyPress(m_f->window.get(), Qt::Key_Control);
    QCOMPARE(ItemWindowFixture::Sent([&] { SystemDrag::Drag(from, bagWindow->GetCells()[5], Qt::ControlModifier); }),
             QList<QByteArray>());
    QTest::keyRelease(m_f->window.get(), Qt::Key_Control);
    WindowManager &w = *m_f->windows;
    QVERIFY(w.moveItemsWindow && w.moveItemsWindow->isVisible());

    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), crossed->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(crossed, &enter);
    QVERIFY(m_f->state->dragAwaitsAnswer);
    QVERIFY(!m_f->state->improveItem);
    QPushButton *ok = w.moveItemsWindow->findChild<QPushButton *>(QStringLiteral("pb_ok"));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(ok, Qt::LeftButton); })), sent);
}

void tst_EquipmentDrops::aWornPieceDraggedIntoAWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QByteArray>("cell");
    QTest::addColumn<QStringList>("sent");
    // Type, slot code, no bag index, the cell.
    QTest::newRow("rarity upgrade") << "rarity" << QByteArray("wgt_item_change")
                                    << QStringList{"54 8c 00 00 00 05 00 01"};
    // Type, count, slot code, no bag index.
    QTest::newRow("repair") << "repair" << QByteArray() << QStringList{"66 8c 00 00 00 01 05 00"};
    // Only pieces from a bag go there.
    QTest::newRow("gems") << "gems" << QByteArray("wgt_item") << QStringList();
    QTest::newRow("improvement") << "improve" << QByteArray("wgt_item") << QStringList();
}

void tst_EquipmentDrops::aWornPieceDraggedIntoAWindow()
{
    QFETCH(QString, window);
    QFETCH(QByteArray, cell);
    QFETCH(QStringList, sent);
    m_f->state->equipment[5] = CreateItem(Sword, 1);
    m_f->windows->ShowInventory(true);
    dlg_inventory *equipment = m_f->windows->inventoryWindow;
    equipment->move(40, 300);
    QVERIFY(QTest::qWaitForWindowExposed(equipment));
    equipment->Refresh(0);
    QWidget *onto = nullptr;
    QVERIFY(Open(window, cell.isEmpty() ? nullptr : cell.constData(), &onto));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { SystemDrag::Drag(equipment->GetSlot(5), onto); })),
             sent);
    QVERIFY(!m_f->state->dragInProgress);
    QVERIFY(!m_f->state->improveItem);
}

void tst_EquipmentDrops::aGemDroppedOnASocketNamesIt()
{
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 3);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QVERIFY(bagWindow);
    QWidget *cell = nullptr;
    QWidget *gems = Open(QStringLiteral("gems"), "wgt_item", &cell);
    QVERIFY(gems);
    // 0xBC: the sword, socket kind 2, second byte 5, three sockets: a set
    // potion (with its two removal values), two empty.
    QVERIFY(WorldWire::Deliver(m_connection, {Wire()
                                                  .U8(0xbc)
                                                  .U16(Sword)
                                                  .U8(0)
                                                  .U8(2)
                                                  .U8(5)
                                                  .U8(3)
                                                  .U16(HealthPotion)
                                                  .U8(0)
                                                  .U8(1)
                                                  .U32(500)
                                                  .U32(2)
                                                  .U16(0)
                                                  .U8(0)
                                                  .U16(0)
                                                  .U8(0)}));
    auto *rows = gems->findChild<QTableWidget *>(QStringLiteral("twg_gems"));
    auto *second = qobject_cast<gemWidget *>(rows->cellWidget(1, 0));
    QVERIFY(second && !second->info->gem);
    // The rows take their places in the table as the window paints.
    ItemWindowFixture::Settle();
    // Type, bag, slot, then socket 1 as its slot 2.
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { SystemDrag::Drag(bagWindow->GetCells()[3], second->cell); })),
             QStringList{"57 78 00 00 00 01 03 02"});
}

void tst_EquipmentDrops::aPieceDraggedOutOfTheGridIsTakenOut()
{
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QVERIFY(bagWindow);
    QWidget *cell = nullptr;
    QWidget *waste = Open(QStringLiteral("waste"), nullptr, &cell);
    QVERIFY(waste);
    // 0xBD contents: eight cells, the sword in cell 7; no scrap; gold.
    Wire contents;
    contents.U8(0xbd).U8(1).U32(8);
    for (int i = 0; i < 8; ++i)
        i == 7 ? contents.U16(Sword).U8(0) : contents.U16(0);
    contents.U32(0).U64(90);
    QVERIFY(WorldWire::Deliver(m_connection, {contents}));
    auto *grid = waste->findChild<QTableWidget *>(QStringLiteral("wtt_items"));
    QWidget *seventh = grid->cellWidget(1, 1);
    QVERIFY(qobject_cast<equipDismantleItemWidget *>(seventh)->item);
    // Onto another cell or into the bag: taken out, never moved.
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { SystemDrag::Drag(seventh, grid->cellWidget(2, 0)); })),
             QStringList{"d8 03 07"});
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { SystemDrag::Drag(seventh, bagWindow->GetCells()[5]); })),
             QStringList{"d8 03 07"});
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_EquipmentDrops::aPieceHeldOutOfTheGridGoesWithItsCell_data()
{
    // The sword of cell 7 held by the mouse over the bag while the server
    // lays out the grid again (0xBD contents); the button is then let go on
    // the bag's cell 5.
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("sent");
    const auto grid = [](quint16 seventh, quint16 second) {
        Wire w;
        w.U8(0xbd).U8(1).U32(8);
        for (int i = 0; i < 8; ++i) {
            const quint16 piece = i == 7 ? seventh : i == 2 ? second : 0;
            piece ? w.U16(piece).U8(0) : w.U16(0);
        }
        return w.U32(0).U64(90).Bytes();
    };
    QTest::newRow("another piece put into cell 2") << grid(Sword, Shield) << QStringList{"d8 03 07"};
    // Cell 7 now names another piece, or none.
    QTest::newRow("the shield laid into cell 7") << grid(Shield, 0) << QStringList();
    QTest::newRow("the grid reset") << Wire().U8(0xbd).U8(1).U32(0).U32(0).U64(0).Bytes() << QStringList();
}

void tst_EquipmentDrops::aPieceHeldOutOfTheGridGoesWithItsCell()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, sent);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QVERIFY(bagWindow);
    QWidget *cell = nullptr;
    QWidget *waste = Open(QStringLiteral("waste"), nullptr, &cell);
    QVERIFY(waste);
    Wire first;
    first.U8(0xbd).U8(1).U32(8);
    for (int i = 0; i < 8; ++i)
        i == 7 ? first.U16(Sword).U8(0) : first.U16(0);
    first.U32(0).U64(90);
    QVERIFY(WorldWire::Deliver(m_connection, {first}));
    QWidget *seventh = waste->findChild<QTableWidget *>(QStringLiteral("wtt_items"))->cellWidget(1, 1);
    // Pressed and moved: the drag runs, the button still held.
    const QPoint start = seventh->rect().center();
    QTest::mousePress(seventh, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, start + QPoint(3, 3), seventh->mapToGlobal(start + QPoint(3, 3)),
                     Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(seventh, &move);
    QVERIFY(m_f->state->dragInProgress);

    QVERIFY(WorldWire::Deliver(m_connection, {contents}));
    QWidget *onto = bagWindow->GetCells()[5];
    const QPoint drop = seventh->mapFromGlobal(onto->mapToGlobal(onto->rect().center()));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseRelease(seventh, Qt::LeftButton, {}, drop); })),
             sent);
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_EquipmentDrops::aTooltipOnTheGridFollowsItsCell_data()
{
    // The pointer rests on the sword of cell 7, which a double click asks
    // to take out; the server then lays out the grid: cell 7's type after.
    QTest::addColumn<quint32>("seventh");  // 0: emptied
    QTest::addColumn<quint32>("shown");    // the tooltip's item; 0: hidden
    QTest::newRow("taken out") << 0u << 0u;
    QTest::newRow("the shield laid there") << quint32(Shield) << quint32(Shield);
    QTest::newRow("still there") << quint32(Sword) << quint32(Sword);
}

void tst_EquipmentDrops::aTooltipOnTheGridFollowsItsCell()
{
    QFETCH(quint32, seventh);
    QFETCH(quint32, shown);
    QWidget *cell = nullptr;
    QWidget *waste = Open(QStringLiteral("waste"), nullptr, &cell);
    QVERIFY(waste);
    const auto grid = [](quint32 piece) {
        Wire w;
        w.U8(0xbd).U8(1).U32(8);
        for (int i = 0; i < 8; ++i)
            i == 7 && piece ? w.U16(quint16(piece)).U8(0) : w.U16(0);
        return w.U32(0).U64(90).Bytes();
    };
    QVERIFY(WorldWire::Deliver(m_connection, {grid(Sword)}));
    QWidget *target = waste->findChild<QTableWidget *>(QStringLiteral("wtt_items"))->cellWidget(1, 1);
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(target, &rest);
    m_f->window->UpdateTooltip();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseDClick(target, Qt::LeftButton); })),
             QStringList{"d8 03 07"});
    QVERIFY(WorldWire::Deliver(m_connection, {grid(seventh)}));
    m_f->window->UpdateTooltip();
    QCOMPARE(tooltip->isVisible(), shown != 0);
    if (shown != 0)
        QCOMPARE(tooltip->GetItem()->GetTypeId(), shown);
}

void tst_EquipmentDrops::aDoubleClickTakesAPieceOutOnce_data()
{
    // The second press of the double click on cell 7's sword, a hand's
    // tremble with the button down, and the button let go there or on
    // cell 8 beside it.
    QTest::addColumn<int>("released");
    QTest::newRow("on the same cell") << 7;
    QTest::newRow("on the cell beside it") << 8;
}

void tst_EquipmentDrops::aDoubleClickTakesAPieceOutOnce()
{
    QFETCH(int, released);
    QWidget *cell = nullptr;
    QWidget *waste = Open(QStringLiteral("waste"), nullptr, &cell);
    QVERIFY(waste);
    Wire contents;
    contents.U8(0xbd).U8(1).U32(9);
    for (int i = 0; i < 9; ++i)
        i == 7 ? contents.U16(Sword).U8(0) : contents.U16(0);
    contents.U32(0).U64(90);
    QVERIFY(WorldWire::Deliver(m_connection, {contents}));
    auto *grid = waste->findChild<QTableWidget *>(QStringLiteral("wtt_items"));
    QWidget *seventh = grid->cellWidget(1, 1);
    QWidget *onto = grid->cellWidget(released / 6, released % 6);
    const QPoint at = seventh->rect().center();
    const QPoint trembled = at + QPoint(1, 0);
    bool pickedUp = false;
    const QStringList sent = ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] {
        QTest::mousePress(seventh, Qt::LeftButton, {}, at);
        QTest::mouseRelease(seventh, Qt::LeftButton, {}, at);
        QMouseEvent second(QEvent::MouseButtonDblClick, at, seventh->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                           {});
        QCoreApplication::sendEvent(seventh, &second);
        QMouseEvent move(QEvent::MouseMove, trembled, seventh->mapToGlobal(trembled), Qt::NoButton, Qt::LeftButton,
                         {});
        QCoreApplication::sendEvent(seventh, &move);
        pickedUp = m_f->state->dragInProgress;
        QTest::mouseRelease(seventh, Qt::LeftButton, {}, seventh->mapFromGlobal(onto->mapToGlobal(onto->rect().center())));
    }));
    // The piece asked out is not picked up by the second press.
    QVERIFY(!pickedUp);
    QCOMPARE(sent, QStringList{"d8 03 07"});
}

QWidget *tst_EquipmentDrops::ImproveTheSword(QWidget **onto)
{
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Sword, 1), 2);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QWidget *shown = bagWindow ? Open(QStringLiteral("improve"), "wgt_item", onto) : nullptr;
    if (!shown)
        return nullptr;
    SystemDrag::Drag(bagWindow->GetCells()[2], *onto);
    return WorldWire::Deliver(m_connection, {ImproveItem(Sword)}) ? shown : nullptr;
}

void tst_EquipmentDrops::returnConfirmsTheImprovementOnce()
{
    dlg_equip_improve::FramePause() = [] {};
    QWidget *onto = nullptr;
    QWidget *shown = ImproveTheSword(&onto);
    QVERIFY(shown);
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    // Held, the key repeats; the confirm goes out once until the result.
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] {
                 QTest::keyClick(shown, Qt::Key_Return);
                 QTest::keyClick(shown, Qt::Key_Enter);
             })),
             QStringList{"85"});
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0x76).U8(2)}));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::keyClick(shown, Qt::Key_Return); })),
             QStringList{"85"});
}

void tst_EquipmentDrops::aTooltipOnTheImprovementFollowsItsResult_data()
{
    // The pointer rests on the piece or the stone put in; Return confirms
    // and the server tells the result (0x76).
    QTest::addColumn<QByteArray>("rested");
    QTest::addColumn<int>("result");
    QTest::addColumn<quint32>("shown");  // the tooltip's item after; 0: hidden
    QTest::newRow("the piece, improved") << QByteArray("wgt_item") << 0 << 0u;
    QTest::newRow("the piece, gold missing") << QByteArray("wgt_item") << 3 << quint32(Sword);
    QTest::newRow("the stone, used up by a failure") << QByteArray("wgt_stone") << 1 << 0u;
}

void tst_EquipmentDrops::aTooltipOnTheImprovementFollowsItsResult()
{
    QFETCH(QByteArray, rested);
    QFETCH(int, result);
    QFETCH(quint32, shown);
    dlg_equip_improve::FramePause() = [] {};
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Sword, 1), 2);
    bag->SetItem(CreateItem(GoldCoins, 7), 3);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(40, 40));
    QVERIFY(bagWindow);
    QWidget *piece = nullptr;
    QWidget *shownWindow = Open(QStringLiteral("improve"), "wgt_item", &piece);
    QVERIFY(shownWindow);
    auto *stone = shownWindow->findChild<QWidget *>(QStringLiteral("wgt_stone"));
    SystemDrag::Drag(bagWindow->GetCells()[2], piece);
    // 0x77: the coins as the stone, seven of them, and the chance with them.
    QVERIFY(WorldWire::Deliver(m_connection, {ImproveItem(Sword)}));
    SystemDrag::Drag(bagWindow->GetCells()[3], stone);
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0x77).U32(GoldCoins).U8(7).U64(0x4050000000000000).U32(3).U32(1).U32(12)}));

    QWidget *cell = rested == "wgt_item" ? piece : stone;
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(cell, &rest);
    m_f->window->UpdateTooltip();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::keyClick(shownWindow, Qt::Key_Return); })),
             QStringList{"85"});
    QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0x76).U8(quint8(result))}));
    m_f->window->UpdateTooltip();
    QCOMPARE(tooltip->isVisible(), shown != 0);
    if (shown != 0)
        QCOMPARE(tooltip->GetItem()->GetTypeId(), shown);
}

void tst_EquipmentDrops::escapeClosesTheWindow_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QStringList>("sent");  // the close notification, or nothing
    QTest::newRow("improvement") << "improve" << QStringList{"e1"};
    QTest::newRow("repair") << "repair" << QStringList{"e1"};
    QTest::newRow("rarity upgrade") << "rarity" << QStringList{"e1"};
    QTest::newRow("gems") << "gems" << QStringList{"e1"};
    QTest::newRow("dismantling") << "waste" << QStringList();
}

void tst_EquipmentDrops::escapeClosesTheWindow()
{
    QFETCH(QString, window);
    QFETCH(QStringList, sent);
    QWidget *onto = nullptr;
    QPointer<QWidget> shown = Open(window, nullptr, &onto);
    QVERIFY(shown);
    shown->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(shown));
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::keyClick(shown, Qt::Key_Escape); })), sent);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown);
}

void tst_EquipmentDrops::aClosedImprovementForgetsItsPiece_data()
{
    QTest::addColumn<QString>("closed");
    QTest::newRow("by the server") << "server";
    QTest::newRow("by its button") << "button";
    QTest::newRow("by leaving the world") << "offline";
}

// The sword dropped into one improvement window is not the piece of the
// next: told of a shield there before any drop, the next shows the shield's
// picture and no name, not the sword left behind.
void tst_EquipmentDrops::aClosedImprovementForgetsItsPiece()
{
    QFETCH(QString, closed);
    QWidget *onto = nullptr;
    QWidget *shown = ImproveTheSword(&onto);
    QVERIFY(shown);
    const QString sword = m_f->state->GetText(ItemTypeDatabase::Instance().FindType(Sword)->nameTextId);
    QCOMPARE(shown->findChild<QLabel *>(QStringLiteral("lbl_item_name_1"))->text(), sword);

    if (closed == QLatin1String("server")) {
        QVERIFY(WorldWire::Deliver(m_connection, {Wire().U8(0xe0)}));
    } else if (closed == QLatin1String("button")) {
        QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    } else {
        g_inGame = true;
        m_f->window->GoOffline();
    }
    QVERIFY(!m_f->windows->equipImproveWindow);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QVERIFY(Open(QStringLiteral("improve"), "wgt_item", &onto));
    QWidget *next = m_f->windows->equipImproveWindow;
    QVERIFY(WorldWire::Deliver(m_connection, {ImproveItem(Shield)}));
    QVERIFY(next->findChild<QLabel *>(QStringLiteral("lbl_item_name_1"))->text().isEmpty());
    const auto *piece = next->findChild<improveItemWidget *>(QStringLiteral("wgt_item"));
    QVERIFY(piece->item);
    QCOMPARE(piece->item->GetTypeId(), quint32(Shield));
}

QTEST_MAIN(tst_EquipmentDrops)
#include "tst_equipmentdrops.moc"
