// The hotkey bar's tiles painted from the sample data set: an item with its
// carried count, greyed when it cannot be used or none is carried, a spell
// icon with its level, the cooldown sector and its time (the attack-block
// case among them), the binding letters and an empty slot's number; every
// grab is saved beside the test binary. The state update repaints a tile
// only while something changes or a cooldown runs.
#include "PaintCounter.h"
#include "SampleMainWindow.h"
#include "WorldWire.h"

#include "base/Clock.h"
#include "core/PlayerSession.h"
#include "data/ItemType.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpellTable.h"
#include "fixtures/SampleDataSet.h"
#include "net/GameConnection.h"
#include "settings/HotkeySets.h"
#include "ui/main/HotkeyButton.h"
#include "world/Creature.h"

#include <QApplication>
#include <QScopeGuard>
#include <QtTest>

namespace {

int Saturation(const QColor &c) { return c.toHsv().hsvSaturation(); }

int Brightness(const QColor &c) { return c.red() + c.green() + c.blue(); }

} // namespace

class TstHotkeyButton : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cooldownSectorAndText_data();
    void cooldownSectorAndText();
    void paintsTheHotkeyOfItsSlot_data();
    void paintsTheHotkeyOfItsSlot();
    void spellTooltipOnlyForAKnownLevel();
    void idleBarRepaintsNothingWhileCoolingOneRepaintsUntilItEnds();
    void coolingTileRepaintsAfterWallClockWasSetBack();
    void serverCooldownsDarkenTheTileUntilTheyEnd_data();
    void serverCooldownsDarkenTheTileUntilTheyEnd();
    void aSpellTileIsGreyUntilLearnedToItsLevelAndPaid();

private:
    QImage Grab(const QString &name);

    std::unique_ptr<SampleMainWindow> m_main;
    ScopedManualClock m_clock;
};

void TstHotkeyButton::initTestCase()
{
    m_main = std::make_unique<SampleMainWindow>();
    QVERIFY(m_main->loaded);
}

void TstHotkeyButton::cleanupTestCase() { m_main.reset(); }

void TstHotkeyButton::init()
{
    *m_main->state->hotkeys.GetHotkey(0) = Hotkey(0);
    SpellTable::Instance().ResetCooldowns();
    m_main->state->potionCooldownEndMs = 0;
    m_main->state->potionCooldownMs = 0;
}

QImage TstHotkeyButton::Grab(const QString &name)
{
    HotkeyButton *button = m_main->window->GetHotkeyButton(0);
    const QImage image = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    image.save(QCoreApplication::applicationDirPath() + QStringLiteral("/hotkeybutton-%1.png").arg(name));
    return image;
}

void TstHotkeyButton::cooldownSectorAndText_data()
{
    QTest::addColumn<qint64>("remaining");
    QTest::addColumn<qint64>("length");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<QString>("text");
    QTest::newRow("a minute and a half of two") << qint64(90500) << qint64(120000) << 271 << "1.5m";
    QTest::newRow("four seconds") << qint64(4250) << qint64(10000) << 153 << "4.2s";
    QTest::newRow("under a second") << qint64(999) << qint64(1000) << 359 << "0.9s";
    QTest::newRow("a whole minute") << qint64(60000) << qint64(60000) << 360 << "1.0m";
    QTest::newRow("attack block") << qint64(3000) << qint64(10000) << 108 << "3.0s";
    QTest::newRow("no length") << qint64(3000) << qint64(0) << 0 << "3.0s";
}

void TstHotkeyButton::cooldownSectorAndText()
{
    QFETCH(qint64, remaining);
    QFETCH(qint64, length);
    QFETCH(int, degrees);
    QFETCH(QString, text);
    QCOMPARE(HotkeyButton::SectorDegrees(remaining, length), degrees);
    QCOMPARE(HotkeyButton::CooldownText(remaining), text);
}

