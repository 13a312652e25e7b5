// The character button: bound to an entry of the character list it shows
// the entry's look standing, or animated while checked, with the name along
// its top; unbound it is fully transparent. The look is a plain one of our
// own fixture files (a standing frame and two walking frames facing south).
#include "core/PlayerInfo.h"
#include "core/PlayerSession.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/FixturePictures.h"
#include "fixtures/ItemTypeFileWriter.h"
#include "fixtures/SpriteArchiveWriter.h"
#include "render/CreatureOutfit.h"
#include "ui/widgets/gBtnChar.h"
#include "world/Creature.h"

#include <QPainter>
#include <QFile>
#include <QtTest>

namespace {
// The one look that the fixture type file defines for characters; the other id is left out of it
// on purpose, so its lookup finds no type.
constexpr quint32 Look = 500;
constexpr quint32 UnknownLook = 9999;

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    // A failed open skips the write, and a short write counts as failure too, so no test runs on a
    // cut-off file.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}
} // namespace

// Binds buttons to a three-entry character list and compares what they paint with a plain ground
// or with a picture drawn by CreatureOutfit. The type and sprite files are written and loaded
// once, since the databases are shared instances, while the list is rebuilt before every test.
// OnGround and Ground produce images of the same size and format, so that any differing pixel
// comes from the button.
class tst_gBtnChar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void unboundButtonIsFullyTransparent_data();
    void unboundButtonIsFullyTransparent();
    void bindingBuildsPreviewFromEntry();
    void showsStandingFigureWhileUnchecked();
    void showsAnimatedFrameWhileChecked();
    void unknownLookShowsOnlyTheName();
    void centresNameInTopStrip();
    void rebindingReplacesAndMinusOneEmpties();

