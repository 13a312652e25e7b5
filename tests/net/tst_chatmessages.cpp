// The chat messages, read through the real receive pump from frames written
// by hand from the message tables, each followed in its frame by a
// world-light message (0x48): when that takes effect, the chat message read
// exactly its own bytes. The chat model is a recording fake. Then the chat
// requests on the wire, and the local test server's chat scene end to end.
#include "MessageFixture.h"
#include "PumpUntil.h"
#include "RecordingChatWindows.h"
#include "RequestTable.h"
#include "TestServer.h"
#include "TestWorldEntry.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/TextFileWriter.h"
#include "net/GameConnection.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace MessageFixture;
using namespace WorldFixture;

namespace {

using WorldWire::Probe;

// Texts of the fixture: captions, templates and item names.
enum : quint32 { CoinsName = 900, ChairName = 901, Welcome = 902, TwoPlaces = 910, RichPlace = 911 };

// Builds a line the client words itself, from a template's number and the arguments for its %s
// places. The fixed 6 is the value that shows up in second place of a recorded "localized" call.
QByteArray Localized(quint8 type, const QByteArray &sender, quint32 textId, const QList<QByteArray> &arguments)
{
    Wire w;
    // The count goes out ahead of the arguments, and the reader expects that many strings, so the
    // two have to agree. Tests that want a broken message write the bytes themselves.
    w.U8(0x59).U8(type).Str(sender).U8(6).U32(textId).U8(quint32(arguments.size()));
    for (const QByteArray &a : arguments)
        w.Str(a);
    return w;
}

// One item of a loot message. The members stand in wire order, and a row fills them by position,
// as in {Coins, 12, 0, 0, 0}.
struct Entry
{
    quint32 type;
    // One byte apiece on the wire. An upgrade of 3 shows as [+2], lootClass picks colour and
    // label, and tracked set to 1 also enters the item in its type's drop list.
    quint8 count, upgrade, lootClass, tracked;
};

QByteArray Loot(const QByteArray &source, const QList<Entry> &entries)
{
    Wire w;
    // After the one-byte entry count come eight bytes per entry: four for the type and four single
    // ones. A reader that skipped one would take the rest of the list for the wrong fields.
    w.U8(0x8a).Str(source).U8(quint32(entries.size()));
    for (const Entry &e : entries)
        w.U32(e.type).U8(e.count).U8(e.upgrade).U8(e.lootClass).U8(e.tracked);
    return w;
}

QString Font(int r, int g, int b, const QString &inside)
{
    // Has to match the client's markup to the character, since whole lines are compared. The inner
    // text is put in last, so a percent sign in it is not taken as a place for a later value.
    return QStringLiteral("<font style='color: rgb(%1,%2,%3)'>%4</font>").arg(r).arg(g).arg(b).arg(inside);
}

} // namespace

// Makes the list known to Qt's meta-type system, without which it could not be a table column.
Q_DECLARE_METATYPE(QList<Entry>)

class tst_ChatMessages : public QObject
{
    Q_OBJECT
private slots:
    // The first two run once, around the whole set of tests. init runs before each test and, where
    // there is a table, before each row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void conditionalFieldsKeepTheFrameInStep_data();
    void conditionalFieldsKeepTheFrameInStep();
    void onlySpeechIsTestedAgainstTheIgnoreList_data();
    void onlySpeechIsTestedAgainstTheIgnoreList();
    void localizedLineFillsItsOwnPlacesOnce_data();
    void localizedLineFillsItsOwnPlacesOnce();
    void localizedLineWithMissingArgumentsIsRefused();
    void lootLineIsBuiltWithEveryOutsideStringEscaped_data();
    void lootLineIsBuiltWithEveryOutsideStringEscaped();
    void trackedLootOfKnownTypesReachesTheDropList();
    void requestsOnTheWire_data();
    void requestsOnTheWire();
    void chatSceneTalksAndAnswers_data();
    void chatSceneTalksAndAnswers();

private:
    GameState &State() { return m_f.State(); }

