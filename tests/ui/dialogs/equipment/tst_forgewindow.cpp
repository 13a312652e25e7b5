// The forge and its progress window on the offscreen platform, opened the
// way the station's messages open them: filters and the recipe order, the
// craftable maximum on the amount slider, the order's texts, forging at once
// and adding to a queue on the wire, job rows on an injected server clock,
// collecting, time factors, the amount kept across a queue record; then the
// progress countdown and results. Screenshots are saved beside the test.
#include "NpcFixture.h"
#include "ReturnKeys.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/ForgeWindows.h"
#include "net/GameConnection.h"
#include "ui/dialogs/equipment/dlg_forge_make.h"
#include "ui/dialogs/equipment/dlg_forja.h"
#include "ui/widgets/StrokeLabel.h"

#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

#include <limits>

namespace {

constexpr std::uint8_t kStation = 3;
constexpr std::uint8_t kSmithing = 6;  // the skill whose name is "Forge"

ForgeItemTypePtr Recipe(std::uint32_t id, std::uint32_t product, std::uint16_t category, std::uint8_t level,
                        std::uint32_t gold, std::vector<ForgeItemType::Material> materials = {})
{
    auto r = std::make_shared<ForgeItemType>();
    r->product = CreateItem(product, 1);
    r->recipeId = id;
    r->categoryId = category;
    r->experience = 100;
    r->skillId = kSmithing;
    r->requiredSkillLevel = level;
    r->time = 10;
    r->gold = gold;
    r->chance = 12.5f;
    r->maximumAmount = 5;
    r->materials = std::move(materials);
    return r;
}

ForgeJob Job(std::uint64_t id, std::uint8_t state, std::uint64_t duration = 0, std::uint64_t waitingSince = 0)
{
    ForgeJob j;
    j.id = id;
    j.state = state;
    j.recipeId = 1;
    j.amount = 2;
    j.waitingSince = waitingSince;
    j.timed = duration != 0;
    j.duration = duration;
    return j;
}

} // namespace

class tst_ForgeWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void listsRecipesBySkillLevelBehindTheStationsFilters();
    void oneCategoryKeepsTheCategoryFilterHidden();
    void reopeningKeepsOneAllEntryBeforeTheCategories();
    void craftableMaximumDrivesTheSliderAndButtons();
    void theOrdersTextsFollowTheAmount();
    void forgingNowClosesWithoutTheCloseNotification();
    void closingTellsTheServer();
    void escapeInTheRecipeListClosesAndTellsTheServer();
    void aFullQueueTakesNoMoreJobs();
    void jobRowsFollowTheServerClock();
    void aProductOnSeveralRowsLosesTimeOnceAFrame();
    void collectingWaitsForTheQueueToGoIdle();
    void queueStateChoosesTheShownQueue();
    void timeFactorsOfThisStationChangeTheDuration();
    void theAmountSurvivesAQueueRecord();
    void goldToldLaterLimitsTheChosenRecipe();
    void ownedCountsToldLaterLimitTheChosenRecipe();
    void skillLevelsToldLaterFollowTheChosenRecipe();
    void theCountsOriginFollowsEachQueueRecord();
    void progressCountsDownAndCountsResults();
    void progressResultsThatEndTheRun_data();
    void progressResultsThatEndTheRun();
    void progressTimeSaturates();
    void aNewRunInTheOpenWindowCanBeCancelledAgain_data();
    void aNewRunInTheOpenWindowCanBeCancelledAgain();
    void progressClosesWithTheCloseNotification();
    void returnPressesNoForgeButton();
    void returnEndsNoForgingRun();
    void spaceOnOpeningEndsNoForgingRun();
    void screenshots();

private:
    dlg_forja *Forge() const { return m_f->windows->forjaWindow; }
    dlg_forge_make *Progress() const { return m_f->windows->forgeMakeWindow; }
    template <typename T> T *Child(QWidget *w, const char *name) const
    {
        return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    QString Text(QWidget *w, const char *name) const { return Child<QLabel>(w, name)->text(); }
    ForgeRecipeMap Recipes() const;
    ForgeStationInfo Station() const;
    void Open(const std::vector<std::uint32_t> &categories = {2, 12}, std::uint8_t vocation = 1,
              const ForgeRecipeMap &recipes = {}, const ForgeStationInfo *station = nullptr,
              const ForgeCounts *counts = nullptr);
    QTableWidget *Recipes(dlg_forja *f) const { return Child<QTableWidget>(f, "twg_forge"); }
    QStringList RecipeNames() const;
    void Choose(const char *combo, int datum) const;
    QStringList JobLines() const;
    // Return and Enter on the window and on its focus widget.

    std::unique_ptr<NpcFixture> m_f;
};

void tst_ForgeWindow::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    QVERIFY(m_f->loaded);
    m_f->state->skillValue[kSmithing] = 5;
}

