#include "ui/dialogs/houses/dlg_house_manage.h"

namespace {
dlg_house_manage *g_current = nullptr;
}

dlg_house_manage::dlg_house_manage(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("dlg_house_manage"));
    setAttribute(Qt::WA_TranslucentBackground);
    g_current = this;
}

dlg_house_manage::~dlg_house_manage()
{
    if (g_current == this)
        g_current = nullptr;
}

dlg_house_manage *dlg_house_manage::Current() { return g_current; }

void dlg_house_manage::DrawPreview(uint32_t houseId)
{
    m_houseId = houseId;
    ++m_previewRevision;
    update();
}
