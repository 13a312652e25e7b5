// The local test server's character scene end to end, over loopback with the
// real windows on the sample data set, under an X display: the attributes
// it sends on entering and the tutorial it points at when the player says
// "help", the character sheet it answers the
// sheet request with, its outfit list and the set-look request it receives,
// and a spell level-up, paid with the skill points it gave, that it
// confirms, which refreshes the skills window, and whose statistics leave
// the town and capacity the open sheet shows as they were. A
// picture of each window is written beside the test program.
#include "CharacterScene.h"
#include "LoopbackScene.h"
#include "NpcFixture.h"
#include "SampleWorld.h"
#include "WorldScene.h"

#include "data/SpellTable.h"
#include "fixtures/SampleDataSet.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/dialogs/character/dlg_outfit.h"
#include "ui/dialogs/character/QuestTreeButton.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/piWidget.h"
#include "ui/dialogs/character/dlg_quest_log.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/character/dlg_tutorial.h"

#include <QComboBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

class tst_CharacterScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void attributesOnEnteringAndATutorialForHelp();
    void sheetRequestOpensTheSheet();
    void outfitRequestListsTheLooksAndConfirmIsReceived();
    void levelUpIsConfirmedAndRefreshesTheSkills();
    void aCastSpellStartsItsCooldown();
    void questLogListsTheQuestsAndTheirMissions();
    void questTreeButtonFetchesTheMissionsOnceAndAMissionShowsItsText();

private:
    static bool Pump(const std::function<bool()> &done) { return LoopbackScene::Pump(done); }
    void Shot(QWidget &window, const char *name)
    {
        QVERIFY(window.grab().save(QStringLiteral(KV_TEST_OUTPUT_DIR "/characterscene_%1.png").arg(QLatin1String(name))));
    }
    QString Last(std::uint8_t opcode) const { return m_scene.Last(opcode); }
    // The value the open character sheet shows in its row of that caption.
    QString SheetValue(uint32_t caption) const
    {
        if (!m_f->windows->playerInfoWindow)
            return QString();
        const auto *table = m_f->windows->playerInfoWindow->findChild<QTableWidget *>(QStringLiteral("twg_info"));
        for (int r = 0; r < table->rowCount(); ++r)
            if (const auto *row = dynamic_cast<piWidgetInfo *>(table->cellWidget(r, 0)); row && row->CaptionId() == caption)
                return row->Value();
        return QString();
    }

    std::unique_ptr<NpcFixture> m_f;
    LoopbackScene m_scene;
};

void tst_CharacterScene::initTestCase()
{
    m_f = std::make_unique<NpcFixture>(false);
    QVERIFY(m_f->loaded);
    QVERIFY(SampleData::WriteTutorials(QStringLiteral("tutorials")));
    TestServer::Script script = LoopbackScene::SampleScript();
    script.characterScene = SampleWorld::Character();
    script.characterScene.outfitsForStoreRequest = true;
    QVERIFY(m_scene.Enter(script));
}

void tst_CharacterScene::cleanupTestCase()
{
    m_scene.Leave();
    m_f.reset();
}

void tst_CharacterScene::attributesOnEnteringAndATutorialForHelp()
{
    QVERIFY(Pump([this] { return m_f->state->attributeValue[5] == 15; }));
    QCOMPARE(m_f->state->skillProgress[1], uint64_t(150));
    // No tutorial until the player asks for help.
    QVERIFY(!m_f->windows->tutorialWindow || !m_f->windows->tutorialWindow->isVisible());
    GameConnection::Instance().SendSay(0, QStringLiteral("help"), QString());
    QVERIFY(Pump([this] { return m_f->windows->tutorialWindow && m_f->windows->tutorialWindow->isVisible(); }));
    Shot(*m_f->windows->tutorialWindow, "tutorial");
    m_f->windows->ShowTutorial(false, 0, true);
}

void tst_CharacterScene::sheetRequestOpensTheSheet()
{
    GameConnection::Instance().SendCharacterSheetRequest();
    QVERIFY(Pump([this] { return m_f->windows->playerInfoWindow && m_f->windows->playerInfoWindow->isVisible(); }));
    QCOMPARE(PlayerSession::Instance().emblemFlags, 37u);
    QCOMPARE(PlayerSession::Instance().townIndex, uint8_t(4));
    QCOMPARE(PlayerSession::Instance().sheetListA.size(), 2);
    Shot(*m_f->windows->playerInfoWindow, "sheet");
    m_f->windows->playerInfoWindow->findChild<QTableWidget *>(QStringLiteral("twg_categories"))->setCurrentCell(1, 0);
    Shot(*m_f->windows->playerInfoWindow, "statistics");
    m_f->windows->ShowPlayerInfo(false, true);
}

