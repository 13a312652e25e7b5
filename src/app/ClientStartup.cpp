#include "app/ClientStartup.h"

#include "app/ClientDuties.h"
#include "base/Clock.h"
#include "bestiary/BestiaryDatabase.h"
#include "core/ClientGlobals.h"
#include "core/CustomStyle.h"
#include "core/GameState.h"
#include "core/MainLoop.h"
#include "core/OptionsFile.h"
#include "core/RichPresence.h"
#include "core/WorkingFolders.h"
#include "data/ConditionTypeTable.h"
#include "data/DataFiles.h"
#include "data/ImageArchive.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "data/SpriteStore.h"
#include "minimap/MinimapManager.h"
#include "net/CrashReport.h"
#include "net/GameConnection.h"
#include "net/GameMainLoop.h"
#include "net/TcpClient.h"
#include "platform/EndRequests.h"
#include "platform/NativeWindowing.h"
#include "ui/dialogs/login/dlg_login.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QMessageBox>
#include <QScreen>
#include <QSurfaceFormat>
#include <QtDebug>
#include <cstdlib>

namespace {

bool IsHeadless() { return QGuiApplication::platformName() == QLatin1String("offscreen"); }

// Centres a top-level window on the given screen rectangle.
void Centre(QWidget *window, const QRect &screen)
{
    window->move((screen.width() - window->width()) / 2 + screen.x(),
                 (screen.height() - window->height()) / 2 + screen.y());
}

// The display gone, no window can close any more: the settings are saved as
// a crash saves them, and the explored map as at shutdown.
void SaveWhenDisplayGoes()
{
    SaveSettingsOnce();
    MinimapManager::Instance().StopWorker();
}

} // namespace

ClientStartup::ClientStartup(bool processServices) : m_processServices(processServices) {}

ClientStartup::~ClientStartup() = default;

void ClientStartup::PrepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_DisableHighDpiScaling, true);
    if (!OptionsFile::PreReadFontSize())
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
}

QString ClientStartup::WindowTitle(int major, int minor)
{
    return QStringLiteral("Korvalithe - Umbrathorn [v%1.%2]").arg(major).arg(minor, 2, 10, QLatin1Char('0'));
}

void ClientStartup::ShowStartupError(const QString &text)
{
    qWarning().noquote() << "Error:" << text;
    if (!IsHeadless() && qobject_cast<QApplication *>(QCoreApplication::instance()))
        QMessageBox::critical(nullptr, QStringLiteral("Error"), text, QMessageBox::Ok);
}

void ClientStartup::CheckWorkingFolders()
{
    // Said once here rather than failing silently at every save; each
    // folder for what it keeps, so the player looks at the right one.
    WorkingFolders::Ensure();
    const auto sayUnless = [](const QString &folder, const char *lost) {
        const QFileInfo info(folder);
        if (!info.isDir() || !info.isWritable())
            qWarning().noquote() << "The folder" << QDir::current().absoluteFilePath(folder)
                                 << "cannot be created or written;" << lost << "will not be saved.";
    };
    sayUnless(QStringLiteral("data"), "settings, hotkeys and marks");
    sayUnless(QStringLiteral("minimap"), "the explored map");
}

bool ClientStartup::LoadGameData()
{
    ImageArchive::Instance().Open();
    struct Required
    {
        bool (*load)();
        const char *file;
    };
    const Required required[] = {
        {[] { return ItemTypeDatabase::Instance().Load(); }, "korvalithe.dat"},
        {[] { return ConditionTypeTable::Instance().Load(); }, "korvalithe.cod"},
        {[] { return SpriteStore::Instance().Open(); }, "korvalithe.spr"},
        {[] { return SpellTable::Instance().Load(); }, "korvalithe.spe"},
        {[] { return BestiaryDatabase::Instance().Load(); }, "korvalithe.mob"},
    };
    for (const Required &r : required) {
        if (!r.load()) {
            ShowStartupError(QStringLiteral("Nao foi possivel carregar o arquivo %1").arg(QLatin1String(r.file)));
            return false;
        }
    }
    return true;
}

