// The local test server's head-up scene on the sample data set: its
// messages go through the real receive pump and parsers over loopback, and
// the game view draws the result, compared with reference screenshots at
// tile sizes 64 and 96: arcs, the corner and timer lines, stacked loot
// notices (the oldest fading), the screen text, the status panel, condition
// icons beside it and beside the player (one blinking), the announcement,
// the corners, a lamp's light under a dim world light, a highlighted bag
// and a corpse pulsating.
#include "GlTestMode.h"
#include "HudScene.h"
#include "ReferenceFrames.h"
#include "SampleWorld.h"
#include "WorldScene.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/GameArea.h"
#include "core/GameScreenItem.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ConditionTypeTable.h"
#include "data/ImageArchive.h"
#include "data/Item.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "render/GLGameWidget.h"
#include "render/GameViewHost.h"
#include "render/LightMap.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QtTest>

namespace {

const Position kCentre(100, 100, 7);
constexpr quint32 kPlayerId = 0x10000001;

class Host : public GameViewHost
{
public:
    void UpdateFrame(int64_t) override {}
    void SetFps(int) override {}
    GameState *GetGameState() const override { return state; }
    std::shared_ptr<Creature> GetLocalPlayer() const override { return PlayerSession::Instance().localPlayer; }
    int GetTileSize() const override { return tileSize; }
    Position GetViewCentre() const override
    {
        const auto player = GetLocalPlayer();
        return player ? player->GetPosition() : kCentre;
    }
    int GetCursorMode() const override { return 0; }
    uint32_t GetCursorSpellId() const override { return 0; }
    uint8_t GetCursorSpellLevel() const override { return 0; }
    std::vector<SmartCast> GetSmartCastHotkeys() const override { return {}; }
    GameState *state = nullptr;
    int tileSize = 64;
};

HudScene::Types SceneTypes()
{
    HudScene::Types t;
    t.lamp = SampleData::Lamp;
    t.highlighted = SampleData::Bag;
    t.corpse = SampleData::RatCorpse;
    t.loot[0] = SampleData::GoldCoins;
    t.loot[1] = SampleData::HealthPotion;
    t.loot[2] = SampleData::Sword;
    t.longCondition = SampleData::Poison;
    t.shortCondition = SampleData::Haste;
    t.screenText = SampleData::SecretPassageText;
    return t;
}

// The session start and world entry the server sends first: the player's
// id, privilege, 3600 s of Vip, 600 s to the save, several messages a frame.
QByteArray Entry()
{
    return Wire().U8(0x20).U32(kPlayerId).U32(30).U32(3600).U32(600).U8(1).U8(0).U8(0x14);
}

std::shared_ptr<Item> TopItem(const Position &p)
{
    const auto tile = GameMap::Instance().GetTile(p, false);
    return tile && !tile->GetItems().empty() ? tile->GetItems().back() : nullptr;
}

} // namespace

class tst_HudScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void matchesTheReferenceScreenshot_data();
    void matchesTheReferenceScreenshot();

private:
    QTemporaryDir m_dir;
    ManualClock m_clock;
    GameConnection m_connection;
};

void tst_HudScene::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QDir::setCurrent(m_dir.path());
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    f.setBold(true);
    QApplication::setFont(f);
    const QString folder = m_dir.path() + QStringLiteral("/gamedata");
    QVERIFY(SampleData::Write(folder));
    ItemTypeDatabase::Instance().SetFolder(folder);
    SpriteStore::Instance().SetFolder(folder);
    ImageArchive::Instance().SetFolder(folder);
    ConditionTypeTable::Instance().SetFolder(folder);
    QVERIFY(ItemTypeDatabase::Instance().Load());
    QVERIFY(SpriteStore::Instance().Open());
    QVERIFY(ImageArchive::Instance().Open());
    QVERIFY(ConditionTypeTable::Instance().Load());
    Clock::SetSource(&m_clock);
    GlTestMode::Apply();
}

void tst_HudScene::cleanup()
{
    // The area named last: the screen text shows when it changes.
    *PlayerSession::Instance().gameArea = GameArea();
    PlayerSession::Instance().localPlayer.reset();
    GameState::SetCurrent(nullptr);
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(kCentre.x + 1000, kCentre.y + 1000, kCentre.z));
}

