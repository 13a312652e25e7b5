// The mouse on the game view, through the application-wide filter of an
// offscreen main window: the right button's one set of rules by what lies
// on the tile and the modifiers held, the tooltip of a carried thing the
// mouse rests on, the instance's exit notice, the drag picture, drops on
// the map and on a hotkey button, the locked item's question, a drag whose
// window hides under the held button, a map drag and a bag item's drop
// ending below the see-through minimap, a creature dragged off the map
// (only a tile takes it), a press taking another item dropping an armed use-with, and the
// window hides under the held button, a map drag ending below the
// see-through minimap, a creature dragged off the map (only a tile takes
// it), a press taking another item dropping an armed use-with, a drag
// while a spell waits for its tile keeping the crosshair, and the
// context menu: every entry captioned, closed by the next press, which
// does nothing else, also over the drawn view, and gone with the tile's
// item when the server takes it, while the tooltip of a tile's item follows
// what the server leaves there; and a bag item's menu, whose entries name
// no tile.
#include "ItemWindowFixture.h"

#include "core/PlayerSession.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "minimap/MinimapManager.h"
#include "render/GLGameWidget.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/dialogs/items/dlg_corpse.h"
#include "ui/dialogs/items/dlg_inventory.h"
#include "ui/dialogs/login/ClientAccountWindows.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/dialogs/popups/dlg_menu_context.h"
#include "ui/dialogs/popups/dlg_mouse_item.h"
#include "ui/main/HotkeyButton.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/PartyMember.h"
#include "world/Tile.h"

#include <QCursor>
#include <QHelpEvent>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QWindow>

namespace {

constexpr uint32_t kPlayerId = 0x10000001;
constexpr uint32_t kOtherId = 0x40000002;
const Position kCentre(100, 100, 7);
// The tile east of the player, and the view cell it is drawn in.
const Position kEast(101, 100, 7);
const QPoint kEastCell(11, 6);
const Position kNorth(100, 99, 7);

struct MapFixture : ItemWindowFixture
{
    MapFixture()
    {
        GameMap &map = GameMap::Instance();
        map.SetCentre(Position(1100, 1100, 7));
        map.SetCentre(kCentre);
        window->walkOrigin = kCentre;
        for (const Position &p : {kCentre, kEast, kNorth})
            map.GetTile(p, true)->AddItem(CreateItem(SampleData::Grass, 1), -1);
        player = Creature::Create(kPlayerId);
        player->SetName(QStringLiteral("Alba"));
        Place(player, kCentre);
        PlayerSession::Instance().localPlayer = player;
        // Shown, so that the widget under a release point is found.
        window->show();
        exposed = QTest::qWaitForWindowExposed(window.get());
        if (!g_messageBox) {
            box = std::make_unique<dlg_messagebox>();
            g_messageBox = box.get();
        }
    }
    ~MapFixture()
    {
        PlayerSession::Instance().localPlayer.reset();
        GameMap::Instance().SetCentre(Position(1100, 1100, 7));
    }
    void Place(const std::shared_ptr<Creature> &c, const Position &at)
    {
        c->SetHealthPercent(100);
        c->SetPosition(at);
        c->SetPresent(true);
        state->AddCreature(c);
    }
    std::shared_ptr<Creature> Other(char kind, const Position &at)
    {
        auto c = Creature::Create(kOtherId);
        c->SetKind(kind);
        c->SetName(QStringLiteral("Rat"));
        c->SetTargetable(true);
        c->SetBlocking(true);
        Place(c, at);
        return c;
    }
    void Lay(quint32 type, const Position &at, quint16 count = 1)
    {
        GameMap::Instance().GetTile(at, true)->AddItem(CreateItem(type, count), -1);
    }
    QPoint CellCentre(const QPoint &cell) const
    {
        const int t = window->GetTileSize();
        return QPoint(cell.x() * t + t / 2, cell.y() * t + t / 2);
    }
    // The minimap shown with its disc's centre at global, see-through by its
    // style button or not; false when the disc is not what lies there.
    bool PutMinimapOver(const QPoint &global, bool seeThrough)
    {
        windows->CreateMinimapWindow();
        windows->ShowMinimap(true);
        dlg_minimap *minimap = windows->minimapWindow;
        if (!minimap || !QTest::qWaitForWindowExposed(minimap))
            return false;
        const QPoint disc = minimap->GetMinimapLabel()->geometry().center();
        minimap->move(minimap->parentWidget()->mapFromGlobal(global) - disc);
        if (QApplication::widgetAt(global) != minimap->GetMinimapLabel())
            return false;
        if (seeThrough) {
            QPushButton *style = minimap->findChild<QPushButton *>(QStringLiteral("pb_style"));
            if (!style)
                return false;
            QTest::mouseClick(style, Qt::LeftButton);
        }
        return true;
    }
    QList<QByteArray> Press(Qt::MouseButton button, const QPoint &cell, Qt::KeyboardModifiers mods = Qt::NoModifier)
    {
        return Sent([&] { QTest::mousePress(window->GetGameArea(), button, mods, CellCentre(cell)); });
    }
    std::shared_ptr<Creature> player;
    std::unique_ptr<dlg_messagebox> box;
    bool exposed = false;
};

} // namespace

class TstMapMouse : public QObject
{
    Q_OBJECT

private slots:
    void rightButtonActsOnTheTopThing_data();
    void rightButtonActsOnTheTopThing();
    void rightPressOnTheAttackTargetStopsIt();
    void pressDuringAStepFindsTheCellDrawnUnderIt();
    void backOnTheMapTheMarkFollowsTheMouse();
    void restingOnACarriedThingShowsItsTooltip();
    void controlOpensOneMenuOfCreatureAndItem();
    void partyEntriesOfTheMenuHaveCaptions();
    void houseAndOptionEntriesOfTheMenuHaveCaptions_data();
    void houseAndOptionEntriesOfTheMenuHaveCaptions();
    void pressClosingTheMenuDoesNothingElse();
    void pressClosingTheMenuOverTheDrawnMapDoesNothingElse_data();
    void pressClosingTheMenuOverTheDrawnMapDoesNothingElse();
    void pressOnAnEntryStillCarriesItOut();
    void placeEntriesOfABagItemNameNoMapTile_data();
    void placeEntriesOfABagItemNameNoMapTile();
    void exitNoticeAsksBeforeLeaving();
    void mapDragShowsThePictureAndMovesOnce();
    void mapDragReleasedOffTheTilesIsCancelled();
    void mapDragReleasedOverTheSeeThroughMinimap_data();
    void mapDragReleasedOverTheSeeThroughMinimap();
    void bagItemDroppedOnTheSeeThroughMinimap_data();
    void bagItemDroppedOnTheSeeThroughMinimap();
    void dropOnAHotkeyButtonMakesItThatItem_data();
    void dropOnAHotkeyButtonMakesItThatItem();
    void lockedItemAsksBeforeItGoesOnTheMap_data();
    void lockedItemAsksBeforeItGoesOnTheMap();
    void hidingTheDraggedFromWindowDropsNothing_data();
    void hidingTheDraggedFromWindowDropsNothing();
    void lockedQuestionTakenAwayLeavesTheItem_data();
    void lockedQuestionTakenAwayLeavesTheItem();
    void creatureDraggedOffTheMapGoesOnlyToATile_data();
    void creatureDraggedOffTheMapGoesOnlyToATile();
    void pressTakingAnotherItemDropsTheArmedUse_data();
    void pressTakingAnotherItemDropsTheArmedUse();
    void theMenuOfATileItemClosesWhenTheServerTakesIt_data();
    void theMenuOfATileItemClosesWhenTheServerTakesIt();
    void theTooltipOfATileItemFollowsWhatTheServerLeavesThere_data();
    void theTooltipOfATileItemFollowsWhatTheServerLeavesThere();
    void aDragWhileASpellWaitsForItsTileBringsTheCrosshairBack();
    void aUseWithHotkeyDuringADragLeavesTheDragAlone_data();
    void aUseWithHotkeyDuringADragLeavesTheDragAlone();
};

