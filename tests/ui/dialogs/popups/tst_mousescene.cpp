// The local test server's mouse scene over loopback with the real windows:
// the coins and the bag lie south of the player, Mira's party invitation
// shows the question box and its Accept reaches the server, and her trade
// request that follows shows the box again; Decline sends nothing.
#include "ItemWindowFixture.h"
#include "LoopbackScene.h"

#include "ui/dialogs/popups/dlg_question.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QPushButton>

class TstMouseScene : public QObject
{
    Q_OBJECT

private slots:
    void invitationAndTradeRequestAskThePlayer();
};

void TstMouseScene::invitationAndTradeRequestAskThePlayer()
{
    ItemWindowFixture f;
    QVERIFY(f.loaded);
    LoopbackScene scene;
    TestServer::Script script = LoopbackScene::SampleScript();
    script.itemTypes = {SampleData::Bag,  SampleData::Sword, SampleData::Shield, SampleData::GoldCoins,
                        SampleData::HealthPotion, SampleData::Torch, SampleData::Rope, SampleData::Corpse,
                        SampleData::Torch};
    script.mouseScene = {true, SampleData::GoldCoins, SampleData::Bag};
    QVERIFY(scene.Enter(script));
    GameConnection &connection = GameConnection::Instance();
    WindowManager &windows = *f.windows;
    QVERIFY(PumpUntil(connection, [&] { return windows.questionWindow && windows.questionWindow->isVisible(); }));
    const Position at = PlayerSession::Instance().GetLocalPlayer()->GetPosition();
    const std::shared_ptr<Tile> south =
        GameMap::Instance().GetTile(Position(at.x, quint16(at.y + 1), at.z), false);
    QVERIFY(south);
    QVERIFY(south->GetTopFlaggedItem());
    QCOMPARE(south->GetTopFlaggedItem()->GetTypeId(), quint32(SampleData::GoldCoins));
    dlg_question *box = windows.questionWindow;
    QCOMPARE(box->Kind(), dlg_question::kPartyInvitation);
    QCOMPARE(box->CreatureId(), MouseScene::kMiraId);
    box->findChild<QPushButton *>(QStringLiteral("pb_accept"))->click();
    QVERIFY(PumpUntil(connection, [&] { return windows.questionWindow && windows.questionWindow->Kind() == 2077; }));
    QCOMPARE(scene.Last(0xd1), QStringLiteral("d17700001069"));
    windows.questionWindow->findChild<QPushButton *>(QStringLiteral("pb_decline"))->click();
    QVERIFY(!windows.questionWindow);
    QVERIFY(scene.Last(0xa4).isEmpty());
    scene.Leave();
}

QTEST_MAIN(TstMouseScene)
#include "tst_mousescene.moc"
