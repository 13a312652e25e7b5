// The end of an item drag: every pair of place kinds sends exactly the
// request its table gives, with the bytes written by hand from the request
// layouts, or nothing; the modifiers choose the count; the drag always ends.
#include "WorldWire.h"

#include "core/GameState.h"
#include "core/ItemDragWindows.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"

#include <QtTest>
#include <map>

namespace {

using K = ItemLocation;

constexpr int kKinds[] = {K::MapTile, K::Loot, K::EquipmentSlot, K::ContainerSlot, K::Depot,
                          K::Repair, K::Improve, K::Trade, K::MailWriting, K::MailReceived,
                          K::Market, K::GemSocket, K::RarityUpgrade, K::Dismantle};
constexpr int kControl = 0x11;
constexpr int kShift = 0x10;

// Every field of both ends holds a value of its own, so a field taken from
// the wrong end, or at the wrong width, shows in the bytes.
ItemLocation Source(int kind)
{
    ItemLocation s;
    s.kind = kind;
    s.itemType = 0xa1b2;
    s.count = 300;  // sent as its low byte, 0x2c
    s.place = 0x05;
    s.position = Position(0x0102, 0x0304, 0x07);
    s.slot = 0x00012345;
    s.index = 0x06;
    return s;
}

ItemLocation Target(int kind)
{
    ItemLocation t;
    t.kind = kind;
    t.itemType = 0xeeee;  // never sent
    t.count = 0x77;       // never sent
    t.place = 0x0b;
    t.position = Position(0x1112, 0x1314, 0x08);
    t.slot = 0x00067890;
    t.index = 0x03;
    return t;
}

// The source's fields on the wire: type u32, count u8, position, slot code,
// index, slot as u8, u16 and u32; the target's likewise.
const char *const kType = "b2a10000";
const char *const kCount = "2c";
const char *const kPos = "0201 0403 07";
const char *const kCode = "05";
const char *const kIndex = "06";
const char *const kSlot8 = "45";
const char *const kSlot16 = "4523";
const char *const kSlot32 = "45230100";
const char *const kTPos = "1211 1413 08";
const char *const kTCode = "0b";
const char *const kTIndex = "03";
const char *const kTSlot8 = "90";
const char *const kTSlot32 = "90780600";

QByteArray Hex(std::initializer_list<const char *> parts)
{
    QByteArray text;
    for (const char *part : parts)
        text += part;
    return QByteArray::fromHex(text.replace(' ', ""));
}

// The table of requests by (source kind, target kind).
std::map<std::pair<int, int>, QByteArray> Requests()
{
    std::map<std::pair<int, int>, QByteArray> r;
    r[{K::MapTile, K::MapTile}] = Hex({"71", kType, kCount, kPos, kTPos});
    r[{K::MapTile, K::EquipmentSlot}] = Hex({"72", kType, kCount, kPos, kTCode, kTIndex});
    r[{K::MapTile, K::ContainerSlot}] = Hex({"75", kType, kCount, kPos, kTCode, kTSlot8});
    r[{K::MapTile, K::Depot}] = Hex({"60", kType, kCount, kPos, kTSlot32});
    r[{K::Loot, K::MapTile}] = Hex({"7c", kType, kCount, kIndex, kTPos});
    r[{K::Loot, K::EquipmentSlot}] = Hex({"7b", kType, kCount, kIndex, kTCode, kTIndex});
    r[{K::Loot, K::ContainerSlot}] = Hex({"7a", kType, kCount, kIndex, kTCode, kTSlot8});
    r[{K::EquipmentSlot, K::MapTile}] = Hex({"73", kType, kCount, kTPos, kCode, kIndex});
    r[{K::EquipmentSlot, K::EquipmentSlot}] = Hex({"74", kType, kCount, kCode, kIndex, kTCode, kTIndex});
    r[{K::EquipmentSlot, K::ContainerSlot}] = Hex({"79", kType, kCount, kCode, kIndex, kTCode, kTSlot8});
    r[{K::EquipmentSlot, K::Depot}] = Hex({"61", kType, kCount, kCode, kIndex, kTSlot32});
    r[{K::EquipmentSlot, K::Repair}] = Hex({"66", kType, kCount, kCode, kIndex});
    r[{K::EquipmentSlot, K::RarityUpgrade}] = Hex({"54", kType, kCode, kIndex, kTSlot8});
    r[{K::ContainerSlot, K::MapTile}] = Hex({"76", kType, kCount, kTPos, kCode, kSlot8});
    r[{K::ContainerSlot, K::EquipmentSlot}] = Hex({"78", kType, kCount, kCode, kSlot8, kTCode, kTIndex});
    r[{K::ContainerSlot, K::ContainerSlot}] = Hex({"77", kType, kCount, kCode, kSlot8, kTCode, kTSlot8});
    r[{K::ContainerSlot, K::Depot}] = Hex({"62", kType, kCount, kCode, kSlot8, kTSlot32});
    r[{K::ContainerSlot, K::Repair}] = Hex({"67", kType, kCount, kCode, kSlot8});
    r[{K::ContainerSlot, K::Improve}] = Hex({"84", kType, kCount, kCode, kSlot8, kTIndex});
    r[{K::ContainerSlot, K::Trade}] = Hex({"a5", kType, kCount, kCode, kSlot8});
    r[{K::ContainerSlot, K::MailWriting}] = Hex({"a7 05", kType, kCount, kCode, kSlot8});
    r[{K::ContainerSlot, K::Market}] = Hex({"68", kType, kCode, kSlot8});
    r[{K::ContainerSlot, K::GemSocket}] = Hex({"57", kType, kCode, kSlot8, kTSlot8});
    r[{K::ContainerSlot, K::RarityUpgrade}] = Hex({"55", kType, kCode, kSlot8, kTSlot8});
    r[{K::ContainerSlot, K::Dismantle}] = Hex({"d8 02", kType, kCode, kSlot8, kTIndex});
    r[{K::Depot, K::MapTile}] = Hex({"63", kType, kCount, kTPos, kSlot32});
    r[{K::Depot, K::EquipmentSlot}] = Hex({"64", kType, kCount, kTCode, kTIndex, kSlot32});
    r[{K::Depot, K::ContainerSlot}] = Hex({"65", kType, kCount, kTCode, kTSlot8, kSlot32});
    r[{K::Trade, K::ContainerSlot}] = Hex({"a6", kType, kCount, kIndex, kTCode, kTSlot8});
    r[{K::MailWriting, K::ContainerSlot}] = Hex({"a7 06", kType, kCount, kIndex, kTCode, kTSlot8});
    r[{K::MailReceived, K::ContainerSlot}] = Hex({"a7 0a", kType, kCount, kSlot16, kIndex, kTCode, kTSlot8});
    r[{K::MailReceived, K::MapTile}] = Hex({"a7 0b", kType, kCount, kSlot16, kIndex, kTPos});
    // A dismantling cell dropped anywhere gives its item back.
    for (const int target : kKinds)
        r[{K::Dismantle, target}] = Hex({"d8 03", kIndex});
    return r;
}

class RecordingDragWindows : public ItemDragWindows
{
public:
    QStringList calls;
    bool chooserExists = true;

