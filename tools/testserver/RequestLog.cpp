/*
 * Turns one received frame into a line of text for the person watching the server. Describe finds
 * the opcode in a constant table, which gives the name, whether the fields must be withheld and,
 * for some requests, a layout to decode them by. The decoding helpers return an empty string when
 * the bytes are too short for the layout, and Describe then falls back to plain hex. Nothing is
 * kept between calls.
 */
#include "RequestLog.h"

#include <QStringList>
#include <cstdint>

namespace RequestLog {

namespace {

struct Known
{
    std::uint8_t opcode;
    const char *name;
    bool secret;  // carries the password: no fields are shown
    // The fields spelled out, one letter each: b u8, w u16, d u32, s string;
    // null for the bytes in hex.
    const char *fields = nullptr;
};

// Describe takes the first row whose opcode matches, so the order of rows does not matter but an
// opcode should appear once. A row without field letters ends up as hex, except 0x91 and 0x51,
// which have decoders of their own below.
constexpr Known kRequests[] = {
    {0x04, "create character", true},  {0x05, "delete character", true},  {0x06, "enter game", false},
    {0x07, "logout", false},           {0x08, "hello", false},             {0x09, "sealed reply", true},
    {0x10, "keep-alive", false},       {0x20, "walk", false},              {0x21, "turn", false},
    {0x50, "chat input", false},       {0x51, "say", false},               {0x52, "join channel", false},
    {0x53, "leave channel", false},    {0xb2, "open channels", false},
    {0x59, "message box closed", false}, {0x6f, "guild", false},           {0x80, "open container", false},
    {0x81, "close container", false}, {0x91, "use with", false},
    {0x92, "attack", false},           {0x93, "loot all", false},          {0x95, "act on own tile", false},
    {0x98, "use item on location", false}, {0x99, "use item", false},      {0x9a, "use item on creature", false},
    {0x9b, "use hotkey item", false},  {0xb7, "character sheet", false},   {0xd0, "cancel", false},
    {0xd1, "party action", false},     {0xd4, "friend action", false},
    {0xd2, "PvP mode", false},         {0xe6, "quest log", false},         {0xe9, "store", false},
    {0x0a, "wait keep-alive", false},  {0xa8, "change name", false, "s"},  {0xb0, "death: return", false},
    {0xb1, "death: resurrect", false}, {0xd5, "gold transfer", false, "sd"}, {0xd6, "human check answer", false, "w"},
    {0xda, "bug report", false, "bss"}, {0xdc, "server transfer", false, "d"},
    {0xe0, "talk to NPC", false},      {0xe1, "NPC window closed", false}, {0xe2, "NPC answer", false},
    {0xe3, "NPC trade", false},        {0xe8, "change vocation", false},
    // Item moves, loot and the depot.
    {0x60, "move map to depot", false}, {0x61, "move equipment to depot", false},
    {0x62, "move container to depot", false}, {0x63, "move depot to map", false},
    {0x64, "move depot to equipment", false}, {0x65, "move depot to container", false},
    {0x66, "move equipment to repair", false}, {0x67, "move container to repair", false},
    {0x68, "move container to market", false}, {0x70, "push creature", false},
    {0x71, "move map to map", false}, {0x72, "move map to equipment", false},
    {0x73, "move equipment to map", false}, {0x74, "move equipment to equipment", false},
    {0x75, "move map to container", false}, {0x76, "move container to map", false},
    {0x77, "move container to container", false}, {0x78, "move container to equipment", false},
    {0x79, "move equipment to container", false}, {0x7a, "move loot to container", false},
    {0x7b, "move loot to equipment", false}, {0x7c, "move loot to map", false},
    {0x6b, "look at a map thing", false}, {0x7d, "look at a container item", false},
    {0x90, "use on the map", false}, {0x94, "loot one", false}, {0x96, "use container item", false},
    {0xe4, "depot page", false},
    // The bestiary and the loot flags.
    {0x6e, "bestiary", false}, {0x22, "loot ignore", false, "bd"}, {0x23, "loot track", false, "bd"},
    {0xa4, "trade", false}, {0xa5, "move container to trade", false}, {0xa6, "move trade to container", false},
    {0xa7, "mail", false}, {0x6a, "take out of an item", false},
    // The market and the store.
    {0xcd, "market search", false}, {0xc1, "market accept offer", false}, {0xc2, "market add offer", false},
    {0xc4, "market own offers", false}, {0xc5, "market cancel offer", false}, {0xce, "market offer kind", false, "b"},
    {0xc6, "store purchase", false, "d"}, {0xc7, "store history", false}, {0xb9, "store rewards", false},
    {0xba, "store claim reward", false, "dd"},
    // The character panels.
    {0xd3, "spell level-up", false, "db"}, {0xa3, "set look", false}, {0xe7, "quest details", false, "d"},
    // The missions board and the book.
    {0xb3, "accept mission", false, "d"}, {0xb8, "new mission list", false}, {0xa2, "write text", false, "s"},
};

// Reads a little-endian number of up to 4 bytes; the caller must have checked that at + width lies
// within b. The bytes 2c 01 with width 2 give 0x2c + (0x01 << 8) = 300. The cast to an unsigned
// byte keeps values from 0x80 up from being sign-extended into the higher bits.
std::uint32_t Le(const QByteArray &b, int at, int width)
{
    std::uint32_t v = 0;
    for (int i = 0; i < width; ++i)
        v |= std::uint32_t(std::uint8_t(b[at + i])) << (8 * i);
    return v;
}

// The cast of a spell hotkey, spelled out.
QString UseWith(const QByteArray &f)
{
    // The fixed layout takes 4 + 1 + 1 + 4 + 2 + 2 + 1 = 15 bytes, so this one check covers every
    // read below.
    if (f.size() < 15)
        return {};
    return QStringLiteral(": id %1, level %2, usage %3, creature %4, position %5,%6,%7")
        .arg(Le(f, 0, 4))
        .arg(Le(f, 4, 1))
        .arg(Le(f, 5, 1))
        .arg(Le(f, 6, 4))
        .arg(Le(f, 10, 2))
        .arg(Le(f, 12, 2))
        .arg(Le(f, 14, 1));
}

// The fields by their letters; empty when the bytes do not hold them.
QString Spelled(const QByteArray &f, const char *spec)
{
    // With "sd", the bytes 02 00 41 62 05 00 00 00 give : "Ab", 5. Bytes left over after the last
    // letter are not mentioned.
    QStringList parts;
    int at = 0;
    for (const char *c = spec; *c; ++c) {
        // For s this is the width of the length in front of the text, not of the text itself. Any
        // letter other than b, w and s is read as 4 bytes.
        const int width = *c == 'b' ? 1 : (*c == 'w' || *c == 's' ? 2 : 4);
        // One field that does not fit drops the parts already read, so a line is never half
        // decoded.
        if (at + width > f.size())
            return {};
        const std::uint32_t v = Le(f, at, width);
        at += width;
        if (*c != 's') {
            parts << QString::number(v);
            continue;
        }
        // The length comes from the frame, so it is checked before the text is cut out; being 16
        // bits wide, it is at most 65535.
        if (at + int(v) > f.size())
            return {};
        parts << QStringLiteral("\"%1\"").arg(QString::fromUtf8(f.mid(at, int(v))));
        at += int(v);
    }
    return QStringLiteral(": ") + parts.join(QStringLiteral(", "));
}

// A said line, spelled out: channel type, text and channel name.
QString Say(const QByteArray &f)
{
    // Reads a text with a 2-byte length at the given offset and returns the offset just past it,
    // or -1, leaving out untouched, when it does not fit.
    const auto text = [&f](int at, QString &out) {
        if (at + 2 > f.size() || at + 2 + int(Le(f, at, 2)) > f.size())
            return -1;
        out = QString::fromUtf8(f.mid(at + 2, int(Le(f, at, 2))));
        return at + 2 + int(Le(f, at, 2));
    };
    QString said, channel;
    // The text starts at 1, after the channel type byte, and the channel name follows where it
    // ends.
    const int next = f.isEmpty() ? -1 : text(1, said);
    if (next < 0 || text(next, channel) < 0)
        return {};
    // Both texts go into one arg call: chained calls would replace a "%3" typed by the player with
    // the channel name.
    return QStringLiteral(": type %1, text \"%2\", channel \"%3\"").arg(Le(f, 0, 1)).arg(said, channel);
}

} // namespace

QString Describe(const QByteArray &frame)
{
    // The opcode is byte 12, so a frame needs at least 13 bytes.
    if (frame.size() < 13)
        return QStringLiteral("world request: a frame without an opcode");
    const std::uint8_t opcode = std::uint8_t(frame[12]);
    QString line = QStringLiteral("world request 0x%1").arg(opcode, 2, 16, QLatin1Char('0'));
    const QByteArray fields = frame.mid(13);
    for (const Known &k : kRequests) {
        if (k.opcode != opcode)
            continue;
        line += QStringLiteral(" %1").arg(QLatin1String(k.name));
        // This return must stay ahead of all the decoding and the hex below, or the password bytes
        // would be printed.
        if (k.secret)
            return line + QStringLiteral(" (fields withheld)");
        if (k.fields && !Spelled(fields, k.fields).isEmpty())
            return line + Spelled(fields, k.fields);
        break;
    }
    // Reached with the name already added, since the row for this opcode has no field letters.
    if (opcode == 0x91 && !UseWith(fields).isEmpty())
        return line + UseWith(fields);
    if (opcode == 0x51 && !Say(fields).isEmpty())
        return line + Say(fields);
    // Also the path for opcodes the table lacks, which show no name. A request without fields ends
    // after its name.
    if (!fields.isEmpty())
        line += QStringLiteral(": ") + QString::fromLatin1(fields.toHex(' '));
    return line;
}

} // namespace RequestLog