void tst_ForgeWindow::cleanupTestCase() { m_f.reset(); }

void tst_ForgeWindow::init()
{
    m_f->windows->ShowForja(false, true, false);
    m_f->windows->ShowForgeMake(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlayerSession::Instance().gold = 1000;
    for (std::uint32_t type : {std::uint32_t(SampleData::GoldCoins), std::uint32_t(SampleData::HealthPotion)})
        ItemTypeDatabase::Instance().FindType(type)->SetOwnedCount(0);
    m_f->requests->Take();
}

ForgeRecipeMap tst_ForgeWindow::Recipes() const
{
    return {{1, Recipe(1, SampleData::Sword, 2, 5, 50)},
            {2, Recipe(2, SampleData::Shield, 12, 3, 0)},
            {3, Recipe(3, 999, 2, 9, 0)}};
}

ForgeStationInfo tst_ForgeWindow::Station() const
{
    ForgeStationInfo s;
    s.stationId = kStation;
    s.queueCount = 3;
    s.jobsPerQueue = 5;
    s.directTimeFactor = 1;
    s.queueTimeFactor = 2;
    s.serverTime = 10000;
    ForgeJobQueue second;
    second.index = 1;
    for (std::uint64_t id = 1; id <= 5; ++id)
        second.jobs.push_back(Job(id, ForgeJobWaiting));
    s.queues = {second};
    return s;
}

void tst_ForgeWindow::Open(const std::vector<std::uint32_t> &categories, std::uint8_t vocation,
                           const ForgeRecipeMap &recipes, const ForgeStationInfo *station, const ForgeCounts *counts)
{
    ForgeWindows::Instance()->OpenForge(2249, vocation, 0, false, categories, recipes.empty() ? Recipes() : recipes,
                                        counts, station ? *station : Station());
    QVERIFY(Forge());
}

QStringList tst_ForgeWindow::RecipeNames() const
{
    QStringList names;
    QTableWidget *t = Recipes(Forge());
    for (int r = 0; r < t->rowCount(); ++r) {
        const auto *row = qobject_cast<ForgeItemWidget *>(t->cellWidget(r, 0));
        names << QString::number(row->recipe->recipeId);
    }
    return names;
}

void tst_ForgeWindow::Choose(const char *combo, int datum) const
{
    QComboBox *c = Child<QComboBox>(Forge(), combo);
    c->setCurrentIndex(c->findData(datum));
}

QStringList tst_ForgeWindow::JobLines() const
{
    QStringList lines;
    QTableWidget *t = Child<QTableWidget>(Forge(), "twg_line_jobs");
    for (int r = 0; r < t->rowCount(); ++r)
        lines << qobject_cast<ForgeJobWidget *>(t->cellWidget(r, 0))->StatusText();
    return lines;
}

void tst_ForgeWindow::listsRecipesBySkillLevelBehindTheStationsFilters()
{
    Open();
    QVERIFY(Child<QWidget>(Forge(), "wgt_filter_category")->isVisibleTo(Forge()));
    QVERIFY(Child<QWidget>(Forge(), "wgt_filter_vocation")->isVisibleTo(Forge()));
    QVERIFY(!Child<QWidget>(Forge(), "wgt_filter_tier")->isVisibleTo(Forge()));
    QCOMPARE(Text(Forge(), "lbl_title"), QStringLiteral("Forge"));
    // Required skill levels 3, 5 and 9; a product of no known type is listed.
    QCOMPARE(RecipeNames(), (QStringList{"2", "1", "3"}));
    Choose("cbx_category", 2);
    QCOMPARE(RecipeNames(), (QStringList{"1", "3"}));
    Choose("cbx_category", 0);
    // Knights' and barbarians' sword, a shield for nobody: a mage gets only
    // the recipe without a known product, which no filter but the category
    // touches.
    Choose("cbx_vocation", 4);
    QCOMPARE(RecipeNames(), QStringList{"3"});
    Choose("cbx_vocation", 2);
    QCOMPARE(RecipeNames(), (QStringList{"1", "3"}));
    Choose("cbx_vocation", 31);
    QCOMPARE(RecipeNames().size(), 3);
}

void tst_ForgeWindow::oneCategoryKeepsTheCategoryFilterHidden()
{
    Open({2}, 0);
    QVERIFY(!Child<QWidget>(Forge(), "wgt_filter_category")->isVisibleTo(Forge()));
    QVERIFY(!Child<QWidget>(Forge(), "wgt_filter_vocation")->isVisibleTo(Forge()));
    QCOMPARE(RecipeNames().size(), 3);
}

void tst_ForgeWindow::reopeningKeepsOneAllEntryBeforeTheCategories()
{
    Open({2, 12, 77});
    Open({2, 12, 77});
    QComboBox *c = Child<QComboBox>(Forge(), "cbx_category");
    QCOMPARE(c->count(), 4);
    QCOMPARE(c->itemData(0).toInt(), 0);
    QCOMPARE(c->itemText(0), QStringLiteral("All"));
    QCOMPARE(c->itemText(1), QStringLiteral("Helmets"));
    // A category the table does not hold is named by its number.
    QCOMPARE(c->itemText(3), QStringLiteral("77"));
}

void tst_ForgeWindow::craftableMaximumDrivesTheSliderAndButtons()
{
    PlayerSession::Instance().gold = 0;
    Open();
    // The shield costs no gold: its maximum amount alone limits it.
    QScrollBar *slider = Child<QScrollBar>(Forge(), "hsb_amount");
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("1/5"));
    QVERIFY(slider->isEnabled());
    QVERIFY(Child<QPushButton>(Forge(), "pb_forjar")->isEnabled());
    // The sword costs 50 gold a piece and the player has none.
    Recipes(Forge())->setCurrentCell(1, 0);
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("0/0"));
    QVERIFY(!slider->isEnabled());
    QVERIFY(!Child<QPushButton>(Forge(), "pb_forjar")->isEnabled());
    QVERIFY(!Child<QPushButton>(Forge(), "pb_add_job")->isEnabled());
    // The amount slider at 0 still shows details for one.
    QCOMPARE(Text(Forge(), "lbl_gold_value"), QStringLiteral("50"));
    QVERIFY(Child<QLabel>(Forge(), "lbl_gold_value")->styleSheet().contains(QLatin1String("220,30,40")));
    PlayerSession::Instance().gold = 170;
    Recipes(Forge())->setCurrentCell(0, 0);
    Recipes(Forge())->setCurrentCell(1, 0);
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("1/3"));
    // Below the required skill level nothing can be made.
    Recipes(Forge())->setCurrentCell(2, 0);
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("0/0"));
}

