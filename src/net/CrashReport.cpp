/*
 * Turns a fault into a text report, appends it to a daily log, tells the user, saves the settings
 * and hands the report to the game connection. Installing the handler routes faults to
 * WriteCrashReport, which runs these steps in that order under a spin lock. The text is built in
 * static fixed-size buffers that the steps share, so they may be touched only while that lock is
 * held. FormatCodeAddress uses the same symbol formatting outside a crash, with a buffer of its
 * own.
 */
#include "net/CrashReport.h"

#include "core/GameState.h"
#include "net/GameConnection.h"

#include <cstddef>
#include <thread>

// Cleared by the first SaveSettingsOnce, so later calls skip the save until something sets it
// again.
std::atomic<bool> SaveOnCrash{true};

namespace {

constexpr int kAppVersion = 149;
constexpr int kRuleWidth = 56;

// Fixed-size text built without allocating; what does not fit is cut.
class ReportText
{
public:
    // Only the length is reset; the next AddChar overwrites the old text and terminates it again.
    void Clear() { m_length = 0; }
    const char *Data() const { return m_text; }
    std::size_t Length() const { return m_length; }

    void Add(const char *text)
    {
        for (; text && *text; ++text)
            AddChar(*text);
    }
    void AddChar(char c)
    {
        // One byte is kept back for the terminator, so at most 65535 characters are stored.
        if (m_length + 1 < sizeof m_text) {
            m_text[m_length++] = c;
            m_text[m_length] = '\0';
        }
    }
    void AddDecimal(std::uint64_t v)
    {
        char digits[24];
        int n = 0;
        // The body runs once even for 0, which gives "0". Digits arrive lowest first: 149 is
        // stored as 9, 4, 1 and added back to front.
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (n)
            AddChar(digits[--n]);
    }
    // Lower case without leading zeros, or upper case with exactly width digits.
    void AddHex(std::uint64_t v, int width = 0)
    {
        const char *digitsOf = width ? "0123456789ABCDEF" : "0123456789abcdef";
        char digits[17];
        int n = 0;
        do {
            digits[n++] = digitsOf[v & 0xf];
            v >>= 4;
        } while (v && n < 16);
        // Pads short values only: 0x1f with width 4 gives 001F, and a value longer than width is
        // printed in full. The digits buffer limits width to 17.
        while (n < width)
            digits[n++] = '0';
        while (n)
            AddChar(digits[--n]);
    }
    void AddRule()
    {
        for (int i = 0; i < kRuleWidth; ++i)
            AddChar('=');
        AddChar('\n');
    }
    void AddTime(const CrashSignals::LocalTime &t)
    {
        AddDecimal(static_cast<std::uint64_t>(t.hour));
        AddChar(':');
        AddDecimal(static_cast<std::uint64_t>(t.minute));
        AddChar(':');
        AddDecimal(static_cast<std::uint64_t>(t.second));
    }
    void AddSymbol(const CrashSignals::Symbol &symbol, bool unknownAsName, std::uintptr_t address)
    {
        if (symbol.name[0]) {
            Add(symbol.name);
            Add(" + 0x");
            AddHex(symbol.displacement);
        } else if (unknownAsName) {
            Add("unknown_function");
        } else {
            Add("0x");
            AddHex(address);
        }
        // Tested apart from the name, so a source position is added whenever the file is known.
        if (symbol.file[0]) {
            Add(" (");
            Add(symbol.file);
            AddChar(':');
            AddDecimal(symbol.line);
            AddChar(')');
        }
    }

private:
    char m_text[65536] = {};
    std::size_t m_length = 0;
};

// Static, so a report needs no memory the failing process might not give.
ReportText g_report;
// Holds the log's rules and then the error text, because g_report must stay intact until it is
// sent.
ReportText g_frame;
ReportText g_name;
std::atomic<bool> g_reportBusy{false};
// The thread holding g_reportBusy; a default id means none.
std::atomic<std::thread::id> g_reportOwner{};

void SaveSettings()
{
    GameState *state = GameState::Current();
    if (!state)
        return;
    state->options.Write(*state);
    state->hotkeys.Save();
}

std::atomic<CrashSaveAction> g_saveAction{&SaveSettings};

void BuildReport(const CrashSignals::Fault &fault, const CrashSignals::LocalTime &t)
{
    ReportText &r = g_report;
    r.Clear();
    r.Add("== application crashed ==\n");
    r.Add("App version: ");
    r.AddDecimal(kAppVersion);
    r.Add("\nBuild date: " __DATE__ "\nCrash date: ");
    r.AddDecimal(static_cast<std::uint64_t>(t.year));
    r.AddChar('-');
    r.AddDecimal(static_cast<std::uint64_t>(t.month));
    r.AddChar('-');
    r.AddDecimal(static_cast<std::uint64_t>(t.day));
    r.AddChar(' ');
    r.AddTime(t);
    r.Add("\nException: 0x");
    r.AddHex(fault.code);
    r.Add("\nAddress:  0x");
    // Two digits per byte, so a 64-bit address takes 16.
    r.AddHex(fault.address, static_cast<int>(sizeof(std::uintptr_t) * 2));
    r.AddChar('\n');
    std::uintptr_t base = 0;
    if (CrashSignals::ProgramBase(&base)) {
        r.Add("Base Address: 0x");
        r.AddHex(base);
        r.AddChar('\n');
    }
    r.Add("\nBacktrace:\n");
    // Limits the count to what the frames array is indexed with below.
    const int frames = fault.frameCount < CrashSignals::kMaxFrames ? fault.frameCount
                                                                   : CrashSignals::kMaxFrames;
    static CrashSignals::Symbol symbol;
    for (int i = 0; i < frames; ++i) {
        CrashSignals::LookUpSymbol(fault.frames[i], &symbol);
        r.AddChar('[');
        r.AddDecimal(static_cast<std::uint64_t>(i));
        r.Add("] ");
        r.AddSymbol(symbol, false, fault.frames[i]);
        r.AddChar('\n');
    }
}

// Needs BuildReport to have filled g_report. Month and day are padded to two digits, so month 3,
// day 7 ends the name in 0307, and crashes on one day share a file.
void AppendToLog(const CrashSignals::LocalTime &t)
{
    ReportText &name = g_name;
    name.Clear();
    name.Add("crash_");
    if (t.year < 1000)
        name.AddChar('0');
    if (t.year < 100)
        name.AddChar('0');
    if (t.year < 10)
        name.AddChar('0');
    name.AddDecimal(static_cast<std::uint64_t>(t.year));
    if (t.month < 10)
        name.AddChar('0');
    name.AddDecimal(static_cast<std::uint64_t>(t.month));
    if (t.day < 10)
        name.AddChar('0');
    name.AddDecimal(static_cast<std::uint64_t>(t.day));
    name.Add(".log");

    const int file = CrashSignals::OpenAppend(name.Data());
    // Without a log file the error message is skipped too, but the caller still saves and sends.
    if (file < 0)
        return;
    ReportText &frame = g_frame;
    frame.Clear();
    frame.AddRule();
    frame.Add("Crash at ");
    frame.AddTime(t);
    frame.AddChar('\n');
    CrashSignals::WriteAll(file, frame.Data(), frame.Length());
    CrashSignals::WriteAll(file, g_report.Data(), g_report.Length());
    frame.Clear();
    frame.AddRule();
    frame.AddChar('\n');
    CrashSignals::WriteAll(file, frame.Data(), frame.Length());
    CrashSignals::CloseFile(file);

    frame.Clear();
    frame.Add("The application has crashed.\n\nCrash log saved to:\n");
    frame.Add(name.Data());
    CrashSignals::ShowError("Application Crash", frame.Data());
}

void OnFault(const CrashSignals::Fault &fault) { WriteCrashReport(fault); }

} // namespace

