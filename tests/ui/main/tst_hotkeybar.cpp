// The main window's left column against the local test server: the fifty
// bar buttons, scrolling and paging the hotkey sets, a click using the
// slot's hotkey and a right click opening the editor on it, the PvP, store
// and logout buttons. Clicks are real mouse events through the
// application's filter; the server's received requests are the evidence.
#include "LoopbackScene.h"
#include "PaintCounter.h"
#include "SampleMainWindow.h"
#include "WorldWire.h"

#include "core/ClientGlobals.h"
#include "core/PlayerSession.h"
#include "data/ImageArchive.h"
#include "fixtures/SampleDataSet.h"
#include "data/SpellTable.h"
#include "net/GameConnection.h"
#include "render/GLGameWidget.h"
#include "settings/HotkeySets.h"
#include "settings/Shortcut.h"
#include "ui/dialogs/trade/dlg_store.h"
#include "ui/main/HotkeyButton.h"
#include "ui/main/dlg_hotkey_config.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"
#include "world/Creature.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QTableWidget>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QtTest>

namespace {

// QImage's comparison takes images of different formats as different, so both sides are brought to
// one format first.
QImage Argb(const QImage &image) { return image.convertToFormat(QImage::Format_ARGB32); }

} // namespace

// All tests share one login, one window and one message box, and Qt Test runs them in the order
// declared. The logout tests stand last for that reason: refusedLogoutKeepsThePlayer picks up the
// answer to the request of the test before it, and logoutReturnsToLogin ends the session the
// others need.
class TstHotkeyBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void barHoldsFiftyNumberedButtons();
    void barScrollsOneButtonAtATime();
    void aWheelTurnOverTheBarScrollsWholeButtons();
    void setButtonsPageWithoutWrapping_data();
    void setButtonsPageWithoutWrapping();
    void aKeyUsesTheHotkeyOfTheSetChosen();
    void aSetChosenByKeyTakesTheBarsSpellTooltipAway();
    void clickUsesTheSlotsHotkey_data();
    void clickUsesTheSlotsHotkey();
    void itsKeyUsesTheSlotsHotkey_data();
    void itsKeyUsesTheSlotsHotkey();
    void aQuickSecondClickUsesTheHotkeyAgain_data();
    void aQuickSecondClickUsesTheHotkeyAgain();
    void aPinnedSpellGoesToTheCreatureInItsSlot_data();
    void aPinnedSpellGoesToTheCreatureInItsSlot();
    void rightClickOpensEditorOnTheSlot();
    void hotkeyEditedThereCastsFromItsKeyAndIsKept();
    void aHandWrittenFileGivesTheKeysItsValidHotkeys_data();
    void aHandWrittenFileGivesTheKeysItsValidHotkeys();
    void pvpClicksSendTheModeAndServerModeSendsNothing();
    void storeButtonClosesOpenStoreOrAsksForIt();
    void instanceNoticeOverTheViewAsksBeforeLeaving();
    void logoutNoSendsNothingAndAsksAgainOnce();
    void refusedLogoutKeepsThePlayer();
    void logoutReturnsToLogin();

private:
    // Hands over the requests received since the last call and forgets them, so a bare call serves
    // to discard what earlier steps sent. Entries are hex text of the content, opcode first.
    QStringList Requests() { return m_scene.Requests(); }
    QPushButton *Button(const char *name) { return m_main->window->findChild<QPushButton *>(QLatin1String(name)); }
    void Click(QWidget *widget, Qt::MouseButton button);
    void AnswerBox(const char *button);
    // QVERIFY returns from this helper alone: when the condition isn't met the test is marked
    // failed, but the calling function goes on with its next line.
    void Pump(const std::function<bool()> &done) { QVERIFY(LoopbackScene::Pump(done)); }

    std::unique_ptr<SampleMainWindow> m_main;
    LoopbackScene m_scene;
    std::unique_ptr<dlg_messagebox> m_box;
};

// The window and the message box exist before the world is entered, so messages that come with the
// login find both. ShowInGame follows once the session stands.
void TstHotkeyBar::initTestCase()
{
    m_main = std::make_unique<SampleMainWindow>();
    QVERIFY(m_main->loaded);
    m_box = std::make_unique<dlg_messagebox>();
    g_messageBox = m_box.get();
    QVERIFY(m_scene.Enter(TestServer::Script()));
    QVERIFY(m_main->ShowInGame());
    // The store's text, as start-up gives it.
    Button("pb_store")->setText(m_main->state->GetText(2418));
}

// The filter goes first, the session is left while the window still exists, and g_messageBox is
// cleared before the box it points to is freed.
void TstHotkeyBar::cleanupTestCase()
{
    qApp->removeEventFilter(m_main->window.get());
    m_scene.Leave();
    m_main.reset();
    g_messageBox = nullptr;
    m_box.reset();
}

// Undoes what one test could hand to the next: an armed map target, the crosshair, another hotkey
// set, registered windows that would block keys. The last call throws away requests still waiting,
// so a test compares just its own.
void TstHotkeyBar::init()
{
    MainWindow &w = *m_main->window;
    w.pendingUseMode = 0;
    m_main->state->SetCursorMode(1);
    m_main->state->hotkeys.current = 0;
    m_main->windows->ClearWindowRegistry();
    Requests();
}

