/*
 * Shows the battle list's creatures as rows, with filter, follow and order buttons, and turns
 * clicks on rows into attacks, follows, spell casts or menus. A rebuild hands the painter a new
 * list from GameState; the filters are applied when the rows are walked, so switching one needs a
 * repaint but no new list. PrepareWalk has to succeed before IsListed and FillRow, which use the
 * state and player it stores. Mouse handlers find a creature's id from the painted rows and look
 * it up again in GameState, which also keeps the highlighted creature.
 */
#include "ui/dialogs/character/dlg_battle_ogl.h"

#include "base/GameTexts.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "render/CreatureOutfit.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/widgets/Skin.h"
#include "world/Creature.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace {

constexpr uint32_t kTitleText = 119;
constexpr int kIconX = 165;
constexpr int kIconStep = 14;
// The pick a left click serves first: an item use or a spell waiting for a target.
constexpr int kPickItem = 1;
constexpr int kPickSpell = 2;
constexpr uint8_t kTargetCreature = 4;

using GameTexts::Text;

// A 17 x 17 picture button that holds its state.
QPushButton *MakeSwitch(QWidget *parent, const QString &name)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    button->setCheckable(true);
    button->setFixedSize(17, 17);
    button->setIconSize(QSize(17, 17));
    button->setFocusPolicy(Qt::NoFocus);
    button->setStyleSheet(QStringLiteral("QPushButton { border: none; background: transparent; padding: 0px; }"));
    return button;
}

void ShowSwitch(QPushButton *button, bool on, int imageOff, int imageOn, uint32_t tipOff, uint32_t tipOn)
{
    // setChecked does not emit clicked, so showing a state from code does not run the
    // on_..._clicked slots again.
    button->setChecked(on);
    button->setIcon(Skin::Icon(on ? imageOn : imageOff));
    button->setToolTip(Text(on ? tipOn : tipOff));
}

} // namespace

// ---------------------------------------------------------------- GLBattle

GLBattle::GLBattle(QWidget *parent, int alpha) : CreatureListPainter(parent, alpha)
{
    m_show.fill(true);
}

GLBattle::~GLBattle() = default;

void GLBattle::SetShowFlag(ShowFlag flag, bool on) { m_show[flag] = on; }

// A monster falls under exactly one filter, a player possibly under several, and one that is on is
// enough: a player with a skull and in a party stays listed with the pvp filter off while the
// party filter is on. The player filter covers those with none of the three traits. Kinds other
// than 'M' and 'P' are not listed.
bool GLBattle::IsShown(const Creature &c, const Creature *localPlayer) const
{
    if (c.GetKind() == 'M') {
        const bool summon = c.GetMonsterIconFlag() != 0;
        return summon ? m_show[ShowSummon] : m_show[ShowMonster];
    }
    if (c.GetKind() != 'P')
        return false;
    const bool pvp = c.GetSkull() != 0;
    // Shield value 9 does not count as a party here, though FillRow still draws an icon for it.
    const bool party = c.GetPartyShield() != 0 && c.GetPartyShield() != 9;
    // Both ranks must be set before the names are compared; otherwise two players without a guild
    // could match on equal empty names. Without a local player nobody counts as a guild member.
    const bool guild = localPlayer && c.GetGuildRankIndex() != 0 && localPlayer->GetGuildRankIndex() != 0
                       && c.GetGuildName() == localPlayer->GetGuildName();
    const bool plain = !pvp && !party && !guild;
    return (pvp && m_show[ShowPvp]) || (party && m_show[ShowParty]) || (guild && m_show[ShowGuild])
           || (plain && m_show[ShowPlayer]);
}

void GLBattle::SetCreatures(std::vector<std::shared_ptr<Creature>> creatures) { m_creatures = std::move(creatures); }

bool GLBattle::Holds(uint32_t id) const
{
    return std::any_of(m_creatures.begin(), m_creatures.end(),
                       [id](const std::shared_ptr<Creature> &c) { return c->GetId() == id; });
}

// Stores what one walk over the rows needs. False without a game state, which is why FillRow can
// use m_state untested; the local player may still be null, and IsShown allows for that.
bool GLBattle::PrepareWalk()
{
    m_state = GameState::Current();
    m_localPlayer = PlayerSession::Instance().GetLocalPlayer();
    return m_state != nullptr;
}