void TstMapMouse::rightButtonActsOnTheTopThing_data()
{
    // What lies east of the player (a creature kind, an item type), the
    // modifiers, and the request it sends; "aim" for the use-with target.
    QTest::addColumn<QString>("creature");
    QTest::addColumn<int>("item");
    QTest::addColumn<int>("mods");
    QTest::addColumn<QString>("expect");
    const auto hex = [](const QByteArray &b) { return QString::fromLatin1(b.toHex(' ')); };
    const QString talk = hex(Wire().U8(0xe0).U32(kOtherId));
    const QString useBag = hex(Wire().U8(0x90).Pos(101, 100, 7).Pos(101, 100, 7).U32(SampleData::Bag).U8(0));
    QTest::newRow("npc") << "N" << 0 << 0 << talk;
    QTest::newRow("npc with shift") << "N" << 0 << int(Qt::ShiftModifier) << talk;
    QTest::newRow("usable item") << "" << int(SampleData::Bag) << 0 << useBag;
    QTest::newRow("item used with a target") << "" << int(SampleData::Rope) << 0 << "aim";
    QTest::newRow("shift looks at the tile") << "" << int(SampleData::Bag) << int(Qt::ShiftModifier)
                                             << hex(Wire().U8(0x95).Pos(101, 100, 7));
    QTest::newRow("alt does nothing") << "" << int(SampleData::Bag) << int(Qt::AltModifier) << "";
    QTest::newRow("nothing usable") << "" << int(SampleData::Sword) << 0 << "";
    QTest::newRow("own tile uses its item") << "self" << int(SampleData::Bag) << 0 << useBag;
    QTest::newRow("own tile aims") << "self" << int(SampleData::Rope) << 0 << "aim";
    QTest::newRow("own tile, nothing") << "self" << 0 << 0 << "";
}

void TstMapMouse::rightButtonActsOnTheTopThing()
{
    QFETCH(QString, creature);
    QFETCH(int, item);
    QFETCH(int, mods);
    QFETCH(QString, expect);
    MapFixture f;
    QVERIFY(f.loaded);
    if (creature == QLatin1String("self")) {
        f.player->SetPosition(kEast);
        f.state->AddCreature(f.player);
    } else if (!creature.isEmpty()) {
        f.Other(creature.at(0).toLatin1(), kEast);
    }
    if (item)
        f.Lay(quint32(item), kEast);
    const QList<QByteArray> sent = f.Press(Qt::RightButton, kEastCell, Qt::KeyboardModifiers(mods));
    if (expect == QLatin1String("aim")) {
        QVERIFY(sent.isEmpty());
        QCOMPARE(f.window->pendingUseMode, 1);
        QCOMPARE(f.window->pendingUseId, item);
        QCOMPARE(f.state->dragSource.kind, int32_t(ItemLocation::MapTile));
        QCOMPARE(f.state->dragSource.position, kEast);
        QCOMPARE(f.state->GetCursorMode(), quint8(2));
    } else {
        QCOMPARE(ItemWindowFixture::Hex(sent), expect.isEmpty() ? QStringList() : QStringList{expect});
        QCOMPARE(f.window->pendingUseMode, 0);
    }
    QVERIFY(!f.windows->contextMenu->isVisible());
}

void TstMapMouse::rightPressOnTheAttackTargetStopsIt()
{
    MapFixture f;
    const std::shared_ptr<Creature> rat = f.Other('M', kEast);
    f.Press(Qt::RightButton, kEastCell);
    QCOMPARE(f.state->GetAttackTarget(), kOtherId);
    QCOMPARE(f.state->GetFollowTarget(), 0u);
    // Again: the attack stops; with Shift the rat is followed instead.
    f.Press(Qt::RightButton, kEastCell, Qt::ShiftModifier);
    QCOMPARE(f.state->GetAttackTarget(), 0u);
    QCOMPARE(f.state->GetFollowTarget(), kOtherId);
}

// The step's shift is in the scene's 64-pixel cells; on a larger view it
// moves the tiles further, and a press finds the tile drawn under it.
void TstMapMouse::pressDuringAStepFindsTheCellDrawnUnderIt()
{
    MapFixture f;
    f.Lay(SampleData::Bag, kEast);
    f.window->resize(1920, 1080);
    const int t = f.window->GetTileSize();
    QVERIFY2(t >= 72, qPrintable(QString::number(t)));
    f.window->walkAnimationActive = 1;
    f.window->walkOffsetX = -32;
    f.window->walkOffsetY = 0;
    // Cell 11 of the row is drawn from (11 * 64 - 32) * t / 64 = 10.5 t on:
    // three pixels into it, the tile east of the player.
    const QPoint at(t * 21 / 2 + 3, kEastCell.y() * t + t / 2);
    const QList<QByteArray> sent = f.Sent(
        [&] { QTest::mousePress(f.window->GetGameArea(), Qt::RightButton, Qt::ShiftModifier, at); });
    const QByteArray look = Wire().U8(0x95).Pos(101, 100, 7);
    QCOMPARE(ItemWindowFixture::Hex(sent), QStringList{QString::fromLatin1(look.toHex(' '))});
}

void TstMapMouse::backOnTheMapTheMarkFollowsTheMouse()
{
    MapFixture f;
    f.Other('M', kEast);
    // As the last move over the map left it (the game view, which tracks
    // the moves, needs OpenGL).
    f.state->SetHighlightedCreature(kOtherId);
    // The mouse leaves for a window over the map, which closes with the
    // mouse over the player: no creature is under it any more.
    QWidget *area = f.window->GetGameArea();
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(area, &leave);
    const QPoint at = f.CellCentre(kEastCell - QPoint(1, 0));
    QEnterEvent enter(at, at, area->mapToGlobal(at));
    QApplication::sendEvent(area, &enter);
    QCOMPARE(f.state->GetHighlightedCreature(), 0u);
}

void TstMapMouse::restingOnACarriedThingShowsItsTooltip()
{
    // The hourglass two north and two east of the player, on grass.
    MapFixture f;
    QVERIFY(f.loaded);
    const Position at(102, 98, 7);
    f.Lay(SampleData::Grass, at);
    f.Lay(SampleData::Hourglass, at);
    QWidget *game = f.window->GetGameArea();
    const QPoint point = f.CellCentre(QPoint(12, 4));
    QMouseEvent move(QEvent::MouseMove, point, game->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(game, &move);
    QHelpEvent rest(QEvent::ToolTip, point, game->mapToGlobal(point));
    QApplication::sendEvent(game, &rest);
    // What the next frame shows.
    f.window->UpdateTooltip();
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QVERIFY(tooltip->GetItem());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), quint32(SampleData::Hourglass));
    const StrokeLabel *name = tooltip->findChild<StrokeLabel *>(QStringLiteral("lbl_name"));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("hourglass"));
    f.window->HideTooltip();
}

void TstMapMouse::controlOpensOneMenuOfCreatureAndItem()
{
    MapFixture f;
    f.Other('N', kEast);
    f.Lay(SampleData::Bag, kEast);
    const QList<QByteArray> sent = f.Press(Qt::RightButton, kEastCell, Qt::ControlModifier);
    QVERIFY(sent.isEmpty());
    dlg_menu_context *menu = f.windows->contextMenu;
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->mode, 0);
    QCOMPARE(menu->targetPosition, kEast);
    // The NPC's talk, follow and copy, then the bag's use and copy.
    QCOMPARE(menu->GetOptions(), (QList<int>{5, 8, 0, 1, 0}));
    QVERIFY(menu->GetItem());
    menu->hide();
    // A bare tile shows nothing.
    const std::shared_ptr<Tile> east = GameMap::Instance().GetTile(kEast, false);
    east->ClearItems();
    east->AddItem(CreateItem(SampleData::Grass, 1), -1);
    f.state->RemoveCreature(kOtherId);
    f.Press(Qt::RightButton, kEastCell, Qt::ControlModifier);
    QVERIFY(!menu->isVisible());
}

