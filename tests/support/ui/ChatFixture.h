#pragma once
// The chat's windows as the player meets them: the sample data set's texts
// (in English) and images, a main window with its persistent windows around
// a fresh game state, a local player standing at (100, 100, 7), and every
// request the client sends recorded by a loopback server. One per test
// program; Reset empties the chat between tests.

#include "CurrentTemporaryDir.h"
#include "RequestRecorder.h"

#include "core/ChatMessage.h"
#include "core/GameState.h"
#include "core/OptionsFile.h"
#include "core/PlayerSession.h"
#include "data/ImageArchive.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "ui/dialogs/social/ChatModel.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

struct ChatFixture
{
    static constexpr uint32_t kPlayerId = 0x10000001;

    ChatFixture()
    {
        QDir().mkpath(QStringLiteral("data"));
        const QString gamedata = m_dir.filePath(QStringLiteral("gamedata"));
        SampleData::Write(gamedata);
        ImageArchive::Instance().SetFolder(gamedata);
        ImageArchive::Instance().Open();
        state = new GameState();
        state->Texts().Load(gamedata + QStringLiteral("/korvalithe.msg"), 1);
        OptionsFile::BuildDefaultWindows(state->settings, QSize(1920, 1080));
        window = std::make_unique<MainWindow>(nullptr, state);
        windows = &window->Windows();
        windows->CreateGameWindows();
        chat = windows->chatWindow;
        player = Creature::Create(kPlayerId);
        player->SetName(QStringLiteral("Alba"));
        player->SetPosition(Position(100, 100, 7));
        PlayerSession::Instance().localPlayer = player;
        requests = std::make_unique<RequestRecorder>(GameConnection::Instance());
    }
    ~ChatFixture()
    {
        requests.reset();
        PlayerSession::Instance().localPlayer.reset();
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The channels 0 and 2 open, nothing saved, the requests forgotten.
    void Reset()
    {
        state->settings.openChannels.clear();
        state->tileMessages.clear();
        ChatModel::Instance().ResetChannels();
        requests->Take();
    }

    static std::shared_ptr<ChatMessage> Line(uint8_t type, const QString &text, const QString &sender = QString(),
                                             uint16_t level = 0, uint8_t colour = 1)
    {
        auto line = std::make_shared<ChatMessage>();
        line->channelType = type;
        line->colorId = colour;
        line->sender = sender;
        line->text = text;
        line->level = level;
        return line;
    }

    CurrentTemporaryDir m_dir;  // current while the fixture lives
    GameState *state = nullptr;  // owned by the window
    std::unique_ptr<MainWindow> window;
    WindowManager *windows = nullptr;
    dlg_chat *chat = nullptr;
    std::shared_ptr<Creature> player;
    std::unique_ptr<RequestRecorder> requests;
};
