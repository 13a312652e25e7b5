// The kill tracker and the loot tracker on the sample data set: which rows
// they list, their bars and tool tips, the coalesced update (counted, never
// timed), the loot lines ageing under an injected clock, the 0.3 s tick, the
// row menu (opened and pressed with the mouse) and its choices, and
// screenshots of both.
#include "BestiaryFixture.h"
#include "MenuEntries.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "data/ItemType.h"
#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/popups/dlg_menu_context.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <set>

using SampleData::GoldCoins;
using SampleData::HealthPotion;
using SampleData::Sword;

namespace {

// Monster ids in the sample data. They also show up in the wire checks: id 1 is the "01000000"
// that ends the request "6e0001000000", a 32-bit number with its low byte first.
constexpr quint32 kRat = 1;
constexpr quint32 kWolf = 2;

// Keeps the order in which the list holds its rows, so a comparison with the result checks the
// sorting as well as the membership.
QStringList Names(const GLTracker &list)
{
    QStringList names;
    for (const auto &mob : list.Rows())
        names << mob->name;
    return names;
}

// Delivers what is already posted and returns at once. It runs no event loop and so fires no
// timers, which lets the tests count updates without depending on real time.
void Pump() { QCoreApplication::sendPostedEvents(); }

// Looks for one exact colour, so a blended pixel at the edge of a glyph does not count as a match.
// The area must lie inside the image.
bool AnyPixel(const QImage &image, const QRect &area, const QColor &colour)
{
    // QRect::bottom() and right() are the last row and column inside the rectangle, hence the <=
    // in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) == colour)
                return true;
    return false;
}

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it; a slot
// ending in _data supplies the rows for its namesake. A test usually sets up monsters or drops
// first and opens the window afterwards through Tracker() or LootTracker(). From then on it
// alternates between changing something, pumping or painting, and reading the list.
class tst_Trackers : public QObject
{
    Q_OBJECT
private slots:
    // A failure here makes Qt Test skip the tests, so none of them has to check whether the sample
    // data was loaded.
    void initTestCase() { QVERIFY(m_fixture.loaded); }
    void init();
    void cleanup();

    void killBarStages_data();
    void killBarStages();
    void killBarPixels();
    void killBarToolTips_data();
    void killBarToolTips();
    void listsTrackedMonstersWithKillsByName();
    void manyRequestsPostOneUpdate();
    void aRequestWhileHiddenRebuildsOnceShown();
    void scrollRangeFollowsTheRows();
    void clickingARowOpensTheCyclopediaOnIt();
    void aDoubleClickOnARowAsksOnce();
    void opacityIsClampedAndApplied();
    void theResizeStripIsNotDrawn();

    void lootRowsAgeUnderTheClock();
    void recentDropsWhitenTheTotal();
    void zeroRowsCanBeLeftOut();
    void tickRepaintsOnlyWithTheCounter();
    void rowMenuChoices();
    void rightPressOpensTheSharedRowMenu();
    void theRowMenuActsOnTheRowPressed_data();
    void theRowMenuActsOnTheRowPressed();
    void theServersTrackFlagsRebuildTheOpenLootTracker();
    void clearAmountWaitsForTheNextPaint();
    void scrollingReachesTheLastRowUnderItsDropLines();
    void hiddenEmptyRowsLeaveTheFoundItemInReach();
    void screenshots();

private:
    // Opens the kill tracker and delivers the posted events, so monsters prepared before the call
    // are already listed when it returns. Changes made to plain fields afterwards need a
    // RequestUpdate() and a Pump() to show.
    dlg_tracker *Tracker()
    {
        m_fixture.windows->ShowTracker(true, true);
        Pump();
        return m_fixture.windows->trackerWindow;
    }
    // The loot tracker's counterpart of Tracker(). Its rows have no position until the list has
    // been painted, so tests that press or look up a row call Grab() first.
    dlg_trackerDrop *LootTracker()
    {
        m_fixture.windows->ShowTrackerDrop(true, true);
        Pump();
        return m_fixture.windows->trackerDropWindow;
    }
    // Sets both the flag on the item type and the entry in the database's tracked set. cleanup()
    // finds what to undo through that set. The type found is used without a null check, so the ids
    // must exist in the sample data.
    void TrackDrops(std::initializer_list<quint32> ids)
    {
        for (quint32 id : ids) {
            ItemType *type = ItemTypeDatabase::Instance().FindType(id);
            type->lootTracked = 1;
            ItemTypeDatabase::Instance().SetTrackedDrop(id, true);
        }
    }
    // Records a drop as if it had happened ageMs ago, by subtracting the age from the clock's
    // present time. A test that depends on exact ages must create its ScopedManualClock before
    // calling this, so that the stamp and the later painting read the same clock.
    void Drop(quint32 id, qint64 ageMs, quint32 count, const QByteArray &source)
    {
        ItemTypeDatabase::Instance().FindType(id)->AddTrackedDrop(std::make_shared<TrackLootInfo>(
            TrackLootInfo{id, quint64(Clock::NowMs() - ageMs), count, source}));
    }

