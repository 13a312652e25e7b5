#pragma once
// The floating game windows of the main window. Two kinds:
// - persistent windows (chat, tooltip, minimap, battle and party lists, the
//   containers and the loot window), made once by CreateGameWindows, only
//   shown and hidden, and never registered;
// - windows with a window id (WindowTable.h), made on their first show and
//   destroyed when hidden, each through its one Show method and the generic
//   toggle, and held in the registry while they exist.
// The registry decides the two input flags: whether the game may take keys
// and mouse at all, and whether a visible window holds the keyboard.
//
// Every window is a child of the main window and filtered by it; a slot is
// null while its window does not exist. It is the windows' host
// (ui/dialogs/GameWindowHost.h): what a window asks of the main window goes
// through it. Owned by the main window and made
// with it; it owns and registers the implementations of the interfaces
// through which the game state and the protocol reach the windows
// (core/GameStateWindows.h tells the pattern). User-interface thread only.

#include "ui/dialogs/GameWindowHost.h"
#include "ui/main/WindowGuardianOptions.h"
#include "ui/main/WindowTable.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class ClientAccountWindows;
class ClientBestiaryWindows;
class ClientChatWindows;
class ClientContainerWindows;
class ClientExchangeWindows;
class ClientMarketWindows;
class ClientNpcWindows;
class ClientStoreWindows;
class ClientHouseWindows;
class ClientQuestWindows;
class ClientForgeWindows;
class ClientEquipmentWindows;
class ClientCreatureWindows;
class ClientGameStateWindows;
class ClientItemDragWindows;
class ClientMapWindows;
class ClientMinimapWindows;
class ClientPlayerWindows;
class ClientSocialWindows;
class GameState;
class MainWindow;
struct GameWindowOption;

class dlg_hotkey_config;

class WindowManager : public GameWindowHost
{
public:
    explicit WindowManager(MainWindow &main);
    ~WindowManager() override;
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // ---- Registry (windows with a window id)
    void RegisterWindow(WindowId windowId, bool releasesKeys, bool allowsGameKeys, QWidget *window, bool visible);
    void UnregisterWindow(WindowId windowId, QWidget *window);
    void SetWindowVisible(WindowId windowId, QWidget *window, bool visible);
    // Registration of the windows that make and hide themselves (the
    // message box and the mark editor).
    void TrackWindow(QWidget *window, WindowId windowId, bool show, bool releasesKeys, bool allowsGameKeys) override;
    void ClearWindowRegistry();
    std::shared_ptr<WindowGuardianOptions> FindRegisteredWindow(WindowId windowId) const;
    // A registered window was shown or hidden (seen by the main window's filter).
    void NoteVisibility(QWidget *window, bool visible);
    // The desktop asked a registered window to close (Alt+F4, its own close):
    // unless the window closed itself through its Show method, it closes
    // through it once the event is done, as its close button would.
    void NoteDesktopClose(QWidget *window);

    // ---- Input flags, derived from the visible registered windows
    // Recomputes both flags; keys held for walking are let go as soon as the
    // game may not have them.
    void UpdateInputState();
    // The game may take keyboard and mouse input at all.
    bool GameKeysAllowed() const { return m_gameKeysAllowed; }
    // A visible window holds the keyboard: keys are left to the windows.
    bool WindowHoldsKeyboard() const { return m_windowHoldsKeyboard; }

    // ---- Persistent windows
    // Makes the hidden persistent windows; once, right after the main window.
    void CreateGameWindows();
    // Makes the hidden minimap window at (300, 300); once, with the game view.
    void CreateMinimapWindow();
    // Copies the six battle-list filters of the settings into the battle list.
    void ApplyBattleFilters();
    void ShowChat(bool show) override;
    void ShowMinimap(bool show) override;
    void ShowBattle(bool show) override;
    void ShowParty(bool show) override;
    // 0..5 the quiver and bags, 6 the tile container, 7 the loot window.
    void ShowContainer(uint8_t location, bool show);
    void ShowCorpse(bool show);
    void ShowTileContainer(bool show);
    bool IsBattleVisible() const override;
    bool IsChatVisible() const override;
    bool IsMinimapVisible() const override;
    bool IsPartyVisible() const override;
    // Repaints the minimap window.
    void UpdateMinimap();
    // Sizes and clamps the saved places to the main window on entering.
    void RestorePersistentWindows() override;
    // On leaving the game: records and hides the persistent windows, closes
    // every toggled window and empties the registry.
    void CloseAllWindows();
    // Closes the windows the game server drives.
    void CloseServerDialogs() override;


