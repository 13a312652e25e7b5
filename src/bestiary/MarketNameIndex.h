#pragma once
// The market's item-name filter: the search keys of every named item type,
// made once, and the ids whose key holds a typed text. Results equal
// MatchesSearchText's over the same names, restricted to keys at least as
// long as the text.

#include <QString>
#include <QVector>
#include <cstdint>

class MarketNameIndex
{
public:
    // Texts this short, trimmed, filter nothing.
    static constexpr int kShortestText = 3;

    struct Result
    {
        bool filtered = false;  // a text long enough was given
        QVector<std::uint32_t> ids;  // in the order the names were added
    };

    void Add(std::uint32_t typeId, const QString &name);
    void Clear() { m_entries.clear(); }
    int Size() const { return m_entries.size(); }

    // Filtered with no ids: nothing matched, and nothing is to be asked.
    Result Match(const QString &text) const;

private:
    struct Entry
    {
        std::uint32_t typeId;
        QString key;
    };
    QVector<Entry> m_entries;
};
