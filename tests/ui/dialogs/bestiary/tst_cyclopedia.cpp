// The cyclopedia on the sample data set: its captions and the search
// line's field standing out from their ground, the bestiary tab's filters,
// order and detail gates, the one details request while the details are
// stale, the kill bar, the loot grid; the seals tab's order, grid,
// candidates and action; the items tab's list and loot requests; and a
// screenshot of each tab.
#include "BestiaryFixture.h"
#include "WorldWire.h"

#include "core/PlayerSession.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "net/GameConnection.h"
#include "ui/dialogs/bestiary/dlg_cyclopedia.h"
#include "ui/dialogs/bestiary/dlg_tracker.h"
#include "ui/dialogs/bestiary/dlg_trackerDrop.h"
#include "ui/dialogs/popups/ItemShowWidget.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/GameLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

namespace {

// The ids travel in the requests as four little-endian bytes, so the rat ends a details request as
// 01000000 and the wolf as 02000000.
constexpr quint32 kRat = 1;   // type 2, 250 kills needed
constexpr quint32 kWolf = 2;  // type 3, 500 kills needed, badge

// Reads one column from top to bottom. A cell without an item gives an empty string instead of
// being skipped, so a position in the result is also the row number; the items tab relies on this
// when it turns indexOf into a row.
QStringList Rows(const QTableWidget *table, int column = 0)
{
    QStringList rows;
    for (int r = 0; r < table->rowCount(); ++r)
        rows << (table->item(r, column) ? table->item(r, column)->text() : QString());
    return rows;
}

// Builds a seal and files it in the shared database under its category, where the window finds it.
// The state carries the meaning: negative is locked, 0 is free, and a positive number is the id of
// the monster held, whose look goes in the last argument. Filing a category again makes the new
// values count, as sealGridAndCandidates does with seal 4.
std::shared_ptr<BestiaryItem> Seal(quint8 category, qint32 state, quint32 price, quint32 look = 0)
{
    auto seal = std::make_shared<BestiaryItem>();
    seal->category = category;
    seal->state = state;
    seal->unlockPrice = price;
    seal->sealLookType = look;
    seal->nameTextId = 3973;
    BestiaryDatabase::Instance().SetCategoryProgress(seal);
    return seal;
}

// Puts a monster in the state it has once its details have arrived: needsDetails at 0 means that
// choosing it sends no request. The kill count is set here too, since it decides how much of the
// details the panel opens. The loot is left alone for the caller to fill.
void GiveDetails(MobInfo &mob, quint32 kills)
{
    mob.killCount = kills;
    mob.needsDetails = 0;
    mob.health = 1500;
    mob.experience = 1234567;
    mob.speed = 210;
    // The two negative values are read differently by the panel: armour -1 appears as 65,535, the
    // distance -2 stays -2.
    mob.armor = -1;
    mob.attackDistance = -2;
    mob.level = 7;
    mob.points = 25;
    mob.difficulty = -3;
    // Positive, negative and zero come first because detailsOpenByKillProgress reads the first
    // three labels, as +10%, -20% and 0%.
    mob.resistances = {10, -20, 0, 5, -5, 1, 100, 9};
}

// Everything the details panel shows, in one line.
QString Panel(const dlg_cyclopedia *w)
{
    // The order here is the order of the expected strings: name, kills, type and difficulty, then
    // the seven values from health to points. Moving a label means rewriting each expected line
    // that is compared with Panel.
    QStringList values{w->lbl_mob_name->text(), w->lbl_amount->text(), w->lbl_category_2->text(),
                       w->lbl_difficult_2->text(), w->lbl_health_2->text(), w->lbl_exp_2->text(),
                       w->lbl_speed_2->text(), w->lbl_armor_2->text(), w->lbl_distance_2->text(),
                       w->lbl_level_2->text(), w->lbl_points_2->text()};
    // The colour is judged by the text of the style sheet, so the white must be written there
    // exactly as "255, 255, 255". A resistance of 0 % and a "?" are white and get no star.
    QStringList res;
    // A star marks a value in colour (not white).
    for (const GameLabel *label : w->lbl_res)
        res << label->text() + (label->styleSheet().contains(QLatin1String("255, 255, 255")) ? "" : "*");
    // Each filled cell becomes row:type. A cell whose view has no item is written with type 0,
    // which keeps it apart from a cell that was never filled and so is left out.
    QStringList loot;
    for (int r = 0; r < w->twg_loots->rowCount(); ++r)
        for (int c = 0; c < w->twg_loots->columnCount(); ++c)
            if (const auto *cell = qobject_cast<ItemShowWidget *>(w->twg_loots->cellWidget(r, c)))
                loot << QStringLiteral("%1:%2").arg(r).arg(cell->GetItem() ? cell->GetItem()->GetTypeId() : 0);
    // The five texts go into one arg call, which replaces the markers in a single pass, so the
    // percent signs of the resistances can't be taken for markers. Empty parts leave two spaces
    // between their bars, and the expected strings carry them.
    return QStringLiteral("%1 | %2 | %3 | %4 | %5")
        .arg(values.join(QLatin1Char(' ')), res.join(QLatin1Char(' ')), w->tet_location->toPlainText(),
             loot.join(QLatin1Char(' ')), w->cbx_track->isChecked() ? QStringLiteral("tracked") : QStringLiteral("-"));
}

} // namespace

// The tests share one fixture, one set of databases and one main window for the whole run. A test
// first writes kills, seals or flags straight into the databases, then opens the window, which
// builds its lists from them; a later change needs the matching rebuild call. Requests are
// compared as hex strings, and server messages are fed in as bytes through a connection made for
// the test.
class tst_Cyclopedia : public QObject
{
    Q_OBJECT
private slots:
    // The fixture has already loaded the data in its constructor. A failure here makes Qt Test
    // skip all the tests, which would otherwise look up monsters that aren't there.
    void initTestCase() { QVERIFY(m_fixture.loaded); }
    void init();
    void cleanup();

    void listsOnlyKilledMonstersByFilter();
    void everyRowTakesAClickWhileAMonsterIsShown_data();
    void everyRowTakesAClickWhileAMonsterIsShown();
    void captionsStandOutFromTheirGround();
    void searchKeepsTheRankedOrder();
    void detailsOpenByKillProgress_data();
    void detailsOpenByKillProgress();
    void asksForDetailsOnlyWhileStale();
    void lateDetailsFillOnlyTheMonsterShown();
    void theServersDetailsAtEachStageLeaveNothingOfTheWolf_data();
    void theServersDetailsAtEachStageLeaveNothingOfTheWolf();
    void killBarPixels();
    void lootGridByClass();
    void lootFramesFollowTheServersFlags();
    void trackBoxMarksTheMonster();
    void sealOrder_data();
    void sealOrder();
    void sealGridAndCandidates();
    void sealUpdateKeepsTheCurrentSeal();
    void powerActionSendsTheSealAndMonster();
    void theChosenMonstersPictureGoesWithTheChoice();
    void theServersSealAnswerShowsTheSealFilled();
    void enterSendsNoSealAction_data();
    void enterSendsNoSealAction();
    void enterInASearchOpensNoTracker_data();
    void enterInASearchOpensNoTracker();
    void itemsTabListsAndAsks();
    void theServersIgnoreFlagTicksTheShownItemsBox_data();
    void theServersIgnoreFlagTicksTheShownItemsBox();
    void escapeCloses();
    void screenshots();

private:
    // Shows the window through the manager and returns the manager's own pointer. The manager
    // drops the window when it closes, so the pointer must not be kept beyond that.
    dlg_cyclopedia *Open()
    {
        m_fixture.windows->ShowCyclopedia(true, true);
        return m_fixture.windows->cyclopediaWindow;
    }
    // Makes the row current without a mouse, so it works on a window that isn't exposed yet. The
    // name must match the whole text of the cell. Choosing the row that is already current changes
    // nothing and so signals nothing.
    static void Select(dlg_cyclopedia *w, const QString &name)
    {
        const auto found = w->tableWidget->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        w->tableWidget->setCurrentItem(found.front());
    }

