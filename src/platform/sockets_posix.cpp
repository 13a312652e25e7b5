/*
 * Wraps POSIX TCP sockets over IPv4 behind handles, with addresses and ports in host byte order
 * and errors given as Windows sockets codes. Failures go through Translate, or through
 * TranslateTransfer for sends and receives, and a null error pointer means the caller does not
 * want the code. A non-blocking connection runs SetNonBlocking, StartConnect, WaitWritable and
 * then PendingError, which tells whether the connection was made.
 */
#include "platform/Sockets.h"

#include <arpa/inet.h>
#include <cerrno>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace Sockets {

namespace {

// errno to the Windows sockets code of the same meaning.
int Translate(int e)
{
    switch (e) {
    case 0: return kNoError;
    case EINTR: return kInterrupted;
    case EBADF: return 10009;
    case EACCES: return 10013;
    case EFAULT: return 10014;
    case EINVAL: return kInvalidArgument;
    case EMFILE: return 10024;
#if EWOULDBLOCK != EAGAIN
    // Where both names have one value, a second case label for it would not compile, hence the
    // guard.
    case EWOULDBLOCK:
#endif
    case EAGAIN: return kWouldBlock;
    case EINPROGRESS: return kWouldBlock;  // a non-blocking connect under way
    case EALREADY: return 10037;
    case ENOTSOCK: return kNotSocket;
    case EMSGSIZE: return 10040;
    case EPROTONOSUPPORT: return 10043;
    case EAFNOSUPPORT: return 10047;
    case EADDRINUSE: return kAddressInUse;
    case EADDRNOTAVAIL: return 10049;
    case ENETDOWN: return 10050;
    case ENETUNREACH: return kNetworkUnreachable;
    case ECONNABORTED: return kConnectionAborted;
    case ECONNRESET: return kConnectionReset;
    case EPIPE: return kConnectionReset;  // the peer is gone
    case ENOBUFS: return 10055;
    case EISCONN: return 10056;
    case ENOTCONN: return kNotConnected;
    case ETIMEDOUT: return kTimedOut;
    case ECONNREFUSED: return kConnectionRefused;
    case EHOSTDOWN: return 10064;
    case EHOSTUNREACH: return kHostUnreachable;
    // An errno without a case above passes through unchanged, so callers can also meet raw errno
    // values.
    default: return e;
    }
}

// Reads errno, so it has to run before any other call that may change it. The constant false lets
// callers fail and report in one return statement.
bool Fail(int *error)
{
    if (error)
        *error = Translate(errno);
    return false;
}

// "Try again" means the time ran out on a blocking socket with a time-out,
// and "nothing yet" on a non-blocking one.
int TranslateTransfer(int fd, int e)
{
    if (e == EAGAIN || e == EWOULDBLOCK) {
        // The descriptor's own mode decides, since both situations give the same errno.
        const int flags = fcntl(fd, F_GETFL, 0);
        return (flags >= 0 && (flags & O_NONBLOCK)) ? kWouldBlock : kTimedOut;
    }
    return Translate(e);
}

// Zero or a negative ms leaves the timeval at zero, which the system takes as no time-out at all.
// 1500 ms becomes 1 s and 500000 us.
bool SetTimeout(Handle handle, int option, int ms, int *error)
{
    timeval tv{};
    if (ms > 0) {
        tv.tv_sec = ms / 1000;
        tv.tv_usec = (ms % 1000) * 1000;
    }
    if (setsockopt(static_cast<int>(handle), SOL_SOCKET, option, &tv, sizeof tv) != 0)
        return Fail(error);
    return true;
}

std::int64_t ReceiveWith(Handle handle, void *bytes, std::size_t n, int flags, int *error)
{
    const int fd = static_cast<int>(handle);
    for (;;) {
        const ssize_t r = ::recv(fd, bytes, n, flags);
        if (r >= 0)
            return r;
        // A signal arrived before any data did; the call is simply made again, and a socket
        // time-out starts afresh with it.
        if (errno == EINTR)
            continue;
        if (error) {
            // MSG_DONTWAIT does not set O_NONBLOCK on the descriptor, so TranslateTransfer would
            // call an empty blocking socket timed out. This check reports kWouldBlock instead.
            const bool nothingYet = (flags & MSG_DONTWAIT) && (errno == EAGAIN || errno == EWOULDBLOCK);
            *error = nothingYet ? kWouldBlock : TranslateTransfer(fd, errno);
        }
        return -1;
    }
}

sockaddr_in MakeAddress(std::uint32_t address, std::uint16_t port)
{
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    sa.sin_addr.s_addr = htonl(address);
    return sa;
}

} // namespace

bool Startup() { return true; }

bool ParseIPv4(const char *text, std::uint32_t *address)
{
    in_addr a{};
    if (!text || inet_pton(AF_INET, text, &a) != 1)
        return false;
    *address = ntohl(a.s_addr);
    return true;
}

Handle OpenTcp(int *error)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        Fail(error);
        return kInvalidHandle;
    }
    return fd;
}

void Close(Handle handle)
{
    if (handle != kInvalidHandle)
        ::close(static_cast<int>(handle));
}

bool SetNonBlocking(Handle handle, bool nonBlocking, int *error)
{
    const int fd = static_cast<int>(handle);
    // The present flags are read first so that only O_NONBLOCK changes and the others survive.
    const int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0)
        return Fail(error);
    const int wanted = nonBlocking ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    if (fcntl(fd, F_SETFL, wanted) != 0)
        return Fail(error);
    return true;
}

