// A fixture map of the sample data set, drawn by the game view and checked
// at computed positions and against a reference screenshot.
#include "ReferenceFrames.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/TileMessage.h"
#include "data/ImageArchive.h"
#include "data/Item.h"
#include "data/ItemFrame.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/SampleDataSet.h"
#include "render/CreatureOutfit.h"
#include "render/GLGameWidget.h"
#include "render/GameViewHost.h"
#include "world/Creature.h"
#include "world/CreatureDynamicText.h"
#include "world/GameMap.h"
#include "world/Missile.h"
#include "world/Tile.h"

#include <QtTest>

namespace {

// The view's centre and the player's tile. The expected pixel positions in the tests count from
// it, so scene and tests move together only while both use dx and dy from here.
const Position kCentre(100, 100, 7);

// Stands in for the main window with fixed answers: the view stays on kCentre, the cursor mode is
// 0 and there are no smart casts. UpdateFrame is empty, so painting changes nothing in the scene.
class Host : public GameViewHost
{
public:
    void UpdateFrame(int64_t) override {}
    void SetFps(int) override {}
    GameState *GetGameState() const override { return state; }
    std::shared_ptr<Creature> GetLocalPlayer() const override { return player; }
    // Widget size, cell positions and sampling loops all assume 64 pixels a tile; another value
    // here needs them changed too.
    int GetTileSize() const override { return 64; }
    Position GetViewCentre() const override { return kCentre; }
    int GetCursorMode() const override { return 0; }
    uint32_t GetCursorSpellId() const override { return 0; }
    uint8_t GetCursorSpellLevel() const override { return 0; }
    std::vector<SmartCast> GetSmartCastHotkeys() const override { return {}; }
    // Not owned: m_state of the test class holds the object and has to outlive the painting.
    GameState *state = nullptr;
    std::shared_ptr<Creature> player;
};

// One cell of the type's first frame, rows and columns counted from 1. A missing type, frame,
// image or pixmap gives a null image, which callers must test before reading pixels.
QImage SpriteOf(uint32_t type, int row = 1, int column = 1)
{
    const ItemType *t = ItemTypeDatabase::Instance().FindType(type);
    const auto image = t && !t->Frames().empty() ? t->Frames()[0].FindImage(uint8_t(row), uint8_t(column), 0) : nullptr;
    const QPixmap *pix = image ? SpriteStore::Instance().GetPixmap(image->spriteId) : nullptr;
    return pix ? pix->toImage().convertToFormat(QImage::Format_ARGB32) : QImage();
}

void Put(const Position &p, uint32_t type, uint16_t count = 1)
{
    GameMap::Instance().GetTile(p, true)->AddItem(CreateItem(type, count), -1);
}

// Sets the position on the creature and also enters it in that tile's list; the two must name the
// same place. Kind 'P' gets full health, other kinds 60 percent.
std::shared_ptr<Creature> Person(uint32_t id, char kind, const QString &name, const Position &p,
                                 const std::array<uint8_t, 6> &colours)
{
    auto c = Creature::Create(id);
    c->SetKind(kind);
    c->SetName(name);
    c->SetHealthPercent(kind == 'P' ? 100 : 60);
    c->SetPosition(p);
    c->SetPresent(true);
    c->SetColours(colours);
    c->SetOutfitType(SampleData::Outfit);
    GameMap::Instance().GetTile(p, true)->AddCreature(c);
    c->SetAnimation('S', 3);
    return c;
}

} // namespace

// The scene is built and painted once in initTestCase; the tests only read m_frame, so they don't
// depend on each other's order. Members die in reverse order, the view before the host it points
// to and the host before the state.
class tst_SampleScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void groundWallsAndThingsLandOnTheirCells_data();
    void groundWallsAndThingsLandOnTheirCells();
    void playerIsDrawnWithItsColouredCell();
    void matchesTheReferenceScreenshot();

private:
    QTemporaryDir m_dir;
    ManualClock m_clock;
    std::unique_ptr<GameState> m_state;
    Host m_host;
    std::unique_ptr<GLGameWidget> m_view;
    QImage m_frame;
};

