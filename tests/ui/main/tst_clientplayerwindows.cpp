// What the local player's messages show in the real windows of a main
// window: the house list's text, the PvP buttons and the carried counts on
// the hotkey bar, read through the real receive pump from frames written by
// hand. What the messages put into the
// game state and the session is tested in tests/net (tst_playermessages).
#include "PaintCounter.h"
#include "WindowSession.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/GameMessage.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/TextFileWriter.h"
#include "net/GameConnection.h"
#include "settings/HotkeySets.h"
#include "ui/dialogs/houses/dlg_house.h"
#include "ui/main/HotkeyButton.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "world/Creature.h"

#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

using namespace WorldFixture;
using WorldWire::Probe;

// Each test writes message bytes by hand, passes them through one shared connection and compares
// what the window's widgets then hold or paint. Most deliveries end in a probe that sets the world
// light level, so finding that level afterwards shows that the messages before it were read to
// exactly their last byte. The session with its main window, the player and the loaded texts are
// made once and shared, so tests that change the house window or a hotkey put them back before
// they end.
class tst_ClientPlayerWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void houseListTextGoesToTheOpenWindowAndTheFrameStaysInStep_data();
    void houseListTextGoesToTheOpenWindowAndTheFrameStaysInStep();
    void pvpModeShowsOnTheMainWindowsButtons();
    void carriedCountsRepaintTheHotkeyBar_data();
    void carriedCountsRepaintTheHotkeyBar();

private:
    // A failed QVERIFY returns only from this helper: the test is marked as failed, but its body
    // runs on to the checks after the call.
    void Deliver(const QByteArray &messages) { QVERIFY(WorldWire::Deliver(m_connection, {messages})); }
    GameState &State() { return m_session->State(); }

    QTemporaryDir m_texts;
    std::unique_ptr<WindowSession> m_session;
    std::shared_ptr<Creature> m_player;
    ManualClock m_clock;
    GameConnection m_connection;
};

// The manual clock goes in before the session is built, so that the windows never start on another
// time source. The two texts are written to a temporary file and loaded from there; their %s takes
// the message's argument, so "Elm" turns text 2742 into "House Elm left".
void tst_ClientPlayerWindows::initTestCase()
{
    QVERIFY(LoadData());
    Clock::SetSource(&m_clock);
    m_session = std::make_unique<WindowSession>();
    const QString textFile = m_texts.path() + QStringLiteral("/korvalithe.msg");
    QVERIFY(TextFileWriter()
                .Add(2742, QStringLiteral("House %s left"), QString(), QString(), QString())
                .Add(100, QStringLiteral("Hello %s"), QString(), QString(), QString())
                .WriteTo(textFile));
    QVERIFY(State().Texts().Load(textFile, 0));
    m_player = Creature::Create(1);
    m_player->SetPresent(true);
    PlayerSession::Instance().localPlayer = m_player;
    State().AddCreature(m_player);
}

void tst_ClientPlayerWindows::cleanupTestCase()
{
    PlayerSession::Instance().localPlayer.reset();
    m_session.reset();
    // Last, after the session is gone: the clock is a member of this object and must not stay
    // installed beyond it.
    Clock::SetSource(nullptr);
}

void tst_ClientPlayerWindows::init()
{
    // The rows of one test share a probe value, 8 for all the house texts. Without this reset, the
    // level left by one row would satisfy the next even if its frame was never read.
    State().worldLightLevel = 0;
    PlayerSession::Instance().ClearExperienceGains();
}

void tst_ClientPlayerWindows::houseListTextGoesToTheOpenWindowAndTheFrameStaysInStep_data()
{
    QTest::addColumn<bool>("window");
    QTest::addColumn<quint32>("textId");
    QTest::addColumn<QString>("screen");
    QTest::addColumn<QString>("house");
    QTest::newRow("house text, window open") << true << 2742u << QString() << QStringLiteral("House Elm left");
    QTest::newRow("house text, no window") << false << 2742u << QStringLiteral("House Elm left") << QString();
    // An open window alone does not draw a text to it: id 100 still goes to the screen and leaves
    // the window's message empty.
    QTest::newRow("other text, window open") << true << 100u << QStringLiteral("Hello Elm") << QString();
}

