// The chat as a player meets it: the client's own start-up on the sample
// data set, into the local test server's world, whose chat scene talks.
// A private talk is opened, shows the player's line and is answered, the
// loot channel is chosen while the other channels keep talking, and a
// screenshot of the chat panel is saved in the test's output folder
// (chat_scene.png) for a person to look at: several tabs, unread ones red,
// coloured loot lines and a line whose markup shows as typed.
#include "ClientScene.h"

#include "core/ChatMessage.h"
#include "core/ClientGlobals.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/GameChannel.h"
#include "ui/dialogs/social/GameTab.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QWindow>
#include <QtTest>
#include <functional>
#include <vector>

namespace {

dlg_chat *Chat()
{
    MainWindow *main = MainWindow::Instance();
    return main ? main->Windows().chatWindow : nullptr;
}

// Lines of the open channel whose text holds part.
int Count(uint8_t type, const QString &name, const char *part)
{
    const auto channel = ChatModel::Instance().FindChannel(type, name);
    int n = 0;
    if (channel)
        for (const auto &line : channel->Lines())
            n += line->text.contains(QLatin1String(part)) ? 1 : 0;
    return n;
}

bool Near(QRgb a, const QColor &b, int tolerance)
{
    return qAbs(qRed(a) - b.red()) <= tolerance && qAbs(qGreen(a) - b.green()) <= tolerance
           && qAbs(qBlue(a) - b.blue()) <= tolerance;
}

int PixelsNear(const QImage &image, const QColor &colour, int tolerance = 12)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += Near(image.pixel(x, y), colour, tolerance) ? 1 : 0;
    return n;
}

} // namespace

class tst_ChatScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void talksInTabsAndShowsLootAndMarkup();

private:
    ClientScene m_scene{QStringLiteral("chat_scene_failed")};
    ClientScript &m_script = m_scene.script;
    QImage m_shot;
};

void tst_ChatScene::initTestCase()
{
    TestServer::Script script = ClientScene::SampleScript();
    script.chatScene = SampleWorld::Chat(120);
    QVERIFY(m_scene.Start(script));
}

void tst_ChatScene::cleanupTestCase() { m_scene.Stop(); }

void tst_ChatScene::talksInTabsAndShowsLootAndMarkup()
{
    QVERIFY(g_loginWindow);
    const QString loot = QStringLiteral("Saque");
    m_script.AddLogin();
    // Entering reopens the default and the world channels; the server opens
    // the loot channel and starts talking.
    m_script.Add({"chat shown with its channels",
                       [] {
                           return g_inGame && Chat() && Chat()->isVisible()
                                  && ChatModel::Instance().FindChannel(ChatModel::kLootChannel, QString())
                                  && Count(0, QString(), "Hello, Knight!") > 0;
                       },
                       [] {
                           // As the context menu's private talk does.
                           ChatModel::Instance().OpenChannel(ChatModel::kPrivateChannel, QStringLiteral("Mira"));
                           Chat()->SetInputEnabled(1);
                           Chat()->findChild<QLineEdit *>(QStringLiteral("le_text"))
                               ->setText(QStringLiteral("Hello Mira, any <b>news</b>?"));
                           Chat()->SendInputLine();
                           Chat()->SetInputEnabled(0);
                       }});
    // The player's own line comes back into the talk's tab, then Mira's.
    m_script.Add({"the private talk answered",
                       [] {
                           return Count(8, QStringLiteral("Mira"), "Knight [") > 0
                                  && Count(8, QStringLiteral("Mira"), "You said") > 0;
                       },
                       [] { Chat()->SelectChannel(ChatModel::kLootChannel, QString()); }});
    // While the loot channel is read, the default one talks on.
    m_script.Add({"loot, markup and unread tabs",
                       [] {
                           const QTabBar *tabs = Chat()->findChild<QTabWidget *>(QStringLiteral("tabChat"))->tabBar();
                           return Count(4, QString(), "Rat: ") >= 2 && Count(4, QString(), "not red") >= 2
                                  && Count(4, QString(), "Mira encontrou tocha.") > 0
                                  && tabs->tabTextColor(0) == QColor(195, 46, 46);
                       },
                       [] {}});
    m_script.Add({"chat drawn", [this] { return m_script.StepElapsedMs() > 400; },
                       [this] {
                           dlg_chat *chat = Chat();
                           const QRect area(chat->mapToGlobal(QPoint(0, 0)), chat->size());
                           m_shot = ClientScript::Screen().copy(area.adjusted(-8, -8, 8, 8));
                           m_shot.save(ClientScript::OutputPath(QStringLiteral("chat_scene")));
                       }});

    const QString failure = m_script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!m_shot.isNull());
    // The loot line's class colours, drawn from the client's own rich text.
    QVERIFY2(PixelsNear(m_shot, QColor(250, 190, 0)) > 10, "no legendary loot colour in chat_scene.png");
    QVERIFY2(PixelsNear(m_shot, QColor(50, 100, 255)) > 10, "no rare loot colour in chat_scene.png");
    // The markup line in its own colour, with its markup as typed.
    QVERIFY2(PixelsNear(m_shot, QColor(250, 40, 40)) > 10, "no plain red line in chat_scene.png");
    QCOMPARE(Chat()->CurrentTab()->name, loot);
}

QTEST_MAIN(tst_ChatScene)
#include "tst_chatscene.moc"
