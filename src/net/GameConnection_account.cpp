// Account and notice messages.
#include "net/GameConnection.h"

#include "core/GameState.h"
#include "net/AccountWindows.h"
#include "net/InvalidPacket.h"

namespace {

// Both numbers are question kinds and text ids at once: ParseQuestion looks the sentence up with
// the very value it compares with these.
constexpr std::uint32_t kPartyInvitation = 235;
constexpr std::uint32_t kTradeInvitation = 2077;
// u16 world id, the two string counts and the value byte.
constexpr std::uint64_t kTransferEntryMinimum = 7;

} // namespace

// Ties each incoming opcode to the parser that knows its layout. The parsers take their fields
// purely by position, so an opcode moved to another parser would have its bytes read as the wrong
// fields.
void GameConnection::RouteAccountMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseErrorMessage>(0x05, "ParseErrorMessage");
    routes.Parse<&GameConnection::ParseQuestion>(0x16, "ParseQuestion");
    routes.Parse<&GameConnection::ParseHumanCheckStart>(0x62, "human check start");
    routes.Parse<&GameConnection::ParseHumanCheckTime>(0x67, "human check countdown");
    routes.Parse<&GameConnection::ParseDeathWindow>(0xaf, "ParseDeathWindow");
    routes.Parse<&GameConnection::ParseTransferServerList>(0xc7, "ParseTransferServerList");
    routes.Parse<&GameConnection::ParseTransferServerError>(0xc8, "server transfer error");
}

void GameConnection::ParseErrorMessage(const MessagePtr &message)
{
    // Five u32 fields have to be present: buttons, focus, title id, text id and the argument
    // count, 5 * 4 = 20 bytes. The arguments themselves come on top and are left to
    // ReadLocalizedText.
    if (message->GetRemaining() < 20)
        throw InvalidPacketCount();
    const std::uint32_t buttons = message->ReadU32();
    const std::uint32_t focus = message->ReadU32();
    const std::uint32_t titleId = message->ReadU32();
    const std::uint32_t textId = message->ReadU32();
    // The arguments are read even without a game state, so the next
    // message of the frame starts at its own first byte.
    GameState *state = GameState::Current();
    const QString title = state ? state->GetText(titleId) : QString();
    QString text = state ? state->GetText(textId) : QString();
    // The count is a u32 here, while ParseQuestion reads a single byte before the same kind of
    // arguments.
    ReadLocalizedText(text, *message, message->ReadU32OrThrow());
    if (!state)
        return;
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowServerMessage(title, text, buttons, focus);
}

// Reads a question whole, then shows it only if it is one of two invitation kinds and the matching
// setting is on. Any other kind is dropped without a window and without an answer being sent from
// here.
void GameConnection::ParseQuestion(const MessagePtr &message)
{
    GameState *state = GameState::Current();
    const std::uint32_t creatureId = message->ReadU32();
    const std::uint32_t kind = message->ReadU32();
    // The kind doubles as the id of the template text.
    QString text = state ? state->GetText(kind) : QString();
    ReadLocalizedText(text, *message, message->ReadU8OrThrow());
    if (!state)
        return;
    // Each kind is paired with its own setting: kind 235 with inviteParty on passes, while kind
    // 2077 with only inviteParty on does not.
    const bool wanted = (kind == kPartyInvitation && state->settings.inviteParty)
                        || (kind == kTradeInvitation && state->settings.inviteTrade);
    if (!wanted)
        return;
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowQuestion(creatureId, kind, text);
}

void GameConnection::ParseHumanCheckStart(const MessagePtr &message)
{
    const std::uint16_t number = message->ReadU16();
    const std::uint32_t limitMs = message->ReadU32();
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->StartHumanCheck(number, limitMs);
}

// Carries only a new limit. Unlike the start message it has no number, so it goes to
// RestartHumanCheck and not to StartHumanCheck.
void GameConnection::ParseHumanCheckTime(const MessagePtr &message)
{
    const std::uint32_t limitMs = message->ReadU32();
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->RestartHumanCheck(limitMs);
}

