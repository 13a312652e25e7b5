// The window manager's registry of the windows with a window id, the input
// flags it decides, the generic toggle and one Show method per window id.
#include "ui/main/WindowManager.h"

#include "core/GameState.h"
#include "net/BinaryData.h"
#include "settings/GameWindowOption.h"
#include "net/GameConnection.h"
#include "ui/dialogs/login/ClientAccountWindows.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/dialogs/popups/dlg_question.h"
#include "ui/dialogs/social/ClientChatWindows.h"
#include "ui/dialogs/social/ClientSocialWindows.h"
#include "ui/main/ClientBestiaryWindows.h"
#include "ui/main/ClientContainerWindows.h"
#include "ui/main/ClientCreatureWindows.h"
#include "ui/main/ClientGameStateWindows.h"
#include "ui/main/ClientItemDragWindows.h"
#include "ui/main/ClientMapWindows.h"
#include "ui/main/ClientMinimapWindows.h"
#include "ui/main/ClientPlayerWindows.h"
#include "ui/main/MainWindow.h"

#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_order.h"
#include "ui/dialogs/character/dlg_outfit.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/dlg_quest_log.h"
#include "ui/dialogs/character/dlg_quest_table.h"
#include "ui/dialogs/character/dlg_read.h"
#include "ui/dialogs/character/dlg_show_image.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/equipment/dlg_equip_improve.h"
#include "ui/dialogs/equipment/dlg_equip_waste.h"
#include "ui/dialogs/equipment/dlg_fix_equip.h"
#include "ui/dialogs/equipment/dlg_forge_make.h"
#include "ui/dialogs/equipment/dlg_forja.h"
#include "ui/dialogs/equipment/dlg_gems.h"
#include "ui/dialogs/equipment/dlg_rarity_upgrade.h"
#include "ui/dialogs/equipment/dlg_repair_batch.h"
#include "ui/dialogs/houses/ClientHouseWindows.h"
#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/houses/dlg_house_door_manage.h"
#include "ui/dialogs/houses/dlg_house_enter.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/dialogs/houses/dlg_house_transfer.h"
#include "ui/dialogs/houses/dlg_house_upgrade.h"
#include "ui/dialogs/items/ClientExchangeWindows.h"
#include "ui/dialogs/items/dlgItemsInside.h"
#include "ui/dialogs/items/dlg_depot.h"
#include "ui/dialogs/items/dlg_exchange.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/items/dlg_mail.h"
#include "ui/dialogs/items/dlg_mail_recive.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/login/dlg_change_name.h"
#include "ui/dialogs/login/dlg_check_human.h"
#include "ui/dialogs/login/dlg_dead.h"
#include "ui/dialogs/login/dlg_gold_transfer.h"
#include "ui/dialogs/login/dlg_transfer_server.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/dlg_show_map.h"
#include "ui/dialogs/settings/dlg_option_menu.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/dialogs/social/dlg_add_vip.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_chat_ignore.h"
#include "ui/dialogs/social/dlg_guild.h"
#include "ui/dialogs/social/dlg_guild_create.h"
#include "ui/dialogs/social/dlg_guild_invites.h"
#include "ui/dialogs/social/dlg_guild_search.h"
#include "ui/dialogs/social/dlg_open_chat.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/dialogs/equipment/ClientEquipmentWindows.h"
#include "ui/dialogs/equipment/ClientForgeWindows.h"
#include "ui/dialogs/trade/ClientMarketWindows.h"
#include "ui/dialogs/trade/ClientNpcWindows.h"
#include "ui/dialogs/trade/ClientStoreWindows.h"
#include "ui/dialogs/character/ClientQuestWindows.h"
#include "ui/dialogs/trade/dlg_market.h"
#include "ui/dialogs/trade/dlg_npc_change_vocation.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/dialogs/trade/dlg_npc_trade.h"
#include "ui/dialogs/trade/dlg_store.h"
#include "ui/main/dlg_hotkey_config.h"
#include "ui/widgets/FormParts.h"

#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <type_traits>
#include <utility>

// The helpers given *this receive a manager that is still being built, so their constructors may
// keep the reference but must not call through it yet. The order in which they are made is that of
// the member declarations in the class, not of this list.
WindowManager::WindowManager(MainWindow &main)
    : m_main(main),
      m_gameStateWindows(std::make_unique<ClientGameStateWindows>(main)),
      m_accountWindows(std::make_unique<ClientAccountWindows>()),
      m_mapWindows(std::make_unique<ClientMapWindows>(main)),
      m_creatureWindows(std::make_unique<ClientCreatureWindows>(main)),
      m_playerWindows(std::make_unique<ClientPlayerWindows>(main)),
      m_chatWindows(std::make_unique<ClientChatWindows>()),
      m_containerWindows(std::make_unique<ClientContainerWindows>(main)),
      m_exchangeWindows(std::make_unique<ClientExchangeWindows>(*this)),
      m_itemDragWindows(std::make_unique<ClientItemDragWindows>(*this)),
      m_minimapWindows(std::make_unique<ClientMinimapWindows>(main)),
      m_socialWindows(std::make_unique<ClientSocialWindows>(*this)),
      m_npcWindows(std::make_unique<ClientNpcWindows>(*this)),
      m_marketWindows(std::make_unique<ClientMarketWindows>(*this)),
      m_storeWindows(std::make_unique<ClientStoreWindows>(*this)),
      m_houseWindows(std::make_unique<ClientHouseWindows>(*this)),
      m_questWindows(std::make_unique<ClientQuestWindows>(*this)),
      m_forgeWindows(std::make_unique<ClientForgeWindows>(*this)),
      m_equipmentWindows(std::make_unique<ClientEquipmentWindows>(*this)),
      m_bestiaryWindows(std::make_unique<ClientBestiaryWindows>(main))
{
}

