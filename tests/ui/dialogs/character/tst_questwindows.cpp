// The book, the missions board, the image viewer, the quest log and the
// tutorials on the offscreen platform, opened the way the server's messages
// open them, on the sample data set's texts, images, item types and
// tutorials: "<ID>" pages, the writable kinds and the one save request; the
// accept button per state, the new list only after Yes, state updates; the
// viewer fitting its picture; quest details asked once, order, filter and
// mission text; the tutorial list, its animations and its keys; screenshots.
#include "NpcFixture.h"
#include "TypedText.h"
#include "WorldWire.h"

#include "fixtures/SampleDataSet.h"
#include "net/QuestWindows.h"
#include "ui/dialogs/character/QuestTreeButton.h"
#include "ui/dialogs/character/dlg_quest_log.h"
#include "ui/dialogs/character/dlg_quest_table.h"
#include "ui/dialogs/character/dlg_read.h"
#include "ui/dialogs/character/dlg_show_image.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMovie>
#include <QRadioButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTextEdit>
#include <QWheelEvent>
#include <QtTest>

namespace {

// KV_TEST_OUTPUT_DIR has to be defined by the build as a string literal, because it is joined with
// "/" at compile time.
QString Shot(const QString &name) { return QStringLiteral(KV_TEST_OUTPUT_DIR "/") + name; }

// The description is derived from the title, "About Rats" for "Rats", so the page text tells which
// mission the board is showing.
QuestMission Mission(uint32_t id, const char *title, uint32_t level, uint8_t state)
{
    QuestMission m;
    m.id = id;
    m.title = QLatin1String(title);
    m.description = QStringLiteral("About %1").arg(QLatin1String(title));
    m.level = level;
    m.state = state;
    return m;
}

QuestEntry Quest(uint32_t id, const char *name, uint16_t level, bool completed)
{
    QuestEntry q;
    q.id = id;
    q.name = QLatin1String(name);
    q.level = level;
    q.completed = completed;
    return q;
}

// The value is the number that fills %1 in the text: "Walk %1 steps" with 7 reads "Walk 7 steps".
// The state decides how the row is drawn.
QuestLogMission LogMission(const char *name, const char *text, uint8_t state, uint32_t value)
{
    QuestLogMission m;
    m.name = QLatin1String(name);
    m.text = QLatin1String(text);
    m.state = state;
    m.value = value;
    return m;
}

} // namespace

// One fixture and one message box serve the whole run. Tests open a window through QuestWindows or
// by delivering a server message, look up its widgets by object name, and read what was sent as
// hex strings from the fixture's requests. init() closes the windows and empties those requests
// between tests, so a new window kind must be added there too.
class tst_QuestWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    // Qt Test takes the rows from the slot with the _data suffix and runs the slot of the same
    // name once per row, with init() before each run.
    void pagesOfTemplates_data();
    void pagesOfTemplates();
    void writableKinds_data();
    void writableKinds();
    void savingSendsTheTextOnceAndCloses();
    void typedPageGoesAsUtf8WithItsLineBreaks();
    void pageTooLongForOneRequestStaysOpen();
    void acceptButtonFollowsTheState_data();
    void acceptButtonFollowsTheState();
    void newListOnlyAfterYes();
    void clickedRowShowsItsMissionAndAcceptsIt();
    void stateUpdatesAndOrder();
    void theServersMessagesRefillTheOpenBoard();
    void viewerFitsItsPicture();
    void questDetailsAreAskedOnceAndDrawnOnArrival();
    void questOrderFilterAndMissionText();
    void aChosenQuestStaysChosenAcrossAnOrderChange_data();
    void aChosenQuestStaysChosenAcrossAnOrderChange();
    void openingAQuestFarDownKeepsTheListWhereItWas_data();
    void openingAQuestFarDownKeepsTheListWhereItWas();
    void tutorialListPlaysItsAnimations();
    void tutorialAnimationStaysInItsFolder_data();
    void tutorialAnimationStaysInItsFolder();
    void tutorialKeysCloseIt_data();
    void tutorialKeysCloseIt();
    void tutorialOfAnUnlistedIdChoosesNoRow_data();
    void bookFromTheServerTakesTheTypedKeys();
    void tutorialOfAnUnlistedIdChoosesNoRow();

private:
    // The dereference relies on initTestCase(), which stops the run when there is no instance.
    QuestWindows &Windows() const { return *QuestWindows::Instance(); }
    // Read anew at each call, so it turns null as soon as the window closes, even before Settle()
    // has run. A pointer copied from it must not be used after the close.
    dlg_read *Read() const { return m_f->windows->readWindow; }
    dlg_quest_table *Board() const { return m_f->windows->questTableWindow; }
    dlg_quest_log *Log() const { return m_f->windows->questLogWindow; }
    QStringList LogRows() const;
    void ClickTree(uint32_t quest);
    // Searches all descendants by object name and type and gives null when either differs. The
    // names used in the tests must therefore match those set in the dialogs.
    template <typename T> T *Child(QWidget *w, const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    // Objects given to deleteLater() are normally deleted on the way back to the event loop, which
    // a test body does not reach by itself. Sending the deferred deletes here makes the closed
    // windows really go away.
    void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    std::unique_ptr<NpcFixture> m_f;
    // Owns the box that g_messageBox points to.
    std::unique_ptr<dlg_messagebox> m_box;
};

