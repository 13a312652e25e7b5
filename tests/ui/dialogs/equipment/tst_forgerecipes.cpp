// The forge's recipes and forging at once as a player meets them: a
// station's catalogue written by hand, a distinct value in every field,
// through the real parser into the real window; the filters chosen in the
// combos' open lists, a recipe chosen with the mouse, the amount set with the
// slider's arrow, the order on the wire; then the progress window the
// station's answers open and fill.
#include "ComboPick.h"
#include "NpcFixture.h"
#include "WorldWire.h"

#include "data/Item.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "net/GameConnection.h"
#include "ui/dialogs/equipment/dlg_forge_make.h"
#include "ui/dialogs/equipment/dlg_forja.h"
#include "ui/widgets/StrokeLabel.h"

#include <QComboBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

namespace {

constexpr quint8 kSmithing = 6;
constexpr quint32 kSwords = 31;
constexpr quint32 kShields = 32;
constexpr quint32 kHelmets = 33;

// A recipe on the wire: product (one item, no attributes), id, category,
// experience, the forge skill at a level, time units, gold, chance (the
// bits of a single-precision number), the most one order takes, then the
// materials.
Wire &Recipe(Wire &w, quint32 product, quint32 id, quint16 category, quint32 experience, quint8 level, quint8 time,
             quint32 gold, quint32 chanceBits, quint32 most, const QList<QPair<quint32, quint32>> &materials)
{
    w.U16(product).U8(0).U32(id).U16(category).U32(experience).U8(kSmithing).U8(level).U8(time).U32(gold);
    w.U32(chanceBits).U32(most).U8(quint32(materials.size()));
    for (const auto &m : materials)
        w.U32(m.first).U32(m.second);
    return w;
}

// 0xd0: the vocation, tier and rarity filters on, categories 2, 12 and 13;
// a sword (skill 2, 70 experience, 3 time units, 11 gold, 33.25 %, at most
// 6, two and one potion), a shield (skill 1, 1500 experience, 7 units, no
// gold, 90.5 %, at most 4, a potion) and a helmet (skill 4, 5 experience,
// 1 unit, 2 gold, 1 %, at most 2, nothing); no queues, time factors 4 and 9.
QByteArray Catalogue()
{
    Wire w;
    w.U8(0xd0).U32(2249).U8(1).U8(1).U8(0x41).U16(3).U32(2).U32(12).U32(13).U16(3);
    Recipe(w, SampleData::Sword, kSwords, 2, 70, 2, 3, 11, 0x42050000, 6,
           {{SampleData::HealthPotion, 2}, {SampleData::HealthPotion, 1}});
    Recipe(w, SampleData::Shield, kShields, 12, 1500, 1, 7, 0, 0x42b50000, 4, {{SampleData::HealthPotion, 1}});
    Recipe(w, SampleData::Helmet, kHelmets, 13, 5, 4, 1, 2, 0x3f800000, 2, {});
    return w.U8(0).U32(4).U32(9);
}

} // namespace

class tst_ForgeRecipes : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void eachFieldOfTheCatalogueShowsAndForgesAtOnce();
    void theFiltersNarrowTheList_data();
    void theFiltersNarrowTheList();
    void aSecondCatalogueReplacesTheChosenOrder();
    void theProgressWindowShowsEachFieldOfTheAnswers();

private:
    dlg_forja *Forge() const { return m_f->windows->forjaWindow; }
    template <typename T = QWidget> T *Child(QWidget *w, const char *name) const
    {
        return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    QString Text(QWidget *w, const char *name) const { return Child<QLabel>(w, name)->text(); }
    QList<quint32> Listed() const;
    void Deliver(const QByteArray &bytes) { QVERIFY(WorldWire::Deliver(m_connection, {bytes})); }
    void Pick(const char *combo, int datum);
    void ClickRecipe(int row);

    std::unique_ptr<NpcFixture> m_f;
    GameConnection m_connection;
};

void tst_ForgeRecipes::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    QVERIFY(m_f->loaded);
    m_f->state->skillValue[kSmithing] = 2;
}

void tst_ForgeRecipes::cleanupTestCase() { m_f.reset(); }

