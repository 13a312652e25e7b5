/*
 * Runs the shared right-click menu, both for built-in targets and for plain option lists. A
 * builder stores the target, drops earlier signal_select receivers and adds one row per option,
 * with the option number and an optional sub-value kept in the row's data roles. A press reads
 * these back and offers the option to the item, then the party member or creature, then the
 * general handler; what none of them takes goes out as signal_select. Mode, target position,
 * container index and slot are shared state that the user sets and that the handlers read again at
 * the time of the press.
 */
#include "ui/dialogs/popups/dlg_menu_context.h"

#include "bestiary/BestiaryDatabase.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "net/GameConnection.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/items/ItemCellInput.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/dlg_party.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/Skin.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <array>

namespace {

// Indexed by option number: option 13, MenuTrade, takes text 123. A new option needs its text id
// at the same position and a larger array size, otherwise OptionText answers "Invalid" for it.
constexpr std::array<uint32_t, 47> kCaptionTexts{
    2144, 2007, 2145, 4238, 4232, 2146, 2147, 2148, 2149, 2150, 2151, 2152, 2153, 123,  3442, 2691,
    2155, 217,  221,  219,  216,  215,  218,  222,  220,  7879, 7880, 7881, 7882, 2156, 2157, 2158,
    2698, 2770, 5141, 5181, 5182, 5188, 7604, 7605, 7620, 7621, 7624, 7775, 7786, 7787, 7608};

constexpr uint32_t kMenuOption4Type = 21426;
constexpr uint8_t kItemAttributeHouse = 100;
constexpr int kEntryHeight = 20;
constexpr int kMinimumWidth = 205;

// The running main window's game state, else null: without both the menu
// builds no creature entries and carries nothing out.
GameState *RunningState() { return GameWindowHost::Current() ? GameState::Current() : nullptr; }

// The bestiary entry of a monster: its creature record's monster value
// names it; null for no monster, a value of 0 or one the bestiary lacks.
std::shared_ptr<MobInfo> BestiaryEntry(const Creature &c)
{
    if (c.GetKind() != 'M' || c.GetMonsterValue() == 0)
        return nullptr;
    return BestiaryDatabase::Instance().GetMob(c.GetMonsterValue());
}

// Together with the test below this splits shields 3 to 8 by parity: even ones count as leader,
// odd ones as other member. Shields 0, 1 and 2 belong to neither and are tested by number where
// they matter.
bool IsLeaderShield(uint8_t s) { return s == 4 || s == 6 || s == 8; }

bool IsOtherMemberShield(uint8_t s) { return s == 3 || s == 5 || s == 7; }

// Whether a member of the party other than except holds mark as its mark.
bool MarkTaken(const GameState &state, int mark, const PartyMember *except)
{
    // A mark counts as taken only while its holder's shared experience is active. Passing the
    // member itself as except lets it be given the mark it already holds; null checks the whole
    // party.
    for (const std::shared_ptr<PartyMember> &member : state.party)
        if (member && member.get() != except && member->IsSharedExpActive() && member->GetSharedExpState() == mark)
            return true;
    return false;
}

const char *ListStyle()
{
    return "QListWidget { border: none; outline: none; background: transparent; color: rgb(180,180,180); }\n"
           "QListWidget::item { border: none; outline: none; background: transparent; color: rgb(180,180,180); }\n"
           "QListWidget::item:hover { color: rgb(255,255,255); background-color: rgb(0,0,0); }\n"
           "QListWidget::item:selected { color:transparent; background: transparent; }";
}

} // namespace

dlg_menu_context::dlg_menu_context(QWidget *parent) : QWidget(parent)
{
    SetupForm();
    FormParts::MakeFrameless(this, Qt::Tool);
    listWidget->setFont(Skin::AppFont(75, 8));
    // Qt finds on_listWidget_itemPressed by the child's object name, so SetupForm must already
    // have created the list and named it "listWidget". Renaming either one leaves presses without
    // an answer, and the compiler does not notice.
    QMetaObject::connectSlotsByName(this);
}

dlg_menu_context::~dlg_menu_context() = default;