// A failed check here makes Qt Test skip the test slots, so these can use the fixture and the
// instance without checking again.
void tst_QuestWindows::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    QVERIFY(m_f->loaded);
    QVERIFY(QuestWindows::Instance());
    // A relative folder, so the files land under the current directory. The tutorial tests expect
    // paths such as tutorials/walking.gif from that same directory.
    QVERIFY(SampleData::WriteTutorials(QStringLiteral("tutorials")));
    // tutorialKeysCloseIt() presses T as the tutorial shortcut, which counts on the default
    // shortcuts being set.
    m_f->state->options.SetDefaultShortcuts();
    m_box = std::make_unique<dlg_messagebox>();
    // The board asks its question through this global pointer, so it must be set before a test
    // clicks the new list button.
    g_messageBox = m_box.get();
}

void tst_QuestWindows::cleanupTestCase()
{
    m_box.reset();
    m_f.reset();
}

// Closes whatever the previous test left open. The requests are taken last, so anything sent while
// closing is dropped as well and the next test starts with none.
void tst_QuestWindows::init()
{
    m_f->windows->ShowRead(false, true);
    m_f->windows->ShowQuestTable(false, true);
    m_f->windows->ShowShowImage(false, true);
    m_f->windows->ShowQuestLog(false, true);
    m_f->windows->ShowTutorial(false, 0, true);
    Settle();
    m_f->requests->Take();
}

// Each argument brings a blank on both sides on top of those already in the template, which is why
// the expected pages show double blanks: "The " and " guard " and " gave" join to "The  guard
// gave".
void tst_QuestWindows::pagesOfTemplates_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("page");
    const QString t = QString::number(SampleData::kLetterTemplateText);
    // The tag has to come back from the page as typed, so the text must be set as plain text and
    // not as HTML.
    QTest::newRow("plain text as sent") << QStringLiteral("Hello <b>") << QStringLiteral("Hello <b>");
    QTest::newRow("two arguments, each with a blank on both sides")
        << QStringLiteral("<ID>%1,guard,you").arg(t) << QStringLiteral("The  guard  gave  you  a letter.");
    // An argument of :@: and a number stands for the text of that number, here the one that reads
    // "king".
    QTest::newRow("a text argument") << QStringLiteral("<ID>%1,:@:%2,Ann").arg(t).arg(SampleData::kKingText)
                                     << QStringLiteral("The  king  gave  Ann  a letter.");
    QTest::newRow("extra arguments dropped") << QStringLiteral("<ID>%1,a,b,c").arg(t)
                                             << QStringLiteral("The  a  gave  b  a letter.");
    // QString::arg() replaces numbered markers only, so %s goes out as it stands. If the second
    // argument were put in the first %s found from the start, x would land inside the first
    // argument instead of after "gave".
    QTest::newRow("an argument's own %s is never filled") << QStringLiteral("<ID>%1,%s,x").arg(t)
                                                          << QStringLiteral("The  %s  gave  x  a letter.");
    QTest::newRow("a text argument without a number as it stands")
        << QStringLiteral("<ID>%1,:@:x,y").arg(t) << QStringLiteral("The  :@:x  gave  y  a letter.");
    // Without arguments, or with an id that is no number, the page is expected empty, neither the
    // raw text nor the bare template.
    QTest::newRow("no argument list") << QStringLiteral("<ID>%1").arg(t) << QString();
    QTest::newRow("a template id that is no number") << QStringLiteral("<ID>abc,x") << QString();
}

void tst_QuestWindows::pagesOfTemplates()
{
    QFETCH(QString, text);
    QFETCH(QString, page);
    Windows().OpenRead(SampleData::Sign, text, 0, QString());
    QVERIFY(Read() && Read()->isVisible());
    QCOMPARE(Child<QTextEdit>(Read(), "textEdit")->toPlainText(), page);
    QCOMPARE(Child<QLabel>(Read(), "lbl_item_name")->text(), QStringLiteral("sign"));
    // A time of 0 means no date, so the label stays empty.
    QCOMPARE(Child<QLabel>(Read(), "lbl_write_date")->text(), QString());
}

// A book stays writable after it is signed, while a letter is writable only as long as it has no
// author. A sign and an unknown item type can only be read.
void tst_QuestWindows::writableKinds_data()
{
    QTest::addColumn<uint32_t>("type");
    QTest::addColumn<QString>("author");
    QTest::addColumn<bool>("writable");
    QTest::addColumn<QString>("cancel");
    QTest::newRow("a book, signed") << uint32_t(SampleData::Book) << QStringLiteral("Ann") << true << "Cancel";
    QTest::newRow("a letter, unsigned") << uint32_t(SampleData::Letter) << QString() << true << "Cancel";
    QTest::newRow("a letter, signed") << uint32_t(SampleData::Letter) << QStringLiteral("Ann") << false << "Close";
    QTest::newRow("a sign") << uint32_t(SampleData::Sign) << QString() << false << "Close";
    QTest::newRow("no such item type") << uint32_t(9999) << QString() << false << "Close";
}

void tst_QuestWindows::writableKinds()
{
    QFETCH(uint32_t, type);
    QFETCH(QString, author);
    QFETCH(bool, writable);
    QFETCH(QString, cancel);
    // A time other than 0, so the date label must be filled. The check at the end asks only that
    // it is not empty, whatever the format.
    Windows().OpenRead(type, QStringLiteral("text"), 1767225600000, author);
    QCOMPARE(Read()->IsWritable(), writable);
    // Save button, page, title and cancel button must agree with IsWritable(). A read-only page
    // with an enabled save button would fail here.
    QCOMPARE(Child<GameBtn>(Read(), "pb_save")->isEnabled(), writable);
    QCOMPARE(Child<QTextEdit>(Read(), "textEdit")->isReadOnly(), !writable);
    QCOMPARE(Child<QLabel>(Read(), "lbl_title")->text(), QLatin1String(writable ? "Write" : "Read"));
    QCOMPARE(Child<GameBtn>(Read(), "pb_cancel")->text(), cancel);
    QCOMPARE(Child<QLabel>(Read(), "lbl_write_name")->text(), author);
    QVERIFY(!Child<QLabel>(Read(), "lbl_write_date")->text().isEmpty());
}