void TstHotkeyButton::paintsTheHotkeyOfItsSlot_data()
{
    QTest::addColumn<quint32>("item");
    QTest::addColumn<int>("owned");
    QTest::addColumn<bool>("available");
    QTest::addColumn<quint32>("spell");
    QTest::addColumn<int>("cooldownMs");     // the spell's own, of 2000 at level 1
    QTest::addColumn<int>("blockMs");        // left on two other attack spells
    QTest::addColumn<bool>("grey");          // the picture is greyed
    QTest::addColumn<bool>("sector");        // a dark sector over the top left
    QTest::addColumn<bool>("number");        // the slot's number in the middle

    const quint32 potion = SampleData::HealthPotion;
    QTest::newRow("potion carried") << potion << 25 << true << 0u << 0 << 0 << false << false << false;
    QTest::newRow("potion unusable") << potion << 25 << false << 0u << 0 << 0 << true << false << false;
    QTest::newRow("no potion carried") << potion << 0 << true << 0u << 0 << 0 << true << false << false;
    QTest::newRow("spell") << 0u << 0 << true << quint32(SampleData::Heal) << 0 << 0 << false << false << false;
    QTest::newRow("spell cooling") << 0u << 0 << true << quint32(SampleData::LightBolt) << 1500 << 0 << false << true
                                   << false;
    QTest::newRow("attack spells blocked") << 0u << 0 << true << quint32(SampleData::LightBolt) << 0 << 3000 << false
                                           << true << false;
    QTest::newRow("empty") << 0u << 0 << true << 0u << 0 << 0 << false << false << true;
}

void TstHotkeyButton::paintsTheHotkeyOfItsSlot()
{
    QFETCH(quint32, item);
    QFETCH(int, owned);
    QFETCH(bool, available);
    QFETCH(quint32, spell);
    QFETCH(int, cooldownMs);
    QFETCH(int, blockMs);
    QFETCH(bool, grey);
    QFETCH(bool, sector);
    QFETCH(bool, number);

    Hotkey &h = *m_main->state->hotkeys.GetHotkey(0);
    h.item = item;
    h.spell = spell;
    h.spellLevel = 1;
    h.available = available;
    // Control and mouse button 4: the corner shows CM4.
    h.control = true;
    h.mouseButton = 4;
    if (item)
        ItemTypeDatabase::Instance().FindType(item)->SetOwnedCount(owned);
    const qint64 now = Clock::NowMs();
    SpellTable &spells = SpellTable::Instance();
    if (cooldownMs) {
        spells.FindSpell(spell)->cooldownEndMs = quint64(now + cooldownMs);
        spells.FindSpell(spell)->cooldownLength = 2000;
    }
    PlayerSession &session = PlayerSession::Instance();
    if (blockMs) {
        // A player without vocation may have no attack spell cooling down:
        // any one that does blocks the others.
        session.localPlayer = std::make_shared<Creature>(0x10000001);
        spells.FindSpell(SampleData::FireWave)->cooldownEndMs = quint64(now + blockMs);
        spells.FindSpell(SampleData::FireWave)->cooldownLength = 10000;
    }
    const QImage image = Grab(QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-')));
    session.localPlayer.reset();

    // The middle of the picture, and a point in the top left quadrant that
    // any sector of more than 90 degrees covers.
    const QColor middle = image.pixelColor(24, 24);
    const QColor topLeft = image.pixelColor(12, 8);
    // The potion's red keeps a quarter of its distance from grey.
    if (item)
        QCOMPARE(Saturation(middle) < 120, grey);
    // The spell icons fill the tile.
    if (spell)
        QVERIFY2((Brightness(topLeft) < 3 * 30) == sector, qPrintable(topLeft.name()));
    if (number) {
        // Only the tile's dark ground, its frame and white text.
        QCOMPARE(image.pixelColor(12, 36), QColor(21, 21, 21));
    }
    // Cooldown tiles keep asking for repaints; the others are done.
    QCOMPARE(h.repaintPending != 0, sector);
}

void TstHotkeyButton::spellTooltipOnlyForAKnownLevel()
{
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(0);
    h.spell = SampleData::Heal;
    HotkeyButton *button = m_main->window->GetHotkeyButton(0);
    for (const int level : {2, 3}) {
        h.spellLevel = uint8_t(level);
        m_main->window->tooltipChanged = false;
        QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), QPoint(105, 205));
        QApplication::sendEvent(button, &help);
        // The sample spells have two levels.
        QCOMPARE(m_main->window->tooltipChanged, level == 2);
    }
    QCOMPARE(m_main->window->tooltipAnchor, QPoint(105, 205));
    h.item = SampleData::HealthPotion;
    m_main->window->tooltipChanged = false;
    h.spellLevel = 2;
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), QPoint(105, 205));
    QApplication::sendEvent(button, &help);
    QVERIFY(!m_main->window->tooltipChanged);
}

