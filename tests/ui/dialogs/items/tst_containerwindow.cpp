// The container window and its cells on the sample data: the grid follows
// the container, the title names the bag, minimising and opacity, and the
// cells' mouse actions with the requests they send, read back over
// loopback; the frame tick repaints only cells whose animation advanced.
#include "ItemWindowFixture.h"

#include "core/PlayerSession.h"
#include "net/EquipmentWindows.h"
#include "ui/dialogs/equipment/dlg_equip_improve.h"
#include "data/ItemType.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QWindow>

using namespace SampleData;

// Drives container windows through a fixture built anew for each run. The tests put containers
// into the game state or deliver server messages, act on the cells with synthetic mouse and help
// events, and then compare three things: the widgets, the shared drag and cursor state, and the
// bytes sent. Locations are numbered as on the wire: 0 is the quiver, 1 and up are bag windows, 6
// is the container on the map. The _data functions give the rows for the tests of the same name.
class tst_ContainerWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void heightFollowsTheRows_data();
    void heightFollowsTheRows();
    void titleNamesTheBag_data();
    void titleNamesTheBag();
    void minimisingKeepsOnlyTheTitle();
    void reopenedMinimisedStaysMinimisedWithItsNewHeight();
    void closeButtonNamesTheContainer_data();
    void closeButtonNamesTheContainer();
    void opacityRepaintsOnlyWhenItChanges();
    void dragsBetweenCellsSendOneMove_data();
    void dragsBetweenCellsSendOneMove();
    void dropNoCellTookIsCancelled();
    void doubleClickEquipsEquipment_data();
    void doubleClickEquipsEquipment();
    void rightPressUsesOrArmsTheTarget();
    void theItemMenuClosesWhenTheServerTakesItsItem_data();
    void theItemMenuClosesWhenTheServerTakesItsItem();
    void frameTickRepaintsOnlyAdvancedAnimations();
    void tooltipArmsTheGameTooltipOnlyOverAnItem();
    void theTooltipFollowsWhatTheServerPutsInItsCell_data();
    void theTooltipFollowsWhatTheServerPutsInItsCell();
    void anItemAlsoBeingImprovedLosesTimeOnceAFrame();
    void aLockSentByTheServerShowsOnTheCell_data();
    void aLockSentByTheServerShowsOnTheCell();
    void aClosedContainerTakesItsAmountChooser_data();
    void aClosedContainerTakesItsAmountChooser();
    void anItemInFlightGoesWithItsBag_data();
    void anItemInFlightGoesWithItsBag();

private:
    // Serves the quiver (0) and the bags. Location 6 is not looked up here; the tests take the map
    // container from tileContainerWindow instead.
    dlg_container *Window(int location) const { return m_f->windows->containerWindows[size_t(location)]; }
    void Open(int location, const std::shared_ptr<Container> &container);

    // Built by init() and destroyed by cleanup() around every run of a test function, so each data
    // row starts with its own state and windows.
    std::unique_ptr<ItemWindowFixture> m_f;
};

void tst_ContainerWindow::init()
{
    // When the sample data did not load, the failed check in init() makes Qt Test skip the test
    // function, so no test runs against half a fixture.
    m_f = std::make_unique<ItemWindowFixture>();
    QVERIFY(m_f->loaded);
}

// Runs after each row, even a failed one. Resetting here destroys the old fixture before init()
// builds the next; assigning over it in init() would build the new one while the old still lived.
void tst_ContainerWindow::cleanup() { m_f.reset(); }

void tst_ContainerWindow::Open(int location, const std::shared_ptr<Container> &container)
{
    // ShowContainer is told the location alone, so the container must already lie in its equipment
    // slot. The quiver's slot is 2 and the bags follow from 12: location 1 gives 12, location 3
    // gives 14.
    m_f->state->equipment[size_t(location == 0 ? 2 : 11 + location)] = container;
    m_f->windows->ShowContainer(uint8_t(location), true);
    // Windows are 206 pixels wide and stand 210 apart: bag 1 starts at x 310 and ends before bag 2
    // at 520. Overlapping windows would let a drop land on the wrong cell.
    Window(location)->move(100 + 210 * location, 50);
    // A failed wait is recorded as a failure but returns from this helper only; the calling test
    // runs on.
    QVERIFY(QTest::qWaitForWindowExposed(Window(location)));
}

void tst_ContainerWindow::heightFollowsTheRows_data()
{
    QTest::addColumn<int>("capacity");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("height");
    // Five cells make a row, and a started row counts as whole: 8 slots need 2 rows. The height is
    // 36 for the frame around the table plus 36 a row, so 20 slots give 36 + 4 * 36 = 180.
    QTest::newRow("20 slots") << 20 << 4 << 180;
    QTest::newRow("8 slots") << 8 << 2 << 108;
    QTest::newRow("5 slots") << 5 << 1 << 72;
    // Without any row the formula would give 36, but the window never goes below the height of one
    // row, 72.
    QTest::newRow("no slot") << 0 << 0 << 72;
}

