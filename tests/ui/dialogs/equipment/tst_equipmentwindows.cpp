// The improvement, repair, rarity upgrade, gem and dismantling windows on
// the offscreen platform, opened and filled the way their messages do it:
// the texts the server's values give, the questions that send only on Yes,
// the requests on the wire and the edge cases of each window. Screenshots
// are saved beside the test.
#include "NpcFixture.h"
#include "ReturnKeys.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "data/Item.h"
#include "data/ItemAttTypeInfo.h"
#include "data/SpriteStore.h"
#include "fixtures/TextFileWriter.h"
#include "net/EquipmentWindows.h"
#include "ui/dialogs/equipment/RarityGrade.h"
#include "ui/dialogs/equipment/dlg_equip_improve.h"
#include "ui/dialogs/equipment/dlg_equip_waste.h"
#include "ui/dialogs/equipment/dlg_fix_equip.h"
#include "ui/dialogs/equipment/dlg_gems.h"
#include "ui/dialogs/equipment/dlg_rarity_upgrade.h"
#include "ui/dialogs/equipment/dlg_repair_batch.h"
#include "ui/dialogs/items/wgt_item_move.h"
#include "ui/widgets/GameBtn.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_messagebox.h"

#include <QPointer>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

EquipmentWindows &Windows() { return *EquipmentWindows::Instance(); }

// Builds an item and sets the pairs on it in list order, first the attribute's id and then its
// value: {{25, 20}} gives a piece whose attribute 25 reads 20. Without a list the item stays as
// CreateItem made it.
std::shared_ptr<Item> Made(quint32 type, std::initializer_list<std::pair<quint8, quint32>> attributes = {})
{
    auto item = CreateItem(type, 1);
    for (const auto &a : attributes)
        item->SetAttributeU32(a.first, a.second);
    return item;
}

// Expected names are looked up in the loaded texts instead of being written into the checks, so a
// renamed sample item breaks no test. The type must exist in the sample data, because the lookup's
// result is used unchecked.
QString TypeName(quint32 type)
{
    return GameState::Current()->GetText(ItemTypeDatabase::Instance().FindType(type)->nameTextId);
}

// A tooltip shows as the label under the pointer does: as rich text when Qt
// takes it for some.
QString ShownTip(const QString &tip)
{
    // Going through the document turns entities back into characters, so an escaped tip compares
    // equal to the name as a player reads it. A tip that Qt takes for plain text is returned
    // untouched.
    return Qt::mightBeRichText(tip) ? QTextDocumentFragment::fromHtml(tip).toPlainText() : tip;
}

} // namespace

// QtTest runs these slots in order, one call per row where a _data partner exists, with init()
// before each row. The fixture and the message box live for the whole run. What a test changes
// beyond the windows, such as texts or owned counts, therefore lasts until init() or the test
// itself puts it back.
class tst_EquipmentWindows : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void chanceTexts_data();
    void chanceTexts();
    void aChanceOutsideItsRangeFromTheServer_data();
    void aChanceOutsideItsRangeFromTheServer();
    void statAfterImproving();
    void improvementShowsPriceMaterialsAndChance();
    void failStackBarParts();
    void aFailStackFarPastItsMaximumFromTheServer();
    void improvementResults();
    void anImprovedPiecesMaterialsStayGoneWhenCountsChange();
    void improvementMessageLastsTwentySeconds();
    void confirmKeysActOnlyWhileConfirmIsEnabled();
    void animationSurvivesTheWindowClosingInsideIt();
    void animationsShowTheirFrames_data();
    void animationsShowTheirFrames();
    void repairShowsTheItemAndConfirms();
    void repairShowsTheTopLeftSpriteOfTheFirstFrame_data();
    void repairShowsTheTopLeftSpriteOfTheFirstFrame();
    void batchRepair();
    void rarityUpgradeNamesGradesAndStats();
    void rarityStatusResetsAndTimes();
    void rarityMaterialTooltipShowsTheNameAsWritten();
    void gemRows();
    void gemQuestionsSendOnYesOnly();
    void gemAttributeLines();
    void dismantlingGridScrapAndGold();
    void dismantlingRequests();
    void returnPressesNoServiceButton_data();
    void returnPressesNoServiceButton();
    void screenshots();

private:
    // Searches all descendants by object name and type. A null window, a wrong name or a wrong
    // type all give null, so the names in the checks must match those of the widgets exactly.
    template <typename T> T *Child(QWidget *w, const char *name) const
    {
        return w ? w->findChild<T *>(QLatin1String(name)) : nullptr;
    }
    // Needs an existing window and label, as nothing is checked here. It returns the text of a
    // hidden label too, which is why visibility is tested separately with isVisibleTo().
    QString Text(QWidget *w, const char *name) const { return Child<QLabel>(w, name)->text(); }
    // Reads the manager's pointer anew at each call, so it becomes null once the window has
    // closed. A pointer kept from an earlier call does not.
    dlg_equip_improve *Improve() const { return m_f->windows->equipImproveWindow; }
    // Clicks the button in the one shared message box, so the question must have been raised just
    // before. The clicked window itself gets no event from here.
    void Answer(bool yes) { QTest::mouseClick(Child<QPushButton>(m_box.get(), yes ? "pb_yes" : "pb_no"), Qt::LeftButton); }
    void FillImprovement(std::vector<ImproveMaterial> materials = {});

    std::unique_ptr<NpcFixture> m_f;
    // Owned here and lent to the program through g_messageBox, which holds a plain pointer to it.
    std::unique_ptr<dlg_messagebox> m_box;
};

void tst_EquipmentWindows::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    // A failed load returns at once, and QtTest then runs none of the tests, since all of them
    // read the sample data.
    QVERIFY(m_f->loaded);
    m_box = std::make_unique<dlg_messagebox>();
    // Questions asked by the windows appear in this box, which is how Answer() can find their
    // buttons.
    g_messageBox = m_box.get();
}

void tst_EquipmentWindows::cleanupTestCase()
{
    // The global is cleared before the box is deleted, so nothing that runs while the fixture is
    // torn down can reach a dead box through it.
    g_messageBox = nullptr;
    m_box.reset();
    m_f.reset();
}

// Gives each test row the same start: the six windows closed and deleted, no frame hook, no
// dropped item, three potions owned and an empty request record.
void tst_EquipmentWindows::init()
{
    WindowManager &w = *m_f->windows;
    w.ShowEquipImprove(false, true);
    w.ShowFixEquip(false, true);
    w.ShowRepairBatch(false, true, false);
    w.ShowRarityUpgrade(false, true);
    w.ShowGems(false, true);
    w.ShowEquipWaste(false, true);
    // Deferred deletions wait for an event loop, which does not run between tests. Delivering them
    // here makes the closed windows go now, before the next test opens new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // An empty hook lets the animations run through without waiting. It also drops a hook left by
    // the previous test, whose lambda refers to local variables that no longer exist.
    dlg_equip_improve::FramePause() = [] {};
    m_f->state->improveItem.reset();
    // The material colours depend on this count: with three owned, a need of three is met and a
    // need of four is not.
    ItemTypeDatabase::Instance().FindType(SampleData::HealthPotion)->SetOwnedCount(3);
    // Comes last because closing a window can send a request. Taking the record here keeps those
    // requests out of the next test's comparison.
    m_f->requests->Take();
}

