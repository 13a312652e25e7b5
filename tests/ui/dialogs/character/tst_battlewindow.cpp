// The battle list on the offscreen platform: refreshes coalesced through the
// real event loop and counted, the show rule over every kind and filter,
// rows, icons and the health bar as painted, the scroll bar, and clicks
// (attack, follow, menu, a waiting spell or item) on the row painted under
// the pointer.
#include "CreatureListFixture.h"
#include "WorldWire.h"

#include "base/GameTexts.h"
#include "core/GameState.h"
#include "net/GameConnection.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "ui/dialogs/character/dlg_battle_order.h"
#include "ui/main/MainWindow.h"
#include "ui/main/WindowManager.h"
#include "ui/dialogs/popups/dlg_menu_context.h"

#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QWheelEvent>
#include <QtTest>

using namespace CreatureListFixture;

namespace {

// The flags by name, "all" for every one.
void SetFlags(GLBattle &painter, const QString &names)
{
    // The position of a name in this table is the numeric value of its GLBattle::ShowFlag, because
    // the loop below casts the index to the enum. A flag added or moved in the enum has to be
    // added or moved here too, or a test would switch a different filter than the one it names.
    const char *all[] = {"player", "pvp", "party", "guild", "monster", "summon"};
    // Flags that are not named are set to false, so a row starts from a known state whatever the
    // filters were before. The names are split at single blanks and compared as whole words: "pvp
    // party" turns on two flags and turns off the other four.
    for (int f = 0; f < GLBattle::ShowFlagCount; ++f)
        painter.SetShowFlag(GLBattle::ShowFlag(f), names == QLatin1String("all") ||
                                                        names.split(QLatin1Char(' ')).contains(QLatin1String(all[f])));
}

} // namespace

// QtTest calls init() and cleanup() around each test function and each of its data rows, so every
// case starts with a new fixture, an empty list and a hidden window. Most tests add creatures
// first, then call Show(), then change something and call Pump() to let the event loop deliver the
// queued refresh and the paint. Counts of rebuilds and paints are compared with a reading taken
// after Show(), since showing the list already causes some.
class tst_BattleWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void requestsInOnePassRebuildAndRepaintOnce();
    void hiddenListWaitsAndRebuildsOnceWhenShown();
    void filterButtonRepaintsWithoutRebuilding();
    void showRuleCoversEveryKindAndFlag_data();
    void showRuleCoversEveryKindAndFlag();
    void pinnedPlayersAreNumberedAndFirst();
    void iconsStandInTheirPlaces_data();
    void iconsStandInTheirPlaces();
    void healthBarNeverPaintsPastItsLength_data();
    void healthBarNeverPaintsPastItsLength();
    void scrollMaximumFollowsTheListedCount();
    void wheelOverTheListScrollsIt();
    void clicksAttackFollowOrOpenTheMenu_data();
    void clicksAttackFollowOrOpenTheMenu();
    void doubleClickActsOnceOnTheRow();
    void doubleClickAcrossTwoRowsActsOnEach();
    void menuTargetIsWhatTheNextClickStartsFrom_data();
    void menuTargetIsWhatTheNextClickStartsFrom();
    void followSwitchAndOrderButtonAnswerTheirClicks();
    void waitingSpellGoesToTheRowAndWaitingItemOnlyEnds();
    void clickAfterScrollingAddressesThePaintedRow();
    void clickBetweenARebuildAndItsPaintActsOnThePaintedRow();
    void highlightFollowsTheRowThatComesUnderThePointer_data();
    void highlightFollowsTheRowThatComesUnderThePointer();
    void partyMessageShowsTheNewShieldAtOnce_data();
    void partyMessageShowsTheNewShieldAtOnce();
    void skullMessageShowsAtOnce_data();
    void skullMessageShowsAtOnce();
    void rowsShowWhatTheServerTells();
    void rowMenuPinsAndUnpins();
    void escapeLeavesTheListOpen();

private:
    // Shows the list and lets it build and paint.
    void Show();
    // The game state the main window and its battle list work on. Tests change it directly to set
    // up a case and read it to see what a click did.
    GameState &State() { return *m_f->main.state; }

    // Owns the world and the main window of one test case. The two pointers below are borrowed
    // from it and hold good only between init() and cleanup().
    std::unique_ptr<Fixture> m_f;
    dlg_battle_ogl *m_battle = nullptr;
    GLBattle *m_painter = nullptr;
};

// Builds the fixture before the pointers are taken from it. If the data cannot be loaded, QVERIFY
// returns before a fixture exists, and QtTest does not run the test function after a failed
// init().
void tst_BattleWindow::init()
{
    QVERIFY(WorldFixture::LoadData());
    m_f = std::make_unique<Fixture>();
    m_battle = m_f->main.windows->battleWindow;
    m_painter = m_battle->Painter();
    // Several tests compare single pixels with exact colours, so the window is given the full
    // opacity value before anything is painted.
    m_battle->SetOpacity(255);
}

// Ends the fixture and then clears both borrowed pointers, so that none of them is left pointing
// at a widget of the finished case.
void tst_BattleWindow::cleanup()
{
    m_f.reset();
    m_battle = nullptr;
    m_painter = nullptr;
}

// Opens the list through the window manager, then waits until it has settled, so callers can read
// rows and counters straight away. Creatures, pins and filters set up before this call are part of
// the first build. A failed check here marks the test as failed but returns only from this
// function.
void tst_BattleWindow::Show()
{
    m_f->main.windows->ShowBattle(true);
    QVERIFY(Settle(*m_battle));
}

// Ten requests are made without returning to the event loop, and together they may cost one
// rebuild and one paint. The loop mixes the argument: it is true for i = 0, 3, 6 and 9 and false
// for the rest, so a later weaker request must not cancel the rebuild an earlier one asked for.
void tst_BattleWindow::requestsInOnePassRebuildAndRepaintOnce()
{
    m_f->Add(2, 'M', QStringLiteral("Rat"));
    Show();
    const int rebuilds = m_battle->GetRebuildCount();
    const int paints = m_painter->GetPaintCount();
    for (int i = 0; i < 10; ++i)
        m_battle->RequestUpdate(i % 3 == 0);
    // Still before the event loop has run: the requests are queued, not carried out on the spot.
    QVERIFY(m_battle->IsUpdatePending());
    Pump();
    QCOMPARE(m_battle->GetRebuildCount(), rebuilds + 1);
    QCOMPARE(m_painter->GetPaintCount(), paints + 1);
    // Target and highlight changes ask through the game state: a repaint.
    State().SetAttackTarget(2, true, false);
    State().SetHighlightedCreature(2);
    Pump();
    QCOMPARE(m_battle->GetRebuildCount(), rebuilds + 1);
    // The paint count goes from one to two above the first reading, although both the attack
    // target and the highlight changed: two changes in one pass share a paint. The rebuild count
    // stays where it was, since neither change alters which creatures are listed.
    QCOMPARE(m_painter->GetPaintCount(), paints + 2);
}