void InstallCrashHandler()
{
    GameConnection::Instance();  // made now, so a report never has to make it
    CrashSignals::Install(&OnFault);
}

// Null restores SaveSettings, so the stored pointer can always be called.
void SetCrashSaveAction(CrashSaveAction action) { g_saveAction.store(action ? action : &SaveSettings); }

void SaveSettingsOnce()
{
    // The exchange lets just one of several competing threads see true and run the action.
    if (SaveOnCrash.exchange(false))
        g_saveAction.load()();
}

bool WriteCrashReport(const CrashSignals::Fault &fault)
{
    // A second failing thread waits here; the same thread never re-enters.
    const std::thread::id self = std::this_thread::get_id();
    // Without this, a fault raised while reporting would spin below on a lock its own thread
    // holds.
    if (g_reportOwner.load() == self)
        return true;
    while (g_reportBusy.exchange(true))
        std::this_thread::yield();
    g_reportOwner.store(self);

    const CrashSignals::LocalTime t = CrashSignals::Now();
    BuildReport(fault, t);
    AppendToLog(t);

    // The save needs memory and files; it is a last effort, and the watchdog
    // ends the process should it never return. The report needs memory only
    // once a connection exists: after a fault inside the allocator nothing
    // else may wait for it.
    SaveSettingsOnce();
    GameConnection::Instance().SendCrashReport(g_report.Data(), static_cast<int>(g_report.Length()));

    // The owner must be cleared before the lock is released; the other way round, this store could
    // erase the id of the next thread and defeat its re-entry check.
    g_reportOwner.store(std::thread::id());
    g_reportBusy.store(false);
    return true;
}

QString FormatCodeAddress(std::uintptr_t address)
{
    CrashSignals::Symbol symbol;
    CrashSignals::LookUpSymbol(address, &symbol);
    static ReportText text;  // main thread only: the chat window's command
    text.Clear();
    // An address without a symbol gives "unknown_function" here, where the backtrace prints the
    // number.
    text.AddSymbol(symbol, true, address);
    return QString::fromUtf8(text.Data(), static_cast<int>(text.Length()));
}