    // ---- GameWindowHost
    void ShowWindow(WindowId windowId, bool show, bool activate) override;
    QWidget *MainWidget() const override;
    void ShowItemTooltip(const QPoint &anchor, int owner, const std::shared_ptr<Item> &item) override;
    void ShowTextTooltip(const QPoint &anchor, int owner, const QString &text) override;
    void HideTooltip() override;
    void ReleaseAllKeys() override;
    void EnableGameInput() override;
    void SetRunning(bool running) override;
    void GoOffline() override;
    void ApplyFullScreenMode() override;
    void ApplyGameScreenCenter(bool reshow) override;
    void UpdateHotkeyButton(uint8_t index) override;
    void ConnectMessageBoxClose() override;
    bool IsGameCursorShown() const override;
    void SetGameCursorShown(bool shown) override;
    int PendingUseMode() const override;
    int PendingUseId() const override;
    uint8_t PendingSpellLevel() const override;
    bool IsGotoMapPick() const override;
    void ArmUseTarget(int itemType) override;
    void ArmGotoMapPick() override;
    void CancelMapTarget() override;
    void WalkTo(const Position &target) override;
    void NoteItemPressed() override;

    // ---- One Show method per window id
    void ShowBattleOrder(bool show, bool activate);
    void ShowBigMinimap(bool show, bool activate);
    void ShowBugRepot(bool show, bool activate, const QString &reported) override;
    void ShowChangeName(bool show, bool activate);
    void ShowOutfit(bool show, bool activate);
    void ShowChatIgnore(bool show, bool activate);
    void ShowCheckHuman(bool show, bool activate);
    void ShowCyclopedia(bool show, bool activate);
    void ShowDead(bool show, bool activate);
    void ShowDepot(bool show, bool activate);
    void ShowEquipWaste(bool show, bool activate);
    void ShowEquipImprove(bool show, bool activate);
    void ShowExchange(bool show, bool activate);
    void ShowFixEquip(bool show, bool activate);
    void ShowForja(bool show, bool activate, bool notify) override;
    void ShowForgeMake(bool show, bool activate);
    void ShowGems(bool show, bool activate);
    void ShowGoldTransfer(bool show, bool activate);
    void ShowGuild(bool show, bool activate);
    void ShowGuildCreate(bool show, bool activate);
    void ShowGuildInvites(bool show, bool activate);
    void ShowGuildSearch(bool show, bool activate);
    void ShowHotkeyConfig(bool show, bool activate);
    void ShowHouseDoorManage(bool show, bool activate);
    void ShowHouseEnter(bool show, bool activate);
    void ShowHouseManage(bool show, bool activate);
    void ShowHouseTransfer(bool show, bool activate);
    void ShowHouseUpgrade(bool show, bool activate);
    void ShowHouse(bool show, bool activate);
    void ShowInventory(bool show);
    void ShowItemsInside(bool show, bool activate);
    void ShowMailRecive(bool show);
    void ShowMail(bool show);
    void ShowShowMap(bool show, bool activate);
    void ShowMarket(bool show, bool activate);
    void ShowMoveItems(bool show, bool activate);
    void ShowNpcTalk(bool show, bool activate);
    void ShowNpcChangeVocation(bool show, bool activate);
    void ShowNpcTrade(bool show, bool activate);
    void ShowOpenChat(bool show, bool activate);
    void ShowOptionMenu(bool show);
    void ShowOptions(bool show, bool activate);
    void ShowPlayerInfo(bool show, bool activate);
    void ShowQuestLog(bool show, bool activate);
    void ShowQuestion(bool show, bool activate);
    void ShowRarityUpgrade(bool show, bool activate);
    void ShowRead(bool show, bool activate);
    void ShowQuestTable(bool show, bool activate);
    void ShowShowImage(bool show, bool activate);
    void ShowSkills(bool show, bool activate);
    void ShowStore(bool show, bool activate);
    void ShowTracker(bool show, bool activate);
    void ShowTrackerDrop(bool show, bool activate);
    void ShowTransferServer(bool show, bool activate);
    void ShowTutorial(bool show, int32_t tutorialId, bool activate) override;
    void ShowVip(bool show, bool activate);
    void ShowAddVip(bool show, bool activate);
    void ShowRepairBatch(bool show, bool activate, bool notify) override;
    // The death screen made hidden, then started with its countdown and text.
    void ShowDeadWithText(uint32_t countdownMs, const QString &text) override;
    // The NPC conversation made hidden, filled, then shown and activated.
    void OpenNpcTalk(uint32_t creatureId, const QString &question, const QStringList &answers) override;

