#pragma once
// The pictures of a monster's look the bestiary windows draw: the whole look
// standing and facing south, made once per look type from a preview
// creature, and the cyclopedia's 128 x 128 portrait. User-interface thread
// only.

#include <QImage>
#include <QPixmap>
#include <cstdint>

namespace MobPicture {

// Null when the look type gives no picture.
QPixmap Standing(std::uint32_t lookType);
// Transparent 128 x 128: a look that fits, or shows no pixel, unscaled in
// the bottom-right corner, a larger one scaled to the whole square; the
// badge image 954 at (115, 2) when badge is set.
QImage Portrait(std::uint32_t lookType, bool badge);

} // namespace MobPicture
