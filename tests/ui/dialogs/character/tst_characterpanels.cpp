// The character sheet with its rows, the outfit window and the skills window
// on the offscreen platform, on the sample data set, opened and updated the
// way the server's messages do it: the categories' rows and formats, the
// skill progress without wrapping, experience per hour, the scroll kept
// across rebuilds, emblems, timer and stamina; the outfit filters, the worn
// look chosen, confirm only for a usable outfit of the own vocation, turning,
// live colours, the set-look request and try-on; the spell tabs, the levels
// open to the vocation, the level-up button and its request, and the refresh
// after a level change. Each row kind is compared with its reference picture.
#include "NpcFixture.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "data/ColorPalette.h"
#include "data/SpellTable.h"
#include "net/PlayerWindows.h"
#include "net/QuestWindows.h"
#include "ui/dialogs/character/CharacterWindowParts.h"
#include "ui/dialogs/character/dlg_outfit.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "ui/dialogs/character/dlg_show_image.h"
#include "ui/dialogs/character/dlg_skills.h"
#include "ui/dialogs/character/piWidget.h"
#include "ui/widgets/FormParts.h"
#include "ui/widgets/Dialog.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "ui/widgets/StrokeLabel.h"

#include <QComboBox>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTableWidget>
#include <QtTest>

using namespace SampleData;
using CharacterWindowParts::Text;

namespace {

// KV_TEST_OUTPUT_DIR has to be a string-literal macro, since the slash is glued to it at compile
// time. The screenshots go to this directory, and so does the picture of a row that differs from
// its reference.
QString Shot(const QString &name) { return QStringLiteral(KV_TEST_OUTPUT_DIR "/") + name; }

// 0x22 with that experience and speed; the other fields as a level-20
// player with 6 skill points, unless told otherwise.
QByteArray Stats(quint64 experience, quint16 speed = 300, quint16 level = 20, quint16 skillPoints = 6)
{
    // The order and width of these fields are the message's layout, so a value can be changed here
    // but not moved. The experience is a total, not a gain: with 1000 in the session, Stats(1500)
    // is measured as a gain of 500. Delivering it also replaces what init put in the session, for
    // example the 3 skill points by the default 6.
    return Wire()
        .U8(0x22)
        .U16(level)
        .U64(experience)
        .U16(speed)
        .U32(180)
        .U32(220)
        .U32(30)
        .U32(40)
        .U8(3)
        .U16(1234)
        .U16(3479)
        .U64(5000)
        .U32(4321)
        .U64(40)
        .U64(0)
        .U16(skillPoints)
        .U32(1234567);
}

std::shared_ptr<OutfitType> Look(uint32_t id, uint32_t name, uint32_t male, uint32_t female, uint8_t vocation,
                                 uint8_t usable)
{
    // The name is a text id, not a text. The window's gender box picks between the male and the
    // female look, and an outfit with usable 0 is listed but cannot be confirmed.
    auto o = std::make_shared<OutfitType>();
    o->id = id;
    o->nameTextId = name;
    o->maleLook = male;
    o->femaleLook = female;
    o->vocation = vocation;
    o->usable = usable;
    return o;
}

// 0x44, the local player's own description where it stands, with that level
// and vocations; every other field its own value.
QByteArray PlayerDescription(quint16 level, quint8 vocation, quint8 subVocation = 2)
{
    // The id is the fixture player's, so the description is taken for the local player. The look,
    // the six colours 10 to 60 and the default sub vocation 2 are the ones init sets, so a test
    // that passes another level or vocation changes just that.
    Wire w;
    w.U8(0x44).Pos(100, 100, 7).U32(NpcFixture::kPlayerId).U8('P').Str("Alba").U8(2).U16(290).U16(level);
    w.U8(88).U8(0).U8(0).U8(vocation).U8(subVocation).U8(1).Str("Guild").U16(4).U16(Outfit).U8(0);
    w.U8(10).U8(20).U8(30).U8(40).U8(50).U8(60).U8(0).U8(0).U8(77).U8(0).U8(0);
    return w;
}

} // namespace

// One fixture serves the whole class and QTest runs the slots in the order they are declared, each
// _data slot feeding the rows of its namesake. State therefore carries over from test to test
// except for what init puts back. Session fields such as stats, percentages, emblemFlags or
// stamina are not put back, so a test that reads them has to fill them first.
class tst_CharacterPanels : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void sheetRowsShowTheirValues_data();
    void sheetRowsShowTheirValues();
    void statisticsListTwoValueRows();
    void sheetMessageFillsEachRowFromItsOwnField();
    void attributeRowsFromTheirOwnFields();
    void aSecondPictureRefitsTheViewer();
    void skillProgressNeverWraps_data();
    void skillProgressNeverWraps();
    void skillRowsShowProgressAndItsTooltip();
    void experiencePerHourIsPlainAfterAGainAndGroupedAfterARebuild();
    void resetButtonShowsZeroAtOnce();
    void scrollPositionIsKeptAcrossRebuilds();
    void speedAboveTheBaseShowsTheDifference();
    void speedMessageRefreshesTheSheetOnlyForThePlayer();
    void timedConditionMessagesRefreshTheSheet();
    void emblemsTakeTheirSlots();
    void hoverShowsTheGameTooltip_data();
    void hoverShowsTheGameTooltip();
    void timerCountsDown_data();
    void timerCountsDown();
    void staminaBarColourAndWidth_data();
    void staminaBarColourAndWidth();
    void percentBarFill();
    void rowKindsMatchTheirReferences_data();
    void rowKindsMatchTheirReferences();
    void sheetKeysAndUpdateButton();
    void refreshedSheetStaysWhereDragged();
    void outfitListFollowsTheFilters();
    void wornLookIsChosenAndConfirmOnlyForTheOwnVocation();
    void aSecondOutfitListRefillsTheOpenWindow();
    void singleOutfitIsChosenUnderAllVocations();
    void turningWrapsAround();
    void coloursFollowThePicker();
    void confirmSendsTheLookAndCloses();
    void tryOnSendsNothing_data();
    void tryOnSendsNothing();
    void spellTabsFollowTheMainVocationFlag();
    void levelRowsAndTheLevelUpButton();
    void levelUpSendsTheNextLevel();
    void spellLevelMessageRefreshesKeepingChoiceAndScroll();
    void pointsAndLevelsFromTheServerRefreshTheOpenWindow_data();
    void pointsAndLevelsFromTheServerRefreshTheOpenWindow();
    void theServersPlayerDescriptionRefreshesTheOpenWindow_data();
    void theServersPlayerDescriptionRefreshesTheOpenWindow();
    void theSheetShowsTheVocationTheDescriptionTells();
    void theSheetShowsTheSubVocationTheDescriptionTells_data();
    void theSheetShowsTheSubVocationTheDescriptionTells();
    void everyVocationSeesEverySpell();
    void anEmptyTabShowsNoSpell();
    void skillsShortcutClosesIt();
    void returnPressesNoButton();
    void skillsTabCaptionsFitTheirButtons();
    void screenshots();

private:
    // These three read the pointer afresh on each call because it becomes null when the window
    // closes; the tests check closing by exactly that. A copy kept in a local variable would not
    // notice.
    dlg_player_info *Sheet() const { return m_f->windows->playerInfoWindow; }
    dlg_outfit *Outfits() const { return m_f->windows->outfitWindow; }
    dlg_skills *Skills() const { return m_f->windows->skillsWindow; }
    template <typename T> T *Child(QWidget *w, const char *name) const
    {
        // findChild matches the object name exactly and gives null when no child bears it, while
        // many callers use the result at once. The names passed in must be spelled as the forms
        // spell them, pb_rigth included.
        return w->findChild<T *>(QLatin1String(name));
    }
    // Carries out the pending deleteLater of all objects, as a null receiver stands for all of
    // them. The tests do not return to an event loop between steps, so without this call a closed
    // window could still exist when the next one opens.
    void Settle() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
    void OpenSheet(int category);
    piWidget *Row(int row) const;
    piWidget *RowWithCaption(uint32_t caption) const;
    // QVERIFY returns from the function it stands in, here only from this helper. A refused
    // message is recorded as a failure, but the test that called goes on with its next line.
    void Deliver(const QByteArray &bytes) { QVERIFY(WorldWire::Deliver(m_connection, {bytes})); }
    void OpenOutfits(const OutfitMap &map);
    QStringList OutfitRows() const;
    QStringList SpellRows() const;

    std::unique_ptr<NpcFixture> m_f;
    GameConnection m_connection;
};

void tst_CharacterPanels::initTestCase()
{
    m_f = std::make_unique<NpcFixture>();
    // When a check fails in initTestCase, QTest runs none of the test functions, so the tests can
    // take the sample data for granted.
    QVERIFY(m_f->loaded);
    // The shortcut tests need bindings to exist: skillsShortcutClosesIt searches the letter keys
    // for the one bound to action 10 and fails if there is none.
    m_f->state->options.SetDefaultShortcuts();
}

void tst_CharacterPanels::cleanupTestCase() { m_f.reset(); }

// Runs before each test function and before each data row of one. The windows are closed first and
// deleted by Settle, and only then are the recorded requests thrown away, so nothing sent up to
// that point can turn up in the test's first Take.
void tst_CharacterPanels::init()
{
    m_f->windows->ShowPlayerInfo(false, true);
    m_f->windows->ShowOutfit(false, true);
    m_f->windows->ShowSkills(false, true);
    Settle();
    m_f->requests->Take();
    PlayerSession &s = PlayerSession::Instance();
    // A statistics message measures its gain against the experience held here. With both the gains
    // and the experience at zero, the experience per hour starts from nothing in each test.
    s.ClearExperienceGains();
    s.experience = 0;
    Creature &p = *m_f->player;
    p.SetLevel(20);
    p.SetSpeed(GetBaseSpeed(20));
    p.SetPlayerByte(0, 1);
    // Byte 1 is the vocation and byte 2 the sub vocation: 1 and 2 make the player a knight and
    // barbarian, which the expected spell lists, emblems and outfit filters rely on.
    p.SetPlayerByte(1, 1);
    p.SetPlayerByte(2, 2);
    p.SetOutfitType(Outfit);
    // In the set-look request these six colours appear as the hex bytes 0a141e28323c, which the
    // confirm tests expect word for word.
    p.SetColours({10, 20, 30, 40, 50, 60});
    // Exactly what light bolt's second level costs, so a test needs to take away only one point to
    // see its button disabled.
    s.skillPoints = 3;
    // The learned levels live in the spell table's single instance, not in a window. Closing the
    // skills window does not forget them, so they are cleared by hand.
    for (const auto &entry : SpellTable::Instance().GetSpells())
        entry.second->learnedLevel = 0;
}

void tst_CharacterPanels::OpenSheet(int category)
{
    // The rows are built from the session at this point, so a test puts its values there before
    // calling this. A later change shows only after a refresh or a message that rebuilds the rows.
    m_f->windows->ShowPlayerInfo(true, true);
    QVERIFY(Sheet());
    Child<QTableWidget>(Sheet(), "twg_categories")->setCurrentCell(category, 0);
}

piWidget *tst_CharacterPanels::Row(int row) const
{
    // Gives null when the cell holds no piWidget or the row does not exist. In the attribute and
    // skill categories row 0 is a title, so the first value is at row 1.
    return qobject_cast<piWidget *>(Child<QTableWidget>(Sheet(), "twg_info")->cellWidget(row, 0));
}

// Finds a row by the text id of its caption, so the tests do not depend on the order of the rows.
// It sees only the category shown at the moment, and of several rows with one caption, such as the
// pairs under 2721, it returns the first.
piWidget *tst_CharacterPanels::RowWithCaption(uint32_t caption) const
{
    const QTableWidget *table = Child<QTableWidget>(Sheet(), "twg_info");
    for (int r = 0; r < table->rowCount(); ++r)
        if (auto *row = qobject_cast<piWidget *>(table->cellWidget(r, 0)); row && row->CaptionId() == caption)
            return row;
    // Null tells the caller that the open category has no such row; the casts around the calls
    // pass null on, so one check covers a missing row and one of the wrong kind.
    return nullptr;
}

