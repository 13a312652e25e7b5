// The mail-writing and received-mail windows on the sample data: sending
// with the name as typed, every way out sending one close, cells filled
// only by the server and their look, the amount chooser of a stack dragged
// in or out going with the mail; the received list, its date line,
// what is shown after a removal, changes to a mail not shown, the depot
// button, a cell's tooltip following the server's changes to the shown
// mail, rows and cells from the server outside the list, and the drags
// out of a mail, also after mails come and go above it, and the amount
// chooser of one going with the mails; Return pressing none of their
// buttons.
#include "ItemWindowFixture.h"

#include "data/ItemType.h"
#include "net/ExchangeWindows.h"
#include "net/GameConnection.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_mail.h"
#include "ui/dialogs/items/dlg_mail_recive.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_tooltip_game.h"

#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableWidget>
#include <ctime>

using namespace SampleData;

namespace {

// Builds a received mail the way the window takes it: a 36-cell container with a caption and a
// time in seconds since 1970. The keys of items are cell numbers, so {{4, shield}} fills cell 4
// and leaves the other 35 empty.
std::shared_ptr<Container> Mail(const QString &caption, qint64 time, const QMap<int, std::shared_ptr<Item>> &items = {})
{
    auto mail = std::make_shared<Container>(nullptr, 36);
    mail->SetCaption(caption);
    mail->SetSentTime(time);
    for (auto it = items.begin(); it != items.end(); ++it)
        mail->SetItem(it.value(), quint8(it.key()));
    return mail;
}

// Renders the widget as it would be painted now, so two looks of a cell can be compared pixel by
// pixel.
QImage Grab(QWidget *w) { return w->grab().toImage(); }

} // namespace

// init() and cleanup() run around each test function and each of its data rows, so a row starts
// with a fresh fixture and none of the windows of the row before. A function ending in _data fills
// the table that its namesake reads with QFETCH.
class tst_MailWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void sendCarriesTheNameAsTyped_data();
    void sendCarriesTheNameAsTyped();
    void everyWayOutSendsOneClose_data();
    void everyWayOutSendsOneClose();
    void cellsChangeOnlyByTheServer();
    void onlyStackableItemsShowTheirCount();
    void dropOntoTheMailSendsTheMove();
    void theWrittenMailsEndTakesItsAmountChooser_data();
    void theWrittenMailsEndTakesItsAmountChooser();
    void receivedListShowsTheFirstMail();
    void serverMessagesKeepTheReceivedMails();
    void dateLine_data();
    void dateLine();
    void removalKeepsAMailShown();
    void changesToAMailNotShownWaitForIt();
    void aCellsTooltipFollowsTheServersChangesToTheShownMail_data();
    void aCellsTooltipFollowsTheServersChangesToTheShownMail();
    void depotButtonNeedsASelection();
    void rowsAndCellsOutsideAreIgnored();
    void dragOutOfAReceivedMail();
    void aDragNamesTheShownMailAfterTheListMoves();
    void theMailsEndTakesItsAmountChooser_data();
    void theMailsEndTakesItsAmountChooser();
    void aMoveUnderWayFollowsItsMail_data();
    void aMoveUnderWayFollowsItsMail();
    void returnPressesNoButton_data();
    void returnPressesNoButton();

private:
    // Reads the window manager's pointer anew on each call. The tests rely on it turning null once
    // the window closes, so call it again after a step that may close the window instead of
    // keeping the result.
    dlg_mail *Writing() const { return m_f->windows->mailWindow; }
    dlg_mail_recive *Received() const { return m_f->windows->mailReciveWindow; }
    // Opens or refills the received list with the counter at 4 of 50, the "Items : 4/50" that
    // several tests expect. A failing QVERIFY here leaves this helper but not the calling test,
    // which then goes on.
    void OpenReceived(const MailList &mails)
    {
        ExchangeWindows::Instance()->OpenReceivedMails(mails, 4, 50);
        QVERIFY(Received());
    }
    // Puts what the window displays into one string: the current row, a bar, then cell:type for
    // the filled cells. "1|4:141" means row 1 with item type 141 in cell 4, and "-1|" means no row
    // and no items. It reads the cell widgets and not the mails, so a mail changed without a
    // repaint of the cells shows up as a difference.
    QString Shown() const
    {
        QStringList cells;
        for (quint8 s = 0; s < 36; ++s)
            if (const std::shared_ptr<Item> item = Received()->GetCell(s)->GetItem())
                cells << QStringLiteral("%1:%2").arg(s).arg(item->GetTypeId());
        return QStringLiteral("%1|%2").arg(Received()->GetList()->currentRow()).arg(cells.join(' '));
    }
    void OpenBag(const std::shared_ptr<Container> &bag);

    // Owns the windows and the state of one test. It is replaced in init() and dropped in
    // cleanup(), so raw window pointers taken from it are good for one test at most.
    std::unique_ptr<ItemWindowFixture> m_f;
};

void tst_MailWindows::initTestCase()
{
    // Dates read in one known zone.
    qputenv("TZ", "UTC");
    // The C library keeps the zone it has read; tzset makes it take up the variable just set,
    // before a date is formatted.
    tzset();
}

// A failure here makes Qt Test skip the test function, so the tests can use m_f without checking
// that it loaded.
void tst_MailWindows::init()
{
    m_f = std::make_unique<ItemWindowFixture>();
    QVERIFY(m_f->loaded);
}

void tst_MailWindows::cleanup() { m_f.reset(); }

// Shows the bag near the left edge. Tests that drag move the mail window to x 240 or 260, to its
// right, so that a drop lands on the cell aimed at. The bag is then found as containerWindows[1],
// and the moves sent name it as location 01.
void tst_MailWindows::OpenBag(const std::shared_ptr<Container> &bag)
{
    QVERIFY(m_f->ShowBag(bag, QPoint(20, 40)));
}