void dlg_menu_context::SetupForm()
{
    setObjectName(QStringLiteral("dlg_menu_context"));
    setWindowTitle(QStringLiteral("Context Menu"));
    resize(206, 195);
    auto *layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setContentsMargins(6, 6, 8, 6);
    listWidget = new QListWidget(this);
    listWidget->setObjectName(QStringLiteral("listWidget"));
    listWidget->setFocusPolicy(Qt::NoFocus);
    listWidget->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No scroll bar is needed because ShowAt gives the window a height that grows with the number
    // of entries.
    listWidget->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    listWidget->setEditTriggers(QAbstractItemView::NoEditTriggers);
    listWidget->setSelectionBehavior(QAbstractItemView::SelectRows);
    listWidget->setStyleSheet(QLatin1String(ListStyle()));
    layout->addWidget(listWidget);
}

// The range test comes before the table is read. An option outside 0..46 gives "Invalid", while a
// valid one gives an empty string when no game is running.
QString dlg_menu_context::OptionText(int option)
{
    if (option < 0 || size_t(option) >= kCaptionTexts.size())
        return QStringLiteral("Invalid");
    const GameState *state = RunningState();
    return state ? state->GetText(kCaptionTexts[size_t(option)]) : QString();
}

// Reads the numbers back from the rows themselves, so the list widget is the one record of what
// the menu offers.
QList<CONTEXT_MENU_OPTION> dlg_menu_context::GetOptions() const
{
    QList<CONTEXT_MENU_OPTION> options;
    for (int i = 0; i < listWidget->count(); ++i)
        options.append(listWidget->item(i)->data(OptionRole).toInt());
    return options;
}

// ---------------------------------------------------------------- entries

void dlg_menu_context::DeleteEntries()
{
    // A built-in menu answers no custom user: its copy and drop-reset
    // entries would reach a slot connected for another menu.
    DisconnectAll();
    listWidget->clear();
}

void dlg_menu_context::DisconnectAll() { disconnect(this, &dlg_menu_context::signal_select, nullptr, nullptr); }

// Without clear the earlier rows stay and the new ones are appended, which lets an item's and a
// creature's entries share one menu. The receivers are dropped in both cases.
void dlg_menu_context::StartEntries(bool clear)
{
    if (clear)
        DeleteEntries();
    else
        DisconnectAll();
    listWidget->scrollToTop();
}

void dlg_menu_context::Clear()
{
    m_item.reset();
    m_creature.reset();
    m_partyMember.reset();
    owner.clear();
    DeleteEntries();
}

void dlg_menu_context::AddOption(CONTEXT_MENU_OPTION option, int value)
{
    QString text = OptionText(option);
    // Marks are shown as they are, pin slots one higher: mark 2 reads "... 2", while pin slot 0
    // reads "... 1". The stored value stays the raw one.
    if (option == MenuSetMark || option == MenuPin)
        text = QStringLiteral("%1 %2").arg(text).arg(value + (option == MenuPin ? 1 : 0));
    auto *entry = new QListWidgetItem(text, listWidget);
    // A first size only; ShowAt sets it again once the widest caption is known.
    entry->setSizeHint(QSize(listWidget->width(), kEntryHeight));
    entry->setData(OptionRole, int(option));
    // Other options store no sub-value, and a press on them works with -1.
    if (option == MenuSetMark || option == MenuPin || option == MenuUnpin)
        entry->setData(ValueRole, value);
}

// Clears the rows directly instead of through DeleteEntries, since that would also disconnect
// signal_select. ShowOptions connects its receiver just before calling this, so the connection has
// to survive.
void dlg_menu_context::SetOptions(const QList<CONTEXT_MENU_OPTION> &options)
{
    m_item.reset();
    m_creature.reset();
    m_partyMember.reset();
    owner.clear();
    listWidget->clear();
    listWidget->setCurrentItem(nullptr);
    listWidget->scrollToTop();
    for (const CONTEXT_MENU_OPTION option : options)
        AddOption(option);
}

