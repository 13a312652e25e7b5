/*
 * Runs a scripted login server and one listener per world on the local host. Bytes go from
 * Accept's sockets through ReadFrames, which cuts them into frames, to Handle, which records each
 * frame and picks a handler; answers leave through Write. Handle works from a copy of the shared
 * script, and the mutex guards that script, the recorded frames, the characters and the known
 * devices, so handlers take it briefly for themselves. On a world connection a hello must come
 * before the sealed reply, and an accepted reply before entering the game. Entering builds the
 * scene objects kept in the connection's Peer, and later requests are passed to those.
 */
#include "TestServerWorker.h"

#include "FieldReader.h"
#include "FieldWriter.h"
#include "ItemsScene.h"
#include "RequestLog.h"

#include "fixtures/SampleDataSet.h"

#include <QRandomGenerator>
#include <QDateTime>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Maps the handshake's verdict one to one onto the test server's own enum. BadCredentials has no
// verdict behind it: HandleSealedReply sets it itself after comparing the opened account and
// password.
TestServer::SealCheck FromVerdict(Handshake::OpenedReply::Verdict v)
{
    using V = Handshake::OpenedReply::Verdict;
    using C = TestServer::SealCheck;
    switch (v) {
    case V::Ok: return C::Ok;
    case V::BadLength: return C::BadLength;
    case V::BadOpcode: return C::BadOpcode;
    case V::BadChecksum: return C::BadChecksum;
    case V::BadValue: return C::BadValue;
    case V::BadEcho: return C::BadEcho;
    case V::BadDigests: return C::BadDigests;
    case V::BadFields: return C::BadFields;
    }
    // Reached only by a value outside the cases above, which then counts as a bad length.
    return C::BadLength;
}

// Builds the refusal frame: opcode 0xff and a 16-bit code. The handlers here send 1 when the
// connection has not passed the sealed login, 20 when the account, the password or the request's
// fields do not fit, and 21 for a taken name, unless the script forces another code.
QByteArray ErrorCode(std::uint16_t code)
{
    QByteArray c;
    TestServer::PutU8(c, 0xff);
    TestServer::PutU16(c, code);
    return TestServer::Frame(c);
}

// The refusal of a character name the world already has.
constexpr std::uint16_t kNameTaken = 21;

// SendScene gives this id to the map description and to the bestiary scene, so both speak of the
// same creature; WalkStep uses it again when the home map is sent anew.
constexpr std::uint32_t kSceneMonster = 0x40000001;
// The area a player enters in. WalkStep switches between it and MinimapScene::kDoorArea when the
// player steps on the door.
constexpr std::uint32_t kSceneArea = 1;

// How long the player takes for a step of a route on the scene's grass
// (ground speed 150 at the player's speed 220), twice that on a diagonal.
int StepMs(std::uint8_t direction) { return direction >= 5 ? 1400 : 700; }

// A complete answer made of the opcode alone, for messages without fields such as 0x10 to a ping
// or 0x04 after a deletion.
QByteArray Opcode(std::uint8_t opcode)
{
    QByteArray c;
    TestServer::PutU8(c, opcode);
    return TestServer::Frame(c);
}

} // namespace

// Opens the login listener, then one listener per world. On false, whatever was opened stays owned
// by this object until Close or destruction, and the published ports are left as they were.
bool TestServerWorker::Open(std::uint16_t port, const QVector<TestServer::World> &worldList)
{
    m_login = new QTcpServer(this);
    if (!m_login->listen(QHostAddress::LocalHost, port))
        return false;
    // World index -1 marks a login connection; HandlePing turns negative indexes away before it
    // looks into the worlds.
    connect(m_login, &QTcpServer::newConnection, this, [this] { Accept(m_login, 'L', -1); });
    QVector<std::uint16_t> ports;
    for (int i = 0; i < worldList.size(); ++i) {
        // Every world gets a listener, even an unreachable one, so that index i means the same
        // world in worldList, m_worlds, the port list and Peer::world.
        auto *listener = new QTcpServer(this);
        // Port 0 lets the system pick a free port, which is why the real number has to be read
        // back.
        if (!listener->listen(QHostAddress::LocalHost, 0))
            return false;
        // Read before a possible close, since a QTcpServer that no longer listens reports port 0.
        ports.push_back(listener->serverPort());
        if (!worldList[i].reachable) {
            // The port was free a moment ago; nothing answers on it now.
            listener->close();
        }
        connect(listener, &QTcpServer::newConnection, this, [this, listener, i] { Accept(listener, 'W', i); });
        m_worlds.push_back(listener);
    }
    // Ports and worlds are published together, once every listener is open, so a reader holding
    // the lock finds lists that match index by index.
    std::lock_guard<std::mutex> lock(mutex);
    loginPort = m_login->serverPort();
    worldPorts = ports;
    worlds = worldList;
    return true;
}

// Tears down in the order sockets, login listener, world listeners. Timers parented to a socket
// are deleted with it, which ends pings, routes and scene timers.
void TestServerWorker::Close()
{
    const QList<QTcpSocket *> sockets = m_peers.keys();
    m_peers.clear();
    for (QTcpSocket *socket : sockets) {
        // Cuts the handlers made in Accept first; otherwise abort would queue the disconnected
        // handler, which would later touch the socket deleted just below.
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
    // The listeners go after the sockets because a QTcpServer is the parent of the connections it
    // hands out: deleting it first would delete them too and leave dangling pointers in the list
    // above.
    delete m_login;
    m_login = nullptr;
    qDeleteAll(m_worlds);
    m_worlds.clear();
}

// Takes every pending connection, not just one. SendRaw calls it as well, so a call may find
// nothing pending and simply end. World sockets are appended in order of arrival, which
// PlayedWorldConnection relies on to find the newest.
void TestServerWorker::Accept(QTcpServer *listener, char server, int world)
{
    while (QTcpSocket *socket = listener->nextPendingConnection()) {
        Peer peer;
        peer.server = server;
        peer.world = world;
        m_peers.insert(socket, peer);
        if (server == 'L')
            m_lastLogin = socket;
        else
            m_worldConnections.push_back(socket);
        // The handler keeps the socket and not the Peer; ReadFrames looks the Peer up at each
        // signal, as it may have been removed meanwhile.
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { ReadFrames(socket); });
        // Queued: a write can find the peer gone and say so at once, in the
        // middle of a handler that still holds the peer or walks the peers.
        connect(
            socket, &QTcpSocket::disconnected, this,
            [this, socket] {
                m_peers.remove(socket);
                socket->deleteLater();
            },
            Qt::QueuedConnection);
    }
}

// A null or no longer connected socket is passed over without a word, so callers may hand in what
// a QPointer still holds. The flush pushes the bytes out now instead of on a later turn of the
// event loop. It needs no worker instance, and several timer lambdas call it with just a socket.
void TestServerWorker::Write(QTcpSocket *socket, const QByteArray &bytes)
{
    if (socket && socket->state() == QAbstractSocket::ConnectedState) {
        socket->write(bytes);
        socket->flush();
    }
}

