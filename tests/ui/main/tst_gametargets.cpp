/*
 * Checks what changing the attack, follow or highlight target does, both on the wire and on
 * screen. One part runs a bare GameState against a loopback server that reads the raw bytes; the
 * other takes the state of a main window fixture and counts the paints of the battle list. A data
 * row in both is a short text such as "attack 11", which Apply turns into the matching call.
 * Targets are preset with sending off, so the bytes or paints come from the call under test.
 */
#include "LoopbackServer.h"
#include "MainWindowFixture.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "net/TcpClient.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"

#include <QtTest>
#include <future>

namespace {

// An opcode and the id in little-endian order, framed: Request(0x92, 11) has 92 0b 00 00 00 as its
// content.
QByteArray Request(uint8_t opcode, uint32_t id)
{
    QByteArray content(1, char(opcode));
    for (int i = 0; i < 4; ++i)
        content.append(char((id >> (8 * i)) & 0xFF));
    return LoopbackServer::Frame(content);
}

// Runs "attack <id>", "force <id>", "follow <id>" or "highlight <id>".
void Apply(GameState &state, const QString &call, bool send)
{
    const QStringList parts = call.split(QLatin1Char(' '));
    const uint32_t id = parts[1].toUInt();
    if (parts[0] == QLatin1String("attack"))
        state.SetAttackTarget(id, false, send);
    else if (parts[0] == QLatin1String("force"))
        state.SetAttackTarget(id, true, send);
    else if (parts[0] == QLatin1String("follow"))
        state.SetFollowTarget(id, false, send);
    else
        state.SetHighlightedCreature(id);
}

class PaintCounter : public QObject
{
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Paint events are counted and passed on; returning true would keep the widget from
        // painting.
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

} // namespace

// What the target changes tell the server, read by a real loopback server,
// and how they reach the battle list.
class TstGameTargets : public QObject
{
    Q_OBJECT

private slots:
    void targetRequestsOnTheWire_data();
    void targetRequestsOnTheWire();
    void targetChangesRepaintTheBattleList_data();
    void targetChangesRepaintTheBattleList();
};

// Choosing the present target a second time acts as a toggle and stops it, unless forced. An
// attack change sends two requests, first 0x97 with the follow target and then 0x92 with the
// attack target; a follow change sends 0x97 alone.
void TstGameTargets::targetRequestsOnTheWire_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("attack");
    QTest::addColumn<uint>("follow");
    // Before each call: attack target 10, follow target 10.
    QTest::newRow("attacking the target again stops both") << "attack 10" << Request(0x97, 0) + Request(0x92, 0)
                                                          << 0u << 0u;
    QTest::newRow("attacking another keeps following") << "attack 11" << Request(0x97, 10) + Request(0x92, 11)
                                                       << 11u << 10u;
    QTest::newRow("follow carries the follow target") << "follow 12" << Request(0x97, 12) << 10u << 12u;
    QTest::newRow("following the target again stops") << "follow 10" << Request(0x97, 0) << 10u << 0u;
    QTest::newRow("forced attack sends the same target") << "force 10" << Request(0x97, 10) + Request(0x92, 10)
                                                         << 10u << 10u;
}

void TstGameTargets::targetRequestsOnTheWire()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, bytes);
    QFETCH(uint, attack);
    QFETCH(uint, follow);

    std::promise<QByteArray> received;
    LoopbackServer server([&](QTcpSocket &peer) {
        // Asking for more than is due makes a surplus request show up as a mismatch instead of
        // going unnoticed.
        received.set_value(LoopbackServer::Read(peer, bytes.size() + 1, 300));  // one byte more than expected
        LoopbackServer::WaitForClose(peer);
    });
    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(QStringLiteral("127.0.0.1"), server.Port(), 1000));

    GameState state;
    state.SetAttackTarget(10, true, false);
    state.SetFollowTarget(10, true, false);
    // The client is attached after the two presets, which were made with send off, so nothing
    // precedes the tested call on the wire.
    GameConnection::Instance().SetClient(client);
    Apply(state, call, true);

    // Blocks until the server's handler has fulfilled the promise. The disconnects come
    // afterwards, since the handler then waits for the close.
    QCOMPARE(received.get_future().get(), bytes);
    QCOMPARE(state.GetAttackTarget(), attack);
    QCOMPARE(state.GetFollowTarget(), follow);
    GameConnection::Instance().Disconnect();
    client->Disconnect();
    QVERIFY(server.Finish());
}

void TstGameTargets::targetChangesRepaintTheBattleList_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<bool>("repainted");
    // Before each call: attack, follow and highlighted creature 10.
    QTest::newRow("attack") << "attack 11" << true;
    QTest::newRow("attacking the target again") << "attack 10" << true;
    QTest::newRow("follow") << "follow 11" << true;
    QTest::newRow("highlight another") << "highlight 11" << true;
    QTest::newRow("highlight the same: nothing to repaint") << "highlight 10" << false;
}

void TstGameTargets::targetChangesRepaintTheBattleList()
{
    QFETCH(QString, call);
    QFETCH(bool, repainted);
    MainWindowFixture f;
    GameState &state = *f.state;
    state.SetAttackTarget(10, true, false);
    state.SetFollowTarget(10, true, false);
    state.SetHighlightedCreature(10);
    dlg_battle_ogl &battle = *f.windows->battleWindow;
    battle.show();
    QVERIFY(QTest::qWaitForWindowExposed(&battle));
    // Lets the first paints of the shown window happen before the counter is installed; otherwise
    // the highlight row that expects none could count them.
    QCoreApplication::processEvents();
    PaintCounter counter;
    battle.Painter()->installEventFilter(&counter);

    // The queued refresh, then the paint it asks for.
    Apply(state, call, false);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();

    QCOMPARE(counter.paints > 0, repainted);
    QVERIFY(!battle.IsRebuildPending());  // the same creatures, only marked anew
}

QTEST_MAIN(TstGameTargets)
#include "tst_gametargets.moc"
