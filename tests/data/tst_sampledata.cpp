/*
 * Writes the sample data set into a temporary directory once, opens it through the type, sprite,
 * image, condition, spell and text readers, and then checks that the ids in one table lead to
 * usable entries in the others. The readers are members shared by the tests, which look things up
 * in them and load nothing further; one test also reads the text file itself. Item types are the
 * usual starting point: from a type the checks go to its frames, from there to sprite ids and
 * pixels, or by its text id to the four language tables. Other tests hold fixed lists of image and
 * text ids that must be present.
 */
#include "data/ColorPalette.h"
#include "data/ConditionTypeTable.h"
#include "data/ImageArchive.h"
#include "data/ItemFrame.h"
#include "data/ItemImage.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "data/SpriteStore.h"
#include "data/TextTable.h"
#include "fixtures/SampleDataSet.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// True as soon as one pixel has an alpha above 0, so a faint pixel counts as well as a solid one.
// A null or empty image has no rows to scan and gives false.
bool HasOpaquePixel(const QImage &image)
{
    // After the conversion each pixel carries an alpha value; a picture stored without an alpha
    // channel comes out with 255 everywhere and therefore passes on its first pixel.
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x)
            if (qAlpha(argb.pixel(x, y)) != 0)
                return true;
    return false;
}

} // namespace

// The sample set loads through every reader, and what it refers to is there
// (its monster file: tests/bestiary, tst_bestiarydatabase).
class TestSampleData : public QObject
{
    Q_OBJECT

private:
    // Must stay the first member: the readers below take its path in their initialisers, and
    // members are built in declaration order. It is also destroyed last, so the directory outlives
    // the readers.
    QTemporaryDir m_dir;
    ItemTypeDatabase m_types{m_dir.path()};
    SpriteStore m_sprites{m_dir.path()};
    ImageArchive m_images{m_dir.path()};
    ConditionTypeTable m_conditions{m_dir.path()};
    SpellTable m_spells{m_dir.path()};
    // The index is the language number passed to Load, 0 to 3; all four are filled from the same
    // file.
    TextTable m_texts[4];

private slots:
    void initTestCase()
    {
        // Qt Test runs this function before the tests and skips them when it fails. The files have
        // to be written before the first reader opens, and each QVERIFY returns at once on
        // failure, so the first broken reader is the one reported.
        QVERIFY(SampleData::Write(m_dir.path()));
        QVERIFY(m_types.Load());
        QVERIFY(m_sprites.Open());
        QVERIFY(m_images.Open());
        QVERIFY(m_conditions.Load());
        QVERIFY(m_spells.Load());
        for (quint8 language = 0; language < 4; ++language)
            QVERIFY(m_texts[language].Load(m_dir.filePath(QStringLiteral("korvalithe.msg")), language));
    }

    void groundsShowThePalettesColourOfTheirKind_data()
    {
        // Column names and types must match the QFETCH calls in the function of the same name
        // without _data, which runs once for each row.
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QString>("colourName");
        QTest::newRow("grass") << quint32(SampleData::Grass) << QStringLiteral("Flora Gen\u00e9rica Livre");
        QTest::newRow("stone") << quint32(SampleData::StoneFloor) << QStringLiteral("Pedra Livre");
        QTest::newRow("water") << quint32(SampleData::Water) << QStringLiteral("\u00c1gua");
        QTest::newRow("wall") << quint32(SampleData::Wall) << QStringLiteral("Pedra Bloqueada");
    }
    void groundsShowThePalettesColourOfTheirKind()
    {
        QFETCH(quint32, type);
        QFETCH(QString, colourName);
        const ItemType *t = m_types.FindType(type);
        QVERIFY(t);
        // The type's minimapColor selects the palette entry, and the entry's name is compared
        // exactly, accents and capitals included.
        QCOMPARE(ColorPalette::Instance().Entries().at(t->minimapColor).name, colourName);
    }

