// The head-up display over the game view, drawn under Xvfb and checked on
// the grabbed frame: the corner lines, the timer lines, loot notices and
// the texts they leave in the cache, the condition icons beside the panel
// and the player, the arcs, the screen text, the announcement, the corners,
// and the text renders a still display costs.
#include "GlTestMode.h"
#include "RecordingGameStateWindows.h"
#include "ViewFixture.h"

#include "base/Clock.h"
#include "core/GameMessage.h"
#include "core/GameScreenItem.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "data/ColorPalette.h"
#include "data/Condition.h"
#include "data/Item.h"
#include "render/GLGameText.h"
#include "render/GLGameWidget.h"
#include "render/HudFormat.h"
#include "world/Creature.h"
#include "world/GameMap.h"

#include <QtTest>

using namespace SceneSamples;

namespace {

const Position kCentre(100, 100, 7);
// 21 x 13 tiles of 64 pixels, that is 1344 x 832; the pixel positions in the tests below are
// worked out from this size.
constexpr int kWidth = 21 * 64, kHeight = 13 * 64;

// Compares each channel on its own and ignores alpha. The tolerance takes up rounding in blending;
// where a test uses !Near to prove that something was drawn, a smaller tolerance lets a fainter
// trace count.
bool Near(QRgb got, const QColor &want, int tolerance = 8)
{
    return qAbs(qRed(got) - want.red()) <= tolerance && qAbs(qGreen(got) - want.green()) <= tolerance &&
           qAbs(qBlue(got) - want.blue()) <= tolerance;
}

// What a colour of that alpha over the ground shows.
QColor OverGround(const QColor &c, double alpha)
{
    // Adding 0.5 before the cut to int rounds to the nearest value. Black at alpha 120 / 255 over
    // a channel of 100 gives 52.9, so 53.
    auto mix = [alpha](int top, int under) { return int(top * alpha + under * (1 - alpha) + 0.5); };
    return QColor(mix(c.red(), kGround.red()), mix(c.green(), kGround.green()), mix(c.blue(), kGround.blue()));
}

// The area is clipped to the frame first, so it may reach past an edge; an area wholly outside
// finds nothing and returns false.
bool AnyPixel(const QImage &frame, const QRect &area, const std::function<bool(QRgb)> &test)
{
    const QRect r = area.intersected(frame.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            if (test(frame.pixel(x, y)))
                return true;
    return false;
}

// An empty slot gives a null QString, which compares equal to "". Data rows can therefore write ""
// for a line that must not be there.
QString TextOf(const std::shared_ptr<GameText> &slot)
{
    auto text = std::dynamic_pointer_cast<GLGameText>(slot);
    return text ? text->text : QString();
}

// The game state's windows as the main window answers them: only the
// cached texts matter here.
class ViewWindows : public RecordingGameStateWindows
{
public:
    explicit ViewWindows(GLGameWidget &view) : m_view(view) {}
    // Passes the request on to the view's text cache, which is where the loot notice test looks to
    // see that the texts of an expired notice are gone.
    void DropCachedText(uint32_t id) override { m_view.Texts().EraseText(id); }

private:
    GLGameWidget &m_view;
};

// Indexes into GameState::hudTextImages, so the order has to match the slots the view fills. A new
// entry in the middle would shift the ones after it.
enum Slot { kBoost, kNotice, kPing, kFps, kSave, kVip, kAnnouncement };

} // namespace

// The fixture supplies the view, the state, the host and the clock that the tests use. QObject has
// to stay the first base, as moc requires. init and cleanup run around each data row, not just
// around each test function, so every row starts with a new view.
class tst_Hud : public QObject, private ViewFixture
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cornerLinesFollowVipSaveAndShowFps_data();
    void cornerLinesFollowVipSaveAndShowFps();
    void timerLinesFollowTheHeadUpTimer_data();
    void timerLinesFollowTheHeadUpTimer();
    void lootNoticeShowsSixSecondsFadesAndDropsItsTexts();
    void lootNoticesStackDownwards();
    void conditionIconsSitBesideThePanelAndThePlayer_data();
    void conditionIconsSitBesideThePanelAndThePlayer();
    void conditionBlinksInItsLastFiveSeconds_data();
    void conditionBlinksInItsLastFiveSeconds();
    void manaBarWithoutAMaximumStaysEmpty_data();
    void manaBarWithoutAMaximumStaysEmpty();
    void arcsShowHealthLeftAndManaMirroredRight_data();
    void arcsShowHealthLeftAndManaMirroredRight();
    void screenTextHasWingsAndFades();
    void announcementTakesItsPosition_data();
    void announcementTakesItsPosition();
    void cornerImagesSitInTheCorners();
    void stillHudRendersNoTextAndANewStateRedrawsEveryLine();

private:
    // Kept out of the private slots, since QtTest would otherwise take it for a test and try to
    // run it.
    void FillEveryLine(GameState &state);
};

