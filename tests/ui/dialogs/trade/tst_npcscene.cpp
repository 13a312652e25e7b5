// The local test server's merchant end to end, over loopback with the real
// windows on the sample data set: talk to it, see the second balance beside
// its currency's icon, trade (a purchase and a sale
// from both storages, with the request bytes the server received and the
// balances, stock and counts it answers with, which leave the skill points
// alone), and change vocation, whose boxes hold the choices and values
// whole. Then the script's malformed offer, which the client refuses. Last,
// entered again with the items scene's bag and the storage scene's depot:
// the sell tab counts what they hold, a purchase lands in the bag, a sale
// takes from both, and a purchase the bag has no room for is refused.
#include "LoopbackScene.h"
#include "NpcFixture.h"
#include "SampleWorld.h"
#include "WorldScene.h"

#include "core/GameMessage.h"
#include "data/Container.h"
#include "data/ImageArchive.h"
#include "data/Item.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/character/piWidget.h"
#include "ui/dialogs/trade/dlg_npc_change_vocation.h"
#include "ui/dialogs/trade/dlg_npc_talk.h"
#include "ui/dialogs/trade/dlg_npc_trade.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/StrokeLabel.h"

#include <QComboBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableWidget>
#include <QtTest>

namespace {

QString Hex32(quint32 v) { return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(&v), 4).toHex()); }
QString Hex16(quint16 v) { return QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(&v), 2).toHex()); }

// The lines of the boxes the sample data draws in the vocation window.
const QColor kBoxRim(90, 70, 50);

} // namespace

class tst_NpcScene : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void theBalancesLeaveTheSkillPointsAlone();
    void theSecondBalanceShowsItsCurrencysIcon();
    void talksTradesAndChangesVocation();
    void theVocationStaysForTheNextEntry();
    void theOpenSheetShowsTheNewSubVocation();
    void aMalformedOfferOpensNothing();
    void theGoodsAreTheBagsAndTheDepots();

private:
    static bool Pump(const std::function<bool()> &done) { return LoopbackScene::Pump(done); }
    // Talks to the merchant and picks an answer of its conversation.
    bool Answer(int number);
    QSpinBox *AmountBox(dlg_npc_trade &trade, quint32 type) const;
    QString LastTrade() const { return m_scene.Last(0xe3); }
    // How many of a type the client's bag shows.
    quint32 InBag(quint32 type) const;
    // The sell line of a type in the trade window; null for none.
    const ItemTrade *SellLine(quint32 type) const;

    std::unique_ptr<NpcFixture> m_f;
    LoopbackScene m_scene;
};

void tst_NpcScene::initTestCase()
{
    m_f = std::make_unique<NpcFixture>(false);
    QVERIFY(m_f->loaded);
    TestServer::Script script = LoopbackScene::SampleScript();
    script.npcScene.look = SampleData::MerchantLook;
    script.npcScene.potion = SampleData::HealthPotion;
    script.npcScene.sword = SampleData::Sword;
    script.npcScene.shield = SampleData::Shield;
    script.npcScene.torch = SampleData::Torch;
    script.npcScene.bag = SampleData::Bag;
    script.npcScene.coins = SampleData::GoldCoins;
    QVERIFY(m_scene.EnterAndMeet(script, *m_f->state, NpcScene::kMerchantId));
    QVERIFY(Pump([] { return PlayerSession::Instance().gold == 5000; }));
}

void tst_NpcScene::cleanupTestCase()
{
    m_scene.Leave();
    m_f.reset();
}

bool tst_NpcScene::Answer(int number)
{
    WindowManager &w = *m_f->windows;
    const auto content = [&w]() -> QWidget * {
        return w.npcTalkWindow ? w.npcTalkWindow->findChild<QScrollArea *>(QStringLiteral("scrollArea"))->widget()
                               : nullptr;
    };
    // A window still open shows the last step until the new one replaces it.
    QPointer<QWidget> last = content();
    GameConnection::Instance().SendTalkToNpc(NpcScene::kMerchantId);
    if (!Pump([&] { return content() && content() != last.data(); }))
        return false;
    const QList<StrokeLabel *> answers = content()->findChildren<StrokeLabel *>(QStringLiteral("answer"));
    if (answers.size() != 3)
        return false;
    QTest::mouseClick(answers[number - 1], Qt::LeftButton);
    return true;
}