// The rows pin that the text is cut to two decimals, not rounded, and that 100 and above lose
// their decimals.
void tst_EquipmentWindows::chanceTexts_data()
{
    QTest::addColumn<double>("chance");
    QTest::addColumn<QString>("text");
    QTest::newRow("12.5") << 12.5 << "12.50%";
    QTest::newRow("0.05") << 0.05 << "0.05%";
    QTest::newRow("0") << 0.0 << "0.00%";
    // 7.05 has no exact double; the stored value lies slightly below it, so cutting after two
    // decimals gives 7.04. Rounding would give 7.05 and fail this row.
    QTest::newRow("7.05 as stored") << 7.05 << "7.04%";
    QTest::newRow("33.33 as stored") << 33.33 << "33.32%";
    // Rounding would show 100.00% for a chance that is not certain. Cutting keeps it at 99.99%.
    QTest::newRow("99.999") << 99.999 << "99.99%";
    QTest::newRow("100") << 100.0 << "100%";
    QTest::newRow("above 100") << 150.0 << "100%";
}

void tst_EquipmentWindows::chanceTexts()
{
    QFETCH(double, chance);
    QFETCH(QString, text);
    QCOMPARE(dlg_equip_improve::ChanceText(chance), text);
}

// The three pairs fit a rise of one twentieth: 20 gains 1, 100 gains 5 and 0 stays 0. All three
// come out whole, so they say nothing about how a fraction is treated.
void tst_EquipmentWindows::statAfterImproving()
{
    QCOMPARE(dlg_equip_improve::StatAfter(20), QStringLiteral("21"));
    QCOMPARE(dlg_equip_improve::StatAfter(100), QStringLiteral("105"));
    QCOMPARE(dlg_equip_improve::StatAfter(0), QStringLiteral("0"));
}

// Opens the window and then fills it, in that order, as the item data needs a window to go to.
// Without an argument the piece has no materials. The numbers are the ones the checks look for:
// next level 3, a price long enough for group separators and a chance of 12.5.
void tst_EquipmentWindows::FillImprovement(std::vector<ImproveMaterial> materials)
{
    // The tags in the greeting are there on purpose: the test that reads it checks that they stay
    // visible text.
    Windows().OpenEquipImprove(NpcFixture::kMerchantId, 0, QStringLiteral("<b>Bring it</b>"));
    FailStack stack{2, 1, 10};
    Windows().SetEquipImproveItem(SampleData::Sword, 3, 1234567, 12.5, materials, stack);
}

void tst_EquipmentWindows::improvementShowsPriceMaterialsAndChance()
{
    // Before any drop the type's picture shows, without name or level.
    std::vector<ImproveMaterial> seven;
    // Seven materials go in, two more than there are cells. The second needs four potions while
    // three are owned, and the others need three, so one list shows both colours and the limit.
    for (int k = 0; k < 7; ++k)
        seven.push_back({0, SampleData::HealthPotion, k == 1 ? 4 : 3});
    FillImprovement(seven);
    dlg_equip_improve *w = Improve();
    QVERIFY(w);
    QCOMPARE(Text(w, "lbl_npc_name"), QStringLiteral("Tomas"));
    QCOMPARE(Text(w, "lbl_npc_dialog"), QStringLiteral("<b>Bring it</b>"));
    // text() returns the same string for either format, so only this check proves that the tags
    // are shown as typed and not rendered as bold text.
    QCOMPARE(Child<QLabel>(w, "lbl_npc_dialog")->textFormat(), Qt::PlainText);
    QVERIFY(Text(w, "lbl_item_name_1").isEmpty());
    // %L1 groups digits by the default locale, so the expected text follows the machine the test
    // runs on and no fixed separator is assumed.
    QCOMPARE(Text(w, "lbl_gold"), QStringLiteral("%L1").arg(1234567));
    QCOMPARE(Text(w, "lbl_chance_perc"), QStringLiteral("12.50%"));
    // isVisibleTo() asks whether the widget would show if the window did, so the answer does not
    // depend on the window being on screen.
    QVERIFY(Child<QWidget>(w, "wgt_info")->isVisibleTo(w));
    QVERIFY(Child<improveItemWidget>(w, "wgt_item")->item);
    // Three owned: three needed is white, four red; only five cells exist.
    QVERIFY(Child<QLabel>(w, "lbl_item_1")->styleSheet().contains(QLatin1String("250,250,250")));
    QVERIFY(Child<QLabel>(w, "lbl_item_2")->styleSheet().contains(QLatin1String("220,30,40")));
    QCOMPARE(Text(w, "lbl_item_2"), QStringLiteral("4"));
    QVERIFY(Child<QLabel>(w, "lbl_item_5")->isVisibleTo(w));

    // With the real item dropped: its name, level and stat.
    m_f->state->improveItem = Made(SampleData::Sword, {{25, 20}});
    // The 3 passed here is the level after improving, so the current level reads 2. Attribute 25
    // of the dropped sword is 20 and StatAfter(20) gives 21, the pair checked below.
    Windows().SetEquipImproveItem(SampleData::Sword, 3, 10, 50.0, {{0, SampleData::HealthPotion, 1},
                                                                  {0, SampleData::GoldCoins, 2}},
                                  FailStack{});
    QCOMPARE(Text(w, "lbl_item_name_1"), TypeName(SampleData::Sword));
    QCOMPARE(Text(w, "lbl_item_level"), QStringLiteral("Level : 2"));
    QCOMPARE(Text(w, "lbl_item_level_next"), QStringLiteral("3"));
    QCOMPARE(Text(w, "lbl_item_improve"), QStringLiteral("Atk : 20"));
    QCOMPARE(Text(w, "lbl_item_improve_next"), QStringLiteral("21"));
    // The same window showed five materials a moment ago. With two in the new list, the cells left
    // over have to be hidden and emptied, or the old needs would still stand there.
    for (const char *hidden : {"lbl_item_3", "lbl_item_4", "lbl_item_5"})
        QVERIFY2(!Child<QLabel>(w, hidden)->isVisibleTo(w), hidden);
    QVERIFY(!Child<improveItemWidget>(w, "wgt_item_3")->item);

    // A stone of count 0 leaves its cell and count empty.
    Windows().SetEquipImproveChance(SampleData::GoldCoins, 0, 75.0, FailStack{});
    QVERIFY(Text(w, "lbl_hammer_amount").isEmpty());
    QVERIFY(!Child<improveItemWidget>(w, "wgt_stone")->item);
    Windows().SetEquipImproveChance(SampleData::GoldCoins, 4, 75.0, FailStack{});
    QCOMPARE(Text(w, "lbl_hammer_amount"), QStringLiteral("4"));
    QCOMPARE(Text(w, "lbl_chance_perc"), QStringLiteral("75.00%"));
    // Owned counts arriving recolour the materials.
    ItemTypeDatabase::Instance().FindType(SampleData::GoldCoins)->SetOwnedCount(2);
    // Two coins are needed and two are now owned, so the label turns white: an equal count is
    // enough.
    Windows().UpdateEquipImproveMaterials();
    QVERIFY(Child<QLabel>(w, "lbl_item_2")->styleSheet().contains(QLatin1String("250,250,250")));
    // init() resets the potion's count but not that of the coins, so it is set to 0 here before
    // other tests rely on it.
    ItemTypeDatabase::Instance().FindType(SampleData::GoldCoins)->SetOwnedCount(0);
}

