#pragma once
// Test support for the battle and party lists: a main window with its
// persistent windows around a fresh game state, the world fixture's look
// types, a local player at (100, 100, 7) in the guild "Order", and an image
// archive whose list icons are 11 x 11 squares of their own colour
// (SkinArchive::ColourOf); the health bar's track and caps are left out, so
// the red fill shows as painted. Pump runs the real event loop until the
// queued refreshes and the paints they ask for are done.

#include "MainWindowFixture.h"
#include "MenuEntries.h"
#include "SkinArchive.h"
#include "WorldFixture.h"

#include "core/PlayerSession.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "world/Creature.h"

#include <QCoreApplication>
#include <QImage>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <memory>

namespace CreatureListFixture {

constexpr quint32 kPlayerId = 1;
const Position kPlayerAt(100, 100, 7);
// The health bar's fill as the lists paint it.
const QRgb kRed = qRgb(195, 41, 41);

// The summon and marker icons, the skulls and the shields.
inline bool InstallIcons(const QString &dir)
{
    SkinArchive::Builder b;
    b.AddSolid(807, QSize(11, 11)).AddSolid(954, QSize(11, 11));
    b.AddRange(558, 562, QSize(11, 11)).AddRange(514, 522, QSize(11, 11));
    return b.InstallInto(dir);
}

// The event loop's passes: the queued refresh, then the paint it asked for.
inline void Pump()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

// Waits for a list just shown to be on screen, built and painted.
inline bool Settle(QWidget &window)
{
    const bool exposed = QTest::qWaitForWindowExposed(&window);
    Pump();
    return exposed;
}

inline QImage Grab(QWidget &w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

struct Fixture
{
    Fixture()
    {
        InstallIcons(images.path());
        player = Creature::Create(kPlayerId);
        player->SetKind('P');
        player->SetPresent(true);
        player->SetHealthPercent(100);
        player->SetPosition(kPlayerAt);
        player->SetGuildName(QStringLiteral("Order"));
        player->SetGuildRankIndex(1);
        PlayerSession::Instance().localPlayer = player;
        main.state->AddCreature(player);
    }
    ~Fixture() { PlayerSession::Instance().localPlayer.reset(); }

    // A present creature of the world fixture's look at (dx, dy) from the player.
    std::shared_ptr<Creature> Add(quint32 id, char kind, const QString &name, int dx = 1, int dy = 0,
                                  quint8 health = 100)
    {
        auto c = Creature::Create(id);
        c->SetKind(kind);
        c->SetName(name);
        c->SetHealthPercent(health);
        c->SetPosition(Position(quint16(kPlayerAt.x + dx), quint16(kPlayerAt.y + dy), kPlayerAt.z));
        c->SetOutfitType(WorldFixture::Outfit);
        c->SetPresent(true);
        main.state->StampCreature(*c);
        main.state->AddCreature(c);
        return c;
    }

    QTemporaryDir images;
    MainWindowFixture main;
    std::shared_ptr<Creature> player;
};

} // namespace CreatureListFixture
