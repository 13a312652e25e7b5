// The enter-house, door access, transfer and upgrade windows on the
// offscreen platform, filled by the real parsers from the messages the test
// server's clerk writes: their orders, states and request bytes, the door's
// boxes turned by clicks, the transfer's three kinds (editable, fixed,
// accepted), the upgrade question that keeps its row, how each closes, all six
// closed together by the server or by leaving the world, and a
// screenshot of each.
#include "HouseFixture.h"

#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/houses/dlg_house_door_manage.h"
#include "ui/dialogs/houses/dlg_house_enter.h"
#include "ui/dialogs/houses/dlg_house_manage.h"
#include "ui/dialogs/houses/dlg_house_transfer.h"
#include "ui/dialogs/houses/dlg_house_upgrade.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/StrokeLabel.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTableWidget>
#include <QtTest>

namespace {

// The text id the messages here carry as a house's name. The windows join it with the house
// number, so kCottage with number 5 is shown as "Cottage 5".
constexpr std::uint32_t kCottage = SampleData::kHouseNameTextBase + 2;

// Three houses whose message order matches neither their points (5, 300, 40) nor their names, so a
// window that merely kept the order received would fail the tests. Only house 31 is not open. The
// owner's name carries tags to show whether a label takes them as markup.
QByteArray EnterList(std::uint32_t ownHouse)
{
    return HouseScene::EnterList(kCottage, 5, "<b>Alba</b>", ownHouse,
                                 {{31, 5, "Old Mill", false}, {32, 300, "Brenna's Hall", true}, {33, 40, "Zed", true}});
}

// Reads the first column as numbers in the order the rows stand at the moment, so a test can
// compare the result before and after a sort. Every row needs an item in column 0, since it is
// used without a check.
QList<quint32> Column0(const QTableWidget *table)
{
    QList<quint32> values;
    for (int row = 0; row < table->rowCount(); ++row)
        values << table->item(row, 0)->data(Qt::DisplayRole).toUInt();
    return values;
}

// Grabs the window once it is on the screen and keeps a copy under the test output directory. If
// the window is not exposed within Qt's default wait, the result is a null image of size 0 x 0,
// which fails the caller's size comparison.
QImage Shot(QWidget &window, const char *name)
{
    if (!QTest::qWaitForWindowExposed(&window))
        return QImage();
    const QImage shot = NpcFixture::Grab(window);
    shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/") + QLatin1String(name));
    return shot;
}

} // namespace

// All tests share one HouseFixture. A test delivers server messages through it, looks at the
// window that opened by way of W(), clicks or types, and compares the bytes that requests->Take()
// hands over with the expected ones. Take() also empties the record, so each comparison covers
// only what was sent since the last one. init() runs before every test and every data row and
// clears away what the previous one left.
class tst_HouseServices : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void enterListRanksByPointsAndColoursByOpen();
    void enterListSortsByRankOrName();
    void enterSendsTheChosenHouseAndCloses();
    void enterOwnHouseSendsItsIdEvenWithoutOne();
    void doorListsByNameAndSavesTheCheckedOnes();
    void doorSaveWithNothingCheckedSendsNoName();
    void doorBoxesTurnByClicks();
    void transferKinds_data();
    void transferKinds();
    void anEmptiedTransferGoldGoesAsNoGold();
    void upgradeAtTheMaximumCannotUpgrade();
    void upgradeListsTheNeededItemsAndAsks();
    void upgradeAsksNothingBeforeTheRowIsSelected();
    void upgradeQuestionKeepsItsRow();
    void returnPressesNoButton_data();
    void returnPressesNoButton();
    void screenshots();
    void closing_data();
    void closing();
    void allSixGoTogether_data();
    void allSixGoTogether();

private:
    // The manager's window pointers are null while a window is closed, and the tests rely on that
    // to see that one has gone. Read them again after each delivery or close.
    WindowManager &W() const { return *m_f->windows; }
    // Finds a child by type and object name, and gives null if either differs. Most callers use
    // the result at once, so a widget renamed in a window has to be renamed here too.
    template <typename T> T *Child(QWidget *w, const char *name) const
    {
        return w->findChild<T *>(QLatin1String(name));
    }
    // Makes the first category row current. Until then the upgrade window lists no items and its
    // button asks nothing, so tests of either call this after delivering the upgrade message. The
    // window must be open.
    void SelectCategory()
    {
        auto *categories = Child<QTableWidget>(W().houseUpgradeWindow, "twg_categories");
        categories->setCurrentCell(0, 0);
    }

    std::unique_ptr<HouseFixture> m_f;
};

