// Playing with another player through the main window against the local
// test server, the other player played by hand-written server messages:
// a trade asked for from her menu on the map, offered, ended by her and
// opened anew; a party invitation sent from her menu, hers answered in the
// question box, the party list filled and the party left from the
// player's own menu. Clicks and keys are real events, and the server's
// received requests the evidence.
#include "ServedMainWindowTest.h"

#include "FieldWriter.h"
#include "MenuEntries.h"

#include "ui/dialogs/items/dlg_exchange.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/popups/dlg_question.h"
#include "ui/dialogs/social/dlg_party.h"

#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QtTest>

namespace {

// A player two cells west of the player, and the view cell she is drawn in.
constexpr std::uint32_t kTessa = 0x10000009;
const Position kTessaAt(498, 400, 7);
const QPoint kTessaCell(8, 6);
const QPoint kOwnCell(10, 6);

QString Hex(const FieldWriter &w) { return QString::fromLatin1(w.bytes.toHex()); }

} // namespace

class TstPlayWithOthers : public ServedMainWindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void tradeEndedByThePartnerOpensAfresh();
    void partyJoinedThroughTheQuestionAndLeft();

private:
    dlg_exchange *Trade() const { return m_main->windows->exchangeWindow; }
    // The server's messages, in one frame, handled to the end.
    void Serve(const QByteArray &messages);
    // Control with the right button on a view cell, then a press on the
    // entry of that option; false when no menu offers it.
    bool ChooseFromMapMenu(const QPoint &cell, int option);
    static QByteArray Tessa();
    std::uint8_t m_light = 60;
};

void TstPlayWithOthers::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    QVERIFY(EnterWorld());
}

void TstPlayWithOthers::cleanupTestCase() { LeaveWorld(); }

void TstPlayWithOthers::init()
{
    QVERIFY(DescribeAfresh());
    Serve(Tessa());
    QVERIFY(m_main->state->FindCreature(kTessa));
    Requests();
}

void TstPlayWithOthers::Serve(const QByteArray &messages)
{
    m_light = m_light >= 90 ? 60 : m_light + 1;
    const std::uint8_t light = m_light;
    m_scene.server.SendToWorld(TestServer::Frame(messages + WorldScene::WorldLight(light, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == light; }));
}

// Her description, out of any party (so without the mana byte).
QByteArray TstPlayWithOthers::Tessa()
{
    FieldWriter w;
    w.U8(0x44).Pos(kTessaAt);
    w.U32(kTessa).U8('P').Str("Tessa").U8(3).U16(220).U16(30).U8(90).U8(0).U8(0);
    w.U8(1).U8(0).U8(2).Str("").U16(0).U16(WorldFixture::Outfit).U8(0);
    for (std::uint8_t colour : {11, 22, 33, 44, 0, 0})
        w.U8(colour);
    w.U8(0).U8(0).U8(0).U8(0);
    return w.bytes;
}

bool TstPlayWithOthers::ChooseFromMapMenu(const QPoint &cell, int option)
{
    const int t = m_main->window->GetTileSize();
    const QPoint at(cell.x() * t + t / 2, cell.y() * t + t / 2);
    Mouse(QEvent::MouseButtonPress, Qt::RightButton, at, Qt::ControlModifier);
    Mouse(QEvent::MouseButtonRelease, Qt::RightButton, at, Qt::ControlModifier);
    dlg_menu_context *menu = m_main->windows->contextMenu;
    if (!menu->isVisible())
        return false;
    if (PressMenuEntry(*menu, option, true))
        return true;
    menu->Close();
    return false;
}

