// The depot window on the sample data: the category list, the queries each
// change of category, search or page sends (read back over loopback), the
// page buttons within the page range, the capacity and page lines, the
// cells filled from the server's page, drags in and out, and the pending
// drop dropped on leaving.
#include "ItemWindowFixture.h"

#include "net/ContainerWindows.h"
#include "net/GameConnection.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_depot.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_tooltip_game.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

using namespace SampleData;

namespace {

// A depot query: page, category, then the type ids.
QString Query(int page, int category, const QList<quint32> &ids = {})
{
    // Builds the expected bytes of a query in the spelling the captured frames are compared in.
    // Query(2, 0, {Sword}) gives e4 02 00 00 00 01 00 8c 00 00 00: code, page, category, number of
    // ids, then the id as u32. Without ids the number is 0 and the query asks for the whole
    // category. The server's open message starts with 0xe4 as well but has other fields.
    Wire w;
    w.U8(0xe4).U16(quint32(page)).U16(quint32(category)).U16(quint32(ids.size()));
    for (quint32 id : ids)
        w.U32(id);
    return QString::fromLatin1(w.Bytes().toHex(' '));
}

} // namespace

// Tests the depot from both ends. Some tests call ContainerWindows directly, as the protocol code
// does, others deliver raw server messages through a GameConnection. What the window answers is
// caught by Sent() and compared byte by byte. The later tests join the depot with a bag or the
// equipment window and check that a move under way stays true to its item when the page changes or
// the depot closes.
class tst_DepotWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void categoriesListAllFirstThenByName();
    void openingAsksForTheFirstPageOnce();
    void searchSendsTheMatchingTypes_data();
    void searchSendsTheMatchingTypes();
    void changingTheCategoryClearsTheSearch();
    void pageButtonsStayInThePageRange_data();
    void pageButtonsStayInThePageRange();
    void cellsShowThePage();
    void serverMessagesFillTheWindow();
    void aCellsTooltipFollowsWhatThePageShowsThere_data();
    void aCellsTooltipFollowsWhatThePageShowsThere();
    void dragsMoveItemsInAndOut_data();
    void dragsMoveItemsInAndOut();
    void dragsBetweenTheEquipmentAndTheDepot_data();
    void dragsBetweenTheEquipmentAndTheDepot();
    void leavingDropsAForeignPendingDrop();
    void closingEndsTheConversation();
    void theDepotsEndTakesItsAmountChooser_data();
    void theDepotsEndTakesItsAmountChooser();
    void aMoveUnderWayFollowsItsItem_data();
    void aMoveUnderWayFollowsItsItem();
    void aCellsTooltipShowsWhileAnotherWindowIsActive();
    void theAmountIntoTheDepotSurvivesThePointerLeaving();

private:
    // Null while no depot is open, and null again after closing; several tests use just this to
    // tell that the window is gone.
    dlg_depot *Depot() const { return m_f->windows->depotWindow; }
    // Finds a widget by object name inside the open depot. It goes through Depot() unchecked, so
    // the depot has to be open when it is called.
    template <typename T> T *Child(const char *name) const { return Depot()->findChild<T *>(QLatin1String(name)); }
    // The server's open message as the protocol passes it on.
    static void OpenDepot(std::uint32_t creature = 0, std::uint32_t image = kDepotPicture)
    {
        // The order of the three calls matters: the window is made first, then given its picture,
        // text and the counts 3 of 50, and only then shown.
        ContainerWindows *windows = ContainerWindows::Instance();
        windows->ShowDepot(true, false);
        windows->OpenDepot(creature, image, QStringLiteral("<i>Your things.</i>"), 3, 50);
        windows->ShowDepot(true, true);
    }
    QList<QByteArray> Sent(const std::function<void()> &act) const { return ItemWindowFixture::Sent(act); }
    // The bag open at the left, the depot opened by the server at the right
    // with a page of coins (12), a sword and coins (12) in cells 0 to 2.
    dlg_container *OpenBagAndDepot(GameConnection &connection);
    // The amount chooser's answer: 9.
    QStringList ChooseNine() const;

    // New for every row, so a depot, a drag or a chooser that one row leaves open is not met by
    // the next.
    std::unique_ptr<ItemWindowFixture> m_f;
};

void tst_DepotWindow::init()
{
    m_f = std::make_unique<ItemWindowFixture>();
    QVERIFY(m_f->loaded);
}

void tst_DepotWindow::cleanup() { m_f.reset(); }

void tst_DepotWindow::categoriesListAllFirstThenByName()
{
    OpenDepot();
    QListWidget *list = Child<QListWidget>("lwg_category");
    // All and 29 categories behind it.
    QCOMPARE(list->count(), 30);
    QCOMPARE(list->item(0)->text(), QStringLiteral("All"));
    // The role holds the category id that goes into the queries; 0 asks for every category.
    QCOMPARE(list->item(0)->data(dlg_depot::kCategoryRole).toInt(), 0);
    QStringList rest;
    for (int i = 1; i < list->count(); ++i)
        rest << list->item(i)->text();
    // The first entry is left out of the sorting check, since it stands on top whatever its name.
    // The rest must follow the locale's order, which need not be the order of character codes.
    QStringList sorted = rest;
    std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) { return a.localeAwareCompare(b) < 0; });
    QCOMPARE(rest, sorted);
    QCOMPARE(rest.first(), QStringLiteral("Amulets"));
    // The position in rest is one less than the row, because the first row is not in it. Weapons
    // has id 10 wherever the sorting puts it, so ids must be read from the role and never from the
    // row.
    QCOMPARE(list->item(rest.indexOf(QStringLiteral("Weapons")) + 1)->data(dlg_depot::kCategoryRole).toInt(), 10);
}