// Part() takes the current value, the maximum and the bar's width, and returns how many pixels to
// fill. The full track is two pixels shorter than the bar: at width 302, a stack of 5 in 10 fills
// half of 300, which is 150.
void tst_EquipmentWindows::failStackBarParts()
{
    QCOMPARE(wgtFailStack::Part(5, 10, 302), 150);
    // A maximum of zero or below has no share to compute. The result is 0, and no division by zero
    // may happen on the way.
    QCOMPARE(wgtFailStack::Part(3, 0, 302), 0);
    QCOMPARE(wgtFailStack::Part(3, -4, 302), 0);
    QCOMPARE(wgtFailStack::Part(0, 10, 302), 0);
    // Past the maximum: on past the track to the bar's edge.
    QCOMPARE(wgtFailStack::Part(10, 10, 302), 300);
    // Three times the maximum would be 900 pixels, so the result is held at the bar's full width
    // of 302.
    QCOMPARE(wgtFailStack::Part(30, 10, 302), 302);
    // The largest 32-bit value times the track length does not fit into 32 bits. A product kept in
    // that size would overflow and could come out negative instead of reaching the edge.
    QCOMPARE(wgtFailStack::Part(INT32_MAX, 1, 302), 302);
}

void tst_EquipmentWindows::aFailStackFarPastItsMaximumFromTheServer()
{
    FillImprovement({{0, SampleData::HealthPotion, 1}});
    dlg_equip_improve *w = Improve();
    QVERIFY(w);
    // 0x77 with a fail stack of current and bonus far past a maximum of 1.
    GameConnection connection;
    // Delivers the message as raw bytes through a connection, so the reading of the fields is
    // tested together with the window. The chance is written as the eight bytes of a double, and
    // the last three numbers are the current value, the bonus and the maximum.
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0x77)
                                                .U32(SampleData::GoldCoins)
                                                .U8(2)
                                                .U64(0x4044000000000000)  // 40.0
                                                .U32(0x7ffffff0)
                                                .U32(0x7fffff00)
                                                .U32(1)
                                                .Bytes()}));
    auto *bar = Child<wgtFailStack>(w, "wgt_failstack");
    // The bar keeps the number as it was sent. The limit is applied in Part() when the length is
    // worked out, not when the message is read.
    QCOMPARE(bar->current, 0x7ffffff0);
    QCOMPARE(bar->maximum, 1);
    // The green part reaches the bar's edge, and the bar paints.
    QCOMPARE(wgtFailStack::Part(bar->current, bar->maximum, bar->width()), bar->width());
    // Grabbing the widget runs its painting code with these values, which the calls to Part()
    // alone would not do.
    QVERIFY(!bar->grab().isNull());
}

// Values below the range show as 0.00% and values above it as 100%. They are given as bits because
// not-a-number and infinity have no plain literal.
void tst_EquipmentWindows::aChanceOutsideItsRangeFromTheServer_data()
{
    // The chance's eight bytes as the server sends them.
    QTest::addColumn<quint64>("bits");
    QTest::addColumn<QString>("text");
    QTest::newRow("-12.5") << quint64(0xc029000000000000) << "0.00%";
    QTest::newRow("-1.35e28") << quint64(0xc5c5c5c5c5c5c5c5) << "0.00%";
    // Less-than and greater-than are both false for not-a-number, so a limit built from those two
    // tests alone would let it through. The row pins that it ends as 0.00%.
    QTest::newRow("not a number") << quint64(0x7ff8000000000000) << "0.00%";
    QTest::newRow("infinity") << quint64(0x7ff0000000000000) << "100%";
}

void tst_EquipmentWindows::aChanceOutsideItsRangeFromTheServer()
{
    // The bits travel as an integer all the way to the wire, so no conversion on the test's side
    // can change them.
    QFETCH(quint64, bits);
    QFETCH(QString, text);
    FillImprovement({{0, SampleData::HealthPotion, 1}});
    dlg_equip_improve *w = Improve();
    QVERIFY(w);
    // The improvement chance (0x77): stone type and count, chance, fail stack.
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(
        connection, {Wire().U8(0x77).U32(SampleData::GoldCoins).U8(2).U64(bits).U32(1).U32(2).U32(9).Bytes()}));
    QCOMPARE(Text(w, "lbl_chance_perc"), text);
}

// Walks one window through the result codes in turn: 1 failed, 3 gold missing, 4 wrong stone, 0
// success, and last a code without a message. The order matters, because a success empties the
// cells that the checks after the failure still need.
void tst_EquipmentWindows::improvementResults()
{
    FillImprovement({{0, SampleData::HealthPotion, 1}});
    dlg_equip_improve *w = Improve();
    Windows().SetEquipImproveChance(SampleData::GoldCoins, 2, 40.0, FailStack{});
    // A failure uses up the stone and sets the chance to 0.00%, but the piece and its materials
    // stay in place for another try.
    Windows().ShowEquipImproveResult(1);
    QCOMPARE(Text(w, "lbl_msg"), QStringLiteral("The improvement failed."));
    QCOMPARE(Text(w, "lbl_chance_perc"), QStringLiteral("0.00%"));
    QVERIFY(!Child<improveItemWidget>(w, "wgt_stone")->item);
    QVERIFY(Child<improveItemWidget>(w, "wgt_item")->item);
    QVERIFY(Child<improveItemWidget>(w, "wgt_item_1")->item);

    Windows().ShowEquipImproveResult(3);
    QCOMPARE(Text(w, "lbl_msg"), QStringLiteral("Gold is missing."));
    Windows().ShowEquipImproveResult(4);
    QCOMPARE(Text(w, "lbl_msg"), QStringLiteral("This stone does not fit."));
    // A success takes everything out: the piece, its materials and the whole info area.
    Windows().ShowEquipImproveResult(0);
    QCOMPARE(Text(w, "lbl_msg"), QStringLiteral("The item was improved!"));
    QVERIFY(Child<QLabel>(w, "lbl_msg")->styleSheet().contains(QLatin1String("100,230,120")));
    QVERIFY(!Child<improveItemWidget>(w, "wgt_item")->item);
    QVERIFY(!Child<improveItemWidget>(w, "wgt_item_1")->item);
    QVERIFY(!Child<QWidget>(w, "wgt_info")->isVisibleTo(w));
    // Another code only enables confirm.
    Child<QPushButton>(w, "pb_confirm")->setEnabled(false);
    // Code 9 has no text of its own, so the success message from before must remain. Confirm still
    // has to come back, or the window would be stuck after an answer it does not know.
    Windows().ShowEquipImproveResult(9);
    QVERIFY(Child<QPushButton>(w, "pb_confirm")->isEnabled());
    QCOMPARE(Text(w, "lbl_msg"), QStringLiteral("The item was improved!"));
}

