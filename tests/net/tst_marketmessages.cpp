// The market and store messages, read through the real receive pump from
// frames written by hand from the message tables, each followed in its
// frame by a world-light message (0x48): when that takes effect, the
// message read exactly its own bytes; when a malformed one ends its frame,
// it does not. The windows are a recording fake. Then the requests on the
// wire.
#include "MessageFixture.h"
#include "RecordingMarketWindows.h"
#include "RequestTable.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "net/GameConnection.h"

#include <QtTest>

using namespace MessageFixture;
using namespace WorldFixture;

namespace {

// The receiver's clock stands at this moment, in milliseconds. The test of the cut-short history
// line expects the same value, so the clock and the expectation both use this constant.
constexpr qint64 kNowMs = 1767225600000;

// Offer 9 of chairs (a three-byte item record): its ids and record.
Wire &ChairOfferHead(Wire &w) { return w.U32(9).U32(WorldFixture::Chair).U16(WorldFixture::Chair).U8(0); }

} // namespace

// Qt Test feeds each row of a _data function to the test of the same name. One receiver serves the
// whole run and is reset before each row, so no row may depend on what another delivered.
class tst_MarketMessages : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void messagesReadExactlyTheirFields_data();
    void messagesReadExactlyTheirFields();
    void historyCutShortShowsTheMomentOfArrival();
    void malformedMessagesEndTheirFrame_data();
    void malformedMessagesEndTheirFrame();
    void requestsOnTheWire_data();
    void requestsOnTheWire();
    void searchRequestHoldsAtMostItsCount();

private:
    ManualClock m_clock{kNowMs};
    Receiver<RecordingMarketWindows> m_f;
};

void tst_MarketMessages::initTestCase()
{
    QVERIFY(m_f.Start(&m_clock));
}

void tst_MarketMessages::cleanupTestCase()
{
    m_f.Stop();
}

void tst_MarketMessages::init()
{
    m_f.Reset();
}

