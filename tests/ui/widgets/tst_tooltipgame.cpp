// The game tooltip on the sample data set: every line an item, a spell, a
// condition, the experience bar and a text give it, the countdown of its
// time line on an injected clock, and the gem strip's pictures and lines
// on grabs.

#include "SampleStores.h"

#include "base/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/Condition.h"
#include "data/ConditionTypeTable.h"
#include "data/Item.h"
#include "data/ItemTypeDatabase.h"
#include "fixtures/SampleDataSet.h"
#include "ui/widgets/StrokeLabel.h"
#include "ui/widgets/dlg_tooltip_game.h"
#include "ui/widgets/wgt_gems.h"

#include <QLocale>
#include <QSpacerItem>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

using namespace SampleData;

namespace {

// The order is that of the layout from top to bottom. Visible() and the expected lists follow it,
// so a new line must be inserted here at its place in the form.
const char *const kLines[] = {
    "lbl_name", "lbl_tipo", "lbl_classe", "lbl_equip_level", "lbl_nivel", "lbl_tier", "lbl_locked",
    "lbl_durabilidade", "lbl_attrib_principal", "lbl_attrib_1", "lbl_points", "lbl_make_name",
    "lbl_create_time", "lbl_descricao", "lbl_tempo",
};

gemData Gem(quint32 type, std::map<quint8, quint32> attributes) { return gemData{type, std::move(attributes)}; }

// Attributes by id: a uint sets a u32, a qulonglong a u64, a string the text.
std::shared_ptr<Item> MakeItem(quint32 type, const QVariantMap &attributes)
{
    // Attribute ids are the decimal keys of the map, narrowed to a byte, so they must stay within
    // 0 to 255. The type of the QVariant picks the setter: a value meant as 64 bits has to be
    // written as qulonglong, or it falls into the u32 branch.
    std::shared_ptr<Item> item = CreateItem(type, 1);
    for (auto it = attributes.cbegin(); it != attributes.cend(); ++it) {
        const quint8 id = quint8(it.key().toUInt());
        if (it.value().userType() == QMetaType::QString)
            item->SetAttributeBytes(id, it.value().toString().toUtf8());
        else if (it.value().userType() == QMetaType::ULongLong)
            item->SetAttributeU64(id, it.value().toULongLong());
        else
            item->SetAttributeU32(id, it.value().toUInt());
    }
    return item;
}

// Allows each channel to differ by up to 6, so slightly blended pixels still match. One matching
// pixel is enough.
bool HasColour(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) <= 6 && qAbs(c.green() - colour.green()) <= 6
                && qAbs(c.blue() - colour.blue()) <= 6)
                return true;
        }
    return false;
}

// Pixels of text (light) in rows [top, bottom) right of the pictures.
bool HasTextIn(const QImage &image, int top, int bottom)
{
    // Starting at column 21 keeps the gem pictures out of the search. A pixel counts when both its
    // grey value and its alpha exceed 200, so dim or see-through pixels are not taken for text.
    for (int y = top; y < bottom && y < image.height(); ++y)
        for (int x = 21; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) > 200 && qAlpha(image.pixel(x, y)) > 200)
                return true;
    return false;
}

} // namespace

// The tests share one game state and one manual clock, installed as the globals for the whole run,
// while init() gives each test and each data row a new tooltip. The clock is not reset between
// tests, so those that need an end time read the current time first and count from there.
class TstTooltipGame : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();

    void formHoldsLinesSpacerAndStripInOrder();
    void paintsFillAndFrame();
    void itemLines_data();
    void itemLines();
    void nameTakesRarityColour_data();
    void nameTakesRarityColour();
    void typeWithoutNameShowsItsId();
    void pointsUseDigitGrouping();
    void linesStackWithoutOverlap_data();
    void linesStackWithoutOverlap();
    void gemsKeptUpToEightAndSized_data();
    void gemsKeptUpToEightAndSized();
    void gemStripPlacesPicturesAndLines();
    void spellLines();
    void unknownSpellHidesEveryLine();
    void spellLevelOutsideRecordsShowsSpellLines();
    void conditionLinesAndRest();
    void experienceLines();
    void textAndCaption();
    void itemTimeCountsDownToEndTime();
    void stoppedTimeStays();
    void formatMilliseconds_data();
    void formatMilliseconds();
    void formatSeconds_data();
    void formatSeconds();
    void grabsForALook();