// After a success the window holds no piece: a count message that follows
// (the server reports the spent materials) shows no materials again.
void tst_EquipmentWindows::anImprovedPiecesMaterialsStayGoneWhenCountsChange()
{
    // The window is opened without FillImprovement(), so that its materials arrive by message, the
    // way that a later count message could bring back.
    Windows().OpenEquipImprove(NpcFixture::kMerchantId, 0, QStringLiteral("Bring it"));
    dlg_equip_improve *w = Improve();
    QVERIFY(w);
    // 0x75: type, next level, price, chance, fail stack, two materials.
    GameConnection connection;
    // After the fail stack comes the number of materials, 2, and then for each of them one byte,
    // the type and the needed count. Reading one field in the wrong size would shift all that
    // follows, so the 70 checked below also proves the layout.
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0x75)
                                                .U32(SampleData::Sword)
                                                .U8(4)
                                                .U32(2300)
                                                .U64(0x4044000000000000)  // 40.0
                                                .U32(3)
                                                .U32(1)
                                                .U32(12)
                                                .U32(2)
                                                .U8(0)
                                                .U32(SampleData::HealthPotion)
                                                .U32(5)
                                                .U8(0)
                                                .U32(SampleData::GoldCoins)
                                                .U32(70)
                                                .Bytes()}));
    QVERIFY(Child<improveItemWidget>(w, "wgt_item_2")->item);
    QCOMPARE(Text(w, "lbl_item_2"), QStringLiteral("70"));
    // 0x76 success, then 0x8B with a new owned count.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x76).U8(0).Bytes()}));
    // Checked before the count message arrives, so a failure here points at the success handling
    // and not at the count handling.
    QVERIFY(!Child<improveItemWidget>(w, "wgt_item_1")->item);
    // The count is for the potion, the type of the first spent material, because that is the
    // update which could fill the cells again.
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0x8b).U32(SampleData::HealthPotion).U32(2).Bytes()}));
    for (const char *cell : {"wgt_item_1", "wgt_item_2"})
        QVERIFY2(!Child<improveItemWidget>(w, cell)->item, cell);
    // Either form counts as gone: the label may be hidden or it may be shown without text.
    for (const char *label : {"lbl_item_1", "lbl_item_2"})
        QVERIFY2(!Child<QLabel>(w, label)->isVisibleTo(w) || Text(w, label).isEmpty(), label);
    // The next piece's answer shows its own materials.
    QVERIFY(WorldWire::Deliver(connection, {Wire()
                                                .U8(0x75)
                                                .U32(SampleData::Shield)
                                                .U8(2)
                                                .U32(900)
                                                .U64(0x4044000000000000)
                                                .U32(0)
                                                .U32(0)
                                                .U32(12)
                                                .U32(1)
                                                .U8(0)
                                                .U32(SampleData::HealthPotion)
                                                .U32(6)
                                                .Bytes()}));
    // The shield needs one material, 6 potions. The second cell stays empty, so the sword's 70
    // coins have not come back with the new piece.
    QCOMPARE(Text(w, "lbl_item_1"), QStringLiteral("6"));
    QVERIFY(!Child<improveItemWidget>(w, "wgt_item_2")->item);
}

void tst_EquipmentWindows::improvementMessageLastsTwentySeconds()
{
    // Replaces the clock while this object lives. Time then moves only by AdvanceMs(), and the
    // test does not have to wait twenty real seconds.
    ScopedManualClock clock;
    FillImprovement();
    dlg_equip_improve *w = Improve();
    w->ShowMessage(Qt::red, QStringLiteral("first"));
    clock.AdvanceMs(15000);
    // The first message is 15 seconds old here and must not end the second one later. Expiry
    // follows the clock: the three ticks of 1000 add up to just 3 seconds.
    w->Tick(1000);
    w->ShowMessage(Qt::red, QStringLiteral("second"));
    // Now the second message is exactly 20000 ms old and the first would be 35000. It still shows,
    // so a new message restarts the time and the limit itself belongs to the display time. One
    // more millisecond clears it.
    clock.AdvanceMs(20000);
    w->Tick(1000);
    QCOMPARE(Text(w, "lbl_msg"), QStringLiteral("second"));
    clock.AdvanceMs(1);
    w->Tick(1000);
    QVERIFY(Text(w, "lbl_msg").isEmpty());
}

void tst_EquipmentWindows::confirmKeysActOnlyWhileConfirmIsEnabled()
{
    FillImprovement();
    dlg_equip_improve *w = Improve();
    // Drops whatever opening the window recorded, so that the comparison below sees nothing but
    // the key presses.
    m_f->requests->Take();
    // The first Return sends the request and disables confirm until a result comes. The two
    // presses after it must therefore add nothing, which leaves a single 85 for three keys.
    QTest::keyClick(w, Qt::Key_Return);
    QVERIFY(!Child<QPushButton>(w, "pb_confirm")->isEnabled());
    QTest::keyClick(w, Qt::Key_Enter);
    QTest::keyClick(w, Qt::Key_Return);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("85")});
    // The result enables it again.
    Windows().ShowEquipImproveResult(2);
    // With confirm enabled by the result, the other key works too. Enter on the number pad is a
    // different key code from Return, so both are pressed in this test.
    QTest::keyClick(w, Qt::Key_Enter);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("85")});
}