void tst_MarketMessages::messagesReadExactlyTheirFields_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QStringList>("calls");
    const QString chair = QString::number(WorldFixture::Chair), coins = QString::number(Coins);

    Wire wide = Wire().U8(0xc9).U8(1).U16(2).U16(3).U8(2);
    // The largest u64 price, 18446744073709551615, would come out differently if it were read as
    // signed or cut to 32 bits.
    ChairOfferHead(wide).Str("Ann").U32(5).U64(0xFFFFFFFFFFFFFFFFull).U64(77);
    // The item record here is a bare zero u16 with nothing after it. The type then comes from the
    // offer's own u32, so the fake still prints coins, with a count of 1.
    wide.U32(10).U32(Coins).U16(0).Str("Bo").U32(1).U64(8).U64(78);
    QTest::newRow("a page with u64 prices; an empty item record stands for one of the offer's type")
        << wide.Bytes()
        << QStringList{QStringLiteral("offers 1|2|3|9,%1,%1:1,Ann,5,18446744073709551615,77 10,%2,%2:1,Bo,1,8,78")
                           .arg(chair, coins)};
    Wire narrow = Wire().U8(0xc0).U8(0).U16(1).U16(1).U8(1);
    // Laid out like 0xc9 but for a four-byte price. Reading eight bytes here would swallow half of
    // the 77 behind it.
    ChairOfferHead(narrow).Str("Ann").U32(5).U32(0xFFFFFFFF).U64(77);
    QTest::newRow("a page of buy offers with u32 prices")
        << narrow.Bytes() << QStringList{QStringLiteral("offers 0|1|1|9,%1,%1:1,Ann,5,4294967295,77").arg(chair)};
    QTest::newRow("an empty page") << Wire().U8(0xc9).U8(1).U16(0).U16(0).U8(0).Bytes()
                                   << QStringList{QStringLiteral("offers 1|0|0|")};

    Wire own = Wire().U8(0xca).U8(1).U16(1);
    // 1 << 40 does not fit 32 bits, so a price cut on its way to the window would show. With no
    // seller on the wire, the fake prints nothing between two commas.
    ChairOfferHead(own).U32(4).U64(1ull << 40).U64(99);
    QTest::newRow("own offers with u64 prices, no seller")
        << own.Bytes() << QStringList{QStringLiteral("own 1|9,%1,%1:1,,4,1099511627776,99").arg(chair)};
    // Exactly one least offer of 26 bytes.
    Wire ownNarrow = Wire().U8(0xc2).U8(0).U16(1).U32(9).U32(Coins).U16(0).U32(4).U32(6).U64(99);
    QTest::newRow("own offers with u32 prices at the least size")
        << ownNarrow.Bytes() << QStringList{QStringLiteral("own 0|9,%1,%1:1,,4,6,99").arg(coins)};

    QTest::newRow("history lines of both kinds")
        << Wire().U8(0xc3).U8(2).U32(Coins).U32(3).U64(50).U64(1000).U8(1).U32(Coins).U32(1).U64(7).U64(2000).U8(0).Bytes()
        << QStringList{QStringLiteral("history %1,3,50,1000,1 %1,1,7,2000,0").arg(coins)};
    QTest::newRow("an own offer removed") << Wire().U8(0xc4).U32(9).Bytes() << QStringList{"removed 9"};
    QTest::newRow("the chosen item accepted") << Wire().U8(0xc1).U8(3).Bytes() << QStringList{"accept item"};
    QTest::newRow("the chosen item cleared") << Wire().U8(0xc1).U8(4).Bytes() << QStringList{"clear item"};
    QTest::newRow("answer code 1 changes nothing") << Wire().U8(0xc1).U8(1).Bytes() << QStringList{};
    QTest::newRow("answer code 2 changes nothing") << Wire().U8(0xc1).U8(2).Bytes() << QStringList{};
    QTest::newRow("the market opened") << Wire().U8(0xee).U32(5).Str("<b>Hi</b>").Bytes()
                                       << QStringList{"open 5|<b>Hi</b>"};

    QTest::newRow("an empty catalogue: five bytes") << Wire().U8(0xef).U8(0).U16(0).U16(0).Bytes()
                                                    << QStringList{"catalogue ||"};
    // One entry of each kind, at the sizes the malformed rows reckon with: a category has 1 + 1 +
    // 4 + 4 = 10 bytes, an offer 4 + 4 + 1 + 4 + 1 + 1 + 4 + 4 = 23, an outfit 4 + 4 + 4 + 1 = 13.
    QTest::newRow("a catalogue with a category, an offer and an outfit")
        << Wire()
               .U8(0xef)
               .U8(1).U8(2).U8(3).U32(40).U32(41)
               .U16(1).U32(7).U32(Coins).U8(5).U32(42).U8(2).U8(1).U32(250).U32(43)
               .U16(1).U32(Coins).U32(128).U32(136).U8(1)
               .Bytes()
        << QStringList{QStringLiteral("catalogue 2,3,40,41|7,%1,5,42,2,1,250,43|%1,128,136,1").arg(coins)};
    // The u64 is third on the wire but last in the recorded call: 1 << 33 prints as 8589934592
    // after the 44. Reading the two in the wrong order would still use 20 bytes, so the probe
    // alone would not notice it.
    QTest::newRow("a reward: u32, u32, u64, u32 on the wire")
        << Wire().U8(0x63).U16(1).U32(11).U32(Coins).U64(1ull << 33).U32(44).Bytes()
        << QStringList{QStringLiteral("rewards 11,%1,44,8589934592").arg(coins)};
    // Low byte first, the eight bytes are 0x41d6606580000000, the double 1501664768.0. The count
    // before the entry is a u32, where the rewards have a u16.
    QTest::newRow("a store history line with its f64 time")
        << Wire().U8(0x64).U32(1).U32(Coins).U32(3).Hex("000000806560d641").Bytes()
        << QStringList{QStringLiteral("store history %1,3,1501664768.0").arg(coins)};
    QTest::newRow("an offer's new price") << Wire().U8(0x68).U32(1).U32(7).U32(300).Bytes()
                                          << QStringList{"price 7|300"};
}

void tst_MarketMessages::messagesReadExactlyTheirFields()
{
    QFETCH(QByteArray, message);
    QFETCH(QStringList, calls);
    m_f.ExpectRead(message, calls);
}

void tst_MarketMessages::historyCutShortShowsTheMomentOfArrival()
{
    // The line ends after its 50, so its u64 time and its last byte are absent. It is still shown,
    // with the clock's time and a 0 in their place. No probe follows, as its bytes would be read
    // as part of the time.
    m_f.Deliver(Wire().U8(0xc3).U8(1).U32(Coins).U32(3).U64(50).Bytes());
    QCOMPARE(m_f.windows->calls, QStringList{QStringLiteral("history %1,3,50,%2,0").arg(Coins).arg(kNowMs)});
}