// Requests made while the list is hidden must cost nothing, yet must not be lost. Nothing is shown
// before the first Pump(), so both counters are compared with zero rather than with an earlier
// reading.
void tst_BattleWindow::hiddenListWaitsAndRebuildsOnceWhenShown()
{
    m_f->Add(2, 'M', QStringLiteral("Rat"));
    for (int i = 0; i < 3; ++i)
        m_battle->RequestUpdate(true);
    Pump();
    QCOMPARE(m_battle->GetRebuildCount(), 0);
    QCOMPARE(m_painter->GetPaintCount(), 0);
    QVERIFY(m_battle->IsRebuildPending());
    // The two flags part here: no refresh is queued any more, but the need for a rebuild is
    // remembered. Show() then makes up for all three requests with a single rebuild.
    QVERIFY(!m_battle->IsUpdatePending());
    Show();
    QCOMPARE(m_battle->GetRebuildCount(), 1);
    QCOMPARE(int(m_painter->GetCreatures().size()), 1);
    QCOMPARE(m_painter->GetRowIds(), std::vector<uint32_t>{2});
}

// The filters are applied to the list as it stands, so switching one changes the painted rows
// without collecting the creatures again. The rebuild count read after Show() therefore has to
// stay the same to the end of the test.
void tst_BattleWindow::filterButtonRepaintsWithoutRebuilding()
{
    m_f->Add(2, 'M', QStringLiteral("Rat"));
    m_f->Add(3, 'P', QStringLiteral("Bea"), 2);
    Show();
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{2, 3}));
    const int rebuilds = m_battle->GetRebuildCount();
    const int paints = m_painter->GetPaintCount();
    // The buttons are found by their object names, so these strings have to agree with the names
    // the window gives them. A button that is not found comes back as null.
    auto *monsters = m_battle->findChild<QPushButton *>(QStringLiteral("pb_filter_monster"));
    QVERIFY(monsters && monsters->isChecked());
    QTest::mouseClick(monsters, Qt::LeftButton);
    Pump();
    QVERIFY(!monsters->isChecked());
    // Index 1 is the monster filter in the stored settings as well as in GetFilter(). The click
    // has to reach the button, the settings and the list alike.
    QVERIFY(!State().settings.battleFilter[1]);
    QVERIFY(!m_battle->GetFilter(1));
    QCOMPARE(m_painter->GetRowIds(), std::vector<uint32_t>{3});
    QCOMPARE(m_battle->GetRebuildCount(), rebuilds);
    QCOMPARE(m_painter->GetPaintCount(), paints + 1);

    // With the monster filter already off, switching off the other five leaves nothing to show.
    // The scroll range must shrink to zero along with the rows, again without a rebuild.
    for (const char *name : {"pb_filter_player", "pb_filter_guild", "pb_filter_pvp", "pb_filter_party",
                             "pb_filter_summon"})
        QTest::mouseClick(m_battle->findChild<QPushButton *>(QLatin1String(name)), Qt::LeftButton);
    Pump();
    QVERIFY(m_painter->GetRowIds().empty());
    QCOMPARE(m_battle->ScrollBar()->maximum(), 0);
    QCOMPARE(m_battle->GetRebuildCount(), rebuilds);
}

// Each row describes one creature, the own player's guild rank index and the filters that are on.
// Together the rows fix the rule: a player may count as PvP, party and guild member at once and is
// shown if one of these filters is on, while the player filter is for those who are none of the
// three.
void tst_BattleWindow::showRuleCoversEveryKindAndFlag_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("skull");
    QTest::addColumn<int>("shield");
    QTest::addColumn<QString>("guild");
    QTest::addColumn<int>("rank");
    QTest::addColumn<int>("summon");
    QTest::addColumn<int>("ownRank");
    QTest::addColumn<QString>("flags");
    QTest::addColumn<bool>("shown");

    // A null string stands for a creature without a guild. The test sets the own player's rank
    // index but not his guild name, so "Order" relies on the name the fixture gave him.
    const QString none, order = QStringLiteral("Order");
    QTest::newRow("plain player, player filter") << 'P' << 0 << 0 << none << 0 << 0 << 1 << "player" << true;
    QTest::newRow("plain player, every other filter")
        << 'P' << 0 << 0 << none << 0 << 0 << 1 << "pvp party guild monster summon" << false;
    QTest::newRow("PvP player, PvP filter") << 'P' << 2 << 0 << none << 0 << 0 << 1 << "pvp" << true;
    QTest::newRow("PvP player is not plain") << 'P' << 2 << 0 << none << 0 << 0 << 1 << "player" << false;
    QTest::newRow("party member, party filter") << 'P' << 0 << 3 << none << 0 << 0 << 1 << "party" << true;
    // A shield alone does not make a party member: 3 counts, 9 does not. The value 9 is tried
    // against both filters, so such a player has to move to the plain ones instead of dropping out
    // of the list.
    QTest::newRow("shield 9 is no party") << 'P' << 0 << 9 << none << 0 << 0 << 1 << "party" << false;
    QTest::newRow("shield 9 is plain") << 'P' << 0 << 9 << none << 0 << 0 << 1 << "player" << true;
    QTest::newRow("guild member, guild filter") << 'P' << 0 << 0 << order << 2 << 0 << 1 << "guild" << true;
    QTest::newRow("guild member is not plain") << 'P' << 0 << 0 << order << 2 << 0 << 1 << "player" << false;
    QTest::newRow("guild and PvP, guild filter") << 'P' << 1 << 0 << order << 2 << 0 << 1 << "guild" << true;
    QTest::newRow("guild and PvP, PvP filter") << 'P' << 1 << 0 << order << 2 << 0 << 1 << "pvp" << true;
    QTest::newRow("guild and PvP, player filter") << 'P' << 1 << 0 << order << 2 << 0 << 1 << "player" << false;
    // Guild membership needs three things, and this row and the next two take away one each: the
    // creature's own rank index is 0, then the guild name differs, then the own player's rank
    // index is 0.
    QTest::newRow("same guild name without a shield is plain")
        << 'P' << 0 << 0 << order << 0 << 0 << 1 << "player" << true;
    QTest::newRow("another guild is plain") << 'P' << 0 << 0 << "Other" << 2 << 0 << 1 << "guild" << false;
    QTest::newRow("without an own guild nobody is a guild member")
        << 'P' << 0 << 0 << order << 2 << 0 << 0 << "guild" << false;
    QTest::newRow("monster, monster filter") << 'M' << 0 << 0 << none << 0 << 0 << 1 << "monster" << true;
    QTest::newRow("monster, summon filter") << 'M' << 0 << 0 << none << 0 << 0 << 1 << "summon" << false;
    // The summon flag moves a monster from one filter to the other: with it set, the summon filter
    // shows the creature and the monster filter does not.
    QTest::newRow("summon, summon filter") << 'M' << 0 << 0 << none << 0 << 1 << 1 << "summon" << true;
    QTest::newRow("summon, monster filter") << 'M' << 0 << 0 << none << 0 << 1 << 1 << "monster" << false;
    QTest::newRow("NPC, every filter") << 'N' << 0 << 0 << none << 0 << 0 << 1 << "all" << false;
}