    // Holds the text file the tests write, and is removed with its content when the test object
    // goes.
    QTemporaryDir m_texts;
    // Declared before m_f: members are destroyed in reverse order, so the clock outlives the
    // receiver that was given its address.
    ManualClock m_clock;
    // One receiver serves the whole class, so what a row leaves in it has to be cleared before the
    // next.
    Receiver<RecordingChatWindows> m_f;
};

void tst_ChatMessages::initTestCase()
{
    QVERIFY(m_f.Start(&m_clock));
    const QString textFile = m_texts.path() + QStringLiteral("/korvalithe.msg");
    // "gold <coins>" and "Welcome & %s" are plain texts with characters that mean something in
    // markup, so escaping, or its absence, becomes visible. The loot line asks for 373, 3085 and
    // 5579 itself: for an empty list, for class 2 and for class 5.
    QVERIFY(TextFileWriter()
                .Add(CoinsName, QStringLiteral("gold <coins>"), QString(), QString(), QString())
                .Add(ChairName, QStringLiteral("chair"), QString(), QString(), QString())
                .Add(Welcome, QStringLiteral("Welcome & %s"), QString(), QString(), QString())
                .Add(TwoPlaces, QStringLiteral("%s meets %s."), QString(), QString(), QString())
                .Add(RichPlace, QStringLiteral("<FONT color=red>%s</font> waves"), QString(), QString(), QString())
                .Add(373, QStringLiteral("nothing"), QString(), QString(), QString())
                .Add(3085, QStringLiteral("(rare)"), QString(), QString(), QString())
                .Add(5579, QStringLiteral("(mythic)"), QString(), QString(), QString())
                .WriteTo(textFile));
    // Messages name their texts by number. A template missing from this file would come out as an
    // empty line, as the row with text 12345 shows.
    QVERIFY(State().Texts().Load(textFile, 0));
    // Ties the two item types to names in this file. The database is one shared object, so the
    // change lasts for the whole run. Both types have to exist already, since the pointers are
    // used unchecked.
    ItemTypeDatabase::Instance().FindType(Coins)->nameTextId = CoinsName;
    ItemTypeDatabase::Instance().FindType(Chair)->nameTextId = ChairName;
}

void tst_ChatMessages::cleanupTestCase()
{
    m_f.Stop();
}

void tst_ChatMessages::init()
{
    // The tests compare the whole list of recorded calls, which works only if a row starts with an
    // empty one.
    m_f.Reset();
    // Settings and friends live in the shared game state and would carry over from row to row.
    // openChannels is not put back here; the request test sets it before use.
    State().settings.ignoreActive = false;
    State().settings.ignorePrivate = false;
    State().settings.ignoreFriendsExempt = false;
    State().settings.ignoreList.clear();
    State().friends.clear();
}

