// Both creature lists in the local test server's battle scene, on the
// sample data set under an X display: the crowd arrives over loopback (map,
// creature records, party records and status), the lists show who they
// should, a fight's ticks change health until a monster falls out of the
// list, and a party request brings a player into the party. Pictures of
// both windows at two heights are kept beside the test program for a person
// to look at.
#include "BattleScene.h"
#include "CreatureListFixture.h"
#include "CurrentTemporaryDir.h"
#include "LoopbackScene.h"
#include "SampleStores.h"
#include "SampleWorld.h"
#include "TradeScene.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "platform/NativeWindowing.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

#include <QApplication>
#include <QDir>
#include <QScrollBar>
#include <QtTest>
#include <algorithm>

namespace {

const Position kCentre(100, 100, 7);
constexpr quint32 kRat = 0x40000001;  // the scene's own monster

QString OutputPath(const QString &name) { return QStringLiteral(KV_TEST_OUTPUT_DIR "/%1.png").arg(name); }

using CreatureListFixture::Pump;

bool Near(QRgb got, const QColor &want)
{
    return qAbs(qRed(got) - want.red()) <= 3 && qAbs(qGreen(got) - want.green()) <= 3 &&
           qAbs(qBlue(got) - want.blue()) <= 3;
}

// A grab kept for a person; the title strip is the window's own colour.
bool Keep(QWidget &window, const QString &name)
{
    const QImage image = window.grab().toImage();
    return image.save(OutputPath(name)) && Near(image.pixel(100, 4), QColor(80, 50, 50));
}

} // namespace

class tst_BattleScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void listsShowTheCrowd();
    void thePlayersBarAgreesWithItsStatistics();
    void fightChangesHealthUntilAMonsterFalls();
    void partyRequestBringsAPlayerIn();
    void aFollowRequestIsConfirmed();
    void picturesAtTwoHeights();
    void theOwnPartyEntriesAreAnswered();
    void theOwnRecordCarriesManaOutOfTheParty();

private:
    template <typename Done> bool PumpServer(Done done)
    {
        const bool ok = LoopbackScene::Pump(done);
        Pump();
        return ok;
    }
    std::vector<uint32_t> Listed() const;
    std::vector<uint32_t> PartyIds() const;

    CurrentTemporaryDir m_dir;
    GameState *m_state = nullptr;  // the window's
    std::unique_ptr<MainWindow> m_window;
    LoopbackScene m_scene;
    dlg_battle_ogl *m_battle = nullptr;
    dlg_party *m_party = nullptr;
};

void tst_BattleScene::initTestCase()
{
    QVERIFY(m_dir.isValid());
    const QString data = m_dir.filePath(QStringLiteral("gamedata"));
    QVERIFY(SampleStores::WriteAndOpen(data));
    NativeWindowing::InstallFontSubstitutes();
    QApplication::setFont(QFont(QStringLiteral("Microsoft Sans Serif"), 8, 75));
    QDir().mkpath(QStringLiteral("data"));
    m_state = new GameState();
    QVERIFY(SampleStores::LoadTexts(*m_state, data));
    m_window = std::make_unique<MainWindow>(nullptr, m_state);
    m_window->Windows().CreateGameWindows();
    m_window->Windows().ApplyBattleFilters();
    m_battle = m_window->Windows().battleWindow;
    m_party = m_window->Windows().partyWindow;

    TestServer::Script script;
    script.sceneTypes = SampleWorld::Types();
    script.sceneCentre = kCentre;
    script.battleScene = true;
    script.battleTickMs = 0;  // the test ticks
    QVERIFY(m_scene.Enter(script, QStringLiteral("Knight")));
    // The scene ends with the party's status.
    QVERIFY(PumpServer([this] {
        const auto bram = m_state->FindPartyMember(BattleScene::Bram);
        return bram && bram->maxHealth != 0;
    }));

    m_window->Windows().ShowBattle(true);
    m_window->Windows().ShowParty(true);
    m_battle->move(40, 40);
    m_party->move(280, 40);
    QVERIFY(QTest::qWaitForWindowExposed(m_battle));
    QVERIFY(QTest::qWaitForWindowExposed(m_party));
    Pump();
}

