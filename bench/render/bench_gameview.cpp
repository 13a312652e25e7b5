// Frame time of the game view on a busy scene under the machine's OpenGL
// (run under xvfb-run with a screen large enough for tile size 96), and the
// work a still scene costs: texts rendered, outfits coloured, tile lists
// rebuilt over the measured frames.
#include "SceneSamples.h"

#include "core/Clock.h"
#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "render/GLGameWidget.h"
#include "world/OutfitImage.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

struct Scene
{
    ManualClock clock;
    GameState state;
    SceneSamples::Host host;
    std::unique_ptr<GLGameWidget> view;
};

Scene *g_scene = nullptr;

void FrameTime(benchmark::State &st, int tileSize)
{
    Scene &s = *g_scene;
    s.host.tileSize = tileSize;
    s.view->setFixedSize(21 * tileSize, 13 * tileSize);
    QApplication::processEvents();
    for (int i = 0; i < 20; ++i)
        s.view->repaint();
    const quint64 texts = s.view->TextRenderCount();
    const quint64 colourings = OutfitImage::ColouringCount();
    const quint64 builds = s.view->GetCounters().tileListBuilds;
    std::vector<double> ms;
    ms.reserve(1000);
    for (auto _ : st) {
        const auto t0 = std::chrono::steady_clock::now();
        s.view->repaint();
        const auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) {
        st.counters["median_ms"] = ms[ms.size() / 2];
        st.counters["p95_ms"] = ms[std::min(ms.size() - 1, ms.size() * 95 / 100)];
    }
    st.counters["texts_rendered"] = double(s.view->TextRenderCount() - texts);
    st.counters["outfits_coloured"] = double(OutfitImage::ColouringCount() - colourings);
    st.counters["tile_lists_built"] = double(s.view->GetCounters().tileListBuilds - builds);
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
        SceneSamples::BuildBusyScene(scene.state, scene.host, Position(100, 100, 7));
        QGLFormat format = QGLFormat::defaultFormat();
        format.setSwapInterval(0);
        scene.view = std::make_unique<GLGameWidget>(format, nullptr);
        scene.view->SetHost(&scene.host);
        scene.view->setFixedSize(21 * 64, 13 * 64);
        scene.view->show();
        if (!QTest::qWaitForWindowExposed(scene.view.get()))
            return 1;
        benchmark::RegisterBenchmark("BusySceneFrame/tile64", FrameTime, 64)->Iterations(1000)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BusySceneFrame/tile96", FrameTime, 96)->Iterations(1000)->Unit(benchmark::kMillisecond);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        scene.view.reset();
        PlayerSession::Instance().localPlayer.reset();
        Clock::SetSource(nullptr);
    }
    return 0;
}