void tst_ForgeWindow::theOrdersTextsFollowTheAmount()
{
    ItemTypeDatabase::Instance().FindType(SampleData::HealthPotion)->SetOwnedCount(9);
    const ForgeRecipeMap recipes{
        {4, Recipe(4, SampleData::Shield, 12, 1, 600, {{SampleData::HealthPotion, 1}, {SampleData::HealthPotion, 2}})}};
    PlayerSession::Instance().gold = 100000;
    Open({12}, 0, recipes);
    // Nine potions, three a piece.
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("1/3"));
    Child<QScrollBar>(Forge(), "hsb_amount")->setValue(2);
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("2/3"));
    QCOMPARE(Text(Forge(), "lbl_chance_value"), QStringLiteral("12.50%"));
    QCOMPARE(Text(Forge(), "lbl_exp_value"), QStringLiteral("200"));
    QCOMPARE(Text(Forge(), "lbl_gold_value"), QStringLiteral("1.20K"));
    QVERIFY(Child<QLabel>(Forge(), "lbl_gold_value")->styleSheet().contains(QLatin1String("230,130,40")));
    // 10 a piece, 20 in all, times the direct factor 1 and the queue factor
    // 2; queue 1 is chosen, so the queued time shows.
    QCOMPARE(Text(Forge(), "lbl_time_value"), QStringLiteral("40s"));
    QCOMPARE(Child<QPushButton>(Forge(), "pb_forjar")->toolTip(), QStringLiteral("20s"));
    QCOMPARE(Child<QPushButton>(Forge(), "pb_add_job")->toolTip(), QStringLiteral("40s"));
    QTableWidget *needed = Child<QTableWidget>(Forge(), "twg_needed");
    QCOMPARE(needed->rowCount(), 2);
    const auto *first = qobject_cast<ForgeItemNeededWidget *>(needed->cellWidget(0, 0));
    const auto *second = qobject_cast<ForgeItemNeededWidget *>(needed->cellWidget(1, 0));
    QCOMPARE(first->needed, quint64(2));
    QCOMPARE(second->needed, quint64(4));
    QCOMPARE(second->ownedCount, 9u);
}

void tst_ForgeWindow::forgingNowClosesWithoutTheCloseNotification()
{
    Open();
    QTest::mouseClick(Child<QPushButton>(Forge(), "pb_forjar"), Qt::LeftButton);
    // Recipe 2 of shields (type 141), one of them.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("8600020000008d00000001000000")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forge());
}