void tst_ChatMessages::conditionalFieldsKeepTheFrameInStep_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("call");
    // On the wire the text comes before the sender, while the recorder prints the sender first.
    // Type 0 is followed by a place; a reader that left it there would look for the next message
    // in the middle of it.
    QTest::newRow("speech in the default channel carries a place")
        << Wire().U8(0x54).U8(0).U8(7).Str("hi").Str("Mira").U16(23).Pos(100, 101, 7).Bytes()
        << QStringLiteral("speech 0|7|Mira|hi|23|100,101,7");
    // For type 3 no place follows and the call reports 0,0,0. Reading one regardless would eat the
    // probe behind it.
    QTest::newRow("speech elsewhere ends with the level")
        << Wire().U8(0x54).U8(3).U8(1).Str("hi").Str("Mira").U16(23).Bytes()
        << QStringLiteral("speech 3|1|Mira|hi|23|0,0,0");
    QTest::newRow("private speech ends with the level")
        << Wire().U8(0x54).U8(8).U8(1).Str("psst").Str("Mira").U16(0).Bytes()
        << QStringLiteral("speech 8|1|Mira|psst|0|0,0,0");
    // The type alone decides how long the message is: 4 ends here, while 8 is followed by a name.
    // Closing works the same way.
    QTest::newRow("a public channel opens by its type alone")
        << Wire().U8(0x52).U8(4).Bytes() << QStringLiteral("open 4|");
    QTest::newRow("a private channel opens by its name")
        << Wire().U8(0x52).U8(8).Str("Mira").Bytes() << QStringLiteral("open 8|Mira");
    QTest::newRow("a public channel closes by its type alone")
        << Wire().U8(0x53).U8(3).Bytes() << QStringLiteral("close 3|");
    QTest::newRow("a private channel closes by its name")
        << Wire().U8(0x53).U8(8).Str("Mira").Bytes() << QStringLiteral("close 8|Mira");
    // The tags pass through unchanged and the call has no rich mark, so they count as characters,
    // not as markup. 2048,2048,15 stands where a message brings no place of its own.
    QTest::newRow("a channel line has no sender")
        << Wire().U8(0x51).U8(2).U8(4).Str("<b>plain</b>").Bytes()
        << QStringLiteral("add 2|4||<b>plain</b>|0|2048,2048,15");
    QTest::newRow("a sender's lines are taken away")
        << Wire().U8(0x55).Str("Mira").Bytes() << QStringLiteral("remove Mira");
    QTest::newRow("a localized line keeps the place it was made with")
        << Localized(3, "Mira", Welcome, {"Bo"}) << QStringLiteral("localized 3|6|Mira|Welcome & Bo|0|2048,2048,15");
    // The message names no channel: the line goes to channel 4. An empty list still gives a line,
    // with text 373 in place of items.
    QTest::newRow("a loot line goes to the loot channel")
        << Loot("Rat", {}) << QStringLiteral("add 4|8||Rat: nothing|0|2048,2048,15|rich");
}

void tst_ChatMessages::conditionalFieldsKeepTheFrameInStep()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, call);
    m_f.Deliver(message + Probe(42));
    // The probe's number differs from test to test, so a light level left by another test does not
    // pass for this one.
    QCOMPARE(State().worldLightLevel, quint8(42));
    QCOMPARE(m_f.windows->calls, QStringList{call});
}

void tst_ChatMessages::onlySpeechIsTestedAgainstTheIgnoreList_data()
{
    QTest::addColumn<quint8>("type");
    QTest::addColumn<bool>("active");
    QTest::addColumn<bool>("ignorePrivate");
    QTest::addColumn<bool>("friendsExempt");
    QTest::addColumn<QString>("sender");
    QTest::addColumn<bool>("dropped");
    // Names are compared without case and without surrounding spaces, so this one matches the
    // entry "rogue".
    QTest::newRow("a listed sender") << quint8(3) << true << false << false << "  ROGUE " << true;
    QTest::newRow("a listed sender while the list is off") << quint8(3) << false << false << false << "Rogue" << false;
    QTest::newRow("a sender not listed") << quint8(3) << true << false << false << "Mira" << false;
    // Ignoring private lines works on its own: the list is off and Mira is not on it, yet type 8
    // is enough to drop the line.
    QTest::newRow("a private line with private lines ignored") << quint8(8) << false << true << false << "Mira"
                                                               << true;
    QTest::newRow("a public line with private lines ignored") << quint8(3) << false << true << false << "Mira"
                                                              << false;
    // The friend is stored as " Bo" and the line comes from "bo", so friends are matched as
    // loosely as ignored names.
    QTest::newRow("a friend's private line with friends exempt") << quint8(8) << false << true << true << "bo"
                                                                 << false;
    QTest::newRow("a stranger's private line with friends exempt") << quint8(8) << false << true << true << "Mira"
                                                                   << true;
    // The exemption outweighs the list too: Bo stands on both and gets through.
    QTest::newRow("a listed friend with friends exempt") << quint8(3) << true << false << true << "Bo" << false;
    // Case folding has to reach beyond ASCII: the capital C with cedilla and A with tilde match
    // their small forms in the list.
    QTest::newRow("an accented sender listed in small letters") << quint8(3) << true << false << false
                                                                << QString::fromUtf8("CONCEI\xC3\x87\xC3\x83O") << true;
    // Accents do count: without the tilde it is another name. The literal is split because the
    // following a would be read as one more hex digit.
    QTest::newRow("an accented sender not listed") << quint8(3) << true << false << false
                                                   << QString::fromUtf8("Concei\xC3\xA7" "ao") << false;
}

