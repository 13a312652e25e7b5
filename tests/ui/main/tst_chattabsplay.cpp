// The chat window's tabs as the server fills them, through the main window
// against the local test server: lines of every kind written by hand
// arriving on tabs out of sight, the unread marks and tabs clicked, an
// ignored speaker set by the ignore window's clicks, and the reader's
// place in a full channel and when another tab closes. The world server's
// received requests and what each tab shows are the evidence.
#include "ServedMainWindowTest.h"

#include "fixtures/TextFileWriter.h"

#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/GameChannel.h"
#include "ui/dialogs/social/GameTab.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_chat_ignore.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextEdit>
#include <QTemporaryDir>
#include <QtTest>
#include <initializer_list>
#include <utility>

class TstChatTabsPlay : public ServedMainWindowTest
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(WorldFixture::LoadData());
        QVERIFY(EnterWorld());
        const QString textFile = m_texts.path() + QStringLiteral("/korvalithe.msg");
        TextFileWriter texts;
        for (const auto &[id, caption] : std::initializer_list<std::pair<quint32, const char *>>{
                 {120, "Default"}, {109, "World"}, {123, "Trade"}, {124, "Loot"}, {125, "Events"}, {127, "Guild"},
                 {kFoundText, "%s found %s."}, {373, "nothing"}})
            texts.Add(id, QString::fromLatin1(caption), QString(), QString(), QString());
        QVERIFY(texts.WriteTo(textFile));
        QVERIFY(m_main->state->Texts().Load(textFile, 0));
    }
    void cleanupTestCase() { LeaveWorld(); }
    void cleanup()
    {
        m_main->windows->ShowChatIgnore(false, false);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void init()
    {
        QVERIFY(DescribeAfresh());
        m_main->state->options.SetDefaultShortcuts();
        m_main->state->settings.openChannels.clear();
        m_main->state->settings.autoOpenPrivate = false;
        m_main->state->settings.timestamps = false;
        m_main->state->settings.ignoreActive = false;
        m_main->state->settings.ignorePrivate = false;
        m_main->state->settings.ignoreList.clear();
        m_main->state->tileMessages.clear();
        ChatModel::Instance().ResetChannels();
        Chat()->show();
        Chat()->SetInputEnabled(0);
        Requests();
    }

    void linesOfEveryKindMarkTheirTabsOutOfSight();
    void speechOfANameIgnoredThroughTheWindowReachesNoTab();
    void aReaderScrolledUpKeepsTheLinesInAFullChannel();
    void aTabClosedBeforeTheOneReadLeavesTheReadersPlace_data();
    void aTabClosedBeforeTheOneReadLeavesTheReadersPlace();

private:
    static constexpr quint32 kFoundText = 950;
    QTemporaryDir m_texts;

    dlg_chat *Chat() const { return m_main->windows->chatWindow; }
    QTabWidget *TabWidget() const { return Chat()->findChild<QTabWidget *>(QStringLiteral("tabChat")); }
    QTextEdit *View() const { return Chat()->findChild<QTextEdit *>(QStringLiteral("te_chat")); }
    // Each tab as type|name, the current one marked with a star and an
    // unread one with an exclamation mark.
    QStringList Tabs() const
    {
        const QTabWidget *tabs = TabWidget();
        QStringList out;
        for (int i = 0; i < tabs->count(); ++i) {
            const auto *tab = qobject_cast<const GameTab *>(tabs->widget(i));
            const bool unread = tabs->tabBar()->tabTextColor(i) == QColor(195, 46, 46);
            out << QStringLiteral("%1%2%3|%4")
                       .arg(i == tabs->currentIndex() ? "*" : "")
                       .arg(unread ? "!" : "")
                       .arg(tab->type)
                       .arg(tab->name);
        }
        return out;
    }
    // The line at the top of the view.
    QString TopLine() const { return View()->cursorForPosition(QPoint(2, 2)).block().text(); }
    void ClickTab(int index)
    {
        QTabBar *bar = TabWidget()->tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }
    bool FromServer(const QByteArray &messages)
    {
        m_mark = m_mark >= 250 ? 100 : m_mark + 1;
        m_scene.server.SendToWorld(TestServer::Frame(messages));
        m_scene.server.SendToWorld(TestServer::Frame(WorldScene::WorldLight(m_mark, 0)));
        return PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == m_mark; });
    }
    static QByteArray Speech(std::uint8_t type, std::uint8_t colour, const QByteArray &text, const QByteArray &sender,
                             std::uint16_t level)
    {
        QByteArray m;
        TestServer::PutU8(m, 0x54);
        TestServer::PutU8(m, type);
        TestServer::PutU8(m, colour);
        TestServer::PutString(m, text);
        TestServer::PutString(m, sender);
        TestServer::PutU16(m, level);
        if (type == 0) {
            TestServer::PutU16(m, 501);
            TestServer::PutU16(m, 402);
            TestServer::PutU8(m, 7);
        }
        return m;
    }
    static QByteArray ChannelLine(std::uint8_t type, std::uint8_t colour, const QByteArray &text)
    {
        QByteArray m;
        TestServer::PutU8(m, 0x51);
        TestServer::PutU8(m, type);
        TestServer::PutU8(m, colour);
        TestServer::PutString(m, text);
        return m;
    }
    // A localized line of the found text with two arguments.
    static QByteArray Found(std::uint8_t type, const QByteArray &sender, const QByteArray &who, const QByteArray &what)
    {
        QByteArray m;
        TestServer::PutU8(m, 0x59);
        TestServer::PutU8(m, type);
        TestServer::PutString(m, sender);
        TestServer::PutU8(m, 9);
        TestServer::PutU32(m, kFoundText);
        TestServer::PutU8(m, 2);
        TestServer::PutString(m, who);
        TestServer::PutString(m, what);
        return m;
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

// Each kind of line the server sends, for channels whose tabs are out of
// sight: every tab but the one read turns red and the view stays; a click
// on each shows its line and takes the mark away.
void TstChatTabsPlay::linesOfEveryKindMarkTheirTabsOutOfSight()
{
    QVERIFY(FromServer(Channel(0x52, 3) + Channel(0x52, 4) + Channel(0x52, 5) + Channel(0x52, 7)
                       + Channel(0x52, 8, "Mira Sol")));
    ClickTab(0);
    QByteArray loot;
    TestServer::PutU8(loot, 0x8a);
    TestServer::PutString(loot, "Rat");
    TestServer::PutU8(loot, 0);
    QVERIFY(FromServer(ChannelLine(3, 5, "trade offer") + Speech(5, 6, "event soon", "Bo Rin", 33)
                       + Found(7, "Ana Lu", "Ana", "a key") + loot + Speech(8, 1, "psst", "mira sol", 12)
                       + Speech(8, 2, "hello", "Zed Quo", 14)));
    // The stranger's private line, with no tab of its own, is read at once.
    QTRY_COMPARE(View()->toPlainText(), QStringLiteral("Zed Quo [14] : hello"));
    const QStringList marked = Tabs();

    QStringList shown;
    for (const int tab : {2, 3, 4, 5, 6, 1}) {
        ClickTab(tab);
        shown << View()->toPlainText();
    }

    QCOMPARE(marked, (QStringList{"*0|Default", "2|World", "!3|Trade", "!4|Loot", "!5|Events", "!7|Guild",
                                  "!8|Mira Sol"}));
    QCOMPARE(shown, (QStringList{"trade offer", "Rat: nothing", "Bo Rin [33] : event soon", "Ana found a key.",
                                 "mira sol [12] : psst", ""}));
    QCOMPARE(Tabs(), (QStringList{"0|Default", "*2|World", "3|Trade", "4|Loot", "5|Events", "7|Guild",
                                  "8|Mira Sol"}));
    QCOMPARE(Requests(), (QStringList{"5203", "5204", "5205", "5207"}));
}

// A name typed into the ignore window, switched on and applied by clicks:
// that character's speech, private or public and in other letters, reaches
// no tab (not even one of its own) while the line the server composes for
// it, and another speaker, still come through.
void TstChatTabsPlay::speechOfANameIgnoredThroughTheWindowReachesNoTab()
{
    m_main->state->settings.autoOpenPrivate = true;
    QVERIFY(FromServer(Channel(0x52, 5)));
    ClickTab(0);
    QTest::mouseClick(Chat()->findChild<QPushButton *>(QStringLiteral("pb_ignore")), Qt::LeftButton);
    dlg_chat_ignore *ignore = m_main->windows->chatIgnoreWindow;
    QVERIFY(ignore && ignore->isVisible());
    // On its box: the switch's caption is not among this world's texts.
    auto *active = ignore->findChild<QCheckBox *>(QStringLiteral("cbx_active"));
    QTest::mouseClick(active, Qt::LeftButton, {}, QPoint(6, active->height() / 2));
    QTest::keyClicks(ignore->findChild<QLineEdit *>(QStringLiteral("le_char_name")), QStringLiteral(" Zed QUO "));
    QTest::mouseClick(ignore->findChild<QPushButton *>(QStringLiteral("pb_add")), Qt::LeftButton);
    QTest::mouseClick(ignore->findChild<QPushButton *>(QStringLiteral("pb_apply")), Qt::LeftButton);
    QVERIFY(!m_main->windows->chatIgnoreWindow || !m_main->windows->chatIgnoreWindow->isVisible());

    QVERIFY(FromServer(Speech(8, 1, "psst", "Zed Quo", 14) + Speech(0, 5, "hi all", "zed quo", 14)
                       + Speech(5, 6, "event", "ZED QUO", 14) + Found(5, "Zed Quo", "Zed", "a coin")
                       + Speech(0, 7, "hello", "Bo Rin", 33)));
    QTRY_COMPARE(View()->toPlainText(), QStringLiteral("Bo Rin [33] : hello"));
    const QStringList tabs = Tabs();
    ClickTab(2);

    QCOMPARE(m_main->state->settings.ignoreList, QStringList{"zed quo"});
    QCOMPARE(tabs, (QStringList{"*0|Default", "2|World", "!5|Events"}));
    QCOMPARE(View()->toPlainText(), QStringLiteral("Zed found a coin."));
    // Nor over the map.
    QStringList overTheMap;
    for (const auto &text : m_main->state->tileMessages)
        overTheMap << text->sender.toLower();
    QVERIFY(overTheMap.contains(QStringLiteral("bo rin")));
    QVERIFY(!overTheMap.contains(QStringLiteral("zed quo")));
}

// A full channel drops its oldest line for each new one; a reader who
// scrolled up keeps the lines being read where they are, also then.
void TstChatTabsPlay::aReaderScrolledUpKeepsTheLinesInAFullChannel()
{
    QByteArray full;
    for (int i = 0; i < GameChannel::kMaxLines; ++i)
        full += ChannelLine(0, std::uint8_t(1 + i % 12), "line " + QByteArray::number(i));
    QVERIFY(FromServer(full));
    QScrollBar *bar = View()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    // Paged up by clicks on the scroll bar above its handle.
    for (int i = 0; i < 100 && bar->value() >= bar->maximum() / 2; ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 3));
    QVERIFY(bar->value() < bar->maximum() / 2);
    const QString reading = TopLine();
    const int appends = Chat()->GetDrawCounts().appends;

    QVERIFY(FromServer(ChannelLine(0, 5, "new one") + Speech(0, 6, "new two", "Bo Rin", 33)
                       + Speech(8, 7, "new three", "Zed Quo", 44)));
    QTRY_COMPARE(Chat()->GetDrawCounts().appends, appends + 1);
    const QString afterLines = TopLine();
    const QStringList last = View()->toPlainText().split(QLatin1Char('\n')).mid(GameChannel::kMaxLines - 3);

    QCOMPARE(afterLines, reading);
    QCOMPARE(last, (QStringList{"new one", "Bo Rin [33] : new two", "Zed Quo [44] : new three"}));
    QCOMPARE(View()->document()->blockCount(), GameChannel::kMaxLines);
    QVERIFY(bar->value() < bar->maximum());
}

