#include "ui/dialogs/houses/dlg_house_door_manage.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_house_door_manage::dlg_house_door_manage(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_house_door_manage"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_house_door_manage::~dlg_house_door_manage() = default;

void dlg_house_door_manage::SetNames(const QMap<QString, bool> &names) { m_names = names; }
