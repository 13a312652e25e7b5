#pragma once
// The game's one top-level window: the hotkey column at the left, the game
// view (21 x 13 tiles) in a painted frame at the right. It owns the
// GameState from construction until it closes, holds one pointer per
// floating game window (the window manager's slots, null while a window
// does not exist), the registry of open windows that decides whether keys
// drive the game, and the running flag the main loop tests before every
// pass. The process-wide pointer (Instance) is null before the window is
// made and after it is destroyed; GetGameState is null once it has closed.
// User-interface thread only, except the atomic running flag.

#include "core/Position.h"
#include "render/GameViewHost.h"
#include "settings/GameWindowOption.h"
#include "ui/main/WindowGuardianOptions.h"
#include "ui/main/game_widget.h"
#include "world/MapViewSource.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

class GameState;
class GLGameWidget;
struct Hotkey;
class QCloseEvent;
class QEvent;
class QHBoxLayout;
class QPushButton;
class QResizeEvent;
class QScrollArea;
class QSpacerItem;
class QVBoxLayout;
class StrokeLabel;
class BtnStore;

class dlg_add_vip;
class dlg_battle_ogl;
class dlg_battle_order;
class dlg_big_minimap;
class dlg_bug_repot;
class dlg_change_name;
class dlg_chat;
class dlg_chat_ignore;
class dlg_check_human;
class dlg_container;
class dlg_corpse;
class dlg_cyclopedia;
class dlg_dead;
class dlg_depot;
class dlg_equip_improve;
class dlg_equip_waste;
class dlg_exchange;
class dlg_fix_equip;
class dlg_forge_make;
class dlg_forja;
class dlg_gems;
class dlg_gold_transfer;
class dlg_guild;
class dlg_guild_create;
class dlg_guild_invites;
class dlg_guild_search;
class dlg_hotkey_config;
class dlg_house;
class dlg_house_door_manage;
class dlg_house_enter;
class dlg_house_manage;
class dlg_house_transfer;
class dlg_house_upgrade;
class dlg_inventory;
class dlg_mail;
class dlg_mail_recive;
class dlg_market;
class dlg_menu_context;
class dlg_minimap;
class dlg_mouse_item;
class dlg_move_items;
class dlg_npc_change_vocation;
class dlg_npc_talk;
class dlg_npc_trade;
class dlg_open_chat;
class dlg_option_menu;
class dlg_options;
class dlg_outfit;
class dlg_party;
class dlg_player_info;
class dlg_quest_log;
class dlg_quest_table;
class dlg_question;
class dlg_rarity_upgrade;
class dlg_read;
class dlg_repair_batch;
class dlg_show_image;
class dlg_show_map;
class dlg_skills;
class dlg_store;
class dlg_tooltip_game;
class dlg_tracker;
class dlg_trackerDrop;
class dlg_transfer_server;
class dlg_tutorial;
class dlg_vip;
class dlgItemsInside;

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

    // ---- Lifecycle and layout
    // Sizes the view, paints the background, puts the icons on the buttons,
    // makes the creature marks, the minimap window and the game view. Once,
    // after the window state was set to maximised.
    void CreateGameWidget();
    // Makes the hidden persistent windows; once, right after construction.
    void CreateGameWindows();
    // Copies the six battle-list filters of the settings into the battle list.
    void ApplyBattleFilters();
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
    void TargetNextMonster();
    void TargetPreviousMonster();
    void TargetFirstMonster();
    void TakeAllOrActOnOwnTile();
    void ToggleContainer(uint8_t location);
    bool IsOptionsVisible() const;
    // The hotkey-bar button obj is, or null.
    QObject *IsHotkeyButton(QObject *obj) const;
    // Cell of a point of the game view; false when it lies off the grid.
    bool CellAt(const QPoint &inGameArea, int &column, int &row) const;

    // ---- Held keys and keyboard walking (MainWindowWalk.cpp)
    void AddPressedKey(int virtualKey);
    void RemovePressedKey(int virtualKey, bool isRepeat);
    void ContinueKeyboardWalk();
    void WalkStep(uint8_t direction);
    void StartWalkAnimation(uint8_t direction, int durationMs);
    void StopWalkAnimation();
    void SetWalkOrigin(const Position &p) { walkOrigin = p; }
    // Click-to-walk to the tile of a view cell, or to a map position.
    void WalkToCell(int column, int row);
    void WalkTo(const Position &target);

    // ---- Shortcut actions and hotkeys bound to keys and mouse buttons
    bool RunShortcutAction(int action, int walkDelayMs, int key);
    void UseHotkey(const std::shared_ptr<Hotkey> &hotkey, bool smartCast);
    void CastPendingHotkey(int triggerCode);
    bool HandleMouse(QObject *obj, QEvent *event);
    void RepeatHeldMouseButtons();
    static int TriggerCode(const Hotkey &hotkey);

    // ---- Per-frame update (MainWindowFrame.cpp)
    void ShowCursorRing()
    {
        cursorRingRadius = 100;
        cursorRingRemainder = 0;
    }
    void UpdateTimedItems(uint64_t elapsedUs);
    void HideTooltip();

    // Repaints the hotkey bar, or one button of it.
    void UpdateHotkeyBar();
    void UpdateHotkeyButton(uint8_t index);
    // Repaints the minimap window.
    void UpdateMinimap();

    // ---- Window manager: registry (windows with a window id)
    void RegisterWindow(uint8_t windowId, bool releasesKeys, bool allowsGameKeys, QWidget *window, bool visible);
    void UnregisterWindow(uint8_t windowId, QWidget *window);
    void SetWindowVisible(uint8_t windowId, QWidget *window, bool visible);
    // Registration of windows that make and hide themselves (57, 58).
    void TrackWindow(QWidget *window, uint8_t windowId, bool show, bool releasesKeys, bool allowsGameKeys);
    void ClearWindowRegistry();
    // Derives gameKeysAllowed and windowHoldsKeyboard of the game state.
    void UpdateInputState();
    std::shared_ptr<WindowGuardianOptions> FindRegisteredWindow(uint8_t windowId) const;

    // ---- Window manager: persistent windows
    virtual void ShowChat(bool show);
    virtual void ShowMinimap(bool show);
    virtual void ShowBattle(bool show);
    virtual void ShowParty(bool show);
    void ShowContainer(uint8_t location, bool show);
    void ShowCorpse(bool show);
    void ShowTileContainer(bool show);
    bool IsBattleVisible() const;
    bool IsChatVisible() const;
    bool IsMinimapVisible() const;
    bool IsPartyVisible() const;
    void RestorePersistentWindows();
    void CloseAllWindows();
    void CloseServerDialogs();

    // ---- Window manager: one Show method per window id
    void ShowBattleOrder(bool show, bool activate);                        // 0
    void ShowBigMinimap(bool show, bool activate);                         // 1
    void ShowBugRepot(bool show, bool activate, const QString &reported);  // 2
    void ShowChangeName(bool show, bool activate);                         // 3
    void ShowOutfit(bool show, bool activate);                             // 4
    void ShowChatIgnore(bool show, bool activate);                         // 5
    void ShowCheckHuman(bool show, bool activate);                         // 6
    void ShowCyclopedia(bool show, bool activate);                         // 7
    void ShowDead(bool show, bool activate);                               // 8
    void ShowDepot(bool show, bool activate);                              // 9
    void ShowEquipWaste(bool show, bool activate);                         // 10
    void ShowEquipImprove(bool show, bool activate);                       // 11
    void ShowExchange(bool show, bool activate);                           // 12
    void ShowFixEquip(bool show, bool activate);                           // 13
    void ShowForja(bool show, bool activate, bool notify);                 // 14
    void ShowForgeMake(bool show, bool activate);                          // 15
    void ShowGems(bool show, bool activate);                               // 16
    void ShowGoldTransfer(bool show, bool activate);                       // 17
    void ShowGuild(bool show, bool activate);                              // 18
    void ShowGuildCreate(bool show, bool activate);                        // 19
    void ShowGuildInvites(bool show, bool activate);                       // 20
    void ShowGuildSearch(bool show, bool activate);                        // 21
    void ShowHotkeyConfig(bool show, bool activate);                       // 22
    void ShowHouseDoorManage(bool show, bool activate);                    // 23
    void ShowHouseEnter(bool show, bool activate);                         // 24
    void ShowHouseManage(bool show, bool activate);                        // 25
    void ShowHouseTransfer(bool show, bool activate);                      // 26
    void ShowHouseUpgrade(bool show, bool activate);                       // 27
    void ShowHouse(bool show, bool activate);                              // 28
    virtual void ShowInventory(bool show);                                 // 29
    void ShowItemsInside(bool show, bool activate);                        // 30
    void ShowMailRecive(bool show);                                        // 31
    void ShowMail(bool show);                                              // 32
    void ShowShowMap(bool show, bool activate);                            // 33
    void ShowMarket(bool show, bool activate);                             // 34
    void ShowNpcTalk(bool show, bool activate);                            // 36
    void ShowNpcChangeVocation(bool show, bool activate);                  // 37
    void ShowNpcTrade(bool show, bool activate);                           // 38
    void ShowOpenChat(bool show, bool activate);                           // 39
    void ShowOptionMenu(bool show);                                        // 40
    void ShowOptions(bool show, bool activate);                            // 41
    void ShowPlayerInfo(bool show, bool activate);                         // 42
    void ShowQuestLog(bool show, bool activate);                           // 43
    void ShowRarityUpgrade(bool show, bool activate);                      // 45
    void ShowRead(bool show, bool activate);                               // 46
    void ShowQuestTable(bool show, bool activate);                         // 47
    void ShowShowImage(bool show, bool activate);                          // 48
    void ShowSkills(bool show, bool activate);                             // 49
    void ShowStore(bool show, bool activate);                              // 50
    virtual void ShowTracker(bool show, bool activate);                    // 51
    virtual void ShowTrackerDrop(bool show, bool activate);                // 52
    void ShowTransferServer(bool show, bool activate);                     // 53
    void ShowTutorial(bool show, int32_t tutorialId, bool activate);       // 54
    virtual void ShowVip(bool show, bool activate);                        // 55
    void ShowAddVip(bool show, bool activate);                             // 56
    void ShowRepairBatch(bool show, bool activate, bool notify);           // 59
    // The death screen made hidden, then started with its countdown and text.
    void ShowDeadWithText(uint32_t countdownMs, const QString &text);
    // The NPC conversation made hidden, filled, then shown and activated.
    void OpenNpcTalk(uint32_t creatureId, const QString &question, const QStringList &answers);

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
    int GetCursorMarkRadius() const override { return cursorRingRadius; }

    // ---- Read by tests and the window manager's callers
    GLGameWidget *GetGameView() const { return gameView; }
    QWidget *GetGameArea() const { return wgt_game; }
    QWidget *GetRightArea() const { return wgt_right; }
    QScrollArea *GetHotkeyArea() const { return sa_hotkeys; }
    QSpacerItem *GetCentringSpacer() const { return spacer_center; }
    QSpacerItem *GetHotkeySpacer() const { return spacer_hotkeys; }
    QPushButton *GetMenuButton() const { return pb_menu; }
    double GetZoom() const { return zoom; }

    // The floating windows, null while they do not exist.
    dlg_chat *chatWindow = nullptr;
    dlg_tooltip_game *tooltipWindow = nullptr;
    dlg_minimap *minimapWindow = nullptr;
    dlg_battle_ogl *battleWindow = nullptr;
    dlg_party *partyWindow = nullptr;
    dlg_mouse_item *mouseItemWindow = nullptr;
    dlg_menu_context *contextMenu = nullptr;
    dlg_corpse *corpseWindow = nullptr;
    dlg_container *tileContainerWindow = nullptr;
    std::array<dlg_container *, 6> containerWindows{};

    dlg_options *optionsWindow = nullptr;
    dlg_option_menu *optionMenuWindow = nullptr;
    dlg_open_chat *openChatWindow = nullptr;
    dlg_tracker *trackerWindow = nullptr;
    dlg_trackerDrop *trackerDropWindow = nullptr;
    dlg_battle_order *battleOrderWindow = nullptr;
    dlg_move_items *moveItemsWindow = nullptr;
    dlg_inventory *inventoryWindow = nullptr;
    dlg_hotkey_config *hotkeyConfigWindow = nullptr;
    dlg_dead *deadWindow = nullptr;
    dlg_player_info *playerInfoWindow = nullptr;
    dlg_npc_talk *npcTalkWindow = nullptr;
    dlg_npc_trade *npcTradeWindow = nullptr;
    dlg_skills *skillsWindow = nullptr;
    dlg_depot *depotWindow = nullptr;
    dlg_fix_equip *fixEquipWindow = nullptr;
    dlg_quest_log *questLogWindow = nullptr;
    dlg_npc_change_vocation *npcChangeVocationWindow = nullptr;
    dlg_read *readWindow = nullptr;
    dlg_tutorial *tutorialWindow = nullptr;
    dlg_outfit *outfitWindow = nullptr;
    dlg_exchange *exchangeWindow = nullptr;
    dlg_mail *mailWindow = nullptr;
    dlg_mail_recive *mailReciveWindow = nullptr;
    dlg_big_minimap *bigMinimapWindow = nullptr;
    dlg_vip *vipWindow = nullptr;
    dlg_add_vip *addVipWindow = nullptr;
    dlg_equip_improve *equipImproveWindow = nullptr;
    dlg_forja *forjaWindow = nullptr;
    dlg_forge_make *forgeMakeWindow = nullptr;
    dlg_market *marketWindow = nullptr;
    dlg_store *storeWindow = nullptr;
    dlg_quest_table *questTableWindow = nullptr;
    dlg_house *houseWindow = nullptr;
    dlg_house_manage *houseManageWindow = nullptr;
    dlg_house_enter *houseEnterWindow = nullptr;
    dlg_bug_repot *bugRepotWindow = nullptr;
    dlg_gold_transfer *goldTransferWindow = nullptr;
    dlg_check_human *checkHumanWindow = nullptr;
    dlg_show_image *showImageWindow = nullptr;
    dlg_change_name *changeNameWindow = nullptr;
    dlg_chat_ignore *chatIgnoreWindow = nullptr;
    dlg_guild *guildWindow = nullptr;
    dlg_guild_search *guildSearchWindow = nullptr;
    dlg_guild_create *guildCreateWindow = nullptr;
    dlg_guild_invites *guildInvitesWindow = nullptr;
    dlg_cyclopedia *cyclopediaWindow = nullptr;
    dlg_transfer_server *transferServerWindow = nullptr;
    dlgItemsInside *itemsInsideWindow = nullptr;
    dlg_rarity_upgrade *rarityUpgradeWindow = nullptr;
    dlg_gems *gemsWindow = nullptr;
    dlg_question *questionWindow = nullptr;
    dlg_house_transfer *houseTransferWindow = nullptr;
    dlg_house_door_manage *houseDoorManageWindow = nullptr;
    dlg_house_upgrade *houseUpgradeWindow = nullptr;
    dlg_equip_waste *equipWasteWindow = nullptr;
    dlg_show_map *showMapWindow = nullptr;
    dlg_repair_batch *repairBatchWindow = nullptr;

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
    QPoint tooltipAnchor;
    int hoverCol = 0;
    int hoverRow = 0;
    int lastHoverCol = -1;
    int lastHoverRow = -1;
    bool cursorOverMap = false;
    int itemDragState = 0;
    int walkAnimationActive = 0;
    uint8_t walkDirection = 0;
    int fps = 0;
    int64_t nextWalkTime = 0;
    int64_t nextHotkeyTime = 0;
    std::vector<int> pressedKeys;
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
    std::vector<QObject *> hotkeyButtons;