    void drawsEverySpriteOfEveryType()
    {
        // Ids may have gaps, so a missing type is skipped and is no failure. The highest id itself
        // is included.
        for (quint32 id = 0; id <= m_types.GetHighestId(); ++id) {
            const ItemType *type = m_types.FindType(id);
            if (!type)
                continue;
            // Without this check a type with no frames would pass, since the loops below would
            // have nothing to look at.
            QVERIFY2(!type->Frames().empty(), qPrintable(QString::number(id)));
            for (const auto &frame : type->Frames()) {
                // One image for each cell, doubled by a second layer: a type of 2 rows and 2
                // columns needs 4 images, or 8 with the layer.
                QCOMPARE(int(frame.images.size()), type->rows * type->columns * (type->secondLayer ? 2 : 1));
                for (const auto &image : frame.images) {
                    // A cell may hold no sprite: the corpse lies in its bottom row.
                    if (image.spriteId == 0)
                        continue;
                    // The pointer is tested before toImage is called on it, so an unknown sprite
                    // id ends in a failure naming type and sprite. A sprite that is fully
                    // transparent fails too.
                    const QPixmap *sprite = m_sprites.GetPixmap(image.spriteId);
                    QVERIFY2(sprite && HasOpaquePixel(sprite->toImage()),
                             qPrintable(QStringLiteral("type %1 sprite %2").arg(id).arg(image.spriteId)));
                }
            }
        }
    }

    void namesEveryTypeInEveryLanguage()
    {
        for (quint32 id = 0; id <= m_types.GetHighestId(); ++id) {
            const ItemType *type = m_types.FindType(id);
            if (!type)
                continue;
            for (const TextTable &texts : m_texts)
                QVERIFY2(!texts.Get(type->nameTextId).isEmpty(), qPrintable(QString::number(id)));
        }
    }

    void holdsTheKindsOfTypesTheScreensNeed()
    {
        // The small numeric fields are cast to int so that both sides of QCOMPARE have the same
        // type.
        QCOMPARE(int(m_types.FindType(SampleData::Grass)->stackClass), 0);
        QCOMPARE(int(m_types.FindType(SampleData::Wall)->stackClass), 4 + 2);
        QVERIFY(!m_types.FindType(SampleData::Wall)->seeThrough);
        QVERIFY(m_types.FindType(SampleData::GoldCoins)->stackable);
        QVERIFY(m_types.FindType(SampleData::Bag)->IsContainer());
        QCOMPARE(int(m_types.FindType(SampleData::Bag)->capacity), 10);
        QCOMPARE(int(m_types.FindType(SampleData::Sword)->tier), 2);
        // The market board and the lamp stand in the way of a walk.
        for (const quint32 post : {quint32(SampleData::Sign), quint32(SampleData::Lamp)})
            QVERIFY((m_types.FindType(post)->walkFlags & ItemType::WalkBlocking) != 0);
        // The corpse is both a container and a look. Its 'D' frame is asked for with 0 as second
        // argument, while the 'S' and 'W' frames below use 1 to 4.
        const ItemType *corpse = m_types.FindType(SampleData::Corpse);
        QVERIFY(corpse->IsContainer() && corpse->IsLook() && corpse->rows == 2 && corpse->columns == 2);
        QVERIFY(corpse->FindFrame('D', 0, 0));
        const ItemType *outfit = m_types.FindType(SampleData::Outfit);
        QVERIFY(outfit->IsLook() && outfit->secondLayer);
        // A spot check of a few frames; looksHaveEveryFrameACreaturePlays goes through the full
        // ranges.
        for (quint8 d = 1; d <= 4; ++d) {
            QVERIFY(outfit->FindFrame('S', d, 0));
            // Coloured standing pictures use the second standing frame.
            QVERIFY(outfit->FindFrame('S', d, 1));
            QVERIFY(outfit->FindFrame('W', d, 1));
        }
        // Monsters are drawn without colours, so their look has no mask.
        const ItemType *rat = m_types.FindType(SampleData::RatLook);
        QVERIFY(rat->IsLook() && !rat->secondLayer);
        for (quint8 d = 1; d <= 4; ++d)
            QVERIFY(rat->FindFrame('S', d, 0) && rat->FindFrame('W', d, 1));
    }

    // A look fills its cell as real ones do, so the name and bars drawn above
    // the cell sit just over the figure: the traveller from the top edge to
    // the bottom one, the rat over the lower part.
    void looksFillTheirCell_data()
    {
        // Rows count from 0 at the top. The first visible row may be at most highestTop, the last
        // at least lowestBottom, and the span between them at least fewestRows.
        QTest::addColumn<quint32>("look");
        QTest::addColumn<int>("highestTop");
        QTest::addColumn<int>("lowestBottom");
        QTest::addColumn<int>("fewestRows");
        for (quint8 d = 1; d <= 4; ++d) {
            // For the traveller the limits meet exactly: rows 2 to 61 are 60 rows. For the rat the
            // span is the stricter rule: a figure starting at row 32 must reach row 61 to make 30
            // rows, though 48 alone would satisfy lowestBottom.
            QTest::addRow("traveller %d", d) << quint32(SampleData::Outfit) << 2 << 61 << 60;
            QTest::addRow("rat %d", d) << quint32(SampleData::RatLook) << 32 << 48 << 30;
        }
    }