void tst_CharacterPanels::sheetRowsShowTheirValues_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<uint>("caption");
    QTest::addColumn<QString>("value");
    const QLocale l;
    // Uses the default locale, as the expected texts must carry the same group separator as the
    // sheet on whatever machine the test runs.
    const auto grouped = [&l](qlonglong v) { return l.toString(v); };
    QTest::newRow("level") << 0 << 213u << QStringLiteral("20");
    QTest::newRow("town") << 0 << 2523u << QStringLiteral("Oakendor");
    QTest::newRow("vocation") << 0 << 346u << QStringLiteral("Knight");
    QTest::newRow("sub-vocation") << 0 << 336u << QStringLiteral("Barbarian");
    QTest::newRow("experience grouped") << 0 << 2247u << grouped(123456);
    // The threshold is that of level 20 itself although the player is level 20:
    // GetExperienceForLevel gives the experience at which a level is complete, not the one at
    // which it begins.
    QTest::newRow("still needed") << 0 << 2713u
                                  << grouped(qlonglong(PlayerSession::GetExperienceForLevel(20)) - 123456);
    QTest::newRow("health") << 0 << 2705u << grouped(180) + QStringLiteral(" / ") + grouped(2200);
    // The per-second rows are not grouped, unlike health and experience: 12000 stays 12000/s. The
    // large number is there to show the difference.
    QTest::newRow("per second plain") << 0 << 304u << QStringLiteral("12000/s");
    QTest::newRow("second per second") << 0 << 303u << QStringLiteral("7/s");
    QTest::newRow("base speed plain") << 0 << 2708u << QString::number(GetBaseSpeed(20));
    QTest::newRow("ms") << 1 << 271u << QStringLiteral("1500 ms");
    QTest::newRow("sqm") << 1 << 273u << QStringLiteral("4 sqm");
    // Two neighbouring formats that look alike: statistic 14 is a whole percentage, so 15 reads
    // 15.00%, while statistic 12 below counts in hundredths, so 1234 reads 12.34%.
    QTest::newRow("unscaled float") << 1 << 276u << QStringLiteral("15.00%");
    QTest::newRow("scaled") << 1 << 274u << QStringLiteral("12.34%");
    QTest::newRow("percent") << 1 << 2723u << QStringLiteral("8%");
    // Statistics are signed. The -5 would come out as a huge number if it were read as unsigned on
    // its way to the row.
    QTest::newRow("resistance") << 1 << 735u << QStringLiteral("-5%");
    QTest::newRow("first sheet percentage") << 4 << 2709u << QStringLiteral("11%");
    // Of the six sheet percentages the fourth and fifth count in hundredths and the others are
    // whole, so 250 reads 2.50% where 11 above reads 11%.
    QTest::newRow("scaled sheet percentage") << 4 << 7594u << QStringLiteral("2.50%");
    // This row stands among the sheet percentages but takes its number from the statistics map,
    // entry 81, in hundredths: 7 becomes 0.07%.
    QTest::newRow("statistic 81") << 4 << 6427u << QStringLiteral("0.07%");
    QTest::newRow("counter") << 5 << 2747u << grouped(98765);
    QTest::newRow("0x22 counter") << 5 << 4770u << grouped(1234567);
}

void tst_CharacterPanels::sheetRowsShowTheirValues()
{
    QFETCH(int, category);
    QFETCH(uint, caption);
    QFETCH(QString, value);
    PlayerSession &s = PlayerSession::Instance();
    s.townIndex = 3;
    s.experience = 123456;
    s.health = 180;
    s.maxHealth = 2200;
    s.perSecondA = 12000;
    s.perSecondB = 7;
    // The first number of each pair is the statistic's id, the second its value. The ids are
    // spread out on purpose of the test data: 9 is the ms row, 11 the sqm row, 31 the resistance
    // and 81 the one shown in category 4.
    s.stats = {{9, 1500}, {11, 4}, {14, 15}, {12, 1234}, {50, 8}, {31, -5}, {81, 7}};
    s.percentages = {11, 12, 13, 250, 300, 14};
    s.value2747 = 98765;
    s.value4770 = 1234567;
    OpenSheet(category);
    const auto *row = dynamic_cast<piWidgetInfo *>(RowWithCaption(caption));
    QVERIFY(row);
    QCOMPARE(row->Value(), value);
}

void tst_CharacterPanels::statisticsListTwoValueRows()
{
    PlayerSession &s = PlayerSession::Instance();
    s.sheetListA = {qMakePair(1.5f, 2.25f), qMakePair(3.f, 4.f)};
    s.sheetListB = {qMakePair(0.125f, 10.f)};
    OpenSheet(1);
    QStringList rows;
    const QTableWidget *table = Child<QTableWidget>(Sheet(), "twg_info");
    for (int r = 0; r < table->rowCount(); ++r)
        if (const auto *two = qobject_cast<piWidgetTable2 *>(table->cellWidget(r, 0)))
            rows << QStringLiteral("%1 %2 %3").arg(two->CaptionId()).arg(two->First(), two->Second());
    // The row with caption 0 is the heading of the two columns. List A comes before list B and
    // keeps its order. The values are percentages already and only get two decimals; 0.125 lies
    // exactly between two of them and has to come out as 0.13.
    QCOMPARE(rows, QStringList({QStringLiteral("0 Damage Value"), QStringLiteral("2721 1.50% 2.25%"),
                                QStringLiteral("2721 3.00% 4.00%"), QStringLiteral("2722 0.13% 10.00%")}));
    // Every row takes the height its kind asks for.
    QCOMPARE(table->rowHeight(0), 38);
    QCOMPARE(table->rowHeight(1), 20);
}

void tst_CharacterPanels::sheetMessageFillsEachRowFromItsOwnField()
{
    Wire w;
    // Numbers are written least significant byte first: aa05 is 0x05aa, 1450, and cd810100 is
    // 0x000181cd, 98765. The emblem field 09000000 is 9, that is 1 + 8, which lights slots 0 and 3
    // further down.
    w.U8(0x39).Hex("03"          // town 3
                   "09000000"    // emblems: bits 1 and 8
                   "aa05"        // 2714: 1450
                   "cd810100"    // 2747: 98765
                   "2a000000"    // first per second: 42
                   "11000000");  // second per second: 17
    // Six different numbers, so that two swapped fields cannot pass. The fourth and fifth are in
    // hundredths and have to read 3.50% and 4.00%.
    for (const quint32 p : {21, 22, 23, 350, 400, 24})
        w.U16(p);
    w.U16(1600);  // statistic 9
    // Each statistic's value tells its place in the message: whatever row shows 514 was filled
    // from the value with i = 14. A field read one place off changes every later text.
    for (quint32 i = 0; i < 31; ++i)
        w.U32(500 + i);
    // The first byte is the number of pairs that follow, so it must agree with them; a sheet
    // without any ends in 00 00. The floats too are least significant byte first: 00004841 is
    // 0x41480000, 12.5.
    w.Hex("01 00004841 00005040");  // list A: 12.5 and 3.25 as IEEE 754 singles
    w.Hex("01 0000403f 00002042");  // list B: 0.75 and 40
    Deliver(w.Bytes());
    // No test code has opened the window here; the message alone must do it.
    QVERIFY(Sheet() && Sheet()->isVisible());

    const QLocale l;
    // Looks the row up at each call, so it keeps working after the category changes. A missing row
    // gives a text of its own, which makes the comparison fail with a readable message instead of
    // using a null pointer.
    const auto value = [this](uint32_t caption) {
        const auto *row = dynamic_cast<piWidgetInfo *>(RowWithCaption(caption));
        return row ? row->Value() : QStringLiteral("no row");
    };
    QCOMPARE(value(2523), QStringLiteral("Oakendor"));
    QCOMPARE(value(304), QStringLiteral("42/s"));
    QCOMPARE(value(303), QStringLiteral("17/s"));
    QCOMPARE(value(2714), l.toString(1450));
    auto *emblems = qobject_cast<piWidgetEmblems *>(RowWithCaption(2806));
    QVERIFY(emblems);
    QImage got(emblems->size(), QImage::Format_ARGB32);
    // The picture starts transparent and the render call leaves out the widget's background, so a
    // pixel with any alpha was painted by the row itself.
    got.fill(Qt::transparent);
    emblems->render(&got, QPoint(), QRegion(), QWidget::DrawChildren);
    // Slots lie 20 pixels apart from x = 175, and the point tested is near the middle of the
    // emblem: slot 3 is looked at in x = 175 + 60 + 7 = 242, y = 9.
    const auto drawn = [&got](int slot) { return got.pixelColor(175 + 20 * slot + 7, 2 + 7).alpha() > 0; };
    QVERIFY(drawn(0));
    QVERIFY(drawn(3));
    QVERIFY(!drawn(1));
    QVERIFY(!drawn(2));
    QVERIFY(!drawn(5));

    // Changing the category rebuilds the table, so row widgets fetched before this line, the
    // emblem row among them, must not be used after it.
    Child<QTableWidget>(Sheet(), "twg_categories")->setCurrentCell(1, 0);
    QStringList pairs;
    const QTableWidget *table = Child<QTableWidget>(Sheet(), "twg_info");
    for (int r = 0; r < table->rowCount(); ++r)
        if (const auto *two = qobject_cast<piWidgetTable2 *>(table->cellWidget(r, 0)); two && two->CaptionId())
            pairs << QStringLiteral("%1 %2 %3").arg(two->CaptionId()).arg(two->First(), two->Second());
    QCOMPARE(pairs, QStringList({QStringLiteral("2721 12.50% 3.25%"), QStringLiteral("2722 0.75% 40.00%")}));
    // Statistic 9 and the 31 statistics in their order, 500 upward.
    const QStringList statistics = {
        value(271), value(273), value(274), value(275), value(276), value(283), value(284), value(289),
        value(290), value(291), value(292), value(735), value(732), value(2723), value(2724), value(6334),
        value(6335), value(6336), value(6337), value(6424), value(6425)};
    // Less 500, each number is the position its row was read from. The jumps from 505 to 510 and
    // from 514 to 521 are statistics not looked at in this list. The formats vary from row to row:
    // 502 plain, 503.00% unscaled and 5.01% for 501 hundredths.
    QCOMPARE(statistics, (QStringList{"1600 ms", "500 sqm", "5.01%", "502", "503.00%", "504", "505", "510",
                                      "511", "512", "513", "514%", "521%", "522%", "523%", "5.24%",
                                      "5.25%", "5.26%", "5.27%", "5.28%", "5.29%"}));
    Child<QTableWidget>(Sheet(), "twg_categories")->setCurrentCell(4, 0);
    const QStringList percentages = {value(2709), value(2710), value(2711), value(7594),
                                     value(7595), value(7596), value(6427)};
    // The last entry is statistic i = 30, the final one of the message, so 5.30% also shows that
    // all 31 statistics were read.
    QCOMPARE(percentages, (QStringList{"21%", "22%", "23%", "3.50%", "4.00%", "24%", "5.30%"}));
    Child<QTableWidget>(Sheet(), "twg_categories")->setCurrentCell(5, 0);
    QCOMPARE(value(2747), l.toString(98765));
}

void tst_CharacterPanels::attributeRowsFromTheirOwnFields()
{
    // Six attributes, each its own level, bonus, percent and value.
    Wire values;
    values.U8(0x24);
    // Every attribute gets values no other has: the bonus is 0 for odd i and 7 + i for even i, the
    // percent 10 to 60. The value exceeds 32 bits from i = 1 on; for i = 2 it is 8589934592 + 902
    // = 8589935494, which a cut to 32 bits would turn into 902.
    for (quint32 i = 0; i < 6; ++i)
        values.U16(40 + i).U16(i % 2 ? 0 : 7 + i).U8(10 * (i + 1)).U64(0x100000000ull * i + 900 + i);
    // The same message goes on with the 16 skills, which have no percent byte. They are of no
    // interest here but the message is incomplete without them.
    for (quint32 k = 1; k <= 16; ++k)
        values.U16(1).U16(0).U64(0);
    Deliver(values);
    OpenSheet(2);
    QStringList rows;
    const QTableWidget *table = Child<QTableWidget>(Sheet(), "twg_info");
    for (int r = 0; r < table->rowCount(); ++r)
        if (const auto *row = qobject_cast<piWidgetPerc *>(table->cellWidget(r, 0)))
            rows << QStringLiteral("%1 %2+%3 %4% %5")
                        .arg(row->CaptionId())
                        .arg(row->Level())
                        .arg(row->Bonus())
                        .arg(row->Percent())
                        .arg(row->Value());
    // Two things are checked in one list: the order of the rows follows the order in the message,
    // and level, bonus, percent and value of a row come from the same attribute.
    QCOMPARE(rows, (QStringList{QStringLiteral("371 40+7 10% 900"), QStringLiteral("370 41+0 20% 4294968197"),
                                QStringLiteral("374 42+9 30% 8589935494"), QStringLiteral("372 43+0 40% 12884902791"),
                                QStringLiteral("369 44+11 50% 17179870088"), QStringLiteral("328 45+0 60% 21474837385")}));
}

