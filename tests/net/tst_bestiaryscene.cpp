// The local test server's bestiary scene over loopback: each attack on the
// scene's rat counts a kill and its details follow, so the kill count rises
// and an open cyclopedia showing the rat is refreshed; the details tell what
// the kills uncover; a completed monster goes into the free seal. The
// windows are a recording fake.
#include "BestiaryScene.h"
#include "LoopbackScene.h"
#include "RecordingBestiaryWindows.h"
#include "WorldSession.h"

#include "bestiary/BestiaryDatabase.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/MonsterFileWriter.h"
#include "net/GameConnection.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace WorldFixture;

namespace {

enum : quint32 { Rat = 1, Wolf = 2, CaveRat = 3 };
// The creature the world scene puts two cells north of the player.
constexpr quint32 kSceneRat = 0x40000001;

} // namespace

class tst_BestiaryScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void eachAttackCountsAKillAndRefreshesTheRat();
    void theCompletedMonsterFillsTheFreeSeal();
    void aDropCountsOnlyWhileItsTypeIsTracked();

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Session> m_session;
    std::unique_ptr<RecordingBestiaryWindows> m_windows;
    LoopbackScene m_scene;
};

void tst_BestiaryScene::initTestCase()
{
    QVERIFY(LoadData());
    QVERIFY(FixtureFiles::Write(m_dir.filePath(QStringLiteral("korvalithe.mob")),
                                MonsterFileWriter::Encode({{Rat, Outfit, 250, 3, 0, QStringLiteral("Rat")},
                                                           {Wolf, Outfit, 500, 4, 1, QStringLiteral("Wolf")},
                                                           {CaveRat, Outfit, 25, 3, 0, QStringLiteral("Cave Rat")}})));
    BestiaryDatabase::Instance().SetFolder(m_dir.path());
    QVERIFY(BestiaryDatabase::Instance().Load());
    m_session = std::make_unique<Session>();
    m_windows = std::make_unique<RecordingBestiaryWindows>();
    TestServer::Script script = LoopbackScene::SampleScript();
    script.sceneTypes = {Ground, Chair, Outfit, Outfit, Rat, true};
    script.bestiaryScene = {Rat, Wolf, 250, 500, Outfit, Coins, Chair, Chair, CaveRat, 25};
    QVERIFY(m_scene.Enter(script));
}

void tst_BestiaryScene::cleanupTestCase()
{
    m_scene.Leave();
    m_windows.reset();
    m_session.reset();
}

void tst_BestiaryScene::eachAttackCountsAKillAndRefreshesTheRat()
{
    const std::shared_ptr<MobInfo> rat = BestiaryDatabase::Instance().GetMob(Rat);
    QVERIFY(rat);
    // The overview on entering: eleven rats, too few for their details.
    QVERIFY(LoopbackScene::Pump([&] { return rat->killCount == 11; }));
    for (quint32 kills = 12; kills <= 13; ++kills) {
        m_windows->calls.clear();
        GameConnection::Instance().SendAttack(kSceneRat);
        QVERIFY(LoopbackScene::Pump([&] { return m_windows->calls.contains(QStringLiteral("mob 1")); }));
        QCOMPARE(rat->killCount, kills);
    }
    // 13 of 250 is five per cent: health, level and loot are known now.
    QVERIFY(rat->health > 0);
    QVERIFY(!rat->loot.empty());
}

// The only monster a free seal can offer: the rat and the wolf fall short.
void tst_BestiaryScene::theCompletedMonsterFillsTheFreeSeal()
{
    BestiaryDatabase &db = BestiaryDatabase::Instance();
    const std::shared_ptr<MobInfo> caveRat = db.GetMob(CaveRat);
    QVERIFY(caveRat);
    QVERIFY(LoopbackScene::Pump([&] { return caveRat->killCount == 25; }));
    QVERIFY(caveRat->killCount >= caveRat->killsNeeded);
    const auto state = [&db] { return db.GetCategoryProgress(1) ? db.GetCategoryProgress(1)->state : -2; };
    QCOMPARE(state(), 0);

    GameConnection::Instance().SendBestiaryPowerAction(1, CaveRat);
    QVERIFY(LoopbackScene::Pump([&] { return state() == qint32(CaveRat); }));
    // Emptied again by the same action.
    GameConnection::Instance().SendBestiaryPowerAction(1, 0);
    QVERIFY(LoopbackScene::Pump([&] { return state() == 0; }));
}

// The potion each kill drops counts toward its total while the player
// tracks potions: untracked, a kill's potion is no tracked drop.
void tst_BestiaryScene::aDropCountsOnlyWhileItsTypeIsTracked()
{
    ItemType *potion = ItemTypeDatabase::Instance().FindType(Chair);
    QVERIFY(potion);
    QVERIFY(LoopbackScene::Pump([&] { return potion->lootTracked; }));
    const auto kill = [this] {
        m_windows->calls.clear();
        GameConnection::Instance().SendAttack(kSceneRat);
        return LoopbackScene::Pump([&] { return m_windows->calls.contains(QStringLiteral("mob 1")); });
    };
    const quint32 before = potion->DropTotal();
    QVERIFY(kill());
    QVERIFY(LoopbackScene::Pump([&] { return potion->DropTotal() == before + 1; }));

    GameConnection::Instance().SendSetLootTrack(2, Chair);
    QVERIFY(LoopbackScene::Pump([&] { return !potion->lootTracked; }));
    QVERIFY(kill());
    // A round trip behind the kill's answer: its loot line has been read.
    m_scene.Requests();
    QCOMPARE(potion->DropTotal(), before + 1);

    GameConnection::Instance().SendSetLootTrack(1, Chair);
    QVERIFY(LoopbackScene::Pump([&] { return potion->lootTracked; }));
    QVERIFY(kill());
    QVERIFY(LoopbackScene::Pump([&] { return potion->DropTotal() == before + 2; }));
}

QTEST_MAIN(tst_BestiaryScene)
#include "tst_bestiaryscene.moc"
