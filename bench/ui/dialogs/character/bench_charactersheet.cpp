// The character sheet open on its statistics: every player statistics
// message rebuilds the category's rows (about fifty painted widgets). Timed
// are the rebuild with the deletion of the old rows, and the same followed
// by one paint of the row table as the next frame shows it. The counter
// "pump_share" is the time as a share of the 2 ms the message pump may take
// per pass. Runs on the offscreen platform unless told otherwise.
#include "../../../WorldBenchMain.h"
#include "MainWindowFixture.h"

#include "base/Clock.h"
#include "core/PlayerSession.h"
#include "ui/dialogs/character/dlg_player_info.h"
#include "world/Creature.h"

#include <QImage>
#include <QTableWidget>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

class OpenSheet
{
public:
    OpenSheet()
    {
        m_player = Creature::Create(1);
        m_player->SetKind('P');
        m_player->SetLevel(40);
        PlayerSession &s = PlayerSession::Instance();
        s.localPlayer = m_player;
        for (int id = 9; id <= 81; ++id)
            s.stats.insert(id, id * 37);
        s.sheetListA = {qMakePair(1.5f, 2.5f), qMakePair(3.f, 4.f), qMakePair(5.f, 6.f)};
        s.sheetListB = {qMakePair(0.5f, 1.f), qMakePair(2.f, 3.f)};
        m_f.windows->ShowPlayerInfo(true, true);
        Sheet()->findChild<QTableWidget *>(QStringLiteral("twg_categories"))->setCurrentCell(1, 0);
        m_rows = Sheet()->findChild<QTableWidget *>(QStringLiteral("twg_info"));
    }
    ~OpenSheet() { PlayerSession::Instance().localPlayer.reset(); }

    dlg_player_info *Sheet() const { return m_f.windows->playerInfoWindow; }
    void Rebuild()
    {
        Sheet()->UpdateInfo();
        // One pass of the event loop: the posted events, then the old rows'
        // deferred deletes (which only an explicit call handles here).
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    void Paint() { m_rows->render(&m_image); }
    int Rows() const { return m_rows->rowCount(); }

private:
    MainWindowFixture m_f;
    std::shared_ptr<Creature> m_player;
    QTableWidget *m_rows = nullptr;
    QImage m_image{320, 400, QImage::Format_ARGB32_Premultiplied};
};

// Runs step timed on the steady clock; reports the rows and the mean
// time per step over the pump's 2 ms.
template <typename Step> void Run(benchmark::State &state, OpenSheet &sheet, Step step)
{
    qint64 totalUs = 0;
    for (auto _ : state) {
        const qint64 start = Clock::SteadyUs();
        step();
        totalUs += Clock::SteadyUs() - start;
    }
    state.counters["rows"] = sheet.Rows();
    state.counters["pump_share"] = state.iterations() ? double(totalUs) / double(state.iterations()) / 2000.0 : 0.0;
}

void BM_RebuildStatistics(benchmark::State &state)
{
    OpenSheet sheet;
    Run(state, sheet, [&] { sheet.Rebuild(); });
}
BENCHMARK(BM_RebuildStatistics)->Unit(benchmark::kMicrosecond);

void BM_RebuildAndPaintStatistics(benchmark::State &state)
{
    OpenSheet sheet;
    Run(state, sheet, [&] {
        sheet.Rebuild();
        sheet.Paint();
    });
}
BENCHMARK(BM_RebuildAndPaintStatistics)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWorldBenchmarks(argc, argv);
}
