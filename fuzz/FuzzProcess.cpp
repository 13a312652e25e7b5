/*
 * Turns the process into a closed test bench for the client. The one-time set-up makes a temporary
 * folder current, writes and loads the sample data there, then opens two loopback listeners and
 * routes outgoing connections to one or the other. A target connects a client, takes the server
 * end through AcceptServerSide and hands both to a ServerFeed, which moves bytes and reads them on
 * the calling thread. The state is process-wide and lasts until the exit handler removes the
 * folder.
 */
#include "FuzzProcess.h"

#include "bestiary/BestiaryDatabase.h"
#include "core/SoundManager.h"
#include "data/ConditionTypeTable.h"
#include "data/DataFiles.h"
#include "data/ImageArchive.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "data/SpriteStore.h"
#include "fixtures/SampleDataSet.h"
#include "net/BinaryData.h"
#include "net/GameConnection.h"
#include "platform/SoundOutput.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace FuzzProcess {
namespace {

// The sweep reads the process id between this prefix and the next dash, so SetUp has to build
// names in that order: kv_fuzz-4312-Ab12Cd yields 4312.
const QString kFolderPrefix = QStringLiteral("kv_fuzz-");

// Also the mark that set-up has run: SetUp returns at once while it is set, and Folder needs it
// set.
QTemporaryDir *g_folder = nullptr;
QString g_startFolder;
std::uint32_t g_loopback = 0;
Sockets::Handle g_server = Sockets::kInvalidHandle;
std::uint16_t g_serverPort = 0;
std::uint16_t g_worldPort = 0;

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// Folders of processes that ended without their exit handlers (a crash,
// a time-out) are removed by the next process.
void SweepAbandonedFolders()
{
    const QDir temp(QDir::tempPath());
    const QStringList names = temp.entryList({kFolderPrefix + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &name : names) {
        bool number = false;
        // A name without a number here leaves the flag false and its folder stays. So does a
        // folder whose id belongs to a running process, which keeps parallel runs from deleting
        // each other's data.
        const qint64 pid = name.mid(kFolderPrefix.size()).section(QLatin1Char('-'), 0, 0).toLongLong(&number);
        if (number && !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid)))
            QDir(temp.filePath(name)).removeRecursively();
    }
}

// No audio device here: every sound plays silently.
class SilentOutput : public SoundOutput
{
public:
    void Start() override {}
    void Stop() override {}
    void SetVolume(int) override {}
};

void TakeDown()
{
    // The process steps out first, so that it is not left with a removed folder as its working
    // folder.
    QDir::setCurrent(g_startFolder);
    delete g_folder;
    g_folder = nullptr;
}

// The world every address outside the process stands for: it answers the
// first request of each connection with a ping answer, then closes.
void ServeStandInWorld(Sockets::Handle listener)
{
    const QByteArray answer = Frame(QByteArray(1, char(0x10)));
    for (;;) {
        int error = 0;
        const Sockets::Handle peer = Sockets::Accept(listener, &error);
        if (peer == Sockets::kInvalidHandle)
            continue;
        // One thread serves the connections in turn, so a peer that sends nothing may hold up the
        // next one for 200 ms at most; it is then closed without an answer.
        Sockets::SetReceiveTimeout(peer, 200, &error);
        char request[64];
        if (Sockets::Receive(peer, request, sizeof request, &error) > 0)
            Sockets::Send(peer, answer.constData(), std::size_t(answer.size()), &error);
        Sockets::Close(peer);
    }
}

std::uint16_t StartStandInWorld()
{
    int error = 0;
    // Port 0 lets the system pick a free port, which is read back for the route; parallel
    // processes therefore do not compete for one. Listening starts before the thread does, so
    // early connections wait in the backlog.
    const Sockets::Handle listener = Sockets::Listen(g_loopback, 0, 64, &error);
    const std::uint16_t port = Sockets::LocalPort(listener);
    std::thread(ServeStandInWorld, listener).detach();
    return port;
}

} // namespace