void GameConnection::ParseDeathWindow(const MessagePtr &message)
{
    const std::uint32_t countdownMs = message->ReadU32();
    const std::uint8_t hasText = message->ReadU8();
    // The string is on the wire only when the flag byte is non-zero. Reading it regardless would
    // take bytes that belong to whatever follows in the frame.
    const QString text = hasText ? QString::fromUtf8(message->ReadString()) : QString();
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowDeadWithText(countdownMs, text);
}

void GameConnection::ParseDeathText(const MessagePtr &message)
{
    const QString text = QString::fromUtf8(message->ReadString());
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->SetDeadText(text);
}

// Collects all entries in a local map and hands them to the windows in one call, so a message that
// throws halfway shows nothing.
void GameConnection::ParseTransferServerList(const MessagePtr &message)
{
    const std::uint16_t n = message->ReadU16OrThrow();
    // Checks the count before the loop starts. With n = 3 at least 21 bytes must remain; names and
    // countries that are not empty need more. The product is formed in 64 bits.
    if (std::uint64_t(message->GetRemaining()) < kTransferEntryMinimum * n)
        throw InvalidPacketCount();
    QMap<std::uint16_t, TransferWorld> servers;
    for (std::uint16_t i = 0; i < n; ++i) {
        TransferWorld entry;
        entry.id = message->ReadU16();
        entry.name = QString::fromUtf8(message->ReadString());
        entry.country = QString::fromUtf8(message->ReadString());
        entry.kind = message->ReadU8();
        // The map orders the worlds by id, and a repeated id replaces the earlier entry, so the
        // last one received stays.
        servers.insert(entry.id, entry);
    }
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowTransferServers(servers);
}

void GameConnection::ParseTransferServerError(const MessagePtr &message)
{
    // The id is taken before the check for a game state, so the message is consumed even when
    // there is nobody to translate it.
    const std::uint32_t textId = message->ReadU32();
    GameState *state = GameState::Current();
    if (!state)
        return;
    if (AccountWindows *windows = AccountWindows::Instance())
        windows->ShowTransferError(state->GetText(textId));
}

// Builds and sends the report directly on the client instead of going through Send, because it has
// to give up at once when the send lock is taken. The report is then dropped without notice to the
// caller.
void GameConnection::SendCrashReport(const char *log, int length)
{
    // Sent from the crash handler: a lock the failed code may hold is never
    // waited for, so a crash cannot hang on its own report.
    std::unique_lock<std::mutex> lock(m_sendMutex, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    // The shared pointer keeps the client alive until the function returns, even if the connection
    // lets go of it meanwhile.
    const std::shared_ptr<TcpClient> client = GetClient();
    if (!client)
        return;
    BinaryData message;
    message.WriteU8(0x0c);
    message.WriteString(log, length);
    client->TrySend(message);
}

void GameConnection::SendMessageBoxClosed(std::uint16_t button)
{
    BinaryData message(64);
    message.WriteU8(0x59);
    message.WriteU16(button);
    Send(message);
}

void GameConnection::SendHumanCheckAnswer(std::uint16_t answer)
{
    BinaryData message(64);
    message.WriteU8(0xd6);
    message.WriteU16(answer);
    Send(message);
}

// The field order is the wire format: opcode, name, then amount. The amount is not checked here,
// so limits such as zero or more than the player owns are up to the caller.
void GameConnection::SendGoldTransfer(const QString &name, std::uint32_t amount)
{
    BinaryData message;
    message.WriteU8(0xd5);
    message.WriteString(name);
    message.WriteU32(amount);
    Send(message);
}

void GameConnection::SendBugReport(std::uint8_t category, const QString &name, const QString &description)
{
    BinaryData message;
    message.WriteU8(0xda);
    message.WriteU8(category);
    message.WriteString(name);
    message.WriteString(description);
    Send(message);
}

void GameConnection::SendChangeName(const QString &name)
{
    BinaryData message;
    message.WriteU8(0xa8);
    message.WriteString(name);
    Send(message);
}

void GameConnection::SendDeathChoiceA() { SendOpcode(0xb0); }

void GameConnection::SendDeathChoiceB() { SendOpcode(0xb1); }

// The world id goes out as a u32, although ParseTransferServerList receives ids as u16.
void GameConnection::SendTransferServer(std::uint32_t worldId)
{
    BinaryData message(64);
    message.WriteU8(0xdc);
    message.WriteU32(worldId);
    Send(message);
}