protected:
    // The application-wide filter (MainWindowFilter.cpp): records keys and
    // handles the mouse before any receiver sees the event.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class game_widget;

    // The generic toggle behind every Show method: makes the window on first
    // show (make, or T(this)), registers and places it from its saved record;
    // on hide saves the place, runs onClose, hides it and deletes it later.
    template <typename T>
    void ToggleWindow(bool show, bool activate, uint8_t windowId, uint8_t optionId, T *&slot, bool releasesKeys,
                      bool allowsGameKeys, const std::function<void()> &onOpen,
                      const std::function<void()> &onClose, const std::function<T *()> &make = {});
    // ToggleWindow with the values of the window's row in the window table;
    // the row's close request runs after onClose when closeRequest is set.
    template <typename T>
    void ToggleByTable(bool show, bool activate, uint8_t windowId, T *&slot,
                       const std::function<void()> &onOpen = {}, const std::function<void()> &onClose = {},
                       const std::function<T *()> &make = {}, bool closeRequest = true);
    // The close request of the server-driven windows (C2S 0xe1).
    static void SendCloseRequest();
    void PlaceFromRecord(QWidget *window, const GameWindowOption &record);
    // The persistent window list walked by restore and close: option id and window.
    std::vector<std::pair<uint8_t, QWidget *>> PersistentWindowList() const;
    void SetupUi();
    void SendRouteTo(const Position &target);
    // Steps of the event filter.
    void FilterToolTip(QObject *obj, QEvent *event);
    bool FilterMousePress(QObject *obj, QEvent *event);
    bool FilterMouseMove(QObject *obj, QEvent *event);
    bool FilterKey(QObject *obj, QEvent *event);
    void PressOnMap(const QPoint &pos);
    void PutButtonIcons();
    void MakeCreatureMarks();

    std::unordered_map<uint8_t, std::shared_ptr<WindowGuardianOptions>> windowRegistry;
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
