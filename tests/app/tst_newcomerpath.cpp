// The newcomer's first minutes, as the README describes them: the client's
// own start-up on the sample data set against the local test server playing
// its whole world, the README's account typed into the login window, a world
// (listing the account's two characters) and a character chosen, the world
// entered with nothing opened but the windows the client lays out itself,
// a ping of a few milliseconds, the arrow keys walking at once and a click
// on the map walking the whole way, the door cell east leading into another
// map area and back into the arrival's, which comes back whole with its
// people and things, through the real main loop. Input is
// synthesized; screenshots of the login window, the world list, the
// character page and the world are saved in the test's output folder.
#include "BattleScene.h"
#include "ClientScene.h"
#include "MinimapScene.h"

#include "core/ClientGlobals.h"
#include "core/PlayerSession.h"
#include "data/ImageArchive.h"
#include "net/GameConnection.h"
#include "render/GLGameWidget.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/dialogs/login/dlg_servers.h"
#include "ui/main/MainWindow.h"
#include "ui/widgets/gBtnChar.h"
#include "ui/widgets/gLineEdit.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QElapsedTimer>
#include <QWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QKeyEvent>
#include <QtTest>
#include <memory>
#include <functional>
#include <vector>

namespace {

const Position kArrival(100, 100, 7);

// The pixel a background image puts at imagePoint when the login window
// paints it centred in its client area.
QPoint BackgroundPointOnScreen(const QWidget *window, const QImage &background, const QPoint &imagePoint)
{
    const QPoint topLeft(window->width() / 2 - background.width() / 2, window->height() / 2 - background.height() / 2);
    return window->mapToGlobal(topLeft + imagePoint);
}

bool Near(QRgb a, QRgb b)
{
    return qAbs(qRed(a) - qRed(b)) <= 8 && qAbs(qGreen(a) - qGreen(b)) <= 8 && qAbs(qBlue(a) - qBlue(b)) <= 8;
}

std::shared_ptr<Creature> Player() { return PlayerSession::Instance().GetLocalPlayer(); }

// The class names of the windows shown besides the main window, sorted.
QStringList ShownWindows(const MainWindow *window)
{
    QStringList names;
    for (const QWidget *w : QApplication::topLevelWidgets())
        if (w != window && w->isVisible())
            names << QString::fromLatin1(w->metaObject()->className());
    names.sort();
    return names;
}

// What lies and stands around the arrival on the cells that a window
// centred on it and one centred on the door cell both hold, one line a
// cell: its offset from the arrival and floor, the item types from the
// ground up, the creatures but the player. Cells of bare ground are left out.
QStringList AroundArrival()
{
    QStringList cells;
    const std::shared_ptr<Creature> player = Player();
    for (int z = kArrival.z - 1; z <= kArrival.z; ++z) {
        for (int dy = -7; dy <= 8; ++dy) {
            for (int dx = -11 + MinimapScene::kDoorEast; dx <= 12; ++dx) {
                const Position p(std::uint16_t(kArrival.x + dx), std::uint16_t(kArrival.y + dy), std::uint8_t(z));
                const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, false);
                if (!tile)
                    continue;
                QStringList items, creatures;
                for (int i = 0; i < tile->GetItemCount(); ++i)
                    items << QString::number(tile->GetItem(unsigned(i))->GetTypeId());
                for (const std::shared_ptr<Creature> &c : tile->GetCreatures())
                    if (c && !(player && c->GetId() == player->GetId()))
                        creatures << c->GetName();
                if (items.size() > 1 || !creatures.isEmpty())
                    cells << QStringLiteral("%1,%2,%3: %4 | %5")
                                 .arg(dx)
                                 .arg(dy)
                                 .arg(z)
                                 .arg(items.join(QLatin1Char(' ')), creatures.join(QLatin1Char(' ')));
            }
        }
    }
    return cells;
}

} // namespace

class tst_NewcomerPath : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void logsInChoosesACharacterAndWalksTheWorld();

private:
    ClientScene m_scene{QStringLiteral("newcomer_failed")};
    ClientScript &m_script = m_scene.script;
    QImage m_loginShot, m_charactersShot, m_worldShot;
    bool m_loginBackgroundShown = false;
    bool m_selectionBackgroundShown = false;
    QPoint m_grassPoint;
    QRect m_playerArea;
    QString m_worldCharacters;
    QStringList m_shownAfterEntering;
    quint32 m_ping = 0;
    int m_belowUpstairs = -1;  // things on the player's floor under the one upstairs
    QStringList m_arrivalEntered, m_arrivalBack;  // AroundArrival() on entering and back through the door
    int m_doorArea = 0;
    QString m_guildBack;
};