void tst_ContainerWindow::heightFollowsTheRows()
{
    QFETCH(int, capacity);
    QFETCH(int, rows);
    QFETCH(int, height);
    Open(1, ItemWindowFixture::NewContainer(Bag, quint8(capacity)));
    dlg_container *w = Window(1);
    QCOMPARE(w->GetTable()->rowCount(), rows);
    QCOMPARE(int(w->GetCells().size()), capacity);
    QCOMPARE(w->height(), height);
    // The maximum equals the full height, so the window cannot be stretched past its last row,
    // while the minimum of one row still lets the player shrink it.
    QCOMPARE(w->maximumHeight(), height);
    QCOMPARE(w->minimumHeight(), 72);
    QCOMPARE(w->width(), 206);
    // The table shows every row without scrolling.
    QVERIFY(w->GetTable()->viewport()->height() >= rows * 36);
}

void tst_ContainerWindow::titleNamesTheBag_data()
{
    QTest::addColumn<int>("location");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QString>("title");
    // The number in brackets is the location, which is one more than the bag index: index 2 is
    // shown as 3.
    QTest::newRow("bag window of bag index 2") << 3 << quint32(Bag) << "[3] bag";
    QTest::newRow("the quiver's shows the name alone") << 0 << quint32(Quiver) << "quiver";
    QTest::newRow("the tile container's shows the name alone") << 6 << quint32(Bag) << "bag";
    // Type 0 stands for a type made by the test itself, since the sample data is not asked for one
    // without a name. The title then falls back to a fixed word.
    QTest::newRow("a type without a name") << 6 << quint32(0) << "Container";
}

void tst_ContainerWindow::titleNamesTheBag()
{
    QFETCH(int, location);
    QFETCH(quint32, type);
    QFETCH(QString, title);
    // Only the type code is set, so both the name and the picture are lacking; the test expects
    // the fallback title and an empty icon label for this row.
    ItemType nameless;
    nameless.typeCode = 'C';
    const auto container = type ? ItemWindowFixture::NewContainer(type, 5) : std::make_shared<Container>(&nameless, 5);
    dlg_container *w = nullptr;
    // The map container has a state member, a show call and a window of its own, so it cannot go
    // through Open(), which fills an equipment slot.
    if (location == 6) {
        m_f->state->tileContainer = container;
        m_f->windows->ShowTileContainer(true);
        w = m_f->windows->tileContainerWindow;
    } else {
        Open(location, container);
        w = Window(location);
    }
    QCOMPARE(w->GetTitleLabel()->text(), title);
    // The picture is the container's own, unless it is a corpse.
    QCOMPARE(!w->GetIconLabel()->pixmap(Qt::ReturnByValue).isNull(), type != 0);
}

void tst_ContainerWindow::minimisingKeepsOnlyTheTitle()
{
    // Twenty slots give the 180 pixels that the second click has to bring back.
    Open(1, ItemWindowFixture::NewContainer(Bag, 20));
    dlg_container *w = Window(1);
    auto *minimize = w->findChild<QPushButton *>(QStringLiteral("pb_minimize"));
    auto *resize = w->findChild<QPushButton *>(QStringLiteral("pb_height"));
    QTest::mouseClick(minimize, Qt::LeftButton);
    // 28 is the title bar alone. It lies below the usual minimum of 72, so the minimum has to give
    // way while the window is minimised.
    QCOMPARE(w->height(), 28);
    QVERIFY(!w->GetTable()->isVisible());
    // With the table hidden there is no height to choose, so the height button is off until the
    // window is restored.
    QVERIFY(!resize->isEnabled());
    QTest::mouseClick(minimize, Qt::LeftButton);
    QCOMPARE(w->height(), 180);
    // The minimum must be put back as well, or the restored window could be shrunk to less than
    // one row.
    QCOMPARE(w->minimumHeight(), 72);
    QVERIFY(w->GetTable()->isVisible());
    QVERIFY(resize->isEnabled());
    QCOMPARE(w->width(), 206);
}