void tst_SampleScene::initTestCase()
{
    QDir::setCurrent(m_dir.path());
    // The frame contains text, so font, size and weight are fixed before the view exists; other
    // glyphs would change the comparison with the reference.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(8);
    f.setBold(true);
    QApplication::setFont(f);
    const QString folder = m_dir.path() + QStringLiteral("/gamedata");
    QVERIFY(SampleData::Write(folder));
    ItemTypeDatabase::Instance().SetFolder(folder);
    SpriteStore::Instance().SetFolder(folder);
    ImageArchive::Instance().SetFolder(folder);
    QVERIFY(ItemTypeDatabase::Instance().Load());
    QVERIFY(SpriteStore::Instance().Open());
    ImageArchive::Instance().Open();
    // Set before any creature, text or missile is made. This clock is never advanced here, so the
    // painting sees them all at the age of zero, however slow the machine.
    Clock::SetSource(&m_clock);

    using namespace SampleData;
    GameMap &map = GameMap::Instance();
    map.SetCentre(kCentre);
    // 24 x 16 tiles, x 89 to 112 and y 93 to 108, reach past the 21 x 13 in view on every side.
    // Stone runs along row 100 and column 100, with grass elsewhere.
    for (int dx = -11; dx <= 12; ++dx)
        for (int dy = -7; dy <= 8; ++dy) {
            const Position p(uint16_t(kCentre.x + dx), uint16_t(kCentre.y + dy), 7);
            Put(p, dy == 0 || dx == 0 ? StoneFloor : Grass);
        }
    for (int dy = -4; dy <= 4; ++dy)
        Put(Position(95, uint16_t(100 + dy), 7), Wall);
    for (int x = 104; x <= 107; ++x)
        for (int y = 96; y <= 98; ++y)
            Put(Position(uint16_t(x), uint16_t(y), 7), Water);
    Put(Position(98, 96, 7), Tree);
    Put(Position(107, 103, 7), Tree);
    Put(Position(101, 101, 7), GoldCoins, 37);
    Put(Position(102, 98, 7), Bag);
    Put(Position(99, 102, 7), Torch);
    Put(Position(103, 101, 7), Sword);
    Put(Position(103, 101, 7), Shield);
    // A roof over a house away from the player: the floor above stays visible.
    for (int x = 89; x <= 92; ++x)
        for (int y = 94; y <= 97; ++y)
            Put(Position(uint16_t(x), uint16_t(y), 6), StoneFloor);

    m_state = std::make_unique<GameState>();
    m_host.state = m_state.get();
    m_host.player = Person(1, 'P', QStringLiteral("Traveller"), kCentre, {78, 68, 58, 76, 0, 0});
    // The session and the host must name the same creature object as the local player.
    PlayerSession::Instance().localPlayer = m_host.player;
    Person(2, 'P', QStringLiteral("Companion"), Position(102, 101, 7), {10, 20, 30, 40, 50, 60});
    Person(3, 'N', QStringLiteral("Guide"), Position(97, 99, 7), {90, 90, 90, 90, 90, 90});
    m_state->floatingTexts.push_back(std::make_shared<CreatureDynamicText>(m_host.player, 25, 180, 0));
    // With the clock standing still the missile stays at the start of its flight from (104, 102).
    auto arrow = std::make_shared<Missile>(SampleData::Sword, Position(104, 102, 7), Position(100, 98, 7), 100, 0, 0);
    arrow->SetOrigin(1);
    map.AddMissile(arrow);
    auto line = std::make_shared<TileMessage>(QStringLiteral("Welcome to the sample map"), Position(97, 99, 7));
    line->sender = QStringLiteral("Guide");
    m_state->tileMessages.push_back(line);

    m_view = std::make_unique<GLGameWidget>(QGLFormat::defaultFormat(), nullptr);
    // The host must be in place before show(), since painting asks it for the state, player and
    // centre.
    m_view->SetHost(&m_host);
    // 21 x 13 tiles, an odd number each way, leave ten columns and six rows before the centre
    // cell: 10 * 64 = 640 and 6 * 64 = 384, the origin used by the tests.
    m_view->setFixedSize(21 * 64, 13 * 64);
    m_view->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_view.get()));
    // Paints at once instead of waiting for the event loop, so the grab below gets the finished
    // scene.
    m_view->repaint();
    m_frame = m_view->grabFrameBuffer().convertToFormat(QImage::Format_RGB32);
    QVERIFY(!m_frame.isNull());
}

void tst_SampleScene::cleanupTestCase()
{
    // The view goes first because it holds a pointer to m_host, which in turn points into m_state.
    m_view.reset();
    PlayerSession::Instance().localPlayer.reset();
    m_host.player.reset();
    m_state.reset();
    GameMap::Instance().SetCentre(Position(5000, 5000, 7));
    // The clock source is a member of this object and must not stay registered after it is gone.
    Clock::SetSource(nullptr);
}

