/*
 * Builds a small set of item types and two sprites in memory, encodes them into three files in a
 * temporary folder and has the shared item type and sprite stores read them back. Small builders
 * make a plain, an animated or a creature type, and the type table adjusts single fields on top of
 * them. LoadData drives it all, and both the folder and the load result are function statics, so
 * they last as long as the process.
 */
#include "WorldFixture.h"

#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/FixturePictures.h"
#include "fixtures/ItemTypeFileWriter.h"
#include "fixtures/SpriteArchiveWriter.h"

#include <QColor>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

namespace WorldFixture {

namespace {

// A short write counts as failure too; the file is closed when the QFile goes out of scope, before
// a store opens it.
bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

ItemTypeRecord Type(quint32 id, char code)
{
    return ItemTypeRecord::Simple(id, code, SpriteSolid);
}

// Each duration becomes one frame, replacing the frames the plain type came with. All frames show
// the same sprite, so they differ only in timing: {100, 200, 300} gives three frames and a cycle
// of 600 ms.
ItemTypeRecord Animated(quint32 id, std::initializer_list<quint32> durations, bool synced)
{
    ItemTypeRecord r = Type(id, 'X');
    r.animationMode = 1;
    r.flag9 = synced ? 1 : 0;
    r.frames.clear();
    for (quint32 d : durations) {
        ItemFrameRecord f;
        f.duration = d;
        f.sprites = {SpriteSolid};
        r.frames.push_back(f);
    }
    return r;
}

// Frames are laid out by state, then direction 1 to 4, then step: 6 + 4 + 12 + 1 = 23 frames per
// direction, 92 in all. The first 24 are the standing ones, six for each direction.
ItemTypeRecord Look(quint32 id, quint32 sprite)
{
    ItemTypeRecord r;
    r.id = id;
    r.typeCode = 'T';
    const struct
    {
        char state;
        int count;
        quint32 duration;
    } groups[] = {{'S', 6, kStandMs}, {'W', 4, 50}, {'A', 12, kAttackMs}, {'D', 1, 1000}};
    for (const auto &g : groups) {
        for (quint8 direction = 1; direction <= 4; ++direction) {
            for (int i = 0; i < g.count; ++i) {
                ItemFrameRecord f;
                f.duration = g.duration;
                f.direction = direction;
                f.state = g.state;
                f.sprites = {sprite};
                r.frames.push_back(f);
            }
        }
    }
    return r;
}

std::vector<ItemTypeRecord> Types()
{
    std::vector<ItemTypeRecord> types;
    ItemTypeRecord ground = Type(Ground, '1');
    ground.groundSpeed = 100;
    ground.minimapColor = 10;
    ground.movable = 0;
    types.push_back(ground);
    ItemTypeRecord slow = Type(SlowGround, '1');
    slow.groundSpeed = 150;
    slow.minimapColor = 20;
    slow.movable = 0;
    types.push_back(slow);
    ItemTypeRecord wall = Type(Wall, '9');
    wall.walkKind = 0;
    wall.pathable = 0;
    wall.opaque = 1;
    wall.movable = 0;
    types.push_back(wall);
    ItemTypeRecord field = Type(Field, '5');
    field.walkKind = 2;
    types.push_back(field);
    ItemTypeRecord coins = Type(Coins, 'X');
    coins.stackable = 1;
    types.push_back(coins);
    ItemTypeRecord marker = Type(Marker, 'I');
    marker.movable = 0;
    types.push_back(marker);
    types.push_back(Type(Chair, 'X'));
    types.push_back(Animated(Sparkle, {100, 100}, false));
    types.push_back(Animated(SyncedA, {100, 200, 300}, true));
    types.push_back(Animated(SyncedB, {100, 200, 300}, true));
    ItemTypeRecord railing = Type(Railing, 'X');
    railing.neighbourFlag = 1;
    railing.movable = 0;
    types.push_back(railing);
    ItemTypeRecord lever = Type(Lever, 'X');
    lever.useKind = 2;
    lever.movable = 0;
    types.push_back(lever);
    ItemTypeRecord stair = Type(Stair, 'Q');
    stair.movable = 0;
    types.push_back(stair);
    types.push_back(Animated(Glow, {100, 100}, false));
    types.push_back(Type(Torch, 'F'));
    // The plain type is emptied of its frames, so the encoded type has none to draw.
    ItemTypeRecord blank = Type(Blank, 'X');
    blank.frames.clear();
    types.push_back(blank);
    types.push_back(Look(Outfit, SpriteSolid));
    types.push_back(Look(GhostOutfit, SpriteGhost));
    return types;
}

// Created on first use, so Folder() gives the same path whether it is called before or after
// LoadData(); the folder is removed when the static is destroyed at program exit.
QTemporaryDir &Dir()
{
    static QTemporaryDir dir;
    return dir;
}

} // namespace

QString Folder() { return Dir().path(); }

bool LoadData()
{
    // The initialiser runs on the first call only. A failure is kept as well: later calls return
    // false without trying again.
    static const bool loaded = [] {
        QTemporaryDir &dir = Dir();
        if (!dir.isValid())
            return false;
        const QString path = dir.path();
        SpriteRecord solid;
        solid.id = SpriteSolid;
        solid.data = FixturePictures::Png(FixturePictures::Draw(FixturePictures::Shape::Square, Qt::red));
        SpriteRecord ghost;
        ghost.id = SpriteGhost;
        // Alpha 128 of 255 leaves the drawn square half transparent, so none of its pixels is
        // fully opaque.
        ghost.data = FixturePictures::Png(
            FixturePictures::Draw(FixturePictures::Shape::Square, QColor(0, 0, 255, 128)));
        if (!WriteFile(path + QStringLiteral("/korvalithe.dat"), ItemTypeFileWriter::EncodeTypes(Types()))
            || !WriteFile(path + QStringLiteral("/korvalithe.ioi"), ItemTypeFileWriter::EncodeItemInfo({}))
            || !WriteFile(path + QStringLiteral("/korvalithe.spr"), SpriteArchiveWriter::Encode({solid, ghost})))
            return false;
        // The stores are pointed at the folder only once all three files are written in full.
        ItemTypeDatabase::Instance().SetFolder(path);
        SpriteStore::Instance().SetFolder(path);
        return ItemTypeDatabase::Instance().Load() && SpriteStore::Instance().Open();
    }();
    return loaded;
}

} // namespace WorldFixture
