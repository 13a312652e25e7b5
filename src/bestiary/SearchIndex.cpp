/*
 * Ranks documents by term frequency and rarity over normalized words. AddDocument turns the fields
 * into one weight per term and files it under that term; Query splits its text the same way, lets
 * ScoreTerm gather postings through AddPostings, then filters and sorts. Rarity is worked out at
 * query time from the current document count, so no weight needs redoing when documents are added.
 */
#include "bestiary/SearchIndex.h"

#include "bestiary/SearchText.h"

#include <algorithm>
#include <cmath>

void SearchIndex::AddDocument(const SearchDocument &document)
{
    std::map<QByteArray, float> weights;
    for (const SearchField &field : document.fields) {
        if (field.text.isEmpty())
            continue;
        std::map<QByteArray, int> counts;
        for (const QByteArray &word : SplitWords(NormalizeSearchText(field.text)))
            ++counts[word];
        // Repeats count logarithmically: in a field of weight 2, a word found once adds 2, found
        // three times about 4.2.
        for (const auto &[word, tf] : counts)
            weights[word] += (std::log(float(tf)) + 1.0f) * field.weight;
    }
    std::vector<QByteArray> &terms = m_documents[document.id];
    terms.reserve(weights.size());
    for (const auto &[term, weight] : weights) {
        m_terms[term].push_back({document.id, weight});
        terms.push_back(term);
    }
}

std::vector<QByteArray> SearchIndex::QueryTerms(const QByteArray &text, bool prefixLast)
{
    const std::vector<QByteArray> words = SplitWords(NormalizeSearchText(text));
    std::vector<QByteArray> terms;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool last = i + 1 == words.size();
        // A repeated last word stays because it is scored as a prefix: "rat rat" gives one exact
        // term and one prefix term.
        if ((prefixLast && last) || std::find(terms.begin(), terms.end(), words[i]) == terms.end())
            terms.push_back(words[i]);
    }
    return terms;
}

std::vector<SearchResult> SearchIndex::Query(const QByteArray &text, const SearchQueryOptions &options) const
{
    const std::vector<QByteArray> terms = QueryTerms(text, options.prefixLast);
    if (terms.empty())
        return {};
    struct Match
    {
        std::size_t count = 0;
        float total = 0.0f;
    };
    std::unordered_map<std::uint32_t, Match> matches;
    for (std::size_t t = 0; t < terms.size(); ++t) {
        // Fresh for each term, so a document reached through several terms of one prefix still
        // counts once towards requireAll.
        Scores scores;
        ScoreTerm(terms[t], options.prefixLast && t + 1 == terms.size(), scores);
        for (const auto &[docId, score] : scores) {
            Match &m = matches[docId];
            ++m.count;
            m.total += score;
        }
    }
    std::vector<SearchResult> results;
    results.reserve(matches.size());
    for (const auto &[docId, m] : matches)
        if (!options.requireAll || m.count == terms.size())
            results.push_back({docId, m.total});
    const auto better = [](const SearchResult &a, const SearchResult &b) {
        return a.score != b.score ? a.score > b.score : a.docId < b.docId;
    };
    // A limit of 0, the default, returns nothing.
    if (options.limit < results.size()) {
        std::partial_sort(results.begin(), results.begin() + options.limit, results.end(), better);
        results.resize(options.limit);
    } else {
        std::sort(results.begin(), results.end(), better);
    }
    return results;
}

void SearchIndex::ScoreTerm(const QByteArray &term, bool prefix, Scores &scores) const
{
    if (!prefix) {
        const auto found = m_terms.find(term);
        if (found != m_terms.end())
            AddPostings(found->second, 1.0f, scores);
        return;
    }
    for (auto it = m_terms.lower_bound(term); it != m_terms.end() && it->first.startsWith(term); ++it) {
        // An exact hit counts in full, a longer term at half the share matched: "dra" against
        // "dragon" gives 0.5 * 3 / 6 = 0.25.
        const float g = it->first.size() == term.size() ? 1.0f : 0.5f * float(term.size()) / float(it->first.size());
        AddPostings(it->second, g, scores);
    }
}

void SearchIndex::AddPostings(const std::vector<Posting> &postings, float g, Scores &scores) const
{
    const float n = float(m_documents.size());
    const float df = float(postings.size());
    // The added ones keep the factor at 1 or above: with 9 documents, a term in all of them gets
    // 1, a term in one gets ln(10 / 2) + 1, about 2.6.
    const float idf = std::log((n + 1.0f) / (df + 1.0f)) + 1.0f;
    for (const Posting &p : postings)
        scores[p.docId] += idf * p.weight * g;
}