// Finds the connection the game is played on: the newest one that has sent anything, else the
// newest one, else null. With A having sent a hello and B just opened and silent, A is chosen.
QTcpSocket *TestServerWorker::PlayedWorldConnection()
{
    // A deleted socket leaves a null QPointer behind. Purging these first lets the fallback below
    // return a live socket from the end of the list.
    m_worldConnections.removeAll(QPointer<QTcpSocket>());
    for (auto it = m_worldConnections.crbegin(); it != m_worldConnections.crend(); ++it) {
        const auto peer = m_peers.constFind(it->data());
        if (peer != m_peers.constEnd() && peer->heard)
            return it->data();
    }
    return m_worldConnections.isEmpty() ? nullptr : m_worldConnections.last().data();
}

// Cuts the played connection without waiting for unsent bytes. Its Peer goes a little later,
// through the queued handler set in Accept.
void TestServerWorker::DropWorld()
{
    if (QTcpSocket *socket = PlayedWorldConnection())
        socket->abort();
}

// Sends the bytes exactly as given, so the caller has to supply the whole frame. 'L' means the
// login connection accepted last; any other value means the played world connection.
void TestServerWorker::SendRaw(char server, const QByteArray &bytes)
{
    // A client may have connected a moment ago, before this thread saw it.
    if (m_login && m_login->waitForNewConnection(0))
        Accept(m_login, 'L', -1);
    for (int i = 0; i < m_worlds.size(); ++i) {
        // Listeners of unreachable worlds were closed in Open and are passed over. The wait of 0
        // ms just checks for a connection and does not block.
        if (m_worlds[i]->isListening() && m_worlds[i]->waitForNewConnection(0))
            Accept(m_worlds[i], 'W', i);
    }
    if (server == 'L') {
        Write(m_lastLogin.data(), bytes);
        return;
    }
    Write(PlayedWorldConnection(), bytes);
}

// Answers a ping at once, or holds it until enough have gathered. With pingsAnsweredTogether at 3,
// the first two wait and the third releases all three; 0 or less turns holding off. A world that
// does not answer pings leaves the client without any reply.
void TestServerWorker::HandlePing(QTcpSocket *socket, const Peer &peer, const TestServer::Script &s)
{
    // A connection used for a ping no longer counts as a game connection, or a ping sent later
    // than the game's hello would draw SendRaw and DropWorld to the wrong socket.
    m_worldConnections.removeAll(QPointer<QTcpSocket>(socket));
    if (peer.world < 0 || peer.world >= worlds.size() || !worlds[peer.world].answersPing)
        return;
    if (s.pingsAnsweredTogether <= 0) {
        Write(socket, Opcode(0x10));
        return;
    }
    // A client that gave up on a ping has closed its connection.
    m_heldPings.erase(std::remove_if(m_heldPings.begin(), m_heldPings.end(),
                                     [](const QPointer<QTcpSocket> &held) {
                                         return !held || held->state() != QAbstractSocket::ConnectedState;
                                     }),
                      m_heldPings.end());
    // Added after the closed ones were dropped, so the count below covers just the pings whose
    // clients still wait.
    m_heldPings.push_back(socket);
    if (m_heldPings.size() < s.pingsAnsweredTogether)
        return;
    for (const QPointer<QTcpSocket> &held : m_heldPings)
        Write(held.data(), Opcode(0x10));
    m_heldPings.clear();
}

// TCP keeps no message borders, so bytes gather in the Peer's buffer until a whole frame is there.
// With 20 bytes buffered and a first length of 13, one frame is handled and the other 7 bytes stay
// as the start of the next.
void TestServerWorker::ReadFrames(QTcpSocket *socket)
{
    auto it = m_peers.find(socket);
    if (it == m_peers.end())
        return;
    it->heard = true;
    it->buffer += socket->readAll();
    for (;;) {
        // Looked up anew each round so that no iterator is kept across Handle. If a handler aborts
        // the socket, the Peer remains until the queued removal runs, so frames already buffered
        // are still recorded and handled, while Write drops their answers.
        it = m_peers.find(socket);
        if (it == m_peers.end() || it->buffer.size() < 4)
            return;
        std::uint32_t length = 0;
        // The length counts the whole frame, these four bytes included. It is copied in the host's
        // byte order, and memcpy avoids a misaligned read.
        std::memcpy(&length, it->buffer.constData(), 4);
        // 13 is the smallest frame with an opcode, which Handle reads at index 12 without a check
        // of its own. The upper bound of 512 KiB limits how much a single frame can make the
        // buffer hold.
        if (length < 13 || length > 524288) {
            socket->abort();
            return;
        }
        if (std::uint32_t(it->buffer.size()) < length)
            return;
        const QByteArray frame = it->buffer.left(int(length));
        it->buffer.remove(0, int(length));
        Handle(socket, *it, frame);
    }
}

