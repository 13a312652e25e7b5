#include "ui/dialogs/houses/dlg_house_manage.h"

dlg_house_manage::dlg_house_manage(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("dlg_house_manage"));
    setAttribute(Qt::WA_TranslucentBackground);
}

dlg_house_manage::~dlg_house_manage() = default;

void dlg_house_manage::SetHouse(const HouseManageInfo &house, const QMap<QString, std::uint8_t> &names)
{
    m_house = house;
    m_house.names = names;
    m_houseId = house.id;
}

void dlg_house_manage::DrawPreview(uint32_t houseId)
{
    m_houseId = houseId;
    ++m_previewRevision;
    update();
}