    // One fixture serves the whole run. Its windows, settings and request log outlive a single
    // test, which is why init() and cleanup() have to put them back.
    BestiaryFixture m_fixture;
};

// Empties the request log after the reset, so that a later Take() returns only what the test
// itself caused. Some tests compare that list as a whole and would fail on a leftover entry.
void tst_Trackers::init()
{
    m_fixture.Reset();
    m_fixture.requests->Take();
}

// Undoes what tests leave in shared objects: open windows, tracked drops, two settings and the row
// menu. It also runs after a failed test, so one failure does not carry over into the next test.
void tst_Trackers::cleanup()
{
    m_fixture.windows->ShowTracker(false, false);
    m_fixture.windows->ShowTrackerDrop(false, false);
    m_fixture.windows->ShowCyclopedia(false, false);
    ItemTypeDatabase &types = ItemTypeDatabase::Instance();
    // Works on a copy, because SetTrackedDrop(id, false) takes entries out of the tracked set
    // while the loop is still running.
    const std::set<quint32> tracked = types.GetTrackedDrops();
    for (quint32 id : tracked) {
        types.SetTrackedDrop(id, false);
        types.FindType(id)->ClearTrackedDrops();
    }
    // Several tests switch these two off, and others count on them: row heights depend on the
    // counter, and rows without drops are listed only while zeros are shown.
    m_fixture.state->settings.lootTrackerCounter = true;
    m_fixture.state->settings.lootTrackerShowZero = true;
    m_fixture.windows->contextMenu->hide();
    // Delivers whatever the closing posted now, so it cannot reach the next test.
    Pump();
}

// Each expected string gives the three stage sizes, a bar, then how full each stage is in percent.
// The stages end at a twentieth, at half and at the whole of the kills needed. For 100 these ends
// are 5, 50 and 100, so the sizes are 5, 45 and 50.
void tst_Trackers::killBarStages_data()
{
    QTest::addColumn<bool>("ceiling");
    QTest::addColumn<quint32>("kills");
    QTest::addColumn<quint32>("needed");
    QTest::addColumn<QString>("stages");
    QTest::newRow("3 of 100") << false << 3u << 100u << "5 45 50 | 60 0 0";
    // 30 kills fill the first stage of 5 and leave 25 for the second: 25 x 100 / 45 is 55, rounded
    // down.
    QTest::newRow("30 of 100") << false << 30u << 100u << "5 45 50 | 100 55 0";
    QTest::newRow("75 of 100") << false << 75u << 100u << "5 45 50 | 100 100 50";
    // A twentieth of 2 is 0 and is raised to 1. Half of 2 is also 1, so nothing remains for the
    // middle stage, and its percentage must come out as 0 rather than divide by its size.
    QTest::newRow("5 of 2: a stage of size 0 stays empty") << false << 5u << 2u << "1 0 1 | 100 0 100";
    QTest::newRow("nothing needed") << false << 0u << 0u << "1 0 0 | 0 0 0";
    // A kill count times 100 does not fit in 32 bits at this size. The three sizes still add up to
    // 4294967295.
    QTest::newRow("no 32-bit wrap") << false << 0xFFFFFFFFu << 0xFFFFFFFFu << "214748364 1932735283 2147483648 | 100 100 100";
    // The ceiling variant rounds the stage ends up. For 100 they are the same as before: 20 kills
    // less the first 5 leave 15, and 15 x 100 / 45 is 33.
    QTest::newRow("cyclopedia: 20 of 100") << true << 20u << 100u << "5 45 50 | 100 33 0";
    QTest::newRow("cyclopedia: 3 of 1") << true << 3u << 1u << "1 0 0 | 100 0 0";
    // A twentieth of 30 is 1.5, taken as 2, and half is 15, so the sizes are 2, 13 and 15. 10
    // kills less 2 leave 8, and 8 x 100 / 13 is 61: the sizes round up, the percentages still
    // round down.
    QTest::newRow("cyclopedia: 10 of 30 rounds up") << true << 10u << 30u << "2 13 15 | 100 61 0";
}

void tst_Trackers::killBarStages()
{
    QFETCH(bool, ceiling);
    QFETCH(quint32, kills);
    QFETCH(quint32, needed);
    const KillBarStages k = ceiling ? KillBarStages::Ceiling(kills, needed) : KillBarStages::Integer(kills, needed);
    // Joins the six numbers into one string, so a failing row shows the whole result at once.
    // QTEST compares it with the "stages" column of the current row.
    QTEST(QStringLiteral("%1 %2 %3 | %4 %5 %6")
              .arg(k.size[0]).arg(k.size[1]).arg(k.size[2])
              .arg(k.percent[0]).arg(k.percent[1]).arg(k.percent[2]),
          "stages");
}

// Checks the drawing at single points on either side of an edge, so a shift of one pixel in the
// fill or the separator is noticed.
void tst_Trackers::killBarPixels()
{
    const QImage bar = GLTracker::DrawKillBar(3, 100);  // 60 %, 0, 0
    QCOMPARE(bar.size(), QSize(150, 16));
    const QColor fill(70, 153, 30), empty(32, 32, 32);
    QCOMPARE(bar.pixelColor(1, 2), fill);
    // The first stage starts at x = 1, so 27 filled pixels cover 1 to 27, and 28 is the first
    // empty one.
    QCOMPARE(bar.pixelColor(27, 2), fill);  // 46 x 60 / 100 = 27 pixels
    QCOMPARE(bar.pixelColor(28, 2), empty);
    QCOMPARE(bar.pixelColor(52, 2), empty);
    QCOMPARE(bar.pixelColor(47, 5), QColor(Qt::black));  // separator
    QCOMPARE(bar.pixelColor(1, 15), QColor(Qt::black));
    QCOMPARE(bar.pixelColor(149, 8).alpha(), 0);  // right of the bar
    // With every stage at 100 %, a point far into the third stage carries the fill colour too.
    const QImage full = GLTracker::DrawKillBar(100, 100);
    QCOMPARE(full.pixelColor(140, 2), fill);
}

// The bar starts 37 pixels from the left of the list, after the picture. The points at 40, 87 and
// 180 therefore lie 3, 50 and 143 pixels into it, one in each stage.
void tst_Trackers::killBarToolTips_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("tip");
    QTest::newRow("first stage: 10 x 5 / 100 is 0, shown as 1") << QPoint(40, 20) << "4/1";
    QTest::newRow("second stage") << QPoint(37 + 50, 20) << "4/5";
    QTest::newRow("third stage") << QPoint(180, 20) << "4/10";
    QTest::newRow("over the picture") << QPoint(30, 20) << "";
    QTest::newRow("below the last row") << QPoint(60, 34 * 2 + 3) << "";
}

