#include "ui/dialogs/houses/dlg_house_enter.h"

#include "ui/widgets/PlainWindowLook.h"

#include <algorithm>

dlg_house_enter::dlg_house_enter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlg_house_enter"));
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    ApplyPlainWindowLook(this);
}

dlg_house_enter::~dlg_house_enter() = default;

void dlg_house_enter::SetOwnHouse(std::uint32_t houseId, const QString &caption, const QString &secondCaption,
                                  std::uint32_t buttonChoice)
{
    m_ownHouse = houseId;
    m_caption = caption;
    m_secondCaption = secondCaption;
    m_buttonChoice = buttonChoice;
}

void dlg_house_enter::SetHouses(const QList<HouseEnterInfo> &entries)
{
    m_entries = entries;
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const HouseEnterInfo &a, const HouseEnterInfo &b) { return a.points > b.points; });
}