void tst_QuestWindows::savingSendsTheTextOnceAndCloses()
{
    Windows().OpenRead(SampleData::Book, QStringLiteral("Dear"), 0, QString());
    dlg_read *read = Read();
    Child<QTextEdit>(read, "textEdit")->setPlainText(QStringLiteral("Hi!"));
    read->grab().save(Shot(QStringLiteral("questwindows_book.png")));
    Child<GameBtn>(read, "pb_save")->click();
    QVERIFY(!Read());
    Settle();
    // a2 is the request, 0300 the length 3 with its low byte first, and 486921 the bytes of "Hi!".
    // The deferred deletes have run by now, so a second request sent while the window is destroyed
    // would show up too.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("a20300486921")});
}

// Written key by key on a fresh page: Return and Shift+Return both end a
// line with a line feed, and the letters go as their UTF-8.
void tst_QuestWindows::typedPageGoesAsUtf8WithItsLineBreaks()
{
    Windows().OpenRead(SampleData::Book, QString(), 0, QString());
    dlg_read *read = Read();
    auto *page = Child<QTextEdit>(read, "textEdit");
    TypeText(page, QString::fromUtf8("Ol\xC3\xA1"));
    QTest::keyClick(page, Qt::Key_Return);
    TypeText(page, QString::fromUtf8("a\xC3\xA7\xC3\xA3o"));
    // Shift+Return puts a line separator character into a QTextEdit instead of a new paragraph.
    // toPlainText() turns both into a line feed, so both arrive as 0a.
    QTest::keyClick(page, Qt::Key_Return, Qt::ShiftModifier);
    TypeText(page, QString::fromUtf8("\xE2\x82\xAC"));
    Child<GameBtn>(read, "pb_save")->click();
    QVERIFY(!Read());
    Settle();
    // The length counts bytes, not characters: 4 for the first line, 6 for the second, 3 for the
    // euro sign and 2 line feeds make 15, sent as 0f00.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("a2" "0f00" "4f6cc3a1" "0a" "61c3a7c3a36f" "0a" "e282ac")});
}

// A page pasted beyond what one request carries (a string of at most
// 65535 bytes) cannot be sent: saving keeps the window and the page
// instead of closing as if saved. Cut to fit, it is sent.
void tst_QuestWindows::pageTooLongForOneRequestStaysOpen()
{
    GameConnection feed;
    // The fields after the message byte are the item type, the text, the time and the author.
    QVERIFY(WorldWire::Deliver(feed, {Wire().U8(0xea).U32(SampleData::Book).Str("Dear").U64(0).Str("")}));
    dlg_read *read = Read();
    QVERIFY(read && read->isVisible());
    auto *page = Child<QTextEdit>(read, "textEdit");
    // Two bytes each in UTF-8: 65536 bytes, one too many.
    QGuiApplication::clipboard()->setText(QString(32768, QChar(0xe7)));
    page->setFocus();
    // Selecting everything first makes the paste replace "Dear" instead of adding to it, so the
    // page holds exactly 32768 characters.
    QTest::keyClick(page, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(page->toPlainText().size(), 32768);
    auto *save = Child<GameBtn>(read, "pb_save");
    QTest::mouseClick(save, Qt::LeftButton);
    Settle();
    // Checked after the deferred deletes, so a window that was closed and only waiting to be
    // deleted would not pass as still open.
    QCOMPARE(Read(), read);
    QVERIFY(read->isVisible());
    QCOMPARE(page->toPlainText().size(), 32768);
    QVERIFY(m_f->requests->Take().isEmpty());

    // The cursor stands behind the pasted text, so this removes one character of two bytes: 32767
    // characters, 65534 bytes, which just fits.
    QTest::keyClick(page, Qt::Key_Backspace);
    QTest::mouseClick(save, Qt::LeftButton);
    QVERIFY(!Read());
    Settle();
    const QStringList sent = m_f->requests->Take();
    QCOMPARE(sent.size(), 1);
    // 65534 is 0xfffe, written low byte first as feff, and the page follows from its first
    // characters.
    QVERIFY(sent.first().startsWith(QStringLiteral("a2" "feff" "c3a7c3a7")));
    // Two hex digits per byte: one byte for the request, two for the length and 65534 for the
    // text.
    QCOMPARE(sent.first().size(), 2 * (1 + 2 + 65534));
}

// A new list can be asked for while accepts are left and the mission is not in progress. The
// accept button stays enabled for a mission in progress, though its text then reads "Accepted".
void tst_QuestWindows::acceptButtonFollowsTheState_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<int>("remaining");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("reroll");
    QTest::newRow("new, accepts left") << 0 << 2 << "Accept" << true << true;
    QTest::newRow("new, none left") << 0 << 0 << "Accept" << false << false;
    QTest::newRow("in progress") << 1 << 2 << "Accepted" << true << false;
    QTest::newRow("done") << 2 << 2 << "Accept" << false << true;
    QTest::newRow("finished") << 3 << 2 << "Accepted" << false << true;
}