// A failed check here makes Qt Test skip the test functions, so none of them runs without the
// sample data.
void tst_HouseServices::initTestCase()
{
    m_f = std::make_unique<HouseFixture>();
    QVERIFY(m_f->loaded);
}

void tst_HouseServices::cleanupTestCase() { m_f.reset(); }

// Closes the four windows most tests use. The house list and the own house's window are not among
// them; returnPressesNoButton, which opens them as well, closes those itself.
void tst_HouseServices::init()
{
    W().ShowHouseEnter(false, true);
    W().ShowHouseDoorManage(false, true);
    W().ShowHouseTransfer(false, true);
    W().ShowHouseUpgrade(false, true);
    // A window closed with deleteLater lives until its DeferredDelete event is handled, and a test
    // that never returns to the event loop would not get that far. Sending the events here keeps
    // an old window from being found by name in the next test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Emptied last, so that anything sent while the windows closed is not counted against the
    // coming test.
    m_f->requests->Take();
}

// The window ranks by points, highest first: 300, 40, 5 from a message that gave 5, 300, 40. Row 0
// is thus house 32, which is open and drawn white, and row 2 is house 31, which is closed and
// drawn grey.
void tst_HouseServices::enterListRanksByPointsAndColoursByOpen()
{
    QVERIFY(m_f->Deliver({EnterList(21)}));
    dlg_house_enter *enter = W().houseEnterWindow;
    QVERIFY(enter);
    auto *table = Child<QTableWidget>(enter, "tableWidget");
    QCOMPARE(Column0(table), (QList<quint32>{300, 40, 5}));
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Brenna's Hall"));
    // The row carries the house's id apart from the texts shown, so it still names the right house
    // after sorting.
    QCOMPARE(RowTable::RowId(table, 0), 32u);
    QCOMPARE(table->item(0, 1)->foreground().color(), QColor(255, 255, 255));
    QCOMPARE(table->item(2, 0)->foreground().color(), QColor(175, 175, 175));
    QCOMPARE(Child<QLabel>(enter, "lbl_house_name_value")->text(), QStringLiteral("Cottage 5"));
    QCOMPARE(Child<QLabel>(enter, "lbl_house_owner_value")->text(), QStringLiteral("<b>Alba</b>"));
    // text() returns the raw string even from a label that would draw it as rich text, so the
    // comparison above passes either way. Only the format shows that the tags appear as plain
    // characters.
    QCOMPARE(Child<QLabel>(enter, "lbl_house_owner_value")->textFormat(), Qt::PlainText);
    // The own house's id, 21, decides this text; an id of 0 gives the other one, checked in
    // enterOwnHouseSendsItsIdEvenWithoutOne.
    QCOMPARE(Child<QPushButton>(enter, "pb_enter_house")->text(), QStringLiteral("Enter my house"));
}

void tst_HouseServices::enterListSortsByRankOrName()
{
    QVERIFY(m_f->Deliver({EnterList(21)}));
    dlg_house_enter *enter = W().houseEnterWindow;
    auto *table = Child<QTableWidget>(enter, "tableWidget");
    // The list opens with the highest points first, so one click turns it to ascending. Sorted as
    // text, ascending would give 300, 40, 5, the very order it opened with.
    QTest::mouseClick(Child<QPushButton>(enter, "pb_table_rank"), Qt::LeftButton);
    QCOMPARE(Column0(table), (QList<quint32>{5, 40, 300}));  // numbers, not text
    // A change of column starts from A again: Brenna's Hall, Old Mill, Zed.
    QTest::mouseClick(Child<QPushButton>(enter, "pb_table_name"), Qt::LeftButton);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Brenna's Hall"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("Zed"));
    QVERIFY(table->isSortingEnabled());
}