void tst_CharacterPanels::aSecondPictureRefitsTheViewer()
{
    // A tall picture, then a shorter and wider one into the same viewer.
    Deliver(Wire().U8(0x65).U32(SampleData::kDepotPicture));
    dlg_show_image *viewer = m_f->windows->showImageWindow;
    QVERIFY(viewer && viewer->isVisible());
    const int tall = viewer->height();
    Deliver(Wire().U8(0x65).U32(SampleData::kSamplePicture));
    // The second picture must reuse the open viewer. Were a new one made, the size checks that
    // follow would say nothing about refitting.
    QCOMPARE(m_f->windows->showImageWindow, viewer);
    QCOMPARE(Child<QLabel>(viewer, "lbl_image")->pixmap(Qt::ReturnByValue).size(), QSize(160, 120));
    // The first picture is 156 high and the second 120, so the window must shrink by exactly 36:
    // the part around the picture keeps its height.
    QCOMPARE(viewer->height(), tall - (156 - 120));
    const QWidget *strip = Child<QWidget>(viewer, "widget");
    // The strip's width follows the picture's, so the close button has to move along and stay 14
    // pixels from the right edge, and the title button has to cover the whole strip again.
    QCOMPARE(Child<QPushButton>(viewer, "pb_close_2")->x(), strip->width() - 14);
    QCOMPARE(Child<QWidget>(viewer, "pb_Title")->geometry(), strip->rect());
    // init closes only the sheet, the outfit window and the skills window, so this test has to
    // close the viewer itself.
    m_f->windows->ShowShowImage(false, true);
    Settle();
}

void tst_CharacterPanels::skillProgressNeverWraps_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<qulonglong>("experience");
    QTest::addColumn<int>("percent");
    QTest::addColumn<qulonglong>("toGo");
    const auto xp = [](quint64 l) { return qulonglong(PlayerSession::GetExperienceForLevel(l)); };
    // Without any experience the distance is a fixed 100 whatever the level, here 5. The second
    // skill row in skillRowsShowProgressAndItsTooltip expects the same 100.
    QTest::newRow("no experience") << 5 << 0ull << 0 << 100ull;
    // Level 0 has no level below it to measure from, so both the bar and the distance are 0, even
    // with experience present.
    QTest::newRow("level 0") << 0 << 50ull << 0 << 0ull;
    // One point past the threshold is where an unsigned difference would wrap round to an enormous
    // distance; the result must stay at 100 percent and 0.
    QTest::newRow("just past the level's is a full bar") << 3 << xp(3) + 1 << 100 << 0ull;
    QTest::newRow("far past the level's is a full bar") << 3 << xp(9) << 100 << 0ull;
    // The bar cannot go below 0, but the distance is still counted from the real experience: xp(3)
    // - xp(1), more than the whole width of the level.
    QTest::newRow("below the level below") << 3 << xp(1) << 0 << xp(3) - xp(1);
    QTest::newRow("at the level below") << 3 << xp(2) << 0 << xp(3) - xp(2);
    QTest::newRow("halfway") << 3 << (xp(2) + xp(3)) / 2 << 50 << xp(3) - (xp(2) + xp(3)) / 2;
    QTest::newRow("at the level's") << 3 << xp(3) << 100 << 0ull;
}

void tst_CharacterPanels::skillProgressNeverWraps()
{
    QFETCH(int, level);
    QFETCH(qulonglong, experience);
    QFETCH(int, percent);
    QFETCH(qulonglong, toGo);
    // The character values (0x24): six attributes, then skill 1 at that
    // level and experience and the other fifteen at level 1 without any.
    Wire values;
    values.U8(0x24);
    for (quint32 i = 0; i < 6; ++i)
        values.U16(10 + i).U16(0).U8(0).U64(0);
    // Skill 1 is the only one with values from the data row: its level, a second number of no
    // interest here and its experience. The attributes before it and the 15 skills after it only
    // complete the message.
    values.U16(quint32(level)).U16(4).U64(experience);
    for (quint32 i = 2; i <= 16; ++i)
        values.U16(1).U16(0).U64(0);
    Deliver(values);
    OpenSheet(3);
    // Row 0 is the title, so row 1 is the first skill.
    const auto *row = qobject_cast<piWidgetPerc *>(Row(1));
    QVERIFY(row);
    // Percent is converted because QCOMPARE wants the same type on both sides.
    QCOMPARE(int(row->Percent()), percent);
    QCOMPARE(row->TooltipText(), QStringLiteral("Magic level : %1 experience to the next level").arg(toGo));
}

void tst_CharacterPanels::skillRowsShowProgressAndItsTooltip()
{
    m_f->state->skillValue[1] = 3;
    m_f->state->skillSecond[1] = 2;
    // Exactly the threshold of level 3, the level set above, so the bar must be full and not start
    // again at empty.
    m_f->state->skillProgress[1] = PlayerSession::GetExperienceForLevel(3);
    m_f->state->skillProgress[2] = 0;
    OpenSheet(3);
    // Sixteen skills and the title above them.
    QCOMPARE(Child<QTableWidget>(Sheet(), "twg_info")->rowCount(), 17);
    const auto *first = qobject_cast<piWidgetPerc *>(Row(1));
    QVERIFY(first);
    QCOMPARE(first->CaptionId(), 2716u);
    QCOMPARE(int(first->Percent()), 100);
    QCOMPARE(Child<QTableWidget>(Sheet(), "twg_info")->rowHeight(1), 34);
    const auto *second = qobject_cast<piWidgetPerc *>(Row(2));
    QCOMPARE(int(second->Percent()), 0);
    QCOMPARE(second->TooltipText(), QStringLiteral("Fist fighting : 100 experience to the next level"));
}

void tst_CharacterPanels::experiencePerHourIsPlainAfterAGainAndGroupedAfterARebuild()
{
    PlayerSession &s = PlayerSession::Instance();
    s.experience = 1000;
    OpenSheet(0);
    s.AddExperienceGain(1000);
    Sheet()->UpdateExpPerHour();
    QVERIFY(Sheet()->ExpPerHourRow());
    // A gain of 1000 counts as 4000 an hour: the rate is four times the gains held. This direct
    // update writes the number plain, while the rebuild below groups it by the locale.
    QCOMPARE(Sheet()->ExpPerHourRow()->Value(), QStringLiteral("4000"));
    Sheet()->UpdateInfo();
    QCOMPARE(Sheet()->ExpPerHourRow()->Value(), QLocale().toString(4000));
    // The gain of a 0x22 message is measured, then the sheet rebuilt.
    Deliver(Stats(1500));
    // The session stood at 1000 and the message says 1500, so 500 is added to the gain of 1000,
    // and 1500 times 4 gives 6000. It is grouped, which shows that the sheet was rebuilt after the
    // gain was measured; the other way round it would still show 4000.
    QCOMPARE(Sheet()->ExpPerHourRow()->Value(), QLocale().toString(6000));
    // No row to set on another category.
    Child<QTableWidget>(Sheet(), "twg_categories")->setCurrentCell(2, 0);
    QVERIFY(!Sheet()->ExpPerHourRow());
    // The row pointer is null on this category, and the update has to put up with that, since
    // gains arrive whatever the sheet is showing.
    Sheet()->UpdateExpPerHour();
}

void tst_CharacterPanels::resetButtonShowsZeroAtOnce()
{
    PlayerSession::Instance().AddExperienceGain(5000);
    OpenSheet(0);
    QCOMPARE(Sheet()->ExpPerHourRow()->Value(), QLocale().toString(20000));
    // The button belongs to the row widget and not to the sheet's form, so it is searched for
    // below the row; a rebuild of the table replaces both.
    auto *reset = Sheet()->ExpPerHourRow()->findChild<QPushButton *>(QStringLiteral("pb_reset_exp_hour"));
    QVERIFY(reset);
    QCOMPARE(reset->size(), QSize(16, 16));
    QTest::mouseClick(reset, Qt::LeftButton);
    QCOMPARE(Sheet()->ExpPerHourRow()->Value(), QStringLiteral("0"));
    // The click must empty the gains in the session as well. If only the text were set to 0, the
    // next rebuild would bring 20000 back.
    QVERIFY(PlayerSession::Instance().ExperienceGains().empty());
}

void tst_CharacterPanels::scrollPositionIsKeptAcrossRebuilds()
{
    PlayerSession::Instance().stats = {{9, 100}};
    OpenSheet(1);
    // Lets the table lay out its rows. Before that the scroll bar's range is not worked out yet
    // and the check on its maximum would fail.
    QCoreApplication::processEvents();
    QScrollBar *bar = Child<QTableWidget>(Sheet(), "twg_info")->verticalScrollBar();
    QVERIFY(bar->maximum() > 10);
    // Three short of the end, so that neither a jump back to the top nor one to the bottom can be
    // mistaken for a kept position.
    bar->setValue(bar->maximum() - 3);
    const int kept = bar->value();
    // Changes the session without telling the sheet; it is the message on the next line that makes
    // it rebuild. The 200 ms checked below proves that the rebuild happened and that the position
    // was not kept just because nothing moved.
    PlayerSession::Instance().stats = {{9, 200}};
    Deliver(Stats(0));
    QCoreApplication::processEvents();
    QCOMPARE(bar->value(), kept);
    QCOMPARE(static_cast<piWidgetInfo *>(RowWithCaption(271))->Value(), QStringLiteral("200 ms"));
    // Categories rebuild the same way; a shorter one keeps what it can.
    Child<QTableWidget>(Sheet(), "twg_categories")->setCurrentCell(5, 0);
    QCOMPARE(Child<QTableWidget>(Sheet(), "twg_info")->rowCount(), 3);
}

void tst_CharacterPanels::speedAboveTheBaseShowsTheDifference()
{
    OpenSheet(0);
    QCOMPARE(static_cast<piWidgetInfo *>(RowWithCaption(2708))->Extra(), 0);
    // Extra is the speed less the base speed of the level, so a speed 12 above the base of level
    // 20 gives 12. Stats sends level 20, which keeps the base the same as in init.
    Deliver(Stats(0, uint16_t(GetBaseSpeed(20) + 12)));
    QCOMPARE(static_cast<piWidgetInfo *>(RowWithCaption(2708))->Extra(), 12);
    // A haste told alone, by the speed message: the open sheet follows it.
    m_f->state->AddCreature(m_f->player);
    // The speed message names a creature by its id, so the player has to be among the state's
    // creatures, which the AddCreature above sees to. The statistics message needs no such entry.
    Deliver(Wire().U8(0xa6).U32(m_f->player->GetId()).U16(quint32(GetBaseSpeed(20) + 30)));
    QCOMPARE(m_f->player->GetSpeed(), quint16(GetBaseSpeed(20) + 30));
    QCOMPARE(static_cast<piWidgetInfo *>(RowWithCaption(2708))->Extra(), 30);
    // A slower player shows the loss: the row paints a red "-" and the size.
    piWidgetInfo loss(2708, 100, -12);
    loss.resize(300, 20);
    const QImage got = NpcFixture::Grab(loss);
    bool red = false;
    // Where the digits end up depends on the font, so the rightmost 25 columns are searched for a
    // single clearly red pixel instead of comparing a fixed point.
    for (int x = 275; x < 300 && !red; ++x)
        for (int y = 0; y < 20 && !red; ++y)
            red = got.pixelColor(x, y).red() > 200 && got.pixelColor(x, y).green() < 80;
    QVERIFY(red);
}

