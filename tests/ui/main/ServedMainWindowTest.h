#pragma once
// The base of the tests of the input on the game view against the local
// test server: a main window entered into the server's world at kCentre,
// taking the application's events, time a manual clock; each test starts on
// a map described afresh, and the requests the world server received are
// the evidence.
#include "LoopbackScene.h"
#include "MainWindowFixture.h"
#include "PumpUntil.h"
#include "WorldFixture.h"
#include "WorldScene.h"

#include "base/Clock.h"
#include "core/PlayerSession.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"

#include <QApplication>
#include <QMouseEvent>
#include <QStringList>
#include <cstdint>
#include <memory>

class ServedMainWindowTest : public QObject
{
protected:
    static constexpr std::uint32_t kMonster = 0x40000001;
    static inline const Position kCentre{500, 400, 7};

    static WorldScene::Types SceneTypes()
    {
        WorldScene::Types t;
        t.ground = WorldFixture::Ground;
        t.chair = WorldFixture::Chair;
        t.outfit = WorldFixture::Outfit;
        return t;
    }

    // For initTestCase, once the data is loaded: false when the world
    // could not be entered.
    bool EnterWorld()
    {
        m_main = std::make_unique<MainWindowFixture>();
        if (!m_scene.Enter(TestServer::Script()))
            return false;
        m_player = PlayerSession::Instance().GetLocalPlayer();
        m_main->window->EnableGameInput();
        m_main->window->show();
        qApp->installEventFilter(m_main->window.get());
        Clock::SetSource(&m_clock);
        return m_player != nullptr;
    }

    // For cleanupTestCase.
    void LeaveWorld()
    {
        Clock::SetSource(nullptr);
        qApp->removeEventFilter(m_main->window.get());
        m_scene.Leave();
        m_player.reset();
        PlayerSession::Instance().localPlayer.reset();
        m_main.reset();
    }

    // For init: nothing held, the player on the centre of a map described
    // anew (a light level of its own tells when it has arrived), no window
    // registered; false when the description did not arrive.
    bool DescribeAfresh()
    {
        MainWindow &w = *m_main->window;
        w.ReleaseAllKeys();
        HeldKeys::Instance().Clear();
        w.keyRepeatDelay = 100;
        m_clock.AdvanceMs(1000);
        m_mark = m_mark >= 250 ? 100 : m_mark + 1;
        m_scene.server.SendToWorld(TestServer::Frame(
            WorldScene::MapDescription(3, kCentre, SceneTypes(), m_player->GetId(), kMonster, true) +
            WorldScene::WorldLight(m_mark, 0)));
        const bool arrived =
            PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == m_mark; });
        m_main->windows->ClearWindowRegistry();
        return arrived;
    }

    // Every request the world server received since the last call, as hex
    // without the frame header; a keep-alive marks the end.
    QStringList Requests()
    {
        GameConnection::Instance().SendKeepAlive();
        PumpUntil(GameConnection::Instance(), [&] { return m_scene.server.HasReceived('W', 0x10); });
        QStringList out;
        for (const TestServer::Received &r : m_scene.server.GetReceived())
            if (r.server == 'W' && r.opcode != 0x10 && !r.IsLatencyPing())
                out << QString::fromLatin1(r.frame.mid(12).toHex());
        m_scene.server.ClearReceived();
        return out;
    }

    // A mouse event on the game view at a point of it (which may lie outside).
    void Mouse(QEvent::Type type, Qt::MouseButton button, const QPoint &at, Qt::KeyboardModifiers mods = {})
    {
        QWidget *view = m_main->window->GetGameArea();
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
        QMouseEvent event(type, QPointF(at), QPointF(view->mapToGlobal(at)), button, held, mods);
        QApplication::sendEvent(view, &event);
    }

    std::unique_ptr<MainWindowFixture> m_main;
    LoopbackScene m_scene;
    ManualClock m_clock;
    std::shared_ptr<Creature> m_player;
    std::uint8_t m_mark = 100;
};
