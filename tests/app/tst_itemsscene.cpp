// The item windows against the local test server's items scene, through the
// client's own start-up and main loop: log in, open the worn bag from the
// equipment window, open the corpse beside the player, take its potions
// onto the bag's and drag the rest of the loot into the bag, the sword
// between the bag and the weapon slot, a potion onto the map, the torch
// east of the player and the sword laid two rows north into the bag; each
// move is answered by the server's slot messages. Looking at that sword
// from its menu, the server names it; Control with Up turns the player and
// Escape stops an attack, as the server answers; a double-click on that
// sword puts it on in place of the worn one, which takes its bag cell;
// Control-dragged, part of the bag's coins goes to another cell through
// the amount window.
// Through the door cell east and back, the arrival's tiles hold what the
// server's scene has on them.
// Screenshots of the bag, the loot and the equipment window (and the whole
// screen) are saved in the test's output folder, to be looked at by eye.
#include "ClientScene.h"
#include "MinimapScene.h"

#include "core/ClientGlobals.h"
#include "core/GameState.h"
#include "data/ItemTypeDatabase.h"
#include "platform/HeldKeys.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/popups/dlg_move_items.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QListWidget>
#include <QtTest>

using namespace SampleData;
using namespace SceneActions;

const Position kArrival(100, 100, 7);

// The item types on a tile from the ground up.
QList<quint32> TypesOn(const Position &p)
{
    QList<quint32> types;
    if (const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(p, false))
        for (int i = 0; i < tile->GetItemCount(); ++i)
            types << tile->GetItem(unsigned(i))->GetTypeId();
    return types;
}

class tst_ItemsScene : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void lootsAndMovesItemsAgainstTheServer();

private:
    ClientScene m_scene{QStringLiteral("items_failed")};
};

void tst_ItemsScene::initTestCase()
{
    TestServer::Script script = ClientScene::SampleScript();
    script.sceneCentre = kArrival;
    script.itemTypes = SampleWorld::Items();
    // With the door cell east, and the tooltip's items two rows north.
    script.minimapScene = SampleWorld::Minimap();
    script.tooltipScene = SampleWorld::Tooltip();
    QVERIFY(m_scene.Start(script));
}

void tst_ItemsScene::cleanupTestCase() { m_scene.Stop(); }

