// Chat: lines into channels, channels opened and closed, a sender's lines
// taken away, and the requests that say something and follow the channels.
#include "net/GameConnection.h"

#include "base/Clock.h"
#include "core/ChatMessage.h"
#include "core/GameState.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/TrackLootInfo.h"
#include "net/ChatWindows.h"
#include "net/InvalidPacket.h"

#include <QStringList>
#include <algorithm>
#include <array>

namespace {

constexpr std::uint8_t kPrivateChannel = 8;
constexpr std::uint8_t kLootChannel = 4;
constexpr std::uint8_t kLootColour = 8;
// Shown in ParseItemLinkMessage when the loot list is empty.
constexpr std::uint32_t kNoLootText = 373;
// Bytes of one entry on the wire: a u32 type id and four single bytes.
constexpr std::uint32_t kLootEntrySize = 8;

// Loot classes 0..5: the colour of the item and the text behind its name.
struct LootClass
{
    int red, green, blue;
    std::uint32_t textId;  // 0: none
};
// The index is the loot class from the message, so the order of the rows matters. LootPiece falls
// back on row 0, which therefore has to exist.
constexpr std::array<LootClass, 6> kLootClasses{{{150, 150, 150, 0},
                                                 {0, 180, 0, 3084},
                                                 {50, 100, 255, 3085},
                                                 {140, 45, 205, 3086},
                                                 {250, 190, 0, 3087},
                                                 {185, 35, 35, 5579}}};

QString Utf8(const QByteArray &bytes) { return QString::fromUtf8(bytes); }

// Fills the fields that all lines share. Level, position and richText are set afterwards by the
// parsers that have them.
std::shared_ptr<ChatMessage> Line(std::uint8_t type, std::uint8_t colour, const QString &sender, const QString &text)
{
    auto line = std::make_shared<ChatMessage>();
    line->channelType = type;
    line->colorId = colour;
    line->sender = sender;
    line->text = text;
    return line;
}

// The partner's name that follows the type of a private channel only.
QString ChannelName(BinaryData &m, std::uint8_t type)
{
    // For other types no string is on the wire, so none may be read.
    return type == kPrivateChannel ? Utf8(m.ReadString()) : QString();
}

// A string that must be there whole: its count and the bytes it announces.
QByteArray ReadWholeString(BinaryData &m)
{
    if (!m.CanRead(2))
        throw InvalidPacketCount();
    // Looks ahead at the count to check that all its bytes are there, then goes back so that
    // ReadString can read count and text itself. Without the step back it would take the first two
    // text bytes for a count.
    const std::uint32_t start = m.GetPosition();
    const std::uint16_t count = m.ReadU16();
    if (!m.CanRead(count))
        throw InvalidPacketCount();
    m.SetPosition(start);
    return m.ReadString();
}

// The decimal number in text after optional leading blanks, read up to the
// first other character; false when there is none or it needs more than 32
// bits.
bool ReadDecimal(const QString &text, std::uint32_t &value)
{
    // Example: "  42abc" gives 42, "abc" gives false, and "4294967296" gives false because it is
    // one more than 32 bits hold. On false the value is left unchanged.
    int i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    std::uint64_t v = 0;
    const int first = i;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i) {
        v = v * 10 + std::uint64_t(text.at(i).unicode() - '0');
        // Checked after every digit, so v cannot wrap around in 64 bits however long the digits
        // run.
        if (v > 0xFFFFFFFFull)
            return false;
    }
    if (i == first)
        return false;
    value = std::uint32_t(v);
    return true;
}

// The template with its own "%s" places filled in order, one argument each:
// a "%s" that an argument brings in stays as it is.
QString FillPlaces(const QString &templ, const QStringList &arguments)
{
    // Example: "%s gets %s" with "A%s" and "B" gives "A%s gets B". The search goes on in the
    // template behind the last place and never looks at the text already inserted.
    QString out;
    int from = 0;
    for (const QString &argument : arguments) {
        const int at = templ.indexOf(QLatin1String("%s"), from);
        // More arguments than places: the surplus is dropped. With too few, the remaining "%s" are
        // copied as they stand by the last line.
        if (at < 0)
            break;
        out += templ.midRef(from, at - from);
        out += argument;
        from = at + 2;
    }
    out += templ.midRef(from);
    return out;
}

