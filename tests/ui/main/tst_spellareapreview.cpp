// The spell-area preview in the real main window against the local test
// server: a crosshair spell on a hotkey, its key pressed as a player would,
// the mouse moved over the game view; the frame drawn then marks the cells
// the spell would hit around the mouse tile. With SmartCast the held key
// shows the area of the armed spell in the same way.
#include "LoopbackScene.h"
#include "SampleMainWindow.h"

#include "base/Clock.h"
#include "core/ClientGlobals.h"
#include "core/PlayerSession.h"
#include "fixtures/SampleDataSet.h"
#include "platform/HeldKeys.h"
#include "render/GLGameWidget.h"
#include "settings/HotkeySets.h"
#include "world/Creature.h"

#include <QApplication>
#include <QMouseEvent>
#include <QtTest>
#include <cstdlib>

class TstSpellAreaPreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void heldSpellKeyPreviewsTheAreaAtTheMouse_data();
    void heldSpellKeyPreviewsTheAreaAtTheMouse();

private:
    std::unique_ptr<SampleMainWindow> m_main;
    LoopbackScene m_scene;
    ManualClock m_clock;
};

void TstSpellAreaPreview::initTestCase()
{
    m_main = std::make_unique<SampleMainWindow>();
    QVERIFY(m_main->loaded);
    QVERIFY(m_scene.Enter(LoopbackScene::SampleScript()));
    QVERIFY(m_main->ShowInGame());
    // The scene's map describes the player, a knight.
    QVERIFY(LoopbackScene::Pump([] {
        const auto player = PlayerSession::Instance().GetLocalPlayer();
        return player && player->GetVocation() == 1;
    }));
    Clock::SetSource(&m_clock);
}

void TstSpellAreaPreview::cleanupTestCase()
{
    qApp->removeEventFilter(m_main->window.get());
    Clock::SetSource(nullptr);
    m_scene.Leave();
    g_inGame = false;
    m_main.reset();
}

void TstSpellAreaPreview::heldSpellKeyPreviewsTheAreaAtTheMouse_data()
{
    QTest::addColumn<bool>("smartCast");
    QTest::newRow("crosshair waits for its target") << false;
    QTest::newRow("smart cast armed while the key is held") << true;
}

void TstSpellAreaPreview::heldSpellKeyPreviewsTheAreaAtTheMouse()
{
    QFETCH(bool, smartCast);
    MainWindow &w = *m_main->window;
    GameState &state = *m_main->state;
    w.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&w));
    QVERIFY(state.settings.showSpellArea);
    state.settings.smartCast = smartCast;
    state.hotkeys.current = 0;
    const std::shared_ptr<Hotkey> spell = state.hotkeys.GetHotkey(1);
    QVERIFY(spell);
    // Fire wave, a knight's spell with an area, aimed with the crosshair.
    spell->spell = SampleData::FireWave;
    spell->spellLevel = 2;
    spell->usage = 4;
    spell->key = Qt::Key_F5;

    GLGameWidget *view = w.GetGameView();
    QVERIFY(view && view->isValid());
    // Three tiles east of the player and one south.
    const int t = w.GetTileSize();
    const QPoint at(13 * t + t / 2, 7 * t + t / 2);
    QEnterEvent enter(QPointF(at), QPointF(view->window()->mapFromGlobal(view->mapToGlobal(at))),
                      QPointF(view->mapToGlobal(at)));
    QApplication::sendEvent(view, &enter);
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(view->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(view, &move);

    m_clock.AdvanceMs(1000);
    QTest::keyPress(&w, Qt::Key_F5);
    w.PollHeldKeys();
    if (smartCast)
        QCOMPARE(int(w.smartCastKeys.size()), 1);
    else
        QCOMPARE(w.pendingUseMode, 2);
    view->repaint();

    // The 7 x 7 area lies round the mouse tile and nowhere else.
    const Position p = PlayerSession::Instance().GetLocalPlayer()->GetPosition();
    const Position mouse(uint16_t(p.x + 3), uint16_t(p.y + 1), p.z);
    int marked = 0, far = 0;
    for (int dx = -10; dx <= 10; ++dx)
        for (int dy = -6; dy <= 6; ++dy) {
            const Position q(uint16_t(p.x + dx), uint16_t(p.y + dy), p.z);
            if (view->GetSpellAreaMarks(q).empty())
                continue;
            const bool near = std::abs(int(q.x) - int(mouse.x)) <= 3 && std::abs(int(q.y) - int(mouse.y)) <= 3;
            (near ? marked : far) += 1;
        }

    QTest::keyRelease(&w, Qt::Key_F5);
    w.PollHeldKeys();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view, &leave);
    w.pendingUseMode = 0;
    w.pendingUseId = 0;
    w.smartCastKeys.clear();
    state.SetCursorMode(1);
    state.settings.smartCast = false;
    *spell = Hotkey(1);
    HeldKeys::Instance().Clear();

    QVERIFY(marked > 0);
    QCOMPARE(far, 0);
}

QTEST_MAIN(TstSpellAreaPreview)
#include "tst_spellareapreview.moc"
