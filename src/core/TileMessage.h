#pragma once
// A chat text shown over a map tile. The game view keeps the text image it
// draws the text with; the chat model makes these and GameState holds them.

#include "base/Clock.h"
#include "base/Position.h"
#include "world/GameText.h"

#include <QString>
#include <cstdint>
#include <memory>


class TileMessage
{
public:
    TileMessage(const QString &text_, const Position &position_)
        : position(position_), text(text_), m_startUs(Clock::SteadyUs()) {}
    ~TileMessage()
    {
        if (textImage)
            textImage->Release();
    }
    TileMessage(const TileMessage &) = delete;
    TileMessage &operator=(const TileMessage &) = delete;

    QString sender;
    Position position;
    uint8_t flag = 0;  // 1 for a private line
    QString text;
    std::shared_ptr<GameText> textImage;  // none until first drawn

    // How long a line stays over the map.
    static constexpr int kShownMs = 3000;
    qint64 ElapsedMs() const { return (Clock::SteadyUs() - m_startUs) / 1000; }
    bool IsExpired() const { return ElapsedMs() >= kShownMs; }

private:
    qint64 m_startUs;
};
