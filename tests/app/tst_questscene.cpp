// The missions board, the reading window and the picture viewer against the
// local test server's quest scene, through the client's own start-up and
// main loop: the task scroll in the bag opens the board, a new list is
// bought through the shared question and a mission accepted; the book shows
// its first page, is written in and shows what was written when opened
// again; the painting shows the sample picture, and dragged onto the map
// (it is locked in place) asks first. Screenshots of each window
// are saved in the test's output folder, to be looked at by eye.
#include "ClientScene.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "ui/dialogs/character/dlg_quest_table.h"
#include "ui/dialogs/character/dlg_read.h"
#include "ui/dialogs/character/dlg_show_image.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

using namespace SampleData;
using namespace SceneActions;

namespace {

// The server script takes this cell as the scene's centre, and the drop target later in the test
// is counted from the player's own cell, not from here.
const Position kArrival(100, 100, 7);
// Cell indexes in the bag. The same number picks the item through TypeAt and the cell to press or
// drag in the bag's window, so the scene's layout must keep to them.
constexpr quint8 kScrollSlot = 5, kBookSlot = 6, kPaintingSlot = 7;

// Finds a descendant by object name and type, and returns null when there is none. The callers use
// the result at once, so a renamed widget in one of the dialogs would crash a step instead of
// failing it.
template <typename T> T *Child(QWidget *w, const char *name) { return w->findChild<T *>(QLatin1String(name)); }

} // namespace

// One scene serves the whole run: initTestCase starts it, the test queues its steps on the scene's
// script, and cleanupTestCase stops it.
class tst_QuestScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void boardBookAndPictureAgainstTheServer();

private:
    ClientScene m_scene{QStringLiteral("quest_failed")};
};

void tst_QuestScene::initTestCase()
{
    TestServer::Script script = ClientScene::SampleScript();
    script.sceneCentre = kArrival;
    script.itemTypes = SampleWorld::Items();
    script.questScene = SampleWorld::Quest();
    // The script is filled in before Start gets it. When this check fails, Qt Test does not run
    // the test function.
    QVERIFY(m_scene.Start(script));
}

void tst_QuestScene::cleanupTestCase() { m_scene.Stop(); }

