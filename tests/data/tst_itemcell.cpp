/*
 * Checks how an item draws its 38 x 38 cell: the picture, rarity frame, veil, count, upgrade and
 * tier text, and overlay images. initTestCase writes four small data files into one temporary
 * folder and points the shared type, sprite and image stores at it, so the later tests depend on
 * it and read the same loaded data. A typical test makes an Item, draws it through Cell with
 * explicit options and compares single pixels or a whole expected image. The last two tests call
 * DrawIcon without options, where the current display options decide what is painted.
 */
#include "StandInCellOptions.h"

#include "data/ImageArchive.h"
#include "data/Item.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/FixturePictures.h"
#include "fixtures/ImageArchiveWriter.h"
#include "fixtures/ItemTypeFileWriter.h"
#include "fixtures/SpriteArchiveWriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

using FixturePictures::Shape;

namespace {

// Ids of the records initTestCase writes. They serve both files: the type record holds the picture
// and flags, while the tiers of Tiered and HighTier come from the companion list, so a new id with
// a tier needs an entry in each.
enum TypeId : quint32 {
    Blank = 1,     // no picture
    Gem = 2,       // solid green picture
    Coins = 3,     // stackable, no picture
    Armor = 4,     // has durability, no picture
    Marked = 5,    // overlay flag, no picture
    Tiered = 6,    // tier 3
    HighTier = 7,  // tier 10
    Wide = 8,      // 2 rows x 3 columns
    Animated = 9,  // frames with sprites 20 and 0
};

const QColor kGreen(0, 200, 0);
// The colour expected for rarity 3. The rarity table and the single-pixel tests share it, so they
// can't drift apart.
const QColor kPurple(140, 45, 205);

// Draws on a transparent background, so a pixel the item leaves alone keeps alpha 0 and
// Transparent can find it. The options are handed over explicitly, which keeps the result
// independent of any current display options.
QImage Cell(const Item &item, const ItemCellOptions &options = ItemCellOptions())
{
    QImage image(38, 38, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    item.DrawIcon(&painter, options);
    return image;
}

// Text as the cell writes it, alone on a transparent cell.
QImage TextReference(const QString &text, const QRect &rect, int pointSize, int grey)
{
    QImage image(38, 38, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    // The reference starts from the application's default font and sets the same weight, size and
    // smoothing as the cell. The text is compared pixel by pixel, so any difference here fails the
    // test, but no particular font has to be installed.
    QFont font = QGuiApplication::font();
    font.setWeight(75);
    font.setPointSize(pointSize);
    font.setStyleStrategy(QFont::PreferAntialias);
    painter.setFont(font);
    painter.setPen(QColor(grey, grey, grey));
    painter.drawText(rect, Qt::AlignRight, text);
    return image;
}

bool Transparent(const QImage &image, const QRect &area)
{
    // QRect's bottom() and right() are the last row and column inside the rectangle, hence <=.
    // QRect(0, 0, 38, 3) covers y 0 to 2. An empty rectangle runs no loop and counts as
    // transparent.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qAlpha(image.pixel(x, y)) != 0)
                return false;
    return true;
}

QColor At(const QImage &image, int x, int y)
{
    // Converting out of the premultiplied format gives plain colour values, and fromRgba keeps the
    // alpha. Without both, a half-transparent pixel could not be compared with a colour such as
    // QColor(0, 0, 0, 170).
    return QColor::fromRgba(image.convertToFormat(QImage::Format_ARGB32).pixel(x, y));
}

// Brings both images to one format before comparing, since equality of QImages depends on the
// format too. On a mismatch the drawn image is saved under the given name in the temp folder; data
// rows that share a name overwrite each other's picture.
bool SameImage(const QImage &got, const QImage &expected, const char *name)
{
    const bool same = got.convertToFormat(QImage::Format_ARGB32) == expected.convertToFormat(QImage::Format_ARGB32);
    if (!same) {
        const QString path = QDir::temp().filePath(QStringLiteral("itemcell-%1.png").arg(QLatin1String(name)));
        got.save(path);
        qWarning("picture saved to %s", qPrintable(path));
    }
    return same;
}

} // namespace

class TestItemCell : public QObject
{
    Q_OBJECT

private:
    // A member, so that the folder lasts as long as the test object and is removed with it.
    QTemporaryDir m_dir;

    static Item Make(quint32 typeId, quint16 count = 1) { return Item(ItemTypeDatabase::Instance().FindType(typeId), count); }

private slots:
    void initTestCase()
    {
        const QString folder = m_dir.path();
        // Sprite 1 is the green square of Gem. The loop below adds sprites 10 to 15 with hues 0,
        // 60, 120, 180, 240 and 300, one for each cell of Wide, so the colour of a pixel tells
        // which sprite landed there.
        std::vector<SpriteRecord> sprites = {{1, FixturePictures::SpritePng(Shape::Square, kGreen)}};
        for (quint32 cell = 0; cell < 6; ++cell)
            sprites.push_back({10 + cell, FixturePictures::SpritePng(Shape::Square, QColor::fromHsv(int(cell) * 60, 255, 255))});
        sprites.push_back({20, FixturePictures::SpritePng(Shape::Square, Qt::blue)});
        QVERIFY(FixtureFiles::Write(m_dir.filePath(QStringLiteral("korvalithe.spr")), SpriteArchiveWriter::Encode(sprites)));

        // The overlay images differ in both colour and size: red 10 x 10 for the type's flag, blue
        // 6 x 6 for the item's attribute. Where both are laid, a pixel beyond the blue one still
        // shows the red.
        const std::map<int, QByteArray> images = {
            {108, FixturePictures::Png(FixturePictures::Draw(Shape::Square, Qt::red, 10, 10))},
            {1174, FixturePictures::Png(FixturePictures::Draw(Shape::Square, Qt::blue, 6, 6))},
        };
        QVERIFY(FixtureFiles::Write(m_dir.filePath(QStringLiteral("korvalithe.oi")), ImageArchiveWriter::Encode(images)));

        std::vector<ItemTypeRecord> types;
        types.push_back(ItemTypeRecord::Simple(Blank, 'I', 0));
        types.push_back(ItemTypeRecord::Simple(Gem, 'I', 1));
        ItemTypeRecord coins = ItemTypeRecord::Simple(Coins, 'I', 0);
        coins.stackable = 1;
        types.push_back(coins);
        ItemTypeRecord armor = ItemTypeRecord::Simple(Armor, 'M', 0);
        armor.durability = 100;
        types.push_back(armor);
        ItemTypeRecord marked = ItemTypeRecord::Simple(Marked, 'I', 0);
        marked.overlay = 1;
        types.push_back(marked);
        types.push_back(ItemTypeRecord::Simple(Tiered, 'W', 0));
        types.push_back(ItemTypeRecord::Simple(HighTier, 'W', 0));
        ItemTypeRecord wide = ItemTypeRecord::Simple(Wide, 'I', 0);
        wide.rows = 2;
        wide.columns = 3;
        wide.frames[0].sprites = {10, 11, 12, 13, 14, 15};
        types.push_back(wide);
        ItemTypeRecord animated = ItemTypeRecord::Simple(Animated, 'I', 20);
        animated.animationMode = 1;
        // The second frame refers to sprite 0, which stands for no picture. Ticking the item from
        // frame 0 to frame 1 therefore has to make its picture disappear.
        ItemFrameRecord second;
        second.sprites = {0};
        animated.frames.push_back(second);
        types.push_back(animated);
        ItemInfoLists lists;
        lists.tiers = {{Tiered, 3}, {HighTier, 10}};
        QVERIFY(FixtureFiles::Write(m_dir.filePath(QStringLiteral("korvalithe.dat")), ItemTypeFileWriter::EncodeTypes(types)));
        QVERIFY(FixtureFiles::Write(m_dir.filePath(QStringLiteral("korvalithe.ioi")), ItemTypeFileWriter::EncodeItemInfo(lists)));

        // The folders must be set before Load and Open, which read from them. All three stores are
        // shared instances, so what is loaded here serves each test that follows.
        ItemTypeDatabase::Instance().SetFolder(folder);
        SpriteStore::Instance().SetFolder(folder);
        ImageArchive::Instance().SetFolder(folder);
        QVERIFY(ItemTypeDatabase::Instance().Load());
        QVERIFY(SpriteStore::Instance().Open());
        QVERIFY(ImageArchive::Instance().Open());
    }

    void composesLargerTypesCellByCell()
    {
        const ItemType *wide = ItemTypeDatabase::Instance().FindType(Wide);
        const QPixmap *picture = wide->GetPixmap();
        QVERIFY(picture);
        QCOMPARE(picture->size(), QSize(192, 128));
        const QImage image = picture->toImage();
        // Sprites go row by row in the file: row 2, column 3 is the sixth (hue 300).
        auto hue = [](int h) { return QColor::fromHsv(h, 255, 255).rgba(); };
        // Cells are 64 pixels, so (128, 64) is the first pixel of row 2, column 3. Its index is 1
        // * 3 + 2 = 5, sprite 15, hue 300. In the same way (0, 64) is index 3, hue 180, and (127,
        // 63) is the last pixel of index 1, hue 60.
        QCOMPARE(image.pixel(128, 64), hue(300));
        QCOMPARE(image.pixel(191, 127), hue(300));
        QCOMPARE(image.pixel(127, 63), hue(60));
        QCOMPARE(image.pixel(64, 0), hue(60));
        QCOMPARE(image.pixel(0, 64), hue(180));
        // Compares pointers, not pixels: the composed picture is made once and handed out again,
        // also to an item of that type.
        QCOMPARE(wide->GetPixmap(), picture);
        QCOMPARE(Make(Wide).GetPixmap(), picture);
    }

    void drawsNoPictureLargerThanTheGameView_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("columns");
        QTest::addColumn<bool>("drawn");
        // The limit is 21 columns by 13 rows, 1344 x 832 pixels. The rows test each side at the
        // limit and one beyond it, and 255 x 255 is the most the two byte-sized fields can hold.
        QTest::newRow("as wide as the view") << 1 << 21 << true;
        QTest::newRow("as tall as the view") << 13 << 1 << true;
        QTest::newRow("the whole view") << 13 << 21 << true;
        QTest::newRow("one column wider") << 1 << 22 << false;
        QTest::newRow("one row taller") << 14 << 1 << false;
        QTest::newRow("255 x 255") << 255 << 255 << false;
    }
    void drawsNoPictureLargerThanTheGameView()
    {
        QFETCH(int, rows);
        QFETCH(int, columns);
        QFETCH(bool, drawn);
        ItemType type;
        type.rows = quint8(rows);
        type.columns = quint8(columns);
        ItemImage corner;
        corner.spriteId = 1;
        // The one image sits in the last row and column. If the picture is drawn at full size, its
        // bottom right pixel is green, which shows that the far corner was really reached.
        corner.row = quint8(rows);
        corner.column = quint8(columns);
        ItemFrame frame;
        frame.images = Span<ItemImage>(&corner, 1);
        type.SetFrames(Span<ItemFrame>(&frame, 1));
        const QPixmap *picture = type.GetPixmap();
        QCOMPARE(bool(picture), drawn);
        if (!drawn)
            return;
        QCOMPARE(picture->size(), QSize(columns * 64, rows * 64));
        QCOMPARE(At(picture->toImage(), columns * 64 - 1, rows * 64 - 1), kGreen);
    }

    void takesSmallPicturesFromTheCurrentFrame()
    {
        Item item = Make(Animated);
        QVERIFY(item.GetPixmap());
        // A one-cell picture is the sprite store's own pixmap, so the pointers are equal and
        // nothing is composed.
        QCOMPARE(item.GetPixmap(), SpriteStore::Instance().GetPixmap(20));
        item.Tick(100000);
        QCOMPARE(int(item.GetFrameIndex()), 1);
        QVERIFY(!item.GetPixmap());
        QVERIFY(!Make(Blank).GetPixmap());
        QVERIFY(!Item().GetPixmap());
    }

    void drawsThePictureScaledIntoTheCell()
    {
        const QImage cell = Cell(Make(Gem));
        QCOMPARE(At(cell, 3, 3), kGreen);
        QCOMPARE(At(cell, 34, 34), kGreen);
        // The scaled picture fills x and y from 3 to 34. These strips cover rows 0 to 2 and
        // columns 35 to 37, so a picture drawn too large or off by one shows up in them.
        QVERIFY(Transparent(cell, QRect(0, 0, 38, 3)));
        QVERIFY(Transparent(cell, QRect(35, 0, 3, 38)));
    }

    void framesRareItems_data()
    {
        QTest::addColumn<int>("rarity");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("1") << 1 << QColor(0, 180, 0);
        QTest::newRow("2") << 2 << QColor(50, 100, 255);
        QTest::newRow("3") << 3 << kPurple;
        QTest::newRow("4") << 4 << QColor(250, 190, 0);
        QTest::newRow("5") << 5 << QColor(185, 35, 35);
    }
    void framesRareItems()
    {
        QFETCH(int, rarity);
        QFETCH(QColor, colour);
        Item item = Make(Blank);
        item.SetAttributeI32(54, rarity);
        const QImage cell = Cell(item);
        QImage expected(38, 38, QImage::Format_ARGB32_Premultiplied);
        expected.fill(Qt::transparent);
        {
            QPainter p(&expected);
            QColor fill = colour;
            // Alpha 51 of 255 is a fifth. The fill goes down first and the opaque one-pixel
            // outline over it, so the edge shows the pure colour and only the inside is tinted.
            fill.setAlpha(51);
            p.fillRect(3, 3, 32, 32, fill);
            p.fillRect(3, 3, 32, 1, colour);
            p.fillRect(3, 34, 32, 1, colour);
            p.fillRect(3, 3, 1, 32, colour);
            p.fillRect(34, 3, 1, 32, colour);
        }
        QVERIFY(SameImage(cell, expected, "rarity"));
    }

    void drawsNoFrameForUnknownRarity_data()
    {
        QTest::addColumn<int>("rarity");
        QTest::newRow("0") << 0;
        QTest::newRow("6") << 6;
        QTest::newRow("negative") << -1;
    }
    void drawsNoFrameForUnknownRarity()
    {
        QFETCH(int, rarity);
        Item item = Make(Blank);
        item.SetAttributeI32(54, rarity);
        QVERIFY(Transparent(Cell(item), QRect(0, 0, 38, 38)));
    }

    void veilsBrokenItemsWithoutRarityFill()
    {
        Item item = Make(Armor);
        item.SetAttributeI32(54, 3);
        const QImage cell = Cell(item);
        QCOMPARE(At(cell, 3, 3), kPurple);
        QCOMPARE(At(cell, 20, 34), kPurple);
        // Exactly 170 means the veil lies on an empty cell. Over the rarity fill the alpha would
        // be 170 + 51 * 85 / 255 = 187. The outline at 3 and 34 stays uncovered, as the veil runs
        // from 4 to 33.
        QCOMPARE(At(cell, 20, 20), QColor(0, 0, 0, 170));
        QCOMPARE(At(cell, 4, 4), QColor(0, 0, 0, 170));
        QCOMPARE(At(cell, 33, 33), QColor(0, 0, 0, 170));

        // Once attribute 39 holds 40 the veil is gone and the fill is back, so the centre has the
        // fill's alpha of 51.
        item.SetAttributeI32(39, 40);
        QCOMPARE(qAlpha(Cell(item).pixel(20, 20)), 51);
    }

    void writesTheCountOfStacksOnly_data()
    {
        QTest::addColumn<quint32>("typeId");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("stack of 100") << quint32(Coins) << 100 << QStringLiteral("100");
        QTest::newRow("stack of 1") << quint32(Coins) << 1 << QStringLiteral("1");
        QTest::newRow("not a stack") << quint32(Blank) << 5 << QString();
    }
    void writesTheCountOfStacksOnly()
    {
        QFETCH(quint32, typeId);
        QFETCH(int, count);
        QFETCH(QString, text);
        const QImage cell = Cell(Make(typeId, quint16(count)));
        if (text.isEmpty()) {
            QVERIFY(Transparent(cell, QRect(0, 0, 38, 38)));
            return;
        }
        // Checked before the comparison, because two empty images would also be equal if no glyph
        // were drawn at all.
        QVERIFY(!Transparent(cell, QRect(11, 23, 22, 12)));
        QVERIFY(SameImage(cell, TextReference(text, QRect(11, 23, 22, 12), 7, 230), "count"));
    }

    void writesTheUpgradeAboveOne_data()
    {
        QTest::addColumn<int>("attribute45");
        QTest::addColumn<QString>("text");
        // The text shows the attribute less one: 4 gives +3, 2 gives +1, and 1 gives no text
        // instead of +0.
        QTest::newRow("1 is none") << 1 << QString();
        QTest::newRow("2 is +1") << 2 << QStringLiteral("+1");
        QTest::newRow("4 is +3") << 4 << QStringLiteral("+3");
    }
    void writesTheUpgradeAboveOne()
    {
        QFETCH(int, attribute45);
        QFETCH(QString, text);
        Item item = Make(Blank);
        item.SetAttributeU32(45, quint32(attribute45));
        const QImage cell = Cell(item);
        if (text.isEmpty())
            QVERIFY(Transparent(cell, QRect(0, 0, 38, 38)));
        else
            QVERIFY(SameImage(cell, TextReference(text, QRect(11, 23, 22, 12), 7, 250), "upgrade"));
    }

    void writesTiersOneToNine_data()
    {
        QTest::addColumn<quint32>("typeId");
        QTest::addColumn<QString>("text");
        QTest::newRow("tier 3") << quint32(Tiered) << QStringLiteral("III");
        // Ten is the first tier past the numerals the cell writes, so nothing may be drawn for it.
        QTest::newRow("tier 10 is none") << quint32(HighTier) << QString();
    }
    void writesTiersOneToNine()
    {
        QFETCH(quint32, typeId);
        QFETCH(QString, text);
        const QImage cell = Cell(Make(typeId));
        if (text.isEmpty())
            QVERIFY(Transparent(cell, QRect(0, 0, 38, 38)));
        else
            QVERIFY(SameImage(cell, TextReference(text, QRect(12, 4, 22, 12), 6, 250), "tier"));
    }

    void laysOverlayImagesOverTheItem_data()
    {
        QTest::addColumn<quint32>("typeId");
        QTest::addColumn<QByteArray>("attribute56");
        QTest::addColumn<QColor>("atCorner");
        QTest::addColumn<QColor>("atNine");
        QTest::newRow("type overlay") << quint32(Marked) << QByteArray() << QColor(Qt::red) << QColor(Qt::red);
        QTest::newRow("item overlay") << quint32(Blank) << QByteArray("\x01", 1) << QColor(Qt::blue) << QColor(Qt::transparent);
        // The first byte decides, so a 0 followed by 1 is off. The length is given explicitly
        // because a string literal would otherwise end at the zero byte, leaving an empty array
        // and no attribute set at all.
        QTest::newRow("item overlay off") << quint32(Blank) << QByteArray("\x00\x01", 2) << QColor(Qt::transparent) << QColor(Qt::transparent);
        // Any nonzero first byte turns the overlay on, here 7. Blue at (2, 2) shows the item's
        // image on top; at (9, 9) the 6 x 6 image no longer reaches and the type's red one shows.
        QTest::newRow("both, item on top") << quint32(Marked) << QByteArray("\x07", 1) << QColor(Qt::blue) << QColor(Qt::red);
    }
    void laysOverlayImagesOverTheItem()
    {
        QFETCH(quint32, typeId);
        QFETCH(QByteArray, attribute56);
        Item item = Make(typeId);
        if (!attribute56.isEmpty())
            item.SetAttributeBytes(56, attribute56);
        const QImage cell = Cell(item);
        QTEST(At(cell, 2, 2), "atCorner");
        QTEST(At(cell, 9, 9), "atNine");
        QVERIFY(Transparent(cell, QRect(12, 12, 26, 26)));
    }

    void drawsOnlyTheUnconditionalPartsWithOptionsOff()
    {
        Item item = Make(Armor);
        item.SetAttributeI32(54, 3);
        item.SetAttributeU32(45, 4);
        item.SetAttributeBytes(56, "\x01");
        // With the three options off, the rarity frame and the upgrade text go, while the overlay
        // image and the veil stay, as no option governs them.
        const QImage cell = Cell(item, ItemCellOptions{false, false, false});
        QCOMPARE(At(cell, 3, 3), QColor(Qt::blue));          // the overlay image, no frame
        QCOMPARE(At(cell, 3, 34), QColor(Qt::transparent));  // no outline
        QCOMPARE(At(cell, 20, 20), QColor(0, 0, 0, 170));    // the veil stays
        // The same armor without rarity or upgrade, drawn with the default options, must give an
        // equal cell. This catches leftovers that the three single pixels above would miss.
        Item plain = Make(Armor);
        plain.SetAttributeBytes(56, "\x01");
        QVERIFY(SameImage(cell, Cell(plain), "options-off"));  // no upgrade text either

        Item tiered = Make(Tiered);
        QVERIFY(Transparent(Cell(tiered, ItemCellOptions{true, true, false}), QRect(0, 0, 38, 38)));
    }

    // The game state hands its settings over as these options (tests/core,
    // tst_gamestate); a stand-in hands them over here.
    void followsTheCurrentDisplayOptions()
    {
        {
            // The options count as current while this object exists, and the inner block ends it
            // with the test. Changing a value between two draws must show at once, so DrawIcon has
            // to ask for the options on each call.
            StandInCellOptions current;
            Item item = Make(Blank);
            item.SetAttributeI32(54, 3);
            auto draw = [&] {
                QImage image(38, 38, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                item.DrawIcon(&painter);
                return image;
            };
            current.options.rarity = true;
            QCOMPARE(At(draw(), 3, 3), kPurple);
            current.options.rarity = false;
            QVERIFY(Transparent(draw(), QRect(0, 0, 38, 38)));
        }
    }

    void drawsNothingWithoutAGameState()
    {
        Item item = Make(Gem);
        QImage image(38, 38, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Gem has a picture that other tests see drawn, so an empty cell here comes from the lack
        // of current options and not from the item.
        item.DrawIcon(&painter);
        painter.end();
        QVERIFY(Transparent(image, QRect(0, 0, 38, 38)));
    }
};

// The stores hand out pixmaps and the text needs fonts, so this test needs the GUI application
// that QTEST_MAIN sets up.
QTEST_MAIN(TestItemCell)
#include "tst_itemcell.moc"
