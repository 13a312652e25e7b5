// The quest, outfit, book, picture and tutorial messages, read through the
// real receive pump from frames written by hand from the message tables,
// each followed in its frame by a world-light message (0x48): when that
// takes effect, the message read exactly its own bytes; when a malformed one
// ends its frame, it does not. The windows are a recording fake. Then the
// requests of these windows on the wire.
#include "MessageFixture.h"
#include "RecordingQuestWindows.h"
#include "RequestTable.h"

#include "core/GameState.h"
#include "net/GameConnection.h"

#include <QtTest>

using namespace MessageFixture;
using namespace WorldFixture;

namespace {

// Appends one record of 18 bytes: four U32 and two U8. The two values after the name come from the
// id, 128 + id and 136 + id, so an expected row can be worked out by hand: id 1 gives 129 and 137.
// The Wire passed in is extended in place.
Wire &OutfitRecord(Wire &w, quint32 id, quint32 name, quint8 vocation)
{
    return w.U32(id).U32(name).U32(128 + id).U32(136 + id).U8(vocation).U8(1);
}

} // namespace

class tst_QuestMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void messagesReadExactlyTheirFields_data();
    void messagesReadExactlyTheirFields();
    void malformedMessagesEndTheirFrame_data();
    void malformedMessagesEndTheirFrame();
    void tutorialFollowsTheOption();
    void requestsOnTheWire_data();
    void requestsOnTheWire();

private:
    // One receiver serves all rows of all tests, so whatever a test changes in its windows or
    // state stays until init() puts it back.
    Receiver<RecordingQuestWindows> m_f;
};

void tst_QuestMessages::initTestCase()
{
    QVERIFY(m_f.Start());
}

void tst_QuestMessages::cleanupTestCase()
{
    m_f.Stop();
}

// Runs before each data row. tutorialFollowsTheOption turns showTutorial off, which would silence
// the tutorial row if it stayed, and malformedMessagesEndTheirFrame compares the light with 0, so
// a light left by an earlier row would fail it.
void tst_QuestMessages::init()
{
    m_f.Reset();
    m_f.windows->boardOpen = false;
    m_f.State().settings.showTutorial = true;
}

void tst_QuestMessages::messagesReadExactlyTheirFields_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("boardOpen");
    QTest::addColumn<QString>("call");  // empty: consumed without a call

    // 0x103 is 259; only its low byte, 3, reaches the call.
    QTest::newRow("mission state: kind 1 sets a state from the low byte")
        << Wire().U8(0x60).U8(1).U32(77).U32(0x103).Bytes() << true << QStringLiteral("state 77=3");
    // Here the first value counts: the low byte of 0x105 is 5. The 9 is read and shows up nowhere.
    QTest::newRow("mission state: kind 2 sets the accepts left")
        << Wire().U8(0x60).U8(2).U32(0x105).U32(9).Bytes() << true << QStringLiteral("remaining 5");
    QTest::newRow("mission state: another kind is read and dropped")
        << Wire().U8(0x60).U8(3).U32(1).U32(2).Bytes() << true << QString();
    QTest::newRow("an image") << Wire().U8(0x65).U32(533).Bytes() << false << QStringLiteral("image 533");
    QTest::newRow("a tutorial") << Wire().U8(0xb6).U32(4).Bytes() << false << QStringLiteral("tutorial 4");

    // The chained calls return a reference to the temporary, so it is moved into a named Wire that
    // the next statements can extend.
    Wire board = std::move(Wire().U8(0xd3).U8(1).U8(3).U32(1000000).U16(2));
    // The value 12 comes last in the mission, after the text that uses it, so the %1 can only be
    // filled once the whole mission is read.
    board.U32(11).Str("Rats").Str("Kill %1 rats, %1 at most").U16(5).U8(0).U32(12);
    board.U32(12).Str("Wolves").Str("No value here").U16(300).U8(1).U32(0);
    QTest::newRow("a board fills every %1 with the value")
        << board.Bytes() << false
        << QStringLiteral("board 3|1000000|11:Rats:Kill 12 rats, 12 at most:5:0:12 12:Wolves:No value here:300:1:0");
    QTest::newRow("a closing board while it is open refreshes it")
        << Wire().U8(0xd3).U8(0).U8(0).U32(5).U16(0).Bytes() << true << QStringLiteral("board 0|5|");
    // The mission inside must be read although no window wants it, or its bytes would be taken for
    // the next message of the frame.
    Wire closed = std::move(Wire().U8(0xd3).U8(0).U8(1).U32(5).U16(1));
    closed.U32(1).Str("A").Str("B").U16(1).U8(0).U32(0);
    QTest::newRow("a closing board while none is open is read whole and dropped")
        << closed.Bytes() << false << QString();

    // Quest 9 stays before quest 4: this list keeps the sent order, unlike the outfits below. The
    // last 0 of each expected quest has no byte in the message.
    QTest::newRow("a quest log in message order, none expanded")
        << Wire().U8(0xe7).U16(2).U32(9).Str("Zeta").U16(20).U8(1).U8(0).U32(4).Str("Alpha").U16(3).U8(0).U8(1).Bytes()
        << false << QStringLiteral("log 9:Zeta:20:1:0:0 4:Alpha:3:0:1:0");
    // Unlike on the board, the %1 in a step's text reaches the window unfilled.
    QTest::newRow("quest details") << Wire().U8(0xe8).U32(9).U8(1).Str("Step").Str("Go %1").U16(2).U8(3).U8(4).U32(5).Bytes()
                                   << false << QStringLiteral("details 9|Step:Go %1:2:3:4:5");
    QTest::newRow("a text to read") << Wire().U8(0xea).U32(300).Str("Dear <b>you</b>").U64(1767225600000).Str("Ann").Bytes()
                                    << false << QStringLiteral("read 300|Dear <b>you</b>|1767225600000|Ann");
    QTest::newRow("closing the reading window") << Wire().U8(0xeb).Bytes() << false << QStringLiteral("close read");

    // The first U32 is read but not handed on, hence a value that would stand out in the call. The
    // count of 3 covers the repeated id, and the window gets two outfits in ascending id: the
    // later record for id 2, with name 502, wins.
    Wire outfits = std::move(Wire().U8(0xec).U32(0xdeadbeef).U32(3));
    OutfitRecord(outfits, 2, 500, 0);
    OutfitRecord(outfits, 1, 501, 3);
    OutfitRecord(outfits, 2, 502, 1);
    QTest::newRow("outfits: a repeated id replaces the earlier one")
        << outfits.Bytes() << false << QStringLiteral("outfits 1:501:129:137:3:1 2:502:130:138:1:1");
}

