#include "ui/dialogs/bestiary/dlg_tracker.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_tracker::dlg_tracker(QWidget *parent, int alpha) : QDialog(parent), m_alpha(alpha)
{
    setObjectName(QStringLiteral("dlg_tracker"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_tracker::~dlg_tracker() = default;

void dlg_tracker::RequestUpdate() { update(); }
