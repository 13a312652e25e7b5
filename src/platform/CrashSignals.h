#pragma once
// Catches the process's fatal faults and hands each, on the thread that
// failed, to one handler; then the process ends with the fault's own
// default action (no dialog of the system's). On Linux the faults are the
// signals SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGABRT (where an unhandled
// C++ exception ends). Also the services a crash report needs, safe inside
// such a handler: the failed thread's stack, the symbol of a code address,
// the local time, appending to a file and telling the user.
//
// Nothing here allocates or takes a lock once Install has run, except the
// symbol look-up, which may take the loader's lock. A watchdog ends the
// process when handling takes too long, and a fault inside the handler ends
// it at once, so a crash never leaves a hanging process behind.

#include <cstddef>
#include <cstdint>

namespace CrashSignals {

constexpr int kMaxFrames = 64;

struct Fault
{
    std::uint32_t code = 0;         // the signal number
    std::uintptr_t address = 0;     // program counter of the failed instruction
    std::uintptr_t frames[kMaxFrames] = {};  // return addresses, innermost first
    int frameCount = 0;
};

struct Symbol
{
    char name[512] = {};           // empty when no symbol is known
    std::uintptr_t displacement = 0;
    char file[256] = {};           // empty when the source line is unknown
    std::uint32_t line = 0;
};

struct LocalTime
{
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

using Handler = void (*)(const Fault &fault);

// Makes handler the one handler of the fatal faults; prepares everything
// the handler-safe services need. Calling it again only replaces handler.
bool Install(Handler handler);

// Seconds a crash may take before the watchdog ends the process.
void SetWatchdogSeconds(unsigned seconds);

// Load address of the program's own module; false when it cannot be read.
bool ProgramBase(std::uintptr_t *base);
// The symbol around a code address; false (name empty) when none is known.
bool LookUpSymbol(std::uintptr_t address, Symbol *symbol);
// Local time now, from the time-zone offset taken at Install.
LocalTime Now();

// Opens path for appending (made when missing); -1 when it cannot be opened.
int OpenAppend(const char *path);
bool WriteAll(int file, const char *bytes, std::size_t n);
void CloseFile(int file);

// Tells the user: a line on the error output, the one channel that is safe
// while the process is failing.
void ShowError(const char *title, const char *text);

} // namespace CrashSignals
