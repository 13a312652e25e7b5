// Loading a data set of realistic size (50 000 item types, 100 000 sprites
// in the index), each against a plain read() of the same files, and warm
// look-ups of types and sprites.

#include "../FloorRatio.h"
#include "data/ItemTypeDatabase.h"
#include "data/SpriteStore.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/FixturePictures.h"
#include "fixtures/ItemTypeFileWriter.h"
#include "fixtures/SpriteArchiveWriter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Generates one set of item type and sprite files and times the project's loaders and look-ups on
// it. Data makes the set on first use and keeps its folder until the program ends, so the
// benchmarks all read the same files. The loading benchmarks set a fresh database or store against
// PlainRead on those files. The warm look-ups share objects filled beforehand, while the cold one
// opens its own store and asks for a new sprite each time.
constexpr quint32 kTypes = 50000;
constexpr quint32 kSprites = 100000;
constexpr quint32 kWarmSprites = 8192;
// Loading the item types is held to four times a plain read of their files.
constexpr double kLoadGoal = 4;

struct DataSet
{
    QTemporaryDir dir;

    DataSet()
    {
        std::vector<ItemTypeRecord> types;
        types.reserve(kTypes);
        for (quint32 id = 1; id <= kTypes; ++id) {
            // The remainder picks one of the six letters, so id 1 gets 'I' and id 6 gets '1'. The
            // sprite is id + 1 here, at most 50001, which is inside the index.
            ItemTypeRecord r = ItemTypeRecord::Simple(id, "1I9CW5"[id % 6], 1 + id % kSprites);
            if (id % 10 == 0) {  // some larger and animated types
                r.rows = 2;
                r.columns = 2;
                r.animationMode = 1;
                ItemFrameRecord frame;
                // Three frames of a 2 by 2 picture need four sprites each; the highest one named,
                // 50003, still exists in the index.
                frame.sprites = {id, id + 1, id + 2, id + 3};
                r.frames = {frame, frame, frame};
            }
            types.push_back(r);
        }
        FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.dat")), ItemTypeFileWriter::EncodeTypes(types));
        FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.ioi")), ItemTypeFileWriter::EncodeItemInfo({}));

        // Every index entry points at one small picture: the index is what start-up reads.
        const QByteArray png = FixturePictures::Png(FixturePictures::Draw(FixturePictures::Shape::Square, Qt::red, 8, 8));
        BigEndianWriter w;
        w.U32(149).U32(kSprites);
        // The picture follows the 8 header bytes and 8 bytes per index entry, so its record starts
        // at 8 + 800000 = 800008. Changing the header or the entries means changing this sum.
        const quint32 record = 8 + 8 * kSprites;
        for (quint32 id = 1; id <= kSprites; ++id)
            w.U32(id).U32(record);
        w.U32(quint32(png.size())).Bytes(png);
        FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.spr")), w.Data());
    }
};

DataSet &Data()
{
    static DataSet data;
    return data;
}

// The floor: plain read() of the files into a buffer kept between runs.
class PlainRead
{
public:
    // Starts with 64 KiB and grows to the largest file met, so after the first run the floor is
    // not charged for allocating.
    explicit PlainRead(QStringList files) : m_files(std::move(files)), m_buffer(1 << 16) {}

    // Returns the bytes read from the files together, or 0 as soon as one cannot be opened.
    size_t operator()()
    {
        size_t total = 0;
        for (const QString &name : m_files) {
            const int fd = ::open(QFile::encodeName(name).constData(), O_RDONLY);
            if (fd < 0)
                return 0;
            struct stat info;
            if (::fstat(fd, &info) == 0 && size_t(info.st_size) > m_buffer.size())
                m_buffer.resize(size_t(info.st_size));
            ssize_t got;
            // read may deliver less than was asked for, so it is repeated until it returns 0 at
            // the end of the file or a negative value on an error.
            while ((got = ::read(fd, m_buffer.data(), m_buffer.size())) > 0)
                total += size_t(got);
            ::close(fd);
        }
        benchmark::DoNotOptimize(m_buffer.data());
        return total;
    }

private:
    QStringList m_files;
    std::vector<char> m_buffer;
};

PlainRead ItemTypeFiles()
{
    const QDir dir(Data().dir.path());
    return PlainRead({dir.filePath(QStringLiteral("korvalithe.dat")), dir.filePath(QStringLiteral("korvalithe.ioi"))});
}

PlainRead SpriteFile() { return PlainRead({QDir(Data().dir.path()).filePath(QStringLiteral("korvalithe.spr"))}); }

