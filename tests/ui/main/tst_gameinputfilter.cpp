// The application-wide filter records held keys by virtual key, newest
// first, and forgets them when activation is lost; it never consumes keys
// except the ones the hotkey bar's scroll area would scroll with. It arms
// the tooltip where the mouse rests, hides it on any move, and starts an
// item drag only for what may be moved.
#include "MainWindowFixture.h"
#include "WorldFixture.h"

#include "WorldWire.h"

#include "core/CustomStyle.h"
#include "core/PlayerSession.h"
#include "data/Item.h"
#include "net/GameConnection.h"
#include "platform/HeldKeys.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/social/dlg_chat.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/Tile.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QtTest>

namespace {

// The event lives on the stack, which works because sendEvent delivers it before returning.
// Filters on the application run ahead of the receiver, so the window's filter sees the key first.
void Key(QObject *to, QEvent::Type type, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, bool repeat = false)
{
    QKeyEvent event(type, key, mods, QString(), repeat);
    QApplication::sendEvent(to, &event);
}

// The main window of MainWindowFixture with its filter installed on the application, so that
// events sent to a widget or to qApp pass through it.
struct FilterFixture : MainWindowFixture
{
    // HeldKeys is one instance for the whole process and outlives the fixture, so keys a previous
    // test left down are cleared before game input is enabled.
    FilterFixture()
    {
        HeldKeys::Instance().Clear();
        window->EnableGameInput();
        qApp->installEventFilter(window.get());
    }
    // This body runs before the base class destroys the window, so the pointer is still valid
    // while the filter is taken off the application.
    ~FilterFixture() { qApp->removeEventFilter(window.get()); }
    std::vector<int> Keys() const { return window->pressedKeys; }
    // As a spell hotkey does: spell 35 at level 3 waits for a tile.
    void ArmSpellTarget()
    {
        // The writes belong together: mode 2 marks a waiting spell, the id and level go into the
        // 0x91 request, and cursor mode 2 is what the tests expect to turn back to 1 once the
        // target is picked or dropped.
        window->pendingUseMode = 2;
        window->pendingUseId = 35;
        window->pendingSpellLevel = 3;
        state->SetCursorMode(2);
    }
};

} // namespace

class TstGameInputFilter : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(WorldFixture::LoadData()); }
    void recordsPressedKeysNewestFirstWithoutDuplicates();
    void releaseForgetsKeyButAutoRepeatReleaseKeepsIt();
    void modifiersAreNeverRecorded();
    void keysOutsideTheTableAreNotRecorded();
    void keyPressOnHotkeyScrollAreaIsSwallowed();
    void openChatLineRecordsOnlyReturn_data();
    void openChatLineRecordsOnlyReturn();
    void keysAreNotRecordedWithoutGameKeys();
    void applicationDeactivationDropsHeldKeys_data();
    void applicationDeactivationDropsHeldKeys();
    void mainWindowDeactivationDropsHeldKeys();
    void wheelOverGameViewIsConsumed();
    void restingOnPvpButtonArmsCaptionTooltipUntilMouseMoves();
    void firstMoveStartsDragOnlyForMovableThings_data();
    void firstMoveStartsDragOnlyForMovableThings();
    void dropOntoNpcConversationIsRefused();
    void pointerOverGameViewWakesTooltipsLater();
    void pressPicksOrDropsTheMapTarget_data();
    void pressPicksOrDropsTheMapTarget();
    void enteringAndLeavingTheGameDropTheMapTarget_data();
    void enteringAndLeavingTheGameDropTheMapTarget();
};

// Up gives {0x26}, A goes in front to give {0x41, 0x26}, and the auto-repeated Up changes nothing.
// A repeat recorded anew would show 0x26 twice or move it back to the front.
void TstGameInputFilter::recordsPressedKeysNewestFirstWithoutDuplicates()
{
    FilterFixture f;
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Up);
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_A);
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, true);
    QCOMPARE(f.Keys(), (std::vector<int>{0x41, 0x26}));
    QVERIFY(HeldKeys::Instance().IsDown(0x26));
}