void tst_Hud::initTestCase()
{
    // A failure here ends the run before any test function, so none of them draws without its
    // data.
    QVERIFY(PrepareData());
    GlTestMode::Apply();
}

void tst_Hud::init()
{
    StartView(kCentre);
    QVERIFY(m_state->LoadMessages(0, true));
    m_state->settings.showFps = false;
    PutGroundAndPlayer();
    // The session is a single shared instance and outlives the view, so values left by an earlier
    // row would show up in the next frame. Zeroing them here lets each test set only what it
    // needs.
    PlayerSession &session = PlayerSession::Instance();
    session.SetVipSecondsLeft(0);
    session.SetSaveSecondsLeft(0);
    session.mana = session.maxMana = session.health = session.maxHealth = 0;
}

void tst_Hud::cleanup()
{
    StopView();
}

void tst_Hud::cornerLinesFollowVipSaveAndShowFps_data()
{
    QTest::addColumn<int>("vipSeconds");
    QTest::addColumn<int>("saveSeconds");
    QTest::addColumn<bool>("showFps");
    QTest::addColumn<QString>("vip");
    QTest::addColumn<QString>("save");
    // Vip shows for up to 14400 seconds, the limit included, and not at 0. Save depends on ShowFPS
    // and not on its value, which is why 0 still gives a line; 5400 seconds read as 01:30.
    QTest::newRow("four hours of Vip") << 14400 << 0 << false << "Vip : 04:00" << "";
    QTest::newRow("a second more hides it") << 14401 << 0 << false << "" << "";
    QTest::newRow("no Vip") << 0 << 0 << false << "" << "";
    QTest::newRow("Save at 0 with ShowFPS") << 0 << 0 << true << "" << "Save : 00:00";
    QTest::newRow("Save of 90 minutes") << 3600 << 5400 << true << "Vip : 01:00" << "Save : 01:30";
}

void tst_Hud::cornerLinesFollowVipSaveAndShowFps()
{
    QFETCH(int, vipSeconds);
    QFETCH(int, saveSeconds);
    QFETCH(bool, showFps);
    QFETCH(QString, vip);
    QFETCH(QString, save);
    PlayerSession::Instance().SetVipSecondsLeft(uint32_t(vipSeconds));
    PlayerSession::Instance().SetSaveSecondsLeft(saveSeconds);
    PlayerSession::Instance().SetPing(42);
    m_state->settings.showFps = showFps;
    // The slots are filled while the frame is drawn, so their texts can be read only after this
    // call.
    const QImage frame = Render();
    const auto &lines = m_state->hudTextImages;
    QCOMPARE(TextOf(lines[kVip]), vip);
    QCOMPARE(TextOf(lines[kSave]), save);
    QCOMPARE(TextOf(lines[kPing]), showFps ? QStringLiteral("Ping : 42 ms") : QString());
    QCOMPARE(TextOf(lines[kFps]), showFps ? QStringLiteral("FPS : 0") : QString());
    // Red Vip text 90 pixels from the right, 53 from the bottom.
    const bool red = AnyPixel(frame, QRect(kWidth - 90, kHeight - 53, 80, 13),
                              [](QRgb p) { return qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60; });
    // The white strip starts at the row where the red one ends: 832 - 53 + 13 is 792, and so is
    // 832 - 40. Neither search can pick up pixels from the other's rows.
    const bool white = AnyPixel(frame, QRect(kWidth - 90, kHeight - 40, 80, 40),
                                [](QRgb p) { return qRed(p) > 220 && qGreen(p) > 220 && qBlue(p) > 220; });
    // The frame is saved before the comparisons because a failing QCOMPARE returns from the
    // function at once.
    if (red != !vip.isEmpty() || white != showFps)
        SaveFailure(frame, QStringLiteral("hud_corner_lines"));
    QCOMPARE(red, !vip.isEmpty());
    QCOMPARE(white, showFps);
}

