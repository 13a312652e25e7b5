// The accent-insensitive search key and the substring match built on it.
#include "bestiary/SearchKey.h"

#include <QtTest>

class tst_SearchKey : public QObject
{
    Q_OBJECT
private slots:
    void keys_data();
    void keys();
    void matches_data();
    void matches();
};

void tst_SearchKey::keys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::newRow("accents dropped, lower-cased, trimmed")
        << QStringLiteral("  Poção Grande\t") << QStringLiteral("pocao grande");
    // NormalizeSearchText would turn the same punctuation into single spaces; this key keeps it,
    // so the two forms cannot stand in for each other.
    QTest::newRow("punctuation and inner spaces stay") << QStringLiteral("Águia--Real!  x")
                                                        << QStringLiteral("aguia--real!  x");
    // Removing accents relies on Unicode decomposition, which leaves these letters whole. They are
    // only lower-cased.
    QTest::newRow("letters without a decomposition stay") << QStringLiteral("Æther Øl ß") << QStringLiteral("æther øl ß");
    QTest::newRow("a lone combining mark goes") << QStringLiteral("e\u0301\u0308") << QStringLiteral("e");
    // U+20DD is in the category of enclosing marks, so a filter that dropped every kind of mark
    // would fail here.
    QTest::newRow("an enclosing mark is not a non-spacing one") << QStringLiteral("a\u20dd")
                                                                << QStringLiteral("a\u20dd");
    // In a QString this mark takes two surrogate units. Its category shows only when they are read
    // together as one code point.
    QTest::newRow("a non-spacing mark outside the basic plane goes")
        << QString::fromUcs4(U"a\U0001D167b") << QStringLiteral("ab");
    // The counterpart: both surrogate units of a letter must survive.
    QTest::newRow("a letter outside the basic plane stays") << QString::fromUcs4(U"\U0001D400x")
                                                            << QString::fromUcs4(U"\U0001D400x");
    QTest::newRow("empty") << QString() << QString();
}

void tst_SearchKey::keys()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QCOMPARE(MakeSearchKey(text), key);
}

void tst_SearchKey::matches_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("query");
    QTest::addColumn<bool>("match");
    QTest::newRow("a blank query matches all") << QStringLiteral("Espada Longa") << QStringLiteral("  ") << true;
    QTest::newRow("case and accents ignored") << QStringLiteral("Poção") << QStringLiteral("POCAO") << true;
    QTest::newRow("longer than the name") << QStringLiteral("Poção") << QStringLiteral("pocoes") << false;
    // The trimmed query is "a lon", whose inner space has to match across the two words of the
    // name.
    QTest::newRow("inside the name, query trimmed") << QStringLiteral("Espada Longa") << QStringLiteral(" a lon ")
                                                    << true;
    QTest::newRow("accented query against a plain name") << QStringLiteral("Pocao") << QStringLiteral("Poção")
                                                         << true;
    // The keys are "arco-iris" and "arco iris", which differ only in the hyphen.
    QTest::newRow("punctuation must match") << QStringLiteral("Arco-Íris") << QStringLiteral("arco iris") << false;
}

void tst_SearchKey::matches()
{
    QFETCH(QString, name);
    QFETCH(QString, query);
    QFETCH(bool, match);
    QCOMPARE(MatchesSearchText(name, query), match);
}

QTEST_GUILESS_MAIN(tst_SearchKey)
#include "tst_searchkey.moc"