void tst_ContainerWindow::reopenedMinimisedStaysMinimisedWithItsNewHeight()
{
    Open(1, ItemWindowFixture::NewContainer(Bag, 20));
    dlg_container *w = Window(1);
    auto *minimize = w->findChild<QPushButton *>(QStringLiteral("pb_minimize"));
    QTest::mouseClick(minimize, Qt::LeftButton);
    // Closing while minimised must leave the minimised state standing for the next container shown
    // at this location.
    QTest::mouseClick(w->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    // Another bag of two rows opened in the same window.
    Open(1, ItemWindowFixture::NewContainer(Bag, 10));
    // The new container sets a new full height, but it must not unfold the window: the height
    // stays at the title bar's 28.
    QCOMPARE(w->height(), 28);
    QVERIFY(!w->GetTable()->isVisible());
    // The button's checked state has to agree with the window, or the next click would minimise
    // again instead of restoring.
    QVERIFY(minimize->isChecked());
    QTest::mouseClick(minimize, Qt::LeftButton);
    // Ten slots make 2 rows, 36 + 2 * 36 = 108. A height remembered from the first bag would give
    // 180 here.
    QCOMPARE(w->height(), 108);
    QVERIFY(w->GetTable()->isVisible());
}

void tst_ContainerWindow::closeButtonNamesTheContainer_data()
{
    QTest::addColumn<int>("location");
    // Chooses the way of closing: false clicks the window's own button, true closes the native
    // window behind the widget.
    QTest::addColumn<bool>("bySystem");
    QTest::addColumn<QStringList>("sent");
    // 0x81: the container's location.
    QTest::newRow("the quiver") << 0 << false << QStringList{"81 00"};
    QTest::newRow("bag 3") << 3 << false << QStringList{"81 03"};
    QTest::newRow("bag 5") << 5 << false << QStringList{"81 05"};
    QTest::newRow("a container on the map") << 6 << false << QStringList{"81 06"};
    // What the desktop sends for Alt+F4 or its own close.
    QTest::newRow("bag 3 closed by the system") << 3 << true << QStringList{"81 03"};
    QTest::newRow("map container closed by the system") << 6 << true << QStringList{"81 06"};
}

void tst_ContainerWindow::closeButtonNamesTheContainer()
{
    QFETCH(int, location);
    QFETCH(bool, bySystem);
    QFETCH(QStringList, sent);
    const auto container = ItemWindowFixture::NewContainer(location == 0 ? Quiver : Bag, 5);
    dlg_container *w = nullptr;
    if (location == 6) {
        m_f->state->tileContainer = container;
        m_f->windows->ShowTileContainer(true);
        w = m_f->windows->tileContainerWindow;
        // The wait also makes sure that the native window exists, which the rows closed by the
        // system reach through windowHandle().
        QVERIFY(QTest::qWaitForWindowExposed(w));
    } else {
        Open(location, container);
        w = Window(location);
    }
    auto *close = w->findChild<QPushButton *>(QStringLiteral("pb_close"));
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        // Closing the QWindow reaches the widget as a close event and passes by pb_close
        // altogether. Both ways have to end in the same single request.
        if (bySystem)
            w->windowHandle()->close();
        else
            QTest::mouseClick(close, Qt::LeftButton);
    });
    // The whole list is compared, so a second request, for instance one from the button and one
    // from the hiding that follows, would fail the row.
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!w->isVisible());
}

void tst_ContainerWindow::opacityRepaintsOnlyWhenItChanges()
{
    Open(1, ItemWindowFixture::NewContainer(Bag, 5));
    dlg_container *w = Window(1);
    w->SetOpacity(200);
    // Paints asked for by the first change have to be done before the counts are read, or they
    // would be taken for paints of the later calls.
    ItemWindowFixture::Settle();
    const int window = w->GetPaintCount();
    const int cell = w->GetCells()[0]->GetPaintCount();
    w->SetOpacity(200);
    w->SetOpacity(900);  // clamped to 255
    ItemWindowFixture::Settle();
    QCOMPARE(w->GetOpacity(), 255);
    // Cell 4 is the last of the five, so the window has handed the clamped value on to its cells
    // and does not merely keep it for itself.
    QCOMPARE(w->GetCells()[4]->GetOpacity(), 255);
    QVERIFY(w->GetPaintCount() > window);
    QVERIFY(w->GetCells()[0]->GetPaintCount() > cell);
    // Fresh counts, taken once the repaint for 255 is through; the comparison below must start
    // from here.
    const int windowAfter = w->GetPaintCount();
    const int cellAfter = w->GetCells()[0]->GetPaintCount();
    // 900 was stored as 255, so setting 255 now is no change. Neither the window nor its first
    // cell may paint again.
    w->SetOpacity(255);
    ItemWindowFixture::Settle();
    QCOMPARE(w->GetPaintCount(), windowAfter);
    QCOMPARE(w->GetCells()[0]->GetPaintCount(), cellAfter);
}

