#pragma once
// What the game view's scene tests share: the working folder with the
// sample scenes' data set and the font, a manual clock, and for each test
// a fresh game state, host and view of 21 x 13 cells around the centre.
// A test class derives from it and calls PrepareData once, StartView
// before each test and StopView after it.

#include "ReferenceFrames.h"
#include "SceneSamples.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "render/GLGameWidget.h"

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

class ViewFixture
{
protected:
    static constexpr int kTile = 64;

    bool PrepareData()
    {
        if (!m_dir.isValid())
            return false;
        QDir::setCurrent(m_dir.path());
        QFont f(QStringLiteral("DejaVu Sans"));
        f.setPointSize(8);
        f.setBold(true);
        QApplication::setFont(f);
        return SceneSamples::WriteAndLoad(m_dir.path());
    }

    void StartView(const Position &centre)
    {
        Clock::SetSource(&m_clock);
        m_centre = centre;
        m_state = std::make_unique<GameState>();
        m_host = std::make_unique<SceneSamples::Host>();
        m_host->state = m_state.get();
        SceneSamples::ResetMap(centre);
        m_view = std::make_unique<GLGameWidget>(QGLFormat::defaultFormat(), nullptr);
        m_view->SetHost(m_host.get());
        m_view->setFixedSize(21 * kTile, 13 * kTile);
    }

    void StopView()
    {
        m_view.reset();
        PlayerSession::Instance().localPlayer.reset();
        m_host.reset();
        m_state.reset();
        SceneSamples::ResetMap(m_centre);
        Clock::SetSource(nullptr);
    }

    // Ground on every tile of the window and the local player on the centre.
    void PutGroundAndPlayer()
    {
        for (int dx = -11; dx <= 12; ++dx)
            for (int dy = -7; dy <= 8; ++dy)
                SceneSamples::PutGround(
                    Position(uint16_t(m_centre.x + dx), uint16_t(m_centre.y + dy), m_centre.z));
        m_host->player = SceneSamples::MakeCreature(1, 'P', QStringLiteral("Knight"), m_centre, *m_state);
        PlayerSession::Instance().localPlayer = m_host->player;
    }

    QImage Render()
    {
        if (!m_view->isVisible()) {
            m_view->show();
            if (!QTest::qWaitForWindowExposed(m_view.get()))
                return QImage();
        }
        m_view->repaint();
        return m_view->grabFrameBuffer();
    }

    void SaveFailure(const QImage &frame, const QString &name)
    {
        qWarning("saved the frame got to %s", qPrintable(ReferenceFrames::SaveFrame(frame, name)));
    }

    QTemporaryDir m_dir;
    ManualClock m_clock;
    Position m_centre;
    std::unique_ptr<GameState> m_state;
    std::unique_ptr<SceneSamples::Host> m_host;
    std::unique_ptr<GLGameWidget> m_view;
};
