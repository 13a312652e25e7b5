#pragma once
// Every request a connection sends, as a real loopback server on 127.0.0.1
// receives it: the opcode and fields in hex, without the frame header. Take
// returns what arrived since its last call; a keep-alive it sends marks the
// end, so nothing still under way is missed.

#include <QStringList>
#include <condition_variable>
#include <memory>
#include <mutex>

class GameConnection;
class LoopbackServer;
class TcpClient;

class RequestRecorder
{
public:
    // Makes a connection to the recorder the current one of connection.
    explicit RequestRecorder(GameConnection &connection);
    ~RequestRecorder();
    RequestRecorder(const RequestRecorder &) = delete;
    RequestRecorder &operator=(const RequestRecorder &) = delete;

    QStringList Take();

private:
    GameConnection &m_connection;
    std::mutex m_mutex;
    std::condition_variable m_marked;
    QStringList m_requests;
    int m_marks = 0;
    std::shared_ptr<TcpClient> m_client;
    std::unique_ptr<LoopbackServer> m_server;
};