void tst_QuestWindows::acceptButtonFollowsTheState()
{
    QFETCH(int, state);
    QFETCH(int, remaining);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    QFETCH(bool, reroll);
    // The numbers are the accepts left and the price of a new list. The price is shown with
    // thousands separators on the button that asks for the list.
    Windows().OpenMissionsBoard(uint8_t(remaining), 1000000, {Mission(7, "Rats", 5, uint8_t(state))});
    GameBtn *accept = Child<GameBtn>(Board(), "pb_accept");
    QCOMPARE(accept->text(), text);
    QCOMPARE(accept->isEnabled(), enabled);
    QCOMPARE(Child<GameBtn>(Board(), "pb_reroll")->isEnabled(), reroll);
    QCOMPARE(Child<GameBtn>(Board(), "pb_reroll")->text(), QStringLiteral("1,000,000"));
    QCOMPARE(Child<QTextEdit>(Board(), "textEdit")->toPlainText(), QStringLiteral("About Rats"));
    // Both enabled rows, new and in progress, send the same request: b3 and the mission id 7 as
    // four bytes, low byte first.
    if (enabled) {
        accept->click();
        QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b307000000")});
    }
}

// Both answers are given in turn and the requests are read once at the end, so a request sent
// after No would make the list two entries long.
void tst_QuestWindows::newListOnlyAfterYes()
{
    Windows().OpenMissionsBoard(1, 500, {Mission(7, "Rats", 5, 0)});
    GameBtn *reroll = Child<GameBtn>(Board(), "pb_reroll");
    for (const char *answer : {"pb_no", "pb_yes"}) {
        // The click returns with the box still on screen. The box does not block, and the answer
        // comes from clicking its own button afterwards.
        reroll->click();
        QVERIFY(g_messageBox->isVisible());
        QVERIFY(g_messageBox->findChild<QLabel *>() != nullptr);
        g_messageBox->findChild<QPushButton *>(QLatin1String(answer))->click();
    }
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b8")});
}

// The missions are handed over out of level order with ids that match neither order, so a row
// number mistaken for a list position or an id shows up as the wrong text or request.
void tst_QuestWindows::clickedRowShowsItsMissionAndAcceptsIt()
{
    Windows().OpenMissionsBoard(1, 500, {Mission(3, "Apes", 10, 3), Mission(1, "Bats", 30, 2), Mission(2, "Wolves", 20, 0)});
    auto *table = Child<QTableWidget>(Board(), "tableWidget");
    GameBtn *accept = Child<GameBtn>(Board(), "pb_accept");
    struct Row
    {
        int row;
        const char *description;
        const char *text;
        bool enabled;
    };
    // Highest level first: Bats, Wolves, Apes.
    for (const Row &r : {Row{1, "About Wolves", "Accept", true}, Row{2, "About Apes", "Accepted", false},
                         Row{0, "About Bats", "Accept", false}}) {
        // visualRect() is relative to the viewport, so the click must be sent to the viewport and
        // not to the table.
        const QRect cell = table->visualRect(table->model()->index(r.row, 0));
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
        QCOMPARE(table->currentRow(), r.row);
        QCOMPARE(Child<QTextEdit>(Board(), "textEdit")->toPlainText(), QLatin1String(r.description));
        QCOMPARE(accept->text(), QLatin1String(r.text));
        QCOMPARE(accept->isEnabled(), r.enabled);
    }
    // The loop ends on Bats, which cannot be accepted, so Wolves is chosen again. Its id 2 must
    // appear in the request.
    const QRect wolves = table->visualRect(table->model()->index(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, wolves.center());
    QTest::mouseClick(accept, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b302000000")});
}

// Levels 30, 9 and 3 put Wolves first, then Apes and Bats. The first row is chosen on opening, so
// Wolves is the mission that the state update below changes on screen.
void tst_QuestWindows::stateUpdatesAndOrder()
{
    Windows().OpenMissionsBoard(2, 500, {Mission(1, "Bats", 3, 0), Mission(2, "Wolves", 30, 0), Mission(3, "Apes", 9, 0)});
    auto *table = Child<QTableWidget>(Board(), "tableWidget");
    const auto titles = [table] {
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r)
            out << table->item(r, 0)->text();
        return out;
    };
    QCOMPARE(titles(), (QStringList{"Wolves", "Apes", "Bats"}));
    QCOMPARE(table->currentRow(), 0);
    Board()->grab().save(Shot(QStringLiteral("questwindows_board.png")));

    // Mission 2 goes in progress: its button reads "Accepted" and no new list can be asked for.
    Windows().SetMissionState(2, 1);
    GameBtn *accept = Child<GameBtn>(Board(), "pb_accept");
    QCOMPARE(accept->text(), QStringLiteral("Accepted"));
    QVERIFY(!Child<GameBtn>(Board(), "pb_reroll")->isEnabled());
    // No mission has the id 99, so the update changes nothing. The new list button stays disabled
    // because mission 2 is still in progress.
    Windows().SetMissionState(99, 0);
    QVERIFY(!Child<GameBtn>(Board(), "pb_reroll")->isEnabled());
    Windows().SetRemainingAccepts(0);
    QCOMPARE(Child<QLabel>(Board(), "lbl_info_2")->text(), QStringLiteral("Accepts left : 0"));

    Child<QRadioButton>(Board(), "rbt_name")->click();
    QCOMPARE(titles(), (QStringList{"Apes", "Bats", "Wolves"}));
    // After a new order the board chooses its first row, now Apes, and does not follow Wolves
    // down. The quest log behaves differently and keeps its chosen quest.
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(Board()->Missions().size(), 3);
}

// The board as the server drives it, every message written by hand: a
// second board while it is open leaves nothing of the first, and once
// closed only a board that opens it brings it back, in level order again.
void tst_QuestWindows::theServersMessagesRefillTheOpenBoard()
{
    GameConnection feed;
    // The first byte after the message says whether the board may open, then come the accepts
    // left, the price and the number of missions. The chained calls return a reference to a
    // temporary, so its content is moved out before the statement ends.
    Wire first = std::move(Wire().U8(0xd3).U8(1).U8(2).U32(1234567).U16(3));
    // A mission is written as id, title, text, level, state and the value for %1. The count of 3
    // above must match the missions that follow.
    first.U32(501).Str("Bats").Str("Bats %1").U16(11).U8(0).U32(71);
    first.U32(502).Str("Apes").Str("Apes").U16(33).U8(2).U32(72);
    first.U32(503).Str("Cats").Str("Cats %1").U16(22).U8(0).U32(73);
    QVERIFY(WorldWire::Deliver(feed, {first.Bytes()}));
    QVERIFY(Board() && Board()->isVisible());
    auto *table = Child<QTableWidget>(Board(), "tableWidget");
    auto *text = Child<QTextEdit>(Board(), "textEdit");
    auto *accept = Child<GameBtn>(Board(), "pb_accept");
    auto *reroll = Child<GameBtn>(Board(), "pb_reroll");
    auto *left = Child<QLabel>(Board(), "lbl_info_2");
    // Gathers what the player sees into one list, so each step compares the whole board and a
    // leftover from an earlier message stands out.
    const auto shown = [&] {
        return QStringList{QString::number(table->rowCount()), QString::number(table->currentRow()), text->toPlainText(),
                           accept->text(), QString::number(accept->isEnabled()), reroll->text(),
                           QString::number(reroll->isEnabled()), left->text()};
    };
    // Apes has the highest level, 33, and is chosen first. It is done, so it cannot be accepted,
    // but a new list can still be asked for.
    QCOMPARE(shown(), (QStringList{"3", "0", "Apes", "Accept", "0", "1,234,567", "1", "Accepts left : 2"}));

    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                      table->visualRect(table->model()->index(1, 0)).center());
    QCOMPARE(shown(), (QStringList{"3", "1", "Cats 73", "Accept", "1", "1,234,567", "1", "Accepts left : 2"}));
    QTest::mouseClick(accept, Qt::LeftButton);
    // 503 is 0x1f7, sent low byte first as f7010000.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b3f7010000")});
    // Kind 1 carries a mission id and its state, kind 2 the accepts left. Only the low byte of the
    // number counts: 0x201 is state 1 and 0x301 leaves 1 accept.
    QVERIFY(WorldWire::Deliver(feed, {Wire().U8(0x60).U8(1).U32(503).U32(0x201), Wire().U8(0x60).U8(2).U32(0x301).U32(9)}));
    QCOMPARE(shown(), (QStringList{"3", "1", "Cats 73", "Accepted", "1", "1,234,567", "0", "Accepts left : 1"}));

    // The opening byte is 0 here. Such a message refills a board that is already open but does not
    // bring up a closed one.
    Wire second = std::move(Wire().U8(0xd3).U8(0).U8(0).U32(99).U16(1));
    second.U32(601).Str("Dogs").Str("").U16(5).U8(0).U32(0);
    QVERIFY(WorldWire::Deliver(feed, {second.Bytes()}));
    // Back to row 0 although row 1 was chosen before, with the old text gone. The mission is new,
    // but with no accepts left it cannot be accepted.
    QCOMPARE(shown(), (QStringList{"1", "0", "", "Accept", "0", "99", "0", "Accepts left : 0"}));

    QTest::keyClick(table, Qt::Key_Escape);
    QVERIFY(!Board());
    // Neither the update nor the board with an opening byte of 0 may create a window once Escape
    // has closed it.
    QVERIFY(WorldWire::Deliver(feed, {Wire().U8(0x60).U8(2).U32(3).U32(0), second.Bytes()}));
    QVERIFY(!Board());
    Settle();
    // The same bytes as at the start, with the opening byte 1, bring up a fresh board.
    QVERIFY(WorldWire::Deliver(feed, {first.Bytes()}));
    QVERIFY(Board() && Board()->isVisible());
    QCOMPARE(Child<QTableWidget>(Board(), "tableWidget")->item(0, 0)->text(), QStringLiteral("Apes"));
    QVERIFY(m_f->requests->Take().isEmpty());
}

