#pragma once
// The client's start-up, main loop and shutdown, in their fixed order.
// PrepareApplication runs before the application object exists; Start
// builds every process-wide object, loads and checks the game data (the
// first required file that fails shows its own "Error" box and nothing else
// is made), creates the main and login windows and starts the network
// thread; Run drives the main loop until the main window closes (or the
// system asks the program to end, which closes it); Shutdown
// saves once, joins the threads and deletes the windows in order. Main
// thread only.

#include <QString>
#include <memory>

class GameMainLoop;
class GameState;
class MainWindow;
class AbstractNativeEventFilterHelper;

class ClientStartup
{
public:
    static constexpr int kVersionMajor = 1;
    static constexpr int kVersionMinor = 49;

    // Without the process services, Start makes the client's state and
    // windows alone: it keeps the game data the caller loaded and installs
    // no crash handler, presence, network thread or minimap worker, so the
    // caller drives the connection itself (the fuzz lifecycle does).
    explicit ClientStartup(bool processServices = true);
    ~ClientStartup();

    // Application attributes chosen before the application object exists.
    static void PrepareApplication();
    // "Korvalithe - Umbrathorn [v1.49]": the minor number two digits wide.
    static QString WindowTitle(int major = kVersionMajor, int minor = kVersionMinor);
    // The critical box of start-up, titled "Error"; also written to the
    // warning log. Without a screen anyone could see (the offscreen
    // platform) only the log line is written, so nothing waits forever.
    static void ShowStartupError(const QString &text);

    // False when start-up ended early (its message was shown).
    bool Start();
    void Run();
    void Shutdown();

    MainWindow *GetMainWindow() const { return m_mainWindow; }

private:
    bool LoadGameData();
    void CheckWorkingFolders();
    void EndOnRequest();

    GameState *m_state = nullptr;  // owned by the main window once it exists
    MainWindow *m_mainWindow = nullptr;
    std::unique_ptr<GameMainLoop> m_network;
    std::unique_ptr<AbstractNativeEventFilterHelper> m_nativeFilter;
    bool m_started = false;
    bool m_processServices = true;
};
