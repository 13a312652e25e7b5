// The local test server's answers to the hotkey bar, against the main
// window on the sample data set: a potion used from the bar (a click on its
// button, its key) or from the bag is drunk from the server's bag, and the
// count owned that the server tells again is the one the button counts; a
// potion used on the attack target, on the player or with the crosshair on
// a tile is drunk only on the player (its tile), and refused with a screen
// line on anything else; the PvP mode a character chose comes back when it enters again, and
// another character enters with its own; a server's box amid a drag from
// the bag moves nothing. Clicks and keys are real events through the
// application's filter.
#include "LoopbackScene.h"
#include "SampleMainWindow.h"
#include "SampleWorld.h"
#include "SystemDrag.h"

#include "core/ClientGlobals.h"
#include "core/PlayerSession.h"
#include "data/Container.h"
#include "data/Item.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/main/WindowManager.h"
#include "ui/main/HotkeyButton.h"
#include "ui/main/dlg_hotkey_config.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QScopeGuard>
#include <QPushButton>
#include <QtTest>

class TstHotkeyScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void aPotionUsedIsDrunkAndItsCountFollows_data();
    void aPotionUsedIsDrunkAndItsCountFollows();
    void aPotionUsedOnATargetIsDrunkOnlyOnThePlayer_data();
    void aPotionUsedOnATargetIsDrunkOnlyOnThePlayer();
    void theFightModeIsKeptPerCharacter();
    void anItemDraggedOntoABarButtonIsPutOnIt_data();
    void anItemDraggedOntoABarButtonIsPutOnIt();
    void aDroppedItemGetsItsUseModeAndKeyInTheEditor();
    void aServerBoxAmidADragMovesNothing();

private:
    // The potions in the client's bag.
    quint32 InBag() const;
    // Enters the server's world as one of its characters.
    bool EnterAs(const QString &name);
    // Enters again for a bag of potions when the one there is empty, and opens it.
    bool PotionsInBag();
    // The potion on hotkey 4 (F6), used as usage tells; its owned count is
    // set to 99, which only the server's count message sets back.
    ItemType *PotionOnHotkey(int usage);
    // The centre of a cell of the game view, the player's at (10, 6).
    QPoint CellCentre(const QPoint &cell) const
    {
        const int t = m_main->window->GetTileSize();
        return QPoint(cell.x() * t + t / 2, cell.y() * t + t / 2);
    }
    QPushButton *Button(const char *name) { return m_main->window->findChild<QPushButton *>(QLatin1String(name)); }

    std::unique_ptr<SampleMainWindow> m_main;
    LoopbackScene m_scene;
};

void TstHotkeyScene::initTestCase()
{
    m_main = std::make_unique<SampleMainWindow>();
    QVERIFY(m_main->loaded);
    TestServer::Script script = LoopbackScene::SampleScript();
    script.itemTypes = SampleWorld::Items();
    script.ownedItem = SampleData::HealthPotion;
    script.ownedCount = 3;
    QVERIFY(m_scene.Enter(script));
    QVERIFY(m_main->ShowInGame());
    GameConnection::Instance().SendOpenContainer(1);
    QVERIFY(LoopbackScene::Pump([this] { return InBag() == 3 && m_main->windows->containerWindows[1]; }));
}

void TstHotkeyScene::cleanupTestCase()
{
    qApp->removeEventFilter(m_main->window.get());
    m_scene.Leave();
    m_main.reset();
}

quint32 TstHotkeyScene::InBag() const
{
    const std::shared_ptr<Container> bag = m_main->state->GetContainer(1);
    quint32 n = 0;
    for (quint8 slot = 0; bag && slot < bag->GetCapacity(); ++slot)
        if (const std::shared_ptr<Item> item = bag->GetItem(slot); item && item->GetTypeId() == SampleData::HealthPotion)
            n += item->GetCount();
    return n;
}