// The events go through sendEvent and thus through the window's application filter first. A left
// press may already use a hotkey there and be consumed, so the release can find the button not
// pressed.
void TstHotkeyBar::Click(QWidget *widget, Qt::MouseButton button)
{
    const QPoint at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

// The box must be open before the click and gone after it, so a question that was not asked, or
// one asked twice, fails here.
void TstHotkeyBar::AnswerBox(const char *button)
{
    QVERIFY(m_box->isVisible());
    auto *b = m_box->findChild<GameBtn *>(QLatin1String(button));
    QVERIFY(b && b->isVisible());
    b->click();
    QVERIFY(!m_box->isVisible());
}

void TstHotkeyBar::barHoldsFiftyNumberedButtons()
{
    MainWindow &w = *m_main->window;
    QCOMPARE(int(w.hotkeyButtons.size()), 50);
    for (int i = 0; i < 50; ++i) {
        HotkeyButton *b = w.GetHotkeyButton(i);
        // Object names count from 0 and are padded to three digits, captions count from 1: index 7
        // is pb_hotkey_007 and reads 8.
        QCOMPARE(b->objectName(), QStringLiteral("pb_hotkey_%1").arg(i, 3, 10, QLatin1Char('0')));
        QCOMPARE(b->text(), QString::number(i + 1));
        QCOMPARE(b->index, i);
        QCOMPARE(b->size(), QSize(48, 48));
        // With any focus policy that accepts clicks, using the bar would take the keyboard focus
        // away from the game.
        QCOMPARE(b->focusPolicy(), Qt::NoFocus);
    }
    // One row is the button and the layout's spacing.
    QCOMPARE(w.GetHotkeyButton(1)->y() - w.GetHotkeyButton(0)->y(), 50);
}

void TstHotkeyBar::barScrollsOneButtonAtATime()
{
    QScrollBar *bar = m_main->window->GetHotkeyArea()->verticalScrollBar();
    // Two steps of 50 must fit below the maximum, or the 100 expected further down would be cut
    // short by the end of the range.
    QVERIFY(bar->maximum() > 100);
    bar->setValue(0);
    Button("pb_hotkey_up")->click();
    QCOMPARE(bar->value(), 0);
    Button("pb_hotkey_down")->click();
    Button("pb_hotkey_down")->click();
    QCOMPARE(bar->value(), 100);
    Button("pb_hotkey_up")->click();
    QCOMPARE(bar->value(), 50);
    bar->setValue(bar->maximum());
    Button("pb_hotkey_down")->click();
    QCOMPARE(bar->value(), bar->maximum());
    bar->setValue(0);
}

void TstHotkeyBar::aWheelTurnOverTheBarScrollsWholeButtons()
{
    MainWindow &w = *m_main->window;
    QScrollBar *bar = w.GetHotkeyArea()->verticalScrollBar();
    bar->setValue(0);
    const auto top = qScopeGuard([bar] { bar->setValue(0); });
    // As the system sends a wheel turn over the button under the pointer;
    // the bar takes what the button leaves.
    const auto turn = [&](int delta) {
        // The button at the top of the visible part: at scroll value 150 this is button 3, since a
        // row is 50 high.
        HotkeyButton *under = w.GetHotkeyButton(bar->value() / 50);
        const QPoint at(10, 10);
        QWheelEvent wheel(QPointF(at), QPointF(under->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        // A system wheel event carries the spontaneous mark. sendEvent would clear it again, which
        // is why the event is given to notify directly.
        QSpontaneKeyEvent::setSpontaneous(&wheel);
        qApp->notify(under, &wheel);
    };
    turn(-120);
    QVERIFY(bar->value() > 0);
    QCOMPARE(bar->value() % 50, 0);
    // The buttons then step on by one from a button's top.
    const int turned = bar->value();
    Button("pb_hotkey_down")->click();
    QCOMPARE(bar->value(), turned + 50);
    turn(-120);
    QCOMPARE(bar->value() % 50, 0);
    // Bounded, so a bar that stopped short of 0 ends in a failed check and not in an endless loop.
    for (int i = 0; i < 20 && bar->value() > 0; ++i)
        turn(120);
    QCOMPARE(bar->value(), 0);
}

// The sets run from 0 to 9. At either end the button keeps the set, so 9 does not become 0 nor 0
// become 9.
void TstHotkeyBar::setButtonsPageWithoutWrapping_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("to");
    QTest::newRow("next") << 3 << "pb_hotkey_next" << 4;
    QTest::newRow("next on the last") << 9 << "pb_hotkey_next" << 9;
    QTest::newRow("previous") << 3 << "pb_hotkey_prev" << 2;
    QTest::newRow("previous on the first") << 0 << "pb_hotkey_prev" << 0;
}

void TstHotkeyBar::setButtonsPageWithoutWrapping()
{
    QFETCH(int, from);
    QFETCH(QString, button);
    QFETCH(int, to);
    MainWindow &w = *m_main->window;
    m_main->state->hotkeys.current = uint8_t(from);
    // A held key, A, is planted here; paging must drop it, or it could go on to use the hotkey it
    // has in the new set.
    w.pressedKeys = {0x41};
    PaintCounter counter;
    w.GetHotkeyButton(0)->installEventFilter(&counter);
    QApplication::processEvents();
    // Paints still pending from before are handled first and not counted. The rows at either end
    // expect a repaint and dropped keys too, although their set stays the same.
    counter.paints = 0;
    w.findChild<QPushButton *>(button)->click();
    QApplication::processEvents();
    QCOMPARE(int(m_main->state->hotkeys.current), to);
    QCOMPARE(w.findChild<StrokeLabel *>(QStringLiteral("lbl_hotkey"))->text(), QStringLiteral("Set %1").arg(to));
    QVERIFY(w.pressedKeys.empty());
    QVERIFY(counter.paints > 0);
    w.GetHotkeyButton(0)->removeEventFilter(&counter);
}

void TstHotkeyBar::aKeyUsesTheHotkeyOfTheSetChosen()
{
    MainWindow &w = *m_main->window;
    HotkeySets &sets = m_main->state->hotkeys;
    // F9 drinks a potion in set 0 and heals in set 1.
    Hotkey &potion = *sets.sets[0]->GetHotkey(2);
    potion.item = SampleData::HealthPotion;
    potion.usage = 1;
    potion.key = Qt::Key_F9;
    // Same slot and same key in both sets, so the request alone tells which set was used: a potion
    // would send 99, healing sends 91.
    Hotkey &heal = *sets.sets[1]->GetHotkey(2);
    heal.spell = SampleData::Heal;
    heal.spellLevel = 1;
    heal.usage = 1;
    heal.key = Qt::Key_F9;

    QTest::mouseClick(Button("pb_hotkey_next"), Qt::LeftButton);
    QCOMPARE(int(sets.current), 1);
    // Zeroed so that the pause after an earlier hotkey use can't hold this one back.
    w.nextHotkeyTime = 0;
    QTest::keyClick(&w, Qt::Key_F9);
    // keyClick has already released F9 by now; the filter keeps a key that no poll has seen until
    // the next poll, so a quick tap still counts.
    w.PollHeldKeys();
    const QStringList sent = Requests();
    QCOMPARE(sent.size(), 1);
    // The prefix is 91, then spell 2 as a little-endian 32-bit number, then level 1. What follows
    // is left out of the comparison.
    QVERIFY2(sent.first().startsWith(QStringLiteral("910200000001")), qPrintable(sent.first()));

    // The set chosen is the one the next start shows.
    sets.Save();
    HotkeySets read;
    read.Load();
    QCOMPARE(int(read.current), 1);
    QCOMPARE(read.GetHotkey(2)->spell, quint32(SampleData::Heal));
    potion = Hotkey(2);
    heal = Hotkey(2);
}

void TstHotkeyBar::aSetChosenByKeyTakesTheBarsSpellTooltipAway()
{
    // The pointer rests on button 4, healing in set 0 and empty in set 1;
    // J chooses the next set.
    MainWindow &w = *m_main->window;
    HotkeySets &sets = m_main->state->hotkeys;
    Hotkey &heal = *sets.sets[0]->GetHotkey(3);
    heal = Hotkey(3);
    heal.spell = SampleData::Heal;
    heal.usage = 1;
    // J alone is bound: the next set.
    OptionsFile &options = m_main->state->options;
    options.SetDefaultShortcuts();
    // With the default bindings cleared, a tap of J can lead to the set change alone.
    for (const std::shared_ptr<Shortcut> &shortcut : options.Shortcuts())
        shortcut->ClearBinding();
    options.GetShortcut(42)->key = Qt::Key_J;
    HotkeyButton *button = w.GetHotkeyButton(3);
    const QPoint at(20, 20);
    QTest::mouseMove(button, at);
    QHelpEvent rest(QEvent::ToolTip, at, button->mapToGlobal(at));
    // The event arms the tooltip; UpdateTooltip then brings it up. The test calls that by hand
    // again after the key, when the button's slot in set 1 has nothing to show.
    QApplication::sendEvent(button, &rest);
    w.UpdateTooltip();
    QWidget *tooltip = m_main->windows->tooltipWindow;
    const bool shown = tooltip && tooltip->isVisible();

    w.nextHotkeyTime = 0;
    QTest::keyClick(&w, Qt::Key_J);
    w.PollHeldKeys();
    w.UpdateTooltip();
    // Results are gathered first and checked at the end, because a failing check returns at once
    // and would leave J bound and the tooltip up for the next test.
    const int set = sets.current;
    const bool stillShown = tooltip && tooltip->isVisible();
    options.GetShortcut(42)->ClearBinding();
    heal = Hotkey(3);
    if (tooltip)
        tooltip->hide();
    w.tooltipOwner = 0;
    QVERIFY(shown);
    QCOMPARE(set, 1);
    QVERIFY(!stillShown);
    QCOMPARE(w.tooltipOwner, 0);
}

// Requests are hex with numbers in little-endian order: 9979000000 is opcode 99 and item 0x79. The
// last column tells whether the window's filter takes the press, so that the button itself does
// not go down.
void TstHotkeyBar::clickUsesTheSlotsHotkey_data()
{
    QTest::addColumn<quint32>("item");
    QTest::addColumn<quint32>("spell");
    QTest::addColumn<int>("usage");
    QTest::addColumn<bool>("attacking");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<int>("pendingUse");
    QTest::addColumn<bool>("consumed");

    const quint32 potion = SampleData::HealthPotion;  // 0x79
    const quint32 bolt = SampleData::LightBolt;
    const quint32 heal = SampleData::Heal;
    QTest::newRow("item on oneself") << potion << 0u << 1 << false << QStringList{"9979000000"} << 0 << true;
    // Opcode 9a, the item, then the creature id 0x40000001. Without a target the click still sends
    // the request, with id 0.
    QTest::newRow("item on the target") << potion << 0u << 2 << true << QStringList{"9a7900000001000040"} << 0
                                        << true;
    QTest::newRow("item on no target") << potion << 0u << 2 << false << QStringList{"9a7900000000000000"} << 0
                                       << true;
    QTest::newRow("item with crosshair") << potion << 0u << 4 << false << QStringList() << 1 << true;
    QTest::newRow("item hotkey use") << potion << 0u << 8 << false << QStringList{"9979000000"} << 0 << true;
    QTest::newRow("spell on oneself") << 0u << heal << 1 << false
                                      << QStringList{"91020000000101" "00000000" "%P"} << 0 << true;
    // Read in parts: 91, spell 1, level 1, use mode 2, creature 0x40000001, then x 2048, y 2048
    // and z 15, the position of a creature for which the test sets none.
    QTest::newRow("spell on the target") << 0u << bolt << 2 << true
                                         << QStringList{"9101000000010201000040000800080f"} << 0 << true;
    // Arming a spell's crosshair leaves the press to the button, while arming an item's consumes
    // it. In both cases nothing is sent until a target is picked.
    QTest::newRow("spell with crosshair") << 0u << bolt << 4 << false << QStringList() << 2 << false;
    QTest::newRow("spell of no use mode") << 0u << bolt << 3 << false << QStringList() << 0 << false;
    QTest::newRow("unknown spell") << 0u << 77u << 1 << false << QStringList() << 0 << false;
    QTest::newRow("empty") << 0u << 0u << 1 << false << QStringList() << 0 << false;
}

void TstHotkeyBar::clickUsesTheSlotsHotkey()
{
    QFETCH(quint32, item);
    QFETCH(quint32, spell);
    QFETCH(int, usage);
    QFETCH(bool, attacking);
    QFETCH(QStringList, requests);
    QFETCH(int, pendingUse);
    QFETCH(bool, consumed);
    MainWindow &w = *m_main->window;
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    QVERIFY(player);
    // %P: the player's own position, as a spell on oneself sends it.
    const Position p = player->GetPosition();
    requests.replaceInStrings(QStringLiteral("%P"), QString::fromLatin1(Wire().Pos(p.x, p.y, p.z).Bytes().toHex()));
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(5);
    h = Hotkey(5);
    h.item = item;
    h.spell = spell;
    h.usage = uint8_t(usage);
    h.spellLevel = 1;
    const uint32_t target = 0x40000001;
    if (attacking) {
        auto monster = std::make_shared<Creature>(target);
        m_main->state->AddCreature(monster);
        m_main->state->SetAttackTarget(target, true, false);
    }
    HotkeyButton *button = w.GetHotkeyButton(5);
    const QPoint at(5, 5);
    QMouseEvent press(QEvent::MouseButtonPress, at, button->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(button, &press);
    // A press the filter consumed doesn't reach the button, so it is not down; an unconsumed one
    // presses it as usual.
    QCOMPARE(button->isDown(), !consumed);
    QMouseEvent release(QEvent::MouseButtonRelease, at, button->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(button, &release);
    QCOMPARE(Requests(), requests);
    QCOMPARE(w.pendingUseMode, pendingUse);
    m_main->state->SetAttackTarget(0, true, false);
    m_main->state->RemoveCreature(target);
    h = Hotkey(5);
}

void TstHotkeyBar::itsKeyUsesTheSlotsHotkey_data()
{
    QTest::addColumn<quint32>("item");
    QTest::addColumn<quint32>("spell");
    QTest::addColumn<int>("usage");
    QTest::addColumn<bool>("attacking");
    QTest::addColumn<QStringList>("requests");
    QTest::addColumn<int>("pendingUse");

    // Unlike a click, the key sends nothing at no target and uses a hotkey
    // item as one.
    const quint32 potion = SampleData::HealthPotion;  // 0x79
    const quint32 bolt = SampleData::LightBolt;
    const quint32 heal = SampleData::Heal;
    QTest::newRow("item on oneself") << potion << 0u << 1 << false << QStringList{"9979000000"} << 0;
    QTest::newRow("item on the target") << potion << 0u << 2 << true << QStringList{"9a7900000001000040"} << 0;
    QTest::newRow("item on no target") << potion << 0u << 2 << false << QStringList() << 0;
    QTest::newRow("item with crosshair") << potion << 0u << 4 << false << QStringList() << 1;
    // Use mode 8 sends opcode 9b from the key, where a click sends the plain 99.
    QTest::newRow("item hotkey use") << potion << 0u << 8 << false << QStringList{"9b79000000"} << 0;
    QTest::newRow("spell on oneself") << 0u << heal << 1 << false << QStringList{"91020000000201" "00000000" "%P"}
                                      << 0;
    QTest::newRow("spell on the target") << 0u << bolt << 2 << true
                                         << QStringList{"9101000000020201000040000800080f"} << 0;
    // A spell without a target is still sent, with creature id 0 and the position 2048, 2048, 15;
    // an item in that case sends nothing.
    QTest::newRow("spell on no target") << 0u << bolt << 2 << false
                                        << QStringList{"9101000000020200000000000800080f"} << 0;
    QTest::newRow("spell with crosshair") << 0u << bolt << 4 << false << QStringList() << 2;
    QTest::newRow("spell of no use mode") << 0u << bolt << 3 << false << QStringList() << 0;
    QTest::newRow("unknown spell") << 0u << 77u << 1 << false << QStringList() << 0;
    QTest::newRow("empty") << 0u << 0u << 1 << false << QStringList() << 0;
}

void TstHotkeyBar::itsKeyUsesTheSlotsHotkey()
{
    QFETCH(quint32, item);
    QFETCH(quint32, spell);
    QFETCH(int, usage);
    QFETCH(bool, attacking);
    QFETCH(QStringList, requests);
    QFETCH(int, pendingUse);
    MainWindow &w = *m_main->window;
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    QVERIFY(player);
    const Position p = player->GetPosition();
    requests.replaceInStrings(QStringLiteral("%P"), QString::fromLatin1(Wire().Pos(p.x, p.y, p.z).Bytes().toHex()));
    // Slot 6 at level 2 on Shift+F3; a use of any slot's key is the same.
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(6);
    h = Hotkey(6);
    h.item = item;
    h.spell = spell;
    h.usage = uint8_t(usage);
    h.spellLevel = 2;
    h.key = Qt::Key_F3;
    // The hotkey answers to F3 with Shift held, so the tap below has to carry the modifier.
    h.shift = true;
    const uint32_t target = 0x40000001;
    if (attacking) {
        m_main->state->AddCreature(std::make_shared<Creature>(target));
        m_main->state->SetAttackTarget(target, true, false);
    }
    w.nextHotkeyTime = 0;
    QTest::keyClick(&w, Qt::Key_F3, Qt::ShiftModifier);
    w.PollHeldKeys();
    // Read before the cleanup and compared after it, so a failing row leaves neither target,
    // creature nor key binding to the next one.
    const QStringList sent = Requests();
    const int pending = w.pendingUseMode;
    w.CancelMapTarget();
    m_main->state->SetAttackTarget(0, true, false);
    m_main->state->RemoveCreature(target);
    h = Hotkey(6);
    QCOMPARE(sent, requests);
    QCOMPARE(pending, pendingUse);
}

void TstHotkeyBar::aQuickSecondClickUsesTheHotkeyAgain_data()
{
    QTest::addColumn<quint32>("item");
    QTest::addColumn<quint32>("spell");
    QTest::addColumn<int>("usage");
    QTest::addColumn<QString>("request");  // sent by each click
    QTest::addColumn<int>("pendingUse");
    QTest::newRow("a potion") << quint32(SampleData::HealthPotion) << 0u << 1 << "9979000000" << 0;
    QTest::newRow("a spell on oneself") << 0u << quint32(SampleData::Heal) << 1 << "91020000000101" << 0;
    // The first click arms the crosshair, and it stays for the map.
    QTest::newRow("a potion with the crosshair") << quint32(SampleData::HealthPotion) << 0u << 4 << QString() << 1;
    QTest::newRow("a spell with the crosshair") << 0u << quint32(SampleData::LightBolt) << 4 << QString() << 2;
}

void TstHotkeyBar::aQuickSecondClickUsesTheHotkeyAgain()
{
    QFETCH(quint32, item);
    QFETCH(quint32, spell);
    QFETCH(int, usage);
    QFETCH(QString, request);
    QFETCH(int, pendingUse);
    MainWindow &w = *m_main->window;
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(5);
    // The level isn't set below: the healing request carries level 1 all the same.
    h = Hotkey(5);
    h.item = item;
    h.spell = spell;
    h.usage = uint8_t(usage);
    // Two clicks in quick succession, as the system tells them: the second
    // press comes as a double click.
    QWindow *window = w.windowHandle();
    // The clicks go to the native window rather than to a widget, so Qt finds the receiver and
    // turns the second press into a double click by itself. That needs a window handle, which
    // exists once the window has been shown.
    QVERIFY(window);
    const QPoint at = w.GetHotkeyButton(5)->mapTo(&w, QPoint(10, 10));
    QTest::mouseDClick(window, Qt::LeftButton, Qt::NoModifier, at);
    const QStringList sent = Requests();
    // Two requests, one per click: a button that took the double click as a single gesture would
    // send one. The crosshair rows send none and stay armed after the second click.
    QCOMPARE(sent.size(), request.isEmpty() ? 0 : 2);
    for (const QString &r : sent)
        QVERIFY2(r.startsWith(request), qPrintable(r));
    QCOMPARE(w.pendingUseMode, pendingUse);
    h = Hotkey(5);
}

void TstHotkeyBar::aPinnedSpellGoesToTheCreatureInItsSlot_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("usage");
    QTest::addColumn<int>("slot");  // the hotkey's Position
    QTest::addColumn<QStringList>("requests");
    // The wolf, pinned in slot 3, stands at (103, 98, 7); slot 2 is empty.
    const QString bolt = QStringLiteral("91010000000102");
    // Creature 0x40000002, then x 0x67 = 103, y 0x62 = 98 and z 7. The part before it is spell 1
    // at level 1 with use mode 2.
    const QString wolf = QStringLiteral("020000406700620007");
    QTest::newRow("a click, on the target") << "click" << 2 << 3 << QStringList{bolt + wolf};
    // A crosshair hotkey with a pinned slot doesn't wait for a click on the map: it is sent at
    // once, with use mode 4 in the request.
    QTest::newRow("a click, with the crosshair") << "click" << 4 << 3
                                                 << QStringList{"91010000000104" + wolf};
    QTest::newRow("its key, on the target") << "key" << 2 << 3 << QStringList{bolt + wolf};
    // An empty slot sends nothing, and the spell does not fall back to arming the crosshair.
    QTest::newRow("a click, slot empty") << "click" << 2 << 2 << QStringList();
    QTest::newRow("its key, slot empty") << "key" << 4 << 2 << QStringList();
}

void TstHotkeyBar::aPinnedSpellGoesToTheCreatureInItsSlot()
{
    QFETCH(QString, how);
    QFETCH(int, usage);
    QFETCH(int, slot);
    QFETCH(QStringList, requests);
    MainWindow &w = *m_main->window;
    const uint32_t wolfId = 0x40000002;
    auto wolf = std::make_shared<Creature>(wolfId);
    wolf->SetPosition(Position(103, 98, 7));
    m_main->state->AddCreature(wolf);
    // Pin places count from 0 and a hotkey's position from 1, so place 2 is the slot a hotkey
    // names as 3.
    m_main->state->PinCreature(2, wolfId);
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(11);
    h = Hotkey(11);
    h.spell = SampleData::LightBolt;
    h.spellLevel = 1;
    h.usage = uint8_t(usage);
    h.position = uint8_t(slot);
    h.key = Qt::Key_F11;
    if (how == QLatin1String("click")) {
        QTest::mouseClick(w.GetHotkeyButton(11), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    } else {
        w.nextHotkeyTime = 0;
        QTest::keyClick(&w, Qt::Key_F11);
        w.PollHeldKeys();
    }
    QCOMPARE(Requests(), requests);
    // No map target waits: the slot names the target.
    QCOMPARE(w.pendingUseMode, 0);
    m_main->state->UnpinCreature(wolfId);
    m_main->state->RemoveCreature(wolfId);
    h = Hotkey(11);
}

void TstHotkeyBar::rightClickOpensEditorOnTheSlot()
{
    WindowManager &windows = *m_main->windows;
    Click(m_main->window->GetHotkeyButton(7), Qt::RightButton);
    QVERIFY(windows.hotkeyConfigWindow);
    QVERIFY(windows.hotkeyConfigWindow->isVisible());
    QCOMPARE(windows.hotkeyConfigWindow->GetHotkeyIndex(), 7);
    windows.ShowHotkeyConfig(false, true);
    QVERIFY(Requests().isEmpty());
}

void TstHotkeyBar::hotkeyEditedThereCastsFromItsKeyAndIsKept()
{
    MainWindow &w = *m_main->window;
    WindowManager &windows = *m_main->windows;
    // The player knows the healing spell, as the server's spell list tells.
    SpellType &heal = *SpellTable::Instance().FindSpell(SampleData::Heal);
    // The level belongs to the spell table shared by the whole process, so it is kept here and put
    // back at the end.
    const auto learned = heal.learnedLevel;
    heal.learnedLevel = 1;
    *m_main->state->hotkeys.GetHotkey(9) = Hotkey(9);

    // The editor on slot 10: the healing spell's row, F7, Confirm.
    Click(w.GetHotkeyButton(9), Qt::RightButton);
    dlg_hotkey_config *editor = windows.hotkeyConfigWindow;
    QVERIFY(editor && editor->isVisible());
    auto *list = editor->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    int row = 0;
    // The spell's id is stored in the row under UserRole + 1. The search stops at the row count,
    // which the check after it takes as not found.
    while (row < list->rowCount() && list->item(row, 0)->data(Qt::UserRole + 1).toUInt() != SampleData::Heal)
        ++row;
    QVERIFY(row < list->rowCount());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, list->visualItemRect(list->item(row, 1)).center());
    const int usage = editor->findChild<QComboBox *>(QStringLiteral("cbx_usage"))->currentData().toInt();
    QCOMPARE(usage, 1);
    QTest::keyPress(list, Qt::Key_F7);
    QTest::keyRelease(list, Qt::Key_F7);
    QTest::mouseClick(editor->findChild<GameBtn *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    // A closed window is deleted later by the event loop. Sending the DeferredDelete events does
    // that now, and the manager's pointer is then null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!windows.hotkeyConfigWindow);
    Requests();

    // F7 on the game view casts it on the player.
    w.nextHotkeyTime = 0;
    QTest::keyClick(&w, Qt::Key_F7);
    w.PollHeldKeys();
    QStringList sent;
    // A call of Requests empties the store, so the lambda adds up what it gets; testing a fresh
    // call each time would lose the request that ended the wait.
    Pump([&] { return !(sent += Requests()).isEmpty(); });
    QVERIFY2(sent.first().startsWith(QStringLiteral("91020000000101")), qPrintable(sent.join(QLatin1Char(' '))));

    // The next start has it from the hotkeys file.
    HotkeySets read;
    read.Load();
    const std::shared_ptr<Hotkey> kept = read.GetHotkey(9);
    QCOMPARE(kept->spell, quint32(SampleData::Heal));
    QCOMPARE(kept->key, int(Qt::Key_F7));
    QCOMPARE(int(kept->mouseButton), 0);
    QCOMPARE(int(kept->usage), 1);
    QCOMPARE(int(kept->spellLevel), 1);
    *m_main->state->hotkeys.GetHotkey(9) = Hotkey(9);
    heal.learnedLevel = learned;
}

void TstHotkeyBar::aHandWrittenFileGivesTheKeysItsValidHotkeys_data()
{
    // One hotkey of set 3, written by hand into the hotkeys file, on F2
    // unless it names its own key.
    QTest::addColumn<QByteArray>("hotkey");
    QTest::addColumn<int>("modifiers");     // held with F2
    QTest::addColumn<QStringList>("sent");  // by a tap of F2
    const QString heal = QStringLiteral("9102000000");
    const int none = Qt::NoModifier;
    // Level 7 is brought down to 2, the healing spell's highest: 0201 is level 2, use mode 1. The
    // next row raises 0 to 1.
    QTest::newRow("a level past the spell's") << QByteArray(R"(Spell="2" SpellLevel="7" Usage="1")") << none
                                             << QStringList{heal + "0201" "00000000" "%P"};
    QTest::newRow("level 0") << QByteArray(R"(Spell="2" SpellLevel="0" Usage="1")") << none
                             << QStringList{heal + "0101" "00000000" "%P"};
    QTest::newRow("a use mode the spell lacks") << QByteArray(R"(Spell="1" SpellLevel="1" Usage="1")") << none
                                                << QStringList();
    QTest::newRow("a spell not for hotkeys") << QByteArray(R"(Spell="5" SpellLevel="1" Usage="1")") << none
                                             << QStringList();
    QTest::newRow("a spell the game lacks") << QByteArray(R"(Spell="99" SpellLevel="1" Usage="1")") << none
                                            << QStringList();
    // When both are given the item wins: 121 is 0x79, the potion, sent with 99.
    QTest::newRow("an item and a spell: the item") << QByteArray(R"(Spell="2" Item="121" Usage="1")") << none
                                                   << QStringList{"9979000000"};
    QTest::newRow("an item without use mode or place") << QByteArray(R"(Item="121")") << none
                                                       << QStringList{"9979000000"};
    // 264 is 256 + 8, so one byte keeps 8, the hotkey use, and the key sends 9b.
    QTest::newRow("a use mode's low byte") << QByteArray(R"(Item="121" Usage="264")") << none
                                           << QStringList{"9b79000000"};
    QTest::newRow("any number for shift") << QByteArray(R"(Item="121" Usage="1" Shift="5")")
                                          << int(Qt::ShiftModifier) << QStringList{"9979000000"};
    QTest::newRow("shift not held") << QByteArray(R"(Item="121" Usage="1" Shift="5")") << none << QStringList();
    QTest::newRow("a mouse button in place of the key") << QByteArray(R"(Item="121" Usage="1" MouseButton="4")")
                                                        << none << QStringList();
    // The key is read as a number; the text F2 gives none, so a tap of F2 finds no hotkey.
    QTest::newRow("a key that is no number") << QByteArray(R"(Item="121" Usage="1" Key="F2")") << none
                                             << QStringList();
}

void TstHotkeyBar::aHandWrittenFileGivesTheKeysItsValidHotkeys()
{
    QFETCH(QByteArray, hotkey);
    QFETCH(int, modifiers);
    QFETCH(QStringList, sent);
    MainWindow &w = *m_main->window;
    const std::shared_ptr<Creature> player = PlayerSession::Instance().GetLocalPlayer();
    QVERIFY(player);
    const Position p = player->GetPosition();
    sent.replaceInStrings(QStringLiteral("%P"), QString::fromLatin1(Wire().Pos(p.x, p.y, p.z).Bytes().toHex()));
    // The player has learned no spell, as when the client starts.
    std::map<quint32, quint8> learned;
    // With all levels at 0 the healing rows still expect a request, so a hotkey from the file must
    // not depend on what the player has learned. The old levels are kept by spell id for the guard
    // below.
    for (const auto &entry : SpellTable::Instance().GetSpells()) {
        learned[entry.first] = entry.second->learnedLevel;
        entry.second->learnedLevel = 0;
    }
    const auto relearn = qScopeGuard([&] {
        for (const auto &entry : SpellTable::Instance().GetSpells())
            entry.second->learnedLevel = learned[entry.first];
    });
    HotkeySets &sets = m_main->state->hotkeys;
    *sets.sets[3]->GetHotkey(17) = Hotkey(17);
    // The F2 key is added as its Qt number unless the row has a Key attribute, as two would make
    // the XML invalid.
    const QByteArray key = hotkey.contains("Key=") ? QByteArray() : " Key=\"" + QByteArray::number(Qt::Key_F2) + '"';
    QFile file(HotkeySets::FilePath());
    QVERIFY(file.open(QIODevice::WriteOnly));
    // HotkeySetCurrent makes set 3 the chosen one on loading, which the check after Load confirms;
    // with another set chosen the tap would miss slot 17 of set 3.
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<HotkeySets>\n <HotkeySetCurrent id=\"3\"/>\n"
               " <HotkeySet Id=\"3\">\n  <Hotkey Id=\"17\" " + hotkey + key + "/>\n </HotkeySet>\n</HotkeySets>\n");
    file.close();
    sets.Load();
    QCOMPARE(int(sets.current), 3);

    w.nextHotkeyTime = 0;
    QTest::keyClick(&w, Qt::Key_F2, Qt::KeyboardModifiers(modifiers));
    w.PollHeldKeys();
    const QStringList got = Requests();
    *sets.sets[3]->GetHotkey(17) = Hotkey(17);
    sets.current = 0;
    QCOMPARE(got, sent);
}

void TstHotkeyBar::pvpClicksSendTheModeAndServerModeSendsNothing()
{
    QPushButton *pvp[3] = {Button("pb_pvp_white"), Button("pb_pvp_yellow"), Button("pb_pvp_red")};
    // Image numbers by mode, the first list for the button of the mode in force and the second for
    // the other two.
    const int chosen[3] = {378, 834, 836};
    const int other[3] = {377, 833, 835};
    // Checks all three buttons for a mode from 0 to 2: the one at that index is checked and shows
    // its chosen image, the other two don't.
    auto shows = [&](int mode) {
        for (int i = 0; i < 3; ++i) {
            const QImage *expected = ImageArchive::Instance().GetImage(i == mode ? chosen[i] : other[i]);
            QVERIFY(expected);
            // Both through a pixmap, which keeps colours premultiplied.
            QCOMPARE(Argb(pvp[i]->icon().pixmap(expected->size()).toImage()),
                     Argb(QPixmap::fromImage(*expected).toImage()));
            QCOMPARE(pvp[i]->isChecked(), i == mode);
        }
    };
    Click(pvp[1], Qt::LeftButton);
    QCOMPARE(Requests(), QStringList{"d201"});
    shows(1);
    Click(pvp[0], Qt::LeftButton);
    QCOMPARE(Requests(), QStringList{"d200"});
    shows(0);

    // The server reports red: shown, nothing sent back.
    m_scene.server.SendToWorld(TestServer::Frame(HotkeyScene::PvpMode(2)));
    Pump([&] { return pvp[2]->isChecked(); });
    shows(2);
    QVERIFY(Requests().isEmpty());
    // A mode past the three buttons is ignored and red stays.
    m_main->window->SetPvpMode(7);
    shows(2);

    // The test server answers a request with the mode.
    Click(pvp[1], Qt::LeftButton);
    // Puts the display back to white without a request, so the yellow that the wait looks for can
    // come from the server's answer alone.
    m_main->window->SetPvpMode(0);
    Pump([&] { return pvp[1]->isChecked(); });
    QCOMPARE(Requests(), QStringList{"d201"});
    const QImage column = m_main->window->findChild<QWidget *>(QStringLiteral("wgt_left"))->grab().toImage();
    QVERIFY(column.save(QCoreApplication::applicationDirPath() + QStringLiteral("/hotkey-left-column.png")));
}

void TstHotkeyBar::storeButtonClosesOpenStoreOrAsksForIt()
{
    WindowManager &windows = *m_main->windows;
    Click(Button("pb_store"), Qt::LeftButton);
    QCOMPARE(Requests(), QStringList{"e9"});
    windows.ShowStore(true, true);
    QVERIFY(windows.storeWindow);
    Click(Button("pb_store"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!windows.storeWindow);
    // No new store request; only the store's own close request as it goes.
    QCOMPARE(Requests(), QStringList{"e1"});
}

// The server's instance timer (0x66) with its notice line: a click on the
// line through the view asks before leaving, and Yes sends the request;
// once the server takes the timer away the place is map again.
void TstHotkeyBar::instanceNoticeOverTheViewAsksBeforeLeaving()
{
    MainWindow &w = *m_main->window;
    GLGameWidget *view = w.GetGameView();
    QVERIFY(view);
    GameState &state = *m_main->state;
    m_scene.server.SendToWorld(TestServer::Frame(Wire().U8(0x66).U8(1).U64(90500).U8(1).Bytes()));
    Pump([&] { return state.hudBannerShown; });
    // A point on the notice line in the view's pixels. The same point is used after the banner has
    // gone, to show that the question depends on the banner.
    const QPoint notice(40, 165);
    QTest::mousePress(view, Qt::LeftButton, {}, notice);
    QTest::mouseRelease(view, Qt::LeftButton, {}, notice);
    AnswerBox("pb_yes");
    QCOMPARE(Requests(), QStringList{"5a"});
    // The click on the notice must not have begun an item drag on the map beneath it.
    QCOMPARE(w.itemDragState, 0);

    m_scene.server.SendToWorld(TestServer::Frame(Wire().U8(0x66).U8(0).Bytes()));
    Pump([&] { return !state.hudBannerShown; });
    QTest::mousePress(view, Qt::LeftButton, {}, notice);
    QTest::mouseRelease(view, Qt::LeftButton, {}, notice);
    QVERIFY(!m_box->isVisible());
    // The second click belongs to the map and may send a request of its own, so the check is just
    // that the leave request 5a isn't among them.
    QVERIFY(!Requests().contains(QStringLiteral("5a")));
}

void TstHotkeyBar::logoutNoSendsNothingAndAsksAgainOnce()
{
    Click(Button("pb_logout"), Qt::LeftButton);
    AnswerBox("pb_no");
    QVERIFY(Requests().isEmpty());
    QVERIFY(g_inGame);
    // Asked again; one answer, one request.
    Click(Button("pb_logout"), Qt::LeftButton);
    TestServer::Script script = m_scene.server.GetScript();
    // Set before the answer, so that the server refuses this logout and the player stays in game
    // for the tests that follow.
    script.logoutResult = 0;
    m_scene.server.SetScript(script);
    AnswerBox("pb_yes");
    // A single 07 although the question was opened twice: the first one, answered No, must not
    // leave a handler behind that sends a second.
    QCOMPARE(Requests(), QStringList{"07"});
}

// Sends no logout of its own. It waits for the box that the refused request of
// logoutNoSendsNothingAndAsksAgainOnce brings up, so it can't run alone.
void TstHotkeyBar::refusedLogoutKeepsThePlayer()
{
    // The refusal of the previous answer shows the server's notice.
    Pump([&] { return m_box->isVisible(); });
    QCoreApplication::processEvents();
    QVERIFY(g_inGame);
    QVERIFY(m_main->window->isVisible());
    AnswerBox("pb_ok");
    QVERIFY(Requests().isEmpty());
}

void TstHotkeyBar::logoutReturnsToLogin()
{
    TestServer::Script script = m_scene.server.GetScript();
    script.logoutResult = 1;
    m_scene.server.SetScript(script);
    // A hotkey of set 2 changed since the file was last written (as a drop
    // onto the bar leaves it), set 2 shown.
    QFile::remove(HotkeySets::FilePath());
    HotkeySets &sets = m_main->state->hotkeys;
    // The set is chosen first because GetHotkey(20) takes the slot from the current set.
    sets.current = 2;
    Hotkey &potion = *sets.GetHotkey(20);
    potion = Hotkey(20);
    potion.item = SampleData::HealthPotion;
    potion.usage = 2;
    potion.key = Qt::Key_F12;
    potion.shift = true;
    Click(Button("pb_logout"), Qt::LeftButton);
    AnswerBox("pb_yes");
    Pump([&] { return !GameConnection::Instance().IsConnected(); });
    // The connection can end before the client has finished going back to the login, so the flag
    // is waited for separately.
    QTRY_VERIFY(!g_inGame);
    QVERIFY(!m_main->window->isVisible());
    QVERIFY(m_scene.server.HasReceived('W', 0x07));
    // Leaving wrote the hotkeys file: the next start has them as they were.
    HotkeySets read;
    read.Load();
    QCOMPARE(int(read.current), 2);
    const Hotkey &kept = *read.GetHotkey(20);
    QCOMPARE(kept.item, quint32(SampleData::HealthPotion));
    QCOMPARE(int(kept.usage), 2);
    QCOMPARE(kept.key, int(Qt::Key_F12));
    QVERIFY(kept.shift && !kept.control && !kept.alt);
    potion = Hotkey(20);
    sets.current = 0;
    // Offline, the button leaves at once without asking.
    g_inGame = true;
    // Brings the window back with the connection already gone. The button must not wait for an
    // answer that can't come.
    m_main->window->show();
    Click(Button("pb_logout"), Qt::LeftButton);
    QVERIFY(!m_box->isVisible());
    QVERIFY(!g_inGame);
}

QTEST_MAIN(TstHotkeyBar)
#include "tst_hotkeybar.moc"