void TstMapMouse::partyEntriesOfTheMenuHaveCaptions()
{
    // The player leads a party; the member east of it offers leadership,
    // removal and the four marks, the player's own entry its party actions.
    MapFixture f;
    QVERIFY(f.loaded);
    f.player->SetKind('P');
    f.player->SetPartyShield(4);
    const std::shared_ptr<Creature> member = f.Other('P', kEast);
    member->SetPartyShield(3);
    auto record = std::make_shared<PartyMember>();
    record->id = kOtherId;
    record->SetShield(3);
    f.state->party.insert(kOtherId, record);
    dlg_menu_context *menu = f.windows->contextMenu;
    const auto captions = [&](const QPoint &cell) {
        f.Press(Qt::RightButton, cell, Qt::ControlModifier);
        QStringList texts;
        for (int i = 0; i < menu->List()->count(); ++i)
            texts << menu->List()->item(i)->text();
        menu->hide();
        return texts;
    };
    const QStringList theirs = captions(kEastCell);
    const QStringList own = captions(QPoint(10, 6));
    QVERIFY2(theirs.size() > 12 && own.size() > 3, qPrintable((theirs + own).join(QLatin1Char('|'))));
    for (const QString &text : theirs + own)
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable((theirs + own).join(QLatin1Char('|'))));
    f.state->party.remove(kOtherId);
}

void TstMapMouse::houseAndOptionEntriesOfTheMenuHaveCaptions_data()
{
    // The item east of the player: a bag carrying attribute 100 with that
    // value, or (0) a usable type whose option byte is 2; the entries its
    // menu must hold.
    QTest::addColumn<int>("house");
    QTest::addColumn<QList<int>>("entries");
    QTest::newRow("house value 1") << 1 << QList<int>{MenuHouseDoor34, MenuGems};
    QTest::newRow("house value 2") << 2 << QList<int>{MenuHouseDoor, MenuItemOption36, MenuItemOption35};
    QTest::newRow("house value 3") << 3 << QList<int>{MenuItemOption37, MenuItemOption35};
    QTest::newRow("house value 4") << 4 << QList<int>{MenuItemOption35};
    QTest::newRow("option byte 2") << 0 << QList<int>{MenuItemOption46};
}

void TstMapMouse::houseAndOptionEntriesOfTheMenuHaveCaptions()
{
    QFETCH(int, house);
    QFETCH(QList<int>, entries);
    // Outlives every holder of its item.
    static ItemType type;
    type.id = 0x1234;
    type.nameTextId = SampleData::kNameTextBase + SampleData::Bag;
    type.useKind = 2;
    type.value40 = 2;
    MapFixture f;
    QVERIFY(f.loaded);
    const std::shared_ptr<Item> item = house ? CreateItem(SampleData::Bag, 1) : CreateItem(type, 1);
    QVERIFY(item);
    if (house)
        item->SetAttributeU32(100, quint32(house));
    GameMap::Instance().GetTile(kEast, true)->AddItem(item, -1);
    dlg_menu_context *menu = f.windows->contextMenu;
    f.Press(Qt::RightButton, kEastCell, Qt::ControlModifier);
    QVERIFY(menu->isVisible());
    QStringList texts;
    for (int i = 0; i < menu->List()->count(); ++i)
        texts << menu->List()->item(i)->text();
    menu->hide();
    const QList<int> options = menu->GetOptions();
    for (int entry : entries)
        QVERIFY2(options.contains(entry), qPrintable(texts.join(QLatin1Char('|'))));
    for (const QString &text : texts)
        QVERIFY2(text.contains(QRegularExpression(QStringLiteral("[A-Za-z]"))),
                 qPrintable(texts.join(QLatin1Char('|'))));
}

void TstMapMouse::pressClosingTheMenuDoesNothingElse()
{
    MapFixture f;
    f.Lay(SampleData::Bag, kEast);
    f.Press(Qt::RightButton, kEastCell, Qt::ControlModifier);
    QVERIFY(f.windows->contextMenu->isVisible());
    const QList<QByteArray> sent = f.Press(Qt::RightButton, kEastCell);
    QVERIFY(sent.isEmpty());
    QVERIFY(!f.windows->contextMenu->isVisible());
    QCOMPARE(f.window->itemDragState, 0);
}

void TstMapMouse::pressClosingTheMenuOverTheDrawnMapDoesNothingElse_data()
{
    // The button that closes the menu, over a cell that it would otherwise
    // act on: a left click would walk north, a right press attack the rat.
    QTest::addColumn<int>("button");
    QTest::addColumn<QPoint>("cell");
    QTest::newRow("left click on a free tile") << int(Qt::LeftButton) << QPoint(10, 5);
    QTest::newRow("right press on the rat") << int(Qt::RightButton) << kEastCell;
}

// Through the system's window, as a player clicks: the press lands on the
// drawn view, which hands it on to the game area below.
void TstMapMouse::pressClosingTheMenuOverTheDrawnMapDoesNothingElse()
{
    QFETCH(int, button);
    QFETCH(QPoint, cell);
    MapFixture f;
    QVERIFY(f.exposed);
    f.window->CreateGameWidget();
    ItemWindowFixture::Settle();
    f.Other('M', kEast);
    QWidget *game = f.window->GetGameArea();
    QWindow *system = f.window->windowHandle();
    const auto at = [&](const QPoint &c) { return f.window->mapFromGlobal(game->mapToGlobal(f.CellCentre(c))); };
    QCOMPARE(QApplication::widgetAt(game->mapToGlobal(f.CellCentre(cell))),
             static_cast<QWidget *>(f.window->GetGameView()));
    QTest::mousePress(system, Qt::RightButton, Qt::ControlModifier, at(kEastCell));
    QTest::mouseRelease(system, Qt::RightButton, Qt::ControlModifier, at(kEastCell));
    QVERIFY(f.windows->contextMenu->isVisible());
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] {
        QTest::mousePress(system, Qt::MouseButton(button), {}, at(cell));
        QTest::mouseRelease(system, Qt::MouseButton(button), {}, at(cell));
    });
    QCOMPARE(ItemWindowFixture::Hex(sent), QStringList());
    QVERIFY(!f.windows->contextMenu->isVisible());
    QCOMPARE(f.state->GetAttackTarget(), 0u);
    QCOMPARE(f.window->itemDragState, 0);
}

void TstMapMouse::pressOnAnEntryStillCarriesItOut()
{
    MapFixture f;
    f.Lay(SampleData::Bag, kEast);
    f.Press(Qt::RightButton, kEastCell, Qt::ControlModifier);
    dlg_menu_context *menu = f.windows->contextMenu;
    QListWidget *list = menu->List();
    QCOMPARE(list->item(0)->data(dlg_menu_context::OptionRole).toInt(), 1);
    const QPoint at = list->visualItemRect(list->item(0)).center();
    const QList<QByteArray> sent =
        ItemWindowFixture::Sent([&] { QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at); });
    QVERIFY(!menu->isVisible());
    QCOMPARE(ItemWindowFixture::Hex(sent),
             ItemWindowFixture::Hex(
                 {Wire().U8(0x90).Pos(101, 100, 7).Pos(101, 100, 7).U32(SampleData::Bag).U8(0)}));
}

