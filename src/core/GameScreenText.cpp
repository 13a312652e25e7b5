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
    endMs = Clock::NowMs() + 3000;
}

bool GameScreenText::IsVisible() const { return textId != 0 && Clock::NowMs() <= endMs; }
