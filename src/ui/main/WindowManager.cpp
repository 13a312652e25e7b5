// The window manager of the main window: the registry of the windows with a
// window id, the generic toggle and one Show method per window id.
#include "ui/main/MainWindow.h"

#include "core/GameState.h"
#include "net/BinaryData.h"
#include "net/GameConnection.h"
#include "ui/main/WindowTable.h"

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
#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/houses/dlg_house_door_manage.h"
#include "ui/dialogs/houses/dlg_house_enter.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/dialogs/houses/dlg_house_transfer.h"
#include "ui/dialogs/houses/dlg_house_upgrade.h"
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
#include "ui/dialogs/trade/dlg_market.h"
#include "ui/dialogs/trade/dlg_npc_change_vocation.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/dialogs/trade/dlg_npc_trade.h"
#include "ui/dialogs/trade/dlg_store.h"
#include "ui/main/dlg_hotkey_config.h"


#include <QPushButton>
#include <type_traits>

namespace {
constexpr uint8_t kCloseServerWindow = 0xe1;
}

// ---------------------------------------------------------------- registry

void MainWindow::RegisterWindow(uint8_t windowId, bool releasesKeys, bool allowsGameKeys, QWidget *window,
                                bool visible)
{
    auto record = std::make_shared<WindowGuardianOptions>();
    record->windowId = windowId;
    record->releasesKeys = releasesKeys;
    record->allowsGameKeys = allowsGameKeys;
    record->visible = visible;
    record->window = window;
    windowRegistry[windowId] = record;
    UpdateInputState();
}

void MainWindow::UnregisterWindow(uint8_t windowId, QWidget *window)
{
    const auto it = windowRegistry.find(windowId);
    if (it != windowRegistry.end() && (!window || it->second->window.data() == window))
        windowRegistry.erase(it);
    UpdateInputState();
}

void MainWindow::SetWindowVisible(uint8_t windowId, QWidget *window, bool visible)
{
    const auto it = windowRegistry.find(windowId);
    if (it == windowRegistry.end() || it->second->window.data() != window)
        return;
    it->second->visible = visible;
    UpdateInputState();
}

void MainWindow::TrackWindow(QWidget *window, uint8_t windowId, bool show, bool releasesKeys, bool allowsGameKeys)
{
    if (show)
        RegisterWindow(windowId, releasesKeys, allowsGameKeys, window, true);
    else
        UnregisterWindow(windowId, window);
}

void MainWindow::ClearWindowRegistry()
{
    windowRegistry.clear();
    UpdateInputState();
}

std::shared_ptr<WindowGuardianOptions> MainWindow::FindRegisteredWindow(uint8_t windowId) const
{
    const auto it = windowRegistry.find(windowId);
    return it == windowRegistry.end() ? nullptr : it->second;
}

void MainWindow::UpdateInputState()
{
    bool allowed = gameInputEnabled;
    bool holds = false;
    for (const auto &entry : windowRegistry) {
        const WindowGuardianOptions &record = *entry.second;
        if (!record.visible)
            continue;
        if (record.releasesKeys)
            holds = true;
        if (!record.allowsGameKeys)
            allowed = false;
    }
    if (!gameState)
        return;
    gameState->gameKeysAllowed = allowed;
    gameState->windowHoldsKeyboard = holds;
    if (!allowed || holds) {
        ReleaseAllKeys();
        smartCastKeys.clear();  // armed spells are dropped uncast
    }
}

// ---------------------------------------------------------------- toggle

void MainWindow::SendCloseRequest()
{
    BinaryData message(64);
    message.WriteU8(kCloseServerWindow);
    GameConnection::Instance().Send(message);
}

void MainWindow::PlaceFromRecord(QWidget *window, const GameWindowOption &record)
{
    window->resize(record.w, record.h);
    window->move(record.x, record.y);
    // A window that does not lie wholly inside the main window (edges may
    // touch) is put at the main window's (50, 50).
    const QRect own(window->pos(), window->size());
    const QRect main(mapToGlobal(QPoint(0, 0)), size());
    if (!main.contains(own))
        window->move(mapToGlobal(QPoint(50, 50)));
}

