// The forge windows' number texts, the craftable maximum and the category
// table, against the values their tables give.
#include "data/Item.h"
#include "data/ItemType.h"
#include "ui/dialogs/equipment/ForgeCategoryTable.h"
#include "ui/dialogs/equipment/ForgeNumbers.h"

#include <QtTest>

#include <limits>

using namespace ForgeNumbers;

// Checks the text formatting, the overflow-checked product, the craftable amount and the category
// lookup by comparing each result with a literal value. Qt Test runs a slot that has a _data
// partner once for each row the partner adds, so the tests share no state and need no order.
// Column names and types in a _data slot must match the QFETCH lines of its partner, and the
// values in a row follow the order of the columns. The remaining slots build their inputs
// themselves and run once.
class tst_ForgeNumbers : public QObject
{
    Q_OBJECT
private slots:
    void countTexts_data();
    void countTexts();
    void durationTexts_data();
    void durationTexts();
    void clockTexts_data();
    void clockTexts();
    void productsThatOverflowHaveNoValue();
    void craftableMaximum_data();
    void craftableMaximum();
    void categoryTable();
};

void tst_ForgeNumbers::countTexts_data()
{
    QTest::addColumn<quint64>("x");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << quint64(0) << "0";
    // Both unit limits are exclusive: 1000 keeps its digits and 1001 is the first K, just as
    // 1000000 is still written in thousands.
    QTest::newRow("1000 stays decimal") << quint64(1000) << "1000";
    QTest::newRow("1001") << quint64(1001) << "1.00K";
    QTest::newRow("1500") << quint64(1500) << "1.50K";
    QTest::newRow("a million in thousands") << quint64(1000000) << "1000.00K";
    QTest::newRow("two and a half million") << quint64(2500000) << "2.50M";
    // The second decimal is rounded, not cut: 4294967295 / 1000000 is 4294.967..., which gives
    // 4294.97.
    QTest::newRow("the largest u32") << quint64(0xFFFFFFFF) << "4294.97M";
    QTest::newRow("beyond 32 bits") << quint64(10000000000) << "10000.00M";
}

void tst_ForgeNumbers::countTexts()
{
    QFETCH(quint64, x);
    QFETCH(QString, text);
    QCOMPARE(FormatCount(x), text);
}

void tst_ForgeNumbers::durationTexts_data()
{
    QTest::addColumn<quint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("0") << quint64(0) << "0s";
    QTest::newRow("59") << quint64(59) << "59s";
    QTest::newRow("3725") << quint64(3725) << "1h 2m 5s";
    // Units that are zero are left out, except the seconds, which end the text even at 0.
    QTest::newRow("a day") << quint64(86400) << "1d 0s";
    QTest::newRow("a day, a minute") << quint64(86460) << "1d 1m 0s";
    QTest::newRow("the largest u32") << quint64(0xFFFFFFFF) << "49710d 6h 28m 15s";
    // One second more than the row above; cut to 32 bits it would be 0 and read "0s".
    QTest::newRow("beyond 32 bits, not cut to its low bits") << quint64(0x100000000) << "49710d 6h 28m 16s";
}

