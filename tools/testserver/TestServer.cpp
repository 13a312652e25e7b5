/*
 * Runs a worker object on its own thread and forwards calls to it in two ways. Actions are queued
 * to the worker's event loop and block the caller until they have run there, while settings and
 * recorded results are copied in or out under the worker's mutex. Start creates the thread and
 * worker, and Stop takes them down. The calls that don't test m_worker need a started server. The
 * static builders at the end need none and assemble little-endian frames.
 */
#include "TestServer.h"

#include "TestServerWorker.h"

#include <QThread>

TestServer::TestServer() = default;

TestServer::~TestServer() { Stop(); }

bool TestServer::Start(std::uint16_t loginPort, const QVector<World> &worlds)
{
    // A second Start replaces the running server, so its script, characters and records go with
    // the old worker.
    Stop();
    m_thread = new QThread;
    m_worker = new TestServerWorker;
    m_worker->moveToThread(m_thread);
    m_thread->start();
    bool ok = false;
    // Open runs on the worker's thread, so Qt objects it creates belong there. The blocking call
    // keeps ok, loginPort and worlds alive while the lambda refers to them.
    QMetaObject::invokeMethod(
        m_worker, [&] { ok = m_worker->Open(loginPort, worlds); }, Qt::BlockingQueuedConnection);
    // After a failed start m_worker is null again, so LoginPort and WorldPort return 0.
    if (!ok)
        Stop();
    return ok;
}

bool TestServer::Start(std::uint16_t loginPort) { return Start(loginPort, {World()}); }

void TestServer::Stop()
{
    if (!m_thread)
        return;
    // The worker is closed and deleted on the thread it lives on, while that thread's event loop
    // still runs. Calling this from the worker's own thread would deadlock, as with every blocking
    // call here.
    QMetaObject::invokeMethod(
        m_worker,
        [this] {
            m_worker->Close();
            delete m_worker;
        },
        Qt::BlockingQueuedConnection);
    m_worker = nullptr;
    m_thread->quit();
    // quit only asks the event loop to end; a QThread must have finished before it is deleted.
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
}

void TestServer::TickBattleScene()
{
    if (m_worker)
        QMetaObject::invokeMethod(m_worker, [this] { m_worker->TickBattleScene(); }, Qt::BlockingQueuedConnection);
}

std::uint16_t TestServer::LoginPort() const
{
    if (!m_worker)
        return 0;
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    return m_worker->loginPort;
}

std::uint16_t TestServer::WorldPort(int index) const
{
    if (!m_worker)
        return 0;
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    return index >= 0 && index < m_worker->worldPorts.size() ? m_worker->worldPorts[index] : 0;
}

void TestServer::SetScript(const Script &script)
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    m_worker->script = script;
}

TestServer::Script TestServer::GetScript() const
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    return m_worker->script;
}

void TestServer::SetCharacters(const QVector<Character> &characters)
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    m_worker->characters = characters;
}

QVector<TestServer::Character> TestServer::GetCharacters() const
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    return m_worker->characters;
}

void TestServer::ReleaseQueue()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->ReleaseQueue(); }, Qt::BlockingQueuedConnection);
}

void TestServer::SendToWorld(const QByteArray &bytes)
{
    QMetaObject::invokeMethod(m_worker, [this, bytes] { m_worker->SendRaw('W', bytes); }, Qt::BlockingQueuedConnection);
}

void TestServer::DropWorld()
{
    QMetaObject::invokeMethod(m_worker, [this] { m_worker->DropWorld(); }, Qt::BlockingQueuedConnection);
}

void TestServer::SendToLogin(const QByteArray &bytes)
{
    QMetaObject::invokeMethod(m_worker, [this, bytes] { m_worker->SendRaw('L', bytes); }, Qt::BlockingQueuedConnection);
}

QVector<TestServer::Received> TestServer::GetReceived() const
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    return m_worker->received;
}

bool TestServer::HasReceived(char server, std::uint8_t opcode) const
{
    // Takes no lock itself: LastReceived locks the same mutex, which is not recursive.
    return !LastReceived(server, opcode).isEmpty();
}

QByteArray TestServer::LastReceived(char server, std::uint8_t opcode) const
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    // Searches from the newest entry back, so the first match is the latest frame.
    for (int i = m_worker->received.size() - 1; i >= 0; --i) {
        const Received &r = m_worker->received[i];
        if (r.server == server && r.opcode == opcode)
            return r.frame;
    }
    return QByteArray();
}

TestServer::SealCheck TestServer::GetSealCheck() const
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    return m_worker->sealCheck;
}

QByteArray TestServer::GetLastDeviceId() const
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    return m_worker->lastDeviceId;
}

void TestServer::ForgetDevices()
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    m_worker->knownDevices.clear();
}

QByteArray TestServer::GetLastServerBytes() const
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    return m_worker->lastServerBytes;
}

void TestServer::ClearReceived()
{
    std::lock_guard<std::mutex> lock(m_worker->mutex);
    m_worker->received.clear();
    // Resetting the check too lets a test tell a new key exchange from an earlier one. Known
    // devices and the last server bytes stay.
    m_worker->sealCheck = SealCheck::None;
}

QByteArray TestServer::Frame(const QByteArray &content)
{
    QByteArray frame(12, '\0');
    frame += content;
    // The length counts the 12 header bytes: 3 bytes of content give 15, written as 0F 00 00 00.
    const std::uint32_t length = std::uint32_t(frame.size());
    for (int i = 0; i < 4; ++i)
        frame[i] = char(length >> (8 * i));
    return frame;
}

void TestServer::PutU8(QByteArray &out, std::uint8_t v) { out.append(char(v)); }

void TestServer::PutU16(QByteArray &out, std::uint16_t v)
{
    // Low byte first: 0x1234 becomes 34 12.
    out.append(char(v));
    out.append(char(v >> 8));
}

void TestServer::PutU32(QByteArray &out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char(v >> (8 * i)));
}

void TestServer::PutString(QByteArray &out, const QByteArray &text)
{
    // The prefix counts bytes, not characters, and no terminator follows the text.
    PutU16(out, std::uint16_t(text.size()));
    out += text;
}
