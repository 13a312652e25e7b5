// The friend and guild messages, read through the real receive pump from
// frames written by hand from the message tables. A message that must be
// read whole is followed in its frame by a world-light message (0x48): when
// that takes effect, the message read exactly its own bytes. A refused
// message drops the rest of its frame, so it comes alone, its probe after.
// The windows are a recording fake. Then the requests on the wire, and the
// local test server's guild answers end to end.
#include "MessageFixture.h"
#include "PumpUntil.h"
#include "RecordingChatWindows.h"
#include "RecordingSocialWindows.h"
#include "RequestTable.h"
#include "TestServer.h"
#include "TestWorldEntry.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "world/Creature.h"

#include <QtTest>
#include <algorithm>
#include <cstring>
#include <functional>

using namespace MessageFixture;
using namespace WorldFixture;

namespace {

using WorldWire::Probe;

// The bit pattern of a double, for the U64 fields that carry one: Bits(2.5) is shown as 2.5 in the
// expected member rows. The bytes are copied with memcpy because reading a double through an
// integer pointer is undefined behaviour.
quint64 Bits(double value)
{
    quint64 bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// The arguments run relation, online, mark, which is neither the order of message 0x36 nor that of
// 0x37 nor that of the rows from Names().
VipEntry Entry(const char *name, quint8 relation, quint8 online, quint8 mark = 0, const char *description = "")
{
    VipEntry v;
    v.name = QString::fromUtf8(name);
    v.description = QString::fromUtf8(description);
    v.relation = relation;
    v.online = online;
    v.mark = mark;
    return v;
}

// Turns the friends into one line that a row can state as text, each as
// name|description|mark|relation|online in list order. A friend in the wrong place therefore fails
// the comparison as much as a wrong field does. An empty list gives an empty string.
QString Names(const std::vector<VipEntry> &friends)
{
    QStringList rows;
    for (const VipEntry &v : friends)
        rows << QStringLiteral("%1|%2|%3|%4|%5").arg(v.name, v.description).arg(v.mark).arg(v.relation).arg(v.online);
    return rows.join(QLatin1Char(' '));
}

// 0x6f sub-message 17 or 21 entries: id, name, leader, minimum level,
// maximum members, member count, shield, level.
Wire GuildEntry(Wire w, quint32 id, const char *name, const char *leader)
{
    // The numbers are the same for each guild, so its expected text is always
    // name|leader|20|50|12|2|3 and then the recruiting flag. The Wire comes in and goes out by
    // value, which lets calls be nested: the innermost entry is the first on the wire.
    w.U32(id).Str(name).Str(leader).U32(20).U32(50).U32(12).U32(2).U32(3);
    return w;
}

// Sub-message 18 up to and with the own rank: a guild of member count n.
Wire GuildHead(quint16 n)
{
    // The fields here match kLions one by one. A test appends as many Member() records as it
    // likes, so n can promise more than follow.
    Wire w;
    // The last field is a double sent as its 64 bits; 1.5e9 appears in kLions as 1500000000.
    w.U8(0x6f).U8(18).U32(9).Str("Lions").Str("We <b>roar</b>").Str("Ana").U64(Bits(1.5e9));
    w.U16(30).U16(2).U16(4).U16(n).U16(40).U8(1).U64(123456).U64(7).U8(55).U32(2).U64(8).U8(4);
    return w;
}

// Only id, name and rank vary. The rest is fixed, so a member of rank 5 always reads |5|2.5|6|77|3
// in an expected row.
Wire Member(Wire w, quint32 id, const char *name, quint8 rank)
{
    w.U32(id).Str(name).U8(rank).U64(Bits(2.5)).U8(6).U16(77).U8(3);
    return w;
}

// The text that GuildHead(n) must produce, with %1 for n. The space at its end separates the head
// from the members and stays there when the guild has none.
const QString kLions = QStringLiteral("guild 9|Lions|We <b>roar</b>|Ana|1500000000|30|2|4|%1|40|1|123456|7|55|2|8|4 ");

} // namespace

class tst_SocialMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void friendEntryChangesByExactName_data();
    void friendEntryChangesByExactName();
    void friendListReplacesOrAppliesNothing_data();
    void friendListReplacesOrAppliesNothing();
    void friendUpdateChangesTheFirstOfThatName_data();
    void friendUpdateChangesTheFirstOfThatName();
    void guildMessageReachesItsWindow_data();
    void guildMessageReachesItsWindow();
    void refusedGuildMessageChangesNothing_data();
    void refusedGuildMessageChangesNothing();
    void anotherGuildSubCodeEndsItsFrame();
    void creatureTakesItsGuild_data();
    void creatureTakesItsGuild();
    void requestsOnTheWire_data();
    void requestsOnTheWire();
    void socialSceneAnswersTheGuildLife();
    void socialSceneRefusesAGuildBelowItsLevel_data();
    void socialSceneRefusesAGuildBelowItsLevel();

private:
    GameState &State() { return m_f.State(); }
    // Enters the local test server's world with the social scene as Alba,
    // a character of that level, on the connection given.
    bool EnterSocialScene(TestServer &server, GameConnection &connection, quint16 level);
    // Sends a request, then pumps until a social or chat call starting with
    // each of starts has come; the social calls of the answer are left in
    // the windows' calls.
    bool Answer(GameConnection &connection, RecordingChatWindows &chat, const std::function<void()> &send,
                const QStringList &starts);