bool GLBattle::IsListed(std::size_t index) const { return IsShown(*m_creatures[index], m_localPlayer.get()); }

void GLBattle::FillRow(std::size_t index, Row &row)
{
    Creature &c = *m_creatures[index];
    row.id = c.GetId();
    row.hovered = row.id == m_state->GetHighlightedCreature();
    row.target = row.id == m_state->GetAttackTarget();
    row.picture = CreatureOutfit::GetStandingImage(c);
    row.text = c.GetName();
    if (c.GetKind() == 'P') {
        // Pinned slots are counted from 0 but shown from 1: a player in slot 0 reads "[1] Name".
        // The first slot that matches wins.
        for (uint32_t slot = 0; slot < 4; ++slot) {
            if (m_state->GetPinnedCreature(slot) == row.id) {
                row.text = QStringLiteral("[%1] %2").arg(slot + 1).arg(c.GetName());
                break;
            }
        }
    }
    // Icons are laid from right to left, offset being the width already taken. A summon with skull
    // 3 and party shield 2 gets image 807 at x 165, 560 at 151 and 515 at 137.
    int offset = 0;
    if (c.GetMonsterIconFlag() != 0) {
        row.AddIcon(807, kIconX);
        offset = kIconStep;
    } else if (c.GetMonsterIcon() == 1) {
        row.AddIcon(954, kIconX);
    }
    if (c.GetSkull() != 0) {
        row.AddIcon(557 + c.GetSkull(), kIconX - offset);
        offset += kIconStep;
    }
    if (c.GetPartyShield() != 0)
        row.AddIcon(513 + c.GetPartyShield(), kIconX - offset);
    row.healthPercent = c.GetHealthPercent();
}

void GLBattle::paintEvent(QPaintEvent *event)
{
    CreatureListPainter::paintEvent(event);
    // Rows scrolled, sorted anew or gone move under a pointer at rest: the
    // highlight names the creature now painted under it, as a click would.
    if (m_pointerInside)
        if (GameState *state = GameState::Current())
            state->SetHighlightedCreature(IdAt(m_pointerY));
}

void GLBattle::hideEvent(QHideEvent *event)
{
    CreatureListPainter::hideEvent(event);
    // Forgetting the pointer keeps a paint after the next show from highlighting by an old
    // position, and forgetting the press keeps a double click from being matched with one made
    // before the list was hidden.
    m_pointerInside = false;
    m_pressedHere = false;
}

void GLBattle::mouseMoveEvent(QMouseEvent *event)
{
    m_pointerInside = true;
    // Kept for paintEvent, which has no pointer position of its own.
    m_pointerY = event->pos().y();
    if (GameState *state = GameState::Current())
        state->SetHighlightedCreature(IdAt(m_pointerY));
}

void GLBattle::leaveEvent(QEvent *event)
{
    CreatureListPainter::leaveEvent(event);
    m_pointerInside = false;
    m_pressedHere = false;
    if (GameState *state = GameState::Current())
        state->SetHighlightedCreature(0);
}

void GLBattle::mousePressEvent(QMouseEvent *event)
{
    // Recorded before the early returns below, so that mouseDoubleClickEvent can compare rows even
    // when this press led to nothing.
    m_pressedHere = true;
    m_pressedId = IdAt(event->pos().y());
    GameState *state = GameState::Current();
    if (!state || !GameWindowHost::Current())
        return;
    // The rows painted stay what the pointer names until the next paint; one
    // whose creature the list has lost since is left alone.
    const std::shared_ptr<Creature> c = state->FindCreature(m_pressedId);
    if (!c || !Holds(c->GetId()))
        return;
    if (event->button() == Qt::RightButton)
        OpenMenu(c, event->globalPos());
    else if (event->button() == Qt::LeftButton)
        LeftClick(*state, c, event->modifiers(), event->globalPos());
}

// Qt delivers the second press of a quick pair here instead of to mousePressEvent. On the same row
// it is swallowed, so a double click acts on the creature once.
void GLBattle::mouseDoubleClickEvent(QMouseEvent *event)
{
    // Two quick presses a few pixels apart across the line between two rows
    // are each on a creature of their own. A first press elsewhere (on the
    // menu opened over the list) leaves the row alone.
    if (m_pressedHere && IdAt(event->pos().y()) != m_pressedId)
        mousePressEvent(event);
    else
        event->accept();
}