void tst_Hud::timerLinesFollowTheHeadUpTimer_data()
{
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("banner");
    QTest::addColumn<int>("leftMs");
    QTest::addColumn<QString>("boost");
    QTest::addColumn<QString>("notice");
    // The sum is 90061 seconds and the extra 500 ms are cut off, not rounded up. For the same
    // reason 999 ms count as no seconds at all and leave no line. An ended timer still lets the
    // banner show, but a hidden timer takes the banner with it.
    QTest::newRow("a day, an hour, a minute, a second")
        << true << false << (86400 + 3600 + 60 + 1) * 1000 + 500 << "Boost : 1d 1h 1m 1s" << "";
    QTest::newRow("under a second left") << true << false << 999 << "" << "";
    QTest::newRow("over, the banner alone") << true << true << -1 << "" << "Double experience";
    QTest::newRow("both") << true << true << 59000 << "Boost : 59s" << "Double experience";
    QTest::newRow("timer hidden") << false << true << 59000 << "" << "";
}

void tst_Hud::timerLinesFollowTheHeadUpTimer()
{
    QFETCH(bool, shown);
    QFETCH(bool, banner);
    QFETCH(int, leftMs);
    QFETCH(QString, boost);
    QFETCH(QString, notice);
    m_state->hudTimerShown = shown;
    m_state->hudBannerShown = banner;
    // The end is an absolute time. Since parts of a second are cut off, the rows with exactly
    // 59000 ms read 59s only if the clock stands still until the render.
    m_state->hudTimerEndMs = Clock::NowMs() + leftMs;
    const QImage frame = Render();
    QCOMPARE(TextOf(m_state->hudTextImages[kBoost]), boost);
    QCOMPARE(TextOf(m_state->hudTextImages[kNotice]), notice);
    // Each line lies on a band of black at alpha 120 that ends in the fade.
    const QColor band = OverGround(Qt::black, 120 / 255.0);
    const bool boostBand = Near(frame.pixel(5, 136), band);
    const bool noticeBand = Near(frame.pixel(5, 157), band);
    if (boostBand != !boost.isEmpty() || noticeBand != !notice.isEmpty())
        SaveFailure(frame, QStringLiteral("hud_timer_lines"));
    QCOMPARE(boostBand, !boost.isEmpty());
    QCOMPARE(noticeBand, !notice.isEmpty());
    if (!boost.isEmpty()) {
        // The fade starts at the band's end as dark as the band.
        const int w = m_state->hudTextImages[kBoost]->GetImage().width();
        // The first sample is where the fade begins, the second 48 pixels further on, where almost
        // nothing of it is left. The wider tolerance of 12 allows for the step or two of fading at
        // either sample.
        QVERIFY(Near(frame.pixel(w + 23, 136), band, 12));
        QVERIFY(Near(frame.pixel(w + 22 + 49, 136), kGround, 12));
    }
}