    // The tests against the local server use a connection of their own, yet they read the friends
    // and the window calls through this receiver: neither belongs to a single connection.
    Receiver<RecordingSocialWindows> m_f;
};

void tst_SocialMessages::initTestCase()
{
    QVERIFY(m_f.Start());
}

void tst_SocialMessages::cleanupTestCase()
{
    m_f.Stop();
}

// Each row starts with these two friends, which Names() writes as "Bo|old|3|2|1 Cy||0|0|0". Rows
// that expect no change repeat that text, so a change here has to be made there too.
void tst_SocialMessages::init()
{
    m_f.Reset();
    State().friends = {Entry("Bo", 2, 1, 3, "old"), Entry("Cy", 0, 0)};
}

void tst_SocialMessages::friendEntryChangesByExactName_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("friends");
    // After the two texts, 0x36 sends relation, mark, online. The bytes 1, 5, 1 thus become mark
    // 5, relation 1, online 1, written 5|1|1.
    QTest::newRow("a new name is appended") << Wire().U8(0x36).Str("Di").Str("new").U8(1).U8(5).U8(1).Bytes()
                                            << "Bo|old|3|2|1 Cy||0|0|0 Di|new|5|1|1";
    QTest::newRow("relation comes before mark") << Wire().U8(0x36).Str("Bo").Str("d").U8(1).U8(9).U8(0).Bytes()
                                                << "Bo|d|9|1|0 Cy||0|0|0";
    QTest::newRow("relation 4 removes a listed name") << Wire().U8(0x36).Str("Bo").Str("").U8(4).U8(0).U8(0).Bytes()
                                                      << "Cy||0|0|0";
    // Taking out a name that is not there must not leave a new entry of relation 4 behind.
    QTest::newRow("relation 4 for another name adds nothing")
        << Wire().U8(0x36).Str("Zed").Str("").U8(4).U8(0).U8(0).Bytes() << "Bo|old|3|2|1 Cy||0|0|0";
    QTest::newRow("a name in other case is another entry")
        << Wire().U8(0x36).Str("bo").Str("").U8(0).U8(0).U8(0).Bytes() << "Bo|old|3|2|1 Cy||0|0|0 bo||0|0|0";
}

void tst_SocialMessages::friendEntryChangesByExactName()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, friends);
    // Message and probe are joined into one frame, so the light only becomes 40 if reading stopped
    // exactly at the end of the message.
    QVERIFY(WorldWire::Deliver(m_f.connection, {message + Probe(40)}));
    QCOMPARE(State().worldLightLevel, quint8(40));
    QCOMPARE(Names(State().friends), friends);
    // One rebuild is expected for each row, also where removing an unlisted name left the friends
    // as they were.
    QCOMPARE(m_f.windows->calls, QStringList{QStringLiteral("rebuild")});
}

