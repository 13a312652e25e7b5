#pragma once
// The client's crash report. InstallCrashHandler makes WriteCrashReport the
// handler of the process's fatal faults. A report appends a framed text
// (version, dates, fault code and address, back trace) to the day's log
// crash_YYYYMMDD.log in the working folder using only calls that are safe
// while the process is failing, tells the user where the log is, saves the
// options and hotkeys once while SaveOnCrash is set, and sends the text to
// the game server only when the connection's locks are free at once. The
// text holds no option value, account name or password. Reports of threads
// that fail together are written one after the other.

#include "platform/CrashSignals.h"

#include <QString>
#include <atomic>
#include <cstdint>

// True until the normal shutdown saves; the crash save runs only while set,
// and clears it, so the settings are written at most once.
extern std::atomic<bool> SaveOnCrash;

// Installs the crash handler once at start-up; later calls do nothing more.
void InstallCrashHandler();

// Writes the report of one fault and returns true ("handled"); the caller
// ends the process.
bool WriteCrashReport(const CrashSignals::Fault &fault);

// The report's symbol text of one code address: "name + 0x1f" or
// "unknown_function", then " (file:line)" when the line is known.
QString FormatCodeAddress(std::uintptr_t address);

// The crash save: by default the options and hotkeys of the main window's
// game state, when there is one. Tests put their own.
using CrashSaveAction = void (*)();
void SetCrashSaveAction(CrashSaveAction action);
// Runs the crash save while SaveOnCrash is set, and clears it: a last
// effort of a process that can no longer end in order.
void SaveSettingsOnce();