void tst_DepotWindow::openingAsksForTheFirstPageOnce()
{
    // Opening takes three calls, each of which touches the window, yet one query for page 1 of all
    // categories is the whole traffic.
    QCOMPARE(ItemWindowFixture::Hex(Sent([] { OpenDepot(); })), QStringList{Query(1, 0)});
    QCOMPARE(Child<QLabel>("lbl_npc_dialog")->text(), QStringLiteral("<i>Your things.</i>"));
    QCOMPARE(Child<QLabel>("lbl_total_items")->text(), QStringLiteral("Items : 3/50"));
    // No page has come from the server so far; this padded text is the starting one, while a
    // received page is shown plainly, as in 2 / 3.
    QCOMPARE(Child<QLabel>("lbl_page")->text(), QStringLiteral("001 / 001"));
    QVERIFY(!Child<QLabel>("lbl_avatar")->pixmap(Qt::ReturnByValue).isNull());
    // Focus arrives with the activation of the window, which may take a few turns of the event
    // loop, so the check is repeated until it holds.
    QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(Child<QLineEdit>("le_search")));
    // Open again while it shows all items: the labels refresh, nothing is asked.
    Child<QLineEdit>("le_search")->setText(QStringLiteral("sword"));
    // The second opening empties the search field, and even that change must not set off a query.
    QCOMPARE(Sent([] { OpenDepot(); }), QList<QByteArray>());
    QCOMPARE(Child<QLineEdit>("le_search")->text(), QString());
    QCOMPARE(Depot()->GetSearchText(), QString());
}

void tst_DepotWindow::searchSendsTheMatchingTypes_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("byButton");
    QTest::addColumn<QList<quint32>>("ids");
    // Too short a text is no error: the query goes out without ids and so asks for everything.
    QTest::newRow("one letter is no search") << "s" << false << QList<quint32>();
    QTest::newRow("one letter between spaces") << "  d  " << true << QList<quint32>();
    // A search that finds no type sends the same query as no search at all, an empty list of ids.
    QTest::newRow("nothing matches") << "dragon" << false << QList<quint32>();
    QTest::newRow("case does not count") << "SWORD" << false << QList<quint32>{Sword};
    // One text can match several types; their ids are sent in ascending order, whatever the order
    // of the names.
    QTest::newRow("part of a name, ascending ids") << "at" << true << QList<quint32>{Water, Corpse, RatLook, RatCorpse};
    QTest::newRow("accents do not count") << "bág" << false << QList<quint32>{Bag};
    QTest::newRow("trimmed") << "  shield " << true << QList<quint32>{Shield};
}

void tst_DepotWindow::searchSendsTheMatchingTypes()
{
    QFETCH(QString, typed);
    QFETCH(bool, byButton);
    QFETCH(QList<quint32>, ids);
    // Opened outside Sent(), so that the query of the opening is not among the frames compared.
    OpenDepot();
    QLineEdit *search = Child<QLineEdit>("le_search");
    const QList<QByteArray> frames = Sent([&] {
        search->setText(typed);
        // Button and Return are two ways to the same search. Setting the text alone must send
        // nothing, or two frames would be found here.
        if (byButton)
            QTest::mouseClick(Child<QPushButton>("pb_search"), Qt::LeftButton);
        else
            QTest::keyClick(search, Qt::Key_Return);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{Query(1, 0, ids)});
    // The window keeps the text as typed but for the outer spaces: capitals and accents stay, and
    // so does a text too short or without a match.
    QCOMPARE(Depot()->GetSearchText(), typed.trimmed());
}

void tst_DepotWindow::changingTheCategoryClearsTheSearch()
{
    OpenDepot();
    Child<QLineEdit>("le_search")->setText(QStringLiteral("sword"));
    QListWidget *list = Child<QListWidget>("lwg_category");
    // The query names the new category and carries no ids, although a search text stood in the
    // field. The field therefore has to be emptied before the query is put together.
    const QList<QByteArray> frames = Sent([&] { list->setCurrentRow(3); });
    QCOMPARE(ItemWindowFixture::Hex(frames),
             QStringList{Query(1, list->item(3)->data(dlg_depot::kCategoryRole).toInt())});
    QCOMPARE(Child<QLineEdit>("le_search")->text(), QString());
}

void tst_DepotWindow::pageButtonsStayInThePageRange_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<int>("pages");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("next");
    QTest::addColumn<QStringList>("previous");
    const QString sword = QStringLiteral("sword");
    QTest::newRow("first of three") << 1 << 3 << "1 / 3" << QStringList{Query(2, 0, {Sword})} << QStringList();
    // Both columns start from page 2. Clicking next only asks for page 3; the window stays on 2
    // until the server sends a page, so the click on previous asks for 1 and not for 2.
    QTest::newRow("middle") << 2 << 3 << "2 / 3" << QStringList{Query(3, 0, {Sword})}
                            << QStringList{Query(1, 0, {Sword})};
    QTest::newRow("last") << 3 << 3 << "3 / 3" << QStringList() << QStringList{Query(2, 0, {Sword})};
    // An empty depot reports 0 of 0. It is shown as one page, and neither button has anywhere to
    // go.
    QTest::newRow("no pages shows one") << 0 << 0 << "1 / 1" << QStringList() << QStringList();
}

