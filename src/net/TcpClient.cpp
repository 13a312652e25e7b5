#include "net/TcpClient.h"

#include "base/Clock.h"
#include "base/SpinGuard.h"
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
// How far ahead of the entry at hand the queue's sides fetch entries.
constexpr std::uint32_t kWriteAhead = 16;
constexpr std::uint32_t kReadAhead = 8;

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

// The first n bytes of a frame of at most kSmallFrame bytes, and zero behind
// them, in kSmallFrame bytes: a fixed-size copy of the source, masked, so
// the source must have kSmallFrame bytes readable.
void CopySmallFrame(std::uint8_t *to, const std::uint8_t *from, std::uint32_t n)
{
    constexpr std::uint32_t kSize = BinaryData::kSmallFrame;
    static const struct Mask
    {
        std::uint8_t bytes[2 * kSize];
        Mask()
        {
            std::memset(bytes, 0xff, kSize);
            std::memset(bytes + kSize, 0, kSize);
        }
    } keep;
    const std::uint8_t *mask = keep.bytes + kSize - n;
    for (std::uint32_t i = 0; i < kSize; i += 8) {
        std::uint64_t word, m;
        std::memcpy(&word, from + i, 8);
        std::memcpy(&m, mask + i, 8);
        word &= m;
        std::memcpy(to + i, &word, 8);
    }
}

std::uint32_t LittleU32(const std::uint8_t *p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16
           | std::uint32_t(p[3]) << 24;
}

} // namespace

bool InitWinsock() { return StartLibraryOnce(); }

void TcpClient::SetRoute(Route route) { InstalledRoute() = std::move(route); }

// Room behind the longest frame for a small frame's fixed-size copy.
TcpClient::TcpClient() : m_buffer(new std::uint8_t[kMaxFrame + BinaryData::kSmallFrame]()) {}

TcpClient::~TcpClient()
{
    std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
    CloseLocked();
}

void TcpClient::ResetFrame()
{
    m_expected = -1;
    m_begin = 0;
    m_end = 0;
    m_heldBack.store(false, std::memory_order_relaxed);
}