void tst_SampleScene::groundWallsAndThingsLandOnTheirCells_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QPoint>("cellTopLeft");  // widget pixels
    // Tile (dx, dy) from the centre draws its own cell at (640 + 64 dx, 384 + 64 dy).
    QTest::newRow("grass") << int(SampleData::Grass) << 1 << 1 << QPoint(640 + 64 * 3, 384 + 64 * 3);
    QTest::newRow("stone path") << int(SampleData::StoneFloor) << 1 << 1 << QPoint(640 + 64 * 5, 384);
    QTest::newRow("wall") << int(SampleData::Wall) << 1 << 1 << QPoint(640 - 64 * 5, 384 + 64 * 2);
    // Position (90, 96), inside the patch laid on floor 6. The ground below it is grass, so stone
    // pixels here can only come from the upper floor.
    QTest::newRow("roof on the floor above") << int(SampleData::StoneFloor) << 1 << 1 << QPoint(640 - 64 * 10, 384 - 64 * 4);
    // The tree's 2 x 2 cells grow up-left of its tile and shift by its offset of 64.
    QTest::newRow("tree bottom-right") << int(SampleData::Tree) << 2 << 2 << QPoint(640 + 64 * 6, 384 + 64 * 2);
    // The tree stands on (107, 103), that is (7, 3) from the centre. The offset of 64 moves its
    // bottom-right cell to (6, 2), and the top-left one lies a further cell up and left, at (5,
    // 1).
    QTest::newRow("tree top-left") << int(SampleData::Tree) << 1 << 1 << QPoint(640 + 64 * 5, 384 + 64 * 1);
}

void tst_SampleScene::groundWallsAndThingsLandOnTheirCells()
{
    QFETCH(int, type);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QPoint, cellTopLeft);
    const QImage sprite = SpriteOf(uint32_t(type), row, column);
    QVERIFY(!sprite.isNull());
    int checked = 0;
    // Samples 4, 13, up to 58 each way, 49 points in the cell.
    for (int y = 4; y < 64; y += 9)
        for (int x = 4; x < 64; x += 9) {
            const QRgb want = sprite.pixel(x, y);
            // Where the sprite isn't opaque the things beneath show through, so its colour says
            // nothing about the frame.
            if (qAlpha(want) != 255)
                continue;
            ++checked;
            const QRgb got = m_frame.pixel(cellTopLeft + QPoint(x, y));
            if (qAbs(qRed(got) - qRed(want)) > 3 || qAbs(qGreen(got) - qGreen(want)) > 3 ||
                qAbs(qBlue(got) - qBlue(want)) > 3) {
                // Saved before QFAIL, which returns from the function.
                ReferenceFrames::SaveFrame(m_frame, QStringLiteral("sample_map_cells"));
                QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs from the sprite").arg(x).arg(y)));
            }
        }
    // Without this a sprite with no opaque sample would pass with nothing compared.
    QVERIFY(checked > 0);
}

void tst_SampleScene::playerIsDrawnWithItsColouredCell()
{
    // The cell with the player's colours applied, which the plain sprite from SpriteOf would not
    // show. The player stands on the centre tile, so its cell starts at (640, 384).
    const QPixmap *cell = CreatureOutfit::GetOutfitCell(*m_host.player, 1, 1);
    QVERIFY(cell);
    const QImage image = cell->toImage().convertToFormat(QImage::Format_ARGB32);
    int checked = 0;
    // The lower half: the floating text covers the head.
    for (int y = 34; y < 64; y += 3)
        for (int x = 2; x < 64; x += 3) {
            const QRgb want = image.pixel(x, y);
            if (qAlpha(want) != 255)
                continue;
            ++checked;
            const QRgb got = m_frame.pixel(640 + x, 384 + y);
            QVERIFY2(qAbs(qRed(got) - qRed(want)) <= 3 && qAbs(qBlue(got) - qBlue(want)) <= 3,
                     qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
        }
    QVERIFY(checked > 0);
}

void tst_SampleScene::matchesTheReferenceScreenshot()
{
    // Runs before the check for writing mode, so that the skip comes after the call that gets the
    // frame. An empty string means the frame matches; otherwise it holds the reason shown on
    // failure.
    const QString why = ReferenceFrames::Compare(m_frame, QStringLiteral("sample_map"));
    if (ReferenceFrames::Writing())
        QSKIP("reference written");
    QVERIFY2(why.isEmpty(), qPrintable(why));
}

QTEST_MAIN(tst_SampleScene)
#include "tst_samplescene.moc"