private:
    StrokeLabel *Line(const char *name) const { return m_tooltip->findChild<StrokeLabel *>(QLatin1String(name)); }
    // Uses isHidden(), which reports a label's own hidden flag, because isVisible() would be false
    // for every line as long as the tooltip window is not shown. The names come back in the order
    // of kLines.
    QStringList Visible() const
    {
        QStringList shown;
        for (const char *name : kLines)
            if (!Line(name)->isHidden())
                shown << QLatin1String(name);
        return shown;
    }
    // SetItem only chooses what to show; FillItem writes the lines from it, so it must come
    // second. adjustSize comes last because the size depends on which lines are shown and how long
    // they are.
    void Fill(const std::shared_ptr<Item> &item)
    {
        m_tooltip->SetItem(item);
        m_tooltip->FillItem();
        m_tooltip->adjustSize();
    }
    // Shows the widget and handles pending events so that the layout is settled before the grab.
    // The picture is also written next to the test program under the given name; the result of
    // saving is not checked. The widget stays shown, so callers hide it themselves.
    QImage Grab(QWidget *w, const QString &name)
    {
        w->show();
        QCoreApplication::processEvents();
        const QImage image = w->grab().toImage();
        image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/tooltip_%1.png").arg(name));
        return image;
    }

    // A grab of the whole window holding more than its fill: something was drawn on it.
    static bool Drawn(const QImage &image, const QSize &size)
    {
        // A grab is measured in device pixels and the widget in logical ones, so the sizes agree
        // at a device pixel ratio of 1.
        if (image.size() != size)
            return false;
        // The top left pixel is the reference; a single pixel that differs from it is enough.
        const QRgb first = image.pixel(0, 0);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) != first)
                    return true;
        return false;
    }

    QTemporaryDir m_dir;
    GameState m_state;
    ManualClock m_clock;
    // Declared last, so it would be destroyed before the state and the clock above it.
    std::unique_ptr<dlg_tooltip_game> m_tooltip;
};

void TstTooltipGame::initTestCase()
{
    // Fixes digit grouping to the comma, whatever the machine's locale; pointsUseDigitGrouping
    // relies on it for 1,234,567.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QString folder = m_dir.filePath(QStringLiteral("gamedata"));
    // Has to come first, since the texts and the condition types are then loaded from the folder
    // it writes.
    QVERIFY(SampleStores::WriteAndOpen(folder));
    QVERIFY(SampleStores::LoadTexts(m_state, folder));
    ConditionTypeTable::Instance().SetFolder(folder);
    QVERIFY(ConditionTypeTable::Instance().Load());
    // The globals now point at members of this object, so cleanupTestCase has to clear them before
    // the object goes away.
    GameState::SetCurrent(&m_state);
    Clock::SetSource(&m_clock);
}

void TstTooltipGame::cleanupTestCase()
{
    // The tooltip goes first, while the clock and the game state are still installed; after that
    // the globals are cleared.
    m_tooltip.reset();
    Clock::SetSource(nullptr);
    GameState::SetCurrent(nullptr);
}

// Qt Test calls this before every test function and again before every data row. Replacing the
// tooltip means that no line or kind set by one row is left for the next.
void TstTooltipGame::init()
{
    m_tooltip = std::make_unique<dlg_tooltip_game>();
}

void TstTooltipGame::formHoldsLinesSpacerAndStripInOrder()
{
    auto *layout = qobject_cast<QVBoxLayout *>(m_tooltip->layout());
    QVERIFY(layout);
    QCOMPARE(layout->spacing(), 3);
    QCOMPARE(layout->contentsMargins(), QMargins(5, 5, 5, 5));
    // The fifteen names of kLines, the spacer and the gem strip make 17.
    QCOMPARE(layout->count(), 17);
    QStringList order;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *entry = layout->itemAt(i);
        // A spacer entry has no widget, so widget() is asked only when spacerItem() returns null.
        order << (entry->spacerItem() ? QStringLiteral("spacer") : entry->widget()->objectName());
    }
    QStringList expected;
    for (const char *name : kLines)
        expected << QLatin1String(name);
    // Index 1 puts the spacer right below lbl_name; the strip is appended as the last entry.
    expected.insert(1, QStringLiteral("spacer"));
    expected << QStringLiteral("wgt_gems_info");
    QCOMPARE(order, expected);
    QVERIFY(m_tooltip->findChild<wgt_gems *>(QStringLiteral("wgt_gems_info")));
    QCOMPARE(m_tooltip->minimumWidth(), 150);
    QCOMPARE(m_tooltip->maximumWidth(), 550);
    QVERIFY(Line("lbl_name")->font().bold());
    QVERIFY(!Line("lbl_tipo")->font().bold());
    // Plain text keeps markup in a name or a note from being interpreted; the creator row of
    // itemLines_data checks the same with a bold tag.
    for (const char *name : kLines)
        QCOMPARE(Line(name)->textFormat(), Qt::PlainText);
}

void TstTooltipGame::paintsFillAndFrame()
{
    m_tooltip->SetText(QStringLiteral("x"));
    m_tooltip->FillItem();
    m_tooltip->resize(200, 80);
    const QImage image = m_tooltip->grab().toImage();
    // Column 1 halfway down lies on the left frame. The second sample, at (100, 70), is below the
    // one short line of text, so it shows the bare fill; its alpha of 153 out of 255 means that
    // the fill is partly transparent.
    const QColor frame = image.pixelColor(1, 40);
    QCOMPARE(frame.rgb(), QColor(90, 60, 55).rgb());
    const QColor fill = image.pixelColor(100, 70);
    QCOMPARE(fill.alpha(), 153);
}

