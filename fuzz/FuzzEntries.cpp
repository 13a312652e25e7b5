#include "FuzzEntries.h"

#include "core/GameState.h"
#include "data/BestiaryDatabase.h"
#include "data/ConditionTypeTable.h"
#include "data/DataFiles.h"
#include "data/ImageArchive.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "data/SpriteStore.h"
#include "data/TextTable.h"
#include "fixtures/SampleDataSet.h"
#include "net/BinaryData.h"
#include "net/GameConnection.h"
#include "net/InvalidPacket.h"
#include "net/TcpClient.h"
#include "platform/Sockets.h"
#include "ui/main/MainWindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstring>

namespace FuzzEntries {
namespace {

QTemporaryDir *g_folder = nullptr;
QString g_itemInfoFolder;  // the sample item types with a fuzzed companion list
Sockets::Handle g_listener = Sockets::kInvalidHandle;
std::uint16_t g_port = 0;

QString Folder(const char *name) { return g_folder->filePath(QLatin1String(name)); }

// A fresh folder holding only this input under the reader's file name.
QString WriteInput(const char *folderName, const char *fileName, const std::uint8_t *data, std::size_t size)
{
    const QString folder = Folder(folderName);
    QDir().mkpath(folder);
    QFile file(folder + QLatin1Char('/') + QLatin1String(fileName));
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(reinterpret_cast<const char *>(data), qint64(size));
    return folder;
}

MessagePtr Message(const std::uint8_t *content, std::size_t size)
{
    auto m = std::make_shared<BinaryData>();
    const std::size_t n = std::min<std::size_t>(size, BinaryData::kMaxSize - BinaryData::kHeaderSize);
    m->SetBytes(content, BinaryData::kHeaderSize, std::uint32_t(n));
    m->SetPosition(BinaryData::kHeaderSize);
    return m;
}

// What the receive pump does with one frame.
void Pump(GameConnection &connection, const MessagePtr &message)
{
    try {
        do {
            connection.Dispatch(message);
        } while (connection.IsMultiMessage() && message->GetPosition() < message->GetLength());
    } catch (const InvalidPacketCount &) {
    } catch (const InvalidItemIdPacket &) {
    }
    connection.SetMultiMessage(false);
}

void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

} // namespace

void SetUp()
{
    if (g_folder)
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "kv_fuzz";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    qInstallMessageHandler(&Quiet);
    DataFiles::SetErrorReporter([](const QString &) {});

    g_folder = new QTemporaryDir;
    QDir::setCurrent(g_folder->path());
    SampleData::Write(Folder("gamedata"));
    ItemTypeDatabase::Instance().Load();
    ConditionTypeTable::Instance().Load();
    SpriteStore::Instance().Open();
    SpellTable::Instance().Load();
    BestiaryDatabase::Instance().Load();
    ImageArchive::Instance().Open();

    g_itemInfoFolder = Folder("iteminfo");
    QDir().mkpath(g_itemInfoFolder);
    QFile::copy(Folder("gamedata/korvalithe.dat"), g_itemInfoFolder + QStringLiteral("/korvalithe.dat"));

    auto *state = new GameState;
    state->LoadMessages(0, true);
    new MainWindow(nullptr, state);

    int error = 0;
    std::uint32_t loopback = 0;
    Sockets::ParseIPv4("127.0.0.1", &loopback);
    g_listener = Sockets::Listen(loopback, 0, 4, &error);
    g_port = Sockets::LocalPort(g_listener);
}

int Frames(const std::uint8_t *data, std::size_t size)
{
    auto client = std::make_shared<TcpClient>();
    if (!client->Connect(QStringLiteral("127.0.0.1"), g_port, 1000))
        return 0;
    int error = 0;
    const Sockets::Handle peer = Sockets::Accept(g_listener, &error);
    if (peer == Sockets::kInvalidHandle)
        return 0;
    std::size_t sent = 0;
    while (sent < size) {
        const std::int64_t n = Sockets::Send(peer, data + sent, size - sent, &error);
        if (n <= 0)
            break;
        sent += std::size_t(n);
    }
    Sockets::Close(peer);  // the client reads what was sent, then the end

    GameConnection &connection = GameConnection::Instance();
    connection.SetClient(client);
    while (client->ReceiveStep()) {
    }
    while (client->GetQueuedFrames() > 0)
        connection.ProcessIncoming(false);
    connection.SetMultiMessage(false);
    connection.Disconnect();
    return 0;
}

int Dispatch(const std::uint8_t *data, std::size_t size)
{
    Pump(GameConnection::Instance(), Message(data, size));
    return 0;
}

int MapDescription(const std::uint8_t *data, std::size_t size)
{
    QByteArray content(5, '\0');
    content[0] = char(0x30);  // followed by a zero length: not compressed
    content.append(reinterpret_cast<const char *>(data), int(std::min<std::size_t>(size, 1 << 20)));
    Pump(GameConnection::Instance(),
         Message(reinterpret_cast<const std::uint8_t *>(content.constData()), std::size_t(content.size())));
    return 0;
}

int ItemTypes(const std::uint8_t *data, std::size_t size)
{
    ItemTypeDatabase db(WriteInput("itemtypes", "korvalithe.dat", data, size));
    db.Load();
    return 0;
}

int ItemInfo(const std::uint8_t *data, std::size_t size)
{
    WriteInput("iteminfo", "korvalithe.ioi", data, size);
    ItemTypeDatabase db(g_itemInfoFolder);
    db.Load();
    return 0;
}

int Conditions(const std::uint8_t *data, std::size_t size)
{
    ConditionTypeTable(WriteInput("conditions", "korvalithe.cod", data, size)).Load();
    return 0;
}

int Sprites(const std::uint8_t *data, std::size_t size)
{
    SpriteStore store(WriteInput("sprites", "korvalithe.spr", data, size));
    if (store.Open()) {
        for (quint32 id = 0; id <= std::min<quint32>(store.GetHighestId(), 64); ++id)
            store.GetPixmap(id);
    }
    return 0;
}

int Images(const std::uint8_t *data, std::size_t size)
{
    ImageArchive archive(WriteInput("images", "korvalithe.oi", data, size));
    if (archive.Open()) {
        for (int id = 0; id < int(std::min<quint32>(archive.GetImageCount(), 64)); ++id)
            archive.GetImage(id);
    }
    return 0;
}

int Spells(const std::uint8_t *data, std::size_t size)
{
    SpellTable(WriteInput("spells", "korvalithe.spe", data, size)).Load();
    return 0;
}

int Monsters(const std::uint8_t *data, std::size_t size)
{
    BestiaryDatabase(WriteInput("monsters", "korvalithe.mob", data, size)).Load();
    return 0;
}

int Texts(const std::uint8_t *data, std::size_t size)
{
    const QString folder = WriteInput("texts", "korvalithe.msg", data, size);
    for (std::uint8_t language = 0; language < 4; ++language)
        TextTable().Load(folder + QStringLiteral("/korvalithe.msg"), language);
    return 0;
}

const Target *Targets()
{
    static const Target targets[] = {
        {"frames", &Frames},       {"dispatch", &Dispatch},   {"mapdescription", &MapDescription},
        {"itemtypes", &ItemTypes}, {"iteminfo", &ItemInfo},   {"conditions", &Conditions},
        {"sprites", &Sprites},     {"images", &Images},       {"spells", &Spells},
        {"monsters", &Monsters},   {"texts", &Texts},         {nullptr, nullptr},
    };
    return targets;
}

Entry Find(const char *name)
{
    for (const Target *t = Targets(); t->name; ++t) {
        if (std::strcmp(t->name, name) == 0)
            return t->run;
    }
    return nullptr;
}

} // namespace FuzzEntries
