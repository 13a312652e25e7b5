// The big map opened on an explored floor (1024 x 1024 cells, grass and a
// tree every few cells) until every visible block has its picture, at zoom
// levels 0 and 4, in colour and drawn: the time to fill the view, the render
// thread's time per block (painting only), and for the drawn style its time
// over the colour style's at the same zoom.
#include "ChatFixture.h"

#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "minimap/BigmapRenderWorker.h"
#include "minimap/Minimap.h"
#include "minimap/MinimapManager.h"
#include "ui/dialogs/minimap/dlg_big_minimap.h"
#include "ui/dialogs/minimap/gameItemBigmap.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <benchmark/benchmark.h>
#include <map>

namespace {

ChatFixture *g_fixture = nullptr;
// Fill time by zoom level for the colour style, for the drawn style's ratio.
std::map<int, double> g_colourSeconds;

constexpr int kSide = 1024;

void Explore()
{
    MinimapStore &store = MinimapManager::Instance().GetMinimap(-1)->GetStore();
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const Position p(uint16_t(x), uint16_t(y), 7);
            store.SetCell(p, MinimapCell{5, uint8_t(12 + 40 * ((x / 16 + y / 16) % 3)), 100});
            std::vector<uint32_t> ids{SampleData::Grass};
            if (x % 7 == 0 && y % 5 == 0)
                ids.push_back(SampleData::Tree);
            store.SetCellItems(p, ids);
        }
    }
}

bool Settled(dlg_big_minimap *w)
{
    QApplication::processEvents();
    return !w->Renderer().IsBatchInFlight() && w->Renderer().Wanted().empty();
}

dlg_big_minimap *OpenAndFill(int zoom, bool surface, int &blocks)
{
    GameSettings &s = g_fixture->state->settings;
    s.bigmapZoom = zoom;
    s.bigmapSurface = surface;
    g_fixture->windows->ShowBigMinimap(true, true);
    dlg_big_minimap *w = g_fixture->windows->bigMinimapWindow;
    for (int quiet = 0; quiet < 3;) {
        quiet = Settled(w) ? quiet + 1 : 0;
        if (quiet == 0)
            QThread::usleep(50);
    }
    blocks = 0;
    for (gameItemBigmap *item : w->Blocks())
        blocks += item->HasPicture() ? 1 : 0;
    return w;
}

void Close()
{
    g_fixture->windows->ShowBigMinimap(false, true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The worker's painting of every block the view shows, one by one.
double WorkerSecondsPerBlock(dlg_big_minimap *w)
{
    const std::shared_ptr<Minimap> minimap = MinimapManager::Instance().GetMinimap(-1);
    std::vector<BigmapRenderBlockRequest> requests;
    for (gameItemBigmap *item : w->Blocks()) {
        if (!item->HasPicture())
            continue;
        const BigmapBlockKey key{minimap->GetAreaId(), item->blockX, item->blockY, item->floor,
                                 uint8_t(w->GetZoomLevel()), uint8_t(w->IsSurface() ? 1 : 0)};
        BigmapRenderBlockRequest request;
        if (w->FillRenderRequest(key, minimap, request))
            requests.push_back(std::move(request));
    }
    QElapsedTimer clock;
    clock.start();
    for (const BigmapRenderBlockRequest &request : requests)
        benchmark::DoNotOptimize(BigmapRenderWorker::Paint(request));
    return requests.empty() ? 0 : double(clock.nsecsElapsed()) / 1e9 / double(requests.size());
}

void BM_FillViewFromCold(benchmark::State &state)
{
    const int zoom = int(state.range(0));
    const bool surface = state.range(1) != 0;
    int blocks = 0;
    double seconds = 0;
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        OpenAndFill(zoom, surface, blocks);
        seconds += double(clock.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        Close();
        state.ResumeTiming();
    }
    seconds /= double(state.iterations());
    dlg_big_minimap *w = OpenAndFill(zoom, surface, blocks);
    state.counters["blocks"] = blocks;
    state.counters["worker_us_per_block"] = WorkerSecondsPerBlock(w) * 1e6;
    Close();
    if (!surface)
        g_colourSeconds[zoom] = seconds;
    else if (g_colourSeconds.count(zoom) && g_colourSeconds[zoom] > 0)
        state.counters["drawn_over_colour"] = seconds / g_colourSeconds[zoom];
}
BENCHMARK(BM_FillViewFromCold)
    ->ArgsProduct({{0, 4}, {0, 1}})
    ->ArgNames({"zoom", "surface"})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChatFixture fixture;
    g_fixture = &fixture;
    const QString gamedata = fixture.m_dir.filePath(QStringLiteral("gamedata"));
    ItemTypeDatabase::Instance().SetFolder(gamedata);
    SpriteStore::Instance().SetFolder(gamedata);
    if (!ItemTypeDatabase::Instance().Load() || !SpriteStore::Instance().Open())
        return 1;
    fixture.player->SetPosition(Position(512, 512, 7));
    Explore();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
