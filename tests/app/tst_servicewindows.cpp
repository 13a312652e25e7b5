// The smith's service windows against the local test server, through the
// client's own start-up and main loop: a right press on Brann starts the
// talk, a click on an answer opens its window, which must open over the
// middle of the game like the other service windows do, not in a corner of
// the screen. Screenshots are saved in the test's output folder.
#include "ClientScene.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "ui/dialogs/equipment/dlg_gems.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/StrokeLabel.h"

#include <QtTest>

using namespace SceneActions;

namespace {

const Position kArrival(100, 100, 7);
constexpr int kSetGems = 4;  // the smith's fourth answer

StrokeLabel *Answer(QWidget *talk, int number)
{
    for (StrokeLabel *answer : talk->findChildren<StrokeLabel *>(QStringLiteral("answer")))
        if (answer->index == number)
            return answer;
    return nullptr;
}

} // namespace

class tst_ServiceWindows : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void gemWindowOpensOverTheGame();

private:
    ClientScene m_scene{QStringLiteral("services_failed")};
};

void tst_ServiceWindows::initTestCase()
{
    TestServer::Script script = ClientScene::SampleScript();
    script.sceneCentre = kArrival;
    script.smithScene = SampleWorld::Smith();
    QVERIFY(m_scene.Start(script));
}

void tst_ServiceWindows::cleanupTestCase() { m_scene.Stop(); }

void tst_ServiceWindows::gemWindowOpensOverTheGame()
{
    MainWindow *window = m_scene.client.GetMainWindow();
    QVERIFY(window);
    WindowManager &w = window->Windows();
    ClientScript &script = m_scene.script;
    script.AddLogin();
    script.Add({"world entered with the smith",
                [&] {
                    return g_inGame && window->isVisible() && window->GetGameState() &&
                           window->GetGameState()->FindCreature(SmithScene::kSmithId);
                },
                [&] {
                    // Brann stands two cells west and three north.
                    QTest::mousePress(window->GetGameArea(), Qt::RightButton, Qt::NoModifier,
                                      CellBeside(window, -2, -3));
                }});
    script.Add({"the smith's talk", [&] { return Shown(w.npcTalkWindow) && Answer(w.npcTalkWindow, kSetGems); },
                [&] { QTest::mouseClick(Answer(w.npcTalkWindow, kSetGems), Qt::LeftButton); }});
    script.Add({"the gem window", [&] { return Shown(w.gemsWindow); }, [] {}});
    script.Add({"gem window painted", [&] { return script.StepElapsedMs() > 300; },
                [&] { Crop(w.gemsWindow, "services_gems"); }});
    const QString failure = script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));

    const QPoint middle = window->mapToGlobal(window->rect().center());
    const QRect gems(w.gemsWindow->mapToGlobal(QPoint(0, 0)), w.gemsWindow->size());
    QVERIFY2((gems.center() - middle).manhattanLength() <= 2,
             qPrintable(QStringLiteral("gem window at %1,%2").arg(gems.x()).arg(gems.y())));
}

QTEST_MAIN(tst_ServiceWindows)
#include "tst_servicewindows.moc"