// Asks the painter's rule directly and never shows the window, so no rebuild or paint takes part.
// All properties are set for every kind; the rows leave those that do not matter at zero or empty.
void tst_BattleWindow::showRuleCoversEveryKindAndFlag()
{
    QFETCH(char, kind);
    QFETCH(int, skull);
    QFETCH(int, shield);
    QFETCH(QString, guild);
    QFETCH(int, rank);
    QFETCH(int, summon);
    QFETCH(int, ownRank);
    QFETCH(QString, flags);
    QFETCH(bool, shown);
    auto c = m_f->Add(2, kind, QStringLiteral("Someone"));
    c->SetSkull(quint8(skull));
    c->SetPartyShield(quint8(shield));
    c->SetGuildName(guild);
    c->SetGuildRankIndex(quint16(rank));
    c->SetMonsterIconFlag(quint8(summon));
    m_f->player->SetGuildRankIndex(quint16(ownRank));
    SetFlags(*m_painter, flags);
    QCOMPARE(m_painter->IsShown(*c, m_f->player.get()), shown);
}

// The rat is unpinned, the wolf sits in slot 0 and Bea in slot 1. Pinned creatures come first in
// the order of their slots, so the wolf leads although Bea was added before it and stands nearer
// in x.
void tst_BattleWindow::pinnedPlayersAreNumberedAndFirst()
{
    m_f->Add(2, 'M', QStringLiteral("Rat"));
    m_f->Add(3, 'P', QStringLiteral("Bea"), 2);
    m_f->Add(4, 'M', QStringLiteral("Wolf"), 3);
    State().PinCreature(0, 4);
    State().PinCreature(1, 3);
    Show();
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{4, 3, 2}));
    CreatureListPainter::Row row;
    QVERIFY(m_painter->DescribeRow(0, row));
    QCOMPARE(row.text, QStringLiteral("Wolf"));  // a pinned monster has no number
    QVERIFY(m_painter->DescribeRow(1, row));
    // Slots count from 0 but are shown from 1, so slot 1 reads "[2]". The wolf before her uses up
    // a slot without showing a number, and Bea does not move up to "[1]".
    QCOMPARE(row.text, QStringLiteral("[2] Bea"));
    QVERIFY(m_painter->DescribeRow(2, row));
    QCOMPARE(row.text, QStringLiteral("Rat"));
}

// Icons fill places from the right, the first at 165 and each further one 14 pixels to the left:
// 165, 151, 137. The order is summon or marker, then skull, then shield; one that is absent leaves
// no gap. In these rows a skull's image is 557 plus its value (3 gives 560) and a shield's is 513
// plus its value (4 gives 517).
void tst_BattleWindow::iconsStandInTheirPlaces_data()
{
    QTest::addColumn<char>("kind");
    QTest::addColumn<int>("summon");
    QTest::addColumn<int>("marker");
    QTest::addColumn<int>("skull");
    QTest::addColumn<int>("shield");
    QTest::addColumn<QList<QPoint>>("icons");  // (image id, left edge)
    QTest::newRow("summon") << 'M' << 1 << 0 << 0 << 0 << QList<QPoint>{{807, 165}};
    QTest::newRow("marked monster") << 'M' << 0 << 1 << 0 << 0 << QList<QPoint>{{954, 165}};
    QTest::newRow("a summon's marker is not drawn") << 'M' << 1 << 1 << 0 << 0 << QList<QPoint>{{807, 165}};
    QTest::newRow("plain monster") << 'M' << 0 << 2 << 0 << 0 << QList<QPoint>{};
    QTest::newRow("skull and shield") << 'P' << 0 << 0 << 3 << 4 << QList<QPoint>{{560, 165}, {517, 151}};
    // Shield 9 does not count for the party filter, but its icon is drawn all the same. With no
    // skull before it, it takes the first place at 165.
    QTest::newRow("shield alone") << 'P' << 0 << 0 << 0 << 9 << QList<QPoint>{{522, 165}};
    QTest::newRow("summon with skull and shield")
        << 'M' << 1 << 0 << 1 << 2 << QList<QPoint>{{807, 165}, {558, 151}, {515, 137}};
}

// Checks the icons twice: first as the row describes them, with their order, then as pixels in the
// painted image. The properties are set before Show(), so the first build already sees them.
void tst_BattleWindow::iconsStandInTheirPlaces()
{
    QFETCH(char, kind);
    QFETCH(int, summon);
    QFETCH(int, marker);
    QFETCH(int, skull);
    QFETCH(int, shield);
    QFETCH(QList<QPoint>, icons);
    auto c = m_f->Add(2, kind, QStringLiteral("Someone"));
    c->SetMonsterIconFlag(quint8(summon));
    c->SetMonsterIcon(quint8(marker));
    c->SetSkull(quint8(skull));
    c->SetPartyShield(quint8(shield));
    Show();
    CreatureListPainter::Row row;
    QVERIFY(m_painter->DescribeRow(0, row));
    QList<QPoint> got;
    // Only the first iconCount entries of the array belong to this row, so the loop stops there
    // instead of walking the whole array.
    for (int i = 0; i < row.iconCount; ++i)
        got << QPoint(row.icons[size_t(i)].first, row.icons[size_t(i)].second);
    QCOMPARE(got, icons);
    // Painted at their places: the middle of each square in its colour.
    const QImage image = Grab(*m_painter);
    // Here x() is the image id and y() the left edge, as in the data. The pixel lies 5 to the
    // right of that edge and 5 below the icon's top at 8: an icon at 165 is read at (170, 13). The
    // fixture's archive gives each image id its colour.
    for (const QPoint &icon : icons)
        QCOMPARE(QColor(image.pixel(icon.y() + 5, 8 + 5)), SkinArchive::ColourOf(icon.x()));
}

// The full bar is 140 pixels, and a smaller share is rounded down: 1 percent is 1.4 pixels and
// paints 1. Health arrives as a byte, so values from 101 to 255 are possible and have to stop at
// 140.
void tst_BattleWindow::healthBarNeverPaintsPastItsLength_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<int>("width");
    QTest::newRow("half") << 50 << 70;
    QTest::newRow("one percent") << 1 << 1;
    QTest::newRow("full") << 100 << 140;
    QTest::newRow("above 100 from the server: full, no longer") << 180 << 140;
    QTest::newRow("the largest byte") << 255 << 140;
}

// Compares the computed width, then looks at the painted bar, which starts at x 37 in the first
// row. Three pixels settle its length: the first, the last and the one after. For 50 percent these
// are 37, 106 and 107; for 1 percent the first two are the same pixel and 38 must be free.
void tst_BattleWindow::healthBarNeverPaintsPastItsLength()
{
    QFETCH(int, percent);
    QFETCH(int, width);
    auto c = m_f->Add(2, 'M', QStringLiteral("Rat"));
    c->SetHealthPercent(quint8(percent));
    Show();
    QCOMPARE(CreatureListPainter::HealthBarWidth(percent), width);
    const QImage image = Grab(*m_painter);
    QCOMPARE(image.pixel(37, 26), kRed);
    QCOMPARE(image.pixel(37 + width - 1, 26), kRed);
    QVERIFY(image.pixel(37 + width, 26) != kRed);
}