// The event filter on the windows is the main window, not this object. A record whose widget has
// already been destroyed reads null and is passed over, so what is touched here is still alive.
WindowManager::~WindowManager()
{
    for (const auto &entry : m_registry) {
        if (QWidget *window = entry.second->window.data())
            window->removeEventFilter(&m_main);
    }
}

// Null while there is no game state. The callbacks below that read or write settings test it
// first, and the toggle then works without a saved place.
GameState *WindowManager::State() const { return m_main.GetGameState(); }

// ---------------------------------------------------------------- host

void WindowManager::ShowWindow(WindowId windowId, bool show, bool activate)
{
    // There is no default branch: an id without a case does nothing, so a new window id needs its
    // case here as well as its Show method. NoteDesktopClose also closes windows through this
    // switch, not just callers that open them.
    switch (windowId) {
    case WindowId::BattleOrder:
        ShowBattleOrder(show, activate);
        break;
    case WindowId::BigMinimap:
        ShowBigMinimap(show, activate);
        break;
    case WindowId::BugRepot:
        ShowBugRepot(show, activate, QString());
        break;
    case WindowId::ChangeName:
        ShowChangeName(show, activate);
        break;
    case WindowId::Outfit:
        ShowOutfit(show, activate);
        break;
    case WindowId::ChatIgnore:
        ShowChatIgnore(show, activate);
        break;
    case WindowId::CheckHuman:
        ShowCheckHuman(show, activate);
        break;
    case WindowId::Cyclopedia:
        ShowCyclopedia(show, activate);
        break;
    case WindowId::Dead:
        ShowDead(show, activate);
        break;
    case WindowId::Depot:
        ShowDepot(show, activate);
        break;
    case WindowId::EquipWaste:
        ShowEquipWaste(show, activate);
        break;
    case WindowId::EquipImprove:
        ShowEquipImprove(show, activate);
        break;
    case WindowId::Exchange:
        ShowExchange(show, activate);
        break;
    case WindowId::FixEquip:
        ShowFixEquip(show, activate);
        break;
    case WindowId::Forja:
        // Closing by id counts as the player's own close: with true, the server gets the
        // talk-close message if the window's table row asks for one. A caller that wants no
        // message calls ShowForja itself with false.
        ShowForja(show, activate, true);
        break;
    case WindowId::ForgeMake:
        ShowForgeMake(show, activate);
        break;
    case WindowId::Gems:
        ShowGems(show, activate);
        break;
    case WindowId::GoldTransfer:
        ShowGoldTransfer(show, activate);
        break;
    case WindowId::Guild:
        ShowGuild(show, activate);
        break;
    case WindowId::GuildCreate:
        ShowGuildCreate(show, activate);
        break;
    case WindowId::GuildInvites:
        ShowGuildInvites(show, activate);
        break;
    case WindowId::GuildSearch:
        ShowGuildSearch(show, activate);
        break;
    case WindowId::HotkeyConfig:
        ShowHotkeyConfig(show, activate);
        break;
    case WindowId::HouseDoorManage:
        ShowHouseDoorManage(show, activate);
        break;
    case WindowId::HouseEnter:
        ShowHouseEnter(show, activate);
        break;
    case WindowId::HouseManage:
        ShowHouseManage(show, activate);
        break;
    case WindowId::HouseTransfer:
        ShowHouseTransfer(show, activate);
        break;
    case WindowId::HouseUpgrade:
        ShowHouseUpgrade(show, activate);
        break;
    case WindowId::House:
        ShowHouse(show, activate);
        break;
    case WindowId::Inventory:
        // The activate argument is dropped here, as it is for both mail windows and the option
        // menu. Their Show methods pass true themselves, so ShowWindow(WindowId::Inventory, true,
        // false) still puts the window on the screen.
        ShowInventory(show);
        break;
    case WindowId::ItemsInside:
        ShowItemsInside(show, activate);
        break;
    case WindowId::MailRecive:
        ShowMailRecive(show);
        break;
    case WindowId::Mail:
        ShowMail(show);
        break;
    case WindowId::ShowMap:
        ShowShowMap(show, activate);
        break;
    case WindowId::Market:
        ShowMarket(show, activate);
        break;
    case WindowId::MoveItems:
        ShowMoveItems(show, activate);
        break;
    case WindowId::NpcTalk:
        ShowNpcTalk(show, activate);
        break;
    case WindowId::NpcChangeVocation:
        ShowNpcChangeVocation(show, activate);
        break;
    case WindowId::NpcTrade:
        ShowNpcTrade(show, activate);
        break;
    case WindowId::OpenChat:
        ShowOpenChat(show, activate);
        break;
    case WindowId::OptionMenu:
        ShowOptionMenu(show);
        break;
    case WindowId::Options:
        ShowOptions(show, activate);
        break;
    case WindowId::PlayerInfo:
        ShowPlayerInfo(show, activate);
        break;
    case WindowId::QuestLog:
        ShowQuestLog(show, activate);
        break;
    case WindowId::Question:
        ShowQuestion(show, activate);
        break;
    case WindowId::RarityUpgrade:
        ShowRarityUpgrade(show, activate);
        break;
    case WindowId::Read:
        ShowRead(show, activate);
        break;
    case WindowId::QuestTable:
        ShowQuestTable(show, activate);
        break;
    case WindowId::ShowImage:
        ShowShowImage(show, activate);
        break;
    case WindowId::Skills:
        ShowSkills(show, activate);
        break;
    case WindowId::Store:
        ShowStore(show, activate);
        break;
    case WindowId::Tracker:
        ShowTracker(show, activate);
        break;
    case WindowId::TrackerDrop:
        ShowTrackerDrop(show, activate);
        break;
    case WindowId::TransferServer:
        ShowTransferServer(show, activate);
        break;
    case WindowId::Tutorial:
        // Tutorial 0 is selected on each opening by id, also when the window is already up with
        // another one chosen. A caller that wants a certain tutorial calls ShowTutorial directly.
        ShowTutorial(show, 0, activate);
        break;
    case WindowId::Vip:
        ShowVip(show, activate);
        break;
    case WindowId::AddVip:
        ShowAddVip(show, activate);
        break;
    case WindowId::RepairBatch:
        ShowRepairBatch(show, activate, true);
        break;
    case WindowId::MessageBox:
    case WindowId::MarkEditor:
        // They make and hide themselves.
        break;
    }
}

