// The window manager's persistent windows (made once, only shown and
// hidden), their places when the world is entered and left, and the closing
// of every window when the world is left.
#include "ui/main/WindowManager.h"

#include "core/GameState.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/main/MainWindow.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/popups/dlg_mouse_item.h"
#include "ui/widgets/dlg_tooltip_game.h"

// Every window is built as a child of the main window and hidden at once, so nothing appears until
// a Show method asks for it. The slots are assigned without a test, so this must run only once: a
// second call would lose the pointers to the first set, which would live on as children of the
// main window.
void WindowManager::CreateGameWindows()
{
    const GameState *state = State();
    // Without a game state both opacities fall back to 60. The battle value also serves the party
    // window, the container value the tile container, the quiver and the bags.
    const int battleAlpha = OpacityToAlpha(state ? state->settings.opacityBattle : 60);
    const int containerAlpha = OpacityToAlpha(state ? state->settings.opacityContainer : 60);

    chatWindow = new dlg_chat(&m_main);
    chatWindow->hide();
    tooltipWindow = new dlg_tooltip_game(&m_main);
    tooltipWindow->hide();
    // Made on demand by its own Show method, so the slot starts empty here.
    optionMenuWindow = nullptr;
    mouseItemWindow = new dlg_mouse_item(&m_main);
    mouseItemWindow->hide();
    contextMenu = new dlg_menu_context(&m_main);
    contextMenu->hide();
    battleWindow = new dlg_battle_ogl(&m_main, battleAlpha);
    battleWindow->SetFollow(state && state->settings.battleFollow);
    battleWindow->hide();
    partyWindow = new dlg_party(&m_main, battleAlpha);
    partyWindow->hide();
    tileContainerWindow = new dlg_container(&m_main, containerAlpha);
    // The locations given here and below are the numbers ShowContainer takes: 6 for this window, 0
    // to 5 for the array entries.
    tileContainerWindow->SetLocation(6);
    tileContainerWindow->hide();
    containerWindows[0] = new dlg_container(&m_main, containerAlpha);
    containerWindows[0]->SetLocation(0);
    containerWindows[0]->SetSlot(2, 0);
    containerWindows[0]->hide();
    // Index and location are the same number, while the second slot argument counts from zero:
    // entry 1 gets location 1 and slot 0, entry 5 gets location 5 and slot 4. Entry 0 is set up
    // apart because its first slot argument differs.
    for (int i = 1; i <= 5; ++i) {
        containerWindows[size_t(i)] = new dlg_container(&m_main, containerAlpha);
        containerWindows[size_t(i)]->SetLocation(uint8_t(i));
        containerWindows[size_t(i)]->SetSlot(12, uint8_t(i - 1));
        containerWindows[size_t(i)]->hide();
    }
    corpseWindow = new dlg_corpse(&m_main);
    corpseWindow->hide();
}

void WindowManager::CreateMinimapWindow()
{
    // A repeated call keeps the existing window and its present place.
    if (minimapWindow)
        return;
    minimapWindow = new dlg_minimap(&m_main);
    minimapWindow->move(300, 300);
    minimapWindow->hide();
}

void WindowManager::ApplyBattleFilters()
{
    const GameState *state = State();
    if (!battleWindow || !state)
        return;
    // The position in the array decides the filter, from players at 0 to summons at 5. The
    // settings must keep this order and hold at least six entries, because the pointer carries no
    // length.
    const bool *f = state->settings.battleFilter;
    battleWindow->SetFilterPlayer(f[0]);
    battleWindow->SetFilterMonster(f[1]);
    battleWindow->SetFilterGuild(f[2]);
    battleWindow->SetFilterPvp(f[3]);
    battleWindow->SetFilterParty(f[4]);
    battleWindow->SetFilterSummon(f[5]);
}

// ---------------------------------------------------------------- show and query

void WindowManager::ShowChat(bool show)
{
    if (!chatWindow)
        return;
    // A line left open out of sight would keep every key but Return from
    // the game, and Return reaches only a shown chat.
    if (!show && chatWindow->GetInputState() != 0)
        chatWindow->SetInputEnabled(0);
    chatWindow->setVisible(show);
}

void WindowManager::ShowMinimap(bool show)
{
    if (!minimapWindow)
        return;
    minimapWindow->setVisible(show);
    // Refreshed only on show, so a hidden minimap costs no redraw here.
    if (show)
        UpdateMinimap();
}

void WindowManager::ShowBattle(bool show)
{
    if (!battleWindow)
        return;
    if (!show) {
        battleWindow->hide();
        return;
    }
    battleWindow->RequestUpdate(true);
    battleWindow->show();
    battleWindow->raise();
}

void WindowManager::ShowParty(bool show)
{
    if (!partyWindow)
        return;
    if (!show) {
        partyWindow->hide();
        return;
    }
    partyWindow->RequestUpdate(true);
    partyWindow->show();
    partyWindow->raise();
}

