// The friend list played through the main window against the local test
// server, the server's friend messages written by hand: a character left
// and another entered on the same run of the client finds only its own
// friends, also when its server sends them one by one.
#include "ServedMainWindowTest.h"
#include "WorldWire.h"

#include "core/ClientGlobals.h"
#include "ui/dialogs/social/VipItem.h"
#include "ui/dialogs/social/dlg_vip.h"

#include <QTableWidget>
#include <QtTest>

class TstFriendsPlay : public ServedMainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(WorldFixture::LoadData());
        QVERIFY(EnterWorld());
    }
    void cleanupTestCase() { LeaveWorld(); }
    void init() { QVERIFY(DescribeAfresh()); }
    void theNextCharacterFindsOnlyItsOwnFriends();

private:
    // The content as one frame, followed by a light level that tells when
    // the client has read it.
    bool Send(const QByteArray &content)
    {
        const quint8 mark = ++m_probe;
        m_scene.server.SendToWorld(TestServer::Frame(content + WorldWire::Probe(mark)));
        return PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == mark; });
    }
    // The names of the friend list's rows, top to bottom.
    QStringList Rows() const
    {
        const dlg_vip *vip = m_main->windows->vipWindow;
        if (!vip || !vip->isVisible())
            return {QStringLiteral("no friend list")};
        const auto *table = vip->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
        QStringList names;
        for (int row = 0; row < table->rowCount(); ++row)
            names << qobject_cast<VipItem *>(table->cellWidget(row, 0))->name;
        return names;
    }

    quint8 m_probe = 10;
};

void TstFriendsPlay::theNextCharacterFindsOnlyItsOwnFriends()
{
    MainWindow &w = *m_main->window;
    g_inGame = true;
    // Alba's friends: Mira online, Oslo asking to be accepted, Tam offline.
    QVERIFY(Send(Wire()
                     .U8(0x37)
                     .U16(3)
                     .Str("Mira").Str("met at the inn").U8(3).U8(2).U8(1)
                     .Str("Oslo").Str("").U8(0).U8(1).U8(1)
                     .Str("Tam").Str("a cousin").U8(6).U8(2).U8(0)));
    QVERIFY(w.RunShortcutAction(14, 100, 0));
    QCOMPARE(Rows(), (QStringList{"Oslo", "Mira"}));
    QVERIFY(w.RunShortcutAction(14, 100, 0));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Alba leaves; Bram enters, and his server tells his one friend alone.
    TestWorldEntry::Leave();
    m_player.reset();
    TestWorldEntry::ForgetLogin();
    QVERIFY(TestWorldEntry::Enter(m_scene.server, QStringLiteral("Bram")));
    m_player = PlayerSession::Instance().GetLocalPlayer();
    QVERIFY(m_player);
    QVERIFY(DescribeAfresh());
    g_inGame = true;
    QVERIFY(Send(Wire().U8(0x36).Str("Kai").Str("from the docks").U8(2).U8(4).U8(1)));
    QVERIFY(w.RunShortcutAction(14, 100, 0));
    QCOMPARE(Rows(), QStringList{"Kai"});
    QCOMPARE(int(m_main->state->friends.size()), 1);
    QVERIFY(w.RunShortcutAction(14, 100, 0));
}

QTEST_MAIN(TstFriendsPlay)
#include "tst_friendsplay.moc"