void tst_SocialMessages::friendListReplacesOrAppliesNothing_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("friends");
    // 0x37 sends mark before relation, the other way round from 0x36: 7, 1, 1 is mark 7, relation
    // 1, online 1. Reading both messages with the same code would swap the two fields.
    QTest::newRow("mark comes before relation, in the sent order")
        << Wire().U8(0x37).U16(2).Str("Zoe").Str("z").U8(7).U8(1).U8(1).Str("Al").Str("").U8(0).U8(2).U8(0).Bytes()
        << "Zoe|z|7|1|1 Al||0|2|0";
    // A count of zero is a valid list: it clears the friends and still rebuilds the window.
    QTest::newRow("an empty list") << Wire().U8(0x37).U16(0).Bytes() << "";
    // Two complete entries follow a count of 3. Neither may be kept, so the old list must not be
    // touched before the whole message has proved readable.
    QTest::newRow("a count beyond the bytes applies nothing")
        << Wire().U8(0x37).U16(3).Str("Zoe").Str("z").U8(7).U8(1).U8(1).Str("Al").Str("").U8(0).U8(2).U8(0).Bytes()
        << "Bo|old|3|2|1 Cy||0|0|0";
    QTest::newRow("a missing count applies nothing") << Wire().U8(0x37).U8(1).Bytes() << "Bo|old|3|2|1 Cy||0|0|0";
}

void tst_SocialMessages::friendListReplacesOrAppliesNothing()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, friends);
    // Two frames here, because the refused rows lose the rest of theirs. The second one also shows
    // that the connection goes on after a refusal.
    QVERIFY(WorldWire::Deliver(m_f.connection, {message, Probe(41)}));
    QCOMPARE(State().worldLightLevel, quint8(41));
    QCOMPARE(Names(State().friends), friends);
    // Whether the list was applied is told from the expected text: only the untouched starting
    // list begins with "Bo|". A new row whose sent list starts with Bo would be taken for a
    // refused one.
    const bool applied = !friends.startsWith(QLatin1String("Bo|"));
    QCOMPARE(m_f.windows->calls, applied ? QStringList{QStringLiteral("rebuild")} : QStringList());
}

void tst_SocialMessages::friendUpdateChangesTheFirstOfThatName_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("friends");
    QTest::addColumn<QStringList>("calls");
    // Only description and mark change, to <i>new</i> and 6; relation 2 and online 1 stay as they
    // were. The second Bo, added by the test, keeps its own values, and the markup is passed on as
    // plain characters.
    QTest::newRow("a listed name") << QByteArray("Bo") << "Bo|<i>new</i>|6|2|1 Cy||0|0|0 Bo|x|1|0|0"
                                   << QStringList{QStringLiteral("update Bo|<i>new</i>|6")};
    // Unlike 0x36, an update never adds a friend, and the window is not told anything.
    QTest::newRow("a name not listed") << QByteArray("Zed") << "Bo|old|3|2|1 Cy||0|0|0 Bo|x|1|0|0" << QStringList();
}

void tst_SocialMessages::friendUpdateChangesTheFirstOfThatName()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, friends);
    QFETCH(QStringList, calls);
    // A second entry with the same name, so that an update of the last match, or of both, would
    // show.
    State().friends.push_back(Entry("Bo", 0, 0, 1, "x"));
    QVERIFY(WorldWire::Deliver(m_f.connection, {Wire().U8(0x38).Str(name).Str("<i>new</i>").U8(6).Bytes() + Probe(42)}));
    QCOMPARE(State().worldLightLevel, quint8(42));
    QCOMPARE(Names(State().friends), friends);
    QCOMPARE(m_f.windows->calls, calls);
}

