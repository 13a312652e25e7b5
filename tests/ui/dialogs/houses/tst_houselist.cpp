// The house list window and the house preview on the offscreen platform,
// filled by the real parsers from the messages the test server's clerk
// writes: the town filter and availability, the sort orders, the details,
// the gold check and the question (which buys only the house it asked
// about), the map request and the preview redrawn by 0x96, the mark (shown
// at once on the open minimap and big map, from here and the own house), the
// status line; the preview's pixels from an area-1 store filled by 0x96;
// and a screenshot.
#include "HouseFixture.h"
#include "PaintCounter.h"

#include "ui/dialogs/houses/HousePreview.h"
#include "ui/dialogs/houses/dlg_house.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/MinimapLabel.h"
#include "ui/dialogs/minimap/dlg_minimap.h"
#include "ui/main/WindowManager.h"
#include "ui/widgets/RowTable.h"
#include "ui/widgets/StrokeLabel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

namespace {

using House = HouseScene::House;
using Cells = QList<std::uint32_t>;

// Houses stand 40 cells apart by id: id 9 gives centre 3360, 3000 and mark 3361, 3002. The mark
// differs from the centre on purpose, so a test that looks up the mark fails if the centre was
// used instead. The x is cut to 16 bits, so keep ids small. The house covers just its centre cell;
// a test that moves the centre must set the cells again.
House MakeHouse(std::uint32_t id, std::uint32_t nameText, std::uint8_t number, std::uint32_t town,
                std::uint16_t size, std::uint32_t value, std::uint32_t owners = 0, const QByteArray &owner = {})
{
    House h;
    h.id = id;
    h.nameText = nameText;
    h.number = number;
    h.town = town;
    h.size = size;
    h.value = value;
    // Whole division, so a value under 10 gives a rent of 0.
    h.rent = value / 10;
    h.owners = owners;
    h.owner = owner;
    h.centre = Position(std::uint16_t(3000 + 40 * id), 3000, 7);
    h.mark = Position(std::uint16_t(3001 + 40 * id), 3002, 7);
    h.tiles = {h.centre};
    return h;
}

// In the name order these three come out as Cottage, Elm House, Harbour Tower, which is neither
// the id order nor the order of the constants. The expected row orders below rest on that.
constexpr std::uint32_t kElm = SampleData::kHouseNameTextBase;
constexpr std::uint32_t kHarbour = SampleData::kHouseNameTextBase + 1;
constexpr std::uint32_t kCottage = SampleData::kHouseNameTextBase + 2;

// Colours of the sample sprites.
const QColor kGrass(60, 150, 60);
const QColor kBrown(110, 70, 30);
const QColor kGreen(30, 110, 40);
const QColor kBanner(230, 40, 200);

// The colour left when a black veil of the preview's alpha lies over c. Each channel is scaled by
// the same share and cut to a whole number: if the alpha were 51, the share would be 0.8 and the
// grass 60, 150, 60 would become 48, 120, 48.
QColor Veiled(const QColor &c)
{
    const double keep = 1.0 - HousePreview::kVeilAlpha / 255.0;
    return QColor(int(c.red() * keep), int(c.green() * keep), int(c.blue() * keep));
}

// Each channel may be off by 2, which absorbs the difference between the cut-off in Veiled and the
// painter's own rounding. The alpha must be exactly 255, so a pixel that was never painted over
// does not pass as a dark one.
bool Near(const QImage &image, int x, int y, const QColor &want)
{
    const QColor got = QColor::fromRgba(image.pixel(x, y));
    return std::abs(got.red() - want.red()) <= 2 && std::abs(got.green() - want.green()) <= 2
        && std::abs(got.blue() - want.blue()) <= 2 && got.alpha() == 255;
}

// What a failing pixel check shows; the picture is saved beside the test.
QByteArray Describe(const QImage &image, int x, int y)
{
    // The name is fixed, so a later failure in the same run overwrites the picture of an earlier
    // one.
    image.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/house_preview_failed.png"));
    return QStringLiteral("pixel %1, %2 is %3").arg(x).arg(y).arg(QColor::fromRgba(image.pixel(x, y)).name(QColor::HexArgb)).toUtf8();
}

// A macro and not a function because QFAIL returns from the function it stands in: inside a helper
// it would leave only the helper, and the test would go on. The do/while makes it one statement,
// which the loops below need, as they use it without braces. The arguments are evaluated again on
// failure, so pass nothing with side effects.
#define VERIFY_PIXEL(image, x, y, colour)                                                                   \
    do {                                                                                                   \
        if (!Near(image, x, y, colour))                                                                    \
            QFAIL(Describe(image, x, y).constData());                                                      \
    } while (false)

} // namespace