void tst_Trackers::killBarToolTips()
{
    QFETCH(QPoint, at);
    // The tip shows the kills against the end of the stage under the mouse, not against the
    // stage's size. For 10 kills needed the sizes are 1, 4 and 5, and the ends are 1, 5 and 10.
    const auto rat = BestiaryFixture::Mob(kRat);
    rat->tracked = 1;
    rat->killCount = 4;
    rat->killsNeeded = 10;
    dlg_tracker *tracker = Tracker();
    QCOMPARE(Names(*tracker->List()), QStringList{"Rat"});
    QTEST(tracker->List()->ToolTipAt(at), "tip");
}

// Being tracked is not enough: a monster without kills is left out. The rat therefore appears only
// after its first kill, and then ahead of the wolf, by name.
void tst_Trackers::listsTrackedMonstersWithKillsByName()
{
    const auto rat = BestiaryFixture::Mob(kRat), wolf = BestiaryFixture::Mob(kWolf);
    rat->tracked = wolf->tracked = 1;
    wolf->killCount = 2;
    dlg_tracker *tracker = Tracker();
    QCOMPARE(Names(*tracker->List()), QStringList{"Wolf"});
    // SetKillCount() leads to an update by itself. Writing the tracked field further down does
    // not, so that step has to call RequestUpdate().
    rat->SetKillCount(1);  // the first kill, as the kill-count message gives it
    Pump();
    QCOMPARE(Names(*tracker->List()), (QStringList{"Rat", "Wolf"}));
    wolf->tracked = 0;
    tracker->RequestUpdate();
    Pump();
    QCOMPARE(Names(*tracker->List()), QStringList{"Rat"});
}

// Compares counters before and after rather than measuring time. Parsing a thousand messages may
// queue one update, and that one rebuild must already see the last count.
void tst_Trackers::manyRequestsPostOneUpdate()
{
    BestiaryFixture::Mob(kRat)->tracked = 1;
    dlg_tracker *tracker = Tracker();
    const int posted = tracker->QueuedUpdates(), rebuilt = tracker->Rebuilds();
    // A thousand kill-count messages in one frame, read in one pump.
    Wire frame;
    for (quint32 kills = 1; kills <= 1000; ++kills)
        frame.U8(0x6e).U8(3).U32(kRat).U32(kills);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {frame.Bytes()}));
    // Checked before the pump: the messages have been read, but the rebuild is still waiting in
    // the event queue.
    QCOMPARE(tracker->QueuedUpdates(), posted + 1);
    Pump();
    QCOMPARE(tracker->Rebuilds(), rebuilt + 1);
    QCOMPARE(tracker->List()->Rows().front()->killCount, 1000u);
    // A second pump shows that no further update was left behind by the first.
    Pump();
    QCOMPARE(tracker->Rebuilds(), rebuilt + 1);
}

// A hidden tracker does not rebuild, but it must not forget the request either. The rows stay
// empty through the pump, and the first update after showing catches up.
void tst_Trackers::aRequestWhileHiddenRebuildsOnceShown()
{
    dlg_tracker *tracker = Tracker();
    tracker->hide();
    const auto rat = BestiaryFixture::Mob(kRat);
    rat->tracked = 1;
    rat->SetKillCount(3);
    Pump();
    const int rebuilt = tracker->Rebuilds();
    QVERIFY(tracker->List()->Rows().empty());
    tracker->show();
    tracker->processTrackerUpdate();  // the next update, with no new request
    QCOMPARE(tracker->Rebuilds(), rebuilt + 1);
    QCOMPARE(Names(*tracker->List()), QStringList{"Rat"});
}