void SetUp()
{
    if (g_folder)
        return;
    // The game view needs OpenGL, which only an X display offers here.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication keeps references to argc and argv for its whole life, hence the statics.
    static int argc = 1;
    static char name[] = "kv_fuzz";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    qInstallMessageHandler(&Quiet);
    DataFiles::SetErrorReporter([](const QString &) {});

    SweepAbandonedFolders();
    g_startFolder = QDir::currentPath();
    g_folder = new QTemporaryDir(
        QDir::temp().filePath(kFolderPrefix + QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX")));
    std::atexit(&TakeDown);
    SoundManager::Instance().SetOutputFactory(
        [](const QString &, bool) -> std::unique_ptr<SoundOutput> { return std::make_unique<SilentOutput>(); });
    // The client reads and writes everything below its working folder.
    QDir::setCurrent(g_folder->path());
    // Has to come before the loads below, which read these files, and after the folder change,
    // since the client looks below its working folder.
    SampleData::Write(Folder("gamedata"));
    ImageArchive::Instance().Open();
    ItemTypeDatabase::Instance().Load();
    ConditionTypeTable::Instance().Load();
    SpriteStore::Instance().Open();
    SpellTable::Instance().Load();
    BestiaryDatabase::Instance().Load();

    Sockets::Startup();
    int error = 0;
    Sockets::ParseIPv4("127.0.0.1", &g_loopback);
    g_server = Sockets::Listen(g_loopback, 0, 4, &error);
    g_serverPort = Sockets::LocalPort(g_server);
    g_worldPort = StartStandInWorld();
    TcpClient::SetRoute([](QString &host, std::uint16_t &port) {
        if (host != QLatin1String("127.0.0.1") || port != g_serverPort) {
            host = QStringLiteral("127.0.0.1");
            port = g_worldPort;
        }
    });
}

QString Folder(const char *name) { return g_folder->filePath(QLatin1String(name)); }

int ThreadCount()
{
    // A line such as "Threads: 5" gives 5. Where the file cannot be read the result is 0, and the
    // second wait in EndPings ends at once.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return 0;
}

void EndPings(int threadsBefore)
{
    // The stand-in world answers at once; the bound is for a stuck machine.
    GameConnection &connection = GameConnection::Instance();
    QElapsedTimer timer;
    timer.start();
    while (!connection.CollectServerPings() && timer.elapsed() < 5000)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // Runs whether the results came in or the five seconds ran out, so no ping of this input is
    // carried into the next.
    connection.DropServerPings();
    // A ping thread ends a moment after its result is in; a thread that
    // stays (one the framework started for good) costs one short wait.
    timer.restart();
    while (ThreadCount() > threadsBefore && timer.elapsed() < 200)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::uint16_t ServerPort() { return g_serverPort; }

Sockets::Handle AcceptServerSide()
{
    int error = 0;
    const Sockets::Handle server = Sockets::Accept(g_server, &error);
    // Step depends on this: its read loop ends when nothing is waiting, and a full send buffer
    // returns instead of blocking the thread that also has to read for the client.
    if (server != Sockets::kInvalidHandle)
        Sockets::SetNonBlocking(server, true, &error);
    return server;
}

QByteArray Frame(const QByteArray &content)
{
    // The content is placed behind room for the header, which Finalize completes; three bytes of
    // content give a frame of kHeaderSize + 3.
    BinaryData message(BinaryData::kHeaderSize + std::uint32_t(content.size()));
    message.SetBytes(content.constData(), BinaryData::kHeaderSize, std::uint32_t(content.size()));
    message.Finalize();
    return QByteArray(reinterpret_cast<const char *>(message.GetData()), int(message.GetLength()));
}

// Takes over the server handle, which Close or the destructor closes; the client is shared with
// the caller.
ServerFeed::ServerFeed(Sockets::Handle server, std::shared_ptr<TcpClient> client)
    : m_server(server), m_client(std::move(client))
{
}

ServerFeed::~ServerFeed() { Close(); }

void ServerFeed::Close()
{
    if (m_server != Sockets::kInvalidHandle)
        Sockets::Close(m_server);
    // Makes a second Close do nothing, as when the destructor follows a Stream that has already
    // closed.
    m_server = Sockets::kInvalidHandle;
}

bool ServerFeed::Step(const std::uint8_t *data, std::size_t size, std::size_t &sent)
{
    if (m_server != Sockets::kInvalidHandle) {
        // What the client sends is read and dropped, so it never waits.
        int error = 0;
        std::uint8_t scratch[4096];
        while (Sockets::Receive(m_server, scratch, sizeof scratch, &error) > 0) {
        }
    }
    if (sent < size && m_server != Sockets::kInvalidHandle) {
        int error = 0;
        // A send may take only part: with 5000 bytes, 3000 of them sent, a result of 1200 moves
        // the count to 4200 and the last 800 wait for the next step. A full buffer leaves the
        // count alone, so the same bytes are tried again.
        const std::int64_t n = Sockets::Send(m_server, data + sent, size - sent, &error);
        if (n > 0)
            sent += std::size_t(n);
        else if (error != Sockets::kWouldBlock)
            sent = size;  // the client is gone
    }
    return m_client->ReceiveStep();
}

bool ServerFeed::SendFrame(const QByteArray &frame)
{
    const auto *data = reinterpret_cast<const std::uint8_t *>(frame.constData());
    const std::size_t size = std::size_t(frame.size());
    std::size_t sent = 0;
    // Steps go on after the last byte is sent, because the client may need more receive steps to
    // complete the frame.
    while (m_server != Sockets::kInvalidHandle && m_client->IsOpen()) {
        if (Step(data, size, sent))
            return true;
    }
    return false;
}

} // namespace FuzzProcess
