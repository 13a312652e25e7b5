/*
 * Checks which windows GameState shows on entering a game, and in which order. Default window
 * options are built into the settings, some are marked open by name, and OnEnterGame then runs
 * while a RecordingGameStateWindows collects the calls as strings.
 */
#include "RecordingGameStateWindows.h"

#include "core/GameState.h"
#include "core/OptionsFile.h"

#include <QtTest>

class TstEnterGame : public QObject
{
    Q_OBJECT

private slots:
    void reopensWindowsSavedOpen_data();
    void reopensWindowsSavedOpen();
};

void TstEnterGame::reopensWindowsSavedOpen_data()
{
    QTest::addColumn<QStringList>("open");
    QTest::addColumn<QStringList>("shown");
    // The rows compare order as well as names: Party comes between Battle and Inventory although
    // the test marks it first.
    QTest::newRow("defaults") << QStringList() << QStringList{"Chat", "Minimap", "Battle", "Inventory"};
    QTest::newRow("all that reopen") << QStringList{"Party", "Vip", "Tracker", "TrackerDrop"}
                                     << QStringList{"Chat",  "Minimap", "Battle",  "Party",
                                                    "Inventory", "Vip", "Tracker", "TrackerDrop"};
    QTest::newRow("others stay closed") << QStringList{"Bigmap", "Loot", "Info", "Bag1"}
                                        << QStringList{"Chat", "Minimap", "Battle", "Inventory"};
}

void TstEnterGame::reopensWindowsSavedOpen()
{
    QFETCH(QStringList, open);
    QFETCH(QStringList, shown);
    GameState state;
    // The defaults come first, because the loop below looks up their options by name.
    OptionsFile::BuildDefaultWindows(state.settings, QSize(1024, 768));
    for (const QString &name : open)
        state.FindWindowOption(name)->open = true;
    RecordingGameStateWindows windows;
    state.OnEnterGame();
    QStringList opened;
    // Only calls ending in " shown" count, and the first word of each is the window's name.
    for (const QString &call : windows.calls)
        if (call.endsWith(QLatin1String(" shown")))
            opened << call.section(QLatin1Char(' '), 0, 0);
    QCOMPARE(opened, shown);
}

QTEST_MAIN(TstEnterGame)
#include "tst_entergame.moc"