// All tests share one fixture, with its window manager, request log and map store, and init() puts
// back the house window, the log and the gold between them. Cells delivered by one test stay in
// the store for the next, which is why the preview tests each use a centre of their own. A typical
// test delivers a message with Open or Area, works the real widgets, then reads the labels, the
// request log or the preview's pixels.
class tst_HouseList : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void filterListsOnlyTownsWithHousesAndFreeHouses();
    void secondListAddsNoFilterEntries();
    void ordersByNameSizeOrValue_data();
    void ordersByNameSizeOrValue();
    void showsTheSelectedHousesDetails();
    void onlyAFreeHouseWithoutOwnerCanBeBought_data();
    void onlyAFreeHouseWithoutOwnerCanBeBought();
    void asksOnlyWhenTheGoldCoversTheValue();
    void yesBuysOnlyTheHouseItAskedAbout();
    void buysTheHouseChosenWithTheMouseOrKeys();
    void mapAsksTheServerAndTheAnswerRedrawsThePreview();
    void markGoesOnTheHouseInArea1();
    void markShowsOnTheOpenMaps_data();
    void markShowsOnTheOpenMaps();
    void statusLineClearsAfterFiveSeconds();
    void escapeClosesAndTellsTheServer();
    void emptyListLeavesNothingSelected();
    void previewVeilsTheSurroundingsAndBrightensTheHouse();
    void previewOfAWholeHouseAreaIsAllBright();
    void previewItemsReachLeftAndUp();
    void previewDrawsLayerTwoAfterItsPass();
    void screenshot();

private:
    // Read anew from the window manager on each call, because the window is destroyed and made
    // again between tests. Do not keep the pointer across init().
    dlg_house *Window() const { return m_f->windows->houseWindow; }
    // Finds the widget by its object name, so renaming one in the form breaks the tests at run
    // time and not at compile time. A wrong name or type gives null, which the callers use without
    // a check.
    template <typename T> T *Child(const char *name) const { return Window()->findChild<T *>(QLatin1String(name)); }
    QString Text(const char *name) const { return Child<QLabel>(name)->text(); }
    QTableWidget *Table() const { return Child<QTableWidget>("tableWidget"); }
    // The house ids in the order of the rows, top to bottom, so a single comparison covers both
    // what the filter lets through and how the rows are sorted.
    QList<quint32> ShownIds() const
    {
        QList<quint32> ids;
        for (int row = 0; row < Table()->rowCount(); ++row)
            ids << RowTable::RowId(Table(), row);
        return ids;
    }
    bool Open(const QList<House> &houses) { return m_f->Deliver({HouseScene::HouseList(houses)}); }
    // Fills the map store around the centre. The callback gets world coordinates, not offsets, and
    // returns the items of that cell; an empty list leaves the cell without items.
    bool Area(const Position &centre, const std::function<Cells(int, int)> &cell)
    {
        return m_f->Deliver({HouseScene::AreaAround(centre, cell)});
    }

    // Made in initTestCase and not in the constructor, so that a failed load is reported as a test
    // failure.
    std::unique_ptr<HouseFixture> m_f;
};

void tst_HouseList::initTestCase()
{
    m_f = std::make_unique<HouseFixture>();
    // A failure here makes Qt Test skip the test functions, so they can rely on loaded data.
    QVERIFY(m_f->loaded);
}

void tst_HouseList::cleanupTestCase() { m_f.reset(); }

// Runs before each test, and once in the middle of showsTheSelectedHousesDetails to start again
// with a fresh window. The log is emptied after the closing, so that whatever was recorded up to
// then cannot show up in the next test's Take().
void tst_HouseList::init()
{
    m_f->windows->ShowHouse(false, true);
    // Deferred deletions are not carried out by a plain processEvents() here, so they are sent by
    // name. Without this the old window could still be there when the next list arrives.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_f->requests->Take();
    PlayerSession::Instance().gold = 0;
}

