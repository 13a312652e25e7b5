#pragma once
// A text of the text table shown for three seconds on the game screen.
// One of these lives in GameState; the game view keeps its text image.

#include <cstdint>
#include <memory>

class GameText;

class GameScreenText
{
public:
    static constexpr int64_t kShowMs = 3000;

    GameScreenText();
    ~GameScreenText();
    GameScreenText(const GameScreenText &) = delete;
    GameScreenText &operator=(const GameScreenText &) = delete;

    // Shows the text of id from now on for 3000 ms.
    void Show(uint32_t id);
    bool IsVisible() const;

    uint32_t textId = 0;
    int64_t endMs = 0;  // system milliseconds since 1970
    std::shared_ptr<GameText> textImage;
};