void tst_Hud::lootNoticeShowsSixSecondsFadesAndDropsItsTexts()
{
    ViewWindows windows(*m_view);
    const int64_t now = Clock::NowMs();
    m_state->screenItems.push_back(
        std::make_shared<GameScreenItem>(CreateItem(Coin, 1), 25, uint64_t(now + GameScreenItem::kShowMs)));
    // The notice's box starts at (522, 25). This point lies 5 pixels in and 45 down, left of the
    // picture that starts 60 pixels in, so it shows plain background.
    const QPoint background(kWidth / 2 - 150 + 5, 25 + 45);
    QImage frame = Render();
    QVERIFY(Near(frame.pixel(background), kNoticeBackground));
    // The coin's picture scaled into 48 x 48 beside the texts.
    QVERIFY(Near(frame.pixel(kWidth / 2 - 150 + 60 + 24, 25 + 2 + 24), kCoin, 12));
    GameScreenItem &notice = *m_state->screenItems.front();
    // Copied by value, because the notice leaves screenItems further down while the ids are still
    // needed to ask the cache. They are set by the first render, and they must differ, or the two
    // texts would share one cache entry.
    const uint32_t name = notice.nameTextId, count = notice.countTextId;
    QVERIFY(name != 0 && count != 0 && name != count);
    QVERIFY(m_view->Texts().Contains(name) && m_view->Texts().Contains(count));
    QCOMPARE(m_view->Texts().GetText(name, QStringLiteral("gold coin"), 1, 12, 1, QColor(240, 160, 80), QRect(),
                                     Qt::AlignLeft, 1, 0)->text,
             QStringLiteral("gold coin"));

    m_clock.AdvanceMs(5000);  // full until its last second
    QVERIFY(Near(Render().pixel(background), kNoticeBackground));
    m_clock.AdvanceMs(500);  // half way through the last second
    frame = Render();
    // The mean of the notice's background and the ground, which is what half opacity has to show
    // at 5500 of the 6000 ms.
    const QColor half(int((kNoticeBackground.red() + kGround.red()) / 2.0 + 0.5),
                      int((kNoticeBackground.green() + kGround.green()) / 2.0 + 0.5),
                      int((kNoticeBackground.blue() + kGround.blue()) / 2.0 + 0.5));
    if (!Near(frame.pixel(background), half))
        SaveFailure(frame, QStringLiteral("hud_notice_fading"));
    QVERIFY(Near(frame.pixel(background), half));
    // Brings the total to 6001 ms, one past the end. The render that follows is needed as well,
    // since the expired notice is taken out of the list while drawing.
    m_clock.AdvanceMs(501);
    frame = Render();
    QVERIFY(m_state->screenItems.empty());
    QVERIFY(Near(frame.pixel(background), kGround));
    QVERIFY(!m_view->Texts().Contains(name));
    QVERIFY(!m_view->Texts().Contains(count));
}

void tst_Hud::lootNoticesStackDownwards()
{
    const uint64_t end = uint64_t(Clock::NowMs() + 6000);
    // Placed first on purpose: if it kept its place in the stack, the two coins would start 54
    // pixels lower and the sample at y 75 would hit bare ground.
    m_state->screenItems.push_back(std::make_shared<GameScreenItem>(nullptr, 1, end));  // unknown type
    m_state->screenItems.push_back(std::make_shared<GameScreenItem>(CreateItem(Coin, 1), 1, end));
    m_state->screenItems.push_back(std::make_shared<GameScreenItem>(CreateItem(Coin, 1), 2, end));
    const QImage frame = Render();
    // The notice without an item is dropped; the two others stand 52 + 2 apart.
    QCOMPARE(m_state->screenItems.size(), size_t(2));
    const int x = kWidth / 2 - 150 + 5;
    // The first box covers y 25 to 76 and the second starts at 79, so 75 lies inside the first and
    // 78 in the gap. The next pair repeats this 54 pixels down. The two coin notices are not
    // merged, although they show the same item.
    QVERIFY(Near(frame.pixel(x, 25 + 50), kNoticeBackground));
    QVERIFY(Near(frame.pixel(x, 25 + 53), kGround));
    QVERIFY(Near(frame.pixel(x, 25 + 54 + 50), kNoticeBackground));
    QVERIFY(Near(frame.pixel(x, 25 + 54 + 53), kGround));
}