void TstHotkeyButton::idleBarRepaintsNothingWhileCoolingOneRepaintsUntilItEnds()
{
    MainWindow &w = *m_main->window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PaintCounter counter;
    HotkeyButton *first = w.GetHotkeyButton(0);
    first->installEventFilter(&counter);
    auto pass = [&] {
        m_clock.AdvanceMs(100);
        m_main->state->UpdateHotkeyStates();
        QApplication::processEvents();
    };
    // The first passes paint what was pending since the start.
    for (int i = 0; i < 3; ++i)
        pass();
    counter.paints = 0;
    for (int i = 0; i < 5; ++i)
        pass();
    QCOMPARE(counter.paints, 0);

    Hotkey &h = *m_main->state->hotkeys.GetHotkey(0);
    h.spell = SampleData::Heal;
    const std::shared_ptr<SpellType> heal = SpellTable::Instance().FindSpell(SampleData::Heal);
    heal->cooldownEndMs = quint64(Clock::NowMs() + 450);
    heal->cooldownLength = 1000;
    for (int i = 0; i < 4; ++i)
        pass();
    QCOMPARE(counter.paints, 4);
    // The pass that finds it over paints the tile once more, without the
    // sector; then nothing.
    pass();
    QCOMPARE(counter.paints, 5);
    QCOMPARE(h.repaintPending, quint8(0));
    for (int i = 0; i < 3; ++i)
        pass();
    QCOMPARE(counter.paints, 5);
    first->removeEventFilter(&counter);
    w.hide();
}

// The system clock set back an hour: a cooldown that starts afterwards
// still counts down on the tile every 100 ms.
void TstHotkeyButton::coolingTileRepaintsAfterWallClockWasSetBack()
{
    MainWindow &w = *m_main->window;
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    PaintCounter counter;
    HotkeyButton *first = w.GetHotkeyButton(0);
    first->installEventFilter(&counter);
    auto pass = [&] {
        m_clock.AdvanceMs(100);
        m_main->state->UpdateHotkeyStates();
        QApplication::processEvents();
    };
    for (int i = 0; i < 3; ++i)
        pass();
    m_clock.JumpSystemMs(-3600000);
    const auto restore = qScopeGuard([&] {
        m_clock.JumpSystemMs(3600000);
        first->removeEventFilter(&counter);
        w.hide();
    });
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(0);
    h.spell = SampleData::Heal;
    const std::shared_ptr<SpellType> heal = SpellTable::Instance().FindSpell(SampleData::Heal);
    heal->cooldownEndMs = quint64(Clock::NowMs() + 450);
    heal->cooldownLength = 1000;
    counter.paints = 0;
    for (int i = 0; i < 4; ++i)
        pass();
    QCOMPARE(counter.paints, 4);
    pass();
    QCOMPARE(h.repaintPending, quint8(0));
}

void TstHotkeyButton::serverCooldownsDarkenTheTileUntilTheyEnd_data()
{
    QTest::addColumn<quint32>("item");
    QTest::addColumn<quint32>("spell");
    QTest::addColumn<QByteArray>("frame");
    QTest::addColumn<bool>("sector");  // while they run
    // A usable item of kind 'U' waits out the exhaustion condition (2), for
    // 4 s; the spell its own cooldown, 1.5 s of its level's 2 s; another
    // condition holds nothing back.
    const quint32 potion = SampleData::HealthPotion;
    const QByteArray exhausted = Wire().U8(0x28).U8(2).U32(4000).U32(0).U32(0).U32(0).U8(0);
    QTest::newRow("usable item, exhaustion") << potion << 0u << exhausted << true;
    QTest::newRow("usable item, another condition")
        << potion << 0u << QByteArray(Wire().U8(0x28).U8(5).U32(4000).U32(0).U32(0).U32(0).U8(0)) << false;
    const quint32 bolt = SampleData::LightBolt;
    QTest::newRow("spell, its cooldown") << 0u << bolt << QByteArray(Wire().U8(0xa3).U32(bolt).U32(1500)) << true;
    QTest::newRow("spell, the exhaustion") << 0u << bolt << exhausted << false;
}