QWidget *WindowManager::MainWidget() const { return &m_main; }

void WindowManager::ShowItemTooltip(const QPoint &anchor, int owner, const std::shared_ptr<Item> &item)
{
    m_main.ShowItemTooltip(anchor, owner, item);
}

void WindowManager::HideTooltip() { m_main.HideTooltip(); }

void WindowManager::ShowTextTooltip(const QPoint &anchor, int owner, const QString &text)
{
    m_main.ShowTextTooltip(anchor, owner, text);
}

void WindowManager::ReleaseAllKeys() { m_main.ReleaseAllKeys(); }
void WindowManager::EnableGameInput() { m_main.EnableGameInput(); }
void WindowManager::SetRunning(bool running) { m_main.SetRunning(running); }
void WindowManager::GoOffline() { m_main.GoOffline(); }
void WindowManager::ApplyFullScreenMode() { m_main.ApplyFullScreenMode(); }
void WindowManager::ApplyGameScreenCenter(bool reshow) { m_main.ApplyGameScreenCenter(reshow); }
void WindowManager::UpdateHotkeyButton(uint8_t index) { m_main.UpdateHotkeyButton(index); }
void WindowManager::ConnectMessageBoxClose() { m_main.ConnectMessageBoxClose(); }
bool WindowManager::IsGameCursorShown() const { return m_main.gameCursorShown; }
void WindowManager::SetGameCursorShown(bool shown) { m_main.gameCursorShown = shown; }
int WindowManager::PendingUseMode() const { return m_main.pendingUseMode; }
int WindowManager::PendingUseId() const { return m_main.pendingUseId; }
uint8_t WindowManager::PendingSpellLevel() const { return m_main.pendingSpellLevel; }
bool WindowManager::IsGotoMapPick() const { return m_main.gotoMapMode; }

void WindowManager::ArmUseTarget(int itemType)
{
    // Mode 1 is the value PressEscape looks for: with it set, Escape drops the target through
    // CancelMapTarget instead of sending a cancel to the server. Mode and item type belong
    // together, so both are written here.
    m_main.pendingUseMode = 1;
    m_main.pendingUseId = itemType;
}

void WindowManager::ArmGotoMapPick()
{
    // The two fields must be set together: PendingUseMode reports the 3, while IsGotoMapPick looks
    // at the flag and not at the mode.
    m_main.pendingUseMode = 3;
    m_main.gotoMapMode = true;
}

void WindowManager::CancelMapTarget() { m_main.CancelMapTarget(); }
void WindowManager::WalkTo(const Position &target) { m_main.WalkTo(target); }
void WindowManager::NoteItemPressed() { m_main.itemDragState = 1; }

// ---------------------------------------------------------------- registry

void WindowManager::RegisterWindow(WindowId windowId, bool releasesKeys, bool allowsGameKeys, QWidget *window,
                                   bool visible)
{
    // A new record is made on each call instead of changing the old one. Someone still holding the
    // earlier record from FindRegisteredWindow keeps it alive, but it no longer follows the
    // window.
    auto record = std::make_shared<WindowGuardianOptions>();
    record->windowId = windowId;
    record->releasesKeys = releasesKeys;
    record->allowsGameKeys = allowsGameKeys;
    record->visible = visible;
    record->window = window;
    // There is one record per id, so registering a second widget under the same id makes the first
    // one unknown to the registry. Later visibility reports from that first widget are then
    // ignored.
    m_registry[windowId] = record;
    UpdateInputState();
}

void WindowManager::UnregisterWindow(WindowId windowId, QWidget *window)
{
    // With a widget given, the record goes only if it still names that widget, so a late close of
    // an old window cannot remove its successor. With null, whatever stands under the id goes,
    // including a record whose widget is already destroyed and which no pointer could match.
    const auto it = m_registry.find(windowId);
    if (it != m_registry.end() && (!window || it->second->window.data() == window))
        m_registry.erase(it);
    // Runs even when nothing was erased. The flags are worked out anew from the records, so an
    // extra call does not change their values.
    UpdateInputState();
}

