// The forge messages, read through the real receive pump from frames
// written by hand from the message tables, each followed in its frame by a
// world-light message (0x48): when that takes effect, the forge message read
// exactly its own bytes; when a refused one ends its frame, it does not. The
// forge windows are a recording fake. Then the forge requests on the wire.
#include "MessageFixture.h"
#include "RecordingForgeWindows.h"

#include "core/GameState.h"
#include "net/GameConnection.h"

#include <QtTest>

using namespace MessageFixture;
using namespace WorldFixture;

namespace {

constexpr quint32 kTwelveAndAHalf = 0x41480000;  // 12.5f

// A recipe of chairs: id, category 2, 100 experience, skill 3 at level 5,
// time 10, 50 gold, 12.5 %, at most 20, and its materials (type, count).
Wire &Recipe(Wire &w, quint32 id, const QList<QPair<quint32, quint32>> &materials = {})
{
    // These fields take 28 bytes, 29 with the material count. Without materials the count is the
    // last byte written, which the row that patches it below relies on.
    w.U16(Chair).U8(0).U32(id).U16(2).U32(100).U8(3).U8(5).U8(10).U32(50).U32(kTwelveAndAHalf).U32(20);
    w.U8(quint32(materials.size()));
    for (const auto &m : materials)
        w.U32(m.first).U32(m.second);
    return w;
}

// A catalogue's head: title 2249, vocation filter on, tier off, the flags,
// categories 2 and 4 and one recipe 7 without materials.
Wire Catalogue(quint8 flags)
{
    // Stops before the station, so a caller must append the rest in wire order: owned counts if
    // flag 0x80 is set, the station, then two time factors if 0x40 is set. Bit 0x01 brings no
    // bytes and shows as the fourth number of the recorded call.
    Wire w = std::move(Wire().U8(0xd0).U32(2249).U8(1).U8(0).U8(flags).U16(2).U32(2).U32(4).U16(1));
    Recipe(w, 7);
    return w;
}

// A queue of index 0 started at 1000 with one running job (id 1, recipe 7,
// 3 items, timed 6000 ms) and one waiting job (id 2, since 900).
Wire &Queues(Wire &w)
{
    // A queue's head is 11 bytes: index, start and job count. A job is 23 bytes up to and
    // including its timed byte; a 1 there adds 16 more, here 11, 6000 and 12, so the two jobs take
    // 39 and 23 bytes.
    w.U16(1).U8(0).U64(1000).U16(2);
    w.U64(1).U8(1).U32(7).U8(3).U64(0).U8(1).U32(11).U64(6000).U32(12);
    w.U64(2).U8(0).U32(7).U8(1).U64(900).U8(0);
    return w;
}
// What the fake records for Queues(): index@start, then for each job id:state, recipe, amount,
// since and, if timed, its three extra numbers.
const char *kQueues = "0@1000[1:1,7,3,0,11,6000,12 2:0,7,1,900]";
// Ends in a comma because the materials come after it, and this recipe has none. 106 is the
// chair's type.
const char *kRecipe = "7:106,2,100,3,5,10,50,12.5,20,";

// One queue holding one job with the given fields.
Wire &OneJob(Wire &w, quint64 start, quint64 id, quint8 state, quint8 timed)
{
    // Values are written unchecked, so the refused rows can ask for state 3 or an id of 0. With
    // timed 0 the timed byte is the last one written, and a row can spoil it by overwriting the
    // end.
    w.U16(1).U8(0).U64(start).U16(1).U64(id).U8(state).U32(7).U8(1).U64(0).U8(timed);
    if (timed)
        w.U32(0).U64(100).U32(0);
    return w;
}

// 0x9b of station 3 at server time 5000 without counts, then the queues.
Wire QueueJobs() { return std::move(Wire().U8(0x9b).U8(3).U64(5000).U8(0)); }

} // namespace

// Accepted messages are compared as the text the fake records, refused ones must record nothing,
// and requests are compared as bytes. The receiver is shared by these tests and reset before each
// row.
class tst_ForgeMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void messagesReadExactlyTheirFields_data();
    void messagesReadExactlyTheirFields();
    void refusedMessagesReachNoWindowAndEndTheirFrame_data();
    void refusedMessagesReachNoWindowAndEndTheirFrame();
    void requestsOnTheWire_data();
    void requestsOnTheWire();

private:
    Receiver<RecordingForgeWindows> m_f;
};

void tst_ForgeMessages::initTestCase()
{
    QVERIFY(m_f.Start());
}

