#pragma once
// A small full-text index over names: each document's words are weighted
// terms; a query scores documents by the idf-weighted terms they share with
// it, and may match its last word as the start of a term. Terms are kept in
// byte order so that every term with a given prefix is one walk from one
// lookup. Weights and scores are single precision. Not thread-safe; built
// once and then only queried.

#include <QByteArray>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

struct SearchField
{
    QByteArray text;  // UTF-8
    float weight = 1.0f;
};

struct SearchDocument
{
    std::uint32_t id = 0;
    std::vector<SearchField> fields;
};

struct Posting
{
    std::uint32_t docId = 0;
    float weight = 0.0f;
};

struct SearchQueryOptions
{
    std::uint32_t limit = 0;
    bool requireAll = false;  // every query word must match
    bool prefixLast = false;  // the last word also matches the start of a term
};

struct SearchResult
{
    std::uint32_t docId = 0;
    float score = 0.0f;
};

class SearchIndex
{
public:
    using Scores = std::unordered_map<std::uint32_t, float>;

    // The id must not be in the index yet.
    void AddDocument(const SearchDocument &document);
    bool Contains(std::uint32_t id) const { return m_documents.count(id) != 0; }
    std::size_t DocumentCount() const { return m_documents.size(); }

    // Best score first, equal scores by smaller id; at most options.limit.
    std::vector<SearchResult> Query(const QByteArray &text, const SearchQueryOptions &options) const;
    // The query's words, each once; with prefixLast the last word is kept
    // even when it repeats an earlier one.
    static std::vector<QByteArray> QueryTerms(const QByteArray &text, bool prefixLast);

    void ScoreTerm(const QByteArray &term, bool prefix, Scores &scores) const;
    void AddPostings(const std::vector<Posting> &postings, float g, Scores &scores) const;

private:
    std::map<QByteArray, std::vector<Posting>> m_terms;
    std::unordered_map<std::uint32_t, std::vector<QByteArray>> m_documents;
};
