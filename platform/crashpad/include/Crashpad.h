#pragma once
// Crash dumps: a fatal signal leaves a short report in "crash_dump/reports" of the program folder.

// Creates "crash_dump/reports" under the folder of the running executable and installs the
// handlers for SIGSEGV, SIGABRT, SIGBUS, SIGFPE and SIGILL. Each report "<time>.dmp" holds
// the signal, the time and a backtrace; the signal is then re-raised with its default action.
// False when the folder cannot be created (no handler is installed then).
bool CrashpadEnableCrashDump();

// Folder the reports are written to; empty before CrashpadEnableCrashDump succeeded.
const char *CrashpadReportFolder();
