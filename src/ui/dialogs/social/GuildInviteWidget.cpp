/*
 * Paints one invitation row from values copied at construction, so the row does not need the entry
 * afterwards. The list flag, fixed at the same time, picks between a single line with the player's
 * name and the two-line guild layout.
 */
#include "ui/dialogs/social/GuildInviteWidget.h"

#include "base/GameTexts.h"
#include "ui/dialogs/social/GuildLook.h"
#include "ui/widgets/Skin.h"

#include <QPainter>

namespace {

enum TextId : uint32_t { LevelText = 213, PlayerText = 2555, LeaderText = 3804, MembersText = 3806 };

using GameTexts::Text;

} // namespace

GuildInviteWidget::GuildInviteWidget(const GuildInviteInfo &e, bool playersList, QWidget *parent)
    : QWidget(parent), id(e.id), guildName(e.guildName), leaderName(e.leaderName), playerName(e.playerName),
      level(e.level), memberCount(e.memberCount), maxMembers(e.maxMembers), shield(e.shield), kind(e.kind),
      m_playersList(playersList)
{
}

GuildInviteWidget::~GuildInviteWidget() = default;

void GuildInviteWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor plain(179, 167, 124);
    if (!m_playersList) {
        p.setFont(Skin::AppFont(50, 8));
        p.setPen(plain);
        // The two-argument arg fills both places in one pass, so a name that contains "%1" is not
        // taken for a place to fill.
        p.drawText(QPoint(35, 13), QStringLiteral("%1 : %2").arg(Text(PlayerText), playerName));
        return;
    }
    // Image 0 means no shield. The texts still start at x 35, so rows with and without one line
    // up.
    if (const int image = GuildLook::ShieldImage(shield))
        Skin::DrawAt(p, QPoint(0, 0), image);
    p.setFont(Skin::AppFont(75, 8));
    p.setPen(QColor(205, 120, 7));
    p.drawText(QPoint(35, 12), guildName);
    p.setFont(Skin::AppFont(50, 8));
    p.setPen(plain);
    // The y of a point is the text's baseline, not its top. For 12 members of 50 the text ends in
    // ":12/50".
    p.drawText(QPoint(180, 12), QStringLiteral("%1 :%2/%3").arg(Text(MembersText)).arg(memberCount).arg(maxMembers));
    p.drawText(QPoint(35, 30), QStringLiteral("%1 : %2").arg(Text(LeaderText), leaderName));
    p.drawText(QPoint(180, 30), QStringLiteral("%1 : %2").arg(Text(LevelText)).arg(level));
}