void tst_EquipmentWindows::animationSurvivesTheWindowClosingInsideIt()
{
    FillImprovement();
    int frames = 0;
    // The hook is called between frames while the animation is still on the call stack, which
    // makes it the place to close the window in the middle of one.
    dlg_equip_improve::FramePause() = [this, &frames] {
        // A closing of every server window handled between two frames.
        if (++frames == 2) {
            m_f->windows->CloseServerDialogs();
            // Turns the close into a real deletion at once. When the hook returns, the animation
            // continues in a function whose window no longer exists, so it has to notice that
            // before it touches a member.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    };
    m_f->requests->Take();
    Windows().ShowEquipImproveResult(0);
    QVERIFY(!Improve());
    // The success animation has 6 frames. Stopping at 2 shows that it ended right after the window
    // went and did not call the hook again.
    QCOMPARE(frames, 2);
    // The connection goes on at once: the close notification went out and
    // the recorder's own keep-alive round trip answers.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
}

// Confirming plays 24 frames and each result 6. The negative result is a marker for the test,
// which then clicks the button and passes no result code.
void tst_EquipmentWindows::animationsShowTheirFrames_data()
{
    QTest::addColumn<int>("result");  // -1: the confirm button
    QTest::addColumn<int>("frames");
    QTest::addColumn<QString>("screenshot");
    QTest::newRow("confirm") << -1 << 24 << "equip_improve_gathering";
    QTest::newRow("success") << 0 << 6 << "equip_improve_success";
    QTest::newRow("failure") << 1 << 6 << "equip_improve_failure";
}

// Every frame of each animation is a picture of the sample data set; the
// window, grabbed half way, is saved beside the test.
void tst_EquipmentWindows::animationsShowTheirFrames()
{
    QFETCH(int, result);
    QFETCH(int, frames);
    QFETCH(QString, screenshot);
    FillImprovement();
    dlg_equip_improve *w = Improve();
    QLabel *effect = Child<QLabel>(w, "lbl_effect");
    QList<QImage> shown;
    // The hook runs once per frame, with the frame already in the label, so collecting the label's
    // picture here records the whole animation in order.
    dlg_equip_improve::FramePause() = [&] {
        shown << effect->pixmap(Qt::ReturnByValue).toImage();
        // Half way is frame 12 of 24, or frame 3 of 6. A QVERIFY in here leaves the lambda and not
        // the test, but it still marks the test as failed.
        if (shown.size() == frames / 2)
            QVERIFY(NpcFixture::Grab(*w).save(QStringLiteral(KV_TEST_OUTPUT_DIR "/%1.png").arg(screenshot)));
    };
    // Either way the animation is finished when the call returns, which is why the frames can be
    // counted directly afterwards without waiting.
    if (result < 0)
        QTest::mouseClick(Child<QPushButton>(w, "pb_confirm"), Qt::LeftButton);
    else
        Windows().ShowEquipImproveResult(std::uint8_t(result));
    QCOMPARE(shown.size(), frames);
    for (const QImage &frame : shown)
        QCOMPARE(frame.size(), QSize(342, 335));
    // Guards against one and the same picture being shown for the whole length, which the count
    // and the sizes would not reveal.
    QVERIFY(shown.first() != shown.last());
    QVERIFY(effect->pixmap(Qt::ReturnByValue).isNull());  // cleared at the end
}

void tst_EquipmentWindows::repairShowsTheItemAndConfirms()
{
    Windows().OpenRepair(NpcFixture::kMerchantId, 0, QStringLiteral("Broken?"));
    dlg_fix_equip *w = m_f->windows->fixEquipWindow;
    QVERIFY(w && w->isVisible());
    QCOMPARE(Text(w, "lbl_npc_name"), QStringLiteral("Tomas"));
    QPushButton *confirm = Child<QPushButton>(w, "pb_confirm");
    // Nothing has been put in for repair yet, so there is nothing to confirm.
    QVERIFY(!confirm->isEnabled());
    // Only the 37 is passed in. The 100 in the text below is no argument of this call, so the
    // window has to get the maximum elsewhere.
    Windows().SetRepairItem(SampleData::Sword, 37, 1234567);
    QCOMPARE(Text(w, "lbl_item_durability"), QStringLiteral("Durability : 37/100"));
    QCOMPARE(Text(w, "lbl_item_name"), QStringLiteral("Name : %1").arg(TypeName(SampleData::Sword)));
    QCOMPARE(Text(w, "label_value"), QStringLiteral("%L1").arg(1234567));
    QVERIFY(confirm->isEnabled());
    QTest::mouseClick(confirm, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e5")});
    Windows().ClearRepairItem();
    QVERIFY(!confirm->isEnabled());
    QCOMPARE(Text(w, "label_value"), QStringLiteral("0"));
    // No item type has the number 999. Confirm stays disabled although durability and price are
    // both given.
    Windows().SetRepairItem(999, 1, 1);
    QVERIFY(!confirm->isEnabled());
    // Escape takes the full closing path: the server is told with e1 and the manager's pointer
    // becomes null.
    QTest::keyClick(w, Qt::Key_Escape);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
    QVERIFY(!m_f->windows->fixEquipWindow);
}

void tst_EquipmentWindows::repairShowsTheTopLeftSpriteOfTheFirstFrame_data()
{
    // QtTest insists that a row's values have exactly the column's type, hence the casts to
    // quint32 and the u suffixes in the rows.
    QTest::addColumn<quint32>("type");
    QTest::addColumn<quint32>("sprite");  // 0: no picture
    // The sample tree's sprites are 20 to 23, row by row; the carcass has
    // only its bottom row.
    QTest::newRow("one cell") << quint32(SampleData::Sword) << 0u;
    QTest::newRow("two by two: the top left cell") << quint32(SampleData::Tree) << 20u;
    QTest::newRow("an empty top left cell shows nothing") << quint32(SampleData::Corpse) << 0u;
}

void tst_EquipmentWindows::repairShowsTheTopLeftSpriteOfTheFirstFrame()
{
    QFETCH(quint32, type);
    QFETCH(quint32, sprite);
    Windows().OpenRepair(NpcFixture::kMerchantId, 0, QStringLiteral("Broken?"));
    dlg_fix_equip *w = m_f->windows->fixEquipWindow;
    QVERIFY(w);
    // The repair item (0xB4): type, durability, price.
    GameConnection connection;
    QVERIFY(WorldWire::Deliver(connection, {Wire().U8(0xb4).U32(type).U32(37).U32(1234)}));
    // The repair is possible for all three types, including the one without a picture: a missing
    // sprite must not block it.
    QVERIFY(Child<QPushButton>(w, "pb_confirm")->isEnabled());
    const QPixmap shown = Child<QLabel>(w, "lbl_item")->pixmap(Qt::ReturnByValue);
    // The sword's row carries sprite 0 but does have a picture, so it has to be handled before the
    // check that takes 0 to mean an empty label.
    if (type == SampleData::Sword) {
        // One cell: its sprite is the type's whole picture.
        const ItemType *itemType = ItemTypeDatabase::Instance().FindType(type);
        QVERIFY(itemType && itemType->GetPixmap());
        // Images in different formats compare unequal even when their pixels match, so both sides
        // are brought to the same format first.
        QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
                 itemType->GetPixmap()->toImage().convertToFormat(QImage::Format_ARGB32));
        return;
    }
    if (sprite == 0) {
        QVERIFY(shown.isNull());
        return;
    }
    const QPixmap *expected = SpriteStore::Instance().GetPixmap(sprite);
    QVERIFY(expected);
    // The tree is two by two cells, while the picture shown is the size of its single top left
    // sprite and not of the whole tree.
    QCOMPARE(shown.size(), QSize(64, 64));
    QCOMPARE(shown.toImage().convertToFormat(QImage::Format_ARGB32),
             expected->toImage().convertToFormat(QImage::Format_ARGB32));
}

void tst_EquipmentWindows::batchRepair()
{
    // The price is one more than a 32-bit number can hold. Cut to 32 bits it would show as 0, so
    // the label below proves that all 64 bits arrive.
    Windows().OpenRepairBatch(5, 0, QStringLiteral("Repair all?"), 3, 0x100000000);
    dlg_repair_batch *w = m_f->windows->repairBatchWindow;
    QVERIFY(w && w->isVisible());
    QCOMPARE(Text(w, "lbl_title"), QStringLiteral("Durability"));
    QCOMPARE(w->windowTitle(), QStringLiteral("Durability"));
    QCOMPARE(Text(w, "lbl_gold_value"), QStringLiteral("%L1").arg(quint64(0x100000000)));
    QPushButton *confirm = Child<QPushButton>(w, "pb_confirm");
    QTest::mouseClick(confirm, Qt::LeftButton);
    // The request is ea followed by the id 5 in four bytes, lowest byte first. The same id was
    // given when the window was opened.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("ea05000000")});
    QVERIFY(m_f->windows->repairBatchWindow);
    // Each triple has exactly one zero, in the id, the count and the price in turn, and any one of
    // them is enough to disable confirm. The open window is refilled each time, which is why the
    // button found above can still be used.
    for (const auto &[id, count, gold] : {std::tuple<quint32, quint32, quint64>{0, 3, 9}, {5, 0, 9}, {5, 3, 0}}) {
        Windows().OpenRepairBatch(id, 0, QString(), count, gold);
        QVERIFY(!confirm->isEnabled());
    }
    // Closing every server window hides it without a word to the server.
    m_f->windows->CloseServerDialogs();
    QVERIFY(!m_f->windows->repairBatchWindow);
    QVERIFY(m_f->requests->Take().isEmpty());
    // This is a new window, so its button is looked up through the manager again and not through
    // the old pointer. Cancel does send e1, unlike the closing from outside just before.
    Windows().OpenRepairBatch(5, 0, QString(), 1, 1);
    QTest::mouseClick(Child<QPushButton>(m_f->windows->repairBatchWindow, "pb_cancel"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
}

// Fills the same window three times to see which grade it promises: one above the first item's
// own, or the second item's grade if there is one, or none at the top.
void tst_EquipmentWindows::rarityUpgradeNamesGradesAndStats()
{
    Windows().ShowRarityUpgrade();
    dlg_rarity_upgrade *w = m_f->windows->rarityUpgradeWindow;
    QVERIFY(w && w->isVisible());
    const quint32 stat = 25;  // a weapon's
    Windows().SetRarityUpgradeItems(Made(SampleData::Sword, {{45, 4}, {54, 2}, {stat, 40}}), nullptr, 20, 30,
                                    {{5, SampleData::HealthPotion}, {1, 999}});
    // Attribute 45 holds one more than the level shown, so a stored 4 gives [+3]. Attribute 54
    // holds the grade, here 2, with 3 as the next one.
    QCOMPARE(Text(w, "lbl_item1_name"), QStringLiteral("[+3] %1").arg(TypeName(SampleData::Sword)));
    QCOMPARE(Text(w, "lbl_item1_rarity"), RarityGrade::Name(2));
    QCOMPARE(Text(w, "lbl_item1_rarity2"), RarityGrade::Name(3));
    QCOMPARE(Child<QLabel>(w, "lbl_item1_rarity2")->palette().color(QPalette::WindowText), RarityGrade::Colour(3));
    const QString statName = m_f->state->GetText(GetItemAttTextId(stat));
    QCOMPARE(Text(w, "lbl_item1_att"), QStringLiteral("%1 : 40").arg(statName));
    // The range comes from the 20 and 30 passed in with the items. The current 40 plays no part in
    // it.
    QCOMPARE(Text(w, "lbl_item1_att2"), QStringLiteral("%1 : 20~30").arg(statName));
    QVERIFY(!Child<QLabel>(w, "lbl_item2_alert")->isVisibleTo(w));
    QTableWidget *list = Child<QTableWidget>(w, "twg_list");
    QCOMPARE(list->rowCount(), 1);  // type 999 has no row
    QCOMPARE(list->item(0, 0)->text(), QStringLiteral("5x %1 ").arg(TypeName(SampleData::HealthPotion)));
    // The row also carries its item type in a data role, so code that works with a row need not
    // read the type back out of the text.
    QCOMPARE(list->item(0, 0)->data(Qt::UserRole + 1).toUInt(), quint32(SampleData::HealthPotion));

    // A second item of grade 4 gives its grade; the warning shows.
    Windows().SetRarityUpgradeItems(Made(SampleData::Sword, {{54, 2}}), Made(SampleData::Shield, {{54, 4}}), 0, 0, {});
    // One step up from grade 2 would be 3. The shield's 4 wins, which tells the two rules apart.
    QCOMPARE(Text(w, "lbl_item1_rarity2"), RarityGrade::Name(4));
    QCOMPARE(Text(w, "lbl_item2_rarity"), RarityGrade::Name(4));
    QVERIFY(Child<QLabel>(w, "lbl_item2_alert")->isVisibleTo(w));
    // This sword has neither attribute 25 nor 45, so the stat line is empty and the name has no
    // level in front. Both had been filled by the earlier call and had to be cleared.
    QVERIFY(Text(w, "lbl_item1_att").isEmpty());
    QCOMPARE(Text(w, "lbl_item1_name"), TypeName(SampleData::Sword));
    // The grade after 5 has no name.
    Windows().SetRarityUpgradeItems(Made(SampleData::Sword, {{54, 5}}), nullptr, 0, 0, {});
    QCOMPARE(Text(w, "lbl_item1_rarity"), RarityGrade::Name(5));
    QVERIFY(Text(w, "lbl_item1_rarity2").isEmpty());
    QTest::mouseClick(Child<QPushButton>(w, "pb_confirm"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("56")});
    // Closing every server window leaves it open; its own button closes it.
    m_f->windows->CloseServerDialogs();
    QVERIFY(m_f->windows->rarityUpgradeWindow);
    QTest::mouseClick(Child<QPushButton>(w, "pb_close2"), Qt::LeftButton);
    // There is a single e1, from the button. The record was emptied just before
    // CloseServerDialogs(), so this also shows that the call sent nothing for this window.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
}

void tst_EquipmentWindows::rarityMaterialTooltipShowsTheNameAsWritten()
{
    const quint32 nameId = ItemTypeDatabase::Instance().FindType(SampleData::HealthPotion)->nameTextId;
    // The name is changed in the texts that all tests share, so it is kept here and written back
    // at the end.
    const QString kept = m_f->state->GetText(nameId);
    QTemporaryDir dir;
    // Writes a one-entry text file and loads it over the current texts. The same name goes into
    // all four columns, so it does not matter which of them is read.
    const auto rename = [&](const QString &name) {
        const QString path = dir.filePath(QStringLiteral("names.msg"));
        QVERIFY(TextFileWriter().Add(nameId, name, name, name, name).WriteTo(path));
        QVERIFY(m_f->state->Texts().Load(path, 1));
    };
    Windows().ShowRarityUpgrade();
    dlg_rarity_upgrade *w = m_f->windows->rarityUpgradeWindow;
    QTableWidget *list = Child<QTableWidget>(w, "twg_list");
    // Markup stays text, and so does an ampersand with none.
    for (const QString &name : {QStringLiteral("Rat & <b>Cheese</b>"), QStringLiteral("Salt & Pepper")}) {
        // The renaming has to come before the list is filled, because the row and its tooltip take
        // the name at that moment.
        rename(name);
        Windows().SetRarityUpgradeItems(Made(SampleData::Sword), nullptr, 0, 0, {{5, SampleData::HealthPotion}});
        QCOMPARE(list->rowCount(), 1);
        QCOMPARE(ShownTip(list->item(0, 0)->toolTip()), QStringLiteral("5x %1 ").arg(name));
    }
    rename(kept);
}

void tst_EquipmentWindows::rarityStatusResetsAndTimes()
{
    Windows().ShowRarityUpgrade();
    dlg_rarity_upgrade *w = m_f->windows->rarityUpgradeWindow;
    Windows().SetRarityUpgradeItems(Made(SampleData::Sword), nullptr, 0, 0, {{5, SampleData::HealthPotion}});
    // The number is a text id, and its text is what the label shows. A status also resets the
    // window: the names, the material list and the item cell are all empty afterwards.
    Windows().ShowRarityUpgradeStatus(true, 7202);
    QCOMPARE(Text(w, "lbl_error"), QStringLiteral("The second item will be destroyed!"));
    QVERIFY(Text(w, "lbl_item1_name").isEmpty());
    QCOMPARE(Child<QTableWidget>(w, "twg_list")->rowCount(), 0);
    QVERIFY(!Child<wgt_item_move>(w, "wgt_item")->item);
    QTimer *timer = w->findChild<QTimer *>(QStringLiteral("timer"));
    QVERIFY(timer && timer->isActive());
    QCOMPARE(timer->interval(), 3000);
    // Calls the slot by name instead of waiting three seconds for the timer. The call returns
    // false if no slot of that name exists, so a renaming shows up here.
    QVERIFY(QMetaObject::invokeMethod(w, "slot_timer_timeout"));
    QVERIFY(Text(w, "lbl_error").isEmpty());
}

void tst_EquipmentWindows::gemRows()
{
    Windows().ShowGems();
    dlg_gems *w = m_f->windows->gemsWindow;
    QVERIFY(w && w->isVisible());
    // Makes one socket: no gem means an empty one, a gem with set 0 has been placed but not
    // confirmed, and a gem with set 1 is fixed.
    const auto socket = [](std::shared_ptr<Item> gem, quint8 set) {
        auto s = std::make_shared<gemInfo>();
        s->gem = std::move(gem);
        s->set = set;
        return s;
    };
    Windows().SetGems(2, 0, Made(SampleData::Sword, {{45, 2}, {54, 1}}),
                      {socket(Made(SampleData::HealthPotion), 1), socket(Made(SampleData::HealthPotion), 0),
                       socket(nullptr, 0)});
    QCOMPARE(Text(w, "lbl_item_name"), QStringLiteral("[+1] %1").arg(TypeName(SampleData::Sword)));
    QCOMPARE(Text(w, "lbl_item_rarity"), RarityGrade::Name(1));
    QTableWidget *rows = Child<QTableWidget>(w, "twg_gems");
    // Looks the row up in the table at each call, so it stays right after the second SetGems()
    // replaces the row widgets.
    const auto row = [rows](int r) { return qobject_cast<gemWidget *>(rows->cellWidget(r, 0)); };
    // Of the three kinds of socket, only the one with a fixed gem offers removal. The placed gem
    // in row 1 is what makes confirm available.
    QVERIFY(row(0)->btn_remove->isVisibleTo(row(0)));
    QVERIFY(!row(1)->btn_remove->isVisibleTo(row(1)));
    QVERIFY(!row(2)->btn_remove->isVisibleTo(row(2)));
    QCOMPARE(row(0)->cell->layers.back().imageId, 1090);
    QCOMPARE(row(2)->cell->layers.back().imageId, 1084);
    QCOMPARE(row(1)->cell->slot, quint8(2));
    QVERIFY(Child<QPushButton>(w, "pb_confirm")->isEnabled());

    // All set or empty: nothing to confirm; a sixth socket and beyond get no row.
    gemInfoList seven;
    // Gems and empty sockets alternate, and all are marked as set, so nothing is left waiting for
    // confirmation. Seven sockets exceed the five rows.
    for (int i = 0; i < 7; ++i)
        seven.push_back(socket(i % 2 ? nullptr : Made(SampleData::HealthPotion), 1));
    Windows().SetGems(9, 0, Made(SampleData::Sword), seven);
    // The rows of the first filling are deleted later by event. Without delivering that event
    // here, findChildren() would count them along with the new ones.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Child<QPushButton>(w, "pb_confirm")->isEnabled());
    QCOMPARE(rows->rowCount(), 5);
    QCOMPARE(w->findChildren<gemWidget *>().size(), 5);
    // A socket kind outside the table draws no empty-socket picture.
    QCOMPARE(row(1)->cell->layers.size(), size_t(1));
}

void tst_EquipmentWindows::gemQuestionsSendOnYesOnly()
{
    Windows().ShowGems();
    dlg_gems *w = m_f->windows->gemsWindow;
    // The first gem is fixed and has a removal price of 500 gold and 2 stones; the second is
    // merely placed. One list thus allows both questions, setting and removing.
    auto set = std::make_shared<gemInfo>();
    set->gem = Made(SampleData::HealthPotion);
    set->set = 1;
    set->firstRemovalValue = 500;
    set->secondRemovalValue = 2;
    auto placed = std::make_shared<gemInfo>();
    placed->gem = Made(SampleData::HealthPotion);
    Windows().SetGems(1, 0, Made(SampleData::Sword), {set, placed});
    QTest::mouseClick(Child<QPushButton>(w, "pb_confirm"), Qt::LeftButton);
    QCOMPARE(Text(m_box.get(), "lbl_message"), QStringLiteral("Set the new gems?"));
    // A refused question must leave the record empty. The same button is then clicked again, which
    // also shows that No did not block the window.
    Answer(false);
    QVERIFY(m_f->requests->Take().isEmpty());
    QTest::mouseClick(Child<QPushButton>(w, "pb_confirm"), Qt::LeftButton);
    Answer(true);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("58")});

    auto *first = qobject_cast<gemWidget *>(Child<QTableWidget>(w, "twg_gems")->cellWidget(0, 0));
    QTest::mouseClick(first->btn_remove, Qt::LeftButton);
    QCOMPARE(Text(m_box.get(), "lbl_message"),
             QStringLiteral("Remove %1 for 500 gold and 2 stones?").arg(TypeName(SampleData::HealthPotion)));
    Answer(false);
    QVERIFY(m_f->requests->Take().isEmpty());
    QTest::mouseClick(first->btn_remove, Qt::LeftButton);
    Answer(true);
    // The request is 5b followed by a four-byte number, which is zero for this first row.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("5b00000000")});
}

void tst_EquipmentWindows::gemAttributeLines()
{
    // Attribute 12 is shown in hundredths with its suffix; 13 in whole numbers.
    const QString twelve = m_f->state->GetText(GetItemAttTypeInfo(12)->textId);
    const QString suffix = GetItemAttTypeInfo(12)->suffix;
    // The part before the point is filled up to two digits: 150 hundredths read 01.50, while 1234
    // read 12.34 and need no filling.
    QCOMPARE(gemWidget::AttributeLine(*Made(SampleData::HealthPotion, {{12, 150}})),
             QStringLiteral("%1 : 01.50").arg(twelve) + suffix);
    QCOMPARE(gemWidget::AttributeLine(*Made(SampleData::HealthPotion, {{12, 1234}})),
             QStringLiteral("%1 : 12.34").arg(twelve) + suffix);
    const QString thirteen = m_f->state->GetText(GetItemAttTypeInfo(13)->textId);
    // Attribute 12 is present but 0, so it gives no line. The 150 of attribute 13 stays a whole
    // number and gets no point.
    QCOMPARE(gemWidget::AttributeLine(*Made(SampleData::HealthPotion, {{13, 150}, {12, 0}})),
             QStringLiteral("%1 : 150").arg(thirteen) + GetItemAttTypeInfo(13)->suffix);
    // Upgrade level and grade do not count.
    QVERIFY(gemWidget::AttributeLine(*Made(SampleData::HealthPotion, {{45, 3}, {54, 2}})).isEmpty());
}

void tst_EquipmentWindows::dismantlingGridScrapAndGold()
{
    Windows().ShowEquipWaste();
    dlg_equip_waste *w = m_f->windows->equipWasteWindow;
    QVERIFY(w && w->isVisible());
    QTableWidget *grid = Child<QTableWidget>(w, "wtt_items");
    // The grid has six columns, so cell 7 sits in row 1, column 1.
    const auto cell = [grid](int i) {
        return qobject_cast<equipDismantleItemWidget *>(grid->cellWidget(i / 6, i % 6));
    };
    // The null entry keeps its place: cell 1 is empty and the shield stays in cell 2 instead of
    // moving up. The gold is past the 32-bit limit and must not be cut.
    Windows().SetEquipWasteContents({Made(SampleData::Sword), nullptr, Made(SampleData::Shield)},
                                    {{SampleData::Sword, 1}, {SampleData::HealthPotion, 12}}, 5000000000);
    QVERIFY(cell(0)->item && !cell(1)->item && cell(2)->item);
    QCOMPARE(Text(w, "sb_gold"), QStringLiteral("%L1").arg(quint64(5000000000)));
    // The sword's scrap ("1 2") sorts after the potion's ("0 0").
    QTableWidget *scrap = Child<QTableWidget>(w, "twg_sucata");
    QCOMPARE(scrap->rowCount(), 2);
    QCOMPARE(qobject_cast<equipDismantleItemSucataWidget *>(scrap->cellWidget(0, 0))->item->GetTypeId(),
             quint32(SampleData::HealthPotion));
    QCOMPARE(dlg_equip_waste::ScrapKey(SampleData::Sword), QStringLiteral("1 2"));
    // The rows are ordered by their key, but the key must not appear as text in the cell.
    QVERIFY(scrap->item(0, 0)->text().isEmpty());
    // A shorter list empties the cells beyond it.
    Windows().SetEquipWasteContents({Made(SampleData::Shield)}, {}, 0);
    // Cell 0 now holds the shield. Cell 2 held it before and has to be emptied, although the new
    // list does not mention that cell at all.
    QVERIFY(cell(0)->item && !cell(2)->item);
    QCOMPARE(scrap->rowCount(), 0);
}

void tst_EquipmentWindows::dismantlingRequests()
{
    Windows().ShowEquipWaste();
    dlg_equip_waste *w = m_f->windows->equipWasteWindow;
    QTableWidget *grid = Child<QTableWidget>(w, "wtt_items");
    // Eight entries with just the last one filled put the sword in cell 7, beyond the first row,
    // so a request with a wrong row or column calculation would show.
    ItemList cells(8);
    cells[7] = Made(SampleData::Sword);
    Windows().SetEquipWasteContents(cells, {}, 0);
    QWidget *seventh = grid->cellWidget(1, 1);
    // A double click on an empty cell has nothing to take out and must send nothing.
    QTest::mouseDClick(grid->cellWidget(0, 0), Qt::LeftButton);
    QVERIFY(m_f->requests->Take().isEmpty());
    QTest::mouseDClick(seventh, Qt::LeftButton);
    // The last byte is the number of the clicked cell, 07.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("d80307")});
    // A press on a filled cell arms a drag from it; dropped on cell 12 it
    // takes the piece out.
    QTest::mousePress(seventh, Qt::LeftButton);
    QCOMPARE(m_f->state->dragSource.kind, qint32(ItemLocation::Dismantle));
    QCOMPARE(m_f->state->dragSource.index, quint8(7));
    // Set by hand because the test moves no pointer. With the flag on, entering a cell counts as
    // the drop.
    m_f->state->dragInProgress = true;
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    // Row 2, column 0 is cell 12. The request still names cell 7, because it says what is taken
    // out and not where it was dropped.
    QCoreApplication::sendEvent(grid->cellWidget(2, 0), &enter);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("d80307")});
    QVERIFY(!m_f->state->dragInProgress);
    // Ends the press from above. The drag state is then put back by hand, since init() does not
    // touch it and later tests share this window.
    QTest::mouseRelease(seventh, Qt::LeftButton);
    m_f->window->itemDragState = 0;

    QTest::mouseClick(Child<QPushButton>(w, "pb_reset"), Qt::LeftButton);
    QTest::mouseClick(Child<QPushButton>(w, "pb_select_all"), Qt::LeftButton);
    // Reset and select all go out at once, without a question. Processing, which comes next, asks
    // first.
    QCOMPARE(m_f->requests->Take(), (QStringList{QStringLiteral("d804"), QStringLiteral("d805")}));
    QTest::mouseClick(Child<QPushButton>(w, "pb_process"), Qt::LeftButton);
    Answer(false);
    QVERIFY(m_f->requests->Take().isEmpty());
    QTest::mouseClick(Child<QPushButton>(w, "pb_process"), Qt::LeftButton);
    Answer(true);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("d806")});
}

