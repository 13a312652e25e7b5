// The equipment window on the sample data: the per-frame refresh repaints a
// slot only when its item, animation or lock changed, the bag mask locks
// empty bag slots, the money is grouped and rebuilt only on a change, a
// right press opens or closes the quiver and bags, and drops onto a slot
// send the move for its slot code, and drags out of a slot send theirs;
// an open bag's or quiver's window follows what the server puts in its slot.
#include "ItemWindowFixture.h"
#include "WorldWire.h"

#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/popups/dlg_mouse_item.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_tooltip_game.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <limits>

using namespace SampleData;

class tst_EquipmentWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void refreshRepaintsOnlyWhatChanged();
    void bagMaskLocksEmptyBagSlots();
    void moneyIsGroupedAndRebuiltOnlyOnAChange();
    void largeMoneyIsShownWhole_data();
    void largeMoneyIsShownWhole();
    void rightPressOpensOrClosesQuiverAndBags_data();
    void rightPressOpensOrClosesQuiverAndBags();
    void dropsSendTheSlotCode_data();
    void dropsSendTheSlotCode();
    void dragsOutOfASlotSendTheirMove_data();
    void dragsOutOfASlotSendTheirMove();
    void controlDragOutOfASlotMovesTheChosenAmount();
    void pressWhileChoosingATargetOnlyLeavesTheChoice();
    void aLockSentByTheServerShowsOnTheSlot_data();
    void aLockSentByTheServerShowsOnTheSlot();
    void aSlotsTooltipFollowsWhatTheServerPutsThere_data();
    void aSlotsTooltipFollowsWhatTheServerPutsThere();
    void theWornListReplacesEverySlot();
    void anOpenBagsWindowFollowsItsSlot_data();
    void anOpenBagsWindowFollowsItsSlot();
    void anotherKindOfBagInTheSlotShowsItself_data();
    void anotherKindOfBagInTheSlotShowsItself();
    void aMinimisedBagWindowStaysSoForAnotherBag();

private:
    dlg_inventory *Window() const { return m_f->windows->inventoryWindow; }
    QList<int> Paints() const;

    std::unique_ptr<ItemWindowFixture> m_f;
};

void tst_EquipmentWindow::init()
{
    m_f = std::make_unique<ItemWindowFixture>();
    QVERIFY(m_f->loaded);
    PlayerSession &session = PlayerSession::Instance();
    session.bagMask = 0x1f;
    session.gold = session.crystals = session.unverifiedCrystals = 0;
    m_f->windows->ShowInventory(true);
    Window()->move(20, 300);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
}

void tst_EquipmentWindow::cleanup() { m_f.reset(); }

QList<int> tst_EquipmentWindow::Paints() const
{
    QList<int> counts;
    for (int code = 0; code < dlg_inventory::kSlots; ++code)
        counts << Window()->GetSlot(code)->GetPaintCount();
    return counts;
}

void tst_EquipmentWindow::refreshRepaintsOnlyWhatChanged()
{
    m_f->state->equipment[9] = CreateItem(Sword, 1);
    m_f->state->equipment[4] = CreateItem(Torch, 1);  // animates: 200 ms a frame
    Window()->Refresh(0);
    ItemWindowFixture::Settle();
    const QList<int> before = Paints();
    Window()->Refresh(100000);
    Window()->Refresh(50000);
    ItemWindowFixture::Settle();
    QCOMPARE(Paints(), before);
    QCOMPARE(Window()->GetSlot(9)->GetItem(), m_f->state->equipment[9]);

    m_f->state->equipment[11] = CreateItem(Shield, 1);
    Window()->Refresh(50000);  // the torch's frame changes too
    ItemWindowFixture::Settle();
    QList<int> expected = before;
    expected[11] += 1;
    expected[4] += 1;
    QCOMPARE(Paints(), expected);
}