    // Made together with the test object, which QTEST_MAIN creates after the application; the
    // fixture builds widgets and could not exist earlier.
    BestiaryFixture m_fixture;
};

// Taking the recorded requests also empties the recorder, so what a test later compares is what it
// caused itself. Reset writes the monsters back in place, along with their loot and track marks,
// but leaves the seals to cleanup.
void tst_Cyclopedia::init()
{
    m_fixture.Reset();
    m_fixture.requests->Take();
}

// Runs after each test, failed ones included, so that the next Open starts with a new window and
// no tracker is left on the screen.
void tst_Cyclopedia::cleanup()
{
    m_fixture.windows->ShowCyclopedia(false, false);
    m_fixture.windows->ShowTracker(false, false);
    m_fixture.windows->ShowTrackerDrop(false, false);
    // The seals stay in the database between tests and are locked again here. Otherwise a rat left
    // in seal 4 would be missing from the candidates of a later test. Categories that were never
    // filed are skipped.
    for (quint8 c = 1; c < 10; ++c)
        if (const auto seal = BestiaryDatabase::Instance().GetCategoryProgress(c))
            seal->state = -1;
}

// Walks the list through its filters one at a time. The rat starts with no kills and so isn't
// listed next to the wolf.
void tst_Cyclopedia::listsOnlyKilledMonstersByFilter()
{
    const auto rat = BestiaryFixture::Mob(kRat), wolf = BestiaryFixture::Mob(kWolf);
    wolf->killCount = 500;
    dlg_cyclopedia *w = Open();
    QCOMPARE(Rows(w->tableWidget), QStringList{"Wolf"});
    rat->killCount = 3;
    // The open window doesn't watch the kill counts written behind its back; the list has to be
    // rebuilt to see them.
    w->RebuildBestiary();
    QCOMPARE(Rows(w->tableWidget), (QStringList{"Rat", "Wolf"}));
    w->cbx_complete->setChecked(true);  // the wolf has exactly what it needs
    QCOMPARE(Rows(w->tableWidget), QStringList{"Rat"});
    // The box hides a monster whose kills equal its need. At 501 of 500 the wolf is listed again,
    // so the comparison is for equality and not for "at least".
    wolf->killCount = 501;
    w->RebuildBestiary();
    QCOMPARE(Rows(w->tableWidget), (QStringList{"Rat", "Wolf"}));
    w->cbx_complete->setChecked(false);
    w->le_search->setText(QStringLiteral("wol"));
    // The entry is found by its data, type 2, and not by its position. If the text "wol" outlived
    // the change of category, the rat would be filtered out and the list would be empty.
    w->cbx_category->setCurrentIndex(w->cbx_category->findData(2));  // clears the search
    QVERIFY(w->le_search->text().isEmpty());
    QCOMPARE(Rows(w->tableWidget), QStringList{"Rat"});
    // The first entry stands for all the categories, so both monsters come back.
    w->cbx_category->setCurrentIndex(0);
    QCOMPARE(Rows(w->tableWidget), (QStringList{"Rat", "Wolf"}));
    // Filtering alone chooses no monster, so the details panel stays hidden.
    QVERIFY(!w->wgt_mob_info->isVisible());
}

// Both orders are needed: the first click brings up the details panel, and the second then has to
// reach the other row, whichever of the two it is.
void tst_Cyclopedia::everyRowTakesAClickWhileAMonsterIsShown_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("then");
    QTest::newRow("the second row, then the first") << 1 << 0;
    QTest::newRow("the first row, then the second") << 0 << 1;
}

void tst_Cyclopedia::everyRowTakesAClickWhileAMonsterIsShown()
{
    QFETCH(int, first);
    QFETCH(int, then);
    // Any kill above 0 puts a monster on the list; the counts themselves don't matter here.
    BestiaryFixture::Mob(kRat)->killCount = 3;
    BestiaryFixture::Mob(kWolf)->killCount = 9;
    dlg_cyclopedia *w = Open();
    // The clicks go to the native window at real positions, so the window must be on the screen
    // and laid out first.
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QCOMPARE(Rows(w->tableWidget), (QStringList{"Rat", "Wolf"}));
    // Clicked where the row is shown: the window hands the press to
    // whatever lies on top there.
    const auto click = [w](int row) {
        // The item's rectangle is in the coordinates of the table's viewport, so it is mapped from
        // there to the window. Sending the click to the viewport itself would reach the row even
        // if another widget covered it, and the check would prove nothing.
        QTableWidget *table = w->tableWidget;
        const QPoint at = table->viewport()->mapTo(w, table->visualItemRect(table->item(row, 0)).center());
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
    };
    click(first);
    QVERIFY(w->wgt_mob_info->isVisible());
    QCOMPARE(w->lbl_mob_name->text(), Rows(w->tableWidget).at(first));
    click(then);
    // The current row and the name are both checked: the row shows that the table got the click,
    // the name that the panel followed.
    QCOMPARE(w->tableWidget->currentRow(), then);
    QCOMPARE(w->lbl_mob_name->text(), Rows(w->tableWidget).at(then));
}

void tst_Cyclopedia::captionsStandOutFromTheirGround()
{
    dlg_cyclopedia *w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The outlined captions of the filters: light over their black outline.
    for (const char *name : {"lbl_category_mob", "lbl_search", "lbl_category_3", "lbl_search_2"}) {
        auto *label = w->findChild<QLabel *>(QLatin1String(name));
        QVERIFY2(label, name);
        // A colour from a style sheet reaches the palette when the widget is polished, which
        // otherwise happens at its first show. Without this the palette could still hold the
        // default colour.
        label->ensurePolished();
        QVERIFY2(label->palette().color(QPalette::WindowText).lightness() > 150, name);
    }
    // The tab captions are light; the tabs under them are dark.
    const QImage shot = BestiaryFixture::Grab(*w);
    QTabBar *bar = w->tabWidget->tabBar();
    for (int tab = 0; tab < bar->count(); ++tab) {
        const QRect r = bar->tabRect(tab);
        // Sampled four pixels in from the tab's corner, away from its centre, so that the ground
        // is measured and not the light caption. The bar's coordinates are mapped to the window
        // because the picture is of the whole window.
        const QColor ground = shot.pixelColor(bar->mapTo(w, r.topLeft() + QPoint(4, 4)));
        QVERIFY2(ground.lightness() < 110, qPrintable(QStringLiteral("tab %1: %2").arg(tab).arg(ground.name())));
    }
    // The third tab lists items and says so (the fixture reads English).
    QCOMPARE(bar->tabText(2), QStringLiteral("Items"));
    // The search line draws no field of its own: the tab's ground has one
    // under it, darker than the ground just below.
    const QPoint search = w->le_search->mapTo(w, w->le_search->rect().center());
    // Both samples share one column of pixels: the centre of the line and a point 20 pixels below
    // it. Lightness runs from 0 to 255, so a field of 40 on a ground of 50 passes and one of 41
    // doesn't.
    const int field = shot.pixelColor(search).lightness(), below = shot.pixelColor(search + QPoint(0, 20)).lightness();
    QVERIFY2(below - field >= 10, qPrintable(QStringLiteral("field %1, ground %2").arg(field).arg(below)));
}