void tst_HouseList::filterListsOnlyTownsWithHousesAndFreeHouses()
{
    // The message names town 9 first, yet town 2 is the first entry, so the entries do not follow
    // the order of the houses. House 3 is in town 2 but owned, and stays out of the rows while the
    // box is checked.
    QVERIFY(Open({MakeHouse(1, kElm, 1, 9, 20, 100), MakeHouse(2, kHarbour, 2, 2, 30, 100),
                  MakeHouse(3, kCottage, 3, 2, 10, 100, 1, "Brenna"), MakeHouse(4, kElm, 4, 2, 12, 100)}));
    QVERIFY(Window());
    auto *filter = Child<QComboBox>("cbx_town_filter");
    // No house of town 0: no entry for every town, the first town current.
    QCOMPARE(filter->count(), 2);
    QCOMPARE(filter->itemText(0), QStringLiteral("Donncaster"));
    QCOMPARE(filter->itemText(1), QStringLiteral("Port Rackham"));
    QCOMPARE(ShownIds(), (QList<quint32>{4, 2}));  // by name: Elm House 04, Harbour Tower 02
    QCOMPARE(Table()->currentRow(), 0);
    QCOMPARE(Text("lbl_house_name_value"), QStringLiteral("Elm House 04"));

    // Unchecking lets the owned house 3 in. Its Cottage sorts before the Elm House, so it becomes
    // row 0, and the selection is on row 0 again.
    Child<QCheckBox>("cbx_show_houses")->setChecked(false);
    QCOMPARE(ShownIds(), (QList<quint32>{3, 4, 2}));
    QCOMPARE(Table()->currentRow(), 0);
    // The second entry is town 9, whose one house is number 1 in the message.
    filter->setCurrentIndex(1);
    QCOMPARE(ShownIds(), QList<quint32>{1});
}

void tst_HouseList::secondListAddsNoFilterEntries()
{
    // A house of town 0 brings the entry for every town, which then stands first and is current,
    // so both houses show.
    QVERIFY(Open({MakeHouse(1, kElm, 1, 0, 20, 100), MakeHouse(2, kElm, 2, 19, 20, 100)}));
    auto *filter = Child<QComboBox>("cbx_town_filter");
    QCOMPARE(filter->count(), 2);
    QCOMPARE(filter->itemText(0), QStringLiteral("All"));  // text 359, town 0
    QCOMPARE(ShownIds(), (QList<quint32>{1, 2}));
    filter->setCurrentIndex(1);
    // The towns are swapped against the first list: house 5 is in town 19 and house 6 in town 0.
    // With the filter still on town 19 only 5 shows; had it gone back to the first entry, both
    // would.
    QVERIFY(Open({MakeHouse(5, kElm, 1, 19, 20, 100), MakeHouse(6, kElm, 2, 0, 20, 100)}));
    QCOMPARE(filter->count(), 2);
    QCOMPARE(filter->currentIndex(), 1);  // the same window keeps its filter
    QCOMPARE(ShownIds(), QList<quint32>{5});
}

// Each row names the radio button to click and the ids expected from the top. The houses are built
// so that the three orders all differ, and none of them is the order of the message.
void tst_HouseList::ordersByNameSizeOrValue_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<QList<quint32>>("ids");
    // Code units: upper case before lower case ("Premium" before "none").
    QTest::newRow("name") << QStringLiteral("rbt_name") << QList<quint32>{3, 1, 2};
    // Sizes 10, 20 and 30 belong to houses 2, 3 and 1.
    QTest::newRow("size") << QStringLiteral("rbt_size") << QList<quint32>{2, 3, 1};
    // Houses 1 and 3 both have value 500, so the lower id goes first; house 2 with 900 comes last.
    QTest::newRow("value, then id") << QStringLiteral("rbt_value") << QList<quint32>{1, 3, 2};
}

void tst_HouseList::ordersByNameSizeOrValue()
{
    QFETCH(QString, order);
    QFETCH(QList<quint32>, ids);
    QVERIFY(Open({MakeHouse(1, 338, 1, 2, 30, 500), MakeHouse(2, 339, 2, 2, 10, 900),
                  MakeHouse(3, kCottage, 3, 2, 20, 500)}));
    auto *button = Window()->findChild<QRadioButton *>(order);
    // A radio button reacts only on its indicator and text. The default click in the middle could
    // miss a short text in a wide button, so the click goes near the left edge.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(5, button->height() / 2));
    QVERIFY(button->isChecked());
    QCOMPARE(ShownIds(), ids);
    // Column 1 holds the size. The first row is house 2 with size 10 when ordered by size, house 3
    // with 20 by name and house 1 with 30 by value, so this also shows that the cells moved along
    // with the ids.
    QCOMPARE(Table()->item(0, 1)->text(), QString::number(order == QLatin1String("rbt_size") ? 10 : order ==
                                                          QLatin1String("rbt_name") ? 20 : 30));
}