void tst_SocialMessages::guildMessageReachesItsWindow_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("calls");
    // Guild 7 is sent before guild 3, but the window gets them in ascending id. Sub-message 17 has
    // no recruiting field; the 1 at the end of each guild is what the client puts in.
    QTest::newRow("a guild list opens the search, recruiting")
        << GuildEntry(GuildEntry(Wire().U8(0x6f).U8(17).U16(2), 7, "Owls", "Oda"), 3, "Bees", "Bia").Bytes()
        << QStringList{"search 3:Bees|Bia|20|50|12|2|3|1 7:Owls|Oda|20|50|12|2|3|1"};
    QTest::newRow("a repeated guild id replaces the earlier")
        << GuildEntry(GuildEntry(Wire().U8(0x6f).U8(17).U16(2), 7, "Owls", "Oda"), 7, "Bees", "Bia").Bytes()
        << QStringList{"search 7:Bees|Bia|20|50|12|2|3|1"};
    // Sub-message 21 has one recruiting byte after the last entry, for the list as a whole. Here
    // it is 0, which becomes the last field of the guild.
    QTest::newRow("a list with recruiting refills")
        << GuildEntry(Wire().U8(0x6f).U8(21).U16(1), 7, "Owls", "Oda").U8(0).Bytes()
        << QStringList{"refill 7:Owls|Oda|20|50|12|2|3|0"};
    // The ids come as 5, 2, 5. The window gets 2 and then 5, with Eve in place of Eli, while the
    // head keeps the sent count of 3 although two members are left.
    QTest::newRow("the guild and its members")
        << Member(Member(Member(GuildHead(3), 5, "Eli", 3), 2, "Ana", 5), 5, "Eve", 1).Bytes()
        << QStringList{kLions.arg(3) + "2:Ana|5|2.5|6|77|3 5:Eve|1|2.5|6|77|3"};
    QTest::newRow("a guild without members") << GuildHead(0).Bytes() << QStringList{kLions.arg(0)};
    // The count is a U32 here, not a U16 as in the guild lists. The 1 after "invites" marks the
    // player's own list. The third text of each entry stays empty, as only the guild's
    // applications fill it.
    QTest::newRow("the player's invitations")
        << Wire().U8(0x6f).U8(19).U32(2).U32(8).Str("Owls").Str("Oda").U8(9).U16(12).U16(50).U16(3).U8(1)
               .U32(4).Str("Bees").Str("Bia").U8(2).U16(1).U16(5).U16(7).U8(0).Bytes()
        << QStringList{"invites 1 4:Bees|Bia||2|1|5|7|0 8:Owls|Oda||9|12|50|3|1"};
    // An application has just an id, a name and a flag, so guild, leader and the numbers stay
    // empty or 0. Both entries have id 8 and the later one, Ian, remains.
    QTest::newRow("the guild's applications")
        << Wire().U8(0x6f).U8(20).U32(2).U32(8).Str("Ivo").U8(0).U32(8).Str("Ian").U8(1).Bytes()
        << QStringList{"invites 0 8:||Ian|0|0|0|0|1"};
    QTest::newRow("a member's rank") << Wire().U8(0x6f).U8(22).U32(5).U8(3).Bytes() << QStringList{"rank 5|3"};
    QTest::newRow("a member leaves") << Wire().U8(0x6f).U8(23).U32(5).Bytes() << QStringList{"remove 5"};
    QTest::newRow("the guild window closes") << Wire().U8(0x6f).U8(24).Bytes() << QStringList{"close"};
    QTest::newRow("the guild's options")
        << Wire().U8(0x6f).U8(25).U16(2).U8(1).U16(40).Str("<b>new</b>").Bytes()
        << QStringList{"options 2|1|40|<b>new</b>"};
}

void tst_SocialMessages::guildMessageReachesItsWindow()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, calls);
    QVERIFY(WorldWire::Deliver(m_f.connection, {message + Probe(43)}));
    QCOMPARE(State().worldLightLevel, quint8(43));
    QCOMPARE(m_f.windows->calls, calls);
}

// Each row is cut short somewhere else: inside the count, before it, or after fewer entries than
// it promises. None may reach a window in part.
void tst_SocialMessages::refusedGuildMessageChangesNothing_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("a guild list beyond its bytes")
        << GuildEntry(Wire().U8(0x6f).U8(17).U16(2), 7, "Owls", "Oda").Bytes();
    QTest::newRow("a guild list without its count") << Wire().U8(0x6f).U8(17).U8(0).Bytes();
    // The byte left over after the one entry is the recruiting flag; it must not be taken for the
    // start of the second entry.
    QTest::newRow("a recruiting list beyond its bytes")
        << GuildEntry(Wire().U8(0x6f).U8(21).U16(2), 7, "Owls", "Oda").U8(1).Bytes();
    QTest::newRow("a guild whose members are beyond its bytes") << Member(GuildHead(2), 5, "Eli", 3).Bytes();
    // The head stops after 30, 2 and 4, with one byte where the two of the member count belong.
    QTest::newRow("a guild cut before its member count")
        << Wire().U8(0x6f).U8(18).U32(9).Str("Lions").Str("").Str("Ana").U64(0).U16(30).U16(2).U16(4).U8(1).Bytes();
    // An invitation with empty texts takes 16 bytes, 4 + 2 + 2 + 1 + 2 + 2 + 2 + 1, and here are
    // 14.
    QTest::newRow("invitations beyond their bytes")
        << Wire().U8(0x6f).U8(19).U32(1).U32(8).Str("").Str("").U8(9).U16(12).U16(50).U8(3).Bytes();
    // Three bytes stand where the U32 count needs four.
    QTest::newRow("invitations without their count") << Wire().U8(0x6f).U8(19).U16(0).U8(0).Bytes();
    QTest::newRow("applications beyond their bytes") << Wire().U8(0x6f).U8(20).U32(2).U32(8).Str("").U8(0).Bytes();
    // As a signed 32-bit number this count is -1. Times the 7 bytes of the smallest application
    // that gives -7, which is less than the bytes present and would pass a size check, so the
    // check needs a wider or unsigned calculation.
    QTest::newRow("a count that wraps in 32 bits") << Wire().U8(0x6f).U8(20).U32(0xffffffff).U32(8).Bytes();
}

