#include "platform/CrashSignals.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>

#include <dlfcn.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <signal.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>

namespace CrashSignals {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
// Room for the frames of the handler itself above the failed one.
constexpr int kWalkFrames = kMaxFrames + 16;
constexpr std::size_t kAltStackSize = 256 * 1024;

std::atomic<Handler> g_handler{nullptr};
std::atomic<unsigned> g_watchdogSeconds{10};
std::atomic<bool> g_busy{false};
std::atomic<long> g_owner{0};
std::atomic<long> g_utcOffset{0};
std::uintptr_t g_programBase = 0;
bool g_haveProgramBase = false;
bool g_installed = false;
alignas(16) char g_altStack[kAltStackSize];

long CurrentThread() { return static_cast<long>(::syscall(SYS_gettid)); }

[[noreturn]] void EndWith(int signal)
{
    struct sigaction action;
    std::memset(&action, 0, sizeof action);
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

std::uintptr_t ProgramCounter(void *context, const siginfo_t *info)
{
    const auto *uc = static_cast<const ucontext_t *>(context);
#if defined(__x86_64__)
    if (uc)
        return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_RIP]);
#elif defined(__i386__)
    if (uc)
        return static_cast<std::uintptr_t>(uc->uc_mcontext.gregs[REG_EIP]);
#elif defined(__aarch64__)
    if (uc)
        return static_cast<std::uintptr_t>(uc->uc_mcontext.pc);
#else
    (void)uc;
#endif
    return info ? reinterpret_cast<std::uintptr_t>(info->si_addr) : 0;
}

void WalkStack(Fault &fault)
{
    void *walk[kWalkFrames];
    const int n = ::backtrace(walk, kWalkFrames);
    // The walk begins inside this handler; the failed frame starts the trace.
    int first = 0;
    for (int i = 0; i < n; ++i) {
        if (reinterpret_cast<std::uintptr_t>(walk[i]) == fault.address) {
            first = i;
            break;
        }
    }
    fault.frameCount = 0;
    for (int i = first; i < n && fault.frameCount < kMaxFrames; ++i) {
        const auto pc = reinterpret_cast<std::uintptr_t>(walk[i]);
        if (pc == 0)
            break;
        fault.frames[fault.frameCount++] = pc;
    }
}

extern "C" void OnFault(int signal, siginfo_t *info, void *context)
{
    const long self = CurrentThread();
    // A fault while this thread handles one: no second attempt.
    if (g_owner.load() == self)
        EndWith(signal);
    // The watchdog also covers a thread that waits for another's report.
    ::signal(SIGALRM, SIG_DFL);
    ::alarm(g_watchdogSeconds.load());
    while (g_busy.exchange(true)) {
        const timespec pause{0, 1000000};
        ::nanosleep(&pause, nullptr);
    }
    g_owner.store(self);

    Fault fault;
    fault.code = static_cast<std::uint32_t>(signal);
    fault.address = ProgramCounter(context, info);
    WalkStack(fault);
    if (Handler handler = g_handler.load())
        handler(fault);
    EndWith(signal);
}

int FindProgramBase(dl_phdr_info *info, std::size_t, void *)
{
    // The first module listed is the program itself.
    std::uintptr_t lowest = UINTPTR_MAX;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        if (info->dlpi_phdr[i].p_type == PT_LOAD && info->dlpi_phdr[i].p_vaddr < lowest)
            lowest = info->dlpi_phdr[i].p_vaddr;
    }
    if (lowest != UINTPTR_MAX) {
        g_programBase = info->dlpi_addr + lowest;
        g_haveProgramBase = true;
    }
    return 1;
}

void CopyText(char *into, std::size_t room, const char *text)
{
    std::size_t i = 0;
    for (; text && text[i] && i + 1 < room; ++i)
        into[i] = text[i];
    into[i] = '\0';
}

void TakeUtcOffset()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local))
        g_utcOffset.store(local.tm_gmtoff);
}

} // namespace

bool Install(Handler handler)
{
    g_handler.store(handler);
    if (g_installed)
        return true;
    TakeUtcOffset();
    ::dl_iterate_phdr(FindProgramBase, nullptr);
    // The first walk and look-up load what they need; later ones only read.
    void *warm[2];
    ::backtrace(warm, 2);
    Symbol symbol;
    LookUpSymbol(reinterpret_cast<std::uintptr_t>(&Install), &symbol);

    stack_t stack;
    std::memset(&stack, 0, sizeof stack);
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);  // lets a stack overflow be reported too

    bool ok = true;
    for (int signal : kSignals) {
        struct sigaction action;
        std::memset(&action, 0, sizeof action);
        action.sa_sigaction = OnFault;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK;
        sigemptyset(&action.sa_mask);
        ok = ::sigaction(signal, &action, nullptr) == 0 && ok;
    }
    g_installed = true;
    return ok;
}

void SetWatchdogSeconds(unsigned seconds) { g_watchdogSeconds.store(seconds ? seconds : 1); }

bool ProgramBase(std::uintptr_t *base)
{
    if (!g_haveProgramBase)
        ::dl_iterate_phdr(FindProgramBase, nullptr);
    if (g_haveProgramBase)
        *base = g_programBase;
    return g_haveProgramBase;
}

bool LookUpSymbol(std::uintptr_t address, Symbol *symbol)
{
    symbol->name[0] = '\0';
    symbol->file[0] = '\0';
    symbol->line = 0;
    symbol->displacement = 0;
    Dl_info info;
    if (address == 0 || ::dladdr(reinterpret_cast<void *>(address), &info) == 0 || !info.dli_sname
        || !info.dli_sname[0])
        return false;
    CopyText(symbol->name, sizeof symbol->name, info.dli_sname);
    symbol->displacement = address - reinterpret_cast<std::uintptr_t>(info.dli_saddr);
    return true;
}

LocalTime Now()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    const long long seconds = static_cast<long long>(now.tv_sec) + g_utcOffset.load();
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        --days;
    }
    LocalTime t;
    t.hour = static_cast<int>(rest / 3600);
    t.minute = static_cast<int>(rest / 60 % 60);
    t.second = static_cast<int>(rest % 60);
    // Days since 1970 to a civil date, without the C library's locks.
    const long long z = days + 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    t.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    return t;
}

int OpenAppend(const char *path)
{
    return ::open(path, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
}

bool WriteAll(int file, const char *bytes, std::size_t n)
{
    while (n > 0) {
        const ssize_t w = ::write(file, bytes, n);
        if (w < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += w;
        n -= static_cast<std::size_t>(w);
    }
    return true;
}

void CloseFile(int file)
{
    if (file >= 0)
        ::close(file);
}

void ShowError(const char *title, const char *text)
{
    WriteAll(2, title, std::strlen(title));
    WriteAll(2, ": ", 2);
    WriteAll(2, text, std::strlen(text));
    WriteAll(2, "\n", 1);
}

} // namespace CrashSignals