void TstTooltipGame::itemLines_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QVariantMap>("attributes");
    // Line name -> text of every line shown; the others stay hidden.
    QTest::addColumn<QVariantMap>("lines");

    // What a sword shows without any attributes; the rows below change only what differs. The two
    // spaces at the end of the description stand around an empty note, as the row with the note
    // Ada shows.
    const QVariantMap sword = {
        {"lbl_name", "sword"}, {"lbl_tipo", "Weapons"}, {"lbl_classe", "Knight, Barbarian"},
        {"lbl_nivel", "Minimum level : 8"}, {"lbl_tier", "Tier : II"}, {"lbl_durabilidade", "Durability : 0/100"},
        {"lbl_descricao", "Engraved:  "},
    };
    // Takes the base by value, so the shared map stays unchanged. It can add or replace lines but
    // not remove one.
    auto with = [](QVariantMap base, const QVariantMap &changes) {
        for (auto it = changes.cbegin(); it != changes.cend(); ++it)
            base[it.key()] = it.value();
        return base;
    };
    QTest::newRow("plain equipment") << quint32(Sword) << QVariantMap{} << sword;
    QTest::newRow("upgrade 1 has no prefix") << quint32(Sword) << QVariantMap{{"45", 1u}} << sword;
    // The prefix shows the attribute less one: 6 gives [+5], and the row above shows that 1 gives
    // no prefix at all.
    QTest::newRow("upgrade, rarity suffix")
        << quint32(Sword) << QVariantMap{{"45", 6u}, {"54", 4u}}
        << with(sword, {{"lbl_name", "[+5] sword (legendary)"}});
    QTest::newRow("rarity above 5 reads as none") << quint32(Sword) << QVariantMap{{"54", 9u}} << sword;
    QTest::newRow("note fills the description")
        << quint32(Sword) << QVariantMap{{"89", "Ada"}} << with(sword, {{"lbl_descricao", "Engraved: Ada "}});
    QTest::newRow("tier suffix, locked, durability")
        << quint32(Sword) << QVariantMap{{"70", 1u}, {"56", 1u}, {"39", 42u}}
        << with(sword, {{"lbl_tier", "Tier : II - Awakened"}, {"lbl_locked", "Locked"},
                        {"lbl_durabilidade", "Durability : 42/100"}});
    // 256 is 0x100, whose low byte is 0, so the item does not count as locked.
    QTest::newRow("locked read as a byte") << quint32(Sword) << QVariantMap{{"56", 256u}} << sword;
    // Attribute 12 is in hundredths of a percent: 150 becomes 01.50%, and 5 in attribute 48
    // becomes 00.05%. Attribute 25 goes to the main line, and attribute 13 with value 0 gives no
    // line.
    QTest::newRow("attribute lines, main one on its own")
        << quint32(Sword) << QVariantMap{{"25", 7u}, {"12", 150u}, {"15", 3u}, {"48", 5u}, {"13", 0u}}
        << with(sword, {{"lbl_attrib_principal", "Attack : 7"},
                        {"lbl_attrib_1", "Critical : 01.50%\nStrength : 3\nAgainst monsters : 00.05%"}});
    QTest::newRow("unlisted attribute gives no line") << quint32(Sword) << QVariantMap{{"57", 0u}, {"99", 5u}} << sword;
    QTest::newRow("creator is plain text")
        << quint32(Sword) << QVariantMap{{"57", "<b>Mirela</b>"}}
        << with(sword, {{"lbl_make_name", "Crafted by : <b>Mirela</b>"}});
    QTest::newRow("points and experience")
        << quint32(Sword) << QVariantMap{{"91", 12u}, {"73", qulonglong(1500)}}
        << with(sword, {{"lbl_attrib_1", "Forge points : 12"}, {"lbl_points", "Forge points : 12\nExp : 1500"}});

    const QVariantMap helmet = {
        {"lbl_name", "helmet"}, {"lbl_tipo", "Helmets"}, {"lbl_classe", "Knight, Mage, Archer"},
        {"lbl_tier", "Tier : IX"}, {"lbl_durabilidade", "Durability : 0/250"},
        {"lbl_attrib_1", "Distance : 3\nAttack speed : 200ms\nMana : 40"}, {"lbl_descricao", "Guards the head."},
    };
    QTest::newRow("further lines from the type") << quint32(Helmet) << QVariantMap{} << helmet;
    // Attributes add to what the type brings: 50 on top of the helmet's 200ms makes 250ms. The new
    // block line falls between the type's own lines instead of after them. Attribute 55 names
    // another item type, whose name fills lbl_nivel.
    QTest::newRow("equip level, level type, sums")
        << quint32(Helmet) << QVariantMap{{"8", 30u}, {"55", quint32(Sword)}, {"9", 50u}, {"14", 4u}, {"22", 9u}}
        << with(helmet, {{"lbl_equip_level", "Equip level : 30"}, {"lbl_nivel", "sword"},
                         {"lbl_attrib_principal", "Armour : 9"},
                         {"lbl_attrib_1", "Distance : 3\nAttack speed : 250ms\nBlock : 4\nMana : 40"}});
    // No type has this id, so the number itself is shown instead of a name.
    QTest::newRow("level type without a type") << quint32(Helmet) << QVariantMap{{"55", 9999u}}
                                               << with(helmet, {{"lbl_nivel", "9999"}});
    // The sword has a minimum level of its own, so lbl_nivel keeps it and the helmet's name does
    // not appear.
    QTest::newRow("type level wins over the level type")
        << quint32(Sword) << QVariantMap{{"55", quint32(Helmet)}} << sword;

    // An empty text is not the same as a missing key: lbl_classe is expected to be shown, with
    // nothing in it.
    const QVariantMap bag = {{"lbl_name", "bag"}, {"lbl_tipo", "Containers"}, {"lbl_classe", ""},
                             {"lbl_durabilidade", "Slots : 10"}, {"lbl_descricao", "Holds up to ten items."},
                             {"lbl_attrib_1", "Forge points : 5"}};
    // A bag ignores the rarity, the upgrade and the note. Attribute 91 still gives its attribute
    // line, but no lbl_points line as it does on the sword.
    QTest::newRow("container, no rarity, no note")
        << quint32(Bag) << QVariantMap{{"54", 3u}, {"45", 4u}, {"89", "x"}, {"91", 5u}} << bag;
    // 90061001 is 86400000 + 3600000 + 60000 + 1000 + 1, so each unit appears once.
    QTest::newRow("time")
        << quint32(Hourglass) << QVariantMap{{"72", qulonglong(90061001)}}
        << QVariantMap{{"lbl_name", "hourglass"}, {"lbl_classe", ""}, {"lbl_descricao", "The sand runs out."},
                       {"lbl_tempo", "1d 1h 1m 1s 1ms"}};
}