void tst_BattleScene::cleanupTestCase()
{
    m_scene.Leave();
    m_window.reset();
}

std::vector<uint32_t> tst_BattleScene::Listed() const
{
    std::vector<uint32_t> ids;
    for (const auto &c : m_battle->Painter()->GetCreatures())
        ids.push_back(c->GetId());
    std::sort(ids.begin(), ids.end());
    return ids;
}

std::vector<uint32_t> tst_BattleScene::PartyIds() const
{
    std::vector<uint32_t> ids;
    for (const auto &member : m_party->Painter()->GetMembers())
        ids.push_back(member->id);
    return ids;
}

void tst_BattleScene::listsShowTheCrowd()
{
    // Everyone on the screen and the floor, the player's own guild and party
    // included; not the creature beyond the edge nor the one upstairs.
    std::vector<uint32_t> expected{kRat};
    for (quint32 id = BattleScene::Wolf; id <= BattleScene::Bram; ++id)
        expected.push_back(id);
    std::sort(expected.begin(), expected.end());
    QCOMPARE(Listed(), expected);
    // 284 pixels of rows: nine in view and the one cut off.
    QCOMPARE(m_battle->Painter()->GetRowIds().size(), size_t(10));
    QCOMPARE(PartyIds(), (std::vector<uint32_t>{BattleScene::Tessa, BattleScene::Bram}));

    // The guild filter alone keeps the player's guild.
    for (int f = 0; f < 6; ++f)
        m_state->settings.battleFilter[f] = f == 2;
    m_window->Windows().ApplyBattleFilters();
    m_battle->RequestUpdate(false);
    Pump();
    QCOMPARE(m_battle->Painter()->GetRowIds(), (std::vector<uint32_t>{BattleScene::Orin, BattleScene::Maren}));
    for (bool &f : m_state->settings.battleFilter)
        f = true;
    m_window->Windows().ApplyBattleFilters();
}

// The creature record comes after the statistics and sets the bars again.
void tst_BattleScene::thePlayersBarAgreesWithItsStatistics()
{
    const PlayerSession &session = PlayerSession::Instance();
    QVERIFY(PumpServer([&] { return session.maxHealth != 0; }));
    QCOMPARE(session.health, 180u);
    QCOMPARE(session.maxHealth, 220u);
    QVERIFY(session.localPlayer);
    QCOMPARE(int(session.localPlayer->GetHealthPercent()), 82);
}

void tst_BattleScene::fightChangesHealthUntilAMonsterFalls()
{
    const auto spider = m_state->FindCreature(BattleScene::Spider);
    QVERIFY(spider);
    const int rebuilds = m_battle->GetRebuildCount();
    // Four ticks: 75, 50, 25, then 0.
    for (int tick = 1; tick <= 3; ++tick)
        m_scene.server.TickBattleScene();
    QVERIFY(PumpServer([&] { return spider->GetHealthPercent() == 25; }));
    QCOMPARE(m_battle->GetRebuildCount(), rebuilds);  // order 1: repaints only
    m_scene.server.TickBattleScene();
    // The tick's last message: the party's status, Bram at 70 by now.
    const auto bram = m_state->FindPartyMember(BattleScene::Bram);
    QVERIFY(PumpServer([&] { return spider->GetHealthPercent() == 0 && bram->GetHealthPercent() == 70; }));
    QCOMPARE(m_battle->GetRebuildCount(), rebuilds + 1);
    const std::vector<uint32_t> listed = Listed();
    QVERIFY(std::find(listed.begin(), listed.end(), quint32(BattleScene::Spider)) == listed.end());
}