void TstHotkeyButton::serverCooldownsDarkenTheTileUntilTheyEnd()
{
    QFETCH(quint32, item);
    QFETCH(quint32, spell);
    QFETCH(QByteArray, frame);
    QFETCH(bool, sector);
    ItemType *potion = ItemTypeDatabase::Instance().FindType(SampleData::HealthPotion);
    QVERIFY(potion);
    const quint8 kind = potion->typeCode;
    potion->typeCode = 'U';
    potion->SetOwnedCount(3);
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(0);
    h.item = item;
    h.spell = spell;
    h.spellLevel = 1;
    // Usable by the player, as the frames before found.
    PlayerSession::Instance().localPlayer = std::make_shared<Creature>(0x10000001);
    m_clock.AdvanceMs(100);
    m_main->state->UpdateHotkeyStates();
    const QImage before = Grab(QStringLiteral("before-cooldown"));

    QVERIFY(WorldWire::Deliver(GameConnection::Instance(), {frame}));
    const QString tag = QString::fromLatin1(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('-'));
    // A frame's state update; the top left quadrant lies under any sector
    // of more than 90 degrees.
    m_clock.AdvanceMs(200);
    m_main->state->UpdateHotkeyStates();
    const QColor cooling = Grab(tag + QStringLiteral("-cooling")).pixelColor(12, 8);
    QCOMPARE(Brightness(cooling) < Brightness(before.pixelColor(12, 8)) / 2, sector);
    QCOMPARE(h.repaintPending != 0, sector);
    m_clock.AdvanceMs(4000);
    m_main->state->UpdateHotkeyStates();
    QCOMPARE(Grab(tag + QStringLiteral("-over")).pixelColor(12, 8), before.pixelColor(12, 8));
    QCOMPARE(h.repaintPending, quint8(0));
    potion->typeCode = kind;
    m_main->state->conditions.clear();
    PlayerSession::Instance().localPlayer.reset();
}

namespace {

// The player's statistics: level 25 and the mana given, every other field
// distinct.
QByteArray Stats(quint32 mana)
{
    return Wire()
        .U8(0x22).U16(25).U64(123456).U16(220).U32(180).U32(220).U32(mana).U32(90)
        .U8(3).U16(4).U16(5).U64(1234567).U32(6).U64(7).U64(8).U16(9).U32(10);
}

} // namespace

void TstHotkeyButton::aSpellTileIsGreyUntilLearnedToItsLevelAndPaid()
{
    // Level 2 of the healing spell asks for level 20 and 60 mana.
    auto player = std::make_shared<Creature>(0x10000001);
    player->SetPlayerByte(1, 1);
    PlayerSession::Instance().localPlayer = player;
    Hotkey &h = *m_main->state->hotkeys.GetHotkey(0);
    h.spell = SampleData::Heal;
    h.spellLevel = 2;
    const struct
    {
        const char *step;
        QByteArray frame;
        bool grey;
    } steps[] = {
        {"enough mana, not learned", Stats(70), true},
        {"learned to level 1", Wire().U8(0x26).U16(0).U16(1).U16(SampleData::Heal).U8(1).U32(0), true},
        {"learned to level 2", Wire().U8(0x33).U32(SampleData::Heal).U8(2), false},
        {"short of mana", Stats(59), true},
        {"mana again", Stats(60), false},
    };
    for (const auto &step : steps) {
        QVERIFY(WorldWire::Deliver(GameConnection::Instance(), {step.frame}));
        m_clock.AdvanceMs(100);
        m_main->state->UpdateHotkeyStates();
        // The middle of the green cross.
        const QColor middle = Grab(QString::fromLatin1(step.step).replace(QLatin1Char(' '), QLatin1Char('-')))
                                  .pixelColor(24, 24);
        QVERIFY2((Saturation(middle) < 100) == step.grey, step.step);
    }
    PlayerSession::Instance().localPlayer.reset();
}

QTEST_MAIN(TstHotkeyButton)
#include "tst_hotkeybutton.moc"