// Forty rats are spread over two lines of twenty fields, x from -10 to 9 and y 1 or 2 from the
// player, so each has a field of its own and none stands on the player's.
void tst_BattleWindow::scrollMaximumFollowsTheListedCount()
{
    // 40 shown in a list 150 pixels high: 5 rows in view.
    for (quint32 i = 0; i < 40; ++i)
        m_f->Add(10 + i, 'M', QStringLiteral("Rat"), int(i % 20) - 10, int(i / 20) + 1);
    Show();
    // The list's height follows from the window's, so everything around the list is kept and 150
    // is added for the list itself. This needs a list that is already laid out, hence after
    // Show(); the check below confirms the result.
    m_battle->resize(m_battle->width(), m_battle->height() - m_painter->height() + 150);
    Pump();
    QCOMPARE(m_painter->height(), 150);
    QCOMPARE(m_painter->GetVisibleRows(), 5);
    // Rows are 34 pixels high, so four fit whole into 150 (136 pixels) and a fifth is cut off. The
    // range has to reach 40 - 4 = 36: there rows 36 to 39 are all fully in view. Stopping at 35
    // would leave the last row cut.
    QCOMPARE(m_battle->ScrollBar()->maximum(), 36);
    // Up to one row more than the rows in view is painted.
    QCOMPARE(int(m_painter->GetRowIds().size()), 6);
}

// The wheel events go to the list, not to the scroll bar, so the list has to pass them on. Without
// the smaller height set below there might be no range to scroll in.
void tst_BattleWindow::wheelOverTheListScrollsIt()
{
    for (quint32 i = 0; i < 40; ++i)
        m_f->Add(10 + i, 'M', QStringLiteral("Rat"), int(i % 20) - 10, int(i / 20) + 1);
    Show();
    m_battle->resize(m_battle->width(), m_battle->height() - m_painter->height() + 150);
    Pump();
    QScrollBar *bar = m_battle->ScrollBar();
    QCOMPARE(bar->value(), 0);
    const QPoint at = m_painter->rect().center();
    // Sends the event directly, so the bar's value can be read at once without running the event
    // loop. One notch is 120 in the angle delta, negative for turning towards the user.
    const auto wheel = [&](int delta) {
        QWheelEvent event(QPointF(at), QPointF(m_painter->mapToGlobal(at)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_painter, &event);
    };
    wheel(-120);  // one notch towards the user: further down the list
    const int down = bar->value();
    // How far one notch scrolls is left open; the test asks that it moves down and that one notch
    // back returns to the top.
    QVERIFY(down > 0);
    wheel(120);
    QCOMPARE(bar->value(), 0);
}

// An expected target of 0 means no target. The rows with a menu expect both targets to stay 0, so
// opening the menu must not attack as well.
void tst_BattleWindow::clicksAttackFollowOrOpenTheMenu_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("followSwitch");
    QTest::addColumn<bool>("alreadyTarget");
    QTest::addColumn<quint32>("attack");
    QTest::addColumn<quint32>("follow");
    QTest::addColumn<bool>("menu");
    const int left = Qt::LeftButton, right = Qt::RightButton, none = Qt::NoModifier;
    QTest::newRow("left: attack") << left << none << false << false << 2u << 0u << false;
    QTest::newRow("shift: attack and follow") << left << int(Qt::ShiftModifier) << false << false << 2u << 2u << false;
    QTest::newRow("follow switch: attack and follow") << left << none << true << false << 2u << 2u << false;
    // A click on the row that is already attacked works as a switch and ends the attack. The
    // creature is followed too in this case, and the follow target has to go with it.
    QTest::newRow("the current target again: both cleared") << left << none << false << true << 0u << 0u << false;
    QTest::newRow("control: the menu") << left << int(Qt::ControlModifier) << false << false << 0u << 0u << true;
    QTest::newRow("right: the menu") << right << none << false << false << 0u << 0u << true;
    QTest::newRow("alt: nothing") << left << int(Qt::AltModifier) << false << false << 0u << 0u << false;
}

// The follow switch and the existing targets are set before the list is shown, then a single click
// is made at y 10, inside the first row. Both targets are compared in every case, so a click that
// sets one too many is noticed.
void tst_BattleWindow::clicksAttackFollowOrOpenTheMenu()
{
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(bool, followSwitch);
    QFETCH(bool, alreadyTarget);
    QFETCH(quint32, attack);
    QFETCH(quint32, follow);
    QFETCH(bool, menu);
    const auto c = m_f->Add(2, 'M', QStringLiteral("Rat"), 3, -2);
    State().settings.battleFollow = followSwitch;
    if (alreadyTarget) {
        State().SetAttackTarget(2, true, false);
        State().SetFollowTarget(2, true, false);
    }
    Show();
    QTest::mouseClick(m_painter, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), QPoint(60, 10));
    QCOMPARE(State().GetAttackTarget(), attack);
    QCOMPARE(State().GetFollowTarget(), follow);
    dlg_menu_context *context = m_f->main.windows->contextMenu;
    QCOMPARE(context->isVisible(), menu);
    if (menu) {
        // The menu has to carry the very creature of the row and the field it stands on in the
        // world, not a place derived from the pointer.
        QCOMPARE(context->GetCreature(), c);
        QCOMPARE(context->mode, 0);
        QCOMPARE(context->targetPosition, c->GetPosition());
        context->hide();
    }
}

// A double click on one row must act like a single one. Since clicking the current target again
// ends the attack, a second press taken at its word would undo the first.
void tst_BattleWindow::doubleClickActsOnceOnTheRow()
{
    m_f->Add(2, 'M', QStringLiteral("Rat"), 3, -2);
    Show();
    // What the platform delivers for a double click: press, release, double
    // click, release.
    auto doubleClick = [this](GameConnection &) {
        QTest::mouseClick(m_painter, Qt::LeftButton, {}, QPoint(60, 10));
        QTest::mouseDClick(m_painter, Qt::LeftButton, {}, QPoint(60, 10));
        QTest::mouseRelease(m_painter, Qt::LeftButton, {}, QPoint(60, 10));
    };
    // Follow 0, attack 2: once, not undone by the second press.
    const QList<QByteArray> attack = WorldWire::CaptureAll(doubleClick, &GameConnection::Instance());
    // One click sends two requests, follow before attack. Each is a code byte and a creature id of
    // four bytes, low byte first: 97 00000000 follows nobody, 92 02000000 attacks creature 2.
    QCOMPARE(attack.size(), 2);
    QCOMPARE(attack[0].toHex(), QByteArray("9700000000"));
    QCOMPARE(attack[1].toHex(), QByteArray("9202000000"));
    QCOMPARE(State().GetAttackTarget(), 2u);

    // A waiting spell goes to the row once; the second press attacks nothing.
    State().SetAttackTarget(0, true, false);
    MainWindow &main = *m_f->main.window;
    main.pendingUseMode = 2;
    main.pendingUseId = 7;
    main.pendingSpellLevel = 2;
    const QList<QByteArray> cast = WorldWire::CaptureAll(doubleClick, &GameConnection::Instance());
    QCOMPARE(cast.size(), 1);
    // The bytes in order: 91, the spell 07000000, the level 02, the target kind 04, the creature
    // 02000000, then x 6700, y 6200 and z 07. Numbers have their low byte first, so 6700 is 0x67,
    // which is 103.
    QCOMPARE(cast[0].toHex(), QByteArray("91070000000204020000006700620007"));
    // The attack target was cleared before the double click, so a second press that attacked would
    // have left 2 here.
    QCOMPARE(State().GetAttackTarget(), 0u);
}