void WindowManager::SetWindowVisible(WindowId windowId, QWidget *window, bool visible)
{
    // A report from a widget that has been replaced under this id, or was never registered, must
    // not change the flags of the present one.
    const auto it = m_registry.find(windowId);
    if (it == m_registry.end() || it->second->window.data() != window)
        return;
    it->second->visible = visible;
    UpdateInputState();
}

// The short way in for windows that are not run by ToggleWindow. It takes the caller's word that
// the window is visible, installs no event filter, and touches no slot or saved place. On hiding,
// the widget is compared, so pass the same pointer as on showing.
void WindowManager::TrackWindow(QWidget *window, WindowId windowId, bool show, bool releasesKeys, bool allowsGameKeys)
{
    if (show)
        RegisterWindow(windowId, releasesKeys, allowsGameKeys, window, true);
    else
        UnregisterWindow(windowId, window);
}

void WindowManager::ClearWindowRegistry()
{
    // Only the records go. The windows stay as they are on the screen, their slots stay filled and
    // their event filters installed, but none of them influences the game's input any more, and
    // the flags fall back to the main window's own setting.
    m_registry.clear();
    UpdateInputState();
}

// Returns null for an id that is not registered. The caller shares the record, so it stays
// readable after the window has been unregistered.
std::shared_ptr<WindowGuardianOptions> WindowManager::FindRegisteredWindow(WindowId windowId) const
{
    const auto it = m_registry.find(windowId);
    return it == m_registry.end() ? nullptr : it->second;
}

void WindowManager::NoteVisibility(QWidget *window, bool visible)
{
    // The search goes by widget because the reporter does not know the id. SetWindowVisible
    // changes a record in place and the loop ends right after it, so the map is not walked on
    // after the call. Unregistered widgets are ignored.
    for (const auto &entry : m_registry) {
        if (entry.second->window.data() == window) {
            SetWindowVisible(entry.first, window, visible);
            return;
        }
    }
}

void WindowManager::NoteDesktopClose(QWidget *window)
{
    for (const auto &entry : m_registry) {
        if (entry.second->window.data() != window)
            continue;
        // The id is copied because the record may be erased before the delayed call below runs.
        // The guarded pointer serves the same end for the widget, which may be destroyed by then.
        const WindowId id = entry.first;
        // These two make and hide themselves.
        if (id == WindowId::MessageBox || id == WindowId::MarkEditor)
            return;
        // After the window's own close handling: one that refused the close
        // stays, one that closed through its Show method is gone from the
        // registry. The rest only hid: left so, it would not be deleted,
        // its place not kept and the server not told it closed.
        QPointer<QWidget> closed(window);
        // A zero timer runs once control is back in the event loop, after the close event has been
        // dealt with. Having the main window as its context drops the call if that is destroyed
        // first.
        QTimer::singleShot(0, &m_main, [this, id, closed] {
            const auto record = FindRegisteredWindow(id);
            // The close is completed only if the widget still exists, is really hidden, and is
            // still the one registered under the id. A window that was shown again or replaced in
            // the meantime fails one of these tests and is left alone. The last argument has no
            // effect on a closing.
            if (closed && !closed->isVisible() && record && record->window.data() == closed.data())
                ShowWindow(id, false, true);
        });
        return;
    }
}

bool WindowManager::IsChatLineTyped() const
{
    // Stricter than MainWindow::IsChatLineOpen, which looks at the input state alone: here the
    // chat must also be visible, since a hidden window cannot usefully be given the keyboard back.
    return chatWindow && chatWindow->isVisible() && chatWindow->GetInputState() != 0;
}

void WindowManager::KeepChatLineKeys()
{
    // A window that leaves the keys to the game, come up while the player
    // types, would take the rest of the line instead. Asked for after the
    // system's own activation of the new window, this one comes last.
    if (IsChatLineTyped())
        chatWindow->activateWindow();
}

// Works out both input flags from nothing, so a caller changes the records and then calls this,
// without having to know what other windows demand. One visible window is enough to take the keys
// or to stop the game's input, and it takes the hiding of the last such window to give them back.
void WindowManager::UpdateInputState()
{
    // Starts from the main window's own switch and can only be lowered by the loop: when that
    // switch is off, no window can turn the input on again. The other flag starts low and can only
    // be raised.
    bool allowed = m_main.IsGameInputEnabled();
    bool holds = false;
    for (const auto &entry : m_registry) {
        const WindowGuardianOptions &record = *entry.second;
        // A window that is registered but hidden demands nothing. This lets ToggleWindow register
        // a window before it is shown.
        if (!record.visible)
            continue;
        if (record.releasesKeys)
            holds = true;
        if (!record.allowsGameKeys)
            allowed = false;
    }
    // Both flags are stored before the keys are released, so that whatever the release sets off
    // already sees the new state.
    m_gameKeysAllowed = allowed;
    m_windowHoldsKeyboard = holds;
    // The release of a key now held would go to the other window and never reach the game, which
    // would go on walking or repeating a hotkey. This is done on each recount while the input is
    // blocked, not just at the change. Without a game state there is nothing to release.
    if (State() && (!allowed || holds)) {
        m_main.ReleaseAllKeys();
        m_main.smartCastKeys.clear();  // armed spells are dropped uncast
    }
}