void tst_QuestWindows::viewerFitsItsPicture()
{
    // For an id without a picture the window object is created but stays hidden.
    Windows().ShowImage(999999);
    QVERIFY(m_f->windows->showImageWindow);
    QVERIFY(!m_f->windows->showImageWindow->isVisible());
    Windows().ShowImage(SampleData::kSamplePicture);
    dlg_show_image *viewer = m_f->windows->showImageWindow;
    QVERIFY(viewer->isVisible());
    // The window must be larger than the 160 by 120 picture to leave room around it, at least 166
    // by 182.
    QVERIFY(viewer->width() >= 160 + 6);
    QVERIFY(viewer->height() >= 120 + 40 + 22);
    QLabel *image = Child<QLabel>(viewer, "lbl_image");
    QCOMPARE(image->pixmap(Qt::ReturnByValue).size(), QSize(160, 120));
    viewer->grab().save(Shot(QStringLiteral("questwindows_picture.png")));
    // An unknown id leaves the picture shown before in place.
    Windows().ShowImage(999999);
    QCOMPARE(image->pixmap(Qt::ReturnByValue).size(), QSize(160, 120));
}

// Writes each row as name/level from columns 1 and 2. Mission rows are told apart by three leading
// blanks and show 0 as their level, as in "   Cellar/0".
QStringList tst_QuestWindows::LogRows() const
{
    auto *table = Child<QTableWidget>(Log(), "tableWidget");
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->item(r, 1)->text() + QLatin1Char('/') + table->item(r, 2)->text();
    return rows;
}

// Looks the buttons up anew each time and leaves right after the click, as a click may rebuild the
// rows. QFAIL() marks the test as failed but returns from this helper only. click() works for a
// button scrolled out of view as well.
void tst_QuestWindows::ClickTree(uint32_t quest)
{
    for (QuestTreeButton *b : Log()->findChildren<QuestTreeButton *>()) {
        if (b->Quest() == quest) {
            b->click();
            return;
        }
    }
    QFAIL("no tree button of that quest");
}

