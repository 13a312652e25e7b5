#include "ui/dialogs/character/dlg_player_info.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_player_info::dlg_player_info(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_player_info"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_player_info::~dlg_player_info() = default;

void dlg_player_info::UpdateInfo() { update(); }
