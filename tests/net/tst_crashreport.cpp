// Crashes happen in child processes (this program run again with a scenario
// name), each in its own working folder, so the handler's real way out,
// ending the process, is what the tests see.
#include "CurrentGameState.h"
#include "LoopbackServer.h"

#include "core/GameState.h"
#include "core/PlayerSession.h"
#include "core/WorkingFolders.h"
#include "net/CrashReport.h"
#include "net/GameConnection.h"
#include "net/TcpClient.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>
#include <malloc.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// Both strings are distinctive, so finding either one in a log or in the sent text can only mean
// that the state RunChild fills in has leaked into the report.
const char kAccount[] = "crash_secret_account";
const char kPassword[] = "crash_secret_password";
// Relative to the child's working folder. The child opens them as they stand, while the parent has
// to put its temporary folder in front.
const char kOptionsFile[] = "data/korvalithe.xml";
const char kHotkeysFile[] = "data/korvalithe.hot";

// Unmapped but not null: a null store is caught earlier by the sanitizers.
volatile std::uintptr_t g_nowhere = 16;
// Being volatile, the sink must really be read and written after the inner call returns, so every
// level of the recursion keeps a stack frame of its own.
volatile int g_depthSink = 0;

} // namespace

// Exported names, so the back trace can be checked by symbol.
extern "C" __attribute__((noinline)) void CrashByNullWrite() { *reinterpret_cast<volatile int *>(g_nowhere) = 1; }

// A call with depth 100 puts 101 frames of this function on the stack, for depths 100 down to 0,
// with CrashByNullWrite on top of them. That is more than the 64 frames a report may hold.
extern "C" __attribute__((noinline)) int CrashDeep(int depth)
{
    if (depth == 0) {
        CrashByNullWrite();
        return 0;
    }
    const int r = CrashDeep(depth - 1);
    g_depthSink = g_depthSink + r;  // keeps the call from becoming a jump
    return r + 1;
}