void tst_ForgeWindow::closingTellsTheServer()
{
    Open();
    QTest::mouseClick(Child<QPushButton>(Forge(), "pb_close"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
    QVERIFY(!Forge());
}

// Escape where the keyboard is, in the recipe list the arrow keys walk,
// closes the forge as its close button does.
void tst_ForgeWindow::escapeInTheRecipeListClosesAndTellsTheServer()
{
    Open();
    QVERIFY(QTest::qWaitForWindowExposed(Forge()));
    QTableWidget *recipes = Recipes(Forge());
    recipes->setFocus();
    QTest::keyClick(recipes, Qt::Key_Down);
    QCOMPARE(recipes->currentRow(), 1);
    QTest::keyClick(recipes, Qt::Key_Escape);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
    QVERIFY(!Forge());
}

void tst_ForgeWindow::aFullQueueTakesNoMoreJobs()
{
    Open();
    QPushButton *add = Child<QPushButton>(Forge(), "pb_add_job");
    Choose("cbx_fila_selector", 2);  // five jobs of five
    QVERIFY(!add->isEnabled());
    Choose("cbx_fila_selector", 3);  // not listed: empty
    QVERIFY(add->isEnabled());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("860103020000008d00000001000000")});
    QVERIFY(Forge());
}

void tst_ForgeWindow::jobRowsFollowTheServerClock()
{
    ScopedManualClock clock;
    ForgeStationInfo s = Station();
    ForgeJobQueue first;
    first.index = 0;
    first.startTime = 10000;
    first.jobs = {Job(1, ForgeJobRunning, 3000), Job(2, ForgeJobWaiting, 0, 12000), Job(3, ForgeJobWaiting, 0, 7000),
                  Job(4, ForgeJobDone, 3000)};
    s.queues = {first};
    Open({2, 12}, 1, {}, &s);
    QCOMPARE(Child<QComboBox>(Forge(), "cbx_fila_producao")->currentData().toInt(), 1);
    QCOMPARE(JobLines(), (QStringList{"Forging - 00:03", "Waiting - 00:00", "Waiting - 00:03", "Ready to collect"}));
    clock.AdvanceMs(1500);
    Forge()->Tick(1500000);
    QCOMPARE(JobLines().at(0), QStringLiteral("Forging - 00:02"));
    QCOMPARE(JobLines().at(2), QStringLiteral("Waiting - 00:04"));
    clock.AdvanceMs(5000);
    Forge()->Tick(5000000);
    QCOMPARE(JobLines().at(0), QStringLiteral("Finishing - 00:00"));
    QCOMPARE(JobLines().at(1), QStringLiteral("Waiting - 00:04"));
    const auto *running = qobject_cast<ForgeJobWidget *>(Child<QTableWidget>(Forge(), "twg_line_jobs")->cellWidget(0, 0));
    QCOMPARE(running->Elapsed(), quint64(3000));
}

void tst_ForgeWindow::aProductOnSeveralRowsLosesTimeOnceAFrame()
{
    // Recipe 1's product has a minute left; it shows on the recipe's row
    // and on the three job rows of that recipe.
    ForgeRecipeMap recipes = Recipes();
    const std::shared_ptr<Item> product = recipes.at(1)->product;
    product->SetAttributeU64(AttrRemainingTime, 60000);
    ForgeStationInfo s = Station();
    ForgeJobQueue first;
    first.index = 0;
    first.startTime = 10000;
    first.jobs = {Job(1, ForgeJobRunning, 3000), Job(2, ForgeJobWaiting, 0, 12000), Job(3, ForgeJobDone, 3000)};
    s.queues = {first};
    Open({2, 12}, 1, recipes, &s);
    QCOMPARE(JobLines().size(), 3);
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    m_f->window->UpdateFrame(1000000);
    QCOMPARE(product->GetAttributeValue64(AttrRemainingTime), quint64(59000));
    m_f->window->UpdateFrame(250000);
    QCOMPARE(product->GetAttributeValue64(AttrRemainingTime), quint64(58750));
    m_f->window->hide();
}

void tst_ForgeWindow::collectingWaitsForTheQueueToGoIdle()
{
    ForgeStationInfo s = Station();
    ForgeJobQueue first;
    first.jobs = {Job(4, ForgeJobDone, 3000)};
    s.queues = {first};
    Open({2, 12}, 1, {}, &s);
    QPushButton *collect = Child<QPushButton>(Forge(), "pb_collect");
    QVERIFY(collect->isEnabled());
    QTest::mouseClick(collect, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("8703")});
    QVERIFY(!collect->isEnabled());
    ForgeQueueInfo info;
    info.stationId = kStation;
    info.queues = s.queues;
    ForgeWindows::Instance()->SetForgeQueueJobs(info);
    QVERIFY(!collect->isEnabled());
    // Another station's idle record changes nothing.
    info.stationId = 9;
    ForgeWindows::Instance()->SetForgeQueueIdle(info);
    QVERIFY(!collect->isEnabled());
    info.stationId = kStation;
    ForgeWindows::Instance()->SetForgeQueueIdle(info);
    QVERIFY(collect->isEnabled());
}

