#include "ui/dialogs/trade/dlg_npc_talk.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_npc_talk::dlg_npc_talk(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_npc_talk"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_npc_talk::~dlg_npc_talk() = default;

void dlg_npc_talk::SetConversation(uint32_t creatureId, const QString &question, const QStringList &answers)
{
    m_creatureId = creatureId;
    m_question = question;
    m_answers = answers;
}