void tst_CharacterPanels::speedMessageRefreshesTheSheetOnlyForThePlayer()
{
    m_f->state->AddCreature(m_f->player);
    OpenSheet(0);
    // Finds the row again on each call, because a refresh of the sheet may replace the row
    // widgets.
    const auto extra = [this] { return static_cast<piWidgetInfo *>(RowWithCaption(2708))->Extra(); };
    QCOMPARE(extra(), 0);
    // Another creature's speed leaves the sheet as it was.
    Deliver(Wire().U8(0xa6).U32(m_f->merchant->GetId()).U16(quint32(GetBaseSpeed(20) + 40)));
    // Had the merchant's speed been taken for the player's, this would read 40.
    QCOMPARE(extra(), 0);
    Deliver(Wire().U8(0xa6).U32(m_f->player->GetId()).U16(quint32(GetBaseSpeed(20) - 7)));
    QCOMPARE(extra(), -7);
    // The fixture is shared, so the player is taken out of the world again before the next test.
    m_f->state->RemoveCreature(m_f->player->GetId());
}

// The sheet's timer row counts down the condition the server starts, and
// goes blank when the server ends it, while the sheet is open.
void tst_CharacterPanels::timedConditionMessagesRefreshTheSheet()
{
    // Stops the clock for the test, so the remaining time shown cannot tick on between a message
    // and the comparison after it.
    ScopedManualClock clock;
    OpenSheet(0);
    const auto shown = [this] { return static_cast<piWidgetTimer *>(RowWithCaption(317))->Text(); };
    QCOMPARE(shown(), QStringLiteral("-"));
    // Condition 7 for a day, an hour, a minute and a second; no own image.
    Deliver(Wire().U8(0x28).U8(7).U32(90061000).U32(0).U32(0).U32(0).U8(1));
    // 90061000 ms are 90061 seconds: 86400 for the day, 3600 for the hour, 60 for the minute and 1
    // second.
    QCOMPARE(shown(), QStringLiteral("1d 01:01:01"));
    Deliver(Wire().U8(0x29).U8(7));
    QCOMPARE(shown(), QStringLiteral("-"));
    // The second byte after the condition's number says whether it runs. With 1 the time left
    // counts, 3723 seconds being 01:02:03; with 0 the row has to go blank, the same as after the
    // 0x29 message.
    Deliver(Wire().U8(0xab).U8(7).U8(1).U32(3723000));
    QCOMPARE(shown(), QStringLiteral("01:02:03"));
    Deliver(Wire().U8(0xab).U8(7).U8(0).U32(0));
    QCOMPARE(shown(), QStringLiteral("-"));
}

void tst_CharacterPanels::emblemsTakeTheirSlots()
{
    // Bits 4 and 32: slots 2 and 5.
    QCOMPARE(piWidgetEmblems::SlotAt(QPoint(175 + 40 + 5, 8), 36), 2);
    QCOMPARE(piWidgetEmblems::SlotAt(QPoint(175 + 100 + 14, 16), 36), 5);
    // Slot 0 has its place here, but bit 1 is not in 36, so the pointer is over nothing. Flags and
    // position must both fit.
    QCOMPARE(piWidgetEmblems::SlotAt(QPoint(175 + 5, 8), 36), -1);
    // An emblem is narrower than the 20 pixels its slot takes up: 14 pixels in still hits one, 16
    // pixels in is already the gap to the next.
    QCOMPARE(piWidgetEmblems::SlotAt(QPoint(175 + 40 + 16, 8), 36), -1);
    QCOMPARE(piWidgetEmblems::Image(2), 830);
    QCOMPARE(piWidgetEmblems::Image(5), 1172);
    QCOMPARE(piWidgetEmblems::TooltipTextId(5), 5458u);
    PlayerSession::Instance().emblemFlags = 36;
    piWidgetEmblems row(2806);
    row.resize(300, 20);
    QImage got(row.size(), QImage::Format_ARGB32);
    got.fill(Qt::transparent);
    row.render(&got, QPoint(), QRegion(), QWidget::DrawChildren);
    const auto at = [&got](int slot) { return got.pixelColor(175 + 20 * slot + 7, 2 + 7); };
    QCOMPARE(at(0).alpha(), 0);
    QVERIFY(at(2).alpha() > 0);
    QVERIFY(at(5).alpha() > 0);
    QCOMPARE(at(3).alpha(), 0);
}

void tst_CharacterPanels::hoverShowsTheGameTooltip_data()
{
    QTest::addColumn<int>("category");
    QTest::addColumn<uint>("caption");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("text");  // empty: no tooltip
    QTest::newRow("a skill row tells the experience to go")
        << 3 << 2716u << QPoint(100, 10) << QStringLiteral("Magic level : 650 experience to the next level");
    QTest::newRow("a held emblem") << 0 << 2806u << QPoint(175 + 40 + 7, 9) << QStringLiteral("Merchant's emblem");
    QTest::newRow("the slot of an emblem not held") << 0 << 2806u << QPoint(175 + 7, 9) << QString();
    // The point is left empty because it depends on where the button lies; the test puts it at the
    // button's centre.
    QTest::newRow("the reset button") << 0 << 2715u << QPoint() << QStringLiteral("Reset the measurement");
}

void tst_CharacterPanels::hoverShowsTheGameTooltip()
{
    QFETCH(int, category);
    QFETCH(uint, caption);
    QFETCH(QPoint, at);
    QFETCH(QString, text);
    PlayerSession::Instance().emblemFlags = 36;
    m_f->state->skillValue[1] = 3;
    // 650 short of what level 3 asks for, which is the number the tooltip must name.
    m_f->state->skillProgress[1] = PlayerSession::GetExperienceForLevel(3) - 650;
    OpenSheet(category);
    QWidget *target = RowWithCaption(caption);
    QVERIFY(target);
    if (caption == 2715) {
        // The button is a widget of its own and receives its own hover, so the event goes to it
        // and the point is in its coordinates, not the row's.
        target = target->findChild<QPushButton *>(QStringLiteral("pb_reset_exp_hour"));
        at = target->rect().center();
    }
    // The game's floating tooltip is one of the windows made on entering.
    if (!m_f->windows->tooltipWindow)
        m_f->windows->CreateGameWindows();
    dlg_tooltip_game *tooltip = m_f->windows->tooltipWindow;
    QVERIFY(tooltip);
    // The tooltip window is shared by all rows. Clearing its text first means that an empty result
    // really stands for no tooltip and that a text left by the row before cannot pass.
    tooltip->SetText(QString());
    // The event is sent directly, so the test does not depend on the pointer's real position or
    // wait for the hover delay.
    QHelpEvent hover(QEvent::ToolTip, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &hover);
    QCOMPARE(tooltip->GetText(), text);
}

void tst_CharacterPanels::timerCountsDown_data()
{
    QTest::addColumn<qlonglong>("leftMs");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("secondLater");
    const qlonglong day = 86400000;
    QTest::newRow("days") << 2 * day + 3 * 3600000 + 5000 << QStringLiteral("2d 03:00:05") << QStringLiteral("2d 03:00:04");
    // The row shows whole seconds and drops the rest: 59 minutes and 1.5 seconds read 00:59:01,
    // and one second later the 0.5 left reads 00:59:00.
    QTest::newRow("under a day") << 59 * 60000 + 1500ll << QStringLiteral("00:59:01") << QStringLiteral("00:59:00");
    // At exactly zero the row shows the dash and not 00:00:00.
    QTest::newRow("last second") << 1000ll << QStringLiteral("00:00:01") << QStringLiteral("-");
    QTest::newRow("passed") << -5ll << QStringLiteral("-") << QStringLiteral("-");
}

void tst_CharacterPanels::timerCountsDown()
{
    QFETCH(qlonglong, leftMs);
    QFETCH(QString, text);
    QFETCH(QString, secondLater);
    ScopedManualClock clock;
    // The row is given the moment at which the time ends, not a duration. It can therefore work
    // out its text from the clock each time without counting itself.
    piWidgetTimer row(317, quint64(Clock::NowMs() + leftMs));
    QCOMPARE(row.Text(), text);
    clock.AdvanceMs(1000);
    QCOMPARE(row.Text(), secondLater);
    // An end of 0 stands for no timer at all and gives the dash too.
    QCOMPARE(piWidgetTimer::Text(0, Clock::NowMs()), QStringLiteral("-"));
}

void tst_CharacterPanels::staminaBarColourAndWidth_data()
{
    QTest::addColumn<int>("stamina");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::newRow("full") << 3600 << QColor(61, 158, 25) << 138 << QStringLiteral("60:00");
    // The width is 138 pixels times stamina over 3600, cut to a whole number: 3480 gives 133.4 and
    // so 133. One minute less keeps the width but changes the colour, which puts the limit between
    // 3479 and 3480.
    QTest::newRow("green from 3480") << 3480 << QColor(61, 158, 25) << 133 << QStringLiteral("58:00");
    QTest::newRow("orange below") << 3479 << QColor(192, 96, 0) << 133 << QStringLiteral("57:59");
    // 599 minutes are 9 hours 59, and 138 times 599 over 3600 is 22.96; the 22 expected shows that
    // the width is cut and not rounded.
    QTest::newRow("red below 600") << 599 << QColor(230, 50, 50) << 22 << QStringLiteral("09:59");
    QTest::newRow("none") << 0 << QColor(230, 50, 50) << 0 << QStringLiteral("00:00");
}

void tst_CharacterPanels::staminaBarColourAndWidth()
{
    QFETCH(int, stamina);
    QFETCH(QColor, colour);
    QFETCH(int, width);
    QFETCH(QString, text);
    QCOMPARE(piWidgetStamina::FillColour(uint16_t(stamina)), colour);
    QCOMPARE(piWidgetStamina::FillWidth(uint16_t(stamina)), width);
    QCOMPARE(piWidgetStamina::Text(uint16_t(stamina)), text);
}

void tst_CharacterPanels::percentBarFill()
{
    // The full bar is 6 pixels narrower than the row, and the percentage is taken of those 294: 50
    // percent gives 147.
    QCOMPARE(piWidgetPerc::FillWidth(100, 300), 294);
    QCOMPARE(piWidgetPerc::FillWidth(0, 300), 0);
    QCOMPARE(piWidgetPerc::FillWidth(50, 300), 147);
    // The value comes in two halves of 32 bits, the low one first: 0x89abcdef and 1 make
    // 0x189abcdef. Losing the high half would show in both the value and the tooltip.
    piWidgetPerc row(371, 0x89abcdefu, 0x1u, 40, 7, 0);
    QCOMPARE(row.Value(), 0x189abcdefull);
    QCOMPARE(row.TooltipText(), QStringLiteral("One hand : %1 experience to the next level").arg(0x189abcdefull));
}