void tst_EquipmentWindow::bagMaskLocksEmptyBagSlots()
{
    PlayerSession::Instance().bagMask = 3;
    m_f->state->equipment[16] = CreateItem(Bag, 1);  // bag 5, worn although its bit is clear
    Window()->Refresh(0);
    const bool enabled[5] = {true, true, false, false, true};
    for (int bag = 0; bag < 5; ++bag)
        QCOMPARE(Window()->GetSlot(12 + bag)->IsSlotEnabled(), enabled[bag]);
    // The locked picture (a red cross) against the empty bag picture.
    const QImage slot3 = Window()->GetSlot(14)->grab().toImage();
    const QImage slot1 = Window()->GetSlot(12)->grab().toImage();
    const QRgb locked = slot3.pixel(16, 16), empty = slot1.pixel(16, 16);
    QVERIFY2(qRed(locked) > qRed(empty) + 40, "a locked bag slot shows its lock");
    PlayerSession::Instance().bagMask = 7;
    ItemWindowFixture::Settle();
    const int paints = Window()->GetSlot(14)->GetPaintCount();
    Window()->Refresh(0);
    ItemWindowFixture::Settle();
    QVERIFY(Window()->GetSlot(14)->IsSlotEnabled());
    QCOMPARE(Window()->GetSlot(14)->GetPaintCount(), paints + 1);
}

void tst_EquipmentWindow::moneyIsGroupedAndRebuiltOnlyOnAChange()
{
    const QLocale before;
    QLocale::setDefault(QLocale::c());
    PlayerSession &session = PlayerSession::Instance();
    session.gold = 1200000;
    session.crystals = 100;
    session.unverifiedCrystals = 20;
    Window()->Refresh(0);
    QCOMPARE(Window()->GetGoldLabel()->text(), QStringLiteral("1.200.000"));
    // Every other window's figures ("%L1") are grouped so from now on.
    QCOMPARE(QStringLiteral("%L1").arg(1500), QStringLiteral("1.500"));
    QLocale::setDefault(before);
    QCOMPARE(Window()->GetCrystalLabel()->text(), QStringLiteral("120"));
    QCOMPARE(Window()->GetCrystalLabel()->toolTip(), QStringLiteral("Crystals : 120 - unverified [20]"));
    const int updates = Window()->GetMoneyUpdates();
    Window()->Refresh(0);
    Window()->UpdateMoney();
    QCOMPARE(Window()->GetMoneyUpdates(), updates);
    session.unverifiedCrystals = 21;
    Window()->Refresh(0);
    QCOMPARE(Window()->GetMoneyUpdates(), updates + 1);
    QCOMPARE(Window()->GetCrystalLabel()->text(), QStringLiteral("121"));
}

// Gold and crystals past what the narrow labels were drawn for, as the
// player statistics bring them, keep their first digits in view.
void tst_EquipmentWindow::largeMoneyIsShownWhole_data()
{
    QTest::addColumn<quint64>("gold");
    QTest::addColumn<quint64>("crystals");
    QTest::newRow("gold past 2^32") << Q_UINT64_C(12345678901) << Q_UINT64_C(7);
    QTest::newRow("the largest gold") << std::numeric_limits<quint64>::max() << Q_UINT64_C(7);
    QTest::newRow("crystals past 2^32") << Q_UINT64_C(7) << Q_UINT64_C(12345678901);
}

void tst_EquipmentWindow::largeMoneyIsShownWhole()
{
    QFETCH(quint64, gold);
    QFETCH(quint64, crystals);
    const auto stats = [](quint64 g, quint64 c) {
        return Wire().U8(0x22).U16(30).U64(1000).U16(220).U32(150).U32(200).U32(60).U32(90).U8(1).U16(2).U16(2400)
            .U64(g).U32(4).U64(c).U64(0).U16(5).U32(6).Bytes();
    };
    GameConnection server;
    QVERIFY(WorldWire::Deliver(server, {stats(1, 1)}));
    ItemWindowFixture::Settle();
    QLabel *labels[] = {Window()->GetGoldLabel(), Window()->GetCrystalLabel()};
    const QImage before[] = {labels[0]->grab().toImage(), labels[1]->grab().toImage()};
    QVERIFY(WorldWire::Deliver(server, {stats(gold, crystals)}));
    ItemWindowFixture::Settle();
    const QLocale shown(QLocale::Portuguese, QLocale::Brazil);
    QCOMPARE(labels[0]->text(), shown.toString(gold));
    QCOMPARE(labels[1]->text(), shown.toString(crystals));
    for (int i = 0; i < 2; ++i) {
        const QImage image = labels[i]->grab().toImage();
        for (int y = 0; y < image.height(); ++y)
            QVERIFY2(image.pixel(0, y) == before[i].pixel(0, y), qPrintable(labels[i]->text()));
    }
}