void tst_HouseList::showsTheSelectedHousesDetails()
{
    // The owner's name carries tags on purpose, to catch a label or tooltip that would render it.
    // The rent is set apart from the tenth of the value that MakeHouse gives, so the two labels
    // cannot be mixed up unnoticed.
    House h = MakeHouse(7, kHarbour, 7, 19, 48, 1234567);
    h.floors = 3;
    h.rent = 98765;
    h.owner = "<b>Brenna</b>";
    h.owners = 2;
    QVERIFY(Open({h}));
    // The house is owned, so it is not listed until the box is unchecked.
    Child<QCheckBox>("cbx_show_houses")->setChecked(false);
    QCOMPARE(Text("lbl_house_name_value"), QStringLiteral("Harbour Tower 07"));
    QCOMPARE(Text("lbl_house_town_value"), QStringLiteral("Atol de Ferro"));
    QCOMPARE(Text("lbl_house_size_value"), QStringLiteral("48"));
    QCOMPARE(Text("lbl_house_floors_value"), QStringLiteral("3"));
    // The expected text is formatted with the same locale rule as the label, so the check holds
    // whatever group separator the machine uses.
    QCOMPARE(Text("lbl_house_value_value"), QStringLiteral("%L1").arg(1234567));
    QCOMPARE(Text("lbl_house_rent_value"), QStringLiteral("%L1").arg(98765));
    QCOMPARE(Text("lbl_house_owners_name_value"), QStringLiteral("2"));
    // The owner's name is shown as it stands, never as markup.
    QCOMPARE(Text("lbl_house_owner_name_value"), QStringLiteral("<b>Brenna</b>"));
    QCOMPARE(Child<QLabel>("lbl_house_owner_name_value")->textFormat(), Qt::PlainText);
    // Qt guesses the format of a tooltip and would render a raw tag, so the cell's tooltip must
    // not contain one.
    QVERIFY(!Table()->item(0, 0)->toolTip().contains(QStringLiteral("<b>")));
    QVERIFY(Child<QPushButton>("pb_add_mark")->isEnabled());
    // An owned house can be marked and shown on the map, but not bought.
    QVERIFY(!Child<QPushButton>("pb_action")->isEnabled());
    QVERIFY(Child<QPushButton>("pb_map")->isEnabled());

    // A town outside the table has no name and no filter entry; without
    // entries the filter lets every house through.
    init();
    // The window was closed first because an open one keeps its filter choice, here town 19. The
    // house is free, so the fresh window lists it without touching the box.
    QVERIFY(Open({MakeHouse(8, kElm, 1, 20, 10, 10)}));
    QCOMPARE(Child<QComboBox>("cbx_town_filter")->count(), 0);
    QCOMPARE(ShownIds(), QList<quint32>{8});
    QCOMPARE(Text("lbl_house_town_value"), QString());
}

// Both conditions must hold: the owner count is 0 and the owner's name is empty once its spaces
// are trimmed. Each of the last two rows breaks just one of them.
void tst_HouseList::onlyAFreeHouseWithoutOwnerCanBeBought_data()
{
    QTest::addColumn<quint32>("owners");
    QTest::addColumn<QByteArray>("owner");
    QTest::addColumn<bool>("buyable");
    QTest::newRow("free, no owner") << 0u << QByteArray() << true;
    QTest::newRow("free, owner only spaces") << 0u << QByteArray("   ") << true;
    QTest::newRow("free, an owner name") << 0u << QByteArray("Brenna") << false;
    QTest::newRow("owned") << 1u << QByteArray() << false;
}

void tst_HouseList::onlyAFreeHouseWithoutOwnerCanBeBought()
{
    QFETCH(quint32, owners);
    QFETCH(QByteArray, owner);
    QFETCH(bool, buyable);
    QVERIFY(Open({MakeHouse(1, kElm, 1, 2, 10, 10, owners, owner)}));
    // Needed for the rows that cannot be bought: a hidden house would leave nothing selected, and
    // the button would be disabled for that reason instead of the one under test.
    Child<QCheckBox>("cbx_show_houses")->setChecked(false);
    QCOMPARE(Child<QPushButton>("pb_action")->isEnabled(), buyable);
}

// Tries the gold one short of the value and then equal to it. Too little gold gives a status line
// with no question and no request; equal gold is enough to ask.
void tst_HouseList::asksOnlyWhenTheGoldCoversTheValue()
{
    QVERIFY(Open({MakeHouse(1, kElm, 1, 2, 10, 5000)}));
    PlayerSession::Instance().gold = 4999;
    QTest::mouseClick(Child<QPushButton>("pb_action"), Qt::LeftButton);
    QVERIFY(!m_f->box->isVisible());
    QCOMPARE(Window()->GetMessage(), QStringLiteral("You do not carry enough gold."));
    QCOMPARE(m_f->requests->Take(), QStringList());

    PlayerSession::Instance().gold = 5000;
    QTest::mouseClick(Child<QPushButton>("pb_action"), Qt::LeftButton);
    QVERIFY(m_f->box->isVisible());
    // The earlier refusal is cleared once the question is asked.
    QCOMPARE(Window()->GetMessage(), QString());
    // NO sends nothing and leaves the house selected, so the button can ask again at once.
    m_f->AnswerBox("pb_no");
    QCOMPARE(m_f->requests->Take(), QStringList());
    QTest::mouseClick(Child<QPushButton>("pb_action"), Qt::LeftButton);
    m_f->AnswerBox("pb_yes");
    // The request goes out only on YES, once, with the house's id. The window stays open after it.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b4") + HouseFixture::U32(1)});
    QVERIFY(Window());
}

