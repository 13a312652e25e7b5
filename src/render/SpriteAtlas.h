#pragma once
// The pictures the game view draws, packed into a few large textures so
// that a frame's quads can be drawn from one vertex array with few texture
// binds. A picture is found by its cache key (a pixmap's and an image's are
// kept apart) and uploaded once, with a one-pixel border that repeats its
// edge so that smooth scaling never samples a neighbour. When every page is
// full the caller flushes what it drew and clears the atlas. Texture
// parameters are set once, when a page is made. Needs the view's current
// compatibility context; main thread only.

#include <QImage>
#include <QOpenGLFunctions_2_1>
#include <QPixmap>
#include <QRect>
#include <cstdint>
#include <unordered_map>
#include <vector>

class SpriteAtlas
{
public:

    // Where a picture lies: its page's texture and its pixels there.
    struct Place
    {
        GLuint texture = 0;
        QRect rect;
    };
    struct Counters
    {
        quint64 uploads = 0;  // pictures copied into a page
        quint64 clears = 0;   // times every page was full
    };

    // Square pages of pageSize pixels, at most maxPages of them.
    explicit SpriteAtlas(QOpenGLFunctions_2_1 &gl, int pageSize = 2048, int maxPages = 4);
    ~SpriteAtlas();
    SpriteAtlas(const SpriteAtlas &) = delete;
    SpriteAtlas &operator=(const SpriteAtlas &) = delete;

    // Null when the picture is empty, too large or the pages are full (or
    // cannot be made).
    const Place *Find(const QPixmap &pixmap);
    const Place *Find(const QImage &image);
    // A white block to draw plain colours from: its middle pixel.
    const Place *White();
    // Forgets every picture; the pages stay for the next ones.
    void Clear();
    // Forgets the pages without deleting them, for a context already gone.
    void Abandon();

    const Counters &GetCounters() const { return m_counters; }
    int PageCount() const { return int(m_pages.size()); }
    int PageSize() const { return m_pageSize; }
    // Larger pictures are not packed; the caller draws them on its own.
    int MaxPicture() const { return m_pageSize / 2; }

private:
    struct Shelf
    {
        int y, height, used;
    };
    struct Page
    {
        GLuint texture = 0;
        std::vector<Shelf> shelves;
        int top = 0;  // the first row below the shelves
    };

    template <typename Picture>
    const Place *Lookup(std::unordered_map<qint64, Place> &places, const Picture &picture);
    const Place *Insert(std::unordered_map<qint64, Place> &places, qint64 key, const QImage &image);
    bool Allocate(Page &page, int w, int h, QPoint &at);
    bool AddPage();

    QOpenGLFunctions_2_1 &m_gl;
    const int m_pageSize;
    const int m_maxPages;
    std::vector<Page> m_pages;
    std::unordered_map<qint64, Place> m_pixmaps;
    std::unordered_map<qint64, Place> m_images;
    Place m_white;
    Counters m_counters;
};