// The button does nothing while no row is chosen; with one it sends be and the house's id, then
// closes the window.
void tst_HouseServices::enterSendsTheChosenHouseAndCloses()
{
    QVERIFY(m_f->Deliver({EnterList(21)}));
    dlg_house_enter *enter = W().houseEnterWindow;
    auto *table = Child<QTableWidget>(enter, "tableWidget");
    QTest::mouseClick(Child<QPushButton>(enter, "pb_enter_selected"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList());  // nothing chosen
    // Row 1 in points order is Zed with 40 points, house 33. The second house in the message is
    // 32, so an id looked up by row number in the message's order would fail here.
    table->setCurrentCell(1, 1);
    QTest::mouseClick(Child<QPushButton>(enter, "pb_enter_selected"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("be") + HouseFixture::U32(33)});
    QVERIFY(!W().houseEnterWindow);
}

// An own house of 0 changes the button's text but does not disable it: the click still sends be
// with the id 0 and closes the window. The empty list also shows that a message without houses
// opens the window.
void tst_HouseServices::enterOwnHouseSendsItsIdEvenWithoutOne()
{
    QVERIFY(m_f->Deliver({HouseScene::EnterList(kCottage, 5, "Alba", 0, {})}));
    dlg_house_enter *enter = W().houseEnterWindow;
    QCOMPARE(Child<QTableWidget>(enter, "tableWidget")->rowCount(), 0);
    QCOMPARE(Child<QPushButton>(enter, "pb_enter_house")->text(), QStringLiteral("No house of my own"));
    QTest::mouseClick(Child<QPushButton>(enter, "pb_enter_house"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("be") + HouseFixture::U32(0)});
    QVERIFY(!W().houseEnterWindow);
}

// Four entries become three rows in name order. carl comes twice, first unchecked and then
// checked, and the single row left for him is checked, so CheckedNames() starts with all three.
void tst_HouseServices::doorListsByNameAndSavesTheCheckedOnes()
{
    QVERIFY(m_f->Deliver({HouseScene::DoorAccess({{"bob", true}, {"Alice", true}, {"carl", false}, {"carl", true}})}));
    dlg_house_door_manage *door = W().houseDoorManageWindow;
    QVERIFY(door);
    auto *table = Child<QTableWidget>(door, "tableWidget");
    QCOMPARE(table->rowCount(), 3);  // the later flag of carl
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("Alice"));
    QCOMPARE(table->item(1, 1)->text(), QStringLiteral("bob"));
    QCOMPARE(table->item(2, 1)->text(), QStringLiteral("carl"));
    QCOMPARE(door->CheckedNames(), (QStringList{"Alice", "bob", "carl"}));
    // Row 1 is bob, which leaves Alice and carl. The request is cb, the count 2 in two bytes with
    // the low byte first (0200), and the names in row order. The e1 after it comes from the window
    // closing, so the save has to go out before the close.
    qobject_cast<QCheckBox *>(table->cellWidget(1, 0))->setChecked(false);
    QTest::mouseClick(Child<QPushButton>(door, "pb_save"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), (QStringList{QStringLiteral("cb0200") + HouseFixture::Str("Alice")
                                                     + HouseFixture::Str("carl"),
                                                 QStringLiteral("e1")}));
    QVERIFY(!W().houseDoorManageWindow);
}

// An empty choice is still sent, as cb with a count of 0 and no names, instead of being left out.
// The closing notice follows as usual.
void tst_HouseServices::doorSaveWithNothingCheckedSendsNoName()
{
    QVERIFY(m_f->Deliver({HouseScene::DoorAccess({{"Alice", false}})}));
    QTest::mouseClick(Child<QPushButton>(W().houseDoorManageWindow, "pb_save"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), (QStringList{QStringLiteral("cb0000"), QStringLiteral("e1")}));
}

// A click on a box's mark turns it; the saved names follow the boxes.
void tst_HouseServices::doorBoxesTurnByClicks()
{
    QVERIFY(m_f->Deliver({HouseScene::DoorAccess({{"Alice", true}, {"bob", false}, {"carl", true}})}));
    dlg_house_door_manage *door = W().houseDoorManageWindow;
    QVERIFY(QTest::qWaitForWindowExposed(door));
    auto *table = Child<QTableWidget>(door, "tableWidget");
    // Clicks the box's mark in one row and returns the state afterwards. A click without a
    // position lands in the middle of the widget, which can lie beside the mark when the box fills
    // a wide cell, so the style is asked where it draws the indicator.
    const auto clickMark = [table](int row) {
        auto *box = qobject_cast<QCheckBox *>(table->cellWidget(row, 0));
        QStyleOptionButton option;
        option.initFrom(box);
        const QRect mark = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        QTest::mouseClick(box, Qt::LeftButton, {}, mark.center());
        return box->isChecked();
    };
    // From Alice and carl checked, these two clicks lead to bob and carl, so the request again
    // holds two names but different ones. carl's box is not touched and keeps the server's flag.
    QVERIFY(clickMark(1));   // bob on
    QVERIFY(!clickMark(0));  // Alice off
    QTest::mouseClick(Child<QPushButton>(door, "pb_save"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), (QStringList{QStringLiteral("cb0200") + HouseFixture::Str("bob")
                                                     + HouseFixture::Str("carl"),
                                                 QStringLiteral("e1")}));
}

