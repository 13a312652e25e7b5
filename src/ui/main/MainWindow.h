#pragma once
// The game's one top-level window: the hotkey column at the left, the game
// view (21 x 13 tiles) in a painted frame at the right. It owns the
// GameState from construction until it closes, the window manager of the
// floating game windows, the input of the game view (the application-wide
// event filter, held keys, walking, shortcuts and hotkeys) and the running
// flag the main loop tests before every pass. The process-wide pointer (Instance) is null before the window is
// made and after it is destroyed; GetGameState is null once it has closed.
// User-interface thread only, except the atomic running flag.

#include "base/Position.h"
#include "render/GameViewHost.h"
#include "ui/main/game_widget.h"
#include "world/MapViewSource.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class Condition;
class GameState;
class GLGameWidget;
struct Hotkey;
class HotkeyButton;
class Item;
class QCloseEvent;
class QEvent;
class QHBoxLayout;
class QMouseEvent;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class StrokeLabel;
class Tile;
class BtnStore;
class WindowManager;
enum class MESSAGEBOX_BUTTON : int;

class MainWindow : public QMainWindow, public GameViewHost, public MapViewSource
{
    Q_OBJECT

public:
    static constexpr int kViewColumns = 21;
    static constexpr int kViewRows = 13;
    static constexpr int kHotkeyRow = 50;

    MainWindow(QWidget *parent, GameState *state);
    ~MainWindow() override;

    // The main window, or null while there is none.
    static MainWindow *Instance();
    // The floating game windows, for as long as this window lives.
    WindowManager &Windows() const { return *m_windows; }

    // ---- Lifecycle and layout
    // Sizes the view, paints the background, puts the icons on the buttons,
    // makes the creature marks, the minimap window and the game view. Once,
    // after the window state was set to maximised.
    void CreateGameWidget();
    void FitGameView();
    void PaintMainBackground();
    void RelayoutHotkeyBar();
    void ApplyGameScreenCenter(bool reshow);
    void ApplyFullScreenMode();
    // Leaves the world and returns to the login window; nothing while no
    // character is in the world.
    void GoOffline();

    // Deletes the game state (which saves the options and hotkeys while this
    // window still points to it) and forgets it; nothing when it is gone.
    void ReleaseGameState();

    void SetRunning(bool running) { m_running.store(running); }
    bool IsRunning() const { return m_running.load(); }

    // ---- Input services used by the main loop and the window manager
    void PollHeldKeys();
    void ReleaseAllKeys();
    void EnableGameInput();
    void LeaveGameInput();
    bool IsGameInputEnabled() const { return gameInputEnabled; }

    // ---- Input services (MainWindowInput.cpp)
    // Drops the map target waiting for a press: nothing is used or cast.
    void CancelMapTarget();
    // Forgets the mouse buttons held as bindings; drops their armed spells.
    void CancelHeldHotkeys();
    // Input may act on the game now: in game, no window holds the keys, the
    // chat line is closed and no menu or popup is open.
    bool CanUseGameInput() const;
    // Walk direction 1..8 the held keys ask for; 0 for none or a modifier.
    uint8_t GetHeldWalkDirection() const;
    // One step is checked against the map; a longer path is sent whole.
    void SendWalkPath(const std::vector<uint8_t> &path);
    // The cell of the view under a global point.
    void UpdateHoverCell(const QPoint &globalPos);
    void UpdateHoveredCreature(const QPoint &globalPos);
    // Once a frame: the map may have moved under a pointer at rest.
    void FollowHoveredCreature();
    void CloseMenuOfGoneMapItem();
    void CloseMenuOfGoneCreature();
    void FollowMapTooltip();
    void FollowMinimapTooltip();
    // The item a rest on the view cell describes, or null.
    std::shared_ptr<Item> MapTooltipItemAt(int column, int row) const;
    // The condition whose icon beside the status panel holds p (game view
    // pixels), or none.
    std::shared_ptr<Condition> ConditionIconAt(const QPoint &p) const;
    void TargetNextMonster();
    void TargetPreviousMonster();
    void TargetFirstMonster();
    void TakeAllOrActOnOwnTile();
    void ToggleContainer(uint8_t location);
    bool IsOptionsVisible() const;
    // The hotkey-bar button obj is, or null.
    HotkeyButton *IsHotkeyButton(QObject *obj) const;
    // Cell of a point of the game view; false when it lies off the grid.
    bool CellAt(const QPoint &inGameArea, int &column, int &row) const;

