#include "ui/widgets/dlg_menu_context.h"

#include "core/PartyMember.h"
#include "ui/widgets/PlainWindowLook.h"
#include "world/Creature.h"

dlg_menu_context::dlg_menu_context(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dlg_menu_context"));
    // A popup, so that a press anywhere else closes it while it has no entries.
    setWindowFlags(Qt::Popup | Qt::FramelessWindowHint);
    ApplyPlainWindowLook(this);
    resize(206, 195);
}

dlg_menu_context::~dlg_menu_context() = default;

// Without entries yet, clearing has nothing to remove.
void dlg_menu_context::BuildCreatureMenu(const std::shared_ptr<Creature> &creature, bool /*clear*/)
{
    m_partyMember.reset();
    owner.clear();
    m_creature = creature;
}

void dlg_menu_context::BuildPartyMemberMenu(const std::shared_ptr<PartyMember> &member, bool /*clear*/)
{
    m_creature.reset();
    owner.clear();
    m_partyMember = member;
}

void dlg_menu_context::SetOptions(const QList<CONTEXT_MENU_OPTION> &options)
{
    m_creature.reset();
    m_partyMember.reset();
    owner.clear();
    m_options = options;
}

void dlg_menu_context::ShowAt(int x, int y)
{
    move(x, y);
    show();
    raise();
}