bool SetNoDelay(Handle handle, int *error)
{
    const int on = 1;
    if (setsockopt(static_cast<int>(handle), IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0)
        return Fail(error);
    return true;
}

bool SetReceiveTimeout(Handle handle, int ms, int *error)
{
    return SetTimeout(handle, SO_RCVTIMEO, ms, error);
}

bool SetSendTimeout(Handle handle, int ms, int *error)
{
    return SetTimeout(handle, SO_SNDTIMEO, ms, error);
}

// Lingering switched on with a time of zero makes close drop unsent data and reset the connection
// instead of ending it in the orderly way.
bool SetResetOnClose(Handle handle, int *error)
{
    linger l{};
    l.l_onoff = 1;
    l.l_linger = 0;
    if (setsockopt(static_cast<int>(handle), SOL_SOCKET, SO_LINGER, &l, sizeof l) != 0)
        return Fail(error);
    return true;
}

// True means connected or under way. Only the second case writes kWouldBlock to *error; an
// immediate connection leaves it as it was, so a caller telling them apart must set it beforehand.
bool StartConnect(Handle handle, std::uint32_t address, std::uint16_t port, int *error)
{
    const sockaddr_in sa = MakeAddress(address, port);
    if (::connect(static_cast<int>(handle), reinterpret_cast<const sockaddr *>(&sa), sizeof sa) == 0)
        return true;
    if (errno == EINPROGRESS) {
        if (error)
            *error = kWouldBlock;
        return true;
    }
    return Fail(error);
}

namespace {

// Gives 1 when ready, 0 when the time ran out or a signal cut the wait short, and -1 on failure.
// poll also wakes for errors and hang-ups, so 1 does not promise that the next transfer succeeds.
int WaitFor(Handle handle, short events, int ms, int *error)
{
    pollfd p{};
    p.fd = static_cast<int>(handle);
    p.events = events;
    // poll would wait without end on a negative time; here it means a single look without waiting.
    const int r = ::poll(&p, 1, ms < 0 ? 0 : ms);
    if (r < 0) {
        if (errno == EINTR)
            return 0;
        Fail(error);
        return -1;
    }
    return r > 0 ? 1 : 0;
}

} // namespace

int WaitWritable(Handle handle, int ms, int *error) { return WaitFor(handle, POLLOUT, ms, error); }

int WaitReadable(Handle handle, int ms, int *error) { return WaitFor(handle, POLLIN, ms, error); }

// The return value tells whether the query worked, and *socketError what it found. Reading
// SO_ERROR also clears it, so the result must be kept by the caller.
bool PendingError(Handle handle, int *socketError, int *error)
{
    int value = 0;
    socklen_t len = sizeof value;
    if (getsockopt(static_cast<int>(handle), SOL_SOCKET, SO_ERROR, &value, &len) != 0)
        return Fail(error);
    *socketError = Translate(value);
    return true;
}

// May send fewer than n bytes, so the caller has to go on from the returned count. MSG_NOSIGNAL
// turns a write to a closed connection into EPIPE, reported as kConnectionReset, rather than a
// SIGPIPE.
std::int64_t Send(Handle handle, const void *bytes, std::size_t n, int *error)
{
    for (;;) {
        const ssize_t r = ::send(static_cast<int>(handle), bytes, n, MSG_NOSIGNAL);
        if (r >= 0)
            return r;
        if (errno == EINTR)
            continue;
        if (error)
            *error = TranslateTransfer(static_cast<int>(handle), errno);
        return -1;
    }
}

std::int64_t Receive(Handle handle, void *bytes, std::size_t n, int *error)
{
    return ReceiveWith(handle, bytes, n, 0, error);
}

std::int64_t ReceiveNow(Handle handle, void *bytes, std::size_t n, int *error)
{
    return ReceiveWith(handle, bytes, n, MSG_DONTWAIT, error);
}

Handle Listen(std::uint32_t address, std::uint16_t port, int backlog, int *error)
{
    const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    if (fd < 0) {
        Fail(error);
        return kInvalidHandle;
    }
    const int on = 1;
    // Lets the port be bound again while old connections on it are still in TIME_WAIT. A failure
    // here is ignored, as bind reports what matters.
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const sockaddr_in sa = MakeAddress(address, port);
    if (::bind(fd, reinterpret_cast<const sockaddr *>(&sa), sizeof sa) != 0 || ::listen(fd, backlog) != 0) {
        // The error is taken before the close, which could overwrite errno.
        Fail(error);
        ::close(fd);
        return kInvalidHandle;
    }
    return fd;
}

// Tells which port the system chose after Listen was given port 0; a result of 0 means the query
// failed.
std::uint16_t LocalPort(Handle handle)
{
    sockaddr_in sa{};
    socklen_t len = sizeof sa;
    if (getsockname(static_cast<int>(handle), reinterpret_cast<sockaddr *>(&sa), &len) != 0)
        return 0;
    return ntohs(sa.sin_port);
}

Handle Accept(Handle listener, int *error)
{
    for (;;) {
        // Linux does not pass the listener's O_NONBLOCK on to the new socket, so it starts out
        // blocking.
        const int fd = ::accept4(static_cast<int>(listener), nullptr, nullptr, SOCK_CLOEXEC);
        if (fd >= 0)
            return fd;
        if (errno == EINTR)
            continue;
        Fail(error);
        return kInvalidHandle;
    }
}

} // namespace Sockets