// Offers those of the marks 1 to 4 that no active member holds; with all four taken, or without a
// running game, it adds nothing.
void dlg_menu_context::AddFreeMarks()
{
    const GameState *state = RunningState();
    for (int mark = 1; state && mark <= 4; ++mark)
        if (!MarkTaken(*state, mark, nullptr))
            AddOption(MenuSetMark, mark);
}

// The entries another player or a party member offers for the party, as
// the local player's and its own shield allow.
void dlg_menu_context::AddPartyEntries(uint8_t s, uint8_t local, bool inParty, bool marked)
{
    if (s == 1)
        AddOption(CONTEXT_MENU_OPTION(21));
    // With a local shield of 4 and a target shield of 3 both entries appear; with a target shield
    // of 4 neither does, as that is not an odd member shield.
    if (IsLeaderShield(local) && IsOtherMemberShield(s)) {
        AddOption(CONTEXT_MENU_OPTION(22));
        AddOption(CONTEXT_MENU_OPTION(23));
    }
    if (inParty) {
        // A marked member gets the clear entry alone, so its mark has to be cleared before the
        // menu offers it another.
        if (marked)
            AddOption(MenuClearMark);
        else
            AddFreeMarks();
    }
    if (IsLeaderShield(local) && s == 2)
        AddOption(CONTEXT_MENU_OPTION(24));
}

namespace {

// What the local player's own entry offers for its party shield.
void AddOwnPartyEntries(dlg_menu_context &menu, uint8_t s)
{
    // Shield 4 yields options 17, 19 and 20, shield 6 or 8 yields 18, 19 and 20, shield 3 yields
    // just 20, and shield 0 adds nothing.
    if (s == 4)
        menu.AddOption(CONTEXT_MENU_OPTION(17));
    if (s == 6 || s == 8)
        menu.AddOption(CONTEXT_MENU_OPTION(18));
    if (IsLeaderShield(s))
        menu.AddOption(CONTEXT_MENU_OPTION(19));
    if (s != 0)
        menu.AddOption(CONTEXT_MENU_OPTION(20));
}

} // namespace

// Clears the owner, so a caller wanting a repaint on closing sets it after this call. The party
// member is dropped because a press would prefer it to the creature. Without clear the item stays
// as a second target, and its handler gets the press first. A null creature still starts the menu
// afresh but adds no entries.
void dlg_menu_context::BuildCreatureMenu(const std::shared_ptr<Creature> &c, bool clear)
{
    m_partyMember.reset();
    owner.clear();
    const GameState *state = RunningState();
    if (!state)
        return;
    m_creature = c;
    if (clear)
        m_item.reset();
    StartEntries(clear);
    if (!c)
        return;
    const std::shared_ptr<Creature> local = PlayerSession::Instance().GetLocalPlayer();
    // Compares ids, not pointers, so another object for the same creature still counts as the
    // local player.
    const bool isLocal = local && local->GetId() == c->GetId();
    const uint32_t id = c->GetId();
    // Kind 'N' gets the talk entry in place of attack; the local player gets neither attack nor
    // follow.
    if (c->GetKind() == 'N')
        AddOption(MenuTalk);
    else if (!isLocal)
        AddOption(state->GetAttackTarget() == id ? MenuStopAttack : MenuAttack);
    if (!isLocal)
        AddOption(state->GetFollowTarget() == id ? MenuStopFollow : MenuFollow);
    const uint8_t s = c->GetPartyShield();
    if (c->GetKind() == 'P' && isLocal) {
        AddOwnPartyEntries(*this, s);
    } else if (c->GetKind() == 'P') {
        const uint8_t local_s = local ? local->GetPartyShield() : 0;
        AddOption(MenuTrade);
        int pinned = -1;
        // Stops at the first of the four slots that holds this id. A pinned player gets one unpin
        // entry, an unpinned one gets four pin entries, for slots 0 to 3.
        for (uint32_t i = 0; i < 4 && pinned < 0; ++i)
            if (state->GetPinnedCreature(i) == id)
                pinned = int(i);
        if (pinned >= 0) {
            AddOption(MenuUnpin, pinned);
        } else {
            for (int i = 0; i < 4; ++i)
                AddOption(MenuPin, i);
        }
        AddOption(MenuPrivateChat);
        AddOption(MenuAddFriend);
        // Option 16 needs a target without any shield and a local player who has none either or
        // has a leader shield: local 0 or 4 passes, local 3 does not.
        if (s == 0 && (local_s == 0 || IsLeaderShield(local_s)))
            AddOption(CONTEXT_MENU_OPTION(16));
        // The party is searched only for shields 3 to 8. When no member is found, the mark entries
        // are left out altogether.
        const std::shared_ptr<PartyMember> member = s >= 3 && s <= 8 ? state->FindPartyMember(id) : nullptr;
        AddPartyEntries(s, local_s, member != nullptr, member && member->HasSharedExpState());
        AddOption(MenuCreatureOption14);
        AddOption(MenuReport);
    }
    if (const std::shared_ptr<MobInfo> mob = BestiaryEntry(*c))
        AddOption(mob->tracked ? MenuUntrackMonster : MenuTrackMonster);
    AddOption(MenuCopyName);
}