void tst_ChatMessages::onlySpeechIsTestedAgainstTheIgnoreList()
{
    QFETCH(quint8, type);
    QFETCH(bool, active);
    QFETCH(bool, ignorePrivate);
    QFETCH(bool, friendsExempt);
    QFETCH(QString, sender);
    QFETCH(bool, dropped);
    State().settings.ignoreActive = active;
    State().settings.ignorePrivate = ignorePrivate;
    State().settings.ignoreFriendsExempt = friendsExempt;
    // The lists are the same for the whole table; only the switches, the type and the sender vary.
    State().settings.ignoreList =
        QStringList{QStringLiteral("rogue"), QStringLiteral("bo"), QString::fromUtf8("concei\xC3\xA7\xC3\xA3o")};
    VipEntry friendEntry;
    friendEntry.name = QStringLiteral(" Bo");
    State().friends = {friendEntry};
    const QByteArray name = sender.toUtf8();
    // The rows use types 3 and 8, whose speech ends with the level; a row with type 0 would need a
    // place added here. The speech goes first, so if let through it is the first call recorded.
    m_f.Deliver(Wire().U8(0x54).U8(type).U8(1).Str("hi").Str(name).U16(5).Bytes() + Localized(type, name, Welcome, {"x"})
            + Probe(43));
    QCOMPARE(State().worldLightLevel, quint8(43));
    // The localized line from the same sender always arrives.
    QCOMPARE(m_f.windows->calls.size(), dropped ? 1 : 2);
    // last() needs a list that is not empty. The size check above sees to that, since a failed
    // QCOMPARE leaves the test.
    QVERIFY(m_f.windows->calls.last().startsWith(QLatin1String("localized ")));
    // A line let through names its sender as sent.
    if (!dropped)
        QCOMPARE(m_f.windows->calls.first(), QStringLiteral("speech %1|1|%2|hi|5|0,0,0").arg(type).arg(sender));
}

void tst_ChatMessages::localizedLineFillsItsOwnPlacesOnce_data()
{
    QTest::addColumn<quint8>("type");
    QTest::addColumn<quint32>("textId");
    QTest::addColumn<QList<QByteArray>>("arguments");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("rich");
    // The template is "%s meets %s.". The empty argument is skipped instead of filling the first
    // place, so Bo moves up and the second place stays as it is.
    QTest::newRow("an empty argument fills no place") << quint8(0) << quint32(TwoPlaces)
                                                      << QList<QByteArray>{"", "Bo"} << "Bo meets %s." << false;
    // Filling goes on behind the text just put in. The %s that the first argument brings is left
    // alone, and Bo reaches the template's own second place.
    QTest::newRow("a place an argument brings stays") << quint8(0) << quint32(TwoPlaces)
                                                      << QList<QByteArray>{"a %s", "Bo"} << "a %s meets Bo." << false;
    // One place and two arguments: Al is left out, and the message is not refused for it.
    QTest::newRow("arguments beyond the places are left") << quint8(0) << quint32(Welcome)
                                                          << QList<QByteArray>{"Bo", "Al"} << "Welcome & Bo" << false;
    // An argument starting with :@: stands for the text of that number. Spaces before the number
    // and whatever follows it are passed over, so this one becomes text 901, "chair".
    QTest::newRow("a text reference") << quint8(0) << quint32(Welcome)
                                      << QList<QByteArray>{":@:  901 and more"} << "Welcome & chair" << false;
    QTest::newRow("a reference without a number stays") << quint8(0) << quint32(Welcome)
                                                        << QList<QByteArray>{":@:x"} << "Welcome & :@:x" << false;
    // 4294967296 is 2 to the power of 32, one more than a text number can hold. Cut to 32 bits it
    // would turn into 0; instead the argument is shown as sent.
    QTest::newRow("a reference beyond 32 bits stays") << quint8(0) << quint32(Welcome)
                                                      << QList<QByteArray>{":@:4294967296"}
                                                      << "Welcome & :@:4294967296" << false;
    // With type 4 an argument that is the number of a known item turns into its name: 106 is the
    // chair. The next row shows that an unknown number stays a number.
    QTest::newRow("a known item in the loot channel") << quint8(4) << quint32(TwoPlaces)
                                                      << QList<QByteArray>{"Bo", "106"} << "Bo meets chair." << false;
    QTest::newRow("an unknown item in the loot channel") << quint8(4) << quint32(TwoPlaces)
                                                         << QList<QByteArray>{"Bo", "999"} << "Bo meets 999." << false;
    QTest::newRow("an item argument that is no number") << quint8(4) << quint32(TwoPlaces)
                                                        << QList<QByteArray>{"Bo", "chair"} << "Bo meets chair." << false;
    // The same 106 with type 3 is left as a number, so the channel decides whether item numbers
    // are looked up.
    QTest::newRow("an item number outside the loot channel") << quint8(3) << quint32(TwoPlaces)
                                                             << QList<QByteArray>{"Bo", "106"} << "Bo meets 106." << false;
    QTest::newRow("a referenced item in the loot channel") << quint8(4) << quint32(TwoPlaces)
                                                           << QList<QByteArray>{"Bo", ":@:901"} << "Bo meets chair."
                                                           << false;
    // The template itself has a font tag, so the line is marked rich. Its own tags stay, but the
    // argument is escaped, and a sender's <b> cannot become markup.
    QTest::newRow("a rich template escapes its arguments") << quint8(0) << quint32(RichPlace)
                                                           << QList<QByteArray>{"<b>Bo</b>"}
                                                           << "<FONT color=red>&lt;b&gt;Bo&lt;/b&gt;</font> waves" << true;
    // A number without a text does not stop the message: the line still arrives, with its sender
    // and an empty text.
    QTest::newRow("a missing text gives an empty line") << quint8(0) << quint32(12345) << QList<QByteArray>{"Bo"}
                                                        << "" << false;
}

