#pragma once
// Accent-insensitive matching of typed text against names: the market's
// item-name search and the lists that filter by a typed name.

#include <QString>

// Canonically decomposed, lower-cased, trimmed, without non-spacing marks;
// spaces and punctuation stay.
QString MakeSearchKey(const QString &text);

// True when the trimmed query is empty or its key occurs in the name's key.
bool MatchesSearchText(const QString &name, const QString &query);