void tst_QuestWindows::questDetailsAreAskedOnceAndDrawnOnArrival()
{
    Windows().OpenQuestLog({Quest(9, "Rats", 3, false), Quest(4, "Bats", 8, false)});
    QVERIFY(Log() && Log()->isVisible());
    QCOMPARE(LogRows(), (QStringList{"Bats/8", "Rats/3"}));
    ClickTree(9);
    // e7 and the quest id. The rows stay as they are until the answer arrives.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e709000000")});
    QCOMPARE(LogRows(), (QStringList{"Bats/8", "Rats/3"}));
    Windows().SetQuestDetails(9, {LogMission("Cellar", "Kill %1 rats", 0, 5), LogMission("Sewer", "Done", 1, 0)});
    QCOMPARE(LogRows(), (QStringList{"Bats/8", "Rats/3", "   Cellar/0", "   Sewer/0"}));
    auto *table = Child<QTableWidget>(Log(), "tableWidget");
    // Row 2 is Cellar, a mission of state 0, which is drawn in green.
    QCOMPARE(table->item(2, 1)->foreground().color(), QColor(40, 230, 40));
    // Details of a quest that is not in the log add no rows.
    Windows().SetQuestDetails(77, {LogMission("Lost", "", 0, 0)});
    QCOMPARE(LogRows().size(), 4);
    // Collapsing and expanding known missions asks nothing.
    ClickTree(9);
    QCOMPARE(LogRows().size(), 2);
    ClickTree(9);
    QCOMPARE(LogRows().size(), 4);
    QCOMPARE(m_f->requests->Take(), QStringList());
    Log()->grab().save(Shot(QStringLiteral("questwindows_questlog.png")));
}

void tst_QuestWindows::questOrderFilterAndMissionText()
{
    Windows().OpenQuestLog({Quest(1, "Zeta", 2, false), Quest(2, "Alpha", 9, true), Quest(3, "Mid", 5, false)});
    // Completed quests are left out until the check box is ticked, so Alpha is missing at first.
    // The order is by name.
    QCOMPARE(LogRows(), (QStringList{"Mid/5", "Zeta/2"}));
    Child<QCheckBox>(Log(), "cbx_comp")->click();
    QCOMPARE(LogRows(), (QStringList{"Alpha/9", "Mid/5", "Zeta/2"}));
    ClickTree(3);
    Windows().SetQuestDetails(3, {LogMission("Go", "Walk %1 steps, %1 in all", 1, 7)});
    auto *table = Child<QTableWidget>(Log(), "tableWidget");
    // The rows are now Alpha, Mid, Go and Zeta, so row 2 is the mission. Its value fills both
    // places marked %1.
    table->setCurrentCell(2, 1);
    QCOMPARE(Child<QTextEdit>(Log(), "textEdit")->toPlainText(), QStringLiteral("Walk 7 steps, 7 in all"));
    Child<QRadioButton>(Log(), "rbt_level")->click();
    QCOMPARE(LogRows(), (QStringList{"Zeta/2", "Mid/5", "   Go/0", "Alpha/9"}));
    // Ordering by level, lowest first, moves Mid to row 1. The choice goes from the mission to the
    // quest it belongs to, and a quest has no text, so the page is empty.
    QCOMPARE(table->currentRow(), 1);
    QCOMPARE(Child<QTextEdit>(Log(), "textEdit")->toPlainText(), QString());
}

// 0 is a valid quest id, so it cannot double as the mark for nothing chosen.
void tst_QuestWindows::aChosenQuestStaysChosenAcrossAnOrderChange_data()
{
    QTest::addColumn<uint>("chosen");
    QTest::newRow("a quest of id 0") << 0u;
    QTest::newRow("a quest of another id") << 8u;
}

void tst_QuestWindows::aChosenQuestStaysChosenAcrossAnOrderChange()
{
    QFETCH(uint, chosen);
    Windows().OpenQuestLog({Quest(0, "Beta", 9, false), Quest(8, "Alpha", 3, false), Quest(4, "Gamma", 1, false)});
    auto *table = Child<QTableWidget>(Log(), "tableWidget");
    QCOMPARE(LogRows(), (QStringList{"Alpha/3", "Beta/9", "Gamma/1"}));
    // Nothing chosen: a new order chooses nothing either.
    Child<QRadioButton>(Log(), "rbt_level")->click();
    QCOMPARE(table->currentRow(), -1);
    // By level the rows are Gamma 1, Alpha 3 and Beta 9, so quest 0 stands in row 2 and quest 8 in
    // row 1.
    const int row = chosen == 0 ? 2 : 1;
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, table->visualItemRect(table->item(row, 1)).center());
    // The name cell carries the quest id under this role, which identifies the quest whatever row
    // it is in.
    QCOMPARE(table->item(table->currentRow(), 1)->data(Qt::UserRole + 2).toUInt(), chosen);
    Child<QRadioButton>(Log(), "rbt_name")->click();
    QCOMPARE(LogRows(), (QStringList{"Alpha/3", "Beta/9", "Gamma/1"}));
    // Checked first, because item() gives null for row -1 and the next line would read through it.
    QVERIFY(table->currentRow() >= 0);
    QCOMPARE(table->item(table->currentRow(), 1)->data(Qt::UserRole + 2).toUInt(), chosen);
}

void tst_QuestWindows::openingAQuestFarDownKeepsTheListWhereItWas_data()
{
    QTest::addColumn<bool>("known");
    QTest::addColumn<bool>("chosen");
    QTest::newRow("missions asked of the server") << false << false;
    QTest::newRow("missions already known") << true << false;
    QTest::newRow("asked of the server, a quest at the top chosen") << false << true;
    QTest::newRow("already known, a quest at the top chosen") << true << true;
}