void tst_ContainerWindow::dragsBetweenCellsSendOneMove_data()
{
    QTest::addColumn<int>("toLocation");
    QTest::addColumn<int>("toSlot");
    // The virtual key code pressed in HeldKeys: 0x10 for Shift, 0x11 for Control, 0 for none.
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QStringList>("sent");
    // 0x77: u32 type, u8 count, source location and slot, target location and slot.
    QTest::newRow("to another bag") << 2 << 4 << 0 << QStringList{"77 78 00 00 00 07 01 01 02 04"};
    QTest::newRow("within the bag") << 1 << 3 << 0 << QStringList{"77 78 00 00 00 07 01 01 01 03"};
    QTest::newRow("shift moves one") << 2 << 0 << 0x10 << QStringList{"77 78 00 00 00 01 01 01 02 00"};
    // No request may leave before the player has answered, so the list is empty here although the
    // drop was taken. The last row is empty for another reason: source and target are the same
    // cell.
    QTest::newRow("control asks for the amount first") << 2 << 0 << 0x11 << QStringList();
    QTest::newRow("back onto its own cell moves nothing") << 1 << 1 << 0 << QStringList();
}

void tst_ContainerWindow::dragsBetweenCellsSendOneMove()
{
    QFETCH(int, toLocation);
    QFETCH(int, toSlot);
    QFETCH(int, modifier);
    QFETCH(QStringList, sent);
    const auto first = ItemWindowFixture::NewContainer(Bag, 8);
    // Seven coins in slot 1 make the source readable in each frame: count 07, then location 01 and
    // slot 01. With Shift the count becomes 01 and the rest of the stack stays.
    first->SetItem(CreateItem(GoldCoins, 7), 1);
    Open(1, first);
    // Opened for each row, also for those that stay within bag 1, so the windows are laid out
    // alike in all of them.
    Open(2, ItemWindowFixture::NewContainer(Bag, 8));
    QWidget *from = Window(1)->GetCells()[1];
    QWidget *to = Window(toLocation)->GetCells()[size_t(toSlot)];
    if (modifier)
        HeldKeys::Instance().Press(modifier);
    // The mouse events tell the key held, as the system's do.
    const Qt::KeyboardModifiers held = modifier == 0x10 ? Qt::ShiftModifier
        : modifier == 0x11                             ? Qt::ControlModifier
                                                       : Qt::NoModifier;
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] { SystemDrag::Drag(from, to, held); });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    // The drag waits for the amount while the chooser is open.
    QCOMPARE(m_f->state->dragInProgress, modifier == 0x11);
    // The chooser and the waiting drag belong together: both are there after a Control drop and
    // neither after any other.
    QCOMPARE(bool(m_f->windows->moveItemsWindow), modifier == 0x11);
    // The mouse part of the drag is over in every row, even while the amount is still being asked
    // for.
    QCOMPARE(m_f->window->itemDragState, 0);
}

void tst_ContainerWindow::dropNoCellTookIsCancelled()
{
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 0);
    Open(1, bag);
    Open(2, ItemWindowFixture::NewContainer(Bag, 8));
    QWidget *from = Window(1)->GetCells()[0];
    QWidget *title = Window(2)->findChild<QWidget *>(QStringLiteral("wgt_title"));
    QWidget *cell = Window(2)->GetCells()[0];
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        // The drop point is given on the screen: it lies on the title bar of bag 2, inside another
        // container window but on no cell.
        SystemDrag::Drag(from, title->mapToGlobal(QPoint(60, 10)));
        // The pointer reaching a cell afterwards moves nothing.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), cell->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(cell, &enter);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList());
    QVERIFY(!m_f->state->dragInProgress);
    // The source is forgotten together with the flag; a source left behind could be taken for that
    // of a later drop.
    QCOMPARE(m_f->state->dragSource.kind, int32_t(ItemLocation::None));
}

void tst_ContainerWindow::doubleClickEquipsEquipment_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QStringList>("sent");
    // 0x78: u32 type, u8 count, location, slot, equipment slot code, bag index 0.
    QTest::newRow("a shield") << quint32(Shield) << QStringList{"78 8d 00 00 00 01 01 02 0b 00"};
    QTest::newRow("a sword") << quint32(Sword) << QStringList{"78 8c 00 00 00 01 01 02 09 00"};
    QTest::newRow("a bag goes nowhere") << quint32(Bag) << QStringList();
    QTest::newRow("coins are no equipment") << quint32(GoldCoins) << QStringList();
}

void tst_ContainerWindow::doubleClickEquipsEquipment()
{
    QFETCH(quint32, type);
    QFETCH(QStringList, sent);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(type, 1), 2);
    Open(1, bag);
    QWidget *cell = Window(1)->GetCells()[2];
    // QTest::mouseDClick also sends the ordinary presses and releases of a double click, so those
    // must add no request of their own to the one expected.
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] { QTest::mouseDClick(cell, Qt::LeftButton); });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
}

