#pragma once
// The message shown on the game screen (server text messages, minimap mark
// notices). It stays max(5000, 150 ms per character) from its making.

#include <QString>
#include <cstdint>

class GameMessage
{
public:
    GameMessage(uint8_t type, const QString &text, uint8_t value = 0);

    static int32_t DisplayTimeFor(const QString &text);

    uint8_t type = 0;
    QString text;
    uint8_t value = 0;
    int32_t displayMs = 5000;

    // Milliseconds since the message was made (steady clock).
    qint64 ElapsedMs() const;
    bool IsExpired() const { return ElapsedMs() > displayMs; }

private:
    qint64 m_startUs = 0;
};