// ---------------------------------------------------------------- toggle

void WindowManager::PlaceFromRecord(QWidget *window, const GameWindowOption &record)
{
    // A record that keeps no size yet (0 x 0) leaves the window's own.
    if (record.w != 0 && record.h != 0)
        window->resize(record.w, record.h);
    // The position is taken over even when the record has no size. Size comes before position
    // because the test in KeepInside needs the final extent: a window may fit at its old size and
    // stick out at the saved one.
    window->move(record.x, record.y);
    KeepInside(window);
}

void WindowManager::KeepInside(QWidget *window)
{
    // A window that does not lie wholly inside the main window (edges may
    // touch) is put at the main window's (50, 50).
    const QRect own(window->pos(), window->size());
    // Both rectangles are in screen coordinates, as a top-level window's pos() is. With the main
    // window at (100, 100) and 1000 x 700 large, a 300 x 200 window at (800, 600) just touches the
    // corner and stays; at (801, 600) it goes to (150, 150). The size is not changed, so a window
    // larger than the main window is moved there each time.
    const QRect main(m_main.mapToGlobal(QPoint(0, 0)), m_main.size());
    if (!main.contains(own))
        window->move(m_main.mapToGlobal(QPoint(50, 50)));
}

// Opens or closes one window whose slot is both the pointer to it and the sign that it exists.
// Opening makes it if needed, registers it, places it, fills it through onOpen and then shows it.
// Closing unregisters it, saves its place, runs onClose, empties the slot and then hides and
// deletes the widget. Callbacks may rely on the slot being filled; outside them it may be null at
// any time.
template <typename T>
void WindowManager::ToggleWindow(bool show, bool activate, WindowId windowId, uint8_t optionId, T *&slot,
                                 bool releasesKeys, bool allowsGameKeys, const std::function<void()> &onOpen,
                                 const std::function<void()> &onClose, const std::function<T *()> &make)
{
    if (show) {
        // A filled slot is used again, so opening an open window makes no second one, but it does
        // run onOpen again. Callbacks that would undo the player's choices have to test the
        // visibility themselves.
        if (!slot) {
            // A factory is needed for a window whose constructor takes more than the parent. For a
            // type that cannot be made from a parent alone, the compile-time test removes the
            // second branch, which would not compile; without a factory the slot then stays empty
            // and nothing is registered.
            if (make)
                slot = make();
            else if constexpr (std::is_constructible_v<T, QWidget *>)
                slot = new T(&m_main);
        }
        if (!slot)
            return;
        // Registered with its true visibility, which is false for a window just made. It therefore
        // does not take the keyboard while it is being filled, or if activate is false and it is
        // not shown at all.
        RegisterWindow(windowId, releasesKeys, allowsGameKeys, slot, slot->isVisible());
        // Qt does not call a filter twice when it is installed again on the same object, so doing
        // this on each opening is harmless.
        slot->installEventFilter(&m_main);
        SetWindowVisible(windowId, slot, slot->isVisible());
    }
    std::shared_ptr<GameWindowOption> record;
    GameState *state = State();
    // Windows with the option id WindowNone have no saved place, and without a game state there is
    // none to be had. The record then stays null, and the steps below that need it are skipped.
    if (optionId != WindowNone && state) {
        record = state->GetWindowOption(optionId);
        // Written before the slot is looked at, so a close request for a window that does not
        // exist still marks it as closed in the options.
        if (record)
            record->open = show;
    }
    // Comes before the callback and the hiding, so the input flags no longer count this window
    // while it is being taken down. With an empty slot the pointer is null, and any record left
    // under the id is removed.
    if (!show)
        UnregisterWindow(windowId, slot);
    if (!slot)
        return;
    if (show) {
        // A window already up stays where the player has it: the saved place
        // is that of its last closing.
        if (record && !slot->isVisible())
            PlaceFromRecord(slot, *record);
        // Runs after the saved place was applied and before the window is shown. A callback that
        // moves or resizes the window, such as that of the option menu, therefore has the last
        // word, and the player does not see the window jump.
        if (onOpen)
            onOpen();
        // With activate false the window is made, registered and filled but not shown.
        // ShowDeadWithText and OpenNpcTalk use this to put their text in first.
        if (activate) {
            slot->show();
            // A window that takes the keyboard gets it even in the middle of a chat line. One that
            // leaves the keys to the game is activated only if nobody is typing; otherwise the
            // chat window is activated again.
            if (releasesKeys || !IsChatLineTyped())
                slot->activateWindow();
            else
                KeepChatLineKeys();
        }
        return;
    }
    // Read while the window is still up and before onClose can alter it. These four values are
    // what PlaceFromRecord uses at the next opening.
    if (record) {
        record->x = slot->x();
        record->y = slot->y();
        record->w = slot->width();
        record->h = slot->height();
    }
    // The slot is still filled here, which callbacks need: the one of the big minimap reads its
    // settings out of the window.
    if (onClose)
        onClose();
    // Hiding moves the focus, and a popup that closes itself on losing it
    // comes back here: it must find the slot already empty.
    T *window = std::exchange(slot, nullptr);
    window->hide();
    // Deletion waits for the event loop, because the close may have been asked for by a signal or
    // event handler of this very window, which must still be able to return.
    window->deleteLater();
}