void tst_ChatMessages::localizedLineFillsItsOwnPlacesOnce()
{
    QFETCH(quint8, type);
    QFETCH(quint32, textId);
    QFETCH(QList<QByteArray>, arguments);
    QFETCH(QString, text);
    QFETCH(bool, rich);
    m_f.Deliver(Localized(type, "Mira", textId, arguments) + Probe(44));
    QCOMPARE(State().worldLightLevel, quint8(44));
    // The three strings go into one arg call, which fills the places in a single pass. Chained
    // calls would search the text put in before for further places.
    QCOMPARE(m_f.windows->calls, QStringList{QStringLiteral("localized %1|6|Mira|%2|0|2048,2048,15%3")
                                            .arg(QString::number(type), text, rich ? QStringLiteral("|rich")
                                                                                   : QString())});
}

void tst_ChatMessages::localizedLineWithMissingArgumentsIsRefused()
{
    // Two arguments announced, one there: nothing arrives, the next frame does.
    const QByteArray cut = Wire().U8(0x59).U8(0).Str("Mira").U8(6).U32(Welcome).U8(2).Str("Bo");
    // The argument announces 50 bytes and two follow.
    const QByteArray longString = Wire().U8(0x59).U8(0).Str("Mira").U8(6).U32(Welcome).U8(1).U16(50).Raw("Bo");
    // Three frames instead of one: in a shared frame the probe's own bytes could be taken for the
    // missing argument.
    QVERIFY(WorldWire::Deliver(m_f.connection, {cut, longString, Probe(45)}));
    QCOMPARE(State().worldLightLevel, quint8(45));
    // An argument that did arrive is not shown on its own: a message that breaks off leaves no
    // partial line.
    QVERIFY(m_f.windows->calls.isEmpty());
}

