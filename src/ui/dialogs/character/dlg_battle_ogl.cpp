#include "ui/dialogs/character/dlg_battle_ogl.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_battle_ogl::dlg_battle_ogl(QWidget *parent, int alpha) : QDialog(parent), m_alpha(alpha)
{
    setObjectName(QStringLiteral("dlg_battle_ogl"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_battle_ogl::~dlg_battle_ogl() = default;

void dlg_battle_ogl::RequestUpdate(bool rebuild)
{
    m_rebuild = m_rebuild || rebuild;
    update();
}