void tst_Hud::conditionIconsSitBesideThePanelAndThePlayer_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("background");
    QTest::addColumn<int>("tileSize");
    // Position 2 is right of the player, 1 is left, and 0 shows the icons in the panel only. The
    // counts are chosen to cross a limit: six needs a second column beside the player, eight a
    // second row in the panel.
    QTest::newRow("four on the right with background") << 4 << 2 << true << 64;
    QTest::newRow("six on the right: two columns") << 6 << 2 << true << 64;
    QTest::newRow("six on the left without background") << 6 << 1 << false << 64;
    QTest::newRow("eight hidden beside the player") << 8 << 0 << true << 64;
    QTest::newRow("six on the left at tile 40") << 6 << 1 << true << 40;
}

void tst_Hud::conditionIconsSitBesideThePanelAndThePlayer()
{
    QFETCH(int, count);
    QFETCH(int, position);
    QFETCH(bool, background);
    QFETCH(int, tileSize);
    // The host's tile size and the widget's size have to change together, since the expected
    // places below are worked out from both.
    m_host->tileSize = tileSize;
    const int w = 21 * tileSize, h = 13 * tileSize;
    m_view->setFixedSize(w, h);
    for (int i = 0; i < count; ++i)
        m_state->AddCondition(uint8_t(10 + i), 0)->imageId = kConditionIcon;
    m_state->settings.statusPosition = uint8_t(position);
    m_state->settings.statusBackground = background;
    m_state->settings.statusDistance = 70;
    const QImage frame = Render();
    const float s = tileSize / 64.0f;
    // Distances scale with the tile but the 20 pixel icon grid does not. At tile 40 the scale is
    // 0.625, so 70 becomes 43.75 and rounds to 44, and -50 becomes -31.25 and rounds to -31.
    const int en = int(HudFormat::RoundHalfAway(70.0 * s)), v = int(HudFormat::RoundHalfAway(s * -50.0));
    const int cx = w / 2, cy = h / 2, h2 = tileSize / 2;
    // Faults are collected rather than compared one by one, so a failure names every misplaced
    // icon and the frame is saved once.
    QStringList wrong;
    for (int i = 0; i < count; ++i) {
        // Rows of seven in the panel: icon 7 starts the second row, with its sample at (155, 118).
        const QPoint panel(146 + (i % 7) * 20 + 9, 89 + (i / 7) * 20 + 9);
        if (!Near(frame.pixel(panel), kIcon))
            wrong << QStringLiteral("panel icon %1").arg(i);
        // Columns of five that grow away from the player. At tile 64, icon 5 starts at x 672 + 70
        // + 20 = 762 on the right. On the left half a tile and the icon's own width come off as
        // well: 672 - 32 - 20 - 70 - 20 = 530.
        const int x = position == 2 ? cx + en + (i / 5) * 20 : cx - h2 - (i / 5) * 20 - en - 20;
        const QPoint beside(x + 9, cy + v + (i % 5) * 20 + 9);
        if (position != 0 && !Near(frame.pixel(beside), kIcon))
            wrong << QStringLiteral("icon %1 beside the player").arg(i);
    }
    if (position != 0) {
        // Rounds up to whole columns: 4 icons give (4 + 4) / 5 = 1 and 6 give 2. The background is
        // that many times 20 pixels wide plus a margin of 2 on each side.
        const int columns = (count + 4) / 5;
        const int bx = position == 2 ? cx + en - 2 : cx - h2 - en - columns * 20 - 2;
        const int by = cy - 2 + v;
        // Inside the background's margin, and just right of its last column.
        const bool inside = !Near(frame.pixel(bx + 1, by + 1 + 20), kGround, 4);
        const bool after = !Near(frame.pixel(bx + columns * 20 + 4 + 1, by + 1 + 20), kGround, 4);
        if (inside != background)
            wrong << QStringLiteral("background");
        if (after)
            wrong << QStringLiteral("background too wide");
    }
    if (!wrong.isEmpty())
        SaveFailure(frame, QStringLiteral("hud_conditions"));
    QCOMPARE(wrong.join(QStringLiteral(", ")), QString());
}

