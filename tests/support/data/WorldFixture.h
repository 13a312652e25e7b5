#pragma once
// Item types and sprites for the world tests: written into a temporary
// folder with the fixture writers and loaded into the process-wide stores
// once per test program. A game state to go with them is a Session
// (WorldSession.h), or a WindowSession when the test needs the main window.

#include <QString>
#include <QtGlobal>

namespace WorldFixture {

// Type ids of the fixture.
enum : quint32 {
    Ground = 100,       // '1', speed 100, colour 10
    SlowGround = 101,   // '1', speed 150, colour 20
    Wall = 102,         // '9', blocks walking, not pathable, not see-through
    Field = 103,        // '5', walkable but avoided
    Coins = 104,        // stackable, stack class 5
    Marker = 105,       // 'I', stack class 8, not movable
    Chair = 106,        // ordinary item, stack class 5, movable
    Sparkle = 107,      // animates continuously: two frames of 100 ms
    SyncedA = 108,      // flag 9, three frames 100/200/300
    SyncedB = 109,      // flag 9, same frame timing as SyncedA
    Railing = 110,      // neighbour flag, not movable
    Lever = 111,        // use kind 2, not movable (stack class 1)
    Stair = 112,        // 'Q', stack class 2, not movable
    Glow = 113,         // continuous, two frames of 100 ms, flag 9 clear
    Torch = 114,        // 'F': use kind 1, movable, stack class 5
    Blank = 115,        // no frames at all
    Outfit = 200,       // 'T' creature look with standing, walking, attack, dead frames
    GhostOutfit = 201,  // 'T' look whose only sprite has no opaque pixel
    SpriteSolid = 1,
    SpriteGhost = 2,
};

// Standing frames last 100 ms, attack frames 200 ms.
constexpr quint32 kStandMs = 100;
constexpr quint32 kAttackMs = 200;

// Writes and loads the item types and sprites (once per process).
bool LoadData();

// The temporary folder the data is written into, one per process.
QString Folder();

} // namespace WorldFixture
