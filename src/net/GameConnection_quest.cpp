// Quests, the missions board, outfits, books, pictures and tutorials.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "net/InvalidPacket.h"
#include "net/QuestWindows.h"

namespace {

// The least bytes one record takes on the wire, strings empty.
constexpr std::uint64_t kQuestBytes = 10;
// Two empty strings at two count bytes apiece, a 16-bit level, two single bytes and a 32-bit
// value: 4 + 2 + 2 + 4 = 12.
constexpr std::uint64_t kQuestMissionBytes = 12;
// Id, two empty strings, level, state and value: 4 + 4 + 2 + 1 + 4 = 15. It has to follow the
// reads in ParseMissionsBoard when a field is added or dropped there.
constexpr std::uint64_t kMissionBytes = 15;
// Four 32-bit fields and two single bytes: 16 + 2 = 18. An outfit record holds no string, so this
// is its exact size.
constexpr std::uint64_t kOutfitBytes = 18;

QString Utf8(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

} // namespace

void GameConnection::SendQuestLogRequest() { SendOpcode(0xe6); }

void GameConnection::SendOutfitWindowRequest() { SendOpcode(0xe9); }

// Opcodes are numbered separately per direction: 0xe7 going out asks for one quest, while 0xe7
// coming in is routed to ParseQuestLog.
void GameConnection::SendQuestDetailsRequest(std::uint32_t questId)
{
    BinaryData m;
    m.WriteU8(0xe7);
    m.WriteU32(questId);
    Send(m);
}

void GameConnection::SendAcceptMission(std::uint32_t missionId)
{
    BinaryData m;
    m.WriteU8(0xb3);
    m.WriteU32(missionId);
    Send(m);
}

void GameConnection::SendNewMissionList() { SendOpcode(0xb8); }

bool GameConnection::SendWriteText(const QString &text)
{
    BinaryData m;
    m.WriteU8(0xa2);
    m.WriteString(text);
    // A text too long for the buffer is not sent at all; the false result tells the caller so. The
    // test has to stand before Send.
    if (m.HasOverflowed())
        return false;
    Send(m);
    return true;
}

void GameConnection::SendSetOutfit(std::uint32_t outfitId, const std::array<std::uint8_t, 6> &colours)
{
    BinaryData m;
    m.WriteU8(0xa3);
    m.WriteU32(outfitId);
    // The colours go in array order with no count before them, so the message is 1 + 4 + 6 = 11
    // bytes.
    for (std::uint8_t c : colours)
        m.WriteU8(c);
    Send(m);
}

// Binds the incoming opcodes to their parsers. The handler is a template argument, so a parser
// that is renamed or changes its signature breaks here at compile time.
void GameConnection::RouteQuestMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseMissionState>(0x60, "mission state");
    routes.Parse<&GameConnection::ParseShowImage>(0x65, "show an image");
    routes.Parse<&GameConnection::ParseShowTutorial>(0xb6, "show a tutorial");
    routes.Parse<&GameConnection::ParseMissionsBoard>(0xd3, "ParseMissionsBoard");
    routes.Parse<&GameConnection::ParseQuestLog>(0xe7, "ParseQuestLog");
    routes.Parse<&GameConnection::ParseQuestDetails>(0xe8, "ParseQuestDetails");
    routes.Parse<&GameConnection::ParseReadText>(0xea, "ParseReadText");
    routes.Parse<&GameConnection::ParseCloseRead>(0xeb, "close the reading window");
    routes.Parse<&GameConnection::ParseOutfitList>(0xec, "ParseOutfitList");
}

void GameConnection::ParseMissionState(const MessagePtr &message)
{
    // Both numbers are read whatever the kind. Kind 1 takes them as mission id and state; kind 2
    // takes the first as the remaining accepts and leaves the second unused. Other kinds change
    // nothing.
    BinaryData &m = *message;
    const std::uint8_t kind = m.ReadU8();
    const std::uint32_t a = m.ReadU32();
    const std::uint32_t b = m.ReadU32();
    QuestWindows *windows = QuestWindows::Instance();
    if (!windows)
        return;
    if (kind == 1)
        windows->SetMissionState(a, std::uint8_t(b));
    else if (kind == 2)
        windows->SetRemainingAccepts(std::uint8_t(a));
}

void GameConnection::ParseShowImage(const MessagePtr &message)
{
    const std::uint32_t id = message->ReadU32();
    if (QuestWindows *windows = QuestWindows::Instance())
        windows->ShowImage(id);
}

void GameConnection::ParseShowTutorial(const MessagePtr &message)
{
    // The id is taken off the message before the setting is looked at, so a player with tutorials
    // switched off still consumes it.
    const std::uint32_t id = message->ReadU32();
    const GameState *state = GameState::Current();
    if (!state || !state->settings.showTutorial)
        return;
    if (QuestWindows *windows = QuestWindows::Instance())
        windows->ShowTutorial(id);
}