// Covers both ways to start a search, Return and the button, and the way back to the full list
// with its order unchanged.
void tst_Cyclopedia::searchKeepsTheRankedOrder()
{
    BestiaryFixture::Mob(kRat)->killCount = 1;
    BestiaryFixture::Mob(kWolf)->killCount = 1;
    dlg_cyclopedia *w = Open();
    w->le_search->setText(QStringLiteral("wo"));
    QTest::keyClick(w->le_search, Qt::Key_Return);
    QCOMPARE(Rows(w->tableWidget), QStringList{"Wolf"});
    // A text of blanks counts as no text. Taken literally it would match neither name and the list
    // would come back empty.
    w->le_search->setText(QStringLiteral("   "));
    QTest::mouseClick(w->pb_search, Qt::LeftButton);
    QCOMPARE(Rows(w->tableWidget), (QStringList{"Rat", "Wolf"}));
}

// The rat needs 250 kills. Without details the six values stay "?" however many kills there are,
// while half the kills open the resistances and the place. 124 kills are 49.6 % and still closed,
// so the share isn't rounded up to 50; 125 are exactly half.
void tst_Cyclopedia::detailsOpenByKillProgress_data()
{
    QTest::addColumn<bool>("details");
    QTest::addColumn<quint32>("kills");
    QTest::addColumn<QString>("shown");
    QTest::newRow("no details yet, 40 per cent") << false << 100u << "? ? ? ? ? ? | ? ? ? | ";
    QTest::newRow("no details yet, 80 per cent") << false << 200u << "? ? ? ? ? ? | 0% 0% 0% | Rat";
    QTest::newRow("details at 49 per cent") << true << 124u << "1,500 1,234,567 210 65,535 -2 7 | ? ? ? | ";
    QTest::newRow("details at 50 per cent") << true << 125u
                                            << "1,500 1,234,567 210 65,535 -2 7 | +10% -20% 0% | Rat";
}

void tst_Cyclopedia::detailsOpenByKillProgress()
{
    QFETCH(bool, details);
    QFETCH(quint32, kills);
    const auto rat = BestiaryFixture::Mob(kRat);
    rat->killCount = kills;
    // The kill count is passed on because GiveDetails writes it too; another number would undo the
    // line above.
    if (details)
        GiveDetails(*rat, kills);
    dlg_cyclopedia *w = Open();
    Select(w, QStringLiteral("Rat"));
    // Asks whether the panel would show inside the window, which holds without waiting for the
    // window to reach the screen.
    QVERIFY(w->wgt_mob_info->isVisibleTo(w));
    QCOMPARE(w->lbl_mob_name->text(), QStringLiteral("Rat"));
    QCOMPARE(w->lbl_amount->text(), QStringLiteral("%1/250").arg(kills));
    QCOMPARE(w->lbl_category_2->text(), MobTypeName(2));
    // Six values, three resistances and the place. One arg call takes at most nine strings, so the
    // tenth marker is filled by a second call.
    QTEST(QStringLiteral("%1 %2 %3 %4 %5 %6 | %7 %8 %9 | %10")
              .arg(w->lbl_health_2->text(), w->lbl_exp_2->text(), w->lbl_speed_2->text(), w->lbl_armor_2->text(),
                   w->lbl_distance_2->text(), w->lbl_level_2->text(), w->lbl_res[0]->text(), w->lbl_res[1]->text(),
                   w->lbl_res[2]->text())
              .arg(w->tet_location->toPlainText()),
          "shown");
}

// A details request is 6e 00 followed by the monster's id. It goes out when a monster is chosen
// whose needsDetails isn't 0; the steps below go through asking, not asking and asking again.
void tst_Cyclopedia::asksForDetailsOnlyWhileStale()
{
    const auto rat = BestiaryFixture::Mob(kRat), wolf = BestiaryFixture::Mob(kWolf);
    rat->killCount = 4;
    wolf->killCount = 9;
    dlg_cyclopedia *w = Open();
    Select(w, QStringLiteral("Rat"));
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e0001000000"});
    rat->needsDetails = 0;  // the details arrived
    Select(w, QStringLiteral("Wolf"));
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e0002000000"});
    // The rat is chosen a second time with its details in hand, so nothing may be sent, although
    // another monster was shown in between.
    Select(w, QStringLiteral("Rat"));
    QVERIFY(m_fixture.requests->Take().isEmpty());
    // SetKillCount is used instead of writing the field, because it also marks the details as
    // stale; that is why the same choice asks again.
    rat->SetKillCount(5);
    // The rat is still the current row here. The list is rebuilt so that choosing it counts as a
    // new choice.
    w->RebuildBestiary();
    Select(w, QStringLiteral("Rat"));
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e0001000000"});
}

// The player asks for the rat's details, then the wolf's; the rat's arrive
// while the wolf is shown: the wolf's panel stays as it was and nothing is
// asked again; the rat, chosen again, shows its details without asking.
void tst_Cyclopedia::lateDetailsFillOnlyTheMonsterShown()
{
    BestiaryFixture::Mob(kRat)->killCount = 20;
    BestiaryFixture::Mob(kWolf)->killCount = 9;
    dlg_cyclopedia *w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const auto click = [w](int row) {
        QTableWidget *table = w->tableWidget;
        const QPoint at = table->viewport()->mapTo(w, table->visualItemRect(table->item(row, 0)).center());
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
    };
    QCOMPARE(Rows(w->tableWidget), (QStringList{"Rat", "Wolf"}));
    click(0);
    click(1);
    // Both requests are there, in the order of the clicks: neither monster has details yet, and
    // the second click doesn't wait for the first answer.
    QCOMPARE(m_fixture.requests->Take(), (QStringList{"6e0001000000", "6e0002000000"}));
    // The number of loot rows is part of the snapshot, so loot filled into the wrong monster's
    // grid would show as well as a changed label.
    const auto panel = [w] {
        return QStringList{w->lbl_mob_name->text(), w->lbl_amount->text(), w->lbl_difficult_2->text(),
                           w->lbl_health_2->text(), w->lbl_level_2->text(), QString::number(w->twg_loots->rowCount())};
    };
    const QStringList wolf = panel();
    // The difficulty reads -1 until the server has sent one; health and level read "?".
    QCOMPARE(wolf.mid(0, 5), (QStringList{"Wolf", "9/500", "-1", "?", "?"}));

    GameConnection connection;
    // In order: the rat's id, 21 kills, difficulty 3, health, experience, speed, armour, distance,
    // level and points, then one loot entry of class 1. There are no resistances, because 21 of
    // 250 kills is 8.4 %, below the half at which they are sent.
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0x6e).U8(4).U32(kRat).U32(21).U8(3)
                                                .U32(1500).U32(4321).U16(210).U16(7).U8(2).U16(9).U16(25)
                                                .U16(1).U32(SampleData::GoldCoins).U8(1)
                                                .Bytes()}));
    // The whole snapshot must be equal, and the current row must still be the wolf's: the answer
    // updates the rat's data without moving the choice.
    QCOMPARE(panel(), wolf);
    QCOMPARE(w->tableWidget->currentRow(), 1);
    click(0);
    // The count went from 20 to 21 with the message itself. The loot of class 1 stands in row 1,
    // and choosing the rat sends nothing, as its details are no longer stale.
    QCOMPARE(panel().mid(0, 5), (QStringList{"Rat", "21/250", "3", "1,500", "9"}));
    QVERIFY(w->twg_loots->cellWidget(1, 0));
    QVERIFY(m_fixture.requests->Take().isEmpty());
}