// Supplies ToggleWindow with the fixed properties of the id from the window table, so that the
// Show methods below need to name just the id, the slot and what is special about their window.
template <typename T>
void WindowManager::ToggleByTable(bool show, bool activate, WindowId windowId, T *&slot,
                                  const std::function<void()> &onOpen, const std::function<void()> &onClose,
                                  const std::function<T *()> &make, bool closeRequest)
{
    // The row is used without a null test, so an id passed here must have one in the table. A new
    // window needs its row before its Show method can be called.
    const WindowTableRow &row = *WindowTable::Find(windowId);
    std::function<void()> close = onClose;
    if (row.closeRequest && closeRequest) {
        // The caller's callback is copied into the new one and runs first, then the server is
        // told. ToggleWindow returns before the callback when the slot is empty, so closing a
        // window that is not open sends nothing, and closing it twice sends one message.
        close = [onClose] {
            if (onClose)
                onClose();
            GameConnection::Instance().SendNpcTalkClose();
        };
    }
    ToggleWindow<T>(show, activate, windowId, row.optionId, slot, row.releasesKeys, row.allowsGameKeys, onOpen, close,
                    make);
}

// ---------------------------------------------------------------- Show methods

void WindowManager::ShowBattleOrder(bool show, bool activate)
{
    // The plain form, used by the Show methods below that need nothing special: no callbacks and
    // no factory, just the table row and a window made with the main window as its parent.
    ToggleByTable(show, activate, WindowId::BattleOrder, battleOrderWindow);
}

void WindowManager::ShowBigMinimap(bool show, bool activate)
{
    ToggleByTable(
        show, activate, WindowId::BigMinimap, bigMinimapWindow,
        [this] {
            GameState *state = State();
            if (!state)
                return;
            // An open window keeps what the player chose in it: the stored
            // options are those of the last closing.
            if (bigMinimapWindow->isVisible()) {
                // For a window already up, the call just brings the view back to the player.
                // Loading the stored options here would overwrite zoom and switches changed since
                // it was opened, as these are not saved before it closes.
                bigMinimapWindow->GoToPlayer();
                bigMinimapWindow->CenterOnPlayer();
                return;
            }
            const GameSettings &s = state->settings;
            // The saved record has no size until the window was closed once
            // (0 x 0 by default): then it opens at its designed size rather
            // than its minimum, as much of it as fits the main window from
            // its (50, 50), or its close button lies off the screen.
            if (const std::shared_ptr<GameWindowOption> record = state->GetWindowOption(WindowBigmap)) {
                // PlaceFromRecord leaves the size alone when either stored side is 0, so this case
                // is left to be handled here. A window with a stored size has already been placed
                // by now.
                if (record->w <= 0 || record->h <= 0) {
                    // Each side is limited by itself. For a main window of 1024 x 768 the room is
                    // 974 x 718, so a window cut to that size and put at (50, 50) ends exactly at
                    // the main window's edge.
                    const QSize room = m_main.size() - QSize(50, 50);
                    bigMinimapWindow->resize(dlg_big_minimap::kDesignedSize.boundedTo(room));
                    // The check in PlaceFromRecord was made with the size before this resize, so
                    // it has to be repeated.
                    KeepInside(bigMinimapWindow);
                }
            }
            bigMinimapWindow->SetOptions(s.bigmapSurface, s.bigmapShowMarks, s.bigmapPartyMembers, s.bigmapCentred);
            bigMinimapWindow->GoToPlayer();
            bigMinimapWindow->SetZoomLevel(s.bigmapZoom);
            bigMinimapWindow->CenterOnPlayer();
        },
        [this] {
            // Runs while the slot still points to the window. It writes back the same five
            // settings that the opening callback loads; one added to either side must be added to
            // the other, or it is lost between two openings. Without a game state the choices are
            // dropped.
            GameState *state = State();
            if (!state)
                return;
            GameSettings &s = state->settings;
            s.bigmapZoom = bigMinimapWindow->GetZoomLevel();
            s.bigmapSurface = bigMinimapWindow->IsSurface();
            s.bigmapShowMarks = bigMinimapWindow->IsShowMarks();
            s.bigmapPartyMembers = bigMinimapWindow->IsShowPartyMembers();
            s.bigmapCentred = bigMinimapWindow->IsCentralized();
        });
}

void WindowManager::ShowBugRepot(bool show, bool activate, const QString &reported)
{
    ToggleByTable(show, activate, WindowId::BugRepot, bugRepotWindow, [this, reported] {
        // An empty text leaves the dialog as it is, so opening it again without one does not
        // disturb a report being written.
        if (!reported.isEmpty())
            bugRepotWindow->Open(reported);
    });
}

void WindowManager::ShowChangeName(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::ChangeName, changeNameWindow);
}

void WindowManager::ShowOutfit(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::Outfit, outfitWindow);
}

void WindowManager::ShowChatIgnore(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::ChatIgnore, chatIgnoreWindow);
}

void WindowManager::ShowCheckHuman(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::CheckHuman, checkHumanWindow);
}

void WindowManager::ShowCyclopedia(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::Cyclopedia, cyclopediaWindow);
}

void WindowManager::ShowDead(bool show, bool activate) { ToggleByTable(show, activate, WindowId::Dead, deadWindow); }
void WindowManager::ShowDepot(bool show, bool activate) { ToggleByTable(show, activate, WindowId::Depot, depotWindow); }
void WindowManager::ShowEquipWaste(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::EquipWaste, equipWasteWindow);
}