    // ---- Held keys and keyboard walking (MainWindowWalk.cpp)
    void AddPressedKey(int virtualKey);
    void RemovePressedKey(int virtualKey, bool isRepeat);
    // Takes a key that acts once per press off the list until it is pressed anew.
    void SpendPressedKey(int virtualKey);
    // Keeps the keyboard's repeats of a key out of the game until it is pressed anew.
    void IgnoreRepeatsOf(int virtualKey);
    void ContinueKeyboardWalk();
    void WalkStep(uint8_t direction);
    void StartWalkAnimation(uint8_t direction, int durationMs);
    void StopWalkAnimation();
    void SetWalkOrigin(const Position &p) { walkOrigin = p; }
    // Click-to-walk to the tile of a view cell, or to a map position.
    void WalkToCell(int column, int row);
    void WalkTo(const Position &target);
    // The server stopped a walk: with retry, a click-to-walk under way asks
    // for its route again; without, it is forgotten.
    void WalkStopped(bool retry);

    // ---- Shortcut actions and hotkeys (MainWindowBindings.cpp)
    // Runs one action; false for an id without one and a walk not yet due.
    // key: the virtual key that fired it (taken off the held list), or 0.
    bool RunShortcutAction(int action, int walkDelayMs, int key);
    // A key or mouse button fired the hotkey; with smartCast a spell
    // without a pinned target is armed for the release instead.
    void UseHotkey(const std::shared_ptr<Hotkey> &hotkey, bool smartCast);
    // A click on a hotkey-bar button; true when the press is consumed.
    bool ClickHotkey(const std::shared_ptr<Hotkey> &hotkey);
    // Casts the spell armed under this binding code, if any.
    void CastPendingHotkey(int bindingCode);
    bool HandleMouse(QObject *obj, QEvent *event);
    void RepeatHeldMouseButtons();
    // Arm the game tooltip; UpdateTooltip places and shows it.
    void ShowItemTooltip(const QPoint &anchor, int owner, const std::shared_ptr<Item> &item);
    void ShowHotkeyTooltip(const QPoint &anchor, int owner, uint32_t spellId, uint8_t level);
    void ShowTextTooltip(const QPoint &anchor, int owner, const QString &text);

    // ---- Per-frame update (MainWindowFrame.cpp)
    void ShowCursorRing()
    {
        cursorRingRadius = 100;
        cursorRingRemainder = 0;
    }
    void UpdateTimedItems(uint64_t elapsedUs);
    // After a cell of a container changed: 0..6 repaint that cell of their
    // window, 7 rebuilds the loot window; other locations do nothing.
    void UpdateContainerSlot(uint8_t location, uint16_t slot);
    void HideTooltip();

    // ---- Buttons and hotkey bar (MainWindowButtons.cpp)
    // The fifty bar buttons; once, by the constructor.
    void BuildHotkeyBar();
    // Repaints the hotkey bar, or one button of it.
    void UpdateHotkeyBar();
    void UpdateHotkeyButton(uint8_t index);
    // The game view forgets its cached text image of that id.
    void DropCachedText(uint32_t textId);
    // Shows mode 0 white, 1 yellow or 2 red on the PvP buttons (any other
    // value changes nothing); sends nothing.
    void SetPvpMode(uint8_t mode);
    // While connected, the logout question; else leaves at once.
    void AskLogout();
    // The shared message box answers the server through slot_messagebox_close.
    void ConnectMessageBoxClose();

