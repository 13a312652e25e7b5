// The loot window on the sample data: a row per filled slot, the title and
// the corpse's picture, taking one or all (the list keeping its place as
// the server answers) and the server's messages shown, closing, drops
// refused, and a row dragged out, or its amount chooser, going with the
// loot.
#include "ItemWindowFixture.h"

#include "data/ItemType.h"
#include "data/SpriteStore.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QLabel>
#include <QPointer>
#include <QTableWidget>
#include <QWheelEvent>
#include <QPushButton>
#include <QWindow>

using namespace SampleData;

namespace {


// A 2 x 2 type whose dead frame has sprite in the given cells (column, row),
// with the frame and images it views.
struct Corpse2x2
{
    Corpse2x2(const QList<QPoint> &cells, quint32 sprite)
    {
        type.typeCode = 'T';
        type.rows = 2;
        type.columns = 2;
        for (int r = 1; r <= 2; ++r) {
            for (int c = 1; c <= 2; ++c) {
                ItemImage &image = images[(r - 1) * 2 + (c - 1)];
                image.row = quint8(r);
                image.column = quint8(c);
                image.spriteId = cells.contains(QPoint(c, r)) ? sprite : 0;
            }
        }
        frame.state = 'D';
        frame.images = Span<ItemImage>(images, 4);
        type.SetFrames(Span<ItemFrame>(&frame, 1));
    }
    ItemImage images[4];
    ItemFrame frame;
    ItemType type;
};

// The row's name as painted: white when lit, grey (180) otherwise.
bool NameIsWhite(QWidget *row)
{
    const QImage image = row->grab().toImage();
    for (int y = 0; y < 36; ++y)
        for (int x = 43; x < std::min(image.width(), 203); ++x)
            if (qGray(image.pixel(x, y)) > 240)
                return true;
    return false;
}

} // namespace

class tst_LootWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup() { m_f.reset(); }
    void aRowPerFilledSlotAndDoubleClickTakesOne();
    void takingFromFarDownKeepsTheListWhereItWas();
    void theServersMessagesShowWhatTheLootHolds();
    void theRowUnderThePointerIsLitAfterARebuild();
    void titleFallsBackToLoot();
    void pictureIsTheSmallestSquareFromTheBottomRight_data();
    void pictureIsTheSmallestSquareFromTheBottomRight();
    void takeAllAndCloseHideTheWindow_data();
    void takeAllAndCloseHideTheWindow();
    void rowsAreDraggedOutAndDropsRefused();
    void aRowDraggedOntoTheEquipment_data();
    void aRowDraggedOntoTheEquipment();
    void controlDragOfARowMovesTheChosenAmount();
    void theLootsEndTakesItsAmountChooser_data();
    void theLootsEndTakesItsAmountChooser();
    void aRowInFlightGoesWithItsCorpse_data();
    void aRowInFlightGoesWithItsCorpse();

private:
    dlg_corpse *Window() const { return m_f->windows->corpseWindow; }
    void ShowLoot(const std::shared_ptr<Container> &loot);

    std::unique_ptr<ItemWindowFixture> m_f;
};

void tst_LootWindow::init()
{
    m_f = std::make_unique<ItemWindowFixture>();
    QVERIFY(m_f->loaded);
}

void tst_LootWindow::ShowLoot(const std::shared_ptr<Container> &loot)
{
    m_f->state->lootContainer = loot;
    m_f->windows->ShowCorpse(true);
    Window()->move(400, 50);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
}

void tst_LootWindow::aRowPerFilledSlotAndDoubleClickTakesOne()
{
    const auto loot = ItemWindowFixture::NewContainer(Corpse, 30);
    loot->SetItem(CreateItem(GoldCoins, 12), 0);
    loot->SetItem(CreateItem(Sword, 1), 1);
    loot->SetItem(CreateItem(HealthPotion, 2), 4);
    ShowLoot(loot);
    const std::vector<corpseItemWidget *> &rows = Window()->GetRows();
    QCOMPARE(int(rows.size()), 3);
    QCOMPARE(rows[2]->GetLootSlot(), uint8_t(4));
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        QTest::mouseDClick(rows[2], Qt::LeftButton);
        QTest::mouseDClick(rows[0], Qt::RightButton);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{"94 04"});
    // A row keeps its item after the loot is gone, until the next rebuild.
    m_f->state->lootContainer.reset();
    QVERIFY(rows[0]->GetItem());
}