void tst_ChatMessages::lootLineIsBuiltWithEveryOutsideStringEscaped_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QString>("text");
    QTest::newRow("no loot") << QByteArray("Rat") << QList<Entry>{} << "Rat: nothing";
    QTest::newRow("a stack counts") << QByteArray("Rat") << QList<Entry>{{Coins, 12, 0, 0, 0}}
                                    << "Rat: " + Font(150, 150, 150, "12 gold &lt;coins&gt;");
    QTest::newRow("one of a stack shows no count") << QByteArray("Rat") << QList<Entry>{{Coins, 1, 0, 0, 0}}
                                                   << "Rat: " + Font(150, 150, 150, "gold &lt;coins&gt;");
    // Counts belong to types that stack. Five chairs show the bare name, where twelve coins show
    // "12".
    QTest::newRow("a single item shows no count") << QByteArray("Rat") << QList<Entry>{{Chair, 5, 0, 0, 0}}
                                                  << "Rat: " + Font(150, 150, 150, "chair");
    QTest::newRow("upgrade one adds nothing") << QByteArray("Rat") << QList<Entry>{{Chair, 1, 1, 0, 0}}
                                              << "Rat: " + Font(150, 150, 150, "chair");
    // The line shows the upgrade less one: 3 - 1 = 2. That is also why 1 in the row above adds
    // nothing.
    QTest::newRow("an upgrade shows one less") << QByteArray("Rat") << QList<Entry>{{Chair, 1, 3, 0, 0}}
                                               << "Rat: " + Font(150, 150, 150, "[+2] chair");
    // The class sets two things, the colour of the whole entry and the label behind the name.
    QTest::newRow("a class colours and names") << QByteArray("Rat") << QList<Entry>{{Chair, 1, 0, 2, 0}}
                                               << "Rat: " + Font(50, 100, 255, "chair (rare)");
    QTest::newRow("the last class") << QByteArray("Rat") << QList<Entry>{{Chair, 1, 0, 5, 0}}
                                    << "Rat: " + Font(185, 35, 35, "chair (mythic)");
    // 6 is one past the last class, 5. It falls back to the grey and the missing label of class 0.
    QTest::newRow("a class beyond the table is the plain class") << QByteArray("Rat")
                                                                  << QList<Entry>{{Chair, 1, 0, 6, 0}}
                                                                  << "Rat: " + Font(150, 150, 150, "chair");
    // No type is found for 999, so fixed words stand for the name, and the count of 3 is not
    // shown.
    QTest::newRow("an unknown item") << QByteArray("Rat") << QList<Entry>{{999, 3, 0, 0, 0}}
                                     << "Rat: " + Font(150, 150, 150, "Item Name");
    // The source and the item names are escaped one by one, before the font tags go around them.
    // Escaping the finished line would turn those tags into visible text as well.
    QTest::newRow("entries are joined and the source escaped")
        << QByteArray("<b>Rat</b> & co") << QList<Entry>{{Chair, 1, 0, 0, 0}, {Coins, 2, 0, 0, 0}}
        << "&lt;b&gt;Rat&lt;/b&gt; &amp; co: " + Font(150, 150, 150, "chair") + ", "
               + Font(150, 150, 150, "2 gold &lt;coins&gt;");
}

void tst_ChatMessages::lootLineIsBuiltWithEveryOutsideStringEscaped()
{
    QFETCH(QByteArray, source);
    QFETCH(QList<Entry>, entries);
    QFETCH(QString, text);
    m_f.Deliver(Loot(source, entries) + Probe(46));
    QCOMPARE(State().worldLightLevel, quint8(46));
    // The sender is empty, hence the two bars in a row; the source is part of the text. The line
    // is marked rich because of its font tags.
    QCOMPARE(m_f.windows->calls, QStringList{QStringLiteral("add 4|8||%1|0|2048,2048,15|rich").arg(text)});
}