// Records the frame, applies the scripted fault if it is meant for this opcode, then dispatches by
// server and opcode. Frames hit by a fault are recorded too, because recording comes first.
void TestServerWorker::Handle(QTcpSocket *socket, Peer &peer, const QByteArray &frame)
{
    const std::uint8_t opcode = std::uint8_t(frame[12]);
    TestServer::Script s;
    {
        // The script is copied so that one request is answered from one state of it, even if it
        // changes meanwhile. The lock must end here: handlers lock the same mutex, and locking a
        // std::mutex twice in one thread is not allowed.
        std::lock_guard<std::mutex> lock(mutex);
        received.push_back(TestServer::Received{peer.server, opcode, frame});
        s = script;
    }
    if (s.printRequests && peer.server == 'W') {
        std::printf("%s\n", qPrintable(RequestLog::Describe(frame)));
        std::fflush(stdout);
    }
    // Only the opcode is compared, so the fault strikes login and world connections alike.
    if (s.fault != TestServer::Fault::None && s.faultOn == opcode) {
        switch (s.fault) {
        case TestServer::Fault::Drop:
            socket->abort();
            return;
        case TestServer::Fault::Silent:
            return;
        case TestServer::Fault::BadLength: {
            QByteArray bad = TestServer::Frame(QByteArray(1, char(opcode)));
            // The first byte is the low byte of the length. A frame with just an opcode is 13
            // long, so 12 claims one byte less than a frame can have.
            bad[0] = char(12);
            Write(socket, bad);
            return;
        }
        case TestServer::Fault::Truncated: {
            // The opcode of the normal answer with none of its fields.
            static const QHash<std::uint8_t, std::uint8_t> answers = {
                {0x02, 0x01}, {0x03, 0x02}, {0x04, 0x03}, {0x06, 0x20}, {0x07, 0x09}, {0x08, 0x07}, {0x09, 0x08}};
            // An opcode without an entry is answered with itself. A login request 0x02, for
            // example, gets a bare 0x01, a world list with nothing in it.
            Write(socket, Opcode(answers.value(opcode, opcode)));
            return;
        }
        case TestServer::Fault::None:
            break;
        }
    }
    // A login connection knows just these two requests; anything else on it is recorded and left
    // unanswered.
    if (peer.server == 'L') {
        if (opcode == 0x02)
            HandleLogin(socket, frame, s);
        else if (opcode == 0x6d)
            HandleDeviceCode(socket, frame, s);
        return;
    }
    switch (opcode) {
    case 0x01:
        HandlePing(socket, peer, s);
        break;
    case 0x08:
        HandleHello(socket, peer, frame);
        break;
    case 0x09:
        HandleSealedReply(socket, peer, frame, s);
        break;
    case 0x03:
        Write(socket, peer.authenticated ? CharacterList(s) : ErrorCode(1));
        break;
    case 0x04:
        HandleCreate(socket, frame, s);
        break;
    case 0x05:
        HandleDelete(socket, frame, s);
        break;
    case 0x06:
        HandleEnterGame(socket, peer, frame, s);
        break;
    case 0x20:
        HandleWalk(socket, peer, frame, s);
        break;
    case 0x21: {  // the player turns where it is told
        FieldReader r(frame);
        const std::uint8_t direction = std::uint8_t(r.Take(1));
        // All fields are read first and ok() is asked afterwards, so a frame that is too short
        // gets no answer. Turning allows the four straight directions; diagonals exist only for
        // steps.
        if (peer.inWorld && r.ok() && direction >= 1 && direction <= 4)
            Write(socket, TestServer::Frame(FieldWriter().U8(0x31).U32(s.playerId).U8(direction).bytes));
        break;
    }
    case 0xd0:  // cancel: the player stops attacking and following
        if (peer.inWorld) {
            Write(socket, TestServer::Frame(FieldWriter().U8(0xaa).U32(0).bytes));
            Write(socket, TestServer::Frame(FieldWriter().U8(0x46).U32(0).bytes));
        }
        break;
    case 0x70:  // no one here lets himself be pushed
        if (peer.inWorld)
            Write(socket, TestServer::Frame(WorldScene::ScreenLine(WorldScene::kNotPossible)));
        break;
    case 0x11:  // the pong: the round trip the next ping reports
        // The clock is valid from a ping until the first pong after it, so a pong without an open
        // ping changes nothing. SendPing reports the stored time.
        if (peer.pingSent.isValid()) {
            peer.roundTripMs = std::uint32_t(peer.pingSent.elapsed());
            peer.pingSent.invalidate();
        }
        break;
    case 0xd1:
        // This opcode serves both the party and the mouse scene. The party's answers go out first,
        // and the mouse scene is then asked with the same frame.
        HandlePartyAction(socket, peer, frame);
        if (peer.inWorld)
            WriteEach(socket, MouseScene::Answer(s.mouseScene, opcode, frame));
        break;
    case 0xdc: {
        const QByteArray answer = AccountScene::TransferAnswer(s.accountScene);
        if (!answer.isEmpty())
            Write(socket, TestServer::Frame(answer));
        break;
    }
    case 0x97: {
        // The server follows whom it is asked to, and says so.
        FieldReader r(frame);
        const std::uint32_t id = r.Take(4);
        if (peer.inWorld && r.ok())
            Write(socket, TestServer::Frame(FieldWriter().U8(0x46).U32(id).bytes));
        break;
    }
    case 0x6b:    // look at a map thing: its place, then its type
    case 0x7d: {  // look at a container item: its type first
        FieldReader r(frame);
        // The place has to be read past, or the type below would be taken from the position's
        // bytes.
        if (opcode == 0x6b)
            r.Pos();
        const QString name = SampleData::ItemName(r.Take(4));
        if (peer.inWorld && r.ok() && !name.isEmpty())
            Write(socket, TestServer::Frame(WorldScene::ScreenLine("You see " + name.toUtf8() + ".")));
        break;
    }
    case 0x91: {
        // A cast spell's cooldown starts: the server tells how long it lasts.
        // One still cooling down is not cast.
        FieldReader r(frame);
        const std::uint32_t spell = r.Take(4);
        const std::uint8_t level = std::uint8_t(r.Take(1));
        const int cooldown = SampleData::SpellCooldownMs(spell, level);
        const auto cooling = peer.spellReady.constFind(spell);
        // Leaves before the insert below, so casting again too early does not prolong the
        // cooldown. With 2000 ms, a cast at 0 is answered, one at 1500 is ignored and one at 2500
        // is answered and starts a new cooldown.
        if (cooling != peer.spellReady.cend() && !cooling->hasExpired())
            break;
        // A spell or level without a cooldown is neither stored nor answered.
        if (peer.inWorld && r.ok() && cooldown > 0) {
            peer.spellReady.insert(spell, QDeadlineTimer(cooldown));
            Write(socket, TestServer::Frame(FieldWriter().U8(0xa3).U32(spell).U32(std::uint32_t(cooldown)).bytes));
        }
        break;
    }
    case 0xd2: {
        // The server takes the mode, keeps it for the character and tells it back.
        FieldReader r(frame);
        const std::uint8_t mode = std::uint8_t(r.Take(1));
        if (!r.ok())
            break;
        // The name is empty until a known character has been chosen in HandleEnterGame; before
        // that the mode is told back but not kept. The map belongs to the worker, so SendScene
        // finds the mode again on a later connection.
        if (!peer.player.name.isEmpty())
            m_pvpModes.insert(peer.player.name, mode);
        Write(socket, TestServer::Frame(HotkeyScene::PvpMode(mode)));
        break;
    }
    // Sends the scripted result and nothing more: the connection stays open and the Peer stays as
    // it is.
    case 0x07: {
        QByteArray c;
        TestServer::PutU8(c, 0x09);
        TestServer::PutU8(c, s.logoutResult);
        Write(socket, TestServer::Frame(c));
        break;
    }
    default:
        // From here the order decides. Smith, houses, character, market and npc are asked in turn,
        // and the first to take the request ends the search. The scenes after them do not exclude
        // each other: bestiary, trade, items, quest, chat and social may all see the same frame.
        if (peer.smith && peer.smith->Takes(opcode, frame)) {
            AnswerSmith(socket, peer.smith, opcode, frame);
            break;
        }
        if (peer.houses) {
            bool handled = false;
            const QList<QByteArray> answers = peer.houses->Answer(opcode, frame, handled);
            if (handled) {
                WriteEach(socket, answers);
                break;
            }
        }
        if (peer.inWorld && s.characterScene.look != 0 && CharacterScene::Takes(opcode, s.characterScene)) {
            // The level-up spends the purse's skill points; the sheet tells a balance.
            if (!peer.purse)
                peer.purse = std::make_shared<Purse>();
            // A purse made just above serves the character requests alone, as SendScene had
            // already passed the other scenes an empty pointer; the next entry sets the purse
            // afresh.
            if (opcode == 0xd3) {
                WriteEach(socket, CharacterScene::LevelUp(frame, peer.player.level, *peer.purse));
            } else {
                WriteEach(socket, CharacterScene::Answer(opcode, frame, s.characterScene, *peer.purse));
            }
            break;
        }
        if (peer.market && peer.inWorld) {
            // The market is not asked beforehand whether it knows the opcode. An empty answer
            // means no, and the search goes on.
            const QList<QByteArray> answer = peer.market->Answer(opcode, frame);
            if (!answer.isEmpty()) {
                WriteEach(socket, answer);
                break;
            }
        }
        if (peer.npc && NpcScene::Takes(opcode)) {
            // Set again at each request, so a change in the script works on an npc already placed.
            peer.npc->SetMalformedOffers(s.npcScene.malformedOffers);
            WriteEach(socket, peer.npc->Answer(opcode, frame));
            // This request can change the character's vocations; TellVocations compares them and
            // stays silent if they are the same.
            if (opcode == 0xe8)
                TellVocations(socket, peer, s);
            break;
        }
        if (peer.bestiary && peer.inWorld && BestiaryScene::Takes(opcode))
            WriteEach(socket, peer.bestiary->Answer(opcode, frame));
        // The items scene answers its requests, the chat and social scenes
        // their own; keep-alives, pongs and the rest are only recorded.
        if (peer.trade && peer.inWorld)
            WriteMessages(socket, s, peer.trade->Answer(frame, peer.at));
        if (peer.items && peer.inWorld)
            WriteMessages(socket, s, peer.items->Handle(frame, peer.at, s.playerId));
        if (peer.quest && peer.inWorld)
            WriteEach(socket, peer.quest->Answer(frame, std::uint64_t(QDateTime::currentMSecsSinceEpoch())));
        if (peer.inWorld) {
            // Adds to the chat's own answer and does not replace it; the chat scene gets the same
            // frame right after.
            if (opcode == 0x51)
                AnswerWords(socket, frame, s);
            m_chat->Answer(socket, ChatPlayer(peer), opcode, frame);
            m_social->Answer(socket, opcode, frame);
        }
        break;
    }
}