void tst_ForgeMessages::cleanupTestCase()
{
    m_f.Stop();
}

void tst_ForgeMessages::init()
{
    m_f.Reset();
}

void tst_ForgeMessages::messagesReadExactlyTheirFields_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("call");
    const QString recipe = QLatin1String(kRecipe), queues = QLatin1String(kQueues);

    // With flags 0 neither owned counts nor factors are on the wire: the counts come out as none
    // and both factors as 1, and station 0 ends the message at once.
    QTest::newRow("a catalogue of station 0: nothing more, factors 1")
        << Catalogue(0).U8(0).Bytes() << QStringLiteral("open 2249,1,0,0|2,4|%1|none|0,0,0,1,1,0,0,0|").arg(recipe);

    // 0xc1 sets 0x80, 0x40 and 0x01, so the parts must follow in this order: counts, station 3
    // with its queues and server time, and last the factors 2 and 3. Coins comes twice, with 7 and
    // then 9, and 9 stays.
    Wire full = Catalogue(0xc1);
    full.U16(2).U32(Coins).U32(7).U32(Coins).U32(9);
    full.U8(3).U8(2).U16(5).U32(11).U32(12);
    Queues(full).U64(5000).U32(2).U32(3);
    QTest::newRow("owned counts (a repeated type keeps the later), a station with queues, time factors")
        << full.Bytes()
        << QStringLiteral("open 2249,1,0,1|2,4|%1|%2=9|3,2,5,2,3,11,12,5000|%3").arg(recipe).arg(Coins).arg(queues);

    Wire twice = std::move(Wire().U8(0xd0).U32(1).U8(0).U8(0).U8(0).U16(0).U16(2));
    // Both recipes have id 9, so the second replaces the first. Its two Coins entries stay
    // separate, 2 and 4, unlike a repeated type in the owned counts.
    Recipe(twice, 9, {{Coins, 3}});
    Recipe(twice, 9, {{Coins, 2}, {Coins, 4}});
    twice.U8(0);
    QTest::newRow("two recipes of one id keep the later, its materials in order")
        << twice.Bytes()
        << QStringLiteral("open 1,0,0,0||9:106,2,100,3,5,10,50,12.5,20,%1*2;%1*4|none|0,0,0,1,1,0,0,0|").arg(Coins);

    // Queue factor 0 passes because station 0 has no queues; the refused rows try the same 0 with
    // a station that has them.
    Wire noQueues = Catalogue(0x40);
    noQueues.U8(0).U32(4).U32(0);
    QTest::newRow("a station without queues may have queue factor 0")
        << noQueues.Bytes() << QStringLiteral("open 2249,1,0,0|2,4|%1|none|0,0,0,4,0,0,0,0|").arg(recipe);

    QTest::newRow("queue state: active, station 3, queue 2, no counts, no queues")
        << Wire().U8(0x99).U8(1).U8(3).U8(2).U64(7000).U8(0).U16(0).Bytes()
        << QStringLiteral("state 1,3,2,7000|none|");
    // The idle message has no queue byte, so the queue shows as 0. A done job, state 2, is
    // accepted in a queue whose start is 0, where a running one is refused.
    Wire idle = std::move(Wire().U8(0x9a).U8(0).U8(3).U64(8000).U8(1).U16(1).U32(Coins).U32(4));
    QTest::newRow("queue idle with the station's counts and a done job")
        << OneJob(idle, 0, 5, 2, 0).Bytes() << QStringLiteral("idle 0,3,0,8000|%1=4|0@0[5:2,7,1,0]").arg(Coins);
    Wire jobs = QueueJobs();
    QTest::newRow("queue jobs of station 3") << Queues(jobs).Bytes()
                                             << QStringLiteral("jobs 0,3,0,5000|none|%1").arg(queues);
    // 2147483648 does not fit a signed 32-bit integer and would show as negative if read as one.
    QTest::newRow("time factors as u32") << Wire().U8(0xbf).U8(3).U32(0x80000000).U32(2).Bytes()
                                         << QStringLiteral("factors 3,2147483648,2");
    QTest::newRow("progress start") << Wire().U8(0xd2).U32(Chair).U32(3).U32(10).Bytes()
                                    << QStringLiteral("progress %1,3,10").arg(Chair);
    QTest::newRow("progress result") << Wire().U8(0xd1).U8(2).Bytes() << QStringLiteral("result 2");
}

void tst_ForgeMessages::messagesReadExactlyTheirFields()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, call);
    m_f.ExpectRead(message, {call});
}

