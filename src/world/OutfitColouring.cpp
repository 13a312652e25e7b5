/*
 * Tints a sprite pixel by pixel: ZoneOf turns the mask pixel into an index into the six colours,
 * and BlendByte mixes each of the four channels with that colour. Colourise drives both on its own
 * copy of the base, so the caller's images stay unchanged.
 */
#include "world/OutfitColouring.h"

#include <QPainter>

namespace OutfitColouring {

// The match is exact, alpha included, so a slightly different shade falls to -1.
int ZoneOf(QRgb m)
{
    switch (m) {
    case 0xFFFF0000u: return 0;  // red
    case 0xFFFFFF00u: return 1;  // yellow
    case 0xFF00FF00u: return 2;  // green
    case 0xFF0000FFu: return 3;  // blue
    case 0xFFA200E6u: return 4;
    case 0xFFFF1F98u: return 5;
    default: return -1;
    }
}

int BlendByte(int e, int c)
{
    const float inv = 0.003921569f;
    const float f = float(c) * inv;
    const float ef = float(e) * inv;
    float r;
    // With c = 0, a light e of 200 gives 255 - 110 = 145, while a dark e of 100 gives 0.
    if (ef > 0.5f)
        r = 255.0f - (255.0f - (2.0f * float(e) - 255.0f)) * (1.0f - f);
    else
        r = ef * 510.0f * f;
    return qBound(0, int(r), 255);
}

QImage Colourise(const QImage &baseIn, const QImage &maskIn, const std::array<QRgb, 6> &colours,
                 bool translucent)
{
    if (baseIn.isNull() || maskIn.isNull())
        return QImage();
    QImage base = baseIn.convertToFormat(QImage::Format_ARGB32);
    const QImage mask = maskIn.convertToFormat(QImage::Format_ARGB32);
    const int w = base.width();
    const int h = base.height();
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(base.scanLine(y));
        // Rows and columns the mask lacks stay uncoloured.
        const QRgb *maskLine = y < mask.height() ? reinterpret_cast<const QRgb *>(mask.constScanLine(y)) : nullptr;
        for (int x = 0; x < w; ++x) {
            const QRgb m = (maskLine && x < mask.width()) ? maskLine[x] : 0;
            const QRgb b = line[x];
            if (m == 0 || b == 0)
                continue;
            const int zone = ZoneOf(m);
            // A nonzero mask pixel outside the table is not skipped but blended with 0 in every
            // channel, which darkens it; an alpha of 255 stays 255.
            const QRgb c = zone < 0 ? 0u : colours[size_t(zone)];
            line[x] = qRgba(BlendByte(qRed(b), qRed(c)), BlendByte(qGreen(b), qGreen(c)),
                            BlendByte(qBlue(b), qBlue(c)), BlendByte(qAlpha(b), qAlpha(c)));
        }
    }
    if (!translucent)
        return base;
    QImage faded(base.size(), QImage::Format_ARGB32);
    faded.fill(Qt::transparent);
    QPainter p(&faded);
    // An opaque pixel ends with alpha 102 (255 * 0.4).
    p.setOpacity(0.4);
    p.drawImage(0, 0, base);
    p.end();
    return faded;
}

} // namespace OutfitColouring
