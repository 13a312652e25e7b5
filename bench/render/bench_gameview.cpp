// Frame time of the game view on a busy scene under the machine's OpenGL
// (run under xvfb-run with a screen large enough for tile size 96), and the
// work a still scene costs: texts rendered, outfits coloured, tile lists
// rebuilt over the measured frames. Beside the busy scene as it is (a): the
// same scene (b) with the full head-up display, (c) lit with ten still
// lamps, (d) lit with one lamp moving every frame, (e) with sixteen
// pulsating sprites animating and (f) crowded with 500 creatures; each as a
// ratio to (a) from the same run, with the light map's redraws, the atlas
// renders and the text renders per frame.
// The floor draws the plain scene's quads at their places in one call and
// does nothing else (BatchFloor). Goals: the plain scene's main-thread CPU
// at tile 64 against the floor's ("ratio", bound "goal"), and the crowd's
// draw calls per frame at both tile sizes ("ratio" is the count itself).
#include "BatchFloor.h"
#include "SceneSamples.h"

#include "base/Clock.h"
#include "core/GameMessage.h"
#include "core/GameScreenItem.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/TileItemHighLight.h"
#include "data/Condition.h"
#include "data/Item.h"
#include "data/SpriteStore.h"
#include "render/GLGameWidget.h"
#include "render/LightMap.h"
#include "world/Creature.h"
#include "world/GameMap.h"
#include "world/OutfitImage.h"
#include "world/PartyMember.h"
#include "world/Tile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <ctime>
#include <map>
#include <vector>