// Sends a scene's messages in one frame if the script allows several per frame, which the session
// start has told the client, and otherwise through WriteEach. An empty list returns early, as the
// joined form would send a frame without an opcode.
void TestServerWorker::WriteMessages(QTcpSocket *socket, const TestServer::Script &s,
                                     const QVector<QByteArray> &messages)
{
    if (messages.isEmpty())
        return;
    if (!s.multiMessage) {
        WriteEach(socket, messages);
        return;
    }
    QByteArray all;
    for (const QByteArray &m : messages)
        all += m;
    Write(socket, TestServer::Frame(all));
}

// Checks in a fixed order: unknown device, scripted refusal, then account and password. So an
// unknown device is asked for a code even when the password is wrong. A negative deviceCheck turns
// the device question off.
void TestServerWorker::HandleLogin(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s)
{
    FieldReader r(frame);
    r.Take(4);
    const QByteArray account = r.String();
    const QByteArray password = r.String();
    const QByteArray device = r.String();
    bool known = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Remembered for HandleDeviceCode, because the request with the code does not name the
        // device again.
        lastDeviceId = device;
        known = knownDevices.contains(device);
    }
    if (s.deviceCheck >= 0 && !known) {
        // Always result 1: only it ends the client's login wait; the other
        // results answer a code the client sent.
        QByteArray c;
        TestServer::PutU8(c, 0x6d);
        TestServer::PutU8(c, 1);
        Write(socket, TestServer::Frame(c));
        return;
    }
    if (s.loginRefusal) {
        Write(socket, ErrorCode(s.loginRefusal));
        return;
    }
    if (!r.ok() || account != s.account || password != s.password) {
        Write(socket, ErrorCode(20));
        return;
    }
    // A new world list lets the next valid sealed login through once more if the script spares it;
    // see HandleSealedReply.
    m_listLoginSpared = false;
    Write(socket, WorldList(s));
}

// Judges the mailed code. The answer's result is 3 when accepted, 0 when refused with deviceCheck
// at 0, and otherwise 2 with a text id. Accepting sends no world list: the client has to log in
// again, and its device is then known.
void TestServerWorker::HandleDeviceCode(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s)
{
    FieldReader r(frame);
    const QByteArray account = r.String();
    const QByteArray password = r.String();
    const QByteArray code = r.String();
    const bool accepted = r.ok() && account == s.account && password == s.password && code == s.deviceCode;
    if (s.printRequests) {
        std::printf("login request 0x6d device code: %s\n", accepted ? "accepted" : "refused");
        std::fflush(stdout);
    }
    // A scripted refusal wins even over a right code, and the device then stays unknown.
    if (s.deviceCodeRefusal) {
        Write(socket, ErrorCode(s.deviceCodeRefusal));
        return;
    }
    QByteArray c;
    TestServer::PutU8(c, 0x6d);
    if (accepted) {
        std::lock_guard<std::mutex> lock(mutex);
        knownDevices.insert(lastDeviceId);
        TestServer::PutU8(c, 3);
    } else if (s.deviceCheck == 0) {
        TestServer::PutU8(c, 0);  // a new code is on its way by mail
    } else {
        TestServer::PutU8(c, 2);
        TestServer::PutU32(c, s.wrongCodeTextId);
    }
    Write(socket, TestServer::Frame(c));
}

// Copies the worlds, ports and character count under one lock and builds the answer without it.
// The number of worlds goes out as one byte, so the list must not exceed 255.
QByteArray TestServerWorker::WorldList(const TestServer::Script &s) const
{
    QByteArray c;
    TestServer::PutU8(c, 0x01);
    TestServer::PutU32(c, s.worldListValue);
    TestServer::PutU32(c, s.privilegeValue);
    QVector<TestServer::World> list;
    QVector<std::uint16_t> ports;
    int characterCount = 0;
    {
        std::lock_guard<std::mutex> lock(mutex);
        list = worlds;
        ports = worldPorts;
        characterCount = characters.size();
    }
    TestServer::PutU8(c, std::uint8_t(list.size()));
    for (int i = 0; i < list.size(); ++i) {
        const TestServer::World &w = list[i];
        TestServer::PutU32(c, w.id);
        TestServer::PutString(c, w.name.toUtf8());
        TestServer::PutU8(c, w.valueA);
        TestServer::PutString(c, "127.0.0.1");
        TestServer::PutU32(c, ports[i]);
        // A negative count stands for the real number of characters: with three created, -1 is
        // sent as 3, while a scripted 0 stays 0.
        TestServer::PutU8(c, std::uint8_t(w.characters >= 0 ? w.characters : characterCount));
        TestServer::PutString(c, w.thirdText.toUtf8());
        TestServer::PutU8(c, w.valueC);
    }
    return TestServer::Frame(c);
}

QByteArray TestServerWorker::CharacterList(const TestServer::Script &s) const
{
    QByteArray c;
    TestServer::PutU8(c, 0x02);
    TestServer::PutU32(c, s.accountValue);
    // Held until the frame is built, so the count byte and the entries after it come from the same
    // state of the list.
    std::lock_guard<std::mutex> lock(mutex);
    TestServer::PutU8(c, std::uint8_t(characters.size()));
    for (const TestServer::Character &ch : characters) {
        TestServer::PutU32(c, ch.id);
        TestServer::PutString(c, ch.name.toUtf8());
        TestServer::PutU16(c, ch.level);
        TestServer::PutU8(c, ch.vocation);
        TestServer::PutU32(c, ch.outfitType);
        for (std::uint8_t colour : ch.colours)
            TestServer::PutU8(c, colour);
    }
    return TestServer::Frame(c);
}

// Starts the handshake: stores the client's version and nonce, adds 32 fresh random bytes and
// sends those back. Together they form the block OpenSealedReply needs. A hello that is too short
// gets no answer and leaves helloSeen unchanged.
void TestServerWorker::HandleHello(QTcpSocket *socket, Peer &peer, const QByteArray &frame)
{
    FieldReader r(frame);
    peer.block.version = r.Take(4);
    const QByteArray nonce = r.Bytes(32);
    if (!r.ok())
        return;
    std::memcpy(peer.block.clientNonce.data(), nonce.constData(), 32);
    // Eight words of four bytes make the 32 bytes copied below.
    std::array<quint32, 8> words{};
    QRandomGenerator::global()->fillRange(words.data(), int(words.size()));
    std::memcpy(peer.block.serverBytes.data(), words.data(), 32);
    peer.helloSeen = true;
    // A new hello takes back an earlier login on the same connection.
    peer.authenticated = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // A copy kept outside the Peer, under the lock, so that it can be read without touching
        // the connection's state.
        lastServerBytes = QByteArray(reinterpret_cast<const char *>(peer.block.serverBytes.data()), 32);
    }
    QByteArray c;
    TestServer::PutU8(c, 0x07);
    c += QByteArray(reinterpret_cast<const char *>(peer.block.serverBytes.data()), 32);
    Write(socket, TestServer::Frame(c));
}