void TstPlayWithOthers::tradeEndedByThePartnerOpensAfresh()
{
    PlayerSession::Instance().gold = 900;
    QVERIFY(ChooseFromMapMenu(kTessaCell, MenuTrade));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xa4).U8(1).U32(kTessa))});

    Serve(FieldWriter().U8(0xb7).Str("Tessa").U8(0x82).U8(9).U8(4).U16(WorldFixture::Chair).U8(0).bytes);
    QVERIFY(Trade() && Trade()->isVisible());
    QVERIFY(Trade()->GetPartnerItem(4));
    auto *gold = Trade()->findChild<QSpinBox *>(QStringLiteral("sb_goldA"));
    QCOMPARE(gold->maximum(), 900);
    QTest::keyClicks(gold, QStringLiteral("250"));
    QTest::mouseClick(Trade()->findChild<QPushButton *>(QStringLiteral("pb_trade")), Qt::LeftButton);
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xa4).U8(3).U32(250).U32(0))});

    // She ends it before answering; her next trade starts from nothing.
    Serve(FieldWriter().U8(0xb9).bytes);
    QVERIFY(!Trade());
    Serve(FieldWriter().U8(0xb7).Str("Tessa").bytes);
    QVERIFY(Trade());
    gold = Trade()->findChild<QSpinBox *>(QStringLiteral("sb_goldA"));
    QCOMPARE(gold->value(), 0);
    QVERIFY(!gold->isReadOnly());
    QVERIFY(!Trade()->GetPartnerItem(4));
    QVERIFY(Trade()->findChild<QPushButton *>(QStringLiteral("pb_trade"))->isEnabled());
    QTest::mouseClick(Trade()->findChild<QPushButton *>(QStringLiteral("pb_cancel")), Qt::LeftButton);
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xa4).U8(2))});
    QVERIFY(!Trade());
}

void TstPlayWithOthers::partyJoinedThroughTheQuestionAndLeft()
{
    QVERIFY(ChooseFromMapMenu(kTessaCell, MenuPartyFirst));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd1).U32(kTessa).U8(100))});
    // She invites the player back.
    Serve(FieldWriter().U8(0x16).U32(kTessa).U32(235).U8(1).Str("Tessa").bytes);
    dlg_question *box = m_main->windows->questionWindow;
    QVERIFY(box && box->isVisible());
    QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("pb_accept")), Qt::LeftButton);
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd1).U32(kTessa).U8(105))});
    QVERIFY(!m_main->windows->questionWindow);

    // The player a member, she the leader. A record without its full block
    // would read one from what follows it: it comes in a frame of its own.
    const std::uint32_t own = m_player->GetId();
    Serve(FieldWriter().U8(0x89).U32(own).U8(3).Str("Alba").Pos(kCentre).U8(0).U8(1).bytes);
    FieldWriter leader;
    leader.U8(0x89).U32(kTessa).U8(4).Str("Tessa").Pos(kTessaAt).U8(0).U8(1).U32(WorldFixture::Outfit);
    leader.U32(360).U32(400).U32(140).U32(200).U32(30).U32(0).U8(1);
    for (std::uint8_t colour : {11, 22, 33, 44, 0, 0})
        leader.U8(colour);
    Serve(leader.bytes);
    m_main->windows->ShowParty(true);
    dlg_party *party = m_main->windows->partyWindow;
    QVERIFY(QTest::qWaitForWindowExposed(party));
    QCoreApplication::processEvents();
    QCOMPARE(party->Painter()->GetRowIds(), std::vector<std::uint32_t>{kTessa});

    // Leaving from the player's own menu; the server ends the party.
    QVERIFY(ChooseFromMapMenu(kOwnCell, 20));
    QCOMPARE(Requests(), QStringList{Hex(FieldWriter().U8(0xd1).U32(own).U8(104))});
    Serve(FieldWriter().U8(0x89).U32(own).U8(0).U8(0x89).U32(kTessa).U8(0).bytes);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    QVERIFY(m_main->state->party.isEmpty());
    QCOMPARE(party->Painter()->GetRowIds(), std::vector<std::uint32_t>{});
    QCOMPARE(m_player->GetPartyShield(), std::uint8_t(0));
    m_main->windows->ShowParty(false);
}

QTEST_MAIN(TstPlayWithOthers)
#include "tst_playwithothers.moc"