// Far down a long loot, the player takes the rows one by one at the same
// place: after each answer of the server the list stays where it was, so
// the next double-click takes the row that moved under the pointer. Another
// corpse starts at its top.
void tst_LootWindow::takingFromFarDownKeepsTheListWhereItWas()
{
    const auto loot = ItemWindowFixture::NewContainer(Corpse, 30);
    for (quint8 slot = 0; slot < 20; ++slot)
        loot->SetItem(CreateItem(slot % 2 ? Sword : GoldCoins, 3), slot);
    ShowLoot(loot);
    QWidget *list = Window()->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    QVERIFY(list);
    QAbstractScrollArea *area = qobject_cast<QAbstractScrollArea *>(list);
    QWidget *viewport = area->viewport();
    const QPoint inside = viewport->rect().center();
    for (int i = 0; i < 10; ++i) {
        QWheelEvent wheel(QPointF(inside), QPointF(viewport->mapToGlobal(inside)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(viewport, &wheel);
    }
    // The last row shown, with the list scrolled to its end.
    const QPoint last = viewport->mapToGlobal(QPoint(60, viewport->height() - 10));
    const auto doubleClickAt = [&](const QPoint &global) {
        auto *row = qobject_cast<corpseItemWidget *>(QApplication::widgetAt(global));
        if (!row)
            return QStringList{QStringLiteral("no row")};
        return ItemWindowFixture::Hex(
            ItemWindowFixture::Sent([&] { QTest::mouseDClick(row, Qt::LeftButton, {}, row->mapFromGlobal(global)); }));
    };
    QCOMPARE(doubleClickAt(last), QStringList{"94 13"});
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x83).U8(7).U8(19).Bytes()}));
    QCOMPARE(doubleClickAt(last), QStringList{"94 12"});
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x83).U8(7).U8(18).Bytes()}));
    QCOMPARE(doubleClickAt(last), QStringList{"94 11"});
    // Another corpse opened shows its first rows.
    Wire another;
    another.U8(0x85).U32(Corpse).U8(1).U8(20);
    for (int i = 0; i < 20; ++i)
        another.U16(GoldCoins).U8(quint8(i + 1)).U8(0);
    QVERIFY(WorldWire::Deliver(connection, {another.Bytes()}));
    QCOMPARE(doubleClickAt(viewport->mapToGlobal(QPoint(60, 10))), QStringList{"94 00"});
}

// The loot's messages as the server sends them, through the receive pump:
// each row shows the item the server put in its slot, in slot order; the
// server closing location 7 hides the window and keeps the loot, which it
// may send anew; closing the loot drops it.
void tst_LootWindow::theServersMessagesShowWhatTheLootHolds()
{
    GameConnection connection;
    const auto rows = [this] {
        QStringList shown;
        for (const corpseItemWidget *row : Window()->GetRows())
            shown << QStringLiteral("%1:%2x%3").arg(row->GetLootSlot()).arg(row->GetItem()->GetTypeId())
                         .arg(row->GetItem()->GetCount());
        return shown.join(' ');
    };
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x85).U32(Corpse).U8(1).U8(3).U16(GoldCoins).U8(12).U8(0)
                                                .U16(0).U16(Sword).U8(0).Bytes()}));
    QVERIFY(Window()->isVisible());
    QCOMPARE(rows(), QStringLiteral("0:120x12 2:140x1"));
    QCOMPARE(Window()->GetTitleLabel()->text(), QStringLiteral("rat carcass"));
    // Some coins taken, a potion put in slot 5, the sword taken.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x82).U8(7).U8(0).U16(GoldCoins).U8(7).U8(0).Bytes(),
                                            Wire().U8(0x82).U8(7).U8(5).U16(HealthPotion).U8(3).U8(0).Bytes(),
                                            Wire().U8(0x83).U8(7).U8(2).Bytes()}));
    QCOMPARE(rows(), QStringLiteral("0:120x7 5:121x3"));
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x81).U8(7).Bytes()}));
    QVERIFY(!Window()->isVisible());
    QVERIFY(m_f->state->lootContainer);
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x80).U8(7).U8(1).U8(2).U16(0).U16(Shield).U8(0).Bytes()}));
    QVERIFY(Window()->isVisible());
    QCOMPARE(rows(), QStringLiteral("1:141x1"));
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x87).Bytes()}));
    QVERIFY(!Window()->isVisible());
    QVERIFY(!m_f->state->lootContainer);
    // A cell of no loot changes nothing.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x82).U8(7).U8(0).U16(Sword).U8(0).Bytes()}));
    QVERIFY(!Window()->isVisible());
    QCOMPARE(rows(), QStringLiteral("1:141x1"));
}

