#pragma once
// Drives one connection on the test's own thread, as the login windows do:
// a receive step, then the pump, until done() holds; and the whole road into
// a world of the local test server on it.

#include "core/PlayerSession.h"
#include "core/ServerInfo.h"
#include "net/GameConnection.h"

#include <QElapsedTimer>
#include <QThread>

// False when done() did not hold within the limit.
template <typename Done>
bool PumpUntil(GameConnection &connection, Done done, int limitMs = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done()) {
        if (timer.elapsed() > limitMs)
            return false;
        if (!connection.ReceiveStep())
            QThread::msleep(1);
        connection.ProcessIncoming(true);
    }
    return true;
}

// Logs in with the test server's account (its login port set on the
// connection), reads the world list and the character list, then enters
// the first world as character; true once the local player stands there.
inline bool EnterTestWorld(GameConnection &connection, const QString &character)
{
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