void TstMapMouse::placeEntriesOfABagItemNameNoMapTile_data()
{
    // An item in a bag has no tile: the entries that carry a place send no
    // position, whatever tile the menu was opened on before.
    QTest::addColumn<int>("house");
    QTest::addColumn<int>("option");
    QTest::addColumn<QByteArray>("request");
    const QByteArray none = Wire().Pos(2048, 2048, 15).Bytes();
    QTest::newRow("gems") << 1 << int(MenuGems) << Wire().U8(0xbc).Raw(none).Bytes();
    QTest::newRow("house door 34") << 1 << int(MenuHouseDoor34) << Wire().U8(0xdb).Raw(none).Bytes();
    QTest::newRow("house door") << 2 << int(MenuHouseDoor) << Wire().U8(0xdb).Raw(none).Bytes();
    QTest::newRow("option 37") << 3 << int(MenuItemOption37) << Wire().U8(0xca).Raw(none).Bytes();
    QTest::newRow("option 46") << 0 << int(MenuItemOption46) << Wire().U8(0x6c).Raw(none).U32(0x1234).Bytes();
}

void TstMapMouse::placeEntriesOfABagItemNameNoMapTile()
{
    QFETCH(int, house);
    QFETCH(int, option);
    QFETCH(QByteArray, request);
    // Outlives every holder of its item.
    static ItemType type;
    type.id = 0x1234;
    type.nameTextId = SampleData::kNameTextBase + SampleData::Bag;
    type.useKind = 2;
    type.value40 = 2;
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    // The menu of the tile east of the player comes first.
    f.Lay(SampleData::Bag, kEast);
    dlg_menu_context *menu = f.windows->contextMenu;
    f.Press(Qt::RightButton, kEastCell, Qt::ControlModifier);
    QVERIFY(menu->isVisible());
    menu->hide();
    const std::shared_ptr<Item> item = house ? CreateItem(SampleData::Bag, 1) : CreateItem(type, 1);
    QVERIFY(item);
    if (house)
        item->SetAttributeU32(100, quint32(house));
    const auto bag = ItemWindowFixture::NewContainer(SampleData::Bag, 8);
    bag->SetItem(item, 3);
    dlg_container *bagWindow = f.ShowBag(bag, QPoint(1100, 40));
    QVERIFY(bagWindow);
    QTest::mousePress(bagWindow->GetCells()[3], Qt::RightButton, Qt::ControlModifier);
    QVERIFY(menu->isVisible());
    QListWidget *list = menu->List();
    QListWidgetItem *entry = nullptr;
    for (int i = 0; i < list->count() && !entry; ++i)
        if (list->item(i)->data(dlg_menu_context::OptionRole).toInt() == option)
            entry = list->item(i);
    QVERIFY(entry);
    const QPoint at = list->visualItemRect(entry).center();
    const QList<QByteArray> sent =
        ItemWindowFixture::Sent([&] { QTest::mousePress(list->viewport(), Qt::LeftButton, {}, at); });
    QCOMPARE(ItemWindowFixture::Hex(sent), ItemWindowFixture::Hex({request}));
}

void TstMapMouse::exitNoticeAsksBeforeLeaving()
{
    MapFixture f;
    QVERIFY(g_messageBox);
    const QPoint notice(40, 165);
    // Without the notice the press is an ordinary one.
    QTest::mousePress(f.window->GetGameArea(), Qt::LeftButton, {}, notice);
    QTest::mouseRelease(f.window->GetGameArea(), Qt::LeftButton, {}, notice);
    QVERIFY(!g_messageBox->isVisible());
    f.state->hudTimerShown = true;
    f.state->hudBannerShown = true;
    QTest::mousePress(f.window->GetGameArea(), Qt::LeftButton, {}, notice);
    QVERIFY(g_messageBox->isVisible());
    QCOMPARE(f.window->itemDragState, 0);
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] {
        emit g_messageBox->signal_close(MESSAGEBOX_BUTTON::YES);
    });
    QCOMPARE(ItemWindowFixture::Hex(sent), QStringList{QStringLiteral("5a")});
    g_messageBox->hide();
}

