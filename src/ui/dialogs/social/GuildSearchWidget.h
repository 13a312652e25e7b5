#pragma once
// One row of the guild search window: the guild's name, members, leader,
// level and required level on the row's background, dark red while it is
// the chosen row. A row of guild id 0 paints nothing.

#include "core/GuildInfo.h"

#include <QWidget>

class GuildSearchWidget : public QWidget
{
    Q_OBJECT

public:
    explicit GuildSearchWidget(const GuildInfo &guild, QWidget *parent = nullptr);
    ~GuildSearchWidget() override;

    GuildInfo guild;
    uint8_t selected = 0;

protected:
    void paintEvent(QPaintEvent *event) override;
};
