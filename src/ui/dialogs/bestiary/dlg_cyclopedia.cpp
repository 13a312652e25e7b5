#include "ui/dialogs/bestiary/dlg_cyclopedia.h"

dlg_cyclopedia::dlg_cyclopedia(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_cyclopedia"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
}

dlg_cyclopedia::~dlg_cyclopedia() = default;
