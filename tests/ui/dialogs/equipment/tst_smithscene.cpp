// The local test server's smith end to end, over loopback with the real
// windows on the sample data set: its answers open the forge (recipes, two
// queues) where a queued order shows as a running job, forging at once opens
// the progress window that the server's result fills, and the improvement,
// rarity upgrade, gem, dismantling and repair windows answer their
// requests.
#include "LoopbackScene.h"
#include "NpcFixture.h"
#include "FieldWriter.h"
#include "SampleWorld.h"

#include "ui/dialogs/equipment/dlg_equip_improve.h"
#include "ui/dialogs/equipment/dlg_equip_waste.h"
#include "ui/dialogs/equipment/dlg_fix_equip.h"
#include "ui/dialogs/equipment/dlg_forge_make.h"
#include "ui/dialogs/equipment/dlg_forja.h"
#include "ui/dialogs/equipment/dlg_gems.h"
#include "ui/dialogs/equipment/dlg_rarity_upgrade.h"
#include "ui/dialogs/equipment/dlg_repair_batch.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

class tst_SmithScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void forgeQueuesAndForgesAtOnce();
    void everyServiceOpensAndAnswers();
    void eachQueuedJobWakesTheServerWhenItEnds();
    void swordsAndRepairsArePaidFromThePurse();

private:
    static bool Pump(const std::function<bool()> &done) { return LoopbackScene::Pump(done); }
    static void Answer(std::uint8_t number) { LoopbackScene::Answer(SmithScene::kSmithId, number); }

    std::unique_ptr<NpcFixture> m_f;
    LoopbackScene m_scene;
};

void tst_SmithScene::initTestCase()
{
    m_f = std::make_unique<NpcFixture>(false);
    QVERIFY(m_f->loaded);
    TestServer::Script script = LoopbackScene::SampleScript();
    script.smithScene = SampleWorld::Smith();
    Purse purse;
    purse.gold = 5000;
    script.purse = purse;
    QVERIFY(m_scene.EnterAndMeet(script, *m_f->state, SmithScene::kSmithId));
}

void tst_SmithScene::cleanupTestCase()
{
    m_scene.Leave();
    m_f.reset();
}

void tst_SmithScene::forgeQueuesAndForgesAtOnce()
{
    WindowManager &w = *m_f->windows;
    Answer(1);
    QVERIFY(Pump([&] { return w.forjaWindow != nullptr; }));
    dlg_forja &forge = *w.forjaWindow;
    QCOMPARE(forge.findChild<QTableWidget *>(QStringLiteral("twg_forge"))->rowCount(), 2);
    QCOMPARE(forge.Station().stationId, SmithScene::kStation);
    QCOMPARE(forge.Station().queueCount, quint8(2));
    // The station counts 30 potions: five shields, a potion each, at most.
    QCOMPARE(forge.findChild<QLabel *>(QStringLiteral("lbl_amount"))->text(), QStringLiteral("1/5"));

    // A shield queued in queue 1 starts at once.
    GameConnection::Instance().SendForgeStart(2, SampleData::Shield, 1, GameConnection::kForgeAddToQueue, 1);
    auto *jobs = forge.findChild<QTableWidget *>(QStringLiteral("twg_line_jobs"));
    QVERIFY(Pump([&] { return jobs->rowCount() == 1; }));
    QCOMPARE(qobject_cast<ForgeJobWidget *>(jobs->cellWidget(0, 0))->job.state, quint8(ForgeJobRunning));

    // Forging one at once: the progress window, then its result a second later.
    GameConnection::Instance().SendForgeStart(2, SampleData::Shield, 1, GameConnection::kForgeNow, 0);
    QVERIFY(Pump([&] { return w.forgeMakeWindow != nullptr; }));
    auto *done = w.forgeMakeWindow->findChild<QLabel *>(QStringLiteral("lbl_amount"));
    QCOMPARE(done->text(), QStringLiteral("0/1"));
    QVERIFY(Pump([&] { return done->text() == QStringLiteral("1/1"); }));
}

