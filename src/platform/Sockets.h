#pragma once
// Thin layer over the system's TCP sockets. Every failure is reported with
// the numeric codes of Windows sockets (WSAE...), whatever the system, so the
// connection code and the texts keyed by those codes stay the same on every
// platform. Sending never raises a signal. Calls are thread-safe in the way
// the system's calls are; a handle is used by one thread at a time.

#include <cstddef>
#include <cstdint>

namespace Sockets {

using Handle = std::intptr_t;
constexpr Handle kInvalidHandle = -1;

// The codes the connection code reacts to by number.
enum Error : int {
    kNoError = 0,
    kInterrupted = 10004,     // also: connect cancelled by the caller
    kInvalidArgument = 10022,
    kWouldBlock = 10035,      // non-blocking call, nothing yet
    kNotSocket = 10038,
    kAddressInUse = 10048,
    kNetworkUnreachable = 10051,
    kConnectionAborted = 10053,
    kConnectionReset = 10054,
    kNotConnected = 10057,
    kTimedOut = 10060,
    kConnectionRefused = 10061,
    kHostUnreachable = 10065,
};

// Starts the socket library; nothing to start on POSIX systems.
bool Startup();

// Dotted IPv4 text ("127.0.0.1") to an address in host byte order.
bool ParseIPv4(const char *text, std::uint32_t *address);

Handle OpenTcp(int *error);
void Close(Handle handle);

bool SetNonBlocking(Handle handle, bool nonBlocking, int *error);
bool SetNoDelay(Handle handle, int *error);
// 0 ms means no time-out.
bool SetReceiveTimeout(Handle handle, int ms, int *error);
bool SetSendTimeout(Handle handle, int ms, int *error);
// Closing then sends a reset instead of an orderly shutdown.
bool SetResetOnClose(Handle handle, int *error);

// Starts a connect on a non-blocking socket: true when connected or under
// way (error kWouldBlock), false with the error otherwise.
bool StartConnect(Handle handle, std::uint32_t address, std::uint16_t port, int *error);
// Waits up to ms for the socket to become writable: 1 writable, 0 not yet,
// -1 failure (error set).
int WaitWritable(Handle handle, int ms, int *error);
// Waits up to ms for bytes to read (or the peer's close, or an error to
// report): 1 ready, 0 not yet, -1 failure (error set).
int WaitReadable(Handle handle, int ms, int *error);
// The outcome of a finished connect (0 when it succeeded).
bool PendingError(Handle handle, int *socketError, int *error);

// Bytes sent or received, or -1 with the error. A receive or send that runs
// into the socket's time-out fails with kTimedOut; 0 from Receive means the
// peer closed the connection.
std::int64_t Send(Handle handle, const void *bytes, std::size_t n, int *error);
std::int64_t Receive(Handle handle, void *bytes, std::size_t n, int *error);
// As Receive, but never waits: nothing there yet fails with kWouldBlock.
std::int64_t ReceiveNow(Handle handle, void *bytes, std::size_t n, int *error);

// Listening side, for local servers: binds address:port (0 = any free port).
Handle Listen(std::uint32_t address, std::uint16_t port, int backlog, int *error);
std::uint16_t LocalPort(Handle handle);
Handle Accept(Handle listener, int *error);

} // namespace Sockets