// 200 pixels hold five whole rows of 34 and part of a sixth, which counts as visible, so two rows
// need no scrolling. At 30 pixels not even one row fits whole, and the range opens up. The list is
// painted after each resize, before the range is read.
void tst_Trackers::scrollRangeFollowsTheRows()
{
    const auto rat = BestiaryFixture::Mob(kRat), wolf = BestiaryFixture::Mob(kWolf);
    rat->tracked = wolf->tracked = 1;
    rat->killCount = wolf->killCount = 1;
    dlg_tracker *tracker = Tracker();
    QScrollBar *bar = tracker->findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"));
    GLTracker *list = tracker->List();
    list->resize(150, 200);  // six visible
    BestiaryFixture::Grab(*list);
    QCOMPARE(list->VisibleRows(), 6);
    QCOMPARE(bar->maximum(), 0);
    list->resize(150, 30);  // one visible
    BestiaryFixture::Grab(*list);
    QCOMPARE(list->VisibleRows(), 1);
    QCOMPARE(bar->maximum(), 2);
}

void tst_Trackers::clickingARowOpensTheCyclopediaOnIt()
{
    const auto rat = BestiaryFixture::Mob(kRat);
    rat->tracked = 1;
    rat->killCount = 1;
    dlg_tracker *tracker = Tracker();
    // The only row ends at 34 pixels, so y = 70 hits nothing. This has to come before the left
    // click, while no cyclopedia window exists yet.
    QTest::mouseClick(tracker->List(), Qt::RightButton, {}, QPoint(60, 70));  // below the row
    QVERIFY(!m_fixture.windows->cyclopediaWindow);
    QTest::mouseClick(tracker->List(), Qt::LeftButton, {}, QPoint(60, 10));
    QVERIFY(m_fixture.windows->cyclopediaWindow);
    QVERIFY(m_fixture.windows->cyclopediaWindow->isVisible());
    // Looks for one entry equal to this text, not for a part of an entry. Other requests may have
    // been sent along with it.
    QVERIFY(m_fixture.requests->Take().contains(QStringLiteral("6e0001000000")));
}

// The second press of a double click belongs to the first click: the
// server is asked about the monster as often as for one click.
void tst_Trackers::aDoubleClickOnARowAsksOnce()
{
    const auto rat = BestiaryFixture::Mob(kRat);
    rat->tracked = 1;
    rat->killCount = 1;
    dlg_tracker *tracker = Tracker();
    QTest::mouseClick(tracker->List(), Qt::LeftButton, {}, QPoint(60, 10));
    // Records what a single click sends, to serve as the measure for the double click instead of a
    // fixed list.
    const QStringList once = m_fixture.requests->Take();
    QVERIFY(once.contains(QStringLiteral("6e0001000000")));
    m_fixture.windows->ShowCyclopedia(false, false);
    // Objects passed to deleteLater() normally wait for an event loop, and none is running here.
    // Asking for this event type by name destroys them now, so the second round starts without the
    // first round's window.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_fixture.requests->Take();
    // A double click as the system delivers it: a click, then the second
    // press as a double click.
    QTest::mouseClick(tracker->List(), Qt::LeftButton, {}, QPoint(60, 10));
    QTest::mouseDClick(tracker->List(), Qt::LeftButton, {}, QPoint(60, 10));
    const QStringList twice = m_fixture.requests->Take();
    QCOMPARE(twice, once);
}

// The strip along the bottom that resizes the window is an invisible button.
void tst_Trackers::theResizeStripIsNotDrawn()
{
    // Looks at both trackers, since each has its own strip under the same object name.
    for (QWidget *window : {static_cast<QWidget *>(Tracker()), static_cast<QWidget *>(LootTracker())}) {
        const auto *strip = window->findChild<QPushButton *>(QStringLiteral("pb_resize"));
        QVERIFY(strip);
        const QImage image = window->grab().toImage();
        // mapTo() turns the strip's corner into window coordinates, which are the ones the grabbed
        // image uses.
        const QRect area(strip->mapTo(window, QPoint()), strip->size());
        int light = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                light += qGray(image.pixel(x, y)) > 200;
        QVERIFY2(light == 0, qPrintable(window->objectName()));
    }
}

void tst_Trackers::opacityIsClampedAndApplied()
{
    dlg_tracker *tracker = Tracker();
    tracker->SetOpacity(400);
    QCOMPARE(tracker->GetOpacity(), 255);
    QCOMPARE(tracker->List()->GetOpacity(), 255);
    tracker->SetOpacity(-3);
    QCOMPARE(tracker->List()->GetOpacity(), 0);
    // The opacity passed to the constructor is limited to 255 in the same way as one set later.
    QCOMPARE(dlg_tracker(nullptr, 900).GetOpacity(), 255);
}