    void HideMouseItem() override { calls << QStringLiteral("hide picture"); }
    bool OpenMoveItems(uint32_t itemType, uint8_t count) override
    {
        calls << QStringLiteral("chooser %1 %2").arg(itemType).arg(count);
        return chooserExists;
    }
};

struct HeldModifier
{
    explicit HeldModifier(int key) : key(key)
    {
        if (key)
            HeldKeys::Instance().Press(key);
    }
    ~HeldModifier()
    {
        if (key)
            HeldKeys::Instance().Release(key, false);
    }
    int key;
};

} // namespace

class TstItemDrag : public QObject
{
    Q_OBJECT

private slots:
    void init() { HeldKeys::Instance().Clear(); }
    void everyPairSendsItsRequestOrNothing_data();
    void everyPairSendsItsRequestOrNothing();
    void modifiersChooseTheCount_data();
    void modifiersChooseTheCount();
    void controlOnAStackAsksTheChooserFirst();
    void cancelStartsBothPlacesAfresh();

private:
    // The frames one drop put on the wire.
    QList<QByteArray> Drop(const ItemLocation &source, const ItemLocation &target, bool askAmount);

    GameState m_state;
};

QList<QByteArray> TstItemDrag::Drop(const ItemLocation &source, const ItemLocation &target, bool askAmount)
{
    m_state.dragSource = source;
    m_state.dragTarget = target;
    m_state.dragInProgress = true;
    return WorldWire::CaptureAll([&](GameConnection &) { m_state.CompleteItemDrag(askAmount); },
                                 &GameConnection::Instance());
}

void TstItemDrag::everyPairSendsItsRequestOrNothing_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("target");
    QTest::addColumn<QByteArray>("request");
    const auto requests = Requests();
    for (const int s : kKinds) {
        for (const int t : kKinds) {
            const auto it = requests.find({s, t});
            QTest::addRow("%d to %d", s, t) << s << t << (it == requests.end() ? QByteArray() : it->second);
        }
    }
}