// Opens the reply with the block from HandleHello, compares the credentials and answers with a
// result, where 0 means refused. The check is stored in sealCheck even when the script refuses a
// valid reply, so the two can be told apart.
void TestServerWorker::HandleSealedReply(QTcpSocket *socket, Peer &peer, const QByteArray &frame,
                                         const TestServer::Script &s)
{
    // Stays in force if no hello came before, as there is then no block to check the reply
    // against.
    TestServer::SealCheck check = TestServer::SealCheck::BadEcho;
    if (peer.helloSeen) {
        const Handshake::OpenedReply opened = Handshake::OpenSealedReply(frame, peer.block);
        check = FromVerdict(opened.verdict);
        if (check == TestServer::SealCheck::Ok && (opened.account != s.account || opened.password != s.password))
            check = TestServer::SealCheck::BadCredentials;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        sealCheck = check;
    }
    // One hello serves one reply: a second sealed reply without a new hello ends as BadEcho.
    peer.helloSeen = false;
    std::uint8_t result = s.worldLoginResult;
    // With worldLoginResult 0 and refusalSparesList set, the first valid reply after a world list
    // gets 1 and the next gets 0. Replies that fail the check do not use up the spared one.
    if (result == 0 && s.refusalSparesList && check == TestServer::SealCheck::Ok && !m_listLoginSpared) {
        m_listLoginSpared = true;
        result = 1;
    }
    peer.authenticated = check == TestServer::SealCheck::Ok && result != 0;
    QByteArray c;
    TestServer::PutU8(c, 0x08);
    TestServer::PutU8(c, check == TestServer::SealCheck::Ok ? result : 0);
    Write(socket, TestServer::Frame(c));
}

// Creates a character from the request, which brings its own account and password. Every field is
// read before ok() is asked, and a scripted refusal replaces the default code 20.
void TestServerWorker::HandleCreate(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s)
{
    FieldReader r(frame);
    const QByteArray account = r.String();
    const QByteArray password = r.String();
    TestServer::Character ch;
    ch.outfitType = s.createdOutfit;
    ch.name = QString::fromUtf8(r.String());
    ch.vocation = std::uint8_t(r.Take(1));
    ch.sex = std::uint8_t(r.Take(1));
    for (std::uint8_t &colour : ch.colours)
        colour = std::uint8_t(r.Take(1));
    if (s.createRefusal || !r.ok() || account != s.account || password != s.password) {
        Write(socket, ErrorCode(s.createRefusal ? s.createRefusal : 20));
        return;
    }
    bool taken = false;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Ids start at 1000 and go one above the highest in use: an empty list gives 1000, and ids
        // 3 and 1005 give 1006. Finding the name, choosing the id and adding the character share
        // one lock, so no other change can slip in between.
        std::uint32_t id = 1000;
        for (const TestServer::Character &other : characters) {
            taken = taken || other.name.compare(ch.name, Qt::CaseInsensitive) == 0;
            id = std::max(id, other.id + 1);
        }
        ch.id = id;
        if (!taken)
            characters.push_back(ch);
    }
    if (taken) {
        Write(socket, ErrorCode(kNameTaken));
        return;
    }
    QByteArray c;
    TestServer::PutU8(c, 0x03);
    TestServer::PutU32(c, ch.outfitType);
    TestServer::PutU32(c, ch.id);
    Write(socket, TestServer::Frame(c));
}

// Removes the first character whose name matches exactly; unlike in HandleCreate, upper and lower
// case count here. A name not found still gets the success answer.
void TestServerWorker::HandleDelete(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s)
{
    FieldReader r(frame);
    const QByteArray account = r.String();
    const QByteArray password = r.String();
    const QString name = QString::fromUtf8(r.String());
    if (s.deleteRefusal || !r.ok() || account != s.account || password != s.password) {
        Write(socket, ErrorCode(s.deleteRefusal ? s.deleteRefusal : 20));
        return;
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (int i = 0; i < characters.size(); ++i) {
            if (characters[i].name == name) {
                characters.remove(i);
                break;
            }
        }
    }
    // The answer has two parts, 0xf0 to accept and 0x04 to finish; the script can leave out the
    // first.
    if (!s.deleteSkipsAccept)
        Write(socket, Opcode(0xf0));
    Write(socket, Opcode(0x04));
}

// Picks the character, then either queues the connection or sends the session start, the scene and
// the account scene. An unknown id does not stop the entry; it goes on with a default player.
void TestServerWorker::HandleEnterGame(QTcpSocket *socket, Peer &peer, const QByteArray &frame,
                                       const TestServer::Script &s)
{
    // The character by its id: one, version, language, device, account value, id.
    FieldReader r(frame);
    r.Take(1);
    r.Take(4);
    r.Take(1);
    r.String();
    r.Take(4);
    const std::uint32_t characterId = r.Take(4);
    // Reset first, so that a second entry on the same connection does not keep the previous
    // character's data.
    peer.player = WorldScene::Player();
    peer.characterId = characterId;
    {
        std::lock_guard<std::mutex> lock(mutex);
        for (const TestServer::Character &c : characters)
            if (r.ok() && c.id == characterId)
                peer.player = WorldScene::Player{c.name.toUtf8(), c.level, c.vocation, c.colours, c.subVocation, c.sex};
    }
    if (!peer.authenticated) {
        Write(socket, ErrorCode(1));
        return;
    }
    // The remove both asks for and uses up a pass given by ReleaseQueue. A character's first
    // request is queued, the one after the release goes through, and a later one queues again.
    if (s.queuePosition && !m_queuePassed.remove(characterId)) {
        m_queued.insert(characterId);
        peer.inQueue = true;
        QByteArray c;
        TestServer::PutU8(c, 0x12);
        TestServer::PutU16(c, s.queuePosition);
        Write(socket, TestServer::Frame(c));
        return;
    }
    // The session start has to lead, since it tells the client whether later frames may hold
    // several messages.
    SendSessionStart(socket, peer, s);
    SendScene(socket, peer, s);
    SendAccountScene(socket, s);
}

void TestServerWorker::SendAccountScene(QTcpSocket *socket, const TestServer::Script &s)
{
    for (const QByteArray &message : AccountScene::Opening(s.accountScene))
        Write(socket, TestServer::Frame(message));
    const QByteArray later = AccountScene::FollowUp(s.accountScene);
    if (later.isEmpty())
        return;
    // The timer hangs on the worker and not on the socket, so the socket may be gone when it
    // fires; the QPointer is then null and Write does nothing.
    const QPointer<QTcpSocket> target(socket);
    QTimer::singleShot(int(s.accountFollowUpMs), this, [target, later] {
        Write(target.data(), TestServer::Frame(later));
    });
}