void tst_EquipmentWindow::rightPressOpensOrClosesQuiverAndBags_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<bool>("open");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("a closed quiver opens") << 2 << quint32(Quiver) << false << QStringList{"80 00"};
    QTest::newRow("an open quiver closes") << 2 << quint32(Quiver) << true << QStringList{"81 00"};
    QTest::newRow("bag 3") << 14 << quint32(Bag) << false << QStringList{"80 03"};
    QTest::newRow("a sword in the weapon slot") << 9 << quint32(Sword) << false << QStringList();
    QTest::newRow("a shield in a bag slot is no container") << 13 << quint32(Shield) << false << QStringList();
}

void tst_EquipmentWindow::rightPressOpensOrClosesQuiverAndBags()
{
    QFETCH(int, code);
    QFETCH(quint32, type);
    QFETCH(bool, open);
    QFETCH(QStringList, sent);
    const std::shared_ptr<Item> item = CreateItem(type, 1);
    if (auto container = std::dynamic_pointer_cast<Container>(item))
        container->SetOpen(open ? 1 : 0);
    m_f->state->equipment[size_t(code)] = item;
    Window()->Refresh(0);
    const QList<QByteArray> frames =
        ItemWindowFixture::Sent([&] { QTest::mousePress(Window()->GetSlot(code), Qt::RightButton); });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
}

void tst_EquipmentWindow::dropsSendTheSlotCode_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QStringList>("sent");
    // 0x78: type, count, location, slot, target slot code, bag index.
    QTest::newRow("the helmet") << 1 << QStringList{"78 8c 00 00 00 01 01 00 01 00"};
    QTest::newRow("bag slot 4") << 15 << QStringList{"78 8c 00 00 00 01 01 00 0c 03"};
    QTest::newRow("a locked bag slot: the server decides") << 16 << QStringList{"78 8c 00 00 00 01 01 00 0c 04"};
}

void tst_EquipmentWindow::dropsSendTheSlotCode()
{
    QFETCH(int, code);
    QFETCH(QStringList, sent);
    PlayerSession::Instance().bagMask = 1;
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Sword, 1), 0);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(400, 50));
    QVERIFY(bagWindow);
    Window()->Refresh(0);
    QWidget *slot = Window()->GetSlot(code);
    const QList<QByteArray> frames =
        ItemWindowFixture::Sent([&] { SystemDrag::Drag(bagWindow->GetCells()[0], slot); });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
}

void tst_EquipmentWindow::dragsOutOfASlotSendTheirMove_data()
{
    QTest::addColumn<int>("toCell");  // a cell of bag 1, or -1
    QTest::addColumn<int>("toCode");  // else an equipment slot
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QStringList>("sent");
    // Seven coins in the weapon slot. 0x79: type, count, slot code, bag
    // index, location, slot; 0x74: type, count, slot code, bag index, target
    // slot code, target bag index.
    QTest::newRow("into a bag cell") << 3 << -1 << 0 << QStringList{"79 78 00 00 00 07 09 00 01 03"};
    QTest::newRow("shift puts one in the bag") << 3 << -1 << 0x10 << QStringList{"79 78 00 00 00 01 09 00 01 03"};
    QTest::newRow("onto the shield slot") << -1 << 11 << 0 << QStringList{"74 78 00 00 00 07 09 00 0b 00"};
    QTest::newRow("onto bag slot 3") << -1 << 14 << 0 << QStringList{"74 78 00 00 00 07 09 00 0c 02"};
    QTest::newRow("back onto its own slot moves nothing") << -1 << 9 << 0 << QStringList();
}

void tst_EquipmentWindow::dragsOutOfASlotSendTheirMove()
{
    QFETCH(int, toCell);
    QFETCH(int, toCode);
    QFETCH(int, modifier);
    QFETCH(QStringList, sent);
    dlg_container *bagWindow = m_f->ShowBag(ItemWindowFixture::NewContainer(Bag, 8), QPoint(400, 50));
    QVERIFY(bagWindow);
    m_f->state->equipment[9] = CreateItem(GoldCoins, 7);
    Window()->Refresh(0);
    QWidget *to = toCell >= 0 ? static_cast<QWidget *>(bagWindow->GetCells()[size_t(toCell)])
                              : Window()->GetSlot(toCode);
    if (modifier)
        HeldKeys::Instance().Press(modifier);
    const Qt::KeyboardModifiers held = modifier ? Qt::ShiftModifier : Qt::NoModifier;
    const QList<QByteArray> frames =
        ItemWindowFixture::Sent([&] { SystemDrag::Drag(Window()->GetSlot(9), to, held); });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!m_f->state->dragInProgress);
    QCOMPARE(m_f->state->GetCursorMode(), uint8_t(1));
    QCOMPARE(m_f->window->itemDragState, 0);
    QVERIFY(!m_f->windows->mouseItemWindow || !m_f->windows->mouseItemWindow->isVisible());
}