void tst_HouseList::yesBuysOnlyTheHouseItAskedAbout()
{
    // Far above the values used here, so the gold check cannot be what stops a purchase.
    PlayerSession::Instance().gold = 100000;
    QVERIFY(Open({MakeHouse(1, kElm, 1, 2, 10, 50), MakeHouse(2, kHarbour, 1, 2, 10, 50)}));
    QCOMPARE(ShownIds().first(), 1u);
    QTest::mouseClick(Child<QPushButton>("pb_action"), Qt::LeftButton);
    QVERIFY(m_f->box->isVisible());
    // A new list under the question selects another house first.
    QVERIFY(Open({MakeHouse(2, kHarbour, 1, 2, 10, 50), MakeHouse(3, kCottage, 1, 2, 10, 50)}));
    // The question was about house 1, which the new list no longer has; the Cottage, house 3, now
    // stands first and is selected.
    QCOMPARE(ShownIds().first(), 3u);
    m_f->AnswerBox("pb_yes");
    // YES compares the house asked about with the one selected now. They are 1 and 3, so neither
    // is bought.
    QCOMPARE(m_f->requests->Take(), QStringList());

    // Rebuilt with the asked house still selected, YES buys it.
    QTest::mouseClick(Child<QPushButton>("pb_action"), Qt::LeftButton);
    // The rows are rebuilt, but house 3 is selected again, so the question still fits: the id
    // counts, not the row.
    QVERIFY(Open({MakeHouse(3, kCottage, 1, 2, 10, 50)}));
    m_f->AnswerBox("pb_yes");
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b4") + HouseFixture::U32(3)});
}

// A row clicked, or reached with the arrow keys, shows its house and is the
// one bought.
void tst_HouseList::buysTheHouseChosenWithTheMouseOrKeys()
{
    PlayerSession::Instance().gold = 100000;
    QVERIFY(Open({MakeHouse(21, kElm, 1, 2, 10, 50), MakeHouse(22, kHarbour, 2, 2, 30, 70),
                  MakeHouse(23, kCottage, 3, 2, 20, 90)}));
    QCOMPARE(ShownIds(), (QList<quint32>{23, 21, 22}));
    // The rows need their final layout before a click can be aimed at one.
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    // The item's rectangle is in viewport coordinates, so the click must go to the viewport and
    // not to the table. Row 2 is the Harbour Tower, house 22.
    QTest::mouseClick(Table()->viewport(), Qt::LeftButton, {}, Table()->visualItemRect(Table()->item(2, 1)).center());
    QCOMPARE(Text("lbl_house_name_value"), QStringLiteral("Harbour Tower 02"));
    QCOMPARE(Text("lbl_house_size_value"), QStringLiteral("30"));
    QTest::mouseClick(Child<QPushButton>("pb_action"), Qt::LeftButton);
    m_f->AnswerBox("pb_yes");
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b4") + HouseFixture::U32(22)});

    // From row 2 the key moves to row 1, the Elm House, house 21. The details must follow the
    // current row, not just mouse clicks.
    QTest::keyClick(Table(), Qt::Key_Up);
    QCOMPARE(Text("lbl_house_name_value"), QStringLiteral("Elm House 01"));
    QTest::mouseClick(Child<QPushButton>("pb_action"), Qt::LeftButton);
    m_f->AnswerBox("pb_yes");
    QTest::mouseClick(Child<QPushButton>("pb_map"), Qt::LeftButton);
    // The purchase and the map request both carry the id of the row reached by key, in the order
    // of the clicks.
    QCOMPARE(m_f->requests->Take(),
             (QStringList{QStringLiteral("b4") + HouseFixture::U32(21), QStringLiteral("b5") + HouseFixture::U32(21)}));
}