void tst_MarketMessages::malformedMessagesEndTheirFrame_data()
{
    // An own offer with a u64 price takes at least 30 bytes, so 3 need 90 and 83 + 6 are there;
    // with u32 prices, 2 need 52 and 45 + 6 are there. Being one byte short catches a count check
    // that is off by one.
    QTest::addColumn<QByteArray>("message");
    // The probe's six bytes count as left in the message.
    QTest::newRow("own offers: 3 promised, 89 bytes left")
        << Wire().U8(0xca).U8(1).U16(3).Raw(QByteArray(83, '\0')).Bytes();
    QTest::newRow("own offers with u32 prices: 2 promised, 51 bytes left")
        << Wire().U8(0xc2).U8(1).U16(2).Raw(QByteArray(45, '\0')).Bytes();
    // The length of an item record depends on its type, so past an unknown type the reader cannot
    // tell where the next field starts.
    QTest::newRow("an offer naming an item type the data lacks")
        << Wire().U8(0xc9).U8(1).U16(1).U16(1).U8(1).U32(9).U32(999).U16(999).U8(0).Bytes();
    // One entry needs 23 bytes and 16 + 6 are left. The next three rows are one byte short in the
    // same way: 19 of 20, 25 of 26 and 39 of 40.
    QTest::newRow("a catalogue promising more offers than 23-byte entries")
        << Wire().U8(0xef).U8(0).U16(1).Raw(QByteArray(16, '\0')).Bytes();
    QTest::newRow("a catalogue promising more categories than 10-byte entries")
        << Wire().U8(0xef).U8(2).Raw(QByteArray(13, '\0')).Bytes();
    QTest::newRow("a catalogue promising more outfits than 13-byte entries")
        << Wire().U8(0xef).U8(0).U16(0).U16(2).Raw(QByteArray(19, '\0')).Bytes();
    QTest::newRow("rewards promising more than 20-byte entries")
        << Wire().U8(0x63).U16(2).Raw(QByteArray(33, '\0')).Bytes();
    // 0x10000000 entries of 16 bytes make 2^32, which is 0 in 32 bits. A count check that
    // multiplies in that width would let this row through.
    QTest::newRow("store history promising more than 16-byte entries")
        << Wire().U8(0x64).U32(0x10000000).Raw(QByteArray(16, '\0')).Bytes();
}

void tst_MarketMessages::malformedMessagesEndTheirFrame()
{
    QFETCH(QByteArray, message);
    m_f.ExpectRefused(message);
}

void tst_MarketMessages::requestsOnTheWire_data()
{
    RequestTable::Columns();
    RequestTable::Add("search sell offers of two types by price", Hex("cd 01 0300 0200 05 04 0200 68000000 6a000000"),
                      [](GameConnection &c) { c.SendMarketSearch(1, 3, 2, 5, 4, {Coins, WorldFixture::Chair}); });
    RequestTable::Add("buy 65535 from sell offer 9", Hex("c1 01 6a000000 ffff 09000000 0100000000000000"),
                      [](GameConnection &c) { c.SendMarketAcceptOffer(1, WorldFixture::Chair, 65535, 9, 1); });
    // The low four bytes of 1 << 32 are zero, so a price cut to 32 bits would go out as 0.
    RequestTable::Add("an anonymous sell offer at a u64 price", Hex("c2 01 6a000000 0400 0000000001000000 01"),
                      [](GameConnection &c) { c.SendMarketAddOffer(1, WorldFixture::Chair, 4, 1ull << 32, true); });
    RequestTable::Add("cancel own offer 9", Hex("c5 09000000 0200000000000000"),
                      [](GameConnection &c) { c.SendMarketCancelOffer(9, 2); });
    // Opcodes are numbered separately for each direction: 0xc4 sent asks for the own offers, while
    // 0xc4 received removes one.
    RequestTable::Add("own offers", Hex("c4"), [](GameConnection &c) { c.SendMarketOwnOffers(); });
    RequestTable::Add("the add-offer tab on sell", Hex("ce 01"), [](GameConnection &c) { c.SendMarketOfferKind(1); });
    RequestTable::Add("buy store offer 7", Hex("c6 07000000"), [](GameConnection &c) { c.SendStorePurchase(7); });
    RequestTable::Add("claim reward 11 of coins", Hex("ba 0b000000 68000000"),
                      [](GameConnection &c) { c.SendStoreClaimReward(11, Coins); });
    RequestTable::Add("store history", Hex("c7"), [](GameConnection &c) { c.SendStoreHistory(); });
    RequestTable::Add("store rewards", Hex("b9"), [](GameConnection &c) { c.SendStoreRedeem(); });
}

void tst_MarketMessages::requestsOnTheWire()
{
    RequestTable::Compare();
}

void tst_MarketMessages::searchRequestHoldsAtMostItsCount()
{
    // Five ids too many. Without the cap, 65540 would wrap to 4 in the u16 count while all the ids
    // still followed it.
    const QVector<std::uint32_t> ids(GameConnection::kMaxMarketSearchIds + 5, Coins);
    const QByteArray sent = WorldWire::Capture([&ids](GameConnection &c) { c.SendMarketSearch(1, 0, 1, 1, 0, ids); });
    // The 10 bytes are the opcode, the kind, two u16, two u8 and the u16 count, which puts the
    // count at offset 8.
    QCOMPARE(sent.size(), 10 + 4 * GameConnection::kMaxMarketSearchIds);
    QCOMPARE(sent.mid(8, 2).toHex(), QByteArray("ffff"));
}

QTEST_MAIN(tst_MarketMessages)
#include "tst_marketmessages.moc"