void tst_ForgeWindow::queueStateChoosesTheShownQueue()
{
    Open();
    QComboBox *shown = Child<QComboBox>(Forge(), "cbx_fila_producao");
    QCOMPARE(shown->currentData().toInt(), 2);  // the first queue with jobs
    QCOMPARE(JobLines().size(), 5);
    ForgeQueueInfo info;
    info.stationId = kStation;
    info.queueNumber = 1;
    info.queues = Station().queues;
    ForgeWindows::Instance()->SetForgeQueueState(info);
    QCOMPARE(shown->currentData().toInt(), 2);
    info.active = true;
    ForgeWindows::Instance()->SetForgeQueueState(info);
    QCOMPARE(shown->currentData().toInt(), 1);
    QVERIFY(JobLines().isEmpty());
}

void tst_ForgeWindow::timeFactorsOfThisStationChangeTheDuration()
{
    Open();
    // Queue 1 is chosen: 10 seconds times the queue factor 2.
    QCOMPARE(Text(Forge(), "lbl_time_value"), QStringLiteral("20s"));
    ForgeWindows::Instance()->SetForgeTimeFactors(kStation, 0, 5);
    ForgeWindows::Instance()->SetForgeTimeFactors(9, 6, 5);
    ForgeWindows::Instance()->SetForgeTimeFactors(kStation, 6, 0);
    QCOMPARE(Text(Forge(), "lbl_time_value"), QStringLiteral("20s"));
    ForgeWindows::Instance()->SetForgeTimeFactors(kStation, 6, 7);
    QCOMPARE(Text(Forge(), "lbl_time_value"), QStringLiteral("1m 10s"));
    QCOMPARE(Child<QPushButton>(Forge(), "pb_forjar")->toolTip(), QStringLiteral("1m 0s"));

    // A station without queues takes a queue factor of 0.
    ForgeStationInfo none;
    Open({2, 12}, 1, {}, &none);
    QCOMPARE(Text(Forge(), "lbl_production_desc"), QStringLiteral("No production queues"));
    QVERIFY(!Child<QComboBox>(Forge(), "cbx_fila_selector")->isEnabled());
    QVERIFY(!Child<QPushButton>(Forge(), "pb_collect")->isEnabled());
    ForgeWindows::Instance()->SetForgeTimeFactors(0, 3, 0);
    QCOMPARE(Text(Forge(), "lbl_time_value"), QStringLiteral("30s"));
}

// The gold the server tells after the forge opened (the price of an order
// added to a queue, say) limits the chosen recipe at once, keeping the
// amount where it still fits.
void tst_ForgeWindow::goldToldLaterLimitsTheChosenRecipe()
{
    Open();
    // The sword: 50 gold a piece, at most 5; the player holds 1000.
    QTableWidget *recipes = Recipes(Forge());
    QTest::mouseClick(recipes->viewport(), Qt::LeftButton, {},
                      recipes->visualRect(recipes->model()->index(1, 0)).center());
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("1/5"));
    QScrollBar *slider = Child<QScrollBar>(Forge(), "hsb_amount");
    slider->setValue(2);
    const auto stats = [](quint64 gold) {
        // 0x22: level, experience, speed, health, mana, three values, the
        // gold, a value, crystals, unverified crystals, points, a value.
        return Wire().U8(0x22).U16(20).U64(987654).U16(250).U32(180).U32(220).U32(30).U32(40).U8(3).U16(1234)
            .U16(3479).U64(gold).U32(20).U64(40).U64(0).U16(6).U32(30).Bytes();
    };
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {stats(120)}));
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("2/2"));
    QVERIFY(Child<QPushButton>(Forge(), "pb_forjar")->isEnabled());
    QVERIFY(WorldWire::Deliver(connection, {stats(30)}));
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("0/0"));
    QVERIFY(!Child<QPushButton>(Forge(), "pb_forjar")->isEnabled());
    QVERIFY(!Child<QPushButton>(Forge(), "pb_add_job")->isEnabled());
    QVERIFY(Child<QLabel>(Forge(), "lbl_gold_value")->styleSheet().contains(QLatin1String("220,30,40")));
}

// Without the station's own counts the recipe counts what the player
// owns: a count the server tells after the forge opened (the materials an
// order took, say) limits the chosen recipe at once.
void tst_ForgeWindow::ownedCountsToldLaterLimitTheChosenRecipe()
{
    ItemTypeDatabase::Instance().FindType(SampleData::HealthPotion)->SetOwnedCount(4);
    const ForgeRecipeMap recipes{{4, Recipe(4, SampleData::Shield, 12, 1, 0, {{SampleData::HealthPotion, 2}})}};
    Open({12}, 0, recipes);
    QTableWidget *table = Recipes(Forge());
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("1/2"));
    GameConnection connection;
    // 0x8b: the potions left, one.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x8b).U32(SampleData::HealthPotion).U32(1).Bytes()}));
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("0/0"));
    QVERIFY(!Child<QPushButton>(Forge(), "pb_forjar")->isEnabled());
    QVERIFY(!Child<QPushButton>(Forge(), "pb_add_job")->isEnabled());
}