// The frame is a7, sub 04, the length of the name as a little-endian u16, then its bytes. " Bo "
// has four characters, giving 04 00 and 20 42 6f 20 with both spaces; an empty name gives 00 00
// and no bytes after it.
void tst_MailWindows::sendCarriesTheNameAsTyped_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("sent");
    QTest::newRow("spaces kept") << " Bo " << "a7 04 04 00 20 42 6f 20";
    QTest::newRow("an empty name") << "" << "a7 04 00 00";
}

void tst_MailWindows::sendCarriesTheNameAsTyped()
{
    QFETCH(QString, name);
    QFETCH(QString, sent);
    ExchangeWindows::Instance()->ShowMail(true);
    QVERIFY(Writing());
    Writing()->findChild<QLineEdit *>(QStringLiteral("le_name"))->setText(name);
    const QList<QByteArray> frames = ItemWindowFixture::Sent(
        [&] { QTest::mouseClick(Writing()->findChild<QPushButton *>(QStringLiteral("pb_send")), Qt::LeftButton); });
    // The comparison is with a list of one frame, so it also shows that closing the window after a
    // send does not add the cancel message a7 02.
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{sent});
    QVERIFY(!Writing());
}

// The writing window ends with sub 02 and the received one with sub 09. The column way holds the
// object name of the button to click, or "escape" for the key.
void tst_MailWindows::everyWayOutSendsOneClose_data()
{
    QTest::addColumn<bool>("received");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("sent");
    QTest::newRow("writing: cancel") << false << "pb_cancel" << "a7 02";
    QTest::newRow("writing: close") << false << "pb_close" << "a7 02";
    QTest::newRow("writing: Escape") << false << "escape" << "a7 02";
    QTest::newRow("received: close") << true << "pb_close" << "a7 09";
    QTest::newRow("received: Escape") << true << "escape" << "a7 09";
}

void tst_MailWindows::everyWayOutSendsOneClose()
{
    QFETCH(bool, received);
    QFETCH(QString, way);
    QFETCH(QString, sent);
    if (received)
        OpenReceived({});
    else
        ExchangeWindows::Instance()->ShowMail(true);
    // The two windows are different classes, and the conditional needs one common type, so one
    // side is cast to QDialog.
    QDialog *window = received ? static_cast<QDialog *>(Received()) : Writing();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        if (way == QLatin1String("escape"))
            QTest::keyClick(window, Qt::Key_Escape);
        else
            QTest::mouseClick(window->findChild<QPushButton *>(way), Qt::LeftButton);
    });
    // One frame exactly: a close that passes through both the button's handler and the dialog's
    // own closing must not send its message twice.
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{sent});
    QVERIFY(!Writing() && !Received());
}

// Fills and empties the grid through the calls made for the server's messages. Slots run from 0 to
// 35 in a grid of six by six.
void tst_MailWindows::cellsChangeOnlyByTheServer()
{
    ExchangeWindows *windows = ExchangeWindows::Instance();
    windows->SetMailSlotItem(CreateItem(Sword, 1), 0);  // no window: nothing
    windows->ShowMail(true);
    windows->SetMailSlotItem(CreateItem(Sword, 1), 35);
    // Slot 36 is one past the last and must be dropped. The loop below checks that it did not end
    // up in one of the cells 0 to 34.
    windows->SetMailSlotItem(CreateItem(Shield, 1), 36);
    auto *grid = Writing()->findChild<QTableWidget *>(QStringLiteral("wtt_items"));
    // Slot 35 is row 5, column 5, as 5 * 6 + 5 = 35. Looking it up in the table checks the
    // row-by-row order, which GetCell alone would not show.
    QCOMPARE(static_cast<mailSendItemWidget *>(grid->cellWidget(5, 5))->GetItem()->GetTypeId(), quint32(Sword));
    for (quint8 s = 0; s < 35; ++s)
        QVERIFY(!Writing()->GetCell(s)->GetItem());
    windows->SetMailSlotItem(nullptr, 35);
    QVERIFY(!Writing()->GetCell(35)->GetItem());
    // The server's opening empties the grid.
    windows->SetMailSlotItem(CreateItem(Sword, 1), 7);
    // The window is already open here, so this is a second opening and must clear what the first
    // one held.
    windows->ShowMail(true);
    QVERIFY(!Writing()->GetCell(7)->GetItem());
    // Closing by the server sends nothing.
    QCOMPARE(ItemWindowFixture::Sent([&] { windows->ShowMail(false); }), QList<QByteArray>());
    QVERIFY(!Writing());
}

// Compares pictures of one cell as its item changes: a stack of 1 and one of 7 must differ for
// coins, while a sword with count 5 must look like a sword with count 1.
void tst_MailWindows::onlyStackableItemsShowTheirCount()
{
    ExchangeWindows *windows = ExchangeWindows::Instance();
    windows->ShowMail(true);
    QVERIFY(QTest::qWaitForWindowExposed(Writing()));
    mailSendItemWidget *cell = Writing()->GetCell(0);
    // Puts the item into cell 0 in place of the one before and returns the picture of the cell.
    auto look = [&](quint32 type, quint16 count) {
        windows->SetMailSlotItem(CreateItem(type, count), 0);
        return Grab(cell);
    };
    QVERIFY(look(GoldCoins, 1) != look(GoldCoins, 7));
    QCOMPARE(look(Sword, 5), look(Sword, 1));
    // Guards the equality above: if the cell drew nothing of its item, the two swords would be
    // equal for the wrong reason.
    QVERIFY(look(Sword, 1) != look(Shield, 1));
}