void tst_Hud::conditionBlinksInItsLastFiveSeconds_data()
{
    QTest::addColumn<int>("remainingMs");
    QTest::addColumn<bool>("dim");
    // What matters is the remaining time modulo 500: 4700 leaves 200 and the icon is shown, 4900
    // leaves 400 and it is dim. A duration of 0 means the condition has no end, not that it is
    // over.
    QTest::newRow("4700 ms: 200 into its half second") << 4700 << false;
    QTest::newRow("4900 ms: 400 into its half second") << 4900 << true;
    QTest::newRow("6000 ms: not yet blinking") << 6000 << false;
    QTest::newRow("no duration") << 0 << false;
}

void tst_Hud::conditionBlinksInItsLastFiveSeconds()
{
    QFETCH(int, remainingMs);
    QFETCH(bool, dim);
    m_state->AddCondition(20, uint32_t(remainingMs))->imageId = kConditionIcon;
    const QImage frame = Render();
    QCOMPARE(!Near(frame.pixel(146 + 9, 89 + 9), kIcon), dim);
}

void tst_Hud::manaBarWithoutAMaximumStaysEmpty_data()
{
    QTest::addColumn<uint>("mana");
    QTest::addColumn<uint>("maxMana");
    QTest::addColumn<bool>("filled");
    QTest::newRow("half") << 50u << 100u << true;
    // Mana without a maximum must leave the bar empty instead of being divided by 0.
    QTest::newRow("no maximum") << 40u << 0u << false;
    QTest::newRow("more than the maximum fills like 100") << 500u << 100u << true;
}

void tst_Hud::manaBarWithoutAMaximumStaysEmpty()
{
    QFETCH(uint, mana);
    QFETCH(uint, maxMana);
    QFETCH(bool, filled);
    PlayerSession::Instance().mana = mana;
    PlayerSession::Instance().maxMana = maxMana;
    const QImage frame = Render();
    // The fill lies two pixels inside the bar frame at (96 + 20, 41) of the
    // panel drawn at (30, 12).
    QCOMPARE(Near(frame.pixel(30 + 96 + 22 + 2, 12 + 41 + 3), QColor(0, 144, 255)), filled);
}

void tst_Hud::arcsShowHealthLeftAndManaMirroredRight_data()
{
    QTest::addColumn<bool>("arcs");
    QTest::addColumn<int>("health");
    QTest::addColumn<QColor>("healthColour");
    QTest::newRow("off") << false << 100 << QColor();
    // The colour changes between 91 and 90, so 90 itself already belongs to the second one.
    QTest::newRow("91: green") << true << 91 << QColor(25, 195, 25);
    QTest::newRow("90: the second colour") << true << 90 << QColor(116, 177, 70);
}