void tst_ForgeRecipes::init()
{
    m_f->windows->ShowForja(false, true, false);
    m_f->windows->ShowForgeMake(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    PlayerSession::Instance().gold = 100;
    ItemTypeDatabase::Instance().FindType(SampleData::HealthPotion)->SetOwnedCount(10);
    m_f->requests->Take();
}

QList<quint32> tst_ForgeRecipes::Listed() const
{
    QList<quint32> ids;
    auto *t = Child<QTableWidget>(Forge(), "twg_forge");
    for (int r = 0; r < t->rowCount(); ++r)
        ids << qobject_cast<ForgeItemWidget *>(t->cellWidget(r, 0))->recipe->recipeId;
    return ids;
}

void tst_ForgeRecipes::Pick(const char *name, int datum)
{
    auto *combo = Child<QComboBox>(Forge(), name);
    // The station shows the filter the player picks from.
    QVERIFY(combo && combo->isVisibleTo(Forge()));
    PickFromOpenList(combo, datum);
}

void tst_ForgeRecipes::ClickRecipe(int row)
{
    auto *t = Child<QTableWidget>(Forge(), "twg_forge");
    QVERIFY(QTest::qWaitForWindowExposed(Forge()));
    t->scrollToItem(t->item(row, 0));
    QTest::mouseClick(t->cellWidget(row, 0), Qt::LeftButton, {}, QPoint(60, 20));
    QCOMPARE(t->currentRow(), row);
}

void tst_ForgeRecipes::eachFieldOfTheCatalogueShowsAndForgesAtOnce()
{
    Deliver(Catalogue());
    dlg_forja *f = Forge();
    QVERIFY(f);
    // By the skill level each needs: the shield, the sword, the helmet.
    QCOMPARE(Listed(), (QList<quint32>{kShields, kSwords, kHelmets}));
    // The shield: ten potions, one a piece, but at most four.
    QCOMPARE(Text(f, "lbl_amount"), QStringLiteral("1/4"));
    QCOMPARE(Text(f, "lbl_chance_value"), QStringLiteral("90.50%"));
    QCOMPARE(Text(f, "lbl_exp_value"), QStringLiteral("1.50K"));
    QCOMPARE(Text(f, "lbl_gold_value"), QStringLiteral("0"));
    // 7 units times the direct factor 4: the station has no queues.
    QCOMPARE(Text(f, "lbl_time_value"), QStringLiteral("28s"));

    // The sword: ten potions, three a piece; 100 gold, 11 a piece.
    ClickRecipe(1);
    QCOMPARE(Text(f, "lbl_amount"), QStringLiteral("1/3"));
    QCOMPARE(Text(f, "lbl_chance_value"), QStringLiteral("33.25%"));
    QCOMPARE(Text(f, "lbl_exp_value"), QStringLiteral("70"));
    QCOMPARE(Text(f, "lbl_gold_value"), QStringLiteral("11"));
    QCOMPARE(Text(f, "lbl_time_value"), QStringLiteral("12s"));
    auto *needed = Child<QTableWidget>(f, "twg_needed");
    QCOMPARE(needed->rowCount(), 2);
    // Two more with the slider's right arrow.
    auto *slider = Child<QScrollBar>(f, "hsb_amount");
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 4, slider->height() / 2));
    QCOMPARE(Text(f, "lbl_amount"), QStringLiteral("3/3"));
    QCOMPARE(Text(f, "lbl_exp_value"), QStringLiteral("210"));
    QCOMPARE(Text(f, "lbl_gold_value"), QStringLiteral("33"));
    QCOMPARE(Text(f, "lbl_time_value"), QStringLiteral("36s"));
    QCOMPARE(qobject_cast<ForgeItemNeededWidget *>(needed->cellWidget(0, 0))->needed, quint64(6));
    QCOMPARE(qobject_cast<ForgeItemNeededWidget *>(needed->cellWidget(1, 0))->needed, quint64(3));
    QCOMPARE(qobject_cast<ForgeItemNeededWidget *>(needed->cellWidget(1, 0))->ownedCount, 10u);
    // No queue to add to.
    QVERIFY(!Child<QPushButton>(f, "pb_add_job")->isEnabled());

    // The helmet needs level 4 of the forge skill: nothing to forge.
    ClickRecipe(2);
    QCOMPARE(Text(f, "lbl_amount"), QStringLiteral("0/0"));
    QVERIFY(!Child<QPushButton>(f, "pb_forjar")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(f, "pb_forjar"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList());

    // Back to the sword, three of them, forged at once.
    ClickRecipe(1);
    for (int i = 0; i < 2; ++i)
        QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 4, slider->height() / 2));
    QTest::mouseClick(Child<QPushButton>(f, "pb_forjar"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("86001f0000008c00000003000000")});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Forge());
}

void tst_ForgeRecipes::theFiltersNarrowTheList_data()
{
    QTest::addColumn<QByteArray>("combo");
    QTest::addColumn<int>("datum");
    QTest::addColumn<QList<quint32>>("listed");
    // The sword is for knights and barbarians, the helmet for knights,
    // mages and a fifth; the shield for nobody.
    QTest::newRow("vocation 2") << QByteArray("cbx_vocation") << 2 << QList<quint32>{kSwords};
    QTest::newRow("vocation 4") << QByteArray("cbx_vocation") << 4 << QList<quint32>{kHelmets};
    QTest::newRow("vocation all") << QByteArray("cbx_vocation") << 31 << QList<quint32>{kShields, kSwords, kHelmets};
    // Tier 2 is the sword's; the others have none.
    QTest::newRow("tier 2") << QByteArray("cbx_tier") << 2 << QList<quint32>{kSwords};
    QTest::newRow("tier 3") << QByteArray("cbx_tier") << 3 << QList<quint32>{};
    // The sword's rarity byte is 1.
    QTest::newRow("rarity 1") << QByteArray("cbx_rarity") << 1 << QList<quint32>{kSwords};
    QTest::newRow("category 13") << QByteArray("cbx_category") << 13 << QList<quint32>{kHelmets};
    QTest::newRow("category 12") << QByteArray("cbx_category") << 12 << QList<quint32>{kShields};
}