// Drags in both directions between an open bag and the mail being written, checking the bytes sent
// and that the client does not move the item on its own.
void tst_MailWindows::dropOntoTheMailSendsTheMove()
{
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 7), 2);
    OpenBag(bag);
    ExchangeWindows::Instance()->ShowMail(true);
    Writing()->move(260, 40);
    QVERIFY(QTest::qWaitForWindowExposed(Writing()));
    dlg_container *bagWindow = m_f->windows->containerWindows[1];
    // Any cell: the move does not name it.
    for (const quint8 cell : {quint8(0), quint8(20)}) {
        const QList<QByteArray> frames =
            ItemWindowFixture::Sent([&] { SystemDrag::Drag(bagWindow->GetCells()[2], Writing()->GetCell(cell)); });
        // Sub 05: type 120 as a u32 (78 00 00 00), count 7, bag location 1, bag slot 2. The frame
        // has no place for the mail's cell, so it is the same for cells 0 and 20.
        QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{"a7 05 78 00 00 00 07 01 02"});
        // The cell stays empty after the drop, which also lets the second round of the loop start
        // from the same state.
        QVERIFY(!Writing()->GetCell(cell)->GetItem());
    }
    // The mail has nothing to drag out until the server fills a cell, since the drops above
    // changed none.
    ExchangeWindows::Instance()->SetMailSlotItem(CreateItem(Sword, 1), 3);
    const QList<QByteArray> frames =
        ItemWindowFixture::Sent([&] { SystemDrag::Drag(Writing()->GetCell(3), bagWindow->GetCells()[5]); });
    // Sub 06: type 140 as a u32 (8c 00 00 00), count 1, mail slot 3, bag location 1, bag slot 5.
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{"a7 06 8c 00 00 00 01 03 01 05"});
}

void tst_MailWindows::theWrittenMailsEndTakesItsAmountChooser_data()
{
    // Coins Control-dragged from the bag into the mail being written, or
    // out of it onto the bag, the chooser asking how many, when the server
    // takes the mail away.
    QTest::addColumn<bool>("intoMail");
    QTest::addColumn<QByteArray>("message");
    // Both directions meet both messages, which makes four rows.
    for (const bool intoMail : {true, false}) {
        const char *how = intoMail ? "into the mail" : "out of the mail";
        QTest::addRow("%s: the server closes the mail (sub 2)", how) << intoMail << Wire().U8(0xed).U8(2).Bytes();
        QTest::addRow("%s: the server closes its windows (0xe0)", how) << intoMail << Wire().U8(0xe0).Bytes();
    }
}

// Leaves the amount chooser open over a move, lets the server take the mail away, and then checks
// that the chooser, the pending move and the drag are gone together.
void tst_MailWindows::theWrittenMailsEndTakesItsAmountChooser()
{
    QFETCH(bool, intoMail);
    QFETCH(QByteArray, message);
    GameConnection connection;
    const auto bag = ItemWindowFixture::NewContainer(Bag, 8);
    bag->SetItem(CreateItem(GoldCoins, 12), 2);
    OpenBag(bag);
    // Sub 1 opens the writing window and sub 3 puts 20 coins into its slot 9. With the 12 coins in
    // the bag, there is a stack to drag whichever direction the row asks for.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(1).Bytes(),
                                            Wire().U8(0xed).U8(3).U8(9).U16(GoldCoins).U8(20).U8(0).Bytes()}));
    QVERIFY(Writing());
    Writing()->move(260, 40);
    QVERIFY(QTest::qWaitForWindowExposed(Writing()));
    QWidget *bagCell = m_f->windows->containerWindows[1]->GetCells()[2];
    QWidget *mailCell = Writing()->GetCell(9);
    // Control has to be down in two places: in HeldKeys and as the modifier on the mouse events.
    // It is cleared right after the drop, so the keys typed later do not count as pressed together
    // with it.
    HeldKeys::Instance().Press(0x11);
    // With the chooser asking, the drop itself must send nothing; the move waits for the amount.
    QCOMPARE(ItemWindowFixture::Sent([&] {
                 SystemDrag::Drag(intoMail ? bagCell : mailCell, intoMail ? mailCell : bagCell, Qt::ControlModifier);
             }),
             QList<QByteArray>());
    HeldKeys::Instance().Clear();
    QVERIFY(m_f->windows->moveItemsWindow && m_f->windows->moveItemsWindow->isVisible());

    QVERIFY(WorldWire::Deliver(connection, {message}));
    QVERIFY(!Writing());
    QStringList frames;
    // Expected to be skipped, as the chooser should be gone by now. If it is still there, the test
    // answers it with 9 and Return, so that a move that still goes out is caught in frames and
    // shown in the failure.
    if (dlg_move_items *amount = m_f->windows->moveItemsWindow) {
        QWidget *bar = amount->findChild<QWidget *>(QStringLiteral("horizontalScrollBar"));
        frames = ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] {
            QTest::keyClick(bar, Qt::Key_9);
            QTest::keyClick(bar, Qt::Key_Return);
        }));
    }
    // The amount asked for would move coins into or out of a mail no longer
    // open.
    QCOMPARE(frames, QStringList());
    QVERIFY(!m_f->windows->moveItemsWindow);
    // Closing the chooser has to end the drag as well: neither flag may stay set after the window
    // is gone.
    QVERIFY(!m_f->state->dragAwaitsAnswer);
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_MailWindows::receivedListShowsTheFirstMail()
{
    // An empty list still opens the window, with no row current, no date and no items, but with
    // its counter filled in.
    OpenReceived({});
    QCOMPARE(Received()->GetList()->count(), 0);
    QCOMPARE(Received()->findChild<QLabel *>(QStringLiteral("lbl_time"))->text(), QString());
    QCOMPARE(Shown(), QStringLiteral("-1|"));
    QCOMPARE(Received()->findChild<QLabel *>(QStringLiteral("lbl_items_amout"))->text(),
             QStringLiteral("Items : 4/50"));
    // Opens the list again while the window is showing. The first mail must be selected without a
    // click, and its caption must stay as sent, tags included.
    OpenReceived({Mail(QStringLiteral("<b>From Bo</b>"), 1700000000, {{0, CreateItem(Sword, 1)}}),
                  Mail(QStringLiteral("Second"), 0, {{4, CreateItem(Shield, 1)}})});
    QCOMPARE(Received()->GetList()->item(0)->text(), QStringLiteral("<b>From Bo</b>"));
    QCOMPARE(Shown(), QStringLiteral("0|0:140"));
    QCOMPARE(Received()->findChild<QLabel *>(QStringLiteral("lbl_time"))->text(), QStringLiteral("14-11-2023 22:13:20"));
    Received()->GetList()->setCurrentRow(1);
    // Cell 0 of the first mail is no longer in the string, so changing rows empties the old cells
    // as well as filling the new ones.
    QCOMPARE(Shown(), QStringLiteral("1|4:141"));
}

