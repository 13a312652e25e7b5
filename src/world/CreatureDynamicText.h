#pragma once
// A floating text rising from a creature: a damage number, or the word for
// a miss (kind 2), a dodge (3) or a block (4). Consecutive texts of one
// creature spread out centre, right, left, half right, half left. The text
// lives 1.5 s: it rises 48 pixels and fades during its second half.

#include <cstdint>
#include <memory>

class Creature;
class GameText;

class CreatureDynamicText
{
public:
    static constexpr int kLifeMs = 1500;
    static constexpr int kRisePixels = 48;

    CreatureDynamicText(const std::shared_ptr<Creature> &creature, int32_t value, uint8_t colour,
                        uint8_t kind);
    ~CreatureDynamicText();
    CreatureDynamicText(const CreatureDynamicText &) = delete;
    CreatureDynamicText &operator=(const CreatureDynamicText &) = delete;

    int32_t GetOffsetX() const { return m_offsetX; }
    int32_t GetOffsetY() const { return m_offsetY; }
    int32_t GetValue() const { return m_value; }
    uint8_t GetColour() const { return m_colour; }
    uint8_t GetKind() const { return m_kind; }
    const std::shared_ptr<Creature> &GetCreature() const { return m_creature; }
    std::shared_ptr<GameText> &TextImage() { return m_textImage; }
    uint64_t GetStartTime() const { return m_startMs; }

    // Milliseconds since creation; 0 when the clock went back.
    uint64_t GetAge(uint64_t nowMs) const { return nowMs > m_startMs ? nowMs - m_startMs : 0; }
    // A start ahead of now was made before the clock was set back.
    bool IsExpired(uint64_t nowMs) const { return nowMs < m_startMs || GetAge(nowMs) > uint64_t(kLifeMs); }
    // Share of its life already spent (0..1).
    double GetProgress(uint64_t nowMs) const;
    double GetRise(uint64_t nowMs) const { return GetProgress(nowMs) * kRisePixels; }
    double GetOpacity(uint64_t nowMs) const;

private:
    int32_t m_offsetX = 0;
    int32_t m_offsetY = 0;
    int32_t m_value;
    uint8_t m_colour;
    uint8_t m_kind;
    std::shared_ptr<Creature> m_creature;
    std::shared_ptr<GameText> m_textImage;
    uint64_t m_startMs;
};