// A drop line disappears once it is 60 seconds old, with that exact moment included: 59000 ms plus
// one second is 60000 ms. The total keeps counting the vanished drop, so it stays at 2 + 1 = 3.
void tst_Trackers::lootRowsAgeUnderTheClock()
{
    ScopedManualClock clock;
    TrackDrops({HealthPotion});
    Drop(HealthPotion, 59000, 2, "Rat");
    Drop(HealthPotion, 30000, 1, "Wolf");
    dlg_trackerDrop *tracker = LootTracker();
    QCOMPARE(tracker->List()->Rows().size(), std::size_t(1));
    ItemType *potion = ItemTypeDatabase::Instance().FindType(HealthPotion);
    BestiaryFixture::Grab(*tracker);
    QCOMPARE(potion->Drops().size(), std::size_t(2));
    clock.AdvanceUs(1000000);  // the first is 60 seconds old now
    BestiaryFixture::Grab(*tracker);
    QCOMPARE(potion->Drops().size(), std::size_t(1));
    QCOMPARE(potion->Drops().front()->source, QByteArray("Wolf"));
    QCOMPARE(potion->DropTotal(), 3u);
}

// The total is white while the last drop is less than five seconds old. At 4000 ms white pixels
// are found; one second later, at exactly 5000 ms, there must be none.
void tst_Trackers::recentDropsWhitenTheTotal()
{
    ScopedManualClock clock;
    TrackDrops({HealthPotion});
    Drop(HealthPotion, 4000, 1, "Rat");
    dlg_trackerDrop *tracker = LootTracker();
    const QRect total(37, 19, 150, 11);
    QVERIFY(AnyPixel(BestiaryFixture::Grab(*tracker->List()), total, Qt::white));
    clock.AdvanceUs(1000000);
    QVERIFY(!AnyPixel(BestiaryFixture::Grab(*tracker->List()), total, Qt::white));
}

void tst_Trackers::zeroRowsCanBeLeftOut()
{
    TrackDrops({HealthPotion, Sword});
    Drop(Sword, 0, 1, "Rat");
    dlg_trackerDrop *tracker = LootTracker();
    // Keeps the list small enough for the rows to need scrolling, so that leaving one out can make
    // the range shorter.
    tracker->resize(206, 100);
    Pump();
    QSignalSpy ranges(tracker->List(), &GLTrackerDrop::signal_scrollRange);
    BestiaryFixture::Grab(*tracker->List());
    const QString potion = m_fixture.state->GetText(SampleData::kNameTextBase + HealthPotion);
    // The rows are sorted by name and the names come from the text table, so the expected first
    // row is worked out instead of assumed.
    QCOMPARE(tracker->List()->RowAt(10)->itemTypeId, potion < m_fixture.state->GetText(SampleData::kNameTextBase + Sword)
                                                         ? quint32(HealthPotion) : quint32(Sword));
    m_fixture.state->settings.lootTrackerShowZero = false;
    tracker->List()->resize(tracker->List()->size() + QSize(0, 1));  // a new range is sent after a resize
    BestiaryFixture::Grab(*tracker->List());
    QCOMPARE(tracker->List()->RowAt(10)->itemTypeId, quint32(Sword));
    QVERIFY(ranges.size() >= 2);
    // The second argument of signal_scrollRange is the one that must shrink, from two listed rows
    // to one.
    QVERIFY(ranges.last().at(1).toInt() < ranges.first().at(1).toInt());
}

// Tick() takes microseconds and asks for an update when 300000 have come together.
void tst_Trackers::tickRepaintsOnlyWithTheCounter()
{
    dlg_trackerDrop *tracker = LootTracker();
    const int posted = tracker->QueuedUpdates();
    m_fixture.state->settings.lootTrackerCounter = false;
    // Time that passes with the counter off is not saved up. Otherwise this full second would make
    // the next tick of 200000 post an update.
    tracker->Tick(1000000);
    QCOMPARE(tracker->QueuedUpdates(), posted);
    m_fixture.state->settings.lootTrackerCounter = true;
    tracker->Tick(200000);
    QCOMPARE(tracker->QueuedUpdates(), posted);
    tracker->Tick(100000);
    QCOMPARE(tracker->QueuedUpdates(), posted + 1);
    tracker->Tick(100000);  // the sum starts again
    Pump();
    QCOMPARE(tracker->QueuedUpdates(), posted + 1);
}

