/*
 * Applies target changes to a GameState and checks both the exact bytes that reach a real socket
 * and the targets the state holds afterwards. Each row gives the call as text; the test sets both
 * targets to 10, makes its TcpClient the current connection, applies the call and compares. The
 * current connection is shared by the whole process, so the test takes its client away again at
 * the end.
 */
#include "LoopbackServer.h"
#include "TargetCalls.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "net/TcpClient.h"

#include <QtTest>
#include <future>

namespace {

// The opcode, then the id in four bytes, lowest first: Request(0x97, 10) carries 97 0a 00 00 00.
QByteArray Request(uint8_t opcode, uint32_t id)
{
    QByteArray content(1, char(opcode));
    for (int i = 0; i < 4; ++i)
        content.append(char((id >> (8 * i)) & 0xFF));
    return LoopbackServer::Frame(content);
}

} // namespace

// What the game state's target changes tell the server, read by a real
// loopback server. How they reach the battle list is tested in
// tests/ui/dialogs/character (tst_battletargets).
class TstTargetRequests : public QObject
{
    Q_OBJECT

private slots:
    void targetRequestsOnTheWire_data();
    void targetRequestsOnTheWire();
};

void TstTargetRequests::targetRequestsOnTheWire_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("attack");
    QTest::addColumn<uint>("follow");
    // Before each call: attack target 10, follow target 10.
    QTest::newRow("attacking the target again stops both") << "attack 10" << Request(0x97, 0) + Request(0x92, 0)
                                                          << 0u << 0u;
    // 0x97 goes first and repeats the follow target that stays, 10; then 0x92 names the new attack
    // target.
    QTest::newRow("attacking another keeps following") << "attack 11" << Request(0x97, 10) + Request(0x92, 11)
                                                       << 11u << 10u;
    QTest::newRow("follow carries the follow target") << "follow 12" << Request(0x97, 12) << 10u << 12u;
    QTest::newRow("following the target again stops") << "follow 10" << Request(0x97, 0) << 10u << 0u;
    QTest::newRow("forced attack sends the same target") << "force 10" << Request(0x97, 10) + Request(0x92, 10)
                                                         << 10u << 10u;
}

void TstTargetRequests::targetRequestsOnTheWire()
{
    QFETCH(QString, call);
    QFETCH(QByteArray, bytes);
    QFETCH(uint, attack);
    QFETCH(uint, follow);

    std::promise<QByteArray> received;
    LoopbackServer server([&](QTcpSocket &peer) {
        received.set_value(LoopbackServer::Read(peer, bytes.size() + 1, 300));  // one byte more than expected
        LoopbackServer::WaitForClose(peer);
    });
    auto client = std::make_shared<TcpClient>();
    QVERIFY(client->Connect(QStringLiteral("127.0.0.1"), server.Port(), 1000));

    GameState state;
    // Set before the client becomes current, so the expected bytes hold just what the tested call
    // sends.
    state.SetAttackTarget(10, true, false);
    state.SetFollowTarget(10, true, false);
    GameConnection::Instance().SetClient(client);
    ApplyTargetCall(state, call, true);

    // Blocks until the server's script hands over what it read; a surplus request would add a byte
    // and fail here.
    QCOMPARE(received.get_future().get(), bytes);
    QCOMPARE(state.GetAttackTarget(), attack);
    QCOMPARE(state.GetFollowTarget(), follow);
    GameConnection::Instance().Disconnect();
    client->Disconnect();
    QVERIFY(server.Finish());
}

QTEST_MAIN(TstTargetRequests)
#include "tst_targetrequests.moc"
