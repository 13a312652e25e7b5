#pragma once
// What a game window asks of the host that owns the floating windows, so
// that no window needs the main window's classes: to close itself, to open
// or close another window, to show a tooltip, to pick a target on the map
// and the few main-window services a window starts (leaving the game, full
// screen, the held keys). ui/main implements it (the window manager of the
// main window) and registers it for as long as the main window lives; a
// window made on its own, as in tests, finds none and only hides itself.
//
// The window pointers are the windows that exist now, each null while its
// window does not; the host makes, registers and deletes them.
// User-interface thread only.

#include "base/Position.h"
#include "ui/dialogs/WindowId.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <memory>

class Item;
class QWidget;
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

class GameWindowHost
{
public:
    // The host of the main window, or null while there is none.
    static GameWindowHost *Current();
    // By ui/main: the host while the main window lives, null after.
    static void SetCurrent(GameWindowHost *host);

    // ---- Windows with a window id
    // Makes the window on its first show, places and registers it; closing
    // hides, unregisters and deletes it. Inventory, mail and the option menu
    // always activate; the bug report opens empty, the tutorial on id 0,
    // and the forge and repair windows send their close request.
    virtual void ShowWindow(WindowId windowId, bool show, bool activate) = 0;
    virtual void ShowBugRepot(bool show, bool activate, const QString &reported) = 0;
    virtual void ShowForja(bool show, bool activate, bool notify) = 0;
    virtual void ShowRepairBatch(bool show, bool activate, bool notify) = 0;
    virtual void ShowTutorial(bool show, int32_t tutorialId, bool activate) = 0;
    // The death screen made hidden, then started with its countdown and text.
    virtual void ShowDeadWithText(uint32_t countdownMs, const QString &text) = 0;
    // The NPC conversation made hidden, filled, then shown and activated.
    virtual void OpenNpcTalk(uint32_t creatureId, const QString &question, const QStringList &answers) = 0;
    // Closes the windows the game server drives.
    virtual void CloseServerDialogs() = 0;
    // Registration of a window that makes and hides itself (the mark editor).
    virtual void TrackWindow(QWidget *window, WindowId windowId, bool show, bool releasesKeys,
                             bool allowsGameKeys) = 0;

    // ---- Persistent windows
    virtual void ShowChat(bool show) = 0;
    virtual void ShowMinimap(bool show) = 0;
    virtual void ShowBattle(bool show) = 0;
    virtual void ShowParty(bool show) = 0;
    virtual bool IsBattleVisible() const = 0;
    virtual bool IsChatVisible() const = 0;
    virtual bool IsMinimapVisible() const = 0;
    virtual bool IsPartyVisible() const = 0;
    // Sizes and clamps the saved places to the main window on entering.
    virtual void RestorePersistentWindows() = 0;

    // ---- The main window
    // The main window itself, which windows are placed over and return
    // the focus to.
    virtual QWidget *MainWidget() const = 0;
    virtual void ShowItemTooltip(const QPoint &anchor, int owner, const std::shared_ptr<Item> &item) = 0;
    virtual void ShowTextTooltip(const QPoint &anchor, int owner, const QString &text) = 0;
    virtual void HideTooltip() = 0;
    virtual void ReleaseAllKeys() = 0;
    virtual void EnableGameInput() = 0;
    // false ends the main loop.
    virtual void SetRunning(bool running) = 0;
    // Leaves the world and returns to the login window.
    virtual void GoOffline() = 0;
    virtual void ApplyFullScreenMode() = 0;
    virtual void ApplyGameScreenCenter(bool reshow) = 0;
    virtual void UpdateHotkeyButton(uint8_t index) = 0;
    // The shared message box answers the server.
    virtual void ConnectMessageBoxClose() = 0;
    // Whether the game's cursor replaces the system one.
    virtual bool IsGameCursorShown() const = 0;
    virtual void SetGameCursorShown(bool shown) = 0;

    // ---- The pick the next press on the map answers
    // 0 none, 1 an item's use target, 2 a spell's target, 3 a map position.
    virtual int PendingUseMode() const = 0;
    // The item type or spell id of the pick.
    virtual int PendingUseId() const = 0;
    virtual uint8_t PendingSpellLevel() const = 0;
    // The pick is the chat's "goto map".
    virtual bool IsGotoMapPick() const = 0;
    // The next press on the map or a list is the target of using that item
    // type.
    virtual void ArmUseTarget(int itemType) = 0;
    // The next pick on the map or the minimap sends the goto command.
    virtual void ArmGotoMapPick() = 0;
    // Drops the pick: nothing is used or cast.
    virtual void CancelMapTarget() = 0;
    virtual void WalkTo(const Position &target) = 0;
    // An item cell was pressed: a drag may begin.
    virtual void NoteItemPressed() = 0;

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

protected:
    GameWindowHost() = default;
    virtual ~GameWindowHost() = default;
    GameWindowHost(const GameWindowHost &) = delete;
    GameWindowHost &operator=(const GameWindowHost &) = delete;
};

// Closes a window with a window id through the host; without a host (a
// window made on its own, as in tests) only hides window.
void CloseGameWindow(QWidget *window, WindowId windowId);
