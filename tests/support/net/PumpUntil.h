#pragma once
// Drives one connection on the test's own thread, as the login windows do:
// a receive step, then the pump, until done() holds.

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