bool TstHotkeyScene::EnterAs(const QString &name)
{
    TestWorldEntry::Leave();
    TestServer::Character alba = TestWorldEntry::Hero(QStringLiteral("Alba"));
    TestServer::Character bram = TestWorldEntry::Hero(QStringLiteral("Bram"));
    bram.id = 0x3333;
    m_scene.server.SetCharacters({alba, bram});
    g_inGame = true;
    return TestWorldEntry::EnterWorld(GameConnection::Instance(), name);
}

bool TstHotkeyScene::PotionsInBag()
{
    if (InBag() > 0)
        return true;
    if (!EnterAs(QStringLiteral("Alba")))
        return false;
    GameConnection::Instance().SendOpenContainer(1);
    return LoopbackScene::Pump([this] {
        return InBag() == 3 && m_main->windows->containerWindows[1] && PlayerSession::Instance().GetLocalPlayer() != nullptr;
    });
}

ItemType *TstHotkeyScene::PotionOnHotkey(int usage)
{
    ItemType *potion = ItemTypeDatabase::Instance().FindType(SampleData::HealthPotion);
    if (potion)
        potion->SetOwnedCount(99);
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(4);
    h = Hotkey(4);
    h.item = SampleData::HealthPotion;
    h.usage = uint8_t(usage);
    h.key = Qt::Key_F6;
    return potion;
}

void TstHotkeyScene::aPotionUsedIsDrunkAndItsCountFollows_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("usage");
    QTest::addColumn<QString>("request");
    QTest::newRow("a click on the bar button") << "click" << 1 << "9979000000";
    QTest::newRow("the hotkey's key") << "key" << 8 << "9b79000000";
    QTest::newRow("a right press on the bag cell") << "bag" << 1 << "967900000001";
}