// The counterpart to the test above: when the second press lands on another row, it counts as a
// click of its own, even though it arrives as a double click. Rows are 34 pixels high, so y 32 is
// still the rat's row and y 35 the bat's.
void tst_BattleWindow::doubleClickAcrossTwoRowsActsOnEach()
{
    m_f->Add(2, 'M', QStringLiteral("Rat"), 3, -2);
    m_f->Add(3, 'M', QStringLiteral("Bat"), 1, 2);
    Show();
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{2, 3}));
    // The rat at the foot of its row, then the bat three pixels lower: near
    // enough for the platform to call the second press a double click.
    const QList<QByteArray> sent = WorldWire::CaptureAll(
        [this](GameConnection &) {
            QTest::mouseClick(m_painter, Qt::LeftButton, {}, QPoint(60, 32));
            QTest::mouseDClick(m_painter, Qt::LeftButton, {}, QPoint(60, 35));
            QTest::mouseRelease(m_painter, Qt::LeftButton, {}, QPoint(60, 35));
        },
        &GameConnection::Instance());
    QByteArrayList hex;
    for (const QByteArray &request : sent)
        hex << request.toHex();
    // Both presses send their full pair of requests: follow nobody and attack the rat, then follow
    // nobody and attack the bat.
    QCOMPARE(hex, (QByteArrayList{"9700000000", "9202000000", "9700000000", "9203000000"}));
    QCOMPARE(State().GetAttackTarget(), 3u);

    // A right press on the bat, then a quick one on the rat: its menu.
    dlg_menu_context *menu = m_f->main.windows->contextMenu;
    QTest::mouseClick(m_painter, Qt::RightButton, {}, QPoint(60, 35));
    QCOMPARE(menu->GetCreature(), m_f->main.state->FindCreature(3));
    // The same rule for the right button: the second press must open the menu anew for the rat
    // instead of leaving the bat's in place.
    QTest::mouseDClick(m_painter, Qt::RightButton, {}, QPoint(60, 32));
    QVERIFY(menu->isVisible());
    QCOMPARE(menu->GetCreature(), m_f->main.state->FindCreature(2));

    // A double click on the menu's entry: the menu opened under the
    // pointer takes it off the list, and the second press, on the row
    // beneath once the menu is gone, is still the menu's.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_painter, &leave);
    const QList<QByteArray> chosen = WorldWire::CaptureAll(
        [&](GameConnection &) {
            QVERIFY(PressMenuEntry(*menu, MenuAttack, true));
            menu->hide();
            QTest::mouseDClick(m_painter, Qt::LeftButton, {}, QPoint(60, 35));
            QTest::mouseRelease(m_painter, Qt::LeftButton, {}, QPoint(60, 35));
        },
        &GameConnection::Instance());
    // Just the menu's own attack on the rat may be sent. The second press falls at y 35 on the
    // bat's row; had it counted as a click there, two more requests would follow and the target
    // would be 3.
    QCOMPARE(chosen.size(), 1);
    QCOMPARE(chosen[0].toHex(), QByteArray("9202000000"));
    QCOMPARE(State().GetAttackTarget(), 2u);
}

// The row's menu tells the server to attack, follow or stop: the list marks
// what it was told, and a click on the row goes on from there.
void tst_BattleWindow::menuTargetIsWhatTheNextClickStartsFrom_data()
{
    // Each row gives the targets before, the menu entry chosen, the one request it sends, whether
    // the row is then shaded, and the two requests of the left click that follows.
    QTest::addColumn<quint32>("attackBefore");
    QTest::addColumn<quint32>("followBefore");
    QTest::addColumn<int>("option");
    QTest::addColumn<QByteArray>("told");
    QTest::addColumn<bool>("marked");
    QTest::addColumn<QByteArrayList>("click");
    QTest::newRow("attack") << 0u << 0u << int(MenuAttack) << QByteArray("9202000000") << true
                            << QByteArrayList{"9700000000", "9200000000"};
    QTest::newRow("stop attacking") << 2u << 0u << int(MenuStopAttack) << QByteArray("9200000000") << false
                                    << QByteArrayList{"9700000000", "9202000000"};
    // After "attack" the click ends with 92 00000000, because creature 2 is already the target.
    // After "stop attacking" it attacks afresh. After "follow" the click first sends 97 02000000:
    // a plain attack leaves a creature that is already followed as it is.
    QTest::newRow("follow") << 0u << 0u << int(MenuFollow) << QByteArray("9702000000") << false
                            << QByteArrayList{"9702000000", "9202000000"};
    QTest::newRow("stop following") << 0u << 2u << int(MenuStopFollow) << QByteArray("9700000000") << false
                                    << QByteArrayList{"9700000000", "9202000000"};
}

// Records the right click and the menu choice together, so the single request expected also shows
// that opening the menu sends nothing. The left click is recorded apart, after the list has been
// repainted.
void tst_BattleWindow::menuTargetIsWhatTheNextClickStartsFrom()
{
    QFETCH(quint32, attackBefore);
    QFETCH(quint32, followBefore);
    QFETCH(int, option);
    QFETCH(QByteArray, told);
    QFETCH(bool, marked);
    QFETCH(QByteArrayList, click);
    m_f->Add(2, 'M', QStringLiteral("Rat"), 3, -2);
    State().SetAttackTarget(attackBefore, true, false);
    State().SetFollowTarget(followBefore, true, false);
    Show();
    dlg_menu_context &menu = *m_f->main.windows->contextMenu;
    const QList<QByteArray> sent = WorldWire::CaptureAll(
        [&](GameConnection &) {
            QTest::mouseClick(m_painter, Qt::RightButton, {}, QPoint(60, 10));
            QVERIFY(menu.isVisible());
            QVERIFY(PressMenuEntry(menu, option));
        },
        &GameConnection::Instance());
    menu.hide();
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent[0].toHex(), told);
    // The choice in the menu asks for a repaint through the event loop, so it must run before the
    // picture is taken.
    Pump();
    // The attack target's shading, between the picture and the name.
    QCOMPARE(qGreen(Grab(*m_painter).pixel(34, 17)) > 48, marked);

    QList<QByteArray> next = WorldWire::CaptureAll(
        [&](GameConnection &) { QTest::mouseClick(m_painter, Qt::LeftButton, {}, QPoint(60, 10)); },
        &GameConnection::Instance());
    for (QByteArray &request : next)
        request = request.toHex();
    QCOMPARE(next, click);
}