void tst_NewcomerPath::initTestCase()
{
    // The local test server as the README's command starts it.
    TestServer::World first, second;
    first.name = QStringLiteral("World 1");
    second.id = 2;
    second.name = QStringLiteral("World 2");
    TestServer::Script script = SampleWorld::Script();
    script.sceneCentre = kArrival;
    QVERIFY(m_scene.Start(script, {first, second}));
}

void tst_NewcomerPath::cleanupTestCase() { m_scene.Stop(); }

void tst_NewcomerPath::logsInChoosesACharacterAndWalksTheWorld()
{
    MainWindow *window = m_scene.client.GetMainWindow();
    QVERIFY(window && g_loginWindow);
    QCOMPARE(g_loginWindow->windowTitle(), QStringLiteral("Korvalithe - Umbrathorn [v1.49]"));
    const QImage *loginBackground = ImageArchive::Instance().GetImage(1);
    const QImage *selectionBackground = ImageArchive::Instance().GetImage(2);
    QVERIFY(loginBackground && selectionBackground);
    // The moon of both backgrounds: no widget covers it.
    const QPoint loginMoon(780, 108), selectionMoon(780, 90);

    const auto arrivedAt = SceneActions::ArrivedAt;
    const auto walk = [this](const char *name, int key, const Position &to) { m_scene.AddStep(name, key, to); };

    m_script.Add({"login window shown",
                       [this] {
                           return g_loginWindow->isVisible() && g_loginWindow->windowHandle() &&
                                  g_loginWindow->windowHandle()->isExposed() && m_script.StepElapsedMs() > 300;
                       },
                       [&] {
                           m_loginShot = ClientScript::Screen();
                           const QPoint at = BackgroundPointOnScreen(g_loginWindow, *loginBackground, loginMoon);
                           m_loginBackgroundShown =
                               Near(m_loginShot.pixel(at), loginBackground->pixel(loginMoon));
                           m_loginShot.save(ClientScript::OutputPath(QStringLiteral("newcomer_login")));
                           QTest::keyClicks(g_loginWindow->AccountField(), QStringLiteral("account"));
                           QTest::keyClicks(g_loginWindow->PasswordField(), QStringLiteral("secret"));
                           QTest::keyClick(g_loginWindow->PasswordField(), Qt::Key_Return);
                       }});
    m_script.Add({"world list shown",
                       [this] {
                           const dlg_servers *list = g_loginWindow->ServerList();
                           return list && list->isVisible() && list->windowHandle() &&
                                  list->windowHandle()->isExposed() && m_script.StepElapsedMs() > 300;
                       },
                       [this] {
                           ClientScript::Screen().save(ClientScript::OutputPath(QStringLiteral("newcomer_worlds")));
                           dlg_servers *list = g_loginWindow->ServerList();
                           m_worldCharacters = list->Table()->item(0, 3)->text();
                           list->Table()->selectRow(0);
                           QTest::mouseClick(list->findChild<QPushButton *>(QStringLiteral("pb_confirm")),
                                             Qt::LeftButton);
                       }});
    m_script.Add({"character page shown",
                       [] {
                           auto *first = g_loginWindow->findChild<gBtnChar *>(QStringLiteral("pb_char1"));
                           return !g_loginWindow->ServerList() && g_loginWindow->CurrentPage() == 1 && first &&
                                  first->text() == QLatin1String("Knight");
                       },
                       [] {}});
    // The carousel's figures are drawn by the main loop's animation passes.
    m_script.Add({"character page painted", [this] { return m_script.StepElapsedMs() > 400; },
                       [&] {
                           m_charactersShot = ClientScript::Screen();
                           const QPoint at =
                               BackgroundPointOnScreen(g_loginWindow, *selectionBackground, selectionMoon);
                           m_selectionBackgroundShown =
                               Near(m_charactersShot.pixel(at), selectionBackground->pixel(selectionMoon));
                           m_charactersShot.save(ClientScript::OutputPath(QStringLiteral("newcomer_characters")));
                           QTest::mouseClick(g_loginWindow->findChild<QPushButton *>(QStringLiteral("pb_play_game")),
                                             Qt::LeftButton);
                       }});
    m_script.Add({"world entered", [&] { return g_inGame && window->isVisible() && arrivedAt(kArrival); },
                       [] {}});
    // Long enough for what the server once opened by itself, and for a
    // second ping, which reports the round trip of the first.
    m_script.Add({"world settled", [this] { return m_script.StepElapsedMs() > 5000; },
                  [this, window] {
                      m_shownAfterEntering = ShownWindows(window);
                      m_ping = PlayerSession::Instance().GetPing();
                      // The one upstairs is drawn over its cell of the player's
                      // floor: a cell of bare ground, hiding nothing the tour names.
                      const auto upstairs = window->GetGameState()->FindCreature(BattleScene::Upstairs);
                      const Position below = upstairs ? upstairs->GetPosition() : Position();
                      const auto tile =
                          GameMap::Instance().GetTile(Position(below.x, below.y, kArrival.z), false);
                      m_belowUpstairs = tile ? int(tile->GetItemCount()) : -1;
                      m_arrivalEntered = AroundArrival();
                  }});
    const Position east(kArrival.x + 1, kArrival.y, kArrival.z);
    const Position eastAgain(kArrival.x + 2, kArrival.y, kArrival.z);
    const Position south(kArrival.x + 2, kArrival.y + 1, kArrival.z);
    walk("walked east", Qt::Key_Right, east);
    walk("walked east again", Qt::Key_Right, eastAgain);
    // Onto the door cell, into the other area; off it and onto it again,
    // back into the arrival's area, whose description brings its ground, and
    // the scenes their people and things after it.
    const Position door(kArrival.x + MinimapScene::kDoorEast, kArrival.y, kArrival.z);
    walk("walked onto the door", Qt::Key_Right, door);
    m_script.Add({"in the other area", [] { return true; },
                  [this] { m_doorArea = GameMap::Instance().GetAreaId(); }});
    walk("walked off the door", Qt::Key_Left, eastAgain);
    walk("walked onto the door again", Qt::Key_Right, door);
    // The one upstairs is the last the scenes place (without it, what came
    // is looked at after two seconds).
    m_script.Add({"back in the arrival's area",
                  [this, window] {
                      const auto upstairs = window->GetGameState()->FindCreature(BattleScene::Upstairs);
                      const auto tile = upstairs ? GameMap::Instance().GetTile(upstairs->GetPosition(), false) : nullptr;
                      const bool placed = tile && !tile->GetCreatures().empty();
                      return GameMap::Instance().GetAreaId() == 1 && (placed || m_script.StepElapsedMs() > 2000);
                  },
                  [this] {
                      m_arrivalBack = AroundArrival();
                      m_guildBack = Player()->GetGuildName();
                  }});
    walk("walked off the door again", Qt::Key_Left, eastAgain);
    walk("walked south", Qt::Key_Down, south);
    // A few frames after the last step, the world as it stands around the
    // player at rest.
    const auto settled = [this, window] { return m_script.StepElapsedMs() > 500 && SceneActions::ViewAtRest(window); };
    m_script.Add({"world drawn", settled, [&] {
                           m_worldShot = ClientScript::Screen();
                           m_worldShot.save(ClientScript::OutputPath(QStringLiteral("newcomer_world")));
                           // A tile of grass three cells west of the player, away from
                           // the torch and the rat.
                           m_grassPoint = window->GetGameView()->mapToGlobal(SceneActions::CellBeside(window, -3, 3));
                           // The player's cell, below its name and bars, and the half
                           // cell under it where a figure in mid-step may reach.
                           const int t = window->GetTileSize();
                           const QPoint centre(MainWindow::kViewColumns / 2, MainWindow::kViewRows / 2);
                           m_playerArea = QRect(window->GetGameView()->mapToGlobal(
                                                    QPoint(centre.x() * t, centre.y() * t + t / 4)),
                                                QSize(t, t + t / 4));
                       }});

    // A click two cells east: the server walks the whole route.
    const Position clicked(kArrival.x + 4, kArrival.y + 1, kArrival.z);
    m_script.Add({"clicked on the map", [] { return true; }, [window] {
                      QTest::mouseClick(window->GetGameArea(), Qt::LeftButton, Qt::NoModifier,
                                        SceneActions::CellBeside(window, 2, 0));
                  }});
    m_script.Add({"walked there", [arrivedAt, clicked] { return arrivedAt(clicked); }, [] {}});
    // A click on a cell of the view, the player standing in its centre once
    // the last step's animation is over.
    auto clickCell = [this, window](const char *name, int dx, int dy) {
        m_script.Add({name, [window] { return SceneActions::ViewAtRest(window); }, [window, dx, dy] {
                          QTest::mouseClick(window->GetGameArea(), Qt::LeftButton, Qt::NoModifier,
                                            SceneActions::CellBeside(window, dx, dy));
                      }});
    };
    // Back where the player came in, then three cells west and three north:
    // the route goes west first, round the rat two cells north, and the
    // server walks it in that order (the list comes last step first).
    clickCell("clicked the arrival", -4, -1);
    m_script.Add({"walked back", [arrivedAt] { return arrivedAt(kArrival); }, [] {}});
    const Position pastTheRat(kArrival.x - 3, kArrival.y - 3, kArrival.z);
    clickCell("clicked past the rat", -3, -3);
    // Where the player stood on the way, seen at every tick of the script.
    const auto passed = std::make_shared<std::vector<Position>>();
    m_script.Add({"walked past the rat",
                  [arrivedAt, pastTheRat, passed] {
                      const Position at = Player()->GetPosition();
                      if (passed->empty() || passed->back() != at)
                          passed->push_back(at);
                      return arrivedAt(pastTheRat);
                  },
                  [] {}});

    const QString failure = m_script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY2(m_loginBackgroundShown, "the login window does not show its background");
    QVERIFY2(m_selectionBackgroundShown, "the character page does not show its background");
    QCOMPARE(m_worldCharacters, QStringLiteral("2"));
    const QStringList laidOut{"dlg_battle_ogl", "dlg_chat", "dlg_inventory", "dlg_minimap"};
    QVERIFY2(m_shownAfterEntering == laidOut, qPrintable(m_shownAfterEntering.join(QLatin1Char(' '))));
    QVERIFY2(m_ping < 100, qPrintable(QStringLiteral("ping %1 ms").arg(m_ping)));
    QCOMPARE(m_belowUpstairs, 1);
    QCOMPARE(m_doorArea, int(MinimapScene::kDoorArea));
    // Back through the door the arrival is as it was on entering: its people
    // and things on their cells, the player again of its guild.
    QCOMPARE(m_arrivalBack, m_arrivalEntered);
    using namespace SampleData;
    for (const QString &cell : {QStringLiteral("1,-1,7: %1 | Tomas").arg(Grass),
                                QStringLiteral("-1,-1,7: %1 | Kael").arg(Grass),
                                QStringLiteral("-2,1,7: %1 | Mira").arg(Grass),
                                QStringLiteral("0,-2,7: %1 | Rat").arg(Grass),
                                QStringLiteral("1,0,7: %1 %2 | ").arg(Grass).arg(Torch),
                                QStringLiteral("-1,0,7: %1 %2 | ").arg(Grass).arg(Corpse),
                                QStringLiteral("-4,0,7: %1 %2 | ").arg(Grass).arg(DepotChest)})
        QVERIFY2(m_arrivalBack.contains(cell), qPrintable(cell + QStringLiteral(" missing from: ") +
                                                          m_arrivalBack.join(QStringLiteral("; "))));
    QCOMPARE(m_guildBack, QString::fromLatin1(BattleScene::kGuild));
    QCOMPARE(Player()->GetPosition(), pastTheRat);
    // West first, round the rat; the start may have gone by the first tick.
    if (!passed->empty() && passed->front() == kArrival)
        passed->erase(passed->begin());
    const std::vector<Position> westFirst{Position(kArrival.x - 1, kArrival.y, kArrival.z),
                                          Position(kArrival.x - 2, kArrival.y, kArrival.z),
                                          Position(kArrival.x - 3, kArrival.y, kArrival.z),
                                          Position(kArrival.x - 3, kArrival.y - 1, kArrival.z),
                                          Position(kArrival.x - 3, kArrival.y - 2, kArrival.z),
                                          pastTheRat};
    QCOMPARE(*passed, westFirst);
    QCOMPARE(Player()->GetName(), QStringLiteral("Knight"));
    const QRgb grass = m_worldShot.pixel(m_grassPoint);
    QVERIFY2(qGreen(grass) > qRed(grass) + 40 && qGreen(grass) > qBlue(grass) + 40,
             qPrintable(QStringLiteral("no grass at %1,%2 of newcomer_world.png: #%3")
                            .arg(m_grassPoint.x())
                            .arg(m_grassPoint.y())
                            .arg(grass, 6, 16, QLatin1Char('0'))));
    // The figure is drawn whatever frame of its step or stance is due.
    int figurePixels = 0;
    for (int y = m_playerArea.top(); y <= m_playerArea.bottom(); ++y) {
        for (int x = m_playerArea.left(); x <= m_playerArea.right(); ++x) {
            const QRgb c = m_worldShot.pixel(x, y);
            if (!(qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 40))
                ++figurePixels;
        }
    }
    QVERIFY2(figurePixels >= 100,
             qPrintable(QStringLiteral("no figure of the player at %1,%2 %3x%4 of newcomer_world.png: %5 pixels")
                            .arg(m_playerArea.x())
                            .arg(m_playerArea.y())
                            .arg(m_playerArea.width())
                            .arg(m_playerArea.height())
                            .arg(figurePixels)));
}

QTEST_MAIN(tst_NewcomerPath)
#include "tst_newcomerpath.moc"
