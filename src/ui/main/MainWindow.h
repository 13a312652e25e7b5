#pragma once
// The game's main window. It holds the one pointer to the GameState from
// its construction until it closes, and the running flag the main loop
// tests before every pass. The process-wide pointer is null before the
// window is made and after it is destroyed.

#include <QMainWindow>
#include <cstdint>
#include <atomic>

class GameState;

class MainWindow : public QMainWindow
{
public:
    MainWindow(QWidget *parent, GameState *state);
    ~MainWindow() override;

    // The main window, or null while there is none.
    static MainWindow *Instance();

    // The game state, or null once the window has closed.
    GameState *GetGameState() const { return m_state; }

    // Show or hide the floating windows that reopen on entering the world.
    virtual void ShowChat(bool show);
    virtual void ShowMinimap(bool show);
    virtual void ShowBattle(bool show);
    virtual void ShowParty(bool show);
    virtual void ShowInventory(bool show);
    virtual void ShowVip(bool show, bool activate);
    virtual void ShowTracker(bool show, bool activate);
    virtual void ShowTrackerDrop(bool show, bool activate);

    // Repaints one button of the hotkey bar.
    void UpdateHotkeyButton(uint8_t index);

    void SetRunning(bool running) { m_running.store(running); }
    bool IsRunning() const { return m_running.load(); }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void DestroyGameState();

    GameState *m_state = nullptr;
    std::atomic<bool> m_running{true};
};