template <typename T>
void MainWindow::ToggleWindow(bool show, bool activate, uint8_t windowId, uint8_t optionId, T *&slot,
                              bool releasesKeys, bool allowsGameKeys, const std::function<void()> &onOpen,
                              const std::function<void()> &onClose, const std::function<T *()> &make)
{
    if (show) {
        if (!slot) {
            if (make)
                slot = make();
            else if constexpr (std::is_constructible_v<T, QWidget *>)
                slot = new T(this);
        }
        if (!slot)
            return;
        RegisterWindow(windowId, releasesKeys, allowsGameKeys, slot, slot->isVisible());
        slot->installEventFilter(this);
        SetWindowVisible(windowId, slot, slot->isVisible());
    }
    std::shared_ptr<GameWindowOption> record;
    if (optionId != WindowNone && gameState) {
        record = gameState->GetWindowOption(optionId);
        if (record)
            record->open = show;
    }
    if (!show)
        UnregisterWindow(windowId, slot);
    if (!slot)
        return;
    if (show) {
        if (record)
            PlaceFromRecord(slot, *record);
        if (onOpen)
            onOpen();
        if (activate) {
            slot->show();
            slot->activateWindow();
        }
        return;
    }
    if (record) {
        record->x = slot->x();
        record->y = slot->y();
        record->w = slot->width();
        record->h = slot->height();
    }
    if (onClose)
        onClose();
    slot->hide();
    slot->deleteLater();
    slot = nullptr;
}

template <typename T>
void MainWindow::ToggleByTable(bool show, bool activate, uint8_t windowId, T *&slot,
                               const std::function<void()> &onOpen, const std::function<void()> &onClose,
                               const std::function<T *()> &make, bool closeRequest)
{
    const WindowTableRow &row = *WindowTable::Find(windowId);
    std::function<void()> close = onClose;
    if (row.closeRequest && closeRequest) {
        close = [onClose] {
            if (onClose)
                onClose();
            SendCloseRequest();
        };
    }
    ToggleWindow<T>(show, activate, windowId, row.optionId, slot, row.releasesKeys, row.allowsGameKeys, onOpen,
                    close, make);
}

// ---------------------------------------------------------------- Show methods

void MainWindow::ShowBattleOrder(bool show, bool activate) { ToggleByTable(show, activate, 0, battleOrderWindow); }

void MainWindow::ShowBigMinimap(bool show, bool activate)
{
    ToggleByTable(
        show, activate, 1, bigMinimapWindow,
        [this] {
            if (!gameState)
                return;
            const GameSettings &s = gameState->settings;
            bigMinimapWindow->SetOptions(s.bigmapSurface, s.bigmapShowMarks, s.bigmapPartyMembers, s.bigmapCentred);
            bigMinimapWindow->GoToPlayer();
            bigMinimapWindow->SetZoomLevel(s.bigmapZoom);
            bigMinimapWindow->CenterOnPlayer();
        },
        [this] {
            if (!gameState)
                return;
            GameSettings &s = gameState->settings;
            s.bigmapZoom = bigMinimapWindow->GetZoomLevel();
            s.bigmapSurface = bigMinimapWindow->IsSurface();
            s.bigmapShowMarks = bigMinimapWindow->IsShowMarks();
            s.bigmapPartyMembers = bigMinimapWindow->IsShowPartyMembers();
            s.bigmapCentred = bigMinimapWindow->IsCentralized();
        });
}

void MainWindow::ShowBugRepot(bool show, bool activate, const QString &reported)
{
    ToggleByTable(show, activate, 2, bugRepotWindow, [this, reported] {
        if (!reported.isEmpty())
            bugRepotWindow->Open(reported);
    });
}

void MainWindow::ShowChangeName(bool show, bool activate) { ToggleByTable(show, activate, 3, changeNameWindow); }
void MainWindow::ShowOutfit(bool show, bool activate) { ToggleByTable(show, activate, 4, outfitWindow); }
void MainWindow::ShowChatIgnore(bool show, bool activate) { ToggleByTable(show, activate, 5, chatIgnoreWindow); }
void MainWindow::ShowCheckHuman(bool show, bool activate) { ToggleByTable(show, activate, 6, checkHumanWindow); }
void MainWindow::ShowCyclopedia(bool show, bool activate) { ToggleByTable(show, activate, 7, cyclopediaWindow); }
void MainWindow::ShowDead(bool show, bool activate) { ToggleByTable(show, activate, 8, deadWindow); }
void MainWindow::ShowDepot(bool show, bool activate) { ToggleByTable(show, activate, 9, depotWindow); }
void MainWindow::ShowEquipWaste(bool show, bool activate) { ToggleByTable(show, activate, 10, equipWasteWindow); }
void MainWindow::ShowEquipImprove(bool show, bool activate) { ToggleByTable(show, activate, 11, equipImproveWindow); }
void MainWindow::ShowExchange(bool show, bool activate) { ToggleByTable(show, activate, 12, exchangeWindow); }
void MainWindow::ShowFixEquip(bool show, bool activate) { ToggleByTable(show, activate, 13, fixEquipWindow); }

