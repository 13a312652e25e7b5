/*
 * Compares the shared ColorPalette with known values: the colour for an index, in and out of
 * range, the fall of lightness along the ramps, and the names of some entries.
 */
#include "data/ColorPalette.h"

#include <QtTest>

class TstColorPalette : public QObject
{
    Q_OBJECT

private slots:
    void colourOfIndex_data();
    void colourOfIndex();
    void rampsRunFromLightToDark();
    void namedEntriesCarryTheirNames();
};

void TstColorPalette::colourOfIndex_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<uint>("rgb");
    QTest::newRow("0 black") << 0 << 0x000000u;
    QTest::newRow("1 white") << 1 << 0xFFFFFFu;
    QTest::newRow("10 dark grey") << 10 << 0x222222u;
    QTest::newRow("104") << 104 << 0x63B3D7u;
    QTest::newRow("240") << 240 << 0x440B0Bu;
    QTest::newRow("250") << 250 << 0x392516u;
    QTest::newRow("251 black") << 251 << 0x000000u;
    QTest::newRow("255 black") << 255 << 0x000000u;
    // An index outside 0 to 255 is not refused but cut to its low byte: 256 becomes 0, 257 becomes
    // 1 and -1 becomes 255.
    QTest::newRow("256 black") << 256 << 0x000000u;
    QTest::newRow("257 low bits: white") << 257 << 0xFFFFFFu;
    QTest::newRow("-1 low bits 255: black") << -1 << 0x000000u;
}

void TstColorPalette::colourOfIndex()
{
    QFETCH(int, index);
    QFETCH(uint, rgb);
    const QColor c = ColorPalette::Instance().GetColor(index);
    // QColor::rgb() carries alpha in its top byte, so that byte is masked off here and checked
    // separately.
    QCOMPARE(c.rgb() & 0xFFFFFFu, rgb);
    QCOMPARE(c.alpha(), 255);
}

void TstColorPalette::rampsRunFromLightToDark()
{
    const ColorPalette &p = ColorPalette::Instance();
    QCOMPARE(int(p.Entries().size()), ColorPalette::kSize);
    // There are 24 ramps of ten entries, starting at 11, 21 and so on up to 241. In the first, the
    // pairs run from 11 and 12 to 19 and 20; 20 and 21 belong to different ramps and are not
    // compared.
    for (int ramp = 11; ramp <= 241; ramp += 10) {
        for (int i = ramp; i < ramp + 9; ++i)
            QVERIFY2(p.GetColor(i).lightness() > p.GetColor(i + 1).lightness(), qPrintable(QString::number(i)));
    }
}

void TstColorPalette::namedEntriesCarryTheirNames()
{
    const auto &e = ColorPalette::Instance().Entries();
    QCOMPARE(e[0].name, QStringLiteral("No Color"));
    // The escapes keep the accented letters independent of the source file's encoding.
    QCOMPARE(e[104].name, QStringLiteral("\u00c1gua caminh\u00e1vel"));
    QCOMPARE(e[246].name, QStringLiteral("M\u00f3veis"));
    QCOMPARE(int(e[104].named), 1);
    QCOMPARE(int(e[2].named), 0);
    QVERIFY(e[2].name.isEmpty());
}

QTEST_GUILESS_MAIN(TstColorPalette)
#include "tst_colorpalette.moc"
