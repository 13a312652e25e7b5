// Being thrown out of the world, through the real client and its own main
// loop against the local test server: what the server said last before it
// ended the session is still read, and the player is back on the character
// page.
#include "ClientScene.h"

#include "base/Clock.h"
#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "net/TcpClient.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QThread>
#include <QtTest>
#include <atomic>
#include <chrono>

namespace {

// The real clocks; while hurried, every reading of the steady clock is
// 3 ms after the one before, so the main loop's pump finds its 2 ms spent
// after each frame it hands on.
class HurriedClock : public ClockSource
{
public:
    qint64 SystemMs() const override { return QDateTime::currentMSecsSinceEpoch() + m_offsetUs.load() / 1000; }
    qint64 SteadyUs() const override
    {
        if (m_hurried.load())
            m_offsetUs += 3000;
        const auto now = std::chrono::steady_clock::now().time_since_epoch();
        return std::chrono::duration_cast<std::chrono::microseconds>(now).count() + m_offsetUs.load();
    }
    void SetHurried(bool on) { m_hurried = on; }

private:
    mutable std::atomic<qint64> m_offsetUs{0};
    std::atomic<bool> m_hurried{false};
};

// Polls ready for up to 5 s; true once it holds.
bool Within5s(const std::function<bool()> &ready)
{
    QElapsedTimer timer;
    timer.start();
    while (!ready()) {
        if (timer.elapsed() > 5000)
            return false;
        QThread::msleep(1);
    }
    return true;
}

std::uint32_t QueuedFrames()
{
    const std::shared_ptr<TcpClient> client = GameConnection::Instance().GetClient();
    return client ? client->GetQueuedFrames() : 0;
}

} // namespace

class tst_ThrownOut : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void cleanup();
    void noticeQueuedBeforeTheServerEndsIsShown();
    void keysLeadBackIntoTheWorld_data();
    void keysLeadBackIntoTheWorld();

private:
    MainWindow *Window() const { return m_scene.client.GetMainWindow(); }
    QString Run()
    {
        Window()->SetRunning(true);
        return m_script.Run(60000);
    }

    HurriedClock m_clock;
    ClientScene m_scene{QStringLiteral("thrownout_failed")};
    ClientScript &m_script = m_scene.script;
};

void tst_ThrownOut::initTestCase()
{
    Clock::SetSource(&m_clock);
    QVERIFY(m_scene.Start(ClientScene::SampleScript()));
}

void tst_ThrownOut::cleanupTestCase()
{
    m_scene.Stop();
    Clock::SetSource(nullptr);
}

void tst_ThrownOut::cleanup() { m_clock.SetHurried(false); }

void tst_ThrownOut::noticeQueuedBeforeTheServerEndsIsShown()
{
    // Five frames of nothing, then the server's box (OK alone, focused,
    // title 189, text 3431, no arguments); then the server resets the
    // connection. Everything is in the client's queue before it sees the
    // reset, and the pump hands on one frame a pass.
    QByteArray burst;
    for (int i = 0; i < 5; ++i) {
        QByteArray nothing;
        TestServer::PutU8(nothing, 0xf0);
        burst += TestServer::Frame(nothing);
    }
    QByteArray notice;
    TestServer::PutU8(notice, 0x05);
    for (quint32 v : {1u, 1u, 189u, 3431u, 0u})
        TestServer::PutU32(notice, v);
    burst += TestServer::Frame(notice);

    bool queued = false, closed = false, shown = false;
    QString title, text;
    m_script.AddLogin();
    m_script.Add({"in the world", [this] { return g_inGame && SceneActions::ViewAtRest(Window()); },
                  [&] {
                      const std::uint32_t before = QueuedFrames();
                      m_scene.server.SendToWorld(burst);
                      queued = Within5s([before] { return QueuedFrames() >= before + 6; });
                      m_scene.server.DropWorld();
                      closed = Within5s([] { return !GameConnection::Instance().GetClient()->IsOpen(); });
                      m_clock.SetHurried(true);
                  }});
    m_script.Add({"the character page", [] { return !g_inGame && g_loginWindow->isVisible(); },
                  [&] {
                      m_clock.SetHurried(false);
                      shown = g_messageBox->isVisible();
                      title = g_messageBox->findChild<QLabel *>(QStringLiteral("lbl_title"))->text();
                      text = g_messageBox->findChild<QLabel *>(QStringLiteral("lbl_message"))->text();
                  }});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(queued);
    QVERIFY(closed);
    QVERIFY(!Window()->isVisible());
    QCOMPARE(g_loginWindow->CurrentPage(), 1);
    QVERIFY(shown);
    const GameState *state = Window()->GetGameState();
    QVERIFY(!state->GetText(3431).isEmpty());
    QCOMPARE(title, state->GetText(189));
    QCOMPARE(text, state->GetText(3431));
}

void tst_ThrownOut::keysLeadBackIntoTheWorld_data()
{
    QTest::addColumn<bool>("notice");
    QTest::newRow("reset alone") << false;
    QTest::newRow("reset after the server's notice") << true;
}

void tst_ThrownOut::keysLeadBackIntoTheWorld()
{
    QFETCH(bool, notice);
    QByteArray box;
    TestServer::PutU8(box, 0x05);
    for (quint32 v : {1u, 1u, 189u, 3431u, 0u})
        TestServer::PutU32(box, v);

    // Into the world, from wherever the test before left the client.
    if (!g_inGame && g_loginWindow->CurrentPage() == 0) {
        m_script.AddLogin();
    } else if (!g_inGame) {
        m_script.Add({"the character page", [] { return true; },
                      [] {
                          if (g_messageBox->isVisible())
                              QTest::mouseClick(g_messageBox->findChild<QPushButton *>(QStringLiteral("pb_ok")),
                                                Qt::LeftButton);
                          QTest::mouseClick(g_loginWindow->findChild<QPushButton *>(QStringLiteral("pb_play_game")),
                                            Qt::LeftButton);
                      }});
    }
    int entries = 0;
    m_script.Add({"in the world", [this] { return g_inGame && SceneActions::ViewAtRest(Window()); },
                  [&] {
                      // The box in the client's queue before the reset.
                      const std::uint32_t before = QueuedFrames();
                      if (notice) {
                          m_scene.server.SendToWorld(TestServer::Frame(box));
                          QVERIFY(Within5s([before] { return QueuedFrames() > before; }));
                      }
                      m_scene.server.ClearReceived();
                      m_scene.server.DropWorld();
                  }});
    // Return where the keys go: on the server's box, its OK; then on the
    // character page, the play step.
    if (notice)
        m_script.Add({"the server's box has the keys",
                      [] { return !g_inGame && QApplication::activeWindow() == g_messageBox; },
                      [] { QTest::keyClick(SceneActions::KeyTarget(g_messageBox), Qt::Key_Return); }});
    m_script.Add({"the character page has the keys",
                  [] {
                      return !g_inGame && !g_messageBox->isVisible() && QApplication::activeWindow() == g_loginWindow;
                  },
                  [] { QTest::keyClick(SceneActions::KeyTarget(g_loginWindow), Qt::Key_Return); }});
    m_script.Add({"in the world again", [] { return g_inGame; },
                  [&] {
                      for (const TestServer::Received &r : m_scene.server.GetReceived())
                          entries += r.server == 'W' && r.opcode == 0x06;
                  }});
    const QString failure = Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QCOMPARE(entries, 1);
    QVERIFY(Window()->isVisible());
    QVERIFY(!g_loginWindow->isVisible());
}

QTEST_MAIN(tst_ThrownOut)
#include "tst_thrownout.moc"