void TstMapMouse::mapDragShowsThePictureAndMovesOnce()
{
    MapFixture f;
    QVERIFY(f.exposed);
    f.Lay(SampleData::GoldCoins, kEast, 12);
    QWidget *game = f.window->GetGameArea();
    dlg_mouse_item *picture = f.windows->mouseItemWindow;
    QVERIFY(picture);
    const QPoint from = f.CellCentre(kEastCell), to = f.CellCentre(QPoint(10, 5));
    QTest::mousePress(game, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(4, 4), game->mapToGlobal(from + QPoint(4, 4)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(game, &move);
    QVERIFY(picture->isVisible());
    QCOMPARE(picture->ItemTypeId(), int32_t(SampleData::GoldCoins));
    QCOMPARE(picture->pos(), game->mapToGlobal(from + QPoint(4, 4)) + QPoint(6, 6));
    QMouseEvent further(QEvent::MouseMove, to, game->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(game, &further);
    QCOMPARE(picture->pos(), game->mapToGlobal(to) + QPoint(6, 6));
    const QString out = QStringLiteral(KV_TEST_OUTPUT_DIR "/mouse_drag_picture.png");
    QVERIFY(picture->grab().save(out));
    const QList<QByteArray> sent =
        ItemWindowFixture::Sent([&] { QTest::mouseRelease(game, Qt::LeftButton, {}, to); });
    QCOMPARE(ItemWindowFixture::Hex(sent),
             ItemWindowFixture::Hex({Wire().U8(0x71).U32(SampleData::GoldCoins).U8(12).Pos(101, 100, 7).Pos(100, 99, 7)}));
    QVERIFY(!picture->isVisible());
    QVERIFY(!f.state->dragInProgress);
    // Entering the map later moves nothing.
    QEvent enter(QEvent::Enter);
    QVERIFY(ItemWindowFixture::Sent([&] { QApplication::sendEvent(game, &enter); }).isEmpty());
}

void TstMapMouse::mapDragReleasedOffTheTilesIsCancelled()
{
    MapFixture f;
    f.Lay(SampleData::GoldCoins, kEast, 12);
    QWidget *game = f.window->GetGameArea();
    const QPoint from = f.CellCentre(kEastCell), bare = f.CellCentre(QPoint(2, 2));
    QTest::mousePress(game, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, bare, game->mapToGlobal(bare), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(game, &move);
    QCOMPARE(f.window->itemDragState, 2);
    const QList<QByteArray> sent =
        ItemWindowFixture::Sent([&] { QTest::mouseRelease(game, Qt::LeftButton, {}, bare); });
    QVERIFY(sent.isEmpty());
    QVERIFY(!f.state->dragInProgress);
    QCOMPARE(f.state->dragSource.kind, int32_t(ItemLocation::None));
}

void TstMapMouse::mapDragReleasedOverTheSeeThroughMinimap_data()
{
    QTest::addColumn<bool>("seeThrough");
    QTest::addColumn<QStringList>("sent");
    const QByteArray move = Wire().U8(0x71).U32(SampleData::GoldCoins).U8(12).Pos(101, 100, 7).Pos(100, 99, 7);
    QTest::newRow("see-through: the tile below") << true << QStringList{QString::fromLatin1(move.toHex(' '))};
    QTest::newRow("opaque: nothing") << false << QStringList();
}

void TstMapMouse::mapDragReleasedOverTheSeeThroughMinimap()
{
    QFETCH(bool, seeThrough);
    QFETCH(QStringList, sent);
    MapFixture f;
    QVERIFY(f.exposed);
    f.Lay(SampleData::GoldCoins, kEast, 12);
    QWidget *game = f.window->GetGameArea();
    // The minimap's disc over the tile north of the player.
    const QPoint north = game->mapToGlobal(f.CellCentre(QPoint(10, 5)));
    QVERIFY(f.PutMinimapOver(north, seeThrough));
    const QPoint from = f.CellCentre(kEastCell);
    QTest::mousePress(game, Qt::LeftButton, {}, from);
    QMouseEvent move(QEvent::MouseMove, from + QPoint(4, 4), game->mapToGlobal(from + QPoint(4, 4)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(game, &move);
    const QList<QByteArray> frames = ItemWindowFixture::Sent(
        [&] { QTest::mouseRelease(game, Qt::LeftButton, {}, game->mapFromGlobal(north)); });
    MinimapManager::Instance().SetStyle(0);
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!f.state->dragInProgress);
}

void TstMapMouse::bagItemDroppedOnTheSeeThroughMinimap_data()
{
    QTest::addColumn<bool>("seeThrough");
    QTest::addColumn<QStringList>("sent");
    // 0x76: the coins of bag 1's cell 2 onto the tile north of the player.
    const QByteArray move = Wire().U8(0x76).U32(SampleData::GoldCoins).U8(12).Pos(100, 99, 7).U8(1).U8(2);
    QTest::newRow("see-through: the tile below") << true << QStringList{QString::fromLatin1(move.toHex(' '))};
    QTest::newRow("opaque: nothing") << false << QStringList();
}

void TstMapMouse::bagItemDroppedOnTheSeeThroughMinimap()
{
    QFETCH(bool, seeThrough);
    QFETCH(QStringList, sent);
    MapFixture f;
    QVERIFY(f.exposed);
    const auto bag = ItemWindowFixture::NewContainer(SampleData::Bag, 8);
    bag->SetItem(CreateItem(SampleData::GoldCoins, 12), 2);
    dlg_container *bagWindow = f.ShowBag(bag, QPoint(1100, 40));
    QVERIFY(bagWindow);
    // The minimap's disc over the tile north of the player.
    const QPoint north = f.window->GetGameArea()->mapToGlobal(f.CellCentre(QPoint(10, 5)));
    QVERIFY(f.PutMinimapOver(north, seeThrough));
    const QList<QByteArray> frames =
        ItemWindowFixture::Sent([&] { SystemDrag::Drag(bagWindow->GetCells()[2], north); });
    MinimapManager::Instance().SetStyle(0);
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!f.state->dragInProgress);
}

void TstMapMouse::dropOnAHotkeyButtonMakesItThatItem_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("item");
    QTest::newRow("usable") << int(SampleData::HealthPotion) << int(SampleData::HealthPotion);
    QTest::newRow("equipment") << int(SampleData::Sword) << int(SampleData::Sword);
    QTest::newRow("container refused") << int(SampleData::Bag) << 0;
    QTest::newRow("unknown refused") << 9999 << 0;
}

void TstMapMouse::dropOnAHotkeyButtonMakesItThatItem()
{
    QFETCH(int, type);
    QFETCH(int, item);
    MapFixture f;
    const std::shared_ptr<Hotkey> hotkey = f.state->hotkeys.GetHotkey(2);
    QVERIFY(hotkey);
    hotkey->spell = 3;
    f.state->dragSource = ItemLocation();
    f.state->dragSource.kind = ItemLocation::ContainerSlot;
    f.state->dragSource.itemType = type;
    f.state->dragInProgress = true;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.window->GetHotkeyButton(2), &enter);
    QCOMPARE(hotkey->item, uint32_t(item));
    QCOMPARE(hotkey->spell, 0u);
    QVERIFY(!f.state->dragInProgress);
}

void TstMapMouse::lockedItemAsksBeforeItGoesOnTheMap_data()
{
    // Where the sword is dragged from (a bag cell or the weapon slot), the
    // answer, and the request that answer puts on the wire.
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("answer");  // a button, or the desktop closing the box
    QTest::addColumn<QStringList>("sent");
    const auto hex = [](const QByteArray &b) { return QStringList{QString::fromLatin1(b.toHex(' '))}; };
    const QStringList fromBag = hex(Wire().U8(0x76).U32(SampleData::Sword).U8(1).Pos(101, 100, 7).U8(1).U8(2));
    const QStringList fromSlot = hex(Wire().U8(0x73).U32(SampleData::Sword).U8(1).Pos(101, 100, 7).U8(9).U8(0));
    QTest::newRow("bag, yes moves it") << "bag" << "pb_yes" << fromBag;
    QTest::newRow("bag, no leaves it") << "bag" << "pb_no" << QStringList();
    QTest::newRow("bag, closing the box leaves it") << "bag" << "close" << QStringList();
    QTest::newRow("weapon slot, yes moves it") << "slot" << "pb_yes" << fromSlot;
    QTest::newRow("weapon slot, no leaves it") << "slot" << "pb_no" << QStringList();
}

void TstMapMouse::lockedItemAsksBeforeItGoesOnTheMap()
{
    QFETCH(QString, from);
    QFETCH(QString, answer);
    QFETCH(QStringList, sent);
    const bool yes = answer == QLatin1String("pb_yes");
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    ItemType *sword = ItemTypeDatabase::Instance().FindType(SampleData::Sword);
    QVERIFY(sword);
    sword->flag37 = true;
    QWidget *cell = nullptr;
    if (from == QLatin1String("bag")) {
        const auto bag = ItemWindowFixture::NewContainer(SampleData::Bag, 8);
        bag->SetItem(CreateItem(SampleData::Sword, 1), 2);
        dlg_container *bagWindow = f.ShowBag(bag, QPoint(1100, 40));
        QVERIFY(bagWindow);
        cell = bagWindow->GetCells()[2];
    } else {
        f.state->equipment[9] = CreateItem(SampleData::Sword, 1);
        f.windows->ShowInventory(true);
        f.windows->inventoryWindow->move(1100, 300);
        QVERIFY(QTest::qWaitForWindowExposed(f.windows->inventoryWindow));
        f.windows->inventoryWindow->Refresh(0);
        cell = f.windows->inventoryWindow->GetSlot(9);
    }
    QWidget *game = f.window->GetGameArea();
    const QPoint drop = game->mapToGlobal(f.CellCentre(kEastCell));
    QCOMPARE(QApplication::widgetAt(drop)->window(), f.window.get());
    QVERIFY(ItemWindowFixture::Sent([&] { SystemDrag::Drag(cell, drop); }).isEmpty());
    QVERIFY(g_messageBox->isVisible());
    QVERIFY(f.state->dragInProgress);
    QPushButton *button = g_messageBox->findChild<QPushButton *>(answer);
    QVERIFY(button || answer == QLatin1String("close"));
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        if (button)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            g_messageBox->windowHandle()->close();  // what the desktop sends for Alt+F4
    });
    sword->flag37 = false;
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QVERIFY(!g_messageBox->isVisible());
    QVERIFY(!f.state->dragInProgress);
    // Nothing waits for the box any more: the next drag starts.
    QVERIFY(!f.state->dragAwaitsAnswer);
    if (!yes)
        QCOMPARE(f.state->dragSource.kind, int32_t(ItemLocation::None));
    // A later Enter over a hotkey button rewrites nothing.
    const std::shared_ptr<Hotkey> hotkey = f.state->hotkeys.GetHotkey(0);
    QVERIFY(hotkey);
    const uint32_t before = hotkey->item;
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.window->GetHotkeyButton(0), &enter);
    QCOMPARE(hotkey->item, before);
}

void TstMapMouse::hidingTheDraggedFromWindowDropsNothing_data()
{
    // Where the sword is dragged from, the shortcut key that hides that
    // window while the button is still held, what the key asks of the
    // server, and the server's answer that hides the window (none: the key
    // hides it itself).
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("control");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("bag, key 1") << "bag" << int(Qt::Key_1) << false << QStringList{QStringLiteral("81 01")}
                                << Wire().U8(0x81).U8(1).Bytes();
    QTest::newRow("equipment, Control+E") << "slot" << int(Qt::Key_E) << true << QStringList() << QByteArray();
}

