#pragma once
// What the game state's rules ask of the connection above it: the attack
// and follow requests, the one move request of a finished item drag, and a
// refresh of the battle window after a change of its marks. The connection
// (net/GameConnection) hands its implementation over wherever it is part of
// the program; without it the state's requests go nowhere. User-interface
// thread only.

#include <cstdint>

struct ItemLocation;

class GameStateRequests
{
public:
    virtual ~GameStateRequests() = default;

    // The connection's, null without one.
    static GameStateRequests *Connection();
    static void SetConnection(GameStateRequests *requests);

    // GameConnection::SendAttack and SendFollow (0 stops).
    virtual void SendAttack(uint32_t creatureId) = 0;
    virtual void SendFollow(uint32_t creatureId) = 0;
    // The request of the pair of places (none for a pair without one).
    virtual void SendItemMove(const ItemLocation &source, const ItemLocation &target) = 0;
    // GameConnection::RequestBattleListUpdate without a rebuild.
    virtual void RefreshBattleList() = 0;
};