void tst_BattleScene::partyRequestBringsAPlayerIn()
{
    GameConnection::Instance().SendPartyAction(BattleScene::Orin, 100);
    QVERIFY(PumpServer([this] {
        const auto orin = m_state->FindPartyMember(BattleScene::Orin);
        return orin && orin->IsInParty();
    }));
    QCOMPARE(PartyIds(), (std::vector<uint32_t>{BattleScene::Orin, BattleScene::Tessa, BattleScene::Bram}));
    QCOMPARE(m_state->FindCreature(BattleScene::Orin)->GetPartyShield(), quint8(3));
    QVERIFY(m_scene.server.HasReceived('W', 0xd1));

    // Kael, whom the trade scene describes, comes in and goes out too.
    const auto kaelInParty = [this] {
        const auto kael = m_state->FindPartyMember(TradeScene::kPartnerId);
        return kael && kael->IsInParty() && kael->name == QLatin1String("Kael");
    };
    GameConnection::Instance().SendPartyAction(TradeScene::kPartnerId, 100);
    QVERIFY(PumpServer(kaelInParty));
    GameConnection::Instance().SendPartyAction(TradeScene::kPartnerId, 107);
    QVERIFY(PumpServer([&] { return !kaelInParty(); }));
}

// The context menu's follow only asks; the server's answer sets the target.
void tst_BattleScene::aFollowRequestIsConfirmed()
{
    GameConnection::Instance().SendFollow(BattleScene::Wolf);
    QVERIFY(PumpServer([this] { return m_state->GetFollowTarget() == quint32(BattleScene::Wolf); }));
    GameConnection::Instance().SendFollow(0);
    QVERIFY(PumpServer([this] { return m_state->GetFollowTarget() == 0; }));
}

void tst_BattleScene::picturesAtTwoHeights()
{
    m_state->SetAttackTarget(BattleScene::Wolf, true, false);
    m_state->SetHighlightedCreature(BattleScene::Vell);
    Pump();
    QVERIFY(Keep(*m_battle, QStringLiteral("battle_331")));
    QVERIFY(Keep(*m_party, QStringLiteral("party_331")));
    for (QWidget *window : {static_cast<QWidget *>(m_battle), static_cast<QWidget *>(m_party)})
        window->resize(window->width(), 170);
    m_battle->ScrollBar()->setValue(2);
    Pump();
    QVERIFY(m_battle->ScrollBar()->maximum() > 0);
    QVERIFY(Keep(*m_battle, QStringLiteral("battle_170")));
    QVERIFY(Keep(*m_party, QStringLiteral("party_170")));
}

// The player's own entries: shared experience on and off, then leaving
// the party; an invitation then makes the player its leader again.
void tst_BattleScene::theOwnPartyEntriesAreAnswered()
{
    const quint32 self = PlayerSession::Instance().GetLocalPlayer()->GetId();
    const auto shields = [this, self] {
        return std::make_pair(int(m_state->FindCreature(self)->GetPartyShield()),
                              int(m_state->FindCreature(BattleScene::Tessa)->GetPartyShield()));
    };
    QCOMPARE(shields(), std::make_pair(4, 3));
    // An action on the player, and the player's and Tessa's shields after it.
    const struct
    {
        quint8 action;
        std::pair<int, int> after;
    } steps[] = {{101, {6, 5}}, {102, {4, 3}}, {104, {0, 0}}};
    for (const auto &step : steps) {
        GameConnection::Instance().SendPartyAction(self, step.action);
        QVERIFY2(PumpServer([&] { return shields() == step.after; }), qPrintable(QString::number(step.action)));
    }
    QVERIFY(PartyIds().empty());
    GameConnection::Instance().SendPartyAction(BattleScene::Tessa, 100);
    QVERIFY(PumpServer([&] { return shields() == std::make_pair(4, 3); }));
    QCOMPARE(PartyIds(), std::vector<uint32_t>{BattleScene::Tessa});
}

void tst_BattleScene::theOwnRecordCarriesManaOutOfTheParty()
{
    // The client reads the mana byte of the player's own record always: the
    // description sent again after leaving (as on coming back through the
    // door) keeps the byte, so the player keeps its mana bar.
    constexpr quint32 self = 0x10000001;
    BattleScene scene(kCentre, self, WorldScene::Player(), SampleWorld::Types());
    const QByteArray inParty = scene.Placements(kCentre).first();
    QVERIFY(!scene.Answer(self, 104).isEmpty());
    const QByteArray left = scene.Placements(kCentre).first();
    QCOMPARE(left.size(), inParty.size());
    // Mana, mark and no effects close the record.
    QCOMPARE(left.right(3), QByteArray("\x50\x00\x00", 3));
}

QTEST_MAIN(tst_BattleScene)
#include "tst_battlescene.moc"
