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
            TestServer::Character{2, QStringLiteral("Sorcerer"), 12, 3, SampleData::Outfit, {94, 86, 88, 114, 0, 0}}};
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
    types.complete = 3;
    types.completeNeeded = 25;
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
    types.crystal = SampleData::Crystals;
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

TestServer::Script Script()
{
    TestServer::Script script;
    // The ping reports the round trip it measured from the one before to
    // its pong; the first has none to report.
    script.pingMs = 0;
    script.pingEveryMs = 2000;
    script.createdOutfit = SampleData::Outfit;
    // The world played after entering is made of the sample data set's
    // grass, a torch and its creature look.
    script.sceneTypes = Types();
    // Creatures to list, fight and party with.
    script.battleScene = true;
    // Around the player: a lamp, a highlighted bag, a rat's corpse, the
    // head-up timer, conditions, texts and a loot notice every few seconds.
    script.hudScene = true;
    script.hudTypes.lamp = SampleData::Lamp;
    script.hudTypes.highlighted = SampleData::Bag;
    script.hudTypes.corpse = SampleData::RatCorpse;
    script.hudTypes.loot[0] = SampleData::GoldCoins;
    script.hudTypes.loot[1] = SampleData::HealthPotion;
    script.hudTypes.loot[2] = SampleData::Sword;
    script.hudTypes.longCondition = SampleData::Poison;
    script.hudTypes.shortCondition = SampleData::Haste;
    script.hudTypes.screenText = SampleData::SecretPassageText;
    // Spells to put on hotkeys, and potions to count on the bar.
    script.learnedSpells = {{SampleData::LightBolt, 1, 0}, {SampleData::Heal, 2, 0}, {SampleData::HasteSpell, 1, 0},
                            {SampleData::FireWave, 1, 0}};
    // The count is the items scene's: its bag holds three.
    script.ownedItem = SampleData::HealthPotion;
    script.ownedCount = 3;
    // Mira talks every three seconds.
    script.chatScene = Chat(3000);
    script.itemTypes = Items();
    // Kael, north-west of the player, takes a trade asked from the context
    // menu; the chest, mailbox and magic box west of the player, and the
    // letter in the bag.
    script.tradeScene = Trade();
    script.itemTypes.letter = SampleData::Letter;
    script.minimapScene = Minimap();
    script.tooltipScene = Tooltip();
    // "map" said in the chat shows a map piece.
    script.mapPiece = true;
    script.walkerTickMs = 1000;
    // Tomas, a merchant north-east of the player, trades and changes
    // vocations; Brann, the smith, two west and three north.
    script.npcScene = Merchant();
    script.smithScene = Smith();
    // Hestia, two steps west and two south, sells, shows and runs houses.
    script.houseScene = HouseClerk();
    // The bestiary: the rat two cells north counts a kill per attack.
    script.bestiaryScene = Bestiary();
    // A market board three steps south of the player; the store button opens the store.
    script.marketScene = Market();
    // One purse for the money the items scene tells, the market, the store
    // and Tomas.
    script.purse = Purse{ItemsScene::kGold, ItemsScene::kCrystals, ItemsScene::kUnverifiedCrystals, 300, 25};
    // The character sheet, outfits, spell level-ups and quests.
    script.characterScene = Character();
    // The task scroll, a book and a painting in the bag.
    script.questScene = Quest();
    // A friend comes online five seconds after entering.
    script.socialScene.friendOnlineMs = 5000;
    // Coins and a bag south of the player; Mira answers a party invitation
    // with hers, then asks to trade.
    script.mouseScene = {true, SampleData::GoldCoins, SampleData::Bag};
    return script;
}

} // namespace SampleWorld