// The order of the tests is the priority: a waiting item or spell first, then Control for the
// menu, then follow, then plain attack. The caller has already checked that a window host exists.
void GLBattle::LeftClick(GameState &state, const std::shared_ptr<Creature> &c, Qt::KeyboardModifiers mods,
                         const QPoint &globalPos)
{
    GameWindowHost &host = *GameWindowHost::Current();
    if (host.PendingUseMode() == kPickItem) {
        // An item waits for a target on the map, not in this list.
        host.CancelMapTarget();
        return;
    }
    if (host.PendingUseMode() == kPickSpell) {
        // Sent before the waiting is cancelled, because the spell's id and level are read from the
        // host's pending state.
        GameConnection::Instance().SendCastSpell(uint32_t(host.PendingUseId()), host.PendingSpellLevel(),
                                                 kTargetCreature, c->GetId(), c->GetPosition());
        host.CancelMapTarget();
        return;
    }
    if (mods & Qt::ControlModifier) {
        OpenMenu(c, globalPos);
    } else if (state.settings.battleFollow || (mods & Qt::ShiftModifier)) {
        state.SetAttackTarget(c->GetId(), false, true);
        // Following comes on top of attacking: both targets become this creature.
        state.SetFollowTarget(c->GetId(), false, true);
    } else if (!(mods & Qt::AltModifier)) {
        // Alt alone does nothing here, but with battleFollow on or Shift held the branch above has
        // already taken the click.
        state.SetAttackTarget(c->GetId(), false, true);
    }
}

void GLBattle::OpenMenu(const std::shared_ptr<Creature> &c, const QPoint &globalPos)
{
    dlg_menu_context *menu = GameWindowHost::Current()->contextMenu;
    if (!menu)
        return;
    // The menu is built and given its target before ShowAt, so it appears complete.
    menu->BuildCreatureMenu(c, true);
    menu->mode = 0;
    menu->targetPosition = c->GetPosition();
    menu->ShowAt(globalPos.x(), globalPos.y());
}

// ---------------------------------------------------------------- dlg_battle_ogl

struct dlg_battle_ogl::Filter
{
    // Also the button's object name: connectSlotsByName pairs it with the slot on_<name>_clicked,
    // so a rename has to change both.
    const char *name;
    GLBattle::ShowFlag flag;
    int imageOff, imageOn;
    uint32_t tipOff, tipOn;
};

// In the settings' order: Filter1 .. Filter6.
const dlg_battle_ogl::Filter dlg_battle_ogl::kFilters[6] = {
    {"pb_filter_player", GLBattle::ShowPlayer, 877, 878, 3149, 3150},
    {"pb_filter_monster", GLBattle::ShowMonster, 879, 880, 3152, 3153},
    {"pb_filter_guild", GLBattle::ShowGuild, 881, 882, 3154, 3155},
    {"pb_filter_pvp", GLBattle::ShowPvp, 883, 884, 3156, 3157},
    {"pb_filter_party", GLBattle::ShowParty, 885, 886, 3158, 3159},
    {"pb_filter_summon", GLBattle::ShowSummon, 887, 888, 3160, 3161},
};

// The order matters: MakeButtonRow creates the buttons that SetFilter and SetFollow then change,
// and connectSlotsByName comes last because it connects just the named children that exist by
// then. Every filter starts on and follow starts off; saved settings are not read here.
dlg_battle_ogl::dlg_battle_ogl(QWidget *parent, int alpha)
    : CreatureListWindow(parent, alpha, "processBattleUpdate"), m_painter(new GLBattle(nullptr, alpha))
{
    setObjectName(QStringLiteral("dlg_battle_ogl"));
    m_escapeHandled = false;
    BuildForm(kTitleText, m_painter, MakeButtonRow());
    for (int i = 0; i < 6; ++i)
        SetFilter(i, true);
    SetFollow(false);
    QMetaObject::connectSlotsByName(this);
}

dlg_battle_ogl::~dlg_battle_ogl() = default;