void tst_ChatMessages::trackedLootOfKnownTypesReachesTheDropList()
{
    ItemType *coins = ItemTypeDatabase::Instance().FindType(Coins);
    ItemType *chair = ItemTypeDatabase::Instance().FindType(Chair);
    // Taken before the message, because the item types are shared by the whole run and may already
    // hold drops. Only the difference is checked.
    const size_t coinDrops = coins->Drops().size();
    const size_t chairDrops = chair->Drops().size();
    const quint64 total = coins->DropTotal();
    // Three cases in one message: tracked and known, tracked but unknown, known but not tracked.
    // Only the first may enter a drop list.
    m_f.Deliver(Loot("Rat", {{Coins, 7, 0, 0, 1}, {999, 3, 0, 0, 1}, {Chair, 1, 0, 0, 0}}) + Probe(47));
    QCOMPARE(State().worldLightLevel, quint8(47));
    QCOMPARE(coins->Drops().size(), coinDrops + 1);
    QCOMPARE(chair->Drops().size(), chairDrops);
    // back() needs at least one entry, which the size comparison above has made sure of.
    const TrackLootInfo &drop = *coins->Drops().back();
    QCOMPARE(drop.itemTypeId, quint32(Coins));
    QCOMPARE(drop.count, quint32(7));
    QCOMPARE(drop.source, QByteArray("Rat"));
    // Exact equality needs a clock that does not move between the arrival and this line.
    QCOMPARE(qint64(drop.arrivedMs), Clock::NowMs());
    // The total counts pieces, not entries: this one drop adds 7.
    QCOMPARE(quint64(coins->DropTotal()), total + 7);
    // The unknown item still shows in the line.
    QVERIFY(m_f.windows->calls.value(0).contains(QLatin1String("Item Name")));
}

void tst_ChatMessages::requestsOnTheWire_data()
{
    RequestTable::Columns();
    RequestTable::Add("input line on", Hex("50 01"), [](GameConnection &c) { c.SendChatInputState(1); });
    RequestTable::Add("input line off", Hex("50 00"), [](GameConnection &c) { c.SendChatInputState(0); });
    // The text comes first, then the receiver, both counted in bytes: é takes two, so "éi" has a
    // count of 3, and Mira one of 4.
    RequestTable::Add("say in a private channel", Hex("51 08 0300 c3a969 0400 4d697261"),
                      [](GameConnection &c) { c.SendSay(8, QStringLiteral("éi"), QStringLiteral("Mira")); });
    // A command goes out as ordinary speech with type 2, backslash included, which makes 8 bytes.
    // The receiver is not left out but sent as an empty string, a count of 0.
    RequestTable::Add("say a command", Hex("51 02 0800 5c63676f746f2031 0000"),
                      [](GameConnection &c) { c.SendSay(2, QStringLiteral("\\cgoto 1"), QString()); });
    RequestTable::Add("join", Hex("52 03"), [](GameConnection &c) { c.SendJoinChannel(3); });
    RequestTable::Add("leave", Hex("53 05"), [](GameConnection &c) { c.SendLeaveChannel(5); });
    RequestTable::Add("the saved channels", Hex("b2 03 03 05 07"), [](GameConnection &c) { c.SendOpenChannels(); });
    // The list is emptied inside the call because requestsOnTheWire sets the usual one at the
    // start of the row. The next row gets the usual list back in the same way.
    RequestTable::Add("no saved channels", Hex("b2 00"), [this](GameConnection &c) {
        State().settings.openChannels.clear();
        c.SendOpenChannels();
    });
    // 256 fours and a seven make 257 channels, and the count byte keeps the low eight bits: 257 -
    // 256 = 1. A single channel follows, so the count and the bytes behind it agree.
    RequestTable::Add("a count beyond one byte", Hex("b2 01 04"), [this](GameConnection &c) {
        State().settings.openChannels = QVector<quint8>(256, 4) << 7;
        c.SendOpenChannels();
    });
}

void tst_ChatMessages::requestsOnTheWire()
{
    // The saved channels, where a row does not set its own.
    State().settings.openChannels = {3, 5, 7};
    RequestTable::Compare();
}

// Against the local test server: entering opens the loot channel, the
// lines come in turn, a said line comes back with the player's name and
// level, and every chat request reaches the server.
void tst_ChatMessages::chatSceneTalksAndAnswers_data()
{
    QTest::addColumn<bool>("multiMessage");
    // The same scene runs with both framings, so reading must not depend on where one frame ends
    // and the next begins.
    QTest::newRow("several messages a frame") << true;
    QTest::newRow("one message a frame") << false;
}

