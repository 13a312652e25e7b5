#pragma once
// A page of the chat window's tab row: which channel the tab stands for,
// by its type and its full name (the partner's for a private channel). The
// page itself is empty; the window's one text view shows the channel.

#include <QString>
#include <QWidget>
#include <cstdint>

class GameTab : public QWidget
{
    Q_OBJECT

public:
    GameTab(uint8_t channelType, const QString &channelName) : type(channelType), name(channelName) {}

    const uint8_t type;
    const QString name;
};