void GameConnection::ParseMissionsBoard(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t open = m.ReadU8();
    const std::uint8_t remaining = m.ReadU8();
    const std::uint32_t price = m.ReadU32();
    const std::uint16_t n = m.ReadU16OrThrow();
    // The count comes off the wire, so it is checked against the smallest record before reserve
    // takes memory for it.
    m.RequireRecords(n, kMissionBytes);
    QList<QuestMission> missions;
    missions.reserve(n);
    for (std::uint16_t i = 0; i < n; ++i) {
        QuestMission mission;
        mission.id = m.ReadU32();
        mission.title = Utf8(m.ReadString());
        mission.description = Utf8(m.ReadString());
        mission.level = m.ReadU16();
        mission.state = m.ReadU8();
        mission.value = m.ReadU32();
        // The value follows the description on the wire, so the placeholder can be filled in only
        // now. With a value of 20, "Collect %1 herbs" becomes "Collect 20 herbs".
        mission.description.replace(QLatin1String("%1"), QString::number(mission.value));
        missions.push_back(std::move(mission));
    }
    QuestWindows *windows = QuestWindows::Instance();
    // An open byte of 0 refreshes a board that is already showing and must not pop up a closed
    // one; any other value opens it.
    if (!windows || (open == 0 && !windows->MissionsBoardOpen()))
        return;
    windows->OpenMissionsBoard(remaining, price, missions);
}

void GameConnection::ParseQuestLog(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint16_t n = m.ReadU16();
    m.RequireRecords(n, kQuestBytes);
    QList<QuestEntry> quests;
    quests.reserve(n);
    for (std::uint16_t i = 0; i < n; ++i) {
        QuestEntry quest;
        quest.id = m.ReadU32();
        quest.name = Utf8(m.ReadString());
        quest.level = m.ReadU16();
        quest.completed = m.ReadU8();
        quest.secondFlag = m.ReadU8();
        quests.push_back(std::move(quest));
    }
    // A count of 0 still gets here, and the log opens with an empty list.
    if (QuestWindows *windows = QuestWindows::Instance())
        windows->OpenQuestLog(quests);
}

void GameConnection::ParseQuestDetails(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint32_t questId = m.ReadU32();
    // The count is a single byte, so a quest brings at most 255 missions.
    const std::uint8_t n = m.ReadU8();
    m.RequireRecords(n, kQuestMissionBytes);
    QList<QuestLogMission> missions;
    missions.reserve(n);
    for (std::uint8_t i = 0; i < n; ++i) {
        QuestLogMission mission;
        mission.name = Utf8(m.ReadString());
        mission.text = Utf8(m.ReadString());
        mission.level = m.ReadU16();
        mission.completed = m.ReadU8();
        mission.state = m.ReadU8();
        // Unlike on the board, no placeholder is replaced here: text and value go to the window as
        // separate fields.
        mission.value = m.ReadU32();
        missions.push_back(std::move(mission));
    }
    if (QuestWindows *windows = QuestWindows::Instance())
        windows->SetQuestDetails(questId, missions);
}

void GameConnection::ParseReadText(const MessagePtr &message)
{
    // The fields are read into locals one by one because C++ does not fix the order in which call
    // arguments are evaluated; reads placed inside the OpenRead call could run out of wire order.
    BinaryData &m = *message;
    const std::uint32_t itemType = m.ReadU32();
    const QString text = Utf8(m.ReadString());
    const std::uint64_t date = m.ReadU64();
    const QString author = Utf8(m.ReadString());
    if (QuestWindows *windows = QuestWindows::Instance())
        windows->OpenRead(itemType, text, date, author);
}

// The opcode alone is the command, so the message itself is not looked at.
void GameConnection::ParseCloseRead(const MessagePtr &)
{
    if (QuestWindows *windows = QuestWindows::Instance())
        windows->CloseRead();
}

void GameConnection::ParseOutfitList(const MessagePtr &message)
{
    BinaryData &m = *message;
    // The first 32-bit number is stepped over and its value dropped; the list's count is the one
    // after it.
    if (m.CanRead(4))
        m.ReadU32();
    const std::uint32_t n = m.ReadU32OrThrow();
    m.RequireRecords(n, kOutfitBytes);
    OutfitMap outfits;
    for (std::uint32_t i = 0; i < n; ++i) {
        // A new object per record, since the map holds shared pointers: reusing one would make all
        // entries show the last outfit read.
        auto outfit = std::make_shared<OutfitType>();
        outfit->id = m.ReadU32();
        outfit->nameTextId = m.ReadU32();
        outfit->maleLook = m.ReadU32();
        outfit->femaleLook = m.ReadU32();
        outfit->vocation = m.ReadU8();
        outfit->usable = m.ReadU8();
        outfits.insert(outfit->id, outfit);
    }
    if (QuestWindows *windows = QuestWindows::Instance())
        windows->OpenOutfits(outfits);
}
