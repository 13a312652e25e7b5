#pragma once
// Item names as a text table gives them, id by id from 0: two words of
// eight each, accents included, and the id. With gaps, every tenth id has
// no name.

#include <QStringList>

inline QStringList SampleItemNames(int count, bool gaps)
{
    const QStringList first{QStringLiteral("Poção"), QStringLiteral("Espada"), QStringLiteral("Escudo"),
                            QStringLiteral("Anel"), QStringLiteral("Botas"), QStringLiteral("Elmo"),
                            QStringLiteral("Machado"), QStringLiteral("Varinha")};
    const QStringList second{QStringLiteral("de Ferro"), QStringLiteral("Élfica"), QStringLiteral("do Dragão"),
                             QStringLiteral("Sagrada"), QStringLiteral("de Gelo"), QStringLiteral("Rúnica"),
                             QStringLiteral("da Névoa"), QStringLiteral("Antiga")};
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i) {
        const bool nameless = gaps && i % 10 == 0;
        out << (nameless ? QString() : QStringLiteral("%1 %2 %3").arg(first[i % 8], second[(i / 8) % 8]).arg(i));
    }
    return out;
}
