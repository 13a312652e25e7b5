#pragma once
// The world the local test server plays on the sample data set, as the
// kv-test-server command starts it and the tests that walk the whole
// client meet it: the whole script, the scene's types, the two characters of the account and
// the chat scene's talker and items, the explored preview and the items
// scene's things.

#include "CharacterScene.h"
#include "ChatScene.h"
#include "ItemsScene.h"
#include "MinimapScene.h"
#include "TestServer.h"
#include "TradeScene.h"
#include "WorldScene.h"

#include <QVector>

namespace SampleWorld {

// Grass with a torch, the sample look and the rat, open sky above.
WorldScene::Types Types();
// "Knight" (level 8, a knight) and "Sorcerer" (level 12, a mage).
QVector<TestServer::Character> Characters();
// The chat scene talking every interval.
ChatScene::Setup Chat(int intervalMs);
// A bag, a sword and a shield worn, gold, and a rat carcass west of the player.
ItemsScene::Types Items();
// The trading partner, the depot chest, the mailbox and the magic box.
TradeScene::Types Trade();
// Grass, stone and water crossed by a wall.
MinimapScene::Setup Minimap();
TooltipScene::Types Tooltip();
// The merchant, dealing in the sample potions, arms, torches, bags and coins.
NpcScene::Types Merchant();
// The smith of the forge and the equipment services.
SmithScene::Types Smith();
// The house clerk, with houses of stone floor on grass, trees around and
// a banner in each, and an upgrade that needs potions and coins.
HouseScene::Types HouseClerk();
// The sample monster file's rat and wolf, the coins, potion and sword.
BestiaryScene::Types Bestiary();
// The character panels on the sample look, offering the merchant's look
// as a second outfit.
CharacterScene::Setup Character();
// The task scroll, the book and the painting put in the bag, and the
// sample picture the painting shows.
QuestScene::Types Quest();
// The market board three steps south of the player and the store, on the sample
// arms, potions, amulet and outfit, with the items scene's balances.
MarketScene::Types Market();
// The whole world as kv-test-server plays it, every scene on, without its
// options (and without printing the requests).
TestServer::Script Script();

} // namespace SampleWorld