void tst_CharacterPanels::rowKindsMatchTheirReferences_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"info", "info-extra", "percent", "title", "two-value", "stamina", "timer", "emblems"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void tst_CharacterPanels::rowKindsMatchTheirReferences()
{
    QFETCH(QString, kind);
    // The timer row is drawn from the time left, so the clock has to stand still or its picture
    // could differ by a second.
    ScopedManualClock clock;
    PlayerSession::Instance().stamina = 3000;
    // Bits 1, 8 and 32 light slots 0, 3 and 5. The stamina and emblem rows take no value when they
    // are made but read the session, so it has to be filled before.
    PlayerSession::Instance().emblemFlags = 1 | 8 | 32;
    std::unique_ptr<piWidget> row;
    if (kind == QLatin1String("info"))
        row = std::make_unique<piWidgetInfo>(2247, QStringLiteral("1,234,567"), 0);
    else if (kind == QLatin1String("info-extra"))
        row = std::make_unique<piWidgetInfo>(2708, 255, 45);
    else if (kind == QLatin1String("percent"))
        row = std::make_unique<piWidgetPerc>(371, 500, 0, 64, 42, 3);
    else if (kind == QLatin1String("title"))
        row = std::make_unique<piWidgetTittle>(2726);
    else if (kind == QLatin1String("two-value"))
        row = std::make_unique<piWidgetTable2>(2721, QStringLiteral("1.50%"), QStringLiteral("2.25%"));
    else if (kind == QLatin1String("stamina"))
        row = std::make_unique<piWidgetStamina>(2712);
    else if (kind == QLatin1String("timer"))
        row = std::make_unique<piWidgetTimer>(317, quint64(Clock::NowMs() + 90061000));
    else
        row = std::make_unique<piWidgetEmblems>(2806);
    // The width is the same for all kinds and the height is the kind's own, so the references have
    // to be written at these sizes.
    row->resize(300, row->RowHeight());
    QImage got(row->size(), QImage::Format_ARGB32);
    // A solid colour under the row, since the render call leaves out the background. Half-covered
    // pixels at the edges of the letters mix with this colour, so changing it makes the references
    // differ.
    got.fill(QColor(30, 20, 20));
    row->render(&got, QPoint(), QRegion(), QWidget::DrawChildren);
    const QString name = QStringLiteral("row-%1.png").arg(kind);
    const QString reference = QStringLiteral(KV_REFERENCE_DIR "/") + name;
    // With the variable set, the picture just drawn becomes the reference and is then compared
    // with itself. Such a run passes whatever the row looks like, so the written pictures have to
    // be looked at.
    if (qEnvironmentVariableIsSet("KV_WRITE_REFERENCES"))
        QVERIFY(got.save(reference));
    // The file may load in another pixel format than the one drawn in, so it is converted before
    // comparing. A missing file loads as a null image, which differs from any row and ends in the
    // failure below.
    const QImage expected = QImage(reference).convertToFormat(QImage::Format_ARGB32);
    if (expected != got) {
        // Saved beside the other output so that it can be held against the reference.
        got.save(Shot(QStringLiteral("got-") + name));
        QFAIL(qPrintable(QStringLiteral("%1 differs from %2; got-%3 saved").arg(kind, reference, name)));
    }
}

void tst_CharacterPanels::sheetKeysAndUpdateButton()
{
    OpenSheet(0);
    QTest::mouseClick(Child<QPushButton>(Sheet(), "pb_update"), Qt::LeftButton);
    // The button only asks the server, with a request of the single byte b7; the new values come
    // with the answer.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b7")});
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(Sheet(), &escape);
    QVERIFY(!Sheet());
    // Deletes the sheet closed by Escape before the shortcut is tried.
    Settle();
    // Shortcut 8: asks for the sheet while it is closed, closes it when open.
    m_f->window->RunShortcutAction(8, 100, 0);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b7")});
    m_f->windows->ShowPlayerInfo(true, true);
    m_f->window->RunShortcutAction(8, 100, 0);
    QVERIFY(!Sheet());
    QVERIFY(m_f->requests->Take().isEmpty());
}


// The player drags the open sheet aside and asks for fresh values: the
// server's answer refills it where it now is.
void tst_CharacterPanels::refreshedSheetStaysWhereDragged()
{
    Wire sheet;
    // Town 5 is Train Island, by which the refilled row is recognised below. The other fields
    // follow the same order as in sheetMessageFillsEachRowFromItsOwnField.
    sheet.U8(0x39).Hex("05" "01000000" "0b00" "0c000000" "0d000000" "0e000000");
    for (const quint32 p : {15, 16, 17, 18, 19, 20})
        sheet.U16(p);
    sheet.U16(21);
    for (quint32 i = 0; i < 31; ++i)
        sheet.U32(22 + i);
    sheet.Hex("00 00");
    m_f->window->resize(1600, 1000);
    m_f->window->show();
    Deliver(sheet.Bytes());
    QVERIFY(Sheet() && Sheet()->isVisible());
    const QPoint opened = Sheet()->pos();
    auto *move = Child<QPushButton>(Sheet(), "pb_move");
    QTest::mousePress(move, Qt::LeftButton, Qt::NoModifier, QPoint(100, 10));
    // The drag follows the pointer's screen position.
    QMouseEvent drag(QEvent::MouseMove, QPoint(160, 50), move->mapToGlobal(QPoint(160, 50)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(move, &drag);
    QTest::mouseRelease(move, Qt::LeftButton, Qt::NoModifier, QPoint(160, 50));
    const QPoint dragged = Sheet()->pos();
    QCOMPARE(dragged, opened + QPoint(60, 40));
    QTest::mouseClick(Child<QPushButton>(Sheet(), "pb_update"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("b7")});
    Deliver(sheet.Bytes());
    QCOMPARE(Sheet()->pos(), dragged);
    QCOMPARE(static_cast<piWidgetInfo *>(RowWithCaption(2523))->Value(), QStringLiteral("Train Island"));
    // Closed and opened again, it comes back where it was closed.
    QTest::mouseClick(Child<QPushButton>(Sheet(), "pb_close"), Qt::LeftButton);
    QVERIFY(!Sheet());
    // The closed sheet is really deleted here, so the next message has to make a new one. That it
    // comes up at the same place shows that the position outlives the widget.
    Settle();
    Deliver(sheet.Bytes());
    QVERIFY(Sheet());
    QCOMPARE(Sheet()->pos(), dragged);
    // init does not touch the main window, so it is hidden again here.
    m_f->window->hide();
}

// Takes the short way past the message; aSecondOutfitListRefillsTheOpenWindow sends the real 0xec
// bytes.
void tst_CharacterPanels::OpenOutfits(const OutfitMap &map) { QuestWindows::Instance()->OpenOutfits(map); }

QStringList tst_CharacterPanels::OutfitRows() const
{
    QStringList rows;
    const QTableWidget *table = Child<QTableWidget>(Outfits(), "twg_outfits");
    // Writes a row as name#id, the id being kept in the item under Qt::UserRole + 1. Both are
    // compared because the order of the list goes by the name and not by the id.
    for (int r = 0; r < table->rowCount(); ++r)
        rows << table->item(r, 0)->text() + QLatin1Char('#') + table->item(r, 0)->data(Qt::UserRole + 1).toString();
    return rows;
}

void tst_CharacterPanels::outfitListFollowsTheFilters()
{
    // Knights (1) wear 10 and 12; 11 is a mage's; 13 belongs to no vocation.
    OpenOutfits({{10, Look(10, kNameTextBase + Outfit, Outfit, Outfit, 1, 1)},
                 {11, Look(11, kNameTextBase + Sword, MerchantLook, MerchantLook, 3, 1)},
                 {12, Look(12, kNameTextBase + Bag, RatLook, RatLook, 1, 0)},
                 {13, Look(13, kNameTextBase + Shield, MerchantLook, MerchantLook, 0, 1)}});
    QVERIFY(Outfits() && Outfits()->isVisible());
    // The filter starts on the player's own vocation, 1. Outfit 12 is listed although it is not
    // usable, as the check box is still off.
    QCOMPARE(OutfitRows(), QStringList({QStringLiteral("bag#12"), QStringLiteral("traveller#10")}));
    auto *vocation = Child<QComboBox>(Outfits(), "cbx_vocation");
    // Index 0 lists all vocations, and only there does outfit 13 appear, which has vocation 0. The
    // other indexes are the vocation numbers themselves, so index 3 below leaves the mage's.
    vocation->setCurrentIndex(0);
    QCOMPARE(OutfitRows(), QStringList({QStringLiteral("bag#12"), QStringLiteral("shield#13"), QStringLiteral("sword#11"),
                                        QStringLiteral("traveller#10")}));
    Child<QCheckBox>(Outfits(), "cbx_only_useable")->setChecked(true);
    QCOMPARE(OutfitRows(), QStringList({QStringLiteral("shield#13"), QStringLiteral("sword#11"),
                                        QStringLiteral("traveller#10")}));
    vocation->setCurrentIndex(3);
    QCOMPARE(OutfitRows(), QStringList{QStringLiteral("sword#11")});
    // The worn look stays as it was.
    QCOMPARE(Outfits()->Preview()->GetOutfitId(), uint32_t(Outfit));
}

void tst_CharacterPanels::wornLookIsChosenAndConfirmOnlyForTheOwnVocation()
{
    OpenOutfits({{10, Look(10, kNameTextBase + Outfit, Outfit, Outfit, 1, 1)},
                 {12, Look(12, kNameTextBase + Bag, RatLook, RatLook, 1, 0)},
                 {13, Look(13, kNameTextBase + Shield, MerchantLook, MerchantLook, 0, 1)}});
    // Nothing was clicked: outfit 10 is chosen because its look is the one the player wears. It is
    // in row 1, as bag sorts before traveller.
    QCOMPARE(Outfits()->SelectedOutfit(), 10u);
    QCOMPARE(Child<QTableWidget>(Outfits(), "twg_outfits")->currentRow(), 1);
    auto *confirm = Child<QPushButton>(Outfits(), "pb_confirm");
    QVERIFY(confirm->isVisibleTo(Outfits()));
    QVERIFY(!Child<QLabel>(Outfits(), "lbl_char")->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!Child<QLabel>(Outfits(), "lbl_voc")->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(Child<QComboBox>(Outfits(), "cbx_gender")->currentIndex(), 0);
    // Not usable: no confirm.
    Child<QTableWidget>(Outfits(), "twg_outfits")->setCurrentCell(0, 0);
    QCOMPARE(Outfits()->SelectedOutfit(), 12u);
    QVERIFY(!confirm->isVisibleTo(Outfits()));
    // Of no vocation: listed under all, never confirmed by a knight.
    Child<QComboBox>(Outfits(), "cbx_vocation")->setCurrentIndex(0);
    // Under all vocations the rows are sorted anew, so the row is looked up by its text instead of
    // by a fixed number.
    const QStringList rows = OutfitRows();
    Child<QTableWidget>(Outfits(), "twg_outfits")->setCurrentCell(int(rows.indexOf(QStringLiteral("shield#13"))), 0);
    QCOMPARE(Outfits()->SelectedOutfit(), 13u);
    QVERIFY(!confirm->isVisibleTo(Outfits()));
    // Confirm with no row current sends nothing and keeps the window.
    Child<QTableWidget>(Outfits(), "twg_outfits")->setCurrentItem(nullptr);
    // The button is hidden here, so the slot is called by its name. Whatever way it is reached,
    // with no row chosen it must not send a look.
    QMetaObject::invokeMethod(Outfits(), "on_pb_confirm_clicked");
    QVERIFY(Outfits());
    QVERIFY(m_f->requests->Take().isEmpty());
}

void tst_CharacterPanels::aSecondOutfitListRefillsTheOpenWindow()
{
    const auto outfit = [](Wire &w, quint32 id, quint32 name, quint32 male, quint32 female, quint8 vocation,
                           quint8 usable) { w.U32(id).U32(name).U32(male).U32(female).U8(vocation).U8(usable); };
    // The last number is how many outfits follow and has to match the calls below: 2 here, 3 in
    // the second message.
    Wire first = std::move(Wire().U8(0xec).U32(0).U32(2));
    outfit(first, 10, kNameTextBase + Outfit, Outfit, Outfit, 1, 1);
    outfit(first, 12, kNameTextBase + Bag, RatLook, RatLook, 1, 0);
    Deliver(first.Bytes());
    QVERIFY(Outfits() && Outfits()->isVisible());
    dlg_outfit *window = Outfits();
    QCOMPARE(OutfitRows(), QStringList({QStringLiteral("bag#12"), QStringLiteral("traveller#10")}));
    Wire second = std::move(Wire().U8(0xec).U32(0).U32(3));
    outfit(second, 20, kNameTextBase + Sword, MerchantLook, MerchantLook, 1, 1);
    outfit(second, 21, kNameTextBase + Outfit, RatLook, Outfit, 1, 1);
    outfit(second, 22, kNameTextBase + Shield, MerchantLook, MerchantLook, 3, 1);
    Deliver(second.Bytes());
    // The same window object, refilled; outfits 10 and 12 are gone from it and 22 is filtered out
    // as a mage's.
    QCOMPARE(Outfits(), window);
    QCOMPARE(OutfitRows(), QStringList({QStringLiteral("sword#20"), QStringLiteral("traveller#21")}));
    // Only the female look of outfit 21 is the worn one, its male look is another, so either of
    // the two is enough to have an outfit chosen.
    QCOMPARE(Outfits()->SelectedOutfit(), 21u);
    QTest::mouseClick(Child<QPushButton>(Outfits(), "pb_confirm"), Qt::LeftButton);
    // The request is a3, the outfit's id least significant byte first, 21 being 15000000, and then
    // the six colours of the player.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("a315000000") + QStringLiteral("0a141e28323c")});
}

void tst_CharacterPanels::singleOutfitIsChosenUnderAllVocations()
{
    OpenOutfits({{11, Look(11, kNameTextBase + Sword, MerchantLook, RatLook, 3, 1)}});
    // The only outfit is a mage's and would be filtered out for a knight, leaving an empty list.
    // With a single outfit the window therefore starts on all vocations.
    QCOMPARE(Child<QComboBox>(Outfits(), "cbx_vocation")->currentIndex(), 0);
    QCOMPARE(Outfits()->SelectedOutfit(), 11u);
    QCOMPARE(Outfits()->Preview()->GetOutfitId(), uint32_t(MerchantLook));
    Child<QComboBox>(Outfits(), "cbx_gender")->setCurrentIndex(1);
    QCOMPARE(Outfits()->Preview()->GetOutfitId(), uint32_t(RatLook));
}

void tst_CharacterPanels::turningWrapsAround()
{
    OpenOutfits({{10, Look(10, kNameTextBase + Outfit, Outfit, Outfit, 1, 1)}});
    auto *left = Child<QPushButton>(Outfits(), "pb_left");
    auto *right = Child<QPushButton>(Outfits(), "pb_rigth");
    QList<int> seen{Outfits()->Preview()->GetDirection()};
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(left, Qt::LeftButton);
        seen << Outfits()->Preview()->GetDirection();
    }
    // The directions run from 1 to 4 and the preview starts at 3. Turning left counts up and goes
    // from 4 to 1, turning right counts down and goes from 1 to 4, so 0 and 5 must not occur.
    QCOMPARE(seen, QList<int>({3, 4, 1, 2, 3}));
    QTest::mouseClick(left, Qt::LeftButton);
    QTest::mouseClick(left, Qt::LeftButton);
    QCOMPARE(int(Outfits()->Preview()->GetDirection()), 1);
    QTest::mouseClick(right, Qt::LeftButton);
    QCOMPARE(int(Outfits()->Preview()->GetDirection()), 4);
}

void tst_CharacterPanels::coloursFollowThePicker()
{
    OpenOutfits({{10, Look(10, kNameTextBase + Outfit, Outfit, Outfit, 1, 1)}});
    // The buttons are numbered from 1 and the colours from 0, so pb_color3 changes entry 2, which
    // starts at 30.
    QCOMPARE(Outfits()->Colours()[2], uint16_t(30));
    QTest::mouseClick(Child<QPushButton>(Outfits(), "pb_color3"), Qt::LeftButton);
    // The picker is a child of the outfit window and the same one serves all the colour buttons,
    // which is why the pointer stays in use for pb_color1 further down.
    auto *picker = Outfits()->findChild<Dialog *>();
    QVERIFY(picker && picker->isVisible());
    QVERIFY(!Child<QLabel>(Outfits(), "lbl_key3")->pixmap(Qt::ReturnByValue).isNull());
    // Moving in the picker colours the preview at once.
    picker->SelectColor(77);
    QCOMPARE(Outfits()->Colours()[2], uint16_t(77));
    QCOMPARE(Outfits()->Preview()->GetColours()[2], uint8_t(77));
    const QImage swatch = Child<QLabel>(Outfits(), "lbl_cor3")->pixmap(Qt::ReturnByValue).toImage();
    QCOMPARE(QColor(swatch.pixel(5, 5)), ColorPalette::Instance().GetColor(77));
    // Closed without confirming: the colour stays, so does the key mark.
    QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("pb_close")), Qt::LeftButton);
    QCOMPARE(Outfits()->Colours()[2], uint16_t(77));
    QVERIFY(!Child<QLabel>(Outfits(), "lbl_key3")->pixmap(Qt::ReturnByValue).isNull());
    // Confirmed with no colour (the picker reports -1): the saved one comes back.
    QTest::mouseClick(Child<QPushButton>(Outfits(), "pb_color3"), Qt::LeftButton);
    picker->SelectColor(90);
    // The colour to come back is 77 and not the original 30, because closing the picker above kept
    // 77 and so made it the saved one. The trial colour 90 must be gone.
    picker->chosenColor = -1;
    QMetaObject::invokeMethod(Outfits(), "slot_updateColor");
    QCOMPARE(Outfits()->Colours()[2], uint16_t(77));
    // Confirming takes the key mark away, whereas closing the picker left it there.
    QVERIFY(Child<QLabel>(Outfits(), "lbl_key3")->pixmap(Qt::ReturnByValue).isNull());
    // Confirmed with a colour: that one.
    QTest::mouseClick(Child<QPushButton>(Outfits(), "pb_color1"), Qt::LeftButton);
    picker->SelectColor(5);
    QTest::mouseClick(picker->findChild<QPushButton *>(QStringLiteral("pb_confirm")), Qt::LeftButton);
    QCOMPARE(Outfits()->Colours()[0], uint16_t(5));
}

