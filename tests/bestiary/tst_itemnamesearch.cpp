#include "bestiary/ItemNameSearch.h"

#include <QtTest>

// The depot's item search over a table of names: accents and case do not
// count in either direction, short texts search nothing, ids ascend.
class tst_ItemNameSearch : public QObject
{
    Q_OBJECT
private slots:
    void find_data();
    void find();
};

namespace {

const QStringList kNames = {
    QString(),                        // 0: no type
    QStringLiteral("Poção de Vida"),  // 1
    QStringLiteral("espada longa"),   // 2
    QStringLiteral("ESPADA CURTA"),   // 3
    QString(),                        // 4: a type without a name
    QStringLiteral("Élan"),           // 5
    QStringLiteral("pocao"),          // 6
};

} // namespace

void tst_ItemNameSearch::find_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<quint32>>("ids");
    QTest::newRow("plain text finds accented names") << "POCAO" << QList<quint32>{1, 6};
    QTest::newRow("accented text finds plain names") << "poção" << QList<quint32>{1, 6};
    QTest::newRow("upper-case names for lower-case text") << "espada" << QList<quint32>{2, 3};
    QTest::newRow("a capital accent") << "elan" << QList<quint32>{5};
    QTest::newRow("inside a word") << "urt" << QList<quint32>{3};
    QTest::newRow("trimmed") << "  vida " << QList<quint32>{1};
    QTest::newRow("more than a name holds") << "pocoes" << QList<quint32>();
    QTest::newRow("one character searches nothing") << "e" << QList<quint32>();
    QTest::newRow("one character between spaces") << "  e  " << QList<quint32>();
    QTest::newRow("an accent alone is one character") << "é" << QList<quint32>();
    QTest::newRow("empty") << "" << QList<quint32>();
}

void tst_ItemNameSearch::find()
{
    QFETCH(QString, text);
    QFETCH(QList<quint32>, ids);
    QStringList asked;
    const std::vector<std::uint32_t> found = ItemNameSearch::Find(text, quint32(kNames.size() - 1), [&](std::uint32_t id) {
        asked << QString::number(id);
        return kNames.value(int(id));
    });
    QCOMPARE(QList<quint32>(found.begin(), found.end()), ids);
    // Every id up to the last is looked at once, in order, when there is a search.
    if (text.trimmed().size() >= 2)
        QCOMPARE(asked.join(' '), QStringLiteral("0 1 2 3 4 5 6"));
}

QTEST_GUILESS_MAIN(tst_ItemNameSearch)
#include "tst_itemnamesearch.moc"