// Works from the party record alone, with shield, id and name taken from the member and no
// Creature needed. That is why the entries that depend on a creature, such as pinning and talking,
// are absent here.
void dlg_menu_context::BuildPartyMemberMenu(const std::shared_ptr<PartyMember> &p, bool clear)
{
    owner.clear();
    m_partyMember = p;
    const GameState *state = RunningState();
    if (!state || !p)
        return;
    // Dropped even without clear, so that the copied name is the member's; PressGeneralOption
    // looks at the creature first. An item may stay when clear is false.
    m_creature.reset();
    if (clear)
        m_item.reset();
    StartEntries(clear);
    const std::shared_ptr<Creature> local = PlayerSession::Instance().GetLocalPlayer();
    const uint8_t localShield = local ? local->GetPartyShield() : 0;
    const uint8_t s = p->GetShield();
    if (local && local->GetId() == p->id) {
        AddOwnPartyEntries(*this, s);
    } else {
        AddOption(state->GetAttackTarget() == p->id ? MenuStopAttack : MenuAttack);
        AddOption(state->GetFollowTarget() == p->id ? MenuStopFollow : MenuFollow);
        AddOption(MenuTrade);
        AddOption(MenuPrivateChat);
        AddOption(MenuAddFriend);
        AddPartyEntries(s, localShield, p->IsInParty(), p->HasSharedExpState());
        AddOption(MenuCreatureOption14);
        AddOption(MenuReport);
    }
    AddOption(MenuCopyName);
}

// Set mode before this call and owner after it: the mode decides which entries are added, and the
// owner is cleared at the start. Without clear the creature stays, so its entries remain usable
// beside the item's.
void dlg_menu_context::BuildItemMenu(const std::shared_ptr<Item> &item, bool clear)
{
    owner.clear();
    m_partyMember.reset();
    const ItemType *type = item ? item->GetType() : nullptr;
    if (!type)
        return;
    m_item = item;
    if (clear)
        m_creature.reset();
    StartEntries(clear);
    // A display-only item has no place in the world to act on, so the use and house entries are
    // left out.
    if (mode != 3) {
        if (type->useKind != 0)
            AddOption(MenuUse);
        // A bit test separate from useKind: a useMode of 6 contains bit 4 and passes, 3 does not.
        // One item can offer both use entries.
        if (type->useMode & 4)
            AddOption(MenuUseWith);
        if (item->HasAttribute(kItemAttributeHouse)) {
            // The attribute's value picks the set of entries: 1 gives a door entry and gems, 3
            // gives options 37 and 35. A value without a case adds nothing.
            switch (item->GetAttributeValue(kItemAttributeHouse)) {
            case 1: AddOption(MenuHouseDoor34); AddOption(MenuGems); break;
            case 2: AddOption(MenuHouseDoor); AddOption(MenuItemOption36); AddOption(MenuItemOption35); break;
            case 3: AddOption(MenuItemOption37); AddOption(MenuItemOption35); break;
            case 4: AddOption(MenuItemOption35); break;
            default: break;
            }
        }
    }
    // The copy entry looks the name up by this text id, so a type without one gets no copy entry,
    // and no loot entries either.
    if (type->nameTextId != 0) {
        if (type->catalogued) {
            AddOption(type->lootIgnored ? MenuUnignoreLoot : MenuIgnoreLoot);
            AddOption(type->lootTracked ? MenuUntrackLoot : MenuTrackLoot);
            // Resetting is offered only when tracked drops add up to more than zero.
            if (type->lootTracked && type->DropTotal() > 0)
                AddOption(MenuResetDrops);
        }
        if (mode != 3 && type->value40 == 2)
            AddOption(MenuItemOption46);
        AddOption(MenuCopyName);
    }
    if (mode == 2 && type->id == kMenuOption4Type)
        AddOption(MenuItemOption4);
    // The same two modes that PressItemOption can send an inspect request for; widen one and the
    // other has to follow.
    if ((mode == 0 || mode == 2) && type->listed)
        AddOption(MenuInspect);
}

