/*
 * Packs pictures into texture pages and tells where each one lies. Find goes through Lookup, which
 * answers from the map or calls Insert; Insert looks for room page by page with Allocate, adds a
 * page if none has any, and uploads the bordered picture. The Place pointers handed out point into
 * the maps or at m_white and hold until Clear or Abandon.
 */
#include "render/SpriteAtlas.h"

#include <cstring>

namespace {

// The picture in premultiplied RGBA bytes with its edge repeated once all
// round.
QImage Bordered(const QImage &source)
{
    const QImage image = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const int w = image.width(), h = image.height();
    QImage out(w + 2, h + 2, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < h + 2; ++y) {
        // The clamp repeats the outer rows: for a height of 32, rows 0 and 1 both copy source row
        // 0, and rows 32 and 33 both copy row 31. The corners follow from the two side pixels.
        const uint32_t *from = reinterpret_cast<const uint32_t *>(image.constScanLine(qBound(0, y - 1, h - 1)));
        uint32_t *to = reinterpret_cast<uint32_t *>(out.scanLine(y));
        std::memcpy(to + 1, from, size_t(w) * 4);
        to[0] = from[0];
        to[w + 1] = from[w - 1];
    }
    return out;
}

QImage PictureImage(const QPixmap &pixmap)
{
    return pixmap.toImage();
}

const QImage &PictureImage(const QImage &image)
{
    return image;
}

} // namespace

SpriteAtlas::SpriteAtlas(QOpenGLFunctions_2_1 &gl, int pageSize, int maxPages)
    : m_gl(gl), m_pageSize(pageSize), m_maxPages(maxPages)
{
}

SpriteAtlas::~SpriteAtlas()
{
    // Needs the context current, unless Abandon has emptied the list.
    for (const Page &page : m_pages)
        m_gl.glDeleteTextures(1, &page.texture);
}

template <typename Picture>
const SpriteAtlas::Place *SpriteAtlas::Lookup(std::unordered_map<qint64, Place> &places, const Picture &picture)
{
    if (picture.isNull())
        return nullptr;
    // Qt gives a changed picture a new cache key, so it is uploaded as a new entry; the old one
    // keeps its room until Clear.
    auto it = places.find(picture.cacheKey());
    if (it != places.end())
        return &it->second;
    if (picture.width() > MaxPicture() || picture.height() > MaxPicture())
        return nullptr;
    // The conversion to an image is reached only on a miss, which spares known pixmaps the copy.
    return Insert(places, picture.cacheKey(), PictureImage(picture));
}

const SpriteAtlas::Place *SpriteAtlas::Find(const QPixmap &pixmap)
{
    return Lookup(m_pixmaps, pixmap);
}

const SpriteAtlas::Place *SpriteAtlas::Find(const QImage &image)
{
    return Lookup(m_images, image);
}

const SpriteAtlas::Place *SpriteAtlas::White()
{
    if (m_white.texture)
        return &m_white;
    QImage white(4, 4, QImage::Format_RGBA8888_Premultiplied);
    white.fill(Qt::white);
    // The entry lives in a map that dies with this call, so its place is copied into m_white
    // before returning.
    std::unordered_map<qint64, Place> scratch;
    const Place *place = Insert(scratch, 0, white);
    if (!place)
        return nullptr;
    // The middle pixel only: nothing around it is ever sampled.
    m_white = Place{place->texture, QRect(place->rect.center(), QSize(1, 1))};
    return &m_white;
}

void SpriteAtlas::Clear()
{
    m_pixmaps.clear();
    m_images.clear();
    m_white = Place();
    // The textures keep their old pixels until new uploads overwrite them, so quads still waiting
    // to be drawn must be flushed before this.
    for (Page &page : m_pages) {
        page.shelves.clear();
        page.top = 0;
    }
    ++m_counters.clears;
}

void SpriteAtlas::Abandon()
{
    // Clearing first leaves no place that names a dropped page; it also counts as a clear.
    Clear();
    m_pages.clear();
}

const SpriteAtlas::Place *SpriteAtlas::Insert(std::unordered_map<qint64, Place> &places, qint64 key,
                                              const QImage &image)
{
    if (image.isNull())
        return nullptr;
    // Room for the border: a 32 by 32 picture takes 34 by 34, and the place returned is the inner
    // 32 by 32, one pixel in.
    const int w = image.width() + 2, h = image.height() + 2;
    QPoint at;
    Page *page = nullptr;
    for (Page &p : m_pages)
        if (Allocate(p, w, h, at)) {
            page = &p;
            break;
        }
    if (!page) {
        if (int(m_pages.size()) >= m_maxPages || !AddPage() || !Allocate(m_pages.back(), w, h, at))
            return nullptr;
        page = &m_pages.back();
    }
    const QImage bordered = Bordered(image);
    m_gl.glBindTexture(GL_TEXTURE_2D, page->texture);
    m_gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Row length is counted in pixels of four bytes. It is context state, so it goes back to 0
    // below, or later uploads would be read with this stride.
    m_gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, bordered.bytesPerLine() / 4);
    m_gl.glTexSubImage2D(GL_TEXTURE_2D, 0, at.x(), at.y(), w, h, GL_RGBA, GL_UNSIGNED_BYTE, bordered.constBits());
    m_gl.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    m_gl.glBindTexture(GL_TEXTURE_2D, 0);
    ++m_counters.uploads;
    // An unordered_map keeps its elements' addresses when it grows, so earlier pointers survive
    // this insertion.
    return &places.emplace(key, Place{page->texture, QRect(at.x() + 1, at.y() + 1, w - 2, h - 2)}).first->second;
}

bool SpriteAtlas::Allocate(Page &page, int w, int h, QPoint &at)
{
    if (w > m_pageSize || h > m_pageSize)
        return false;
    // A shelf of about the same height with room left, else a new shelf.
    for (Shelf &shelf : page.shelves) {
        // The upper limit keeps low pictures from wasting tall shelves: a height of 34 accepts
        // shelves from 34 to 44.
        if (shelf.height >= h && shelf.height <= h + h / 4 + 2 && shelf.used + w <= m_pageSize) {
            at = QPoint(shelf.used, shelf.y);
            shelf.used += w;
            return true;
        }
    }
    if (page.top + h > m_pageSize)
        return false;
    page.shelves.push_back(Shelf{page.top, h, w});
    at = QPoint(0, page.top);
    page.top += h;
    return true;
}

bool SpriteAtlas::AddPage()
{
    Page page;
    m_gl.glGenTextures(1, &page.texture);
    if (!page.texture)
        return false;
    m_gl.glBindTexture(GL_TEXTURE_2D, page.texture);
    m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    m_gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Drains older errors so that the check after glTexImage2D sees only its own, such as too
    // little memory for the page.
    while (m_gl.glGetError() != GL_NO_ERROR) {
    }
    m_gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, m_pageSize, m_pageSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    const bool ok = m_gl.glGetError() == GL_NO_ERROR;
    m_gl.glBindTexture(GL_TEXTURE_2D, 0);
    if (!ok) {
        m_gl.glDeleteTextures(1, &page.texture);
        return false;
    }
    m_pages.push_back(std::move(page));
    return true;
}
