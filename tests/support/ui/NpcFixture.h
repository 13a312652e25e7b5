#pragma once
// The NPC windows as the player meets them: the sample data set's texts (in
// English), images, item types and spells, a main window around a fresh game state,
// a local player, the merchant beside it with its portrait, and (unless a
// test server takes the connection) every request the client sends recorded
// by a loopback server. The user's data folder is the fixture's own. One per
// test program.

#include "CurrentTemporaryDir.h"
#include "RequestRecorder.h"
#include "SampleStores.h"

#include "core/GameState.h"
#include "core/OptionsFile.h"
#include "core/PlayerSession.h"
#include "data/ImageArchive.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QWidget>
#include <memory>

struct NpcFixture
{
    static constexpr uint32_t kPlayerId = 0x10000001;
    static constexpr uint32_t kMerchantId = 0x40000001;

    explicit NpcFixture(bool recordRequests = true)
    {
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("share")).toUtf8());
        QDir().mkpath(QStringLiteral("data"));
        const QString gamedata = m_dir.filePath(QStringLiteral("gamedata"));
        loaded = SampleStores::WriteAndOpen(gamedata);
        state = new GameState();
        SampleStores::LoadTexts(*state, gamedata);
        OptionsFile::BuildDefaultWindows(state->settings, QSize(1920, 1080));
        window = std::make_unique<MainWindow>(nullptr, state);
        windows = &window->Windows();
        player = Creature::Create(kPlayerId);
        player->SetKind('P');
        player->SetName(QStringLiteral("Alba"));
        player->SetPosition(Position(100, 100, 7));
        PlayerSession::Instance().localPlayer = player;
        merchant = Creature::Create(kMerchantId);
        merchant->SetKind('N');
        merchant->SetName(QStringLiteral("Tomas"));
        merchant->SetOutfitType(SampleData::MerchantLook);
        merchant->SetPosition(Position(101, 100, 7));
        state->AddCreature(merchant);
        if (recordRequests)
            requests = std::make_unique<RequestRecorder>(GameConnection::Instance());
    }
    ~NpcFixture()
    {
        requests.reset();
        PlayerSession::Instance().localPlayer.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static QImage Grab(QWidget &w) { return w.grab().toImage().convertToFormat(QImage::Format_ARGB32); }

    CurrentTemporaryDir m_dir;  // current while the fixture lives
    bool loaded = false;
    GameState *state = nullptr;  // owned by the window
    std::unique_ptr<MainWindow> window;
    WindowManager *windows = nullptr;
    std::shared_ptr<Creature> player;
    std::shared_ptr<Creature> merchant;
    std::unique_ptr<RequestRecorder> requests;
};
