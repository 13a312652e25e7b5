/*
 * Looks a window up by name in a table built afresh from the manager's pointers, plus the shared
 * message box, which comes from a global and not from the manager.
 */
#include "NamedWindows.h"

#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/dlg_quest_log.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/social/dlg_guild.h"
#include "ui/dialogs/social/dlg_open_chat.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QString>
#include <map>

QWidget *NamedWindow(const WindowManager &w, const QString &name)
{
    // Not static on purpose: the table copies the pointers as they are at this call, so a window
    // made or replaced between two calls is seen by the second. Names match exactly, case
    // included: "battle" finds an entry, "Battle" does not.
    const std::map<QString, QWidget *> windows = {
        {"inventory", w.inventoryWindow},   {"skills", w.skillsWindow},
        {"minimap", w.minimapWindow},       {"big map", w.bigMinimapWindow},
        {"battle", w.battleWindow},         {"party", w.partyWindow},
        {"friends", w.vipWindow},           {"chat", w.chatWindow},
        {"open chat", w.openChatWindow},    {"guild", w.guildWindow},
        {"cyclopedia", w.cyclopediaWindow}, {"kill tracker", w.trackerWindow},
        {"loot tracker", w.trackerDropWindow}, {"tutorial", w.tutorialWindow},
        {"options", w.optionsWindow},       {"bug report", w.bugRepotWindow},
        {"character sheet", w.playerInfoWindow}, {"quest log", w.questLogWindow},
        {"question", g_messageBox}};
    const auto it = windows.find(name);
    // A null can also come from a found entry whose pointer is null, so a caller can't tell a
    // mistyped name from a window not made.
    return it == windows.end() ? nullptr : it->second;
}
