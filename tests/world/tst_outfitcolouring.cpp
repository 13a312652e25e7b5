/*
 * Checks how an outfit picture is coloured through a mask: the mask pixel picks one of six
 * colours, and Colourise blends it into the base pixel at the same place, byte by byte. The data
 * rows fill small images with one colour, so a single pixel shows the result. Further tests cover
 * masks of another size, the faded look and null pictures.
 */
#include "world/OutfitColouring.h"

#include <QtTest>

class tst_OutfitColouring : public QObject
{
    Q_OBJECT
private slots:
    void overlayBlendsEachByte_data();
    void overlayBlendsEachByte();
    void maskOfAnotherSizeLeavesTheRestUncoloured();
    void translucentLookIsFortyPercentOpaque();
    void nullPicturesGiveNothing();
};

namespace {
// The mask selects by position in this table: in the rows below red takes entry 0, yellow entry 1
// and green entry 2, while "zone 5" and "zone 6" take entries 4 and 5.
const std::array<QRgb, 6> kColours = {qRgba(0, 0, 255, 255), qRgba(255, 255, 255, 255),
                                      qRgba(0, 0, 0, 255),  qRgba(200, 100, 50, 255),
                                      qRgba(10, 20, 30, 255), qRgba(255, 0, 0, 255)};
}

void tst_OutfitColouring::overlayBlendsEachByte_data()
{
    QTest::addColumn<uint>("base");
    QTest::addColumn<uint>("mask");
    QTest::addColumn<uint>("expected");
    // The expected bytes follow the overlay rule: a base below 128 gives 2 * base * colour / 255,
    // a higher one 255 - 2 * (255 - base) * (255 - colour) / 255. So 128 toward 0 gives 255 - 254
    // = 1, and toward 255 it gives 255.
    QTest::newRow("mid grey, red zone, blue colour") << 0xFF808080u << 0xFFFF0000u << qRgba(1, 1, 255, 255);
    QTest::newRow("dark byte toward white") << qRgba(100, 100, 100, 255) << 0xFFFFFF00u << qRgba(200, 200, 200, 255);
    QTest::newRow("toward black") << qRgba(200, 100, 50, 255) << 0xFF00FF00u << qRgba(145, 0, 0, 255);
    QTest::newRow("zone 5") << qRgba(128, 128, 128, 255) << 0xFFA200E6u << qRgba(10, 20, 30, 255);
    QTest::newRow("zone 6") << qRgba(128, 128, 128, 255) << 0xFFFF1F98u << qRgba(255, 1, 1, 255);
    // A mask colour that picks no entry blends as if toward black: 200 gives 145, 100 gives 0 and
    // 128 gives 1.
    QTest::newRow("colour outside the table") << qRgba(200, 100, 128, 255) << 0xFF123456u << qRgba(145, 0, 1, 255);
    QTest::newRow("transparent base stays") << 0u << 0xFFFF0000u << 0u;
    QTest::newRow("no mask stays") << qRgba(9, 9, 9, 255) << 0u << qRgba(9, 9, 9, 255);
}

void tst_OutfitColouring::overlayBlendsEachByte()
{
    QFETCH(uint, base);
    QFETCH(uint, mask);
    QFETCH(uint, expected);
    QImage b(2, 2, QImage::Format_ARGB32);
    b.fill(base);
    QImage m(2, 2, QImage::Format_ARGB32);
    m.fill(mask);
    const QImage out = OutfitColouring::Colourise(b, m, kColours, false);
    QCOMPARE(QString::number(out.pixel(1, 1), 16), QString::number(expected, 16));
}

void tst_OutfitColouring::maskOfAnotherSizeLeavesTheRestUncoloured()
{
    QImage b(64, 64, QImage::Format_ARGB32);
    b.fill(0xFF808080u);
    QImage m(32, 16, QImage::Format_ARGB32);
    m.fill(0xFFFF0000u);
    const QImage out = OutfitColouring::Colourise(b, m, kColours, false);
    QCOMPARE(out.size(), b.size());
    // This is the last pixel under the 32 x 16 mask. The next two checks lie one column and one
    // row beyond it and keep the base colour.
    QCOMPARE(out.pixel(31, 15), qRgba(1, 1, 255, 255));
    QCOMPARE(out.pixel(32, 15), 0xFF808080u);
    QCOMPARE(out.pixel(0, 16), 0xFF808080u);
    QCOMPARE(out.pixel(63, 63), 0xFF808080u);
    // A larger mask is read only where the base has pixels.
    QImage big(128, 128, QImage::Format_ARGB32);
    big.fill(0xFFFF0000u);
    QCOMPARE(OutfitColouring::Colourise(b, big, kColours, false).pixel(63, 63), qRgba(1, 1, 255, 255));
}

void tst_OutfitColouring::translucentLookIsFortyPercentOpaque()
{
    QImage b(4, 4, QImage::Format_ARGB32);
    b.fill(qRgba(128, 128, 128, 255));
    QImage m(4, 4, QImage::Format_ARGB32);
    m.fill(0xFFFF0000u);
    const QImage out = OutfitColouring::Colourise(b, m, kColours, true);
    // 40 percent of 255 is 102, and one step either way allows for rounding. Blue stays at 255
    // because fading changes the alpha, not the colour.
    QVERIFY(qAbs(qAlpha(out.pixel(2, 2)) - 102) <= 1);
    QCOMPARE(qBlue(out.pixel(2, 2)), 255);
}

void tst_OutfitColouring::nullPicturesGiveNothing()
{
    QImage b(4, 4, QImage::Format_ARGB32);
    QVERIFY(OutfitColouring::Colourise(b, QImage(), kColours, false).isNull());
    QVERIFY(OutfitColouring::Colourise(QImage(), b, kColours, false).isNull());
}

QTEST_MAIN(tst_OutfitColouring)
#include "tst_outfitcolouring.moc"