void tst_EquipmentWindows::returnPressesNoServiceButton_data()
{
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("button");  // a click of it sends the request
    QTest::addColumn<QString>("request");
    QTest::newRow("repair") << "repair" << "pb_confirm" << "e5";
    QTest::newRow("batch repair") << "batch" << "pb_confirm" << "ea05000000";
    QTest::newRow("rarity upgrade") << "rarity" << "pb_confirm" << "56";
    // Uses select all, because the process button raises a question and its click alone would send
    // nothing.
    QTest::newRow("dismantling") << "waste" << "pb_select_all" << "d805";
}

// Return or Enter in a service window presses none of its buttons: only a
// click repairs, upgrades or fills the dismantling grid, and a clicked
// button is not pressed again by Return.
void tst_EquipmentWindows::returnPressesNoServiceButton()
{
    QFETCH(QString, window);
    QFETCH(QString, button);
    QFETCH(QString, request);
    // Becomes null when the window is deleted, so the checks after the key presses can tell a
    // closed window from an open one without touching freed memory.
    QPointer<QWidget> w;
    if (window == QLatin1String("repair")) {
        Windows().OpenRepair(NpcFixture::kMerchantId, 0, QStringLiteral("Broken?"));
        Windows().SetRepairItem(SampleData::Sword, 37, 1500);
        w = m_f->windows->fixEquipWindow;
    } else if (window == QLatin1String("batch")) {
        Windows().OpenRepairBatch(5, 0, QStringLiteral("Repair all?"), 3, 4500);
        w = m_f->windows->repairBatchWindow;
    } else if (window == QLatin1String("rarity")) {
        Windows().ShowRarityUpgrade();
        Windows().SetRarityUpgradeItems(Made(SampleData::Sword, {{54, 1}}), nullptr, 0, 0, {});
        w = m_f->windows->rarityUpgradeWindow;
    } else {
        Windows().ShowEquipWaste();
        w = m_f->windows->equipWasteWindow;
    }
    QVERIFY(w && w->isVisible());
    QPushButton *pressed = Child<QPushButton>(w, button.toLatin1().constData());
    QVERIFY(pressed && pressed->isEnabled());
    m_f->requests->Take();
    // The first round runs before any click. The second, after it, covers a button that the click
    // may have given the focus, where a key could press it again.
    PressReturnAndEnter(w);
    QVERIFY(w && w->isVisible());
    QCOMPARE(m_f->requests->Take(), QStringList());
    QTest::mouseClick(pressed, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{request});
    PressReturnAndEnter(w);
    QVERIFY(w && w->isVisible());
    QCOMPARE(m_f->requests->Take(), QStringList());
}

