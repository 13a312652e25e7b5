// The sprite atlas in a real OpenGL context: pictures packed apart with
// their edges repeated round them, each uploaded once, and a full atlas
// refusing more until it is cleared.
#include "OffscreenGl.h"
#include "render/NativeQuad.h"
#include "render/SpriteAtlas.h"

#include <QtTest>
#include <memory>

namespace {

QImage Picture(int w, int h, QRgb colour)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(colour);
    return image;
}

} // namespace

class tst_SpriteAtlas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void picturesLieApartWithTheirEdgesRepeated();
    void eachPictureIsUploadedOnce();
    void aFullAtlasRefusesUntilCleared();

private:
    // The page's pixels as the texture holds them.
    QImage ReadPage(GLuint texture, int size);

    OffscreenGl m_offscreen;
    QOpenGLFunctions_2_1 *m_gl = nullptr;
};

void tst_SpriteAtlas::initTestCase()
{
    QVERIFY(m_offscreen.Start());
    m_gl = m_offscreen.gl;
}

void tst_SpriteAtlas::cleanupTestCase()
{
    m_offscreen.context.doneCurrent();
}

QImage tst_SpriteAtlas::ReadPage(GLuint texture, int size)
{
    QImage page(size, size, QImage::Format_RGBA8888_Premultiplied);
    m_gl->glBindTexture(GL_TEXTURE_2D, texture);
    m_gl->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, page.bits());
    m_gl->glBindTexture(GL_TEXTURE_2D, 0);
    return page.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void tst_SpriteAtlas::picturesLieApartWithTheirEdgesRepeated()
{
    SpriteAtlas atlas(*m_gl, 256, 1);
    // Heights that share shelves and heights that open new ones.
    const QSize sizes[] = {{64, 64}, {10, 14}, {64, 64}, {30, 12}, {100, 20}, {1, 1}, {64, 60}};
    std::vector<QImage> images;
    std::vector<QRect> rects;
    GLuint texture = 0;
    for (const QSize &size : sizes) {
        QImage image = Picture(size.width(), size.height(), qRgba(0, 0, 200, 255));
        // A red left column and a green bottom row, to find the edges by.
        for (int y = 0; y < image.height(); ++y)
            image.setPixel(0, y, qRgba(255, 0, 0, 255));
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, image.height() - 1, qRgba(0, 255, 0, 255));
        const SpriteAtlas::Place *place = atlas.Find(image);
        QVERIFY(place);
        QCOMPARE(place->rect.size(), size);
        texture = place->texture;
        images.push_back(image);
        rects.push_back(place->rect);
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            QVERIFY2(!rects[i].adjusted(-1, -1, 1, 1).intersects(rects[j].adjusted(-1, -1, 1, 1)),
                     qPrintable(QStringLiteral("%1 and %2 overlap").arg(i).arg(j)));
    const QImage page = ReadPage(texture, 256);
    for (size_t i = 0; i < rects.size(); ++i) {
        const QRect &r = rects[i];
        QCOMPARE(page.copy(r), images[i]);
        // The border repeats the nearest edge pixel, corners included.
        const QImage &image = images[i];
        for (int y = -1; y <= r.height(); ++y)
            for (int x = -1; x <= r.width(); ++x)
                if (x < 0 || y < 0 || x == r.width() || y == r.height())
                    QCOMPARE(page.pixel(r.left() + x, r.top() + y),
                             image.pixel(qBound(0, x, r.width() - 1), qBound(0, y, r.height() - 1)));
    }
}

void tst_SpriteAtlas::eachPictureIsUploadedOnce()
{
    SpriteAtlas atlas(*m_gl, 256, 1);
    const QImage image = Picture(16, 16, qRgba(10, 20, 30, 255));
    const QPixmap pixmap = QPixmap::fromImage(image);
    const SpriteAtlas::Place *first = atlas.Find(image);
    QVERIFY(first);
    const QRect where = first->rect;
    QCOMPARE(atlas.Find(QImage(image))->rect, where);  // a copy shares the picture
    QVERIFY(atlas.Find(pixmap));
    QCOMPARE(atlas.GetCounters().uploads, quint64(2));
    // A changed picture is a new one.
    QImage changed = image;
    changed.setPixel(0, 0, qRgba(1, 2, 3, 255));
    QVERIFY(atlas.Find(changed)->rect != where);
    QCOMPARE(atlas.GetCounters().uploads, quint64(3));
    // The white block is made once and stays until cleared.
    const SpriteAtlas::Place *white = atlas.White();
    QVERIFY(white);
    QCOMPARE(white->rect.size(), QSize(1, 1));
    QCOMPARE(QColor(ReadPage(white->texture, 256).pixel(white->rect.topLeft())), QColor(Qt::white));
    atlas.White();
    QCOMPARE(atlas.GetCounters().uploads, quint64(4));
}

void tst_SpriteAtlas::aFullAtlasRefusesUntilCleared()
{
    SpriteAtlas atlas(*m_gl, 256, 2);
    QVERIFY(!atlas.Find(Picture(129, 10, qRgba(0, 0, 0, 255))));  // more than half a page
    QVERIFY(!atlas.Find(QImage()));
    // 66 x 66 with the border: three by three fit a page, eighteen two pages.
    std::vector<QImage> images;
    for (int i = 0; i < 19; ++i)
        images.push_back(Picture(64, 64, qRgba(i, 0, 0, 255)));
    for (int i = 0; i < 18; ++i)
        QVERIFY2(atlas.Find(images[size_t(i)]), qPrintable(QString::number(i)));
    QCOMPARE(atlas.PageCount(), 2);
    QVERIFY(!atlas.Find(images[18]));
    atlas.Clear();
    QCOMPARE(atlas.GetCounters().clears, quint64(1));
    QVERIFY(atlas.Find(images[18]));
    QCOMPARE(atlas.PageCount(), 2);
    // What was there before must be uploaded again.
    const quint64 uploads = atlas.GetCounters().uploads;
    QVERIFY(atlas.Find(images[0]));
    QCOMPARE(atlas.GetCounters().uploads, uploads + 1);
}

QTEST_MAIN(tst_SpriteAtlas)
#include "tst_spriteatlas.moc"