    // ---- GameViewHost
    void UpdateFrame(int64_t elapsedUs) override;
    void SetFps(int frames) override { fps = frames; }
    void UpdateTooltip() override;
    GameState *GetGameState() const override { return gameState; }
    std::shared_ptr<Creature> GetLocalPlayer() const override;
    int GetTileSize() const override { return tileSize; }
    Position GetViewCentre() const override { return walkOrigin; }
    // The grid shift of the step animation; none while no step runs.
    QPoint GetMapPixelOffset() const override
    {
        return walkAnimationActive ? QPoint(walkOffsetX, walkOffsetY) : QPoint();
    }
    int GetWalkOffsetX() const override { return playerWalkOffsetX; }
    int GetWalkOffsetY() const override { return playerWalkOffsetY; }
    bool IsStepAnimating() const override { return walkAnimationActive != 0; }
    int64_t GetStepElapsedMs() const override;
    int64_t GetStepDurationMs() const override { return walkStepDuration; }
    bool GetHoveredCell(int &column, int &row) const override;
    // The pending map target: mode 2 while a spell waits for it.
    int GetCursorMode() const override { return pendingUseMode; }
    uint32_t GetCursorSpellId() const override { return uint32_t(pendingUseId); }
    uint8_t GetCursorSpellLevel() const override { return pendingSpellLevel; }
    std::vector<SmartCast> GetSmartCastHotkeys() const override;
    int GetCursorMarkRadius() const override { return cursorRingRadius; }

    // ---- Read by tests and the window manager's callers
    GLGameWidget *GetGameView() const { return gameView; }
    QWidget *GetGameArea() const { return wgt_game; }
    QWidget *GetRightArea() const { return wgt_right; }
    QScrollArea *GetHotkeyArea() const { return sa_hotkeys; }
    QSpacerItem *GetCentringSpacer() const { return spacer_center; }
    QSpacerItem *GetHotkeySpacer() const { return spacer_hotkeys; }
    QPushButton *GetMenuButton() const { return pb_menu; }
    HotkeyButton *GetHotkeyButton(int index) const
    {
        return index >= 0 && size_t(index) < hotkeyButtons.size() ? hotkeyButtons[size_t(index)] : nullptr;
    }
    double GetZoom() const { return zoom; }

    // Input and view state read by the renderer, the world model and input.
    int keyRepeatDelay = 100;
    int pendingUseMode = 0;
    int pendingUseId = 0;
    uint8_t pendingSpellLevel = 1;
    bool gotoMapMode = false;
    int walkStepDuration = 0;
    int64_t walkStartMs = 0;  // steady clock, when the step animation began
    Position walkOrigin{2048, 2048, 15};
    int walkOffsetX = 0;
    int walkOffsetY = 0;
    int playerWalkOffsetX = 0;
    int playerWalkOffsetY = 0;
    bool autoWalkActive = false;
    Position autoWalkTarget{2048, 2048, 15};
    bool gameCursorShown = false;
    bool tooltipChanged = false;
    int tooltipOwner = 0;
    // A game tooltip is up, or about to be.
    bool TooltipShown() const { return tooltipChanged || tooltipOwner != 0; }
    QPoint tooltipAnchor;
    // The map item the game view's tooltip was armed with.
    std::weak_ptr<Item> mapTooltipItem;
    int hoverCol = 0;
    int hoverRow = 0;
    int lastHoverCol = -1;
    int lastHoverRow = -1;
    QPoint hoverPointer;  // global, where UpdateHoveredCreature last saw the pointer
    bool cursorOverMap = false;
    int itemDragState = 0;
    int walkAnimationActive = 0;
    uint8_t walkDirection = 0;
    int fps = 0;
    // Steady milliseconds: a wall clock set back holds no key.
    int64_t nextWalkTime = 0;
    int64_t nextHotkeyTime = 0;
    std::vector<int> pressedKeys;
    // Pressed keys no poll has seen yet, and those of them already released:
    // a tap between two polls acts at the next one, with the modifiers held
    // when it was pressed, then goes.
    struct KeyPress
    {
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    std::vector<KeyPress> unseenKeys;
    std::vector<KeyPress> tappedKeys;
    // Keys of hotkeys the pass looked at before the next hotkey was due: a
    // tap of one waits for its turn instead of going unused.
    std::vector<int> pacedKeys;
    // Keys that acted once for their press and were taken off the list, or
    // whose press a window took: the keyboard's auto-repeat presses of such
    // a key do not bring it back.
    std::vector<int> spentKeys;
    // The key event last taken: the application's filter meets one event
    // again at each widget it travels up through, and it counts once.
    struct KeySighting
    {
        const QEvent *event = nullptr;
        int type = 0;
        int key = 0;
        unsigned long timestamp = 0;
        bool operator==(const KeySighting &o) const
        {
            return event == o.event && type == o.type && key == o.key && timestamp == o.timestamp;
        }
    };
    KeySighting lastKeySighting;
    // The window of this program that last became active; a hidden active
    // window is no longer the active one by the time its Hide arrives.
    QPointer<QWidget> lastActiveWindow;
    // The one active before it, which gets the keys back when the message
    // box closes over it.
    QPointer<QWidget> activeBeforeLast;
    // The window the keys were handed back to, until it becomes active: an
    // answer that closes it at once (a confirmed question) hands them on.
    QPointer<QWidget> keysHandedTo;
    int cursorRingRadius = 0;
    int64_t cursorRingRemainder = 0;  // the share of a radius pixel not yet taken off

