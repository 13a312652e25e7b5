// The cyclopedia opened with its shortcut in a world of the local test
// server, whose overview and kill counts list the monsters; the player
// types into its search line as the system sends the keys and presses
// Return: accents and case do not matter, every word must be in the name,
// the last one as a word's start, the best match comes first (ties by the
// smaller id), a blank search lists everything by name, and none of the
// typed letters reaches the game.
#include "ServedMainWindowTest.h"
#include "TypedText.h"

#include "FieldWriter.h"
#include "bestiary/BestiaryDatabase.h"
#include "fixtures/MonsterFileWriter.h"
#include "ui/dialogs/bestiary/dlg_cyclopedia.h"

#include <QFile>
#include <QLineEdit>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum : quint32 { Rat = 1, Wolf = 2, CaveRat = 3, Eagle = 4, Dragon = 5, RatKing = 6 };

// Every monster killed, by name; where the accented name goes is the
// system locale's choice, so only its presence is checked.
QStringList WithoutTheEagle(QStringList rows)
{
    return rows.removeAll(QString::fromUtf8("\xC3\x81guia Real")) == 1 ? rows : QStringList{};
}
const QStringList kAllButTheEagle{"Cave Rat", QString::fromUtf8("Drag\xC3\xA3o"), "Rat", "Rat King", "Wolf"};

} // namespace

class TstCyclopediaPlay : public ServedMainWindowTest
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase() { LeaveWorld(); }

    void typedSearchListsTheRankedMatches_data();
    void typedSearchListsTheRankedMatches();

private:
    QStringList Rows() const
    {
        QStringList rows;
        const QTableWidget *table = m_main->windows->cyclopediaWindow->tableWidget;
        for (int r = 0; r < table->rowCount(); ++r)
            rows << table->item(r, 0)->text();
        return rows;
    }

    QTemporaryDir m_dir;
};

void TstCyclopediaPlay::initTestCase()
{
    QVERIFY(WorldFixture::LoadData());
    const quint32 look = WorldFixture::Outfit;
    QFile file(m_dir.filePath(QStringLiteral("korvalithe.mob")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(MonsterFileWriter::Encode({{Rat, look, 250, 3, 0, QStringLiteral("Rat")},
                                           {Wolf, look, 500, 4, 1, QStringLiteral("Wolf")},
                                           {CaveRat, look, 25, 3, 0, QStringLiteral("Cave Rat")},
                                           {Eagle, look, 25, 5, 0, QString::fromUtf8("\xC3\x81guia Real")},
                                           {Dragon, look, 25, 6, 0, QString::fromUtf8("Drag\xC3\xA3o")},
                                           {RatKing, look, 25, 3, 0, QStringLiteral("Rat King")}}));
    file.close();
    BestiaryDatabase::Instance().SetFolder(m_dir.path());
    QVERIFY(BestiaryDatabase::Instance().Load());

    m_main = std::make_unique<MainWindowFixture>();
    TestServer::Script script;
    script.sceneTypes = {WorldFixture::Ground, WorldFixture::Chair, look, look, Rat, true};
    script.bestiaryScene = {Rat, Wolf, 250, 500, look, WorldFixture::Coins, WorldFixture::Chair, WorldFixture::Chair,
                            CaveRat, 25};
    QVERIFY(m_scene.Enter(script));
    m_player = PlayerSession::Instance().GetLocalPlayer();
    QVERIFY(m_player);
    m_main->window->EnableGameInput();
    m_main->window->show();
    qApp->installEventFilter(m_main->window.get());
    Clock::SetSource(&m_clock);
    QVERIFY(DescribeAfresh());
    m_main->state->options.SetDefaultShortcuts();

    // The overview counted the rat, the wolf and the cave rat; three more
    // are killed now.
    FieldWriter kills;
    for (quint32 id : {Eagle, Dragon, RatKing})
        kills.U8(0x6e).U8(3).U32(id).U32(7);
    m_scene.server.SendToWorld(TestServer::Frame(kills.bytes + WorldScene::WorldLight(77, 0)));
    QVERIFY(PumpUntil(GameConnection::Instance(), [&] { return m_main->state->worldLightLevel == 77; }));
    QCOMPARE(BestiaryDatabase::Instance().GetMob(Wolf)->killCount, 260u);

    QTest::keyClick(m_main->window.get(), Qt::Key_X, Qt::ControlModifier);
    m_main->window->PollHeldKeys();
    dlg_cyclopedia *cyclopedia = m_main->windows->cyclopediaWindow;
    QVERIFY(cyclopedia);
    QVERIFY(QTest::qWaitForWindowExposed(cyclopedia));
    // The blank search of a new window: every killed monster, by name.
    QCOMPARE(WithoutTheEagle(Rows()), kAllButTheEagle);
    QLineEdit *search = cyclopedia->le_search;
    QTest::mouseClick(cyclopedia->windowHandle(), Qt::LeftButton, {},
                      search->mapTo(cyclopedia, search->rect().center()));
    QCOMPARE(QApplication::focusWidget(), search);
    Requests();
}

void TstCyclopediaPlay::typedSearchListsTheRankedMatches_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("rows");
    QTest::newRow("capitals with an accent")
        << QString::fromUtf8("\xC3\x81GUIA") << QStringList{QString::fromUtf8("\xC3\x81guia Real")};
    QTest::newRow("no accent, the second word begun")
        << QStringLiteral("aguia re") << QStringList{QString::fromUtf8("\xC3\x81guia Real")};
    QTest::newRow("a word's start") << QStringLiteral("drag") << QStringList{QString::fromUtf8("Drag\xC3\xA3o")};
    QTest::newRow("not a word's start") << QStringLiteral("ing") << QStringList{};
    // Equal scores: the smaller id first, not the name.
    QTest::newRow("one word in three names") << QStringLiteral("RAT") << QStringList{"Rat", "Cave Rat", "Rat King"};
    QTest::newRow("two words, either order") << QStringLiteral("king rat") << QStringList{"Rat King"};
    QTest::newRow("a word the name lacks") << QStringLiteral("rat wolf") << QStringList{};
    QTest::newRow("the game's walk letters") << QStringLiteral("wasd") << QStringList{};
    QTest::newRow("blanks: all, by name") << QStringLiteral("   ") << QStringList{"all"};
}

void TstCyclopediaPlay::typedSearchListsTheRankedMatches()
{
    QFETCH(QString, typed);
    QLineEdit *search = m_main->windows->cyclopediaWindow->le_search;
    QCOMPARE(QApplication::focusWidget(), search);
    QTest::keyClick(search, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(search, Qt::Key_Backspace);
    TypeText(search, typed);
    QTest::keyClick(search, Qt::Key_Return);
    m_main->window->PollHeldKeys();
    QCOMPARE(search->text(), typed);
    QFETCH(QStringList, rows);
    if (rows == QStringList{"all"})
        QCOMPARE(WithoutTheEagle(Rows()), kAllButTheEagle);
    else
        QCOMPARE(Rows(), rows);
    QCOMPARE(Requests(), QStringList{});
}

QTEST_MAIN(TstCyclopediaPlay)
#include "tst_cyclopediaplay.moc"