void MainWindow::ShowForja(bool show, bool activate, bool notify)
{
    ToggleByTable(show, activate, 14, forjaWindow, {}, {}, {}, notify);
}

void MainWindow::ShowForgeMake(bool show, bool activate) { ToggleByTable(show, activate, 15, forgeMakeWindow); }
void MainWindow::ShowGems(bool show, bool activate) { ToggleByTable(show, activate, 16, gemsWindow); }
void MainWindow::ShowGoldTransfer(bool show, bool activate) { ToggleByTable(show, activate, 17, goldTransferWindow); }
void MainWindow::ShowGuild(bool show, bool activate) { ToggleByTable(show, activate, 18, guildWindow); }
void MainWindow::ShowGuildCreate(bool show, bool activate) { ToggleByTable(show, activate, 19, guildCreateWindow); }
void MainWindow::ShowGuildInvites(bool show, bool activate) { ToggleByTable(show, activate, 20, guildInvitesWindow); }
void MainWindow::ShowGuildSearch(bool show, bool activate) { ToggleByTable(show, activate, 21, guildSearchWindow); }
void MainWindow::ShowHotkeyConfig(bool show, bool activate) { ToggleByTable(show, activate, 22, hotkeyConfigWindow); }

void MainWindow::ShowHouseDoorManage(bool show, bool activate)
{
    ToggleByTable(show, activate, 23, houseDoorManageWindow);
}

void MainWindow::ShowHouseEnter(bool show, bool activate) { ToggleByTable(show, activate, 24, houseEnterWindow); }

void MainWindow::ShowHouseManage(bool show, bool activate) { ToggleByTable(show, activate, 25, houseManageWindow); }
void MainWindow::ShowHouse(bool show, bool activate) { ToggleByTable(show, activate, 28, houseWindow); }

void MainWindow::ShowHouseTransfer(bool show, bool activate)
{
    ToggleByTable(show, activate, 26, houseTransferWindow);
}

void MainWindow::ShowHouseUpgrade(bool show, bool activate) { ToggleByTable(show, activate, 27, houseUpgradeWindow); }

void MainWindow::ShowInventory(bool show)
{
    ToggleByTable(
        show, true, 29, inventoryWindow,
        [this] {
            if (!gameState)
                return;
            inventoryWindow->SetOpacity(OpacityToAlpha(gameState->settings.opacityInventory));
            inventoryWindow->RepaintSlots();
        },
        {}, std::function<dlg_inventory *()>([this] { return new dlg_inventory(this, 153); }));
}

void MainWindow::ShowItemsInside(bool show, bool activate) { ToggleByTable(show, activate, 30, itemsInsideWindow); }
void MainWindow::ShowMailRecive(bool show) { ToggleByTable(show, true, 31, mailReciveWindow); }

void MainWindow::ShowMail(bool show)
{
    ToggleByTable(show, true, 32, mailWindow, [this] { mailWindow->ClearItems(); });
}

void MainWindow::ShowShowMap(bool show, bool activate) { ToggleByTable(show, activate, 33, showMapWindow); }
void MainWindow::ShowMarket(bool show, bool activate) { ToggleByTable(show, activate, 34, marketWindow); }
void MainWindow::ShowNpcTalk(bool show, bool activate) { ToggleByTable(show, activate, 36, npcTalkWindow); }

void MainWindow::ShowNpcChangeVocation(bool show, bool activate)
{
    ToggleByTable(show, activate, 37, npcChangeVocationWindow);
}

void MainWindow::ShowNpcTrade(bool show, bool activate) { ToggleByTable(show, activate, 38, npcTradeWindow); }