void tst_ForgeMessages::refusedMessagesReachNoWindowAndEndTheirFrame_data()
{
    QTest::addColumn<QByteArray>("message");
    // A message cut short cannot carry the probe: its bytes would fill it.
    QTest::addColumn<bool>("probed");
    Wire w;

    w = Catalogue(0x40);
    QTest::newRow("catalogue: direct time factor 0") << w.U8(0).U32(0).U32(1).Bytes() << true;
    w = Catalogue(0x40);
    QTest::newRow("catalogue: a station with queue factor 0") << Queues(w.U8(3).U8(1).U16(1).U32(0).U32(0))
                                                                     .U64(1).U32(1).U32(0).Bytes() << true;
    w = Catalogue(0x40);
    QTest::newRow("catalogue: time factors cut short") << w.U8(0).U32(1).Bytes() << false;
    QTest::newRow("catalogue: categories promising more than follow")
        << Wire().U8(0xd0).U32(1).U8(0).U8(0).U8(0).U16(3).U32(2).U32(4).Bytes() << true;
    QTest::newRow("catalogue: no category count") << Wire().U8(0xd0).U32(1).U8(0).U8(0).U8(0).U8(1).Bytes() << false;
    // At 28 bytes each, two recipes need 56 bytes, and 40 zeros follow the count.
    QTest::newRow("catalogue: recipes promising more than 28 bytes each")
        << Wire().U8(0xd0).U32(1).U8(0).U8(0).U8(0).U16(0).U16(2).Raw(QByteArray(40, '\0')).Bytes() << true;
    w = std::move(Wire().U8(0xd0).U32(1).U8(0).U8(0).U8(0).U16(0).U16(1));
    Recipe(w, 7).Raw(QByteArray(4, '\0'));
    QByteArray manyMaterials = w.Bytes();
    // Four raw bytes lie behind the count, so it is the fifth from the end. Nine materials of
    // eight bytes would need 72.
    manyMaterials[manyMaterials.size() - 5] = char(9);  // the material count
    QTest::newRow("catalogue: materials promising more than follow") << manyMaterials << true;
    // The 30 zeros are more than the 27 bytes a recipe needs after its type, so the refusal comes
    // from type 999 and not from the length.
    QTest::newRow("catalogue: a product the item data lacks")
        << Wire().U8(0xd0).U32(1).U8(0).U8(0).U8(0).U16(0).U16(1).U16(999).Raw(QByteArray(30, '\0')).Bytes() << true;
    w = Catalogue(0x80);
    QTest::newRow("catalogue: owned counts promising more than follow") << w.U16(2).U32(Coins).U32(1).Bytes() << true;
    w = Catalogue(0);
    QTest::newRow("catalogue: a station cut short") << w.U8(3).U8(1).U16(1).U32(0).Bytes() << false;
    w = Catalogue(0);
    QTest::newRow("catalogue: a station without its server time")
        << w.U8(3).U8(1).U16(1).U32(0).U32(0).U16(0).U32(0).Bytes() << false;

    QTest::newRow("queue state: active byte 2") << Wire().U8(0x99).U8(2).U8(3).U8(1).U64(1).U8(0).U16(0).Bytes() << true;
    // One byte each for the active flag, station and queue and eight for the time make 11: the
    // counts flag is missing.
    QTest::newRow("queue state: fewer than 12 bytes") << Wire().U8(0x99).U8(1).U8(3).U8(1).U64(1).Bytes() << false;
    QTest::newRow("queue idle: fewer than 11 bytes") << Wire().U8(0x9a).U8(1).U8(3).U64(1).Bytes() << false;
    QTest::newRow("queue idle: active byte 2") << Wire().U8(0x9a).U8(2).U8(3).U64(1).U8(0).U16(0).Bytes() << true;
    QTest::newRow("queue jobs: empty") << Wire().U8(0x9b).Bytes() << false;
    QTest::newRow("queue jobs: counts flag 2") << Wire().U8(0x9b).U8(3).U64(1).U8(2).U16(0).Bytes() << true;
    QTest::newRow("queue jobs: counts promising more than follow")
        << Wire().U8(0x9b).U8(3).U64(1).U8(1).U16(4).U32(1).U32(1).Bytes() << true;
    QTest::newRow("queue jobs: no queue count") << Wire().U8(0x9b).U8(3).U64(1).U8(0).Bytes() << false;
    QTest::newRow("queue jobs: queues promising more than 11 bytes each")
        << QueueJobs().U16(2).U8(0).U64(0).U16(0).Bytes() << true;
    // Two jobs need at least 46 bytes, and 23 follow.
    QTest::newRow("queue jobs: jobs promising more than 23 bytes each")
        << QueueJobs().U16(1).U8(0).U64(0).U16(2).Raw(QByteArray(23, '\1')).Bytes() << true;
    w = QueueJobs();
    QTest::newRow("queue jobs: a job id of 0") << OneJob(w, 0, 0, 0, 0).Bytes() << true;
    w = QueueJobs();
    QTest::newRow("queue jobs: state 3") << OneJob(w, 0, 1, 3, 0).Bytes() << true;
    w = QueueJobs();
    QByteArray timed2 = OneJob(w, 0, 1, 0, 0).Bytes();
    timed2[timed2.size() - 1] = char(2);
    QTest::newRow("queue jobs: timed byte 2") << timed2 << true;
    // State 1 is a running job: it needs the timed part and a queue whose start is not 0. This row
    // and the next each break one of the two.
    w = QueueJobs();
    QTest::newRow("queue jobs: a running job untimed") << OneJob(w, 1000, 1, 1, 0).Bytes() << true;
    w = QueueJobs();
    QTest::newRow("queue jobs: a running job in a queue not started") << OneJob(w, 0, 1, 1, 1).Bytes() << true;
    w = QueueJobs();
    QByteArray shortTiming = OneJob(w, 1000, 1, 1, 1).Bytes();
    shortTiming.chop(4);
    QTest::newRow("queue jobs: a timed job cut short") << shortTiming << false;
    QTest::newRow("time factors: fewer than 9 bytes") << Wire().U8(0xbf).U8(3).U32(1).U16(1).Bytes() << false;
}