void tst_ContainerWindow::rightPressUsesOrArmsTheTarget()
{
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Rope, 1), 0);
    bag->SetItem(CreateItem(GoldCoins, 3), 1);
    Open(1, bag);
    // A reference to the window's own list: it stays good here because nothing in this test makes
    // the window rebuild its cells.
    const std::vector<containerItemWidget *> &cells = Window(1)->GetCells();
    // Five presses, two requests. The order matters: the coins are used while no target is
    // awaited, because once the rope is armed a left press on them completes the rope's use.
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        // Control opens the item's menu: nothing is sent.
        QTest::mousePress(cells[1], Qt::RightButton, Qt::ControlModifier);
        // An item not used with anything is used at once.
        QTest::mousePress(cells[1], Qt::RightButton);
        // The rope waits for its target; an empty cell is none.
        QTest::mousePress(cells[0], Qt::RightButton);
        QCOMPARE(m_f->window->pendingUseMode, 1);
        // Cursor mode 2 goes with the armed use and mode 1 is the ordinary one, which has to be
        // back after the target was hit.
        QCOMPARE(m_f->state->GetCursorMode(), uint8_t(2));
        // A press on the empty cell must neither send anything nor disarm the rope; the press on
        // the coins after it still has to work.
        QTest::mousePress(cells[5], Qt::LeftButton);
        QCOMPARE(m_f->window->pendingUseMode, 1);
        QTest::mousePress(cells[1], Qt::LeftButton);
    });
    // 0x96: type, location, slot. 0x98: the rope's type and place (kind 4,
    // location, u32 slot), then the coins' place.
    QCOMPARE(ItemWindowFixture::Hex(frames),
             (QStringList{"96 78 00 00 00 01 01", "98 97 00 00 00 04 01 00 00 00 00 04 01 01 00 00 00"}));
    // One target ends the use. Were the mode left at 1, the next press on any item would be sent
    // as another target.
    QCOMPARE(m_f->window->pendingUseMode, 0);
    QCOMPARE(m_f->state->GetCursorMode(), uint8_t(1));
}

void tst_ContainerWindow::theItemMenuClosesWhenTheServerTakesItsItem_data()
{
    // The menu is open on the coins in cell 1 of bag 1 when the server sends
    // one message.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("closes");
    // Records differ by type: coins carry a count byte after the type, the sword does not. A count
    // too many would shift every field behind it.
    const QByteArray coins = Wire().U16(GoldCoins).U8(2).U8(0);
    const QByteArray sword = Wire().U16(Sword).U8(0);
    QTest::newRow("bag closed") << Wire().U8(0x81).U8(1).Bytes() << true;
    QTest::newRow("its cell emptied") << Wire().U8(0x83).U8(1).U8(1).Bytes() << true;
    QTest::newRow("another item in its cell") << Wire().U8(0x82).U8(1).U8(1).Raw(sword).Bytes() << true;
    QTest::newRow("bag sent again without it")
        << Wire().U8(0x80).U8(1).U8(1).U8(1).Raw(sword).Bytes() << true;
    // The count goes from 3 to 2 but the type in the cell stays the same, so the menu still speaks
    // of the same item and remains open.
    QTest::newRow("its coins counted anew") << Wire().U8(0x82).U8(1).U8(1).Raw(coins).Bytes() << false;
    QTest::newRow("bag sent again with it")
        << Wire().U8(0x80).U8(1).U8(1).U8(2).Raw(sword).Raw(coins).Bytes() << false;
    // Cell 0 holds the rope, so this removal really takes something, only not the item the menu
    // belongs to.
    QTest::newRow("another cell emptied") << Wire().U8(0x83).U8(1).U8(0).Bytes() << false;
    QTest::newRow("another bag closed") << Wire().U8(0x81).U8(2).Bytes() << false;
    QTest::newRow("map container closed") << Wire().U8(0x84).Bytes() << false;
}

void tst_ContainerWindow::theItemMenuClosesWhenTheServerTakesItsItem()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, closes);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Rope, 1), 0);
    bag->SetItem(CreateItem(GoldCoins, 3), 1);
    Open(1, bag);
    Open(2, ItemWindowFixture::NewContainer(Bag, 4));
    // The Control right press opens the menu for cell 1 and sends no request; the menu then
    // depends on what the server does to that cell.
    QTest::mousePress(Window(1)->GetCells()[1], Qt::RightButton, Qt::ControlModifier);
    dlg_menu_context *menu = m_f->windows->contextMenu;
    QVERIFY(menu && menu->isVisible());
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {message}));
    // The menu is read through the pointer taken before the message, so closing it has to hide the
    // window and keep the object.
    QCOMPARE(menu->isVisible(), !closes);
}

