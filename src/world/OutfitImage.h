#pragma once
// One coloured cell of a player's look: which frame and cell of the look
// type it is, the six palette colours and the translucency it was coloured
// with, and the coloured picture, made on first request and kept until the
// record dies. Creatures keep one record per frame and cell of their look
// and drop them all when the look or its colours change.

#include <QPixmap>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>
#include <memory>

class OutfitImage
{
public:
    OutfitImage() = default;
    OutfitImage(const OutfitImage &) = delete;
    OutfitImage &operator=(const OutfitImage &) = delete;

    // Clears the translucency and forgets the picture.
    void InitCache();
    // The coloured picture; null when it cannot be made (tried again then).
    const QPixmap *GetPixmap();
    // The base coloured by the mask with this cell's colours; null when either is null.
    std::unique_ptr<QPixmap> Colourise(const QPixmap *base, const QPixmap *mask) const;

    // Pictures coloured since start, for tests and benchmarks.
    static quint64 ColouringCount();

    // One cell for every frame, row and column of a look with a colour
    // layer (at most 256 frames); none for a look without one.
    static std::vector<std::shared_ptr<OutfitImage>> MakeCells(uint32_t outfitId,
                                                               const std::array<uint8_t, 6> &colours,
                                                               uint8_t translucent);

    uint32_t outfitId = 0;
    uint8_t frameIndex = 0;
    uint8_t frameNumber = 0;
    uint32_t duration = 0;
    uint8_t direction = 3;
    char state = 'S';
    uint8_t row = 1;
    uint8_t column = 1;
    std::array<uint8_t, 6> colours{};
    uint8_t translucent = 0;
    std::unique_ptr<QPixmap> picture;
};