void tst_Hud::arcsShowHealthLeftAndManaMirroredRight()
{
    QFETCH(bool, arcs);
    QFETCH(int, health);
    QFETCH(QColor, healthColour);
    m_state->settings.playerArcs = arcs;
    m_state->settings.arcOpacity = 100;
    m_state->settings.arcDistance = 15;
    m_state->settings.hpArcDefault = true;
    m_state->settings.mpArcColor = QColor(0, 0, 240);
    // The arcs take their percentages from the creature, not from PlayerSession, whose health and
    // mana init has set to 0.
    m_host->player->SetHealthPercent(uint8_t(health));
    m_host->player->SetManaPercent(50);
    const QImage frame = Render();
    // The health arc is the left quarter of a ring around (779, 519)
    // logical; the mana arc the right one, mirrored, around (797, 519).
    auto at = [](double cx, double angle, bool mirrored) {
        // Angles run anticlockwise from the right, so the sine is subtracted because y grows
        // downwards. Mirroring turns the centre 822 into 1619 - 822 = 797. Taking off 128 leads
        // from logical to frame coordinates: 180 degrees around 779 gives 779 - 140 - 128 = 511
        // and 519 - 128 = 391.
        const double r = 140, a = angle * M_PI / 180.0;
        double x = cx + std::cos(a) * r;
        if (mirrored)
            x = 1619 - x;
        return QPoint(int(x) - 128, int(519 - std::sin(a) * r) - 128);
    };
    const QPoint healthMiddle = at(779, 180, false);
    // 200 degrees lies about 48 pixels below the centre line and 160 as far above it. With mana at
    // 50 percent the first is filled and the second is not.
    const QPoint manaLow = at(822, 200, true), manaHigh = at(822, 160, true);
    if (!arcs) {
        QVERIFY(Near(frame.pixel(healthMiddle), kGround));
        QVERIFY(Near(frame.pixel(manaLow), kGround));
        return;
    }
    // Each arc lies under a whole ring of black at alpha 50.
    auto shaded = [](const QColor &c) {
        // Black at alpha 50 leaves about 0.804 of each channel, so a blue of 240 is expected as
        // 193.
        const double k = 1.0 - 50 / 255.0;
        return QColor(int(c.red() * k + 0.5), int(c.green() * k + 0.5), int(c.blue() * k + 0.5));
    };
    QStringList wrong;
    if (!Near(frame.pixel(healthMiddle), shaded(healthColour)))
        wrong << QStringLiteral("health");
    // Half the mana: the lower half of the right quarter.
    if (!Near(frame.pixel(manaLow), shaded(QColor(0, 0, 240))))
        wrong << QStringLiteral("mana");
    if (!Near(frame.pixel(manaHigh), shaded(kGround)))
        wrong << QStringLiteral("mana beyond its value");
    if (!wrong.isEmpty())
        SaveFailure(frame, QStringLiteral("hud_arcs"));
    QCOMPARE(wrong.join(QStringLiteral(", ")), QString());
}

void tst_Hud::screenTextHasWingsAndFades()
{
    m_state->screenText->Show(kScreenText);
    QImage frame = Render();
    const QString text = TextOf(m_state->screenText->textImage);
    QCOMPARE(text, QStringLiteral("You have found a secret"));
    const int y = kHeight * 20 / 100 + 2;
    const QColor shade = OverGround(QColor(36, 23, 23), 85 / 255.0);
    // Shade under the text's first pixels, a wing fading out to its left.
    QFont font = QApplication::font();
    // Has to be the same font the view draws with, since the text's width decides where the
    // centred text and its wings begin.
    font.setBold(true);
    font.setPointSize(16);
    const int tw = QFontMetrics(font).horizontalAdvance(text);
    const int x = kWidth / 2 - tw / 2;
    // The wings are 40 pixels wide. 41 pixels out is bare ground, 2 pixels out is nearly the full
    // shade, and the check at 30 must match neither.
    if (!Near(frame.pixel(x - 41, y), kGround, 4) || !Near(frame.pixel(x - 2, y), shade, 10))
        SaveFailure(frame, QStringLiteral("hud_screen_text"));
    QVERIFY(Near(frame.pixel(x - 2, y), shade, 10));
    QVERIFY(!Near(frame.pixel(x - 30, y), shade, 4) && !Near(frame.pixel(x - 30, y), kGround, 4));
    QVERIFY(Near(frame.pixel(x - 41, y), kGround, 4));
    QVERIFY(Near(frame.pixel(x + tw + 41, y), kGround, 4));
    // One millisecond past three seconds, when the text and its shade have to be gone.
    m_clock.AdvanceMs(3001);
    frame = Render();
    QVERIFY(Near(frame.pixel(x - 2, y), kGround));
}

void tst_Hud::announcementTakesItsPosition_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("band");
    QTest::newRow("top") << 1 << 0;
    QTest::newRow("middle") << 2 << 1;
    QTest::newRow("bottom") << 3 << 2;
}

