// The chat's channels as the player opens, joins and leaves them, through
// the main window against the local test server: the channel opening
// window by its key, a partner's name typed into it (and typed again after
// the player's own name was refused, or after Tab), the keys back with the
// game once it closes (Space, handed to the chat, attacks and leaves the
// tabs where they were); a public channel joined from its list and left by
// its key, and the channels the server opens and closes by hand-written
// messages. The world server's received requests are the evidence.
#include "ServedMainWindowTest.h"

#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/GameTab.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_open_chat.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QtTest>

class TstChannelsPlay : public ServedMainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(WorldFixture::LoadData());
        QVERIFY(EnterWorld());
    }
    void cleanupTestCase() { LeaveWorld(); }
    void init()
    {
        QVERIFY(DescribeAfresh());
        m_main->state->options.SetDefaultShortcuts();
        m_main->state->settings.openChannels.clear();
        m_main->state->SetAttackTarget(0, false, false);
        ChatModel::Instance().ResetChannels();
        Chat()->show();
        Chat()->SetInputEnabled(0);
        m_main->window->activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(m_main->window.get()));
        Requests();
    }
    void cleanup()
    {
        m_main->windows->ShowOpenChat(false, true);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void nameTypedAgainInTheFieldOpensThePrivateTalk_data();
    void nameTypedAgainInTheFieldOpensThePrivateTalk();
    void channelsJoinedAndLeftByThePlayerAndTheServer();
    void chatHandedTheKeysLeavesSpaceToTheGame_data();
    void chatHandedTheKeysLeavesSpaceToTheGame();

private:
    dlg_chat *Chat() const { return m_main->windows->chatWindow; }
    dlg_open_chat *OpenWindow() const { return m_main->windows->openChatWindow; }
    // Where the system sends a key: the focus widget, else the active window.
    static QWidget *Keyboard()
    {
        return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
    }
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(Keyboard(), key, modifiers);
        m_main->window->PollHeldKeys();
    }
    // Control+O, as the player opens the channel list; false when it did not
    // come up with the keyboard.
    bool OpenTheList()
    {
        m_clock.AdvanceMs(1000);
        Key(Qt::Key_O, Qt::ControlModifier);
        return OpenWindow() && QTest::qWaitFor([this] { return QApplication::activeWindow() == OpenWindow(); });
    }
    // Each tab as type|name, the current one marked with a star.
    QStringList Tabs() const
    {
        const auto *tabs = Chat()->findChild<QTabWidget *>(QStringLiteral("tabChat"));
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i) {
            const auto *tab = qobject_cast<const GameTab *>(tabs->widget(i));
            out << QStringLiteral("%1%2|%3").arg(i == tabs->currentIndex() ? "*" : "").arg(tab->type).arg(tab->name);
        }
        return out;
    }
    // The frame through the world server, read once the light it ends with
    // has come.
    bool FromServer(const QByteArray &messages)
    {
        m_mark = m_mark >= 250 ? 100 : m_mark + 1;
        m_scene.server.SendToWorld(TestServer::Frame(messages));
        m_scene.server.SendToWorld(TestServer::Frame(WorldScene::WorldLight(m_mark, 0)));
        return PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == m_mark; });
    }
    static QByteArray Channel(std::uint8_t opcode, std::uint8_t type, const QByteArray &name = QByteArray())
    {
        QByteArray m;
        TestServer::PutU8(m, opcode);
        TestServer::PutU8(m, type);
        if (type == ChatModel::kPrivateChannel)
            TestServer::PutString(m, name);
        return m;
    }
};

void TstChannelsPlay::nameTypedAgainInTheFieldOpensThePrivateTalk_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<bool>("clickFirst");
    QTest::addColumn<bool>("tabFirst");
    QTest::addColumn<bool>("byReturn");
    QTest::newRow("typed at once") << "" << false << false << false;
    QTest::newRow("the player's own name refused first") << "Alba" << true << false << false;
    QTest::newRow("Tab pressed in the field first") << "Al" << false << true << false;
    QTest::newRow("the own name refused, then Return") << "alba" << true << false << true;
}

// The name field keeps the keyboard: neither the open button, clicked on
// the player's own name (which opens nothing), nor Tab takes it away, so
// the name is corrected where it stands.
void TstChannelsPlay::nameTypedAgainInTheFieldOpensThePrivateTalk()
{
    QFETCH(QString, first);
    QFETCH(bool, clickFirst);
    QFETCH(bool, tabFirst);
    QFETCH(bool, byReturn);
    QVERIFY(OpenTheList());
    auto *name = OpenWindow()->findChild<QLineEdit *>(QStringLiteral("le_name"));
    auto *open = OpenWindow()->findChild<QPushButton *>(QStringLiteral("pb_open"));
    QTest::keyClicks(Keyboard(), first);
    if (clickFirst) {
        QTest::mouseClick(open, Qt::LeftButton);
        QVERIFY(OpenWindow());
    }
    if (tabFirst)
        Key(Qt::Key_Tab);
    for (int i = 0; i < first.size(); ++i)
        Key(Qt::Key_Backspace);
    QTest::keyClicks(Keyboard(), QStringLiteral(" mira "));
    const QString typed = name->text();
    if (byReturn)
        Key(Qt::Key_Return);
    else
        QTest::mouseClick(open, Qt::LeftButton);
    const QStringList sent = Requests();
    const bool closed = !OpenWindow();

    // The game has the keys again.
    QTRY_VERIFY(QApplication::activeWindow());
    m_clock.AdvanceMs(1000);
    QTest::keyPress(Keyboard(), Qt::Key_W);
    m_main->window->PollHeldKeys();
    QTest::keyRelease(Keyboard(), Qt::Key_W);
    const QStringList walked = Requests();

    QCOMPARE(typed, QStringLiteral(" mira "));
    QVERIFY(closed);
    QCOMPARE(Tabs(), (QStringList{"0|", "2|", "*8|Mira"}));
    QVERIFY2(sent.isEmpty(), qPrintable(sent.join(QLatin1Char(' '))));
    QCOMPARE(walked, QStringList{"200101"});
}