void tst_SocialMessages::refusedGuildMessageChangesNothing()
{
    QFETCH(QByteArray, message);
    QVERIFY(WorldWire::Deliver(m_f.connection, {message, Probe(45)}));
    QCOMPARE(State().worldLightLevel, quint8(45));
    QVERIFY(m_f.windows->calls.isEmpty());
}

void tst_SocialMessages::anotherGuildSubCodeEndsItsFrame()
{
    // Nothing tells how long its fields are: the frame ends with it.
    QVERIFY(WorldWire::Deliver(m_f.connection, {Wire().U8(0x6f).U8(14).Bytes() + Probe(43)}));
    // The probe was in the dropped part of the frame, so the light still has the 0 it had at the
    // start of the test.
    QCOMPARE(State().worldLightLevel, quint8(0));
    QVERIFY(m_f.windows->calls.isEmpty());
    // Only that one frame is lost: the next is read as usual.
    QVERIFY(WorldWire::Deliver(m_f.connection, {Probe(47)}));
    QCOMPARE(State().worldLightLevel, quint8(47));
}

void tst_SocialMessages::creatureTakesItsGuild_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("guild");
    // Sub-message 15 sets name and rank index; 16, in the next row, carries the rank index alone
    // and must leave the name "Old" in place.
    QTest::newRow("a name and a rank index") << Wire().U8(0x6f).U8(15).U32(77).Str("Lions").U16(3).Bytes()
                                             << "Lions|3";
    QTest::newRow("a rank index alone") << Wire().U8(0x6f).U8(16).U32(77).U16(2).Bytes() << "Old|2";
    // No creature has id 78. The fields are read all the same, or the probe would fail, and
    // creature 77 keeps what it had.
    QTest::newRow("an unknown creature") << Wire().U8(0x6f).U8(15).U32(78).Str("Lions").U16(3).Bytes() << "Old|1";
}

void tst_SocialMessages::creatureTakesItsGuild()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, guild);
    // The test keeps its own pointer, so it can look at the creature directly after the message
    // has changed it through the state.
    const std::shared_ptr<Creature> c = Creature::Create(77);
    c->SetGuildName(QStringLiteral("Old"));
    c->SetGuildRankIndex(1);
    State().AddCreature(c);
    QVERIFY(WorldWire::Deliver(m_f.connection, {message + Probe(46)}));
    QCOMPARE(State().worldLightLevel, quint8(46));
    QCOMPARE(QStringLiteral("%1|%2").arg(c->GetGuildName()).arg(c->GetGuildRankIndex()), guild);
    // Takes the creature out of the shared state, so that the next row can add its own creature
    // 77.
    State().RemoveCreature(77);
}