// The wolf, fully known and tracked, is shown first; then the rat, whose
// details the server sends at one stage of its kills: each label shows the
// rat's value or "?", never the wolf's.
void tst_Cyclopedia::theServersDetailsAtEachStageLeaveNothingOfTheWolf_data()
{
    // Each row stands for one length of the server's message. 12 of 250 kills are 4.8 %, so there
    // is just the difficulty; 13 are 5.2 %, which adds the values and the loot; 125 are half,
    // which adds the resistances and the place.
    QTest::addColumn<quint32>("kills");
    QTest::addColumn<QString>("shown");
    const QString type = MobTypeName(2);
    QTest::newRow("12 of 250, under 5 per cent")
        << 12u << "Rat 12/250 " + type + " 2 ? ? ? ? ? ? ? | ? ? ? ? ? ? ? |  |  | -";
    QTest::newRow("13 of 250, 5 per cent")
        << 13u << "Rat 13/250 " + type + " 2 21 22 23 24 25 26 27 | ? ? ? ? ? ? ? |  | 1:" +
                      QString::number(SampleData::Shield) + " | -";
    // The seventh resistance sent is 0 and so has no star. The message carries nine, but the panel
    // has seven labels, so 38 and 39 don't appear.
    QTest::newRow("125 of 250, 50 per cent")
        << 125u << "Rat 125/250 " + type + " 2 21 22 23 24 25 26 27 | " +
                       "+31%* -32%* +33%* -34%* +35%* -36%* 0% | Rat | 1:" + QString::number(SampleData::Shield) +
                       " | -";
}

void tst_Cyclopedia::theServersDetailsAtEachStageLeaveNothingOfTheWolf()
{
    QFETCH(quint32, kills);
    const QString type = MobTypeName(2);
    BestiaryFixture::Mob(kRat)->killCount = kills;
    // 300 of 500 kills are 60 %, past each threshold, so every part of the panel holds something
    // of the wolf's that could be left behind. The track mark does the same for the check box.
    BestiaryFixture::Mob(kWolf)->killCount = 300;
    BestiaryFixture::Mob(kWolf)->tracked = 1;
    dlg_cyclopedia *w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const auto click = [w](int row) {
        QTableWidget *table = w->tableWidget;
        const QPoint at = table->viewport()->mapTo(w, table->visualItemRect(table->item(row, 0)).center());
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, at);
    };
    QCOMPARE(Rows(w->tableWidget), (QStringList{"Rat", "Wolf"}));
    GameConnection connection;
    click(1);
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e0002000000"});
    Wire wolf;
    wolf.U8(0x6e).U8(4).U32(kWolf).U32(300).U8(4)
        .U32(2001).U32(3002).U16(403).U16(504).U8(5).U16(606).U16(707);
    // A signed value goes through its own byte first: -12 becomes 244. Widened directly it would
    // turn into a 32-bit number far beyond one byte.
    for (int v : {11, -12, 13, -14, 15, -16, 17, -18, 19})
        wolf.U8(quint32(quint8(qint8(v))));
    // Two loot entries, each a type and its class. The classes 0 and 2 become the rows 0 and 2 in
    // the expected text, with nothing for row 1.
    wolf.U16(2).U32(SampleData::GoldCoins).U8(0).U32(SampleData::Sword).U8(2);
    QVERIFY(WorldWire::Deliver(connection, {wolf.Bytes()}));
    QCOMPARE(Panel(w), "Wolf 300/500 " + MobTypeName(3) + " 4 2,001 3,002 403 504 5 606 707 | " +
                           "+11%* -12%* +13%* -14%* +15%* -16%* +17%* | Wolf | 0:" +
                           QString::number(SampleData::GoldCoins) + " 2:" + QString::number(SampleData::Sword) +
                           " | tracked");
    // Converted to one fixed format so that whole pictures can be compared and the alpha of a
    // pixel read.
    const auto picture = [](const QLabel *label) {
        return label->pixmap(Qt::ReturnByValue).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    // Kept as copies, because the same labels are drawn over once the rat is chosen.
    const QImage wolfPortrait = picture(w->lbl_image), wolfBar = picture(w->lbl_kills_bar);
    QVERIFY(wolfPortrait.pixelColor(120, 6).alpha() > 0);  // its badge

    click(0);
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e0001000000"});
    // Nothing known of the rat yet but its kills: at half of them the
    // resistances read 0 % and its place shows.
    const QString unknown = kills >= 125 ? "0% 0% 0% 0% 0% 0% 0% | Rat" : "? ? ? ? ? ? ? | ";
    // Checked before the answer arrives, since this is when values of the wolf would still be
    // standing. The difficulty is already back to -1 and the track box is clear.
    QCOMPARE(Panel(w), QStringLiteral("Rat %1/250 %2 -1 ? ? ? ? ? ? ? | %3 |  | -").arg(kills).arg(type, unknown));
    Wire rat;
    // Built with the same thresholds as the server's stages. The order of the blocks matters:
    // values, resistances, loot. A block sent at the wrong stage would be read as the next one.
    rat.U8(0x6e).U8(4).U32(kRat).U32(kills).U8(2);
    if (kills >= 13)
        rat.U32(21).U32(22).U16(23).U16(24).U8(25).U16(26).U16(27);
    if (kills >= 125)
        for (int v : {31, -32, 33, -34, 35, -36, 0, 38, 39})
            rat.U8(quint32(quint8(qint8(v))));
    if (kills >= 13)
        rat.U16(1).U32(SampleData::Shield).U8(1);
    QVERIFY(WorldWire::Deliver(connection, {rat.Bytes()}));
    QTEST(Panel(w), "shown");
    // The rat's portrait, without the wolf's badge, and its own kill bar.
    QCOMPARE(picture(w->lbl_image).pixelColor(120, 6).alpha(), 0);
    // The portrait and the bar must differ from the wolf's. The two fields of the bar below then
    // show that it was given the rat's own numbers.
    QVERIFY(picture(w->lbl_image) != wolfPortrait);
    QVERIFY(picture(w->lbl_kills_bar) != wolfBar);
    QCOMPARE(w->lbl_kills_bar->kills, qint32(kills));
    QCOMPARE(w->lbl_kills_bar->needed, 250);
    QVERIFY(m_fixture.requests->Take().isEmpty());
}

// The bar has three stages, each 42 pixels wide. With 20 of 100 kills the first 5 fill stage one,
// and the other 15 of the 45 in stage two make 33 %.
void tst_Cyclopedia::killBarPixels()
{
    // Over the sample's frame image 957, which leaves the inside clear.
    const QImage bar = dlg_cyclopedia::MakeKillBar(20, 100);  // stages 5, 45, 50: 100 %, 33 %, 0
    QCOMPARE(bar.size(), QSize(132, 17));
    const QColor fill(79, 173, 33), empty(52, 52, 52);
    QCOMPARE(bar.pixelColor(1, 2), fill);
    QCOMPARE(bar.pixelColor(42, 2), fill);
    // The second stage begins at 45, so its 13 filled pixels end at 57; 58 is the first empty one.
    // 43 lies in the black line between the stages.
    QCOMPARE(bar.pixelColor(45, 2), fill);
    QCOMPARE(bar.pixelColor(57, 2), fill);  // 33 x 42 / 100 = 13 pixels
    QCOMPARE(bar.pixelColor(58, 2), empty);
    QCOMPARE(bar.pixelColor(90, 2), empty);
    QCOMPARE(bar.pixelColor(43, 2), QColor(Qt::black));
    QCOMPARE(bar.pixelColor(130, 8).alpha(), 0);
    // More kills than needed, with a need of one: the first stage is full and the second stays
    // empty.
    const QImage one = dlg_cyclopedia::MakeKillBar(3, 1);
    QCOMPARE(one.pixelColor(41, 2), fill);
    QCOMPARE(one.pixelColor(45, 2), empty);
}

