/*
 * Paints one category row by hand, the picture at (4, 5) and the caption from x 36, using values
 * fixed at construction; there are no setters, so a row with other contents needs a new widget.
 */
#include "ui/dialogs/houses/HouseCategoryUpgradeWidget.h"

#include "ui/widgets/OutlinedText.h"
#include "ui/widgets/Skin.h"

#include <QPainter>

HouseCategoryUpgradeWidget::HouseCategoryUpgradeWidget(std::uint8_t listsNeededItems, std::uint32_t imageId,
                                                       const QString &text, QWidget *parent)
    : QWidget(parent), m_listsNeededItems(listsNeededItems), m_imageId(imageId), m_text(text)
{
    setObjectName(QStringLiteral("HouseCategoryUpgradeWidget"));
}

HouseCategoryUpgradeWidget::~HouseCategoryUpgradeWidget() = default;

void HouseCategoryUpgradeWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    Skin::DrawAt(p, QPoint(4, 5), int(m_imageId));
    DrawOutlinedText(p, QRect(36, 12, 150, 22), Qt::AlignLeft, 8, QColor(255, 255, 255), m_text);
}
