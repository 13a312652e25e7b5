#pragma once
// Item names shaped like the text table's, id by id from 0: "Espada Élfica 9"
// and the like, accented as the game's names are. With blankEvery set, every
// such id (0 among them) has no name, as unnamed types in the table do.

#include <QStringList>

inline QStringList SampleItemNames(int count, int blankEvery = 0)
{
    const QStringList first{QStringLiteral("Poção"), QStringLiteral("Espada"), QStringLiteral("Escudo"),
                            QStringLiteral("Anel"), QStringLiteral("Botas"), QStringLiteral("Elmo"),
                            QStringLiteral("Machado"), QStringLiteral("Varinha")};
    const QStringList second{QStringLiteral("de Ferro"), QStringLiteral("Élfica"), QStringLiteral("do Dragão"),
                             QStringLiteral("Sagrada"), QStringLiteral("de Gelo"), QStringLiteral("Rúnica"),
                             QStringLiteral("da Névoa"), QStringLiteral("Antiga")};
    QStringList out;
    out.reserve(count);
    for (int i = 0; i < count; ++i)
        out << (blankEvery > 0 && i % blankEvery == 0
                    ? QString()
                    : QStringLiteral("%1 %2 %3").arg(first[i % 8], second[(i / 8) % 8]).arg(i));
    return out;
}
