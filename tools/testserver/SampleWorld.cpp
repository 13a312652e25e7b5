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
    types.monsterValue = 1;  // the sample monster file's rat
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

TooltipScene::Types Tooltip()
{
    using namespace SampleData;
    return {Sword, Helmet, Bag, Hourglass, RubyGem, EmeraldGem};
}

TradeScene::Types Trade()
{
    using namespace SampleData;
    TradeScene::Types types;
    types.chest = DepotChest;
    types.mailbox = Mailbox;
    types.magicBox = MagicBox;
    types.letter = Letter;
    types.partnerLook = Outfit;
    types.sword = Sword;
    types.shield = Shield;
    types.coins = GoldCoins;
    types.potion = HealthPotion;
    types.torch = Torch;
    types.depotPicture = kDepotPicture;
    return types;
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

HouseScene::Types HouseClerk()
{
    HouseScene::Types types;
    types.look = SampleData::MerchantLook;
    types.ground = SampleData::Grass;
    types.floor = SampleData::StoneFloor;
    types.tree = SampleData::Tree;
    types.banner = SampleData::HouseBanner;
    types.needed[0] = SampleData::HealthPotion;
    types.needed[1] = SampleData::GoldCoins;
    types.nameText = SampleData::kHouseNameTextBase;
    return types;
}

BestiaryScene::Types Bestiary()
{
    BestiaryScene::Types types;
    types.rat = 1;
    types.wolf = 2;
    types.ratNeeded = 250;
    types.wolfNeeded = 500;
    types.ratLook = SampleData::RatLook;
    types.coins = SampleData::GoldCoins;
    types.potion = SampleData::HealthPotion;
    types.sword = SampleData::Sword;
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

SmithScene::Types Smith()
{
    SmithScene::Types types;
    types.look = SampleData::MerchantLook;
    types.sword = SampleData::Sword;
    types.shield = SampleData::Shield;
    types.potion = SampleData::HealthPotion;
    types.coins = SampleData::GoldCoins;
    return types;
}

CharacterScene::Setup Character()
{
    using namespace SampleData;
    CharacterScene::Setup setup;
    setup.look = Outfit;
    setup.otherLook = MerchantLook;
    setup.outfitName = kNameTextBase + Outfit;
    setup.otherName = kNameTextBase + MerchantLook;
    return setup;
}

QuestScene::Types Quest()
{
    using namespace SampleData;
    return {MissionScroll, Book, Painting, kSamplePicture};
}

} // namespace SampleWorld