void WindowManager::ShowContainer(uint8_t location, bool show)
{
    // The loot window has its own type and a Rebuild without an argument, so it can't share the
    // path of the containers below. Unlike ShowCorpse, hiding it here leaves the state's loot
    // container in place.
    if (location == 7) {
        if (!corpseWindow)
            return;
        if (show) {
            // Read before show(), which would make the answer true every time. The keyboard goes
            // back to the chat line only when the window really comes up; rebuilding one already
            // on screen leaves the focus alone.
            const bool shown = corpseWindow->isVisible();
            corpseWindow->Rebuild();
            corpseWindow->show();
            if (!shown)
                KeepChatLineKeys();
        } else {
            corpseWindow->hide();
        }
        return;
    }
    // Locations 0 to 5 index the array and 6 is the tile container. Anything above 7, say 9, gives
    // null and the call does nothing. The test against 6 comes first and keeps the array access in
    // range.
    dlg_container *window = location < 6 ? containerWindows[location] : location == 6 ? tileContainerWindow : nullptr;
    if (!window)
        return;
    if (show) {
        const bool shown = window->isVisible();
        window->Rebuild(true);
        window->show();
        if (!shown)
            KeepChatLineKeys();
    } else {
        // Only the window goes; the state's tile container stays set, while
        // ShowTileContainer(false) drops it too.
        window->hide();
    }
}

void WindowManager::ShowCorpse(bool show)
{
    if (show) {
        if (corpseWindow) {
            const bool shown = corpseWindow->isVisible();
            corpseWindow->Rebuild();
            corpseWindow->show();
            if (!shown)
                KeepChatLineKeys();
        }
        return;
    }
    if (corpseWindow)
        corpseWindow->hide();
    // Done even when the window was never made, so the state doesn't keep a loot container after a
    // close. The window is hidden first and so isn't on screen while its content is dropped.
    if (GameState *state = State())
        state->lootContainer.reset();
}

void WindowManager::ShowTileContainer(bool show)
{
    if (show) {
        if (tileContainerWindow) {
            const bool shown = tileContainerWindow->isVisible();
            tileContainerWindow->Rebuild(true);
            tileContainerWindow->show();
            if (!shown)
                KeepChatLineKeys();
        }
        return;
    }
    if (tileContainerWindow)
        tileContainerWindow->hide();
    // As with the loot window: hide first, then let go of the container, whether or not there is a
    // window.
    if (GameState *state = State())
        state->tileContainer.reset();
}

void WindowManager::UpdateMinimap()
{
    if (minimapWindow)
        minimapWindow->RefreshView();
}

bool WindowManager::IsBattleVisible() const { return battleWindow && battleWindow->isVisible(); }
bool WindowManager::IsChatVisible() const { return chatWindow && chatWindow->isVisible(); }
bool WindowManager::IsMinimapVisible() const { return minimapWindow && minimapWindow->isVisible(); }
bool WindowManager::IsPartyVisible() const { return partyWindow && partyWindow->isVisible(); }

// ---------------------------------------------------------------- restore and close

std::vector<std::pair<uint8_t, QWidget *>> WindowManager::PersistentWindowList() const
{
    // Built afresh on each call because some slots change: the inventory, VIP, player info and
    // tracker windows exist only while open. Their entries may be null, so both callers test each
    // window before using it.
    std::vector<std::pair<uint8_t, QWidget *>> list{
        {WindowChat, chatWindow},         {WindowMinimap, minimapWindow}, {WindowInventory, inventoryWindow},
        {WindowBattle, battleWindow},     {WindowParty, partyWindow},
    };
    // Relies on the bag option ids being consecutive: entry 1 maps to WindowBag1, entry 3 to
    // WindowBag1 + 2. Entry 0 is the quiver and has its own id.
    for (int i = 1; i <= 5; ++i)
        list.emplace_back(uint8_t(WindowBag1 + i - 1), containerWindows[size_t(i)]);
    list.emplace_back(WindowQuiver, containerWindows[0]);
    list.emplace_back(WindowTile, tileContainerWindow);
    list.emplace_back(WindowLoot, corpseWindow);
    list.emplace_back(WindowVip, vipWindow);
    list.emplace_back(WindowInfo, playerInfoWindow);
    list.emplace_back(WindowTracker, trackerWindow);
    list.emplace_back(WindowTrackerDrop, trackerDropWindow);
    return list;
}

void WindowManager::RestorePersistentWindows()
{
    GameState *state = State();
    if (!state)
        return;
    // The main window's area in screen coordinates, the system in which the saved places are
    // compared and applied below.
    const QRect main(m_main.mapToGlobal(QPoint(0, 0)), m_main.size());
    for (const auto &[optionId, window] : PersistentWindowList()) {
        if (!window)
            continue;
        const auto record = state->GetWindowOption(optionId);
        if (!record)
            continue;
        // A zero width or height means no usable saved size, and the window keeps its own. The
        // resize must come before the clamping, which reads the window's actual width and height.
        if (record->w != 0 && record->h != 0)
            window->resize(record->w, record->h);
        // The right and bottom rules win for a window larger than the main one.
        if (record->x < main.x())
            record->x = main.x();
        // With the main window at x 100 and 800 wide, a window 200 wide may start at 700 at most:
        // a saved 950 becomes 700, a saved 20 was already raised to 100. A window 1000 wide ends
        // at -100, its right edge on the main window's. The corrected value is written into the
        // record as well.
        if (record->x > main.x() + main.width() - window->width())
            record->x = main.x() + main.width() - window->width();
        if (record->y < main.y())
            record->y = main.y();
        if (record->y > main.y() + main.height() - window->height())
            record->y = main.y() + main.height() - window->height();
        // Only size and place are restored; the record's open flag isn't read here, so showing the
        // window is left to others.
        window->move(record->x, record->y);
    }
}