void tst_DepotWindow::pageButtonsStayInThePageRange()
{
    QFETCH(int, page);
    QFETCH(int, pages);
    QFETCH(QString, shown);
    QFETCH(QStringList, next);
    QFETCH(QStringList, previous);
    OpenDepot();
    // The page is handed over without items: the buttons depend on the two numbers only.
    ContainerWindows::Instance()->SetDepotPage(uint16_t(page), uint16_t(pages), {});
    QCOMPARE(Child<QLabel>("lbl_page")->text(), shown);
    // The search field as it stands, even unconfirmed, goes with the page.
    Child<QLineEdit>("le_search")->setText(QStringLiteral("sword"));
    QCOMPARE(ItemWindowFixture::Hex(Sent([&] { QTest::mouseClick(Child<QPushButton>("pb_page_next"), Qt::LeftButton); })),
             next);
    QCOMPARE(ItemWindowFixture::Hex(
                 Sent([&] { QTest::mouseClick(Child<QPushButton>("pb_page_preview"), Qt::LeftButton); })),
             previous);
}

void tst_DepotWindow::cellsShowThePage()
{
    OpenDepot();
    ContainerWindows *windows = ContainerWindows::Instance();
    // Items fill the cells from 0 on in the order of the list; the cells behind them stay empty.
    windows->SetDepotPage(1, 1, {CreateItem(GoldCoins, 3), CreateItem(Sword, 1)});
    QCOMPARE(Depot()->GetCell(0)->GetItem()->GetTypeId(), quint32(GoldCoins));
    QCOMPARE(Depot()->GetCell(1)->GetItem()->GetTypeId(), quint32(Sword));
    QVERIFY(!Depot()->GetCell(2)->GetItem());
    // The protocol's insert is shown by the page it passes on next.
    windows->InsertDepotItem(CreateItem(Shield, 1), 0);
    // The shield went in at position 0 and pushed the others on: coins to 1, sword to 2. The cells
    // are read after this redraw.
    windows->RedrawDepotPage(1);
    QCOMPARE(Depot()->GetCell(0)->GetItem()->GetTypeId(), quint32(Shield));
    QCOMPARE(Depot()->GetCell(2)->GetItem()->GetTypeId(), quint32(Sword));
    // A removal names both type and position. Position 0 holds the shield at this moment, so
    // asking for a sword there must change nothing.
    windows->RemoveDepotItem(Sword, 0);  // not the type there
    windows->RemoveDepotItem(Shield, 0);
    QCOMPARE(Depot()->GetCell(0)->GetItem()->GetTypeId(), quint32(GoldCoins));
    // Taking the shield out moves coins and sword back by one, to cells 0 and 1, which leaves cell
    // 2 empty.
    QVERIFY(!Depot()->GetCell(2)->GetItem());
    windows->SetDepotCapacity(2, 50);
    QCOMPARE(Child<QLabel>("lbl_total_items")->text(), QStringLiteral("Items : 2/50"));
    // An empty cell starts no drag.
    QTest::mousePress(Depot()->GetCell(5), Qt::LeftButton);
    QCOMPARE(m_f->window->itemDragState, 0);
    // The grid is always 13 by 6 cells, 78 in all, even with just two items on the page.
    QCOMPARE(Child<QTableWidget>("wtt_items")->columnCount(), 13);
    QCOMPARE(Child<QTableWidget>("wtt_items")->rowCount(), 6);
}