void tst_SocialMessages::requestsOnTheWire_data()
{
    RequestTable::Columns();
    // Both texts carry their length in bytes: "éi" is two characters but three bytes, c3 a9 69.
    // The two numbers follow as single bytes.
    RequestTable::Add("a friend action", Hex("d4 0300 c3a969 0200 6869 05 00"),
                      [](GameConnection &c) { c.SendVipAction(QStringLiteral("éi"), QStringLiteral("hi"), 5, 0); });
    RequestTable::Add("the guild", Hex("6f 00"), [](GameConnection &c) { c.SendGuildRequest(); });
    // An empty text is still sent, as a length of zero; without it the last byte would be read as
    // part of a length.
    RequestTable::Add("found a guild", Hex("6f 01 0400 4f776c73 0000 01"),
                      [](GameConnection &c) { c.SendGuildCreate(QStringLiteral("Owls"), QString(), 1); });
    // The lower-casing has to reach beyond ASCII: É becomes é, c3 a9, which makes the three
    // characters four bytes long.
    RequestTable::Add("search in lower case", Hex("6f 02 0400 c3a9776c"),
                      [](GameConnection &c) { c.SendGuildSearch(QStringLiteral("ÉWL")); });
    RequestTable::Add("join", Hex("6f 03 07000000"), [](GameConnection &c) { c.SendGuildJoin(7); });
    RequestTable::Add("the player's invitations", Hex("6f 04"), [](GameConnection &c) { c.SendGuildMyInvitations(); });
    RequestTable::Add("the guild's applications", Hex("6f 05"), [](GameConnection &c) { c.SendGuildApplications(); });
    RequestTable::Add("accept", Hex("6f 06 08000000"), [](GameConnection &c) { c.SendGuildAcceptInvitation(8); });
    RequestTable::Add("remove", Hex("6f 07 08000000"), [](GameConnection &c) { c.SendGuildRemoveInvitation(8); });
    RequestTable::Add("invite", Hex("6f 08 0300 496f61"),
                      [](GameConnection &c) { c.SendGuildInvite(QStringLiteral("Ioa")); });
    RequestTable::Add("leave", Hex("6f 09"), [](GameConnection &c) { c.SendGuildLeave(); });
    RequestTable::Add("pass the leadership", Hex("6f 0a 05000000"),
                      [](GameConnection &c) { c.SendGuildPassLeadership(5); });
    RequestTable::Add("kick", Hex("6f 0b 05000000"), [](GameConnection &c) { c.SendGuildKick(5); });
    RequestTable::Add("promote", Hex("6f 0c 05000000"), [](GameConnection &c) { c.SendGuildPromote(5); });
    RequestTable::Add("demote", Hex("6f 0d 05000000"), [](GameConnection &c) { c.SendGuildDemote(5); });
    // The first and third numbers take two bytes, low byte first, so 40 is 28 00; the second takes
    // one.
    RequestTable::Add("save the options", Hex("6f 0e 0300 00 2800 0200 6869"),
                      [](GameConnection &c) { c.SendGuildSaveOptions(3, 0, 40, QStringLiteral("hi")); });
}

void tst_SocialMessages::requestsOnTheWire()
{
    RequestTable::Compare();
}

// Against the local test server: the opening list is followed by its
// recruiting, an application is made once, a nameless guild is refused,
// the founder is listed at the character's level, an invitation is
// answered, and the founder leaving disbands the guild while a member
// leaving keeps it.
bool tst_SocialMessages::EnterSocialScene(TestServer &server, GameConnection &connection, quint16 level)
{
    // The port is not chosen here: the connection asks the server for it further down, which only
    // works once the server has started.
    if (!server.Start(0))
        return false;
    TestServer::Character hero = TestWorldEntry::Hero(QStringLiteral("Alba"));
    hero.level = level;
    server.SetCharacters({hero});
    TestServer::Script script;
    script.sceneTypes.ground = Ground;
    script.sceneTypes.chair = Chair;
    script.sceneTypes.outfit = Outfit;
    script.sceneCentre = Position(200, 200, 7);
    // An hour in milliseconds, far longer than a test runs.
    script.socialScene.friendOnlineMs = 3600000;
    server.SetScript(script);

    connection.SetLoginPort(server.LoginPort());
    TestWorldEntry::ForgetLogin();
    // The steps run in this order and stop at the first that fails. init() left two friends in the
    // state, so a size of 4 can only come from the list the server sends, which shows that the
    // scene's opening messages are arriving.
    return TestWorldEntry::SelectCharacter(connection, QStringLiteral("Alba")) && connection.EnterWorld() &&
           PumpUntil(connection, [&] { return State().friends.size() == 4; });
}

bool tst_SocialMessages::Answer(GameConnection &connection, RecordingChatWindows &chat,
                                const std::function<void()> &send, const QStringList &starts)
{
    // A reference, so the lambda below sees the calls that arrive while it pumps. Both lists are
    // emptied before the request goes out, or a line from an earlier answer could end the wait at
    // once.
    QStringList &calls = m_f.windows->calls;
    calls.clear();
    chat.calls.clear();
    send();
    // The check only asks that each start is found somewhere, in either list and in any order.
    // Pumping ends as soon as all are there, so a caller that compares the calls afterwards should
    // name every part of the answer it expects, above all the last one.
    return PumpUntil(connection, [&] {
        const QStringList all = calls + chat.calls;
        return std::all_of(starts.begin(), starts.end(), [&](const QString &start) {
            return std::any_of(all.begin(), all.end(), [&](const QString &c) { return c.startsWith(start); });
        });
    });
}