void TstItemDrag::everyPairSendsItsRequestOrNothing()
{
    QFETCH(int, source);
    QFETCH(int, target);
    QFETCH(QByteArray, request);
    const QList<QByteArray> sent = Drop(Source(source), Target(target), true);
    QCOMPARE(sent.size(), request.isEmpty() ? 0 : 1);
    if (!request.isEmpty())
        QCOMPARE(sent.first().toHex(' '), request.toHex(' '));
    QVERIFY(!m_state.dragInProgress);
    QCOMPARE(m_state.GetCursorMode(), uint8_t(1));
}

void TstItemDrag::modifiersChooseTheCount_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("askAmount");
    QTest::addColumn<bool>("creature");
    QTest::addColumn<int>("target");
    QTest::addColumn<QByteArray>("request");
    const QByteArray type = QByteArray::fromHex("b2a10000");
    const QByteArray places = QByteArray::fromHex("05450b90");  // container 5 slot 0x45 to 0x0b slot 0x90
    auto move = [&](quint8 count) { return QByteArray(1, '\x77') + type + char(count) + places; };
    QTest::newRow("shift moves one of 40") << kShift << 40 << true << false << int(K::ContainerSlot) << move(1);
    QTest::newRow("shift on one moves it") << kShift << 1 << true << false << int(K::ContainerSlot) << move(1);
    QTest::newRow("control on one moves it at once")
        << kControl << 1 << true << false << int(K::ContainerSlot) << move(1);
    QTest::newRow("control on five without a chooser moves nothing")
        << kControl << 5 << true << false << int(K::ContainerSlot) << QByteArray();
    QTest::newRow("the chosen amount goes as it is")
        << kControl << 5 << false << false << int(K::ContainerSlot) << move(5);
    QTest::newRow("no key sends the low byte of 300")
        << 0 << 300 << true << false << int(K::ContainerSlot) << move(0x2c);
    QTest::newRow("a creature is pushed, shift or not")
        << kShift << 40 << true << true << int(K::MapTile) << Hex({"70", kType, kTPos});
    QTest::newRow("a creature goes into no container")
        << 0 << 1 << true << true << int(K::ContainerSlot) << QByteArray();
}

void TstItemDrag::modifiersChooseTheCount()
{
    QFETCH(int, key);
    QFETCH(int, count);
    QFETCH(bool, askAmount);
    QFETCH(bool, creature);
    QFETCH(int, target);
    QFETCH(QByteArray, request);
    ItemLocation source = Source(creature ? K::MapTile : K::ContainerSlot);
    source.count = count;
    source.flag = creature ? 1 : 0;
    const HeldModifier held(key);
    const QList<QByteArray> sent = Drop(source, Target(target), askAmount);
    QCOMPARE(sent.size(), request.isEmpty() ? 0 : 1);
    if (!request.isEmpty())
        QCOMPARE(sent.first().toHex(' '), request.toHex(' '));
    QVERIFY(!m_state.dragInProgress);
}

void TstItemDrag::controlOnAStackAsksTheChooserFirst()
{
    RecordingDragWindows windows;
    const HeldModifier held(kControl);
    ItemLocation source = Source(K::ContainerSlot);
    source.count = 300;
    QCOMPARE(Drop(source, Target(K::ContainerSlot), true).size(), 0);
    QCOMPARE(windows.calls, QStringList({QStringLiteral("hide picture"), QStringLiteral("chooser 41394 44")}));
    // The chooser holds the drag until it chooses or closes.
    QVERIFY(m_state.dragInProgress);
    QCOMPARE(m_state.dragSource.count, 300);
}

void TstItemDrag::cancelStartsBothPlacesAfresh()
{
    RecordingDragWindows windows;
    m_state.dragSource = Source(K::ContainerSlot);
    m_state.dragTarget = Target(K::EquipmentSlot);
    m_state.dragInProgress = true;
    m_state.SetCursorMode(2);
    m_state.CancelItemDrag();
    QVERIFY(!m_state.dragInProgress);
    QCOMPARE(m_state.GetCursorMode(), uint8_t(1));
    QCOMPARE(windows.calls, QStringList{QStringLiteral("hide picture")});
    for (const ItemLocation &place : {m_state.dragSource, m_state.dragTarget}) {
        QCOMPARE(place.kind, int32_t(K::None));
        QCOMPARE(place.count, 100);
        QCOMPARE(place.position, Position(2048, 2048, 15));
        QCOMPARE(place.slot, 0);
    }
}

QTEST_MAIN(TstItemDrag)
#include "tst_itemdrag.moc"