// The received mails' messages as the server sends them, through the
// receive pump into the window: the list with its counter, an item set and
// one taken in the shown mail, a mail put before it, the shown mail
// removed and the window closed.
void tst_MailWindows::serverMessagesKeepTheReceivedMails()
{
    GameConnection connection;
    // Writes one mail as it travels: caption, time as a u64, then 36 cells in order without
    // numbers. An empty cell is a lone u16 zero, so leaving one out would shift the cells and
    // mails after it.
    auto mail = [](const QByteArray &caption, quint64 time, const QMap<int, QByteArray> &items) {
        Wire w;
        w.Str(caption).U64(time);
        for (int cell = 0; cell < 36; ++cell)
            w.Raw(items.value(cell, Wire().U16(0)));
        return w.Bytes();
    };
    // Items differ in length on the wire: the coins carry a count byte, here 7, between the type
    // and the last byte, and the sword has none.
    const QByteArray sword = Wire().U16(Sword).U8(0), coins = Wire().U16(GoldCoins).U8(7).U8(0);
    auto text = [this](const char *name) { return Received()->findChild<QLabel *>(QLatin1String(name))->text(); };
    auto rows = [this] {
        QStringList captions;
        for (int i = 0; i < Received()->GetList()->count(); ++i)
            captions << Received()->GetList()->item(i)->text();
        return captions;
    };

    // Sub 8: the counter as two u32 (5 of 60), the number of mails, then the mails. Cells 0 and 35
    // are filled to check both ends of the grid.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(8).U32(5).U32(60).U32(2)
                                                .Raw(mail("From Bo", 1700000000, {{0, sword}, {35, coins}}))
                                                .Raw(mail("Second", 1600000000, {}))}));
    QVERIFY(Received() && Received()->isVisible());
    QCOMPARE(rows(), (QStringList{"From Bo", "Second"}));
    QCOMPARE(Shown(), QStringLiteral("0|0:140 35:120"));
    QCOMPARE(Received()->GetCell(35)->GetItem()->GetCount(), quint16(7));
    QCOMPARE(text("lbl_time"), QStringLiteral("14-11-2023 22:13:20"));
    QCOMPARE(text("lbl_items_amout"), QStringLiteral("Items : 5/60"));

    // Sub 15 sets a cell: row, slot, item. Sub 16 empties one: row, slot, then the new counter,
    // here 4 of 61. Cell 4 gains the shield and cell 35 loses its coins in the shown mail.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(15).U32(0).U8(4).U16(Shield).U8(0),
                                            Wire().U8(0xed).U8(16).U32(0).U8(35).U32(4).U32(61)}));
    QCOMPARE(Shown(), QStringLiteral("0|0:140 4:141"));
    QCOMPARE(text("lbl_items_amout"), QStringLiteral("Items : 4/61"));

    // Sub 13 inserts a mail at row 0. "From Bo" stays shown and its row goes from 0 to 1, with the
    // cells unchanged.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(13).U32(0).Raw(mail("New", 1500000000, {{2, sword}}))}));
    QCOMPARE(rows(), (QStringList{"New", "From Bo", "Second"}));
    QCOMPARE(Shown(), QStringLiteral("1|0:140 4:141"));

    // Sub 14 removes row 1, the shown mail, and brings the counter 3 of 62. The window falls back
    // to row 0, "New", with its sword in cell 2.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(14).U32(1).U32(3).U32(62)}));
    QCOMPARE(rows(), (QStringList{"New", "Second"}));
    QCOMPARE(Shown(), QStringLiteral("0|2:140"));
    QCOMPARE(text("lbl_items_amout"), QStringLiteral("Items : 3/62"));

    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(9)}));
    QVERIFY(!Received());
}

// Seconds since 1970 and the line they give in UTC, with an empty line where the year does not fit
// four digits. 253402300800 is the first second of the year 10000.
void tst_MailWindows::dateLine_data()
{
    QTest::addColumn<qint64>("time");
    QTest::addColumn<QString>("line");
    QTest::newRow("the epoch") << qint64(0) << "01-01-1970 00:00:00";
    QTest::newRow("two digits each but the year") << qint64(1700000000) << "14-11-2023 22:13:20";
    QTest::newRow("before the epoch") << qint64(-86400) << "31-12-1969 00:00:00";
    QTest::newRow("beyond year 9999") << qint64(253402300800) << "";
    // A u64 of 0xC000000000000000 read as signed is -2^62, a time billions of years before 1970.
    QTest::newRow("a time from a wrapped u64") << qint64(-1) * (qint64(1) << 62) << "";
}

void tst_MailWindows::dateLine()
{
    QFETCH(qint64, time);
    QFETCH(QString, line);
    QCOMPARE(dlg_mail_recive::FormatTime(time), line);
}

