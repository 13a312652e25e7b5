/*
 * Paints a guild row from its own copy of the guild. Name, leader and required level keep fixed
 * distances from the left edge, while members and level follow the right edge. The guild and the
 * selected flag are plain public fields, so code that changes them must also call update() to have
 * the row painted again.
 */
#include "ui/dialogs/social/GuildSearchWidget.h"

#include "base/GameTexts.h"
#include "ui/widgets/Skin.h"

#include <QPainter>

namespace {

constexpr int kLevelText = 213;

} // namespace

GuildSearchWidget::GuildSearchWidget(const GuildInfo &g, QWidget *parent) : QWidget(parent), guild(g) {}

GuildSearchWidget::~GuildSearchWidget() = default;

void GuildSearchWidget::paintEvent(QPaintEvent *)
{
    if (guild.id == 0)
        return;
    QPainter p(this);
    const int w = width();
    // These are the row colours of GuildLook::RowTableStyle; change both together to keep the
    // lists alike.
    p.fillRect(rect(), selected ? QColor(50, 20, 20) : QColor(0, 0, 0, 85));
    p.setFont(Skin::AppFont(75, 8));
    p.setPen(QColor(205, 120, 7));
    p.drawText(QPoint(35, 12), guild.name);
    p.setFont(Skin::AppFont(50, 8));
    p.setPen(Qt::white);
    const QString level = GameTexts::Text(kLevelText);
    p.drawText(QPoint(w - 110, 12), QStringLiteral("%1 :").arg(QStringLiteral("Members")));
    // arg fills the lowest-numbered place first, so %2 takes the member count and %3 the maximum,
    // although there is no %1.
    p.drawText(QPoint(w - 40, 12), QStringLiteral("%2/%3").arg(guild.memberCount).arg(guild.maxMembers));
    p.drawText(QPoint(35, 30), QStringLiteral("%1 : %2").arg(QStringLiteral("Leader"), guild.leader));
    p.drawText(QPoint(w - 65, 30), QStringLiteral("%1 : %2").arg(level).arg(guild.level));
    p.drawText(QPoint(190, 30), QStringLiteral("%1 : %2").arg(QStringLiteral("Requered Level")).arg(guild.minLevel));
}
