/*
 * Checks that an outfit cell builds its coloured picture from item type and sprite data and then
 * keeps it. initTestCase writes a small set of data files with one outfit type of two frames and
 * loads them into the two shared stores. The tests make cells through Cell and compare pixels
 * inside and outside the mask.
 */
#include "data/ColorPalette.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/FixturePictures.h"
#include "fixtures/ItemTypeFileWriter.h"
#include "fixtures/SpriteArchiveWriter.h"
#include "world/OutfitColouring.h"
#include "world/OutfitImage.h"

#include <QDir>
#include <QPainter>
#include <QtTest>

class tst_OutfitImage : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void colouredCellIsMadeOnceAndKept();
    void cellWithoutMaskGivesNothingAndTriesAgain();
    void translucentCellIsFaded();

private:
    QTemporaryDir m_dir;
};

namespace {

bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A short write counts as a failure too, and the file is closed when f goes out of scope.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

std::unique_ptr<OutfitImage> Cell(uint32_t type, uint8_t frame)
{
    auto cell = std::make_unique<OutfitImage>();
    cell->outfitId = type;
    cell->frameIndex = frame;
    cell->colours = {86, 94, 10, 79, 20, 30};
    return cell;
}

} // namespace

void tst_OutfitImage::initTestCase()
{
    const QString folder = m_dir.path() + QStringLiteral("/gamedata");
    QVERIFY(QDir().mkpath(folder));
    QImage mask(64, 64, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    // The painter is a temporary, so painting has ended before the mask is encoded. The lower 32
    // rows stay transparent and must come out uncoloured.
    QPainter(&mask).fillRect(0, 0, 64, 32, QColor(255, 0, 0));
    std::vector<SpriteRecord> sprites = {
        {1, FixturePictures::SpritePng(FixturePictures::Shape::Square, QColor(128, 128, 128))},
        {2, FixturePictures::Png(mask)},
    };
    ItemTypeRecord look;
    look.id = 200;
    look.typeCode = 'T';
    look.secondLayer = 1;
    // Frame 0 names sprite 1 as its picture and sprite 2 as its mask. Frame 1 has 0 in the mask's
    // place, an id the archive written here does not hold.
    look.frames = {ItemFrameRecord{100, 3, 'S', {1, 2}}, ItemFrameRecord{100, 3, 'W', {1, 0}}};
    QVERIFY(Write(folder + QStringLiteral("/korvalithe.dat"), ItemTypeFileWriter::EncodeTypes({look})));
    QVERIFY(Write(folder + QStringLiteral("/korvalithe.ioi"), ItemTypeFileWriter::EncodeItemInfo({})));
    QVERIFY(Write(folder + QStringLiteral("/korvalithe.spr"), SpriteArchiveWriter::Encode(sprites)));
    // The files have to be in the folder before Load and Open read them.
    ItemTypeDatabase::Instance().SetFolder(folder);
    SpriteStore::Instance().SetFolder(folder);
    QVERIFY(ItemTypeDatabase::Instance().Load());
    QVERIFY(SpriteStore::Instance().Open());
}

void tst_OutfitImage::colouredCellIsMadeOnceAndKept()
{
    auto cell = Cell(200, 0);
    // The counter is shared by the cells of the run, so the test looks at its growth: two calls of
    // GetPixmap may add one.
    const quint64 before = OutfitImage::ColouringCount();
    const QPixmap *first = cell->GetPixmap();
    QVERIFY(first);
    QCOMPARE(cell->GetPixmap(), first);
    QCOMPARE(OutfitImage::ColouringCount(), before + 1);
    const QImage image = first->toImage();
    const QColor zone1 = ColorPalette::Instance().GetColor(86);
    QCOMPARE(qBlue(image.pixel(10, 10)), OutfitColouring::BlendByte(128, zone1.blue()));
    QCOMPARE(qRed(image.pixel(10, 10)), OutfitColouring::BlendByte(128, zone1.red()));
    QCOMPARE(image.pixel(10, 50), qRgb(128, 128, 128));
}

void tst_OutfitImage::cellWithoutMaskGivesNothingAndTriesAgain()
{
    auto cell = Cell(200, 1);
    QVERIFY(!cell->GetPixmap());
    QVERIFY(!cell->GetPixmap());
    // Type 999 is not in the data, and frame 7 lies past the two frames of type 200.
    QVERIFY(!Cell(999, 0)->GetPixmap());
    QVERIFY(!Cell(200, 7)->GetPixmap());
}

void tst_OutfitImage::translucentCellIsFaded()
{
    auto cell = Cell(200, 0);
    cell->translucent = 1;
    const QImage image = cell->GetPixmap()->toImage();
    // Row 50 lies below the coloured zone, so the fading must reach uncoloured pixels as well. The
    // image was copied out before InitCache drops the cell's picture.
    QVERIFY(qAbs(qAlpha(image.pixel(10, 50)) - 102) <= 1);
    cell->InitCache();
    QCOMPARE(cell->translucent, uint8_t(0));
    QVERIFY(!cell->picture);
}

QTEST_MAIN(tst_OutfitImage)
#include "tst_outfitimage.moc"