void MainWindow::ShowOpenChat(bool show, bool activate)
{
    // Channels are opened from the chat panel only.
    if (show && !IsChatVisible())
        return;
    ToggleByTable(show, activate, 39, openChatWindow, [this] {
        openChatWindow->FillChannelList();
        openChatWindow->FocusNameEdit();
    });
}

void MainWindow::ShowOptionMenu(bool show)
{
    ToggleByTable(show, true, 40, optionMenuWindow, [this] {
        optionMenuWindow->BuildEntries();
        const QPoint origin = mapToGlobal(QPoint(0, 0));
        optionMenuWindow->move(origin.x() + 94, origin.y() + rect().bottom() - optionMenuWindow->height() + 5);
    });
    pb_menu->setChecked(show);
}

void MainWindow::ShowOptions(bool show, bool activate)
{
    ToggleByTable(show, activate, 41, optionsWindow, [this] { optionsWindow->FillShortcutTable(); });
}

void MainWindow::ShowPlayerInfo(bool show, bool activate)
{
    ToggleByTable(show, activate, 42, playerInfoWindow, [this] { playerInfoWindow->UpdateInfo(); });
}

void MainWindow::ShowQuestLog(bool show, bool activate) { ToggleByTable(show, activate, 43, questLogWindow); }

void MainWindow::ShowRarityUpgrade(bool show, bool activate)
{
    ToggleByTable(show, activate, 45, rarityUpgradeWindow);
}

void MainWindow::ShowRead(bool show, bool activate) { ToggleByTable(show, activate, 46, readWindow); }
void MainWindow::ShowQuestTable(bool show, bool activate) { ToggleByTable(show, activate, 47, questTableWindow); }
void MainWindow::ShowShowImage(bool show, bool activate) { ToggleByTable(show, activate, 48, showImageWindow); }

void MainWindow::ShowSkills(bool show, bool activate)
{
    ToggleByTable(show, activate, 49, skillsWindow, [this] { skillsWindow->FillSpellTable(); });
}

void MainWindow::ShowStore(bool show, bool activate) { ToggleByTable(show, activate, 50, storeWindow); }

void MainWindow::ShowTracker(bool show, bool activate)
{
    ToggleByTable(
        show, activate, 51, trackerWindow,
        [this] {
            if (!gameState)
                return;
            trackerWindow->SetOpacity(OpacityToAlpha(gameState->settings.opacityBestiary));
            trackerWindow->RequestUpdate();
        },
        {}, std::function<dlg_tracker *()>([this] { return new dlg_tracker(this, 153); }));
}

void MainWindow::ShowTrackerDrop(bool show, bool activate)
{
    ToggleByTable(
        show, activate, 52, trackerDropWindow,
        [this] {
            if (!gameState)
                return;
            trackerDropWindow->SetOpacity(OpacityToAlpha(gameState->settings.opacityItemLoot));
            trackerDropWindow->RequestRebuild();
        },
        {}, std::function<dlg_trackerDrop *()>([this] { return new dlg_trackerDrop(this, 153); }));
}

void MainWindow::ShowTransferServer(bool show, bool activate)
{
    ToggleByTable(show, activate, 53, transferServerWindow);
}

void MainWindow::ShowTutorial(bool show, int32_t tutorialId, bool activate)
{
    ToggleByTable(show, activate, 54, tutorialWindow, [this, tutorialId] { tutorialWindow->SelectTutorial(tutorialId); });
}

void MainWindow::ShowVip(bool show, bool activate)
{
    ToggleByTable(show, activate, 55, vipWindow, [this] { vipWindow->Rebuild(); });
}

void MainWindow::ShowAddVip(bool show, bool activate) { ToggleByTable(show, activate, 56, addVipWindow); }

void MainWindow::ShowRepairBatch(bool show, bool activate, bool notify)
{
    ToggleByTable(show, activate, 59, repairBatchWindow, {}, {}, {}, notify);
}

void MainWindow::ShowDeadWithText(uint32_t countdownMs, const QString &text)
{
    ShowDead(true, false);
    if (deadWindow)
        deadWindow->Show(countdownMs, text);
}

void MainWindow::OpenNpcTalk(uint32_t creatureId, const QString &question, const QStringList &answers)
{
    ShowNpcTalk(true, false);
    if (npcTalkWindow)
        npcTalkWindow->SetConversation(creatureId, question, answers);
    ShowNpcTalk(true, true);
}