void tst_HouseList::mapAsksTheServerAndTheAnswerRedrawsThePreview()
{
    House h = MakeHouse(1, kElm, 1, 2, 10, 50);
    // The centre moves to a spot no other test here fills, so the first preview has no grass to
    // show. The cells move with it, or the house would lie outside its own preview.
    h.centre = Position(5000, 5000, 7);
    h.tiles = {h.centre};
    QVERIFY(Open({h}));
    const QImage before = Child<QLabel>("lbl_map")->pixmap(Qt::ReturnByValue).toImage();
    QVERIFY(!Near(before, 131, 83, kGrass));
    QTest::mouseClick(Child<QPushButton>("pb_map"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b5") + HouseFixture::U32(1)});
    // The button is disabled once the map was asked for, so a second click cannot send the request
    // again.
    QVERIFY(!Child<QPushButton>("pb_map")->isEnabled());
    const quint64 painted = Window()->GetPreviewRevision();
    QVERIFY(Area(h.centre, [](int, int) { return Cells{SampleData::Grass}; }));
    // The whole area comes in one message and must cause one redraw, not one for each cell.
    QCOMPARE(Window()->GetPreviewRevision(), painted + 1);
    const QImage after = Child<QLabel>("lbl_map")->pixmap(Qt::ReturnByValue).toImage();
    // A cell is 8 pixels wide and the centre is column 16, row 10, so it covers 128 to 135 across
    // and 80 to 87 down. Pixel 10, 10 lies in column 1, row 1, among the surroundings, and is
    // veiled.
    VERIFY_PIXEL(after, 131, 83, kGrass);
    VERIFY_PIXEL(after, 10, 10, Veiled(kGrass));
}

void tst_HouseList::markGoesOnTheHouseInArea1()
{
    const House h = MakeHouse(9, kCottage, 4, 2, 10, 50);
    QVERIFY(Open({h}));
    // Emptied first, so that a message found afterwards can only come from this click.
    m_f->state->screenMessage.reset();
    QTest::mouseClick(Child<QPushButton>("pb_add_mark"), Qt::LeftButton);
    // The map tells the game view itself.
    QVERIFY(m_f->state->screenMessage);
    QCOMPARE(m_f->state->screenMessage->text, QStringLiteral("Map mark added."));
    MinimapMarkEntry mark;
    // Looked up at the house's mark position, 3361, 3002 for id 9, not at its centre.
    QVERIFY(HouseFixture::HouseArea()->GetMark(h.mark, mark));
    // The mark takes the name as the list shows it, with the number padded to two digits.
    QCOMPARE(mark.description, QStringLiteral("Cottage 04"));
    QCOMPARE(int(mark.type), 4);
    QCOMPARE(int(mark.id), 0);
}

// A mark from the house list or the own house shows at once on the open
// minimap and big map, not when they next move.
void tst_HouseList::markShowsOnTheOpenMaps_data()
{
    // The message decides which window opens; the second column is that window's object name. The
    // two houses have different ids and so different mark positions, 3201 and 3241 across, so the
    // second row does not meet the mark of the first.
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<QString>("window");
    QTest::newRow("house list") << HouseScene::HouseList({MakeHouse(5, kElm, 2, 2, 10, 50)}) << "dlg_house";
    HouseScene::Own own;
    own.house = MakeHouse(6, kHarbour, 1, 2, 10, 50);
    QTest::newRow("own house") << HouseScene::OwnHouse(own) << "dlg_house_manage";
}

// Both maps are opened before the house window, then watched for a paint and a rebuild that follow
// the click on the mark button.
void tst_HouseList::markShowsOnTheOpenMaps()
{
    QFETCH(QByteArray, message);
    QFETCH(QString, window);
    WindowManager &windows = *m_f->windows;
    windows.CreateMinimapWindow();
    windows.ShowMinimap(true);
    windows.ShowBigMinimap(true, true);
    dlg_minimap *minimap = windows.minimapWindow;
    dlg_big_minimap *bigMap = windows.bigMinimapWindow;
    QVERIFY(minimap && bigMap);
    // A window that is not exposed gets no paint events, so the counts below would stay at zero.
    QVERIFY(QTest::qWaitForWindowExposed(minimap));
    QVERIFY(QTest::qWaitForWindowExposed(bigMap));
    QVERIFY(m_f->Deliver({message}));
    QWidget *shown = nullptr;
    // The two windows have different classes, so the one just opened is found by object name among
    // the visible top-level widgets.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == window && w->isVisible())
            shown = w;
    QVERIFY(shown);
    // The opening's own rebuild is done before the click.
    QTRY_VERIFY(bigMap->GetRebuildCount() > 0);
    // Paints still waiting from the opening are worked off before the counter is installed;
    // otherwise one of them could pass for the mark's.
    QCoreApplication::processEvents();
    PaintCounter paints;
    minimap->GetMinimapLabel()->installEventFilter(&paints);
    const std::uint64_t rebuilds = bigMap->GetRebuildCount();
    QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("pb_add_mark")), Qt::LeftButton);
    // Repaints come through the event loop, so the checks wait for them instead of looking once.
    QTRY_VERIFY2(paints.paints > 0, "the minimap does not show the mark");
    QTRY_VERIFY2(bigMap->GetRebuildCount() > rebuilds, "the big map does not show the mark");
    // init() closes only the house list, so the maps and the own-house window are closed here.
    // Left open, they would carry over into the next tests.
    windows.ShowBigMinimap(false, true);
    windows.ShowMinimap(false);
    windows.ShowHouseManage(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void tst_HouseList::statusLineClearsAfterFiveSeconds()
{
    QVERIFY(Open({MakeHouse(1, kElm, 1, 2, 10, 50)}));
    // The server sends the line as a text number, 2739, and the window shows the text behind it.
    QVERIFY(m_f->Deliver({Wire().U8(0x11).U8(1).U8(4).U32(2739).U8(0).U8(0)}));
    QCOMPARE(Window()->GetMessage(), QStringLiteral("You bought the house."));
    auto *timer = Window()->findChild<QTimer *>(QStringLiteral("alertTimer"));
    QVERIFY(timer->isActive());
    QCOMPARE(timer->interval(), dlg_house::kMessageMs);
    // The interval is checked above, so the test does not wait for it: the timer is stopped and
    // its timeout is fired by hand. The signal is private to QTimer and cannot be emitted from
    // here, but it can be invoked by name.
    timer->stop();
    QMetaObject::invokeMethod(timer, "timeout");
    QCOMPARE(Window()->GetMessage(), QString());
}

void tst_HouseList::escapeClosesAndTellsTheServer()
{
    QVERIFY(Open({MakeHouse(1, kElm, 1, 2, 10, 50)}));
    QTest::keyClick(Window(), Qt::Key_Escape);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("e1")});
    // The window goes by deferred deletion, so that event is sent before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!Window());
}