void TstHotkeyScene::aPotionUsedIsDrunkAndItsCountFollows()
{
    QFETCH(QString, how);
    QFETCH(int, usage);
    QFETCH(QString, request);
    MainWindow &w = *m_main->window;
    const quint32 before = InBag();
    QVERIFY(before > 0);
    ItemType *potion = PotionOnHotkey(usage);
    QVERIFY(potion);
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(4);
    m_scene.Requests();

    if (how == QLatin1String("click")) {
        QTest::mouseClick(w.GetHotkeyButton(4), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    } else if (how == QLatin1String("key")) {
        QTest::keyClick(&w, Qt::Key_F6);
        w.PollHeldKeys();
    } else {
        const std::shared_ptr<Container> bag = m_main->state->GetContainer(1);
        quint8 slot = 0;
        while (!bag->GetItem(slot) || bag->GetItem(slot)->GetTypeId() != SampleData::HealthPotion)
            ++slot;
        QTest::mousePress(m_main->windows->containerWindows[1]->GetCells()[slot], Qt::RightButton);
    }
    QVERIFY(LoopbackScene::Pump([&] { return InBag() == before - 1 && potion->OwnedCount() == qint32(before - 1); }));
    QVERIFY(m_scene.Requests().first().startsWith(request));
    h = Hotkey(4);
}

void TstHotkeyScene::aPotionUsedOnATargetIsDrunkOnlyOnThePlayer_data()
{
    // The rat stands two cells north of the player.
    const QString potion = QStringLiteral("79000000");
    const QString rat = QStringLiteral("01000040"), player = QStringLiteral("01000010");
    const QString playerTile = QStringLiteral("6400640007"), ratTile = QStringLiteral("6400620007");
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("usage");
    QTest::addColumn<QPoint>("cell");  // clicked with the crosshair
    QTest::addColumn<QString>("request");
    QTest::addColumn<bool>("drunk");
    QTest::newRow("the bar on the attack target") << "bar" << 2 << QPoint() << "9a" + potion + rat << false;
    QTest::newRow("the key on the attack target") << "key" << 2 << QPoint() << "9a" + potion + rat << false;
    QTest::newRow("on the player's creature") << "player" << 0 << QPoint() << "9a" + potion + player << true;
    QTest::newRow("the crosshair on the player's tile")
        << "bar" << 4 << QPoint(10, 6) << "98" + potion + "0601" + playerTile << true;
    QTest::newRow("the crosshair on the rat's tile")
        << "bar" << 4 << QPoint(10, 4) << "98" + potion + "0601" + ratTile << false;
    QTest::newRow("the bag's use with on the player's tile")
        << "bag" << 0 << QPoint(10, 6) << "98" + potion + "040101000000" + "01" + playerTile << true;
}

void TstHotkeyScene::aPotionUsedOnATargetIsDrunkOnlyOnThePlayer()
{
    QFETCH(QString, how);
    QFETCH(int, usage);
    QFETCH(QPoint, cell);
    QFETCH(QString, request);
    QFETCH(bool, drunk);
    MainWindow &w = *m_main->window;
    QVERIFY(PotionsInBag());
    const quint32 before = InBag();
    ItemType *potion = PotionOnHotkey(usage);
    QVERIFY(potion);
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(4);
    m_main->state->SetAttackTarget(0x40000001, true, false);
    m_main->state->screenMessage.reset();
    m_scene.Requests();

    const quint8 useMode = potion->useMode;
    if (how == QLatin1String("bar")) {
        QTest::mouseClick(w.GetHotkeyButton(4), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    } else if (how == QLatin1String("key")) {
        // However soon after the key of the rows before.
        w.nextHotkeyTime = 0;
        QTest::keyClick(&w, Qt::Key_F6);
        w.PollHeldKeys();
    } else if (how == QLatin1String("player")) {
        GameConnection::Instance().SendUseItemOnCreature(SampleData::HealthPotion, m_scene.server.GetScript().playerId);
    } else {
        // A potion type used with a target: the bag cell's right press aims.
        potion->useMode = 4;
        QTest::mousePress(m_main->windows->containerWindows[1]->GetCells()[1], Qt::RightButton);
        potion->useMode = useMode;
    }
    if (!cell.isNull()) {
        QCOMPARE(w.pendingUseMode, 1);
        QTest::mousePress(w.GetGameArea(), Qt::LeftButton, Qt::NoModifier, CellCentre(cell));
    }
    if (drunk) {
        QVERIFY(LoopbackScene::Pump(
            [&] { return InBag() == before - 1 && potion->OwnedCount() == qint32(before - 1); }));
    } else {
        QVERIFY(LoopbackScene::Pump([&] { return m_main->state->screenMessage != nullptr; }));
        QCOMPARE(m_main->state->screenMessage->text, QString::fromLatin1(ItemsScene::kOnlyOnYourself));
        QCOMPARE(InBag(), before);
        QCOMPARE(potion->OwnedCount(), 99);
    }
    QCOMPARE(m_scene.Requests().first(), request);
    m_main->state->SetAttackTarget(0, true, false);
    h = Hotkey(4);
}

void TstHotkeyScene::theFightModeIsKeptPerCharacter()
{
    QPushButton *white = Button("pb_pvp_white");
    QPushButton *red = Button("pb_pvp_red");
    QTest::mouseClick(red, Qt::LeftButton);
    QCOMPARE(m_scene.Requests(), QStringList{"d202"});
    QVERIFY(red->isChecked());

    // Another character comes in white; the first one in red again.
    QVERIFY(EnterAs(QStringLiteral("Bram")));
    QVERIFY(LoopbackScene::Pump([&] { return white->isChecked(); }));
    QVERIFY(EnterAs(QStringLiteral("Alba")));
    QVERIFY(LoopbackScene::Pump([&] { return red->isChecked(); }));
}

void TstHotkeyScene::anItemDraggedOntoABarButtonIsPutOnIt_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<quint32>("item");  // on the hotkey after the drop
    QTest::addColumn<QString>("request");  // of the hotkey's key then
    QTest::newRow("a potion from the bag") << "bag" << quint32(SampleData::HealthPotion) << "9979000000";
    QTest::newRow("the sword worn") << "sword" << quint32(SampleData::Sword) << "998c000000";
    QTest::newRow("the bag worn, a container") << "bag worn" << 0u << QString();
}

void TstHotkeyScene::anItemDraggedOntoABarButtonIsPutOnIt()
{
    QFETCH(QString, from);
    QFETCH(quint32, item);
    QFETCH(QString, request);
    MainWindow &w = *m_main->window;
    QVERIFY(PotionsInBag());
    const quint32 before = InBag();
    // A spell hotkey on F8 before: the item takes the spell's place.
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(6);
    h = Hotkey(6);
    h.spell = SampleData::Heal;
    h.usage = 1;
    h.key = Qt::Key_F8;
    m_main->windows->ShowInventory(true);
    dlg_inventory *worn = m_main->windows->inventoryWindow;
    QVERIFY(worn && QTest::qWaitForWindowExposed(worn));
    w.UpdateFrame(0);  // the equipment window shows what is worn
    worn->move(w.geometry().topRight() - QPoint(worn->width() + 10, -300));
    dlg_container *bagWindow = m_main->windows->containerWindows[1];
    bagWindow->move(w.geometry().topRight() - QPoint(bagWindow->width() + 10, -40));
    QWidget *source = nullptr;
    if (from == QLatin1String("bag")) {
        const std::shared_ptr<Container> bag = m_main->state->GetContainer(1);
        quint8 slot = 0;
        while (!bag->GetItem(slot) || bag->GetItem(slot)->GetTypeId() != SampleData::HealthPotion)
            ++slot;
        source = bagWindow->GetCells()[slot];
    } else {
        source = worn->GetSlot(from == QLatin1String("sword") ? 9 : 12);
    }
    QVERIFY(source);
    m_scene.Requests();

    SystemDrag::Drag(source, w.GetHotkeyButton(6));
    QCOMPARE(h.item, item);
    QCOMPARE(h.spell, 0u);
    QCOMPARE(h.key, int(Qt::Key_F8));
    QVERIFY(!m_main->state->dragInProgress);
    QCOMPARE(m_main->state->GetCursorMode(), 1);
    // Nothing moved: the item stays where it was.
    QCOMPARE(m_scene.Requests(), QStringList());
    QCOMPARE(InBag(), before);

    // Its key now uses what was dropped.
    w.nextHotkeyTime = 0;
    QTest::keyClick(&w, Qt::Key_F8);
    w.PollHeldKeys();
    const QStringList sent = m_scene.Requests();
    QCOMPARE(sent.isEmpty() ? QString() : sent.first(), request);
    m_main->windows->ShowInventory(false);
    h = Hotkey(6);
}

void TstHotkeyScene::aDroppedItemGetsItsUseModeAndKeyInTheEditor()
{
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(8);
    h = Hotkey(8);
    windows.ShowInventory(true);
    dlg_inventory *worn = windows.inventoryWindow;
    QVERIFY(worn && QTest::qWaitForWindowExposed(worn));
    worn->move(w.geometry().topRight() - QPoint(worn->width() + 10, -300));
    w.UpdateFrame(0);
    SystemDrag::Drag(worn->GetSlot(9), w.GetHotkeyButton(8));
    QCOMPARE(h.item, quint32(SampleData::Sword));

    // The editor on the slot: the item, its use as a hotkey item, F10.
    QTest::mouseClick(w.GetHotkeyButton(8), Qt::RightButton);
    dlg_hotkey_config *editor = windows.hotkeyConfigWindow;
    QVERIFY(editor && editor->isVisible());
    QVERIFY(editor->findChild<QRadioButton *>(QStringLiteral("rbt_item"))->isChecked());
    auto *usage = editor->findChild<QComboBox *>(QStringLiteral("cbx_usage"));
    for (int i = 0; i < usage->count() && usage->currentData().toInt() != 8; ++i)
        QTest::keyClick(usage, Qt::Key_Down);
    QCOMPARE(usage->currentData().toInt(), 8);
    QWidget *keyField = editor->findChild<QWidget *>(QStringLiteral("let_key"));
    QTest::keyPress(keyField, Qt::Key_F10);
    QTest::keyRelease(keyField, Qt::Key_F10);
    QTest::mouseClick(editor->findChild<GameBtn *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!windows.hotkeyConfigWindow);
    m_scene.Requests();

    // Its key uses it as a hotkey item, a click on its button by its id.
    w.nextHotkeyTime = 0;
    QTest::keyClick(&w, Qt::Key_F10);
    w.PollHeldKeys();
    QCOMPARE(m_scene.Requests(), QStringList{"9b8c000000"});
    QTest::mouseClick(w.GetHotkeyButton(8), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QCOMPARE(m_scene.Requests(), QStringList{"998c000000"});

    HotkeySets read;
    read.Load();
    QCOMPARE(read.GetHotkey(8)->item, quint32(SampleData::Sword));
    QCOMPARE(int(read.GetHotkey(8)->usage), 8);
    QCOMPARE(read.GetHotkey(8)->key, int(Qt::Key_F10));
    windows.ShowInventory(false);
    h = Hotkey(8);
}

// The server's box comes up while the player drags a potion out of the
// bag: the release, which the box keeps from the window below, drops it
// nowhere; once the box is answered, the pointer back over the map throws
// nothing onto it, and the potion stays in the bag.
void TstHotkeyScene::aServerBoxAmidADragMovesNothing()
{
    dlg_messagebox box;
    g_messageBox = &box;
    const auto unset = qScopeGuard([] { g_messageBox = nullptr; });
    MainWindow &w = *m_main->window;
    QVERIFY(PotionsInBag());
    const quint32 before = InBag();
    dlg_container *bagWindow = m_main->windows->containerWindows[1];
    bagWindow->move(w.geometry().topRight() - QPoint(bagWindow->width() + 10, -40));
    const std::shared_ptr<Container> bag = m_main->state->GetContainer(1);
    quint8 slot = 0;
    while (!bag->GetItem(slot) || bag->GetItem(slot)->GetTypeId() != SampleData::HealthPotion)
        ++slot;
    QWidget *cell = bagWindow->GetCells()[slot];
    m_scene.Requests();
    const QPoint start = cell->rect().center();
    const QPoint moved = start + QPoint(3, 3);
    QTest::mousePress(cell, Qt::LeftButton, {}, start);
    QMouseEvent move(QEvent::MouseMove, moved, cell->mapToGlobal(moved), Qt::NoButton, Qt::LeftButton, {});
    QCoreApplication::sendEvent(cell, &move);
    QVERIFY(m_main->state->dragInProgress);

    QByteArray notice;
    TestServer::PutU8(notice, 0x05);
    for (quint32 v : {1u, 1u, 189u, 3431u, 0u})
        TestServer::PutU32(notice, v);
    m_scene.server.SendToWorld(TestServer::Frame(notice));
    QVERIFY(LoopbackScene::Pump([&] { return box.isVisible(); }));
    QTest::mouseRelease(cell->window()->windowHandle(), Qt::LeftButton, {}, cell->mapTo(cell->window(), moved));
    QTest::keyClick(&box, Qt::Key_Return);
    QVERIFY(!box.isVisible());
    const QStringList answered = m_scene.Requests();
    QWidget *view = w.GetGameArea();
    const QPoint tile = CellCentre(QPoint(11, 6));
    QEnterEvent enter(tile, view->window()->mapFromGlobal(view->mapToGlobal(tile)), view->mapToGlobal(tile));
    QCoreApplication::sendEvent(view, &enter);
    const QStringList afterwards = m_scene.Requests();

    QCOMPARE(answered, QStringList{"590100"});
    QVERIFY2(afterwards.isEmpty(), qPrintable(afterwards.join(QLatin1Char(' '))));
    QVERIFY(!m_main->state->dragInProgress);
    QCOMPARE(InBag(), before);
}

QTEST_MAIN(TstHotkeyScene)
#include "tst_hotkeyscene.moc"