void tst_EquipmentWindow::controlDragOutOfASlotMovesTheChosenAmount()
{
    dlg_container *bagWindow = m_f->ShowBag(ItemWindowFixture::NewContainer(Bag, 8), QPoint(400, 50));
    QVERIFY(bagWindow);
    m_f->state->equipment[9] = CreateItem(GoldCoins, 7);
    Window()->Refresh(0);
    HeldKeys::Instance().Press(0x11);
    const QList<QByteArray> dropped = ItemWindowFixture::Sent(
        [&] { SystemDrag::Drag(Window()->GetSlot(9), bagWindow->GetCells()[3], Qt::ControlModifier); });
    QCOMPARE(ItemWindowFixture::Hex(dropped), QStringList());
    HeldKeys::Instance().Clear();
    QWidget *chooser = m_f->windows->moveItemsWindow;
    QVERIFY(chooser);
    QWidget *bar = chooser->findChild<QWidget *>(QStringLiteral("horizontalScrollBar"));
    QVERIFY(bar);
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        QTest::keyClick(bar, Qt::Key_3);
        QTest::keyClick(bar, Qt::Key_Return);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{"79 78 00 00 00 03 09 00 01 03"});
    QVERIFY(!m_f->windows->moveItemsWindow);
    QVERIFY(!m_f->state->dragInProgress);
    QCOMPARE(m_f->state->GetCursorMode(), uint8_t(1));
}

void tst_EquipmentWindow::pressWhileChoosingATargetOnlyLeavesTheChoice()
{
    m_f->state->equipment[9] = CreateItem(Sword, 1);
    Window()->Refresh(0);
    m_f->window->pendingUseMode = 1;
    m_f->state->SetCursorMode(2);
    const QList<QByteArray> frames =
        ItemWindowFixture::Sent([&] { QTest::mousePress(Window()->GetSlot(9), Qt::LeftButton); });
    QVERIFY(frames.isEmpty());
    QCOMPARE(m_f->window->pendingUseMode, 0);
    QCOMPARE(m_f->state->GetCursorMode(), uint8_t(1));
    QCOMPARE(m_f->window->itemDragState, 0);
}

void tst_EquipmentWindow::aLockSentByTheServerShowsOnTheSlot_data()
{
    QTest::addColumn<bool>("sent");
    QTest::newRow("locked") << true;
    QTest::newRow("no lock") << false;
}

// The server sends the lock as a number in the item record; the slot lays
// the lock picture (a light blue diamond in the sample images) over its top
// left corner.
void tst_EquipmentWindow::aLockSentByTheServerShowsOnTheSlot()
{
    QFETCH(bool, sent);
    Wire helmet;
    helmet.U8(0x73).U8(1).U8(0).U16(Helmet);
    if (sent)
        helmet.U8(1).U8(56).U32(1);
    else
        helmet.U8(0);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {helmet.Bytes()}));
    Window()->Refresh(0);
    ItemWindowFixture::Settle();
    const QImage slot = Window()->GetSlot(1)->grab().toImage();
    QCOMPARE(slot.pixelColor(6, 6) == QColor(80, 220, 255), sent);
}

void tst_EquipmentWindow::aSlotsTooltipFollowsWhatTheServerPutsThere_data()
{
    // A sword in the weapon slot (9) and a shield in the shield slot (11);
    // the pointer rests on the sword, its tooltip shown, when the server
    // sends one message and a frame passes. The type the tooltip tells
    // then; 0: no tooltip.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<quint32>("type");
    QTest::newRow("weapon taken off") << Wire().U8(0x74).U8(9).U8(0).Bytes() << 0u;
    QTest::newRow("another weapon worn") << Wire().U8(0x73).U8(9).U8(0).U16(Torch).U8(0).Bytes() << quint32(Torch);
    QTest::newRow("shield taken off") << Wire().U8(0x74).U8(11).U8(0).Bytes() << quint32(Sword);
}