// The depot's messages as the server sends them, through the receive pump
// into the window: every field a value of its own, each landing where the
// player sees it.
void tst_DepotWindow::serverMessagesFillTheWindow()
{
    GameConnection connection;
    // Two kinds of item record: coins have a count byte between the type and the last byte, sword
    // and shield have none and are counted as one.
    auto coins = [](quint8 n) { return Wire().U16(GoldCoins).U8(n).U8(0).Bytes(); };
    auto single = [](quint32 type) { return Wire().U16(type).U8(0).Bytes(); };
    // Writes a cell as type:count, or a dash when it is empty, so that seven coins read 120:7 and
    // one look at the line shows the whole order.
    auto cell = [this](int i) {
        const std::shared_ptr<Item> item = Depot()->GetCell(i)->GetItem();
        return item ? QStringLiteral("%1:%2").arg(item->GetTypeId()).arg(item->GetCount()) : QStringLiteral("-");
    };
    auto cells = [&] { return QStringList{cell(0), cell(1), cell(2), cell(3)}.join(' '); };
    auto text = [this](const char *name) { return Child<QLabel>(name)->text(); };

    // The first message alone has to create and show the window; no call to ContainerWindows
    // prepares it here.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xe4).U32(0).U32(kDepotPicture).Str("Chest").U32(3).U32(50)}));
    QVERIFY(Depot() && Depot()->isVisible());
    QCOMPARE(text("lbl_npc_dialog"), QStringLiteral("Chest"));
    QCOMPARE(text("lbl_total_items"), QStringLiteral("Items : 3/50"));
    QVERIFY(!Child<QLabel>("lbl_avatar")->pixmap(Qt::ReturnByValue).isNull());

    // Page 2 of 4 with two items.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb3).U16(2).U16(4).U16(2).Raw(coins(7)).Raw(single(Sword))}));
    // Page and page count come from the message and replace the starting text.
    QCOMPARE(text("lbl_page"), QStringLiteral("2 / 4"));
    QCOMPARE(cells(), QStringLiteral("120:7 140:1 - -"));

    // Added at position 1: used 6 of 51, now 5 pages; the page stays.
    QVERIFY(WorldWire::Deliver(connection,
                               {Wire().U8(0xb0).U32(6).U32(51).U16(5).U8(1).U32(1).Raw(single(Shield))}));
    QCOMPARE(text("lbl_total_items"), QStringLiteral("Items : 6/51"));
    QCOMPARE(text("lbl_page"), QStringLiteral("2 / 5"));
    // The shield takes position 1 and the sword moves on to 2. The coins before it do not move.
    QCOMPARE(cells(), QStringLiteral("120:7 141:1 140:1 -"));

    // Removed at position 0 (the coins): the used count shows one less.
    QVERIFY(WorldWire::Deliver(connection,
                               {Wire().U8(0xb1).U32(9).U32(52).U16(3).U8(1).U32(0).U32(GoldCoins)}));
    // The message says 9 and the label has to say 8, whereas the counts of an addition or a change
    // are shown as they come.
    QCOMPARE(text("lbl_total_items"), QStringLiteral("Items : 8/52"));
    // The page count follows the message down from 5 to 3, and the current page, 2, stays as it
    // is.
    QCOMPARE(text("lbl_page"), QStringLiteral("2 / 3"));
    QCOMPARE(cells(), QStringLiteral("141:1 140:1 - -"));

    // Changed at position 1; its page count is not the window's.
    QVERIFY(WorldWire::Deliver(connection,
                               {Wire().U8(0xb2).U32(4).U32(53).U16(7).U8(1).U32(1).Raw(coins(11))}));
    QCOMPARE(text("lbl_total_items"), QStringLiteral("Items : 4/53"));
    // The message says 7 pages, but a change of one item leaves the page line alone; 3 is still
    // the number from the removal.
    QCOMPARE(text("lbl_page"), QStringLiteral("2 / 3"));
    QCOMPARE(cells(), QStringLiteral("141:1 120:11 - -"));
}

void tst_DepotWindow::aCellsTooltipFollowsWhatThePageShowsThere_data()
{
    // The page shows coins, a sword and a shield in cells 0 to 2; the pointer
    // rests on one cell, its tooltip shown, when the server sends one
    // message. The type the tooltip tells a frame later; 0: no tooltip.
    QTest::addColumn<int>("rested");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<quint32>("type");
    // Takes the sword out of position 1. The three rows using it rest the pointer on the gap,
    // behind it and before it.
    const QByteArray swordGone = Wire().U8(0xb1).U32(2).U32(50).U16(1).U8(1).U32(1).U32(Sword);
    QTest::newRow("its item taken, the next moves in") << 1 << swordGone << quint32(Shield);
    // The shield leaves cell 2 for cell 1 and nothing follows it, so the tooltip has to vanish and
    // not go along with the shield.
    QTest::newRow("the last cell's item moves out") << 2 << swordGone << 0u;
    QTest::newRow("an item after it taken") << 0 << swordGone << quint32(GoldCoins);
    QTest::newRow("another page") << 0 << Wire().U8(0xb3).U16(2).U16(2).U16(1).U16(Sword).U8(0).Bytes()
                                  << quint32(Sword);
    QTest::newRow("its item changed") << 1 << Wire().U8(0xb2).U32(3).U32(50).U16(1).U8(1).U32(1).U16(HealthPotion).U8(3).U8(0).Bytes()
                                      << quint32(HealthPotion);
    // The bag takes cell 0 and the coins move to cell 1, where the pointer rests on what was the
    // sword.
    QTest::newRow("an item added before it") << 1
                                             << Wire().U8(0xb0).U32(4).U32(50).U16(1).U8(1).U32(0).U16(Bag).U8(0).Bytes()
                                             << quint32(GoldCoins);
}

