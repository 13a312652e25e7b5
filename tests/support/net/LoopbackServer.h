#pragma once
// A real TCP server on 127.0.0.1 and an ephemeral port for the network tests:
// it accepts one client and runs a script against it on its own thread, with
// Qt's blocking socket calls, so the client under test talks to an
// independent implementation.

#include <QByteArray>
#include <QTcpSocket>
#include <functional>
#include <future>
#include <thread>

class LoopbackServer
{
public:
    using Script = std::function<void(QTcpSocket &peer)>;

    // acceptMs counts from construction: a client in another process may
    // need longer than one in this one to get started on a busy machine.
    explicit LoopbackServer(Script script, int acceptMs = 10000);
    ~LoopbackServer();

    quint16 Port() const { return m_port; }
    // Waits for the script to end; false when it did not end in time.
    bool Finish(int timeoutMs = 10000);

    // A frame on the wire: u32 total length, 8 zero bytes, then content
    // (opcode and fields).
    static QByteArray Frame(const QByteArray &content);
    static bool Write(QTcpSocket &peer, const QByteArray &bytes);
    // Exactly n bytes, or what arrived before timeoutMs.
    static QByteArray Read(QTcpSocket &peer, int n, int timeoutMs = 5000);
    // Waits until the client closes; true when it did.
    static bool WaitForClose(QTcpSocket &peer, int timeoutMs = 5000);
    // Closes with a reset instead of an orderly shutdown.
    static void Reset(QTcpSocket &peer);

private:
    void Run(Script script, int acceptMs, std::promise<quint16> port);

    quint16 m_port = 0;
    std::thread m_thread;
    std::future<void> m_done;
    std::promise<void> m_doneSignal;
};