void tst_ItemsScene::lootsAndMovesItemsAgainstTheServer()
{
    MainWindow *window = m_scene.client.GetMainWindow();
    QVERIFY(window && g_loginWindow);
    WindowManager &w = window->Windows();
    auto state = [window] { return window->GetGameState(); };
    auto bag = [state] { return state() ? state()->GetContainer(1) : nullptr; };
    auto loot = [state] { return state() ? state()->lootContainer : nullptr; };
    // The count of potions owned, as the server tells it for the hotkey bar.
    auto owned = [] { return ItemTypeDatabase::Instance().FindType(HealthPotion)->OwnedCount(); };
    const Position west(kArrival.x - 1, kArrival.y, kArrival.z);
    const Position south(kArrival.x, kArrival.y + 1, kArrival.z);
    const Position east(kArrival.x + 1, kArrival.y, kArrival.z);
    const Position swordAt(kArrival.x - 2, kArrival.y - 2, kArrival.z);
    QImage shot;
    QList<quint32> westBack, southBack, eastBack;

    ClientScript &script = m_scene.script;
    script.AddLogin();
    m_scene.AddOpenBag(60, 80);
    script.Add({"the bag opened by the server", [&] { return Shown(w.containerWindows[1]); },
                [&] {
                    w.containerWindows[1]->move(window->mapToGlobal(QPoint(290, 80)));
                    // Control+T beside the corpse: the server opens its loot.
                    window->RunShortcutAction(23, 100, 0);
                }});
    script.Add({"the loot opened by the server",
                [&] { return Shown(w.corpseWindow) && w.corpseWindow->GetRows().size() == 3; },
                [&] { w.corpseWindow->move(window->mapToGlobal(QPoint(520, 80))); }});
    script.Add({"windows placed", [&] { return script.StepElapsedMs() > 300; },
                [&] {
                    Crop(ClientScript::Screen(), w.corpseWindow, "items_loot");
                    // The loot's two potions taken by a double-click: they join the
                    // bag's three, in a cell the player did not aim at.
                    QTest::mouseDClick(w.corpseWindow->GetRows()[1], Qt::LeftButton);
                }});
    script.Add({"potions taken onto the bag's potions",
                [&] {
                    return TypeAt(loot(), 1) == 0 && bag()->GetItem(1) && bag()->GetItem(1)->GetCount() == 5
                           && owned() == 5;
                },
                [&] {
                    // The coins of the loot into an empty bag cell.
                    Drag(w.corpseWindow->GetRows()[0], w.containerWindows[1]->GetCells()[5]);
                }});
    script.Add({"coins moved into the bag", [&] { return TypeAt(bag(), 5) == GoldCoins && TypeAt(loot(), 0) == 0; },
                [&] {
                    // The worn sword into the bag.
                    Drag(w.inventoryWindow->GetSlot(9), w.containerWindows[1]->GetCells()[6]);
                }});
    script.Add({"sword moved into the bag", [&] { return TypeAt(bag(), 6) == Sword && !state()->equipment[9]; },
                [&] {
                    // The loot's sword into the weapon slot.
                    w.inventoryWindow->Refresh(0);
                    Drag(w.corpseWindow->GetRows().back(), w.inventoryWindow->GetSlot(9));
                }});
    // The loot's sword is the one the loot line names: upgraded twice, rare.
    script.Add({"loot sword worn",
                [&] {
                    const std::shared_ptr<Item> sword = state()->equipment[9];
                    return sword && sword->GetAttributeValue(AttrUpgrade) == 3
                           && sword->GetAttributeValue(AttrRarity) == 2 && TypeAt(loot(), 4) == 0
                           && w.corpseWindow->GetRows().empty();
                },
                [&] {
                    // A potion of the bag onto the tile south of the player.
                    Drag(w.containerWindows[1]->GetCells()[1],
                         window->GetGameArea()->mapToGlobal(CellBeside(window, 0, 1)));
                }});
    script.Add({"potion on the map",
                [&] {
                    const std::shared_ptr<Tile> tile = GameMap::Instance().GetTile(south, false);
                    return tile && tile->GetItem(1) && tile->GetItem(1)->GetTypeId() == HealthPotion &&
                           TypeAt(bag(), 1) == 0 && owned() == 0;
                },
                [] {}});
    script.Add({"windows painted", [&] { return script.StepElapsedMs() > 600; },
                [&] {
                    w.inventoryWindow->Refresh(0);
                    shot = ClientScript::Screen();
                    shot.save(ClientScript::OutputPath(QStringLiteral("items_scene")));
                    Crop(shot, w.containerWindows[1], "items_bag");
                    Crop(shot, w.inventoryWindow, "items_equipment");
                    // The torch east of the player into an empty cell.
                    const QWidget *last = w.containerWindows[1]->GetCells()[7];
                    Drag(window->GetGameArea(), CellBeside(window, 1, 0), last->mapToGlobal(last->rect().center()));
                }});
    script.Add({"torch in the bag", [&] { return TypeAt(bag(), 7) == Torch && TypesOn(east).size() == 1; },
                [&] {
                    // The tooltip's sword, two west and two north, into the bag.
                    const QWidget *cell = w.containerWindows[1]->GetCells()[8];
                    Drag(window->GetGameArea(), CellBeside(window, -2, -2), cell->mapToGlobal(cell->rect().center()));
                }});
    script.Add({"the tooltip's sword in the bag, with its attributes",
                [&] {
                    return TypeAt(bag(), 8) == Sword && TypesOn(swordAt).size() == 1
                           && bag()->GetItem(8)->GetAttributeValue(AttrUpgrade) == 6;
                },
                [&] {
                    // That sword's menu, to look at it.
                    QTest::mousePress(w.containerWindows[1]->GetCells()[8], Qt::RightButton, Qt::ControlModifier);
                }});
    script.Add({"the sword's menu shown", [&] { return Shown(w.contextMenu); },
                [&] { QVERIFY(PressMenuEntry(*w.contextMenu, MenuInspect)); }});
    script.Add({"the server names what was looked at",
                [&] { return state()->screenMessage && state()->screenMessage->text == "You see sword."; },
                [&] {
                    // The menu took the activation with it; without a window
                    // manager to hand it back, the main window takes it.
                    window->activateWindow();
                }});
    script.Add({"the main window active again",
                [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; },
                [&] {
                    // Control with Up: the server turns the player north.
                    QTest::keyPress(KeyTarget(window), Qt::Key_Control, Qt::ControlModifier);
                    QTest::keyPress(KeyTarget(window), Qt::Key_Up, Qt::ControlModifier);
                }});
    script.Add({"turned north", [] { return PlayerSession::Instance().GetLocalPlayer()->GetDirection() == 1; },
                [&] {
                    QTest::keyRelease(KeyTarget(window), Qt::Key_Up, Qt::ControlModifier);
                    QTest::keyRelease(KeyTarget(window), Qt::Key_Control);
                    // The rat two north attacked with a right click.
                    QTest::mouseClick(window->GetGameArea(), Qt::RightButton, {}, CellBeside(window, 0, -2));
                }});
    script.Add({"the rat attacked", [&] { return state()->GetAttackTarget() != 0; },
                [&] { QTest::keyPress(KeyTarget(window), Qt::Key_Escape); }});
    // Escape asks the server to stop, and it does.
    script.Add({"the attack stopped", [&] { return state()->GetAttackTarget() == 0; },
                [&] {
                    QTest::keyRelease(KeyTarget(window), Qt::Key_Escape);
                    // The bag's sword double-clicked while another is worn.
                    QTest::mouseDClick(w.containerWindows[1]->GetCells()[8], Qt::LeftButton);
                }});
    // The server puts it on; the sword worn takes its bag cell.
    script.Add({"the bag's sword worn in place of the other",
                [&] {
                    const std::shared_ptr<Item> worn = state()->equipment[9];
                    const std::shared_ptr<Item> stored = bag()->GetItem(8);
                    return worn && worn->GetAttributeValue(AttrUpgrade) == 6 && stored && stored->GetTypeId() == Sword
                           && stored->GetAttributeValue(AttrUpgrade) == 3;
                },
                [&] {
                    // Control-drag of the bag's 37 coins onto its last cell:
                    // 15 of them chosen in the amount window.
                    HeldKeys::Instance().Press(0x11);
                    Drag(w.containerWindows[1]->GetCells()[0], w.containerWindows[1]->GetCells()[9],
                         Qt::ControlModifier);
                    HeldKeys::Instance().Release(0x11, false);
                    QWidget *bar = w.moveItemsWindow
                                       ? w.moveItemsWindow->findChild<QWidget *>(QStringLiteral("horizontalScrollBar"))
                                       : nullptr;
                    QVERIFY(bar);
                    QTest::keyClick(bar, Qt::Key_1);
                    QTest::keyClick(bar, Qt::Key_5);
                    QTest::keyClick(bar, Qt::Key_Return);
                }});
    // The server splits the stack: both cells show their part.
    script.Add({"part of the coins moved",
                [&] {
                    const std::shared_ptr<Item> left = bag()->GetItem(0), moved = bag()->GetItem(9);
                    return left && left->GetCount() == 22 && moved && moved->GetCount() == 15
                           && w.containerWindows[1]->GetCells()[9]->GetItem() == moved;
                },
                [] {}});
    // Onto the door cell three east (the other area), off it and onto it
    // again: the arrival's area once more.
    const Position door(kArrival.x + MinimapScene::kDoorEast, kArrival.y, kArrival.z);
    const Position beforeDoor(door.x - 1, door.y, door.z);
    m_scene.AddStep("walked east", Qt::Key_Right, east);
    m_scene.AddStep("walked east again", Qt::Key_Right, beforeDoor);
    m_scene.AddStep("walked onto the door", Qt::Key_Right, door);
    m_scene.AddStep("walked off the door", Qt::Key_Left, beforeDoor);
    m_scene.AddStep("walked onto the door again", Qt::Key_Right, door);
    // The potion is the last the scene places (without it, what came is
    // looked at after two seconds).
    script.Add({"back in the arrival's area",
                [&] {
                    return GameMap::Instance().GetAreaId() == 1 &&
                           (TypesOn(south).size() == 2 || script.StepElapsedMs() > 2000);
                },
                [&] {
                    westBack = TypesOn(west);
                    southBack = TypesOn(south);
                    eastBack = TypesOn(east);
                }});

    const QString failure = script.Run();
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(!shot.isNull());
    // The corpse lies west of the player, the coins joined the bag.
    const std::shared_ptr<Tile> corpseTile = GameMap::Instance().GetTile(west, false);
    QVERIFY(corpseTile && corpseTile->GetItem(1) && corpseTile->GetItem(1)->GetTypeId() == Corpse);
    QCOMPARE(bag()->GetItem(5)->GetCount(), quint16(12));
    // Back through the door: the potion where it was dropped, the torch not
    // where it was taken from.
    QCOMPARE(westBack, (QList<quint32>{Grass, Corpse}));
    QCOMPARE(southBack, (QList<quint32>{Grass, HealthPotion}));
    QCOMPARE(eastBack, QList<quint32>{Grass});
    QVERIFY(m_scene.server.HasReceived('W', 0x7a) && m_scene.server.HasReceived('W', 0x79) && m_scene.server.HasReceived('W', 0x7b) &&
            m_scene.server.HasReceived('W', 0x76));
    // The coins' move: type, the 15 chosen, from bag 1's cell 0 to its cell 9.
    QCOMPARE(m_scene.server.LastReceived('W', 0x77).mid(12).toHex(' '), QByteArray("77 78 00 00 00 0f 01 00 01 09"));
}

QTEST_MAIN(tst_ItemsScene)
#include "tst_itemsscene.moc"
