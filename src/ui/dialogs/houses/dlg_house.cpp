#include "ui/dialogs/houses/dlg_house.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

dlg_house::dlg_house(QWidget *parent) : QDialog(parent, Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("dlg_house"));
    setAttribute(Qt::WA_TranslucentBackground);
    lbl_message = new QLabel(this);
    lbl_message->setObjectName(QStringLiteral("lbl_message"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lbl_message);
    m_messageTimer = new QTimer(this);
    m_messageTimer->setSingleShot(true);
    connect(m_messageTimer, &QTimer::timeout, lbl_message, &QLabel::clear);
}

dlg_house::~dlg_house() = default;

void dlg_house::SetHouses(const HouseMap &houses, std::uint8_t flag, std::uint32_t houseId)
{
    m_houses = houses;
    m_flag = flag;
    m_houseId = houseId;
}

void dlg_house::ShowMessage(const QString &text)
{
    lbl_message->setText(text);
    m_messageTimer->start(kMessageMs);
}

QString dlg_house::GetMessage() const { return lbl_message->text(); }

void dlg_house::RefreshPreview()
{
    ++m_previewRevision;
    update();
}