void tst_ContainerWindow::frameTickRepaintsOnlyAdvancedAnimations()
{
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Torch, 1), 0);
    bag->SetItem(CreateItem(GoldCoins, 3), 1);
    Open(1, bag);
    ItemWindowFixture::Settle();
    const std::vector<containerItemWidget *> &cells = Window(1)->GetCells();
    // Takes the paint counts of all cells in cell order, so one comparison covers the cell that
    // should repaint and those that should not.
    auto paints = [&] {
        QList<int> counts;
        for (const containerItemWidget *cell : cells)
            counts << cell->GetPaintCount();
        return counts;
    };
    const QList<int> before = paints();
    // The torch's first frame lasts 200 ms.
    Window(1)->UpdateTimedItems(100000);
    ItemWindowFixture::Settle();
    // The tick counts in microseconds: 100000 is 100 ms, half of the torch's first frame, so no
    // cell has anything new to show.
    QCOMPARE(paints(), before);
    Window(1)->UpdateTimedItems(100000);
    ItemWindowFixture::Settle();
    QList<int> expected = before;
    // The second 100 ms fills the 200 ms and the torch goes on to its next picture. Cell 0 paints
    // exactly once more; the coins in cell 1 and the empty cells keep their counts.
    expected[0] += 1;
    QCOMPARE(paints(), expected);
}

void tst_ContainerWindow::tooltipArmsTheGameTooltipOnlyOverAnItem()
{
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Sword, 1), 0);
    Open(1, bag);
    // The empty cell comes first: after the item had armed the tooltip, the owner would be set
    // already and this check could no longer show anything.
    QWidget *empty = Window(1)->GetCells()[1];
    QHelpEvent overEmpty(QEvent::ToolTip, QPoint(5, 5), empty->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(empty, &overEmpty);
    QCOMPARE(m_f->window->tooltipOwner, 0);
    QWidget *cell = Window(1)->GetCells()[0];
    QHelpEvent overItem(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(cell, &overItem);
    // The event only arms the tooltip: it stores the owner, the place on the screen and the
    // changed flag. Showing it is left to UpdateTooltip().
    QCOMPARE(m_f->window->tooltipOwner, 3);
    QCOMPARE(m_f->window->tooltipAnchor, cell->mapToGlobal(QPoint(5, 5)));
    QVERIFY(m_f->window->tooltipChanged);
}

void tst_ContainerWindow::theTooltipFollowsWhatTheServerPutsInItsCell_data()
{
    // The tooltip of the three coins in cell 1 of bag 1 is shown when the
    // server sends one message; then a frame passes. The type and count the
    // tooltip tells then; type 0: no tooltip.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<int>("count");
    const QByteArray sword = Wire().U16(Sword).U8(0);
    QTest::newRow("its cell emptied") << Wire().U8(0x83).U8(1).U8(1).Bytes() << 0u << 0;
    QTest::newRow("its coins counted anew")
        << Wire().U8(0x82).U8(1).U8(1).Raw(Wire().U16(GoldCoins).U8(2).U8(0)).Bytes() << quint32(GoldCoins) << 2;
    QTest::newRow("another item in its cell") << Wire().U8(0x82).U8(1).U8(1).Raw(sword).Bytes() << quint32(Sword)
                                              << 1;
    // Cell 0 gets nine coins and cell 1 the sword. The tooltip belongs to the cell and not to the
    // item, so it must tell the sword and not go after the coins.
    QTest::newRow("bag sent again, another item there")
        << Wire().U8(0x80).U8(1).U8(1).U8(2).Raw(Wire().U16(GoldCoins).U8(9).U8(0)).Raw(sword).Bytes()
        << quint32(Sword) << 1;
    QTest::newRow("another cell emptied") << Wire().U8(0x83).U8(1).U8(0).Bytes() << quint32(GoldCoins) << 3;
}

void tst_ContainerWindow::theTooltipFollowsWhatTheServerPutsInItsCell()
{
    QFETCH(QByteArray, message);
    QFETCH(quint32, type);
    QFETCH(int, count);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(Rope, 1), 0);
    bag->SetItem(CreateItem(GoldCoins, 3), 1);
    Open(1, bag);
    QWidget *cell = Window(1)->GetCells()[1];
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(cell, &rest);
    // The help event has only armed the tooltip; this call stands for the frame that shows it.
    m_f->window->UpdateTooltip();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {message}));
    // The second call is the frame after the message. Only then is the tooltip expected to agree
    // with the cell's new content.
    m_f->window->UpdateTooltip();
    QCOMPARE(tooltip->isVisible(), type != 0);
    // Without a tooltip there is no item to compare.
    if (type == 0)
        return;
    QVERIFY(tooltip->GetItem());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), type);
    QCOMPARE(int(tooltip->GetItem()->GetCount()), count);
}

