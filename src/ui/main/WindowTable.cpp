/*
 * Keeps one constant row per window kind and hands the rows out by window id. Find uses the number
 * of the id as the position in kRows, while Rows gives the whole array to callers that walk it.
 * The table is a compile-time constant that nothing changes, so the pointers and references given
 * out stay valid for the whole run. Row order is therefore part of the contract: a row has to
 * stand at the position equal to the number of its WindowId.
 */
#include "ui/main/WindowTable.h"

#include "settings/GameWindowOption.h"

namespace {

// Short names keep the three flag columns aligned. The NpcTrade row, for example, reads Y, N, Y:
// releasesKeys and closeRequest are true, allowsGameKeys is false.
constexpr bool Y = true;
constexpr bool N = false;
constexpr uint8_t None = WindowNone;
using W = WindowId;

// id, option, releasesKeys, allowsGameKeys, close request, class
constexpr std::array<WindowTableRow, WindowTable::kWindowCount> kRows{{
    {W::BattleOrder, None, N, Y, N, "dlg_battle_order"},
    {W::BigMinimap, WindowBigmap, N, Y, N, "dlg_big_minimap"},
    {W::BugRepot, None, Y, Y, N, "dlg_bug_repot"},
    {W::ChangeName, None, Y, Y, Y, "dlg_change_name"},
    {W::Outfit, None, Y, Y, N, "dlg_outfit"},
    {W::ChatIgnore, None, Y, Y, N, "dlg_chat_ignore"},
    {W::CheckHuman, None, N, Y, N, "dlg_check_human"},
    {W::Cyclopedia, None, Y, Y, N, "dlg_cyclopedia"},
    {W::Dead, None, N, Y, N, "dlg_dead"},
    {W::Depot, None, Y, Y, Y, "dlg_depot"},
    {W::EquipWaste, None, Y, Y, N, "dlg_equip_waste"},
    {W::EquipImprove, None, Y, Y, Y, "dlg_equip_improve"},
    {W::Exchange, None, Y, Y, N, "dlg_exchange"},
    {W::FixEquip, None, Y, Y, Y, "dlg_fix_equip"},
    {W::Forja, None, Y, Y, Y, "dlg_forja"},
    {W::ForgeMake, None, Y, Y, Y, "dlg_forge_make"},
    {W::Gems, None, Y, Y, Y, "dlg_gems"},
    {W::GoldTransfer, None, Y, Y, Y, "dlg_gold_transfer"},
    {W::Guild, None, Y, Y, N, "dlg_guild"},
    {W::GuildCreate, None, Y, Y, N, "dlg_guild_create"},
    {W::GuildInvites, None, Y, Y, N, "dlg_guild_invites"},
    {W::GuildSearch, None, Y, Y, N, "dlg_guild_search"},
    {W::HotkeyConfig, None, Y, N, N, "dlg_hotkey_config"},
    {W::HouseDoorManage, None, Y, Y, Y, "dlg_house_door_manage"},
    {W::HouseEnter, None, Y, Y, N, "dlg_house_enter"},
    {W::HouseManage, None, Y, Y, Y, "dlg_house_manage"},
    {W::HouseTransfer, None, Y, Y, N, "dlg_house_transfer"},
    {W::HouseUpgrade, None, Y, Y, N, "dlg_house_upgrade"},
    {W::House, None, Y, Y, Y, "dlg_house"},
    {W::Inventory, WindowInventory, N, Y, N, "dlg_inventory"},
    {W::ItemsInside, None, Y, Y, Y, "dlgItemsInside"},
    {W::MailRecive, None, Y, Y, N, "dlg_mail_recive"},
    {W::Mail, None, Y, Y, N, "dlg_mail"},
    {W::ShowMap, None, Y, Y, N, "dlg_show_map"},
    {W::Market, None, Y, Y, N, "dlg_market"},
    {W::MoveItems, None, Y, N, N, "dlg_move_items"},
    {W::NpcTalk, None, N, Y, N, "dlg_npc_talk"},
    {W::NpcChangeVocation, None, Y, Y, Y, "dlg_npc_change_vocation"},
    {W::NpcTrade, None, Y, N, Y, "dlg_npc_trade"},
    {W::OpenChat, None, Y, Y, N, "dlg_open_chat"},
    {W::OptionMenu, None, N, Y, N, "dlg_option_menu"},
    {W::Options, None, N, N, N, "dlg_options"},
    {W::PlayerInfo, WindowInfo, N, Y, N, "dlg_player_info"},
    {W::QuestLog, None, Y, Y, N, "dlg_quest_log"},
    {W::Question, None, N, Y, N, "dlg_question"},
    {W::RarityUpgrade, None, Y, Y, Y, "dlg_rarity_upgrade"},
    {W::Read, None, Y, Y, N, "dlg_read"},
    {W::QuestTable, None, Y, Y, N, "dlg_quest_table"},
    {W::ShowImage, None, N, Y, N, "dlg_show_image"},
    {W::Skills, None, Y, Y, N, "dlg_skills"},
    {W::Store, None, Y, Y, Y, "dlg_store"},
    {W::Tracker, WindowTracker, N, Y, N, "dlg_tracker"},
    {W::TrackerDrop, WindowTrackerDrop, N, Y, N, "dlg_trackerDrop"},
    {W::TransferServer, None, Y, Y, N, "dlg_transfer_server"},
    {W::Tutorial, None, Y, Y, N, "dlg_tutorial"},
    {W::Vip, WindowVip, N, Y, N, "dlg_vip"},
    {W::AddVip, None, Y, Y, N, "dlg_add_vip"},
    {W::MessageBox, None, Y, N, N, "dlg_messagebox"},
    {W::MarkEditor, None, Y, N, N, "dlg_marks"},
    {W::RepairBatch, None, Y, Y, Y, "dlg_repair_batch"},
}};

} // namespace

namespace WindowTable {

// Looks the row up by position and does not compare the windowId stored in it. Inserting or moving
// a WindowId value without moving its row would hand back the properties of another window with no
// error.
const WindowTableRow *Find(WindowId windowId)
{
    // The conversion to an unsigned type lets one comparison cover both ends: a negative number
    // becomes a huge index and gives null, just as 60 does with 60 rows.
    const auto index = size_t(windowId);
    return index < kRows.size() ? &kRows[index] : nullptr;
}

// Returns the table itself, not a copy, in WindowId order.
const std::array<WindowTableRow, kWindowCount> &Rows() { return kRows; }

} // namespace WindowTable