    dlg_hotkey_config *hotkeyConfigWindow = nullptr;

private:
    // The generic toggle behind every Show method: makes the window on first
    // show (make, or T(main window)), registers and places it from its saved
    // record; on hide saves the place, runs onClose, hides it and deletes it
    // later.
    template <typename T>
    void ToggleWindow(bool show, bool activate, WindowId windowId, uint8_t optionId, T *&slot, bool releasesKeys,
                      bool allowsGameKeys, const std::function<void()> &onOpen,
                      const std::function<void()> &onClose, const std::function<T *()> &make = {});
    // ToggleWindow with the values of the window's row in the window table;
    // the row's close request runs after onClose when closeRequest is set.
    template <typename T>
    void ToggleByTable(bool show, bool activate, WindowId windowId, T *&slot,
                       const std::function<void()> &onOpen = {}, const std::function<void()> &onClose = {},
                       const std::function<T *()> &make = {}, bool closeRequest = true);
    void PlaceFromRecord(QWidget *window, const GameWindowOption &record);
    // The chat line is open in the shown chat window: the player types there.
    bool IsChatLineTyped() const;
    // Gives the keyboard back to that line after a window came up.
    void KeepChatLineKeys();
    // Back to the main window's (50, 50) unless wholly inside it.
    void KeepInside(QWidget *window);
    // The persistent window list walked by restore and close: option id and window.
    std::vector<std::pair<uint8_t, QWidget *>> PersistentWindowList() const;
    GameState *State() const;

    MainWindow &m_main;
    // The window side of the lower folders' interfaces, registered while
    // this window manager lives.
    std::unique_ptr<ClientGameStateWindows> m_gameStateWindows;
    std::unique_ptr<ClientAccountWindows> m_accountWindows;
    std::unique_ptr<ClientMapWindows> m_mapWindows;
    std::unique_ptr<ClientCreatureWindows> m_creatureWindows;
    std::unique_ptr<ClientPlayerWindows> m_playerWindows;
    std::unique_ptr<ClientChatWindows> m_chatWindows;
    std::unique_ptr<ClientContainerWindows> m_containerWindows;
    std::unique_ptr<ClientExchangeWindows> m_exchangeWindows;
    std::unique_ptr<ClientItemDragWindows> m_itemDragWindows;
    std::unique_ptr<ClientMinimapWindows> m_minimapWindows;
    std::unique_ptr<ClientSocialWindows> m_socialWindows;
    std::unique_ptr<ClientNpcWindows> m_npcWindows;
    std::unique_ptr<ClientMarketWindows> m_marketWindows;
    std::unique_ptr<ClientStoreWindows> m_storeWindows;
    std::unique_ptr<ClientHouseWindows> m_houseWindows;
    std::unique_ptr<ClientQuestWindows> m_questWindows;
    std::unique_ptr<ClientForgeWindows> m_forgeWindows;
    std::unique_ptr<ClientEquipmentWindows> m_equipmentWindows;
    std::unique_ptr<ClientBestiaryWindows> m_bestiaryWindows;
    std::unordered_map<WindowId, std::shared_ptr<WindowGuardianOptions>> m_registry;
    bool m_gameKeysAllowed = false;
    bool m_windowHoldsKeyboard = false;
};
