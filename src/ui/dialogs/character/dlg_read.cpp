#include "ui/dialogs/character/dlg_read.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_read::dlg_read(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_read"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_read::~dlg_read() = default;