void tst_HouseServices::transferKinds_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QByteArray>("receiver");
    QTest::addColumn<quint32>("gold");
    QTest::addColumn<QString>("info");
    QTest::addColumn<QString>("sent");  // empty: no action
    QTest::newRow("editable: sends what was typed")
        << true << false << QByteArray("Brenna") << 25000u
        << QStringLiteral("Choose who receives the house and for how much gold.")
        << QStringLiteral("bd") + HouseFixture::Str("Corin") + HouseFixture::U32(777);
    // The server's values, not the line edit's 20 characters or the spin
    // box's 1000000000.
    const QByteArray longName("Bartholomew Longfellow III");
    // The name has 26 characters, so the line edit shows "Bartholomew Longfell", and the spin box
    // stops at 1000000000 of the 3000000000. The request must still hold the full name and sum,
    // which shows that a fixed transfer is not read back from its fields.
    QTest::newRow("fixed: sends what the server gave")
        << false << false << longName << 3000000000u << QStringLiteral("This transfer cannot be changed.")
        << QStringLiteral("bd") + HouseFixture::Str(longName) + HouseFixture::U32(3000000000u);
    // Editable and accepted are both set, and accepted wins: the fields are read-only and the
    // action button is hidden.
    QTest::newRow("accepted: no action") << true << true << QByteArray("Brenna") << 25000u
                                         << QStringLiteral("The transfer was accepted.") << QString();
}

// Each row delivers one transfer, checks how the fields show it, then clicks the action and
// compares the request. The expected text for le_pass_to_name and spx_gold is cut to the widgets'
// limits, while the expected request is not.
void tst_HouseServices::transferKinds()
{
    QFETCH(bool, editable);
    QFETCH(bool, accepted);
    QFETCH(QByteArray, receiver);
    QFETCH(quint32, gold);
    QFETCH(QString, info);
    QFETCH(QString, sent);
    QVERIFY(m_f->Deliver({HouseScene::Transfer(kCottage, 5, editable, "<u>Alba</u>", receiver, gold, accepted)}));
    dlg_house_transfer *transfer = W().houseTransferWindow;
    QVERIFY(transfer);
    // isVisible() is true for a child only while its window is shown too, and the check of the
    // action button depends on that.
    transfer->show();
    QCOMPARE(Child<QLabel>(transfer, "lbl_house_name")->text(), QStringLiteral("Cottage 5"));
    QCOMPARE(Child<QLabel>(transfer, "lbl_house_owner_name")->text(), QStringLiteral("<u>Alba</u>"));
    QCOMPARE(Child<QLabel>(transfer, "lbl_house_owner_name")->textFormat(), Qt::PlainText);
    QCOMPARE(Child<QLabel>(transfer, "lbl_info")->text(), info);
    QCOMPARE(Child<QLabel>(transfer, "lbl_house_accepted")->text(), accepted ? QStringLiteral("Yes") : QStringLiteral("No"));
    auto *name = Child<QLineEdit>(transfer, "le_pass_to_name");
    auto *spin = Child<QSpinBox>(transfer, "spx_gold");
    QCOMPARE(name->text(), QString::fromUtf8(receiver.left(20)));
    // The limit is applied before the conversion to int, since 3000000000 does not fit into a
    // 32-bit int.
    QCOMPARE(spin->value(), int(qMin<quint32>(gold, 1000000000u)));
    QCOMPARE(name->isReadOnly(), !editable || accepted);
    QCOMPARE(spin->isReadOnly(), !editable || accepted);
    auto *action = Child<QPushButton>(transfer, "pb_action");
    QCOMPARE(action->isVisible(), !accepted);
    if (sent.isEmpty())
        return;
    // Only the editable row types something. The fixed one goes straight to the click and must
    // send what the message held.
    if (editable) {
        name->setText(QStringLiteral("Corin"));
        spin->setValue(777);
    }
    QTest::mouseClick(action, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{sent});
    QVERIFY(!W().houseTransferWindow);
}

