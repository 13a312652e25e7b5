#include "ui/dialogs/social/dlg_party.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_party::dlg_party(QWidget *parent, int alpha) : QDialog(parent), m_alpha(alpha)
{
    setObjectName(QStringLiteral("dlg_party"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_party::~dlg_party() = default;

void dlg_party::RequestUpdate(bool rebuild)
{
    m_rebuild = m_rebuild || rebuild;
    update();
}