// Follows the shown mail through removals and an insert: it stays shown while it exists, whatever
// its row becomes, and row 0 takes over when it is removed.
void tst_MailWindows::removalKeepsAMailShown()
{
    ExchangeWindows *windows = ExchangeWindows::Instance();
    OpenReceived({Mail(QStringLiteral("A"), 0, {{1, CreateItem(Sword, 1)}}),
                  Mail(QStringLiteral("B"), 0, {{2, CreateItem(Shield, 1)}}),
                  Mail(QStringLiteral("C"), 0, {{3, CreateItem(Bag, 1)}})});
    Received()->GetList()->setCurrentRow(2);
    // Another mail goes: the shown one stays.
    windows->RemoveMail(0, 3, 50);
    QCOMPARE(Shown(), QStringLiteral("1|3:130"));
    QCOMPARE(Received()->findChild<QLabel *>(QStringLiteral("lbl_items_amout"))->text(),
             QStringLiteral("Items : 3/50"));
    // The shown one goes: the first is shown.
    windows->RemoveMail(1, 2, 50);
    QCOMPARE(Shown(), QStringLiteral("0|2:141"));
    // An insert above it leaves the same mail shown, one row further.
    windows->InsertMail(0, Mail(QStringLiteral("New"), 0));
    QCOMPARE(Shown(), QStringLiteral("1|2:141"));
    windows->RemoveMail(0, 2, 50);
    // Removes B, the last mail: no row stays current and the cells empty.
    windows->RemoveMail(0, 0, 50);
    QCOMPARE(Shown(), QStringLiteral("-1|"));
    QCOMPARE(Received()->GetList()->count(), 0);
}

void tst_MailWindows::changesToAMailNotShownWaitForIt()
{
    ExchangeWindows *windows = ExchangeWindows::Instance();
    OpenReceived({Mail(QStringLiteral("A"), 0, {{1, CreateItem(Sword, 1)}}), Mail(QStringLiteral("B"), 0)});
    // Row 1 is not on display, so its shield must be kept in the mail without being drawn into the
    // cells of row 0.
    windows->SetMailItem(1, 5, CreateItem(Shield, 1));
    windows->RemoveMailItem(0, 1, 3, 50);
    windows->SetMailItem(0, 9, CreateItem(Bag, 1));
    // Of the three changes, the two to mail A show: the sword left cell 1 and the bag came into
    // cell 9. Cell 5 stays empty until B is selected below.
    QCOMPARE(Shown(), QStringLiteral("0|9:130"));
    Received()->GetList()->setCurrentRow(1);
    QCOMPARE(Shown(), QStringLiteral("1|5:141"));
}

void tst_MailWindows::aCellsTooltipFollowsTheServersChangesToTheShownMail_data()
{
    // Two mails, five coins in cell 7 of each; the first is shown and the
    // pointer rests on its cell 7, the coins' tooltip shown, when the server
    // sends one message. The count the tooltip tells then; 0: no tooltip.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<int>("count");
    QTest::newRow("part of the stack taken") << Wire().U8(0xed).U8(15).U32(0).U8(7).U16(GoldCoins).U8(3).U8(0).Bytes()
                                             << 3;
    QTest::newRow("the other mail's cell changed")
        << Wire().U8(0xed).U8(15).U32(1).U8(7).U16(GoldCoins).U8(2).U8(0).Bytes() << 5;
    QTest::newRow("the stack taken") << Wire().U8(0xed).U8(16).U32(0).U8(7).U32(5).U32(60).Bytes() << 0;
    QTest::newRow("another cell emptied") << Wire().U8(0xed).U8(16).U32(0).U8(8).U32(5).U32(60).Bytes() << 5;
    // The second mail is shown in its place: its coins were not rested on.
    QTest::newRow("the mail taken") << Wire().U8(0xed).U8(14).U32(0).U32(5).U32(60).Bytes() << 0;
}

void tst_MailWindows::aCellsTooltipFollowsTheServersChangesToTheShownMail()
{
    QFETCH(QByteArray, message);
    QFETCH(int, count);
    GameConnection connection;
    // Cell 8 holds a sword so that the row emptying another cell has something to take.
    auto mail = [](const QByteArray &caption) {
        Wire w;
        w.Str(caption).U64(1700000000);
        for (int cell = 0; cell < 36; ++cell)
            w.Raw(cell == 7 ? Wire().U16(GoldCoins).U8(5).U8(0).Bytes()
                            : cell == 8 ? Wire().U16(Sword).U8(0).Bytes() : Wire().U16(0).Bytes());
        return w.Bytes();
    };
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(8).U32(6).U32(60).U32(2).Raw(mail("First"))
                                                .Raw(mail("Second"))}));
    QVERIFY(Received() && QTest::qWaitForWindowExposed(Received()));
    QWidget *cell = Received()->GetCell(7);
    // The event carries the same point twice, in the cell's coordinates and on the screen. Sending
    // it directly stands in for the pointer resting on the cell and avoids waiting for the hover
    // delay.
    QHelpEvent rest(QEvent::ToolTip, QPoint(5, 5), cell->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(cell, &rest);
    // Called by hand here and again after the message, so the result does not depend on when the
    // window would next update its tooltip.
    m_f->window->UpdateTooltip();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QCOMPARE(tooltip->GetItem()->GetCount(), quint16(5));
    QVERIFY(WorldWire::Deliver(connection, {message}));
    m_f->window->UpdateTooltip();
    QCOMPARE(tooltip->isVisible(), count != 0);
    if (count != 0) {
        // Compares the item itself before its count: the tooltip must hold what the cell holds
        // now, not an earlier item that happens to have the same count.
        QCOMPARE(tooltip->GetItem(), Received()->GetCell(7)->GetItem());
        QCOMPARE(tooltip->GetItem()->GetCount(), quint16(count));
    }
}