// Lets all waiting connections in at once, each with 0x13 and a session start. The scene is not
// sent here: it follows when the character's next enter request uses the pass.
void TestServerWorker::ReleaseQueue()
{
    TestServer::Script s;
    {
        std::lock_guard<std::mutex> lock(mutex);
        s = script;
    }
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
        if (!it->inQueue)
            continue;
        it->inQueue = false;
        Write(it.key(), Opcode(0x13));
        SendSessionStart(it.key(), *it, s);
    }
    // Covers the queued characters whose connection has closed since, so they get through on a new
    // one.
    m_queuePassed += m_queued;
    m_queued.clear();
}

// Sends the start of a session and sets up the regular pings. With several messages per frame the
// start, the entry and a first ping travel together; otherwise there is no ping until the timer
// fires.
void TestServerWorker::SendSessionStart(QTcpSocket *socket, Peer &peer, const TestServer::Script &s)
{
    QByteArray start;
    TestServer::PutU8(start, 0x20);
    TestServer::PutU32(start, s.playerId);
    TestServer::PutU32(start, s.privilegeValue);
    TestServer::PutU32(start, s.premiumSeconds);
    TestServer::PutU32(start, s.saveSeconds);
    TestServer::PutU8(start, s.multiMessage ? 1 : 0);
    TestServer::PutU8(start, 0);
    QByteArray entered;
    TestServer::PutU8(entered, 0x14);
    QByteArray ping;
    TestServer::PutU8(ping, 0x21);
    TestServer::PutU32(ping, s.pingMs);
    if (s.multiMessage) {
        // From the session start on, one frame holds several messages.
        Write(socket, TestServer::Frame(start + entered + ping));
        // The first ping carried the scripted pingMs, as nothing was measured yet; the pong to it
        // gives the first real round trip.
        peer.pingSent.start();
    } else {
        Write(socket, TestServer::Frame(start));
        Write(socket, TestServer::Frame(entered));
    }
    if (s.pingEveryMs <= 0)
        return;
    // The timer goes with the connection.
    auto *pings = new QTimer(socket);
    connect(pings, &QTimer::timeout, this, [this, socket] { SendPing(socket); });
    pings->start(s.pingEveryMs);
}

// Reports the last round trip measured and restarts the clock, so a pong is timed from the latest
// ping.
void TestServerWorker::SendPing(QTcpSocket *socket)
{
    const auto it = m_peers.find(socket);
    if (it == m_peers.end())
        return;
    QByteArray ping;
    TestServer::PutU8(ping, 0x21);
    TestServer::PutU32(ping, it->roundTripMs);
    Write(socket, TestServer::Frame(ping));
    it->pingSent.start();
}

// Builds the world around the entering player and sends each part. The order matters: the map
// comes first, then the items scene, then those that lean on it, such as trade, quest and npc. A
// type or look of 0 in the script leaves that part out.
void TestServerWorker::SendScene(QTcpSocket *socket, Peer &peer, const TestServer::Script &s)
{
    if (s.sceneTypes.ground == 0)
        return;
    peer.inWorld = true;
    peer.at = s.sceneCentre;
    peer.area = kSceneArea;
    // A copy, so spending on this connection leaves the script untouched. The scenes below receive
    // the same shared pointer, which lets them work on one balance.
    peer.purse = s.purse ? std::make_shared<Purse>(*s.purse) : nullptr;
    const QByteArray &name = peer.player.name;
    const QByteArray stats = WorldScene::PlayerStats(peer.player.level, peer.purse ? *peer.purse : Purse{});
    const QByteArray messages[] = {
        WorldScene::MapDescription(kSceneArea, peer.at, s.sceneTypes, s.playerId, kSceneMonster, true, peer.player),
        stats,
        WorldScene::WorldLight(200, 0xffffff),
    };
    if (s.multiMessage)
        Write(socket, TestServer::Frame(messages[0] + messages[1] + messages[2]));
    else
        for (const QByteArray &m : messages)
            Write(socket, TestServer::Frame(m));
    // Trade and quest depend on the items scene, so without a bag type none of the three exists.
    if (s.itemTypes.bag) {
        peer.items = std::make_shared<ItemsScene>(s.itemTypes, peer.at, peer.purse, peer.player.level);
        WriteMessages(socket, s, peer.items->Enter());
        StartTradeScene(socket, peer, s);
        if (s.questScene.board)
            peer.quest = std::make_shared<QuestScene>(s.questScene, *peer.items, name);
    }
    WriteEach(socket, MouseScene::Enter(s.mouseScene, peer.items.get(), peer.at));
    if (!s.learnedSpells.isEmpty())
        Write(socket, TestServer::Frame(HotkeyScene::SpellList(s.learnedSpells, WorldScene::kSkillPoints)));
    if (s.ownedItem != 0)
        Write(socket, TestServer::Frame(HotkeyScene::OwnedCount(s.ownedItem, s.ownedCount)));
    // The mode the character last chose, white for one that never chose.
    Write(socket, TestServer::Frame(HotkeyScene::PvpMode(m_pvpModes.value(name, 0))));
    m_chat->Enter(socket, ChatPlayer(peer), s.chatScene);
    m_social->Enter(socket, name, peer.player.level, s.socialScene);
    if (s.minimapScene.grounds[0] != 0)
        StartMinimapScene(socket, peer, s);
    if (s.marketScene.board != 0) {
        peer.market =
            std::make_shared<MarketScene>(s.marketScene, peer.at, peer.purse, peer.player.level, s.privilegeValue);
        // The market gets a plain pointer, null without a trade scene. As with the npc's storage
        // below, the trade scene has to live as long as its user; the Peer holds them both.
        peer.market->UseDepot(peer.trade.get());
        WriteEach(socket, peer.market->Enter());
    }
    if (s.npcScene.look != 0) {
        peer.npc = std::make_shared<NpcScene>(s.npcScene, peer.at, peer.purse, peer.player.level);
        peer.npc->SetVocations(peer.player.vocation, peer.player.subVocation);
        peer.npc->UseStorage(peer.items.get(), peer.trade.get());
        WriteEach(socket, peer.npc->Enter());
    }
    if (s.smithScene.look != 0) {
        peer.smith = std::make_shared<SmithScene>(s.smithScene, peer.at, peer.purse, peer.player.level);
        WriteEach(socket, peer.smith->Enter());
    }
    if (s.houseScene.look != 0) {
        peer.houses = std::make_shared<HouseScene>(s.houseScene, peer.at, name, peer.purse, peer.player.level);
        WriteEach(socket, peer.houses->Enter());
    }
    if (s.bestiaryScene.rat != 0) {
        peer.bestiary = std::make_shared<BestiaryScene>(s.bestiaryScene, kSceneMonster, peer.loot);
        WriteEach(socket, peer.bestiary->Enter());
    }
    WriteEach(socket, CharacterScene::Enter(s.characterScene));
    if (s.hudScene)
        SendHudScene(socket, peer, s);
    if (s.tooltipScene.sword != 0) {
        // Kept by the items scene, where there is one, so that they move.
        if (peer.items) {
            // Lay hands each item to the items scene and returns the message that shows it, so
            // SendPlacements later gets them from there.
            for (const TooltipScene::Item &item : TooltipScene::Items(peer.at, s.tooltipScene))
                Write(socket, TestServer::Frame(peer.items->Lay(item.at, item.type, 1, item.attributes)));
        } else {
            WriteEach(socket, TooltipScene::Opening(peer.at, s.tooltipScene));
        }
    }
    if (s.battleScene)
        StartBattleScene(socket, peer, s);
}

