// The container windows under the server's slot messages and the frame
// tick: a burst of 0x82 into an open 36-slot bag timed against one rebuild
// of the whole window, each with the pass of the event loop that shows it;
// and the tick of the seven container windows holding 36 items each, one in
// three animated.

#include "../../FloorRatio.h"
#include "MainWindowFixture.h"
#include "SampleStores.h"

#include "core/GameState.h"
#include "data/Container.h"
#include "data/Item.h"
#include "fixtures/SampleDataSet.h"
#include "net/BinaryData.h"
#include "net/GameConnection.h"
#include "ui/dialogs/items/dlg_container.h"
#include "ui/main/WindowManager.h"

#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace SampleData;

namespace {

constexpr quint8 kSlots = 36;

std::shared_ptr<Container> FullBag(quint32 type, bool animated)
{
    auto bag = std::dynamic_pointer_cast<Container>(CreateItem(type, 1));
    bag->SetCapacity(kSlots);
    for (quint8 s = 0; s < kSlots; ++s)
        bag->SetItem(CreateItem(animated && s % 3 == 0 ? Torch : GoldCoins, 5), s);
    return bag;
}

// A received 0x82: bag 1, that slot, a stack of coins.
MessagePtr SetSlotMessage(quint8 slot)
{
    const std::uint8_t body[] = {0, 0, 0, 0, 0, 0, 0, 0, 0x82, 1, slot, std::uint8_t(GoldCoins), 0, 7, 0};
    return BinaryData::FromFrameBody(body, sizeof body);
}

// Everything a pass of the event loop does after the window changed:
// layout, painting and the cells a rebuild let go.
void Settle() { QCoreApplication::sendPostedEvents(); }

// A burst of 36 slot messages in one pass of the event loop against one
// rebuild: "ratio" compares the burst, "messageRatio" one message of it.
void BM_SlotBurstAgainstRebuild(benchmark::State &state)
{
    MainWindowFixture f;
    f.state->equipment[12] = FullBag(Bag, false);
    f.windows->ShowContainer(1, true);
    dlg_container *window = f.windows->containerWindows[1];
    Settle();
    GameConnection connection;
    std::vector<MessagePtr> burst;
    for (quint8 s = 0; s < kSlots; ++s)
        burst.push_back(SetSlotMessage(s));
    RunAgainstFloor(
        state,
        [&] {
            window->Rebuild(true);
            Settle();
        },
        [&] {
            for (const MessagePtr &message : burst) {
                message->SetPosition(BinaryData::kHeaderSize);
                connection.Dispatch(message);
            }
            Settle();
        });
    state.counters["messageRatio"] = state.counters["ratio"] / kSlots;
}
BENCHMARK(BM_SlotBurstAgainstRebuild)->Unit(benchmark::kMicrosecond);

void BM_RebuildOf36Slots(benchmark::State &state)
{
    MainWindowFixture f;
    f.state->equipment[12] = FullBag(Bag, false);
    f.windows->ShowContainer(1, true);
    dlg_container *window = f.windows->containerWindows[1];
    for (auto _ : state) {
        window->Rebuild(true);
        Settle();
    }
}
BENCHMARK(BM_RebuildOf36Slots)->Unit(benchmark::kMicrosecond);

void BM_FrameTickOfSevenWindows(benchmark::State &state)
{
    MainWindowFixture f;
    f.state->equipment[2] = FullBag(Quiver, true);
    for (int bag = 0; bag < 5; ++bag)
        f.state->equipment[size_t(12 + bag)] = FullBag(Bag, true);
    f.state->tileContainer = FullBag(Bag, true);
    for (uint8_t location = 0; location <= 6; ++location)
        f.windows->ShowContainer(location, true);
    dlg_container *const windows[] = {f.windows->containerWindows[0], f.windows->containerWindows[1],
                                      f.windows->containerWindows[2], f.windows->containerWindows[3],
                                      f.windows->containerWindows[4], f.windows->containerWindows[5],
                                      f.windows->tileContainerWindow};
    for (auto _ : state)
        for (dlg_container *window : windows)
            window->UpdateTimedItems(16667);
    QCoreApplication::processEvents();
    state.counters["items"] = 7 * kSlots;
}
BENCHMARK(BM_FrameTickOfSevenWindows)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir data;
    if (!data.isValid() || !SampleStores::WriteAndOpen(data.filePath(QStringLiteral("gamedata"))))
        return 1;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