namespace {

const Position kCentre(100, 100, 7);

// The values index kCaseNames, so both lists must keep the same order.
enum Case { Plain, FullHud, StillLights, MovingLight, Pulsing, Crowd };

const char *const kCaseNames[] = {"a_plain",   "b_full_hud", "c_still_lights",
                                  "d_moving_light", "e_pulsing", "f_crowd_500"};

// The busy scene has 60 creatures; the crowd adds the rest of 500.
constexpr int kCrowd = 500 - 60;
constexpr double kCpuGoal = 1.5;
constexpr double kDrawCallGoal = 4;

// Lives in main's inner block and is shared by every FrameTime run, so whatever SetUp changes for
// one case is still there for the next unless TearDown takes it out.
struct Scene
{
    ManualClock clock;
    GameState state;
    SceneSamples::Host host;
    std::unique_ptr<GLGameWidget> view;
    std::vector<std::shared_ptr<Creature>> crowd;
};

// Set by main before any benchmark runs; FrameTime dereferences it without a check.
Scene *g_scene = nullptr;

// A zero stands for "not measured": the ratios test for it before dividing. The floor's p95 is
// left at zero.
struct Figures
{
    double median = 0, p95 = 0;
    double cpu = 0;  // median main-thread CPU per frame, ms
};
// The plain scene's figures by tile size, measured first in each run, and
// the floor's.
std::map<int, Figures> g_plain;
// Filled when FloorFrame runs. If a filter on the command line leaves the floor out, there is no
// entry and the CPU ratio is reported as 0.
std::map<int, Figures> g_floor;
// Where the plain scene's quads lie in a frame, by tile size.
std::map<int, std::vector<QRectF>> g_quads;
// At file scope it would outlive the QApplication, so main resets it by hand.
std::unique_ptr<BatchFloor> g_floorView;

// Counts the calling thread alone, so time the driver spends on a thread of its own is left out,
// as is time spent waiting. 1 s and 500000 ns give 1000.5.
double ThreadCpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Takes a copy because it sorts. An even count gives the upper of the two middle values, with no
// averaging: of 1000 samples, the one at index 500.
double Median(std::vector<double> v)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Up to n sprite ids the sprite store has pictures for.
std::vector<quint32> KnownSprites(size_t n)
{
    std::vector<quint32> ids;
    for (quint32 id = 1; id < 65536 && ids.size() < n; ++id)
        if (const QPixmap *p = SpriteStore::Instance().GetPixmap(id))
            if (!p->isNull())
                ids.push_back(id);
    return ids;
}

// The plain scene's quads at their places, from one atlas in one array.
void FloorFrame(benchmark::State &st, int tileSize)
{
    BatchFloor &floor = *g_floorView;
    // The view is 21 by 13 tiles, so 1344 by 832 pixels at tile size 64. FrameTime uses the same
    // size, which keeps the two comparable.
    floor.setFixedSize(21 * tileSize, 13 * tileSize);
    floor.SetQuads(g_quads[tileSize]);
    QApplication::processEvents();
    // Untimed frames, so that the one-off work after a resize and of the first paint stays out of
    // the samples.
    for (int i = 0; i < 20; ++i)
        floor.repaint();
    std::vector<double> ms, cpu;
    // Room for the 1000 iterations main registers, so the vectors don't reallocate in the loop.
    ms.reserve(1000);
    cpu.reserve(1000);
    // GetCounters returns a reference to the live counters; plain auto makes the copy that the
    // differences below need.
    const auto before = floor.GetCounters();
    for (auto _ : st) {
        const double c0 = ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        floor.repaint();
        const auto t1 = std::chrono::steady_clock::now();
        cpu.push_back(ThreadCpuMs() - c0);
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    const double frames = double(std::max<size_t>(1, ms.size()));
    Figures f;
    f.median = Median(ms);
    f.cpu = Median(cpu);
    g_floor[tileSize] = f;
    st.counters["median_ms"] = f.median;
    st.counters["cpu_ms"] = f.cpu;
    st.counters["quads_per_frame"] = double(floor.GetCounters().quads - before.quads) / frames;
    st.counters["draw_calls_per_frame"] = double(floor.GetCounters().drawCalls - before.drawCalls) / frames;
}

// Offsets are in tiles from the scene's centre: At(-10, -6) is the top left tile of the view, at
// 90, 94.
Position At(int dx, int dy)
{
    return Position(uint16_t(kCentre.x + dx), uint16_t(kCentre.y + dy), kCentre.z);
}

// Does nothing where the map has no tile.
void PutItem(const Position &p, uint32_t type)
{
    if (auto tile = GameMap::Instance().GetTile(p, false))
        tile->AddItem(CreateItem(type, 1), -1);
}

// Removes the item of that type nearest the top of the tile.
void RemoveTop(const Position &p, uint32_t type)
{
    auto tile = GameMap::Instance().GetTile(p, false);
    if (!tile)
        return;
    const auto &items = tile->GetItems();
    // Counts down with an unsigned index: the test comes before the decrement, so index 0 is still
    // visited and the loop ends without wrapping.
    for (size_t i = items.size(); i-- > 0;)
        if (items[i] && items[i]->GetTypeId() == type) {
            // Return at once, as the removal may shift the items the loop is walking over.
            tile->RemoveItem(type, int(i));
            return;
        }
}

// Everything the head-up display can show at once.
void AddFullHud(GameState &state)
{
    state.settings.showFps = true;
    state.settings.playerArcs = true;
    state.settings.statusPosition = 2;
    state.settings.statusBackground = true;
    PlayerSession &session = PlayerSession::Instance();
    session.SetVipSecondsLeft(3600);
    session.SetSaveSecondsLeft(600);
    session.health = 180;
    session.maxHealth = 220;
    session.mana = 30;
    session.maxMana = 40;
    state.hudTimerShown = true;
    state.hudBannerShown = true;
    // The head-up display case never advances the manual clock, so this countdown stays at two
    // hours and the items below never reach their end time while frames are measured.
    state.hudTimerEndMs = Clock::NowMs() + 2 * 3600 * 1000;
    for (int i = 0; i < 3; ++i)
        state.screenItems.push_back(std::make_shared<GameScreenItem>(CreateItem(SceneSamples::Coin, 1), 10 + i,
                                                                     uint64_t(Clock::NowMs() + 6000)));
    state.screenText->Show(SceneSamples::kScreenText);
    state.screenMessage = std::make_shared<GameMessage>(184, QStringLiteral("Welcome to the square"), 1);
    for (int i = 0; i < 8; ++i)
        state.AddCondition(uint8_t(10 + i), 60000)->imageId =
            i % 2 ? SceneSamples::kConditionIcon : SceneSamples::kOtherConditionIcon;
    // Members 501 to 504 with 70, 80, 90 and 100 of 100 health, so the bars differ.
    for (uint32_t slot = 1; slot <= 4; ++slot) {
        PartyMember member;
        member.id = 500 + slot;
        member.name = QStringLiteral("Member %1").arg(slot);
        member.SetShield(4);
        member.fullRecord = true;
        member.health = 60 + slot * 10;
        member.maxHealth = 100;
        member.mana = 20;
        member.maxMana = 40;
        state.SetPartyMember(member);
        // Set on the member the state hands back, not on the local one; the lookup isn't checked
        // and relies on SetPartyMember just before it.
        state.FindPartyMember(member.id)->SetSharedExpState(uint8_t(slot));
    }
}

void RemoveFullHud(GameState &state)
{
    state.settings.playerArcs = false;
    state.settings.statusPosition = 0;
    state.hudTimerShown = false;
    state.hudBannerShown = false;
    state.screenItems.clear();
    // The object itself stays, because AddFullHud calls Show through this pointer without a check.
    state.screenText->textId = 0;
    state.screenMessage.reset();
    state.conditions.clear();
    state.ClearParty();
}

// Two rows of five, seven tiles apart. The order is the path of the moving lamp. Built at start-up
// from kCentre, which must therefore be defined further up in the same file.
const Position kLamps[10] = {At(-8, -4), At(-4, -4), At(0, -4), At(4, -4), At(8, -4),
                             At(-8, 3),  At(-4, 3),  At(0, 3),  At(4, 3),  At(8, 3)};

// Puts the case's additions on top of the busy scene. Each call needs a TearDown with the same
// case, or later cases would be measured with these additions still in place.
void SetUp(Scene &s, Case c)
{
    GameState &state = s.state;
    switch (c) {
    case Plain:
        break;
    case FullHud:
        AddFullHud(state);
        break;
    case StillLights:
    case MovingLight:
        state.settings.lighting = true;
        state.worldLightLevel = 60;
        state.worldLightColor = QColor(176, 184, 255);
        // The moving light starts with a single lamp on place 0, where FrameTime's lamp index
        // starts too.
        if (c == StillLights)
            for (const Position &p : kLamps)
                PutItem(p, SceneSamples::Lamp);
        else
            PutItem(kLamps[0], SceneSamples::Lamp);
        break;
    case Crowd:
        // Row by row over every tile of the view, two or so a tile.
        for (int i = 0; i < kCrowd; ++i) {
            // The view has 273 tiles, so 440 creatures go round once and then fill the first 167
            // tiles again. For i = 22, k % 21 and k / 21 are both 1, which gives At(-9, -5).
            const int k = i % (21 * 13);
            auto c = SceneSamples::MakeCreature(uint32_t(5000 + i), i % 3 == 0 ? 'P' : 'M',
                                                QStringLiteral("Crowd %1").arg(i), At(-10 + k % 21, -6 + k / 21),
                                                state);
            // Runs through 5 to 99 percent: i = 8 gives 104 % 95 = 9, so 14.
            c->SetHealthPercent(uint8_t(5 + (i * 13) % 95));
            c->SetGuildName(i % 5 == 0 ? QStringLiteral("Crowd Guild") : QString());
            // Kept so that TearDown can find these creatures again among those of the busy scene.
            s.crowd.push_back(c);
        }
        break;
    case Pulsing:
        // Sixteen different item types in a zigzag, even ones two rows above the centre and odd
        // ones two below. TearDown works out the same places and types again, so the formulas must
        // change together.
        for (int i = 0; i < 16; ++i) {
            const Position p = At(-8 + i, i % 2 ? 2 : -2);
            PutItem(p, uint32_t(SceneSamples::PulseBase + i));
            // The record names the area and the type of the item just put down, and is filed under
            // that tile's position.
            auto record = std::make_shared<TileItemHighLight>();
            record->areaId = uint32_t(GameMap::Instance().GetAreaId());
            record->itemTypeId = uint32_t(SceneSamples::PulseBase + i);
            state.tileHighlights.insert(p, record);
        }
        break;
    }
}

void TearDown(Scene &s, Case c)
{
    GameState &state = s.state;
    switch (c) {
    case Plain:
        break;
    case FullHud:
        RemoveFullHud(state);
        break;
    case StillLights:
    case MovingLight:
        // The moving lamp can have stopped on any of the ten places, so all are tried; RemoveTop
        // passes over those without a lamp.
        for (const Position &p : kLamps)
            RemoveTop(p, SceneSamples::Lamp);
        state.settings.lighting = false;
        break;
    case Pulsing:
        for (int i = 0; i < 16; ++i)
            RemoveTop(At(-8 + i, i % 2 ? 2 : -2), uint32_t(SceneSamples::PulseBase + i));
        state.tileHighlights.clear();
        break;
    case Crowd:
        // Each creature is taken off the tile of its present position before the list lets go of
        // it. The loop's c hides the case of the same name.
        for (const auto &c : s.crowd)
            if (auto tile = GameMap::Instance().GetTile(c->GetPosition(), false))
                tile->RemoveCreature(c);
        s.crowd.clear();
        break;
    }
}

// Measures one case at one tile size: set up, 20 untimed frames, snapshots of the running
// counters, the timed frames, the differences as counters, tear down. With batched false the view
// draws without its quad batch.
void FrameTime(benchmark::State &st, Case c, int tileSize, bool batched)
{
    Scene &s = *g_scene;
    // A static switch that outlasts this run, hence the return to true at the end.
    GLGameWidget::SetBatchingForTesting(batched);
    s.host.tileSize = tileSize;
    s.view->setFixedSize(21 * tileSize, 13 * tileSize);
    QApplication::processEvents();
    SetUp(s, c);
    // The pulse moves on by 10 ms of animation time a frame; elsewhere time
    // stands still.
    const int64_t stepUs = c == Pulsing ? 10000 : 0;
    int lamp = 0;
    // The set-up's own work, such as new texts and rebuilt tile lists, falls into these frames.
    // The snapshots follow them, so that a still scene can show zero.
    for (int i = 0; i < 20; ++i) {
        s.clock.AdvanceUs(stepUs);
        s.view->repaint();
    }
    const quint64 texts = s.view->TextRenderCount();
    const quint64 colourings = OutfitImage::ColouringCount();
    const quint64 builds = s.view->GetCounters().tileListBuilds;
    const quint64 atlas = s.view->GetCounters().atlasRenders;
    const quint64 redraws = LightMap::Instance().GetCounters().redraws;
    const uint64_t animationStart = s.view->GetAnimationTime();
    // A copy, unlike "after" further down, which refers to the live counters.
    const auto batch = s.view->GetBatchCounters();
    const quint64 painterDraws = s.view->PainterDrawCount();
    const quint64 uploads = s.view->AtlasUploadCount();
    std::vector<double> ms, cpu;
    ms.reserve(1000);
    cpu.reserve(1000);
    for (auto _ : st) {
        // Moved before the clocks are read, so the samples hold the redraw the move causes but not
        // the map edit. The first pass takes the lamp from place 0 to place 1; after place 9 it
        // returns to 0.
        if (c == MovingLight) {
            // One lamp walks along the row of lamp places.
            RemoveTop(kLamps[lamp % 10], SceneSamples::Lamp);
            PutItem(kLamps[++lamp % 10], SceneSamples::Lamp);
        }
        s.clock.AdvanceUs(stepUs);
        // CPU time is read outside the wall-clock pair, so it covers slightly more than the same
        // repaint.
        const double c0 = ThreadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        s.view->repaint();
        const auto t1 = std::chrono::steady_clock::now();
        cpu.push_back(ThreadCpuMs() - c0);
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    Figures f;
    if (!ms.empty()) {
        f.median = ms[ms.size() / 2];
        // With 1000 samples this is index 950 of the sorted times.
        f.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
    f.cpu = Median(cpu);
    // The run through the painter has the same case and must not become the base of the ratios.
    if (c == Plain && batched)
        g_plain[tileSize] = f;
    const double frames = double(std::max<size_t>(1, ms.size()));
    const auto &after = s.view->GetBatchCounters();
    st.counters["cpu_ms"] = f.cpu;
    // Looks before using operator[], which would insert an empty entry for a size the floor wasn't
    // measured at.
    const Figures floor = g_floor.count(tileSize) ? g_floor[tileSize] : Figures();
    // Batched calls and painter draws together: 3000 and 1000 over 1000 frames make 4 a frame.
    const double drawCalls =
        double(after.drawCalls - batch.drawCalls + s.view->PainterDrawCount() - painterDraws) / frames;
    st.counters["floor_cpu_ms"] = floor.cpu;
    st.counters["cpu_ratio"] = floor.cpu > 0 ? f.cpu / floor.cpu : 0;
    // For the crowd "ratio" holds the draw calls per frame and not the CPU ratio, which remains
    // under "cpu_ratio".
    if (c == Crowd) {
        st.counters["ratio"] = drawCalls;
        st.counters["goal"] = kDrawCallGoal;
    } else {
        st.counters["ratio"] = st.counters["cpu_ratio"];
        if (c == Plain && batched && tileSize == 64)
            st.counters["goal"] = kCpuGoal;
    }
    st.counters["quads_per_frame"] = double(after.quads - batch.quads) / frames;
    st.counters["painter_draws_per_frame"] = double(s.view->PainterDrawCount() - painterDraws) / frames;
    st.counters["draw_calls_per_frame"] = drawCalls;
    st.counters["texture_binds_per_frame"] = double(after.textureBinds - batch.textureBinds) / frames;
    st.counters["culled_per_frame"] = double(after.culled - batch.culled) / frames;
    // A total over the measured frames, as are the outfits and tile lists below; it isn't divided
    // by frames.
    st.counters["uploads"] = double(s.view->AtlasUploadCount() - uploads);
    st.counters["median_ms"] = f.median;
    st.counters["p95_ms"] = f.p95;
    // Plain is registered ahead of the other batched cases, so its figures are there when they
    // run. The painter run comes earlier still and normally reports 0 here.
    const Figures plain = g_plain.count(tileSize) ? g_plain[tileSize] : Figures();
    st.counters["median_ratio"] = plain.median > 0 ? f.median / plain.median : 0;
    st.counters["p95_ratio"] = plain.p95 > 0 ? f.p95 / plain.p95 : 0;
    st.counters["texts_per_frame"] = double(s.view->TextRenderCount() - texts) / frames;
    st.counters["light_redraws_per_frame"] = double(LightMap::Instance().GetCounters().redraws - redraws) / frames;
    st.counters["atlas_renders_per_frame"] = double(s.view->GetCounters().atlasRenders - atlas) / frames;
    // Steps of 16 ms in microseconds: 1000 pulsing frames of 10 ms are 625 steps. Where time
    // stands still there are none, and the rate is reported as 0.
    const double steps = double(s.view->GetAnimationTime() - animationStart) / 16000.0;
    st.counters["atlas_renders_per_16ms"] =
        steps > 0 ? double(s.view->GetCounters().atlasRenders - atlas) / steps : 0;
    st.counters["outfits_coloured"] = double(OutfitImage::ColouringCount() - colourings);
    st.counters["tile_lists_built"] = double(s.view->GetCounters().tileListBuilds - builds);
    // Comes after the last counter is read, so that removing things can't add to the figures.
    TearDown(s, c);
    GLGameWidget::SetBatchingForTesting(true);
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QDir::setCurrent(dir.path());
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSize(8);
    font.setBold(true);
    QApplication::setFont(font);
    if (!SceneSamples::WriteAndLoad(dir.path()))
        return 1;
    {
        // In a block of its own so that the scene is gone before the application and the temporary
        // directory.
        Scene scene;
        g_scene = &scene;
        Clock::SetSource(&scene.clock);
        if (!scene.state.LoadMessages(0, true))
            return 1;
        SceneSamples::BuildBusyScene(scene.state, scene.host, kCentre);
        QGLFormat format = QGLFormat::defaultFormat();
        // No waiting for the display's refresh, which would otherwise hide the cost of a frame
        // shorter than one refresh interval.
        format.setSwapInterval(0);
        scene.view = std::make_unique<GLGameWidget>(format, nullptr);
        scene.view->SetHost(&scene.host);
        scene.view->setFixedSize(21 * 64, 13 * 64);
        scene.view->show();
        if (!QTest::qWaitForWindowExposed(scene.view.get()))
            return 1;
        // With fewer than 151 pictures in the store the floor simply repeats the ones it gets.
        g_floorView = std::make_unique<BatchFloor>(format, KnownSprites(151));
        g_floorView->show();
        if (!QTest::qWaitForWindowExposed(g_floorView.get()))
            return 1;
        for (int tile : {64, 96}) {
            // Where the quads of a frame of the plain scene lie (it draws
            // nothing through the painter).
            scene.host.tileSize = tile;
            scene.view->setFixedSize(21 * tile, 13 * tile);
            QApplication::processEvents();
            // One frame at the new size first, then the recorded one. Elements of a std::map don't
            // move, so the pointer to this size's list stays good, and it is withdrawn right after
            // the frame.
            scene.view->repaint();
            scene.view->RecordBatchTargetsForTesting(&g_quads[tile]);
            scene.view->repaint();
            scene.view->RecordBatchTargetsForTesting(nullptr);
            const std::string size = "/tile" + std::to_string(tile);
            // Order matters: the floor and then the plain case run before the cases that divide by
            // their figures. Recording is finished by then, since the benchmarks start only after
            // this loop.
            benchmark::RegisterBenchmark(("BusySceneFrame/floor" + size).c_str(), FloorFrame, tile)
                ->Iterations(1000)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(("BusySceneFrame/a_plain_through_painter" + size).c_str(), FrameTime,
                                         Plain, tile, false)
                ->Iterations(1000)
                ->Unit(benchmark::kMillisecond);
            for (Case c : {Plain, FullHud, StillLights, MovingLight, Pulsing, Crowd}) {
                const std::string name = std::string("BusySceneFrame/") + kCaseNames[c] + size;
                benchmark::RegisterBenchmark(name.c_str(), FrameTime, c, tile, true)
                    ->Iterations(1000)
                    ->Unit(benchmark::kMillisecond);
            }
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        // Both widgets must go while the application exists, and the view before the state and
        // host it draws from.
        g_floorView.reset();
        scene.view.reset();
        // The session is a singleton and would keep the player's creature alive beyond the scene.
        PlayerSession::Instance().localPlayer.reset();
        // The clock source is a member of the scene, so it has to be unset before the block ends.
        Clock::SetSource(nullptr);
    }
    return 0;
}
