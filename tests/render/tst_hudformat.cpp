/*
 * Checks the text, rounding, percentage and colour helpers of the head-up display against tables
 * of inputs and expected results. Each _data slot fills a table, and Qt Test then runs the slot of
 * the same name once per row. The column names and types must match the QFETCH calls there, or the
 * fetch fails at run time. The slots share no state, so rows can be added in any order.
 */
#include "render/HudFormat.h"

#include <QtTest>

class tst_HudFormat : public QObject
{
    Q_OBJECT
private slots:
    void formatsHoursAndMinutes_data();
    void formatsHoursAndMinutes();
    void formatsDurations_data();
    void formatsDurations();
    void roundsHalvesAwayFromZero_data();
    void roundsHalvesAwayFromZero();
    void percentNeverDividesByZeroNorPasses100_data();
    void percentNeverDividesByZeroNorPasses100();
    void arcColourSwitchesAt90And91_data();
    void arcColourSwitchesAt90And91();
};

void tst_HudFormat::formatsHoursAndMinutes_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("nothing left") << qint64(0) << "00:00";
    QTest::newRow("59 seconds are no minute") << qint64(59) << "00:00";
    QTest::newRow("one minute") << qint64(60) << "00:01";
    QTest::newRow("four hours") << qint64(14400) << "04:00";
    QTest::newRow("99 hours 59 minutes") << qint64(99 * 3600 + 59 * 60 + 59) << "99:59";
    // From 100 hours on the text stays at 99:60, which no counted time gives since minutes
    // otherwise end at 59; the row above is 359999 s, the last second before that.
    QTest::newRow("100 hours") << qint64(360000) << "99:60";
    QTest::newRow("far more") << qint64(1) * 1000000000 << "99:60";
}

void tst_HudFormat::formatsHoursAndMinutes()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(HudFormat::FormatHoursMinutes(seconds), text);
}

void tst_HudFormat::formatsDurations_data()
{
    QTest::addColumn<qint64>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("59 s") << qint64(59) << "59s";
    QTest::newRow("0 s") << qint64(0) << "0s";
    // Seconds are written even when they are 0, while larger units that are 0 are left out, so
    // 3600 gives no "0m".
    QTest::newRow("one hour") << qint64(3600) << "1h 0s";
    QTest::newRow("one of each") << qint64(86400 + 3600 + 60 + 1) << "1d 1h 1m 1s";
    QTest::newRow("a day and minutes, no hours") << qint64(86400 + 5 * 60 + 3) << "1d 5m 3s";
    QTest::newRow("two days") << qint64(2 * 86400) << "2d 0s";
    QTest::newRow("minutes only") << qint64(61) << "1m 1s";
}

void tst_HudFormat::formatsDurations()
{
    QFETCH(qint64, seconds);
    QFETCH(QString, text);
    QCOMPARE(HudFormat::FormatDuration(seconds), text);
}

void tst_HudFormat::roundsHalvesAwayFromZero_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<qint64>("rounded");
    QTest::newRow("2.5") << 2.5 << qint64(3);
    QTest::newRow("-2.5") << -2.5 << qint64(-3);
    QTest::newRow("2.49") << 2.49 << qint64(2);
    QTest::newRow("-50 at scale 1.5") << -75.0 << qint64(-75);
    QTest::newRow("70 at scale 0.625") << 43.75 << qint64(44);
}

void tst_HudFormat::roundsHalvesAwayFromZero()
{
    QFETCH(double, value);
    QFETCH(qint64, rounded);
    // QCOMPARE needs the same type on both sides, so the result is cast to the column's type.
    QCOMPARE(qint64(HudFormat::RoundHalfAway(value)), rounded);
}

void tst_HudFormat::percentNeverDividesByZeroNorPasses100_data()
{
    QTest::addColumn<uint>("now");
    QTest::addColumn<uint>("max");
    QTest::addColumn<int>("percent");
    QTest::newRow("half") << 50u << 100u << 50;
    // 2 * 100 / 3 is 66.67 and the fraction is cut off, not rounded.
    QTest::newRow("truncated") << 2u << 3u << 66;
    QTest::newRow("maximum 0") << 40u << 0u << 0;
    QTest::newRow("nothing of nothing") << 0u << 0u << 0;
    QTest::newRow("more than the maximum") << 300u << 100u << 100;
    // The value itself fits 32 bits, but 4000000000 * 100 does not, so the product needs a wider
    // type.
    QTest::newRow("no 32-bit overflow") << 4000000000u << 4000000000u << 100;
}

void tst_HudFormat::percentNeverDividesByZeroNorPasses100()
{
    QFETCH(uint, now);
    QFETCH(uint, max);
    QFETCH(int, percent);
    QCOMPARE(int(HudFormat::Percent(now, max)), percent);
}

void tst_HudFormat::arcColourSwitchesAt90And91_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QColor>("colour");
    // The rows 91 and 90, and 61 and 60, sit on both sides of a switch; 30, 8 and 3 are single
    // samples from lower bands.
    QTest::newRow("91") << 91 << QColor(25, 195, 25);
    QTest::newRow("90") << 90 << QColor(116, 177, 70);
    QTest::newRow("61") << 61 << QColor(116, 177, 70);
    QTest::newRow("60") << 60 << QColor(169, 170, 25);
    QTest::newRow("30") << 30 << QColor(197, 34, 34);
    QTest::newRow("8") << 8 << QColor(156, 25, 25);
    QTest::newRow("3") << 3 << QColor(133, 0, 0);
}

void tst_HudFormat::arcColourSwitchesAt90And91()
{
    QFETCH(int, percent);
    QFETCH(QColor, colour);
    QCOMPARE(HudFormat::ArcHealthColour(percent), colour);
}

// No application object is created, so code tested here must not need one.
QTEST_APPLESS_MAIN(tst_HudFormat)
#include "tst_hudformat.moc"