// The order matters: places and open channels are recorded while the windows still exist and show,
// then the toggled windows are closed, and the registry is emptied after them. Without a game
// state nothing is recorded, but the windows still close.
void WindowManager::CloseAllWindows()
{
    GameState *state = State();
    if (state && chatWindow)
        state->settings.openChannels = chatWindow->OpenChannelTypes();
    // A line left open would come back with the next entry, its half-typed
    // text with it, and keep the keys from the game there.
    if (chatWindow && chatWindow->GetInputState() != 0)
        chatWindow->SetInputEnabled(0);
    for (const auto &[optionId, window] : PersistentWindowList()) {
        if (!window)
            continue;
        if (state) {
            if (const auto record = state->GetWindowOption(optionId)) {
                // Must be read before the hide() below, or every window would be saved as closed.
                record->open = window->isVisible();
                record->x = window->x();
                record->y = window->y();
                record->w = window->width();
                record->h = window->height();
            }
        }
        window->hide();
    }
    // A tooltip shown when the game ends must not stay over the login window.
    m_main.HideTooltip();
    ShowOpenChat(false, true);
    ShowNpcTalk(false, true);
    // Its entries act on the session being left.
    if (contextMenu)
        contextMenu->Close();
    // Left open (the keys pass it by, so Control+L can end the game under
    // it), it would stay over the login window.
    ShowOptionMenu(false);
    ShowPlayerInfo(false, true);
    ShowOutfit(false, true);
    ShowOptions(false, true);
    ShowHotkeyConfig(false, true);
    m_main.HideTooltip();
    ShowForja(false, true, true);
    // Several windows are closed both here and in the calls around it, such as the NPC talk,
    // outfit, house and gems windows. Each Show method must therefore accept a hide for a window
    // that is already gone.
    CloseServerDialogs();

    ShowTutorial(false, 1, true);
    ShowDead(false, true);
    ShowVip(false, true);
    ShowAddVip(false, true);
    ShowBigMinimap(false, true);
    ShowQuestLog(false, true);
    ShowHouse(false, true);
    ShowSkills(false, true);
    ShowBugRepot(false, true, QString());
    ShowBattleOrder(false, true);
    ShowCheckHuman(false, true);
    ShowShowImage(false, true);
    ShowMoveItems(false, true);
    ShowForgeMake(false, true);
    ShowRead(false, true);
    ShowGoldTransfer(false, true);
    ShowChangeName(false, true);
    ShowChatIgnore(false, true);
    ShowGuildSearch(false, true);
    ShowGuildCreate(false, true);
    ShowGuildInvites(false, true);
    ShowGuild(false, true);
    ShowCyclopedia(false, true);
    ShowTransferServer(false, true);
    ShowItemsInside(false, true);
    ShowRarityUpgrade(false, true);
    ShowGems(false, true);
    ShowQuestion(false, true);
    ShowHouseDoorManage(false, true);
    ShowHouseEnter(false, true);
    ShowHouseUpgrade(false, true);
    ShowEquipWaste(false, true);
    ShowShowMap(false, true);

    // Comes after the Show calls, so that each closing window still finds its own entry; whatever
    // is left is dropped here.
    ClearWindowRegistry();
    // The plain cursor again, and a drag waiting for the amount chooser,
    // hidden above, ends unmoved: left pending, it would keep the next
    // session's clicks from the map.
    if (state)
        state->CancelItemDrag();
}

// Leaves the persistent windows, the options and the hotkey window alone, so it can run while the
// game goes on. A new window driven by the server belongs in this list, and CloseAllWindows then
// closes it too.
void WindowManager::CloseServerDialogs()
{
    ShowNpcChangeVocation(false, true);
    ShowFixEquip(false, true);
    ShowRepairBatch(false, true, false);
    ShowDepot(false, true);
    ShowNpcTrade(false, true);
    ShowExchange(false, true);
    ShowNpcTalk(false, true);
    ShowMail(false);
    ShowMailRecive(false);
    ShowEquipImprove(false, true);
    ShowMarket(false, true);
    ShowForja(false, true, true);
    ShowForgeMake(false, true);
    ShowStore(false, true);
    ShowQuestTable(false, true);
    ShowHouse(false, true);
    ShowHouseManage(false, true);
    ShowOutfit(false, true);
    ShowHouseEnter(false, true);
    ShowHouseDoorManage(false, true);
    ShowHouseTransfer(false, true);
    ShowHouseUpgrade(false, true);
    ShowGems(false, true);
}