// The row taken goes, the next moves up under the pointer: only that one is lit.
void tst_LootWindow::theRowUnderThePointerIsLitAfterARebuild()
{
    auto loot = ItemWindowFixture::NewContainer(Corpse, 30);
    loot->SetItem(CreateItem(GoldCoins, 12), 0);
    loot->SetItem(CreateItem(HealthPotion, 2), 1);
    loot->SetItem(CreateItem(Sword, 1), 2);
    ShowLoot(loot);
    corpseItemWidget *first = Window()->GetRows().front();
    QTest::mouseMove(first, first->rect().center());
    QTRY_VERIFY(NameIsWhite(first));

    loot = ItemWindowFixture::NewContainer(Corpse, 30);
    loot->SetItem(CreateItem(HealthPotion, 2), 1);
    loot->SetItem(CreateItem(Sword, 1), 2);
    ShowLoot(loot);
    const std::vector<corpseItemWidget *> &rows = Window()->GetRows();
    QCOMPARE(int(rows.size()), 2);
    QTRY_VERIFY(NameIsWhite(rows[0]));
    QVERIFY(!NameIsWhite(rows[1]));
}

void tst_LootWindow::titleFallsBackToLoot()
{
    ShowLoot(ItemWindowFixture::NewContainer(Corpse, 30));
    QCOMPARE(Window()->GetTitleLabel()->text(), QStringLiteral("rat carcass"));
    ItemType nameless;
    nameless.typeCode = 'T';
    ShowLoot(std::make_shared<Container>(&nameless, 30));
    QCOMPARE(Window()->GetTitleLabel()->text(), QStringLiteral("Loot"));
    // Without a loot container the list empties and the title stays.
    m_f->state->lootContainer.reset();
    Window()->Rebuild();
    QVERIFY(Window()->GetRows().empty());
    QCOMPARE(Window()->GetTitleLabel()->text(), QStringLiteral("Loot"));
}

void tst_LootWindow::pictureIsTheSmallestSquareFromTheBottomRight_data()
{
    QTest::addColumn<QList<QPoint>>("cells");  // (column, row) with a sprite
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("spriteAt");      // where the sprite of the first cell lies
    QTest::newRow("only the bottom-right cell") << QList<QPoint>{{2, 2}} << 64 << QPoint(0, 0);
    QTest::newRow("the top-left cell widens it to all") << QList<QPoint>{{1, 1}, {2, 2}} << 128 << QPoint(0, 0);
    QTest::newRow("the bottom row") << QList<QPoint>{{1, 2}, {2, 2}} << 128 << QPoint(0, 64);
}

void tst_LootWindow::pictureIsTheSmallestSquareFromTheBottomRight()
{
    QFETCH(QList<QPoint>, cells);
    QFETCH(int, size);
    QFETCH(QPoint, spriteAt);
    // Sprite 1 of the sample set is plain grass.
    const Corpse2x2 corpse(cells, 1);
    const QImage picture = ComposeCorpsePicture(corpse.type);
    QCOMPARE(picture.size(), QSize(size, size));
    const QImage grass = SpriteStore::Instance().GetPixmap(1)->toImage();
    QCOMPARE(picture.pixel(spriteAt + QPoint(32, 32)), grass.pixel(32, 32));
    if (size == 128 && spriteAt.y() == 64)
        QCOMPARE(qAlpha(picture.pixel(32, 32)), 0);
}

void tst_LootWindow::takeAllAndCloseHideTheWindow_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QStringList>("sent");
    QTest::newRow("take all") << "pb_take_all" << QStringList{"93"};
    QTest::newRow("close") << "pb_close" << QStringList{"81 07"};
    QTest::newRow("Escape") << "" << QStringList{"81 07"};
    // What the desktop sends for Alt+F4 or its own close.
    QTest::newRow("closed by the system") << "system" << QStringList{"81 07"};
}

