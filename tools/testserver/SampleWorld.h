#pragma once
// The world the local test server plays on the sample data set, as the
// kv-test-server command starts it and the tests that walk the whole
// client meet it: the scene's types, the two characters of the account and
// the chat scene's talker and items, the explored preview and the items
// scene's things.

#include "ChatScene.h"
#include "ItemsScene.h"
#include "MinimapScene.h"
#include "TestServer.h"
#include "WorldScene.h"

#include <QVector>

namespace SampleWorld {

// Grass with a torch, the sample look and the rat, open sky above.
WorldScene::Types Types();
// "Knight" (level 8) and "Sorcerer" (level 12).
QVector<TestServer::Character> Characters();
// The chat scene talking every interval.
ChatScene::Setup Chat(int intervalMs);
// A bag, a sword and a shield worn, gold, and a rat carcass west of the player.
ItemsScene::Types Items();
// Grass, stone and water crossed by a wall.
MinimapScene::Setup Minimap();
// The merchant, dealing in the sample potions, arms, torches, bags and coins.
NpcScene::Types Merchant();
// The market board three steps south of the player and the store, on the sample
// arms, potions, amulet and outfit, with the items scene's balances.
MarketScene::Types Market();

} // namespace SampleWorld