// The text of a localized line: references to texts and, in the loot
// channel, the item type of the second argument become their texts. A
// template that is itself rich text gets every argument escaped.
QString ComposeLocalized(const GameState &state, std::uint8_t type, std::uint32_t textId,
                         const QList<QByteArray> &received, bool &rich)
{
    const QString templ = state.GetText(textId);
    rich = templ.contains(QLatin1String("<font"), Qt::CaseInsensitive);
    QStringList arguments;
    for (int i = 0; i < received.size(); ++i) {
        QString argument = Utf8(received[i]);
        // An empty argument takes up no place, so the next one moves forward: "", "x" puts x into
        // the first "%s".
        if (argument.isEmpty())
            continue;
        std::uint32_t number = 0;
        // For ":@:373" the first three characters are cut off and 373 is looked up as a text id.
        // If no number follows, the argument stays as received.
        if (argument.contains(QLatin1String(":@:")) && ReadDecimal(argument.mid(3), number))
            argument = state.GetText(number);
        // The index counts the received arguments, including empty ones that were skipped. An id
        // without an item type stays in the line as a number.
        if (type == kLootChannel && i == 1 && ReadDecimal(argument, number)) {
            if (const ItemType *item = ItemTypeDatabase::Instance().FindType(number))
                argument = state.GetText(item->nameTextId);
        }
        // Escaping comes last, after references were replaced, so that looked-up texts are escaped
        // too. In a plain template it would show up as visible entities.
        arguments << (rich ? argument.toHtmlEscaped() : argument);
    }
    return FillPlaces(templ, arguments);
}

// Holds one entry as received. The type id may be unknown to the item database, which LootPiece
// has to cope with.
struct LootEntry
{
    std::uint32_t typeId = 0;
    std::uint8_t count = 0;
    std::uint8_t upgrade = 0;
    std::uint8_t lootClass = 0;
    std::uint8_t tracked = 0;
};

// One coloured piece of the loot line; outside strings escaped.
QString LootPiece(const GameState &state, const LootEntry &entry, const ItemType *type)
{
    // A class the table lacks is drawn as the plain class.
    const LootClass &c = kLootClasses[entry.lootClass < kLootClasses.size() ? entry.lootClass : 0];
    QString piece = QStringLiteral("<font style='color: rgb(%1,%2,%3)'>").arg(c.red).arg(c.green).arg(c.blue);
    // A count is shown only for stackable types and from 2 on: 5 gives "5 " before the name.
    if (type && type->stackable && entry.count > 1)
        piece += QStringLiteral("%1 ").arg(entry.count);
    // The displayed level is one below the received value: 3 shows as [+2], while 0 and 1 show
    // nothing.
    if (entry.upgrade > 1)
        piece += QStringLiteral("[+%1] ").arg(entry.upgrade - 1);
    // An unknown type still gets a piece with a placeholder name, so the line lists as many items
    // as were received.
    const QString name = type ? state.GetText(type->nameTextId) : QStringLiteral("Item Name");
    piece += name.toHtmlEscaped();
    if (c.textId)
        piece += QLatin1Char(' ') + state.GetText(c.textId).toHtmlEscaped();
    return piece + QStringLiteral("</font>");
}

} // namespace

void GameConnection::ParseChatMessage(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t type = m.ReadU8();
    const std::uint8_t colour = m.ReadU8();
    const QString text = Utf8(m.ReadString());
    if (ChatWindows *chat = ChatWindows::Instance())
        chat->AddToChannel(Line(type, colour, QString(), text));
}