// The loot class picks the row, and entries of one class fill the columns in the order they are
// listed.
void tst_Cyclopedia::lootGridByClass()
{
    const auto rat = BestiaryFixture::Mob(kRat);
    GiveDetails(*rat, 30);
    // The entry with type 0 names no item but still takes a cell. Class 7 lies beyond the rows of
    // the grid: the shield appears nowhere and adds no row.
    for (auto [id, lootClass] : {std::pair<quint32, quint8>{SampleData::GoldCoins, 0}, {SampleData::Sword, 2},
                                 {0, 0}, {SampleData::Shield, 7}})
        rat->loot.push_back(std::make_shared<MobLootInfo>(MobLootInfo{id, lootClass}));
    dlg_cyclopedia *w = Open();
    Select(w, QStringLiteral("Rat"));
    // Three rows, although nothing has class 1: that row stays in the grid empty, so that a row
    // number keeps meaning its class.
    QCOMPARE(w->twg_loots->rowCount(), 3);
    QVERIFY(w->twg_loots->cellWidget(0, 0));
    QVERIFY(w->twg_loots->cellWidget(0, 1));
    QVERIFY(!w->twg_loots->cellWidget(0, 2));
    QVERIFY(!w->twg_loots->cellWidget(1, 0));
    QVERIFY(w->twg_loots->cellWidget(2, 0));
    QVERIFY(!w->twg_loots->cellWidget(2, 1));
    // The cells are the shared item view: the item's tooltip and menu come with it.
    const auto cell = [&](int r, int c) { return qobject_cast<ItemShowWidget *>(w->twg_loots->cellWidget(r, c)); };
    QVERIFY(cell(0, 0) && cell(0, 1) && cell(2, 0));
    QCOMPARE(cell(0, 0)->GetItem()->GetTypeId(), quint32(SampleData::GoldCoins));
    QVERIFY(!cell(0, 1)->GetItem());  // no item named: the "no item" picture
    QCOMPARE(cell(2, 0)->GetItem()->GetTypeId(), quint32(SampleData::Sword));
}

// What the screen shows, not a fresh rendering: the frames change only
// when the cells are painted again.
void tst_Cyclopedia::lootFramesFollowTheServersFlags()
{
    const auto rat = BestiaryFixture::Mob(kRat);
    GiveDetails(*rat, 30);
    rat->loot.push_back(std::make_shared<MobLootInfo>(MobLootInfo{SampleData::Sword, 2}));
    dlg_cyclopedia *w = Open();
    Select(w, QStringLiteral("Rat"));
    // The colour is read from the screen, so a window lying on top would be sampled in place of
    // this one.
    w->raise();
    QWidget *cell = nullptr;
    // The cell is looked up once and kept. The flags arriving later must repaint this same widget,
    // as the pointer is used again after each message.
    for (ItemShowWidget *shown : w->twg_loots->findChildren<ItemShowWidget *>())
        if (shown->GetItem() && shown->GetItem()->GetTypeId() == SampleData::Sword)
            cell = shown;
    QVERIFY(cell);
    QVERIFY(QTest::qWaitForWindowExposed(w));
    // The events are processed first, so that an update the message asked for has been painted.
    // The sample is one pixel from the left edge, halfway down, where the frame runs.
    const auto frameColour = [cell] {
        QCoreApplication::processEvents();
        const QPoint at = cell->mapToGlobal(QPoint(1, cell->height() / 2));
        return QGuiApplication::primaryScreen()->grabWindow(0, at.x(), at.y(), 1, 1).toImage().pixelColor(0, 0);
    };
    QVERIFY(frameColour() != QColor(Qt::green));

    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x6c).U32(SampleData::Sword).U8(1).Bytes()}));
    QCOMPARE(frameColour(), QColor(Qt::green));
    // The 0x6c flag is still set when the ignore flag arrives, so red wins over green while both
    // hold.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x6a).U32(SampleData::Sword).U8(1).Bytes()}));
    QCOMPARE(frameColour(), QColor(Qt::red));
    // Both flags have to be taken back: clearing the ignore flag alone would leave the other one
    // set.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x6a).U32(SampleData::Sword).U8(0).Bytes(),
                                            Wire().U8(0x6c).U32(SampleData::Sword).U8(0).Bytes()}));
    QVERIFY(frameColour() != QColor(Qt::green) && frameColour() != QColor(Qt::red));
}

// The tracker is opened before the cyclopedia, so that the tick has a list to appear in.
void tst_Cyclopedia::trackBoxMarksTheMonster()
{
    const auto rat = BestiaryFixture::Mob(kRat);
    rat->killCount = 2;
    m_fixture.windows->ShowTracker(true, true);
    dlg_cyclopedia *w = Open();
    Select(w, QStringLiteral("Rat"));
    QVERIFY(!w->cbx_track->isChecked());
    w->cbx_track->click();
    QCOMPARE(int(rat->tracked), 1);
    // Delivers what the tick may have queued for the tracker before its rows are counted.
    QCoreApplication::sendPostedEvents();
    QCOMPARE(m_fixture.windows->trackerWindow->List()->Rows().size(), std::size_t(1));
    w->cbx_track->click();
    QCOMPARE(int(rat->tracked), 0);
}

// The expected order lists positions in the input. In the first row, 3 and 1 are free with prices
// 20 and 30, 0 holds a monster and 2 is locked. In the second, -1 at price 0 comes before -7 at
// price 1: among the locked the price decides, not the state.
void tst_Cyclopedia::sealOrder_data()
{
    QTest::addColumn<QList<int>>("states");
    QTest::addColumn<QList<int>>("prices");
    QTest::addColumn<QList<int>>("order");
    QTest::newRow("free, holding, locked; each by price")
        << QList<int>{5, 0, -1, 0} << QList<int>{10, 30, 5, 20} << QList<int>{3, 1, 0, 2};
    QTest::newRow("any negative state is locked")
        << QList<int>{-7, 2, -1, 0} << QList<int>{1, 9, 0, 5} << QList<int>{3, 1, 2, 0};
}

void tst_Cyclopedia::sealOrder()
{
    QFETCH(QList<int>, states);
    QFETCH(QList<int>, prices);
    std::vector<BestiaryItem> seals(std::size_t(states.size()));
    // Positions are sorted instead of the seals, so the result says where each seal came from.
    QList<int> index;
    for (int i = 0; i < states.size(); ++i) {
        seals[std::size_t(i)].state = states[i];
        seals[std::size_t(i)].unlockPrice = quint32(prices[i]);
        index << i;
    }
    std::sort(index.begin(), index.end(), [&](int a, int b) { return SealOrderLess(seals[std::size_t(a)], seals[std::size_t(b)]); });
    QTEST(index, "order");
    // std::sort needs a strict ordering and may misbehave without one. The pairs include each seal
    // with itself, which covers equal seals as well.
    for (const BestiaryItem &a : seals)  // irreflexive and asymmetric over what the server may send
        for (const BestiaryItem &b : seals)
            QVERIFY(!(SealOrderLess(a, b) && SealOrderLess(b, a)));
}

