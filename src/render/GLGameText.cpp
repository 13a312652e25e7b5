/*
 * Decides whether a rendered text can serve a new request, and takes its record out of the cache
 * on release.
 */
#include "render/GLGameText.h"

#include "render/TextImageCache.h"

void GLGameText::Release()
{
    // Emptying the member before the erase makes a repeated Release do nothing.
    QPointer<TextImageCache> cache = widget;
    widget.clear();
    if (cache)
        cache->EraseRecord(id, this);
}

bool GLGameText::Matches(const QString &t, uint8_t b, int size, uint8_t o, const QColor &c,
                         const QRect &rect, int align, uint8_t shrink) const
{
    if (t != text || b != bold || o != outline || c != colour)
        return false;
    if (rect.width() != askedRect.width() || rect.height() != askedRect.height())
        return false;
    if (align != alignment)
        return false;
    // With shrinking the rendered size may be below the asked one.
    return shrink == 1 || size == pointSize;
}
