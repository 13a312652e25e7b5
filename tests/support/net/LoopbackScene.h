#pragma once
// A scene of the local test server played over loopback on the test's own
// thread, against whatever windows the test made: the server started with
// the test's script, its world entered as the only character (and a
// creature of the scene met), the connection pumped until a condition
// holds, and what the world received.
// Header-only: the tests that use it link the test server themselves.

#include "TestWorldEntry.h"

#include "core/GameState.h"
#include "fixtures/SampleDataSet.h"

#include <QString>
#include <QStringList>

class LoopbackScene
{
public:
    // A script whose scene is laid with the sample data set's grass and
    // torch, its creatures in the sample outfit.
    static TestServer::Script SampleScript()
    {
        TestServer::Script script;
        script.sceneTypes.ground = SampleData::Grass;
        script.sceneTypes.chair = SampleData::Torch;
        script.sceneTypes.outfit = SampleData::Outfit;
        return script;
    }

    // Starts the server with the script and enters its world; false when
    // either failed.
    bool Enter(const TestServer::Script &script, const QString &character = QStringLiteral("Alba"))
    {
        if (!server.Start(0))
            return false;
        server.SetScript(script);
        return TestWorldEntry::Enter(server, character);
    }

    // Enter, then pumps until the creature of that id is in state; false
    // when either failed.
    bool EnterAndMeet(const TestServer::Script &script, const GameState &state, std::uint32_t creatureId)
    {
        return Enter(script) && Pump([&state, creatureId] { return state.FindCreature(creatureId) != nullptr; });
    }

    void Leave()
    {
        TestWorldEntry::Leave();
        server.Stop();
    }

    // Pumps the connection until done() holds; false when it did not
    // within the limit.
    template <typename Done> static bool Pump(Done done) { return PumpUntil(GameConnection::Instance(), done); }

    // Talks to an NPC and picks an answer of its conversation.
    static void Answer(std::uint32_t npcId, std::uint8_t number)
    {
        GameConnection::Instance().SendTalkToNpc(npcId);
        GameConnection::Instance().SendNpcAnswer(number);
    }

    // The requests the world received since the last call (settled, see
    // TestWorldEntry::Requests).
    QStringList Requests() { return TestWorldEntry::Requests(server); }

    // The last request of an opcode the world received, as hex without the
    // frame header; empty when there was none.
    QString Last(std::uint8_t opcode) const
    {
        return QString::fromLatin1(server.LastReceived('W', opcode).mid(12).toHex());
    }

    TestServer server;
};