void tst_ContainerWindow::anItemAlsoBeingImprovedLosesTimeOnceAFrame()
{
    // A sword of one minute left in the bag, dropped into the improvement
    // window: both windows show the one item.
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    const std::shared_ptr<Item> timed = CreateItem(Sword, 1);
    // The remaining time is kept in milliseconds, while UpdateFrame() below is given microseconds.
    timed->SetAttributeU64(AttrRemainingTime, 60000);
    bag->SetItem(timed, 0);
    Open(1, bag);
    EquipmentWindows &windows = *EquipmentWindows::Instance();
    windows.OpenEquipImprove(0, 0, QStringLiteral("Bring it"));
    // The same shared item, not a copy, lies in the bag and in the improvement state. That is what
    // makes counting twice possible.
    m_f->state->improveItem = timed;
    windows.SetEquipImproveItem(Sword, 3, 10, 50.0, {}, FailStack{});
    QVERIFY(m_f->windows->equipImproveWindow && m_f->windows->equipImproveWindow->isVisible());
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    m_f->window->UpdateFrame(1000000);
    // One second passes, 60000 - 1000 = 59000. If both windows took their share, 58000 would be
    // left.
    QCOMPARE(timed->GetAttributeValue64(AttrRemainingTime), quint64(59000));
    m_f->window->UpdateFrame(500000);
    // Half a second more leaves 59000 - 500 = 58500, so the time taken follows the length of the
    // frame and is not a fixed step.
    QCOMPARE(timed->GetAttributeValue64(AttrRemainingTime), quint64(58500));
}


void tst_ContainerWindow::aLockSentByTheServerShowsOnTheCell_data()
{
    QTest::addColumn<quint32>("locked");
    QTest::addColumn<bool>("shown");
    QTest::newRow("locked") << 1u << true;
    QTest::newRow("not locked") << 0u << false;
}

// The server sends the lock as a number in the item record; the cell lays
// the lock picture (a light blue diamond in the sample images) over the
// top left corner.
void tst_ContainerWindow::aLockSentByTheServerShowsOnTheCell()
{
    QFETCH(quint32, locked);
    QFETCH(bool, shown);
    Open(1, ItemWindowFixture::NewContainer(Bag, 8));
    GameConnection connection;
    // The message fills cell 0 of bag 1 with a helmet whose record ends in the lock as a u32. The
    // two rows differ in this field alone.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x82).U8(1).U8(0).U16(Helmet).U8(1).U8(56).U32(locked).Bytes()}));
    ItemWindowFixture::Settle();
    const QImage cell = Window(1)->GetCells()[0]->grab().toImage();
    // The comparison works both ways: locked, the pixel must have the picture's colour; not
    // locked, it must have another.
    QCOMPARE(cell.pixelColor(8, 8) == QColor(80, 220, 255), shown);
}

void tst_ContainerWindow::aClosedContainerTakesItsAmountChooser_data()
{
    // Coins Control-dragged from one container's cell onto another's, the
    // chooser asking how many, when the server or the player closes one.
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("message");
    // The location whose close button is clicked, or -1 when the message is delivered instead.
    // Each row uses one of the two.
    QTest::addColumn<int>("closeButtonOf");
    QTest::addColumn<bool>("kept");
    QTest::newRow("the server closes the bag it comes from (0x81)")
        << 1 << 2 << Wire().U8(0x81).U8(1).Bytes() << -1 << false;
    QTest::newRow("the server closes the bag it goes to (0x81)")
        << 1 << 2 << Wire().U8(0x81).U8(2).Bytes() << -1 << false;
    QTest::newRow("the player closes the bag it comes from") << 1 << 2 << QByteArray() << 1 << false;
    QTest::newRow("the map's container closes (0x84)") << 6 << 1 << Wire().U8(0x84).Bytes() << -1 << false;
    // Its cell 0 holds a sword then.
    QTest::newRow("another container opened on the map (0x85)")
        << 6 << 1 << Wire().U8(0x85).U32(Bag).U8(1).U8(1).U16(Sword).U8(0).Bytes() << -1 << false;
    // The map container is open in this test too, so its closing is a real one, but the move goes
    // from bag 1 to bag 2 and has to outlive it.
    QTest::newRow("a container not in the move closes (0x84)")
        << 1 << 2 << Wire().U8(0x84).Bytes() << -1 << true;
}

