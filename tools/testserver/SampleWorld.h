#pragma once
// The world the local test server plays on the sample data set, as the
// kv-test-server command starts it and the tests that walk the whole
// client meet it: the scene's types, the two characters of the account and
// the chat scene's talker and items, and the explored preview.

#include "ChatScene.h"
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
// Grass, stone and water crossed by a wall.
MinimapScene::Setup Minimap();
// The merchant, dealing in the sample potions, arms, torches, bags and coins.
NpcScene::Types Merchant();

} // namespace SampleWorld
