/*
 * Makes a small set of game data with plain coloured pictures, loads it into the shared stores,
 * and fills the shared map with scenes made from it. Item types refer to sprites by number, and
 * the map helpers refer to types by id, so WriteAndLoad comes before them. BuildBusyScene puts the
 * helpers together into one crowded view and leaves its player in both the host and the session.
 */
#include "SceneSamples.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ImageArchive.h"
#include "data/Item.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/FixturePictures.h"
#include "fixtures/ImageArchiveWriter.h"
#include "fixtures/ItemTypeFileWriter.h"
#include "fixtures/SpriteArchiveWriter.h"
#include "fixtures/TextFileWriter.h"
#include "world/Creature.h"
#include "world/CreatureDynamicText.h"
#include "world/GameMap.h"
#include "world/Missile.h"
#include "world/Tile.h"

#include <QDir>
#include <QFile>
#include <QPainter>

namespace SceneSamples {

const QColor kGround(40, 160, 40);
const QColor kWall(110, 110, 110);
const QColor kRaised(220, 30, 30);
const QColor kBigCells[4] = {QColor(200, 0, 0), QColor(0, 200, 0), QColor(0, 0, 200), QColor(200, 200, 0)};
const QColor kRoof(30, 30, 160);
const QColor kSpark(255, 255, 0);
const QColor kBolt(255, 255, 255);
const QColor kLookBase(128, 128, 128);
const QColor kMonster(150, 0, 150);
const QColor kHealthFill(0, 255, 128);
const QColor kManaFill(0, 90, 255);
const QColor kAttackMark(255, 40, 160);
const QColor kFollowMark(255, 150, 0);
const QColor kHighlightMark(200, 200, 255);
const QColor kCorpseTop(230, 40, 40);
const QColor kCorpseBottom(40, 40, 230);
const QColor kCoin(250, 210, 40);
const QColor kLamp(255, 240, 200);
const QColor kNoticeBackground(70, 50, 40);
const QColor kCorners[4] = {QColor(250, 0, 0), QColor(0, 250, 0), QColor(0, 0, 250), QColor(250, 250, 0)};
const QColor kIcon(0, 230, 230);
const QColor kOtherIcon(230, 0, 230);

// The index must stay within 0 to 35: 35 gives 250, while 36 would give 256, beyond what a colour
// channel holds.
QColor PulseColour(int i)
{
    // Greys of distinct levels, so that the warm tint shows on each.
    return QColor(40 + i * 6, 40 + i * 6, 40 + i * 6);
}

namespace {

using FixturePictures::Shape;

QByteArray Square(const QColor &c)
{
    return FixturePictures::SpritePng(Shape::Square, c);
}

// Sprite 12, the second picture in the player look's frames: red in the upper half, blue in the
// lower.
QByteArray LookMask()
{
    QImage mask(64, 64, QImage::Format_ARGB32);
    mask.fill(Qt::transparent);
    QPainter p(&mask);
    p.fillRect(0, 0, 64, 32, QColor(255, 0, 0));
    p.fillRect(0, 32, 64, 32, QColor(0, 0, 255));
    p.end();
    return FixturePictures::Png(mask);
}

// A bar frame: a one-pixel outline, open inside.
QByteArray BarFrame(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setPen(QColor(200, 200, 200));
    // A one-pixel pen draws one pixel beyond the given size, so 104 wide needs 103 to keep the
    // right edge inside the picture.
    p.drawRect(0, 0, w - 1, h - 1);
    p.end();
    return FixturePictures::Png(image);
}

QByteArray Bar(const QColor &c)
{
    return FixturePictures::Png(FixturePictures::Draw(Shape::Square, c, 27, 4));
}

// Gives 16 frames, four states by four directions, all with the same sprites. The mask counts only
// when masked is true, so looks with one layer pass 0 for it.
ItemTypeRecord Look(uint32_t id, bool masked, uint32_t base, uint32_t mask)
{
    ItemTypeRecord r;
    r.id = id;
    r.typeCode = 'T';
    r.secondLayer = masked ? 1 : 0;
    for (char state : {'S', 'W', 'A', 'D'}) {
        for (quint8 d = 1; d <= 4; ++d) {
            ItemFrameRecord f;
            f.duration = 100000;
            f.direction = d;
            f.state = state;
            f.sprites = masked ? std::vector<quint32>{base, mask} : std::vector<quint32>{base};
            r.frames.push_back(f);
        }
    }
    return r;
}

// Red above, blue below: a picture that shows which way up it was drawn.
QByteArray TwoHalves(const QColor &top, const QColor &bottom)
{
    // A new QImage has undefined pixels. No fill is needed here because the two halves cover all
    // 64 rows.
    QImage image(64, 64, QImage::Format_ARGB32);
    QPainter p(&image);
    p.fillRect(0, 0, 64, 32, top);
    p.fillRect(0, 32, 64, 32, bottom);
    p.end();
    return FixturePictures::Png(image);
}

QByteArray Plain(const QColor &c, int w, int h)
{
    return FixturePictures::Png(FixturePictures::Draw(Shape::Square, c, w, h));
}

// A look of columns x rows cells, every cell the monster's sprite.
ItemTypeRecord SizedLook(uint32_t id, quint8 columns, quint8 rows)
{
    ItemTypeRecord r = Look(id, false, 13, 0);
    r.columns = columns;
    r.rows = rows;
    // The sprite list must hold one entry per cell: 21 columns by 13 rows take 273, where Look
    // supplied one.
    for (auto &f : r.frames)
        f.sprites.assign(size_t(columns) * rows, 13);
    return r;
}

// An existing file is emptied first, so a second run in the same folder leaves no old bytes
// behind. A short write counts as failure.
bool Write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Writes five files, then points three stores at their folder and loads them. It stops at the
// first failure, so false can leave some files written or some stores open. The text file is only
// written here.
bool WriteAndLoad(const QString &workDir)
{
    const QString folder = workDir + QStringLiteral("/gamedata");
    QDir().mkpath(folder);
    std::vector<SpriteRecord> sprites = {
        {1, Square(kGround)},       {2, FixturePictures::SpritePng(Shape::Bricks, kWall)},
        {3, Square(kRaised)},       {4, Square(kBigCells[0])},
        {5, Square(kBigCells[1])},  {6, Square(kBigCells[2])},
        {7, Square(kBigCells[3])},  {8, Square(kRoof)},
        {9, Square(kSpark)},        {10, FixturePictures::SpritePng(Shape::Diamond, kBolt)},
        {11, Square(kLookBase)},    {12, LookMask()},
        {13, Square(kMonster)},
        {14, Square(kAttackMark)},  {15, Square(kFollowMark)},
        {16, Square(kHighlightMark)},
        {17, TwoHalves(kCorpseTop, kCorpseBottom)},
        {18, FixturePictures::SpritePng(Shape::Circle, kCoin)},
        {19, Square(kLamp)},
    };
    // Sprites from 100 up, clear of the fixed numbers 1 to 19. The loop that adds the pulse types
    // uses the same offset, so type PulseBase + i shows PulseColour(i).
    for (int i = 0; i < kPulseTypes; ++i)
        sprites.push_back({quint32(100 + i), Square(PulseColour(i))});
    std::vector<ItemTypeRecord> types;
    types.push_back(ItemTypeRecord::Simple(Ground, '1', 1));
    auto wall = ItemTypeRecord::Simple(Wall, '3', 2);
    wall.walkKind = 0;
    wall.pathable = 0;
    wall.opaque = 1;
    types.push_back(wall);
    auto raised = ItemTypeRecord::Simple(Raised, '5', 3);
    raised.elevation = 8;
    raised.elevated = 1;
    types.push_back(raised);
    ItemTypeRecord big = ItemTypeRecord::Simple(Big, '5', 4);
    big.rows = 2;
    big.columns = 2;
    // Replaces the single sprite from Simple with one per cell; rows times columns must match the
    // four entries.
    big.frames[0].sprites = {4, 5, 6, 7};
    types.push_back(big);
    auto roof = ItemTypeRecord::Simple(Roof, '1', 8);
    roof.opaque = 1;
    types.push_back(roof);
    types.push_back(ItemTypeRecord::Simple(Spark, '5', 9));
    types.push_back(ItemTypeRecord::Simple(Bolt, '5', 10));
    // No sprite has the number 0, so this type is opaque without a picture of its own.
    auto canopy = ItemTypeRecord::Simple(Canopy, '1', 0);
    canopy.opaque = 1;
    types.push_back(canopy);
    types.push_back(ItemTypeRecord::Simple(AttackMark, '5', 14));
    types.push_back(ItemTypeRecord::Simple(FollowMark, '5', 15));
    types.push_back(ItemTypeRecord::Simple(HighlightMark, '5', 16));
    types.push_back(Look(PlayerLook, true, 11, 12));
    types.push_back(Look(MonsterLook, false, 13, 0));
    types.push_back(SizedLook(WideLook, 22, 1));
    types.push_back(SizedLook(TallLook, 1, 14));
    types.push_back(SizedLook(LargestLook, 21, 13));
    ItemTypeRecord corpse = Look(Corpse, false, 13, 0);
    // Only state D gets the two-coloured sprite; the other states keep the monster's, so a corpse
    // drawn in the wrong state shows by its colour.
    for (auto &f : corpse.frames)
        if (f.state == 'D')
            f.sprites = {17};
    types.push_back(corpse);
    auto coin = ItemTypeRecord::Simple(Coin, '5', 18);
    coin.nameTextId = kCoinName;
    types.push_back(coin);
    types.push_back(ItemTypeRecord::Simple(Lamp, '5', 19));
    auto flash = ItemTypeRecord::Simple(Flash, '5', 9);
    flash.animationMode = 1;
    // The second frame is a copy, so the picture is the same whichever of the two is drawn.
    flash.frames.push_back(flash.frames.front());
    types.push_back(flash);
    for (int i = 0; i < kPulseTypes; ++i)
        types.push_back(ItemTypeRecord::Simple(uint32_t(PulseBase + i), '5', quint32(100 + i)));

    // Keyed by image number. 292 and 536 to 540 share one colour, so a pixel cannot tell which of
    // those bars was drawn.
    std::map<int, QByteArray> images = {
        {291, Bar(QColor(0, 0, 0))}, {292, Bar(kHealthFill)}, {536, Bar(kHealthFill)},
        {537, Bar(kHealthFill)},     {538, Bar(kHealthFill)}, {539, Bar(kHealthFill)},
        {540, Bar(kHealthFill)},     {946, Bar(kManaFill)},   {1099, Bar(QColor(255, 200, 0))},
        {141, FixturePictures::Png(FixturePictures::Draw(Shape::Square, QColor(60, 50, 50), 230, 95))},
        {558, FixturePictures::Png(FixturePictures::Draw(Shape::Square, QColor(250, 0, 250), 11, 11))},
        {523, FixturePictures::Png(FixturePictures::Draw(Shape::Square, QColor(0, 250, 250), 11, 11))},
        {142, BarFrame(104, 10)},
        {143, BarFrame(104, 9)},
        {525, Plain(kCorners[0], 30, 30)},
        {526, Plain(kCorners[1], 30, 30)},
        {527, Plain(kCorners[2], 30, 30)},
        {528, Plain(kCorners[3], 30, 30)},
        {656, Plain(kNoticeBackground, 300, 52)},
        {kConditionIcon, Plain(kIcon, 18, 18)},
        {kOtherConditionIcon, Plain(kOtherIcon, 18, 18)},
    };
    TextFileWriter texts;
    // The same string fills all four text slots, so it does not matter which one is read.
    auto text = [&texts](uint32_t id, const char *s) {
        const QString t = QString::fromLatin1(s);
        texts.Add(id, t, t, t, t);
    };
    text(kBoostText, "Boost");
    text(kNoticeText, "Double experience");
    text(kCoinName, "gold coin");
    text(kScreenText, "You have found a secret");
    if (!Write(folder + QStringLiteral("/korvalithe.dat"), ItemTypeFileWriter::EncodeTypes(types)) ||
        !Write(folder + QStringLiteral("/korvalithe.ioi"), ItemTypeFileWriter::EncodeItemInfo({})) ||
        !Write(folder + QStringLiteral("/korvalithe.spr"), SpriteArchiveWriter::Encode(sprites)) ||
        !Write(folder + QStringLiteral("/korvalithe.oi"), ImageArchiveWriter::Encode(images)) ||
        !texts.WriteTo(folder + QStringLiteral("/korvalithe.msg")))
        return false;
    ItemTypeDatabase::Instance().SetFolder(folder);
    SpriteStore::Instance().SetFolder(folder);
    ImageArchive::Instance().SetFolder(folder);
    return ItemTypeDatabase::Instance().Load() && SpriteStore::Instance().Open() &&
           ImageArchive::Instance().Open();
}

void ResetMap(const Position &p)
{
    GameMap &map = GameMap::Instance();
    map.GetMissiles().clear();
    // Goes by a far centre first, so the second call is a real move even when p is already the
    // centre: 100, 100 goes by 1100, 1100. Near the upper end the cast wraps, 65000 to 464, which
    // is still far away.
    map.SetCentre(Position(uint16_t(p.x + 1000), uint16_t(p.y + 1000), p.z));
    map.SetCentre(p);
}

std::shared_ptr<Tile> PutGround(const Position &p, uint32_t type)
{
    auto tile = GameMap::Instance().GetTile(p, true);
    // Without a tile no item is made and the caller gets the null pointer.
    if (tile)
        tile->AddItem(CreateItem(type, 1), -1);
    return tile;
}

std::shared_ptr<Creature> MakeCreature(uint32_t id, char kind, const QString &name, const Position &p,
                                       GameState &state)
{
    auto c = Creature::Create(id);
    c->SetKind(kind);
    c->SetName(name);
    c->SetHealthPercent(100);
    c->SetManaPercent(50);
    c->SetPosition(p);
    c->SetPresent(true);
    // Kind P gets the two-layer look and, below, its colours; every other kind gets the monster
    // look.
    c->SetOutfitType(kind == 'P' ? PlayerLook : MonsterLook);
    if (kind == 'P')
        c->SetColours({86, 94, 10, 79, 20, 30});
    // The position is already set when the creature joins its tile. Without a tile it is still
    // returned, but stands on none.
    if (auto tile = GameMap::Instance().GetTile(p, true))
        tile->AddCreature(c);
    c->SetAnimation('S', 3);
    (void)state;
    return c;
}

Position Host::GetViewCentre() const
{
    // A step under way comes first, so the view holds the step's origin whatever position the
    // player has by then. With no player it falls back to a fixed position.
    if (stepping)
        return stepOrigin;
    return player ? player->GetPosition() : Position(100, 100, 7);
}

// Uses no random values, so the same centre gives the same scene: 24 by 16 tiles, the player and
// 59 other creatures, 20 texts and 20 missiles. The centre needs x of at least 11 and y of at
// least 7, or the tiles to the left and above wrap round in 16 bits.
void BuildBusyScene(GameState &state, Host &host, const Position &centre)
{
    ResetMap(centre);
    for (int dx = -11; dx <= 12; ++dx) {
        for (int dy = -7; dy <= 8; ++dy) {
            const Position p(uint16_t(centre.x + dx), uint16_t(centre.y + dy), centre.z);
            auto tile = PutGround(p);
            const int extra = 1 + (qAbs(dx * 7 + dy * 3) % 3);  // 2-4 items a tile
            for (int i = 0; i < extra; ++i) {
                // The order is Raised, Spark, then Big or Wall. At dx 11, dy 1 the sum is 80, its
                // remainder 2, so three items are added, and the third is Big because 11 % 5 and 1
                // % 4 are both 1.
                uint32_t type = i == 0 ? Raised : Spark;
                if (i == 2)
                    type = (qAbs(dx) % 5 == 1 && qAbs(dy) % 4 == 1) ? Big : Wall;
                tile->AddItem(CreateItem(type, 1), -1);
            }
            // Floors above, away from the player so that they stay visible.
            if (qAbs(dx) > 6 && (dy + 7) % 2 == 0)
                for (int z = centre.z - 1; z >= centre.z - 3 && z >= 0; --z)
                    PutGround(Position(uint16_t(centre.x + dx), uint16_t(centre.y + dy), uint8_t(z)), Roof);
        }
    }
    host.state = &state;
    host.player = MakeCreature(1, 'P', QStringLiteral("Knight of the Sample"), centre, state);
    // Host and session share one creature, so code that asks either finds the same player.
    PlayerSession::Instance().localPlayer = host.player;
    std::vector<std::shared_ptr<Creature>> others;
    for (uint32_t i = 0; i < 59; ++i) {
        // Rows of 19, four tiles apart: creature 20 stands at -8, -1 from the centre. The rows lie
        // at -5, -1, 3 and 7, so none of them covers the player's tile.
        const Position p(uint16_t(centre.x - 9 + int(i % 19)), uint16_t(centre.y - 5 + int(i / 19) * 4),
                         centre.z);
        auto c = MakeCreature(1000 + i, i % 3 == 0 ? 'P' : 'M', QStringLiteral("Creature %1").arg(i), p, state);
        // Runs from 5 to 99 and so never reaches 0: creature 6 gets 5 + 102 % 95 = 12.
        c->SetHealthPercent(uint8_t(5 + (i * 17) % 95));
        c->SetGuildName(i % 5 == 0 ? QStringLiteral("Sample Guild") : QString());
        others.push_back(c);
    }
    for (int i = 0; i < 20; ++i) {
        // The first 20 creatures carry one text each, so the loop above must make at least that
        // many.
        const auto &c = others[size_t(i)];
        state.floatingTexts.push_back(std::make_shared<CreatureDynamicText>(c, 10 + i * 7, uint8_t(180 + i), uint8_t(i % 5)));
    }
    for (int i = 0; i < 20; ++i) {
        const Position from(uint16_t(centre.x - 8 + i % 8), uint16_t(centre.y - 4 + i % 5), centre.z);
        const Position to(uint16_t(centre.x + 8 - i % 6), uint16_t(centre.y + 4 - i % 4), centre.z);
        // The target is passed before the start. Starts lie 1 to 8 tiles left of the centre and
        // targets 3 to 8 right of it, so the two never coincide.
        auto m = std::make_shared<Missile>(Bolt, to, from, 400, 0, 0);
        m->SetOrigin(uint8_t(1 + i % 4));
        GameMap::Instance().AddMissile(m);
    }
}

} // namespace SceneSamples