QSpinBox *tst_NpcScene::AmountBox(dlg_npc_trade &trade, quint32 type) const
{
    const bool selling = trade.findChild<QPushButton *>(QStringLiteral("pb_sell"))->isChecked();
    const ItemTradeList &shown = selling ? trade.SellList() : trade.BuyList();
    auto *table = trade.findChild<QTableWidget *>(QStringLiteral("tw_items"));
    for (size_t row = 0; row < shown.size(); ++row)
        if (shown[row]->TypeId() == type)
            return table->cellWidget(int(row), 0)->findChild<QSpinBox *>();
    return nullptr;
}

void tst_NpcScene::theBalancesLeaveTheSkillPointsAlone()
{
    // The merchant's balances came after the world's statistics: the skills
    // window still counts the points the world gave.
    m_f->windows->ShowSkills(true, true);
    QVERIFY(m_f->windows->skillsWindow);
    QCOMPARE(m_f->windows->skillsWindow->findChild<StrokeLabel *>(QStringLiteral("lbl_points"))->text(),
             QStringLiteral("Skill points : %1").arg(WorldScene::kSkillPoints));
    m_f->windows->ShowSkills(false, true);
}

void tst_NpcScene::theSecondBalanceShowsItsCurrencysIcon()
{
    // The merchant takes four currencies besides gold. Whichever one the
    // second balance shows, the icon beside it and the second total is that
    // currency's: the merchant's purse holds 40 crystals, 300 E and 25 T.
    using namespace SampleData;
    WindowManager &w = *m_f->windows;
    QVERIFY(Answer(1));
    QVERIFY(Pump([&] { return w.npcTradeWindow && w.npcTradeWindow->BuyList().size() == 6; }));
    dlg_npc_trade &trade = *w.npcTradeWindow;
    const auto image = [](const QPixmap &p) { return p.toImage().convertToFormat(QImage::Format_ARGB32); };
    const auto archive = [](int id) { return ImageArchive::Instance().GetImage(id)->convertToFormat(QImage::Format_ARGB32); };
    const auto balance = [&trade] { return trade.findChild<StrokeLabel *>(QStringLiteral("lbl_crystal"))->text(); };
    const auto shownIcons = [&] {
        const QImage total = image(trade.findChild<QLabel *>(QStringLiteral("lbl_t_crystal"))->pixmap(Qt::ReturnByValue));
        const QImage held = image(trade.findChild<QLabel *>(QStringLiteral("lbl_c_crystal"))->pixmap(Qt::ReturnByValue));
        return total == held ? total : QImage();
    };
    const auto iconOfBalance = [&] { return archive(balance() == QLatin1String("25") ? 1109 : 827); };
    QVERIFY(QStringList({"25", "300", "40"}).contains(balance()));
    QCOMPARE(shownIcons(), iconOfBalance());
    for (const quint32 type : {Torch, Shield, Bag}) {
        QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_clear")), Qt::LeftButton);
        QSpinBox *box = AmountBox(trade, type);
        QVERIFY(box);
        QTest::keyClick(box, Qt::Key_Up);
        QCOMPARE(box->value(), 1);
        QCOMPARE(shownIcons(), iconOfBalance());
    }
    QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_sell")), Qt::LeftButton);
    QCOMPARE(shownIcons(), iconOfBalance());
    QTest::keyClick(&trade, Qt::Key_Escape);
    QVERIFY(!w.npcTradeWindow);
}