void tst_DepotWindow::aCellsTooltipFollowsWhatThePageShowsThere()
{
    QFETCH(int, rested);
    QFETCH(QByteArray, message);
    QFETCH(quint32, type);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xe4).U32(0).U32(kDepotPicture).Str("Chest").U32(3).U32(50),
                                            Wire()
                                                .U8(0xb3)
                                                .U16(1)
                                                .U16(1)
                                                .U16(3)
                                                .U16(GoldCoins)
                                                .U8(7)
                                                .U8(0)
                                                .U16(Sword)
                                                .U8(0)
                                                .U16(Shield)
                                                .U8(0)}));
    QVERIFY(Depot());
    // The cell widget outlasts the message: the page changes its content only, so the same pointer
    // serves for the check of the anchor.
    QWidget *cell = Depot()->GetCell(rested);
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(cell, &rest);
    // Shows the tooltip that the help event has armed; without this the row would begin with no
    // tooltip at all.
    m_f->window->UpdateTooltip();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QVERIFY(WorldWire::Deliver(connection, {message}));
    m_f->window->UpdateTooltip();
    QCOMPARE(tooltip->isVisible(), type != 0);
    if (type != 0) {
        QVERIFY(tooltip->GetItem());
        QCOMPARE(tooltip->GetItem()->GetTypeId(), type);
        // The content changes but the place does not, for the pointer has not moved.
        QCOMPARE(m_f->window->tooltipAnchor, cell->mapToGlobal(QPoint(5, 5)));
    }
}

void tst_DepotWindow::dragsMoveItemsInAndOut_data()
{
    QTest::addColumn<bool>("intoDepot");
    QTest::addColumn<QStringList>("sent");
    // 0x62: type, count, bag location and slot, depot cell (u32); 0x65: type,
    // count, bag location and slot, depot cell.
    QTest::newRow("from the bag into the depot") << true << QStringList{"62 78 00 00 00 07 01 02 04 00 00 00"};
    QTest::newRow("from the depot into the bag") << false << QStringList{"65 8c 00 00 00 01 01 03 01 00 00 00"};
}