// 4000 typed over the server's gold and erased again with Backspace: the
// box shows nothing when the action is clicked, and the transfer goes for
// no gold, not for the 4 left of the typing.
void tst_HouseServices::anEmptiedTransferGoldGoesAsNoGold()
{
    QVERIFY(m_f->Deliver({HouseScene::Transfer(kCottage, 5, true, "Alba", "Brenna", 25000, false)}));
    dlg_house_transfer *transfer = W().houseTransferWindow;
    QVERIFY(transfer);
    transfer->show();
    QVERIFY(QTest::qWaitForWindowExposed(transfer));
    auto *spin = Child<QSpinBox>(transfer, "spx_gold");
    QTest::mouseClick(spin, Qt::LeftButton);
    // Selecting everything first makes the typed digits replace 25000 instead of joining it.
    QTest::keyClick(spin, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(spin, QStringLiteral("4000"));
    // The text shrinks from 4000 to 400, 40, 4 and then nothing. A spin box does not take an empty
    // text as a value, so its value() can stay at 4 while the box looks empty.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(spin, Qt::Key_Backspace);
    // Checked before the click, because a spin box that loses the focus puts its value back as
    // text.
    QCOMPARE(spin->text(), QString());
    QTest::mouseClick(Child<QPushButton>(transfer, "pb_action"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("bd") + HouseFixture::Str("Brenna") + HouseFixture::U32(0)});
    QVERIFY(!W().houseTransferWindow);
}

// Level 3 of 3: even with the category selected there is nothing to bring, the button is disabled
// and the text says why.
void tst_HouseServices::upgradeAtTheMaximumCannotUpgrade()
{
    QVERIFY(m_f->Deliver({HouseScene::Upgrade(3, 3, {})}));
    dlg_house_upgrade *upgrade = W().houseUpgradeWindow;
    QVERIFY(upgrade);
    SelectCategory();
    QCOMPARE(Child<StrokeLabel>(upgrade, "lbl_option_info")->text(), QStringLiteral("Your house is at its highest level."));
    QVERIFY(!Child<QPushButton>(upgrade, "pb_upgrade")->isEnabled());
    QCOMPARE(Child<QTableWidget>(upgrade, "tableWidget")->rowCount(), 0);
}

// The question stands between the click and the request: no sends nothing and lets the player ask
// again, yes sends cc01. The window stays open afterwards, unlike the enter and transfer windows.
void tst_HouseServices::upgradeListsTheNeededItemsAndAsks()
{
    using namespace SampleData;
    // Level 2 of 5. The potion comes first in the message but second in the table, and 9999 is no
    // item type of the sample data, so three entries give two rows.
    QVERIFY(m_f->Deliver({HouseScene::Upgrade(2, 5, {{HealthPotion, 5}, {GoldCoins, 1500}, {9999, 1}})}));
    dlg_house_upgrade *upgrade = W().houseUpgradeWindow;
    SelectCategory();
    auto *items = Child<QTableWidget>(upgrade, "tableWidget");
    // By name, the unknown type left out.
    QCOMPARE(items->rowCount(), 2);
    QCOMPARE(items->item(0, 1)->text(), QStringLiteral("gold coins"));
    // Formatted with the default locale's digit grouping, as the window does it, so the test does
    // not depend on the separator in use on the machine.
    QCOMPARE(items->item(0, 2)->text(), QStringLiteral("%L1").arg(1500));
    QCOMPARE(items->item(1, 1)->text(), QStringLiteral("health potion"));
    QVERIFY(!items->item(0, 0)->icon().isNull());
    QCOMPARE(Child<StrokeLabel>(upgrade, "lbl_option_info")->text(), QStringLiteral("Bring the items to go up a level."));
    QTest::mouseClick(Child<QPushButton>(upgrade, "pb_upgrade"), Qt::LeftButton);
    QVERIFY(m_f->box->isVisible());
    m_f->AnswerBox("pb_no");
    QCOMPARE(m_f->requests->Take(), QStringList());
    QTest::mouseClick(Child<QPushButton>(upgrade, "pb_upgrade"), Qt::LeftButton);
    m_f->AnswerBox("pb_yes");
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("cc01")});
    QVERIFY(W().houseUpgradeWindow);
}

// The message names one item, yet the item table stays empty and no question appears until a
// category is selected.
void tst_HouseServices::upgradeAsksNothingBeforeTheRowIsSelected()
{
    QVERIFY(m_f->Deliver({HouseScene::Upgrade(2, 5, {{SampleData::HealthPotion, 5}})}));
    QTest::mouseClick(Child<QPushButton>(W().houseUpgradeWindow, "pb_upgrade"), Qt::LeftButton);
    QVERIFY(!m_f->box->isVisible());
    QCOMPARE(Child<QTableWidget>(W().houseUpgradeWindow, "tableWidget")->rowCount(), 0);
}