// Seal 3 is free, seal 4 holds the rat and the other five are locked at ten times their number.
// Seven seals in rows of three leave one alone in the third row.
void tst_Cyclopedia::sealGridAndCandidates()
{
    for (quint8 c = 1; c <= 7; ++c)
        Seal(c, c == 3 ? 0 : -1, c * 10);
    Seal(4, 1, 40, SampleData::RatLook);  // the rat is in seal 4
    const auto rat = BestiaryFixture::Mob(kRat), wolf = BestiaryFixture::Mob(kWolf);
    rat->killCount = 250;
    wolf->killCount = 500;  // complete, but its badge keeps it out
    dlg_cyclopedia *w = Open();
    w->tabWidget->setCurrentIndex(1);
    QCOMPARE(w->twg_items->rowCount(), 3);
    QVERIFY(w->twg_items->cellWidget(2, 0));
    QVERIFY(!w->twg_items->cellWidget(2, 1));
    const auto category = [&](int r, int c) { return static_cast<BestiaryItemWidget *>(w->twg_items->cellWidget(r, c))->category; };
    QCOMPARE(category(0, 0), quint8(3));  // the free one
    QCOMPARE(category(0, 1), quint8(4));  // the one with a monster
    QCOMPARE(category(0, 2), quint8(1));  // then the locked by price
    w->twg_items->setCurrentCell(0, 0);
    QVERIFY(w->twg_monsters->count() == 0);  // the rat is in a seal, the wolf has its badge
    // Freeing seal 4 gives the rat back as a candidate. The state is written past the window, so
    // the list must be rebuilt to notice.
    BestiaryDatabase::Instance().GetCategoryProgress(4)->state = 0;
    w->RebuildSealMonsterList();
    QCOMPARE(w->twg_monsters->count(), 1);
    QCOMPARE(w->twg_monsters->item(0)->text(), QStringLiteral("Rat"));
    // Upper case finds names as well as lower case does. The empty result shows that the search
    // doesn't bring the wolf back past its badge.
    w->le_seal_search->setText(QStringLiteral("WOL"));
    QTest::keyClick(w->le_seal_search, Qt::Key_Return);
    QCOMPARE(w->twg_monsters->count(), 0);
    w->twg_items->setCurrentCell(0, 2);  // locked: nothing offered
    QCOMPARE(w->twg_monsters->count(), 0);
    QVERIFY(!w->lbl_slots_value_action->text().isEmpty());
}

// The current seal must be kept by its category and not by its cell. The order starts as 1 to 7
// with seal 7 in the third row; once seal 1 costs 100 it becomes 2, 3, 4, 5, 6, 7, 1, which puts
// seal 7 sixth, in row 1 and column 2.
void tst_Cyclopedia::sealUpdateKeepsTheCurrentSeal()
{
    for (quint8 c = 1; c <= 7; ++c)
        Seal(c, -1, c * 10);
    dlg_cyclopedia *w = Open();
    w->twg_items->setCurrentCell(2, 0);  // seal 7
    BestiaryDatabase::Instance().GetCategoryProgress(1)->unlockPrice = 100;  // moves seal 1 to the end
    // Lays the grid out again, so the cell widgets must be looked up afresh afterwards.
    w->RefreshCategories();
    const QTableWidgetItem *current = w->twg_items->currentItem();
    QVERIFY(current);
    QCOMPARE(static_cast<BestiaryItemWidget *>(w->twg_items->cellWidget(current->row(), current->column()))->category,
             quint8(7));
    QCOMPARE(current->row(), 1);
    QCOMPARE(current->column(), 2);
}

// The request is 6e 01, then the seal and the monster as four little-endian bytes each. Without a
// chosen monster the second number is 0.
void tst_Cyclopedia::powerActionSendsTheSealAndMonster()
{
    Seal(3, 0, 10);
    BestiaryFixture::Mob(kRat)->killCount = 250;
    dlg_cyclopedia *w = Open();
    QTest::mouseClick(w->pb_power_action, Qt::LeftButton);  // no seal: disabled, nothing sent
    w->twg_items->setCurrentCell(0, 0);
    QVERIFY(w->pb_power_action->isEnabled());
    QTest::mouseClick(w->pb_power_action, Qt::LeftButton);
    // One request in the list also proves that the first click, made with no seal chosen, sent
    // nothing.
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e010300000000000000"});
    w->twg_monsters->setCurrentRow(0);
    QTest::mouseClick(w->pb_power_action, Qt::LeftButton);
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e010300000001000000"});
}

// The faded picture under a free seal is the monster chosen for it: when
// the filter's Return rebuilds the list and the choice goes, the picture
// goes too, as the seal's action then names no monster. A seal holding a
// monster keeps that monster's picture.
void tst_Cyclopedia::theChosenMonstersPictureGoesWithTheChoice()
{
    Seal(3, 0, 10);
    // Seal 4 holds the wolf, so it comes after the free seal 3 and takes the second cell of the
    // grid.
    Seal(4, int(kWolf), 20, SampleData::RatLook);
    BestiaryFixture::Mob(kRat)->killCount = 250;
    dlg_cyclopedia *w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const auto clickAt = [w](QWidget *target, const QPoint &pos) {
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, target->mapTo(w, pos));
    };
    // An empty label has a null pixmap, so this says whether a picture is shown, not whose it is.
    const auto pictured = [w] { return !w->lbl_monster_selected->pixmap(Qt::ReturnByValue).isNull(); };
    clickAt(w->tabWidget->tabBar(), w->tabWidget->tabBar()->tabRect(1).center());
    QWidget *free = w->twg_items->cellWidget(0, 0);
    QCOMPARE(static_cast<BestiaryItemWidget *>(free)->category, quint8(3));
    clickAt(free, free->rect().center());
    QCOMPARE(w->twg_monsters->count(), 1);
    const auto chooseTheRat = [&] {
        QListWidget *list = w->twg_monsters;
        clickAt(list->viewport(), list->visualItemRect(list->item(0)).center());
        QCOMPARE(w->twg_monsters->currentItem()->text(), QStringLiteral("Rat"));
        QVERIFY(pictured());
    };
    chooseTheRat();

    // The filter "ra" still fits the rat, so the list looks the same afterwards. What is lost is
    // the choice, because Return fills the list anew.
    clickAt(w->le_seal_search, w->le_seal_search->rect().center());
    QTest::keyClicks(w->le_seal_search, QStringLiteral("ra"));
    QTest::keyClick(w->le_seal_search, Qt::Key_Return);
    QCOMPARE(w->twg_monsters->count(), 1);
    QVERIFY(!w->twg_monsters->currentItem());
    QVERIFY(!pictured());
    QTest::mouseClick(w->pb_power_action, Qt::LeftButton);
    // The picture and the request must agree: no picture, and monster 0 in the message.
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e010300000000000000"});

    // Chosen again so that there is a picture to replace when the seal holding the wolf is
    // clicked. Changing the seal sends nothing.
    chooseTheRat();
    QWidget *held = w->twg_items->cellWidget(0, 1);
    clickAt(held, held->rect().center());
    QVERIFY(pictured());  // the monster in that seal
    QVERIFY(m_fixture.requests->Take().isEmpty());
}