void tst_QuestMessages::messagesReadExactlyTheirFields()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, boardOpen);
    QFETCH(QString, call);
    m_f.windows->boardOpen = boardOpen;
    // An empty call stands for an empty list, so a row without a call also checks that nothing
    // else reached the windows.
    m_f.ExpectRead(message, call.isEmpty() ? QStringList() : QStringList{call});
}

void tst_QuestMessages::malformedMessagesEndTheirFrame_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("a board without its count") << Wire().U8(0xd3).U8(1).U8(0).U32(0).U8(0).Bytes();
    // The count says 2 and one mission follows. With both texts empty a mission still takes 15
    // bytes: 4 + 2 + 2 + 2 + 1 + 4.
    QTest::newRow("a board promising more missions than fit")
        << Wire().U8(0xd3).U8(1).U8(0).U32(0).U16(2).U32(1).Str("").Str("").U16(0).U8(0).U32(0).Bytes();
    QTest::newRow("a quest log promising more quests than fit")
        << Wire().U8(0xe7).U16(60000).U32(1).Str("").U16(0).U8(0).U8(0).Bytes();
    QTest::newRow("quest details promising more steps than fit")
        << Wire().U8(0xe8).U32(1).U8(2).Str("").Str("").U16(0).U8(0).U8(0).U32(0).Bytes();
    // Three outfits need 54 bytes.
    Wire outfits = std::move(Wire().U8(0xec).U32(0).U32(3));
    OutfitRecord(outfits, 1, 1, 0);
    OutfitRecord(outfits, 2, 2, 0);
    // Four U32 and one U8 are 17 bytes, one short of a record: 18 + 18 + 17 = 53.
    outfits.U32(3).U32(3).U32(3).U32(3).U8(0);
    QTest::newRow("three outfits in 53 bytes") << outfits.Bytes();
}

void tst_QuestMessages::malformedMessagesEndTheirFrame()
{
    QFETCH(QByteArray, message);
    m_f.windows->boardOpen = true;
    m_f.Deliver(message);
    QVERIFY(m_f.windows->calls.isEmpty());
    QCOMPARE(m_f.Light(), quint8(0));
}

// The same message as the tutorial row above. With the option off it must still be read to its
// end, only the call is left out.
void tst_QuestMessages::tutorialFollowsTheOption()
{
    m_f.State().settings.showTutorial = false;
    m_f.ExpectRead(Wire().U8(0xb6).U32(4).Bytes(), {});
}

void tst_QuestMessages::requestsOnTheWire_data()
{
    RequestTable::Columns();
    RequestTable::Add("the quest log", Hex("e6"), [](GameConnection &c) { c.SendQuestLogRequest(); });
    // Requests and received messages are numbered apart: 0xe7 sent asks for a quest's details,
    // while 0xe7 received is the quest log.
    RequestTable::Add("a quest's details", Hex("e7 09000000"), [](GameConnection &c) { c.SendQuestDetailsRequest(9); });
    RequestTable::Add("accepting a mission", Hex("b3 0b000000"), [](GameConnection &c) { c.SendAcceptMission(11); });
    RequestTable::Add("a new mission list", Hex("b8"), [](GameConnection &c) { c.SendNewMissionList(); });
    // The length before a text counts UTF-8 bytes, not characters: the two characters take c3 a9
    // 21, so it is 3, low byte first.
    RequestTable::Add("a written text", Hex("a2 0300 c3a9 21"),
                      [](GameConnection &c) { c.SendWriteText(QStringLiteral("\u00e9!")); });
    RequestTable::Add("an outfit with its colours", Hex("a3 02000000 01 02 03 04 05 06"),
                      [](GameConnection &c) { c.SendSetOutfit(2, {1, 2, 3, 4, 5, 6}); });
    RequestTable::Add("the outfit window", Hex("e9"), [](GameConnection &c) { c.SendOutfitWindowRequest(); });
}

void tst_QuestMessages::requestsOnTheWire()
{
    RequestTable::Compare();
}

QTEST_MAIN(tst_QuestMessages)
#include "tst_questmessages.moc"