void tst_HouseServices::upgradeQuestionKeepsItsRow()
{
    QVERIFY(m_f->Deliver({HouseScene::Upgrade(2, 5, {{SampleData::HealthPotion, 5}})}));
    SelectCategory();
    QTest::mouseClick(Child<QPushButton>(W().houseUpgradeWindow, "pb_upgrade"), Qt::LeftButton);
    QVERIFY(m_f->box->isVisible());
    // A new state rebuilds the row under the question, and it is selected again.
    QVERIFY(m_f->Deliver({HouseScene::Upgrade(3, 5, {{SampleData::HealthPotion, 7}})}));
    SelectCategory();
    // The yes belongs to the row the question was asked for, at level 2. The row now in its place
    // stands for level 3 and needs 7 potions, not 5, so nothing may be sent for it.
    m_f->AnswerBox("pb_yes");
    QCOMPARE(m_f->requests->Take(), QStringList());
}

// Return or Enter where the keyboard is, in any of the six house windows,
// presses none of the window's buttons; a click still does.
void tst_HouseServices::returnPressesNoButton_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("rowClicked");  // a table whose first row is clicked first
    QTest::addColumn<QStringList>("keyboard");  // where Return is pressed; "" the window
    QTest::addColumn<QString>("button");  // pressed after, then Return again
    // One house serves two rows: as the only entry of the house list and as the house in the
    // own-house message.
    HouseScene::House house;
    house.id = 11;
    house.nameText = kCottage;
    house.number = 3;
    house.town = 2;
    house.size = 12;
    house.centre = Position(3000, 3000, 7);
    house.mark = Position(3001, 3001, 7);
    house.tiles = {house.centre};
    HouseScene::Own own;
    own.house = house;
    own.names = {{"Corin", 2}, {"Dara", 3}};
    // The mark button was the list's and the own house's default.
    QTest::newRow("house list") << HouseScene::HouseList({house}) << "dlg_house" << "tableWidget"
                                << QStringList{"tableWidget", ""} << "pb_map";
    // No table row is clicked first here, so Return is pressed at the window itself, both before
    // and after the save.
    QTest::newRow("own house") << HouseScene::OwnHouse(own) << "dlg_house_manage" << QString()
                               << QStringList{""} << "pb_save";
    // Return entered the clicked house and closed the window.
    QTest::newRow("enter") << EnterList(21) << "dlg_house_enter" << "tableWidget" << QStringList{"tableWidget", ""}
                           << "pb_table_name";
    // Return saved the door's names and closed the window.
    QTest::newRow("door") << HouseScene::DoorAccess({{"Alice", true}, {"bob", false}}) << "dlg_house_door_manage"
                          << "tableWidget" << QStringList{"tableWidget", ""} << QString();
    // Return in the name or the gold sent the transfer half typed.
    QTest::newRow("transfer") << HouseScene::Transfer(kCottage, 5, true, "Alba", "", 0, false)
                              << "dlg_house_transfer" << QString() << QStringList{"le_pass_to_name", "spx_gold", ""}
                              << QString();
    // Return asked to upgrade.
    QTest::newRow("upgrade") << HouseScene::Upgrade(2, 5, {{SampleData::HealthPotion, 5}}) << "dlg_house_upgrade"
                             << "twg_categories" << QStringList{"twg_categories", ""} << QString();
}