// ---------------------------------------------------------------- showing

void dlg_menu_context::ShowAt(int x, int y)
{
    const int n = listWidget->count();
    // Five entries give 5 * 20 + 10 = 110 pixels. Setting minimum and maximum to the same value
    // fixes the height, so the later resize changes just the width.
    const int height = kEntryHeight * n + 10;
    setMinimumHeight(height);
    setMaximumHeight(height);
    listWidget->scrollToTop();
    const QFontMetrics metrics(listWidget->font());
    int w = 0;
    for (int i = 0; i < n; ++i)
        w = std::max(w, metrics.horizontalAdvance(listWidget->item(i)->text()));
    // The widest caption plus 30 pixels, but at least 205: a caption of 160 gives 190 and is
    // raised to 205, one of 200 gives 230.
    w = std::max(w + 30, kMinimumWidth);
    resize(w, height);
    for (int i = 0; i < n; ++i)
        listWidget->item(i)->setSizeHint(QSize(w, kEntryHeight));
    // The screen under the requested point sets the limits, which matters with several monitors. A
    // point on none of them falls back to the primary screen.
    const QScreen *screen = QGuiApplication::screenAt(QPoint(x, y));
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect g = screen->geometry();
        // The screen's own origin is included, since a second monitor need not start at 0. On a
        // screen from 0 to 1920, a menu 205 wide asked for at 1800 would end at 2005 and moves to
        // 1715.
        if (x + w > g.x() + g.width())
            x = g.x() + g.width() - w;
        if (y + height > g.y() + g.height())
            y = g.y() + g.height() - height;
    }
    move(x, y);
    show();
    raise();
    activateWindow();
}

void dlg_menu_context::Close()
{
    // The owner is a QPointer, so it reads as null once the widget is destroyed and the menu can
    // outlive it.
    if (owner)
        owner->update();
    hide();
}

void dlg_menu_context::paintEvent(QPaintEvent *e)
{
    {
        QPainter p(this);
        // Source mode writes the fill with its alpha of 204 straight into the window instead of
        // blending it with what is there. Normal blending has to be restored before the frame is
        // painted.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), QColor(27, 20, 20, 204));
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        Skin::PaintFrame(p, rect());
    }
    QWidget::paintEvent(e);
}

// ---------------------------------------------------------------- pressing

void dlg_menu_context::on_listWidget_itemClicked(QListWidgetItem *) {}

// The order decides who answers when several targets are set. A custom menu has no targets, so the
// first three steps are skipped, but PressGeneralOption still runs and takes options 32 to 37; a
// custom menu offering those does not get them back. The running-game check here is also what lets
// the handlers below use the state and the window host without testing them again.
void dlg_menu_context::on_listWidget_itemPressed(QListWidgetItem *entry)
{
    if (!entry || !RunningState())
        return;
    const int option = entry->data(OptionRole).toInt();
    const int value = entry->data(ValueRole).isValid() ? entry->data(ValueRole).toInt() : -1;
    if (m_item && PressItemOption(option))
        return;
    if (m_partyMember && PressTargetOption(option, value, m_partyMember->id, m_partyMember->name, false))
        return;
    if (m_creature &&
        PressTargetOption(option, value, m_creature->GetId(), m_creature->GetName(), m_creature->GetKind() == 'P'))
        return;
    if (PressGeneralOption(option))
        return;
    emit signal_select(CONTEXT_MENU_OPTION(option));
}