    void looksFillTheirCell()
    {
        QFETCH(quint32, look);
        QFETCH(int, highestTop);
        QFETCH(int, lowestBottom);
        QFETCH(int, fewestRows);
        // The number is read back from the last character of the row's tag, so "rat 3" gives 3.
        // Tags must keep ending in that single digit.
        const quint8 d = quint8(QString::fromLatin1(QTest::currentDataTag()).right(1).toInt());
        const ItemFrame *frame = m_types.FindType(look)->FindFrame('S', d, 0);
        QVERIFY(frame);
        const auto image = frame->FindImage(1, 1, 0);
        QVERIFY(image);
        const QPixmap *pixmap = m_sprites.GetPixmap(image->spriteId);
        QVERIFY(pixmap);
        const QImage argb = pixmap->toImage().convertToFormat(QImage::Format_ARGB32);
        // Start values for a picture with no visible pixel: bottom stays -1, below either
        // lowestBottom, so the check at the end fails.
        int top = argb.height(), bottom = -1;
        for (int y = 0; y < argb.height(); ++y)
            for (int x = 0; x < argb.width(); ++x)
                if (qAlpha(argb.pixel(x, y)) != 0) {
                    top = std::min(top, y);
                    // No maximum is needed, because y only grows.
                    bottom = y;
                }
        // Both end rows count, hence the + 1.
        QVERIFY2(top <= highestTop && bottom >= lowestBottom && bottom - top + 1 >= fewestRows,
                 qPrintable(QStringLiteral("opaque rows %1..%2").arg(top).arg(bottom)));
    }

    // A creature loops six standing frames and spreads four over a step;
    // a look missing one of them vanishes while it is due.
    void looksHaveEveryFrameACreaturePlays()
    {
        for (const quint32 id : {quint32(SampleData::Outfit), quint32(SampleData::RatLook)}) {
            const ItemType *look = m_types.FindType(id);
            QVERIFY(look);
            for (quint8 d = 1; d <= 4; ++d) {
                // Six 'S' and four 'W' frames for each of four values of d make 40 frames a look;
                // the message names the one that is absent.
                for (quint8 n = 0; n < 6; ++n)
                    QVERIFY2(look->FindFrame('S', d, n), qPrintable(QStringLiteral("%1 S %2 %3").arg(id).arg(d).arg(n)));
                for (quint8 n = 0; n < 4; ++n)
                    QVERIFY2(look->FindFrame('W', d, n), qPrintable(QStringLiteral("%1 W %2 %3").arg(id).arg(d).arg(n)));
            }
        }
    }

    void hasTheImagesItRefersTo()
    {
        // Only the presence of an image is asked here; hasEveryImageTheScreensPaint also wants a
        // visible pixel.
        for (const auto &entry : m_conditions.GetTypes())
            QVERIFY2(m_images.GetImage(int(entry.second->imageId)), qPrintable(QString::number(entry.first)));
        for (int id : {108, 580, 581, 582, 583, 584, 585, 586, 587, 720, 721, 1174})
            QVERIFY2(m_images.GetImage(id), qPrintable(QString::number(id)));
        QCOMPARE(m_images.GetImage(1367)->size(), m_images.GetImage(1368)->size());
    }

    // The login window, world list, character page, boxes, skinned buttons,
    // main window and game view all find their pictures.
    void hasEveryImageTheScreensPaint()
    {
        std::vector<int> ids = {1,   2,   141, 142, 143, 150, 151, 152, 155, 156, 157, 180, 181, 222,  224,  225,
                                226, 228, 229, 291, 292, 370, 371, 372, 373, 374, 375, 376, 378, 509,  511,  512,
                                523, 524, 525, 526, 527, 528, 529, 530, 535, 536, 537, 538, 539, 540,  720,  721,
                                807, 833, 835, 897, 946, 954, 1099, 1138, 1139, 1202, 1374, 1378};
        for (int id = 625; id <= 651; ++id)
            ids.push_back(id);
        for (int id = 787; id <= 794; ++id)
            ids.push_back(id);
        for (int id = 732; id <= 767; ++id)  // the improvement window's animation
            ids.push_back(id);
        for (int id : ids) {
            const QImage *image = m_images.GetImage(id);
            QVERIFY2(image && HasOpaquePixel(*image), qPrintable(QString::number(id)));
        }
    }

