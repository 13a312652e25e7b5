#pragma once
// One row of the guild invitations window. In the player's list: the
// guild's shield, name, members, leader and level; in the guild's list: the
// character's name. It paints no background: the table's row style shows.

#include "core/GuildInviteInfo.h"

#include <QWidget>

class GuildInviteWidget : public QWidget
{
    Q_OBJECT

public:
    GuildInviteWidget(const GuildInviteInfo &entry, bool playersList, QWidget *parent = nullptr);
    ~GuildInviteWidget() override;

    uint32_t id = 0;
    QString guildName;
    QString leaderName;
    QString playerName;
    uint16_t level = 0;
    uint16_t memberCount = 0;
    uint16_t maxMembers = 0;
    uint16_t shield = 0;
    int32_t kind = 0;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_playersList;
};