void tst_CharacterPanels::confirmSendsTheLookAndCloses()
{
    // An id of four different bytes, so the request shows their order: 01020304 has to go out as
    // 04 03 02 01.
    OpenOutfits({{0x01020304, Look(0x01020304, kNameTextBase + Outfit, Outfit, Outfit, 1, 1)}});
    QTest::mouseClick(Child<QPushButton>(Outfits(), "pb_confirm"), Qt::LeftButton);
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("a304030201") + QStringLiteral("0a141e28323c")});
    QVERIFY(!Outfits());
}

void tst_CharacterPanels::tryOnSendsNothing_data()
{
    QTest::addColumn<bool>("alreadyOpen");
    QTest::newRow("the outfit window closed") << false;
    QTest::newRow("the outfit window already open") << true;
}

void tst_CharacterPanels::tryOnSendsNothing()
{
    QFETCH(bool, alreadyOpen);
    if (alreadyOpen) {
        OpenOutfits({{0x01020304, Look(0x01020304, kNameTextBase + Outfit, Outfit, Outfit, 1, 1)}});
        QVERIFY(Outfits()->isVisible());
    }
    // What the store's try-on does.
    m_f->windows->ShowOutfit(true, false);
    Outfits()->ShowTryOn(kNameTextBase + Sword, MerchantLook, RatLook);
    QVERIFY(Outfits()->isVisible());
    // It blocks the other windows until closed.
    QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget *>(Outfits()));
    QCOMPARE(Child<StrokeLabel>(Outfits(), "lbl_title")->text(), QStringLiteral("Try on"));
    QCOMPARE(Child<QPushButton>(Outfits(), "pb_cancel")->text(), QStringLiteral("Close"));
    // The tried-on look is the only row and has id 0, so there is no outfit the server could be
    // asked to set.
    QCOMPARE(OutfitRows(), QStringList{QStringLiteral("sword#0")});
    QCOMPARE(Outfits()->Preview()->GetOutfitId(), uint32_t(MerchantLook));
    auto *confirm = Child<QPushButton>(Outfits(), "pb_confirm");
    // Hidden and disabled both, so that the outfit cannot be confirmed by the keyboard either.
    QVERIFY(!confirm->isVisibleTo(Outfits()));
    QVERIFY(!confirm->isEnabled());
    QVERIFY(!Child<QComboBox>(Outfits(), "cbx_vocation")->isEnabled());
    QTest::mouseClick(Child<QPushButton>(Outfits(), "pb_cancel"), Qt::LeftButton);
    QVERIFY(!Outfits());
    QVERIFY(m_f->requests->Take().isEmpty());
}

void tst_CharacterPanels::skillsTabCaptionsFitTheirButtons()
{
    m_f->windows->ShowSkills(true, true);
    QVERIFY(Skills());
    for (const char *name : {"pb_vocation", "pb_subvoc"}) {
        auto *tab = Child<QPushButton>(Skills(), name);
        QVERIFY2(!tab->text().isEmpty(), name);
        // The width of the text in the button's own font may take at most the button's width less
        // 4 pixels; beyond that the caption would be cut.
        QVERIFY2(QFontMetrics(tab->font()).horizontalAdvance(tab->text()) <= tab->width() - 4,
                 qPrintable(tab->text()));
    }
    QCOMPARE(Child<QPushButton>(Skills(), "pb_subvoc")->text(), QStringLiteral("Sub vocation"));
}

QStringList tst_CharacterPanels::SpellRows() const
{
    QStringList rows;
    const QTableWidget *table = Child<QTableWidget>(Skills(), "tw_skills");
    // Puts a spell as name, level line and learned count into one text, so that a test can compare
    // a whole list at once.
    for (int r = 0; r < table->rowCount(); ++r)
        if (const auto *row = qobject_cast<QWidgetSpell *>(table->cellWidget(r, 0)))
            rows << QStringLiteral("%1 %2 %3").arg(row->NameText(), row->LevelText(), row->CountText());
    return rows;
}

void tst_CharacterPanels::spellTabsFollowTheMainVocationFlag()
{
    m_f->windows->ShowSkills(true, true);
    QVERIFY(Skills());
    QCOMPARE(Child<StrokeLabel>(Skills(), "lbl_points")->text(), QStringLiteral("Skill points : 3"));
    // A knight: light bolt, heal, fire wave and stone skin are main-vocation spells.
    QCOMPARE(SpellRows().size(), 4);
    QVERIFY(SpellRows().contains(QStringLiteral("Fire wave Level : 1 0/2")));
    QVERIFY(SpellRows().contains(QStringLiteral("Stone skin Level : 1 0/2")));
    QCOMPARE(Child<StrokeLabel>(Skills(), "lbl_passive")->text(), QString());
    QTest::mouseClick(Child<QPushButton>(Skills(), "pb_subvoc"), Qt::LeftButton);
    QCOMPARE(SpellRows(), QStringList{QStringLiteral("Haste Level : 1 0/2")});
    QCOMPARE(Child<StrokeLabel>(Skills(), "lbl_name")->text(), QStringLiteral("Haste"));
    QCOMPARE(Child<StrokeLabel>(Skills(), "lbl_type")->text(), QStringLiteral("Type : Support"));
    // The space at the end belongs to the text, as each name is followed by one.
    QCOMPARE(Child<StrokeLabel>(Skills(), "lbl_sub")->text(), QStringLiteral("Sub : Knight Barbarian "));
    QVERIFY(!Child<StrokeLabel>(Skills(), "lbl_passive")->text().isEmpty());
    QTest::mouseClick(Child<QPushButton>(Skills(), "pb_vocation"), Qt::LeftButton);
    QCOMPARE(SpellRows().size(), 4);
    QVERIFY(Child<QPushButton>(Skills(), "pb_vocation")->isChecked());
    QVERIFY(!Child<QPushButton>(Skills(), "pb_subvoc")->isChecked());
}

