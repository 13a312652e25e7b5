// The local test server's depot past its first page: each change it tells
// (an item added, taken or changed) names the cell of the page the player
// last asked for, and names none when that page does not show the item.
#include "ItemsScene.h"
#include "TradeScene.h"

#include <QtTest>

namespace {

// The sample data's types the two scenes are made of.
enum : std::uint16_t { Coins = 120, Potion = 121, Bag = 130, Sword = 140, Shield = 141, Torch = 150 };
constexpr std::uint8_t kBagLocation = 1;

class Fields
{
public:
    Fields &U8(quint32 v) { return Put(v, 1); }
    Fields &U16(quint32 v) { return Put(v, 2); }
    Fields &U32(quint32 v) { return Put(v, 4); }
    // A request as it arrives: the 12 header bytes, then the fields.
    QByteArray Frame() const { return QByteArray(12, '\0') + m_bytes; }
    const QByteArray &Bytes() const { return m_bytes; }

private:
    Fields &Put(quint32 v, int width)
    {
        for (int i = 0; i < width; ++i)
            m_bytes.append(char((v >> (8 * i)) & 0xff));
        return *this;
    }
    QByteArray m_bytes;
};

// The depot change among the answers (opcode, then used, capacity and
// page count), from its has-item flag on: "-" without an item, else the
// position and what follows it.
QString Change(const QVector<QByteArray> &answers, std::uint8_t opcode)
{
    for (const QByteArray &m : answers) {
        if (m.isEmpty() || std::uint8_t(m[0]) != opcode)
            continue;
        const QByteArray tail = m.mid(11);
        if (tail.isEmpty() || tail[0] == 0)
            return QStringLiteral("-");
        const QByteArray position = tail.mid(1, 4);
        quint32 at = 0;
        for (int i = 3; i >= 0; --i)
            at = (at << 8) | quint8(position[i]);
        return QStringLiteral("at %1").arg(at);
    }
    return QStringLiteral("none");
}

} // namespace

class tst_DepotScene : public QObject
{
    Q_OBJECT
private slots:
    void changesNameTheCellOfTheShownPage();
};

void tst_DepotScene::changesNameTheCellOfTheShownPage()
{
    const Position player(100, 100, 7);
    ItemsScene::Types items;
    items.bag = Bag;
    items.sword = Sword;
    items.shield = Shield;
    items.coins = Coins;
    items.potion = Potion;
    items.torch = Torch;
    ItemsScene bag(items, player);
    TradeScene::Types trade;
    trade.chest = 1;
    trade.sword = Sword;
    trade.shield = Shield;
    trade.coins = Coins;
    trade.potion = Potion;
    trade.torch = Torch;
    TradeScene depot(trade, player, bag);

    // Six things at first, then 80 swords: 86, one page of 78 and one of 8.
    QVector<QByteArray> out;
    QVERIFY(depot.GiveToDepot(Sword, 80, out));
    out = depot.Answer(Fields().U8(0xe4).U16(2).U16(0).U16(0).Frame(), player);
    QCOMPARE(out.size(), 1);
    QCOMPARE(out[0].left(7).toHex(' '), QByteArray("b3 02 00 02 00 08 00"));

    // The second sword of page 2 into the bag: it leaves cell 1 of the page.
    out = depot.Answer(Fields().U8(0x65).U32(Sword).U8(1).U8(kBagLocation).U8(7).U32(1).Frame(), player);
    QCOMPARE(Change(out, 0xb1), QStringLiteral("at 1"));

    // Back into the depot: the 86th thing, cell 7 of page 2.
    out = depot.Answer(Fields().U8(0x62).U32(Sword).U8(1).U8(kBagLocation).U8(7).Frame(), player);
    QCOMPARE(Change(out, 0xb0), QStringLiteral("at 7"));

    // Coins taken from the stack on page 1: page 2 shows no cell of it.
    out.clear();
    QVERIFY(depot.TakeFromDepot(Coins, 10, out));
    QCOMPARE(Change(out, 0xb2), QStringLiteral("-"));

    // Page 1 asked for again: the same stack is its cell 2.
    out = depot.Answer(Fields().U8(0xe4).U16(1).U16(0).U16(0).Frame(), player);
    out.clear();
    QVERIFY(depot.TakeFromDepot(Coins, 10, out));
    QCOMPARE(Change(out, 0xb2), QStringLiteral("at 2"));
}

QTEST_GUILESS_MAIN(tst_DepotScene)
#include "tst_depotscene.moc"
