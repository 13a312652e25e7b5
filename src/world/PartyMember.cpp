/*
 * Holds one party member's values and composes its outfit picture on demand. The setters compare
 * before storing, so an unchanged look keeps its cells and picture, while a changed one drops
 * both. GetOutfitPixmap then rebuilds them on the next request, from coloured cells when the type
 * has a second layer and straight from sprites otherwise.
 */
#include "world/PartyMember.h"

#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "world/OutfitImage.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

namespace {

uint8_t Percent(uint32_t value, uint32_t maximum, uint8_t sent)
{
    if (maximum == 0)
        return sent;
    // The product is taken in 64 bits because value * 100 overflows 32 bits from 42,949,673 up.
    // The division rounds down: 1 of 300 gives 0, and 300 of 200 gives 150, capped to 100.
    return uint8_t(std::min<uint64_t>(uint64_t(value) * 100 / maximum, 100));
}

} // namespace

PartyMember::PartyMember() = default;
// Defined here because the header only forward-declares QPixmap, and the unique_ptr needs the
// complete type to delete it.
PartyMember::~PartyMember() = default;

// Pointers handed out earlier by GetOutfitPixmap dangle after this.
void PartyMember::DropPicture()
{
    m_cells.clear();
    m_picture.reset();
}

void PartyMember::SetOutfitType(uint32_t type)
{
    if (type == m_outfitType)
        return;
    m_outfitType = type;
    DropPicture();
}

void PartyMember::SetOutfitColors(const std::array<uint8_t, 6> &colours)
{
    if (colours == m_colours)
        return;
    m_colours = colours;
    DropPicture();
}

void PartyMember::SetShield(uint8_t shield)
{
    // Stored first, since IsInParty reads m_shield.
    m_shield = shield;
    if (!IsInParty())
        m_sharedExp = 0;
}

void PartyMember::SetSharedExpState(uint8_t state) { m_sharedExp = state > 4 ? 0 : state; }

uint8_t PartyMember::GetHealthPercent() const { return Percent(health, maxHealth, healthPercent); }

uint8_t PartyMember::GetManaPercent() const { return Percent(mana, maxMana, manaPercent); }

void PartyMember::BuildOutfitCells()
{
    m_cells = OutfitImage::MakeCells(m_outfitType, m_colours, 0);
}

// The member owns the returned picture. A null result is not remembered, so each later call tries
// again.
const QPixmap *PartyMember::GetOutfitPixmap()
{
    if (m_picture)
        return m_picture.get();
    const ItemType *type = m_outfitType ? ItemTypeDatabase::Instance().FindType(m_outfitType) : nullptr;
    if (!type || type->columns == 0 || type->rows == 0)
        return nullptr;
    if (type->secondLayer && m_cells.empty())
        BuildOutfitCells();
    QImage image(type->columns * 64, type->rows * 64, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull())
        return nullptr;
    image.fill(Qt::transparent);
    bool drawn = false;
    {
        // The inner scope ends the painter before the image is converted.
        QPainter painter(&image);
        const auto plainFrame = type->secondLayer ? nullptr : type->FindFrame('S', 3, 0);
        for (uint8_t b = 1; b <= type->columns; ++b) {
            for (uint8_t r = 1; r <= type->rows; ++r) {
                const QPixmap *cell = nullptr;
                if (type->secondLayer) {
                    for (const auto &c : m_cells) {
                        if (c->state == 'S' && c->direction == 3 && c->frameNumber == 1 && c->row == r
                            && c->column == b) {
                            cell = c->GetPixmap();
                            break;
                        }
                    }
                } else if (plainFrame) {
                    if (const auto sprite = plainFrame->FindImage(r, b, 0))
                        cell = SpriteStore::Instance().GetPixmap(sprite->spriteId);
                }
                if (!cell || cell->isNull())
                    continue;
                // Rows and columns count from 1: column 2, row 1 lands at (64, 0).
                painter.drawPixmap((b - 1) * 64, (r - 1) * 64, *cell);
                drawn = true;
            }
        }
    }
    if (!drawn)
        return nullptr;
    m_picture = std::make_unique<QPixmap>(QPixmap::fromImage(image));
    return m_picture.get();
}
