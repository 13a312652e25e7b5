// The monster-name index: its text normalisation, word splitting, query
// terms and ranked queries, with scores worked out by hand from the idf
// formula.
#include "bestiary/SearchIndex.h"
#include "bestiary/SearchText.h"

#include <QtTest>

// QFETCH and addColumn need the vector known to Qt's type system.
Q_DECLARE_METATYPE(std::vector<QByteArray>)

namespace {

using Ranking = QVector<QPair<quint32, float>>;

// Three documents with one field each: "dragon" occurs in two of them, "lord" and "dragonling" in
// one. The expected scores below depend on these counts, so another document here changes all of
// them.
SearchIndex DragonIndex()
{
    SearchIndex index;
    index.AddDocument({1, {{"Dragon", 1.0f}}});
    index.AddDocument({2, {{"Dragon Lord", 1.0f}}});
    index.AddDocument({3, {{"Dragonling", 1.0f}}});
    return index;
}

Ranking Ranked(const std::vector<SearchResult> &results)
{
    Ranking r;
    for (const SearchResult &s : results)
        r.push_back({s.docId, s.score});
    return r;
}

} // namespace

class tst_SearchIndex : public QObject
{
    Q_OBJECT
private slots:
    void normalizes_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QByteArray>("normalized");
        QTest::newRow("accents, runs of punctuation, no edges")
            << QStringLiteral("  Águia--Real!  ").toUtf8() << QByteArray("aguia real");
        // One letter becomes one letter, "a" and not "ae". MakeSearchKey differs: it keeps this
        // letter.
        QTest::newRow("a letter without decomposition is mapped") << QStringLiteral("Æther").toUtf8()
                                                                  << QByteArray("ather");
        QTest::newRow("eth, thorn, o with stroke") << QStringLiteral("ðþø").toUtf8() << QByteArray("dto");
        // The sign is encoded as C3 97, in the midst of the accented Latin letters that share the
        // lead byte C3, so it must be left out of their mapping.
        QTest::newRow("the multiplication sign stays") << QStringLiteral("2×3").toUtf8()
                                                       << QStringLiteral("2×3").toUtf8();
        // C3 announces a second byte that is not there; the normaliser has to stop at the end of
        // the text.
        QTest::newRow("a lone lead byte at the end is copied") << QByteArray("ab\xC3") << QByteArray("ab\xC3");
        // The literal is in two pieces because A is a hex digit and would otherwise be taken into
        // the escape. The A is still lower-cased, so the stray lead byte does not swallow it.
        QTest::newRow("a lead byte before ASCII is copied with it") << QByteArray("\xC3" "A!") << QByteArray("\xC3" "a");
        QTest::newRow("other scripts stay") << QStringLiteral("Дракон 龍").toUtf8()
                                             << QStringLiteral("дракон 龍").toUtf8();
        QTest::newRow("control characters separate") << QByteArray("rat\tking\n") << QByteArray("rat king");
        QTest::newRow("only punctuation") << QByteArray("!?-") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
    }
    void normalizes()
    {
        QFETCH(QByteArray, text);
        QTEST(NormalizeSearchText(text), "normalized");
    }

    void splitsWords_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<std::vector<QByteArray>>("words");
        QTest::newRow("empty") << QByteArray() << std::vector<QByteArray>{};
        QTest::newRow("spaces only") << QByteArray("   ") << std::vector<QByteArray>{};
        QTest::newRow("runs of spaces") << QByteArray(" dragon  lord ") << std::vector<QByteArray>{"dragon", "lord"};
    }
    // The words are split from the raw text without normalising it first; leading, trailing and
    // doubled spaces yield no empty words.
    void splitsWords()
    {
        QFETCH(QByteArray, text);
        QFETCH(std::vector<QByteArray>, words);
        QCOMPARE(SplitWords(text), words);
    }

    // With a prefix search the last word plays another part than the ones before it: they must
    // match whole, it may match the start of a word. So it is kept even when it repeats an earlier
    // word.
    void takesQueryTerms_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("prefixLast");
        QTest::addColumn<std::vector<QByteArray>>("terms");
        QTest::newRow("repeated last word kept with prefix")
            << QByteArray("wolf wolf") << true << std::vector<QByteArray>{"wolf", "wolf"};
        QTest::newRow("repeated word once without prefix")
            << QByteArray("wolf wolf") << false << std::vector<QByteArray>{"wolf"};
        // The repeat shows only after normalising, as "Rat" and "rat" differ until then.
        QTest::newRow("earlier repeats dropped") << QByteArray("Rat rat king") << true
                                                << std::vector<QByteArray>{"rat", "king"};
        QTest::newRow("punctuation only") << QByteArray("--!") << true << std::vector<QByteArray>{};
    }
    void takesQueryTerms()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, prefixLast);
        QFETCH(std::vector<QByteArray>, terms);
        QCOMPARE(SearchIndex::QueryTerms(text, prefixLast), terms);
    }

    void ranksQueries_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("requireAll");
        QTest::addColumn<bool>("prefixLast");
        QTest::addColumn<quint32>("limit");
        QTest::addColumn<Ranking>("expected");
        // The idf is ln((documents + 1) / (documents with the term + 1)) + 1, so "dragon" gives
        // ln(4/3) + 1. A prefix match is scaled by half the share of the word that was typed:
        // "drag" is 4 of 6 letters of "dragon" and 4 of 10 of "dragonling", hence 0.2.
        const float dragonPrefix = (std::log(4.0f / 3.0f) + 1.0f) * (0.5f * 4.0f / 6.0f);  // ≈ 0.4292
        const float dragonlingPrefix = (std::log(2.0f) + 1.0f) * 0.2f;                     // ≈ 0.3386
        const float lord = std::log(2.0f) + 1.0f;                                          // ≈ 1.6931
        // Documents 1 and 2 tie, and the lower id comes first.
        QTest::newRow("prefix of two terms") << QByteArray("drag") << true << true << 10u
                                             << Ranking{{1, dragonPrefix}, {2, dragonPrefix}, {3, dragonlingPrefix}};
        // Only document 2 holds both words; its score is the sum 1.6931 + 0.4292 = 2.1223.
        QTest::newRow("every word required") << QByteArray("lord drag") << true << true << 10u
                                             << Ranking{{2, lord + dragonPrefix}};
        QTest::newRow("any word") << QByteArray("lord drag") << false << true << 10u
                                  << Ranking{{2, lord + dragonPrefix}, {1, dragonPrefix}, {3, dragonlingPrefix}};
        QTest::newRow("limit keeps the best") << QByteArray("drag") << true << true << 2u
                                              << Ranking{{1, dragonPrefix}, {2, dragonPrefix}};
        QTest::newRow("limit 0") << QByteArray("drag") << true << true << 0u << Ranking{};
        QTest::newRow("exact without prefix") << QByteArray("drag") << true << false << 10u << Ranking{};
        // A typed text that equals a whole word takes the full idf without the prefix factor,
        // about 1.2877. The same text still finds "dragonling" as a prefix, at 1.6931 * 0.3, or
        // about 0.5079.
        QTest::newRow("the whole word scores as itself")
            << QByteArray("dragon") << true << true << 10u
            << Ranking{{1, std::log(4.0f / 3.0f) + 1.0f}, {2, std::log(4.0f / 3.0f) + 1.0f},
                       {3, (std::log(2.0f) + 1.0f) * (0.5f * 6.0f / 10.0f)}};
        // The first "lord" matches as a whole word and the second as the prefix term, so the one
        // word in document 2 satisfies both and scores twice.
        QTest::newRow("a repeated last word must match twice")
            << QByteArray("lord lord") << true << true << 10u << Ranking{{2, 2 * lord}};
        // The expected value is named after "lord", but fits here because "dragonling" also occurs
        // in just one document.
        QTest::newRow("accents and case do not matter") << QByteArray("DRÁGONLING") << true << true << 10u
                                                        << Ranking{{3, lord}};
        QTest::newRow("punctuation finds nothing") << QByteArray("?!") << false << true << 10u << Ranking{};
    }
    void ranksQueries()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, requireAll);
        QFETCH(bool, prefixLast);
        QFETCH(quint32, limit);
        QFETCH(Ranking, expected);
        const Ranking got = Ranked(DragonIndex().Query(text, {limit, requireAll, prefixLast}));
        // A failed comparison leaves the function, so the loop below never indexes past the end of
        // the expected rows.
        QCOMPARE(got.size(), expected.size());
        // The order of the ids must be exact, while the scores may differ by rounding.
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].first, expected[i].first);
            QVERIFY2(std::abs(got[i].second - expected[i].second) < 1e-4f,
                     qPrintable(QStringLiteral("row %1: %2 against %3").arg(i).arg(got[i].second).arg(expected[i].second)));
        }
    }

    // A word's count in a field enters as 1 + ln(count), multiplied by the field's weight. Two
    // occurrences at weight 1 give about 1.6931, less than one occurrence at weight 2, so document
    // 8 ranks first. The empty field of weight 5 must add nothing.
    void weighsRepeatedWordsByTheirLogarithm()
    {
        SearchIndex index;
        index.AddDocument({7, {{"Rat rat", 1.0f}, {"", 5.0f}}});
        index.AddDocument({8, {{"Rat", 2.0f}}});
        // One term in both documents: idf ln(3/3) + 1 = 1.
        const auto results = index.Query("rat", {10, true, false});
        QCOMPARE(results.size(), std::size_t(2));
        QCOMPARE(results[0].docId, 8u);
        QVERIFY(std::abs(results[0].score - 2.0f) < 1e-5f);
        QCOMPARE(results[1].docId, 7u);
        QVERIFY(std::abs(results[1].score - (std::log(2.0f) + 1.0f)) < 1e-5f);
    }
};

QTEST_GUILESS_MAIN(tst_SearchIndex)
#include "tst_searchindex.moc"