void tst_EquipmentWindow::aSlotsTooltipFollowsWhatTheServerPutsThere()
{
    QFETCH(QByteArray, message);
    QFETCH(quint32, type);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x73).U8(9).U8(0).U16(Sword).U8(0),
                                            Wire().U8(0x73).U8(11).U8(0).U16(Shield).U8(0)}));
    Window()->Refresh(0);
    QWidget *weapon = Window()->GetSlot(9);
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), weapon->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(weapon, &rest);
    m_f->window->UpdateTooltip();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QVERIFY(WorldWire::Deliver(connection, {message}));
    Window()->Refresh(0);
    m_f->window->UpdateTooltip();
    QCOMPARE(tooltip->isVisible(), type != 0);
    if (type != 0) {
        QVERIFY(tooltip->GetItem());
        QCOMPARE(tooltip->GetItem()->GetTypeId(), type);
    }
}


// Everything worn, each slot told on its own; then the owned-items list
// names only three things, its bags out of order: every other slot and bag
// slot empties.
void tst_EquipmentWindow::theWornListReplacesEverySlot()
{
    const quint32 worn[dlg_inventory::kSlots] = {Amulet, Helmet,    Quiver, Rope, Book,     Letter, Sign, Torch, Painting,
                                                 Sword,  Hourglass, Shield, Bag,  RubyGem,  Bag,    EmeraldGem, Bag};
    QList<QByteArray> messages;
    for (int code = 0; code < dlg_inventory::kSlots; ++code)
        messages << Wire().U8(0x73).U8(std::min(code, 12)).U8(std::max(code - 12, 0)).U16(worn[code]).U8(0).Bytes();
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, messages));
    Window()->Refresh(0);
    for (int code = 0; code < dlg_inventory::kSlots; ++code) {
        QVERIFY(Window()->GetSlot(code)->GetItem());
        QCOMPARE(Window()->GetSlot(code)->GetItem()->GetTypeId(), worn[code]);
    }

    // 0x23: twelve records, five (bag index, record), the owned counts.
    Wire owned;
    owned.U8(0x23);
    for (int code = 0; code < 12; ++code) {
        if (code == 1)
            owned.U16(Sword).U8(0);  // a sword where the helmet was
        else if (code == 11)
            owned.U16(Shield).U8(0);
        else
            owned.U16(0);
    }
    for (int bag : {4, 2, 0, 3, 1}) {
        owned.U8(bag);
        if (bag == 3)
            owned.U16(Quiver).U8(0);
        else
            owned.U16(0);
    }
    owned.U16(1).U16(Rope).U32(7);
    QVERIFY(WorldWire::Deliver(connection, {owned.Bytes() + WorldWire::Probe(77)}));
    QCOMPARE(int(m_f->state->worldLightLevel), 77);  // read to its end
    Window()->Refresh(0);
    for (int code = 0; code < dlg_inventory::kSlots; ++code) {
        const quint32 expected = code == 1 ? quint32(Sword) : code == 11 ? quint32(Shield) : code == 15 ? quint32(Quiver) : 0u;
        const std::shared_ptr<Item> &item = Window()->GetSlot(code)->GetItem();
        QCOMPARE(item ? item->GetTypeId() : 0u, expected);
    }
}

void tst_EquipmentWindow::anOpenBagsWindowFollowsItsSlot_data()
{
    // The worn container (the quiver or bag 1) holds a sword in its first
    // cell, its window open; then the server changes the slot and does not
    // close the window.
    QTest::addColumn<int>("location");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("the bag taken off") << 1 << Wire().U8(0x74).U8(12).U8(0).Bytes();
    QTest::newRow("another bag put in its slot") << 1 << Wire().U8(0x73).U8(12).U8(0).U16(Bag).U8(0).Bytes();
    QTest::newRow("the quiver taken off") << 0 << Wire().U8(0x74).U8(2).U8(0).Bytes();
}

