#include "ui/dialogs/character/dlg_tutorial.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_tutorial::dlg_tutorial(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_tutorial"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_tutorial::~dlg_tutorial() = default;