// Calls the menu's slot directly. By their effects, 0 copies the name, 41 asks the server to stop
// tracking, 42 clears the row's drops and 43 clears those of all rows. The first row is held in a
// variable because the list may be rebuilt in between.
void tst_Trackers::rowMenuChoices()
{
    TrackDrops({HealthPotion, GoldCoins});
    Drop(HealthPotion, 0, 4, "Rat");
    Drop(GoldCoins, 0, 9, "Rat");
    dlg_trackerDrop *tracker = LootTracker();
    GLTrackerDrop *list = tracker->List();
    BestiaryFixture::Grab(*list);
    const auto first = list->Rows().front();
    QTest::mouseClick(list, Qt::RightButton, {}, QPoint(20, 5));
    QCOMPARE(list->SelectedRow(), first);
    list->slot_selected(0);
    QCOMPARE(QApplication::clipboard()->text(), first->name);
    QVERIFY(!list->SelectedRow());

    QTest::mouseClick(list, Qt::RightButton, {}, QPoint(20, 5));
    list->slot_selected(41);
    // Builds the id as two hex digits and three zero bytes, low byte first. This fits ids below
    // 256, as the sample items have.
    QVERIFY(m_fixture.requests->Take().contains(QStringLiteral("2302%1").arg(
        QString::fromLatin1(QByteArray::number(first->itemTypeId, 16).rightJustified(2, '0') + "000000"))));
    QCOMPARE(list->SelectedRow(), first);  // stays until the server answers
    list->slot_selected(42);
    QCOMPARE(first->itemType->DropTotal(), 0u);
    QVERIFY(first->itemType->Drops().empty());
    // The other row must keep its own amount. Which of the two that is depends on the order of the
    // names, so both cases are covered.
    QCOMPARE(ItemTypeDatabase::Instance().FindType(list->Rows().back()->itemTypeId)->DropTotal(), list->Rows().back()->itemTypeId == GoldCoins ? 9u : 4u);

    QTest::mouseClick(list, Qt::RightButton, {}, QPoint(20, 5));
    list->slot_selected(43);
    QCOMPARE(ItemTypeDatabase::Instance().FindType(GoldCoins)->DropTotal(), 0u);
    QCOMPARE(ItemTypeDatabase::Instance().FindType(HealthPotion)->DropTotal(), 0u);
    list->slot_selected(0);  // nothing selected: nothing happens
    QTest::mouseClick(list, Qt::RightButton, {}, QPoint(20, 300));
    QVERIFY(!list->SelectedRow());
}

// The same choices as in rowMenuChoices(), but made with the mouse through the context menu that
// the windows share. After each opening, only the row menu may hear the choice.
void tst_Trackers::rightPressOpensTheSharedRowMenu()
{
    TrackDrops({HealthPotion, GoldCoins});
    Drop(HealthPotion, 0, 4, "Rat");
    Drop(GoldCoins, 0, 9, "Rat");
    GLTrackerDrop *list = LootTracker()->List();
    BestiaryFixture::Grab(*list);  // the rows get their places when painted
    dlg_menu_context *menu = m_fixture.windows->contextMenu;
    int earlierUser = 0;  // a custom user the row menu must displace
    // Stands for a window that used the shared menu before. If opening the row menu left this
    // connection in place, the count would rise with the first entry pressed.
    connect(menu, &dlg_menu_context::signal_select, menu, [&] { ++earlierUser; });
    const auto pressEntry = [menu](int option) { QVERIFY(PressMenuEntry(*menu, option)); };

    QTest::mousePress(list, Qt::LeftButton, {}, QPoint(20, 5));
    QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, 300));  // below every row
    QVERIFY(!menu->isVisible());
    QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, 5));
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->GetOptions(), (QList<int>{42, 43, 41, 0}));
    const auto first = list->Rows().front(), second = list->Rows().back();
    pressEntry(42);
    QCOMPARE(first->itemType->DropTotal(), 0u);
    QVERIFY(second->itemType->DropTotal() > 0);
    QVERIFY(!list->SelectedRow());
    BestiaryFixture::Grab(*list);  // the rebuilt rows are placed again

    QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, 5));
    pressEntry(41);
    // Compares the complete log, so exactly one request was sent: 0x23, 2 and the 32-bit id.
    QCOMPARE(m_fixture.requests->Take(),
             QStringList{QString::fromLatin1(Wire().U8(0x23).U8(2).U32(first->itemTypeId).Bytes().toHex())});
    QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, 5));
    pressEntry(0);
    QCOMPARE(QApplication::clipboard()->text(), first->name);
    QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, 5));
    pressEntry(43);
    QCOMPARE(second->itemType->DropTotal(), 0u);
    QCOMPARE(earlierUser, 0);
}

// More tracked items than the list shows: the rows it does not draw must
// not answer a press over the rows it does.
void tst_Trackers::theRowMenuActsOnTheRowPressed_data()
{
    QTest::addColumn<bool>("scrolledFirst");
    QTest::newRow("never scrolled") << false;
    QTest::newRow("scrolled down and back") << true;
}

