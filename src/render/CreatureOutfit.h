#pragma once
// The pictures of a creature's look: one cell of its current frame (what
// the renderer draws), the standing picture facing south kept by the
// creature, and the animated preview for the character buttons. Players'
// looks with a colour mask are coloured once per frame cell and the cells
// kept in the creature until its look or colours change. Main thread only.

#include <QPixmap>
#include <cstdint>
#include <memory>

class Creature;

namespace CreatureOutfit {

// Fills the creature's coloured cells (players with a masked look only).
void BuildOutfitImages(Creature &creature);
void ClearOutfitImages(Creature &creature);
// The picture of one cell of the current state, direction and frame; owned
// by the creature or the sprite store; null when there is none.
const QPixmap *GetOutfitCell(Creature &creature, uint8_t row, uint8_t column);
// The whole look standing and facing south, kept by the creature.
const QPixmap *GetStandingImage(Creature &creature);
// The whole look facing south in the current state and frame; null when
// nothing was drawn.
std::unique_ptr<QPixmap> RenderAnimatedImage(Creature &creature);

// The direction a look is drawn with: diagonals face west or east.
uint8_t LookDirection(uint8_t direction);

} // namespace CreatureOutfit
