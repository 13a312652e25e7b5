// The Windows fonts the interface names come out as installed free families
// of close metrics.
#include "platform/NativeWindowing.h"

#include <QFont>
#include <QFontInfo>
#include <QtTest>

// Asks Qt for fonts by their Windows names and checks which family it really picks. The
// substitutes are installed once, before the first row, and the families expected must be present
// on the machine.
class tst_FontSubstitutes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { NativeWindowing::InstallFontSubstitutes(); }
    void windowsFontsBecomeFreeOnesOfCloseMetrics_data();
    void windowsFontsBecomeFreeOnesOfCloseMetrics();
};

void tst_FontSubstitutes::windowsFontsBecomeFreeOnesOfCloseMetrics_data()
{
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("shown");
    QTest::newRow("Microsoft Sans Serif") << QStringLiteral("Microsoft Sans Serif") << QStringLiteral("Liberation Sans");
    QTest::newRow("MS Sans Serif") << QStringLiteral("MS Sans Serif") << QStringLiteral("Liberation Sans");
    QTest::newRow("MS Shell Dlg 2") << QStringLiteral("MS Shell Dlg 2") << QStringLiteral("Liberation Sans");
    QTest::newRow("Verdana") << QStringLiteral("Verdana") << QStringLiteral("DejaVu Sans");
}

void tst_FontSubstitutes::windowsFontsBecomeFreeOnesOfCloseMetrics()
{
    QFETCH(QString, named);
    QFETCH(QString, shown);
    // QFont keeps the name asked for; only QFontInfo tells the family that was matched. Bold is
    // matched separately, so a substitute has to hold for both weights.
    for (int weight : {QFont::Normal, QFont::Bold})
        QCOMPARE(QFontInfo(QFont(named, 8, weight)).family(), shown);
}

QTEST_MAIN(tst_FontSubstitutes)
#include "tst_fontsubstitutes.moc"