void tst_CharacterPanels::levelRowsAndTheLevelUpButton()
{
    // The levels are set before the window opens, as it builds its rows from the spell table then.
    // Later changes in this test need a Refresh.
    SpellTable::Instance().FindSpell(StoneSkin)->learnedLevel = 1;
    SpellTable::Instance().FindSpell(LightBolt)->learnedLevel = 1;
    m_f->windows->ShowSkills(true, true);
    auto *list = Child<QTableWidget>(Skills(), "tw_skills");
    auto *levels = Child<QTableWidget>(Skills(), "tw_skills_level");
    // Picks a spell by its id, because its place in the list can change with its learned level.
    const auto choose = [&](uint32_t id) {
        for (int r = 0; r < list->rowCount(); ++r)
            if (static_cast<QWidgetSpell *>(list->cellWidget(r, 0))->SpellId() == id)
                list->setCurrentCell(r, 0);
    };
    // Writes each level row as index, caption and + for an enabled or - for a disabled button, or
    // none where the row has no button.
    const auto buttons = [&]() {
        QStringList out;
        for (int r = 0; r < levels->rowCount(); ++r) {
            auto *row = static_cast<QWidgetSpellLevel *>(levels->cellWidget(r, 0));
            auto *b = row->findChild<QPushButton *>();
            out << QStringLiteral("%1:%2").arg(row->LevelIndex()).arg(
                b ? b->text() + (b->isEnabled() ? QStringLiteral("+") : QStringLiteral("-")) : QStringLiteral("none"));
        }
        return out;
    };
    const QString learned = QStringLiteral("0:") + Text(347);
    // Stone skin's second level is the barbarian's: hidden, and with it the
    // next level's button.
    choose(StoneSkin);
    // The rows read 0 and 2: the hidden level leaves a gap in the indexes, so the number of a row
    // is not the index of its level.
    QCOMPARE(buttons(), QStringList({learned + QLatin1Char('-'), QStringLiteral("2:none")}));
    // Light bolt's second level needs level 20 and 3 points: the player has both.
    choose(LightBolt);
    QCOMPARE(buttons(), QStringList({learned + QLatin1Char('-'), QStringLiteral("1:") + Text(348) + QLatin1Char('+')}));
    // One point short. The button stays where it is and is only disabled, the same as for the
    // missing player level below.
    PlayerSession::Instance().skillPoints = 2;
    Skills()->Refresh();
    QCOMPARE(buttons(), QStringList({learned + QLatin1Char('-'), QStringLiteral("1:") + Text(348) + QLatin1Char('-')}));
    PlayerSession::Instance().skillPoints = 3;
    m_f->player->SetLevel(19);
    Skills()->Refresh();
    QCOMPARE(buttons(), QStringList({learned + QLatin1Char('-'), QStringLiteral("1:") + Text(348) + QLatin1Char('-')}));
    // All learned: the same count twice and the last level's requirement.
    SpellTable::Instance().FindSpell(LightBolt)->learnedLevel = 2;
    Skills()->Refresh();
    QCOMPARE(buttons(), QStringList({learned + QLatin1Char('-'), QStringLiteral("1:") + Text(347) + QLatin1Char('-')}));
    // The count is full, and as there is no further level the line keeps the 20 that the last one
    // asked for.
    QVERIFY(SpellRows().contains(QStringLiteral("Light bolt Level : 20 2/2")));
}

void tst_CharacterPanels::levelUpSendsTheNextLevel()
{
    m_f->windows->ShowSkills(true, true);
    auto *levels = Child<QTableWidget>(Skills(), "tw_skills_level");
    QVERIFY(levels->rowCount() > 0);
    auto *row = static_cast<QWidgetSpellLevel *>(levels->cellWidget(0, 0));
    auto *button = row->findChild<QPushButton *>();
    QVERIFY(button && button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(row->SpellId(), uint32_t(LightBolt));
    // After d3 come the spell's id in four bytes and the level asked for: 1, as none is learned
    // yet.
    QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("d30100000001")});
    // Nothing changes until the server says so.
    QCOMPARE(SpellTable::Instance().FindSpell(row->SpellId())->learnedLevel, uint8_t(0));
}

void tst_CharacterPanels::spellLevelMessageRefreshesKeepingChoiceAndScroll()
{
    m_f->windows->ShowSkills(true, true);
    auto *list = Child<QTableWidget>(Skills(), "tw_skills");
    auto *levels = Child<QTableWidget>(Skills(), "tw_skills_level");
    int stoneRow = -1;
    for (int r = 0; r < list->rowCount(); ++r)
        if (static_cast<QWidgetSpell *>(list->cellWidget(r, 0))->SpellId() == StoneSkin)
            stoneRow = r;
    QVERIFY(stoneRow >= 0);
    list->setCurrentCell(stoneRow, 0);
    QCOMPARE(levels->rowCount(), 2);
    // Made this low so that two level rows do not fit; without a scroll range the kept position
    // would be 0 and prove nothing.
    levels->resize(levels->width(), 100);
    levels->verticalScrollBar()->setValue(levels->verticalScrollBar()->maximum());
    const int scroll = levels->verticalScrollBar()->value();
    QVERIFY(scroll > 0);
    // The probe behind the message sets the world light to its own number. It is reached only if
    // the message before it was read to exactly its end.
    Deliver(Wire().U8(0x33).U32(StoneSkin).U8(1) + WorldWire::Probe(4));
    QCOMPARE(SpellTable::Instance().FindSpell(StoneSkin)->learnedLevel, uint8_t(1));
    // Goes by the current row and not by stoneRow, since what has to be kept is the spell chosen,
    // wherever the refreshed list puts it.
    QCOMPARE(static_cast<QWidgetSpell *>(list->cellWidget(list->currentRow(), 0))->SpellId(), uint32_t(StoneSkin));
    QCOMPARE(levels->verticalScrollBar()->value(), scroll);
    QVERIFY(static_cast<QWidgetSpellLevel *>(levels->cellWidget(0, 0))->findChild<QPushButton *>());
    // An unknown spell changes nothing.
    Deliver(Wire().U8(0x33).U32(999).U8(1) + WorldWire::Probe(5));
    // The unknown id 999 must still have its bytes read, or the probe with 5 would not arrive.
    QCOMPARE(m_f->state->worldLightLevel, quint8(5));
}

// The server tells the points, the player's level and the learned levels
// in messages of their own, in whatever order: the open window follows
// each, not only the spell level message.
void tst_CharacterPanels::pointsAndLevelsFromTheServerRefreshTheOpenWindow_data()
{
    QTest::addColumn<bool>("learn");        // the player clicks the first level's button first
    QTest::addColumn<int>("playerLevel");   // before the messages
    QTest::addColumn<int>("learned");       // light bolt's learned level before
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QString>("points");    // the points line's number after
    QTest::addColumn<QString>("secondRow"); // light bolt's level 2 row after

    const int cost = SampleData::SpellLevelCost(LightBolt, 1);
    const QString learnedText = QStringLiteral("1:") + Text(347) + QLatin1Char('-');
    const QString open = QStringLiteral("1:") + Text(348) + QLatin1Char('+');
    const QString closed = QStringLiteral("1:") + Text(348) + QLatin1Char('-');
    // The first level is paid with some of the 3 points, so fewer than the 3 the second level
    // needs remain, and its button has to be disabled once the points arrive.
    QTest::newRow("the level confirmed, then the points it cost")
        << true << 20 << 0
        << QByteArray(Wire().U8(0x33).U32(LightBolt).U8(1) + Stats(0, 300, 20, quint16(3 - cost)))
        << QString::number(3 - cost) << closed;
    // At level 19 the second level is closed for want of one level; the points were enough all
    // along, so only the new level can open it.
    QTest::newRow("a level gained")
        << false << 19 << 1 << QByteArray(Stats(0, 300, 20, 3)) << QStringLiteral("3") << open;
    QTest::newRow("points gained") << false << 20 << 1 << QByteArray(Stats(0, 300, 20, 7)) << QStringLiteral("7")
                                   << open;
    // The message tells 4 points and then one spell, light bolt, with learned level 2. Both levels
    // are learned then, so the second row has the caption of a learned one.
    QTest::newRow("the spell list")
        << false << 20 << 1
        << QByteArray(Wire().U8(0x26).U16(4).U16(1).U16(LightBolt).U8(2).U32(0)) << QStringLiteral("4")
        << learnedText;
}

void tst_CharacterPanels::pointsAndLevelsFromTheServerRefreshTheOpenWindow()
{
    QFETCH(bool, learn);
    QFETCH(int, playerLevel);
    QFETCH(int, learned);
    QFETCH(QByteArray, messages);
    QFETCH(QString, points);
    QFETCH(QString, secondRow);
    // If the level cost nothing, the first data row would expect 3 points and a disabled button at
    // the same time.
    QVERIFY(SampleData::SpellLevelCost(LightBolt, 1) > 0);
    m_f->player->SetLevel(quint16(playerLevel));
    SpellTable::Instance().FindSpell(LightBolt)->learnedLevel = uint8_t(learned);
    m_f->windows->ShowSkills(true, true);
    auto *list = Child<QTableWidget>(Skills(), "tw_skills");
    // Clicks at the row's place in the list, the way a player chooses a spell, rather than setting
    // the current cell.
    for (int r = 0; r < list->rowCount(); ++r)
        if (static_cast<QWidgetSpell *>(list->cellWidget(r, 0))->SpellId() == LightBolt)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(r, 0)).center());
    auto *levels = Child<QTableWidget>(Skills(), "tw_skills_level");
    QCOMPARE(static_cast<QWidgetSpellLevel *>(levels->cellWidget(0, 0))->SpellId(), uint32_t(LightBolt));
    if (learn) {
        QTest::mouseClick(levels->cellWidget(0, 0)->findChild<QPushButton *>(), Qt::LeftButton);
        QCOMPARE(m_f->requests->Take(), QStringList{QStringLiteral("d30100000001")});
    }
    Deliver(messages + WorldWire::Probe(6));
    // Shows that all the messages of the row were read to their end before the window is looked
    // at.
    QCOMPARE(m_f->state->worldLightLevel, quint8(6));
    QCOMPARE(Child<StrokeLabel>(Skills(), "lbl_points")->text(), QStringLiteral("%1 : %2").arg(Text(332), points));
    QCOMPARE(levels->rowCount(), 2);
    auto *row = static_cast<QWidgetSpellLevel *>(levels->cellWidget(1, 0));
    const auto *button = row->findChild<QPushButton *>();
    QVERIFY(button);
    QCOMPARE(QStringLiteral("%1:%2").arg(row->LevelIndex()).arg(button->text() +
                                                                 (button->isEnabled() ? QStringLiteral("+")
                                                                                      : QStringLiteral("-"))),
             secondRow);
}

// A new vocation or level can come in the player's own description, before
// or without the statistics: the open window lists and offers by it.
void tst_CharacterPanels::theServersPlayerDescriptionRefreshesTheOpenWindow_data()
{
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<int>("vocation");          // the player's after
    QTest::addColumn<QStringList>("rows");      // the spell list after
    QTest::addColumn<QString>("secondRow");     // light bolt's level 2 row after

    const QString open = QStringLiteral("1:") + Text(348) + QLatin1Char('+');
    const QString closed = QStringLiteral("1:") + Text(348) + QLatin1Char('-');
    const QStringList knight = {QStringLiteral("Heal Level : 1 0/2"), QStringLiteral("Fire wave Level : 1 0/2"),
                                QStringLiteral("Stone skin Level : 1 0/2"),
                                QStringLiteral("Light bolt Level : 20 1/2")};
    const QStringList mage = {QStringLiteral("Heal Level : 1 0/2"), QStringLiteral("Light bolt Level : 20 1/2")};
    // Under vocation 3 fire wave and stone skin leave the list. Light bolt's second level stays
    // closed, as level 19 is one short of 20.
    QTest::newRow("a new vocation") << QByteArray(PlayerDescription(19, 3)) << 3 << mage << closed;
    QTest::newRow("a level gained, then the statistics telling it")
        << QByteArray(PlayerDescription(20, 1) + Stats(0, 300, 20, 3)) << 1 << knight << open;
    // A description that changes nothing must leave the list, the chosen spell and the closed
    // button as they were.
    QTest::newRow("the same description again") << QByteArray(PlayerDescription(19, 1)) << 1 << knight << closed;
}

void tst_CharacterPanels::theServersPlayerDescriptionRefreshesTheOpenWindow()
{
    QFETCH(QByteArray, messages);
    QFETCH(int, vocation);
    QFETCH(QStringList, rows);
    QFETCH(QString, secondRow);
    // The player stands in the world as the login put it there.
    m_f->state->AddCreature(m_f->player);
    // The guard runs on every way out, also when a failed check returns early, so the player does
    // not stay in the world for the next test.
    const auto leave = qScopeGuard([this] { m_f->state->RemoveCreature(NpcFixture::kPlayerId); });
    m_f->player->SetLevel(19);
    SpellTable::Instance().FindSpell(LightBolt)->learnedLevel = 1;
    m_f->windows->ShowSkills(true, true);
    auto *list = Child<QTableWidget>(Skills(), "tw_skills");
    auto *levels = Child<QTableWidget>(Skills(), "tw_skills_level");
    // Makes sure that row 3, clicked next, exists.
    QCOMPARE(SpellRows().size(), 4);
    // The player picks light bolt, the list's last row.
    QTest::mouseClick(list->cellWidget(3, 0), Qt::LeftButton, {}, QPoint(100, 20));
    const auto chosen = [&] { return static_cast<QWidgetSpell *>(list->cellWidget(list->currentRow(), 0))->SpellId(); };
    QCOMPARE(chosen(), uint32_t(LightBolt));
    Deliver(messages + WorldWire::Probe(7));
    QCOMPARE(m_f->state->worldLightLevel, quint8(7));
    QCOMPARE(int(m_f->player->GetVocation()), vocation);
    QCOMPARE(SpellRows(), rows);
    // The choice goes by the spell and not by its row: in the mage's list light bolt is in row 1
    // instead of row 3.
    QCOMPARE(chosen(), uint32_t(LightBolt));
    QCOMPARE(levels->rowCount(), 2);
    auto *row = static_cast<QWidgetSpellLevel *>(levels->cellWidget(1, 0));
    const auto *button = row->findChild<QPushButton *>();
    QVERIFY(button);
    QCOMPARE(QStringLiteral("%1:%2").arg(row->LevelIndex()).arg(button->text() +
                                                                 (button->isEnabled() ? QStringLiteral("+")
                                                                                      : QStringLiteral("-"))),
             secondRow);
}