void TstMapMouse::hidingTheDraggedFromWindowDropsNothing()
{
    QFETCH(QString, from);
    QFETCH(int, key);
    QFETCH(bool, control);
    QFETCH(QStringList, asked);
    QFETCH(QByteArray, answer);
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    f.state->options.SetDefaultShortcuts();
    QWidget *cell = nullptr;
    if (from == QLatin1String("bag")) {
        const auto bag = ItemWindowFixture::NewContainer(SampleData::Bag, 8);
        bag->SetItem(CreateItem(SampleData::Sword, 1), 2);
        bag->SetOpen(1);
        dlg_container *bagWindow = f.ShowBag(bag, QPoint(1140, 40));
        QVERIFY(bagWindow);
        cell = bagWindow->GetCells()[2];
    } else {
        f.state->equipment[9] = CreateItem(SampleData::Sword, 1);
        f.windows->ShowInventory(true);
        f.windows->inventoryWindow->move(1140, 300);
        QVERIFY(QTest::qWaitForWindowExposed(f.windows->inventoryWindow));
        f.windows->inventoryWindow->Refresh(0);
        cell = f.windows->inventoryWindow->GetSlot(9);
    }
    QWidget *source = cell->window();
    QWidget *game = f.window->GetGameArea();
    const QPoint overMap = game->mapToGlobal(f.CellCentre(kEastCell));
    QCOMPARE(QApplication::widgetAt(overMap)->window(), f.window.get());
    // The pointer rests on the cell (the window beside the main one, so the
    // system finds it there); the button goes down there and the drag runs
    // out over the map, all through the system's window.
    const QPoint start = cell->mapToGlobal(cell->rect().center());
    QVERIFY(!f.window->frameGeometry().contains(start));
    QCursor::setPos(start);
    QWindow *sourceWindow = source->windowHandle();
    QTest::mousePress(sourceWindow, Qt::LeftButton, {}, source->mapFromGlobal(start));
    QTest::mouseMove(sourceWindow, source->mapFromGlobal(start + QPoint(3, 3)));
    QTest::mouseMove(sourceWindow, source->mapFromGlobal(overMap));
    QVERIFY(f.state->dragInProgress);
    QCOMPARE(QGuiApplication::mouseButtons(), Qt::MouseButtons(Qt::LeftButton));
    // The key hides the window dragged from (or asks the server to); the
    // system then finds the pointer over the map and tells it so, the
    // button still held.
    const QList<QByteArray> byKey = ItemWindowFixture::Sent([&] {
        const Qt::KeyboardModifiers mods = control ? Qt::ControlModifier : Qt::NoModifier;
        if (control)
            QTest::keyPress(f.window.get(), Qt::Key_Control);
        QTest::keyPress(f.window.get(), Qt::Key(key), mods);
        f.window->PollHeldKeys();
        QTest::keyRelease(f.window.get(), Qt::Key(key), mods);
        if (control)
            QTest::keyRelease(f.window.get(), Qt::Key_Control);
    });
    QCOMPARE(ItemWindowFixture::Hex(byKey), asked);
    if (!answer.isEmpty()) {
        GameConnection server;
        QVERIFY(WorldWire::Deliver(server, {answer}));
    }
    QVERIFY(!source->isVisible());
    const QList<QByteArray> whileHeld =
        ItemWindowFixture::Sent([&] {
            QCursor::setPos(overMap + QPoint(1, 0));
            QCoreApplication::processEvents();
        });
    QCOMPARE(ItemWindowFixture::Hex(whileHeld), QStringList());
    // The drag went with its window: the item stays where it was and the
    // release over the map moves nothing.
    QVERIFY(!f.windows->mouseItemWindow->isVisible());
    QVERIFY(!f.state->dragInProgress);
    QCOMPARE(f.state->dragSource.kind, int32_t(ItemLocation::None));
    const QList<QByteArray> atRelease = ItemWindowFixture::Sent([&] {
        QTest::mouseRelease(f.window->windowHandle(), Qt::LeftButton, {}, f.window->mapFromGlobal(overMap));
    });
    QCOMPARE(ItemWindowFixture::Hex(atRelease), QStringList());
    QCOMPARE(f.window->itemDragState, 0);
}

void TstMapMouse::lockedQuestionTakenAwayLeavesTheItem_data()
{
    // What the server sends while the locked item's question is open: its
    // own message box or a notice in place of the question, or the end of
    // the session.
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("a message box of the server")
        << QByteArray(Wire().U8(0x05).U32(1).U32(1).U32(189).U32(2142).U32(0));
    QTest::newRow("the world left") << QByteArray(Wire().U8(0x09).U8(1));
    QTest::newRow("a refused logout's notice") << QByteArray(Wire().U8(0x09).U8(0));
}

void TstMapMouse::lockedQuestionTakenAwayLeavesTheItem()
{
    QFETCH(QByteArray, message);
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    g_inGame = true;
    ClientAccountWindows accountWindows;
    ItemType *sword = ItemTypeDatabase::Instance().FindType(SampleData::Sword);
    QVERIFY(sword);
    sword->flag37 = true;
    const auto bag = ItemWindowFixture::NewContainer(SampleData::Bag, 8);
    bag->SetItem(CreateItem(SampleData::Sword, 1), 2);
    bag->SetItem(CreateItem(SampleData::GoldCoins, 7), 4);
    dlg_container *bagWindow = f.ShowBag(bag, QPoint(20, 40));
    QVERIFY(bagWindow);
    const QPoint drop = f.window->GetGameArea()->mapToGlobal(f.CellCentre(kEastCell));
    QVERIFY(ItemWindowFixture::Sent([&] { SystemDrag::Drag(bagWindow->GetCells()[2], drop); }).isEmpty());
    QVERIFY(g_messageBox->isVisible());
    GameConnection server;
    QVERIFY(WorldWire::Deliver(server, {message}));
    QCoreApplication::processEvents();
    sword->flag37 = false;
    if (g_messageBox->isVisible()) {
        QPushButton *ok = g_messageBox->findChild<QPushButton *>("pb_ok");
        QVERIFY(ok && ok->isVisible());
        // The server's box is answered; the sword is not moved.
        for (const QByteArray &frame : ItemWindowFixture::Sent([&] { QTest::mouseClick(ok, Qt::LeftButton); }))
            QVERIFY(!frame.startsWith(char(0x76)));
    }
    QVERIFY(!g_messageBox->isVisible());
    // Back in the game, the next drag moves its item.
    if (!g_inGame) {
        g_inGame = true;
        f.window->EnableGameInput();
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        bagWindow = f.ShowBag(bag, QPoint(20, 40));
        QVERIFY(bagWindow);
    }
    const QList<QByteArray> frames = ItemWindowFixture::Sent(
        [&] { SystemDrag::Drag(bagWindow->GetCells()[4], bagWindow->GetCells()[5]); });
    g_inGame = false;
    QCOMPARE(ItemWindowFixture::Hex(frames),
             QStringList{QString::fromLatin1(Wire().U8(0x77).U32(SampleData::GoldCoins).U8(7).U8(1).U8(4).U8(1).U8(5)
                                                 .Bytes().toHex(' '))});
}

void TstMapMouse::creatureDraggedOffTheMapGoesOnlyToATile_data()
{
    // Where the rat north of the player is let go, and what goes out.
    QTest::addColumn<QString>("onto");
    QTest::addColumn<QStringList>("sent");
    const QByteArray push = Wire().U8(0x70).U32(kOtherId).Pos(101, 100, 7);
    QTest::newRow("a tile: pushed there") << "tile" << QStringList{QString::fromLatin1(push.toHex(' '))};
    QTest::newRow("a hotkey button: it keeps its spell") << "hotkey" << QStringList();
    QTest::newRow("a bag cell: nothing") << "bag" << QStringList();
}

