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
// null while its window does not exist. Owned by the main window and made
// with it; it owns and registers the implementations of the interfaces
// through which the game state and the protocol reach the windows
// (core/GameStateWindows.h tells the pattern). User-interface thread only.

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

class WindowManager
{
public:
    explicit WindowManager(MainWindow &main);
    ~WindowManager();
    WindowManager(const WindowManager &) = delete;
    WindowManager &operator=(const WindowManager &) = delete;

    // ---- Registry (windows with a window id)
    void RegisterWindow(WindowId windowId, bool releasesKeys, bool allowsGameKeys, QWidget *window, bool visible);
    void UnregisterWindow(WindowId windowId, QWidget *window);
    void SetWindowVisible(WindowId windowId, QWidget *window, bool visible);
    // Registration of the windows that make and hide themselves (the
    // message box and the mark editor).
    void TrackWindow(QWidget *window, WindowId windowId, bool show, bool releasesKeys, bool allowsGameKeys);
    void ClearWindowRegistry();
    std::shared_ptr<WindowGuardianOptions> FindRegisteredWindow(WindowId windowId) const;
    // A registered window was shown or hidden (seen by the main window's filter).
    void NoteVisibility(QWidget *window, bool visible);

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
    void ShowChat(bool show);
    void ShowMinimap(bool show);
    void ShowBattle(bool show);
    void ShowParty(bool show);
    // 0..5 the quiver and bags, 6 the tile container, 7 the loot window.
    void ShowContainer(uint8_t location, bool show);
    void ShowCorpse(bool show);
    void ShowTileContainer(bool show);
    bool IsBattleVisible() const;
    bool IsChatVisible() const;
    bool IsMinimapVisible() const;
    bool IsPartyVisible() const;
    // Repaints the minimap window.
    void UpdateMinimap();
    // Sizes and clamps the saved places to the main window on entering.
    void RestorePersistentWindows();
    // On leaving the game: records and hides the persistent windows, closes
    // every toggled window and empties the registry.
    void CloseAllWindows();
    // Closes the windows the game server drives.
    void CloseServerDialogs();

    // ---- One Show method per window id
    void ShowBattleOrder(bool show, bool activate);
    void ShowBigMinimap(bool show, bool activate);
    void ShowBugRepot(bool show, bool activate, const QString &reported);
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
    void ShowForja(bool show, bool activate, bool notify);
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
    void ShowNpcTalk(bool show, bool activate);
    void ShowNpcChangeVocation(bool show, bool activate);
    void ShowNpcTrade(bool show, bool activate);
    void ShowOpenChat(bool show, bool activate);
    void ShowOptionMenu(bool show);
    void ShowOptions(bool show, bool activate);
    void ShowPlayerInfo(bool show, bool activate);
    void ShowQuestLog(bool show, bool activate);
    void ShowRarityUpgrade(bool show, bool activate);
    void ShowRead(bool show, bool activate);
    void ShowQuestTable(bool show, bool activate);
    void ShowShowImage(bool show, bool activate);
    void ShowSkills(bool show, bool activate);
    void ShowStore(bool show, bool activate);
    void ShowTracker(bool show, bool activate);
    void ShowTrackerDrop(bool show, bool activate);
    void ShowTransferServer(bool show, bool activate);
    void ShowTutorial(bool show, int32_t tutorialId, bool activate);
    void ShowVip(bool show, bool activate);
    void ShowAddVip(bool show, bool activate);
    void ShowRepairBatch(bool show, bool activate, bool notify);
    // The death screen made hidden, then started with its countdown and text.
    void ShowDeadWithText(uint32_t countdownMs, const QString &text);
    // The NPC conversation made hidden, filled, then shown and activated.
    void OpenNpcTalk(uint32_t creatureId, const QString &question, const QStringList &answers);

    // ---- The persistent windows, made by CreateGameWindows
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

    // ---- The windows with a window id, null while they do not exist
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
    std::unordered_map<WindowId, std::shared_ptr<WindowGuardianOptions>> m_registry;
    bool m_gameKeysAllowed = false;
    bool m_windowHoldsKeyboard = false;
};