// A crafting skill the server raises or lowers while the forge is open (a
// queued job gave experience, say) frees or bars the chosen recipe at once.
void tst_ForgeWindow::skillLevelsToldLaterFollowTheChosenRecipe()
{
    // 0x24: six attributes (level, bonus, percent, value), then skills 1 to
    // 16 (level, bonus, experience), each with its own values; the forge
    // skill at the given level.
    const auto skills = [](quint16 forgeLevel) {
        Wire w;
        w.U8(0x24);
        for (quint32 a = 0; a < 6; ++a)
            w.U16(40 + a).U16(50 + a).U8(60 + a).U64(7000 + a);
        for (quint32 skill = 1; skill <= 16; ++skill)
            w.U16(skill == kSmithing ? forgeLevel : 100 + skill).U16(200 + skill).U64(9000 + skill);
        return w.Bytes();
    };
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {skills(4)}));
    Open();
    // The sword needs forge level 5: the player has 4.
    QTableWidget *recipes = Recipes(Forge());
    auto *sword = qobject_cast<ForgeItemWidget *>(recipes->cellWidget(1, 0));
    QCOMPARE(sword->recipe->recipeId, 1u);
    QTest::mouseClick(sword, Qt::LeftButton, {}, sword->rect().center());
    QCOMPARE(recipes->currentRow(), 1);
    QPushButton *forge = Child<QPushButton>(Forge(), "pb_forjar");
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("0/0"));
    QVERIFY(!forge->isEnabled());
    QVERIFY(WorldWire::Deliver(connection, {skills(5)}));
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("1/5"));
    QVERIFY(forge->isEnabled());
    QVERIFY(Child<QPushButton>(Forge(), "pb_add_job")->isEnabled());
    QTest::mouseClick(forge, Qt::LeftButton);
    // Recipe 1 of swords (type 140), one of them.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("8600010000008c00000001000000")});
    // Opened again and lowered while open: nothing can be made.
    Open();
    sword = qobject_cast<ForgeItemWidget *>(Recipes(Forge())->cellWidget(1, 0));
    QTest::mouseClick(sword, Qt::LeftButton, {}, sword->rect().center());
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("1/5"));
    QVERIFY(WorldWire::Deliver(connection, {skills(2)}));
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("0/0"));
    QVERIFY(!Child<QPushButton>(Forge(), "pb_forjar")->isEnabled());
    QVERIFY(WorldWire::Deliver(connection, {skills(5)}));
}

void tst_ForgeWindow::theAmountSurvivesAQueueRecord()
{
    const ForgeRecipeMap recipes{{4, Recipe(4, SampleData::Shield, 12, 1, 0, {{SampleData::HealthPotion, 1}})}};
    ForgeCounts counts{{SampleData::HealthPotion, 5}};
    Open({12}, 0, recipes, nullptr, &counts);
    QCOMPARE(Text(Forge(), "lbl_origin"), QStringLiteral("Inventory + Depot"));
    QScrollBar *slider = Child<QScrollBar>(Forge(), "hsb_amount");
    slider->setValue(3);
    ForgeQueueInfo info;
    info.stationId = kStation;
    info.stationCounts = true;
    info.counts = counts;
    ForgeWindows::Instance()->SetForgeQueueJobs(info);
    QCOMPARE(slider->value(), 3);
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("3/5"));
    // Fewer potions: the amount falls to the new maximum.
    info.counts = {{SampleData::HealthPotion, 2}};
    ForgeWindows::Instance()->SetForgeQueueJobs(info);
    QCOMPARE(slider->value(), 2);
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("2/2"));
}

// The owned counts come from the bags alone or, when a record carries them,
// from what the station sees; the caption above the materials names the
// source of the counts each record brought.
void tst_ForgeWindow::theCountsOriginFollowsEachQueueRecord()
{
    const ForgeRecipeMap recipes{{4, Recipe(4, SampleData::Shield, 12, 1, 0, {{SampleData::HealthPotion, 2}})}};
    Open({12}, 0, recipes);
    QCOMPARE(Text(Forge(), "lbl_origin"), QStringLiteral("Inventory"));
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("0/0"));
    // 0x9b: station, server time, counts (seven potions), no queues.
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0x9b)
                                                .U8(kStation)
                                                .U64(20000)
                                                .U8(1)
                                                .U16(1)
                                                .U32(SampleData::HealthPotion)
                                                .U32(7)
                                                .U16(0)
                                                .Bytes()}));
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("1/3"));
    QCOMPARE(Text(Forge(), "lbl_origin"), QStringLiteral("Inventory + Depot"));
    // 0x9a (not active) without counts: the bags' counts again.
    QVERIFY(WorldWire::Deliver(connection,
                               {Wire().U8(0x9a).U8(0).U8(kStation).U64(21000).U8(0).U16(0).Bytes()}));
    QCOMPARE(Text(Forge(), "lbl_amount"), QStringLiteral("0/0"));
    QCOMPARE(Text(Forge(), "lbl_origin"), QStringLiteral("Inventory"));
}