bool dlg_menu_context::PressItemOption(int option)
{
    const ItemType *type = m_item->GetType();
    // False passes the press on to the next handler, true ends it. An option can thus be declined
    // here and still be carried out further down.
    if (!type)
        return false;
    GameConnection &c = GameConnection::Instance();
    switch (option) {
    case MenuUse:
        // A map tile is addressed by position, a container item by its type alone. In other modes
        // the press is taken without sending anything.
        if (mode == 0)
            c.SendUseMapThing(targetPosition, targetPosition, type->id, 0);
        else if (mode == 2)
            c.SendUseItemById(type->id);
        return true;
    case MenuUseWith: {
        // Sends nothing yet: the source is handed to ItemCellInput. Mode 0 fills in the tile
        // position, mode 2 the container and slot; other modes leave the place at its defaults.
        ItemLocation source;
        if (mode == 0) {
            source.kind = ItemLocation::MapTile;
            source.position = targetPosition;
        } else if (mode == 2) {
            source.kind = ItemLocation::ContainerSlot;
            source.place = containerIndex;
            source.slot = slot;
            source.index = slot;
        }
        source.itemType = int32_t(type->id);
        source.count = 1;
        ItemCellInput::ArmUseWith(source);
        return true;
    }
    case MenuInspect:
        // Declining here lets the option travel on to signal_select, where a receiver connected
        // after the menu was built can still answer it.
        if (type->typeCode == 'V' || (mode != 0 && mode != 2))
            return false;
        if (mode == 0)
            c.SendInspectMapThing(targetPosition, type->id);
        else
            c.SendInspectContainerItem(type->id, containerIndex, slot);
        return true;
    case MenuItemOption4:
        c.SendItemMenuOption4(type->id, containerIndex, slot);
        return true;
    default:
        return false;
    }
}

// Mark 0 clears, 1 to 4 set. Whether the mark is free is checked again, because another member may
// have got it while the menu was open; the request is then dropped silently. The change is made in
// the local member record, and the party window is asked to refresh.
void dlg_menu_context::SetMark(const std::shared_ptr<PartyMember> &member, int mark)
{
    GameState *state = RunningState();
    if (!state || !member)
        return;
    if (mark != 0) {
        if (mark < 1 || mark > 4 || MarkTaken(*state, mark, member.get()))
            return;
    }
    member->SetSharedExpState(uint8_t(mark));
    if (dlg_party *party = GameWindowHost::Current()->partyWindow)
        party->RequestUpdate(true);
}

