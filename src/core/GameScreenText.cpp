#include "core/GameScreenText.h"

#include "base/Clock.h"
#include "world/GameText.h"

GameScreenText::GameScreenText() : endMs(Clock::NowMs()) {}

GameScreenText::~GameScreenText()
{
    if (textImage)
        textImage->Release();
}

void GameScreenText::Show(uint32_t id)
{
    textId = id;
    endMs = Clock::NowMs() + kShowMs;
}

bool GameScreenText::IsVisible() const
{
    // An end further ahead than the showing was made before the clock was set back.
    const int64_t now = Clock::NowMs();
    return textId != 0 && now <= endMs && endMs - now <= kShowMs;
}