void tst_ForgeRecipes::theFiltersNarrowTheList()
{
    QFETCH(QByteArray, combo);
    QFETCH(int, datum);
    QFETCH(QList<quint32>, listed);
    Deliver(Catalogue());
    QVERIFY(Forge());
    Pick(combo.constData(), datum);
    QCOMPARE(Listed(), listed);
    // The first one listed is chosen, or none.
    auto *t = Child<QTableWidget>(Forge(), "twg_forge");
    QCOMPARE(t->currentRow(), listed.isEmpty() ? -1 : 0);
    if (!listed.isEmpty())
        QVERIFY(qobject_cast<ForgeItemWidget *>(t->cellWidget(0, 0))->highlighted);
}

// The station sends its catalogue again while the forge is open: the new
// recipes, the first of them chosen for one, and the old order's materials
// gone; then new time factors of this station.
void tst_ForgeRecipes::aSecondCatalogueReplacesTheChosenOrder()
{
    Deliver(Catalogue());
    dlg_forja *f = Forge();
    QVERIFY(f);
    ClickRecipe(1);
    auto *slider = Child<QScrollBar>(f, "hsb_amount");
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 4, slider->height() / 2));
    QCOMPARE(Text(f, "lbl_amount"), QStringLiteral("2/3"));
    // The helmet alone, at skill 1 now, costing 2 gold; time factor 5.
    Wire w;
    w.U8(0xd0).U32(2249).U8(0).U8(0).U8(0x40).U16(1).U32(13).U16(1);
    Recipe(w, SampleData::Helmet, kHelmets, 13, 5, 1, 1, 2, 0x3f800000, 2, {});
    Deliver(w.U8(0).U32(5).U32(1));
    QCOMPARE(Forge(), f);
    QCOMPARE(Listed(), QList<quint32>{kHelmets});
    QVERIFY(!Child<QWidget>(f, "wgt_filter_vocation")->isVisibleTo(f));
    QVERIFY(!Child<QWidget>(f, "wgt_filter_category")->isVisibleTo(f));
    QCOMPARE(Text(f, "lbl_amount"), QStringLiteral("1/2"));
    QCOMPARE(Text(f, "lbl_chance_value"), QStringLiteral("1.00%"));
    QCOMPARE(Text(f, "lbl_gold_value"), QStringLiteral("2"));
    QCOMPARE(Text(f, "lbl_exp_value"), QStringLiteral("5"));
    QCOMPARE(Text(f, "lbl_time_value"), QStringLiteral("5s"));
    QCOMPARE(Child<QTableWidget>(f, "twg_needed")->rowCount(), 0);
    // 0xbf of another station changes nothing; this one's (no queues, so
    // no queue factor) makes it 3 a unit.
    Deliver(Wire().U8(0xbf).U8(7).U32(8).U32(8));
    QCOMPARE(Text(f, "lbl_time_value"), QStringLiteral("5s"));
    Deliver(Wire().U8(0xbf).U8(0).U32(3).U32(0));
    QCOMPARE(Text(f, "lbl_time_value"), QStringLiteral("3s"));
    QTest::mouseClick(slider, Qt::LeftButton, {}, QPoint(slider->width() - 4, slider->height() / 2));
    QCOMPARE(Text(f, "lbl_time_value"), QStringLiteral("6s"));
    QTest::mouseClick(Child<QPushButton>(f, "pb_forjar"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("8600210000" "00b700000002000000")});
}

void tst_ForgeRecipes::theProgressWindowShowsEachFieldOfTheAnswers()
{
    // Four shields, 6 seconds each.
    Deliver(Wire().U8(0xd2).U32(SampleData::Shield).U32(4).U32(6));
    dlg_forge_make *p = m_f->windows->forgeMakeWindow;
    QVERIFY(p);
    QCOMPARE(Text(p, "lbl_name"), QStringLiteral("shield"));
    QCOMPARE(Text(p, "lbl_time"), QStringLiteral("24s"));
    QCOMPARE(Text(p, "lbl_amount"), QStringLiteral("0/4"));
    // The main window's frames count it down: 2.5 seconds leave 21 whole.
    m_f->window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_f->window.get()));
    for (int frame = 0; frame < 5; ++frame)
        m_f->window->UpdateFrame(500000);
    m_f->window->hide();
    QCOMPARE(Text(p, "lbl_time"), QStringLiteral("21s"));
    Deliver(Wire().U8(0xd1).U8(1));
    Deliver(Wire().U8(0xd1).U8(2));
    Deliver(Wire().U8(0xd1).U8(1));
    QCOMPARE(Text(p, "lbl_amount"), QStringLiteral("3/4"));
    QCOMPARE(Text(p, "lbl_success_value"), QStringLiteral("2"));
    QCOMPARE(Text(p, "lbl_fail_value"), QStringLiteral("1"));
    QCOMPARE(m_f->requests->Take(), QStringList());
}

QTEST_MAIN(tst_ForgeRecipes)
#include "tst_forgerecipes.moc"
