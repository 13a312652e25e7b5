#pragma once
// What the world-message tests share: the fixture's item types and sprites
// loaded, a session (a game state made the current one, so the parsers see
// it), one message family's windows as a recording fake, and a connection
// whose receive pump reads the frames a loopback server delivers. A
// world-light message (the probe) behind a message in its frame takes
// effect only when the reader stayed aligned: the message read exactly its
// own bytes, or a refused one left the rest of the frame alone. One
// receiver per test program, started in initTestCase (with the test's
// clock, when it has one) and stopped in cleanupTestCase.

#include "WorldSession.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "net/GameConnection.h"

#include <QByteArray>
#include <QStringList>
#include <QtTest>
#include <memory>

namespace MessageFixture {

constexpr quint8 kProbeLevel = 42;
inline QByteArray Probe() { return WorldWire::Probe(kProbeLevel); }

// Bytes written in hex with spaces between the fields.
inline QByteArray Hex(const char *spaced) { return QByteArray::fromHex(QByteArray(spaced).replace(' ', "")); }

template <typename Windows>
class Receiver
{
public:
    // Loads the data, then makes the session and the windows; a clock
    // given is the game's time until Stop.
    bool Start(const ClockSource *clock = nullptr)
    {
        m_clock = clock;
        if (m_clock)
            Clock::SetSource(m_clock);
        if (!WorldFixture::LoadData())
            return false;
        session = std::make_unique<WorldFixture::Session>();
        windows = std::make_unique<Windows>();
        return true;
    }
    void Stop()
    {
        windows.reset();
        session.reset();
        if (m_clock)
            Clock::SetSource(nullptr);
        m_clock = nullptr;
    }
    // Before each test: no call recorded, the world light off.
    void Reset()
    {
        windows->calls.clear();
        State().worldLightLevel = 0;
    }

    GameState &State() { return session->State(); }
    // kProbeLevel once a probe took effect, 0 before.
    quint8 Light() { return State().worldLightLevel; }

    // One frame through the receive pump; the running test fails when it
    // was not handled.
    void Deliver(const QByteArray &frame) { QVERIFY(WorldWire::Deliver(connection, {frame})); }

    // The message with the probe behind it read exactly its own bytes and
    // made exactly these window calls.
    void ExpectRead(const QByteArray &message, const QStringList &calls)
    {
        Deliver(message + Probe());
        QCOMPARE(windows->calls, calls);
        QCOMPARE(Light(), kProbeLevel);
    }
    // The malformed message ended its frame: the probe behind it took no
    // effect and no window was called.
    void ExpectRefused(const QByteArray &message)
    {
        Deliver(message + Probe());
        QCOMPARE(Light(), quint8(0));
        QVERIFY2(windows->calls.isEmpty(), qPrintable(windows->calls.join(QLatin1Char('\n'))));
    }

    std::unique_ptr<WorldFixture::Session> session;
    std::unique_ptr<Windows> windows;
    GameConnection connection;

private:
    const ClockSource *m_clock = nullptr;
};

} // namespace MessageFixture