void GameConnection::ParseOpenChannel(const MessagePtr &message)
{
    const std::uint8_t type = message->ReadU8();
    const QString name = ChannelName(*message, type);
    if (ChatWindows *chat = ChatWindows::Instance())
        chat->OpenChannel(type, name);
}

void GameConnection::ParseCloseChannel(const MessagePtr &message)
{
    const std::uint8_t type = message->ReadU8();
    const QString name = ChannelName(*message, type);
    if (ChatWindows *chat = ChatWindows::Instance())
        chat->CloseChannel(type, name);
}

// All fields are read before the sender is checked, so an ignored line is consumed just like a
// shown one.
void GameConnection::ParseSpeech(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t type = m.ReadU8();
    const std::uint8_t colour = m.ReadU8();
    const QString text = Utf8(m.ReadString());
    const QString sender = Utf8(m.ReadString());
    const std::uint16_t level = m.ReadU16();
    // Only type 0 carries a position on the wire. Other types get the zero position and must not
    // read those bytes.
    const Position position = type == 0 ? m.ReadPosition() : Position(0, 0, 0);
    const GameState *state = GameState::Current();
    // Whether the line is private is passed along, so the ignore check can treat private lines
    // differently.
    if (!state || state->IsIgnored(sender, type == kPrivateChannel))
        return;
    auto line = Line(type, colour, sender, text);
    line->level = level;
    line->position = position;
    if (ChatWindows *chat = ChatWindows::Instance())
        chat->DeliverMessage(line, true);
}

void GameConnection::ParseRemoveSenderLines(const MessagePtr &message)
{
    const QString name = Utf8(message->ReadString());
    if (ChatWindows *chat = ChatWindows::Instance())
        chat->RemoveMessagesOfSender(name);
}

// Reads a text id with its arguments and lets ComposeLocalized build the line in the player's
// language.
void GameConnection::ParseLocalizedChatMessage(const MessagePtr &message)
{
    BinaryData &m = *message;
    const std::uint8_t type = m.ReadU8();
    const QString sender = Utf8(m.ReadString());
    const std::uint8_t colour = m.ReadU8();
    const std::uint32_t textId = m.ReadU32();
    const std::uint8_t n = m.ReadU8();
    // Each string takes at least its two count bytes, so with 9 bytes left no more than 4
    // arguments are possible. The lengths of the strings are checked one by one in
    // ReadWholeString.
    if (n > m.GetRemaining() / 2)
        throw InvalidPacketCount();
    QList<QByteArray> arguments;
    for (std::uint8_t i = 0; i < n; ++i)
        arguments << ReadWholeString(m);
    // Read whole even without a game state, so the frame stays in step.
    const GameState *state = GameState::Current();
    if (!state)
        return;
    bool rich = false;
    auto line = Line(type, colour, sender, ComposeLocalized(*state, type, textId, arguments, rich));
    // Must match how the text was built: arguments are escaped only when the template is rich
    // text.
    line->richText = rich;
    if (ChatWindows *chat = ChatWindows::Instance())
        chat->DeliverMessage(line, false);
}

