#pragma once
// One blocking TCP connection to a game server. Connect waits in slices of
// at most 50 ms so a caller's callback can cancel it (and pump its events);
// Send writes a whole frame within 1000 ms; ReceiveStep assembles frames of
// 13 to 524288 bytes into a bounded queue (4096 frames, 8 MiB of bodies) and
// answers the server's 17-byte ping itself. It reads what has arrived in
// large pieces and cuts the frames out of its own buffer, so a burst of small
// frames costs few system calls; each queued frame is a message holding just
// its bytes.
//
// A full queue holds the frames back: they stay in the buffer (and the rest
// in the system's, whose flow control then holds the sender), and the
// network thread waits, 1 ms at a time, for the pump to make room. A frame
// that has found the queue full for as long as the receive time-out is
// refused and closes the connection: a pump that keeps taking frames,
// however far behind, never loses the connection to a burst; one that has
// stopped does.
//
// Threads: the network thread runs ReceiveStep (and WaitForData between
// steps), the user-interface thread sends, pops and connects. A recursive
// socket mutex serialises every use of the socket, so frames of the two
// threads never interleave on the wire. Popping never waits for the socket,
// and the queue takes no lock between the two threads, so neither ever
// waits for the other there (on a busy machine such a wait may last a whole
// time slice). Errors are
// Windows socket codes (platform/Sockets.h). Shared by shared pointer; the
// last holder closes the socket.

#include "net/BinaryData.h"
#include "platform/Sockets.h"

