#include "ui/dialogs/bestiary/dlg_trackerDrop.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_trackerDrop::dlg_trackerDrop(QWidget *parent, int alpha) : QDialog(parent), m_alpha(alpha)
{
    setObjectName(QStringLiteral("dlg_trackerDrop"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_trackerDrop::~dlg_trackerDrop() = default;

void dlg_trackerDrop::RequestRebuild() { update(); }

void dlg_trackerDrop::Tick(int64_t) {}
