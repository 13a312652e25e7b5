#pragma once
// The fixed values of every floating window kind with a window id: its
// saved-record id (WindowNone for none), its two input properties and
// whether closing it sends the close request of the server-driven windows
// (for Forja and RepairBatch only when their Show method is told to notify).

#include <array>
#include <cstdint>

// The window kinds with a window id, the key of the window registry.
// MessageBox and MarkEditor make and hide themselves and are tracked.
enum class WindowId : uint8_t {
    BattleOrder = 0,
    BigMinimap = 1,
    BugRepot = 2,
    ChangeName = 3,
    Outfit = 4,
    ChatIgnore = 5,
    CheckHuman = 6,
    Cyclopedia = 7,
    Dead = 8,
    Depot = 9,
    EquipWaste = 10,
    EquipImprove = 11,
    Exchange = 12,
    FixEquip = 13,
    Forja = 14,
    ForgeMake = 15,
    Gems = 16,
    GoldTransfer = 17,
    Guild = 18,
    GuildCreate = 19,
    GuildInvites = 20,
    GuildSearch = 21,
    HotkeyConfig = 22,
    HouseDoorManage = 23,
    HouseEnter = 24,
    HouseManage = 25,
    HouseTransfer = 26,
    HouseUpgrade = 27,
    House = 28,
    Inventory = 29,
    ItemsInside = 30,
    MailRecive = 31,
    Mail = 32,
    ShowMap = 33,
    Market = 34,
    MoveItems = 35,
    NpcTalk = 36,
    NpcChangeVocation = 37,
    NpcTrade = 38,
    OpenChat = 39,
    OptionMenu = 40,
    Options = 41,
    PlayerInfo = 42,
    QuestLog = 43,
    Question = 44,
    RarityUpgrade = 45,
    Read = 46,
    QuestTable = 47,
    ShowImage = 48,
    Skills = 49,
    Store = 50,
    Tracker = 51,
    TrackerDrop = 52,
    TransferServer = 53,
    Tutorial = 54,
    Vip = 55,
    AddVip = 56,
    MessageBox = 57,
    MarkEditor = 58,
    RepairBatch = 59,
};

struct WindowTableRow
{
    WindowId windowId;
    uint8_t optionId;
    bool releasesKeys;
    bool allowsGameKeys;
    bool closeRequest;
    const char *className;
};

namespace WindowTable {

constexpr int kWindowCount = 60;

// The row of that id; null for a number outside the table.
const WindowTableRow *Find(WindowId windowId);
const std::array<WindowTableRow, kWindowCount> &Rows();

} // namespace WindowTable
