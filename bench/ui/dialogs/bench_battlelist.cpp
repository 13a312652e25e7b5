// The battle list with many known creatures: building it (nearest first),
// and one paint of the ten rows in view, which should cost the same with
// 500 creatures as with 50 (the counter "ratio" of the paint of 500 over
// the paint of 50). Runs on the offscreen platform unless told otherwise.
#include "../../FloorRatio.h"
#include "../../WorldBenchMain.h"
#include "WindowSession.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "ui/dialogs/character/dlg_battle_ogl.h"
#include "world/Creature.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <memory>
#include <vector>

namespace {

const Position kCentre(1000, 1000, 7);

// A session with count creatures on the player's screen.
class Crowd
{
public:
    explicit Crowd(int count)
    {
        GameState &state = m_session.State();
        m_player = Creature::Create(1);
        m_player->SetKind('P');
        m_player->SetPresent(true);
        m_player->SetHealthPercent(100);
        m_player->SetPosition(kCentre);
        PlayerSession::Instance().localPlayer = m_player;
        state.AddCreature(m_player);
        for (int i = 0; i < count; ++i) {
            auto c = Creature::Create(uint32_t(100 + i));
            c->SetKind(i % 3 == 0 ? 'P' : 'M');
            c->SetName(QStringLiteral("Creature %1").arg(i));
            c->SetHealthPercent(uint8_t(1 + i % 100));
            c->SetPosition(Position(uint16_t(kCentre.x - 10 + (i * 7) % 21), uint16_t(kCentre.y - 6 + (i * 5) % 13), 7));
            c->SetOutfitType(WorldFixture::Outfit);
            c->SetPresent(true);
            state.StampCreature(*c);
            state.AddCreature(c);
        }
        state.settings.battleOrder = 3;
    }
    ~Crowd() { PlayerSession::Instance().localPlayer.reset(); }

    GameState &State() { return m_session.State(); }

private:
    WorldFixture::WindowSession m_session;
    std::shared_ptr<Creature> m_player;
};

// A battle window with ten rows in view holding the first n creatures of
// the built list, painted once so that every look is composed.
class TenRows
{
public:
    TenRows(Crowd &crowd, std::size_t n) : m_window(nullptr, 255)
    {
        m_window.resize(206, 47 + 10 * CreatureListPainter::kRowHeight);
        m_window.show();
        std::vector<std::shared_ptr<Creature>> list = crowd.State().BuildBattleList();
        list.resize(std::min(n, list.size()));
        m_window.Painter()->SetCreatures(std::move(list));
        Paint();
    }
    void Paint() { m_window.Painter()->render(&m_image); }

private:
    dlg_battle_ogl m_window;
    QImage m_image{187, 10 * CreatureListPainter::kRowHeight, QImage::Format_ARGB32_Premultiplied};
};

void BM_BuildBattleList(benchmark::State &state)
{
    Crowd crowd(int(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(crowd.State().BuildBattleList());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildBattleList)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

void BM_PaintTenRows(benchmark::State &state)
{
    Crowd crowd(500);
    TenRows rows(crowd, std::size_t(state.range(0)));
    for (auto _ : state)
        rows.Paint();
}
BENCHMARK(BM_PaintTenRows)->Arg(50)->Arg(500)->Unit(benchmark::kMicrosecond);

// The paint of a list of 500 against the same paint of a list of 50.
void BM_PaintTenRowsOf500Against50(benchmark::State &state)
{
    Crowd crowd(500);
    TenRows few(crowd, 50), many(crowd, 500);
    RunAgainstFloor(state, [&] { few.Paint(); }, [&] { many.Paint(); });
}
BENCHMARK(BM_PaintTenRowsOf500Against50)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RunWorldBenchmarks(argc, argv);
}