void WindowManager::ShowEquipImprove(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::EquipImprove, equipImproveWindow);
}

void WindowManager::ShowExchange(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::Exchange, exchangeWindow);
}

void WindowManager::ShowFixEquip(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::FixEquip, fixEquipWindow);
}

void WindowManager::ShowForja(bool show, bool activate, bool notify)
{
    // A notify of false closes the window without the talk-close message, even if its table row
    // asks for one. On opening it makes no difference.
    ToggleByTable(show, activate, WindowId::Forja, forjaWindow, {}, {}, {}, notify);
}

void WindowManager::ShowForgeMake(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::ForgeMake, forgeMakeWindow);
}

void WindowManager::ShowGems(bool show, bool activate)
{
    // The callback follows the restoring of any saved place, so for a hidden window the centring
    // wins over it.
    ToggleByTable(show, activate, WindowId::Gems, gemsWindow, [this] {
        // A plain widget is not put over its parent on showing, as the
        // dialogs are: without this it opens in the screen's corner.
        if (!gemsWindow->isVisible())
            FormParts::CentreOver(gemsWindow, &m_main);
    });
}
void WindowManager::ShowGoldTransfer(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::GoldTransfer, goldTransferWindow);
}

void WindowManager::ShowGuild(bool show, bool activate) { ToggleByTable(show, activate, WindowId::Guild, guildWindow); }
void WindowManager::ShowGuildCreate(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::GuildCreate, guildCreateWindow);
}

void WindowManager::ShowGuildInvites(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::GuildInvites, guildInvitesWindow);
}

void WindowManager::ShowGuildSearch(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::GuildSearch, guildSearchWindow);
}

void WindowManager::ShowHotkeyConfig(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::HotkeyConfig, hotkeyConfigWindow);
}

void WindowManager::ShowHouseDoorManage(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::HouseDoorManage, houseDoorManageWindow);
}

void WindowManager::ShowHouseEnter(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::HouseEnter, houseEnterWindow);
}

void WindowManager::ShowHouseManage(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::HouseManage, houseManageWindow);
}

void WindowManager::ShowHouse(bool show, bool activate) { ToggleByTable(show, activate, WindowId::House, houseWindow); }

void WindowManager::ShowHouseTransfer(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::HouseTransfer, houseTransferWindow);
}

void WindowManager::ShowHouseUpgrade(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::HouseUpgrade, houseUpgradeWindow);
}

void WindowManager::ShowInventory(bool show)
{
    // The factory is wrapped in a std::function by hand because the template cannot deduce its
    // type from a bare lambda. The callback sets the opacity on each opening, so a changed setting
    // takes hold at the next one at the latest; without a game state the window opens as
    // constructed.
    ToggleByTable(
        show, true, WindowId::Inventory, inventoryWindow,
        [this] {
            GameState *state = State();
            if (!state)
                return;
            inventoryWindow->SetOpacity(OpacityToAlpha(state->settings.opacityInventory));
            inventoryWindow->RepaintSlots();
        },
        {}, std::function<dlg_inventory *()>([this] { return new dlg_inventory(&m_main, 153); }));
}

void WindowManager::ShowItemsInside(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::ItemsInside, itemsInsideWindow);
}

void WindowManager::ShowMailRecive(bool show) { ToggleByTable(show, true, WindowId::MailRecive, mailReciveWindow); }

void WindowManager::ShowMail(bool show)
{
    // The items are cleared on each call with show true, also when the window is already up.
    // Calling this just to bring the window forward would empty it.
    ToggleByTable(show, true, WindowId::Mail, mailWindow, [this] { mailWindow->ClearItems(); });
}

void WindowManager::ShowShowMap(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::ShowMap, showMapWindow);
}

void WindowManager::ShowMarket(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::Market, marketWindow);
}

void WindowManager::ShowMoveItems(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::MoveItems, moveItemsWindow);
}

void WindowManager::ShowNpcTalk(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::NpcTalk, npcTalkWindow);
}

void WindowManager::ShowNpcChangeVocation(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::NpcChangeVocation, npcChangeVocationWindow);
}

void WindowManager::ShowNpcTrade(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::NpcTrade, npcTradeWindow);
}

// The test applies to opening alone: a close must still go through when the chat panel has been
// hidden in the meantime, or this window would be left behind.
void WindowManager::ShowOpenChat(bool show, bool activate)
{
    // Channels are opened from the chat panel only.
    if (show && !IsChatVisible())
        return;
    // The channel list is filled anew on each opening, as the window may be used again while it is
    // still up.
    ToggleByTable(show, activate, WindowId::OpenChat, openChatWindow, [this] {
        openChatWindow->FillChannelList();
        openChatWindow->FocusNameEdit();
    });
}