// Nine rows in a window 100 pixels high leave most of them undrawn. The second data row scrolls
// down and back first, so that positions from an earlier painting cannot answer for the rows now
// on top.
void tst_Trackers::theRowMenuActsOnTheRowPressed()
{
    QFETCH(bool, scrolledFirst);
    const QList<quint32> ids{SampleData::Bag, SampleData::Book, GoldCoins, HealthPotion, SampleData::Letter,
                             SampleData::Rope, SampleData::Shield, Sword, SampleData::Torch};
    for (quint32 id : ids) {
        TrackDrops({id});
        Drop(id, 0, 2, "Rat");
    }
    m_fixture.state->settings.lootTrackerCounter = false;  // rows 34 pixels high
    dlg_trackerDrop *tracker = LootTracker();
    tracker->resize(206, 100);
    Pump();
    GLTrackerDrop *list = tracker->List();
    BestiaryFixture::Grab(*list);
    QCOMPARE(list->Rows().size(), std::size_t(ids.size()));
    // Secures the setup itself: without rows beyond the drawn ones, the test would prove nothing.
    QVERIFY(std::size_t(list->VisibleRows() + 1) < list->Rows().size());
    if (scrolledFirst) {
        QScrollBar *bar = tracker->findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"));
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        BestiaryFixture::Grab(*list);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        BestiaryFixture::Grab(*list);
    }
    dlg_menu_context *menu = m_fixture.windows->contextMenu;
    const auto pressEntry = [menu](int option) { QVERIFY(PressMenuEntry(*menu, option)); };
    for (int shown = 0; shown < 2; ++shown) {
        const auto row = list->Rows()[std::size_t(shown)];
        // Presses 10 pixels into the row: y = 10 for the first and 44 for the second.
        QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, TrackerList::kRowHeight * shown + 10));
        QCOMPARE(list->SelectedRow(), row);
        pressEntry(0);
        QCOMPARE(QApplication::clipboard()->text(), row->name);
    }
    QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, 10));
    pressEntry(42);
    // Every item started with an amount of 2. Only the pressed one may be 0 now, which also
    // catches a press answered by an undrawn row.
    for (const auto &row : list->Rows())
        QCOMPARE(row->itemType->DropTotal(), row->itemTypeId == list->Rows().front()->itemTypeId ? 0u : 2u);
}

// Stopping a row from its menu only asks: the open list drops the row when
// the server's flag change arrives, and takes it back from the server's
// tracked list, both read from frames by the real parser.
void tst_Trackers::theServersTrackFlagsRebuildTheOpenLootTracker()
{
    TrackDrops({HealthPotion, GoldCoins});
    Drop(HealthPotion, 0, 4, "Rat");
    Drop(GoldCoins, 0, 9, "Rat");
    GLTrackerDrop *list = LootTracker()->List();
    BestiaryFixture::Grab(*list);
    const auto ids = [list] {
        QList<quint32> ids;
        for (const auto &row : list->Rows())
            ids << row->itemTypeId;
        return ids;
    };
    QCOMPARE(ids(), (QList<quint32>{GoldCoins, HealthPotion}));  // by name

    dlg_menu_context *menu = m_fixture.windows->contextMenu;
    QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, 5));
    QVERIFY(menu->isVisible());
    QVERIFY(PressMenuEntry(*menu, 41));
    QCOMPARE(m_fixture.requests->Take(),
             QStringList{QString::fromLatin1(Wire().U8(0x23).U8(2).U32(GoldCoins).Bytes().toHex())});
    // The request alone changes nothing: after a pump the coins are still listed.
    Pump();
    QCOMPARE(ids(), (QList<quint32>{GoldCoins, HealthPotion}));

    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x6c).U32(GoldCoins).U8(0).Bytes()}));
    Pump();
    QCOMPARE(ids(), QList<quint32>{HealthPotion});
    // No ignored types, one tracked type: the coins again.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x69).U32(0).U32(1).U32(GoldCoins).Bytes()}));
    Pump();
    // The message names only the coins, yet the potion stays: the server's list adds to the
    // tracked items already there.
    QCOMPARE(ids(), (QList<quint32>{GoldCoins, HealthPotion}));
}

// The button clears the amounts at once but posts no update of its own, so the counter must not
// move.
void tst_Trackers::clearAmountWaitsForTheNextPaint()
{
    TrackDrops({Sword});
    Drop(Sword, 0, 3, "Rat");
    dlg_trackerDrop *tracker = LootTracker();
    Pump();
    const int posted = tracker->QueuedUpdates();
    QTest::mouseClick(tracker->findChild<QPushButton *>(QStringLiteral("pb_clear_amount")), Qt::LeftButton);
    QCOMPARE(ItemTypeDatabase::Instance().FindType(Sword)->DropTotal(), 0u);
    QCOMPARE(tracker->QueuedUpdates(), posted);
}

// A hunt's drops make the rows taller than the 34 pixels a row is counted
// as: the scroll bar must still bring the last row into the list, where a
// right press opens its menu.
void tst_Trackers::scrollingReachesTheLastRowUnderItsDropLines()
{
    // Stops the clock, so that no drop line ages away and the row heights stay at the calculated
    // value.
    ScopedManualClock clock;
    TrackDrops({HealthPotion, GoldCoins, Sword});
    // Six kills, each leaving one of every tracked item, read by the real
    // parser from loot lines with distinct counts, sources and classes.
    Wire frame;
    for (quint32 kill = 0; kill < 6; ++kill) {
        frame.U8(0x8a).Str(QByteArray("Rat ") + QByteArray::number(kill)).U8(3);
        frame.U32(HealthPotion).U8(1 + kill).U8(0).U8(1).U8(1);
        frame.U32(GoldCoins).U8(10 + kill).U8(2).U8(2).U8(1);
        frame.U32(Sword).U8(1).U8(0).U8(3).U8(1);
    }
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {frame.Bytes()}));
    dlg_trackerDrop *tracker = LootTracker();
    tracker->resize(206, 240);
    Pump();
    GLTrackerDrop *list = tracker->List();
    BestiaryFixture::Grab(*list);
    QCOMPARE(list->Rows().size(), std::size_t(3));
    // Each row is 34 + 6 x 16 = 130 pixels high: the list shows one and a half.
    QVERIFY(list->height() < 2 * 130);

    QScrollBar *bar = tracker->findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"));
    // Moves the bar as a user action would, so the list gets its new position through the bar and
    // not from the test.
    bar->triggerAction(QAbstractSlider::SliderToMaximum);
    BestiaryFixture::Grab(*list);
    const auto last = list->Rows().back();
    // Searches for the topmost pixel that belongs to the last row. -1 remains if no part of it is
    // inside the list.
    int at = -1;
    for (int y = 0; y < list->height() && at < 0; ++y)
        if (list->RowAt(y) == last)
            at = y;
    QVERIFY2(at >= 0, "the last row stays below the list");
    dlg_menu_context *menu = m_fixture.windows->contextMenu;
    QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, at));
    QVERIFY(menu->isVisible());
    QVERIFY(PressMenuEntry(*menu, 0));
    QCOMPARE(QApplication::clipboard()->text(), last->name);
}