void tst_MailWindows::depotButtonNeedsASelection()
{
    OpenReceived({});
    auto *depot = Received()->findChild<QPushButton *>(QStringLiteral("pb_depot"));
    // With no mail in the list there is no current row to name, so the click must send nothing.
    QCOMPARE(ItemWindowFixture::Sent([&] { QTest::mouseClick(depot, Qt::LeftButton); }), QList<QByteArray>());
    OpenReceived({Mail(QStringLiteral("A"), 0), Mail(QStringLiteral("B"), 0)});
    Received()->GetList()->setCurrentRow(1);
    // Sub 0c with the row as a little-endian u16, here 1. The button was found before the list was
    // opened again, so the test also relies on the open window being refilled and not replaced.
    QCOMPARE(ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] { QTest::mouseClick(depot, Qt::LeftButton); })),
             QStringList{"a7 0c 01 00"});
}

void tst_MailWindows::rowsAndCellsOutsideAreIgnored()
{
    ExchangeWindows *windows = ExchangeWindows::Instance();
    OpenReceived({Mail(QStringLiteral("A"), 0), Mail(QStringLiteral("B"), 0)});
    // With two mails, rows 0 and 1 exist. The removals carry the counter 9 of 9, and the check for
    // 4/50 below shows that an ignored message leaves the counter alone too.
    windows->RemoveMail(2, 9, 9);
    windows->RemoveMailItem(2, 0, 9, 9);
    windows->RemoveMailItem(0, 36, 9, 9);
    windows->SetMailItem(2, 0, CreateItem(Sword, 1));
    windows->SetMailItem(0, 36, CreateItem(Sword, 1));
    windows->InsertMail(3, Mail(QStringLiteral("past the end"), 0));
    // Cut to 16 bits, 65536 + 2 would be 2, a valid place at the end of the list. The row has to
    // be checked at its full width.
    windows->InsertMail(65536 + 2, Mail(QStringLiteral("narrowed"), 0));
    QCOMPARE(Received()->GetList()->count(), 2);
    QCOMPARE(Shown(), QStringLiteral("0|"));
    QCOMPARE(Received()->findChild<QLabel *>(QStringLiteral("lbl_items_amout"))->text(),
             QStringLiteral("Items : 4/50"));
    // For an insert, a row equal to the number of mails is valid and appends; 3 was refused above
    // while there were two.
    windows->InsertMail(2, Mail(QStringLiteral("at the end"), 0));
    QCOMPARE(Received()->GetList()->item(2)->text(), QStringLiteral("at the end"));
    // The mails behind the window must grow with the list, since rows are used to find them.
    QCOMPARE(Received()->GetMails().size(), size_t(3));
}

// Drags nine coins from the second mail, so the row in the frame is not zero and a wrong one would
// show.
void tst_MailWindows::dragOutOfAReceivedMail()
{
    OpenBag(ItemWindowFixture::NewContainer(Bag, 8));
    OpenReceived({Mail(QStringLiteral("A"), 0), Mail(QStringLiteral("B"), 0, {{7, CreateItem(GoldCoins, 9)}})});
    Received()->move(240, 40);
    QVERIFY(QTest::qWaitForWindowExposed(Received()));
    Received()->GetList()->setCurrentRow(1);
    dlg_container *bagWindow = m_f->windows->containerWindows[1];
    const QList<QByteArray> frames =
        ItemWindowFixture::Sent([&] { SystemDrag::Drag(Received()->GetCell(7), bagWindow->GetCells()[4]); });
    // Sub 10: type, count, mail row (u16), mail slot, bag location and slot.
    QCOMPARE(ItemWindowFixture::Hex(frames), QStringList{"a7 0a 78 00 00 00 09 01 00 07 01 04"});
    // The mail changes only when the server answers.
    QCOMPARE(Received()->GetCell(7)->GetItem()->GetTypeId(), quint32(GoldCoins));
}

// The player clicks a mail; mails then arrive and go above it. A drag out of
// it names the row it has now, so the server takes from the mail shown.
void tst_MailWindows::aDragNamesTheShownMailAfterTheListMoves()
{
    GameConnection connection;
    // Both coin mails hold their stack in cell 7, with 5 and 9 coins, so the count in the frame
    // also tells which mail was dragged from.
    auto mail = [](const QByteArray &caption, quint16 type, quint8 count) {
        Wire w;
        w.Str(caption).U64(1700000000);
        for (int cell = 0; cell < 36; ++cell)
            w.Raw(cell == 7 ? Wire().U16(type).U8(count).U8(0).Bytes() : Wire().U16(0).Bytes());
        return w.Bytes();
    };
    OpenBag(ItemWindowFixture::NewContainer(Bag, 8));
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(8).U32(2).U32(60).U32(2)
                                                .Raw(mail("First", GoldCoins, 5))
                                                .Raw(mail("Second", GoldCoins, 9))}));
    QVERIFY(Received());
    Received()->move(240, 40);
    QVERIFY(QTest::qWaitForWindowExposed(Received()));
    QListWidget *list = Received()->GetList();
    // A list widget receives its mouse events on the viewport, so the click goes there, at the
    // middle of the second row.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    QCOMPARE(Shown(), QStringLiteral("1|7:120"));
    dlg_container *bagWindow = m_f->windows->containerWindows[1];
    // Can be repeated on the same cell, because a drag sends the request and leaves the mail as it
    // is until the server answers.
    auto drag = [&] {
        return ItemWindowFixture::Hex(
            ItemWindowFixture::Sent([&] { SystemDrag::Drag(Received()->GetCell(7), bagWindow->GetCells()[4]); }));
    };
    // Sub 10: type, count 9, mail row (u16), mail slot 7, bag 1, slot 4.
    QCOMPARE(drag(), QStringList{"a7 0a 78 00 00 00 09 01 00 07 01 04"});
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(13).U32(0).Raw(mail("New", Sword, 1))}));
    QCOMPARE(Shown(), QStringLiteral("2|7:120"));
    QCOMPARE(drag(), QStringList{"a7 0a 78 00 00 00 09 02 00 07 01 04"});
    // The list is New, First, Second. Removing row 1 takes First and then row 0 takes New, so
    // Second goes from row 2 to row 0.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xed).U8(14).U32(1).U32(1).U32(60),
                                            Wire().U8(0xed).U8(14).U32(0).U32(1).U32(60)}));
    QCOMPARE(Shown(), QStringLiteral("0|7:120"));
    QCOMPARE(drag(), QStringList{"a7 0a 78 00 00 00 09 00 00 07 01 04"});
}

