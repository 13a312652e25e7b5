// The lifecycle target: one whole session of the client per input, from
// start-up to the client taken down, with the server's side played by the
// input.
#include "FuzzEntries.h"

#include "FuzzProcess.h"

#include "app/ClientDuties.h"
#include "app/ClientStartup.h"
#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "core/MainLoop.h"
#include "core/OptionsFile.h"
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "net/GameConnection.h"
#include "render/GLGameWidget.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/main/MainWindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <algorithm>

namespace FuzzEntries {
namespace {

constexpr std::uint32_t kWorldId = 1;
constexpr std::uint8_t kKeyExchange = 0x07;
constexpr std::int32_t kWorldEntered = 3;
constexpr std::int32_t kInQueue = 2;

// The client's own main-loop duties; the pump takes what the server side
// fed on this thread. No presence backend is started.
class Duties : public ClientDuties
{
public:
    using ClientDuties::ClientDuties;
    void RunPresence(qint64) override {}
};

// Each run starts as a first start: no options, settings or hotkeys file.
void ForgetPlayerFiles()
{
    for (const QString &path : {OptionsFile::OptionsPath(), OptionsFile::SettingsPath(), HotkeySets::FilePath()})
        QFile::remove(path);
}

// The choices the login window leaves before a world is entered: the
// account, the local world and one character on it.
void ChooseCharacter()
{
    PlayerSession &session = PlayerSession::Instance();
    session.localPlayer.reset();
    session.account = QStringLiteral("account");
    session.SetPassword(QStringLiteral("secret"));
    auto world = std::make_shared<ServerInfo>();
    world->id = kWorldId;
    world->name = QStringLiteral("Local");
    world->host = QStringLiteral("127.0.0.1");
    world->port = FuzzProcess::ServerPort();
    session.worlds = {world};
    session.selectedWorldId = kWorldId;
    auto character = std::make_shared<PlayerInfo>();
    character->id = 1;
    character->name = QStringLiteral("Alba");
    session.characters = {character};
    session.selectedCharacter = character->name;
    session.worldEntryValue = 0;
    session.worldEntryValue2 = 0;
}

// The next record of the input as one frame; false when none is left.
bool NextFrame(const std::uint8_t *&data, std::size_t &size, QByteArray &frame)
{
    if (size < 4)
        return false;
    std::uint32_t n = std::uint32_t(data[0]) | std::uint32_t(data[1]) << 8 | std::uint32_t(data[2]) << 16
                      | std::uint32_t(data[3]) << 24;
    data += 4;
    size -= 4;
    n = std::min<std::uint32_t>({n, std::uint32_t(std::min<std::size_t>(size, TcpClient::kMaxFrame)),
                                 TcpClient::kMaxFrame - BinaryData::kHeaderSize});
    frame = FuzzProcess::Frame(QByteArray(reinterpret_cast<const char *>(data), int(n)));
    data += n;
    size -= n;
    return true;
}

// The frame the player sees now, when the main window shows it.
void Paint(MainWindow &window)
{
    if (GLGameWidget *view = window.GetGameView(); view && window.isVisible())
        view->repaint();
}

} // namespace

int Lifecycle(const std::uint8_t *data, std::size_t size)
{
    // The game view draws with OpenGL, which the offscreen platform lacks.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return 0;
    // The lifecycle makes its own main window; the other targets' goes.
    delete MainWindow::Instance();
    ForgetPlayerFiles();
    ClientStartup startup(false);
    if (!startup.Start()) {
        startup.Shutdown();
        return 0;
    }
    MainWindow *window = startup.GetMainWindow();
    GameConnection &connection = GameConnection::Instance();
    ChooseCharacter();

    // The login window's step into the world: the hello on a new
    // connection, then the server's key exchange, which the client answers.
    if (connection.EnterWorld()) {
        const std::shared_ptr<TcpClient> client = connection.GetClient();
        FuzzProcess::ServerFeed feed(FuzzProcess::AcceptServerSide(), client);
        QByteArray keys(1, char(kKeyExchange));
        keys.append(QByteArray(32, '\x5a'));
        if (feed.SendFrame(FuzzProcess::Frame(keys)))
            connection.ProcessIncoming(true);

        Duties duties(window);
        MainLoop loop(duties);
        loop.Begin();
        QByteArray frame;
        PlayerSession &session = PlayerSession::Instance();
        while (connection.GetClient() == client && NextFrame(data, size, frame)) {
            if (!feed.SendFrame(frame))
                break;
            if (!g_inGame) {
                // The login window's wait: one message a pass until the
                // world is entered; a refusal or the queue ends the visit.
                while (client->GetQueuedFrames() > 0 && connection.GetClient() == client)
                    connection.ProcessIncoming(true);
                if (connection.GetErrorCode() != 0 || session.worldEntryValue == kInQueue)
                    break;
                if (session.worldEntryValue == kWorldEntered && g_loginWindow)
                    g_loginWindow->EnterGame();
            }
            loop.RunPass();
            Paint(*window);
        }
        // What the server's last frames left for later (going offline after
        // a logout) happens before the end.
        loop.RunPass();
    }

    // The player leaves: offline, the creatures cleared as the next entry
    // clears them, the client taken down.
    window->GoOffline();
    connection.Disconnect();
    if (GameState *state = window->GetGameState())
        state->ClearWorld();
    startup.Shutdown();
    PlayerSession::Instance().localPlayer.reset();
    return 0;
}

} // namespace FuzzEntries
