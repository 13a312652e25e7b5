// The market's item-name filter: which ids a typed text selects.
#include "bestiary/MarketNameIndex.h"

#include <QtTest>

using Ids = QVector<std::uint32_t>;
// Lets the alias be used as a test data column and fetched by QFETCH.
Q_DECLARE_METATYPE(Ids)

class tst_MarketNameIndex : public QObject
{
    Q_OBJECT
private slots:
    void match_data();
    void match();
};

// An empty id list has two meanings here, told apart by the flag: without a filter nothing was
// searched, with one nothing matched.
void tst_MarketNameIndex::match_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("filtered");
    QTest::addColumn<Ids>("ids");
    QTest::newRow("empty: no filter") << QString() << false << Ids{};
    // Four characters as typed, but two once the spaces are trimmed, which is below the three a
    // filter needs.
    QTest::newRow("two characters: no filter") << QStringLiteral(" Po ") << false << Ids{};
    QTest::newRow("three characters, accents and case ignored, in type order")
        << QStringLiteral("POÇ") << true << Ids{3, 7, 9};
    QTest::newRow("a longer text narrows") << QStringLiteral("poção de vida") << true << Ids{7};
    QTest::newRow("a text matching nothing") << QStringLiteral("espada") << true << Ids{};
    QTest::newRow("a text longer than every name") << QStringLiteral("pocao grande de mana extra") << true << Ids{};
}

void tst_MarketNameIndex::match()
{
    QFETCH(QString, text);
    QFETCH(bool, filtered);
    QFETCH(Ids, ids);
    // The ids are added in ascending order. "POÇ" selects 9 as well, since the text may match
    // inside a name and not just at its start.
    MarketNameIndex index;
    index.Add(3, QStringLiteral("Poção"));
    index.Add(5, QStringLiteral("Arco"));
    index.Add(7, QStringLiteral("Poção de Vida"));
    index.Add(9, QStringLiteral("Grande Pocao"));
    const MarketNameIndex::Result result = index.Match(text);
    QCOMPARE(result.filtered, filtered);
    QCOMPARE(result.ids, ids);
}

QTEST_GUILESS_MAIN(tst_MarketNameIndex)
#include "tst_marketnameindex.moc"
