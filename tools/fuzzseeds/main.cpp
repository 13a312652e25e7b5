// Writes the first inputs of the fuzz targets that need well-formed ones
// into the corpus folder named on the command line: sessions as the
// lifecycle target reads them (each message a u32 little-endian size and
// its content: entering the local test server's world, walking in it, a
// creature with a lasting effect, the hotkey bar's messages, the chat
// scene's lines, the battle scene's crowd and fight, the merchant's talk,
// trade and vocation offers, the house clerk's windows, the account
// windows' scene, the social scene's friends and guild, looting and moving
// items, trading, the depot and the mail, logging out), and the
// player's files as a first start writes them. The fuzzer grows the rest.
#include "AccountScene.h"
#include "BattleScene.h"
#include "ChatScene.h"
#include "HotkeyScene.h"
#include "HouseScene.h"
#include "ItemsScene.h"
#include "MinimapScene.h"
#include "NpcScene.h"
#include "SampleWorld.h"
#include "SocialScene.h"
#include "TestServer.h"
#include "TradeScene.h"
#include "WorldScene.h"

#include "core/GameState.h"
#include "core/OptionsFile.h"
#include "fixtures/SampleDataSet.h"
#include "settings/HotkeySets.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

constexpr std::uint32_t kPlayer = 0x10000001;
constexpr std::uint32_t kMonster = 0x40000001;
const Position kCentre{100, 100, 7};

QByteArray U8(std::uint8_t v) { return QByteArray(1, char(v)); }

QByteArray U32(std::uint32_t v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(char(v >> (8 * i)));
    return b;
}

QByteArray Session(const QList<QByteArray> &messages)
{
    QByteArray input;
    for (const QByteArray &m : messages)
        input += U32(std::uint32_t(m.size())) + m;
    return input;
}

// World login accepted, session start, world entered, the scene.
QList<QByteArray> Entry()
{
    const WorldScene::Types types = SampleWorld::Types();
    return {U8(0x08) + U8(1),
            U8(0x20) + U32(kPlayer) + U32(0) + U32(3600) + U32(0) + U8(0) + U8(0),
            U8(0x14),
            WorldScene::MapDescription(1, kCentre, types, kPlayer, kMonster, true),
            WorldScene::PlayerStats(8, 4200, 180, 220),
            WorldScene::WorldLight(200, 0xffffff)};
}

// A lasting animated effect (a torch) on the monster, replacing its others.
QByteArray LastingEffect(std::uint32_t creature)
{
    return U8(0x91) + U32(7) + U32(creature) + U8(2) + U8(1) + U8(0) + U8(0) + U8(1) + U8(0) + U8(0)
           + QByteArray(1, char(SampleData::Torch & 0xff)) + QByteArray(1, char(SampleData::Torch >> 8));
}

// The items scene on entering, then its answers: the bag opened, the corpse
// opened beside the player, its coins taken into the bag, the sword moved
// from the weapon slot into the bag and a potion onto the map.
QList<QByteArray> Items()
{
    ItemsScene scene({SampleData::Bag, SampleData::Sword, SampleData::Shield, SampleData::GoldCoins,
                      SampleData::HealthPotion, SampleData::Torch, SampleData::Rope, SampleData::Corpse,
                      SampleData::Torch},
                     kCentre);
    QList<QByteArray> messages = Entry();
    for (const QByteArray &m : scene.Enter())
        messages << m;
    const QByteArray swordType = U32(SampleData::Sword), potionType = U32(SampleData::HealthPotion);
    const QByteArray here = QByteArray::fromHex("6400640007");  // (100, 100, 7)
    const QByteArray south = QByteArray::fromHex("6400650007");
    const QByteArray requests[] = {
        U8(0x80) + U8(1),
        U8(0x95) + here,
        U8(0x7a) + U32(SampleData::GoldCoins) + U8(12) + U8(0) + U8(1) + U8(5),
        U8(0x79) + swordType + U8(1) + U8(9) + U8(0) + U8(1) + U8(6),
        U8(0x76) + potionType + U8(1) + south + U8(1) + U8(1),
    };
    for (const QByteArray &request : requests)
        for (const QByteArray &m : scene.Handle(TestServer::Frame(request), kCentre, TestServer::Script().playerId))
            messages << m;
    return messages;
}

