// The local test server's house clerk end to end, over loopback with the
// real windows on the sample data set: talk to her and open each house
// window; buy a house (the server answers with its text and a new list in
// which the house is owned), ask for its map (the preview is painted
// again), save the own house's names (a new own-house message comes
// back), upgrade, and ask the door west of the spawn who may open it.
#include "HouseFixture.h"
#include "LoopbackScene.h"
#include "SampleWorld.h"

#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/houses/dlg_house_door_manage.h"
#include "ui/dialogs/houses/dlg_house_enter.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/dialogs/houses/dlg_house_transfer.h"
#include "ui/dialogs/houses/dlg_house_upgrade.h"

#include <QTableWidget>
#include <QTextEdit>
#include <QtTest>

class tst_HouseScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void buysAHouseAndSeesItsMap();
    void savesTheOwnHousesNames();
    void opensEnterTransferUpgradeAndDoor();

private:
    static bool Pump(const std::function<bool()> &done) { return LoopbackScene::Pump(done); }
    static void Answer(std::uint8_t number) { LoopbackScene::Answer(HouseScene::kClerkId, number); }
    WindowManager &W() const { return *m_f->windows; }

    std::unique_ptr<HouseFixture> m_f;
    LoopbackScene m_scene;
};

void tst_HouseScene::initTestCase()
{
    m_f = std::make_unique<HouseFixture>(false);
    QVERIFY(m_f->loaded);
    TestServer::Script script = LoopbackScene::SampleScript();
    script.houseScene = SampleWorld::HouseClerk();
    QVERIFY(m_scene.EnterAndMeet(script, *m_f->state, HouseScene::kClerkId));
    PlayerSession::Instance().gold = 100000;
}

void tst_HouseScene::cleanupTestCase()
{
    m_scene.Leave();
    m_f.reset();
}

void tst_HouseScene::buysAHouseAndSeesItsMap()
{
    Answer(1);
    QVERIFY(Pump([this] { return W().houseWindow && W().houseWindow->GetHouses().size() == 4; }));
    dlg_house &list = *W().houseWindow;
    // Free houses of Donncaster by name: Cottage 02, Elm House 01.
    const HouseInfoPtr first = list.SelectedHouse();
    QVERIFY(first);
    QCOMPARE(first->name, QStringLiteral("Cottage 02"));
    QTest::mouseClick(list.findChild<QPushButton *>(QStringLiteral("pb_action")), Qt::LeftButton);
    QVERIFY(m_f->box->isVisible());
    m_f->AnswerBox("pb_yes");
    QVERIFY(Pump([&] { return list.GetMessage() == QStringLiteral("You bought the house."); }));
    QVERIFY(Pump([&] { return list.GetHouses().value(13) && list.GetHouses().value(13)->owner == "Alba"; }));
    // Owned now, it left the list of free houses.
    QCOMPARE(list.SelectedHouse()->name, QStringLiteral("Elm House 01"));

    const quint64 painted = list.GetPreviewRevision();
    QTest::mouseClick(list.findChild<QPushButton *>(QStringLiteral("pb_map")), Qt::LeftButton);
    QVERIFY(Pump([&] { return list.GetPreviewRevision() == painted + 1; }));
    const QStringList requests = m_scene.Requests();
    QVERIFY(requests.contains(QStringLiteral("b4") + HouseFixture::U32(13)));
    QVERIFY(requests.contains(QStringLiteral("b5") + HouseFixture::U32(11)));
    QTest::keyClick(&list, Qt::Key_Escape);
    QVERIFY(!W().houseWindow);
}

void tst_HouseScene::savesTheOwnHousesNames()
{
    Answer(2);
    QVERIFY(Pump([this] { return W().houseManageWindow && W().houseManageWindow->GetHouse(); }));
    dlg_house_manage &manage = *W().houseManageWindow;
    auto *guests = manage.findChild<QTextEdit *>(QStringLiteral("ted_guests"));
    QCOMPARE(guests->toPlainText(), QStringLiteral("Dara\nEli"));
    guests->setPlainText(QStringLiteral("Dara\n Kai \n"));
    QTest::mouseClick(manage.findChild<QPushButton *>(QStringLiteral("pb_save")), Qt::LeftButton);
    // The server keeps the list and sends the house again; Fenn kept role 4.
    QVERIFY(Pump([&] { return manage.GetHouse()->names.value(QStringLiteral("Kai")) == 3; }));
    QCOMPARE(manage.GetHouse()->names.value(QStringLiteral("Fenn")), std::uint8_t(4));
    QVERIFY(!manage.GetHouse()->names.contains(QStringLiteral("Eli")));
    QCOMPARE(guests->toPlainText(), QStringLiteral("Dara\nKai"));
    QTest::keyClick(&manage, Qt::Key_Escape);
    QVERIFY(!W().houseManageWindow);
}

void tst_HouseScene::opensEnterTransferUpgradeAndDoor()
{
    Answer(3);
    QVERIFY(Pump([this] { return W().houseEnterWindow && W().houseEnterWindow->GetHouses().size() == 3; }));
    QCOMPARE(W().houseEnterWindow->GetOwnHouse(), 21u);
    QTest::mouseClick(W().houseEnterWindow->findChild<QPushButton *>(QStringLiteral("pb_enter_house")),
                      Qt::LeftButton);
    QVERIFY(!W().houseEnterWindow);

    Answer(4);
    QVERIFY(Pump([this] { return W().houseTransferWindow && W().houseTransferWindow->GetInfo().editable; }));
    W().ShowHouseTransfer(false, true);

    Answer(5);
    QVERIFY(Pump([this] { return W().houseUpgradeWindow && W().houseUpgradeWindow->GetLevel() == 2; }));
    W().houseUpgradeWindow->findChild<QTableWidget *>(QStringLiteral("twg_categories"))->setCurrentCell(0, 0);
    QTest::mouseClick(W().houseUpgradeWindow->findChild<QPushButton *>(QStringLiteral("pb_upgrade")),
                      Qt::LeftButton);
    m_f->AnswerBox("pb_yes");
    QVERIFY(Pump([this] { return W().houseUpgradeWindow->GetLevel() == 3; }));

    const Position spawn = PlayerSession::Instance().GetLocalPlayer()->GetPosition();
    GameConnection::Instance().SendHouseDoorManageRequest(Position(spawn.x - 1, spawn.y, spawn.z));
    QVERIFY(Pump([this] { return W().houseDoorManageWindow && W().houseDoorManageWindow->GetNames().size() == 3; }));
    QTest::mouseClick(W().houseDoorManageWindow->findChild<QPushButton *>(QStringLiteral("pb_save")),
                      Qt::LeftButton);
    const QStringList requests = m_scene.Requests();
    QVERIFY(requests.contains(QStringLiteral("be") + HouseFixture::U32(21)));
    QVERIFY(requests.contains(QStringLiteral("cc01")));
    QVERIFY(requests.contains(QStringLiteral("cb0200") + HouseFixture::Str("Corin") + HouseFixture::Str("eli")));
}

QTEST_MAIN(tst_HouseScene)
#include "tst_housescene.moc"