void TstChatTabsPlay::aTabClosedBeforeTheOneReadLeavesTheReadersPlace_data()
{
    QTest::addColumn<QByteArray>("closing");
    QTest::newRow("a public channel") << Channel(0x53, 5);
    QTest::newRow("another private talk") << Channel(0x53, 8, "Kai");
}

// The server closes a channel whose tab stands before the one the player
// reads: the tab read moves along the row, and its view stays where the
// player scrolled it.
void TstChatTabsPlay::aTabClosedBeforeTheOneReadLeavesTheReadersPlace()
{
    QFETCH(QByteArray, closing);
    QVERIFY(FromServer(Channel(0x52, 5) + Channel(0x52, 8, "Kai") + Channel(0x52, 8, "Mira Sol")));
    QByteArray talk;
    for (int i = 0; i < 60; ++i)
        talk += Speech(8, 1, "line " + QByteArray::number(i), "Mira Sol", 12);
    QVERIFY(FromServer(talk));
    QScrollBar *bar = View()->verticalScrollBar();
    QTRY_VERIFY(bar->maximum() > 0 && bar->value() == bar->maximum());
    for (int i = 0; i < 3; ++i)
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 3));
    const int place = bar->value();
    const QString reading = TopLine();
    QVERIFY(place < bar->maximum());

    QVERIFY(FromServer(closing));
    const QStringList tabs = Tabs();

    QCOMPARE(tabs.last(), QStringLiteral("*8|Mira Sol"));
    QCOMPARE(tabs.size(), 4);
    QCOMPARE(TopLine(), reading);
    QCOMPARE(bar->value(), place);
}

QTEST_MAIN(TstChatTabsPlay)
#include "tst_chattabsplay.moc"