void tst_QuestWindows::openingAQuestFarDownKeepsTheListWhereItWas()
{
    QFETCH(bool, known);
    QFETCH(bool, chosen);
    QList<QuestEntry> list;
    std::vector<QByteArray> names;
    // The numbers are padded to two digits so that the order by name is also the order by number.
    // Without this "Quest 10" would come before "Quest 2".
    for (uint32_t i = 0; i < 40; ++i)
        names.push_back(QStringLiteral("Quest %1").arg(i, 2, 10, QLatin1Char('0')).toLatin1());
    for (uint32_t i = 0; i < 40; ++i)
        list.push_back(Quest(100 + i, names[i].constData(), uint16_t(i + 1), false));
    Windows().OpenQuestLog(list);
    auto *table = Child<QTableWidget>(Log(), "tableWidget");
    QCOMPARE(table->rowCount(), 40);
    // Opening, filling and closing the quest once lets the log keep its missions, so the later
    // click needs no answer from the server. The list is back to 40 rows before the scrolling
    // starts.
    if (known) {
        ClickTree(135);
        Windows().SetQuestDetails(135, {LogMission("Deep", "Down there", 0, 0)});
        ClickTree(135);
        QCOMPARE(table->rowCount(), 40);
    }
    // A quest chosen at the top, then left out of sight.
    if (chosen)
        QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier,
                          table->visualItemRect(table->item(1, 1)).center());
    // The wheel takes the list down to its last quests.
    const QPoint at = table->viewport()->rect().center();
    for (int notch = 0; notch < 20; ++notch) {
        // An angle of 120 is one notch of a common wheel and a negative one scrolls down. Twenty
        // notches are sent straight to the viewport.
        QWheelEvent wheel(QPointF(at), QPointF(table->viewport()->mapToGlobal(at)), QPoint(), QPoint(0, -120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(table->viewport(), &wheel);
    }
    QScrollBar *bar = table->verticalScrollBar();
    const int scrolled = bar->value();
    QVERIFY(scrolled > 0);
    QuestTreeButton *button = nullptr;
    for (QuestTreeButton *b : Log()->findChildren<QuestTreeButton *>())
        if (b->Quest() == 135)
            button = b;
    QVERIFY(button);
    // A real mouse click follows, so the button has to lie inside the visible part.
    QVERIFY(table->viewport()->rect().contains(button->geometry()));
    QTest::mouseClick(button, Qt::LeftButton);
    if (!known) {
        // 135 is 0x87, so the id goes out as 87000000.
        QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e787000000")});
        Windows().SetQuestDetails(135, {LogMission("Deep", "Down there", 0, 0)});
    }
    // Runs pending deletes before the rows and the scroll position are compared.
    Settle();
    QCOMPARE(table->rowCount(), 41);
    // Quest 135 is the 36th of the ids from 100 on and stands in row 35, so its mission is
    // inserted as row 36.
    QCOMPARE(table->item(36, 1)->text(), QStringLiteral("   Deep"));
    // The opened quest and its mission are still in view, where the player looked.
    QCOMPARE(bar->value(), scrolled);
    QVERIFY(table->viewport()->rect().contains(table->visualItemRect(table->item(36, 1))));
    // Row 1 lies above the new row and keeps its number. It must stay chosen without the list
    // jumping back up to it, and with nothing chosen opening a quest chooses nothing.
    QCOMPARE(table->currentRow(), chosen ? 1 : -1);
}

void tst_QuestWindows::tutorialListPlaysItsAnimations()
{
    Windows().ShowTutorial(1);
    dlg_tutorial *tutorial = m_f->windows->tutorialWindow;
    QVERIFY(tutorial && tutorial->isVisible());
    auto *table = Child<QTableWidget>(tutorial, "tableWidget");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(table->item(0, 0)->text(), QStringLiteral("Walking"));
    QCOMPARE(table->item(2, 0)->text(), QStringLiteral("Trading"));
    QCOMPARE(table->currentRow(), 0);
    QVERIFY(tutorial->Movie());
    QCOMPARE(tutorial->Movie()->fileName(), QStringLiteral("tutorials/walking.gif"));
    QCOMPARE(tutorial->Movie()->state(), QMovie::Running);
    QCOMPARE(tutorial->Movie()->frameCount(), 4);
    tutorial->grab().save(Shot(QStringLiteral("questwindows_tutorial.png")));

    // This tutorial has no animation that can be played. Movie() still returns an object, but an
    // invalid one, while the name and the row follow the choice.
    tutorial->SelectTutorial(3);
    QCOMPARE(table->currentRow(), 2);
    QVERIFY(!tutorial->Movie()->isValid());
    QCOMPARE(Child<StrokeLabel>(tutorial, "lbl_tut_name")->text(), QStringLiteral("Trading"));
    // An id that is not in the list leaves the current row as it is.
    tutorial->SelectTutorial(99);
    QCOMPARE(table->currentRow(), 2);
    // The server pointing at another tutorial while it is open: the same
    // window plays that one.
    Windows().ShowTutorial(1);
    QCOMPARE(m_f->windows->tutorialWindow, tutorial);
    QVERIFY(tutorial->isVisible());
    QCOMPARE(table->currentRow(), 0);
    QCOMPARE(Child<StrokeLabel>(tutorial, "lbl_tut_name")->text(), QStringLiteral("Walking"));
    QCOMPARE(tutorial->Movie()->fileName(), QStringLiteral("tutorials/walking.gif"));
}

// Only a bare file name is turned into a path below tutorials. A slash, a back slash, two dots or
// a colon gives an empty path, so "..intro" is refused even though it contains no separator.
void tst_QuestWindows::tutorialAnimationStaysInItsFolder_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("path");
    QTest::newRow("a base name") << "intro" << "tutorials/intro.gif";
    QTest::newRow("a sub folder") << "a/intro" << "";
    QTest::newRow("a back slash") << "a\\intro" << "";
    QTest::newRow("a parent") << "..intro" << "";
    QTest::newRow("a root") << "/etc/x" << "";
    QTest::newRow("a drive") << "C:intro" << "";
    QTest::newRow("nothing") << "" << "";
}