void tst_DepotWindow::dragsMoveItemsInAndOut()
{
    QFETCH(bool, intoDepot);
    QFETCH(QStringList, sent);
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 2);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(20, 40));
    QVERIFY(bagWindow);
    OpenDepot();
    // The bag starts at x 20 and is 206 wide, so it ends at 226 and the depot at 240 leaves its
    // cells free.
    Depot()->move(240, 40);
    QVERIFY(QTest::qWaitForWindowExposed(Depot()));
    // Filled directly, without a server: the drag needs an item in cell 1, and the frames of the
    // opening have already gone out before Sent() begins.
    ContainerWindows::Instance()->SetDepotPage(1, 1, {CreateItem(GoldCoins, 3), CreateItem(Sword, 1)});
    const QList<QByteArray> frames = Sent([&] {
        if (intoDepot)
            SystemDrag::Drag(bagWindow->GetCells()[2], Depot()->GetCell(4));
        else
            SystemDrag::Drag(Depot()->GetCell(1), bagWindow->GetCells()[3]);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_DepotWindow::dragsBetweenTheEquipmentAndTheDepot_data()
{
    QTest::addColumn<bool>("intoDepot");
    QTest::addColumn<int>("depotCell");  // where the drag ends or starts; -1: cell 1 onto cell 6
    QTest::addColumn<int>("modifier");
    QTest::addColumn<QStringList>("sent");
    // 0x61: type, count, slot code, bag index, depot cell (u32); 0x64: type,
    // count, slot code, bag index, depot cell.
    QTest::newRow("from the shield slot into the depot") << true << 5 << 0
                                                << QStringList{"61 78 00 00 00 07 0b 00 05 00 00 00"};
    QTest::newRow("shift puts one in the depot") << true << 5 << 0x10
                                                << QStringList{"61 78 00 00 00 01 0b 00 05 00 00 00"};
    QTest::newRow("from the depot onto bag slot 2") << false << 1 << 0
                                                << QStringList{"64 78 00 00 00 03 0c 01 01 00 00 00"};
    QTest::newRow("shift takes one out of the depot") << false << 1 << 0x10
                                                << QStringList{"64 78 00 00 00 01 0c 01 01 00 00 00"};
    // The depot has no places of its own choosing to offer, so a drop from cell to cell ends
    // without a request.
    QTest::newRow("from one depot cell onto another moves nothing") << false << -1 << 0 << QStringList();
}

void tst_DepotWindow::dragsBetweenTheEquipmentAndTheDepot()
{
    QFETCH(bool, intoDepot);
    QFETCH(int, depotCell);
    QFETCH(int, modifier);
    QFETCH(QStringList, sent);
    // A stack of seven lies in the shield slot, because with a single item the Shift row could not
    // be told from the plain one.
    m_f->state->equipment[11] = CreateItem(GoldCoins, 7);
    m_f->windows->ShowInventory(true);
    dlg_inventory *equipment = m_f->windows->inventoryWindow;
    equipment->move(20, 300);
    QVERIFY(QTest::qWaitForWindowExposed(equipment));
    equipment->Refresh(0);
    OpenDepot();
    Depot()->move(240, 40);
    QVERIFY(QTest::qWaitForWindowExposed(Depot()));
    ContainerWindows::Instance()->SetDepotPage(1, 1, {CreateItem(Sword, 1), CreateItem(GoldCoins, 3)});
    if (modifier)
        HeldKeys::Instance().Press(modifier);
    // The rows use no key but Shift, so any modifier can be turned into Qt's Shift here.
    const Qt::KeyboardModifiers held = modifier ? Qt::ShiftModifier : Qt::NoModifier;
    const QList<QByteArray> frames = Sent([&] {
        if (intoDepot)
            SystemDrag::Drag(equipment->GetSlot(11), Depot()->GetCell(depotCell), held);
        else if (depotCell >= 0)
            SystemDrag::Drag(Depot()->GetCell(depotCell), equipment->GetSlot(13), held);
        else
            SystemDrag::Drag(Depot()->GetCell(1), Depot()->GetCell(6), held);
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!m_f->state->dragInProgress);
    // Every drop, also the one that moves nothing, has to give back the ordinary cursor and end
    // the mouse part of the drag.
    QCOMPARE(m_f->state->GetCursorMode(), uint8_t(1));
    QCOMPARE(m_f->window->itemDragState, 0);
}

void tst_DepotWindow::leavingDropsAForeignPendingDrop()
{
    OpenDepot();
    GameState &state = *m_f->state;
    // Each pass sets flag, source and cursor anew, since the pass before may have cleared them.
    for (const int kind : {int(ItemLocation::ContainerSlot), int(ItemLocation::Depot)}) {
        state.dragInProgress = true;
        state.dragSource.kind = kind;
        state.SetCursorMode(2);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(Depot(), &leave);
        // A drop from elsewhere is called off when the pointer leaves the depot, and the cursor
        // returns to 1. One that began in the depot goes on with cursor 2, because it has to leave
        // the window to reach its target.
        const bool foreign = kind != ItemLocation::Depot;
        QCOMPARE(state.dragInProgress, !foreign);
        QCOMPARE(int(state.GetCursorMode()), foreign ? 1 : 2);
    }
}

void tst_DepotWindow::closingEndsTheConversation()
{
    OpenDepot();
    // Escape is pressed in the search field, which has the focus in use, and must still close the
    // window. The request is the single byte e1.
    QCOMPARE(ItemWindowFixture::Hex(Sent([&] { QTest::keyClick(Child<QLineEdit>("le_search"), Qt::Key_Escape); })),
             QStringList{"e1"});
    QVERIFY(!Depot());
    // Opened once more, so the close button is tried on a new window; the first one no longer
    // exists.
    OpenDepot();
    QCOMPARE(ItemWindowFixture::Hex(Sent([&] { QTest::mouseClick(Child<QPushButton>("pb_close"), Qt::LeftButton); })),
             QStringList{"e1"});
    QVERIFY(!Depot());
}

dlg_container *tst_DepotWindow::OpenBagAndDepot(GameConnection &connection)
{
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 2);
    dlg_container *bagWindow = m_f->ShowBag(bag, QPoint(20, 40));
    const QByteArray coins = Wire().U16(GoldCoins).U8(12).U8(0).Bytes();
    // A function with a return value cannot use QVERIFY, which returns nothing, so each failing
    // step gives back null and the caller checks for it. The cells become coins, sword, coins;
    // with two equal stacks the type alone does not tell which one is moved.
    if (!bagWindow ||
        !WorldWire::Deliver(connection, {Wire().U8(0xe4).U32(0).U32(kDepotPicture).Str("Chest").U32(3).U32(50),
                                         Wire().U8(0xb3).U16(1).U16(1).U16(3).Raw(coins).U16(Sword).U8(0).Raw(coins)}) ||
        !Depot())
        return nullptr;
    Depot()->move(240, 40);
    if (!QTest::qWaitForWindowExposed(Depot()))
        return nullptr;
    return bagWindow;
}

QStringList tst_DepotWindow::ChooseNine() const
{
    // Without a chooser there is nothing to answer. The empty list then reads as nothing sent,
    // which is what the tests of a dropped move expect.
    dlg_move_items *amount = m_f->windows->moveItemsWindow;
    if (!amount)
        return {};
    // The keys go to the scroll bar of the chooser: 9 sets the amount and Return confirms it.
    QWidget *bar = amount->findChild<QWidget *>(QStringLiteral("horizontalScrollBar"));
    return ItemWindowFixture::Hex(Sent([&] {
        QTest::keyClick(bar, Qt::Key_9);
        QTest::keyClick(bar, Qt::Key_Return);
    }));
}

void tst_DepotWindow::theDepotsEndTakesItsAmountChooser_data()
{
    // Coins Control-dragged out of the depot onto the bag, or out of the bag
    // into the depot, the chooser asking how many, when the depot closes.
    QTest::addColumn<bool>("intoDepot");
    QTest::addColumn<QString>("closing");
    // Two directions by three ways of closing make six rows, named by the format strings.
    for (const bool into : {false, true}) {
        const char *how = into ? "into the depot" : "out of the depot";
        QTest::addRow("%s: the server closes its windows (0xe0)", how) << into << "server";
        QTest::addRow("%s: the close button", how) << into << "button";
        QTest::addRow("%s: Escape", how) << into << "escape";
    }
}

void tst_DepotWindow::theDepotsEndTakesItsAmountChooser()
{
    QFETCH(bool, intoDepot);
    QFETCH(QString, closing);
    GameConnection connection;
    dlg_container *bagWindow = OpenBagAndDepot(connection);
    QVERIFY(bagWindow);
    // Control is held both here and in the mouse events, and is let go again once the chooser has
    // opened.
    HeldKeys::Instance().Press(0x11);
    const QList<QByteArray> dropped = Sent([&] {
        if (intoDepot)
            SystemDrag::Drag(bagWindow->GetCells()[2], Depot()->GetCell(4), Qt::ControlModifier);
        else
            SystemDrag::Drag(Depot()->GetCell(2), bagWindow->GetCells()[4], Qt::ControlModifier);
    });
    HeldKeys::Instance().Clear();
    QCOMPARE(dropped, QList<QByteArray>());
    // Makes sure that there is a chooser to lose before the depot is closed.
    QVERIFY(m_f->windows->moveItemsWindow && m_f->windows->moveItemsWindow->isVisible());

    // The server's message ends the depot from outside, the other two come from the player. The
    // move has to be given up in all three.
    if (closing == QLatin1String("server"))
        QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xe0).Bytes()}));
    else if (closing == QLatin1String("button"))
        QTest::mouseClick(Child<QPushButton>("pb_close"), Qt::LeftButton);
    else
        QTest::keyClick(Child<QLineEdit>("le_search"), Qt::Key_Escape);
    QVERIFY(!Depot());
    // The amount asked for would move coins for a depot no longer open.
    QCOMPARE(ChooseNine(), QStringList());
    // An empty answer above could also come from a chooser that is open but sends nothing; this
    // tells the two apart.
    QVERIFY(!m_f->windows->moveItemsWindow);
    QVERIFY(!m_f->state->dragAwaitsAnswer);
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_DepotWindow::aMoveUnderWayFollowsItsItem_data()
{
    // The coins of cell 2 dragged onto the bag, dropped while the server
    // changes the page: held in flight by the mouse, or Control-dropped with
    // the chooser asking how many.
    auto added = [](quint32 at) {
        // The position is the one argument; a shield put in at or before cell 2 pushes the dragged
        // coins on by one.
        return Wire().U8(0xb0).U32(4).U32(50).U16(1).U8(1).U32(at).U16(Shield).U8(0).Bytes();
    };
    auto removed = [](quint32 at, quint32 type) {
        return Wire().U8(0xb1).U32(3).U32(50).U16(1).U8(1).U32(at).U32(type).Bytes();
    };
    // Page 2 has twelve coins in cell 2 as well. Type, count and cell all agree with the dragged
    // stack, yet it is another one, so the move must be dropped.
    const QByteArray anew = Wire().U8(0xb3).U16(2).U16(2).U16(3).U16(Sword).U8(0).U16(Shield).U8(0)
                                .U16(GoldCoins).U8(12).U8(0).Bytes();
    QTest::addColumn<bool>("chooser");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("sent");
    // 0x65: type, the amount (all 12, or 9 chosen), bag 1, slot 4, the
    // depot cell (u32).
    for (const bool chooser : {false, true}) {
        const char *how = chooser ? "chosen" : "in flight";
        // In flight the whole stack of 12 goes, 0c in hex; in the chooser the player types 9.
        const QString amount = chooser ? QStringLiteral("09") : QStringLiteral("0c");
        auto move = [&](int cell) {
            // The cell is written as two decimal digits, which equals its hex byte as long as the
            // cells stay below 10. move(3) in flight gives 65 78 00 00 00 0c 01 04 03 00 00 00.
            return QStringList{QStringLiteral("65 78 00 00 00 %1 01 04 %2 00 00 00").arg(amount).arg(cell, 2, 10, QLatin1Char('0'))};
        };
        QTest::addRow("%s: an item added before it", how) << chooser << added(0) << move(3);
        // An item put in at the coins' own position takes cell 2 and the coins go to 3, just as
        // when it comes in before them.
        QTest::addRow("%s: an item added at its cell", how) << chooser << added(2) << move(3);
        QTest::addRow("%s: an item added after it", how) << chooser << added(3) << move(2);
        QTest::addRow("%s: the item before it taken", how) << chooser << removed(1, Sword) << move(1);
        // Cell 1 holds the sword and not a shield, so the page does not change and the source
        // stays at cell 2.
        QTest::addRow("%s: a taking that does not match", how) << chooser << removed(1, Shield) << move(2);
        QTest::addRow("%s: its own item taken", how) << chooser << removed(2, GoldCoins) << QStringList();
        QTest::addRow("%s: another page", how) << chooser << anew << QStringList();
        QTest::addRow("%s: the depot closed (0xe0)", how) << chooser << Wire().U8(0xe0).Bytes() << QStringList();
    }
}