void tst_HudScene::matchesTheReferenceScreenshot_data()
{
    QTest::addColumn<int>("tileSize");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("announcement");
    QTest::addColumn<QString>("name");
    QTest::newRow("tile 64, icons right on their background, announcement on top")
        << 64 << 2 << true << 1 << "hud_scene_64";
    QTest::newRow("tile 64, icons left, announcement in the middle") << 64 << 1 << false << 2 << "hud_scene_64_left";
    QTest::newRow("tile 96, announcement at the bottom") << 96 << 2 << false << 3 << "hud_scene_96";
}

void tst_HudScene::matchesTheReferenceScreenshot()
{
    QFETCH(int, tileSize);
    QFETCH(int, position);
    QFETCH(bool, background);
    QFETCH(int, announcement);
    QFETCH(QString, name);
    const GlTestMode::Mode mode = GlTestMode::Current();
    if (mode != GlTestMode::Full && name != QLatin1String("hud_scene_64"))
        QSKIP("one reference under each fallback");
    if (mode == GlTestMode::NoGl33)
        name += QStringLiteral("_gl30");
    else if (mode == GlTestMode::NoPulseShader)
        name += QStringLiteral("_noshader");

    GameState state;
    GameState::SetCurrent(&state);
    QVERIFY(state.LoadMessages(1, true));  // English
    GameSettings &settings = state.settings;
    settings.lighting = true;
    settings.playerArcs = true;
    settings.showFps = true;
    settings.statusPosition = uint8_t(position);
    settings.statusBackground = background;
    Host host;
    host.state = &state;
    host.tileSize = tileSize;

    // What the server sends on entering, then loot every few seconds: the
    // frame is taken 7.1 s in, when the short condition has 4.9 s left.
    const HudScene::Types types = SceneTypes();
    const WorldScene::Types world = SampleWorld::Types();
    GLGameWidget view(QGLFormat::defaultFormat(), nullptr);
    view.SetHost(&host);
    view.setFixedSize(21 * tileSize, 13 * tileSize);
    QList<QByteArray> opening = {Entry(),
                                 WorldScene::MapDescription(1, kCentre, world, kPlayerId, 0x40000001, true),
                                 WorldScene::PlayerStats(8, 4200, 180, 220)};
    opening += HudScene::Opening(kCentre, types);
    QVERIFY(WorldWire::Deliver(m_connection, opening));
    for (const auto &step : {std::make_pair(1700, 0), std::make_pair(2300, 1), std::make_pair(2500, 2)}) {
        m_clock.AdvanceMs(step.first);
        QVERIFY(WorldWire::Deliver(m_connection, {HudScene::LootNotice(step.second, types)}));
    }
    m_clock.AdvanceMs(100);
    QVERIFY(WorldWire::Deliver(m_connection, HudScene::Texts(types, uint8_t(announcement))));
    m_clock.AdvanceMs(500);

    QVERIFY(PlayerSession::Instance().localPlayer);
    QCOMPARE(state.screenItems.size(), size_t(3));
    QCOMPARE(state.conditions.size(), 2);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.repaint();
    const QImage frame = view.grabFrameBuffer();
    QCOMPARE(frame.size(), QSize(21 * tileSize, 13 * tileSize));

    // The bag and the corpse pulse; the lamp and the player give light.
    const auto bag = TopItem(Position(101, 101, 7));
    const auto corpse = TopItem(Position(99, 101, 7));
    QVERIFY(bag && corpse);
    QCOMPARE(int(bag->GetHighlighted()), 1);
    QCOMPARE(int(corpse->GetHighlighted()), 1);
    QCOMPARE(view.IsAtlasReady(), GlTestMode::HasPulse());
    QCOMPARE(LightMap::Instance().GetLights().size(), size_t(GlTestMode::HasLight() ? 2 : 0));
    const QString why = ReferenceFrames::Compare(frame, name);
    QVERIFY2(why.isEmpty(), qPrintable(why));
    ReferenceFrames::SaveFrame(frame, name);
}

QTEST_MAIN(tst_HudScene)
#include "tst_hudscene.moc"
