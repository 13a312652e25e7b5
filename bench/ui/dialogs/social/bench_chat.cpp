// The chat window taking lines: a thousand lines in one second into the
// shown channel through the real event loop (how many flushes draw them and
// what one costs), and appending ten lines to a full view against drawing
// the whole 300-line channel afresh (ratio: the append over the redraw).
#include "../../../FloorRatio.h"
#include "ChatFixture.h"

#include "ui/dialogs/social/GameChannel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

namespace {

ChatFixture *g_chat = nullptr;

std::shared_ptr<GameChannel> Shown() { return ChatModel::Instance().FindChannel(0, QString()); }

int Draws()
{
    const dlg_chat::DrawCounts c = g_chat->chat->GetDrawCounts();
    return c.appends + c.redraws;
}

void AddLine(int i)
{
    Shown()->AddMessage(ChatFixture::Line(0, QStringLiteral("Line %1 of the busy channel, long enough to wrap now "
                                                            "and then in a chat panel of its first size")
                                                 .arg(i),
                                          QStringLiteral("Mira"), 23, uint8_t(1 + i % 12)));
}

// One line each millisecond for a second, the event loop running between;
// the flushes are the event-loop passes that drew.
void BM_ThousandLinesInOneSecond(benchmark::State &state)
{
    double flushes = 0, flushTime = 0;
    for (auto _ : state) {
        g_chat->Reset();
        QApplication::processEvents();
        const int before = Draws();
        QElapsedTimer clock;
        clock.start();
        int added = 0;
        double busy = 0;
        while (added < 1000 || clock.elapsed() < 1100) {
            while (added < 1000 && clock.nsecsElapsed() >= qint64(added) * 1000000)
                AddLine(added++);
            const int drawn = Draws();
            QElapsedTimer pass;
            pass.start();
            QApplication::processEvents();
            if (Draws() != drawn)
                busy += double(pass.nsecsElapsed()) / 1e9;
        }
        flushes = Draws() - before;
        flushTime = flushes > 0 ? busy / flushes : 0;
    }
    state.counters["flushes"] = flushes;
    state.counters["ms_per_flush"] = flushTime * 1000;
    state.counters["lines_per_flush"] = flushes > 0 ? 1000 / flushes : 0;
}
BENCHMARK(BM_ThousandLinesInOneSecond)->Iterations(3)->Unit(benchmark::kMillisecond);

// A full channel shown; each pass ten more lines take the place of the
// oldest ten, appended behind the last drawn line, against the floor of
// drawing the whole channel afresh.
void BM_AppendTenLinesAgainstRedraw(benchmark::State &state)
{
    g_chat->Reset();
    for (int i = 0; i < GameChannel::kMaxLines; ++i)
        AddLine(i);
    QMetaObject::invokeMethod(g_chat->chat, "flushChatUpdate");
    int next = GameChannel::kMaxLines;
    RunAgainstFloor(
        state, [] { g_chat->chat->SelectChannel(0, QString()); },
        [&next] {
            for (int i = 0; i < 10; ++i)
                AddLine(next++);
            QMetaObject::invokeMethod(g_chat->chat, "flushChatUpdate");
        });
}
BENCHMARK(BM_AppendTenLinesAgainstRedraw)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChatFixture chat;
    chat.chat->show();
    g_chat = &chat;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    g_chat = nullptr;
    return 0;
}