// Serves both kinds of target. A party member takes precedence, so creature is true only when no
// member is set, and options that need a real creature return false for a member.
bool dlg_menu_context::PressTargetOption(int option, int value, uint32_t id, const QString &name, bool player)
{
    GameState *state = RunningState();
    GameConnection &c = GameConnection::Instance();
    GameWindowHost &windows = *GameWindowHost::Current();
    const bool creature = m_creature != nullptr && !m_partyMember;
    if (creature && player && (option == MenuPin || option == MenuUnpin)) {
        // Slots outside 0 to 3 change nothing, yet the press still counts as taken and the battle
        // window is refreshed.
        if (option == MenuPin && value >= 0 && value <= 3)
            state->PinCreature(uint32_t(value), id);
        else if (option == MenuUnpin)
            state->UnpinCreature(id);
        if (windows.battleWindow)
            windows.battleWindow->RequestUpdate(true);
        return true;
    }
    if (option >= MenuPartyFirst && option <= MenuPartyLast) {
        // Option 21 goes out as 21 + 84 = 105. The party options therefore have to stay
        // consecutive and in this order.
        c.SendPartyAction(id, uint8_t(option + 84));
        return true;
    }
    switch (option) {
    case MenuReport: windows.ShowBugRepot(true, true, name); return true;
    case MenuTalk:
        if (!creature)
            return false;
        c.SendTalkToNpc(id);
        return true;
    case MenuTrackMonster:
    case MenuUntrackMonster:
        if (!creature)
            return false;
        // The bestiary is asked again at the press instead of keeping the entry from building
        // time; if it has none now, the press is taken without effect.
        if (const std::shared_ptr<MobInfo> mob = BestiaryEntry(*m_creature))
            dlg_tracker::SetTracked(*mob, option == MenuTrackMonster);
        return true;
    case MenuTrade: c.SendTradeRequest(1, id); return true;
    case MenuCreatureOption14: c.SendCreatureMenuOption14(id); return true;
    case MenuPrivateChat: ChatModel::Instance().OpenChannel(8, name); return true;
    case MenuAddFriend: c.SendVipAction(name, QString(), 0, 0); return true;
    // The target taken as the server's own would be: marked in the lists and
    // on the map, and what the next click and the target hotkeys start from.
    case MenuAttack:
        c.SendAttack(id);
        state->SetAttackTarget(id, true, false);
        return true;
    case MenuStopAttack:
        // Id 0 stands for no target, both in the request and in the local state, so the menu
        // offers attack again the next time.
        c.SendAttack(0);
        state->SetAttackTarget(0, true, false);
        return true;
    case MenuFollow:
        c.SendFollow(id);
        state->SetFollowTarget(id, true, false);
        return true;
    case MenuStopFollow:
        c.SendFollow(0);
        state->SetFollowTarget(0, true, false);
        return true;
    case MenuSetMark:
    case MenuClearMark: {
        // A creature's mark is its party record's, for a player in the party.
        std::shared_ptr<PartyMember> member = m_partyMember;
        if (!member) {
            // Reached only through the creature branch of the press, so m_creature is set. The
            // shield is read afresh, and a player who has left the party in the meantime gets no
            // mark.
            const uint8_t s = m_creature->GetPartyShield();
            member = player && s >= 3 && s <= 8 ? state->FindPartyMember(id) : nullptr;
            if (!member)
                return false;
        }
        SetMark(member, option == MenuClearMark ? 0 : value);
        return true;
    }
    default: return false;
    }
}

// Handles what needs no particular target first, then the loot options that need an item type.
// Copying a name and resetting drops return false after doing their work, so signal_select is
// emitted for them as well and a connected receiver can react.
bool dlg_menu_context::PressGeneralOption(int option)
{
    GameConnection &c = GameConnection::Instance();
    const ItemType *type = m_item ? m_item->GetType() : nullptr;
    switch (option) {
    case MenuCopyName: {
        QString name;
        // In a menu holding both an item and a creature, the creature's name is the one copied.
        // The item's name is looked up through its text id.
        if (m_creature)
            name = m_creature->GetName();
        else if (m_partyMember)
            name = m_partyMember->name;
        else if (type)
            name = RunningState()->GetText(type->nameTextId);
        QGuiApplication::clipboard()->setText(name);
        return false;
    }
    case MenuResetDrops:
        if (type)
            m_item->GetType()->ClearTrackedDrops();
        return false;
    case MenuHouseDoor:
    case MenuHouseDoor34: c.SendHouseDoorManageRequest(targetPosition); return true;
    case MenuGems: c.SendGemsRequest(targetPosition); return true;
    case MenuItemOption35: c.SendItemMenuOption35(); return true;
    case MenuItemOption36: c.SendItemMenuOption36(); return true;
    case MenuItemOption37: c.SendItemMenuOption37(targetPosition); return true;
    default: break;
    }
    // The options below send the type's id, so without an item they are passed on to
    // signal_select.
    if (!type)
        return false;
    switch (option) {
    // The first argument is 1 to switch on and 2 to switch off. The type's own flags, which choose
    // the captions and the frame colour, are not changed here.
    case MenuIgnoreLoot: c.SendSetLootIgnore(1, type->id); return true;
    case MenuUnignoreLoot: c.SendSetLootIgnore(2, type->id); return true;
    case MenuTrackLoot: c.SendSetLootTrack(1, type->id); return true;
    case MenuUntrackLoot: c.SendSetLootTrack(2, type->id); return true;
    case MenuItemOption46: c.SendItemMenuOption46(targetPosition, type->id); return true;
    default: return false;
    }
}