void TcpClient::CloseLocked()
{
    if (m_socket != Sockets::kInvalidHandle) {
        Sockets::Close(m_socket);
        m_socket = Sockets::kInvalidHandle;
        m_open = false;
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
    m_open = true;
    m_receiveTimeoutMs = receiveTimeout;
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

void TcpClient::ReadMore()
{
    if (m_begin == m_end) {
        m_begin = 0;
        m_end = 0;
    } else if (m_begin > 0 && kMaxFrame - m_end < kReadChunk) {
        // Move the part of a frame to the front, where a whole frame fits.
        std::memmove(m_buffer.get(), m_buffer.get() + m_begin, m_end - m_begin);
        m_end -= m_begin;
        m_begin = 0;
    }
    const std::uint32_t room = std::min(kReadChunk, kMaxFrame - m_end);
    int error = 0;
    const bool inFrame = m_expected >= 0;
    const std::int64_t r = inFrame ? Sockets::Receive(m_socket, m_buffer.get() + m_end, room, &error)
                                   : Sockets::ReceiveNow(m_socket, m_buffer.get() + m_end, room, &error);
    if (r > 0) {
        m_end += std::uint32_t(r);
        return;
    }
    if (r == 0) {
        // Also noticed between frames, so a quiet connection that the
        // server closed is not found only at the next send.
        m_lastError = Sockets::kNotConnected;
        CloseLocked();
        return;
    }
    if (!inFrame && error == Sockets::kWouldBlock)
        return;  // nothing has arrived
    m_lastError = error;
    if (error != Sockets::kTimedOut && error != Sockets::kWouldBlock)
        CloseLocked();
}

bool TcpClient::ReceiveStep()
{
    std::unique_lock<std::recursive_mutex> lock(m_socketMutex);
    if (m_socket == Sockets::kInvalidHandle) {
        m_expected = -1;
        m_lastError = Sockets::kNotSocket;
        return false;
    }
    int handled = TakeFrames(lock);
    // Frames held back wait in the buffer: nothing more is read meanwhile.
    if (handled == 0 && m_socket != Sockets::kInvalidHandle && !m_heldBack.load(std::memory_order_relaxed)) {
        ReadMore();
        if (m_socket != Sockets::kInvalidHandle)
            handled = TakeFrames(lock);
    }
    // A step that stopped at a full queue lets the network thread wait.
    return handled > 0 && !m_heldBack.load(std::memory_order_relaxed);
}

int TcpClient::TakeFrames(std::unique_lock<std::recursive_mutex> &lock)
{
    FrameSpan frames[kFramesPerStep];
    int taken = 0;
    int handled = 0;
    // The cursor lives in registers while frames are cut out; it is written
    // back before anything else may look at it or move it.
    const std::uint8_t *const buffer = m_buffer.get();
    std::uint32_t end = m_end;
    std::uint32_t begin = m_begin;
    std::int32_t expected = m_expected;
    while (handled + taken < kFramesPerStep) {
        const std::uint32_t buffered = end - begin;
        if (expected < 0) {
            if (buffered < 4)
                break;
            const std::uint32_t length = LittleU32(buffer + begin);
            if (length < kMinFrame || length > kMaxFrame) {
                m_begin = begin;
                m_expected = -1;
                handled += Enqueue(frames, taken);
                CloseLocked();
                return handled;
            }
            expected = std::int32_t(length);
        }
        if (buffered < std::uint32_t(expected))
            break;
        const FrameSpan frame{buffer + begin + 4, std::uint32_t(expected) - 4};
        begin += std::uint32_t(expected);
        expected = -1;

        if (frame.size == kPingBody && frame.body[8] == kPingOpcode) {
            m_begin = begin;
            m_expected = -1;
            // The frames before it are queued before it is answered.
            const int queued = Enqueue(frames, taken);
            handled += queued;
            if (queued < taken)
                return handled;
            taken = 0;
            AnswerPing(LittleU32(frame.body + 9), lock);
            ++handled;
            if (m_socket == Sockets::kInvalidHandle)
                return handled;
            // The answer let go of the socket mutex for a moment: another
            // step may have read or taken frames meanwhile.
            end = m_end;
            begin = m_begin;
            expected = m_expected;
            continue;
        }
        frames[taken++] = frame;
    }
    m_begin = begin;
    m_expected = expected;
    return handled + Enqueue(frames, taken);
}

int TcpClient::Enqueue(const FrameSpan *frames, int n)
{
    if (n == 0)
        return 0;
    // This thread alone puts.
    Queue &q = m_queue;
    const std::uint32_t tail = q.tail.load(std::memory_order_relaxed);
    const std::uint32_t tailBytes = q.tailBytes.load(std::memory_order_relaxed);
    std::uint32_t addedBytes = 0;
    int queued = 0;
    for (; queued < n; ++queued) {
        const FrameSpan &frame = frames[queued];
        const std::uint32_t at = tail + std::uint32_t(queued);
        // Pops only lower the counts: the head last seen is read again
        // before a frame is held back.
        auto full = [&] {
            return at - q.seenHead >= kMaxQueuedFrames
                   || std::uint64_t(tailBytes + addedBytes - q.seenHeadBytes) + frame.size > kMaxQueuedBytes;
        };
        if (full()) {
            q.seenHead = q.head.load(std::memory_order_acquire);
            q.seenHeadBytes = q.headBytes.load(std::memory_order_relaxed);
            if (full())
                break;
        }
        // The entries ahead were last read on the popping side's processor:
        // asked for now, they come while these frames are written.
        __builtin_prefetch(&q.entries[q.At(at + kWriteAhead)], 1);
        Entry &entry = q.entries[q.At(at)];
        const std::uint8_t *const whole = frame.body - 4;  // from its length on
        const std::uint32_t length = frame.size + 4;
        if (length <= kEntryFrame) {
            CopySmallFrame(entry.frame, whole, length);
        } else {
            std::memcpy(entry.frame, whole, 4);
            entry.message = BinaryData::FromFrameBody(frame.body, frame.size);
        }
        addedBytes += frame.size;
    }
    q.tailBytes.store(tailBytes + addedBytes, std::memory_order_relaxed);
    q.tail.store(tail + std::uint32_t(queued), std::memory_order_release);
    if (queued > 0)
        m_heldBack.store(false, std::memory_order_relaxed);
    if (queued == n)
        return queued;
    const qint64 now = Clock::SteadyMs();
    if (!m_heldBack.load(std::memory_order_relaxed)) {
        m_heldBackSinceMs = now;
        m_heldBack.store(true, std::memory_order_relaxed);
    }
    if (now - m_heldBackSinceMs < m_receiveTimeoutMs) {
        // Back to the buffer, to be taken again once there is room.
        m_begin = std::uint32_t(frames[queued].body - 4 - m_buffer.get());
        m_expected = -1;
        return queued;
    }
    // The pump took nothing for as long as a read waits for its bytes.
    qWarning("Receive queue limit exceeded; disconnecting.");
    CloseLocked();
    return queued;
}

void TcpClient::AnswerPing(std::uint32_t roundTripMs, std::unique_lock<std::recursive_mutex> &lock)
{
    PlayerSession::Instance().SetPing(roundTripMs);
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

MessagePtr TcpClient::PopMessage(MessagePtr handled)
{
    return PopInto(handled) ? std::move(handled) : MessagePtr();
}

bool TcpClient::PopInto(MessagePtr &message)
{
    SpinGuard popLock(m_popLock);
    // A small message nobody else holds carries a later frame.
    const bool reusable = message && message.use_count() == 1 && message->IsInline();
    // This side alone takes.
    Queue &q = m_queue;
    const std::uint32_t head = q.head.load(std::memory_order_relaxed);
    if (head == q.seenTail) {
        q.seenTail = q.tail.load(std::memory_order_acquire);
        if (head == q.seenTail) {
            if (reusable && m_spares.size() < kSpareMessages)
                m_spares.push_back(std::move(message));
            message.reset();
            OfferRoom();
            return false;
        }
    }
    // The entries behind it were written on the network thread's processor.
    __builtin_prefetch(&q.entries[q.At(head + kReadAhead)]);
    Entry &entry = q.entries[q.At(head)];
    const std::uint32_t length = LittleU32(entry.frame);
    if (length > kEntryFrame) {
        if (reusable && m_spares.size() < kSpareMessages)
            m_spares.push_back(std::move(message));
        message = std::move(entry.message);
    } else {
        if (!reusable) {
            if (!m_spares.empty()) {
                message = std::move(m_spares.back());
                m_spares.pop_back();
            } else {
                message = std::make_shared<BinaryData>();
            }
        }
        message->LoadSmallFrame(entry.frame);
    }
    q.headBytes.store(q.headBytes.load(std::memory_order_relaxed) + (length - 4), std::memory_order_relaxed);
    q.head.store(head + 1, std::memory_order_release);
    if (m_roomWanted.load(std::memory_order_relaxed))
        OfferRoom();
    return true;
}

bool TcpClient::HasRoomAgain() const
{
    return !IsOpen() || (GetQueuedFrames() <= kMaxQueuedFrames / 2 && GetQueuedBytes() <= kMaxQueuedBytes / 2);
}

void TcpClient::OfferRoom()
{
    if (!m_roomWanted.load(std::memory_order_relaxed) || !HasRoomAgain())
        return;
    {
        std::lock_guard<std::mutex> lock(m_roomMutex);
        m_roomWanted.store(false, std::memory_order_relaxed);
    }
    m_roomMade.notify_one();
}

void TcpClient::WaitForRoom(int ms)
{
    std::unique_lock<std::mutex> lock(m_roomMutex);
    m_roomWanted.store(true);
    // Room the pump made before it saw the flag ends the wait at once; the
    // pump looks at the flag after every frame it takes and whenever it
    // finds the queue empty.
    m_roomMade.wait_for(lock, std::chrono::milliseconds(ms), [this] { return HasRoomAgain(); });
    m_roomWanted.store(false, std::memory_order_relaxed);
}

bool TcpClient::WaitForData(int ms)
{
    if (m_heldBack.load(std::memory_order_relaxed) && IsOpen()) {
        WaitForRoom(ms);
        return true;
    }
    Sockets::Handle s;
    {
        std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
        s = m_socket;
    }
    // Polled outside the lock, so a send need not wait: a socket closed
    // meanwhile only ends the wait early.
    int error = 0;
    return s != Sockets::kInvalidHandle && Sockets::WaitReadable(s, ms, &error) >= 0;
}

MessagePtr TcpClient::WaitForMessage(std::uint16_t ms)
{
    const qint64 start = Clock::SteadyMs();
    for (;;) {
        // One step may queue several frames: those come first, oldest first.
        if (MessagePtr message = PopMessage())
            return message;
        if (!IsOpen())
            return MessagePtr();
        if (Clock::SteadyMs() - start >= ms)
            return MessagePtr();
        // A step that only answered a ping brings no reply: keep waiting.
        if (!ReceiveStep())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void TcpClient::Disconnect()
{
    std::lock_guard<std::recursive_mutex> lock(m_socketMutex);
    CloseLocked();
}

bool TcpClient::IsOpen() const { return m_open.load(); }
