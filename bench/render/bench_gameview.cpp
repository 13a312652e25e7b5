// Frame time of the game view on a busy scene under the machine's OpenGL
// (run under xvfb-run with a screen large enough for tile size 96), and the
// work a still scene costs: texts rendered, outfits coloured, tile lists
// rebuilt over the measured frames. Beside the busy scene as it is (a): the
// same scene (b) with the full head-up display, (c) lit with ten still
// lamps, (d) lit with one lamp moving every frame and (e) with sixteen
// pulsating sprites animating; each as a ratio to (a) from the same run,
// with the light map's redraws, the atlas renders and the text renders per
// frame.
#include "SceneSamples.h"

#include "core/Clock.h"
#include "core/GameMessage.h"
#include "core/GameScreenItem.h"
#include "core/GameState.h"
#include "core/PartyMember.h"
#include "core/PlayerSession.h"
#include "core/TileItemHighLight.h"
#include "data/Condition.h"
#include "data/Item.h"
#include "render/GLGameWidget.h"
#include "render/LightMap.h"
#include "world/GameMap.h"
#include "world/OutfitImage.h"
#include "world/Tile.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <vector>

namespace {

const Position kCentre(100, 100, 7);

enum Case { Plain, FullHud, StillLights, MovingLight, Pulsing };

const char *const kCaseNames[] = {"a_plain", "b_full_hud", "c_still_lights", "d_moving_light", "e_pulsing"};

struct Scene
{
    ManualClock clock;
    GameState state;
    SceneSamples::Host host;
    std::unique_ptr<GLGameWidget> view;
};

Scene *g_scene = nullptr;

struct Figures
{
    double median = 0, p95 = 0;
};
// The plain scene's figures by tile size, measured first in each run.
std::map<int, Figures> g_plain;

Position At(int dx, int dy)
{
    return Position(uint16_t(kCentre.x + dx), uint16_t(kCentre.y + dy), kCentre.z);
}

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
    for (size_t i = items.size(); i-- > 0;)
        if (items[i] && items[i]->GetTypeId() == type) {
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
    state.hudTimerEndMs = Clock::NowMs() + 2 * 3600 * 1000;
    for (int i = 0; i < 3; ++i)
        state.screenItems.push_back(std::make_shared<GameScreenItem>(CreateItem(SceneSamples::Coin, 1), 10 + i,
                                                                     uint64_t(Clock::NowMs() + 6000)));
    state.screenText->Show(SceneSamples::kScreenText);
    state.screenMessage = std::make_shared<GameMessage>(184, QStringLiteral("Welcome to the square"), 1);
    for (int i = 0; i < 8; ++i)
        state.AddCondition(uint8_t(10 + i), 60000)->imageId =
            i % 2 ? SceneSamples::kConditionIcon : SceneSamples::kOtherConditionIcon;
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
    state.screenText->textId = 0;
    state.screenMessage.reset();
    state.conditions.clear();
    state.ClearParty();
}

const Position kLamps[10] = {At(-8, -4), At(-4, -4), At(0, -4), At(4, -4), At(8, -4),
                             At(-8, 3),  At(-4, 3),  At(0, 3),  At(4, 3),  At(8, 3)};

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
        if (c == StillLights)
            for (const Position &p : kLamps)
                PutItem(p, SceneSamples::Lamp);
        else
            PutItem(kLamps[0], SceneSamples::Lamp);
        break;
    case Pulsing:
        for (int i = 0; i < 16; ++i) {
            const Position p = At(-8 + i, i % 2 ? 2 : -2);
            PutItem(p, uint32_t(SceneSamples::PulseBase + i));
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
        for (const Position &p : kLamps)
            RemoveTop(p, SceneSamples::Lamp);
        state.settings.lighting = false;
        break;
    case Pulsing:
        for (int i = 0; i < 16; ++i)
            RemoveTop(At(-8 + i, i % 2 ? 2 : -2), uint32_t(SceneSamples::PulseBase + i));
        state.tileHighlights.clear();
        break;
    }
}

void FrameTime(benchmark::State &st, Case c, int tileSize)
{
    Scene &s = *g_scene;
    s.host.tileSize = tileSize;
    s.view->setFixedSize(21 * tileSize, 13 * tileSize);
    QApplication::processEvents();
    SetUp(s, c);
    // The pulse moves on by 10 ms of animation time a frame; elsewhere time
    // stands still.
    const int64_t stepUs = c == Pulsing ? 10000 : 0;
    int lamp = 0;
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
    std::vector<double> ms;
    ms.reserve(1000);
    for (auto _ : st) {
        if (c == MovingLight) {
            // One lamp walks along the row of lamp places.
            RemoveTop(kLamps[lamp % 10], SceneSamples::Lamp);
            PutItem(kLamps[++lamp % 10], SceneSamples::Lamp);
        }
        s.clock.AdvanceUs(stepUs);
        const auto t0 = std::chrono::steady_clock::now();
        s.view->repaint();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    Figures f;
    if (!ms.empty()) {
        f.median = ms[ms.size() / 2];
        f.p95 = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
    if (c == Plain)
        g_plain[tileSize] = f;
    const double frames = double(std::max<size_t>(1, ms.size()));
    st.counters["median_ms"] = f.median;
    st.counters["p95_ms"] = f.p95;
    const Figures plain = g_plain.count(tileSize) ? g_plain[tileSize] : Figures();
    st.counters["median_ratio"] = plain.median > 0 ? f.median / plain.median : 0;
    st.counters["p95_ratio"] = plain.p95 > 0 ? f.p95 / plain.p95 : 0;
    st.counters["texts_per_frame"] = double(s.view->TextRenderCount() - texts) / frames;
    st.counters["light_redraws_per_frame"] = double(LightMap::Instance().GetCounters().redraws - redraws) / frames;
    st.counters["atlas_renders_per_frame"] = double(s.view->GetCounters().atlasRenders - atlas) / frames;
    const double steps = double(s.view->GetAnimationTime() - animationStart) / 16000.0;
    st.counters["atlas_renders_per_16ms"] =
        steps > 0 ? double(s.view->GetCounters().atlasRenders - atlas) / steps : 0;
    st.counters["outfits_coloured"] = double(OutfitImage::ColouringCount() - colourings);
    st.counters["tile_lists_built"] = double(s.view->GetCounters().tileListBuilds - builds);
    TearDown(s, c);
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
        Scene scene;
        g_scene = &scene;
        Clock::SetSource(&scene.clock);
        if (!scene.state.LoadMessages(0, true))
            return 1;
        SceneSamples::BuildBusyScene(scene.state, scene.host, kCentre);
        QGLFormat format = QGLFormat::defaultFormat();
        format.setSwapInterval(0);
        scene.view = std::make_unique<GLGameWidget>(format, nullptr);
        scene.view->SetHost(&scene.host);
        scene.view->setFixedSize(21 * 64, 13 * 64);
        scene.view->show();
        if (!QTest::qWaitForWindowExposed(scene.view.get()))
            return 1;
        for (int tile : {64, 96}) {
            for (Case c : {Plain, FullHud, StillLights, MovingLight, Pulsing}) {
                const std::string name = std::string("BusySceneFrame/") + kCaseNames[c] + "/tile" + std::to_string(tile);
                benchmark::RegisterBenchmark(name.c_str(), FrameTime, c, tile)
                    ->Iterations(1000)
                    ->Unit(benchmark::kMillisecond);
            }
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        scene.view.reset();
        PlayerSession::Instance().localPlayer.reset();
        Clock::SetSource(nullptr);
    }
    return 0;
}