void TstTooltipGame::itemLines()
{
    QFETCH(quint32, type);
    QFETCH(QVariantMap, attributes);
    QFETCH(QVariantMap, lines);
    Fill(MakeItem(type, attributes));
    // Rebuilt in the order of kLines because the map sorts its keys by name. Comparing the whole
    // list with Visible() also proves that every other line is hidden.
    QStringList shown;
    for (const char *name : kLines)
        if (lines.contains(QLatin1String(name)))
            shown << QLatin1String(name);
    QCOMPARE(Visible(), shown);
    for (auto it = lines.cbegin(); it != lines.cend(); ++it)
        QCOMPARE(Line(it.key().toLatin1().constData())->text(), it.value().toString());
    // None of the rows sets a gem, so the strip must be hidden.
    QVERIFY(m_tooltip->findChild<wgt_gems *>()->isHidden());
}

void TstTooltipGame::nameTakesRarityColour_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<quint32>("rarity");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("none") << quint32(Sword) << 0u << QColor(150, 150, 150);
    QTest::newRow("uncommon") << quint32(Sword) << 1u << QColor(0, 180, 0);
    QTest::newRow("rare") << quint32(Sword) << 2u << QColor(50, 100, 255);
    QTest::newRow("epic") << quint32(Sword) << 3u << QColor(140, 45, 205);
    QTest::newRow("legendary") << quint32(Sword) << 4u << QColor(250, 190, 0);
    QTest::newRow("mythic") << quint32(Sword) << 5u << QColor(185, 35, 35);
    // The same rarity value as the legendary row, but a bag keeps its own colour.
    QTest::newRow("not equipment") << quint32(Bag) << 4u << QColor(206, 159, 64);
}

void TstTooltipGame::nameTakesRarityColour()
{
    QFETCH(quint32, type);
    QFETCH(quint32, rarity);
    QFETCH(QColor, colour);
    Fill(MakeItem(type, {{"54", rarity}}));
    const QImage image = Grab(m_tooltip.get(), QStringLiteral("rarity_%1").arg(QTest::currentDataTag()));
    // Read after the grab, when the layout has placed the label, so that the rectangle fits the
    // image. Cropping to it keeps the same colour elsewhere in the tooltip from counting.
    const QRect name = Line("lbl_name")->geometry();
    QVERIFY2(HasColour(image.copy(name), colour), qPrintable(colour.name()));
    m_tooltip->hide();
}

void TstTooltipGame::typeWithoutNameShowsItsId()
{
    // This is the type in the shared database, not a copy, so a change here reaches every later
    // test that uses swords.
    ItemType *type = ItemTypeDatabase::Instance().FindType(Sword);
    const quint32 nameText = type->nameTextId;
    type->nameTextId = 0;
    Fill(MakeItem(Sword, {{"45", 6u}, {"54", 2u}}));
    // Restored before the comparison, because a failing QCOMPARE returns from the function at once
    // and would leave the sword nameless for the tests after it.
    type->nameTextId = nameText;
    // Without a name the type id is shown. The rarity suffix stays, but the upgrade prefix is left
    // out although attribute 45 is 6.
    QCOMPARE(Line("lbl_name")->text(), QStringLiteral("140 (rare)"));
}

void TstTooltipGame::pointsUseDigitGrouping()
{
    ItemType *type = ItemTypeDatabase::Instance().FindType(Helmet);
    type->SetPointsValue(1234567);
    Fill(MakeItem(Helmet, {{"91", 2u}}));
    // Put back to 0 before the comparison for the same reason as the name in the test above. The
    // grouped value comes from the type and stands above the item's own forge points.
    type->SetPointsValue(0);
    QCOMPARE(Line("lbl_points")->text(), QStringLiteral("Points : 1,234,567\nForge points : 2"));
}

