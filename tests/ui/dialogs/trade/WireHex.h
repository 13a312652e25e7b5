#pragma once
// A value as the wire carries it, little-endian, in the hex the request
// recorder and the test server's log show.

#include <QByteArray>
#include <QString>

template <typename T> QString Le(T value)
{
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(&value), sizeof value).toHex());
}
