#include "ui/dialogs/bestiary/dlg_cyclopedia.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_cyclopedia::dlg_cyclopedia(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_cyclopedia"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_cyclopedia::~dlg_cyclopedia() = default;