void tst_DepotWindow::aMoveUnderWayFollowsItsItem()
{
    QFETCH(bool, chooser);
    QFETCH(QByteArray, message);
    QFETCH(QStringList, sent);
    GameConnection connection;
    dlg_container *bagWindow = OpenBagAndDepot(connection);
    QVERIFY(bagWindow);
    // The server may close the depot, its cell with it.
    QPointer<QWidget> cell = Depot()->GetCell(2);
    QWidget *onto = bagWindow->GetCells()[4];
    QStringList frames;
    // The message comes between drop and answer with the chooser, and between press and release
    // without it. Both ways must keep the source up to date.
    if (chooser) {
        HeldKeys::Instance().Press(0x11);
        QCOMPARE(Sent([&] { SystemDrag::Drag(cell, onto, Qt::ControlModifier); }), QList<QByteArray>());
        HeldKeys::Instance().Clear();
        QVERIFY(m_f->windows->moveItemsWindow);
        QVERIFY(WorldWire::Deliver(connection, {message}));
        frames = ChooseNine();
    } else {
        const QPoint start = cell->rect().center();
        QTest::mousePress(cell, Qt::LeftButton, {}, start);
        // A small move with the left button held turns the press into a drag. It is sent by hand
        // so that the server's message can come before the release.
        QMouseEvent moved(QEvent::MouseMove, start + QPoint(3, 3), cell->mapToGlobal(start + QPoint(3, 3)),
                          Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cell, &moved);
        QVERIFY(WorldWire::Deliver(connection, {message}));
        // When the message has closed the depot the pressed cell is gone, and the release is sent
        // to the target cell itself.
        QWidget *held = cell ? cell.data() : onto;
        frames = ItemWindowFixture::Hex(Sent([&] {
            QTest::mouseRelease(held, Qt::LeftButton, {}, held->mapFromGlobal(onto->mapToGlobal(onto->rect().center())));
        }));
    }
    // The coins go out of the cell they now lie in, or not at all.
    QCOMPARE(frames, sent);
    QVERIFY(!m_f->state->dragInProgress);
    // Whatever was sent, neither a drag nor a chooser may be left over.
    QVERIFY(!m_f->windows->moveItemsWindow);
}