void tst_HouseServices::returnPressesNoButton()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, window);
    QFETCH(QString, rowClicked);
    QFETCH(QStringList, keyboard);
    QFETCH(QString, button);
    // These two windows are not closed by init(), so a row would otherwise meet the one left open
    // by the row before. Requests are dropped after the close for the same reason as there.
    W().ShowHouse(false, true);
    W().ShowHouseManage(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f->requests->Take();
    QVERIFY(m_f->Deliver({message}));
    // Becomes null by itself when the window is deleted, so the checks after each key press do not
    // touch a dead pointer.
    QPointer<QWidget> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == window)
            shown = w;
    QVERIFY(shown && shown->isVisible());
    if (!rowClicked.isEmpty()) {
        // On the last column, past a door's check box, and through the
        // widget that draws the cell where there is one.
        auto *table = shown->findChild<QTableWidget *>(rowClicked);
        // The rectangle is in the viewport's coordinates. A widget drawing the cell would get the
        // click in a real window, so it is looked up at that point and the position is converted
        // to its own coordinates.
        const QPoint at = table->visualItemRect(table->item(0, table->columnCount() - 1)).center();
        QWidget *cell = table->viewport()->childAt(at);
        if (cell)
            QTest::mouseClick(cell, Qt::LeftButton, {}, cell->mapFrom(table->viewport(), at));
        else
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
        // Without a current row, Return could do nothing simply because no house or name was
        // chosen, and the test would prove little.
        QCOMPARE(table->currentRow(), 0);
    }
    // Presses both the main Return key and the keypad's Enter at each named widget, and after
    // every press checks that the window is still there, nothing was sent, no question is open and
    // no screen message appeared.
    const auto pressReturn = [&] {
        for (const QString &name : keyboard) {
            QWidget *target = name.isEmpty() ? shown.data() : shown->findChild<QWidget *>(name);
            QVERIFY2(target, qPrintable(name));
            for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
                // Cleared before each press, so a message found afterwards can only come from that
                // press.
                m_f->state->screenMessage.reset();
                QTest::keyClick(target, key);
                QVERIFY2(shown, qPrintable(name));
                QCOMPARE(m_f->requests->Take(), QStringList());
                QVERIFY2(!m_f->box->isVisible(), qPrintable(name));
                QVERIFY2(!m_f->state->screenMessage, qPrintable(name));  // no mark
            }
        }
    };
    pressReturn();
    if (button.isEmpty())
        return;
    // In a Qt dialog a button that takes the focus can become the default one, which Return then
    // presses. The keys are therefore tried again after a real click.
    QTest::mouseClick(shown->findChild<QPushButton *>(button), Qt::LeftButton);
    // The click may have sent a request of its own, which must not be taken for one caused by
    // Return.
    m_f->requests->Take();
    pressReturn();
}

void tst_HouseServices::screenshots()
{
    QVERIFY(m_f->Deliver({EnterList(21), HouseScene::DoorAccess({{"Corin", true}, {"Dara", false}, {"eli", true}}),
                          HouseScene::Transfer(kCottage, 5, true, "Alba", "Brenna", 25000, false),
                          HouseScene::Upgrade(2, 5, {{SampleData::HealthPotion, 5}, {SampleData::GoldCoins, 1500}})}));
    // Selected so that the upgrade window's picture includes the needed items and the text beside
    // them.
    SelectCategory();
    const struct
    {
        QWidget *window;
        const char *file;
        // The exact size expected of the grabbed window; a layout that changes a window's size
        // needs its entry changed as well.
        QSize size;
    } shots[] = {{W().houseEnterWindow, "house_enter.png", QSize(400, 513)},
                 {W().houseDoorManageWindow, "house_door.png", QSize(350, 440)},
                 {W().houseTransferWindow, "house_transfer.png", QSize(403, 247)},
                 {W().houseUpgradeWindow, "house_upgrade.png", QSize(501, 347)}};
    for (const auto &s : shots) {
        QVERIFY(s.window);
        QCOMPARE(Shot(*s.window, s.file).size(), s.size);
    }
}


// The cross, the transfer's close button and Escape (at the window or where
// the keyboard is) close the four windows; only the door's close tells the
// server.
void tst_HouseServices::closing_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("how");  // a button's name, or "Escape@" and the widget ("" the window)
    QTest::addColumn<QStringList>("sent");
    const QByteArray enter = EnterList(21);
    const QByteArray door = HouseScene::DoorAccess({{"Alice", true}});
    const QByteArray transfer = HouseScene::Transfer(kCottage, 5, true, "Alba", "Brenna", 10, false);
    const QByteArray upgrade = HouseScene::Upgrade(2, 5, {{SampleData::HealthPotion, 5}});
    const QStringList none, notice{QStringLiteral("e1")};
    QTest::newRow("enter, cross") << enter << "dlg_house_enter" << "pb_close" << none;
    // With the focus in the list the key reaches the table first, and must still get from there to
    // the window.
    QTest::newRow("enter, Escape in the list") << enter << "dlg_house_enter" << "Escape@tableWidget" << none;
    QTest::newRow("door, cross") << door << "dlg_house_door_manage" << "pb_close" << notice;
    QTest::newRow("door, Escape in the list") << door << "dlg_house_door_manage" << "Escape@tableWidget" << notice;
    QTest::newRow("transfer, cross") << transfer << "dlg_house_transfer" << "pb_close" << none;
    QTest::newRow("transfer, close button") << transfer << "dlg_house_transfer" << "pb_close_btn" << none;
    QTest::newRow("transfer, Escape in the name") << transfer << "dlg_house_transfer" << "Escape@le_pass_to_name" << none;
    QTest::newRow("transfer, Escape in the gold") << transfer << "dlg_house_transfer" << "Escape@spx_gold" << none;
    QTest::newRow("upgrade, cross") << upgrade << "dlg_house_upgrade" << "pb_close" << none;
    QTest::newRow("upgrade, Escape") << upgrade << "dlg_house_upgrade" << "Escape@" << none;
}