void tst_EquipmentWindows::screenshots()
{
    // Waits until the window is exposed before grabbing it. A failure in here ends the lambda
    // alone, so the remaining screenshots are still taken.
    const auto save = [](QWidget *w, const char *name) {
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QVERIFY(NpcFixture::Grab(*w).save(QStringLiteral(KV_TEST_OUTPUT_DIR "/%1.png").arg(QLatin1String(name))));
    };
    // The dropped item is set before the window is filled, because name, level and stat are taken
    // from it during the filling.
    m_f->state->improveItem = Made(SampleData::Sword, {{25, 20}});
    FillImprovement({{0, SampleData::HealthPotion, 3}, {0, SampleData::GoldCoins, 2}});
    Windows().SetEquipImproveChance(SampleData::GoldCoins, 4, 75.0, FailStack{3, 2, 10});
    save(Improve(), "equip_improve");

    Windows().OpenRepair(NpcFixture::kMerchantId, 0, QStringLiteral("Let me see your gear."));
    Windows().SetRepairItem(SampleData::Sword, 37, 1234567);
    save(m_f->windows->fixEquipWindow, "repair");
    Windows().OpenRepairBatch(5, 0, QStringLiteral("Repair everything you wear?"), 3, 4500);
    save(m_f->windows->repairBatchWindow, "repair_batch");

    Windows().ShowRarityUpgrade();
    // A first item of grade 2 and a second of grade 4 bring the grade change, the stat range and
    // the warning into a single picture.
    Windows().SetRarityUpgradeItems(Made(SampleData::Sword, {{54, 2}, {25, 40}}), Made(SampleData::Shield, {{54, 4}}),
                                    42, 48, {{5, SampleData::HealthPotion}, {200, SampleData::GoldCoins}});
    save(m_f->windows->rarityUpgradeWindow, "rarity_upgrade");

    Windows().ShowGems();
    auto set = std::make_shared<gemInfo>();
    set->gem = Made(SampleData::HealthPotion, {{54, 3}, {12, 150}});
    set->set = 1;
    auto placed = std::make_shared<gemInfo>();
    placed->gem = Made(SampleData::HealthPotion);
    // The three sockets show the three kinds of row: a fixed gem with a grade and an attribute, a
    // placed gem, and an empty socket.
    Windows().SetGems(2, 0, Made(SampleData::Sword, {{54, 1}}), {set, placed, std::make_shared<gemInfo>()});
    save(m_f->windows->gemsWindow, "gems");

    Windows().ShowEquipWaste();
    Windows().SetEquipWasteContents({Made(SampleData::Sword), Made(SampleData::Shield)},
                                    {{SampleData::HealthPotion, 12}, {SampleData::GoldCoins, 40}}, 1234567890123);
    save(m_f->windows->equipWasteWindow, "dismantle");
}

// Creates the application object and runs the class. The generated file has to be included below,
// as the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(tst_EquipmentWindows)
#include "tst_equipmentwindows.moc"