// Builds one rich text line from a list of looted items and, on the way, records the drops of
// tracked item types.
void GameConnection::ParseItemLinkMessage(const MessagePtr &message)
{
    BinaryData &m = *message;
    const QByteArray source = m.ReadString();
    const std::uint8_t n = m.ReadU8();
    // The division rounds down: 20 remaining bytes hold two whole entries, so a count of 3 is
    // refused before the vector is created.
    if (n > m.GetRemaining() / kLootEntrySize)
        throw InvalidPacketCount();
    std::vector<LootEntry> entries(n);
    for (LootEntry &e : entries) {
        e.typeId = m.ReadU32();
        e.count = m.ReadU8();
        e.upgrade = m.ReadU8();
        e.lootClass = m.ReadU8();
        e.tracked = m.ReadU8();
    }
    const GameState *state = GameState::Current();
    if (!state)
        return;
    // The line is always shown as rich text, so the source name is escaped as well. The pieces
    // come from LootPiece already escaped and must not be escaped again.
    QString text = QStringLiteral("%1: ").arg(Utf8(source).toHtmlEscaped());
    if (entries.empty())
        text += state->GetText(kNoLootText).toHtmlEscaped();
    // Read once, so all drops of this message carry the same time. A negative clock value becomes
    // 0, since the cast to unsigned would turn it into a huge one.
    const std::uint64_t now = std::uint64_t(std::max<qint64>(0, Clock::NowMs()));
    for (size_t i = 0; i < entries.size(); ++i) {
        const LootEntry &e = entries[i];
        ItemType *type = ItemTypeDatabase::Instance().FindType(e.typeId);
        // The drop is stored on the item type itself, so an unknown type cannot record one, even
        // when the entry is marked as tracked.
        if (e.tracked && type)
            type->AddTrackedDrop(std::make_shared<TrackLootInfo>(TrackLootInfo{e.typeId, now, e.count, source}));
        // The separator goes in front of every piece but the first and stays outside the coloured
        // tags.
        if (i > 0)
            text += QStringLiteral(", ");
        text += LootPiece(*state, e, type);
    }
    auto line = Line(kLootChannel, kLootColour, QString(), text);
    line->richText = true;
    if (ChatWindows *chat = ChatWindows::Instance())
        chat->AddToChannel(line);
}

void GameConnection::SendChatInputState(std::uint8_t state)
{
    BinaryData message(64);
    message.WriteU8(0x50);
    message.WriteU8(state);
    Send(message);
}

// Both strings are always written, the text before the channel name. An empty channel name still
// has to be sent to keep the layout.
void GameConnection::SendSay(std::uint8_t type, const QString &text, const QString &channelName)
{
    BinaryData message;
    message.WriteU8(0x51);
    message.WriteU8(type);
    message.WriteString(text);
    message.WriteString(channelName);
    Send(message);
}

void GameConnection::SendJoinChannel(std::uint8_t type)
{
    BinaryData message(64);
    message.WriteU8(0x52);
    message.WriteU8(type);
    Send(message);
}

void GameConnection::SendLeaveChannel(std::uint8_t type)
{
    BinaryData message(64);
    message.WriteU8(0x53);
    message.WriteU8(type);
    Send(message);
}

// Tells the server which channels the settings hold as open. Without a game state nothing is sent.
void GameConnection::SendOpenChannels()
{
    const GameState *state = GameState::Current();
    if (!state)
        return;
    const QVector<std::uint8_t> &types = state->settings.openChannels;
    // The count is one byte: a longer list sends the types that byte counts.
    const std::uint8_t n = std::uint8_t(types.size());
    BinaryData message(64 + n);
    message.WriteU8(0xb2);
    message.WriteU8(n);
    // Runs to n and not to the size of the list, so the count byte and the number of types behind
    // it always agree.
    for (int i = 0; i < n; ++i)
        message.WriteU8(types[i]);
    Send(message);
}

// Links the incoming chat opcodes to their parsers. 0x51, 0x52 and 0x53 also occur as outgoing
// opcodes in the Send methods above, with other meanings and layouts, so the two sets must be kept
// apart.
void GameConnection::RouteChatMessages(MessageRoutes &routes)
{
    routes.Parse<&GameConnection::ParseChatMessage>(0x51, "ParseChatMessage");
    routes.Parse<&GameConnection::ParseOpenChannel>(0x52, "ParseOpenChannel");
    routes.Parse<&GameConnection::ParseCloseChannel>(0x53, "ParseCloseChannel");
    routes.Parse<&GameConnection::ParseSpeech>(0x54, "ParseSpeech");
    routes.Parse<&GameConnection::ParseRemoveSenderLines>(0x55, "ParseRemoveSenderLines");
    routes.Parse<&GameConnection::ParseLocalizedChatMessage>(0x59, "ParseLocalizedChatMessage");
    routes.Parse<&GameConnection::ParseItemLinkMessage>(0x8a, "ParseItemLinkMessage");
}