// The player puts the completed rat into the free seal; the server's
// answer (one seal, with the totals) shows that seal, still chosen, holding
// the rat with its removal price, and the new totals below the tabs.
void tst_Cyclopedia::theServersSealAnswerShowsTheSealFilled()
{
    // Seal 5 is cheaper, but it is locked and so sorts behind the free seal 3, which stays in the
    // first cell.
    Seal(3, 0, 30);
    Seal(5, -1, 10);
    BestiaryFixture::Mob(kRat)->killCount = 250;
    // A known price, so that the label can be checked after the answer: 7 is shown there as 700.
    PlayerSession::Instance().sealRemovalPrice = 7;
    dlg_cyclopedia *w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const auto clickAt = [w](QWidget *target, const QPoint &pos) {
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, target->mapTo(w, pos));
    };
    clickAt(w->tabWidget->tabBar(), w->tabWidget->tabBar()->tabRect(1).center());
    QWidget *free = w->twg_items->cellWidget(0, 0);
    clickAt(free, free->rect().center());
    QListWidget *list = w->twg_monsters;
    clickAt(list->viewport(), list->visualItemRect(list->item(0)).center());
    QTest::mouseClick(w->pb_power_action, Qt::LeftButton);
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e010300000001000000"});

    GameConnection connection;
    // After the seal's number come the monster it holds and that monster's look, then the points,
    // 1250 of 5000, and the seals in use, 1 of 4.
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0x6e).U8(6).U8(3).U32(kRat).U32(SampleData::RatLook)
                                                .U32(1250).U32(5000).U32(1).U32(4)
                                                .Bytes()}));
    // Looked up again through the current item, because the answer may have replaced the cell
    // widget clicked before.
    const QTableWidgetItem *current = w->twg_items->currentItem();
    QVERIFY(current);
    QCOMPARE(static_cast<BestiaryItemWidget *>(w->twg_items->cellWidget(current->row(), current->column()))->category,
             quint8(3));
    QCOMPARE(w->pb_power_action->text(), QStringLiteral("Remove"));
    QCOMPARE(w->lbl_slots_value_action->text(), QStringLiteral("700"));
    QVERIFY(!w->lbl_monster_selected->pixmap(Qt::ReturnByValue).isNull());
    // A filled seal offers no candidates. The empty recorder then shows that taking in the answer
    // asks the server for nothing.
    QCOMPARE(w->twg_monsters->count(), 0);
    QCOMPARE(w->lbl_points_value->text(), QStringLiteral("1,250/5,000"));
    QCOMPARE(w->lbl_slots_value->text(), QStringLiteral("1/4"));
    QVERIFY(m_fixture.requests->Take().isEmpty());
}

// The states are the three a seal can be in, 0 free, 2 holding the wolf and -1 locked, since the
// button is enabled for each of them. In a Qt dialog an unused Return can press a default button,
// which here would send the action.
void tst_Cyclopedia::enterSendsNoSealAction_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("onGrid");
    QTest::newRow("a free seal, Enter in the monster filter") << 0 << false;
    QTest::newRow("a seal holding the wolf, Enter in the monster filter") << int(kWolf) << false;
    QTest::newRow("a locked seal, Enter in the monster filter") << -1 << false;
    QTest::newRow("a seal holding the wolf, Enter on the grid") << int(kWolf) << true;
}

// Only the action button sends the seal's action: Enter filters the
// monsters (or does nothing on the grid) and sends nothing.
void tst_Cyclopedia::enterSendsNoSealAction()
{
    QFETCH(int, state);
    QFETCH(bool, onGrid);
    // At price 1 the seal is first even in the row where it is locked: the seals that earlier
    // tests filed are locked too, but cost 10 or more.
    Seal(3, state, 1, state > 0 ? quint32(SampleData::RatLook) : 0u);  // first in the grid
    BestiaryFixture::Mob(kRat)->killCount = 250;
    dlg_cyclopedia *w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    const auto clickAt = [w](QWidget *target, const QPoint &pos) {
        QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, target->mapTo(w, pos));
    };
    clickAt(w->tabWidget->tabBar(), w->tabWidget->tabBar()->tabRect(1).center());
    QCOMPARE(w->tabWidget->currentIndex(), 1);
    QWidget *cell = w->twg_items->cellWidget(0, 0);
    QVERIFY(cell);
    clickAt(cell, cell->rect().center());
    QVERIFY(w->twg_items->currentItem());
    QVERIFY(w->pb_power_action->isEnabled());
    if (onGrid) {
        QTest::keyClick(w->twg_items, Qt::Key_Return);
    } else {
        clickAt(w->le_seal_search, w->le_seal_search->rect().center());
        QTest::keyClicks(w->le_seal_search, QStringLiteral("ra"));
        QTest::keyClick(w->le_seal_search, Qt::Key_Return);
        // The rat is a candidate for the free seal alone. This also proves that Return reached the
        // search line, without which the empty recorder would mean little.
        QCOMPARE(w->twg_monsters->count(), state == 0 ? 1 : 0);  // the filter ran
    }
    QVERIFY(m_fixture.requests->Take().isEmpty());
    // The button is pressed last, to show that the action was possible all along. No monster is
    // chosen, so the second number is 0.
    QTest::mouseClick(w->pb_power_action, Qt::LeftButton);  // the button still sends it
    QCOMPARE(m_fixture.requests->Take(), QStringList{"6e010300000000000000"});
}

// The numbers are the positions of the tabs; the seals tab between them has its own checks in
// enterSendsNoSealAction.
void tst_Cyclopedia::enterInASearchOpensNoTracker_data()
{
    QTest::addColumn<int>("tab");
    QTest::newRow("the bestiary's search") << 0;
    QTest::newRow("the items' search") << 2;
}

// Enter searches; the tracker button alone opens a tracker.
void tst_Cyclopedia::enterInASearchOpensNoTracker()
{
    QFETCH(int, tab);
    BestiaryFixture::Mob(kRat)->killCount = 3;
    BestiaryFixture::Mob(kWolf)->killCount = 9;
    dlg_cyclopedia *w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QTabBar *bar = w->tabWidget->tabBar();
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, bar->mapTo(w, bar->tabRect(tab).center()));
    QCOMPARE(w->tabWidget->currentIndex(), tab);
    QLineEdit *search = tab == 0 ? w->le_search : w->le_search_2;
    QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, search->mapTo(w, search->rect().center()));
    // The item's name is read from the loaded texts, so the search follows the sample data and not
    // a word written here.
    const QString text = tab == 0 ? QStringLiteral("wol")
                                  : m_fixture.state->GetText(SampleData::kNameTextBase + SampleData::Sword).left(3);
    QTest::keyClicks(search, text);
    QTest::keyClick(search, Qt::Key_Return);
    // The bestiary must be down to the wolf alone, while for the items one or more rows will do,
    // as other names may share the three letters.
    QCOMPARE(tab == 0 ? w->tableWidget->rowCount() : int(w->twg_items_list->rowCount() > 0), 1);  // it searched
    // A tracker opened by a posted event would appear now, before the check. The manager's
    // pointers are null as long as no tracker was made.
    QCoreApplication::sendPostedEvents();
    QVERIFY(!m_fixture.windows->trackerWindow || !m_fixture.windows->trackerWindow->isVisible());
    QVERIFY(!m_fixture.windows->trackerDropWindow || !m_fixture.windows->trackerDropWindow->isVisible());
}