// Nothing happens while the steps are added: each has a name, a condition to wait for and an
// action, and Run at the end works through them. The lambdas refer to locals of this function,
// which is sound because Run is called before it returns.
void tst_QuestScene::boardBookAndPictureAgainstTheServer()
{
    MainWindow *window = m_scene.client.GetMainWindow();
    QVERIFY(window && g_loginWindow);
    WindowManager &w = window->Windows();
    // Looked up anew at each call, as the steps begin before login, when there may be no game
    // state yet; the bag lookup then gives null.
    auto state = [window] { return window->GetGameState(); };
    auto bag = [state] { return state() ? state()->GetContainer(1) : nullptr; };
    auto place = [window](QWidget *shown, int x, int y) { shown->move(window->mapToGlobal(QPoint(x, y))); };
    // A right press on a bag cell uses its item.
    auto use = [&w](quint8 slot) { QTest::mousePress(w.containerWindows[1]->GetCells()[slot], Qt::RightButton); };
    // Reads the manager's pointer each time, since the board appears and goes away during the test
    // and a stored copy would go stale.
    auto board = [&w] { return w.questTableWindow; };
    // Gives -1 with no board or a list too short for the row, so a condition comparing it with a
    // real state keeps waiting.
    auto missionState = [&board](int row) {
        return board() && row < board()->Missions().size() ? int(board()->Missions()[row].state) : -1;
    };
    auto text = [](QWidget *in, const char *name) { return Child<QLabel>(in, name)->text(); };
    // The ids of the list shown first, kept to recognise the list that replaces it.
    QList<quint32> firstIds;
    const QString written = QStringLiteral("Day two: the road is open again.");

    ClientScript &script = m_scene.script;
    script.AddLogin();
    m_scene.AddOpenBag(40, 60);
    script.Add({"the bag holds the scroll, the book and the painting",
                [&] {
                    return Shown(w.containerWindows[1]) && TypeAt(bag(), kScrollSlot) == MissionScroll &&
                           TypeAt(bag(), kBookSlot) == Book && TypeAt(bag(), kPaintingSlot) == Painting;
                },
                [&] {
                    place(w.containerWindows[1], 40, 330);
                    use(kScrollSlot);
                }});
    script.Add({"the board with three missions, highest level first",
                [&] { return Shown(board()) && board()->Missions().size() == 3 && board()->Missions()[0].level == 15; },
                [&] {
                    place(board(), 260, 60);
                    for (const QuestMission &m : board()->Missions())
                        firstIds << m.id;
                    // The description's "%1" places hold the mission's value.
                    QVERIFY(board()->Missions()[0].description.endsWith(QLatin1String("2 nights in a row (2).")));
                }});
    // The window counts as shown before its contents need be drawn, so the picture is taken 300 ms
    // into a step of its own, and before the click brings up the question.
    script.Add({"board painted", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    Crop(board(), "quest_board");
                    QTest::mouseClick(Child<QPushButton>(board(), "pb_reroll"), Qt::LeftButton);
                }});
    script.Add({"the price asked first", [&] { return Shown(g_messageBox); },
                [&] { QTest::mouseClick(Child<QPushButton>(g_messageBox, "pb_yes"), Qt::LeftButton); }});
    // Three missions were there before the purchase too, so the count alone proves nothing. The
    // top mission's id must be none of the old ones, or the accept click could land on the old
    // list.
    script.Add({"a new list on the open board",
                [&] {
                    return board() && board()->Missions().size() == 3 && !firstIds.contains(board()->Missions()[0].id);
                },
                [&] { QTest::mouseClick(Child<QPushButton>(board(), "pb_accept"), Qt::LeftButton); }});
    // missionState is tested first: it is -1 without a board, which keeps the label and button
    // lookups from running on null.
    script.Add({"the first mission accepted, one accept left, no new list while it runs",
                [&] {
                    return missionState(0) == 1 && text(board(), "lbl_info_2").endsWith(QLatin1String(": 1")) &&
                           !Child<QPushButton>(board(), "pb_reroll")->isEnabled();
                },
                [&] {
                    QTest::mouseClick(Child<QPushButton>(board(), "pb_close"), Qt::LeftButton);
                    use(kBookSlot);
                }});
    // The board must be gone as well, which shows that its close button worked.
    script.Add({"the book's first page",
                [&] {
                    return !board() && Shown(w.readWindow) &&
                           Child<QTextEdit>(w.readWindow, "textEdit")->toPlainText() == QLatin1String(QuestScene::kFirstText);
                },
                [&] {
                    place(w.readWindow, 260, 60);
                    QCOMPARE(text(w.readWindow, "lbl_write_name"), QLatin1String(QuestScene::kFirstAuthor));
                    QVERIFY(w.readWindow->IsWritable());
                }});
    script.Add({"book painted", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    Crop(w.readWindow, "quest_book");
                    // Replaces the whole page, which is why the reopened book can be compared with
                    // the written text exactly.
                    Child<QTextEdit>(w.readWindow, "textEdit")->setPlainText(written);
                    QTest::mouseClick(Child<QPushButton>(w.readWindow, "pb_save"), Qt::LeftButton);
                }});
    // Waits for the window to go and for the server to have the 0xa2 message; reopening earlier
    // could show the old text.
    script.Add({"the book saved and closed", [&] { return !w.readWindow && m_scene.server.HasReceived('W', 0xa2); },
                [&] { use(kBookSlot); }});
    script.Add({"the book keeps what was written, signed by the writer",
                [&] {
                    return Shown(w.readWindow) && Child<QTextEdit>(w.readWindow, "textEdit")->toPlainText() == written;
                },
                [&] {
                    QCOMPARE(text(w.readWindow, "lbl_write_name"), QStringLiteral("Knight"));
                    // The date depends on the run, so it only has to be there.
                    QVERIFY(!text(w.readWindow, "lbl_write_date").isEmpty());
                    QTest::mouseClick(Child<QPushButton>(w.readWindow, "pb_close"), Qt::LeftButton);
                    use(kPaintingSlot);
                }});
    script.Add({"the painting's picture", [&] { return Shown(w.showImageWindow); },
                [&] { place(w.showImageWindow, 260, 60); }});
    script.Add({"picture painted", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    Crop(w.showImageWindow, "quest_picture");
                    // The painting is locked in place: dropping it on the tile
                    // south of the player asks first.
                    Drag(w.containerWindows[1]->GetCells()[kPaintingSlot],
                         window->GetGameArea()->mapToGlobal(CellBeside(window, 0, 1)));
                }});
    script.Add({"the locked move asked first", [&] { return Shown(g_messageBox); },
                [&] { QTest::mouseClick(Child<QPushButton>(g_messageBox, "pb_no"), Qt::LeftButton); }});
    // The box is shared and outlives its question, so it is tested for being hidden, not for being
    // null.
    script.Add({"answered no, the painting stays", [&] { return !g_messageBox->isVisible(); },
                [&] { QCOMPARE(TypeAt(bag(), kPaintingSlot), quint32(Painting)); }});

    const QString failure = script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    // Beyond what the windows showed, the server must have received each of these messages; a
    // failure prints the missing one in hex.
    for (const quint8 opcode : {0x96, 0xb3, 0xb8, 0xa2})
        QVERIFY2(m_scene.server.HasReceived('W', opcode), qPrintable(QString::number(opcode, 16)));
}

QTEST_MAIN(tst_QuestScene)
#include "tst_questscene.moc"
