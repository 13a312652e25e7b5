/*
 * Checks how creature looks become pictures, using sample data written to a temporary folder and
 * loaded once before the tests. Cells and standing pictures are cached on the creature and handed
 * out as plain pointers, while animated pictures are made for the caller. The tests therefore look
 * at the creature's caches and a global count of colourings as well as at the returned pictures.
 */
#include "SceneSamples.h"

#include "core/GameState.h"
#include "render/CreatureOutfit.h"
#include "world/Creature.h"
#include "world/OutfitImage.h"

#include <QtTest>

using namespace SceneSamples;

class tst_CreatureOutfit : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void diagonalsFaceWestOrEast_data();
    void diagonalsFaceWestOrEast();
    void playerCellIsColouredOnceUntilTheLookChanges();
    void monsterWithAMaskedLookHasNoCells();
    void standingPictureIsKeptOnlyWhenSomethingWasDrawn();
    void animatedPictureBelongsToTheCaller();
    void looksLargerThanTheViewMakeNoPicture_data();
    void looksLargerThanTheViewMakeNoPicture();

private:
    std::shared_ptr<Creature> Make(char kind, uint32_t look);
    QTemporaryDir m_dir;
};

void tst_CreatureOutfit::initTestCase()
{
    QDir::setCurrent(m_dir.path());
    QVERIFY(WriteAndLoad(m_dir.path()));
}

// Creatures from here differ only in kind and look. The rest is fixed, so a different result comes
// from those two arguments.
std::shared_ptr<Creature> tst_CreatureOutfit::Make(char kind, uint32_t look)
{
    auto c = Creature::Create(1);
    c->SetKind(kind);
    c->SetHealthPercent(100);
    c->SetColours({86, 94, 10, 79, 20, 30});
    c->SetOutfitType(look);
    c->SetAnimation('S', 3);
    return c;
}

void tst_CreatureOutfit::diagonalsFaceWestOrEast_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<int>("look");
    // Directions 1 to 4 keep their own look. Of the diagonals, 5 and 7 use look 4, and 6 and 8 use
    // look 2. The values 0 and 9 on either side of the range give 3.
    for (auto [d, l] : std::vector<std::pair<int, int>>{{0, 3}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 4}, {6, 2}, {7, 4}, {8, 2}, {9, 3}})
        QTest::newRow(qPrintable(QString::number(d))) << d << l;
}

void tst_CreatureOutfit::diagonalsFaceWestOrEast()
{
    QFETCH(int, direction);
    QFETCH(int, look);
    QCOMPARE(int(CreatureOutfit::LookDirection(uint8_t(direction))), look);
}

void tst_CreatureOutfit::playerCellIsColouredOnceUntilTheLookChanges()
{
    auto player = Make('P', PlayerLook);
    // The count is shared by all creatures, so the test compares it with its value at the start
    // and not with a fixed number.
    const quint64 before = OutfitImage::ColouringCount();
    const QPixmap *cell = CreatureOutfit::GetOutfitCell(*player, 1, 1);
    QVERIFY(cell);
    // The same pointer and a single colouring show that the second call was served from the cache.
    QCOMPARE(CreatureOutfit::GetOutfitCell(*player, 1, 1), cell);
    QCOMPARE(OutfitImage::ColouringCount(), before + 1);
    // One cell per frame and cell of the look: 16 frames of one cell.
    QCOMPARE(player->OutfitImages().size(), size_t(16));
    // The sample look is one cell in size, so a second column has no cell. The final count shows
    // that asking for it colours nothing.
    QVERIFY(!CreatureOutfit::GetOutfitCell(*player, 2, 1));
    // New colours make the cached cells stale. The next request colours the look again, which
    // brings the count to two, and the earlier cell pointer is not used after this.
    player->SetColours({1, 2, 3, 4, 5, 6});
    QVERIFY(CreatureOutfit::GetOutfitCell(*player, 1, 1));
    QCOMPARE(OutfitImage::ColouringCount(), before + 2);
}

void tst_CreatureOutfit::monsterWithAMaskedLookHasNoCells()
{
    auto monster = Make('M', PlayerLook);
    // The same look gives cells to a player, so the refusal depends on the kind of creature. The
    // cache must stay empty as well.
    QVERIFY(!CreatureOutfit::GetOutfitCell(*monster, 1, 1));
    QVERIFY(monster->OutfitImages().empty());
    auto plain = Make('M', MonsterLook);
    QVERIFY(CreatureOutfit::GetOutfitCell(*plain, 1, 1));
    // Look 0 stands for no outfit picture here and gives a null cell.
    QVERIFY(!CreatureOutfit::GetOutfitCell(*Make('M', 0), 1, 1));
}

void tst_CreatureOutfit::standingPictureIsKeptOnlyWhenSomethingWasDrawn()
{
    auto monster = Make('M', MonsterLook);
    const QPixmap *standing = CreatureOutfit::GetStandingImage(*monster);
    QVERIFY(standing);
    QCOMPARE(standing->size(), QSize(64, 64));
    // An equal pointer means the picture is kept on the creature and not drawn again. The creature
    // owns it, so the caller must not delete it.
    QCOMPARE(CreatureOutfit::GetStandingImage(*monster), standing);
    // The coloured standing picture uses standing frame 1, which the sample
    // look lacks: nothing is drawn and nothing kept.
    auto player = Make('P', PlayerLook);
    QVERIFY(!CreatureOutfit::GetStandingImage(*player));
    QVERIFY(!player->StandingPicture());
}

void tst_CreatureOutfit::animatedPictureBelongsToTheCaller()
{
    auto player = Make('P', PlayerLook);
    std::unique_ptr<QPixmap> picture = CreatureOutfit::RenderAnimatedImage(*player);
    QVERIFY(picture);
    QCOMPARE(picture->size(), QSize(64, 64));
    // The animated picture must not end up in the creature's cache, where a later request for the
    // standing picture would find it.
    QVERIFY(!player->StandingPicture());
}

void tst_CreatureOutfit::looksLargerThanTheViewMakeNoPicture_data()
{
    QTest::addColumn<uint32_t>("look");
    QTest::addColumn<QSize>("size");
    // The limit is inclusive: 21 x 13 cells of 64 pixels make 1344 x 832, which is still drawn.
    // One more column or row gives no picture.
    QTest::newRow("as large as the view") << uint32_t(LargestLook) << QSize(21 * 64, 13 * 64);
    QTest::newRow("a column more") << uint32_t(WideLook) << QSize();
    QTest::newRow("a row more") << uint32_t(TallLook) << QSize();
}

void tst_CreatureOutfit::looksLargerThanTheViewMakeNoPicture()
{
    QFETCH(uint32_t, look);
    QFETCH(QSize, size);
    auto monster = Make('M', look);
    const QPixmap *standing = CreatureOutfit::GetStandingImage(*monster);
    // A null picture is turned into an invalid QSize, so one comparison covers both the drawn and
    // the refused looks.
    QCOMPARE(standing ? standing->size() : QSize(), size);
    std::unique_ptr<QPixmap> animated = CreatureOutfit::RenderAnimatedImage(*monster);
    QCOMPARE(animated ? animated->size() : QSize(), size);
}

QTEST_MAIN(tst_CreatureOutfit)
#include "tst_creatureoutfit.moc"