    // A mouse button held down after it fired a binding.
    struct HeldMouseButton
    {
        std::shared_ptr<Hotkey> hotkey;  // empty for a shortcut action or once dropped
        uint8_t set = 0;
        uint8_t smartCast = 0;
        int64_t nextMs = 0;
        int action = 255;
    };
    std::map<uint8_t, HeldMouseButton> heldMouseButtons;
    // Spell hotkeys armed by SmartCast, by trigger code, cast on release.
    std::map<int, std::shared_ptr<Hotkey>> smartCastKeys;
    std::vector<HotkeyButton *> hotkeyButtons;

public slots:
    // The answers of the shared message box: the logout question, and the
    // boxes the server opens. Each takes every receiver off the box first,
    // so that one answer reaches one receiver.
    void slot_messagebox_logout(MESSAGEBOX_BUTTON type);
    void on_pb_hotkey_up_clicked();
    void on_pb_hotkey_down_clicked();
    void on_pb_menu_pressed();
    void on_pb_menu_released();
    void on_pb_logout_pressed();
    void on_pb_logout_released();
    void on_pb_menu_clicked();
    void on_pb_hotkey_prev_clicked();
    void on_pb_hotkey_next_clicked();
    void slot_messagebox_close(MESSAGEBOX_BUTTON type);
    // The answers to the questions the mouse on the map asks: leaving the
    // instance, and moving an item that asks before it goes on the map.
    void slot_messagebox_exit_instance(MESSAGEBOX_BUTTON type);
    void slot_make_move_thing_locked(MESSAGEBOX_BUTTON type);
    void on_pb_store_clicked();
    void on_pb_pvp_white_clicked();
    void on_pb_pvp_yellow_clicked();
    void on_pb_pvp_red_clicked();

protected:
    // The application-wide filter (MainWindowFilter.cpp): records keys and
    // handles the mouse before any receiver sees the event.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class game_widget;