// The trade and storage scene: the partner and the things on entering, the
// trade opened, offered to and ended, the depot's page with an item stored,
// the mail written, the received mails with one sent to the depot, and the
// magic box's items with one taken out.
QList<QByteArray> Trade()
{
    ItemsScene::Types itemTypes = SampleWorld::Items();
    itemTypes.letter = SampleData::Letter;
    ItemsScene bag(itemTypes, kCentre);
    TradeScene scene(SampleWorld::Trade(), kCentre, bag);
    QList<QByteArray> messages = Entry();
    for (const QByteArray &m : bag.Enter() + scene.Enter() + scene.OpenTrade("Kael"))
        messages << m;
    const QByteArray chest = QByteArray::fromHex("6000640007"), mailbox = QByteArray::fromHex("6000610007"),
                     magicBox = QByteArray::fromHex("6000670007");
    const QByteArray coins = U32(SampleData::GoldCoins);
    const QByteArray requests[] = {
        U8(0xa5) + coins + U8(37) + U8(1) + U8(0),
        U8(0xa4) + U8(3) + U32(100) + U32(0),
        U8(0xa4) + U8(4),
        U8(0x90) + chest + chest + U32(SampleData::DepotChest) + U8(0),
        U8(0xe4) + QByteArray::fromHex("0100000000"),
        U8(0x62) + U32(SampleData::HealthPotion) + U8(3) + U8(1) + U8(1) + U32(0),
        U8(0x90) + mailbox + mailbox + U32(SampleData::Mailbox) + U8(0),
        U8(0xa7) + U8(5) + U32(SampleData::Torch) + U8(1) + U8(1) + U8(2),
        U8(0x96) + U32(SampleData::Letter) + U8(1) + U8(4),
        U8(0xa7) + U8(12) + QByteArray::fromHex("0000"),
        U8(0x90) + magicBox + magicBox + U32(SampleData::MagicBox) + U8(0),
        U8(0x6a) + U32(SampleData::Sword),
    };
    for (const QByteArray &request : requests)
        for (const QByteArray &m : scene.Answer(TestServer::Frame(request), kCentre))
            messages << m;
    return messages;
}