void tst_SmithScene::everyServiceOpensAndAnswers()
{
    WindowManager &w = *m_f->windows;
    GameConnection &c = GameConnection::Instance();
    Answer(2);
    QVERIFY(Pump([&] { return w.equipImproveWindow != nullptr; }));
    c.SendMoveItemContainerToImprove(SampleData::Sword, 1, 1, 0, 0);
    QVERIFY(Pump([&] { return w.equipImproveWindow->findChild<QWidget *>(QStringLiteral("wgt_info"))->isVisibleTo(w.equipImproveWindow); }));

    Answer(3);
    QVERIFY(Pump([&] { return w.rarityUpgradeWindow != nullptr; }));
    // Confirmed empty, the upgrade is refused; with the sword in, it is made.
    auto *status = w.rarityUpgradeWindow->findChild<QLabel *>(QStringLiteral("lbl_error"));
    auto confirmRarity = [&] {
        QTest::mouseClick(w.rarityUpgradeWindow->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    };
    confirmRarity();
    QVERIFY(Pump([&] { return status->text() == m_f->state->GetText(SmithScene::kNothingToUpgradeText); }));
    c.SendMoveItemContainerToRarityUpgrade(SampleData::Sword, 1, 0, 0);
    QVERIFY(Pump([&] { return !w.rarityUpgradeWindow->findChild<QLabel *>(QStringLiteral("lbl_item1_name"))->text().isEmpty(); }));
    // Its materials, each sent as item type then count: five potions, 200 coins.
    auto *materials = w.rarityUpgradeWindow->findChild<QTableWidget *>(QStringLiteral("twg_list"));
    QCOMPARE(materials->rowCount(), 2);
    QVERIFY(materials->item(0, 0)->text().startsWith(QStringLiteral("5x ")));
    QCOMPARE(materials->item(0, 0)->data(Qt::UserRole + 1).toUInt(), quint32(SampleData::HealthPotion));
    QVERIFY(materials->item(1, 0)->text().startsWith(QStringLiteral("200x ")));
    QCOMPARE(materials->item(1, 0)->data(Qt::UserRole + 1).toUInt(), quint32(SampleData::GoldCoins));
    confirmRarity();
    QVERIFY(Pump([&] { return status->text() == m_f->state->GetText(2231); }));

    Answer(4);
    QVERIFY(Pump([&] { return w.gemsWindow != nullptr; }));
    c.SendMoveItemContainerToGems(SampleData::Sword, 1, 0, 0);
    QVERIFY(Pump([&] { return w.gemsWindow->findChildren<gemWidget *>().size() == 3; }));

    Answer(5);
    QVERIFY(Pump([&] { return w.equipWasteWindow != nullptr; }));
    c.SendEquipWasteCommand(GameConnection::kEquipWasteSelectAll);
    QVERIFY(Pump([&] { return w.equipWasteWindow->findChild<QLabel *>(QStringLiteral("sb_gold"))->text() == QStringLiteral("%L1").arg(500); }));

    Answer(6);
    QVERIFY(Pump([&] { return w.fixEquipWindow != nullptr; }));
    c.SendMoveItemContainerToRepair(SampleData::Sword, 1, 1, 0);
    QVERIFY(Pump([&] { return w.fixEquipWindow->findChild<QPushButton *>(QStringLiteral("pb_confirm"))->isEnabled(); }));

    Answer(7);
    QVERIFY(Pump([&] { return w.repairBatchWindow != nullptr; }));
    QCOMPARE(w.repairBatchWindow->batchId, 77u);
}

// On the scene's own clock: no request comes between the jobs, so the end
// of each must bring the wake for the next.
void tst_SmithScene::eachQueuedJobWakesTheServerWhenItEnds()
{
    SmithScene smith(SampleWorld::Smith(), Position(100, 100, 7));
    // A shield in queue 1 (3 s, twice as long in a queue), behind the
    // frame's 12-byte header and its opcode.
    const QByteArray shield =
        FieldWriter().Raw(QByteArray(12, '\0')).U8(0x86).U8(1).U8(1).U32(2).U32(SampleData::Shield).U32(1).bytes;
    QCOMPARE(smith.Answer(0x86, shield, 0).wakeAfterMs, QList<int>{6010});
    smith.Answer(0x86, shield, 1000);

    const SmithScene::Reply first = smith.Wake(6010);
    QCOMPARE(first.messages.size(), 1);
    QCOMPARE(quint8(first.messages[0][0]), quint8(0x9b));
    // The second started where the first ended.
    QCOMPARE(first.wakeAfterMs, QList<int>{6000});
    QVERIFY(smith.Wake(6010).messages.isEmpty());

    const SmithScene::Reply second = smith.Wake(12010);
    QCOMPARE(second.messages.size(), 1);
    QVERIFY(second.wakeAfterMs.isEmpty());
}


void tst_SmithScene::swordsAndRepairsArePaidFromThePurse()
{
    WindowManager &w = *m_f->windows;
    PlayerSession &session = PlayerSession::Instance();
    QCOMPARE(session.gold, quint64(5000));

    // Everything worn, mended once for its price; then nothing is left to pay for.
    Answer(7);
    QVERIFY(Pump([&] { return w.repairBatchWindow != nullptr; }));
    auto *confirm = w.repairBatchWindow->findChild<QPushButton *>(QStringLiteral("pb_confirm"));
    QVERIFY(Pump([&] { return confirm->isEnabled(); }));
    QTest::mouseClick(confirm, Qt::LeftButton);
    QVERIFY(Pump([&] { return session.gold == 5000 - SmithScene::kRepairAllPrice; }));
    QVERIFY(Pump([&] { return !confirm->isEnabled(); }));

    // A repair costs more than the 500 left: refused with a line, nothing taken.
    Answer(6);
    QVERIFY(Pump([&] { return w.fixEquipWindow != nullptr; }));
    GameConnection::Instance().SendMoveItemContainerToRepair(SampleData::Sword, 1, 1, 0);
    auto *repair = w.fixEquipWindow->findChild<QPushButton *>(QStringLiteral("pb_confirm"));
    QVERIFY(Pump([&] { return repair->isEnabled(); }));
    m_f->state->screenMessage.reset();
    QTest::mouseClick(repair, Qt::LeftButton);
    QVERIFY(Pump([&] {
        return m_f->state->screenMessage && m_f->state->screenMessage->text == QLatin1String(SmithScene::kNoGold);
    }));
    QCOMPARE(session.gold, quint64(5000 - SmithScene::kRepairAllPrice));

    // A sword forged at once from the forge window costs its price.
    const auto forgeSwords = [&](int amount) {
        Answer(1);
        if (!Pump([&] { return w.forjaWindow != nullptr && w.forjaWindow->isVisible(); }))
            return false;
        dlg_forja *forge = w.forjaWindow;
        // The sword's row (recipe 1), chosen with the mouse.
        ForgeItemWidget *sword = nullptr;
        for (ForgeItemWidget *row : forge->findChildren<ForgeItemWidget *>())
            if (row->recipe && row->recipe->recipeId == 1)
                sword = row;
        if (!sword)
            return false;
        QTest::mouseClick(sword, Qt::LeftButton, {}, sword->rect().center());
        forge->findChild<QScrollBar *>(QStringLiteral("hsb_amount"))->setValue(amount);
        auto *button = forge->findChild<QPushButton *>(QStringLiteral("pb_forjar"));
        if (!button->isEnabled())
            return false;
        QTest::mouseClick(button, Qt::LeftButton);
        return true;
    };
    QVERIFY(forgeSwords(1));
    QVERIFY(Pump([&] { return session.gold == 5000 - SmithScene::kRepairAllPrice - SmithScene::kSwordPrice; }));

    // The window offers no more swords than the rest pays for: four, for all of it.
    QVERIFY(forgeSwords(5));
    QVERIFY(Pump([&] { return session.gold == 0; }));
}

QTEST_MAIN(tst_SmithScene)
#include "tst_smithscene.moc"