void tst_CharacterScene::outfitRequestListsTheLooksAndConfirmIsReceived()
{
    GameConnection::Instance().SendOutfitWindowRequest();
    QVERIFY(Pump([this] { return m_f->windows->outfitWindow && m_f->windows->outfitWindow->Outfits().size() == 3; }));
    dlg_outfit &outfit = *m_f->windows->outfitWindow;
    QVERIFY(outfit.isVisible());
    QCOMPARE(outfit.SelectedOutfit(), 1u);
    // The sex the world gave the player is the one chosen.
    QCOMPARE(outfit.findChild<QComboBox *>(QStringLiteral("cbx_gender"))->currentData().toInt(), 1);
    Shot(outfit, "outfit");
    QTest::mouseClick(outfit.findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    const QByteArray colours = QByteArray(reinterpret_cast<const char *>(m_f->player->GetColours().data()), 6);
    QVERIFY(Pump([this] { return !Last(0xa3).isEmpty(); }));
    QCOMPARE(Last(0xa3), QStringLiteral("a301000000") + QString::fromLatin1(colours.toHex()));
    QVERIFY(!m_f->windows->outfitWindow);
}

void tst_CharacterScene::levelUpIsConfirmedAndRefreshesTheSkills()
{
    // The points the server gave are enough for a first level.
    QCOMPARE(PlayerSession::Instance().skillPoints, WorldScene::kSkillPoints);
    // With the sheet open on its first category: town and capacity.
    constexpr uint32_t kTownRow = 2523, kCapacityRow = 2714;
    GameConnection::Instance().SendCharacterSheetRequest();
    QVERIFY(Pump([this] { return m_f->windows->playerInfoWindow && m_f->windows->playerInfoWindow->isVisible(); }));
    const QString town = SheetValue(kTownRow), capacity = SheetValue(kCapacityRow);
    QVERIFY(!town.isEmpty());
    QCOMPARE(capacity, QLocale().toString(1450));
    m_f->windows->ShowSkills(true, true);
    dlg_skills &skills = *m_f->windows->skillsWindow;
    auto *levels = skills.findChild<QTableWidget *>(QStringLiteral("tw_skills_level"));
    QVERIFY(levels->rowCount() > 0);
    auto *row = static_cast<QWidgetSpellLevel *>(levels->cellWidget(0, 0));
    const uint32_t spell = row->SpellId();
    QTest::mouseClick(row->findChild<QPushButton *>(), Qt::LeftButton);
    QVERIFY(Pump([spell] { return SpellTable::Instance().FindSpell(spell)->learnedLevel == 1; }));
    // The level is paid for: the points line tells what is left.
    const int cost = SampleData::SpellLevelCost(spell, 1);
    QVERIFY(cost > 0);
    const std::uint16_t left = std::uint16_t(WorldScene::kSkillPoints - cost);
    QCOMPARE(PlayerSession::Instance().skillPoints, left);
    QVERIFY(skills.findChild<StrokeLabel *>(QStringLiteral("lbl_points"))->text().endsWith(QStringLiteral(" : %1").arg(left)));
    // The statistics that paid for it told the same town and capacity.
    QCOMPARE(SheetValue(kTownRow), town);
    QCOMPARE(SheetValue(kCapacityRow), capacity);
    m_f->windows->ShowPlayerInfo(false, true);
    // The refreshed list shows the learned level with its own button.
    auto *first = static_cast<QWidgetSpellLevel *>(levels->cellWidget(0, 0));
    QVERIFY(first && first->findChild<QPushButton *>());
    QVERIFY(!first->findChild<QPushButton *>()->isEnabled());
    Shot(skills, "skills");
    m_f->windows->ShowSkills(false, true);
}

void tst_CharacterScene::aCastSpellStartsItsCooldown()
{
    // Fire wave's second level: eight seconds in the sample data.
    const std::shared_ptr<SpellType> wave = SpellTable::Instance().FindSpell(SampleData::FireWave);
    QVERIFY(wave);
    QCOMPARE(wave->cooldownLength, 0u);
    GameConnection::Instance().SendCastSpell(SampleData::FireWave, 2, 4, 0, Position(101, 100, 7));
    QVERIFY(Pump([wave] { return wave->cooldownLength != 0; }));
    QCOMPARE(wave->cooldownLength, 8000u);
    QVERIFY(wave->cooldownEndMs > quint64(Clock::NowMs()));

    // Cast again while it cools down: the server does not cast it, so no
    // cooldown is told again (the length is cleared here to see one come).
    // The light bolt cast behind it shows when the server has read both.
    wave->cooldownLength = 0;
    const std::shared_ptr<SpellType> bolt = SpellTable::Instance().FindSpell(SampleData::LightBolt);
    QVERIFY(bolt);
    QCOMPARE(bolt->cooldownLength, 0u);
    GameConnection::Instance().SendCastSpell(SampleData::FireWave, 2, 4, 0, Position(101, 100, 7));
    GameConnection::Instance().SendCastSpell(SampleData::LightBolt, 1, 2, 0, Position(2048, 2048, 15));
    QVERIFY(Pump([bolt] { return bolt->cooldownLength != 0; }));
    QCOMPARE(wave->cooldownLength, 0u);
}

void tst_CharacterScene::questLogListsTheQuestsAndTheirMissions()
{
    GameConnection::Instance().SendQuestLogRequest();
    QVERIFY(Pump([this] { return m_f->windows->questLogWindow && m_f->windows->questLogWindow->isVisible(); }));
    dlg_quest_log &log = *m_f->windows->questLogWindow;
    QCOMPARE(log.quests.size(), 3);
    GameConnection::Instance().SendQuestDetailsRequest(700);
    const auto missions = [&log] {
        for (const QuestEntry &quest : log.quests)
            if (quest.id == 700)
                return quest.missions.size();
        return -1;
    };
    QVERIFY(Pump([&] { return missions() == 2; }));
    QCOMPARE(Last(0xe7), QStringLiteral("e7bc020000"));
    Shot(log, "questlog");
    m_f->windows->ShowQuestLog(false, true);
}

// The player's own clicks in the quest log: the tree button of a quest asks
// the server for its missions, which come up under it; a click on a mission
// shows its text with its value; closing and opening the quest again asks
// nothing more.
void tst_CharacterScene::questTreeButtonFetchesTheMissionsOnceAndAMissionShowsItsText()
{
    GameConnection::Instance().SendQuestLogRequest();
    QVERIFY(Pump([this] { return m_f->windows->questLogWindow && m_f->windows->questLogWindow->isVisible(); }));
    dlg_quest_log &log = *m_f->windows->questLogWindow;
    auto *table = log.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    const auto rows = [table] {
        QStringList out;
        for (int r = 0; r < table->rowCount(); ++r)
            out << table->item(r, 1)->text();
        return out;
    };
    // The completed quest (701) is hidden: the lantern's quest is the second row.
    QCOMPARE(rows(), (QStringList{"A letter for the king", "The lost lantern"}));
    const auto tree = [table](int row) { return qobject_cast<QuestTreeButton *>(table->cellWidget(row, 0)); };
    m_scene.Requests();
    QTest::mouseClick(tree(1), Qt::LeftButton);
    QVERIFY(Pump([&] { return table->rowCount() == 4; }));
    QCOMPARE(m_scene.Requests(), QStringList{QStringLiteral("e7bc020000")});
    QCOMPARE(rows(), (QStringList{"A letter for the king", "The lost lantern", "   Ask around", "   Bring it back"}));

    auto *text = log.findChild<QTextEdit *>(QStringLiteral("textEdit"));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(3, 1)).center());
    QCOMPARE(text->toPlainText(), QStringLiteral("Lanterns to bring back: 1."));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualItemRect(table->item(2, 2)).center());
    QCOMPARE(text->toPlainText(), QStringLiteral("Someone in town saw it last."));

    // Closed and opened again: the missions are known, nothing is asked.
    QTest::mouseClick(tree(1), Qt::LeftButton);
    QCOMPARE(rows(), (QStringList{"A letter for the king", "The lost lantern"}));
    QCOMPARE(text->toPlainText(), QString());
    QTest::mouseClick(tree(1), Qt::LeftButton);
    QCOMPARE(table->rowCount(), 4);
    QCOMPARE(m_scene.Requests(), QStringList());
    m_f->windows->ShowQuestLog(false, true);
}

QTEST_MAIN(tst_CharacterScene)
#include "tst_characterscene.moc"