void tst_ForgeWindow::progressCountsDownAndCountsResults()
{
    ForgeWindows::Instance()->StartForgeProgress(SampleData::Sword, 3, 10);
    dlg_forge_make *p = Progress();
    QVERIFY(p && p->isVisible());
    QCOMPARE(Text(p, "lbl_time"), QStringLiteral("30s"));
    QCOMPARE(Text(p, "lbl_amount"), QStringLiteral("0/3"));
    for (int frame = 0; frame < 25; ++frame)
        p->Tick(100000);
    QCOMPARE(Text(p, "lbl_time"), QStringLiteral("27s"));
    for (quint8 result : {1, 2, 1})
        ForgeWindows::Instance()->AddForgeResult(result);
    QCOMPARE(Text(p, "lbl_success_value"), QStringLiteral("2"));
    QCOMPARE(Text(p, "lbl_fail_value"), QStringLiteral("1"));
    QCOMPARE(Text(p, "lbl_amount"), QStringLiteral("3/3"));
    QCOMPARE(Child<QPushButton>(p, "pb_cancel")->text(), QStringLiteral("Close"));
    // A later start reuses the window and keeps counting successes.
    ForgeWindows::Instance()->StartForgeProgress(SampleData::Sword, 2, 1);
    QCOMPARE(Progress(), p);
    QCOMPARE(Text(p, "lbl_amount"), QStringLiteral("0/2"));
    ForgeWindows::Instance()->AddForgeResult(7);
    QCOMPARE(Text(p, "lbl_amount"), QStringLiteral("1/2"));
    QCOMPARE(Text(p, "lbl_success_value"), QStringLiteral("2"));
    QCOMPARE(Text(p, "lbl_fail_value"), QStringLiteral("1"));
}

void tst_ForgeWindow::progressResultsThatEndTheRun_data()
{
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("button");
    QTest::newRow("0") << 0 << "Close";
    QTest::newRow("3") << 3 << "Stopped";
}

void tst_ForgeWindow::progressResultsThatEndTheRun()
{
    QFETCH(int, result);
    QFETCH(QString, button);
    ForgeWindows::Instance()->StartForgeProgress(SampleData::Sword, 3, 10);
    ForgeWindows::Instance()->AddForgeResult(1);
    ForgeWindows::Instance()->AddForgeResult(quint8(result));
    dlg_forge_make *p = Progress();
    QCOMPARE(Child<QPushButton>(p, "pb_cancel")->text(), button);
    QCOMPARE(p->Remaining(), qint64(0));
    QCOMPARE(Text(p, "lbl_amount"), QStringLiteral("1/3"));
    QCOMPARE(Text(p, "lbl_time"), QStringLiteral("30s"));
}

// The station starts a new run while the progress window still shows the
// end of the last one: its button offers to cancel the new run, not to
// close a finished one.
void tst_ForgeWindow::aNewRunInTheOpenWindowCanBeCancelledAgain_data()
{
    QTest::addColumn<QByteArray>("end");
    QTest::addColumn<QString>("ended");
    // 0xd1 results: one success of one ordered, the run ended, stopped.
    QTest::newRow("all made") << QByteArray(Wire().U8(0xd1).U8(1).Bytes()) << "Close";
    QTest::newRow("ended by the station") << QByteArray(Wire().U8(0xd1).U8(0).Bytes()) << "Close";
    QTest::newRow("stopped") << QByteArray(Wire().U8(0xd1).U8(3).Bytes()) << "Stopped";
}

void tst_ForgeWindow::aNewRunInTheOpenWindowCanBeCancelledAgain()
{
    QFETCH(QByteArray, end);
    QFETCH(QString, ended);
    GameConnection connection;
    // 0xd2: the item type, the count, the seconds per item.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xd2).U32(SampleData::Sword).U32(1).U32(10).Bytes()}));
    dlg_forge_make *p = Progress();
    QVERIFY(p && p->isVisible());
    QCOMPARE(Child<QPushButton>(p, "pb_cancel")->text(), QStringLiteral("Cancel"));
    QVERIFY(WorldWire::Deliver(connection, {end}));
    QCOMPARE(Child<QPushButton>(p, "pb_cancel")->text(), ended);
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xd2).U32(SampleData::Shield).U32(2).U32(7).Bytes()}));
    QCOMPARE(Progress(), p);
    QCOMPARE(Text(p, "lbl_amount"), QStringLiteral("0/2"));
    QCOMPARE(Text(p, "lbl_time"), QStringLiteral("14s"));
    QCOMPARE(Child<QPushButton>(p, "pb_cancel")->text(), QStringLiteral("Cancel"));
}

