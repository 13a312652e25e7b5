#include "net/TcpClient.h"

#include "core/Clock.h"
#include "core/PlayerSession.h"

#include <QByteArray>
#include <QtDebug>
#include <algorithm>
#include <cstring>
#include <thread>

namespace {

constexpr std::uint8_t kPingOpcode = 0x21;
constexpr std::uint8_t kPongOpcode = 0x11;
constexpr std::uint32_t kPingBody = 13;  // a 17-byte frame without its length

TcpClient::Route &InstalledRoute()
{
    static TcpClient::Route route;
    return route;
}

bool StartLibraryOnce()
{
    static const bool started = Sockets::Startup();
    return started;
}

std::uint32_t LittleU32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
           | std::uint32_t(p[3]) << 24;
}

} // namespace

bool InitWinsock() { return StartLibraryOnce(); }

void TcpClient::SetRoute(Route route) { InstalledRoute() = std::move(route); }

TcpClient::TcpClient() : m_buffer(new std::uint8_t[kMaxFrame]) {}

TcpClient::~TcpClient()
{
    std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
    CloseLocked();
}

void TcpClient::ResetFrame()
{
    m_expected = -1;
    m_received = 0;
}

void TcpClient::CloseLocked()
{
    if (m_socket != Sockets::kInvalidHandle) {
        Sockets::Close(m_socket);
        m_socket = Sockets::kInvalidHandle;
    }
    ResetFrame();
}

bool TcpClient::Connect(const QString &host, std::uint16_t port, std::uint16_t timeoutMs,
                        const CancelCallback &cancel)
{
    QString target = host;
    if (const Route &route = InstalledRoute())
        route(target, port);
    std::uint32_t address = 0;
    if (!Sockets::ParseIPv4(target.toLatin1().constData(), &address)) {
        m_lastError = Sockets::kInvalidArgument;
        return false;
    }
    StartLibraryOnce();
    {
        std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
        CloseLocked();
    }

    // The socket stays local until it is connected: nothing else may use it
    // while the callback pumps the caller's events.
    int error = 0;
    Sockets::Handle s = Sockets::OpenTcp(&error);
    auto fail = [&](int code) {
        m_lastError = code;
        Sockets::Close(s);
        std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
        ResetFrame();
        return false;
    };
    if (s == Sockets::kInvalidHandle) {
        m_lastError = error;
        return false;
    }
    if (!Sockets::SetNonBlocking(s, true, &error) || !Sockets::StartConnect(s, address, port, &error))
        return fail(error);

    const qint64 limit = timeoutMs ? timeoutMs : 5000;
    const qint64 start = Clock::SteadyMs();
    for (;;) {
        const qint64 elapsed = Clock::SteadyMs() - start;
        if (elapsed >= limit)
            return fail(Sockets::kTimedOut);
        const int slice = int(std::min<qint64>(limit - elapsed, kConnectSliceMs));
        const int ready = Sockets::WaitWritable(s, slice, &error);
        if (ready < 0)
            return fail(error);
        if (ready == 0) {
            if (cancel && !cancel())
                return fail(Sockets::kInterrupted);
            continue;
        }
        int socketError = 0;
        if (!Sockets::PendingError(s, &socketError, &error))
            return fail(error);
        if (socketError != 0)
            return fail(socketError);
        break;
    }

    const int receiveTimeout = timeoutMs ? timeoutMs : 200;
    if (!Sockets::SetNonBlocking(s, false, &error) || !Sockets::SetNoDelay(s, &error)
        || !Sockets::SetReceiveTimeout(s, receiveTimeout, &error))
        return fail(error);

    std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
    m_socket = s;
    ResetFrame();
    m_lastError = 0;
    return true;
}

std::uint32_t TcpClient::Send(const BinaryData &message)
{
    std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
    if (message.HasOverflowed()) {
        m_lastError = kErrorMessageOverflow;
        return 0;
    }
    return SendLocked(message.GetData(), message.GetLength());
}

std::uint32_t TcpClient::TrySend(const BinaryData &message)
{
    std::unique_lock<std::recursive_mutex> lock(m_socketMutex, std::try_to_lock);
    if (!lock.owns_lock() || message.HasOverflowed())
        return 0;
    return SendLocked(message.GetData(), message.GetLength());
}

std::uint32_t TcpClient::SendLocked(const std::uint8_t *bytes, std::uint32_t length)
{
    if (m_socket == Sockets::kInvalidHandle) {
        m_lastError = Sockets::kNotSocket;
        return 0;
    }
    const qint64 start = Clock::SteadyMs();
    std::uint32_t sent = 0;
    int error = 0;
    while (sent < length) {
        const qint64 elapsed = Clock::SteadyMs() - start;
        if (elapsed >= kSendBudgetMs) {
            error = Sockets::kTimedOut;
            break;
        }
        if (!Sockets::SetSendTimeout(m_socket, int(kSendBudgetMs - elapsed), &error))
            break;
        const std::int64_t r = Sockets::Send(m_socket, bytes + sent, length - sent, &error);
        if (r > 0) {
            sent += std::uint32_t(r);
            continue;
        }
        if (r == 0)
            error = Sockets::kConnectionReset;
        break;
    }
    if (sent == length) {
        m_lastError = 0;
        return sent;
    }
    CloseLocked();
    m_lastError = error;
    return 0;
}