void TstMapMouse::creatureDraggedOffTheMapGoesOnlyToATile()
{
    QFETCH(QString, onto);
    QFETCH(QStringList, sent);
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    f.Other('M', kNorth)->SetSpeed(100);
    const std::shared_ptr<Hotkey> hotkey = f.state->hotkeys.GetHotkey(2);
    QVERIFY(hotkey);
    hotkey->spell = 3;
    hotkey->item = 0;
    const auto bag = ItemWindowFixture::NewContainer(SampleData::Bag, 8);
    dlg_container *bagWindow = f.ShowBag(bag, QPoint(100, 150));
    QVERIFY(bagWindow);
    QWidget *game = f.window->GetGameArea();
    QWidget *place = onto == QLatin1String("hotkey") ? static_cast<QWidget *>(f.window->GetHotkeyButton(2))
                     : onto == QLatin1String("bag")  ? static_cast<QWidget *>(bagWindow->GetCells()[3])
                                                     : nullptr;
    const QPoint drop = place ? place->mapToGlobal(place->rect().center()) : game->mapToGlobal(f.CellCentre(kEastCell));
    if (place)
        QCOMPARE(QApplication::widgetAt(drop), place);
    // Pressed on the rat, moved and let go: the game area keeps the mouse.
    const QPoint from = f.CellCentre(QPoint(10, 5));
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        QTest::mousePress(game, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, from + QPoint(4, 4), game->mapToGlobal(from + QPoint(4, 4)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(game, &move);
        QTest::mouseRelease(game, Qt::LeftButton, {}, game->mapFromGlobal(drop));
    });
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QCOMPARE(hotkey->spell, 3u);
    QCOMPARE(hotkey->item, 0u);
    QVERIFY(!f.state->dragInProgress);
    QCOMPARE(f.window->itemDragState, 0);
    QCOMPARE(f.state->GetCursorMode(), quint8(1));
}

void TstMapMouse::theMenuOfATileItemClosesWhenTheServerTakesIt_data()
{
    // The menu of the bag east of the player (on grass) is open; the
    // server's message, and whether the menu closes at the next frame.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<bool>("closes");
    QTest::newRow("the bag removed") << Wire().U8(0x71).Pos(101, 100, 7).U32(SampleData::Bag).U32(1).Bytes()
                                     << true;
    QTest::newRow("the bag changed into a rope")
        << Wire().U8(0x72).Pos(101, 100, 7).U32(SampleData::Bag).U32(1).U16(SampleData::Rope).U8(0).Bytes() << true;
    QTest::newRow("the grass under it removed")
        << Wire().U8(0x71).Pos(101, 100, 7).U32(SampleData::Grass).U32(0).Bytes() << false;
    QTest::newRow("another tile changed") << Wire().U8(0x71).Pos(100, 99, 7).U32(SampleData::Grass).U32(0).Bytes()
                                          << false;
}

void TstMapMouse::theMenuOfATileItemClosesWhenTheServerTakesIt()
{
    QFETCH(QByteArray, message);
    QFETCH(bool, closes);
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    f.Lay(SampleData::Bag, kEast);
    f.Press(Qt::RightButton, kEastCell, Qt::ControlModifier);
    dlg_menu_context *menu = f.windows->contextMenu;
    QVERIFY(menu->isVisible());
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {message}));
    f.window->UpdateFrame(16000);
    QCOMPARE(menu->isVisible(), !closes);
    if (closes)
        return;
    // What stayed still acts on the bag.
    QListWidget *list = menu->List();
    const QList<QByteArray> sent = ItemWindowFixture::Sent(
        [&] { QTest::mousePress(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center()); });
    QCOMPARE(ItemWindowFixture::Hex(sent),
             ItemWindowFixture::Hex(
                 {Wire().U8(0x90).Pos(101, 100, 7).Pos(101, 100, 7).U32(SampleData::Bag).U8(0)}));
}

void TstMapMouse::theTooltipOfATileItemFollowsWhatTheServerLeavesThere_data()
{
    // The pointer rests on the bag east of the player (on grass) and its
    // tooltip is shown; the server's messages, and the type the tooltip
    // tells at the next frame (0: gone).
    QTest::addColumn<QList<QByteArray>>("messages");
    QTest::addColumn<quint32>("shown");
    const QByteArray bagGone = Wire().U8(0x71).Pos(101, 100, 7).U32(SampleData::Bag).U32(1).Bytes();
    QTest::newRow("the bag removed") << QList<QByteArray>{bagGone} << quint32(SampleData::Grass);
    QTest::newRow("the bag changed into a rope")
        << QList<QByteArray>{Wire().U8(0x72).Pos(101, 100, 7).U32(SampleData::Bag).U32(1).U16(SampleData::Rope).U8(0).Bytes()}
        << quint32(SampleData::Rope);
    QTest::newRow("the bag and the grass removed")
        << QList<QByteArray>{bagGone, Wire().U8(0x71).Pos(101, 100, 7).U32(SampleData::Grass).U32(0).Bytes()}
        << 0u;
    QTest::newRow("another tile changed")
        << QList<QByteArray>{Wire().U8(0x71).Pos(100, 99, 7).U32(SampleData::Grass).U32(0).Bytes()}
        << quint32(SampleData::Bag);
}

void TstMapMouse::theTooltipOfATileItemFollowsWhatTheServerLeavesThere()
{
    QFETCH(QList<QByteArray>, messages);
    QFETCH(quint32, shown);
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    f.Lay(SampleData::Bag, kEast);
    QWidget *game = f.window->GetGameArea();
    const QPoint point = f.CellCentre(kEastCell);
    QMouseEvent move(QEvent::MouseMove, point, game->mapToGlobal(point), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(game, &move);
    QHelpEvent rest(QEvent::ToolTip, point, game->mapToGlobal(point));
    QApplication::sendEvent(game, &rest);
    f.window->UpdateFrame(16000);
    f.window->UpdateTooltip();
    dlg_tooltip_game *tooltip = f.windows->tooltipWindow;
    QVERIFY(tooltip->isVisible());
    QVERIFY(tooltip->GetItem());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), quint32(SampleData::Bag));

    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, messages));
    f.window->UpdateFrame(16000);
    f.window->UpdateTooltip();
    const auto hide = qScopeGuard([&] { f.window->HideTooltip(); });
    QCOMPARE(tooltip->isVisible(), shown != 0);
    if (!shown)
        return;
    QVERIFY(tooltip->GetItem());
    QCOMPARE(tooltip->GetItem()->GetTypeId(), shown);
    const StrokeLabel *name = tooltip->findChild<StrokeLabel *>(QStringLiteral("lbl_name"));
    QVERIFY(name);
    QCOMPARE(name->text(), f.state->GetText(tooltip->GetItem()->GetType()->nameTextId));
}