void tst_MailWindows::theMailsEndTakesItsAmountChooser_data()
{
    // Coins Control-dragged from a received mail onto the bag, the chooser
    // asking how many, when the received mails close.
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("the server closes the mails (sub 9)") << Wire().U8(0xed).U8(9).Bytes();
    QTest::newRow("the server closes its windows (0xe0)") << Wire().U8(0xe0).Bytes();
    // The empty message is the sign for the test to click pb_close instead of delivering
    // something.
    QTest::newRow("the player's close button") << QByteArray();
}

void tst_MailWindows::theMailsEndTakesItsAmountChooser()
{
    QFETCH(QByteArray, message);
    GameConnection connection;
    OpenBag(ItemWindowFixture::NewContainer(Bag, 8));
    Wire list;
    // One mail with 12 coins in cell 7, enough for the chooser to ask how many.
    list.U8(0xed).U8(8).U32(2).U32(60).U32(1).Str("From Bo").U64(1700000000);
    for (int cell = 0; cell < 36; ++cell)
        list.Raw(cell == 7 ? Wire().U16(GoldCoins).U8(12).U8(0).Bytes() : Wire().U16(0).Bytes());
    QVERIFY(WorldWire::Deliver(connection, {list.Bytes()}));
    QVERIFY(Received());
    Received()->move(240, 40);
    QVERIFY(QTest::qWaitForWindowExposed(Received()));
    dlg_container *bagWindow = m_f->windows->containerWindows[1];
    HeldKeys::Instance().Press(0x11);
    const QList<QByteArray> dropped = ItemWindowFixture::Sent(
        [&] { SystemDrag::Drag(Received()->GetCell(7), bagWindow->GetCells()[4], Qt::ControlModifier); });
    HeldKeys::Instance().Clear();
    // Nothing may go out at the drop, or the coins would be on their way before an amount was
    // chosen.
    QCOMPARE(ItemWindowFixture::Hex(dropped), QStringList());
    QVERIFY(m_f->windows->moveItemsWindow && m_f->windows->moveItemsWindow->isVisible());

    if (!message.isEmpty())
        QVERIFY(WorldWire::Deliver(connection, {message}));
    else
        QTest::mouseClick(Received()->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    QVERIFY(!Received());
    // The amount asked for would take coins from a mail no longer open.
    QVERIFY(!m_f->windows->moveItemsWindow);
    QVERIFY(!m_f->state->dragAwaitsAnswer);
    QVERIFY(!m_f->state->dragInProgress);
}

void tst_MailWindows::aMoveUnderWayFollowsItsMail_data()
{
    // Coins dragged from the second of two mails onto the bag, dropped while
    // the server adds or removes a mail: held in flight by the mouse, or
    // Control-dropped with the chooser asking how many.
    auto added = [](quint32 row) {
        Wire w;
        w.U8(0xed).U8(13).U32(row).Str("New").U64(1500000000);
        for (int cell = 0; cell < 36; ++cell)
            w.Raw(cell == 7 ? Wire().U16(GoldCoins).U8(50).U8(0).Bytes() : Wire().U16(0).Bytes());
        return w.Bytes();
    };
    auto removed = [](quint32 row) { return Wire().U8(0xed).U8(14).U32(row).U32(3).U32(60).Bytes(); };
    // Sub 8: three mails, slot 7 of the second holding 40 coins.
    Wire anew;
    // The new list has coins at the dragged row and slot too, but these are other mails, so the
    // move must be dropped and not matched by position.
    anew.U8(0xed).U8(8).U32(3).U32(60).U32(3);
    for (int mail = 0; mail < 3; ++mail) {
        anew.Str("Other").U64(1500000000);
        for (int cell = 0; cell < 36; ++cell)
            anew.Raw(cell == 7 ? Wire().U16(GoldCoins).U8(40).U8(0).Bytes() : Wire().U16(0).Bytes());
    }
    QTest::addColumn<bool>("chooser");
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("sent");
    // Sub 10: type, the amount (all 12, or 9 chosen), the mail's row (u16),
    // slot 7, bag 1, slot 4.
    for (const bool chooser : {false, true}) {
        const char *how = chooser ? "chosen" : "in flight";
        const QString amount = chooser ? QStringLiteral("09") : QStringLiteral("0c");
        // The expected frame for a row. The row is written as two decimal digits, which equals its
        // hex byte for the rows 0 to 2 used here: row 2 in flight gives 0c 02 00.
        auto move = [&](int row) {
            return QStringList{QStringLiteral("a7 0a 78 00 00 00 %1 %2 00 07 01 04").arg(amount).arg(row, 2, 10, QLatin1Char('0'))};
        };
        // The dragged mail starts at row 1. A mail added at row 0 or 1 pushes it to 2, one added
        // at row 2 leaves it at 1, and removing row 0 brings it to 0.
        QTest::addRow("%s: a mail added above it", how) << chooser << added(0) << move(2);
        QTest::addRow("%s: a mail added at its row", how) << chooser << added(1) << move(2);
        QTest::addRow("%s: a mail added below it", how) << chooser << added(2) << move(1);
        QTest::addRow("%s: the mail above it removed", how) << chooser << removed(0) << move(0);
        QTest::addRow("%s: its own mail removed", how) << chooser << removed(1) << QStringList();
        QTest::addRow("%s: the list sent anew", how) << chooser << anew.Bytes() << QStringList();
    }
}

// Starts a move from the second mail, changes the list in the middle of it and then finishes it,
// comparing the row that goes out.
void tst_MailWindows::aMoveUnderWayFollowsItsMail()
{
    QFETCH(bool, chooser);
    QFETCH(QByteArray, message);
    QFETCH(QStringList, sent);
    GameConnection connection;
    OpenBag(ItemWindowFixture::NewContainer(Bag, 8));
    Wire list;
    list.U8(0xed).U8(8).U32(3).U32(60).U32(2);
    for (const char *caption : {"First", "Second"}) {
        list.Str(caption).U64(1700000000);
        for (int cell = 0; cell < 36; ++cell)
            list.Raw(cell == 7 ? Wire().U16(GoldCoins).U8(12).U8(0).Bytes() : Wire().U16(0).Bytes());
    }
    QVERIFY(WorldWire::Deliver(connection, {list.Bytes()}));
    QVERIFY(Received());
    Received()->move(240, 40);
    QVERIFY(QTest::qWaitForWindowExposed(Received()));
    QListWidget *mails = Received()->GetList();
    QTest::mouseClick(mails->viewport(), Qt::LeftButton, {}, mails->visualItemRect(mails->item(1)).center());
    QCOMPARE(Shown(), QStringLiteral("1|7:120"));
    // Both widgets are fetched before the message and used after it, so the cells must survive a
    // change of the list, even one that replaces the mails.
    QWidget *cell = Received()->GetCell(7);
    QWidget *onto = m_f->windows->containerWindows[1]->GetCells()[4];
    QStringList frames;
    if (chooser) {
        HeldKeys::Instance().Press(0x11);
        QCOMPARE(ItemWindowFixture::Sent([&] { SystemDrag::Drag(cell, onto, Qt::ControlModifier); }),
                 QList<QByteArray>());
        HeldKeys::Instance().Clear();
        QVERIFY(m_f->windows->moveItemsWindow);
        QVERIFY(WorldWire::Deliver(connection, {message}));
        // The chooser may be gone here: where the mail was removed or the list replaced, frames
        // stays empty, as those rows expect.
        if (dlg_move_items *amount = m_f->windows->moveItemsWindow) {
            QWidget *bar = amount->findChild<QWidget *>(QStringLiteral("horizontalScrollBar"));
            frames = ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] {
                QTest::keyClick(bar, Qt::Key_9);
                QTest::keyClick(bar, Qt::Key_Return);
            }));
        }
    } else {
        const QPoint start = cell->rect().center();
        // The press, the move and the release are sent one by one, because the server's message
        // has to arrive between the move that starts the drag and the release.
        QTest::mousePress(cell, Qt::LeftButton, {}, start);
        // In a move event no button is the cause, while the left one is listed as held; that marks
        // it as a drag and not a hover.
        QMouseEvent moved(QEvent::MouseMove, start + QPoint(3, 3), cell->mapToGlobal(start + QPoint(3, 3)),
                          Qt::NoButton, Qt::LeftButton, {});
        QCoreApplication::sendEvent(cell, &moved);
        QVERIFY(WorldWire::Deliver(connection, {message}));
        frames = ItemWindowFixture::Hex(ItemWindowFixture::Sent([&] {
            // The release goes to the cell that was pressed, as Qt delivers it during a drag, with
            // the middle of the bag's cell converted to that cell's coordinates. The result is a
            // point outside its own area.
            QTest::mouseRelease(cell, Qt::LeftButton, {}, cell->mapFromGlobal(onto->mapToGlobal(onto->rect().center())));
        }));
    }
    // The coins go out of the mail they were dragged from, or not at all.
    QCOMPARE(frames, sent);
    // Holds for the rows without a frame too: a move that was dropped must still end its drag.
    QVERIFY(!m_f->state->dragInProgress);
    QVERIFY(!m_f->windows->moveItemsWindow);
}

