#pragma once
// The whole client against the local test server, for a script to play: the
// sample data set written into a fresh working folder, the server started
// with the test's script and the sample world's characters, the client
// started and sent to the server's login port. One per test program, started
// in initTestCase and stopped in cleanupTestCase. Beside it, what the scenes
// do with the windows: drags as the system reports them (SystemDrag),
// pictures of a window cut from the screen, the item types in a container,
// where the player stands.

#include "ClientScript.h"
#include "MenuEntries.h"
#include "SampleWorld.h"
#include "SystemDrag.h"
#include "TestServer.h"

#include "app/ClientStartup.h"
#include "base/Position.h"
#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Container.h"
#include "data/Item.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QWidget>
#include <QWindow>
#include <QtTest>
#include <memory>

// What the scenes do with the windows.
namespace SceneActions {

using SystemDrag::Drag;

// Saves the part of a screenshot a window covers beside the test program.
inline void Crop(const QImage &shot, const QWidget *window, const char *name)
{
    shot.copy(QRect(window->mapToGlobal(QPoint(0, 0)), window->size()))
        .save(ClientScript::OutputPath(QLatin1String(name)));
}
inline void Crop(const QWidget *window, const char *name) { Crop(ClientScript::Screen(), window, name); }

// The middle of the view cell dx, dy from the player's, in the game area.
inline QPoint CellBeside(const MainWindow *window, int dx, int dy)
{
    const int t = window->GetTileSize();
    const QPoint cell(MainWindow::kViewColumns / 2 + dx, MainWindow::kViewRows / 2 + dy);
    return QPoint(cell.x() * t + t / 2, cell.y() * t + t / 2);
}

// Shown and exposed on the display.
inline bool Shown(const QWidget *w)
{
    return w && w->isVisible() && w->windowHandle() && w->windowHandle()->isExposed();
}

// The type of the item in a container's slot; 0 when there is none.
inline quint32 TypeAt(const std::shared_ptr<Container> &c, quint8 slot)
{
    const std::shared_ptr<Item> item = c ? c->GetItem(slot) : nullptr;
    return item ? item->GetTypeId() : 0;
}

// The player on p, and there with no step under way.
inline bool StandsOn(const Position &p)
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    return player && player->GetPosition() == p;
}
inline bool ArrivedAt(const Position &p) { return StandsOn(p) && !PlayerSession::Instance().walking; }

// The view drawn around the player at rest: the last step's animation over
// and the view moved onto the player's cell, so that a cell of the view is
// the map's cell that far from the player. The animation runs on frames,
// which a busy machine may hold back well after the server's step came.
inline bool ViewAtRest(const MainWindow *window)
{
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    return player && !window->IsStepAnimating() && window->GetViewCentre() == player->GetPosition();
}

// The target of synthesized keys in the game: whatever holds the focus, as
// long as its window is shown. Hiding a window lets go of the focus only
// once the X server says so, later on a busy machine; a key typed meanwhile
// reaches the window shown, not the login window just hidden.
inline QWidget *KeyTarget(QWidget *window)
{
    QWidget *focus = QApplication::focusWidget();
    return focus && focus->window()->isVisible() ? focus : window;
}

} // namespace SceneActions

class ClientScene
{
public:
    // failureShot names the screen a failed script saves.
    explicit ClientScene(const QString &failureShot) : script(client, failureShot) {}

    // A script whose scene is made of the sample world's types.
    static TestServer::Script SampleScript()
    {
        TestServer::Script script;
        script.sceneTypes = SampleWorld::Types();
        return script;
    }

    // False when the folder, the data set, the server or the client could
    // not be made; the server offers worlds, or its one world when empty.
    bool Start(const TestServer::Script &serverScript, const QVector<TestServer::World> &worlds = {})
    {
        if (!dir.isValid())
            return false;
        m_previousDir = QDir::currentPath();
        QDir::setCurrent(dir.path());
        if (!SampleData::Write(dir.filePath(QStringLiteral("gamedata"))))
            return false;
        if (!(worlds.isEmpty() ? server.Start(0) : server.Start(0, worlds)))
            return false;
        server.SetScript(serverScript);
        server.SetCharacters(SampleWorld::Characters());
        if (!client.Start())
            return false;
        GameConnection::Instance().SetLoginPort(server.LoginPort());
        return true;
    }

    void Stop()
    {
        client.Shutdown();
        server.Stop();
        QDir::setCurrent(m_previousDir);
    }

    // After the login: waits for the world and the worn equipment, shows the
    // equipment window at (x, y) of the main window and opens the worn bag
    // from it with a right press.
    void AddOpenBag(int x, int y)
    {
        script.Add({"world entered with the equipment",
                    [this] {
                        MainWindow *window = client.GetMainWindow();
                        return g_inGame && window->isVisible() && window->GetGameState() &&
                               window->GetGameState()->equipment[12];
                    },
                    [this, x, y] {
                        MainWindow *window = client.GetMainWindow();
                        window->Windows().ShowInventory(true);
                        window->Windows().inventoryWindow->move(window->mapToGlobal(QPoint(x, y)));
                    }});
        script.Add({"equipment shown", [this] { return SceneActions::Shown(Inventory()); },
                    [this] { QTest::mousePress(Inventory()->GetSlot(12), Qt::RightButton); }});
    }

    // One press of an arrow key, held until the step is asked for (a window
    // holding the keyboard would stop it), then the server's answer moves
    // the player to `to`.
    void AddStep(const char *name, int key, const Position &to)
    {
        script.Add({name, [] { return true; },
                    [this, key] { QTest::keyPress(SceneActions::KeyTarget(client.GetMainWindow()), Qt::Key(key)); }});
        script.Add({name, [to] { return PlayerSession::Instance().walking || SceneActions::StandsOn(to); },
                    [this, key] { QTest::keyRelease(SceneActions::KeyTarget(client.GetMainWindow()), Qt::Key(key)); }});
        script.Add({name, [to] { return SceneActions::ArrivedAt(to); }, [] {}});
    }

    QTemporaryDir dir;
    ClientStartup client;
    TestServer server;
    ClientScript script;

private:
    dlg_inventory *Inventory() { return client.GetMainWindow()->Windows().inventoryWindow; }

    QString m_previousDir;
};