void tst_ChatMessages::chatSceneTalksAndAnswers()
{
    QFETCH(bool, multiMessage);
    TestServer server;
    // Port 0 leaves the choice of a free port to the system, so the client has to ask for it
    // through LoginPort after the start.
    QVERIFY(server.Start(0));
    TestServer::Character hero = TestWorldEntry::Hero(QStringLiteral("Alba"));
    // 31 returns in the lines below, as the level of public speech and as [31] in private speech.
    hero.level = 31;
    server.SetCharacters({hero});
    TestServer::Script script;
    script.sceneTypes.ground = Ground;
    script.sceneTypes.chair = Chair;
    script.sceneTypes.outfit = Outfit;
    script.sceneCentre = Position(200, 200, 7);
    script.chatScene.intervalMs = 10;
    script.chatScene.speakerOutfit = Outfit;
    // The scene names four items, but two types will do, the ones given names in initTestCase:
    // coins and potion share one, sword and torch the other.
    script.chatScene.coins = Coins;
    script.chatScene.sword = Chair;
    script.chatScene.potion = Coins;
    script.chatScene.torch = Chair;
    script.multiMessage = multiMessage;
    server.SetScript(script);

    // A connection of its own, apart from the receiver's. Its lines are still looked for in
    // m_f.windows, the recorder that init has just cleared.
    GameConnection connection;
    connection.SetLoginPort(server.LoginPort());
    // The second row enters again in the same process, so the login of the first must not be left
    // over.
    TestWorldEntry::ForgetLogin();
    QVERIFY(TestWorldEntry::SelectCharacter(connection, QStringLiteral("Alba")));
    QVERIFY(connection.EnterWorld());

    // Compares beginnings, not whole calls, so the rest of a line need not be spelt out. The order
    // of the lines is not looked at.
    const auto seen = [this](const char *start) {
        for (const QString &call : m_f.windows->calls)
            if (call.startsWith(QLatin1String(start)))
                return true;
        return false;
    };
    // The lines come in over many rounds, so they are awaited together. Looking them up takes
    // nothing out of the record, and the condition can be tried again until the last one is there.
    QVERIFY(PumpUntil(connection, [&] {
        return seen("open 4|") && seen("speech 0|7|Mira|Hello, Alba!") && seen("localized 4|2|Mira|")
               && seen("add 4|8||Rat: ") && seen("speech 4|5|<b>Jester</b>|<font color=red>")
               && seen("speech 2|2|Mira|") && seen("localized 0|6|Mira|");
    }));
    // The lines alone do not prove that a speaker stands in the world; this looks the creature up
    // in the game state.
    QVERIFY(State().FindCreature(0x10000042));

    // Comes back under the player's own name with level 31. The receiver given here, "Help", does
    // not show in the line.
    connection.SendSay(3, QStringLiteral("anyone?"), QStringLiteral("Help"));
    // Leads to two lines under Mira's name: the player's own, with name and level moved into the
    // text and the level field at 0, and Mira's answer.
    connection.SendSay(8, QStringLiteral("hi"), QStringLiteral("Mira"));
    connection.SendSay(2, QStringLiteral("\\cwho"), QString());
    connection.SendJoinChannel(3);
    QVERIFY(PumpUntil(connection, [&] {
        return seen("speech 3|1|Alba|anyone?|31|0,0,0") && seen("speech 8|1|Mira|Alba [31] : hi|0|0,0,0")
               && seen("speech 8|1|Mira|You said \"hi\"?")
               && seen("add 2|10||Command received: \\cwho|0|");
    }));
    // None of the lines awaited above comes from joining a channel, so the server's own record is
    // asked for that request.
    QVERIFY(server.HasReceived('W', 0x52));
    // The client leaves before the server stops, so the connection ends from this side.
    connection.Disconnect();
    server.Stop();
    // The session is shared by the whole process, so the player would otherwise still be there for
    // the next row.
    PlayerSession::Instance().localPlayer.reset();
}

// Makes an application object before the tests run, which event-driven Qt code relies on. The moc
// output is included below because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_ChatMessages)
#include "tst_chatmessages.moc"
