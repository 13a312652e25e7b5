#pragma once
// One text rendered once into an image, together with the arguments it was
// rendered from, so that asking again with the same arguments costs one
// comparison. The asked rectangle is kept apart from the measured one:
// auto-sized texts (width or height 0) match the rectangle they were asked
// with, not the size they came out at.

#include "render/TextImage.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>

class TextImageCache;

class GLGameText : public TextImage
{
public:
    void Release() override;
    QImage GetImage() const override { return image; }

    // True when a request with these arguments would render the same image.
    bool Matches(const QString &text, uint8_t bold, int size, uint8_t outline, const QColor &colour,
                 const QRect &rect, int alignment, uint8_t shrink) const;

    uint32_t id = 0;
    QString text;
    uint8_t bold = 0;
    int pointSize = 0;
    uint8_t outline = 0;
    QColor colour;
    QRect rectangle;   // the rectangle drawn into; the measured size after auto-sizing
    QRect askedRect;   // the rectangle asked for, used for matching
    int alignment = 0;
    QPointer<TextImageCache> widget;  // the cache holding the record, empty when uncached
    QImage image;
};