bool WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The options, settings and hotkeys files of a first start.
bool WritePlayerFiles(const QDir &corpus)
{
    QTemporaryDir work;
    const QString start = QDir::currentPath();
    QDir::setCurrent(work.path());
    QDir().mkpath(QStringLiteral("data"));
    {
        GameState state;
        state.options.Read(state);
        state.options.Write(state);
        state.hotkeys.Save();
    }
    const struct
    {
        const char *target;
        QString path;
    } files[] = {{"options", OptionsFile::OptionsPath()},
                 {"language", OptionsFile::SettingsPath()},
                 {"hotkeys", HotkeySets::FilePath()}};
    bool ok = true;
    for (const auto &f : files) {
        const QByteArray bytes = ReadFile(f.path);
        QDir().mkpath(corpus.filePath(QLatin1String(f.target)));
        ok = ok && !bytes.isEmpty()
             && WriteFile(corpus.filePath(QLatin1String(f.target) + QStringLiteral("/seed-first-start")), bytes);
    }
    QDir::setCurrent(start);
    return ok;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        QTextStream(stderr) << "usage: kv-fuzz-seeds <corpus folder>\n";
        return 2;
    }
    const QDir corpus(QDir(QString::fromLocal8Bit(argv[1])).absolutePath());
    const QDir folder(corpus.filePath(QStringLiteral("lifecycle")));
    QDir().mkpath(folder.path());
    const WorldScene::Types types = SampleWorld::Types();
    const Position monster(kCentre.x, std::uint16_t(kCentre.y - 2), kCentre.z);
    const Position east = WorldScene::StepTarget(kCentre, 2);

    QList<QByteArray> walk = Entry();
    walk << WorldScene::Step(kCentre, 2, types)
         << WorldScene::CreatureMove(kMonster, monster, Position(monster.x, std::uint16_t(monster.y + 1), monster.z))
         << WorldScene::Step(east, 4, types);
    QList<QByteArray> effect = Entry();
    effect << LastingEffect(kMonster)
           << WorldScene::CreatureMove(kMonster, monster, Position(std::uint16_t(monster.x + 1), monster.y, monster.z));
    // The hotkey bar's messages: learned spells, a carried count, the PvP mode.
    QList<QByteArray> hotkeys = Entry();
    hotkeys << HotkeyScene::SpellList({{SampleData::LightBolt, 1, 2000}, {SampleData::Heal, 2, 0}})
            << HotkeyScene::OwnedCount(SampleData::HealthPotion, 25) << HotkeyScene::PvpMode(2) << U8(0x32);
    // The chat scene: its channel and speaker, then each of its lines.
    QList<QByteArray> chat = Entry();
    ChatScene::Player player;
    player.name = "Alba";
    player.at = kCentre;
    const ChatScene::Setup setup = SampleWorld::Chat(0);
    chat << ChatScene::OpenChannel(ChatScene::kOpenedChannel)
         << ChatScene::Speaker(Position(kCentre.x - 1, kCentre.y, kCentre.z), setup.speakerOutfit);
    for (int line = 0; line < int(ChatScene::Line::Count); ++line)
        chat << ChatScene::SceneLine(ChatScene::Line(line), player, setup);
    // The battle scene: the crowd and the party, a fight until a monster
    // falls and stands up, a player joining the party.
    QList<QByteArray> battle = Entry();
    BattleScene crowd(kCentre, kPlayer, WorldScene::Player(), types);
    battle << crowd.Start().toList();
    for (int tick = 0; tick < 6; ++tick)
        battle << crowd.Tick().toList();
    battle << crowd.Answer(BattleScene::Orin, 100).toList();
    // The account windows' scene: each of its openings and later messages,
    // and the answer to a transfer request.
    QList<QByteArray> account = Entry();
    for (const AccountScene::Kind kind :
         {AccountScene::Kind::Death, AccountScene::Kind::DeathWithText, AccountScene::Kind::HumanCheck,
          AccountScene::Kind::GoldTransfer, AccountScene::Kind::ChangeName, AccountScene::Kind::Transfer}) {
        account << AccountScene::Opening(kind).toList();
        if (!AccountScene::FollowUp(kind).isEmpty())
            account << AccountScene::FollowUp(kind);
    }
    account << AccountScene::TransferAnswer(AccountScene::Kind::Transfer);
    // The explored map: the preview and the mark, the mark moved and
    // removed, the area wiped, a map piece and a party member walking.
    QList<QByteArray> minimap = Entry();
    minimap << MinimapScene::Opening(kCentre, SampleWorld::Minimap())
            << MinimapScene::AddMark(MinimapScene::kSpawnMarkId, Position(104, 98, 7), 9, "moved")
            << MinimapScene::RemoveMark(MinimapScene::kSpawnMarkId) << MinimapScene::ClearArea(1, 1)
            << MinimapScene::MapPiece(kCentre, 1, SampleWorld::Minimap())
            << MinimapScene::WalkerJoins(kCentre, SampleWorld::Minimap()) << MinimapScene::WalkerStep(kCentre, 3);
    // The merchant: its talk, its offer and stock, a vocation offer, the
    // closing of its windows, and an offer the client refuses.
    QList<QByteArray> npc = Entry();
    NpcScene merchant(SampleWorld::Merchant(), kCentre);
    npc << merchant.Enter() << merchant.Conversation() << merchant.Offer() << merchant.Stock()
        << merchant.VocationOffer() << U8(0xe0);
    NpcScene::Types refusing = SampleWorld::Merchant();
    refusing.malformedOffers = true;
    npc << NpcScene(refusing, kCentre).Answer(0xe2, QByteArray(13, '\0') + U32(1));
    // The house clerk: her talk, each house window's message, a purchase
    // answered with its text and a new list, the map around a house, an
    // upgrade, the door access list and goodbye.
    QList<QByteArray> houses = Entry();
    HouseScene clerk(SampleWorld::HouseClerk(), kCentre);
    houses << clerk.Enter();
    const auto ask = [&clerk](std::uint8_t opcode, const QByteArray &fields) {
        bool handled = false;
        return clerk.Answer(opcode, QByteArray(13, '\0') + fields, handled);
    };
    houses << ask(0xe0, U32(HouseScene::kClerkId));
    for (std::uint32_t answer = 1; answer <= 7; ++answer)
        houses << ask(0xe2, U32(answer));
    houses << ask(0xe0, U32(HouseScene::kClerkId)) << ask(0xb4, U32(11)) << ask(0xb5, U32(11))
           << ask(0xcc, U8(1));
    // The social scene: the friends, the guild list, invitations, the
    // guild and its changes.
    QList<QByteArray> social = Entry();
    social << SocialScene::Samples();
    QList<QByteArray> logout = Entry();
    logout << (U8(0x09) + U8(1)) << WorldScene::PlayerStats(8, 4300, 170, 220);

    const struct
    {
        const char *name;
        QList<QByteArray> messages;
    } seeds[] = {{"seed-entry", Entry()}, {"seed-walk", walk}, {"seed-effect", effect},
                 {"seed-hotkeys", hotkeys}, {"seed-chat", chat}, {"seed-battle", battle},
                 {"seed-minimap", minimap}, {"seed-npc", npc}, {"seed-houses", houses}, {"seed-account", account},
                 {"seed-social", social}, {"seed-items", Items()}, {"seed-trade", Trade()},
                 {"seed-logout", logout}};
    for (const auto &seed : seeds) {
        if (!WriteFile(folder.filePath(QLatin1String(seed.name)), Session(seed.messages))) {
            QTextStream(stderr) << "cannot write into " << folder.path() << "\n";
            return 1;
        }
    }
    if (!WritePlayerFiles(corpus)) {
        QTextStream(stderr) << "cannot write the player's files into " << corpus.path() << "\n";
        return 1;
    }
    return 0;
}