    // The guild windows' panels are of their windows' sizes, and the guild
    // rank badges (ranks 1 to 3) are small pictures of their own.
    void keepsTheGuildPanelsApartFromTheRankBadges()
    {
        // The first element spells out the pair type, which lets the braced ones after it convert
        // to it.
        for (const auto &panel : {std::pair<int, QSize>{938, QSize(415, 447)}, {939, QSize(415, 297)},
                                  {947, QSize(415, 447)}}) {
            const QImage *image = m_images.GetImage(panel.first);
            QVERIFY2(image && image->size() == panel.second, qPrintable(QString::number(panel.first)));
        }
        for (int rank = 1; rank <= 3; ++rank) {
            // Ranks 1 to 3 give ids 941, 943 and 945, which lie between the panels 939 and 947.
            // The width limit tells a badge from a panel 415 pixels wide.
            const QImage *badge = m_images.GetImage(939 + 2 * rank);
            QVERIFY2(badge && badge->width() <= 16 && HasOpaquePixel(*badge), qPrintable(QString::number(rank)));
        }
    }

    void keepsTheLoginFormInsideItsBackground()
    {
        const QImage *login = m_images.GetImage(1);
        QVERIFY(login);
        // The form is placed 398 + 281 pixels below the picture's top.
        QVERIFY(login->height() >= 398 + 281);
        QVERIFY(login->width() >= 762);
    }

    void showsEveryScreenTextInEveryLanguage()
    {
        const quint32 ids[] = {1,   3,   20,  101, 102, 103, 104, 105, 106,  108,  109,  110,  111,  112, 113, 114,
                               115, 116, 118, 189, 192, 193, 196, 239, 338,  339,  340,  366,  2075, 2076, 2287,
                               2418, 2426, 2518, 3431, 5101, 5102, 5142, 5483};
        // The failure message gives the id but not the language, so look it up in all four tables.
        for (quint32 id : ids)
            for (const TextTable &texts : m_texts)
                QVERIFY2(!texts.Get(id).isEmpty(), qPrintable(QString::number(id)));
    }

    // The table keeps the last record of an id, so a second record of one
    // silently replaces the text another window was written against.
    void writesEveryTextIdOnce()
    {
        QFile file(m_dir.filePath(QStringLiteral("korvalithe.msg")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file is read directly because a loaded table no longer shows repeats. The first 8
        // bytes are not part of the packed text and are cut off before inflating.
        const QList<QByteArray> lines = TextTable::Inflate(file.readAll().mid(8)).split('\n');
        // Each record takes five lines, the id first. A line break after the last record would
        // break this: 10 lines would split into 11 pieces.
        QVERIFY(lines.size() % 5 == 0);
        QSet<QByteArray> seen;
        QStringList repeated;
        for (int i = 0; i < lines.size(); i += 5) {
            // Ids are compared as bytes, and repeats are collected so that one run reports them
            // all; an id written three times is listed twice.
            if (seen.contains(lines.at(i)))
                repeated << QString::fromLatin1(lines.at(i));
            seen.insert(lines.at(i));
        }
        QVERIFY2(repeated.isEmpty(), qPrintable(repeated.join(QLatin1Char(' '))));
    }

    void hasSpellsWithTexts()
    {
        QVERIFY(!m_spells.GetSpells().empty());
        for (const auto &entry : m_spells.GetSpells()) {
            QVERIFY(!m_texts[1].Get(entry.second->nameTextId).isEmpty());
            // Only levels with an areaIndex below 23 must have an area: 22 is looked up, 23 passes
            // without a lookup.
            for (const auto &level : entry.second->levels)
                QVERIFY(level->areaIndex >= 23 || m_spells.GetArea(*level));
        }
        for (quint32 id : {112u, 192u, 193u, 2075u, 2076u})
            QVERIFY(!m_texts[0].Get(id).isEmpty());
    }
};

// QPixmap needs a running GUI application, which this macro creates before the test object; the
// guiless variant would not do. The moc include after it is needed because the Q_OBJECT class is
// defined in a .cpp file.
QTEST_MAIN(TestSampleData)
#include "tst_sampledata.moc"