private:
    // Entries made here differ only in id, name and look. The sex is 2 and the colours are fixed,
    // which lets two entries with the same look be told apart by name alone.
    static std::shared_ptr<PlayerInfo> Entry(uint32_t id, const QString &name, uint32_t outfit)
    {
        auto p = std::make_shared<PlayerInfo>();
        p->id = id;
        p->name = name;
        p->outfitType = outfit;
        p->level = 42;
        p->vocation = 3;
        p->sex = 2;
        p->colours = {10, 20, 30, 40, 50, 60};
        return p;
    }
    // The button drawn on a plain ground, and the ground alone.
    static QImage OnGround(gBtnChar *b)
    {
        QWidget host;
        host.resize(128, 128);
        host.setStyleSheet(QStringLiteral("background: rgb(0, 90, 0);"));
        b->setParent(&host);
        b->setGeometry(0, 0, 128, 128);
        const QImage img = host.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The host deletes its children when it goes out of scope, but the button belongs to the
        // calling test, so it must be detached first.
        b->setParent(nullptr);
        return img;
    }
    static QImage Ground()
    {
        QWidget host;
        host.resize(128, 128);
        host.setStyleSheet(QStringLiteral("background: rgb(0, 90, 0);"));
        return host.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    // Pixels of the figure area (below the name strip) that differ from the ground.
    static QRect FigureArea(const QImage &img, const QImage &ground)
    {
        QRect r;
        // Rows 0 to 21 are skipped because the name is painted there. If nothing differs, the
        // result is an empty rectangle.
        for (int y = 22; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (img.pixel(x, y) != ground.pixel(x, y))
                    r |= QRect(x, y, 1, 1);
        return r;
    }
    QTemporaryDir dir;
};

void tst_gBtnChar::initTestCase()
{
    const QString gamedata = dir.filePath(QStringLiteral("gamedata"));
    QVERIFY(QDir().mkpath(gamedata));
    ItemTypeRecord look;
    look.id = Look;
    look.typeCode = 'T';
    // For direction 3 the look has a standing frame with sprite 1 and walking frames with sprites
    // 2 and 3. Direction 2 has its own standing sprite, 4, so a wrong direction would give another
    // picture.
    look.frames = {{1000, 3, 'S', {1}}, {150, 3, 'W', {2}}, {150, 3, 'W', {3}},
                   {1000, 2, 'S', {4}}};
    QVERIFY(WriteFile(gamedata + QStringLiteral("/korvalithe.dat"),
                      ItemTypeFileWriter::EncodeTypes({ItemTypeRecord::Simple(100, 'G', 4), look})));
    QVERIFY(WriteFile(gamedata + QStringLiteral("/korvalithe.ioi"), ItemTypeFileWriter::EncodeItemInfo({})));
    // Each sprite gets its own shape and colour, so that a wrong frame cannot pass for the right
    // one.
    auto sprite = [](quint32 id, FixturePictures::Shape shape, QColor c) {
        SpriteRecord r;
        r.id = id;
        r.data = FixturePictures::SpritePng(shape, c);
        return r;
    };
    using FixturePictures::Shape;
    QVERIFY(WriteFile(gamedata + QStringLiteral("/korvalithe.spr"),
                      SpriteArchiveWriter::Encode({sprite(1, Shape::Circle, QColor(200, 40, 40)),
                                                   sprite(2, Shape::Diamond, QColor(40, 200, 40)),
                                                   sprite(3, Shape::Cross, QColor(40, 40, 200)),
                                                   sprite(4, Shape::Square, QColor(90, 90, 90))})));
    // The folders are set only after all files are written, and before Load and Open read from
    // them.
    ItemTypeDatabase::Instance().SetFolder(gamedata);
    QVERIFY(ItemTypeDatabase::Instance().Load());
    SpriteStore::Instance().SetFolder(gamedata);
    QVERIFY(SpriteStore::Instance().Open());
}

void tst_gBtnChar::init()
{
    // Index 0 and index 2 share a look; index 1 has the unknown one. With three entries, index 3
    // is the first past the end.
    PlayerSession::Instance().characters = {Entry(7, QStringLiteral("Aria"), Look),
                                            Entry(8, QStringLiteral("Ghost"), UnknownLook),
                                            Entry(9, QStringLiteral("Bren"), Look)};
}

void tst_gBtnChar::unboundButtonIsFullyTransparent_data()
{
    QTest::addColumn<int>("index");
    // -2 is a marker for this test only and is never passed to the button; it stands for a button
    // on which SetCharacter was not called.
    QTest::newRow("new button") << -2;
    QTest::newRow("unbound") << -1;
    QTest::newRow("past the list") << 3;
}

void tst_gBtnChar::unboundButtonIsFullyTransparent()
{
    QFETCH(int, index);
    gBtnChar b;
    // The caption and the checked state give the button something it might wrongly paint while
    // unbound.
    b.setText(QStringLiteral("caption"));
    b.setCheckable(true);
    b.setChecked(true);
    if (index != -2)
        b.SetCharacter(index);
    QCOMPARE(b.GetIndex(), -1);
    QVERIFY(!b.GetPreview());
    QCOMPARE(OnGround(&b), Ground());
}

void tst_gBtnChar::bindingBuildsPreviewFromEntry()
{
    gBtnChar b;
    b.SetCharacter(0);
    QCOMPARE(b.GetIndex(), 0);
    const std::shared_ptr<Creature> c = b.GetPreview();
    QVERIFY(c);
    QCOMPARE(c->GetId(), 7u);
    QCOMPARE(c->GetKind(), 'P');
    QCOMPARE(c->GetHealthPercent(), quint8(100));
    QCOMPARE(c->GetOutfitId(), Look);
    QVERIFY(c->GetOutfitType());
    QCOMPARE(c->GetColours(), (std::array<uint8_t, 6>{10, 20, 30, 40, 50, 60}));
    QCOMPARE(c->GetName(), QStringLiteral("Aria"));
    QCOMPARE(c->GetLevel(), quint16(42));
    QCOMPARE(c->GetVocation(), quint8(3));
    // The entry's sex, 2, arrives as player byte 0.
    QCOMPARE(c->GetPlayerByte(0), quint8(2));
    // The preview starts out standing in direction 3, the one for which the fixture look has both
    // standing and walking frames.
    QCOMPARE(c->GetState(), 'S');
    QCOMPARE(c->GetDirection(), quint8(3));
}

void tst_gBtnChar::showsStandingFigureWhileUnchecked()
{
    gBtnChar b;
    b.setCheckable(true);
    b.SetCharacter(0);
    // The preview is set walking, yet an unchecked button must go on showing the standing picture.
    b.GetPreview()->SetAnimation('W', 3);
    const QPixmap *standing = CreatureOutfit::GetStandingImage(*b.GetPreview());
    QVERIFY(standing);
    const QImage img = OnGround(&b);
    const QRect figure = FigureArea(img, Ground());
    QVERIFY(!figure.isEmpty());
    QVERIFY(QRect(QPoint(0, 0), standing->size()).contains(figure));

    // the figure drawn is the standing picture, at (0, 0)
    QImage expected = Ground();
    {
        QPainter p(&expected);
        p.drawPixmap(0, 0, *standing);
    }
    // The comparison starts at row 22, because the name covers the rows above and is not in the
    // expected picture.
    for (int y = 22; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            QCOMPARE(img.pixel(x, y), expected.pixel(x, y));
}

void tst_gBtnChar::showsAnimatedFrameWhileChecked()
{
    gBtnChar b;
    b.setCheckable(true);
    b.SetCharacter(0);
    const QImage standing = OnGround(&b);
    b.setChecked(true);
    QCOMPARE(OnGround(&b), standing);  // standing still: the same frame

    // Until now checking the button changed nothing, as the creature stood still. Walking uses
    // sprites 2 and 3 instead of 1, so the picture must change.
    b.GetPreview()->SetAnimation('W', 3);
    const QImage walking = OnGround(&b);
    QVERIFY(walking != standing);
    std::unique_ptr<QPixmap> frame = CreatureOutfit::RenderAnimatedImage(*b.GetPreview());
    QVERIFY(frame);
    QImage expected = Ground();
    {
        QPainter p(&expected);
        p.drawPixmap(0, 0, *frame);
    }
    for (int y = 22; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            QCOMPARE(walking.pixel(x, y), expected.pixel(x, y));
}

void tst_gBtnChar::unknownLookShowsOnlyTheName()
{
    gBtnChar b;
    b.setCheckable(true);
    b.setChecked(true);
    b.SetCharacter(1);
    QVERIFY(b.GetPreview());
    // The preview exists even though its look has no type; only the figure is missing.
    QVERIFY(!b.GetPreview()->GetOutfitType());
    const QImage img = OnGround(&b);
    QVERIFY(FigureArea(img, Ground()).isEmpty());
    // Something besides the ground was painted, and the check above rules out the figure area, so
    // it is the name.
    QVERIFY(img != Ground());
}

void tst_gBtnChar::centresNameInTopStrip()
{
    gBtnChar b;
    b.SetCharacter(1);  // no figure: only the name
    const QImage img = OnGround(&b);
    const QImage ground = Ground();
    // White collects the letters alone, changed also their outline and blended edges.
    QRect white, changed;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            if (img.pixel(x, y) != ground.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
            if (img.pixel(x, y) == qRgb(255, 255, 255))
                white |= QRect(x, y, 1, 1);
        }
    QVERIFY(!white.isEmpty());
    QVERIFY(QRect(0, 0, 129, 23).contains(changed));
    // 64 is the middle of the 128-pixel width. The small slack here and in the next check allows
    // for the uneven shape of the letters.
    QVERIFY(qAbs(white.center().x() - 64) <= 2);
    QVERIFY(qAbs(white.center().y() - 11) <= 3);
    // the black outline surrounds the white text
    QVERIFY(changed.contains(white));
    QVERIFY(changed.width() > white.width());
}

void tst_gBtnChar::rebindingReplacesAndMinusOneEmpties()
{
    gBtnChar b;
    b.SetCharacter(0);
    const QImage aria = OnGround(&b);
    b.SetCharacter(2);
    QCOMPARE(b.GetPreview()->GetName(), QStringLiteral("Bren"));
    QCOMPARE(b.GetPreview()->GetId(), 9u);
    // Both entries have the same look and colours, so the images can differ only through the name.
    QVERIFY(OnGround(&b) != aria);
    // After -1 the old preview must be gone and nothing of it may remain painted.
    b.SetCharacter(-1);
    QVERIFY(!b.GetPreview());
    QCOMPARE(OnGround(&b), Ground());
}

QTEST_MAIN(tst_gBtnChar)
#include "tst_gbtnchar.moc"
