// What the server's container cell messages show in the real loot window of
// a main window, read through the real receive pump from frames written by
// hand. What they put into the game state is tested in tests/net
// (tst_containermessages).
#include "WindowSession.h"
#include "WorldWire.h"

#include "core/GameState.h"
#include "data/Container.h"
#include "data/Item.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"

#include <QtTest>

using namespace WorldFixture;
using WorldWire::Probe;

class tst_ClientContainerWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void lootCellRebuildsTheShownLootWindow_data();
    void lootCellRebuildsTheShownLootWindow();

private:
    void Deliver(const QByteArray &messages) { QVERIFY(WorldWire::Deliver(m_connection, {messages})); }
    GameState &State() { return m_session->State(); }

    std::unique_ptr<WindowSession> m_session;
    GameConnection m_connection;
};

void tst_ClientContainerWindows::initTestCase()
{
    QVERIFY(LoadData());
    m_session = std::make_unique<WindowSession>();
    // As start-up makes them, right after the main window.
    m_session->Window().Windows().CreateGameWindows();
}

void tst_ClientContainerWindows::cleanupTestCase() { m_session.reset(); }

void tst_ClientContainerWindows::lootCellRebuildsTheShownLootWindow_data()
{
    QTest::addColumn<quint8>("slot");
    QTest::addColumn<QList<int>>("rows");
    // The loot holds coins in cells 0, 1 and 4; whichever cell the server
    // empties, the window lists what is left.
    QTest::newRow("first cell") << quint8(0) << QList<int>{1, 4};
    QTest::newRow("a later cell") << quint8(4) << QList<int>{0, 1};
    QTest::newRow("an empty cell") << quint8(2) << QList<int>{0, 1, 4};
}

void tst_ClientContainerWindows::lootCellRebuildsTheShownLootWindow()
{
    QFETCH(quint8, slot);
    QFETCH(QList<int>, rows);
    auto loot = std::make_shared<Container>(ItemTypeDatabase::Instance().FindType(Chair), 8);
    for (const quint8 cell : {0, 1, 4})
        loot->SetItem(CreateItem(Coins, 3), cell);
    State().lootContainer = loot;
    WindowManager &windows = m_session->Window().Windows();
    windows.ShowCorpse(true);
    dlg_corpse *window = windows.corpseWindow;
    QVERIFY(window && window->isVisible());
    QCOMPARE(int(window->GetRows().size()), 3);
    // 0x83: location 7 (the loot), the cell.
    Deliver(Wire().U8(0x83).U8(7).U8(slot) + Probe(31));
    QCOMPARE(State().worldLightLevel, quint8(31));
    QList<int> shown;
    for (const corpseItemWidget *row : window->GetRows())
        shown << row->GetLootSlot();
    QCOMPARE(shown, rows);
    windows.ShowCorpse(false);
}

QTEST_MAIN(tst_ClientContainerWindows)
#include "tst_clientcontainerwindows.moc"