// Up and Left are held as {0x25, 0x26}. An auto-repeat release of Up must not count as letting go,
// since the key is still down; its real release leaves {0x25}, and Left's empties the list.
void TstGameInputFilter::releaseForgetsKeyButAutoRepeatReleaseKeepsIt()
{
    FilterFixture f;
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Up);
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Left);
    // Seen by a poll, a key goes on its release (an unseen one waits for the
    // next poll).
    f.window->PollHeldKeys();
    Key(f.window.get(), QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, true);
    QVERIFY(HeldKeys::Instance().IsDown(0x26));
    QCOMPARE(f.Keys(), (std::vector<int>{0x25, 0x26}));
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, true);
    QCOMPARE(f.Keys(), (std::vector<int>{0x25, 0x26}));
    Key(f.window.get(), QEvent::KeyRelease, Qt::Key_Up);
    QCOMPARE(f.Keys(), std::vector<int>{0x25});
    Key(f.window.get(), QEvent::KeyRelease, Qt::Key_Left);
    QVERIFY(f.Keys().empty());
    QVERIFY(!HeldKeys::Instance().IsDown(0x25));
}

// Shift and Control stay out of pressedKeys, while HeldKeys still answers for Shift through
// Modifiers(). An empty list therefore does not mean that no modifier is held.
void TstGameInputFilter::modifiersAreNeverRecorded()
{
    FilterFixture f;
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
    QVERIFY(f.Keys().empty());
    QVERIFY(HeldKeys::Instance().Modifiers() & Qt::ShiftModifier);
}

void TstGameInputFilter::keysOutsideTheTableAreNotRecorded()
{
    FilterFixture f;
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Eacute);
    QVERIFY(f.Keys().empty());
}

void TstGameInputFilter::keyPressOnHotkeyScrollAreaIsSwallowed()
{
    FilterFixture f;
    // The filter is called directly, through QObject where eventFilter is public, because its
    // return value is the point: true keeps the Down key from scrolling the hotkey area.
    QObject *filter = f.window.get();
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QVERIFY(filter->eventFilter(f.window->GetHotkeyArea(), &down));
    QVERIFY(f.Keys().empty());
}

void TstGameInputFilter::openChatLineRecordsOnlyReturn_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("recorded");
    QTest::newRow("letter") << int(Qt::Key_W) << false;
    QTest::newRow("arrow") << int(Qt::Key_Up) << false;
    QTest::newRow("return") << int(Qt::Key_Return) << true;
}

void TstGameInputFilter::openChatLineRecordsOnlyReturn()
{
    QFETCH(int, key);
    QFETCH(bool, recorded);
    FilterFixture f;
    QVERIFY(f.windows->chatWindow);
    f.windows->chatWindow->SetInputEnabled(2);
    Key(f.window.get(), QEvent::KeyPress, key);
    QCOMPARE(f.Keys().size(), size_t(recorded ? 1 : 0));
}

void TstGameInputFilter::keysAreNotRecordedWithoutGameKeys()
{
    FilterFixture f;
    // A visible window that takes the game's input, then one that only
    // holds the keyboard.
    QWidget options;
    f.windows->RegisterWindow(WindowId::Options, false, false, &options, true);
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Up);
    QVERIFY(f.Keys().empty());
    // Without this the Options entry would still block the keys, and the second half would pass
    // whatever the trade window did.
    f.windows->ClearWindowRegistry();
    QWidget trade;
    f.windows->RegisterWindow(WindowId::NpcTrade, true, true, &trade, true);
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Up);
    QVERIFY(f.Keys().empty());
}

void TstGameInputFilter::applicationDeactivationDropsHeldKeys_data()
{
    QTest::addColumn<bool>("gameKeys");
    QTest::newRow("game keys") << true;
    QTest::newRow("no game keys") << false;
}

void TstGameInputFilter::applicationDeactivationDropsHeldKeys()
{
    QFETCH(bool, gameKeys);
    FilterFixture f;
    // The press comes before the Options window is registered; the other way round Up would not be
    // recorded and the empty list would prove nothing.
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Up);
    // Smart cast keys are kept by virtual key as well, 0x26 being Up, and have to go together with
    // the held keys.
    f.window->smartCastKeys[0x26] = std::make_shared<Hotkey>();
    QWidget options;
    if (!gameKeys)
        f.windows->RegisterWindow(WindowId::Options, false, false, &options, true);
    QEvent deactivate(QEvent::ApplicationDeactivate);
    QApplication::sendEvent(qApp, &deactivate);
    QVERIFY(f.Keys().empty());
    QVERIFY(f.window->smartCastKeys.empty());
    QVERIFY(HeldKeys::Instance().IsEmpty());
}