void tst_NpcScene::talksTradesAndChangesVocation()
{
    using namespace SampleData;
    WindowManager &w = *m_f->windows;
    PlayerSession &session = PlayerSession::Instance();
    QVERIFY(Answer(1));
    QVERIFY(Pump([&] { return w.npcTradeWindow && w.npcTradeWindow->BuyList().size() == 6; }));
    dlg_npc_trade &trade = *w.npcTradeWindow;
    QCOMPARE(trade.SellList().size(), size_t(3));

    // Two swords for gold and five potions from a stock of 50.
    AmountBox(trade, Sword)->setValue(2);
    AmountBox(trade, HealthPotion)->setValue(5);
    QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QVERIFY(Pump([&] { return session.gold == 5000 - 2 * 1200 - 5 * 45; }));
    QVERIFY(Pump([&] {
        for (const auto &line : trade.BuyList())
            if (line->TypeId() == HealthPotion)
                return line->limit == 45;
        return false;
    }));
    QCOMPARE(LastTrade(), QStringLiteral("e3010200") + Hex32(HealthPotion) + Hex16(5) + Hex32(Sword) + Hex16(2));

    // Every sword, from what is carried and from the depot.
    QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_sell")), Qt::LeftButton);
    trade.findChild<QComboBox *>(QStringLiteral("cbx_storage_type"))->setCurrentIndex(2);
    QCOMPARE(AmountBox(trade, Sword)->maximum(), 5);
    AmountBox(trade, Sword)->setValue(5);
    const quint64 before = session.gold;
    QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QVERIFY(Pump([&] { return session.gold == before + 5 * 400; }));
    QCOMPARE(LastTrade(), QStringLiteral("e3000100") + Hex32(Sword) + Hex16(5) + QStringLiteral("02"));
    // The new offer keeps the sell tab and the storage for the same merchant.
    QVERIFY(Pump([&] {
        const auto &sell = w.npcTradeWindow->SellList();
        return std::any_of(sell.begin(), sell.end(),
                           [](const auto &l) { return l->TypeId() == Sword && l->inventoryCount == 0; });
    }));
    QVERIFY(trade.findChild<QPushButton *>(QStringLiteral("pb_sell"))->isChecked());
    QCOMPARE(trade.GetStorageType(), quint8(2));
    QTest::keyClick(&trade, Qt::Key_Escape);
    QVERIFY(!w.npcTradeWindow);

    // A new vocation: main Mage, sub none.
    QVERIFY(Answer(2));
    QVERIFY(Pump([&] { return w.npcChangeVocationWindow != nullptr; }));
    // The vocation played shows the player's own health and mana.
    const auto value = [&](const char *name) {
        return w.npcChangeVocationWindow->findChild<StrokeLabel *>(QLatin1String(name))->text();
    };
    QCOMPARE(value("lbl_hp_val"), QStringLiteral("180/220"));
    QCOMPARE(value("lbl_mp_val"), QStringLiteral("30/40"));
    {
        // The boxes drawn under the choices and skills hold them whole: no
        // box's rim runs through the last sub choice or a skill's value.
        const QImage shot = w.npcChangeVocationWindow->grab().toImage();
        for (const char *name : {"rbt_sub_none", "lbl_archery_val", "lbl_white_magic_val"}) {
            const auto *child = w.npcChangeVocationWindow->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(child, name);
            const QRect r(child->mapTo(w.npcChangeVocationWindow, QPoint(0, 0)), child->size());
            int rim = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    rim += shot.pixelColor(x, y) == kBoxRim ? 1 : 0;
            QVERIFY2(rim == 0, qPrintable(QStringLiteral("%1: %2 rim pixels").arg(QLatin1String(name)).arg(rim)));
        }
    }
    auto *mage = w.npcChangeVocationWindow->findChild<QRadioButton *>(QStringLiteral("rbt_mage"));
    QTest::mouseClick(mage, Qt::LeftButton, {}, QPoint(5, mage->height() / 2));
    w.npcChangeVocationWindow->findChild<QRadioButton *>(QStringLiteral("rbt_sub_none"))->setChecked(true);
    QTest::mouseClick(w.npcChangeVocationWindow->findChild<QPushButton *>(QStringLiteral("pb_confirm")),
                      Qt::LeftButton);
    QVERIFY(!w.npcChangeVocationWindow);
    const QStringList requests = m_scene.Requests();
    QVERIFY(requests.contains(QStringLiteral("e80300")));
    QVERIFY(requests.indexOf(QStringLiteral("e80300")) < requests.lastIndexOf(QStringLiteral("e1")));
    // The server tells the player's new vocation; the window opens on it.
    QVERIFY(Pump([&] { return session.localPlayer->GetVocation() == 3; }));
    QCOMPARE(session.localPlayer->GetSubVocation(), quint8(0));
    QVERIFY(Answer(2));
    QVERIFY(Pump([&] { return w.npcChangeVocationWindow != nullptr; }));
    QVERIFY(w.npcChangeVocationWindow->findChild<QRadioButton *>(QStringLiteral("rbt_mage"))->isChecked());
    QVERIFY(w.npcChangeVocationWindow->findChild<QRadioButton *>(QStringLiteral("rbt_sub_none"))->isChecked());
    QTest::mouseClick(w.npcChangeVocationWindow->findChild<QPushButton *>(QStringLiteral("pb_close")),
                      Qt::LeftButton);
    QVERIFY(!w.npcChangeVocationWindow);

    // Goodbye closes the conversation from the server's side.
    QVERIFY(Answer(3));
    QVERIFY(Pump([&] { return !w.npcTalkWindow; }));
}

