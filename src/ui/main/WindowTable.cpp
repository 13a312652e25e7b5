#include "ui/main/WindowTable.h"

#include "settings/GameWindowOption.h"

namespace {

constexpr bool Y = true;
constexpr bool N = false;
constexpr uint8_t None = WindowNone;

// id, option, releasesKeys, allowsGameKeys, close request, class
constexpr std::array<WindowTableRow, WindowTable::kWindowCount> kRows{{
    {0, None, N, Y, N, "dlg_battle_order"},
    {1, WindowBigmap, N, Y, N, "dlg_big_minimap"},
    {2, None, Y, Y, N, "dlg_bug_repot"},
    {3, None, Y, Y, Y, "dlg_change_name"},
    {4, None, Y, Y, N, "dlg_outfit"},
    {5, None, Y, Y, N, "dlg_chat_ignore"},
    {6, None, N, Y, N, "dlg_check_human"},
    {7, None, Y, Y, N, "dlg_cyclopedia"},
    {8, None, N, Y, N, "dlg_dead"},
    {9, None, Y, Y, Y, "dlg_depot"},
    {10, None, Y, Y, N, "dlg_equip_waste"},
    {11, None, Y, Y, Y, "dlg_equip_improve"},
    {12, None, Y, Y, N, "dlg_exchange"},
    {13, None, Y, Y, Y, "dlg_fix_equip"},
    {14, None, Y, Y, Y, "dlg_forja"},
    {15, None, Y, Y, Y, "dlg_forge_make"},
    {16, None, Y, Y, Y, "dlg_gems"},
    {17, None, Y, Y, Y, "dlg_gold_transfer"},
    {18, None, Y, Y, N, "dlg_guild"},
    {19, None, Y, Y, N, "dlg_guild_create"},
    {20, None, Y, Y, N, "dlg_guild_invites"},
    {21, None, Y, Y, N, "dlg_guild_search"},
    {22, None, Y, N, N, "dlg_hotkey_config"},
    {23, None, Y, Y, Y, "dlg_house_door_manage"},
    {24, None, Y, Y, N, "dlg_house_enter"},
    {25, None, Y, Y, Y, "dlg_house_manage"},
    {26, None, Y, Y, N, "dlg_house_transfer"},
    {27, None, Y, Y, N, "dlg_house_upgrade"},
    {28, None, Y, Y, Y, "dlg_house"},
    {29, WindowInventory, N, Y, N, "dlg_inventory"},
    {30, None, Y, Y, Y, "dlgItemsInside"},
    {31, None, Y, Y, N, "dlg_mail_recive"},
    {32, None, Y, Y, N, "dlg_mail"},
    {33, None, Y, Y, N, "dlg_show_map"},
    {34, None, Y, Y, N, "dlg_market"},
    {35, None, Y, N, N, "dlg_move_items"},
    {36, None, N, Y, N, "dlg_npc_talk"},
    {37, None, Y, Y, Y, "dlg_npc_change_vocation"},
    {38, None, Y, N, Y, "dlg_npc_trade"},
    {39, None, Y, Y, N, "dlg_open_chat"},
    {40, None, N, Y, N, "dlg_option_menu"},
    {41, None, N, N, N, "dlg_options"},
    {42, WindowInfo, N, Y, N, "dlg_player_info"},
    {43, None, Y, Y, N, "dlg_quest_log"},
    {44, None, N, Y, N, "dlg_question"},
    {45, None, Y, Y, Y, "dlg_rarity_upgrade"},
    {46, None, Y, Y, N, "dlg_read"},
    {47, None, Y, Y, N, "dlg_quest_table"},
    {48, None, N, Y, N, "dlg_show_image"},
    {49, None, Y, Y, N, "dlg_skills"},
    {50, None, Y, Y, Y, "dlg_store"},
    {51, WindowTracker, N, Y, N, "dlg_tracker"},
    {52, WindowTrackerDrop, N, Y, N, "dlg_trackerDrop"},
    {53, None, Y, Y, N, "dlg_transfer_server"},
    {54, None, Y, Y, N, "dlg_tutorial"},
    {55, WindowVip, N, Y, N, "dlg_vip"},
    {56, None, Y, Y, N, "dlg_add_vip"},
    {57, None, Y, N, N, "dlg_messagebox"},
    {58, None, Y, N, N, "dlg_marks"},
    {59, None, Y, Y, Y, "dlg_repair_batch"},
}};

} // namespace

namespace WindowTable {

const WindowTableRow *Find(uint8_t windowId)
{
    return windowId < kRows.size() ? &kRows[windowId] : nullptr;
}

const std::array<WindowTableRow, kWindowCount> &Rows() { return kRows; }

} // namespace WindowTable