void TstGameInputFilter::mainWindowDeactivationDropsHeldKeys()
{
    FilterFixture f;
    Key(f.window.get(), QEvent::KeyPress, Qt::Key_Up);
    f.window->tooltipOwner = 1;
    QEvent deactivate(QEvent::WindowDeactivate);
    QApplication::sendEvent(f.window.get(), &deactivate);
    QVERIFY(f.Keys().empty());
    QVERIFY(HeldKeys::Instance().IsEmpty());
    QCOMPARE(f.window->tooltipOwner, 0);
}

void TstGameInputFilter::wheelOverGameViewIsConsumed()
{
    FilterFixture f;
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QObject *filter = f.window.get();
    QVERIFY(!filter->eventFilter(f.window->GetRightArea(), &wheel));
    QVERIFY(filter->eventFilter(f.window->GetGameArea(), &wheel));
}

// Qt sends the ToolTip event once the pointer has rested. It sets tooltipOwner to 1 and takes the
// event's global point (40, 50) as anchor, not the local (3, 3). A move of one pixel then clears
// the owner and the change flag again.
void TstGameInputFilter::restingOnPvpButtonArmsCaptionTooltipUntilMouseMoves()
{
    FilterFixture f;
    auto *button = f.window->findChild<QPushButton *>(QStringLiteral("pb_pvp_yellow"));
    QVERIFY(button);
    QHelpEvent rest(QEvent::ToolTip, QPoint(3, 3), QPoint(40, 50));
    QApplication::sendEvent(button, &rest);
    QCOMPARE(f.window->tooltipOwner, 1);
    QVERIFY(f.window->tooltipChanged);
    QCOMPARE(f.window->tooltipAnchor, QPoint(40, 50));
    QCOMPARE(f.windows->tooltipWindow->GetKind(), int(dlg_tooltip_game::CaptionKind));

    QMouseEvent move(QEvent::MouseMove, QPointF(4, 3), QPointF(41, 50), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(button, &move);
    QCOMPARE(f.window->tooltipOwner, 0);
    QVERIFY(!f.window->tooltipChanged);
}

// Drag states as the rows use them: 1 is a press waiting for its first move, 2 a running drag, 0
// none. An item type missing from the data (9999) counts as fixed, while type 77 with the creature
// flag set can be dragged.
void TstGameInputFilter::firstMoveStartsDragOnlyForMovableThings_data()
{
    QTest::addColumn<int>("itemType");
    QTest::addColumn<int>("creature");
    QTest::addColumn<int>("stateAfter");
    QTest::newRow("movable item") << int(WorldFixture::Chair) << 0 << 2;
    QTest::newRow("fixed item") << int(WorldFixture::Marker) << 0 << 0;
    QTest::newRow("unknown item") << 9999 << 0 << 0;
    QTest::newRow("creature") << 77 << 1 << 2;
}

void TstGameInputFilter::firstMoveStartsDragOnlyForMovableThings()
{
    QFETCH(int, itemType);
    QFETCH(int, creature);
    QFETCH(int, stateAfter);
    FilterFixture f;
    f.state->dragSource = ItemLocation();
    f.state->dragSource.kind = ItemLocation::MapTile;
    f.state->dragSource.itemType = itemType;
    f.state->dragSource.flag = uint8_t(creature);
    f.state->dragInProgress = false;
    f.window->itemDragState = 1;
    QObject *filter = f.window.get();
    QMouseEvent move(QEvent::MouseMove, QPointF(4, 3), QPointF(41, 50), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // The move is consumed in either outcome; what differs is the state it leaves. A started drag
    // has itemDragState 2, dragInProgress and cursor mode 2 together, and a refused one has all
    // three at 0 or false.
    QVERIFY(filter->eventFilter(f.window->GetGameArea(), &move));
    QCOMPARE(f.window->itemDragState, stateAfter);
    QCOMPARE(f.state->dragInProgress, stateAfter == 2);
    QCOMPARE(f.state->GetCursorMode(), quint8(stateAfter == 2 ? 2 : 0));
}

void TstGameInputFilter::dropOntoNpcConversationIsRefused()
{
    FilterFixture f;
    f.windows->ShowNpcTalk(true, false);
    QVERIFY(f.windows->npcTalkWindow);
    f.state->dragInProgress = true;
    f.state->SetCursorMode(2);
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(f.windows->npcTalkWindow, &enter);
    QVERIFY(!f.state->dragInProgress);
    QCOMPARE(f.state->GetCursorMode(), quint8(1));
}

void TstGameInputFilter::pointerOverGameViewWakesTooltipsLater()
{
    // setStyle hands ownership to the application, so the style isn't deleted here and stays in
    // use for the tests that follow.
    auto *style = new CustomStyle();
    QApplication::setStyle(style);
    FilterFixture f;
    const int t = f.window->GetTileSize();
    // One pixel inside column 2, row 1. With tiles of 32 pixels this is (65, 33), and 65 / 32 = 2,
    // 33 / 32 = 1.
    QEnterEvent enter(QPointF(2 * t + 1, t + 1), QPointF(), QPointF());
    QApplication::sendEvent(f.window->GetGameArea(), &enter);
    // The filter switches the style's delay: 300 while the pointer is over the game view and 100
    // when it leaves, where the last hovered column also becomes -1.
    QCOMPARE(style->GetToolTipDelay(), 300);
    QVERIFY(f.window->cursorOverMap);
    QCOMPARE(QPoint(f.window->hoverCol, f.window->hoverRow), QPoint(2, 1));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(f.window->GetGameArea(), &leave);
    QCOMPARE(style->GetToolTipDelay(), 100);
    QVERIFY(!f.window->cursorOverMap);
    QCOMPARE(f.window->lastHoverCol, -1);
}

// The rows cover presses that pick a tile, miss it or land elsewhere. One of them is let through,
// the left press on another window, and there the target stays armed.
void TstGameInputFilter::pressPicksOrDropsTheMapTarget_data()
{
    // The target armed by an item hotkey (mode 1) or a spell hotkey (mode 2);
    // the press, its receiver and the request it sends (empty for none).
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("receiver");
    QTest::addColumn<QPoint>("cell");
    QTest::addColumn<int>("button");
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<bool>("consumed");
    const QByteArray useOnTile = Wire().U8(0x98).U32(WorldFixture::Torch).U8(6).U8(1).Pos(100, 100, 7);
    // This repeats what ArmSpellTarget stored, spell 35 and level 3, followed by use mode 4 for
    // the crosshair and creature id 0 because a tile is named.
    const QByteArray castAtTile = Wire().U8(0x91).U32(35).U8(3).U8(4).U32(0).Pos(100, 100, 7);
    // Cell (10, 6) lies at the walk origin (100, 100, 7), the one square the test gives a tile.
    // Cell (3, 2) is seven columns and four rows away from it.
    const QPoint tile(10, 6), bare(3, 2);
    QTest::newRow("item used on the tile") << 1 << "game" << tile << int(Qt::LeftButton) << useOnTile << true;
    QTest::newRow("spell cast at the tile") << 2 << "game" << tile << int(Qt::LeftButton) << castAtTile << true;
    QTest::newRow("left press off any tile") << 1 << "game" << bare << int(Qt::LeftButton) << QByteArray() << true;
    QTest::newRow("right press on the tile") << 2 << "game" << tile << int(Qt::RightButton) << QByteArray() << true;
    QTest::newRow("press beside the view") << 1 << "left" << tile << int(Qt::LeftButton) << QByteArray() << true;
    QTest::newRow("right press on a window") << 1 << "window" << tile << int(Qt::RightButton) << QByteArray() << true;
    QTest::newRow("left press on a window") << 2 << "window" << tile << int(Qt::LeftButton) << QByteArray() << false;
    // Armed by the chat's goto command: the tile goes out as a command line.
    const QByteArray gotoTile = Wire().U8(0x51).U8(2).Str("\\cgoto Alba,100,100,7").U16(0);
    QTest::newRow("goto the tile") << 3 << "game" << tile << int(Qt::LeftButton) << gotoTile << true;
    QTest::newRow("goto off any tile") << 3 << "game" << bare << int(Qt::LeftButton) << QByteArray() << true;
}

void TstGameInputFilter::pressPicksOrDropsTheMapTarget()
{
    QFETCH(int, mode);
    QFETCH(QString, receiver);
    QFETCH(QPoint, cell);
    QFETCH(int, button);
    QFETCH(QByteArray, request);
    QFETCH(bool, consumed);
    FilterFixture f;
    MainWindow &w = *f.window;
    const Position centre(100, 100, 7);
    GameMap &map = GameMap::Instance();
    map.SetCentre(Position(1100, 1100, 7));
    map.SetCentre(centre);
    w.walkOrigin = centre;
    map.GetTile(centre, true)->AddItem(CreateItem(WorldFixture::Ground, 1), -1);
    const auto player = Creature::Create(0x10000001);
    player->SetName(QStringLiteral("Alba"));
    PlayerSession::Instance().localPlayer = player;
    // Mode 1 is reached through UseHotkey with usage 4, the crosshair; the other two are written
    // straight into the window. The check after the branches confirms that the target stands armed
    // before the press.
    if (mode == 1) {
        auto hotkey = std::make_shared<Hotkey>();
        hotkey->item = WorldFixture::Torch;
        hotkey->usage = 4;
        w.UseHotkey(hotkey, false);
    } else if (mode == 2) {
        f.ArmSpellTarget();
    } else {
        w.pendingUseMode = 3;
        w.gotoMapMode = true;
        f.state->SetCursorMode(2);
    }
    QCOMPARE(w.pendingUseMode, mode);
    QWidget window;
    QObject *to = receiver == QLatin1String("game") ? w.GetGameArea()
                  : receiver == QLatin1String("left") ? w.findChild<QWidget *>(QStringLiteral("wgt_left"))
                                                      : &window;
    QVERIFY(to);
    const int t = w.GetTileSize();
    // The middle of the cell in the view's pixels: with 32-pixel tiles, cell (10, 6) gives (336,
    // 208).
    const QPointF at(cell.x() * t + t / 2, cell.y() * t + t / 2);
    QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::MouseButton(button), Qt::MouseButton(button),
                      Qt::NoModifier);
    bool taken = false;
    const QByteArray sent = WorldWire::Capture(
        [&](GameConnection &) { taken = static_cast<QObject *>(&w)->eventFilter(to, &press); },
        &GameConnection::Instance());
    QCOMPARE(sent.toHex(), request.toHex());
    QCOMPARE(taken, consumed);
    // A consumed press ends the waiting target completely, whether or not it hit a tile. A mode
    // left over could turn the next click on the map into another use.
    if (consumed) {
        QCOMPARE(w.pendingUseMode, 0);
        QCOMPARE(w.pendingUseId, 0);
        QCOMPARE(w.pendingSpellLevel, quint8(0));
        QVERIFY(!w.gotoMapMode);
        QCOMPARE(f.state->GetCursorMode(), quint8(1));
    } else {
        QCOMPARE(w.pendingUseMode, mode);
        QCOMPARE(f.state->GetCursorMode(), quint8(2));
    }
    PlayerSession::Instance().localPlayer.reset();
    map.SetCentre(Position(1100, 1100, 7));
}

void TstGameInputFilter::enteringAndLeavingTheGameDropTheMapTarget_data()
{
    QTest::addColumn<bool>("leaving");
    QTest::newRow("entering") << false;
    QTest::newRow("leaving") << true;
}

// The target is armed after the fixture has already enabled game input, so the entering row is a
// second EnableGameInput on the same window. Both ways must leave nothing armed.
void TstGameInputFilter::enteringAndLeavingTheGameDropTheMapTarget()
{
    QFETCH(bool, leaving);
    FilterFixture f;
    MainWindow &w = *f.window;
    f.ArmSpellTarget();
    w.gotoMapMode = true;
    if (leaving)
        w.LeaveGameInput();
    else
        w.EnableGameInput();
    QCOMPARE(w.pendingUseMode, 0);
    QCOMPARE(w.pendingUseId, 0);
    QCOMPARE(w.pendingSpellLevel, quint8(0));
    QVERIFY(!w.gotoMapMode);
    QCOMPARE(f.state->GetCursorMode(), quint8(1));
}

// The class with Q_OBJECT is declared in this source file, so its moc output has to be included
// here, after the class.
QTEST_MAIN(TstGameInputFilter)
#include "tst_gameinputfilter.moc"