void WindowManager::ShowOptionMenu(bool show)
{
    ToggleByTable(show, true, WindowId::OptionMenu, optionMenuWindow, [this] {
        // The entries must be built before the move, which uses the menu's height and would put it
        // wrongly for another number of entries.
        optionMenuWindow->BuildEntries();
        const QPoint origin = m_main.mapToGlobal(QPoint(0, 0));
        // The menu is tied to the lower left of the main window. With that at (100, 100) and 768
        // high, bottom() is 767; a menu 300 high goes to x = 100 + 94 = 194 and y = 100 + 767 -
        // 300 + 5 = 572. Being in the callback, this overrides a saved place.
        optionMenuWindow->move(origin.x() + 94, origin.y() + m_main.rect().bottom() - optionMenuWindow->height() + 5);
    });
    // Kept outside the callbacks so that the button follows the request on opening and closing
    // alike, also when the menu was closed by something other than the button.
    if (QPushButton *menu = m_main.GetMenuButton())
        menu->setChecked(show);
}

void WindowManager::ShowOptions(bool show, bool activate)
{
    // The table is refilled on each opening, so it also shows bindings that changed while the
    // window was closed.
    ToggleByTable(show, activate, WindowId::Options, optionsWindow, [this] { optionsWindow->FillShortcutTable(); });
}

void WindowManager::ShowPlayerInfo(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::PlayerInfo, playerInfoWindow, [this] { playerInfoWindow->UpdateInfo(); });
}

void WindowManager::ShowQuestLog(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::QuestLog, questLogWindow);
}

void WindowManager::ShowQuestion(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::Question, questionWindow);
}

void WindowManager::ShowRarityUpgrade(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::RarityUpgrade, rarityUpgradeWindow);
}

void WindowManager::ShowRead(bool show, bool activate) { ToggleByTable(show, activate, WindowId::Read, readWindow); }
void WindowManager::ShowQuestTable(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::QuestTable, questTableWindow);
}

void WindowManager::ShowShowImage(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::ShowImage, showImageWindow);
}

void WindowManager::ShowSkills(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::Skills, skillsWindow, [this] { skillsWindow->FillSpellTable(); });
}

void WindowManager::ShowStore(bool show, bool activate) { ToggleByTable(show, activate, WindowId::Store, storeWindow); }

void WindowManager::ShowTracker(bool show, bool activate)
{
    // Built like the inventory: a factory for the constructor's second argument, and the opacity
    // read again from the settings on each opening. The update is requested here because a window
    // just made has not asked for its contents yet.
    ToggleByTable(
        show, activate, WindowId::Tracker, trackerWindow,
        [this] {
            GameState *state = State();
            if (!state)
                return;
            trackerWindow->SetOpacity(OpacityToAlpha(state->settings.opacityBestiary));
            trackerWindow->RequestUpdate();
        },
        {}, std::function<dlg_tracker *()>([this] { return new dlg_tracker(&m_main, 153); }));
}

void WindowManager::ShowTrackerDrop(bool show, bool activate)
{
    // The same pattern as the tracker above, with its own opacity setting. Without a game state
    // neither the opacity nor the rebuild is asked for, but the window still opens.
    ToggleByTable(
        show, activate, WindowId::TrackerDrop, trackerDropWindow,
        [this] {
            GameState *state = State();
            if (!state)
                return;
            trackerDropWindow->SetOpacity(OpacityToAlpha(state->settings.opacityItemLoot));
            trackerDropWindow->RequestRebuild();
        },
        {}, std::function<dlg_trackerDrop *()>([this] { return new dlg_trackerDrop(&m_main, 153); }));
}

void WindowManager::ShowTransferServer(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::TransferServer, transferServerWindow, [this] {
        // A plain widget, as the gem window: put over the game, or it
        // opens in the screen's corner.
        if (!transferServerWindow->isVisible())
            FormParts::CentreOver(transferServerWindow, &m_main);
    });
}

void WindowManager::ShowTutorial(bool show, int32_t tutorialId, bool activate)
{
    // The id is captured by value, and the callback also runs for a window already up, so a second
    // call with another id switches the tutorial in place.
    ToggleByTable(show, activate, WindowId::Tutorial, tutorialWindow,
                  [this, tutorialId] { tutorialWindow->SelectTutorial(tutorialId); });
}

void WindowManager::ShowVip(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::Vip, vipWindow, [this] { vipWindow->Rebuild(); });
}

void WindowManager::ShowAddVip(bool show, bool activate)
{
    ToggleByTable(show, activate, WindowId::AddVip, addVipWindow);
}

void WindowManager::ShowRepairBatch(bool show, bool activate, bool notify)
{
    // As with ShowForja, notify decides whether a close may send the talk-close message; the table
    // row must ask for it as well.
    ToggleByTable(show, activate, WindowId::RepairBatch, repairBatchWindow, {}, {}, {}, notify);
}

void WindowManager::ShowDeadWithText(uint32_t countdownMs, const QString &text)
{
    // Makes and registers the window without showing it, so that its own Show call below can bring
    // it up with the text and countdown already set.
    ShowDead(true, false);
    if (deadWindow) {
        deadWindow->Show(countdownMs, text);
        // ToggleWindow hands the keyboard back to the chat only when it shows a window itself.
        // That step was skipped with activate false, so it is made up for here.
        KeepChatLineKeys();
    }
}

void WindowManager::OpenNpcTalk(uint32_t creatureId, const QString &question, const QStringList &answers)
{
    // The window is opened in two steps. The first makes it without showing it, so that the
    // conversation can be filled in; the second finds the slot filled and shows it. A new window
    // thus does not appear empty first, and one already up gets the new question in place.
    ShowNpcTalk(true, false);
    if (npcTalkWindow)
        npcTalkWindow->SetConversation(creatureId, question, answers);
    ShowNpcTalk(true, true);
}