// The switch has to change four things together: its checked state, the stored setting, its tool
// tip and what a plain click on a row does. Text 3434 belongs to the switch when off, 3433 when
// on.
void tst_BattleWindow::followSwitchAndOrderButtonAnswerTheirClicks()
{
    m_f->Add(2, 'M', QStringLiteral("Rat"), 3, -2);
    Show();
    auto *follow = m_battle->findChild<QPushButton *>(QStringLiteral("pb_follow"));
    QVERIFY(follow && !follow->isChecked());
    QCOMPARE(follow->toolTip(), GameTexts::Text(3434));

    QTest::mouseClick(follow, Qt::LeftButton);
    QVERIFY(follow->isChecked());
    QVERIFY(State().settings.battleFollow);
    QCOMPARE(follow->toolTip(), GameTexts::Text(3433));
    // A plain click on a row now follows as well as attacks.
    QTest::mouseClick(m_painter, Qt::LeftButton, {}, QPoint(60, 10));
    // No key is held in this click, so the follow target can come from the switch alone.
    QCOMPARE(State().GetAttackTarget(), 2u);
    QCOMPARE(State().GetFollowTarget(), 2u);

    QTest::mouseClick(follow, Qt::LeftButton);
    QVERIFY(!follow->isChecked());
    QVERIFY(!State().settings.battleFollow);
    QCOMPARE(follow->toolTip(), GameTexts::Text(3434));

    // The last button opens the order popup with the stored order ticked.
    State().settings.battleOrder = 7;
    auto *order = m_battle->findChild<QPushButton *>(QStringLiteral("pb_order"));
    QVERIFY(order);
    QCOMPARE(order->toolTip(), GameTexts::Text(3162));
    QTest::mouseClick(order, Qt::LeftButton);
    dlg_battle_order *popup = m_f->main.windows->battleOrderWindow;
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    // The boxes are addressed by the value stored in the settings, so order 7 must tick box 7.
    QVERIFY(popup->Box(7)->isChecked());
}

// A click on a row can be taken by something already waiting. Mode 2 is a waiting spell, which is
// cast at the row's creature; mode 1 is a waiting item, whose wait just ends. In neither case may
// the click attack.
void tst_BattleWindow::waitingSpellGoesToTheRowAndWaitingItemOnlyEnds()
{
    m_f->Add(2, 'M', QStringLiteral("Rat"), 3, -2);
    Show();
    MainWindow &main = *m_f->main.window;
    auto clickRow = [this](GameConnection &) { QTest::mouseClick(m_painter, Qt::LeftButton, {}, QPoint(60, 10)); };

    main.pendingUseMode = 2;
    main.pendingUseId = 7;
    main.pendingSpellLevel = 2;
    const QByteArray cast = WorldWire::Capture(clickRow, &GameConnection::Instance());
    // Spell 7, level 2, target kind 4, creature 2 at (103, 98, 7).
    QCOMPARE(cast.toHex(), QByteArray("91070000000204020000006700620007"));
    // The wait ends with the cast and the cursor mode returns to 1; otherwise the next click would
    // cast again instead of attacking.
    QCOMPARE(main.pendingUseMode, 0);
    QCOMPARE(State().GetCursorMode(), quint8(1));

    main.pendingUseMode = 1;
    main.pendingUseId = 121;
    // The cursor mode is already 1 after the spell. Setting it to 3 first makes sure that the 1
    // expected below was really put back by the click.
    State().SetCursorMode(3);
    QVERIFY(WorldWire::Capture(clickRow, &GameConnection::Instance()).isEmpty());
    QCOMPARE(main.pendingUseMode, 0);
    QCOMPARE(main.pendingUseId, 0);
    QCOMPARE(State().GetCursorMode(), quint8(1));
    QCOMPARE(State().GetAttackTarget(), 0u);
}

// Rows are counted from the first one painted, so a click has to add the scroll position. The
// twelve rats have ids 10 to 21 and are listed in that order, which makes row 3 the rat with id
// 13.
void tst_BattleWindow::clickAfterScrollingAddressesThePaintedRow()
{
    for (quint32 i = 0; i < 12; ++i)
        m_f->Add(10 + i, 'M', QStringLiteral("Rat"), int(i) - 6, 2);
    Show();
    m_battle->ScrollBar()->setValue(3);
    Pump();
    QCOMPARE(m_painter->GetFirstRow(), 3);
    QCOMPARE(m_painter->GetRowIds().front(), 13u);
    // y 44 is in the second painted row, which is row 3 + 1 = 4 of the list and therefore creature
    // 14. A move highlights; it does not attack.
    QMouseEvent move(QEvent::MouseMove, QPoint(60, 34 + 10), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_painter, &move);
    QCOMPARE(State().GetHighlightedCreature(), 14u);
    QTest::mouseClick(m_painter, Qt::LeftButton, {}, QPoint(60, 10));
    QCOMPARE(State().GetAttackTarget(), 13u);
    // Below the last painted row: nothing.
    State().SetAttackTarget(0, true, false);
    // At the maximum the last row is fully in view and some space stays free below it: in a list
    // of 150 pixels, four rows end at 136. A click two pixels above the foot falls into that space
    // and must not be taken for the last row.
    m_battle->ScrollBar()->setValue(m_battle->ScrollBar()->maximum());
    Pump();
    QTest::mouseClick(m_painter, Qt::LeftButton, {}, QPoint(60, m_painter->height() - 2));
    QCOMPARE(State().GetAttackTarget(), 0u);
}