// Finds the window by its object name, closes it in the way the row names, and checks the request,
// the deletion and the manager's pointers.
void tst_HouseServices::closing()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, window);
    QFETCH(QString, how);
    QFETCH(QStringList, sent);
    QVERIFY(m_f->Deliver({message}));
    QPointer<QWidget> shown;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == window && w->isVisible())
            shown = w;
    QVERIFY(shown);
    QVERIFY(QTest::qWaitForWindowExposed(shown));
    if (how.startsWith(QLatin1String("Escape@"))) {
        // Drops the seven characters of "Escape@": "Escape@spx_gold" leaves spx_gold, and
        // "Escape@" alone leaves an empty name, which stands for the window.
        const QString name = how.mid(7);
        QWidget *target = name.isEmpty() ? shown.data() : shown->findChild<QWidget *>(name);
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_Escape);
    } else {
        QTest::mouseClick(shown->findChild<QPushButton *>(how), Qt::LeftButton);
    }
    QCOMPARE(m_f->requests->Take(), sent);
    // Closing only schedules the deletion. Once the event is handled the null pointer proves that
    // the window was really deleted and not just hidden.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!shown);
    QVERIFY(!W().houseEnterWindow && !W().houseDoorManageWindow && !W().houseTransferWindow && !W().houseUpgradeWindow);
}

// The server closing its windows (0xE0), or the world left, takes every
// open house window away; the list, the own house and the door tell the
// server once each.
void tst_HouseServices::allSixGoTogether_data()
{
    QTest::addColumn<bool>("byServer");
    QTest::newRow("server's close") << true;
    QTest::newRow("world left") << false;
}

// Opens all six windows with a single delivery, so the test also shows that none of them replaces
// another. Both ways of closing have to give the same result.
void tst_HouseServices::allSixGoTogether()
{
    QFETCH(bool, byServer);
    HouseScene::House house;
    house.id = 11;
    house.nameText = kCottage;
    house.centre = Position(3000, 3000, 7);
    house.mark = house.centre;
    house.tiles = {house.centre};
    HouseScene::Own own;
    own.house = house;
    QVERIFY(m_f->Deliver({HouseScene::HouseList({house}), HouseScene::OwnHouse(own), EnterList(21),
                          HouseScene::DoorAccess({{"Alice", true}}),
                          HouseScene::Transfer(kCottage, 5, true, "Alba", "Brenna", 10, false),
                          HouseScene::Upgrade(2, 5, {{SampleData::HealthPotion, 5}})}));
    QList<QPointer<QWidget>> shown;
    shown << W().houseWindow << W().houseManageWindow << W().houseEnterWindow << W().houseDoorManageWindow
          << W().houseTransferWindow << W().houseUpgradeWindow;
    for (const QPointer<QWidget> &w : shown)
        QVERIFY(w && w->isVisible());
    // The server's close is a message of one byte with no content; leaving the world is the direct
    // call to the manager.
    if (byServer)
        QVERIFY(m_f->Deliver({QByteArray(1, char(0xe0))}));
    else
        W().CloseAllWindows();
    // Three equal notices, one each for the list, the own house and the door. A window that
    // reported its close twice would make this longer.
    QCOMPARE(m_f->requests->Take(), (QStringList{"e1", "e1", "e1"}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const QPointer<QWidget> &w : shown)
        QVERIFY(!w);
    QVERIFY(!W().houseWindow && !W().houseManageWindow && !W().houseEnterWindow && !W().houseDoorManageWindow
            && !W().houseTransferWindow && !W().houseUpgradeWindow);
}

// Supplies main() with the application object the windows need. The moc include after it is
// required because a class with Q_OBJECT is declared in a source file.
QTEST_MAIN(tst_HouseServices)
#include "tst_houseservices.moc"
