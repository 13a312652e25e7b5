// What the map messages show in the real windows of a main window: an area
// preview read through the real receive pump, from a frame written by hand,
// paints the open house window again; the items the server places on
// positions animate with the main window's frames. What the messages put
// into the game state is tested in tests/net (tst_mapmessages).
#include "WindowSession.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "net/GameConnection.h"
#include "ui/dialogs/houses/dlg_house.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"

#include <QtTest>

using namespace WorldFixture;
using WorldWire::Probe;

class tst_ClientMapWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void areaPreviewReadsEveryCellAndRefreshesTheHouseWindow();
    void placedItemsAnimateWithTheFrames();

private:
    GameState &State() { return m_session->State(); }

    std::unique_ptr<WindowSession> m_session;
    std::shared_ptr<Creature> m_player;
    ManualClock m_clock;
    GameConnection m_connection;
};

void tst_ClientMapWindows::initTestCase()
{
    QVERIFY(LoadData());
    Clock::SetSource(&m_clock);
    m_session = std::make_unique<WindowSession>();
    m_player = Creature::Create(1);
    m_player->SetPresent(true);
    PlayerSession::Instance().localPlayer = m_player;
    State().AddCreature(m_player);
}

void tst_ClientMapWindows::cleanupTestCase()
{
    PlayerSession::Instance().localPlayer.reset();
    m_session.reset();
    Clock::SetSource(nullptr);
}

void tst_ClientMapWindows::init() { State().worldLightLevel = 0; }

void tst_ClientMapWindows::areaPreviewReadsEveryCellAndRefreshesTheHouseWindow()
{
    WindowManager &windows = m_session->Window().Windows();
    windows.ShowHouse(true, false);
    QVERIFY(windows.houseWindow);
    const dlg_house &house = *windows.houseWindow;
    // The selected house is painted again once its area has come.
    auto record = std::make_shared<houseInfo>();
    record->id = 1;
    record->previewCentre = Position(500, 600, 7);
    windows.houseWindow->SetHouses({{1, record}}, 0, 0);
    const quint64 painted = house.GetPreviewRevision();
    Wire preview;
    preview.U8(0x96).Pos(500, 600, 7);
    for (int i = 0; i < 31 * 19; ++i) {
        if (i == 0)
            preview.U8(2).U32(Ground).U32(Chair);  // column 0, row 0: (484, 590)
        else
            preview.U8(0);
    }
    QVERIFY(WorldWire::Deliver(m_connection, {preview.Bytes() + Probe(10)}));
    QCOMPARE(State().worldLightLevel, quint8(10));
    QCOMPARE(house.GetPreviewRevision(), painted + 1);
    const auto minimap = MinimapManager::Instance().GetMinimap(1);
    QCOMPARE(int(minimap->GetCell(Position(484, 590, 7)).colour), 10);  // the ground's colour
    windows.ShowHouse(false, false);
}

void tst_ClientMapWindows::placedItemsAnimateWithTheFrames()
{
    // Two sparkles, started on consecutive frames of the type's two.
    Wire placed;
    placed.U8(0x6b).U8(0).U32(Sparkle).U32(2).Pos(10, 20, 7).Pos(11, 20, 7);
    QVERIFY(WorldWire::Deliver(m_connection, {placed.Bytes() + Probe(11)}));
    QCOMPARE(State().worldLightLevel, quint8(11));
    const auto frameAt = [this](quint16 x) {
        const std::shared_ptr<Item> item = State().overlayItems.value(Position(x, 20, 7));
        return item ? int(item->GetFrameIndex()) : -1;
    };
    QCOMPARE(frameAt(10), 0);
    QCOMPARE(frameAt(11), 1);

    // The game view's paints: each frame of 100 ms moves both on by one.
    MainWindow &window = m_session->Window();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.UpdateFrame(100000);
    QCOMPARE(frameAt(10), 1);
    QCOMPARE(frameAt(11), 0);
    window.UpdateFrame(100000);
    QCOMPARE(frameAt(10), 0);
    QCOMPARE(frameAt(11), 1);
    window.hide();
}

QTEST_MAIN(tst_ClientMapWindows)
#include "tst_clientmapwindows.moc"