bool ClientStartup::Start()
{
    // The readers' own boxes follow the same rule as start-up's.
    DataFiles::SetErrorReporter([](const QString &text) { ShowStartupError(text); });
    if (m_processServices)
        EndRequests::Install([this] { EndOnRequest(); });
    NativeWindowing::InstallFontSubstitutes();
    CheckWorkingFolders();

    m_state = new GameState();
    if (m_processServices && !LoadGameData()) {
        delete m_state;
        m_state = nullptr;
        DataFiles::SetErrorReporter({});
        return false;
    }
    DataFiles::SetErrorReporter({});
    m_state->LoadMessages(0, true);
    m_state->options.Read(*m_state);

    g_customStyle = new CustomStyle();
    QApplication::setStyle(g_customStyle);

    QSurfaceFormat format = QSurfaceFormat::defaultFormat();
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    format.setSamples(4);
    format.setVersion(3, 3);
    format.setSwapInterval(m_state->settings.vsync ? 1 : 0);
    format.setProfile(QSurfaceFormat::CoreProfile);
    QSurfaceFormat::setDefaultFormat(format);

    QFont font(QStringLiteral("Microsoft Sans Serif"), 8, 75);
    QApplication::setFont(font);

    m_state->hotkeys.Load();

    m_mainWindow = new MainWindow(nullptr, m_state);
    m_mainWindow->Windows().CreateGameWindows();
    m_mainWindow->Windows().ApplyBattleFilters();

    if (m_processServices) {
        InstallCrashHandler();
        RichPresence::Instance().Start(m_state->settings.presenceAppId, m_state->settings.presenceImageKey,
                                       Clock::NowMs() / 1000);
    }

    const QString title = WindowTitle();
    m_state->SetCursorMode(1);
    std::srand(unsigned(Clock::NowMs() / 1000));

    if (!InitWinsock()) {
        ShowStartupError(QStringLiteral("Falha em iniciar o sistema de comunicacao : Socket"));
        return false;
    }
    g_inGame = false;
    QFontDatabase::addApplicationFont(QStringLiteral(":/OpenSans"));

    g_messageBox = new dlg_messagebox();
    MainWindow *window = m_mainWindow;
    dlg_messagebox::SetWindowTracker([window](QWidget *w, quint8 id, bool show, bool releases, bool allows) {
        if (MainWindow::Instance() == window)
            window->Windows().TrackWindow(w, WindowId(id), show, releases, allows);
    });
    g_loginWindow = new dlg_login();

    if (m_state->settings.monitorDefault && !QGuiApplication::screens().isEmpty()) {
        const QRect screen = QGuiApplication::screens().first()->geometry();
        Centre(m_mainWindow, screen);
        Centre(g_loginWindow, screen);
    }

    // Maximised is only a wish to the window manager: on a bare X server a
    // window would keep its design size (the login window's cut on a small
    // screen), and the windows placed by screen position on entering would
    // cover the main window's bottom row. Both take the screen's free area
    // first, as a maximised window has.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        m_mainWindow->setGeometry(screen->availableGeometry());
        g_loginWindow->setGeometry(screen->availableGeometry());
        g_loginWindow->setWindowState(Qt::WindowMaximized);
    }
    m_mainWindow->setWindowState(Qt::WindowMaximized);
    m_mainWindow->CreateGameWidget();
    m_mainWindow->setWindowTitle(title);
    g_loginWindow->setWindowTitle(title);

    qApp->installEventFilter(m_mainWindow);
    m_nativeFilter = std::make_unique<AbstractNativeEventFilterHelper>();
    qApp->installNativeEventFilter(m_nativeFilter.get());
    NativeWindowing::KeepBorderInFullScreen(m_mainWindow->windowHandle());

    g_loginWindow->show();
    g_loginWindow->FocusFirstField();

    if (m_processServices) {
        m_network = std::make_unique<GameMainLoop>();
        MinimapManager::Instance().StartWorker();
        m_network->Start();
    }
    m_started = true;
    return true;
}

void ClientStartup::Run()
{
    if (!m_started || !m_mainWindow)
        return;
    ClientDuties duties(m_mainWindow);
    MainLoop loop(duties);
    EndRequests::WatchExit(&SaveWhenDisplayGoes);
    loop.Run();
    EndRequests::StopWatchingExit();
}

// The system asks the client to end: as when the player closes its window,
// once the boxes and menus waiting for an answer are gone (their own loops
// would keep the main loop from ending).
void ClientStartup::EndOnRequest()
{
    const auto closeAll = [](QWidget *(*active)()) {
        for (QWidget *last = nullptr, *open = active(); open && open != last; last = open, open = active())
            open->close();
    };
    closeAll(&QApplication::activePopupWidget);
    closeAll(&QApplication::activeModalWidget);
    if (!m_mainWindow)
        return;
    if (m_mainWindow->isVisible())
        m_mainWindow->close();
    else
        m_mainWindow->SetRunning(false);
}

void ClientStartup::Shutdown()
{
    EndRequests::Uninstall();
    SaveOnCrash.store(false);
    // A game state still held is saved exactly once, through its destructor.
    if (m_mainWindow && m_mainWindow->GetGameState())
        m_mainWindow->ReleaseGameState();
    if (m_network)
        m_network->Stop();
    MinimapManager::Instance().StopWorker();

    dlg_messagebox::SetWindowTracker({});
    delete g_messageBox;
    g_messageBox = nullptr;
    delete g_loginWindow;
    g_loginWindow = nullptr;
    if (m_nativeFilter) {
        qApp->removeNativeEventFilter(m_nativeFilter.get());
        m_nativeFilter.reset();
    }
    if (m_mainWindow)
        qApp->removeEventFilter(m_mainWindow);
    delete m_mainWindow;
    m_mainWindow = nullptr;
    m_state = nullptr;
    m_network.reset();
    m_started = false;
}