void tst_DepotWindow::aCellsTooltipShowsWhileAnotherWindowIsActive()
{
    // The player looks over the depot's page while the bag, last clicked,
    // is the active window: the resting pointer shows the item's tooltip.
    GameConnection connection;
    dlg_container *bagWindow = OpenBagAndDepot(connection);
    QVERIFY(bagWindow);
    // Qt by itself shows tooltips in the active window only, unless a widget asks for more, so the
    // depot must be the inactive one for this test to mean anything.
    QApplication::setActiveWindow(bagWindow);
    QCOMPARE(QApplication::activeWindow(), static_cast<QWidget *>(bagWindow));
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(!tooltip->isVisible());
    QWidget *cell = Depot()->GetCell(1);
    // No help event is made by hand here: the pointer moves within the cell and then rests, and Qt
    // has to send the event after its own delay.
    QTest::mouseMove(cell, QPoint(8, 8));
    QTest::mouseMove(cell, QPoint(10, 10));
    // UpdateTooltip() is called anew at each try, as a frame would, since the event arrives at a
    // time not known beforehand. The brackets make the two expressions one macro argument.
    QTRY_VERIFY((m_f->window->UpdateTooltip(), tooltip->isVisible()));
    QVERIFY(tooltip->GetItem());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), quint32(Sword));
}

void tst_DepotWindow::theAmountIntoTheDepotSurvivesThePointerLeaving()
{
    // Coins Control-dragged from the bag into depot cell 4; the pointer then
    // leaves the depot for the chooser, where the player types 9.
    GameConnection connection;
    dlg_container *bagWindow = OpenBagAndDepot(connection);
    QVERIFY(bagWindow);
    HeldKeys::Instance().Press(0x11);
    QCOMPARE(Sent([&] { SystemDrag::Drag(bagWindow->GetCells()[2], Depot()->GetCell(4), Qt::ControlModifier); }),
             QList<QByteArray>());
    HeldKeys::Instance().Clear();
    dlg_move_items *amount = m_f->windows->moveItemsWindow;
    // From here on the drag waits for an answer, which is the difference from
    // leavingDropsAForeignPendingDrop(): there the same leaving calls the drop off.
    QVERIFY(amount && amount->isVisible());
    QTest::mouseMove(Depot(), QPoint(300, 200));
    QEvent leave(QEvent::Leave);
    // The source is the bag and so foreign to the depot. The move must survive all the same,
    // because the player has to leave the depot to reach the chooser.
    QCoreApplication::sendEvent(Depot(), &leave);
    QTest::mouseMove(amount, amount->rect().center());
    // 0x62: type, the 9 typed capped at the 7 held, bag 1, slot 2, depot
    // cell 4 (u32).
    QCOMPARE(ChooseNine(), QStringList{"62 78 00 00 00 07 01 02 04 00 00 00"});
}

QTEST_MAIN(tst_DepotWindow)
#include "tst_depotwindow.moc"