void tst_MailWindows::returnPressesNoButton_data()
{
    QTest::addColumn<bool>("received");
    QTest::newRow("writing: Return in the name") << false;
    QTest::newRow("received: Return in the list") << true;
}

// In a QDialog, Return typed in a field can press a button, as push buttons there are autoDefault
// unless set otherwise. Here it must neither send a frame nor close the window.
void tst_MailWindows::returnPressesNoButton()
{
    QFETCH(bool, received);
    if (received)
        OpenReceived({Mail(QStringLiteral("A"), 0, {{1, CreateItem(Sword, 1)}})});
    else
        ExchangeWindows::Instance()->ShowMail(true);
    QDialog *window = received ? static_cast<QDialog *>(Received()) : Writing();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // Keyboard focus needs an active window and may arrive later, so the check below retries until
    // the field has it.
    window->activateWindow();
    QWidget *field = received ? static_cast<QWidget *>(Received()->GetList())
                              : Writing()->findChild<QLineEdit *>(QStringLiteral("le_name"));
    field->setFocus();
    QTRY_VERIFY(field->hasFocus());
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        if (!received)
            QTest::keyClicks(field, QStringLiteral("Bo"));
        // Return and the keypad's Enter are separate keys in Qt, and a dialog reacts to both.
        QTest::keyClick(field, Qt::Key_Return);
        QTest::keyClick(field, Qt::Key_Enter);
    });
    // Only a click sends a mail, cancels it or moves the items to the depot.
    QCOMPARE(ItemWindowFixture::Hex(frames).join(QLatin1String(" | ")), QString());
    // The frames alone would not reveal a window that closed silently, so it must still be open
    // and visible.
    QVERIFY(received ? Received() && Received()->isVisible() : Writing() && Writing()->isVisible());
}

// The class with Q_OBJECT is declared in this source file and not in a header, so the code moc
// generates for it is included after it.
QTEST_MAIN(tst_MailWindows)
#include "tst_mailwindows.moc"