void tst_NpcScene::theVocationStaysForTheNextEntry()
{
    // Entered again after the change to Mage: the window opens on it, with
    // the player's own figures in its place.
    WindowManager &w = *m_f->windows;
    TestWorldEntry::Leave();
    QVERIFY(TestWorldEntry::EnterWorld(GameConnection::Instance(), QStringLiteral("Alba")));
    QVERIFY(Pump([this] { return m_f->state->FindCreature(NpcScene::kMerchantId) != nullptr; }));
    QCOMPARE(PlayerSession::Instance().localPlayer->GetVocation(), quint8(3));
    QVERIFY(Answer(2));
    QVERIFY(Pump([&] { return w.npcChangeVocationWindow != nullptr; }));
    dlg_npc_change_vocation &window = *w.npcChangeVocationWindow;
    QVERIFY(window.findChild<QRadioButton *>(QStringLiteral("rbt_mage"))->isChecked());
    QCOMPARE(window.findChild<StrokeLabel *>(QStringLiteral("lbl_hp_val"))->text(), QStringLiteral("180/220"));
    QCOMPARE(window.findChild<StrokeLabel *>(QStringLiteral("lbl_mp_val"))->text(), QStringLiteral("30/40"));
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    QVERIFY(!w.npcChangeVocationWindow);
}

// Only the sub vocation changed at the merchant, with the character sheet
// open: the sheet shows the new sub vocation as the server tells it.
void tst_NpcScene::theOpenSheetShowsTheNewSubVocation()
{
    WindowManager &w = *m_f->windows;
    PlayerSession &session = PlayerSession::Instance();
    QCOMPARE(session.localPlayer->GetVocation(), quint8(3));
    QCOMPARE(session.localPlayer->GetSubVocation(), quint8(0));
    w.ShowPlayerInfo(true, true);
    QVERIFY(w.playerInfoWindow);
    const auto subName = [&w] {
        const auto *table = w.playerInfoWindow->findChild<QTableWidget *>(QStringLiteral("twg_info"));
        for (int r = 0; r < table->rowCount(); ++r)
            if (const auto *row = dynamic_cast<piWidgetInfo *>(table->cellWidget(r, 0)); row && row->CaptionId() == 336)
                return row->Value();
        return QStringLiteral("(no row)");
    };
    QCOMPARE(subName(), m_f->state->GetText(0));

    QVERIFY(Answer(2));
    QVERIFY(Pump([&] { return w.npcChangeVocationWindow != nullptr; }));
    auto *knight = w.npcChangeVocationWindow->findChild<QRadioButton *>(QStringLiteral("rbt_sub_knight"));
    QTest::mouseClick(knight, Qt::LeftButton, {}, QPoint(5, knight->height() / 2));
    QVERIFY(knight->isChecked());
    QTest::mouseClick(w.npcChangeVocationWindow->findChild<QPushButton *>(QStringLiteral("pb_confirm")),
                      Qt::LeftButton);
    QVERIFY(Pump([&] { return session.localPlayer->GetSubVocation() == 1; }));
    QCOMPARE(session.localPlayer->GetVocation(), quint8(3));
    QVERIFY(m_scene.Requests().contains(QStringLiteral("e80301")));
    QVERIFY(w.playerInfoWindow);
    QCOMPARE(subName(), m_f->state->GetText(264));
    QCOMPARE(w.playerInfoWindow->findChild<QLabel *>(QStringLiteral("lbl_subvoc"))->pixmap(Qt::ReturnByValue).toImage(),
             FormParts::Pixmap(351).toImage());
    w.ShowPlayerInfo(false, true);
    QVERIFY(Answer(3));
    QVERIFY(Pump([&] { return !w.npcTalkWindow; }));
}

void tst_NpcScene::aMalformedOfferOpensNothing()
{
    TestServer::Script script = m_scene.server.GetScript();
    script.npcScene.malformedOffers = true;
    m_scene.server.SetScript(script);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("field=source_permissions")));
    QVERIFY(Answer(1));
    m_scene.Requests();
    QVERIFY(!m_f->windows->npcTradeWindow);
}