std::int64_t TcpClient::ReadBytes(std::uint8_t *into, std::uint32_t wanted)
{
    int error = 0;
    const std::int64_t r = Sockets::Receive(m_socket, into, std::min<std::uint32_t>(wanted, kReadChunk), &error);
    if (r < 0) {
        m_lastError = error;
        if (error != Sockets::kTimedOut && error != Sockets::kWouldBlock)
            CloseLocked();
        return 0;
    }
    if (r == 0) {
        m_lastError = Sockets::kNotConnected;
        CloseLocked();
    }
    return r;
}

bool TcpClient::ReceiveStep()
{
    std::unique_lock<std::recursive_mutex> lock(m_socketMutex);
    if (m_socket == Sockets::kInvalidHandle) {
        m_expected = -1;
        m_lastError = Sockets::kNotSocket;
        return false;
    }

    if (m_expected < 0) {
        int waiting = 0;
        int error = 0;
        if (!Sockets::BytesWaiting(m_socket, &waiting, &error)) {
            m_lastError = error;
            CloseLocked();
            return false;
        }
        if (waiting == 0 && Sockets::PeerClosed(m_socket)) {
            // Without this a quiet connection that the server closed would
            // only be noticed at the next send.
            m_lastError = Sockets::kNotConnected;
            CloseLocked();
            return false;
        }
        if (waiting < 4)
            return false;
        std::uint8_t prefix[4];
        const std::int64_t got = ReadBytes(prefix, 4);
        const std::uint32_t length = LittleU32(prefix);
        if (got != 4 || length < kMinFrame || length > kMaxFrame) {
            CloseLocked();
            return false;
        }
        m_expected = std::int32_t(length);
        m_received = 0;
    }

    const std::uint32_t body = std::uint32_t(m_expected) - 4;
    const std::int64_t got = ReadBytes(m_buffer.get() + m_received, body - std::uint32_t(m_received));
    if (m_socket == Sockets::kInvalidHandle)
        return false;
    m_received += std::int32_t(got);
    if (std::uint32_t(m_received) < body)
        return false;

    if (body == kPingBody && m_buffer[8] == kPingOpcode) {
        AnswerPing(LittleU32(m_buffer.get() + 9), lock);
        return true;
    }

    Entry entry{body, std::unique_ptr<std::uint8_t[]>(new std::uint8_t[body])};
    std::memcpy(entry.bytes.get(), m_buffer.get(), body);
    {
        std::lock_guard<std::mutex> queueLock(m_queueMutex);
        if (m_queuedFrames < kMaxQueuedFrames && std::uint64_t(m_queuedBytes) + body <= kMaxQueuedBytes) {
            m_queue.push_back(std::move(entry));
            m_queuedBytes += body;
            ++m_queuedFrames;
            ResetFrame();
            return true;
        }
    }
    qWarning("Receive queue limit exceeded; disconnecting.");
    CloseLocked();
    return false;
}

void TcpClient::AnswerPing(std::uint32_t roundTripMs, std::unique_lock<std::recursive_mutex> &lock)
{
    PlayerSession::Instance().SetPing(roundTripMs);
    ResetFrame();
    // Let a sender that waits for the socket go first.
    lock.unlock();
    lock.lock();
    if (m_socket == Sockets::kInvalidHandle) {
        m_lastError = Sockets::kNotSocket;
        CloseLocked();
        return;
    }
    BinaryData pong(64);
    pong.WriteU8(kPongOpcode);
    SendLocked(pong.GetData(), pong.GetLength());
}

MessagePtr TcpClient::PopMessage()
{
    Entry entry;
    {
        std::lock_guard<std::mutex> queueLock(m_queueMutex);
        if (m_queue.empty())
            return MessagePtr();
        entry = std::move(m_queue.front());
        m_queue.pop_front();
        m_queuedBytes -= entry.size;
        --m_queuedFrames;
    }
    return BinaryData::FromFrameBody(entry.bytes.get(), entry.size);
}

MessagePtr TcpClient::WaitForMessage(std::uint16_t ms)
{
    const qint64 start = Clock::SteadyMs();
    for (;;) {
        if (!IsOpen())
            return MessagePtr();
        if (Clock::SteadyMs() - start >= ms)
            return MessagePtr();
        if (ReceiveStep()) {
            if (MessagePtr message = PopMessage())
                return message;
            continue;  // only a ping was answered: keep waiting for the reply
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TcpClient::Disconnect()
{
    std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
    CloseLocked();
}

bool TcpClient::IsOpen() const
{
    std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
    return m_socket != Sockets::kInvalidHandle;
}

std::uint32_t TcpClient::GetQueuedFrames() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queuedFrames;
}

std::uint32_t TcpClient::GetQueuedBytes() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queuedBytes;
}