void tst_ForgeNumbers::durationTexts()
{
    QFETCH(quint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(FormatDuration(seconds), text);
}

void tst_ForgeNumbers::clockTexts_data()
{
    QTest::addColumn<quint64>("ms");
    QTest::addColumn<bool>("roundUp");
    QTest::addColumn<QString>("text");
    QTest::newRow("1500 rounded up") << quint64(1500) << true << "00:02";
    QTest::newRow("1500 not rounded") << quint64(1500) << false << "00:01";
    // Rounding up adds nothing to whole seconds: 61000 ms is exactly 61 s, so 01:01.
    QTest::newRow("61000") << quint64(61000) << true << "01:01";
    QTest::newRow("0") << quint64(0) << true << "00:00";
    QTest::newRow("two hours are not wrapped") << quint64(7200000) << false << "120:00";
}

void tst_ForgeNumbers::clockTexts()
{
    QFETCH(quint64, ms);
    QFETCH(bool, roundUp);
    QFETCH(QString, text);
    QCOMPARE(FormatClock(ms, roundUp), text);
}

void tst_ForgeNumbers::productsThatOverflowHaveNoValue()
{
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    QCOMPARE(Product(most, 1), std::optional<std::uint64_t>(most));
    QCOMPARE(Product(0, most), std::optional<std::uint64_t>(0));
    // The smallest overflow by doubling: most / 2 + 1 is 2^63, and twice that is 2^64, one more
    // than the type holds.
    QVERIFY(!Product(most / 2 + 1, 2));
    // An hour's factor on the longest queue order does not fit.
    QVERIFY(!Product(255 * std::uint64_t(0xFFFFFFFF), 0xFFFFFFFF));
    // A product without a value passes straight into the formatter, which shows a dash instead of
    // a wrapped number.
    QCOMPARE(FormatDuration(Product(most, 2)), QStringLiteral("-"));
    QCOMPARE(FormatCount(Product(3, 500)), QStringLiteral("1.50K"));
}

using Materials = QList<QPair<quint32, quint32>>;
using Owned = QMap<quint32, quint32>;

// Materials is a list so that one type can occur twice, while Owned has a single count per type.
// The skill column is measured against the required level 5 that craftableMaximum() sets.
void tst_ForgeNumbers::craftableMaximum_data()
{
    QTest::addColumn<quint32>("maximum");
    QTest::addColumn<quint32>("gold");
    QTest::addColumn<Materials>("materials");
    QTest::addColumn<Owned>("owned");
    QTest::addColumn<quint32>("skill");
    QTest::addColumn<quint64>("playerGold");
    QTest::addColumn<quint32>("craftable");
    QTest::newRow("the recipe's maximum") << 20u << 0u << Materials{} << Owned{} << 5u << quint64(0) << 20u;
    // Type 1 costs 2 + 3 = 5 a piece, so 26 owned make 5. Taken one entry at a time, 26 / 2 = 13
    // and 26 / 3 = 8 would allow 8.
    QTest::newRow("a material listed twice divides by the sum")
        << 20u << 0u << Materials{{1, 2}, {1, 3}} << Owned{{1, 26}} << 5u << quint64(0) << 5u;
    QTest::newRow("a missing material") << 20u << 0u << Materials{{1, 1}, {2, 1}} << Owned{{1, 9}} << 5u
                                        << quint64(0) << 0u;
    QTest::newRow("no gold for a recipe that costs gold") << 20u << 50u << Materials{} << Owned{} << 5u << quint64(0)
                                                          << 0u;
    // 170 / 50 leaves a remainder of 20, which buys no fourth piece.
    QTest::newRow("gold for three") << 20u << 50u << Materials{} << Owned{} << 5u << quint64(170) << 3u;
    // The low 32 bits of this amount are all zero, so a cut value would give 0 instead of the
    // recipe's 20.
    QTest::newRow("gold far beyond 32 bits") << 20u << 1u << Materials{} << Owned{} << 5u
                                             << quint64(0x1000000000) << 20u;
    QTest::newRow("skill level equal to the required") << 20u << 0u << Materials{} << Owned{} << 5u << quint64(0)
                                                       << 20u;
    QTest::newRow("skill level below the required") << 20u << 0u << Materials{} << Owned{} << 4u << quint64(0)
                                                    << 0u;
    // The sum is 0x1FFFFFFFE, more than is owned. Wrapped to 32 bits it would be 0xFFFFFFFE, and
    // one piece would seem possible.
    QTest::newRow("counts of a type summed past 32 bits")
        << 20u << 0u << Materials{{1, 0xFFFFFFFF}, {1, 0xFFFFFFFF}} << Owned{{1, 0xFFFFFFFF}} << 5u << quint64(0)
        << 0u;
}

void tst_ForgeNumbers::craftableMaximum()
{
    QFETCH(quint32, maximum);
    QFETCH(quint32, gold);
    QFETCH(Materials, materials);
    QFETCH(Owned, owned);
    QFETCH(quint32, skill);
    QFETCH(quint64, playerGold);
    QFETCH(quint32, craftable);
    ItemType type;
    type.id = 500;
    ForgeItemType recipe;
    recipe.product = std::make_shared<Item>(&type);
    recipe.recipeId = 1;
    recipe.requiredSkillLevel = 5;
    recipe.maximumAmount = maximum;
    recipe.gold = gold;
    for (const auto &m : materials)
        recipe.materials.push_back({m.first, m.second});
    Means means;
    means.skillLevel = skill;
    means.gold = playerGold;
    // QMap::value gives 0 for a type that is not in the map, which is how the missing material row
    // reaches the calculation.
    means.owned = [&owned](std::uint32_t t) { return owned.value(t); };
    QCOMPARE(MaxCraftable(recipe, means), craftable);

    // Without a product, a type id or a recipe id nothing can be made.
    recipe.recipeId = 0;
    QCOMPARE(MaxCraftable(recipe, means), 0u);
    // The recipe id is restored so that the next check depends on the absent product alone.
    recipe.recipeId = 1;
    recipe.product.reset();
    QCOMPARE(MaxCraftable(recipe, means), 0u);
}

void tst_ForgeNumbers::categoryTable()
{
    const ForgeCategoryTable &table = ForgeCategoryTable::Instance();
    QCOMPARE(&table, &ForgeCategoryTable::Instance());
    const auto thirteen = table.Find(13), fourteen = table.Find(14);
    // QVERIFY leaves the test on failure, so the lookups below are not dereferenced when empty.
    QVERIFY(thirteen && fourteen);
    QCOMPARE(thirteen->textId, 316u);
    QCOMPARE(fourteen->textId, 316u);
    QCOMPARE(fourteen->code, 'C');
    QCOMPARE(table.Find(39)->code, '4');
    QCOMPARE(table.Find(74)->textId, 6636u);
    for (quint32 id : {0u, 1u, 3u, 16u, 18u, 35u, 75u, 1000u})
        QVERIFY2(!table.Find(id), qPrintable(QString::number(id)));
    // Counting the hits over ids 0 to 99 catches an added or lost entry there, and each entry must
    // carry the id it was found by.
    int found = 0;
    for (quint32 id = 0; id < 100; ++id) {
        if (const auto c = table.Find(id)) {
            QCOMPARE(c->categoryId, id);
            ++found;
        }
    }
    QCOMPARE(found, 29);
}

QTEST_MAIN(tst_ForgeNumbers)
#include "tst_forgenumbers.moc"
