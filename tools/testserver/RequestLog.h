#pragma once
// One line per request a world receives, for a person watching the local
// test server: the opcode, its name where known and its fields in hex. The
// requests that carry the account's password or its sealed form show no
// fields.

#include <QByteArray>
#include <QString>

namespace RequestLog {

// frame: the whole frame as it arrived (12 header bytes, then the opcode).
QString Describe(const QByteArray &frame);

} // namespace RequestLog