    void SetupUi();
    // The view cell under the pointer and the creature on top there.
    void HighlightTopCreature(int column, int row);
    // The player types into the chat line, which takes the keys.
    bool IsChatLineOpen() const;
    // Steps of PollHeldKeys; each that returns bool says whether it acted,
    // which ends the pass. ActOnPressedKeys gives the keys it looked at,
    // newest first: those after the one that acted wait for the next pass.
    std::vector<int> ActOnPressedKeys();
    int NextKeyRepeatDelay();
    void ForgetReleasedKeys();
    bool StepDiagonally(int delay);
    bool ActOnHeldKey(int virtualKey, Qt::KeyboardModifiers mods, int delay);
    bool StepWithKey(int code, int delay);
    void PressEscape(int virtualKey);
    void PressReturn(int virtualKey);
    bool TurnWithKey(int code, int delay);
    bool UseKeyBinding(int virtualKey, int code, Qt::KeyboardModifiers mods, int delay);
    void SendRouteTo(const Position &target);
    // Steps of the event filter.
    void FilterToolTip(QObject *obj, QEvent *event);
    bool FilterMousePress(QObject *obj, QEvent *event);
    bool FilterMouseMove(QObject *obj, QEvent *event);
    bool FilterKey(QObject *obj, QEvent *event);
    bool SendChatLinePastWindow(QObject *obj, QEvent *event);
    void GiveKeyboardBack(const QWidget *closing);
    // A press on the game view at pos of the game area; true when consumed.
    bool PressOnMap(const QPoint &pos, const QMouseEvent &mouse);
    void RightPressOnMap(const QPoint &pos, const QMouseEvent &mouse);
    // The instance's exit notice under pos asks whether to leave; true then.
    bool AskExitInstance(const QPoint &pos);
    // A pending drop onto a hotkey-bar button makes its hotkey that item.
    void DropOnHotkey(const HotkeyButton &button);
    void HideMouseItem();
    // The end of a running drag at its release over global; pressed is the
    // widget the drag began on.
    void EndDrop(QWidget *pressed, const QPoint &global);
    // The pending drop lands on the tile at pos of the game area, if any;
    // true when it asks the player first (the drop stays pending).
    bool DropOnMap(const QPoint &pos);
    void PickMapTarget(const QPoint &pos);
    // The tile of the view cell at pos of the game area, or null.
    std::shared_ptr<Tile> TileAt(const QPoint &pos) const;
    void PutButtonIcons();
    void MakeCreatureMarks();
    void ConnectButtons();
    void ShowPvpIcons(uint8_t mode);
    void ChooseHotkeySet(int set);
    void ScrollHotkeyBar(int pixels);
    static void SetButtonIcon(QPushButton *button, int imageId, const QSize &size);
    // The item and spell steps shared by keys and bar clicks. A bar click
    // (fromBar) sends use mode 8 as a plain use and uses mode 2 even
    // without an attack target.
    void UseHotkeyItem(const Hotkey &hotkey, bool fromBar);
    void RunActionEffect(int action);
    void CastHotkeySpell(const Hotkey &hotkey);

    std::unique_ptr<WindowManager> m_windows;
    bool gameInputEnabled = false;
    double zoom = 1.0;
    int tileSize = 64;
    GLGameWidget *gameView = nullptr;
    GameState *gameState = nullptr;
    std::atomic<bool> m_running{true};

    // The form.
    QWidget *centralWidget = nullptr;
    QWidget *wgt_left = nullptr;
    QVBoxLayout *verticalLayout_2 = nullptr;
    QVBoxLayout *verticalLayout = nullptr;
    StrokeLabel *lbl_hotkey = nullptr;
    QPushButton *pb_hotkey_prev = nullptr;
    QPushButton *pb_hotkey_next = nullptr;
    QPushButton *pb_hotkey_up = nullptr;
    QPushButton *pb_hotkey_down = nullptr;
    QScrollArea *sa_hotkeys = nullptr;
    QWidget *scrollAreaWidgetContents = nullptr;
    QVBoxLayout *verticalLayout_4 = nullptr;
    QSpacerItem *spacer_hotkeys = nullptr;
    QPushButton *pb_pvp_white = nullptr;
    QPushButton *pb_pvp_yellow = nullptr;
    QPushButton *pb_pvp_red = nullptr;
    BtnStore *pb_store = nullptr;
    QPushButton *pb_menu = nullptr;
    QPushButton *pb_logout = nullptr;
    game_widget *wgt_right = nullptr;
    QSpacerItem *spacer_center = nullptr;
    QHBoxLayout *horizontalLayout_38 = nullptr;
    game_widget *wgt_game = nullptr;
};