// The window's cells show what the slot holds now, not the sword the
// player could no longer take out.
void tst_EquipmentWindow::anOpenBagsWindowFollowsItsSlot()
{
    QFETCH(int, location);
    QFETCH(QByteArray, message);
    // The frames run while the main window is shown, as in the game.
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    const QByteArray wear = location == 0 ? Wire().U8(0x73).U8(2).U8(0).U16(Quiver).U8(0).Bytes()
                                          : Wire().U8(0x73).U8(12).U8(0).U16(Bag).U8(0).Bytes();
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {wear, Wire().U8(0x80).U8(location).U8(1).U8(1).U16(Sword).U8(0).Bytes()}));
    dlg_container *window = m_f->windows->containerWindows[size_t(location)];
    QVERIFY(window->isVisible());
    window->move(400, 50);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    m_f->window->UpdateFrame(16000);
    ItemWindowFixture::Settle();
    QPointer<containerItemWidget> shown = window->GetCells()[0];
    QVERIFY(shown->GetItem());
    const int paints = shown->GetPaintCount();

    QVERIFY(WorldWire::Deliver(connection, {message}));
    m_f->window->UpdateFrame(16000);
    ItemWindowFixture::Settle();
    // Another bag is shown with cells of its own.
    containerItemWidget *cell = window->GetCells()[0];
    QVERIFY(!cell->GetItem());
    if (cell == shown)
        QCOMPARE(cell->GetPaintCount(), paints + 1);
    else
        QVERIFY(cell->GetPaintCount() > 0);
    // A press on the cell now takes nothing.
    QTest::mousePress(cell, Qt::LeftButton);
    QCOMPARE(m_f->window->itemDragState, 0);
}

void tst_EquipmentWindow::anotherKindOfBagInTheSlotShowsItself_data()
{
    // The worn container's window is open, a sword in its first cell; the
    // server puts a container of another kind in the slot and does not
    // close the window. Its title, its cells and its height then.
    QTest::addColumn<int>("location");
    QTest::addColumn<quint32>("worn");
    QTest::addColumn<quint32>("put");
    QTest::addColumn<QString>("title");
    QTest::addColumn<int>("cells");
    QTest::newRow("a quiver in bag slot 1") << 1 << quint32(Bag) << quint32(Quiver) << "[1] quiver" << 5;
    QTest::newRow("a bag in the quiver slot") << 0 << quint32(Quiver) << quint32(Bag) << "bag" << 10;
}

void tst_EquipmentWindow::anotherKindOfBagInTheSlotShowsItself()
{
    QFETCH(int, location);
    QFETCH(quint32, worn);
    QFETCH(quint32, put);
    QFETCH(QString, title);
    QFETCH(int, cells);
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    const auto wear = [location](quint32 type) {
        return location == 0 ? Wire().U8(0x73).U8(2).U8(0).U16(quint16(type)).U8(0).Bytes()
                             : Wire().U8(0x73).U8(12).U8(0).U16(quint16(type)).U8(0).Bytes();
    };
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {wear(worn), Wire().U8(0x80).U8(location).U8(1).U8(1).U16(Sword).U8(0).Bytes()}));
    dlg_container *window = m_f->windows->containerWindows[size_t(location)];
    QVERIFY(window->isVisible());
    window->move(400, 50);
    m_f->window->UpdateFrame(16000);
    ItemWindowFixture::Settle();

    QVERIFY(WorldWire::Deliver(connection, {wear(put)}));
    m_f->window->UpdateFrame(16000);
    ItemWindowFixture::Settle();
    QCOMPARE(window->GetTitleLabel()->text(), title);
    QCOMPARE(int(window->GetCells().size()), cells);
    QCOMPARE(window->height(), ((cells - 1) / 5 + 2) * 36);
    QVERIFY(!window->GetCells()[0]->GetItem());
}

// Bag 1's window minimised with its button; a quiver put in the slot
// keeps it minimised, and opened out it has the quiver's one row.
void tst_EquipmentWindow::aMinimisedBagWindowStaysSoForAnotherBag()
{
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x73).U8(12).U8(0).U16(Bag).U8(0).Bytes(),
                                            Wire().U8(0x80).U8(1).U8(1).U8(1).U16(Sword).U8(0).Bytes()}));
    dlg_container *window = m_f->windows->containerWindows[1];
    QVERIFY(window->isVisible());
    window->move(400, 50);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto *minimize = window->findChild<QPushButton *>(QStringLiteral("pb_minimize"));
    QVERIFY(minimize);
    QTest::mouseClick(minimize, Qt::LeftButton);
    const int minimised = window->height();
    QVERIFY(minimised < 72);

    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x73).U8(12).U8(0).U16(Quiver).U8(0).Bytes()}));
    m_f->window->UpdateFrame(16000);
    ItemWindowFixture::Settle();
    QCOMPARE(window->GetTitleLabel()->text(), QStringLiteral("[1] quiver"));
    QCOMPARE(window->height(), minimised);
    QTest::mouseClick(minimize, Qt::LeftButton);
    QCOMPARE(window->height(), 72);
    QCOMPARE(int(window->GetCells().size()), 5);
}

QTEST_MAIN(tst_EquipmentWindow)
#include "tst_equipmentwindow.moc"
