#pragma once
// Logs in to a local test server and enters its first world as the only
// character, the way the login window does it, on the test's own thread.
// Header-only: the tests that use it link the test server themselves.

#include "PumpUntil.h"
#include "TestServer.h"

#include "core/ClientGlobals.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "net/GameConnection.h"

namespace TestWorldEntry {

// True once the world was entered and the local player is known.
inline bool Enter(TestServer &server, const QString &character)
{
    TestServer::Character hero;
    hero.id = 0x2222;
    hero.name = character;
    server.SetCharacters({hero});
    GameConnection &connection = GameConnection::Instance();
    connection.SetLoginPort(server.LoginPort());
    PlayerSession &session = PlayerSession::Instance();
    session.account = QStringLiteral("account");
    session.SetPassword(QStringLiteral("secret"));
    if (!connection.Login() || !PumpUntil(connection, [&] { return session.loginState == 1; }))
        return false;
    connection.Disconnect();
    session.selectedWorldId = session.worlds.front()->id;
    if (!connection.ConnectToServer())
        return false;
    session.characterListReceived = 1;
    if (!PumpUntil(connection, [&] { return session.characterListReceived == 2; }) ||
        !connection.SendCharacterListRequest() ||
        !PumpUntil(connection, [&] { return session.characterListReceived == 4; }))
        return false;
    connection.Disconnect();
    session.selectedCharacter = character;
    return connection.EnterWorld() &&
           PumpUntil(connection, [&] { return session.worldEntryValue == 3 && session.GetLocalPlayer(); });
}

// Leaves the world entered: no connection, no local player, not in game.
inline void Leave()
{
    GameConnection::Instance().Disconnect();
    PlayerSession::Instance().localPlayer.reset();
    g_inGame = false;
}

// Every request the world received since the last call, as hex without
// the frame header; a keep-alive sent and awaited marks the end.
inline QStringList Requests(TestServer &server)
{
    GameConnection &connection = GameConnection::Instance();
    connection.SendKeepAlive();
    PumpUntil(connection, [&] { return server.HasReceived('W', 0x10); });
    QStringList out;
    for (const TestServer::Received &r : server.GetReceived())
        if (r.server == 'W' && r.opcode != 0x10)
            out << QString::fromLatin1(r.frame.mid(12).toHex());
    server.ClearReceived();
    return out;
}

} // namespace TestWorldEntry