quint32 tst_NpcScene::InBag(quint32 type) const
{
    const std::shared_ptr<Container> bag = m_f->state->GetContainer(1);
    quint32 n = 0;
    for (quint8 slot = 0; bag && slot < bag->GetCapacity(); ++slot)
        if (const std::shared_ptr<Item> item = bag->GetItem(slot); item && item->GetTypeId() == type)
            n += item->GetCount();
    return n;
}

const ItemTrade *tst_NpcScene::SellLine(quint32 type) const
{
    if (!m_f->windows->npcTradeWindow)
        return nullptr;
    for (const auto &line : m_f->windows->npcTradeWindow->SellList())
        if (line->TypeId() == type)
            return line.get();
    return nullptr;
}

void tst_NpcScene::theGoodsAreTheBagsAndTheDepots()
{
    using namespace SampleData;
    WindowManager &w = *m_f->windows;
    PlayerSession &session = PlayerSession::Instance();
    TestWorldEntry::Leave();
    TestServer::Script script = m_scene.server.GetScript();
    script.npcScene.malformedOffers = false;
    script.itemTypes = SampleWorld::Items();
    script.tradeScene = SampleWorld::Trade();
    // One purse, with gold enough for more swords than the bag holds.
    script.purse = Purse{50000, 40, 0, 300, 25};
    m_scene.server.SetScript(script);
    QVERIFY(TestWorldEntry::Enter(m_scene.server, QStringLiteral("Alba")));
    QVERIFY(Pump([this] { return m_f->state->FindCreature(NpcScene::kMerchantId) != nullptr; }));
    GameConnection::Instance().SendOpenContainer(1);
    QVERIFY(Pump([this] { return InBag(HealthPotion) == 3; }));
    QCOMPARE(InBag(Sword), 0u);

    // The bag's 3 potions and none of the worn sword; the depot's 12
    // potions and its sword.
    QVERIFY(Answer(1));
    QVERIFY(Pump([&] { return SellLine(HealthPotion) != nullptr; }));
    QCOMPARE(SellLine(HealthPotion)->inventoryCount, 3u);
    QCOMPARE(SellLine(HealthPotion)->depotCount, 12u);
    QCOMPARE(SellLine(Sword)->inventoryCount, 0u);
    QCOMPARE(SellLine(Sword)->depotCount, 1u);

    // Ten potions and a sword bought go into the bag, and are counted.
    dlg_npc_trade &trade = *w.npcTradeWindow;
    AmountBox(trade, HealthPotion)->setValue(10);
    AmountBox(trade, Sword)->setValue(1);
    QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QVERIFY(Pump([&] { return InBag(HealthPotion) == 13 && InBag(Sword) == 1; }));
    QVERIFY(Pump([&] { return SellLine(HealthPotion) && SellLine(HealthPotion)->inventoryCount == 13; }));
    QCOMPARE(SellLine(Sword)->inventoryCount, 1u);
    QVERIFY(Pump([&] { return session.gold == 50000 - 10 * 45 - 1200; }));

    // Fourteen potions sold from both: the bag's 13, then one of the depot's.
    QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_sell")), Qt::LeftButton);
    trade.findChild<QComboBox *>(QStringLiteral("cbx_storage_type"))->setCurrentIndex(2);
    AmountBox(trade, HealthPotion)->setValue(14);
    QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QVERIFY(Pump([&] { return InBag(HealthPotion) == 0; }));
    QVERIFY(Pump([&] { return SellLine(HealthPotion) && SellLine(HealthPotion)->depotCount == 11; }));
    QCOMPARE(SellLine(HealthPotion)->inventoryCount, 0u);
    QVERIFY(Pump([&] { return session.gold == 50000 - 10 * 45 - 1200 + 14 * 20; }));

    // Coins, torch, rope and the sword leave six cells: seven swords do
    // not fit, and nothing is paid or given.
    QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_buy")), Qt::LeftButton);
    const quint64 before = session.gold;
    AmountBox(trade, Sword)->setValue(7);
    QTest::mouseClick(trade.findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QVERIFY(Pump([this] {
        return m_f->state->screenMessage && m_f->state->screenMessage->text == QLatin1String("You do not have enough room.");
    }));
    m_scene.Requests();
    QCOMPARE(session.gold, before);
    QCOMPARE(InBag(Sword), 1u);
    QTest::keyClick(&trade, Qt::Key_Escape);
}

QTEST_MAIN(tst_NpcScene)
#include "tst_npcscene.moc"