void tst_Cyclopedia::itemsTabListsAndAsks()
{
    dlg_cyclopedia *w = Open();
    w->tabWidget->setCurrentIndex(2);
    QCOMPARE(w->cbx_category_items->count(), 31);
    QCOMPARE(w->cbx_category_items->itemData(1).toInt(), 255);
    w->RebuildItemList();
    QCOMPARE(w->twg_items_list->rowCount(), 0);  // every category, no text: nothing
    const QString sword = m_fixture.state->GetText(SampleData::kNameTextBase + SampleData::Sword);
    // Three letters in upper case: part of the name is enough, and case doesn't matter.
    w->le_search_2->setText(sword.left(3).toUpper());
    QTest::keyClick(w->le_search_2, Qt::Key_Return);
    QVERIFY(Rows(w->twg_items_list, 1).contains(sword));
    // The names are in column 1. Rows keeps one entry for each row, so the position found is the
    // row itself.
    w->twg_items_list->setCurrentCell(Rows(w->twg_items_list, 1).indexOf(sword), 1);
    QVERIFY(w->cbx_loot_track->isEnabled());
    w->cbx_loot_track->click();
    // The request is 23, the new flag 01 and the sword's type, 8c 00 00 00, lowest byte first. The
    // ignore box below sends the same with 22.
    QCOMPARE(m_fixture.requests->Take(), QStringList{"23018c000000"});
    QVERIFY(w->cbx_loot_track->isChecked());
    // The box ticks at the click without waiting, and the server's answer has the last word.
    w->SetLootTrackChecked(SampleData::Sword, 0);  // the server's answer
    QVERIFY(!w->cbx_loot_track->isChecked());
    w->cbx_ignore_loot->click();
    QCOMPARE(m_fixture.requests->Take(), QStringList{"22018c000000"});

    ItemTypeDatabase::Instance().FindType(SampleData::Sword)->lootIgnored = 1;
    w->le_search_2->clear();
    QVERIFY(w->cbx_ignore_loot->isChecked());
    w->cbx_category_items->setCurrentIndex(1);  // the ignored ones
    QCOMPARE(Rows(w->twg_items_list, 1), QStringList{sword});
    // No row is current in the new list: the boxes keep no item's ticks.
    QVERIFY(!w->twg_items_list->currentItem());
    QVERIFY(!w->cbx_ignore_loot->isChecked() && !w->cbx_ignore_loot->isEnabled());
    QVERIFY(!w->cbx_loot_track->isChecked() && !w->cbx_loot_track->isEnabled());
    // Reset puts back monsters, not item types, so the flag must be cleared here or it would reach
    // later tests.
    ItemTypeDatabase::Instance().FindType(SampleData::Sword)->lootIgnored = 0;
}

// The ignore box of the item shown follows the server's flag as the track
// box does: a refused click comes back unticked, a flag set from another
// window ticks it, another item's flag leaves it alone.
void tst_Cyclopedia::theServersIgnoreFlagTicksTheShownItemsBox_data()
{
    // The first column says whether the player clicks before the message comes, the next two are
    // the message, and the last is the box after it. A refused click is one answered with flag 0.
    QTest::addColumn<bool>("click");
    QTest::addColumn<quint32>("type");
    QTest::addColumn<int>("flag");
    QTest::addColumn<bool>("ticked");
    QTest::newRow("a click refused") << true << quint32(SampleData::Sword) << 0 << false;
    QTest::newRow("a click confirmed") << true << quint32(SampleData::Sword) << 1 << true;
    QTest::newRow("set from elsewhere") << false << quint32(SampleData::Sword) << 1 << true;
    QTest::newRow("another item's flag") << false << quint32(SampleData::Shield) << 1 << false;
}

void tst_Cyclopedia::theServersIgnoreFlagTicksTheShownItemsBox()
{
    QFETCH(bool, click);
    QFETCH(quint32, type);
    QFETCH(int, flag);
    QFETCH(bool, ticked);
    // The item types outlive each row of the table, and some rows set a flag. Starting from 0
    // keeps one row's result out of the next.
    for (const quint32 t : {quint32(SampleData::Sword), quint32(SampleData::Shield)})
        ItemTypeDatabase::Instance().FindType(t)->lootIgnored = 0;
    dlg_cyclopedia *w = Open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    w->tabWidget->setCurrentIndex(2);
    const QString sword = m_fixture.state->GetText(SampleData::kNameTextBase + SampleData::Sword);
    w->le_search_2->setText(sword);
    QTest::keyClick(w->le_search_2, Qt::Key_Return);
    const int row = Rows(w->twg_items_list, 1).indexOf(sword);
    QVERIFY(row >= 0);
    // The click goes to the viewport, which receives a table's mouse events, at the middle of the
    // name's cell.
    QTest::mouseClick(w->twg_items_list->viewport(), Qt::LeftButton, {},
                      w->twg_items_list->visualRect(w->twg_items_list->model()->index(row, 1)).center());
    QVERIFY(w->cbx_ignore_loot->isEnabled() && !w->cbx_ignore_loot->isChecked());
    if (click) {
        // On the box itself: the wide check box ends its hit area with its text.
        QTest::mouseClick(w->cbx_ignore_loot, Qt::LeftButton, {}, QPoint(6, w->cbx_ignore_loot->height() / 2));
        QCOMPARE(m_fixture.requests->Take(), QStringList{"22018c000000"});
        QVERIFY(w->cbx_ignore_loot->isChecked());
    }
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x6a).U32(type).U8(quint32(flag)).Bytes()}));
    QCOMPARE(w->cbx_ignore_loot->isChecked(), ticked);
    // The flag must be stored on the type the message names: the shield's message leaves both the
    // sword's flag and its box as they were.
    QCOMPARE(ItemTypeDatabase::Instance().FindType(SampleData::Sword)->lootIgnored != 0, type == SampleData::Sword && flag != 0);
    // Ticking the box on the server's word must not count as a click, or each answer would send a
    // new request.
    QVERIFY(m_fixture.requests->Take().isEmpty());
}

// The manager's pointer is empty as soon as the key has been handled, with no events processed in
// between.
void tst_Cyclopedia::escapeCloses()
{
    dlg_cyclopedia *w = Open();
    QTest::keyClick(w, Qt::Key_Escape);
    QVERIFY(!m_fixture.windows->cyclopediaWindow);
}

void tst_Cyclopedia::screenshots()
{
    const auto rat = BestiaryFixture::Mob(kRat), wolf = BestiaryFixture::Mob(kWolf);
    // 180 of 250 kills are 72 %, enough for the panel to show the resistances and the place in the
    // picture.
    GiveDetails(*rat, 180);
    // One item for each class from 0 to 2, so that each of the three rows of the grid has
    // something in it.
    rat->loot = {std::make_shared<MobLootInfo>(MobLootInfo{SampleData::GoldCoins, 0}),
                 std::make_shared<MobLootInfo>(MobLootInfo{SampleData::HealthPotion, 1}),
                 std::make_shared<MobLootInfo>(MobLootInfo{SampleData::Sword, 2})};
    wolf->killCount = 20;
    BestiaryDatabase::Instance().pointsCurrent = 1250;
    BestiaryDatabase::Instance().pointsMax = 5000;
    // One seal in each state: free, holding the rat, and locked at a price. The free one comes
    // first, so the cell chosen for the picture is seal 1.
    Seal(1, 0, 0);
    Seal(2, 1, 0, SampleData::RatLook);
    Seal(3, -1, 15000);
    BestiaryDatabase::Instance().sealsAssigned = 1;
    BestiaryDatabase::Instance().sealSlots = 3;
    dlg_cyclopedia *w = Open();
    Select(w, QStringLiteral("Rat"));
    // The check is that the picture could be written; its content isn't compared with anything.
    QVERIFY(BestiaryFixture::Grab(*w).save(QStringLiteral(KV_TEST_OUTPUT_DIR "/cyclopedia_bestiary.png")));
    w->tabWidget->setCurrentIndex(1);
    w->twg_items->setCurrentCell(0, 0);
    QVERIFY(BestiaryFixture::Grab(*w).save(QStringLiteral(KV_TEST_OUTPUT_DIR "/cyclopedia_seals.png")));
    w->tabWidget->setCurrentIndex(2);
    // With every category chosen an empty text lists nothing, so a letter is given, and the list
    // is rebuilt directly in place of a Return.
    w->le_search_2->setText(QStringLiteral("o"));
    w->RebuildItemList();
    QVERIFY(BestiaryFixture::Grab(*w).save(QStringLiteral(KV_TEST_OUTPUT_DIR "/cyclopedia_items.png")));
}

// Makes the application before the test object, and with it the fixture. The class is declared in
// a source file, so its moc output has to be included here after it.
QTEST_MAIN(tst_Cyclopedia)
#include "tst_cyclopedia.moc"