#include <QString>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class TcpClient
{
public:
    static constexpr std::uint32_t kMinFrame = 13;
    static constexpr std::uint32_t kMaxFrame = BinaryData::kMaxSize;
    static constexpr std::uint32_t kMaxQueuedFrames = 4096;
    static constexpr std::uint32_t kMaxQueuedBytes = 8388608;
    static constexpr int kSendBudgetMs = 1000;
    static constexpr int kConnectSliceMs = 50;
    // Most bytes one recv asks for, and most frames one step takes.
    static constexpr std::uint32_t kReadChunk = 65536;
    static constexpr int kFramesPerStep = 64;
    // Handled small messages kept to carry later frames.
    static constexpr std::size_t kSpareMessages = 256;
    // A message too long for its buffer; such a request is never sent.
    static constexpr int kErrorMessageOverflow = 10040;

    // Returns true to keep waiting, false to cancel the connect.
    using CancelCallback = std::function<bool()>;
    // Where a connection to host:port really goes. Fuzz targets point every
    // address their input names at stand-ins of their own, so nothing they
    // do leaves the process. Install it before any connection is made.
    using Route = std::function<void(QString &host, std::uint16_t &port)>;
    static void SetRoute(Route route);

    TcpClient();
    ~TcpClient();
    TcpClient(const TcpClient &) = delete;
    TcpClient &operator=(const TcpClient &) = delete;

    // host: dotted IPv4. timeoutMs 0 means 5000 ms to connect and a 200 ms
    // receive time-out; otherwise both are timeoutMs.
    bool Connect(const QString &host, std::uint16_t port, std::uint16_t timeoutMs,
                 const CancelCallback &cancel = CancelCallback());
    // Bytes sent, 0 on failure (which closes the connection). A message that
    // overflowed its buffer is refused without touching the connection.
    std::uint32_t Send(const BinaryData &message);
    // Send only when the socket is free at once; 0 (nothing sent) when busy.
    std::uint32_t TrySend(const BinaryData &message);
    // True when a complete frame was handled (queued or answered as ping):
    // every complete frame already read, up to kFramesPerStep, or else the
    // frames one read completes. False, reading nothing more, when it
    // stopped at a full queue.
    bool ReceiveStep();
    // Oldest queued frame at its wire offsets, read position 12; empty when
    // none. `handled` is a popped message the caller is done with: while
    // nothing else holds it, it carries a later frame instead of a new one.
    MessagePtr PopMessage(MessagePtr handled = MessagePtr());
    // The same in place: message, handled, becomes the oldest queued frame
    // (itself, while nothing else holds it); false, and empty, when none.
    bool PopInto(MessagePtr &message);
    // Waits up to ms for bytes to arrive (returns at once when some have or
    // the connection is gone), or, while the queue is full, for the pump to
    // empty half of it; false when there is no socket to wait on.
    bool WaitForData(int ms);
    // Waits up to ms for a frame, running receive steps on the caller's
    // thread; a ping answered meanwhile is not a reply.
    MessagePtr WaitForMessage(std::uint16_t ms);
    void Disconnect();

    bool IsOpen() const;
    // A step stopped at a full queue and holds the frames behind it back.
    bool IsHoldingBack() const { return m_heldBack.load(); }
    int GetLastError() const { return m_lastError.load(); }
    std::uint32_t GetQueuedFrames() const
    {
        const std::uint32_t head = m_queue.head.load(std::memory_order_acquire);
        return m_queue.tail.load(std::memory_order_acquire) - head;
    }
    std::uint32_t GetQueuedBytes() const
    {
        const std::uint32_t taken = m_queue.headBytes.load(std::memory_order_acquire);
        return m_queue.tailBytes.load(std::memory_order_acquire) - taken;
    }

private:
    // A complete frame body in the receive buffer.
    struct FrameSpan
    {
        const std::uint8_t *body;
        std::uint32_t size;
    };

    void CloseLocked();
    void ResetFrame();
    std::uint32_t SendLocked(const std::uint8_t *bytes, std::uint32_t length);
    // One recv into the buffer behind what it holds: waiting up to the
    // receive time-out while a frame is in progress, never otherwise.
    void ReadMore();
    // Handles the complete frames in the buffer; the number handled.
    int TakeFrames(std::unique_lock<std::recursive_mutex> &lock);
    // Queues the first n of frames while the limits allow. At a full queue
    // the rest go back to the buffer, until the queue has been full for the
    // receive time-out: then the frame is refused, which closes the
    // connection. The number queued.
    int Enqueue(const FrameSpan *frames, int n);
    // Whether the pump has emptied half the queue (or the connection is gone).
    bool HasRoomAgain() const;
    void WaitForRoom(int ms);
    // Popping side: wakes a network thread waiting for room, once there is.
    void OfferRoom();
    void AnswerPing(std::uint32_t roundTripMs, std::unique_lock<std::recursive_mutex> &lock);

    // Total length of the frame at m_begin once its length is read, else -1.
    std::int32_t m_expected = -1;
    Sockets::Handle m_socket = Sockets::kInvalidHandle;
    // Whether m_socket is valid, for IsOpen, which need not wait for a
    // receive step that holds the socket mutex.
    std::atomic<bool> m_open{false};
    mutable std::recursive_mutex m_socketMutex;
    std::atomic<int> m_lastError{0};
    // Bytes read and not yet taken as frames: m_begin up to m_end.
    std::unique_ptr<std::uint8_t[]> m_buffer;
    std::uint32_t m_begin = 0;
    std::uint32_t m_end = 0;
    // A step found the queue full and held its frames back, at that time;
    // nothing queued since.
    std::atomic<bool> m_heldBack{false};
    qint64 m_heldBackSinceMs = 0;
    int m_receiveTimeoutMs = 200;
    // The network thread waits for room: set by it, cleared by the popping
    // side when it wakes it.
    std::atomic<bool> m_roomWanted{false};
    std::mutex m_roomMutex;
    std::condition_variable m_roomMade;

    // The queue: a ring of kMaxQueuedFrames entries that ReceiveStep (under
    // the socket mutex) fills at its tail and the popping side (under the
    // pop lock) empties at its head; each side only publishes its own
    // index (and the body bytes it moved), so neither ever waits for the
    // other. A small frame is copied whole into its entry, zero behind its
    // end, and the popping side loads it into a message of its own (the one
    // it was handed back, or a spare, when it has one) in one fixed-size
    // copy: only the entries, one cache line each, in order, pass between
    // the threads. A longer frame passes as a message made on the network
    // thread. Each side's fields share a cache line of their own, with the
    // other side's index as it last read it.
    static constexpr std::uint32_t kEntryFrame = BinaryData::kSmallFrame;
    struct alignas(64) Entry
    {
        // The frame's length first; a frame of at most kEntryFrame bytes whole.
        std::uint8_t frame[kEntryFrame] = {};
        MessagePtr message;  // a longer frame
    };
    struct Queue
    {
        static std::uint32_t At(std::uint32_t i) { return i % kMaxQueuedFrames; }

        std::unique_ptr<Entry[]> entries{new Entry[kMaxQueuedFrames]};
        // The popping side's: taken so far.
        alignas(64) std::atomic<std::uint32_t> head{0};
        std::atomic<std::uint32_t> headBytes{0};
        std::uint32_t seenTail = 0;
        // The network side's: put so far.
        alignas(64) std::atomic<std::uint32_t> tail{0};
        std::atomic<std::uint32_t> tailBytes{0};
        std::uint32_t seenHead = 0;
        std::uint32_t seenHeadBytes = 0;
    };
    Queue m_queue;
    // Handled messages kept to carry later frames (popping side).
    std::vector<MessagePtr> m_spares;
    // The popping side's lock, held for one pop.
    std::atomic_flag m_popLock = ATOMIC_FLAG_INIT;
};

// Starts the socket library; there is nothing to start on POSIX systems.
bool InitWinsock();