void TstTooltipGame::linesStackWithoutOverlap_data()
{
    QTest::addColumn<quint32>("type");
    QTest::addColumn<QVariantMap>("attributes");
    QTest::newRow("helmet: three attribute lines over two point lines")
        << quint32(Helmet) << QVariantMap{{"91", 12u}, {"73", qulonglong(1500)}};
    QTest::newRow("sword: attributes, points, creator and note")
        << quint32(Sword)
        << QVariantMap{{"25", 7u}, {"12", 150u}, {"15", 3u}, {"48", 5u}, {"91", 12u}, {"57", "Mirela"}, {"89", "Ada"}};
}

void TstTooltipGame::linesStackWithoutOverlap()
{
    QFETCH(quint32, type);
    QFETCH(QVariantMap, attributes);
    // As the main window shows it: filled, fitted, shown, fitted again.
    m_tooltip->SetItem(MakeItem(type, attributes));
    m_tooltip->FillItem();
    m_tooltip->adjustSize();
    m_tooltip->show();
    // Fitted a second time because being shown can change the sizes the layout works with.
    m_tooltip->adjustSize();
    QCoreApplication::processEvents();
    Grab(m_tooltip.get(), QStringLiteral("stacked_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    // The first free row below the last visible label. Each label must start there or lower, and
    // hidden ones are skipped since they take no room.
    int bottom = 0;
    for (const char *name : kLines) {
        StrokeLabel *label = Line(name);
        if (label->isHidden())
            continue;
        // Each of its lines as the label paints them, at its width.
        const QFontMetrics fm(label->font());
        // Adds up the heights of the text's lines, each measured on its own at the label's current
        // width and wrapped if the label wraps. A label fitted for fewer lines than it paints
        // comes out too short here.
        int painted = 0;
        for (const QString &line : label->text().split(QLatin1Char('\n')))
            painted += fm.boundingRect(QRect(0, 0, label->width(), 1000),
                                       int(label->alignment()) | (label->wordWrap() ? Qt::TextWordWrap : 0), line)
                           .height();
        QVERIFY2(label->height() >= painted, name);
        QVERIFY2(label->y() >= bottom, name);
        // QRect::bottom() is the last row inside the rectangle, so one more gives the row after
        // it.
        bottom = label->geometry().bottom() + 1;
    }
    QVERIFY(bottom <= m_tooltip->height());
    m_tooltip->hide();
}

void TstTooltipGame::gemsKeptUpToEightAndSized_data()
{
    QTest::addColumn<quint32>("sockets");
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("height");
    // Of the three sockets, the second holds an unknown type and is dropped. The ruby with two
    // attributes needs 34 pixels and the emerald without any needs 20.
    QTest::newRow("three sockets, one unknown gem") << 3u << 2 << 20 + 34;
    // Twelve sockets are cut to eight, ids 61 to 68. Less the unknown one, that leaves seven: the
    // ruby at 34 and six emeralds at 20, together 154.
    QTest::newRow("more than eight sockets") << 12u << 7 << 20 + 34 + 5 * 20;
    QTest::newRow("sockets all unknown") << 0u << 0 << 0;
}

void TstTooltipGame::gemsKeptUpToEightAndSized()
{
    QFETCH(quint32, sockets);
    QFETCH(int, kept);
    QFETCH(int, height);
    // Attribute 60 holds the number of sockets, and the gems follow from id 61. All eight are set
    // in every row, so the count alone decides how many are read.
    std::shared_ptr<Item> item = MakeItem(Sword, {{"60", sockets}});
    item->SetAttributeGem(61, Gem(RubyGem, {{15, 3}, {48, 250}}));
    item->SetAttributeGem(62, Gem(9999, {{15, 1}}));
    for (quint8 id = 63; id <= 68; ++id)
        item->SetAttributeGem(id, Gem(EmeraldGem, {}));
    Fill(item);
    auto *strip = m_tooltip->findChild<wgt_gems *>();
    QCOMPARE(!strip->isHidden(), kept > 0);
    // With no gem kept there is no first element, so front() below must not be reached.
    if (kept == 0)
        return;
    QCOMPARE(int(strip->GetGems().size()), kept);
    // The gems keep the order of their sockets, so dropping the second one leaves the ruby in
    // front.
    QCOMPARE(strip->GetGems().front().gemTypeId, quint32(RubyGem));
    QCOMPARE(strip->minimumSize(), QSize(100, height));
}

void TstTooltipGame::gemStripPlacesPicturesAndLines()
{
    wgt_gems strip;
    // HasTextIn looks for light pixels, so the strip gets a black ground of its own; without the
    // tooltip around it, the default window colour could pass for text.
    QPalette dark = strip.palette();
    dark.setColor(QPalette::Window, Qt::black);
    strip.setPalette(dark);
    strip.setAutoFillBackground(true);
    // A ruby with two lines; a gem whose type is unknown (an empty block);
    // an emerald whose first attribute has no type info (an empty line).
    std::vector<gemData> gems = {Gem(RubyGem, {{15, 3}, {48, 250}}), Gem(9999, {{15, 1}}),
                                 Gem(EmeraldGem, {{0, 5}, {15, 2}})};
    // HeightFor is static and works from the list alone, so the height can be set before the strip
    // holds any gems.
    strip.resize(200, wgt_gems::HeightFor(gems));
    // Two lines take 34 pixels, and the unknown gem still takes a block of 20. Given directly to
    // the strip, it is not dropped as it is when the tooltip fills the strip from an item.
    QCOMPARE(strip.height(), 34 + 20 + 34);
    strip.SetGems(gems);
    QImage image = Grab(&strip, QStringLiteral("gemstrip"));
    // The ruby beside its first line, its lines at base lines 14 and 28.
    QVERIFY(HasColour(image.copy(1, 2, 16, 16), QColor(220, 20, 60)));
    QVERIFY(HasTextIn(image, 3, 15));
    QVERIFY(HasTextIn(image, 17, 29));
    // The unknown gem's block (34..54) stays empty.
    QVERIFY(!HasColour(image.copy(0, 34, 200, 20), QColor(220, 20, 60)));
    QVERIFY(!HasTextIn(image, 34, 54));
    // The emerald at 54 + 2: its first line empty, its second at base line 82.
    QVERIFY(HasColour(image.copy(1, 56, 16, 16), QColor(30, 200, 90)));
    QVERIFY(!HasTextIn(image, 57, 68));
    // The second base line is 54 + 28 = 82, so the band is that of the ruby's second line moved
    // down by 54.
    QVERIFY(HasTextIn(image, 71, 83));
}

void TstTooltipGame::spellLines()
{
    m_tooltip->SetSpell(LightBolt, 1);
    m_tooltip->FillItem();
    QCOMPARE(Visible(), (QStringList{"lbl_name", "lbl_tipo", "lbl_equip_level", "lbl_nivel", "lbl_durabilidade",
                                     "lbl_attrib_principal", "lbl_attrib_1", "lbl_descricao"}));
    QCOMPARE(Line("lbl_name")->text(), QStringLiteral("Light bolt"));
    QCOMPARE(Line("lbl_tipo")->text(), QStringLiteral("Type : Attack"));
    QCOMPARE(Line("lbl_equip_level")->text(), QStringLiteral("Level : 1"));
    QCOMPARE(Line("lbl_nivel")->text(), QStringLiteral("Minimum level : 1"));
    QCOMPARE(Line("lbl_durabilidade")->text(), QStringLiteral("Range : 5"));
    QCOMPARE(Line("lbl_attrib_principal")->text(), QStringLiteral("Mana : 20"));
    // Both cooldown lines are shown, even the one with a value of 0.
    QCOMPARE(Line("lbl_attrib_1")->text(), QStringLiteral("Cooldown : 2000ms\nCooldown : 0ms"));
    QCOMPARE(Line("lbl_descricao")->text(), QStringLiteral("A bolt at one target."));
    // The same tooltip is filled again, so a line used by the first spell and not by the second
    // has to be hidden, as the range line is here.
    m_tooltip->SetSpell(Heal, 2);
    m_tooltip->FillItem();
    QCOMPARE(Line("lbl_tipo")->text(), QStringLiteral("Type : Healing"));
    QCOMPARE(Line("lbl_nivel")->text(), QStringLiteral("Minimum level : 20"));
    QVERIFY(Line("lbl_durabilidade")->isHidden());
}

void TstTooltipGame::unknownSpellHidesEveryLine()
{
    // Filling a text first leaves lbl_descricao visible with a width of its own. The unknown spell
    // must then hide it but leave that width alone.
    m_tooltip->SetText(QStringLiteral("before"));
    m_tooltip->FillItem();
    const int width = Line("lbl_descricao")->minimumWidth();
    m_tooltip->SetSpell(999, 1);
    m_tooltip->FillItem();
    QVERIFY(Visible().isEmpty());
    QCOMPARE(Line("lbl_descricao")->minimumWidth(), width);
}

void TstTooltipGame::spellLevelOutsideRecordsShowsSpellLines()
{
    // The spell is known but has no record for level 7. The lines that depend on a record stay
    // hidden, while the name, the type, the description and the requested level are still shown.
    m_tooltip->SetSpell(LightBolt, 7);
    m_tooltip->FillItem();
    QCOMPARE(Visible(), (QStringList{"lbl_name", "lbl_tipo", "lbl_equip_level", "lbl_descricao"}));
    QCOMPARE(Line("lbl_equip_level")->text(), QStringLiteral("Level : 7"));
}

void TstTooltipGame::conditionLinesAndRest()
{
    auto poison = std::make_shared<Condition>(Poison, 5000);
    m_tooltip->SetCondition(poison);
    m_tooltip->FillItem();
    QCOMPARE(Visible(), (QStringList{"lbl_name", "lbl_descricao", "lbl_tempo"}));
    QCOMPARE(Line("lbl_name")->text(), QStringLiteral("Poisoned"));
    QCOMPARE(Line("lbl_descricao")->text(), QStringLiteral("You are losing health."));
    QCOMPARE(Line("lbl_tempo")->text(), QStringLiteral("5s 0ms"));
    // Time passes only when the test moves the clock, so the rest is exact: 5000 less 1500 is
    // 3500, shown as 3s 500ms.
    m_clock.AdvanceMs(1500);
    m_tooltip->UpdateRemainingTime();
    QCOMPARE(Line("lbl_tempo")->text(), QStringLiteral("3s 500ms"));
    // Far past the end of the condition: the rest stops at zero instead of wrapping around or
    // turning negative.
    m_clock.AdvanceMs(10000);
    m_tooltip->UpdateRemainingTime();
    QCOMPARE(Line("lbl_tempo")->text(), QStringLiteral("0ms"));

    // Own texts win; without the show-time flag no rest is shown.
    auto haste = std::make_shared<Condition>(Haste, 5000);
    // The condition's own name text replaces that of its type, while the description, for which no
    // own text is set, still comes from the type.
    haste->nameTextId = 32003;
    haste->showsCountdown = 0;
    m_tooltip->SetCondition(haste);
    m_tooltip->FillItem();
    QCOMPARE(Visible(), (QStringList{"lbl_name", "lbl_descricao"}));
    QCOMPARE(Line("lbl_name")->text(), QStringLiteral("Exhausted"));
    QCOMPARE(Line("lbl_descricao")->text(), QStringLiteral("You walk faster."));
}

void TstTooltipGame::experienceLines()
{
    PlayerSession &session = PlayerSession::Instance();
    // The session is a single shared object, so gains left by anything before would change the
    // hourly figure.
    session.ClearExperienceGains();
    session.experience = 40;
    m_tooltip->SetKind(dlg_tooltip_game::ExperienceKind);
    m_tooltip->FillItem();
    const uint64_t needed = GetExperienceToNextLevel();
    // Without gains there is no rate, so neither the hourly line nor the time to the next level
    // appears.
    QCOMPARE(Visible(), (QStringList{"lbl_name", "lbl_tipo"}));
    QCOMPARE(Line("lbl_name")->text(), QStringLiteral("%1 experience to the next level").arg(needed));
    QCOMPARE(Line("lbl_tipo")->text(),
             QStringLiteral("Experience 40 (%1%)").arg(session.GetLevelPercent()));
    if (needed == 0)
        return;
    // The expected hourly figure is four times the gain, so a gain of 3 levels' worth makes 12 an
    // hour. One level then takes a twelfth of an hour, shown as 5m 0s.
    session.AddExperienceGain(int64_t(needed) * 3);  // 12 levels' worth an hour: 5 minutes to go
    m_tooltip->FillItem();
    QCOMPARE(Visible(), (QStringList{"lbl_name", "lbl_tipo", "lbl_nivel", "lbl_attrib_1"}));
    QCOMPARE(Line("lbl_nivel")->text(), QStringLiteral("%1 experience per hour").arg(needed * 12));
    QCOMPARE(Line("lbl_attrib_1")->text(), QStringLiteral("Next level in 5m 0s"));
    session.ClearExperienceGains();
    session.experience = 0;
}

void TstTooltipGame::textAndCaption()
{
    // Setting a title is enough to switch the kind to caption, even with no text set.
    m_tooltip->SetTitle(QStringLiteral("Alone"));
    QCOMPARE(m_tooltip->GetKind(), int(dlg_tooltip_game::CaptionKind));
    QCOMPARE(m_tooltip->GetText(), QString());
    m_tooltip->SetKind(dlg_tooltip_game::TextKind);
    m_tooltip->SetText(QStringLiteral("<b>Well</b> & spring"));
    m_tooltip->FillItem();
    QCOMPARE(Visible(), QStringList{"lbl_descricao"});
    QCOMPARE(Line("lbl_descricao")->text(), QStringLiteral("<b>Well</b> & spring"));
    // The title changes the kind but keeps the text set before, so both lines are shown
    // afterwards.
    m_tooltip->SetTitle(QStringLiteral("Caption"));
    m_tooltip->FillItem();
    QCOMPARE(m_tooltip->GetKind(), int(dlg_tooltip_game::CaptionKind));
    QCOMPARE(Visible(), (QStringList{"lbl_name", "lbl_descricao"}));
    QCOMPARE(Line("lbl_name")->text(), QStringLiteral("Caption"));
    QCOMPARE(Line("lbl_descricao")->text(), QStringLiteral("<b>Well</b> & spring"));
    // Entry 1 of the layout is the spacer below the name; here it takes no room.
    QCOMPARE(m_tooltip->layout()->itemAt(1)->spacerItem()->sizeHint(), QSize(0, 0));
    // A long text wraps at 500 pixels.
    m_tooltip->SetText(QString(400, QLatin1Char('w')));
    m_tooltip->FillItem();
    QCOMPARE(Line("lbl_descricao")->maximumWidth(), 500);
}

void TstTooltipGame::itemTimeCountsDownToEndTime()
{
    // Read from the manual clock, which earlier tests may have moved, so the end time is set
    // relative to it.
    const quint64 now = quint64(Clock::NowMs());
    Fill(MakeItem(Hourglass, {{"72", qulonglong(5000)}, {"105", qulonglong(now + 5000)}}));
    QCOMPARE(m_tooltip->GetEndTime(), now + 5000);
    QCOMPARE(Line("lbl_tempo")->text(), QStringLiteral("5s 0ms"));
    // From here the line follows the end time and not the stored 5000: two seconds later 3000 ms
    // are left.
    m_clock.AdvanceMs(2000);
    m_tooltip->UpdateRemainingTime();
    QCOMPARE(Line("lbl_tempo")->text(), QStringLiteral("3s 0ms"));
    m_clock.AdvanceMs(10000);
    m_tooltip->UpdateRemainingTime();
    // Once the end has passed, an item shows 0s, unlike a condition, which shows 0ms.
    QCOMPARE(Line("lbl_tempo")->text(), QStringLiteral("0s"));
}

void TstTooltipGame::stoppedTimeStays()
{
    const quint64 now = quint64(Clock::NowMs());
    // Differs from the test above only by attribute 3 set to 1. The end time is then kept as 0,
    // and the line stays at the stored 5000 ms however far the clock moves.
    Fill(MakeItem(Hourglass, {{"72", qulonglong(5000)}, {"105", qulonglong(now + 5000)}, {"3", 1u}}));
    QCOMPARE(m_tooltip->GetEndTime(), quint64(0));
    m_clock.AdvanceMs(2000);
    m_tooltip->UpdateRemainingTime();
    QCOMPARE(Line("lbl_tempo")->text(), QStringLiteral("5s 0ms"));
}

void TstTooltipGame::formatMilliseconds_data()
{
    QTest::addColumn<quint64>("ms");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << quint64(0) << "0ms";
    QTest::newRow("milliseconds") << quint64(999) << "999ms";
    QTest::newRow("second and a half") << quint64(1500) << "1s 500ms";
    // Units that are zero are left out, except the milliseconds, which close every text: an hour
    // is 1h 0ms and not 1h 0m 0s 0ms.
    QTest::newRow("one hour") << quint64(3600000) << "1h 0ms";
    QTest::newRow("every unit") << quint64(90061001) << "1d 1h 1m 1s 1ms";
    QTest::newRow("days only") << quint64(2 * 86400000ull) << "2d 0ms";
    // The largest 64-bit value. Its day count is far beyond 32 bits, so the division and the
    // printed number must both stay in 64 bits.
    QTest::newRow("largest") << quint64(~0ull) << "213503982334d 14h 25m 51s 615ms";
}

void TstTooltipGame::formatMilliseconds()
{
    QFETCH(quint64, ms);
    QFETCH(QString, text);
    QCOMPARE(dlg_tooltip_game::FormatMilliseconds(ms), text);
}

void TstTooltipGame::formatSeconds_data()
{
    QTest::addColumn<quint32>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0u << "0s";
    QTest::newRow("under a minute") << 59u << "59s";
    QTest::newRow("hour minute second") << 3661u << "1h 1m 1s";
    QTest::newRow("one day") << 86400u << "1d 0s";
    // 86520 seconds: the zero hours are left out, but the seconds are written even when they are
    // zero.
    QTest::newRow("day and minutes") << 86400u + 120u << "1d 2m 0s";
    // The largest 32-bit value: 49710 days take 4294944000 seconds, and the remaining 23295 are 6h
    // 28m 15s.
    QTest::newRow("largest") << 4294967295u << "49710d 6h 28m 15s";
}

void TstTooltipGame::formatSeconds()
{
    QFETCH(quint32, seconds);
    QFETCH(QString, text);
    QCOMPARE(FormatSeconds(seconds), text);
}

void TstTooltipGame::grabsForALook()
{
    // Fills many lines at once, together with two known gems. The checks below ask only that
    // something was drawn at the expected size; the saved pictures are there to be looked at.
    std::shared_ptr<Item> item = MakeItem(Sword, {{"45", 3u}, {"54", 3u}, {"39", 80u}, {"25", 12u}, {"12", 250u},
                                                  {"57", "Mirela"}, {"89", "for Ada"}, {"60", 2u}});
    item->SetAttributeGem(61, Gem(RubyGem, {{15, 3}, {48, 250}}));
    item->SetAttributeGem(62, Gem(EmeraldGem, {{20, 2}}));
    Fill(item);
    QVERIFY(Drawn(Grab(m_tooltip.get(), QStringLiteral("item")), m_tooltip->size()));
    // Hidden before the next kind is filled, so the spell and the condition are each fitted first
    // and then shown again by Grab.
    m_tooltip->hide();
    m_tooltip->SetSpell(LightBolt, 2);
    m_tooltip->FillItem();
    m_tooltip->adjustSize();
    QVERIFY(Drawn(Grab(m_tooltip.get(), QStringLiteral("spell")), m_tooltip->size()));
    m_tooltip->hide();
    m_tooltip->SetCondition(std::make_shared<Condition>(Poison, 65000));
    m_tooltip->FillItem();
    m_tooltip->adjustSize();
    QVERIFY(Drawn(Grab(m_tooltip.get(), QStringLiteral("condition")), m_tooltip->size()));
    m_tooltip->hide();
}

// Supplies main() with a QApplication, which widgets need. The moc output is included below
// because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_MAIN(TstTooltipGame)
#include "tst_tooltipgame.moc"
