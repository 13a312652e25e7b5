#include "ui/dialogs/social/dlg_party.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "ui/dialogs/GameWindowHost.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "world/Creature.h"
#include "world/PartyMember.h"

#include <QMouseEvent>
#include <algorithm>

namespace {

constexpr uint32_t kTitleText = 7769;
constexpr int kIconX = 165;
constexpr int kIconStep = 14;

} // namespace

// ---------------------------------------------------------------- GLParty

GLParty::GLParty(QWidget *parent, int alpha) : CreatureListPainter(parent, alpha)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAutoFillBackground(false);
}

GLParty::~GLParty() = default;

void GLParty::RebuildMembers()
{
    const GameState *state = GameState::Current();
    if (!state || !GameWindowHost::Current())
        return;
    // The rows on screen keep answering clicks until the paint that follows
    // shows the new list: a click that comes in between is not lost.
    m_members.clear();
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    const uint32_t own = player ? player->GetId() : 0;
    for (const std::shared_ptr<PartyMember> &member : state->party) {
        if (member && member->IsInParty() && member->id != own)
            m_members.push_back(member);
    }
    std::sort(m_members.begin(), m_members.end(),
              [](const std::shared_ptr<PartyMember> &a, const std::shared_ptr<PartyMember> &b) { return a->id < b->id; });
}

bool GLParty::PrepareWalk()
{
    const GameState *state = GameState::Current();
    if (!state || !GameWindowHost::Current())
        return false;
    m_attackTarget = state->GetAttackTarget();
    return true;
}

void GLParty::FillRow(std::size_t index, Row &row)
{
    PartyMember &member = *m_members[index];
    row.id = member.id;
    row.hovered = row.id == m_hovered;
    row.target = row.id == m_attackTarget;
    row.picture = member.GetOutfitPixmap();
    row.text = member.name;
    int offset = 0;
    if (member.further2 != 0) {
        row.AddIcon(557 + member.further2, kIconX);
        offset = kIconStep;
    }
    if (member.GetShield() != 0)
        row.AddIcon(513 + member.GetShield(), kIconX - offset);
    row.healthPercent = member.GetHealthPercent();
}

void GLParty::paintEvent(QPaintEvent *event)
{
    CreatureListPainter::paintEvent(event);
    // Rows scrolled or members come and gone move under a pointer at rest:
    // the mark goes to the member now painted under it, as a click would.
    if (!m_pointerInside)
        return;
    const uint32_t id = IdAt(m_pointerY);
    if (id == m_hovered)
        return;
    m_hovered = id;
    update();
}

void GLParty::hideEvent(QHideEvent *event)
{
    CreatureListPainter::hideEvent(event);
    m_pointerInside = false;
}

void GLParty::mouseMoveEvent(QMouseEvent *event)
{
    m_pointerInside = true;
    m_pointerY = event->pos().y();
    const uint32_t id = IdAt(m_pointerY);
    if (id == m_hovered)
        return;
    m_hovered = id;
    update();
}

void GLParty::leaveEvent(QEvent *event)
{
    CreatureListPainter::leaveEvent(event);
    m_pointerInside = false;
    if (m_hovered == 0)
        return;
    m_hovered = 0;
    update();
}

void GLParty::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::RightButton)
        return;
    const GameState *state = GameState::Current();
    GameWindowHost *host = GameWindowHost::Current();
    if (!state || !host)
        return;
    const std::shared_ptr<PartyMember> member = state->FindPartyMember(IdAt(event->pos().y()));
    dlg_menu_context *menu = host->contextMenu;
    // A member painted there whom the new list no longer holds is left alone.
    if (!member || !menu || std::find(m_members.begin(), m_members.end(), member) == m_members.end())
        return;
    menu->BuildPartyMemberMenu(member, true);
    menu->owner.clear();
    menu->mode = 0;
    menu->targetPosition = member->position;
    menu->ShowAt(event->globalPos().x(), event->globalPos().y());
}

// ---------------------------------------------------------------- dlg_party

dlg_party::dlg_party(QWidget *parent, int alpha)
    : CreatureListWindow(parent, alpha, "processPartyUpdate"), m_painter(new GLParty(nullptr, alpha))
{
    setObjectName(QStringLiteral("dlg_party"));
    BuildForm(kTitleText, m_painter);
    QMetaObject::connectSlotsByName(this);
}

dlg_party::~dlg_party() = default;

void dlg_party::processPartyUpdate() { RunUpdate(); }

void dlg_party::Rebuild()
{
    m_painter->RebuildMembers();
    // The menu opened on a member who is no longer listed would hand the
    // leadership to, remove or mark someone out of the party.
    GameWindowHost *host = GameWindowHost::Current();
    dlg_menu_context *menu = host ? host->contextMenu : nullptr;
    const std::shared_ptr<PartyMember> shown = menu && menu->isVisible() ? menu->GetPartyMember() : nullptr;
    if (!shown)
        return;
    for (const std::shared_ptr<PartyMember> &member : m_painter->GetMembers())
        if (member->id == shown->id)
            return;
    menu->Close();
}
