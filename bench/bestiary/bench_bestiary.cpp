// The bestiary over a monster file of 10 000 generated monsters: loading and
// indexing it against the floor of reading the same records without an
// index, and one name query per keystroke for typed prefixes of 1 to 6
// letters.
#include "../FloorRatio.h"

#include "bestiary/BestiaryDatabase.h"
#include "fixtures/BigEndianWriter.h"
#include "fixtures/MonsterFileWriter.h"

#include <QDataStream>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

namespace {

// Writes one generated monster file on first use and lets both benchmarks work from the same
// folder. The load benchmark runs a fresh database's Load in turns with a bare read and decode of
// that file, so its ratio shows what keeping and indexing the records costs. The query benchmark
// instead loads one shared database before its timed loop and times Search alone.
constexpr int kMonsters = 10000;

const QTemporaryDir &Folder()
{
    // Both statics live until the program ends, so the folder outlasts the databases opened on it;
    // the file is written during the first call, and later calls just return the folder.
    static QTemporaryDir dir;
    static const bool written = [] {
        const QStringList first{QStringLiteral("Dragon"), QStringLiteral("Rat"), QStringLiteral("Wolf"),
                                QStringLiteral("Águia"), QStringLiteral("Demon"), QStringLiteral("Skeleton"),
                                QStringLiteral("Orc"), QStringLiteral("Troll")};
        const QStringList second{QStringLiteral("Lord"), QStringLiteral("Warrior"), QStringLiteral("Shaman"),
                                 QStringLiteral("Real"), QStringLiteral("Hatchling"), QStringLiteral("Berserker"),
                                 QStringLiteral("Spawn"), QStringLiteral("Elder")};
        std::vector<MonsterRecord> monsters;
        std::vector<std::pair<quint32, quint32>> locations;
        for (int i = 0; i < kMonsters; ++i) {
            // For i = 9 this gives id 10, look 209, 109 kills, type 10, flag 0 and the name "Rat
            // Warrior 9"; the number at the end keeps the names distinct.
            monsters.push_back({quint32(i + 1), quint32(200 + i % 50), quint32(100 + i % 900), quint16(1 + i % 18),
                                qint8(i % 7 == 0), QStringLiteral("%1 %2 %3").arg(first[i % 8], second[(i / 8) % 8]).arg(i)});
            locations.push_back({quint32(i + 1), quint32(40000 + i % 300)});
        }
        return FixtureFiles::Write(dir.filePath(QStringLiteral("korvalithe.mob")),
                                   MonsterFileWriter::Encode(monsters, locations));
    }();
    Q_UNUSED(written);
    return dir;
}

// The least any reader does: the whole file read, inflated and its records
// decoded, with nothing kept.
std::size_t ReadRecordsOnly(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    // The compressed data begins after 8 leading bytes, which qUncompress must not see, since it
    // takes the first four bytes it is given as the expected length.
    const QByteArray data = qUncompress(bytes.mid(8));
    QDataStream in(data);
    in.setByteOrder(QDataStream::BigEndian);
    std::size_t names = 0;
    for (int i = 0; i < kMonsters; ++i) {
        quint32 id, look, kills;
        quint16 type;
        qint8 flag;
        QString name;
        in >> id >> look >> kills >> type >> flag >> name;
        // The sum gives the decoded names a use, and the caller passes it to DoNotOptimize.
        names += std::size_t(name.size());
    }
    return names;
}

void BM_LoadAndIndex(benchmark::State &state)
{
    const QString folder = Folder().path();
    const QString path = folder + QStringLiteral("/korvalithe.mob");
    RunAgainstFloor(
        state, [&] { benchmark::DoNotOptimize(ReadRecordsOnly(path)); },
        [&] {
            BestiaryDatabase database(folder);
            benchmark::DoNotOptimize(database.Load());
        });
}

void BM_QueryPerKeystroke(benchmark::State &state)
{
    // Static, because the function runs once or more for each prefix length; loading stays outside
    // the timed loop.
    static BestiaryDatabase database(Folder().path());
    static const bool loaded = database.Load();
    Q_UNUSED(loaded);
    // Argument 1 searches for "d", 4 for "drag" and 6 for the whole word.
    const QString typed = QStringLiteral("dragon").left(int(state.range(0)));
    std::size_t found = 0;
    for (auto _ : state) {
        found = database.Search(typed).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["found"] = double(found);
}

} // namespace

BENCHMARK(BM_LoadAndIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QueryPerKeystroke)->DenseRange(1, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