namespace {

// Used as the save action, this keeps the handler from ever getting past the save, so only the
// watchdog can end the process.
void BlockForever()
{
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

// Raises a second fault while the first is still being handled.
void FaultInsideSave() { CrashByNullWrite(); }

void SaveNothing() {}

// Stands in for the allocator finding its heap corrupt: the statistics
// print while the allocator's lock is held, and the stream they print to
// aborts on the first write.
ssize_t AbortOnWrite(void *, const char *, size_t) { std::abort(); }

// The order matters: the thread and the stream need working memory calls, so both are made before
// malloc_stats takes the lock. The abort then comes from within the allocator, on the thread that
// holds its lock.
[[noreturn]] void AbortInsideAllocator()
{
    // With one thread the allocator takes no lock at all.
    std::thread([] {}).join();
    FILE *aborting = fopencookie(nullptr, "w", cookie_io_functions_t{nullptr, &AbortOnWrite, nullptr, nullptr});
    setvbuf(aborting, nullptr, _IONBF, 0);  // its buffer would need the allocator
    stderr = aborting;
    malloc_stats();
    std::abort();  // an allocator that prints elsewhere (a sanitizer's)
}

// An exception without a handler ends in std::terminate, which aborts by default, so the report
// carries signal 6 and not a code of its own.
[[noreturn]] void ThrowUnhandled() { throw std::runtime_error("nobody catches this"); }

// A fault filled in by hand lets WriteCrashReport be called as a plain function. No signal is
// involved, so the process lives on and can write a second report.
CrashSignals::Fault SomeFault()
{
    CrashSignals::Fault fault;
    fault.code = SIGSEGV;
    fault.address = reinterpret_cast<std::uintptr_t>(&CrashByNullWrite);
    fault.frames[0] = fault.address;
    fault.frameCount = 1;
    return fault;
}

// The child: a client with its game state current, then the fault.
int RunChild(int argc, char **argv)
{
    // Exit codes tell the parent where a child stopped: 0 is a good "twice" run, 1 a scenario that
    // is unknown or did not end the process, 2 settings the first report did not save, 3 a failed
    // connection, 4 settings saved a second time.
    QApplication app(argc, argv);
    const QByteArray scenario = argv[2];
    WorkingFolders::Ensure();
    auto *state = new GameState;
    // The secrets are in place before the handler is installed and before any fault, so each
    // report is written by a process that really holds them.
    state->options.user = QString::fromLatin1(kAccount);
    PlayerSession::Instance().SetPassword(QString::fromLatin1(kPassword));
    CurrentGameState current(state);
    InstallCrashHandler();

    if (scenario == "connected") {
        auto client = std::make_shared<TcpClient>();
        // argv[3] is the server's port. It is there only because the parent passes it as the extra
        // argument for this scenario.
        if (!client->Connect(QStringLiteral("127.0.0.1"), quint16(QByteArray(argv[3]).toUInt()), 5000)) {
            std::fprintf(stderr, "connect failed: %d\n", client->GetLastError());
            return 3;
        }
        GameConnection::Instance().SetClient(client);
        CrashByNullWrite();
    } else if (scenario == "segv") {
        CrashByNullWrite();
    } else if (scenario == "exception") {
        ThrowUnhandled();
    } else if (scenario == "bus") {
        // The signal is raised directly, since no instruction has to fault for the handler to be
        // entered. The same goes for the next two scenarios.
        std::raise(SIGBUS);
    } else if (scenario == "ill") {
        std::raise(SIGILL);
    } else if (scenario == "fpe") {
        std::raise(SIGFPE);
    } else if (scenario == "shutdown") {
        // Stands for a client that is already closing: the report is still expected, the settings
        // files are not.
        SaveOnCrash = false;
        CrashByNullWrite();
    } else if (scenario == "twice") {
        WriteCrashReport(SomeFault());
        // QFile::remove fails on a file that does not exist, so getting past this check proves
        // that the first report saved both files. Removing them also makes a second save visible.
        if (!QFile::remove(QString::fromLatin1(kOptionsFile))
            || !QFile::remove(QString::fromLatin1(kHotkeysFile)))
            return 2;
        WriteCrashReport(SomeFault());
        // Leaves before the game state's own save on destruction.
        const bool saved = QFile::exists(QString::fromLatin1(kOptionsFile))
                           || QFile::exists(QString::fromLatin1(kHotkeysFile));
        std::_Exit(saved ? 4 : 0);
    } else if (scenario == "blocked") {
        // Only the scenarios that never finish wait for the short watchdog:
        // elsewhere a save that syncs a busy disk may well take a second.
        CrashSignals::SetWatchdogSeconds(1);
        // The handler is installed already; the replaced save action only has to be set before the
        // fault.
        SetCrashSaveAction(&BlockForever);
        CrashByNullWrite();
    } else if (scenario == "nested") {
        CrashSignals::SetWatchdogSeconds(1);
        SetCrashSaveAction(&FaultInsideSave);
        CrashByNullWrite();
    } else if (scenario == "allocator") {
        // The save may wait for memory until the watchdog; the rest must not.
        SetCrashSaveAction(&SaveNothing);
        AbortInsideAllocator();
    } else if (scenario == "deep") {
        // Deep enough that the cut at 64 frames falls inside the recursion, where the test knows
        // which symbol to expect.
        CrashDeep(100);
    }
    return 1;
}

// The longest a child may take, start-up included.
constexpr int kChildMs = 30000;

// A child killed for taking too long also has the status CrashExit, so finished has to be checked
// before status says anything about the handler.
struct Child
{
    QProcess::ExitStatus status = QProcess::NormalExit;
    int exitCode = -1;
    bool finished = false;
    QString errors;
};

// Runs one scenario to its end and collects what is left of it. The folder becomes the child's
// working folder, so its log and settings land there and runs in different folders cannot mix.
Child RunScenario(const QString &folder, const QString &scenario, const QString &extra = QString())
{
    QProcess process;
    process.setWorkingDirectory(folder);
    QStringList args{QStringLiteral("--child"), scenario};
    if (!extra.isEmpty())
        args << extra;
    process.start(QCoreApplication::applicationFilePath(), args);
    Child child;
    child.finished = process.waitForFinished(kChildMs);
    if (!child.finished) {
        // The second wait collects the killed child, so the process object is not destroyed while
        // it still runs.
        process.kill();
        process.waitForFinished();
    }
    child.status = process.exitStatus();
    // For a child ended by a signal, this is the signal's number on Unix and not an exit code.
    child.exitCode = process.exitCode();
    child.errors = QString::fromLocal8Bit(process.readAllStandardError());
    if (process.error() == QProcess::FailedToStart)
        child.errors += QStringLiteral("failed to start: ") + process.errorString();
    return child;
}

QString LogName()
{
    return QStringLiteral("crash_%1.log").arg(QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
}

// A missing log gives an empty string, which ParseLog turns into no reports, so the tests fail on
// the count and need no separate check for the file.
QString ReadLog(const QString &folder)
{
    QFile file(folder + QLatin1Char('/') + LogName());
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

struct Report
{
    QStringList lines;  // rule to rule, without the empty line after
    QString sentText;   // what the server is sent: lines 3 to the last frame
    QStringList frames;
};

// Splits the log into reports and checks each against the layout.
QVector<Report> ParseLog(const QString &log)
{
    // Any break in the layout returns an empty list, even when earlier reports were well formed,
    // so a comparison of the count also catches damage further down the log.
    const QString rule(56, QLatin1Char('='));
    QVector<Report> reports;
    QStringList lines = log.split(QLatin1Char('\n'));
    // The newline that ends the log leaves one empty piece after the split. The empty line that
    // must follow the closing rule is a separate one and stays.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    int i = 0;
    while (i < lines.size()) {
        Report report;
        if (lines[i] != rule)
            return {};
        report.lines << lines[i++];
        while (i < lines.size() && lines[i] != rule)
            report.lines << lines[i++];
        if (i >= lines.size())
            return {};
        report.lines << lines[i++];
        if (i >= lines.size() || !lines[i].isEmpty())
            return {};
        ++i;
        const int backtrace = report.lines.indexOf(QStringLiteral("Backtrace:"));
        if (backtrace < 0)
            return {};
        // With 14 lines and "Backtrace:" at index 10, this takes 14 - 10 - 2 = 2 lines, indices 11
        // and 12, and leaves the closing rule at 13. The sent text then takes 14 - 3 = 11 lines,
        // indices 2 to 12.
        report.frames = report.lines.mid(backtrace + 1, report.lines.size() - backtrace - 2);
        report.sentText = report.lines.mid(2, report.lines.size() - 3).join(QLatin1Char('\n')) + QLatin1Char('\n');
        reports << report;
    }
    return reports;
}

// A failed check returns from this helper alone; the test is marked as failed, but the caller
// carries on.
void CheckLayout(const Report &report, const QString &code)
{
    const QStringList &l = report.lines;
    // Twelve lines are the fixed part with both rules and no frame, which makes the indices used
    // below valid. That there is a frame is checked separately.
    QVERIFY2(l.size() >= 12, qPrintable(l.join(QLatin1Char('\n'))));
    // Numbers carry no leading zeros: 9:5:7 matches and 09:05:07 does not.
    const QString n = QStringLiteral("(0|[1-9]\\d*)");
    QVERIFY2(QRegularExpression(QStringLiteral("^Crash at %1:%1:%1$").arg(n)).match(l[1]).hasMatch(), qPrintable(l[1]));
    QCOMPARE(l[2], QStringLiteral("== application crashed =="));
    QCOMPARE(l[3], QStringLiteral("App version: 149"));
    // The day is padded with a blank, not a zero, as the compiler's __DATE__ writes it.
    QVERIFY2(QRegularExpression(QStringLiteral("^Build date: [A-Z][a-z]{2} [ \\d]\\d \\d{4}$")).match(l[4]).hasMatch(),
             qPrintable(l[4]));
    const QDate today = QDate::currentDate();
    QVERIFY2(QRegularExpression(QStringLiteral("^Crash date: %1-%2-%3 %4:%4:%4$")
                                    .arg(today.year())
                                    .arg(today.month())
                                    .arg(today.day())
                                    .arg(n))
                 .match(l[5])
                 .hasMatch(),
             qPrintable(l[5]));
    // The code is the signal number in lower-case hex without padding, so SIGSEGV, 11 on Linux,
    // reads 0xb.
    QCOMPARE(l[6], QStringLiteral("Exception: 0x") + code);
    QVERIFY2(QRegularExpression(QStringLiteral("^Address:  0x[0-9A-F]{16}$")).match(l[7]).hasMatch(), qPrintable(l[7]));
    QVERIFY2(QRegularExpression(QStringLiteral("^Base Address: 0x[0-9a-f]+$")).match(l[8]).hasMatch(), qPrintable(l[8]));
    QCOMPARE(l[9], QString());
    QCOMPARE(l[10], QStringLiteral("Backtrace:"));
    QVERIFY(!report.frames.isEmpty());
    // A frame is a symbol with its offset or a bare address, and may end with a file and line in
    // brackets. The captured index must then count up from 0 without a gap.
    const QRegularExpression frame(QStringLiteral("^\\[(\\d+)\\] (\\S+ \\+ 0x[0-9a-f]+|0x[0-9a-f]+)( \\(.+:\\d+\\))?$"));
    for (int i = 0; i < report.frames.size(); ++i) {
        const QRegularExpressionMatch m = frame.match(report.frames[i]);
        QVERIFY2(m.hasMatch(), qPrintable(report.frames[i]));
        QCOMPARE(m.captured(1), QString::number(i));
    }
}

} // namespace

// Apart from the last test, each one runs children in a temporary folder of its own and judges
// them by how they ended and what they left there. The last calls the address formatter in this
// process.
class TestCrashReport : public QObject
{
    Q_OBJECT

private slots:
    void writesFramedReportForEachFault_data();
    void writesFramedReportForEachFault();
    void appendsSecondCrashOfTheSameDay();
    void savesSettingsOnlyOnceAndNotAfterShutdown_data();
    void savesSettingsOnlyOnceAndNotAfterShutdown();
    void endsProcessWhenHandlingCannotFinish_data();
    void endsProcessWhenHandlingCannotFinish();
    void cutsBackTraceAfterFrame63();
    void endsWithTheFaultWhenTheAllocatorIsLocked();
    void sendsReportWithoutAccountOrOptions();
    void formatsCodeAddressBySymbol();
};

void TestCrashReport::writesFramedReportForEachFault_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<QString>("code");
    QTest::newRow("null write") << "segv" << "b";
    QTest::newRow("unhandled exception") << "exception" << "6";
    QTest::newRow("bus error") << "bus" << "7";
    QTest::newRow("illegal instruction") << "ill" << "4";
    QTest::newRow("arithmetic fault") << "fpe" << "8";
}

void TestCrashReport::writesFramedReportForEachFault()
{
    QFETCH(QString, scenario);
    QFETCH(QString, code);
    QTemporaryDir folder;
    const Child child = RunScenario(folder.path(), scenario);
    QVERIFY(child.finished);
    // Ending by a signal shows that the handler did not swallow the fault or turn it into an
    // ordinary exit.
    QCOMPARE(child.status, QProcess::CrashExit);
    const QVector<Report> reports = ParseLog(ReadLog(folder.path()));
    QCOMPARE(reports.size(), 1);
    CheckLayout(reports[0], code);
    QVERIFY2(child.errors.contains(QStringLiteral("The application has crashed.\n\nCrash log saved to:\n") + LogName()),
             qPrintable(child.errors));
    QVERIFY(QFile::exists(folder.filePath(QString::fromLatin1(kOptionsFile))));
    QVERIFY(QFile::exists(folder.filePath(QString::fromLatin1(kHotkeysFile))));
    // Here the faulting instruction lies in a function of this program, so the first frame has to
    // name it. The other scenarios reach the signal through library calls.
    if (scenario == QLatin1String("segv"))
        QVERIFY2(reports[0].frames[0].startsWith(QStringLiteral("[0] CrashByNullWrite + 0x")),
                 qPrintable(reports[0].frames[0]));
}

void TestCrashReport::appendsSecondCrashOfTheSameDay()
{
    QTemporaryDir folder;
    RunScenario(folder.path(), QStringLiteral("segv"));
    const QString first = ReadLog(folder.path());
    RunScenario(folder.path(), QStringLiteral("exception"));
    const QString both = ReadLog(folder.path());
    QVERIFY(!first.isEmpty());
    // The old log must be an exact prefix of the new one: the second process appends and leaves
    // the bytes already there alone.
    QVERIFY(both.startsWith(first));
    const QVector<Report> reports = ParseLog(both);
    QCOMPARE(reports.size(), 2);
    CheckLayout(reports[1], QStringLiteral("6"));
}

void TestCrashReport::savesSettingsOnlyOnceAndNotAfterShutdown_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::addColumn<int>("reports");
    // "twice" removes the file the first report saved before the second.
    QTest::newRow("second report of the process") << "twice" << 2;
    QTest::newRow("crash after shutdown began") << "shutdown" << 1;
}

void TestCrashReport::savesSettingsOnlyOnceAndNotAfterShutdown()
{
    QFETCH(QString, scenario);
    QFETCH(int, reports);
    QTemporaryDir folder;
    const Child child = RunScenario(folder.path(), scenario);
    QVERIFY(child.finished);
    // The two scenarios end differently: "shutdown" dies by its signal, "twice" leaves with 0. Any
    // other exit code is a step that failed in the child.
    QVERIFY2(child.status == QProcess::CrashExit || child.exitCode == 0, qPrintable(child.errors));
    QCOMPARE(ParseLog(ReadLog(folder.path())).size(), reports);
    QVERIFY(!QFile::exists(folder.filePath(QString::fromLatin1(kOptionsFile))));
    QVERIFY(!QFile::exists(folder.filePath(QString::fromLatin1(kHotkeysFile))));
}

void TestCrashReport::endsProcessWhenHandlingCannotFinish_data()
{
    QTest::addColumn<QString>("scenario");
    QTest::newRow("save never returns") << "blocked";
    QTest::newRow("save faults again") << "nested";
}

void TestCrashReport::endsProcessWhenHandlingCannotFinish()
{
    QFETCH(QString, scenario);
    QTemporaryDir folder;
    const Child child = RunScenario(folder.path(), scenario);
    QVERIFY(child.finished);
    QCOMPARE(child.status, QProcess::CrashExit);
    const QVector<Report> reports = ParseLog(ReadLog(folder.path()));
    // One whole report must be there although the save never completed, and the fault inside the
    // save must not add a second.
    QCOMPARE(reports.size(), 1);
    CheckLayout(reports[0], QStringLiteral("b"));
}

void TestCrashReport::cutsBackTraceAfterFrame63()
{
    QTemporaryDir folder;
    RunScenario(folder.path(), QStringLiteral("deep"));
    const QVector<Report> reports = ParseLog(ReadLog(folder.path()));
    QCOMPARE(reports.size(), 1);
    CheckLayout(reports[0], QStringLiteral("b"));
    // Frame 0 is CrashByNullWrite and frame 1 the call with depth 0, so frame 63 is the call with
    // depth 62, still well inside the recursion.
    QVERIFY(reports[0].frames.last().startsWith(QStringLiteral("[63] ")));
    QVERIFY(reports[0].frames.last().contains(QStringLiteral("CrashDeep + 0x")));
}

// Writing the report must not depend on the heap, because the thread that handles the fault
// already holds the allocator's lock and would wait for itself.
void TestCrashReport::endsWithTheFaultWhenTheAllocatorIsLocked()
{
    QTemporaryDir folder;
    const Child child = RunScenario(folder.path(), QStringLiteral("allocator"));
    QVERIFY(child.finished);
    QCOMPARE(child.status, QProcess::CrashExit);
    // The fault's own end, not the watchdog's alarm.
    QCOMPARE(child.exitCode, SIGABRT);
    const QVector<Report> reports = ParseLog(ReadLog(folder.path()));
    QCOMPARE(reports.size(), 1);
    CheckLayout(reports[0], QStringLiteral("6"));
}

void TestCrashReport::sendsReportWithoutAccountOrOptions()
{
    QByteArray content;
    // The callback fills content by reference, so content is declared before the server and read
    // only after Finish.
    LoopbackServer server([&content](QTcpSocket &peer) {
        const QByteArray head = LoopbackServer::Read(peer, 4, 20000);
        if (head.size() != 4)
            return;
        // The length counts its own four bytes: for a total of 40, another 36 are read, and
        // dropping the first 8 of those leaves 28 bytes of content.
        const quint32 total = qFromLittleEndian<quint32>(head.constData());
        content = LoopbackServer::Read(peer, int(total) - 4, 5000).mid(8);
    }, kChildMs);
    QTemporaryDir folder;
    const Child child = RunScenario(folder.path(), QStringLiteral("connected"), QString::number(server.Port()));
    QVERIFY(server.Finish(kChildMs));
    QVERIFY2(child.status == QProcess::CrashExit,
             qPrintable(QStringLiteral("exit %1: ").arg(child.exitCode) + child.errors));
    const QVector<Report> reports = ParseLog(ReadLog(folder.path()));
    QCOMPARE(reports.size(), 1);

    QVERIFY(content.size() >= 3);
    QCOMPARE(quint8(content[0]), quint8(0x0c));
    // After the message byte come two bytes of length, low byte first, and then the text, which
    // therefore starts at index 3.
    const quint16 length = qFromLittleEndian<quint16>(content.constData() + 1);
    const QString sent = QString::fromUtf8(content.mid(3, length));
    // The server must get exactly what the log holds between its "Crash at" line and its closing
    // rule.
    QCOMPARE(sent, reports[0].sentText);
    const QString log = ReadLog(folder.path());
    for (const char *secret : {kAccount, kPassword}) {
        QVERIFY(!sent.contains(QLatin1String(secret)));
        QVERIFY(!log.contains(QLatin1String(secret)));
    }
}

void TestCrashReport::formatsCodeAddressBySymbol()
{
    // Four bytes past the start still belong to the function, so the formatter has to find the
    // symbol that contains an address and print the distance in hex. No symbol covers address 1.
    const auto address = reinterpret_cast<std::uintptr_t>(&CrashDeep) + 4;
    QCOMPARE(FormatCodeAddress(address), QStringLiteral("CrashDeep + 0x4"));
    QCOMPARE(FormatCodeAddress(1), QStringLiteral("unknown_function"));
}

int main(int argc, char **argv)
{
    // This has to come before the application object below: RunChild makes its own, and a process
    // can have only one. The count check also covers its use of argv[2].
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return RunChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestCrashReport test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashreport.moc"