// The steps build on each other, since the server keeps the guilds and invitations between
// requests: the application to Bees, for one, must exist before it can be repeated. A step put in
// between can change the lists that later ones expect.
void tst_SocialMessages::socialSceneAnswersTheGuildLife()
{
    TestServer server;
    GameConnection connection;
    QVERIFY(EnterSocialScene(server, connection, 12));

    // The notices of the server are chat lines, which the social windows do not record.
    RecordingChatWindows chat;
    QStringList &calls = m_f.windows->calls;
    const auto answer = [&](const std::function<void()> &send, const QStringList &starts) {
        return Answer(connection, chat, send, starts);
    };
    // %1 and %2 are the recruiting flags of Owls and Bees. The search shows both as 1, as
    // sub-message 17 says nothing about it; the refill that follows has the real values, 1 for
    // Owls and 0 for Bees. The first number after each leader is the minimum level: 5, 10 and 1.
    const QString opening = QStringLiteral("3:Owls|Oda|5|30|3|1|3|%1 7:Bees|Bia|10|20|2|2|5|%2 "
                                           "11:Stone Wardens|Wend|1|50|4|3|7|1");

    QVERIFY(answer([&] { connection.SendGuildRequest(); }, {"search ", "refill "}));
    QCOMPARE(calls, (QStringList{"search " + opening.arg(1).arg(1), "refill " + opening.arg(1).arg(0)}));

    // Entry 100 is an invitation the scene starts with; 101 is the new application to Bees. Their
    // last fields differ: 1 for the invitation, 0 for the application.
    const QString applied = QStringLiteral("invites 1 100:Stone Wardens|Wend||7|4|50|3|1 101:Bees|Bia||5|2|20|2|0");
    QVERIFY(answer([&] { connection.SendGuildJoin(SocialScene::kBeesId); }, {"invites 1 "}));
    QCOMPARE(calls, QStringList{applied});
    // The second attempt brings a notice and the same list as before, with no entry 102.
    QVERIFY(answer([&] { connection.SendGuildJoin(SocialScene::kBeesId); },
                   {"add 0|10||You have applied to Bees already.", "invites 1 "}));
    QCOMPARE(calls, QStringList{applied});

    // A name of one space counts as no name. The answer is the notice and the guild lists again,
    // so the player still has no guild.
    QVERIFY(answer([&] { connection.SendGuildCreate(QStringLiteral(" "), QStringLiteral("x"), 1); },
                   {"add 0|10||A guild needs a name.", "search ", "refill "}));
    QCOMPARE(calls.first(), "search " + opening.arg(1).arg(1));

    QVERIFY(answer([&] { connection.SendGuildCreate(QStringLiteral("Ravens"), QString(), 1); }, {"guild "}));
    // The 5 before the space is the player's own rank, the last field of the guild's head. What
    // follows is the whole member list: Alba alone, with rank 5 and the level 12 given to
    // EnterSocialScene.
    QVERIFY2(calls.first().endsWith(QLatin1String("|5 104:Alba|5|0|0|12|1")), qPrintable(calls.first()));

    // Names are matched without regard to case, while the notice repeats them as typed: "nell"
    // finds Nell, who is on the list already, and "ALBA" finds the founder.
    const struct { const char *name, *notice; } invitations[] = {
        {"", "Type the name of the character to invite."},
        {"Kara", "Kara is invited to Ravens."},
        {"nell", "nell is on the guild's list already."},
        {"ALBA", "ALBA is in the guild already."},
    };
    for (const auto &invitation : invitations)
        QVERIFY2(answer([&] { connection.SendGuildInvite(QString::fromLatin1(invitation.name)); },
                        {QStringLiteral("add 0|10||") + QLatin1String(invitation.notice)}),
                 invitation.notice);
    QVERIFY(answer([&] { connection.SendGuildApplications(); }, {"invites 0 "}));
    // Of the four attempts only Kara's added an entry. It ends in 1 because the guild invited her;
    // Ivo and Nell end in 0.
    QCOMPARE(calls, QStringList{"invites 0 105:||Ivo|0|0|0|0|0 106:||Nell|0|0|0|0|0 107:||Kara|0|0|0|0|1"});

    // The founder leaves: the guild is gone from the list.
    QVERIFY(answer([&] { connection.SendGuildLeave(); }, {"close", "search ", "refill "}));
    QCOMPARE(calls, (QStringList{"close", "search " + opening.arg(1).arg(1), "refill " + opening.arg(1).arg(0)}));
    // A member leaves: the guild stays with its members.
    QVERIFY(answer([&] { connection.SendGuildJoin(SocialScene::kOwlsId); }, {"guild 3|Owls"}));
    QVERIFY(answer([&] { connection.SendGuildLeave(); }, {"close", "search ", "refill "}));
    // The same text as at the start, so Owls are listed with their 3 members again and are not
    // disbanded as Ravens were.
    QCOMPARE(calls, (QStringList{"close", "search " + opening.arg(1).arg(1), "refill " + opening.arg(1).arg(0)}));

    // The session is a singleton that outlives this connection, so the player is cleared by hand
    // before another test enters the world.
    connection.Disconnect();
    server.Stop();
    PlayerSession::Instance().localPlayer.reset();
}

