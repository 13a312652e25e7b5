#pragma once
// A table of the requests a message family sends: each row names the
// request, carries the call that sends it and gives the bytes it must put on
// the wire. Compare runs the row's call against a connection to a loopback
// server and compares the frame that arrived, without its header, with them.

#include "WorldWire.h"

#include "net/GameConnection.h"

#include <QByteArray>
#include <QMetaType>
#include <QtTest>
#include <functional>

using SendRequest = std::function<void(GameConnection &)>;
Q_DECLARE_METATYPE(SendRequest)

namespace RequestTable {

inline void Columns()
{
    QTest::addColumn<SendRequest>("send");
    QTest::addColumn<QByteArray>("bytes");
}

inline void Add(const char *name, const QByteArray &bytes, const SendRequest &send)
{
    QTest::newRow(name) << send << bytes;
}

inline void Compare()
{
    QFETCH(SendRequest, send);
    QFETCH(QByteArray, bytes);
    QCOMPARE(WorldWire::Capture(send).toHex(' '), bytes.toHex(' '));
}

} // namespace RequestTable