void tst_Hud::announcementTakesItsPosition()
{
    QFETCH(int, value);
    QFETCH(int, band);
    const uint8_t type = 180;
    // The message type also picks the colour, so the expected one is looked up in the palette
    // instead of being written down here.
    const QColor colour = ColorPalette::Instance().GetColor(type);
    m_state->screenMessage = std::make_shared<GameMessage>(type, QStringLiteral("WWWWWWWWWW"), uint8_t(value));
    const QImage frame = Render();
    // Each band is 544 pixels wide and centred, as 400 are left on both sides. All of them are
    // searched for every row, so a message drawn in two places fails too.
    const QRect bands[3] = {QRect(400, 12, 544, 20), QRect(400, kHeight / 2 - 10, 544, 20),
                            QRect(400, kHeight - 30, 544, 20)};
    for (int i = 0; i < 3; ++i) {
        const bool found = AnyPixel(frame, bands[i], [&colour](QRgb p) { return Near(p, colour, 10); });
        if (found != (i == band))
            SaveFailure(frame, QStringLiteral("hud_announcement"));
        QCOMPARE(found, i == band);
    }
    m_clock.AdvanceMs(5001);
    // The message is dropped while drawing, so moving the clock past its five seconds is not
    // enough without this render.
    Render();
    QVERIFY(!m_state->screenMessage);
}

void tst_Hud::cornerImagesSitInTheCorners()
{
    const QImage frame = Render();
    // kCorners runs top right, top left, bottom right, bottom left.
    QVERIFY(Near(frame.pixel(kWidth - 1, 0), kCorners[0]));
    QVERIFY(Near(frame.pixel(0, 0), kCorners[1]));
    QVERIFY(Near(frame.pixel(kWidth - 1, kHeight - 1), kCorners[2]));
    QVERIFY(Near(frame.pixel(0, kHeight - 1), kCorners[3]));
    // 30 pixels, three of them past the edge.
    QVERIFY(Near(frame.pixel(26, kHeight - 1), kCorners[3]));
    QVERIFY(!Near(frame.pixel(27, kHeight - 1), kCorners[3]));
}

// Gives any state the same content, so a second state differs from the first only in being new.
// Vip and Save are not set here, as they come from the session. The condition gets 20 seconds,
// well outside the last five in which it would blink.
void tst_Hud::FillEveryLine(GameState &state)
{
    state.settings.showFps = true;
    state.settings.statusPosition = 2;
    state.hudTimerShown = true;
    state.hudBannerShown = true;
    state.hudTimerEndMs = Clock::NowMs() + 90000;
    state.screenText->Show(kScreenText);
    state.screenMessage = std::make_shared<GameMessage>(180, QStringLiteral("Welcome"), 1);
    state.screenItems.push_back(
        std::make_shared<GameScreenItem>(CreateItem(Coin, 1), 3, uint64_t(Clock::NowMs() + 6000)));
    state.AddCondition(30, 20000)->imageId = kConditionIcon;
}

void tst_Hud::stillHudRendersNoTextAndANewStateRedrawsEveryLine()
{
    PlayerSession::Instance().SetVipSecondsLeft(3600);
    PlayerSession::Instance().SetSaveSecondsLeft(600);
    FillEveryLine(*m_state);
    Render();
    // Taken after the first render, which has to draw every text once. The two frames after it
    // must find everything ready and leave the count unchanged.
    const quint64 before = m_view->TextRenderCount();
    Render();
    Render();
    QCOMPARE(m_view->TextRenderCount(), before);

    // Logged in again: a new game state with the same values.
    auto next = std::make_unique<GameState>();
    QVERIFY(next->LoadMessages(0, true));
    FillEveryLine(*next);
    // The text slots belong to the state, so the new one starts with empty slots even though every
    // value is the same. A view that only compared values with the last frame would leave them
    // null.
    m_host->state = next.get();
    Render();
    for (int slot : {kBoost, kNotice, kPing, kFps, kSave, kVip, kAnnouncement})
        QVERIFY2(next->hudTextImages[size_t(slot)], qPrintable(QStringLiteral("slot %1").arg(slot)));
    // Seven lines, the screen text, the notice's two texts and the panel's.
    QVERIFY(m_view->TextRenderCount() >= before + 10);
    // The host holds a plain pointer, and next is destroyed when this function returns. The old
    // state is put back and drawn once more before that happens.
    m_host->state = m_state.get();
    Render();
}

QTEST_MAIN(tst_Hud)
#include "tst_hud.moc"
