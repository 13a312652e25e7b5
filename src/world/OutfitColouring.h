#pragma once
// Colours a player's look: each pixel of a base sprite whose mask pixel
// names one of six colour zones is overlay-blended with that zone's colour
// (light parts lighten toward it, dark parts darken). Pure image work, so it
// is safe on any thread; the mask may be of another size than the base.

#include <QImage>
#include <QRgb>
#include <array>

namespace OutfitColouring {

// The zone of a mask pixel: 0..5, or -1 for a pixel outside the table.
int ZoneOf(QRgb maskPixel);
// One byte of the overlay blend: backdrop e, colour byte c.
int BlendByte(int e, int c);
// The coloured base; translucent makes the result 40 % opaque.
QImage Colourise(const QImage &base, const QImage &mask, const std::array<QRgb, 6> &colours,
                 bool translucent);

} // namespace OutfitColouring