// Puts the scenes' things back after WalkStep has sent the home map again. It shows the current
// state of the existing scenes and creates none, so what the player changed meanwhile is kept.
void TestServerWorker::SendPlacements(QTcpSocket *socket, const Peer &peer, const TestServer::Script &s)
{
    // In the order SendScene sends them, so each tile stacks as it did.
    if (peer.items)
        WriteMessages(socket, s, peer.items->Placements());
    if (peer.trade)
        WriteMessages(socket, s, peer.trade->Enter());
    const QByteArray mira = m_chat->Placements(socket);
    if (!mira.isEmpty())
        Write(socket, TestServer::Frame(mira));
    if (peer.market)
        WriteEach(socket, peer.market->Placements());
    if (peer.npc)
        WriteEach(socket, peer.npc->Placements());
    if (peer.smith)
        WriteEach(socket, peer.smith->Enter());
    if (peer.houses)
        WriteEach(socket, peer.houses->Enter());
    // Uses the scene's centre and not the player's place: the player stands on the door now, while
    // these things were laid around the point of entry.
    if (s.hudScene)
        WriteEach(socket, HudScene::Placements(s.sceneCentre, s.hudTypes));
    if (s.tooltipScene.sword != 0 && !peer.items)
        WriteEach(socket, TooltipScene::Opening(s.sceneCentre, s.tooltipScene));
    if (peer.battle)
        WriteEach(socket, peer.battle->Placements(peer.at));
}

// Compares the spoken text trimmed and in lower case, so " Help " works like "help". The position
// comes from the Peer found by socket; a frame that is too short or a message of type 8 is passed
// over.
void TestServerWorker::AnswerWords(QTcpSocket *socket, const QByteArray &frame, const TestServer::Script &s)
{
    FieldReader r(frame);
    const std::uint8_t type = std::uint8_t(r.Take(1));
    const QByteArray word = r.String().trimmed().toLower();
    const auto it = m_peers.find(socket);
    if (!r.ok() || type == 8 || it == m_peers.end())
        return;
    // "help" points at the first tutorial, "map" shows a map piece around
    // the player with a flag.
    if (word == "help" && s.characterScene.look != 0)
        Write(socket, TestServer::Frame(CharacterScene::Tutorial(CharacterScene::kFirstTutorial)));
    else if (word == "map" && s.mapPiece && s.minimapScene.grounds[0] != 0)
        Write(socket, TestServer::Frame(MinimapScene::MapPiece(it->at, 1, s.minimapScene)));
}

// Lets the smith answer at the current time, then sets timers for the moments at which it wants to
// be woken.
void TestServerWorker::AnswerSmith(QTcpSocket *socket, const std::shared_ptr<SmithScene> &smith, std::uint8_t opcode,
                                   const QByteArray &frame)
{
    const auto now = [] { return std::uint64_t(QDateTime::currentMSecsSinceEpoch()); };
    const SmithScene::Reply reply = smith->Answer(opcode, frame, now());
    WriteEach(socket, reply.messages);
    WakeSmith(socket, smith, reply.wakeAfterMs);
}

void TestServerWorker::WakeSmith(QTcpSocket *socket, const std::shared_ptr<SmithScene> &smith, const QList<int> &delays)
{
    // The timers go with the connection; a coarse one may fire early, before
    // what it wakes for is due, and nothing would wake for it again.
    for (int delay : delays)
        QTimer::singleShot(delay, Qt::PreciseTimer, socket, [socket, smith] {
            const SmithScene::Reply reply = smith->Wake(std::uint64_t(QDateTime::currentMSecsSinceEpoch()));
            WriteEach(socket, reply.messages);
            WakeSmith(socket, smith, reply.wakeAfterMs);
        });
}

void TestServerWorker::StartTradeScene(QTcpSocket *socket, Peer &peer, const TestServer::Script &s)
{
    if (s.tradeScene.chest == 0)
        return;
    // Dereferences peer.items, so this may be called only after SendScene has created the items
    // scene.
    peer.trade = std::make_shared<TradeScene>(s.tradeScene, peer.at, *peer.items);
    WriteMessages(socket, s, peer.trade->Enter());
}

// Sends the opening, the texts and loot notice 0 together, then each ending once at its own time,
// and further loot notices at a steady pace for as long as the connection lasts.
void TestServerWorker::SendHudScene(QTcpSocket *socket, const Peer &peer, const TestServer::Script &s)
{
    HudScene::Types types = s.hudTypes;
    types.area = kSceneArea;
    QList<QByteArray> messages = HudScene::Opening(peer.at, types) + HudScene::Texts(types);
    messages.push_back(HudScene::LootNotice(0, types));
    if (s.multiMessage) {
        QByteArray all;
        for (const QByteArray &m : messages)
            all += m;
        Write(socket, TestServer::Frame(all));
    } else {
        for (const QByteArray &m : messages)
            Write(socket, TestServer::Frame(m));
    }
    // The timers go with the connection.
    for (const HudScene::Ending &ending : HudScene::Endings(types))
        QTimer::singleShot(int(ending.afterMs), Qt::PreciseTimer, socket,
                           [socket, m = ending.message] { Write(socket, TestServer::Frame(m)); });
    auto *loot = new QTimer(socket);
    // The counter lives in the lambda and starts at 1, since notice 0 has gone out above; the
    // following ones carry 1, 2, 3 and so on. The types are captured by value because the timer
    // outlives this call.
    QObject::connect(loot, &QTimer::timeout, socket, [socket, types, n = 1]() mutable {
        Write(socket, TestServer::Frame(HudScene::LootNotice(n++, types)));
    });
    loot->start(HudScene::kLootEveryMs);
}

// Brings the npc's vocations into the Peer, the stored character and the battle scene, then
// describes the player anew. Without a change nothing is sent.
void TestServerWorker::TellVocations(QTcpSocket *socket, Peer &peer, const TestServer::Script &s)
{
    const std::uint8_t main = peer.npc->MainVocation(), sub = peer.npc->SubVocation();
    if (main == peer.player.vocation && sub == peer.player.subVocation)
        return;
    peer.player.vocation = main;
    peer.player.subVocation = sub;
    {
        // The character keeps them for its next entry.
        std::lock_guard<std::mutex> lock(mutex);
        for (TestServer::Character &c : characters)
            if (c.id == peer.characterId) {
                c.vocation = main;
                c.subVocation = sub;
            }
    }
    // The player's description tells the client its new vocations.
    if (peer.battle) {
        // The battle scene keeps its own player, so it has to be updated before the placement is
        // drawn from it.
        peer.battle->SetPlayer(peer.player);
        Write(socket, TestServer::Frame(peer.battle->PlayerPlacement(peer.at)));
    } else {
        Write(socket, TestServer::Frame(WorldScene::PlayerDescription(peer.at, s.sceneTypes, s.playerId, peer.player)));
    }
}

// Made anew for each use, because the position changes with every step and the chat needs the
// present one.
ChatScene::Player TestServerWorker::ChatPlayer(const Peer &peer)
{
    ChatScene::Player player;
    player.name = peer.player.name;
    player.level = peer.player.level;
    player.at = peer.at;
    player.loot = peer.loot;
    return player;
}