// Many tracked items that never dropped, hidden with the button, lie before
// the one that did: it is drawn in the list, and scrolling keeps it there.
void tst_Trackers::hiddenEmptyRowsLeaveTheFoundItemInReach()
{
    const QList<quint32> ids{SampleData::Bag, SampleData::Book, GoldCoins, HealthPotion, SampleData::Letter,
                             SampleData::Rope, SampleData::Shield, Sword, SampleData::Torch};
    // The server's lists: no ignored item, nine tracked ones.
    Wire lists;
    lists.U8(0x69).U32(0).U32(quint32(ids.size()));
    for (quint32 id : ids)
        lists.U32(id);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {lists.Bytes()}));
    m_fixture.state->settings.lootTrackerCounter = false;  // rows 34 pixels high
    dlg_trackerDrop *tracker = LootTracker();
    tracker->resize(206, 100);
    Pump();
    GLTrackerDrop *list = tracker->List();
    BestiaryFixture::Grab(*list);
    QCOMPARE(list->Rows().size(), std::size_t(ids.size()));
    QVERIFY(std::size_t(list->VisibleRows() + 1) < list->Rows().size());
    // The item last by name drops, from a loot line read by the real parser.
    const auto found = list->Rows().back();
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x8a).Str("Orc").U8(1).U32(found->itemTypeId).U8(7).U8(0).U8(4).U8(1).Bytes()}));
    // The first click leaves the empty rows shown, the second hides them.
    auto *showZero = tracker->findChild<QPushButton *>(QStringLiteral("pb_show_zero"));
    QTest::mouseClick(showZero, Qt::LeftButton);
    QVERIFY(m_fixture.state->settings.lootTrackerShowZero);
    QTest::mouseClick(showZero, Qt::LeftButton);
    QVERIFY(!m_fixture.state->settings.lootTrackerShowZero);
    Pump();

    QScrollBar *bar = tracker->findChild<QScrollBar *>(QStringLiteral("verticalScrollBar"));
    // With the empty rows hidden, one row is left to draw. It must be at the top of the list both
    // before scrolling and with the bar at its end.
    for (const bool scrolled : {false, true}) {
        if (scrolled)
            bar->triggerAction(QAbstractSlider::SliderToMaximum);
        BestiaryFixture::Grab(*list);
        QVERIFY2(list->RowAt(10) == found, scrolled ? "scrolled to the end" : "at the top");
    }
    QTest::mousePress(list, Qt::RightButton, {}, QPoint(20, 10));
    dlg_menu_context *menu = m_fixture.windows->contextMenu;
    QVERIFY(menu->isVisible());
    QVERIFY(PressMenuEntry(*menu, 0));
    QCOMPARE(QApplication::clipboard()->text(), found->name);
}

// Saves pictures for viewing and checks only that they could be written. The stopped clock keeps
// the ages the same in every run.
void tst_Trackers::screenshots()
{
    ScopedManualClock clock;
    const auto rat = BestiaryFixture::Mob(kRat), wolf = BestiaryFixture::Mob(kWolf);
    rat->tracked = wolf->tracked = 1;
    rat->killCount = 30;
    wolf->killCount = 500;
    dlg_tracker *kills = Tracker();
    kills->resize(206, 160);
    QVERIFY(BestiaryFixture::Grab(*kills).save(QStringLiteral(KV_TEST_OUTPUT_DIR "/kill_tracker.png")));
    TrackDrops({HealthPotion, Sword, GoldCoins});
    // The ages cover different states: 3000 ms is recent enough for a white total, while 12000 and
    // 45000 are past that but still below the 60 seconds at which a line goes.
    Drop(HealthPotion, 12000, 2, "Rat");
    Drop(HealthPotion, 3000, 1, "Wolf");
    Drop(GoldCoins, 45000, 30, "Rat");
    dlg_trackerDrop *loot = LootTracker();
    loot->resize(206, 240);
    Pump();
    QVERIFY(BestiaryFixture::Grab(*loot).save(QStringLiteral(KV_TEST_OUTPUT_DIR "/loot_tracker.png")));
}

QTEST_MAIN(tst_Trackers)
#include "tst_trackers.moc"