// A server message asks for a new list; the system hands in a click that
// came meanwhile in the same pass of the event loop as the rebuild, after
// it and before the paint that shows the new list.
void tst_BattleWindow::clickBetweenARebuildAndItsPaintActsOnThePaintedRow()
{
    m_f->Add(2, 'P', QStringLiteral("Bea"));
    m_f->Add(3, 'M', QStringLiteral("Rat"), 2);
    m_f->Add(4, 'M', QStringLiteral("Elk"), 3);
    Show();
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{2, 3, 4}));
    const auto clickInTheSamePass = [this](const QByteArray &message, int row) {
        // A connection of its own reads the message as if it came from the server. That changes
        // the state and queues the refresh, but does not carry it out yet.
        GameConnection connection;
        QVERIFY(WorldWire::Deliver(connection, {message}));
        QVERIFY(m_battle->IsRebuildPending());
        const QPoint at(60, 34 * row + 10);
        // The events are posted, not sent, and posted after the refresh was queued, so Qt hands
        // them over behind it in the same pass. They have to be created with new, because the
        // event queue takes ownership and deletes them.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
            QCoreApplication::postEvent(m_painter, new QMouseEvent(type, at, m_painter->mapToGlobal(at), Qt::LeftButton,
                                                                   type == QEvent::MouseButtonPress ? Qt::LeftButton
                                                                                                    : Qt::NoButton,
                                                                   Qt::NoModifier));
        const int paints = m_painter->GetPaintCount();
        QCoreApplication::processEvents();
        QVERIFY(!m_battle->IsRebuildPending());
        // This makes sure the case really occurred: the list has been rebuilt, but the picture
        // under the pointer is still the old one when the click is handled. Pump() then brings the
        // paint.
        QCOMPARE(m_painter->GetPaintCount(), paints);
        Pump();
    };
    // The elk steps further off: the rat painted in the second row is attacked.
    clickInTheSamePass(Wire().U8(0x43).U32(4).Pos(103, 100, 7).Pos(104, 100, 7), 1);
    QCOMPARE(State().GetAttackTarget(), 3u);
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{2, 3, 4}));
    // Bea dies: her row, still painted, is no longer the list's.
    clickInTheSamePass(Wire().U8(0x47).U32(2), 0);
    // The new list starts with the rat, which is already the attack target. Had the click been
    // taken for the new first row, the attack would have been ended and 0 would stand here. As it
    // belongs to Bea, who is gone, nothing happens.
    QCOMPARE(State().GetAttackTarget(), 3u);
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{3, 4}));
}

void tst_BattleWindow::highlightFollowsTheRowThatComesUnderThePointer_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("the wheel scrolls the list") << "wheel";
    QTest::newRow("the creature under the pointer leaves") << "leave";
    QTest::newRow("the list is sorted anew") << "sort";
}

// The pointer is moved once and then rests while the list changes under it. No further move event
// is sent, so the list itself has to find the creature now under the pointer and highlight it.
void tst_BattleWindow::highlightFollowsTheRowThatComesUnderThePointer()
{
    QFETCH(QString, change);
    for (quint32 i = 0; i < 12; ++i)
        m_f->Add(10 + i, 'M', QStringLiteral("Rat"), int(i) - 6, 2);
    Show();
    // The small height leaves twelve rows too many for the view, so that the wheel has something
    // to scroll.
    m_battle->resize(m_battle->width(), m_battle->height() - m_painter->height() + 150);
    Pump();
    // The pointer rests on the second row.
    const QPoint at(60, 34 + 10);
    QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(m_painter, &move);
    QCOMPARE(State().GetHighlightedCreature(), 11u);

    if (change == QLatin1String("wheel")) {
        QWheelEvent wheel(QPointF(at), QPointF(m_painter->mapToGlobal(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(m_painter, &wheel);
    } else if (change == QLatin1String("leave")) {
        GameConnection connection;
        // Code 0x45 with id 11 takes away the very creature that is highlighted. Creature 12 then
        // moves up into the second row, so clearing the highlight alone would not be enough.
        QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x45).U32(11).Bytes()}));
    } else {
        State().settings.battleOrder = 2;  // newest first
        m_battle->RequestUpdate(true);
    }
    Pump();
    const uint32_t under = m_painter->IdAt(at.y());
    // Guards against an empty check: there must be a creature under the pointer, and it must be
    // another than before.
    QVERIFY(under != 0 && under != 11u);
    QCOMPARE(State().GetHighlightedCreature(), under);
    QCOMPARE(m_painter->GetRowIds()[1], under);
    // And a click there attacks the creature framed.
    QTest::mouseClick(m_painter, Qt::LeftButton, {}, at);
    QCOMPARE(State().GetAttackTarget(), under);
}

void tst_BattleWindow::partyMessageShowsTheNewShieldAtOnce_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("listed");  // with the party filter off
    QTest::newRow("joins the party: hidden") << 0 << 4 << false;
    QTest::newRow("leaves the party: shown") << 4 << 0 << true;
}

// The shield is set before the list is shown, so the first rows already follow the old value; then
// one message changes it. With the party filter off, Bea is listed exactly when she has no party
// shield, while the rat is there throughout.
void tst_BattleWindow::partyMessageShowsTheNewShieldAtOnce()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, listed);
    auto bea = m_f->Add(2, 'P', QStringLiteral("Bea"));
    bea->SetPartyShield(quint8(before));
    m_f->Add(3, 'M', QStringLiteral("Rat"), 2);
    m_battle->SetFilterParty(false);
    Show();
    const std::vector<uint32_t> both{2, 3}, rat{3};
    QCOMPARE(m_painter->GetRowIds(), before ? rat : both);
    // The shield alone, no member record.
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x89).U32(2).U8(quint32(after)).Bytes()}));
    Pump();
    // Bea's object is the one the state holds, so the value read from the message can be seen
    // through it. The list has to follow without the test asking for a refresh.
    QCOMPARE(int(bea->GetPartyShield()), after);
    QCOMPARE(m_painter->GetRowIds(), listed ? both : rat);
}

// A player's skull decides the PvP filter and its icon: the server's new
// skull shows in the list at once.
void tst_BattleWindow::skullMessageShowsAtOnce_data()
{
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::addColumn<bool>("listed");  // with the PvP filter off
    QTest::newRow("gets a skull: hidden") << 0 << 3 << false;
    QTest::newRow("loses it: shown") << 3 << 0 << true;
}

// The same course as for the shield: skull 3 makes Bea a PvP player, whom the switched-off filter
// hides, and skull 0 makes her a plain one again. The message is the code 0xac, her id and the new
// skull.
void tst_BattleWindow::skullMessageShowsAtOnce()
{
    QFETCH(int, before);
    QFETCH(int, after);
    QFETCH(bool, listed);
    auto bea = m_f->Add(2, 'P', QStringLiteral("Bea"));
    bea->SetSkull(quint8(before));
    m_f->Add(3, 'M', QStringLiteral("Rat"), 2);
    m_battle->SetFilterPvp(false);
    Show();
    const std::vector<uint32_t> both{2, 3}, rat{3};
    QCOMPARE(m_painter->GetRowIds(), before ? rat : both);
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xac).U32(2).U8(quint32(after)).Bytes()}));
    Pump();
    QCOMPARE(int(bea->GetSkull()), after);
    QCOMPARE(m_painter->GetRowIds(), listed ? both : rat);
}