QWidget *dlg_battle_ogl::MakeButtonRow()
{
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("widget_2"));
    row->setFixedHeight(20);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->setSpacing(4);
    for (int i = 0; i < 6; ++i) {
        m_filterButtons[size_t(i)] = MakeSwitch(row, QLatin1String(kFilters[i].name));
        layout->addWidget(m_filterButtons[size_t(i)]);
    }
    // The stretch takes the spare width and so pushes follow and order to the right end.
    layout->addStretch(1);
    pb_follow = MakeSwitch(row, QStringLiteral("pb_follow"));
    layout->addWidget(pb_follow);
    pb_order = MakeSwitch(row, QStringLiteral("pb_order"));
    // Order opens a window and has no state to hold, so the checkable flag set by MakeSwitch is
    // taken back.
    pb_order->setCheckable(false);
    pb_order->setIcon(Skin::Icon(889));
    pb_order->setToolTip(Text(3162));
    layout->addWidget(pb_order);
    return row;
}

// Changes the button and the painter's flag together so that they agree. It neither saves the
// setting nor asks for a repaint; FilterClicked does both. The index is not checked and must be 0
// to 5.
void dlg_battle_ogl::SetFilter(int index, bool on)
{
    const Filter &f = kFilters[index];
    ShowSwitch(m_filterButtons[size_t(index)], on, f.imageOff, f.imageOn, f.tipOff, f.tipOn);
    m_painter->SetShowFlag(f.flag, on);
}

void dlg_battle_ogl::SetFilterPlayer(bool on) { SetFilter(0, on); }
void dlg_battle_ogl::SetFilterMonster(bool on) { SetFilter(1, on); }
void dlg_battle_ogl::SetFilterGuild(bool on) { SetFilter(2, on); }
void dlg_battle_ogl::SetFilterPvp(bool on) { SetFilter(3, on); }
void dlg_battle_ogl::SetFilterParty(bool on) { SetFilter(4, on); }
void dlg_battle_ogl::SetFilterSummon(bool on) { SetFilter(5, on); }

// An index outside 0 to 5 reads as off.
bool dlg_battle_ogl::GetFilter(int index) const
{
    return index >= 0 && index < 6 && m_painter->GetShowFlag(kFilters[index].flag);
}

// Changes the button alone, whose checked state is what GetFollow returns. Clicks on rows go by
// settings.battleFollow instead, so code that calls this directly has to keep the setting in step.
void dlg_battle_ogl::SetFollow(bool follow) { ShowSwitch(pb_follow, follow, 898, 899, 3434, 3433); }

bool dlg_battle_ogl::GetFollow() const { return pb_follow->isChecked(); }

// The constructor passes this slot's name to the base as text, so a rename has to change both.
void dlg_battle_ogl::processBattleUpdate() { RunUpdate(); }

void dlg_battle_ogl::Rebuild()
{
    // Without a state or a host the painter keeps its previous list.
    GameState *state = GameState::Current();
    if (!state || !GameWindowHost::Current())
        return;
    // The rows on screen keep answering clicks until the paint that follows
    // shows the new list: a click that comes in between is not lost.
    m_painter->SetCreatures(state->BuildBattleList());
}

void dlg_battle_ogl::FilterClicked(int index, bool checked)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    // Qt has already toggled the button, so checked is the new state. The setting uses the same
    // index as kFilters, so reordering that table would attach saved filters to the wrong buttons.
    state->settings.battleFilter[index] = checked;
    SetFilter(index, checked);
    // The filters act on the list already built: a repaint, no rebuild.
    PostUpdate();
}

void dlg_battle_ogl::on_pb_filter_player_clicked(bool checked) { FilterClicked(0, checked); }
void dlg_battle_ogl::on_pb_filter_monster_clicked(bool checked) { FilterClicked(1, checked); }
void dlg_battle_ogl::on_pb_filter_guild_clicked(bool checked) { FilterClicked(2, checked); }
void dlg_battle_ogl::on_pb_filter_pvp_clicked(bool checked) { FilterClicked(3, checked); }
void dlg_battle_ogl::on_pb_filter_party_clicked(bool checked) { FilterClicked(4, checked); }
void dlg_battle_ogl::on_pb_filter_summon_clicked(bool checked) { FilterClicked(5, checked); }

void dlg_battle_ogl::on_pb_follow_clicked(bool checked)
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    // Takes effect with the next left click on a row. The rows look the same either way, so no
    // update is posted.
    state->settings.battleFollow = checked;
    SetFollow(checked);
}

void dlg_battle_ogl::on_pb_order_clicked()
{
    if (GameWindowHost *host = GameWindowHost::Current())
        host->ShowWindow(WindowId::BattleOrder, true, true);
}