void tst_QuestWindows::tutorialAnimationStaysInItsFolder()
{
    QFETCH(QString, file);
    QFETCH(QString, path);
    // AnimationPath() is static, so no window is needed.
    QCOMPARE(dlg_tutorial::AnimationPath(file), path);
}

void tst_QuestWindows::tutorialKeysCloseIt_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("the tutorial shortcut") << int(Qt::Key_T);
}

void tst_QuestWindows::tutorialKeysCloseIt()
{
    QFETCH(int, key);
    Windows().ShowTutorial(2);
    QWidget *window = m_f->windows->tutorialWindow;
    QVERIFY(window);
    // The key goes where the keyboard is: the list, which searches its rows
    // by the letters typed.
    QWidget *list = window->findChild<QTableWidget *>();
    QVERIFY(list);
    // QTableWidget uses letter keys to search its rows. T has to reach the window as its shortcut
    // even while the list has the focus, not be used up by that search.
    list->setFocus();
    QCOMPARE(window->focusWidget(), list);
    QTest::keyClick(list, Qt::Key(key));
    QVERIFY(!m_f->windows->tutorialWindow);
}

// b6 is followed by the tutorial id. The second row sends the message byte alone, and a missing id
// must end the same way as an unknown one, with no row chosen.
void tst_QuestWindows::tutorialOfAnUnlistedIdChoosesNoRow_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("an id no row carries") << Wire().U8(0xb6).U32(0x0a0b0c0d).Bytes();
    QTest::newRow("the message ending before the id") << QByteArray(1, char(0xb6));
}

// The server points at a tutorial the list does not have: the window comes
// up with the keyboard in its list, no row chosen and nothing playing, not
// the first row's tutorial. A click on a row then plays that one.
void tst_QuestWindows::tutorialOfAnUnlistedIdChoosesNoRow()
{
    QFETCH(QByteArray, message);
    // Set before the message is delivered, unlike the other tutorial tests, which call
    // ShowTutorial() directly. The fixture is shared, so the setting stays on for the tests that
    // follow.
    m_f->state->settings.showTutorial = true;
    GameConnection feed;
    QVERIFY(WorldWire::Deliver(feed, {message}));
    dlg_tutorial *tutorial = m_f->windows->tutorialWindow;
    QVERIFY(tutorial && tutorial->isVisible());
    // Activation may arrive later through the event loop, so this waits for it.
    // QApplication::focusWidget() means something only once the window is active.
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(tutorial));
    auto *table = Child<QTableWidget>(tutorial, "tableWidget");
    QCOMPARE(table->rowCount(), 3);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(table));
    QCOMPARE(table->currentRow(), -1);
    // No animation object at all here, unlike a listed tutorial without a playable file, which has
    // an invalid one.
    QVERIFY(!tutorial->Movie());
    QCOMPARE(Child<StrokeLabel>(tutorial, "lbl_tut_name")->text(), QString());
    QCOMPARE(Child<QTextEdit>(tutorial, "te_tut_desc")->toPlainText(), QString());

    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(1, 0)).center());
    QCOMPARE(table->currentRow(), 1);
    QVERIFY(tutorial->Movie());
    QCOMPARE(tutorial->Movie()->fileName(), QStringLiteral("tutorials/fighting.gif"));
    QCOMPARE(Child<StrokeLabel>(tutorial, "lbl_tut_name")->text(), QStringLiteral("Fighting"));
}

// The server opens a book: it comes up with the keyboard in its page, the
// keys typed go there (a line end, a line longer than the page is wide),
// and a click on save sends the whole page once as it reads.
void tst_QuestWindows::bookFromTheServerTakesTheTypedKeys()
{
    GameConnection feed;
    // The book is signed by Ann and must still accept typing.
    QVERIFY(WorldWire::Deliver(
        feed, {Wire().U8(0xea).U32(SampleData::Book).Str("Dear").U64(1767225600000).Str("Ann").Bytes()}));
    dlg_read *read = Read();
    QVERIFY(read && read->isVisible());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(read));
    auto *page = Child<QTextEdit>(read, "textEdit");
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(page));
    // Moves to the end of the page, so that the Return and the letters come after "Dear".
    QTest::keyClick(page, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Return);
    const QString longLine(120, QLatin1Char('w'));
    TypeText(QApplication::focusWidget(), longLine);
    // The long line wraps on screen, but wrapping must not put a line feed into the text.
    QCOMPARE(page->toPlainText(), QStringLiteral("Dear\n") + longLine);
    QTest::mouseClick(Child<GameBtn>(read, "pb_save"), Qt::LeftButton);
    QVERIFY(!Read());
    Settle();
    // The length is 4 for "Dear", 1 for the line feed and 120 letters, 125 or 0x7d in all.
    QCOMPARE(m_f->requests->Take(),
             QStringList{QStringLiteral("a2" "7d00" "446561720a") + QString::fromLatin1(longLine.toLatin1().toHex())});
}

// Supplies main() with an application object and runs the slots. The .moc include below is needed
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(tst_QuestWindows)
#include "tst_questwindows.moc"
