// A character enters a world of the local test server, which then shows it
// the map around it, a monster and its statistics; the player steps and
// walks, and the server sees the requests.
#include "PumpUntil.h"
#include "RecordingWindows.h"
#include "TestServer.h"
#include "TestWorldEntry.h"
#include "WorldSession.h"
#include "WorldScene.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "net/GameConnection.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QElapsedTimer>
#include <QThread>
#include <QHostAddress>
#include <QTcpSocket>
#include <QtTest>

using namespace WorldFixture;

namespace {

// The map description, the move and the attack all use this id; in the attack request it appears
// low byte first as 01000040.
constexpr std::uint32_t kMonster = 0x40000001;

// Gives the scene builder the item and outfit types of the fixture, so the map it sends is made of
// things the client's data can resolve.
WorldScene::Types SceneTypes()
{
    WorldScene::Types t;
    t.ground = Ground;
    t.chair = Chair;
    t.outfit = Outfit;
    return t;
}

} // namespace

// One long test drives a single connection. The server sends frames built by WorldScene, the test
// pumps the client until the last message of a frame has taken effect, and then it compares map,
// creatures and player. At the end the direction turns round and the client's requests are read on
// the server.
class tst_WorldSession : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void serverShowsTheWorldAndFollowsThePlayer();

private:
    void EnterWorld();

    std::unique_ptr<Session> m_session;
    std::unique_ptr<RecordingWindows> m_windows;
    std::unique_ptr<TestWorldEntry::LocalLogin> m_login;
};

void tst_WorldSession::initTestCase()
{
    QVERIFY(LoadData());
    m_session = std::make_unique<Session>();
    m_windows = std::make_unique<RecordingWindows>();
    m_login = std::make_unique<TestWorldEntry::LocalLogin>();
    QVERIFY(m_login->Start());
    m_login->server.SetCharacters({TestWorldEntry::Hero(QStringLiteral("Alba"))});
}

// Undoes the setup from the connection backwards. The local player is held by a singleton that
// outlives this object, so it must be released by hand, before the session whose world it belongs
// to.
void tst_WorldSession::cleanupTestCase()
{
    m_login.reset();
    m_windows.reset();
    PlayerSession::Instance().localPlayer.reset();
    m_session.reset();
}

// Login, world list, character list, then into the world.
void tst_WorldSession::EnterWorld()
{
    QVERIFY(TestWorldEntry::EnterWorld(m_login->connection, QStringLiteral("Alba")));
}

void tst_WorldSession::serverShowsTheWorldAndFollowsThePlayer()
{
    EnterWorld();
    // Entering has already created the player. The pointer is kept because later frames must
    // update this same creature and not replace it.
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    QVERIFY(player);
    GameState &state = m_session->State();
    const Position centre(500, 400, 7);

    // Three messages in one frame. The light comes last on purpose: messages are read in order, so
    // once its level is 60 the map and the statistics have been handled too.
    m_login->server.SendToWorld(TestServer::Frame(WorldScene::MapDescription(3, centre, SceneTypes(), player->GetId(), kMonster, true)
                                            + WorldScene::PlayerStats(20, 12345, 150, 300)
                                            + WorldScene::WorldLight(60, 0xffeedd)));
    QVERIFY(PumpUntil(m_login->connection, [&] { return state.worldLightLevel == 60; }));
    QCOMPARE(player->GetPosition(), centre);
    QCOMPARE(GameMap::Instance().GetAreaId(), 3);
    QCOMPARE(GameMap::Instance().GetTile(Position(501, 400, 7), false)->GetItemCount(), 2);
    const auto monster = state.FindCreature(kMonster);
    QVERIFY(monster);
    QCOMPARE(monster->GetTilePosition(), Position(500, 398, 7));
    // 150 of 300 health points make 50 percent.
    QCOMPARE(player->GetHealthPercent(), quint8(50));
    QCOMPARE(player->GetManaPercent(), quint8(80));
    QCOMPARE(player->GetTilePosition(), centre);
    QCOMPARE(PlayerSession::Instance().experience, quint64(12345));

    // A ping of the world list that connects only now and has sent nothing
    // yet (the client's ping threads run on beside the login): what the
    // server sends next is still the game's.
    QTcpSocket latePing;
    latePing.connectToHost(QHostAddress::LocalHost, m_login->server.WorldPort(0));
    QVERIFY(latePing.waitForConnected(5000));
    // The light is again the marker, with 61 instead of 60, as a repeated value would end the wait
    // before the frame was read.
    m_login->server.SendToWorld(TestServer::Frame(WorldScene::StepEast(Position(501, 400, 7), SceneTypes())
                                            + WorldScene::CreatureMove(kMonster, Position(500, 398, 7),
                                                                       Position(500, 397, 7))
                                            + WorldScene::WorldLight(61, 0)));
    QVERIFY(PumpUntil(m_login->connection, [&] { return state.worldLightLevel == 61; }));
    QCOMPARE(player->GetPosition(), Position(501, 400, 7));
    QCOMPARE(player->GetState(), 'W');
    // This cell is 12 east and 8 south of the player's new place and on floor 0, so the check
    // reaches beyond the floor the player walks on.
    QVERIFY(GameMap::Instance().GetTile(Position(513, 408, 0), false));
    QCOMPARE(monster->GetPosition(), Position(500, 397, 7));
    QCOMPARE(monster->GetState(), 'W');

    m_login->server.ClearReceived();
    m_login->connection.SendWalk({2, 3});
    m_login->connection.SendAttack(kMonster);
    // The attack is sent after the walk on the same connection, so its arrival means that the walk
    // has arrived as well.
    QVERIFY(PumpUntil(m_login->connection, [&] { return m_login->server.HasReceived('W', 0x92); }));
    // The first 12 bytes are the frame header. What follows is opcode 20, the count 02 and the
    // steps 02 and 03.
    QCOMPARE(m_login->server.LastReceived('W', 0x20).mid(12).toHex(), QByteArray("20020203"));
    QCOMPARE(m_login->server.LastReceived('W', 0x92).mid(12).toHex(), QByteArray("9201000040"));
}

QTEST_MAIN(tst_WorldSession)
#include "tst_worldsession.moc"
