#include "ui/dialogs/login/dlg_bug_repot.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_bug_repot::dlg_bug_repot(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_bug_repot"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_bug_repot::~dlg_bug_repot() = default;
