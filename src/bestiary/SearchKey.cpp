/*
 * Folds text into keys by decomposing it first, so that an accent becomes a mark of its own which
 * the loop can drop; matching is then a plain substring test on two keys.
 */
#include "bestiary/SearchKey.h"

QString MakeSearchKey(const QString &text)
{
    const QString lowered = text.normalized(QString::NormalizationForm_D).toLower().trimmed();
    QString key;
    key.reserve(lowered.size());
    const int n = lowered.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = lowered.at(i);
        // A character beyond 16 bits takes two units, and its category can only be read from both
        // together.
        if (c.isHighSurrogate() && i + 1 < n && lowered.at(i + 1).isLowSurrogate()) {
            const QChar low = lowered.at(i + 1);
            ++i;
            if (QChar::category(QChar::surrogateToUcs4(c, low)) != QChar::Mark_NonSpacing)
                key.append(c).append(low);
        } else if (c.category() != QChar::Mark_NonSpacing) {
            key.append(c);
        }
    }
    return key;
}

bool MatchesSearchText(const QString &name, const QString &query)
{
    const QString trimmedQuery = query.trimmed();
    if (trimmedQuery.isEmpty())
        return true;
    return MakeSearchKey(name.toLower().trimmed()).contains(MakeSearchKey(trimmedQuery.toLower()), Qt::CaseSensitive);
}