void tst_LootWindow::takeAllAndCloseHideTheWindow()
{
    QFETCH(QString, how);
    QFETCH(QStringList, sent);
    const auto loot = ItemWindowFixture::NewContainer(Corpse, 30);
    loot->SetItem(CreateItem(GoldCoins, 12), 0);
    ShowLoot(loot);
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        if (how.isEmpty()) {
            // As the system sends it: to the window first.
            QTest::keyPress(Window()->windowHandle(), Qt::Key_Escape);
            if (QWindow *now = QGuiApplication::focusWindow())
                QTest::keyRelease(now, Qt::Key_Escape);
        } else if (how == QLatin1String("system")) {
            Window()->windowHandle()->close();
        } else {
            QTest::mouseClick(Window()->findChild<QPushButton *>(how), Qt::LeftButton);
        }
        // The main loop's next passes, which act on the keys pressed: an
        // Escape the window took stops nothing in the game.
        m_f->window->PollHeldKeys();
        m_f->window->PollHeldKeys();
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    // Hidden at once, whatever the server answers; the loot stays.
    QVERIFY(!Window()->isVisible());
    QVERIFY(m_f->state->lootContainer);
}

void tst_LootWindow::rowsAreDraggedOutAndDropsRefused()
{
    const auto loot = ItemWindowFixture::NewContainer(Corpse, 30);
    loot->SetItem(CreateItem(GoldCoins, 12), 3);
    ShowLoot(loot);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Sword, 1), 0);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(50, 50));
    QVERIFY(bagWindow);
    corpseItemWidget *row = Window()->GetRows()[0];
    QWidget *cell = bagWindow->GetCells()[5];
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        SystemDrag::Drag(row, cell);
        // A bag's sword dropped onto the loot goes nowhere.
        SystemDrag::Drag(bagWindow->GetCells()[0], row);
    });
    // 0x7a: type, count, loot slot, location, slot.
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{"7a 78 00 00 00 0c 03 01 05"});
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_LootWindow::aRowDraggedOntoTheEquipment_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QStringList>("sent");
    // 0x7b: type, count, loot slot, target slot code, target bag index.
    QTest::newRow("the weapon slot") << 9 << 0 << QStringList{"7b 78 00 00 00 0c 03 09 00"};
    QTest::newRow("bag slot 5") << 16 << 0 << QStringList{"7b 78 00 00 00 0c 03 0c 04"};
    QTest::newRow("shift takes one") << 9 << 0x10 << QStringList{"7b 78 00 00 00 01 03 09 00"};
}

void tst_LootWindow::aRowDraggedOntoTheEquipment()
{
    QFETCH(int, code);
    QFETCH(int, modifier);
    QFETCH(QStringList, sent);
    const auto loot = ItemWindowFixture::NewContainer(Corpse, 30);
    loot->SetItem(CreateItem(GoldCoins, 12), 3);
    ShowLoot(loot);
    m_f->windows->ShowInventory(true);
    dlg_inventory *equipment = m_f->windows->inventoryWindow;
    equipment->move(400, 300);
    QVERIFY(QTest::qWaitForWindowExposed(equipment));
    equipment->Refresh(0);
    if (modifier)
        HeldKeys::Instance().Press(modifier);
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        SystemDrag::Drag(Window()->GetRows()[0], equipment->GetSlot(code),
                         modifier ? Qt::ShiftModifier : Qt::NoModifier);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!m_f->state->dragInProgress);
    QCOMPARE(m_f->state->GetCursorMode(), uint8_t(1));
}

void tst_LootWindow::controlDragOfARowMovesTheChosenAmount()
{
    const auto loot = ItemWindowFixture::NewContainer(Corpse, 30);
    loot->SetItem(CreateItem(GoldCoins, 12), 3);
    ShowLoot(loot);
    dlg_container *bagWindow = m_f->ShowBag(ItemWindowFixture::NewContainer(Bag, 8), QPoint(50, 50));
    QVERIFY(bagWindow);
    HeldKeys::Instance().Press(0x11);
    const QList<QByteArray> dropped = ItemWindowFixture::Sent(
        [&] { SystemDrag::Drag(Window()->GetRows()[0], bagWindow->GetCells()[5], Qt::ControlModifier); });
    QCOMPARE(ItemWindowFixture::Hex(dropped), QStringList());
    HeldKeys::Instance().Clear();
    dlg_move_items *chooser = m_f->windows->moveItemsWindow;
    QVERIFY(chooser);
    QWidget *bar = chooser->findChild<QWidget *>(QStringLiteral("horizontalScrollBar"));
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        QTest::keyClick(bar, Qt::Key_9);
        QTest::keyClick(bar, Qt::Key_Return);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{"7a 78 00 00 00 09 03 01 05"});
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_LootWindow::theLootsEndTakesItsAmountChooser_data()
{
    // Coins Control-dragged from the corpse onto the bag, the chooser asking
    // how many, when the loot closes.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("button");
    QTest::addColumn<bool>("shown");
    QTest::newRow("the server closes the loot (0x87)") << Wire().U8(0x87).Bytes() << QString() << false;
    QTest::newRow("the server closes location 7 (0x81)") << Wire().U8(0x81).U8(7).Bytes() << QString() << false;
    QTest::newRow("the player's close button") << QByteArray() << "pb_close" << false;
    QTest::newRow("the player's take all") << QByteArray() << "pb_take_all" << false;
    // Its slot 1 holds a sword there.
    QTest::newRow("another corpse opened (0x85)")
        << Wire().U8(0x85).U32(Corpse).U8(1).U8(2).U16(GoldCoins).U8(3).U8(0).U16(Sword).U8(0).Bytes() << QString()
        << true;
}