void tst_ContainerWindow::aClosedContainerTakesItsAmountChooser()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArray, message);
    QFETCH(int, closeButtonOf);
    QFETCH(bool, kept);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 0);
    Open(1, bag);
    Open(2, ItemWindowFixture::NewContainer(Bag, 8));
    GameConnection connection;
    // The map container is opened by the server's own message with nine coins in cell 0, so the
    // rows with source 6 have something to drag.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x85).U32(Bag).U8(1).U8(1).U16(GoldCoins).U8(9).U8(0).Bytes()}));
    dlg_container *tile = m_f->windows->tileContainerWindow;
    // Placed below the two bags, which end at y 158 (50 + 108), so no window covers the cells the
    // drag uses.
    tile->move(100, 400);
    QVERIFY(QTest::qWaitForWindowExposed(tile));
    const auto window = [&](int location) { return location == 6 ? tile : Window(location); };
    HeldKeys::Instance().Press(0x11);
    const QList<QByteArray> dropped = ItemWindowFixture::Sent(
        [&] { SystemDrag::Drag(window(from)->GetCells()[0], window(to)->GetCells()[3], Qt::ControlModifier); });
    // Control is let go before anything is closed, so that the click on the close button counts as
    // a plain one.
    HeldKeys::Instance().Clear();
    QCOMPARE(ItemWindowFixture::Hex(dropped), QStringList());
    // The chooser must really be open first; otherwise the rows expecting it to vanish would pass
    // without testing anything.
    QVERIFY(m_f->windows->moveItemsWindow && m_f->windows->moveItemsWindow->isVisible());

    if (closeButtonOf >= 0)
        QTest::mouseClick(window(closeButtonOf)->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    else
        QVERIFY(WorldWire::Deliver(connection, {message}));
    // The amount asked for would move coins out of or into a container no
    // longer open, or out of the cell of another.
    QCOMPARE(bool(m_f->windows->moveItemsWindow), kept);
    // The flags have to go along with the chooser. Left set, they would keep the game waiting for
    // an answer that nobody can give any more.
    QCOMPARE(m_f->state->dragAwaitsAnswer, kept);
    QCOMPARE(m_f->state->dragInProgress, kept);
}

void tst_ContainerWindow::anItemInFlightGoesWithItsBag_data()
{
    // The coins of bag 1's cell 0 held by the mouse over bag 2 while the
    // server sends one message; the button is then let go on bag 2's cell 3.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("sent");
    // 0x77: type, count, bag 1 cell 0, bag 2 cell 3.
    QTest::newRow("another cell of its bag filled (0x82)")
        << Wire().U8(0x82).U8(1).U8(5).U16(Sword).U8(0).Bytes() << QStringList{"77 78 00 00 00 07 01 00 02 03"};
    QTest::newRow("its bag closed (0x81)") << Wire().U8(0x81).U8(1).Bytes() << QStringList();
    // Its cell 0 holds a sword then.
    QTest::newRow("another bag in its place (0x73, 0x80)")
        << Wire().U8(0x73).U8(12).U8(0).U16(Bag).U8(0).U8(0x80).U8(1).U8(1).U8(1).U16(Sword).U8(0).Bytes()
        << QStringList();
    // The next frame shows the new bag's cells.
    QTest::newRow("another bag in its place (0x73)") << Wire().U8(0x73).U8(12).U8(0).U16(Bag).U8(0).Bytes()
                                                     << QStringList();
}

void tst_ContainerWindow::anItemInFlightGoesWithItsBag()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, sent);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 0);
    Open(1, bag);
    Open(2, ItemWindowFixture::NewContainer(Bag, 8));
    // Some messages make the window delete and rebuild its cells. The guarded pointer turns null
    // then, where a plain one would dangle.
    QPointer<QWidget> cell = Window(1)->GetCells()[0];
    const QPoint start = cell->rect().center();
    QTest::mousePress(cell, Qt::LeftButton, {}, start);
    // A move by hand with the left button held, three pixels each way from the press; the check
    // below confirms that this is enough to start the drag.
    QMouseEvent moved(QEvent::MouseMove, start + QPoint(3, 3), cell->mapToGlobal(start + QPoint(3, 3)), Qt::NoButton,
                      Qt::LeftButton, {});
    QCoreApplication::sendEvent(cell, &moved);
    QVERIFY(m_f->state->dragInProgress);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {message}));
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    // One frame of 16 ms lets the windows take up the new bag before the button is released.
    m_f->window->UpdateFrame(16000);
    QWidget *onto = Window(2)->GetCells()[3];
    // The pressed cell keeps the mouse; when a rebuild has deleted it, the
    // window does.
    QWidget *pressed = cell ? cell.data() : static_cast<QWidget *>(Window(1));
    // The release is sent to the widget that holds the mouse, with a position far outside it: the
    // middle of the target cell, converted into that widget's own coordinates.
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        QTest::mouseRelease(pressed, Qt::LeftButton, {},
                            pressed->mapFromGlobal(onto->mapToGlobal(onto->rect().center())));
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    // Sent or dropped, the drag must be over once the button is up.
    QVERIFY(!m_f->state->dragInProgress);
}

QTEST_MAIN(tst_ContainerWindow)
#include "tst_containerwindow.moc"