void tst_ClientPlayerWindows::houseListTextGoesToTheOpenWindowAndTheFrameStaysInStep()
{
    QFETCH(bool, window);
    QFETCH(quint32, textId);
    QFETCH(QString, screen);
    QFETCH(QString, house);
    WindowManager &windows = m_session->Window().Windows();
    windows.ShowHouse(window, false);
    const dlg_house *list = windows.houseWindow;
    // Closing must leave the pointer null, since the rest of the test takes it as the sign of
    // whether there is a window to ask.
    QCOMPARE(list != nullptr, window);
    State().screenMessage.reset();
    // Form 1, type 4, the text id, value 9, one argument.
    Deliver(Wire().U8(0x11).U8(1).U8(4).U32(textId).U8(9).U8(1).Str("Elm") + Probe(8));
    QCOMPARE(State().worldLightLevel, quint8(8));
    QCOMPARE(State().screenMessage ? State().screenMessage->text : QString(), screen);
    if (list)
        QCOMPARE(list->GetMessage(), house);
    windows.ShowHouse(false, false);
}

void tst_ClientPlayerWindows::pvpModeShowsOnTheMainWindowsButtons()
{
    MainWindow *main = MainWindow::Instance();
    QVERIFY(main);
    // Joins the names of all checked buttons, so two checked at once give a longer string and fail
    // the comparison, as does none.
    auto checked = [&] {
        QString on;
        for (const char *name : {"pb_pvp_white", "pb_pvp_yellow", "pb_pvp_red"})
            if (main->findChild<QPushButton *>(QLatin1String(name))->isChecked())
                on += QLatin1String(name);
        return on;
    };
    Deliver(Wire().U8(0x32).U8(2) + Probe(14));
    QCOMPARE(State().worldLightLevel, quint8(14));
    QCOMPARE(checked(), QStringLiteral("pb_pvp_red"));
    // A mode it does not know changes nothing; the next message still reads.
    Deliver(Wire().U8(0x32).U8(3) + Wire().U8(0x32).U8(1) + Probe(15));
    QCOMPARE(State().worldLightLevel, quint8(15));
    QCOMPARE(checked(), QStringLiteral("pb_pvp_yellow"));
    Deliver(Wire().U8(0x32).U8(0));
    QCOMPARE(checked(), QStringLiteral("pb_pvp_white"));
}

void tst_ClientPlayerWindows::carriedCountsRepaintTheHotkeyBar_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<qint32>("carried");
    // The count of one type, and the full list (twelve empty equipment
    // records, five empty bags, one count).
    QTest::newRow("one type") << Wire().U8(0x8b).U32(Coins).U32(7).Bytes() << 7;
    // The list is 48 bytes: 1 for the opcode, 24 for the equipment, 15 for the bags and 8 for the
    // counts. The item type takes 16 bits here but 32 in the single count above.
    Wire full;
    full.U8(0x23);
    for (int i = 0; i < 12; ++i)
        full.U16(0);
    for (int bag = 0; bag < 5; ++bag)
        full.U8(quint32(bag)).U16(0);
    full.U16(1).U16(Coins).U32(12);
    QTest::newRow("full list") << full.Bytes() << 12;
}

void tst_ClientPlayerWindows::carriedCountsRepaintTheHotkeyBar()
{
    QFETCH(QByteArray, message);
    QFETCH(qint32, carried);
    MainWindow &main = m_session->Window();
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    // A reference into the game state's own hotkeys, so assigning to it changes what the bar's
    // first button shows.
    Hotkey &hotkey = *State().hotkeys.GetHotkey(0);
    hotkey = Hotkey(0);
    hotkey.item = Coins;
    ItemType *coins = ItemTypeDatabase::Instance().FindType(Coins);
    // Differs from both 7 and 12, so each row brings a real change and the old count cannot pass
    // for the new one.
    coins->SetOwnedCount(3);
    HotkeyButton *button = main.GetHotkeyButton(0);
    PaintCounter counter;
    button->installEventFilter(&counter);
    // The button is on screen: a repaint asked for reaches it.
    button->update();
    QTRY_VERIFY(counter.paints > 0);
    // Paints still pending from showing the window are used up before the counter goes to zero;
    // what it counts afterwards follows the message.
    QApplication::processEvents();
    counter.paints = 0;
    Deliver(message + Probe(21));
    QCOMPARE(State().worldLightLevel, quint8(21));
    QCOMPARE(coins->OwnedCount(), carried);
    // update() only posts a paint event, so the events must run before the counter can show it.
    QApplication::processEvents();
    // The button paints the new count at once, not at its next chance repaint.
    QVERIFY(counter.paints > 0);
    button->removeEventFilter(&counter);
    hotkey = Hotkey(0);
    main.hide();
}

QTEST_MAIN(tst_ClientPlayerWindows)
#include "tst_clientplayerwindows.moc"