void TstMapMouse::aDragWhileASpellWaitsForItsTileBringsTheCrosshairBack()
{
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.state->hotkeys.current = 0;
    const std::shared_ptr<Hotkey> spell = f.state->hotkeys.GetHotkey(1);
    QVERIFY(spell);
    spell->spell = SampleData::FireWave;
    spell->spellLevel = 2;
    spell->usage = 4;
    spell->key = Qt::Key_F5;
    QTest::keyPress(f.window.get(), Qt::Key_F5);
    f.window->PollHeldKeys();
    QTest::keyRelease(f.window.get(), Qt::Key_F5);
    QCOMPARE(f.window->pendingUseMode, 2);
    QCOMPARE(f.state->GetCursorMode(), quint8(2));
    // The coins are moved to another cell of the bag meanwhile.
    const auto bag = ItemWindowFixture::NewContainer(SampleData::Bag, 8);
    bag->SetItem(CreateItem(SampleData::GoldCoins, 7), 1);
    bag->SetOpen(1);
    dlg_container *bagWindow = f.ShowBag(bag, QPoint(300, 40));
    QVERIFY(bagWindow);
    const QList<QByteArray> moved =
        ItemWindowFixture::Sent([&] { SystemDrag::Drag(bagWindow->GetCells()[1], bagWindow->GetCells()[4], {}); });
    QCOMPARE(moved.size(), 1);
    QCOMPARE(f.window->pendingUseMode, 2);
    QCOMPARE(f.state->GetCursorMode(), quint8(2));
    // The next press on the map casts the spell there, as the cursor says.
    const QList<QByteArray> cast = f.Press(Qt::LeftButton, kEastCell);
    QCOMPARE(ItemWindowFixture::Hex(cast),
             ItemWindowFixture::Hex(
                 {Wire().U8(0x91).U32(SampleData::FireWave).U8(2).U8(4).U32(0).Pos(101, 100, 7)}));
    QCOMPARE(f.state->GetCursorMode(), quint8(1));
}

void TstMapMouse::pressTakingAnotherItemDropsTheArmedUse_data()
{
    // With the rope of the bag armed (a right press on it), a left click
    // somewhere else, then a left press on the tile east of the player:
    // what the two send. The loot row and the see-through minimap take
    // their own item as the one pressed; the rope must not go out as that
    // item, nor that item as the rope.
    QTest::addColumn<QString>("click");
    QTest::addColumn<QStringList>("sent");
    const QString ropeOnEast =
        QString::fromLatin1(Wire().U8(0x98).U32(SampleData::Rope).U8(4).U8(1).U32(3).U8(1).Pos(101, 100, 7).Bytes().toHex(' '));
    QTest::newRow("an empty bag cell: the rope is used") << "empty cell" << QStringList{ropeOnEast};
    QTest::newRow("a loot row") << "loot row" << QStringList();
    QTest::newRow("the see-through minimap") << "minimap" << QStringList();
}

void TstMapMouse::pressTakingAnotherItemDropsTheArmedUse()
{
    QFETCH(QString, click);
    QFETCH(QStringList, sent);
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    const auto bag = ItemWindowFixture::NewContainer(SampleData::Bag, 8);
    bag->SetItem(CreateItem(SampleData::Rope, 1), 3);
    bag->SetOpen(1);
    dlg_container *bagWindow = f.ShowBag(bag, QPoint(1140, 40));
    QVERIFY(bagWindow);
    const auto loot = ItemWindowFixture::NewContainer(SampleData::Corpse, 30);
    loot->SetItem(CreateItem(SampleData::GoldCoins, 12), 0);
    f.state->lootContainer = loot;
    f.windows->ShowCorpse(true);
    dlg_corpse *lootWindow = f.windows->corpseWindow;
    lootWindow->move(1140, 400);
    QVERIFY(QTest::qWaitForWindowExposed(lootWindow));
    QWidget *game = f.window->GetGameArea();
    QWidget *clicked = bagWindow->GetCells()[5];
    QPoint at = clicked->rect().center();
    if (click == QLatin1String("loot row")) {
        clicked = lootWindow->GetRows()[0];
        at = clicked->rect().center();
    } else if (click == QLatin1String("minimap")) {
        // The disc lies over the tile north of the player, coins on it.
        f.Lay(SampleData::GoldCoins, kNorth, 5);
        f.windows->CreateMinimapWindow();
        f.windows->ShowMinimap(true);
        dlg_minimap *minimap = f.windows->minimapWindow;
        QVERIFY(minimap && QTest::qWaitForWindowExposed(minimap));
        const QPoint north = game->mapToGlobal(f.CellCentre(QPoint(10, 5)));
        const QPoint disc = minimap->GetMinimapLabel()->geometry().center();
        minimap->move(minimap->parentWidget()->mapFromGlobal(north) - disc);
        QPushButton *style = minimap->findChild<QPushButton *>(QStringLiteral("pb_style"));
        QVERIFY(style);
        QTest::mouseClick(style, Qt::LeftButton);
        clicked = minimap->GetMinimapLabel();
        at = clicked->mapFromGlobal(north);
    }
    // A step still unanswered: no click walks.
    PlayerSession::Instance().walking = 1;
    QTest::mousePress(bagWindow->GetCells()[3], Qt::RightButton);
    QCOMPARE(f.window->pendingUseMode, 1);
    const QList<QByteArray> frames = ItemWindowFixture::Sent([&] {
        QTest::mouseClick(clicked, Qt::LeftButton, {}, at);
        QTest::mousePress(game, Qt::LeftButton, {}, f.CellCentre(kEastCell));
    });
    QTest::mouseRelease(game, Qt::LeftButton, {}, f.CellCentre(kEastCell));
    PlayerSession::Instance().walking = 0;
    MinimapManager::Instance().SetStyle(0);
    f.state->lootContainer.reset();
    QCOMPARE(ItemWindowFixture::Hex(frames), sent);
    QCOMPARE(f.window->pendingUseMode, 0);
    QCOMPARE(f.state->GetCursorMode(), quint8(1));
}


void TstMapMouse::aUseWithHotkeyDuringADragLeavesTheDragAlone_data()
{
    // Whether the pointer has moved (the drag runs) before the key.
    QTest::addColumn<bool>("moved");
    QTest::newRow("while dragging") << true;
    QTest::newRow("pressed, not yet moved") << false;
}

void TstMapMouse::aUseWithHotkeyDuringADragLeavesTheDragAlone()
{
    QFETCH(bool, moved);
    MapFixture f;
    QVERIFY(f.loaded);
    QVERIFY(f.exposed);
    f.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
    f.state->hotkeys.current = 0;
    const std::shared_ptr<Hotkey> rope = f.state->hotkeys.GetHotkey(0);
    QVERIFY(rope);
    rope->item = SampleData::Rope;
    rope->usage = 4;
    rope->key = Qt::Key_F1;
    const auto bag = ItemWindowFixture::NewContainer(SampleData::Bag, 8);
    bag->SetItem(CreateItem(SampleData::GoldCoins, 7), 1);
    bag->SetOpen(1);
    dlg_container *bagWindow = f.ShowBag(bag, QPoint(300, 40));
    QVERIFY(bagWindow);
    QWidget *from = bagWindow->GetCells()[1];
    QWidget *onto = bagWindow->GetCells()[4];
    const QPoint start = from->rect().center();
    const auto move = [&] {
        const QPoint to = start + QPoint(3, 3);
        QMouseEvent e(QEvent::MouseMove, to, from->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(from, &e);
    };
    const auto hotkey = [&] {
        QTest::keyPress(f.window.get(), Qt::Key_F1);
        f.window->PollHeldKeys();
        QTest::keyRelease(f.window.get(), Qt::Key_F1);
    };
    const QList<QByteArray> sent = ItemWindowFixture::Sent([&] {
        QTest::mousePress(from, Qt::LeftButton, {}, start);
        if (moved)
            move();
        hotkey();
        if (!moved)
            move();
        QTest::mouseRelease(from, Qt::LeftButton, {}, from->mapFromGlobal(onto->mapToGlobal(onto->rect().center())));
    });
    // The coins go where they were dropped; the key aimed at nothing.
    QCOMPARE(ItemWindowFixture::Hex(sent),
             ItemWindowFixture::Hex({Wire().U8(0x77).U32(SampleData::GoldCoins).U8(7).U8(1).U8(1).U8(1).U8(4)}));
    QCOMPARE(f.window->pendingUseMode, 0);
    QCOMPARE(f.state->GetCursorMode(), quint8(1));
}

QTEST_MAIN(TstMapMouse)
#include "tst_mapmouse.moc"