void tst_ForgeMessages::refusedMessagesReachNoWindowAndEndTheirFrame()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, probed);
    m_f.Deliver(probed ? message + Probe() : message);
    QVERIFY2(m_f.windows->calls.isEmpty(), qPrintable(m_f.windows->calls.join(QLatin1Char('\n'))));
    // The light is still 0, so the probe was not read and the frame ended at the refused message.
    // Rows without a probe show their refusal by the empty call list.
    QCOMPARE(m_f.Light(), quint8(0));
}

void tst_ForgeMessages::requestsOnTheWire_data()
{
    // The case number in the switch of the test function. A new row needs its own case there, or
    // it falls to the default, which collects station 0.
    QTest::addColumn<int>("request");
    QTest::addColumn<QByteArray>("bytes");  // empty: nothing sent
    // Mode 0 leaves the queue out of the message although the call passes queue 5; mode 1 puts it
    // after the mode byte. 6a is the chair's type, 106.
    QTest::newRow("forge now: no queue byte") << 0 << Hex("86 00 07000000 6a000000 03000000");
    QTest::newRow("add to queue 2") << 1 << Hex("86 01 02 07000000 6a000000 03000000");
    QTest::newRow("add to queue 0") << 2 << QByteArray();
    QTest::newRow("another mode") << 3 << QByteArray();
    QTest::newRow("recipe id 0") << 4 << QByteArray();
    QTest::newRow("amount 0") << 5 << QByteArray();
    QTest::newRow("collect station 3") << 6 << Hex("87 03");
    QTest::newRow("collect station 0") << 7 << QByteArray();
}

void tst_ForgeMessages::requestsOnTheWire()
{
    QFETCH(int, request);
    QFETCH(QByteArray, bytes);
    bool sent = false;
    const QByteArray wire = WorldWire::Capture([&](GameConnection &c) {
        switch (request) {
        case 0: sent = c.SendForgeStart(7, Chair, 3, 0, 5); break;
        case 1: sent = c.SendForgeStart(7, Chair, 3, 1, 2); break;
        case 2: sent = c.SendForgeStart(7, Chair, 3, 1, 0); break;
        // The queue is not 0 here, so it is mode 2 that holds the request back.
        case 3: sent = c.SendForgeStart(7, Chair, 3, 2, 1); break;
        case 4: sent = c.SendForgeStart(0, Chair, 3, 0, 0); break;
        case 5: sent = c.SendForgeStart(7, Chair, 0, 0, 0); break;
        case 6: sent = c.SendForgeCollect(3); break;
        default: sent = c.SendForgeCollect(0); break;
        }
    });
    QCOMPARE(wire.toHex(' '), bytes.toHex(' '));
    // The return value must agree with the wire: true when bytes went out, false when the request
    // was held back.
    QCOMPARE(sent, !bytes.isEmpty());
}

QTEST_MAIN(tst_ForgeMessages)
#include "tst_forgemessages.moc"