void TstChannelsPlay::channelsJoinedAndLeftByThePlayerAndTheServer()
{
    // The fourth row, the trade channel, clicked and opened: joined.
    QVERIFY(OpenTheList());
    auto *list = OpenWindow()->findChild<QTableWidget *>(QStringLiteral("tbw_channels"));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(3, 0)).center());
    QTest::mouseClick(OpenWindow()->findChild<QPushButton *>(QStringLiteral("pb_open")), Qt::LeftButton);
    const QStringList joined = Requests();
    const QStringList afterJoin = Tabs();
    // Control+V on it leaves it.
    QTRY_VERIFY(QApplication::activeWindow());
    Key(Qt::Key_V, Qt::ControlModifier);
    const QStringList left = Requests();
    const QStringList afterLeave = Tabs();

    // The server opens the events channel (twice) and a talk with Zed Quo;
    // the client joins the channel once.
    QVERIFY(FromServer(Channel(0x52, 5) + Channel(0x52, 8, "Zed Quo") + Channel(0x52, 5)));
    const QStringList opened = Requests();
    const QStringList afterOpen = Tabs();
    // A close naming the talk in other letters, and one of the default
    // channel, change nothing.
    QVERIFY(FromServer(Channel(0x53, 8, "zed quo") + Channel(0x53, 0)));
    const QStringList ignored = Requests();
    const QStringList afterIgnored = Tabs();
    // Closed by its exact name, and the events channel: left once.
    QVERIFY(FromServer(Channel(0x53, 8, "Zed Quo") + Channel(0x53, 5)));
    const QStringList closed = Requests();

    QCOMPARE(joined, QStringList{"5203"});
    QCOMPARE(afterJoin, (QStringList{"0|", "2|", "*3|"}));
    QCOMPARE(left, QStringList{"5303"});
    QCOMPARE(afterLeave, (QStringList{"0|", "*2|"}));
    QCOMPARE(opened, QStringList{"5205"});
    QCOMPARE(afterOpen, (QStringList{"0|", "2|", "5|", "*8|Zed Quo"}));
    QVERIFY2(ignored.isEmpty(), qPrintable(ignored.join(QLatin1Char(' '))));
    QCOMPARE(afterIgnored, afterOpen);
    QCOMPARE(closed, QStringList{"5305"});
    QCOMPARE(Tabs(), (QStringList{"0|", "*2|"}));
}

void TstChannelsPlay::chatHandedTheKeysLeavesSpaceToTheGame_data()
{
    QTest::addColumn<QString>("closing");
    QTest::newRow("its cross") << "pb_close";
    QTest::newRow("Escape") << "Escape";
    QTest::newRow("a channel opened") << "pb_open";
}

// The channel window hands the keys to the chat panel, whose tabs overflow
// their strip: Space attacks the monster, and the strip neither scrolls nor
// keeps the keyboard.
void TstChannelsPlay::chatHandedTheKeysLeavesSpaceToTheGame()
{
    QFETCH(QString, closing);
    for (const std::uint8_t type : {1, 3, 5, 7})
        ChatModel::Instance().OpenChannel(type, QString());
    Chat()->SelectChannel(0, QString());
    const QTabBar *strip = Chat()->findChild<QTabWidget *>(QStringLiteral("tabChat"))->tabBar();
    QVERIFY(strip->tabRect(strip->count() - 1).right() > strip->width());
    Requests();
    QVERIFY(OpenTheList());
    if (closing == QLatin1String("Escape"))
        Key(Qt::Key_Escape);
    else
        QTest::mouseClick(OpenWindow()->findChild<QPushButton *>(closing), Qt::LeftButton);
    QVERIFY(!OpenWindow());
    QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(Chat()));
    // The second row, the private talk, opened nothing: no name was typed.
    const QStringList tabs = Tabs();

    m_clock.AdvanceMs(1000);
    Key(Qt::Key_Space);
    const QStringList attacked = Requests();

    QVERIFY2(attacked.contains(QStringLiteral("9201000040")), qPrintable(attacked.join(QLatin1Char(' '))));
    QCOMPARE(strip->tabRect(0).x(), 0);
    QCOMPARE(Tabs(), tabs);
    QCOMPARE(Tabs().first(), QStringLiteral("*0|"));
    QVERIFY(!Chat()->isAncestorOf(QApplication::focusWidget()));
}

QTEST_MAIN(TstChannelsPlay)
#include "tst_channelsplay.moc"
