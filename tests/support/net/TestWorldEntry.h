#pragma once
// Logs in to a local test server and enters its first world as the only
// character, the way the login window does it, on the test's own thread;
// or only its first steps.
// Header-only: the tests that use it link the test server themselves.

#include "PumpUntil.h"
#include "TestServer.h"

#include "core/ClientGlobals.h"
#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "net/GameConnection.h"

namespace TestWorldEntry {

// A character of the server's list: the one the steps below select.
inline TestServer::Character Hero(const QString &name)
{
    TestServer::Character hero;
    hero.id = 0x2222;
    hero.name = name;
    return hero;
}

// The account and password every login here sends.
inline void SetAccount()
{
    PlayerSession &session = PlayerSession::Instance();
    session.account = QStringLiteral("account");
    session.SetPassword(QStringLiteral("secret"));
}

// The session as a client that never logged in finds it, but for the
// account and password set.
inline void ForgetLogin()
{
    PlayerSession &session = PlayerSession::Instance();
    session.ClearLoginLists();
    session.loginState = 0;
    session.characterListReceived = 0;
    session.characterCreated = 0;
    session.worldEntryValue = 0;
    session.worldEntryValue2 = 0;
    session.selectedCharacter.clear();
    session.localPlayer.reset();
    SetAccount();
}

// A test server on a free port and a connection of the test's own sent to
// its login port: what the steps below run on. The connection goes before
// the server.
struct LocalLogin
{
    // Starts the server with the session forgotten; false when it did not start.
    bool Start()
    {
        ForgetLogin();
        if (!server.Start(0))
            return false;
        connection.SetLoginPort(server.LoginPort());
        return true;
    }

    TestServer server;
    GameConnection connection;
};

// The steps on a connection already sent to the server's login port, with
// the session's account and password set: each false when it failed.

// Logs in and takes the first world of the list.
inline bool SelectWorld(GameConnection &connection)
{
    PlayerSession &session = PlayerSession::Instance();
    if (!connection.Login() || !PumpUntil(connection, [&] { return session.loginState == 1; }))
        return false;
    connection.Disconnect();
    if (session.worlds.empty())
        return false;
    session.selectedWorldId = session.worlds.front()->id;
    return true;
}

// ... then reads the world's character list and selects the character, as
// the play button finds it.
inline bool SelectCharacter(GameConnection &connection, const QString &character)
{
    PlayerSession &session = PlayerSession::Instance();
    if (!SelectWorld(connection) || !connection.ConnectToServer())
        return false;
    session.characterListReceived = 1;
    if (!PumpUntil(connection, [&] { return session.characterListReceived == 2; }) ||
        !connection.SendCharacterListRequest() ||
        !PumpUntil(connection, [&] { return session.characterListReceived == 4; }))
        return false;
    connection.Disconnect();
    session.selectedCharacter = character;
    return true;
}

// ... then enters its world; true once the local player is known.
inline bool EnterWorld(GameConnection &connection, const QString &character)
{
    PlayerSession &session = PlayerSession::Instance();
    return SelectCharacter(connection, character) && connection.EnterWorld() &&
           PumpUntil(connection, [&] { return session.worldEntryValue == 3 && session.GetLocalPlayer(); });
}

// All of it on the client's own connection, the character the server's only
// one; true once the world was entered and the local player is known.
inline bool Enter(TestServer &server, const QString &character)
{
    server.SetCharacters({Hero(character)});
    GameConnection &connection = GameConnection::Instance();
    connection.SetLoginPort(server.LoginPort());
    SetAccount();
    return EnterWorld(connection, character);
}

// Leaves the world entered: no connection, no local player, not in game.
inline void Leave()
{
    GameConnection::Instance().Disconnect();
    PlayerSession::Instance().localPlayer.reset();
    g_inGame = false;
}

// Every request the world received since the last call (latency pings
// aside), as hex without the frame header. A keep-alive sent and awaited
// marks the end: only what came before it counts. What the client sends
// while it takes in messages (the answers to those requests, or what the
// server sent of its own accord) lands after it, however soon the
// keep-alive is seen arriving. A ping answered after it proves the client
// has also applied every answer the server gave, so the next step starts
// from a settled window. A keep-alive or answer that never came is named
// in the list, so the step fails rather than the next one.
inline QStringList Requests(TestServer &server)
{
    constexpr std::uint8_t kKeepAlive = 0x10, kPing = 0x21, kPong = 0x11;
    GameConnection &connection = GameConnection::Instance();
    connection.SendKeepAlive();
    const bool ended = PumpUntil(connection, [&] { return server.HasReceived('W', kKeepAlive); });
    QStringList out;
    for (const TestServer::Received &r : server.GetReceived()) {
        if (r.server != 'W' || r.IsLatencyPing())
            continue;
        if (r.opcode == kKeepAlive)
            break;
        out << QString::fromLatin1(r.frame.mid(12).toHex());
    }
    server.ClearReceived();
    if (!ended)
        out << QStringLiteral("(no keep-alive came back)");

    QByteArray ping;
    TestServer::PutU8(ping, kPing);
    TestServer::PutU32(ping, 0);
    server.SendToWorld(TestServer::Frame(ping));
    if (!PumpUntil(connection, [&] { return server.HasReceived('W', kPong); }))
        out << QStringLiteral("(no answer to the ping)");
    server.ClearReceived();
    return out;
}

} // namespace TestWorldEntry