void tst_LootWindow::theLootsEndTakesItsAmountChooser()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, button);
    QFETCH(bool, shown);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x85).U32(Corpse).U8(1).U8(2).U16(Sword).U8(0)
                                                .U16(GoldCoins).U8(12).U8(0).Bytes()}));
    Window()->move(400, 50);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    dlg_container *bagWindow = m_f->ShowBag(ItemWindowFixture::NewContainer(Bag, 8), QPoint(50, 50));
    QVERIFY(bagWindow);
    HeldKeys::Instance().Press(0x11);
    const QList<QByteArray> dropped = ItemWindowFixture::Sent(
        [&] { SystemDrag::Drag(Window()->GetRows()[1], bagWindow->GetCells()[5], Qt::ControlModifier); });
    HeldKeys::Instance().Clear();
    QCOMPARE(ItemWindowFixture::Hex(dropped), QStringList());
    QVERIFY(m_f->windows->moveItemsWindow && m_f->windows->moveItemsWindow->isVisible());

    if (!message.isEmpty())
        QVERIFY(WorldWire::Deliver(connection, {message}));
    else
        QTest::mouseClick(Window()->findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(Window()->isVisible(), shown);
    // The amount asked for would take coins from a corpse no longer open,
    // or from the slot of another.
    QVERIFY(!m_f->windows->moveItemsWindow);
    QVERIFY(!m_f->state->dragAwaitsAnswer);
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_LootWindow::aRowInFlightGoesWithItsCorpse_data()
{
    // The shield of slot 2 held by the mouse over the bag while the server
    // changes the loot; the button is then let go on the bag's cell.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("sent");
    // 0x7a: type, count, loot slot, bag 1, slot 5.
    QTest::newRow("another slot of the corpse taken (0x83)")
        << Wire().U8(0x83).U8(7).U8(0).Bytes() << QStringList{"7a 8d 00 00 00 01 02 01 05"};
    // Its slot 2 holds coins.
    QTest::newRow("another corpse opened (0x85)")
        << Wire().U8(0x85).U32(Corpse).U8(1).U8(3).U16(Sword).U8(0).U16(Sword).U8(0).U16(GoldCoins).U8(4).U8(0).Bytes()
        << QStringList();
}

void tst_LootWindow::aRowInFlightGoesWithItsCorpse()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, sent);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x85).U32(Corpse).U8(1).U8(3).U16(Sword).U8(0)
                                                .U16(GoldCoins).U8(12).U8(0).U16(Shield).U8(0).Bytes()}));
    Window()->move(400, 50);
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    dlg_container *bagWindow = m_f->ShowBag(ItemWindowFixture::NewContainer(Bag, 8), QPoint(50, 50));
    QVERIFY(bagWindow);
    QPointer<QWidget> row = Window()->GetRows()[2];
    const QPoint start = row->rect().center();
    QTest::mousePress(row, Qt::LeftButton, {}, start);
    QMouseEvent moved(QEvent::MouseMove, start + QPoint(3, 3), row->mapToGlobal(start + QPoint(3, 3)), Qt::NoButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(row, &moved);
    QVERIFY(m_f->state->dragInProgress);
    QVERIFY(WorldWire::Deliver(connection, {message}));
    QWidget *onto = bagWindow->GetCells()[5];
    // The pressed row keeps the mouse; when the rebuild has deleted it, the
    // window does.
    QWidget *pressed = row ? row.data() : static_cast<QWidget *>(Window());
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        QTest::mouseRelease(pressed, Qt::LeftButton, {}, pressed->mapFromGlobal(onto->mapToGlobal(onto->rect().center())));
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!m_f->state->dragInProgress);
}

QTEST_MAIN(tst_LootWindow)
#include "tst_lootwindow.moc"