void tst_ForgeWindow::progressTimeSaturates()
{
    ForgeWindows::Instance()->StartForgeProgress(SampleData::Sword, 0xFFFFFFFF, 0xFFFFFFFF);
    QCOMPARE(Progress()->Remaining(), std::numeric_limits<qint64>::max());
    Progress()->Tick(std::numeric_limits<int64_t>::max());
    QCOMPARE(Progress()->Remaining(), qint64(0));
}

void tst_ForgeWindow::progressClosesWithTheCloseNotification()
{
    ForgeWindows::Instance()->StartForgeProgress(SampleData::Sword, 1, 1);
    m_f->requests->Take();
    QTest::keyClick(Progress(), Qt::Key_Escape);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
    QVERIFY(!Progress());
}

// Return or Enter where the keyboard is presses no button of the forge:
// only a click forges, queues or collects, and a clicked button is not
// pressed again by Return.
void tst_ForgeWindow::returnPressesNoForgeButton()
{
    Open();
    const QPointer<dlg_forja> forge = Forge();
    QVERIFY(QTest::qWaitForWindowExposed(forge));
    QPushButton *add = Child<QPushButton>(forge, "pb_add_job");
    QVERIFY(add->isEnabled() && Child<QPushButton>(forge, "pb_forjar")->isEnabled());
    PressReturnAndEnter(forge);
    QVERIFY(forge);
    QCOMPARE(m_f->requests->Take(), QStringList());
    QTest::mouseClick(add, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take().size(), 1);
    PressReturnAndEnter(forge);
    QVERIFY(forge);
    QCOMPARE(m_f->requests->Take(), QStringList());
}

// Return or Enter in the progress window leaves the run going: the window
// stays and the server hears nothing.
void tst_ForgeWindow::returnEndsNoForgingRun()
{
    ForgeWindows::Instance()->StartForgeProgress(SampleData::Sword, 3, 10);
    const QPointer<dlg_forge_make> progress = Progress();
    QVERIFY(progress && progress->isVisible());
    m_f->requests->Take();
    PressReturnAndEnter(progress);
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(m_f->requests->Take(), QStringList());
}

// The progress window opens with the keyboard on no button: the cancel
// button took it, and Space, the framework's key for a focused button,
// closed the window and told the server while the run went on.
void tst_ForgeWindow::spaceOnOpeningEndsNoForgingRun()
{
    GameConnection connection;
    // 0xd2: the item type, the count, the seconds per item.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xd2).U32(SampleData::Shield).U32(4).U32(6).Bytes()}));
    const QPointer<dlg_forge_make> progress = Progress();
    QVERIFY(progress);
    QVERIFY(QTest::qWaitForWindowActive(progress));
    m_f->requests->Take();
    QWidget *keyboard = QApplication::focusWidget();
    QTest::keyClick(keyboard ? keyboard : progress.data(), Qt::Key_Space);
    QVERIFY(progress && progress->isVisible());
    QCOMPARE(m_f->requests->Take(), QStringList());
    QTest::mouseClick(Child<QPushButton>(progress, "pb_cancel"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
    QVERIFY(!Progress());
}

void tst_ForgeWindow::screenshots()
{
    ForgeStationInfo s = Station();
    ForgeJobQueue first;
    first.startTime = 9000;
    first.jobs = {Job(1, ForgeJobRunning, 3000), Job(2, ForgeJobWaiting, 0, 9500), Job(4, ForgeJobDone, 3000)};
    s.queues = {first, s.queues.front()};
    ItemTypeDatabase::Instance().FindType(SampleData::HealthPotion)->SetOwnedCount(4);
    ForgeRecipeMap recipes = Recipes();
    recipes[1]->materials = {{SampleData::HealthPotion, 2}, {SampleData::GoldCoins, 10}};
    Open({2, 12}, 1, recipes, &s);
    Recipes(Forge())->setCurrentCell(1, 0);
    QVERIFY(QTest::qWaitForWindowExposed(Forge()));
    QImage shot = NpcFixture::Grab(*Forge());
    QVERIFY(shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/forge.png")));
    QCOMPARE(shot.size(), QSize(800, 500));

    ForgeWindows::Instance()->StartForgeProgress(SampleData::Sword, 3, 10);
    ForgeWindows::Instance()->AddForgeResult(1);
    QVERIFY(QTest::qWaitForWindowExposed(Progress()));
    shot = NpcFixture::Grab(*Progress());
    QVERIFY(shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/forge_progress.png")));
    QCOMPARE(shot.size(), QSize(368, 186));
}

QTEST_MAIN(tst_ForgeWindow)
#include "tst_forgewindow.moc"
