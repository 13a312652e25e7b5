#include "ui/dialogs/houses/dlg_house_enter.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_house_enter::dlg_house_enter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_house_enter"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_house_enter::~dlg_house_enter() = default;
