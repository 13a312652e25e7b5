/*
 * Fills a popup with one row per entry of a fixed table and runs the entry's action when its row
 * is used. BuildEntries deletes the old rows, makes new ones from the current game state, gives
 * them a common key column and resizes the menu to fit. The actions work on the window host,
 * either switching a window directly or sending a request to the server. The constructor only
 * prepares an empty layout, so BuildEntries must run before the menu has content.
 */
#include "ui/dialogs/settings/dlg_option_menu.h"

#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/dlg_quest_log.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/character/dlg_tutorial.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/dlg_bug_repot.h"
#include "ui/dialogs/settings/dlg_options.h"
#include "ui/dialogs/settings/wgt_option_menu.h"
#include "ui/dialogs/social/dlg_guild.h"
#include "ui/dialogs/social/dlg_vip.h"
#include "ui/widgets/Skin.h"

#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <vector>

namespace {

// Shown means made and visible: a window made hidden is opened, not closed.
bool IsShown(const QWidget *window) { return window && window->isVisible(); }

GameConnection &Net() { return GameConnection::Instance(); }

// One row of the menu: the icon's image number, the number of its text, the action whose key
// binding is shown, and what a click does. The table order is the order on screen.
struct MenuEntry
{
    int icon;
    int text;
    int shortcutAction;
    // A plain function pointer is enough because the lambdas in the table capture nothing; the
    // host they work on is passed in at the click.
    void (*action)(GameWindowHost &w);
};

// The entries from the top. The windows whose data comes from the server
// are asked for while they do not exist, and closed once they do.
const MenuEntry kEntries[] = {
    {230, 134, 8,
     [](GameWindowHost &w) {
         // A first click sends the request and opens nothing by itself; with the window already
         // made, the same entry closes it.
         if (w.playerInfoWindow)
             w.ShowWindow(WindowId::PlayerInfo, false, true);
         else
             Net().SendCharacterSheetRequest();
     }},
    {231, 128, 9, [](GameWindowHost &w) { w.ShowWindow(WindowId::Inventory, !IsShown(w.inventoryWindow), true); }},
    {232, 135, 10, [](GameWindowHost &w) { w.ShowWindow(WindowId::Skills, !IsShown(w.skillsWindow), true); }},
    {233, 136, 11, [](GameWindowHost &w) { w.ShowMinimap(!w.IsMinimapVisible()); }},
    {234, 137, 12,
     [](GameWindowHost &w) {
         if (w.questLogWindow)
             w.ShowWindow(WindowId::QuestLog, false, true);
         else
             Net().SendQuestLogRequest();
     }},
    {235, 119, 13, [](GameWindowHost &w) { w.ShowBattle(!w.IsBattleVisible()); }},
    {1382, 7762, wgt_option_menu::kNoShortcut, [](GameWindowHost &w) { w.ShowParty(!w.IsPartyVisible()); }},
    {236, 138, 14, [](GameWindowHost &w) { w.ShowWindow(WindowId::Vip, !IsShown(w.vipWindow), true); }},
    {237, 139, 15, [](GameWindowHost &w) { w.ShowChat(!w.IsChatVisible()); }},
    {238, 127, 16,
     [](GameWindowHost &w) {
         if (w.guildWindow)
             w.ShowWindow(WindowId::Guild, false, true);
         else
             Net().SendGuildRequest();
     }},
    {958, 3973, 46, [](GameWindowHost &w) { w.ShowWindow(WindowId::Cyclopedia, !IsShown(w.cyclopediaWindow), true); }},
    {1369, 7623, 48,
     [](GameWindowHost &w) { w.ShowWindow(WindowId::TrackerDrop, !IsShown(w.trackerDropWindow), true); }},
    {1370, 4001, 47, [](GameWindowHost &w) { w.ShowWindow(WindowId::Tracker, !IsShown(w.trackerWindow), true); }},
    {669, 1902, 17, [](GameWindowHost &w) { w.ShowTutorial(!IsShown(w.tutorialWindow), 1, true); }},
    {786, 143, 20, [](GameWindowHost &w) { w.ShowWindow(WindowId::Options, !w.optionsWindow, true); }},
    {809, 2684, 21, [](GameWindowHost &w) { w.ShowBugRepot(!w.bugRepotWindow, true, QString()); }},
};

} // namespace

dlg_option_menu::dlg_option_menu(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dlg_option_menu"));
    setWindowTitle(QStringLiteral("Option Menu"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // Needed for the partly transparent ground in paintEvent to let the screen behind show
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    setMouseTracking(true);
    resize(261, 471);
    verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(3);
    verticalLayout->setContentsMargins(3, 3, 3, 3);
}

dlg_option_menu::~dlg_option_menu() = default;

void dlg_option_menu::BuildEntries()
{
    // findChildren returns a list of its own, so deleting rows while walking it is fine. A deleted
    // row also leaves the layout, and the old rows are gone even when the missing state below ends
    // the build.
    for (wgt_option_menu *old : findChildren<wgt_option_menu *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    const GameState *state = GameState::Current();
    if (!state)
        return;
    std::vector<wgt_option_menu *> rows;
    int keyWidth = 0;
    for (const MenuEntry &entry : kEntries) {
        // The host is looked up at the click rather than stored, so a row used when no host exists
        // does nothing. The action pointer is captured by value and does not depend on the loop
        // variable.
        const auto run = [action = entry.action] {
            if (GameWindowHost *host = GameWindowHost::Current())
                action(*host);
        };
        // The menu is the row's parent and so owns it; the rows vector below only borrows the
        // pointers for this call.
        auto *row = new wgt_option_menu(run, entry.icon, entry.text, entry.shortcutAction, this);
        row->Build(*state);
        verticalLayout->addWidget(row);
        rows.push_back(row);
        // The widest key label is known only after every row has been built, hence the second
        // loop: rows needing 20, 45 and 30 pixels all get 45, which lines the key labels up.
        keyWidth = std::max(keyWidth, row->KeyWidthNeeded());
    }
    for (wgt_option_menu *row : rows)
        row->SetKeyWidth(keyWidth);
    // Must follow the key widths, as the layout's size hint depends on them; it replaces the
    // provisional size from the constructor.
    resize(sizeHint());
}

void dlg_option_menu::paintEvent(QPaintEvent *e)
{
    QPainter p(this);
    // An alpha of 204 out of 255 makes the ground 80 percent opaque.
    p.fillRect(rect(), QColor(27, 20, 20, 204));
    Skin::PaintFrame(p, rect());
    // The painter has to be finished before the base class handles the same event.
    p.end();
    QWidget::paintEvent(e);
}
