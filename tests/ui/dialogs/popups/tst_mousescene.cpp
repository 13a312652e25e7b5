// The local test server's mouse scene over loopback with the real windows:
// the coins and the bag lie south of the player; inviting Mira from her
// context menu brings her own party invitation in the question box, and
// once that is answered her trade request. Declined, nothing is sent;
// accepted, the trade with her opens.
#include "ItemWindowFixture.h"
#include "LoopbackScene.h"
#include "MenuEntries.h"
#include "SampleWorld.h"

#include "ui/dialogs/items/dlg_exchange.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/popups/dlg_question.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace {

constexpr int kInviteEntry = MenuPartyFirst;

// The creature's menu, as a right click on it builds and shows it, and a
// press with the mouse on the entry of that option.
void ChooseFromCreatureMenu(dlg_menu_context &menu, const std::shared_ptr<Creature> &creature, int option)
{
    menu.BuildCreatureMenu(creature, true);
    menu.ShowAt(200, 200);
    if (!PressMenuEntry(menu, option))
        QFAIL("no such entry");
}

} // namespace

class TstMouseScene : public QObject
{
    Q_OBJECT

private slots:
    void invitingMiraBringsHerInvitationThenHerTrade();
};

void TstMouseScene::invitingMiraBringsHerInvitationThenHerTrade()
{
    ItemWindowFixture f;
    QVERIFY(f.loaded);
    LoopbackScene scene;
    TestServer::Script script = LoopbackScene::SampleScript();
    script.itemTypes = SampleWorld::Items();
    script.tradeScene = SampleWorld::Trade();
    // Mira stands there; her lines are far apart.
    script.chatScene = SampleWorld::Chat(600000);
    script.mouseScene = {true, SampleData::GoldCoins, SampleData::Bag};
    QVERIFY(scene.Enter(script));
    GameConnection &connection = GameConnection::Instance();
    WindowManager &windows = *f.windows;
    QVERIFY(PumpUntil(connection, [&] { return f.state->FindCreature(MouseScene::kMiraId) != nullptr; }));
    const Position at = PlayerSession::Instance().GetLocalPlayer()->GetPosition();
    const std::shared_ptr<Tile> south =
        GameMap::Instance().GetTile(Position(at.x, quint16(at.y + 1), at.z), false);
    QVERIFY(south);
    QVERIFY(south->GetTopFlaggedItem());
    QCOMPARE(south->GetTopFlaggedItem()->GetTypeId(), quint32(SampleData::GoldCoins));
    // Nothing asks before the player does.
    QVERIFY(!windows.questionWindow || !windows.questionWindow->isVisible());
    const std::shared_ptr<Creature> mira = f.state->FindCreature(MouseScene::kMiraId);
    const auto asks = [&](int kind) {
        return PumpUntil(connection, [&] {
            return windows.questionWindow && windows.questionWindow->isVisible() &&
                   windows.questionWindow->Kind() == kind;
        });
    };
    const auto press = [&](const char *button) {
        QTest::mouseClick(windows.questionWindow->findChild<QPushButton *>(QLatin1String(button)), Qt::LeftButton);
    };

    ChooseFromCreatureMenu(*windows.contextMenu, mira, kInviteEntry);
    QVERIFY(asks(dlg_question::kPartyInvitation));
    QCOMPARE(scene.Last(0xd1), QStringLiteral("d14200001064"));
    QCOMPARE(windows.questionWindow->CreatureId(), MouseScene::kMiraId);
    press("pb_accept");
    QVERIFY(asks(2077));
    QCOMPARE(scene.Last(0xd1), QStringLiteral("d14200001069"));
    press("pb_decline");
    QVERIFY(!windows.questionWindow);
    QVERIFY(scene.Last(0xa4).isEmpty());

    // Her invitation refused this time; her trade accepted opens the trade.
    ChooseFromCreatureMenu(*windows.contextMenu, mira, kInviteEntry);
    QVERIFY(asks(dlg_question::kPartyInvitation));
    press("pb_decline");
    QVERIFY(asks(2077));
    QCOMPARE(scene.Last(0xd1), QStringLiteral("d1420000106d"));
    press("pb_accept");
    QVERIFY(PumpUntil(connection, [&] { return windows.exchangeWindow && windows.exchangeWindow->GetPartnerItem(1); }));
    QCOMPARE(scene.Last(0xa4), QStringLiteral("a40142000010"));
    QCOMPARE(windows.exchangeWindow->findChild<QLabel *>(QStringLiteral("lbl_nameB"))->text(), QStringLiteral("Mira"));
    scene.Leave();
}

QTEST_MAIN(TstMouseScene)
#include "tst_mousescene.moc"
