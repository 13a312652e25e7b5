#pragma once
// Helpers of the world-message tests: a writer of message bytes in wire
// order (little-endian, positions as u16 x, u16 y, u8 z, strings as a u16
// count and bytes), the real zlib for compressed blocks, and delivery of
// frames through a loopback server into a connection's receive pump.

#include <QByteArray>
#include <QList>
#include <QtGlobal>
#include <functional>

class GameConnection;

class Wire
{
public:
    Wire &U8(quint32 v);
    Wire &U16(quint32 v);
    Wire &U32(quint32 v);
    Wire &U64(quint64 v);
    Wire &Pos(quint16 x, quint16 y, quint8 z);
    Wire &Str(const QByteArray &text);
    Wire &Raw(const QByteArray &bytes);
    Wire &Hex(const char *hex);
    const QByteArray &Bytes() const { return m_bytes; }
    operator QByteArray() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

namespace WorldWire {

// A world light message (0x48) of the given level: sent after a message
// under test, its level shows the reader stayed aligned.
inline QByteArray Probe(quint8 level, quint32 colour = 0x102030)
{
    return Wire().U8(0x48).U8(level).U32(colour);
}

// One zlib stream of bytes, as the server sends a compressed block.
QByteArray Deflate(const QByteArray &bytes);

// Sends each content as one frame through a loopback server and runs the
// connection's pump (multi-message on) until every frame was handled.
bool Deliver(GameConnection &connection, const QList<QByteArray> &contents);

// The frames a request builder puts on the wire: runs send against a
// connection to a loopback server (a fresh one, or the one given) and
// returns the first frame it received without its 12 header bytes; empty
// when nothing was sent.
QByteArray Capture(const std::function<void(GameConnection &)> &send, GameConnection *connection = nullptr);
// Every frame send put on the wire, each without its 12 header bytes, in
// order; empty when nothing was sent.
QList<QByteArray> CaptureAll(const std::function<void(GameConnection &)> &send,
                             GameConnection *connection = nullptr);

} // namespace WorldWire