// The server's records and changes, a value of its own in every field,
// read by the real parser: each row's name, bar and icons follow them.
void tst_BattleWindow::rowsShowWhatTheServerTells()
{
    // Id, kind, name, direction, speed, level, health, passable, blinking.
    const auto head = [](quint32 id, char kind, const QByteArray &name, quint8 health) {
        return Wire().U32(id).U8(quint8(kind)).Str(name).U8(3).U16(220).U16(8).U8(health).U8(0).U8(0);
    };
    // Three player bytes, guild, rank, look, translucent, colours, skull 3,
    // shield 5, mana, mark, no effects.
    Wire bea = head(7, 'P', "Bea", 64).U8(2).U8(7).U8(9).Str("Other").U16(2).U16(WorldFixture::Outfit).U8(0);
    bea.U8(11).U8(12).U8(13).U8(14).U8(15).U8(16).U8(3).U8(5).U8(55).U8(1).U8(0);
    // Value, blocking, targetable, summon flag, marker, size, look, no effects.
    const Wire wasp =
        head(8, 'M', "Wasp", 37).U32(77).U8(1).U8(1).U8(0).U8(1).U8(150).U16(WorldFixture::Outfit).U8(0);
    // The imp has both a summon flag of 2 and a marker of 1. Any mix-up of the two fields would
    // show, because the summon icon 807 is expected and the marker's 954 is not.
    const Wire imp =
        head(9, 'M', "Imp", 12).U32(78).U8(1).U8(1).U8(2).U8(1).U8(90).U16(WorldFixture::Outfit).U8(0);
    const auto at = [](int dx, int dy, const Wire &record) {
        // A message that puts a creature on the map: the code 0x44, the field, counted from the
        // player's, and the creature's record.
        return Wire().U8(0x44).Pos(quint16(kPlayerAt.x + dx), quint16(kPlayerAt.y + dy), kPlayerAt.z).Raw(record);
    };
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {at(1, 0, bea), at(2, 1, wasp), at(-3, -2, imp)}));
    Show();
    // Writes each row as its id, text and health, followed by its icons as image@left edge, so
    // that one comparison covers the whole list. Creatures for which DescribeRow() gives no row
    // are left out.
    const auto rows = [this] {
        QStringList out;
        for (std::size_t k = 0; k < m_painter->GetCreatures().size(); ++k) {
            CreatureListPainter::Row row;
            if (!m_painter->DescribeRow(k, row))
                continue;
            QString text = QStringLiteral("%1 %2 %3").arg(row.id).arg(row.text).arg(row.healthPercent);
            for (int i = 0; i < row.iconCount; ++i)
                text += QStringLiteral(" %1@%2").arg(row.icons[size_t(i)].first).arg(row.icons[size_t(i)].second);
            out << text;
        }
        return out;
    };
    // Bea's skull 3 gives image 560 and her shield 5 image 518 in the next place; the wasp has its
    // marker 954 and the imp the summon icon 807.
    QCOMPARE(rows(), (QStringList{"7 Bea 64 560@165 518@151", "8 Wasp 37 954@165", "9 Imp 12 807@165"}));
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{7, 8, 9}));

    // The wasp hurt, Bea's skull and shield changed.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xa5).U32(8).U8(5), Wire().U8(0xac).U32(7).U8(1),
                                            Wire().U8(0x89).U32(7).U8(7)}));
    Pump();
    // Skull 1 turns into image 558 and shield 7 into 520. The order and the imp are untouched by
    // the three changes.
    QCOMPARE(rows(), (QStringList{"7 Bea 64 558@165 520@151", "8 Wasp 5 954@165", "9 Imp 12 807@165"}));
    const QImage image = Grab(*m_painter);
    // The wasp is in the second row, so its bar lies 34 pixels lower, at y 60, and covers x 37 to
    // 43.
    QCOMPARE(image.pixel(37 + 7 - 1, 34 + 26), kRed);  // 5 percent: 7 pixels
    QVERIFY(image.pixel(37 + 7, 34 + 26) != kRed);
}

// A player pinned from his row's menu: numbered and listed first at once;
// unpinned the same way, he goes back to his place.
void tst_BattleWindow::rowMenuPinsAndUnpins()
{
    m_f->Add(2, 'M', QStringLiteral("Rat"));
    m_f->Add(3, 'P', QStringLiteral("Bea"), 2);
    m_f->Add(4, 'P', QStringLiteral("Cid"), 3);
    Show();
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{2, 3, 4}));
    dlg_menu_context &menu = *m_f->main.windows->contextMenu;
    const auto press = [&](int option, int value) {
        // Finds the entry by its option and value rather than by its text or place in the menu.
        // The click goes to the viewport, because the rectangle of an item is given in the
        // viewport's coordinates. Returns false if there is no such entry.
        QListWidget *list = menu.List();
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *entry = list->item(i);
            if (entry->data(dlg_menu_context::OptionRole).toInt() == option &&
                entry->data(dlg_menu_context::ValueRole).toInt() == value) {
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(entry).center());
                return true;
            }
        }
        return false;
    };
    const auto text = [this](std::size_t row) {
        CreatureListPainter::Row r;
        return m_painter->DescribeRow(row, r) ? r.text : QString();
    };

    QTest::mouseClick(m_painter, Qt::RightButton, {}, QPoint(60, 34 * 2 + 10));
    QCOMPARE(menu.GetCreature(), State().FindCreature(4));
    QVERIFY(press(MenuPin, 2));  // "3"
    menu.hide();
    Pump();
    // The value 2 is the slot counted from 0, which the list shows as "[3]". Cid moves from the
    // last row to the first, and the rat and Bea keep their order behind him.
    QCOMPARE(State().GetPinnedCreature(2), 4u);
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{4, 2, 3}));
    QCOMPARE(text(0), QStringLiteral("[3] Cid"));

    // Bea into the same slot: Cid loses it.
    QTest::mouseClick(m_painter, Qt::RightButton, {}, QPoint(60, 34 * 2 + 10));
    // The list is now Cid, rat, Bea, so the same point on the third row opens the menu for Bea.
    QCOMPARE(menu.GetCreature(), State().FindCreature(3));
    QVERIFY(press(MenuPin, 2));
    menu.hide();
    Pump();
    // A slot holds one creature: Bea replaces Cid, who loses his number and goes back behind the
    // rat.
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{3, 2, 4}));
    QCOMPARE(text(0), QStringLiteral("[3] Bea"));
    QCOMPARE(text(2), QStringLiteral("Cid"));

    // Bea is pinned and therefore in the first row. Her menu has to offer the unpin entry with the
    // value of the slot she is in.
    QTest::mouseClick(m_painter, Qt::RightButton, {}, QPoint(60, 10));
    QVERIFY(press(MenuUnpin, 2));
    menu.hide();
    Pump();
    QCOMPARE(State().GetPinnedCreature(2), 0u);
    QCOMPARE(m_painter->GetRowIds(), (std::vector<uint32_t>{2, 3, 4}));
    QCOMPARE(text(1), QStringLiteral("Bea"));
}

// A plain Qt dialog closes on Escape, but the battle list has to stay open. The window is
// activated first, and Pump() gives a queued close the chance to take effect before the check.
void tst_BattleWindow::escapeLeavesTheListOpen()
{
    Show();
    m_battle->activateWindow();
    QTest::keyClick(m_battle, Qt::Key_Escape);
    Pump();
    QVERIFY(m_battle->isVisible());
}

// Supplies main() with the application object the widgets need. The class with Q_OBJECT is defined
// in this source file, so its moc output has to be included after it, below.
QTEST_MAIN(tst_BattleWindow)
#include "tst_battlewindow.moc"
