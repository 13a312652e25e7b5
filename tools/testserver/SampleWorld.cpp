#include "SampleWorld.h"

#include "fixtures/SampleDataSet.h"

namespace SampleWorld {

WorldScene::Types Types()
{
    WorldScene::Types types;
    types.ground = SampleData::Grass;
    types.chair = SampleData::Torch;
    types.outfit = SampleData::Outfit;
    types.monsterOutfit = SampleData::RatLook;
    types.groundAbove = false;
    return types;
}

QVector<TestServer::Character> Characters()
{
    return {TestServer::Character{1, QStringLiteral("Knight"), 8, 1, SampleData::Outfit, {78, 68, 58, 76, 0, 0}},
            TestServer::Character{2, QStringLiteral("Sorcerer"), 12, 2, SampleData::Outfit, {94, 86, 88, 114, 0, 0}}};
}

ChatScene::Setup Chat(int intervalMs)
{
    ChatScene::Setup setup;
    setup.intervalMs = intervalMs;
    setup.speakerOutfit = SampleData::Outfit;
    setup.coins = SampleData::GoldCoins;
    setup.sword = SampleData::Sword;
    setup.potion = SampleData::HealthPotion;
    setup.torch = SampleData::Torch;
    return setup;
}

ItemsScene::Types Items()
{
    using namespace SampleData;
    return {Bag, Sword, Shield, GoldCoins, HealthPotion, Torch, Rope, Corpse, Torch};
}

MinimapScene::Setup Minimap()
{
    MinimapScene::Setup setup;
    setup.grounds[0] = SampleData::Grass;
    setup.grounds[1] = SampleData::StoneFloor;
    setup.grounds[2] = SampleData::Water;
    setup.wall = SampleData::Wall;
    setup.tree = SampleData::Tree;
    setup.outfit = SampleData::Outfit;
    return setup;
}

NpcScene::Types Merchant()
{
    NpcScene::Types types;
    types.look = SampleData::MerchantLook;
    types.potion = SampleData::HealthPotion;
    types.sword = SampleData::Sword;
    types.shield = SampleData::Shield;
    types.torch = SampleData::Torch;
    types.bag = SampleData::Bag;
    types.coins = SampleData::GoldCoins;
    return types;
}

MarketScene::Types Market()
{
    MarketScene::Types types;
    types.board = SampleData::Sign;
    types.sword = SampleData::Sword;
    types.shield = SampleData::Shield;
    types.potion = SampleData::HealthPotion;
    types.amulet = SampleData::Amulet;
    types.outfitBox = SampleData::KnightOutfit;
    types.maleLook = SampleData::KnightMale;
    types.femaleLook = SampleData::KnightFemale;
    types.categoryText = SampleData::kStoreTextBase;
    types.offerText = SampleData::kStoreTextBase + 10;
    types.gold = ItemsScene::kGold;
    types.crystals = ItemsScene::kCrystals;
    types.unverified = ItemsScene::kUnverifiedCrystals;
    return types;
}

} // namespace SampleWorld
