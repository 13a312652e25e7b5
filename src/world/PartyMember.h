#pragma once
// One member of the local player's party as the party window, the minimap
// and the big map show it: the values copied from its creature or sent by
// the party messages, and its standing picture facing south, composed on
// first request and kept until its look or colours change. Main thread only.

#include "base/Position.h"

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class OutfitImage;
class QPixmap;

class PartyMember
{
public:
    PartyMember();
    ~PartyMember();
    PartyMember(const PartyMember &) = delete;
    PartyMember &operator=(const PartyMember &) = delete;

    // Each drops the picture when the value changes.
    void SetOutfitType(uint32_t type);
    void SetOutfitColors(const std::array<uint8_t, 6> &colours);
    // Leaving the party (a shield outside 3..8) ends shared experience.
    void SetShield(uint8_t shield);
    // 1..4 active; anything above 4 is stored as 0.
    void SetSharedExpState(uint8_t state);

    uint32_t GetOutfitType() const { return m_outfitType; }
    const std::array<uint8_t, 6> &GetOutfitColors() const { return m_colours; }
    uint8_t GetShield() const { return m_shield; }
    uint8_t GetSharedExpState() const { return m_sharedExp; }
    bool IsInParty() const { return m_shield >= 3 && m_shield <= 8; }
    bool HasSharedExpState() const { return m_sharedExp >= 1 && m_sharedExp <= 4; }
    bool IsSharedExpActive() const { return IsInParty() && HasSharedExpState(); }

    // From health and maximum when the maximum is known (at most 100),
    // else the percent the server sent.
    uint8_t GetHealthPercent() const;
    uint8_t GetManaPercent() const;

    // One coloured cell per frame and grid cell of a colourable look.
    void BuildOutfitCells();
    const std::vector<std::shared_ptr<OutfitImage>> &GetOutfitCells() const { return m_cells; }
    // The look standing and facing south; null when nothing could be drawn.
    const QPixmap *GetOutfitPixmap();

    uint32_t id = 0;
    QString name;
    uint8_t vocation = 0;
    uint8_t further1 = 1;  // the creature's first player byte
    uint8_t further2 = 0;  // the creature's skull
    uint32_t health = 0;
    uint32_t maxHealth = 0;
    uint8_t healthPercent = 0;
    uint32_t mana = 0;
    uint32_t maxMana = 0;
    uint8_t manaPercent = 0;
    uint32_t level = 0;
    uint32_t furtherValue = 0;
    Position position;  // unset until known
    bool fullRecord = false;

private:
    void DropPicture();

    uint32_t m_outfitType = 0;
    std::array<uint8_t, 6> m_colours{};
    uint8_t m_shield = 0;
    uint8_t m_sharedExp = 0;
    std::vector<std::shared_ptr<OutfitImage>> m_cells;
    std::unique_ptr<QPixmap> m_picture;
};