// Each minimum level is tried just below and exactly on it, 9 and 10 for Bees, 4 and 5 for Owls,
// so a comparison that is off by one fails a row.
void tst_SocialMessages::socialSceneRefusesAGuildBelowItsLevel_data()
{
    QTest::addColumn<quint16>("level");
    QTest::addColumn<quint32>("guild");
    QTest::addColumn<QString>("notice");  // empty: taken
    QTest::newRow("Bees refuse an application at level 9") << quint16(9) << SocialScene::kBeesId
                                                           << "You need level 10 to join Bees.";
    QTest::newRow("Bees take an application at level 10") << quint16(10) << SocialScene::kBeesId << QString();
    QTest::newRow("Owls refuse a member at level 4") << quint16(4) << SocialScene::kOwlsId
                                                     << "You need level 5 to join Owls.";
    QTest::newRow("Owls take a member at level 5") << quint16(5) << SocialScene::kOwlsId << QString();
}

// The refusal is a line in the default channel; then the player's list
// holds no application, or the guild request still lists the guilds.
void tst_SocialMessages::socialSceneRefusesAGuildBelowItsLevel()
{
    QFETCH(quint16, level);
    QFETCH(quint32, guild);
    QFETCH(QString, notice);
    TestServer server;
    GameConnection connection;
    QVERIFY(EnterSocialScene(server, connection, level));
    RecordingChatWindows chat;
    QStringList &calls = m_f.windows->calls;
    const bool bees = guild == SocialScene::kBeesId;
    // This entry is on the player's list from the start, so a refused application leaves the list
    // with it and not empty.
    const QString invitation = QStringLiteral("invites 1 100:Stone Wardens|Wend||7|4|50|3|1");

    if (notice.isEmpty()) {
        // For Bees the expected start matches with or without the new entry; the comparison that
        // follows is what proves that application 101 was added.
        QVERIFY(Answer(connection, chat, [&] { connection.SendGuildJoin(guild); },
                       {bees ? invitation : QStringLiteral("guild 3|Owls")}));
        if (bees)
            QCOMPARE(calls, QStringList{invitation + " 101:Bees|Bia||5|2|20|2|0"});
    } else {
        QVERIFY(Answer(connection, chat, [&] { connection.SendGuildJoin(guild); },
                       {QStringLiteral("add 0|10||") + notice}));
        if (bees) {
            // The refusal itself brings no list to compare, so the player's list is asked for: it
            // must hold the opening invitation and nothing else.
            QVERIFY(Answer(connection, chat, [&] { connection.SendGuildMyInvitations(); }, {"invites 1 "}));
            QCOMPARE(calls, QStringList{invitation});
        } else {
            // A member would get the guild as the answer; the search list shows that the player
            // joined none.
            QVERIFY(Answer(connection, chat, [&] { connection.SendGuildRequest(); }, {"search "}));
        }
    }

    connection.Disconnect();
    server.Stop();
    PlayerSession::Instance().localPlayer.reset();
}

QTEST_MAIN(tst_SocialMessages)
#include "tst_socialmessages.moc"