void TestServerWorker::StartBattleScene(QTcpSocket *socket, Peer &peer, const TestServer::Script &s)
{
    peer.battle = std::make_shared<BattleScene>(peer.at, s.playerId, peer.player, s.sceneTypes);
    // Kael, the trade scene's partner north-west of the player.
    peer.battle->AddPlayerFromElsewhere(TradeScene::kPartnerId, "Kael", -1, -1);
    WriteEach(socket, peer.battle->Start());
    // One timer, made by the first battle scene, serves all connections. Its pace is the script's
    // at that moment; a later battleTickMs does not change it.
    if (s.battleTickMs > 0 && !m_battleTimer) {
        m_battleTimer = new QTimer(this);
        connect(m_battleTimer, &QTimer::timeout, this, &TestServerWorker::TickBattleScene);
        m_battleTimer->start(s.battleTickMs);
    }
}

// Sends the minimap's opening and, if the script asks for it, a walker that moves by timer. The
// timer is shared by all connections and keeps the pace set when it was made.
void TestServerWorker::StartMinimapScene(QTcpSocket *socket, Peer &peer, const TestServer::Script &s)
{
    WriteEach(socket, MinimapScene::Opening(peer.at, s.minimapScene));
    if (s.walkerTickMs <= 0)
        return;
    // The walker's path is reckoned from the point of entry, so the player's own steps do not
    // shift it. A non-zero x also marks the Peer as having a walker, which the timer below tests
    // for.
    peer.walkerHome = peer.at;
    peer.walkerStep = 0;
    Write(socket, TestServer::Frame(MinimapScene::WalkerJoins(peer.at, s.minimapScene)));
    if (!m_walkerTimer) {
        m_walkerTimer = new QTimer(this);
        connect(m_walkerTimer, &QTimer::timeout, this, [this] {
            for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
                // The step is counted up before use, so the first one sent after joining is 1.
                if (it->walkerHome.x != 0)
                    Write(it.key(), TestServer::Frame(MinimapScene::WalkerStep(it->walkerHome, ++it->walkerStep)));
            }
        });
        m_walkerTimer->start(s.walkerTickMs);
    }
}

// Advances each connection's battle by one tick. Peers leave the map only through the queued
// handler in Accept or through Close, so a failing write cannot upset this walk.
void TestServerWorker::TickBattleScene()
{
    for (auto it = m_peers.begin(); it != m_peers.end(); ++it) {
        if (it->battle)
            WriteEach(it.key(), it->battle->Tick());
    }
}

void TestServerWorker::HandlePartyAction(QTcpSocket *socket, Peer &peer, const QByteArray &frame)
{
    FieldReader r(frame);
    const std::uint32_t id = r.Take(4);
    const std::uint8_t action = std::uint8_t(r.Take(1));
    // Without a battle scene there is no party to act on, and the request goes unanswered.
    if (r.ok() && peer.battle)
        WriteEach(socket, peer.battle->Answer(id, action));
}

// Takes the first step at once and leaves the rest to WalkOn. A request holding 2, 2, 5 becomes 5,
// 2, 2: the player steps 5 now, the route keeps 2, 2, and the timer waits 1400 ms because 5 is a
// diagonal.
void TestServerWorker::HandleWalk(QTcpSocket *socket, Peer &peer, const QByteArray &frame,
                                  const TestServer::Script &s)
{
    if (!peer.inWorld || s.sceneTypes.ground == 0)
        return;
    FieldReader r(frame);
    const std::uint32_t count = r.Take(1);
    QVector<std::uint8_t> route;
    for (std::uint32_t i = 0; i < count; ++i)
        route.push_back(std::uint8_t(r.Take(1)));
    if (!r.ok() || route.isEmpty())
        return;
    // The steps come last first: the one into the destination leads.
    std::reverse(route.begin(), route.end());
    // A new request replaces the rest of a route still walked.
    if (peer.routeTimer)
        peer.routeTimer->stop();
    peer.route = route.mid(1);
    // If the first step is refused or was the whole route, nothing may remain for WalkOn, and the
    // timer is not started.
    if (!WalkStep(socket, peer, route.front(), s) || peer.route.isEmpty()) {
        peer.route.clear();
        return;
    }
    if (!peer.routeTimer) {
        // Made once per connection and reused. It fires once per start, as the wait depends on the
        // step just taken, and it is deleted with the socket.
        peer.routeTimer = new QTimer(socket);
        peer.routeTimer->setSingleShot(true);
        connect(peer.routeTimer, &QTimer::timeout, this, [this, socket] { WalkOn(socket); });
    }
    peer.routeTimer->start(StepMs(route.front()));
}

// Takes the next step of the route and restarts the timer with that step's duration while steps
// remain. A refused step drops the rest.
void TestServerWorker::WalkOn(QTcpSocket *socket)
{
    const auto it = m_peers.find(socket);
    if (it == m_peers.end() || it->route.isEmpty())
        return;
    TestServer::Script s;
    {
        std::lock_guard<std::mutex> lock(mutex);
        // Read anew for each step, so a change in the script works on a route already under way.
        // WalkStep runs after the lock has been released.
        s = script;
    }
    const std::uint8_t direction = it->route.takeFirst();
    if (!WalkStep(socket, *it, direction, s))
        it->route.clear();
    if (!it->route.isEmpty())
        it->routeTimer->start(StepMs(direction));
}

// Moves the player by one cell if possible, tells the client either way and returns whether the
// player moved. The callers use the result to end a route.
bool TestServerWorker::WalkStep(QTcpSocket *socket, Peer &peer, std::uint8_t direction, const TestServer::Script &s)
{
    // The monster stands two cells north of where the player came in.
    const Position monster(s.sceneCentre.x, std::uint16_t(s.sceneCentre.y - 2), s.sceneCentre.z);
    const Position to = WorldScene::StepTarget(peer.at, direction);
    // Worked out from the old position, so peer.at must not change before this. An empty message
    // stands for a refused step, and the monster's cell is refused in the same way.
    QByteArray step = to == monster ? QByteArray() : WorldScene::Step(peer.at, direction, s.sceneTypes);
    const bool walked = !step.isEmpty();
    bool back = false;
    if (!walked) {
        // Refused: the client stops walking and stays where it is.
        QByteArray c;
        TestServer::PutU8(c, 0x41);
        TestServer::PutU16(c, peer.at.x);
        TestServer::PutU16(c, peer.at.y);
        TestServer::PutU8(c, peer.at.z);
        TestServer::PutU8(c, 0);
        step = c;
    } else {
        peer.at = to;
        if (s.minimapScene.grounds[0] != 0 && MinimapScene::IsDoor(s.sceneCentre, to)) {
            // The whole map again, in the other area.
            peer.area = peer.area == kSceneArea ? MinimapScene::kDoorArea : kSceneArea;
            back = peer.area == kSceneArea;
            // Back home the chair and the monster stand where they stood on
            // entering, the chair only while the items scene has it there.
            WorldScene::Types types = s.sceneTypes;
            if (back && peer.items && !peer.items->ChairInPlace())
                types.chair = 0;
            step = WorldScene::MapDescription(peer.area, to, back ? s.sceneCentre : to, types, s.playerId,
                                              kSceneMonster, true, peer.player);
        }
    }
    // Goes out before any placements, as these need the tiles of the new map.
    Write(socket, TestServer::Frame(step));
    // The description cleared every tile: the scenes' things come again.
    if (back)
        SendPlacements(socket, peer, s);
    return walked;
}