void tst_HouseList::emptyListLeavesNothingSelected()
{
    // An empty list still opens the window, with no rows, no filter entries and blank details.
    QVERIFY(Open({}));
    QVERIFY(Window());
    QCOMPARE(Table()->rowCount(), 0);
    QCOMPARE(Child<QComboBox>("cbx_town_filter")->count(), 0);
    QCOMPARE(Text("lbl_house_name_value"), QString());
    QVERIFY(!Child<QPushButton>("pb_action")->isEnabled());
    QVERIFY(!Child<QPushButton>("pb_add_mark")->isEnabled());
    // With nothing selected the button is disabled, and a click on it must neither ask nor send.
    QTest::mouseClick(Child<QPushButton>("pb_action"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList());
}

void tst_HouseList::previewVeilsTheSurroundingsAndBrightensTheHouse()
{
    const Position centre(6000, 6000, 7);
    QVERIFY(Area(centre, [](int, int) { return Cells{SampleData::Grass}; }));
    const QImage image = HousePreview::Paint(centre, {centre}, 1);
    // The preview is 31 cells by 19 at 8 pixels each, which gives 248 by 152.
    QCOMPARE(image.size(), QSize(248, 152));
    // Both corners of the centre cell, 128, 80 and 135, 87, are bright. Pixel 127, 80 belongs to
    // the cell on its left and is already veiled, so the edge is exact to the pixel.
    VERIFY_PIXEL(image, 128, 80, kGrass);
    VERIFY_PIXEL(image, 135, 87, kGrass);
    VERIFY_PIXEL(image, 127, 80, Veiled(kGrass));
    VERIFY_PIXEL(image, 0, 0, Veiled(kGrass));
    VERIFY_PIXEL(image, 247, 151, Veiled(kGrass));
    // A house without cells: all veiled.
    const QImage empty = HousePreview::Paint(centre, {}, 1);
    VERIFY_PIXEL(empty, 130, 82, Veiled(kGrass));
}

void tst_HouseList::previewOfAWholeHouseAreaIsAllBright()
{
    const Position centre(6100, 6000, 7);
    QVERIFY(Area(centre, [](int, int) { return Cells{SampleData::Grass}; }));
    QSet<Position> tiles;
    // The preview is not even around its centre: 16 columns to the left and 14 to the right, 10
    // rows above and 8 below. The loops cover just those 31 by 19 cells.
    for (int c = 0; c < 31; ++c)
        for (int r = 0; r < 19; ++r)
            tiles.insert(Position(std::uint16_t(centre.x - 16 + c), std::uint16_t(centre.y - 10 + r), 7));
    const QImage image = HousePreview::Paint(centre, tiles, 1);
    for (const QPoint p : {QPoint(0, 0), QPoint(247, 151), QPoint(130, 82), QPoint(7, 150)})
        VERIFY_PIXEL(image, p.x(), p.y(), kGrass);
}

void tst_HouseList::previewItemsReachLeftAndUp()
{
    const Position centre(6200, 6000, 7);
    QVERIFY(Area(centre, [centre](int x, int y) {
        return x == centre.x && y == centre.y ? Cells{SampleData::Tree} : Cells{};
    }));
    // Only the centre cell belongs to the house, yet the tree reaches over cells outside it. Its
    // pixels there must be bright too, since the items of a house cell are drawn after the veil.
    const QImage image = HousePreview::Paint(centre, {centre}, 1);
    // The 2 x 2 tree covers 120..135 across and 72..87 down: its top row
    // round leaves, its bottom row a square trunk, all over the veil.
    for (int x = 120; x <= 135; ++x)
        VERIFY_PIXEL(image, x, 84, kBrown);
    // 119 and 136 are the first pixels beside the tree, and 70 lies just above its top at 72, so a
    // sprite shifted by a cell fails here.
    QVERIFY(!Near(image, 119, 84, kBrown));
    QVERIFY(!Near(image, 136, 84, kBrown));
    VERIFY_PIXEL(image, 124, 76, kGreen);
    VERIFY_PIXEL(image, 132, 76, kGreen);
    QVERIFY(!Near(image, 124, 70, kGreen));
}

// The tree stands one cell right and down of the banner, so its sprite covers 128 to 143 across
// and 80 to 95 down. That takes in the whole centre cell with the banner.
void tst_HouseList::previewDrawsLayerTwoAfterItsPass()
{
    const Position centre(6300, 6000, 7);
    const Position below(centre.x + 1, centre.y + 1, 7);
    const Position west(centre.x - 5, centre.y, 7);
    QVERIFY(Area(centre, [&](int x, int y) {
        const Position p(std::uint16_t(x), std::uint16_t(y), 7);
        if (p == centre || p == west)
            return Cells{SampleData::HouseBanner};
        if (p == below)
            return Cells{SampleData::Tree};  // its leaves reach back over the centre cell
        return Cells{};
    }));
    const QImage image = HousePreview::Paint(centre, {centre, below}, 1);
    // The banner comes after the tree of its pass, bright over the veil;
    // the one on a surrounding cell is drawn before the veil.
    VERIFY_PIXEL(image, 131, 83, kBanner);
    VERIFY_PIXEL(image, 139, 91, kBrown);
    // The west banner is five columns left of the centre, in column 11, so its cell starts at
    // pixel 88. It is no house cell, so the veil lies over it.
    VERIFY_PIXEL(image, 8 * 11 + 3, 83, Veiled(kBanner));
}

void tst_HouseList::screenshot()
{
    House a = MakeHouse(11, kCottage, 1, 2, 20, 1500);
    a.centre = Position(7000, 7000, 7);
    // Five columns by four rows, 20 cells, the same as the size given to the house.
    for (int x = -2; x <= 2; ++x)
        for (int y = -1; y <= 2; ++y)
            a.tiles << Position(std::uint16_t(7000 + x), std::uint16_t(7000 + y), 7);
    // The area is delivered before the list, so the first preview already has its map. The trees
    // follow a fixed pattern of the coordinates, which keeps the picture the same from run to run.
    QVERIFY(Area(a.centre, [&a](int x, int y) {
        const Position p(std::uint16_t(x), std::uint16_t(y), 7);
        Cells cell{a.tiles.contains(p) ? SampleData::StoneFloor : SampleData::Grass};
        if (p == a.centre)
            cell << SampleData::HouseBanner;
        else if (!a.tiles.contains(p) && (x + 2 * y) % 7 == 0)
            cell << SampleData::Tree;
        return cell;
    }));
    // The Cottage sorts first and is selected, so the preview shows the area just filled. House 12
    // is owned and in another town, so it is not listed.
    QVERIFY(Open({a, MakeHouse(12, kHarbour, 7, 9, 40, 9000, 1, "Brenna"), MakeHouse(13, kElm, 2, 2, 12, 600)}));
    Window()->ShowMessage(QStringLiteral("You bought the house."));
    QVERIFY(QTest::qWaitForWindowExposed(Window()));
    const QImage shot = NpcFixture::Grab(*Window());
    QVERIFY(shot.save(QStringLiteral(KV_TEST_OUTPUT_DIR "/house_list.png")));
    QCOMPARE(shot.size(), QSize(628, 580));
}

// The class with Q_OBJECT stands in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(tst_HouseList)
#include "tst_houselist.moc"