// A vocation changed at an NPC may come only in the player's own
// description: the open sheet shows its emblem at once.
void tst_CharacterPanels::theSheetShowsTheVocationTheDescriptionTells()
{
    m_f->state->AddCreature(m_f->player);
    const auto leave = qScopeGuard([this] { m_f->state->RemoveCreature(NpcFixture::kPlayerId); });
    m_f->player->SetLevel(19);
    const auto emblem = [this](quint8 vocation) {
        return FormParts::Pixmap(CharacterWindowParts::VocationEmblem(vocation, m_f->player->GetSex())).toImage();
    };
    // If a picture were missing or both were the same, the comparisons below would pass without
    // proving a change.
    QVERIFY(!emblem(1).isNull() && !emblem(3).isNull() && emblem(1) != emblem(3));
    Deliver(PlayerDescription(19, 1) + WorldWire::Probe(5));
    OpenSheet(0);
    const auto *voc = Child<QLabel>(Sheet(), "lbl_voc");
    QCOMPARE(voc->pixmap(Qt::ReturnByValue).toImage(), emblem(1));

    Deliver(PlayerDescription(19, 3) + WorldWire::Probe(7));
    QCOMPARE(m_f->state->worldLightLevel, quint8(7));
    // The same label is read as before the message: the sheet's emblem is changed in place,
    // without closing the window.
    QCOMPARE(voc->pixmap(Qt::ReturnByValue).toImage(), emblem(3));
}

// A change of the sub vocation alone, as the NPC makes it: the open sheet
// shows the new one's emblem and name, not the one chosen before; with
// none chosen, no emblem.
void tst_CharacterPanels::theSheetShowsTheSubVocationTheDescriptionTells_data()
{
    QTest::addColumn<int>("sub");
    QTest::addColumn<int>("emblem");  // image id; 0: none
    QTest::addColumn<uint>("name");   // text id
    QTest::newRow("Shaman") << 4 << 353 << 267u;
    // The name of this row is text id 0, so the sub-vocation row is still expected to exist; only
    // the emblem label has to be empty.
    QTest::newRow("none") << 0 << 0 << 0u;
}

void tst_CharacterPanels::theSheetShowsTheSubVocationTheDescriptionTells()
{
    QFETCH(int, sub);
    QFETCH(int, emblem);
    QFETCH(uint, name);
    m_f->state->AddCreature(m_f->player);
    const auto leave = qScopeGuard([this] { m_f->state->RemoveCreature(NpcFixture::kPlayerId); });
    const QImage barbarian = FormParts::Pixmap(350).toImage();
    QVERIFY(!barbarian.isNull());
    // Starts from the barbarian, so that an emblem or name left over from before would be seen
    // after the second description.
    Deliver(PlayerDescription(20, 1, 2) + WorldWire::Probe(5));
    OpenSheet(0);
    const auto subName = [this] {
        const auto *row = dynamic_cast<piWidgetInfo *>(RowWithCaption(336));
        return row ? row->Value() : QStringLiteral("(no row)");
    };
    const auto *label = Child<QLabel>(Sheet(), "lbl_subvoc");
    QCOMPARE(label->pixmap(Qt::ReturnByValue).toImage(), barbarian);
    QCOMPARE(subName(), Text(265));

    // Main Knight and level 20 stay; only the sub vocation changes.
    Deliver(PlayerDescription(20, 1, quint8(sub)) + WorldWire::Probe(7));
    QCOMPARE(m_f->state->worldLightLevel, quint8(7));
    QCOMPARE(int(m_f->player->GetSubVocation()), sub);
    const QImage shown = label->pixmap(Qt::ReturnByValue).toImage();
    if (emblem)
        QCOMPARE(shown, FormParts::Pixmap(emblem).toImage());
    else
        QVERIFY(shown.isNull());
    // A row that disappeared would give the text "(no row)" and fail here too.
    QCOMPARE(subName(), Text(name));
}

void tst_CharacterPanels::everyVocationSeesEverySpell()
{
    // 99 is none of the vocations used in these tests, yet both tabs must list as many spells as
    // they do for the knight.
    m_f->player->SetPlayerByte(1, 99);
    m_f->windows->ShowSkills(true, true);
    QCOMPARE(SpellRows().size(), 4);
    QTest::mouseClick(Child<QPushButton>(Skills(), "pb_subvoc"), Qt::LeftButton);
    QCOMPARE(SpellRows().size(), 1);
}

// A sorcerer has no sub-vocation spell: that tab shows none of the spell
// chosen under the other.
void tst_CharacterPanels::anEmptyTabShowsNoSpell()
{
    m_f->player->SetPlayerByte(1, 3);
    m_f->windows->ShowSkills(true, true);
    QVERIFY(!SpellRows().isEmpty());
    QVERIFY(!Child<StrokeLabel>(Skills(), "lbl_name")->text().isEmpty());
    QTest::mouseClick(Child<QPushButton>(Skills(), "pb_subvoc"), Qt::LeftButton);
    QVERIFY(SpellRows().isEmpty());
    // The first spell of the main tab was shown in these labels a moment ago, so each has to be
    // cleared and not merely left alone.
    for (const char *name : {"lbl_name", "lbl_type", "lbl_sub", "lbl_desc_val", "lbl_passive"})
        QVERIFY2(Child<StrokeLabel>(Skills(), name)->text().isEmpty(), name);
    QVERIFY(Child<QLabel>(Skills(), "lbl_image")->pixmap(Qt::ReturnByValue).isNull());
    QCOMPARE(Child<QTableWidget>(Skills(), "tw_skills_level")->rowCount(), 0);
}

void tst_CharacterPanels::skillsShortcutClosesIt()
{
    // Unlike the sheet's action 8, this one opens the window at once without asking the server.
    m_f->window->RunShortcutAction(10, 100, 0);
    QVERIFY(Skills());
    // The key bound to the skills shortcut closes it as Escape does.
    std::unique_ptr<QKeyEvent> bound;
    // Tries each letter alone and with Ctrl and keeps the first one bound to action 10. The break
    // leaves only the inner loop; the check of bound in the outer one ends the search.
    for (int key = Qt::Key_A; key <= Qt::Key_Z && !bound; ++key)
        for (Qt::KeyboardModifiers mods : {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier)}) {
            // With its text, as the keyboard gives it.
            const QString text = mods ? QString() : QString(QChar(key)).toLower();
            auto e = std::make_unique<QKeyEvent>(QEvent::KeyPress, key, mods, text);
            if (CharacterWindowParts::IsShortcut(e.get(), 10)) {
                bound = std::move(e);
                break;
            }
        }
    QVERIFY(bound);
    // Pressed where the keyboard is: a list, which would search its rows by
    // the letter.
    QWidget *list = Skills()->findChild<QTableWidget *>();
    QVERIFY(list);
    // The table has the key first, and its search would swallow a letter, so the window has to
    // catch the shortcut before that.
    QCoreApplication::sendEvent(list, bound.get());
    QVERIFY(!Skills());
    m_f->window->RunShortcutAction(10, 100, 0);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(Skills(), &escape);
    QVERIFY(!Skills());
    m_f->window->RunShortcutAction(10, 100, 0);
    QVERIFY(Skills());
    m_f->window->RunShortcutAction(10, 100, 0);
    QVERIFY(!Skills());
}

// Return where the keyboard is presses no button: the spell list's Return
// sent a level-up, the sheet's cleared the experience per hour.
void tst_CharacterPanels::returnPressesNoButton()
{
    m_f->windows->ShowSkills(true, true);
    QVERIFY(Skills());
    auto *levels = Child<QTableWidget>(Skills(), "tw_skills_level");
    QVERIFY(levels->rowCount() > 0);
    QPushButton *levelUp = levels->cellWidget(0, 0)->findChild<QPushButton *>();
    QVERIFY(levelUp && levelUp->isEnabled());
    auto *list = Child<QTableWidget>(Skills(), "tw_skills");
    // Both the list and the window itself are tried with both keys, as the keyboard may be on
    // either.
    for (QWidget *target : {static_cast<QWidget *>(list), static_cast<QWidget *>(Skills())})
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(target, key);
            QVERIFY(Skills());
            QCOMPARE(m_f->requests->Take(), QStringList());
        }
    // A press of the button itself still sends it, and Return after that,
    // with the keyboard on the button, sends nothing more.
    QApplication::setActiveWindow(Skills());
    QTest::mouseClick(levelUp, Qt::LeftButton);
    QCOMPARE(m_f->requests->Take().size(), 1);
    QTest::keyClick(Skills(), Qt::Key_Return);
    QCOMPARE(m_f->requests->Take(), QStringList());

    PlayerSession::Instance().AddExperienceGain(5000);
    OpenSheet(0);
    QCOMPARE(Sheet()->ExpPerHourRow()->Value(), QLocale().toString(20000));
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(Sheet(), key);
    QCOMPARE(Sheet()->ExpPerHourRow()->Value(), QLocale().toString(20000));
    QVERIFY(!PlayerSession::Instance().ExperienceGains().empty());
    // Nor once the reset button has been clicked and holds the keyboard.
    QApplication::setActiveWindow(Sheet());
    auto *reset = Sheet()->ExpPerHourRow()->findChild<QPushButton *>(QStringLiteral("pb_reset_exp_hour"));
    QTest::mouseClick(reset, Qt::LeftButton);
    QVERIFY(PlayerSession::Instance().ExperienceGains().empty());
    // The click has emptied the gains, so there must be new ones for a Return to clear; otherwise
    // the last check could not tell the difference.
    PlayerSession::Instance().AddExperienceGain(5000);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(Sheet(), key);
    QVERIFY(!PlayerSession::Instance().ExperienceGains().empty());
}

void tst_CharacterPanels::screenshots()
{
    // Keeps the timer row the same in each run. These pictures are compared with nothing; the test
    // only checks that they could be drawn and saved.
    ScopedManualClock clock;
    PlayerSession &s = PlayerSession::Instance();
    s.experience = 150000;
    s.health = 180;
    s.maxHealth = 220;
    s.stamina = 3300;
    s.emblemFlags = 1 | 4 | 32;
    s.townIndex = 4;
    OpenSheet(0);
    QVERIFY(NpcFixture::Grab(*Sheet()).save(Shot(QStringLiteral("characterpanels_sheet.png"))));
    Child<QTableWidget>(Sheet(), "twg_categories")->setCurrentCell(3, 0);
    QVERIFY(NpcFixture::Grab(*Sheet()).save(Shot(QStringLiteral("characterpanels_skills_sheet.png"))));
    // Both outfits are of vocation 1, so both are listed under the knight's own filter.
    OpenOutfits({{10, Look(10, kNameTextBase + Outfit, Outfit, Outfit, 1, 1)},
                 {11, Look(11, kNameTextBase + Sword, MerchantLook, MerchantLook, 1, 1)}});
    QVERIFY(NpcFixture::Grab(*Outfits()).save(Shot(QStringLiteral("characterpanels_outfit.png"))));
    SpellTable::Instance().FindSpell(LightBolt)->learnedLevel = 1;
    m_f->windows->ShowSkills(true, true);
    QVERIFY(NpcFixture::Grab(*Skills()).save(Shot(QStringLiteral("characterpanels_spells.png"))));
}

// Makes the main function with a QApplication, which the widgets need. The moc file is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(tst_CharacterPanels)
#include "tst_characterpanels.moc"
