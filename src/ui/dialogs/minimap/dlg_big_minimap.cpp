#include "ui/dialogs/minimap/dlg_big_minimap.h"

#include "ui/widgets/PlainWindowLook.h"

dlg_big_minimap::dlg_big_minimap(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_big_minimap"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_big_minimap::~dlg_big_minimap() = default;

void dlg_big_minimap::SetOptions(bool surface, bool showMarks, bool partyMembers, bool centralized)
{
    m_surface = surface;
    m_showMarks = showMarks;
    m_partyMembers = partyMembers;
    m_centralized = centralized;
}

void dlg_big_minimap::GoToPlayer() {}

void dlg_big_minimap::CenterOnPlayer() {}