void BM_ReadItemTypeFiles(benchmark::State &state)
{
    PlainRead read = ItemTypeFiles();
    for (auto _ : state)
        benchmark::DoNotOptimize(read());
}
BENCHMARK(BM_ReadItemTypeFiles)->Unit(benchmark::kMillisecond);

void BM_LoadItemTypes(benchmark::State &state)
{
    // The first use of Data writes the files, so it has to come before the measured turns.
    const QString folder = Data().dir.path();
    PlainRead read = ItemTypeFiles();
    RunAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(read()); },
        [&] {
            // Constructed anew in each run, so nothing loaded earlier can shorten the load, and
            // its destruction is timed as well.
            ItemTypeDatabase db(folder);
            if (!db.Load())
                state.SkipWithError("load failed");
            benchmark::DoNotOptimize(db.GetHighestId());
        });
    state.counters["goal"] = kLoadGoal;
    state.SetItemsProcessed(state.iterations() * kTypes);
}
BENCHMARK(BM_LoadItemTypes)->Unit(benchmark::kMillisecond);

void BM_ReadSpriteFile(benchmark::State &state)
{
    PlainRead read = SpriteFile();
    for (auto _ : state)
        benchmark::DoNotOptimize(read());
}
BENCHMARK(BM_ReadSpriteFile)->Unit(benchmark::kMillisecond);

void BM_OpenSpriteIndex(benchmark::State &state)
{
    const QString folder = Data().dir.path();
    PlainRead read = SpriteFile();
    RunAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(read()); },
        [&] {
            SpriteStore store(folder);
            if (!store.Open())
                state.SkipWithError("open failed");
            benchmark::DoNotOptimize(store.GetHighestId());
        });
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_OpenSpriteIndex)->Unit(benchmark::kMillisecond);

void BM_FindTypeWarm(benchmark::State &state)
{
    // Static, since the library may call this function several times while it settles the number
    // of iterations; the load happens on the first call.
    static ItemTypeDatabase db(Data().dir.path());
    static const bool loaded = db.Load();
    if (!loaded)
        state.SkipWithError("load failed");
    std::vector<quint32> ids(4096);
    std::mt19937 random(7);
    // The fixed seed repeats the same ids in each run. They range from 0 to 50001, so the two ids
    // just outside the generated types are asked for now and then.
    for (quint32 &id : ids)
        id = random() % (kTypes + 2);
    size_t i = 0;
    for (auto _ : state) {
        // 4096 is a power of two, so the mask wraps the counter round the list without a division.
        benchmark::DoNotOptimize(db.FindType(ids[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindTypeWarm);

SpriteStore &WarmStore()
{
    static SpriteStore store(Data().dir.path());
    // Opens the store and fetches sprites 1 to 8192 once, on the first call; later callers get the
    // same store back.
    static const bool ready = [] {
        if (!store.Open())
            return false;
        for (quint32 id = 1; id <= kWarmSprites; ++id)
            store.GetPixmap(id);
        return true;
    }();
    (void)ready;
    return store;
}

void BM_GetSpriteWarm(benchmark::State &state)
{
    SpriteStore &store = WarmStore();
    std::vector<quint32> ids(4096);
    // Seeded by thread, so the four threads ask for different sequences, yet each sequence is the
    // same from run to run. The ids drawn stay within the 8192 fetched by WarmStore.
    std::mt19937 random(11 + state.thread_index());
    for (quint32 &id : ids)
        id = 1 + random() % kWarmSprites;
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetPixmap(ids[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetSpriteWarm)->Threads(1)->Threads(4);

void BM_DecodeSpriteCold(benchmark::State &state)
{
    const QString folder = Data().dir.path();
    SpriteStore store(folder);
    store.Open();
    // Raised before use, so the first sprite asked for is 8193. No id comes twice in a run, so a
    // picture kept from an earlier request cannot answer a later one.
    quint32 id = kWarmSprites;
    for (auto _ : state) {
        if (++id > kSprites) {
            state.SkipWithError("ran out of sprites");
            break;
        }
        benchmark::DoNotOptimize(store.GetPixmap(id));
    }
    state.SetItemsProcessed(state.iterations());
}
// The count is fixed because each iteration uses up an id: 20000 of them end at 28192, well below
// the 100000 in the index.
BENCHMARK(BM_DecodeSpriteCold)->Iterations(20000);

} // namespace

int main(int argc, char **argv)
{
    // Set before the application object is made, because Qt chooses its platform plugin while
    // constructing it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    WarmStore();  // made on the main thread before the threaded runs
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
