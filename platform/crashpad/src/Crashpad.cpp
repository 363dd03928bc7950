/*
 * Writes a text report when a fatal signal hits the process, then lets the signal end it.
 * CrashpadEnableCrashDump has to succeed first: it makes the folder, stores its path in
 * g_reportFolder and only then installs onFatalSignal. On a signal the handler opens a new file
 * named after the time, formats the head through Writer into a stack buffer, writes it out and
 * appends the backtrace straight to the descriptor. The file-level buffers are shared by set-up
 * and handler without a lock, so code added to the handler must not allocate or lock either.
 */
#include "Crashpad.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// Everything the handler needs is prepared when dumps are enabled: the handler itself
// only formats into fixed buffers and uses async-signal-safe calls.

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL};
constexpr size_t kPathMax = 4096;

char g_reportFolder[kPathMax];
// Set by the first fault and not reset, so a later one skips the report.
volatile sig_atomic_t g_handling = 0;
void *g_frames[128];
// Has to hold all the handler's frames, among them the path buffer of over 4 KiB in openReport.
// sigaltstack works per thread, so this stack serves the thread that enables the dumps.
alignas(16) char g_altStack[64 * 1024];

// Small formatting helpers on a caller-provided buffer (no allocation, no locale).
struct Writer
{
    char *buffer;
    size_t size;
    // Length without the closing zero; it stays below size.
    size_t used = 0;

    // Text that does not fit is cut without notice, and the buffer stays zero-terminated; size
    // must be at least 1.
    void text(const char *s)
    {
        while (*s && used + 1 < size)
            buffer[used++] = *s++;
        buffer[used] = '\0';
    }
    // Digits are gathered lowest first, padded with zeros, then copied backwards: 7 with minDigits
    // 3 becomes "007". The do loop makes a plain 0 print one digit.
    void number(unsigned long long value, int minDigits = 1)
    {
        char digits[24];
        int n = 0;
        do {
            digits[n++] = char('0' + value % 10);
            value /= 10;
        } while (value && n < 24);
        while (n < minDigits && n < 24)
            digits[n++] = '0';
        while (n > 0 && used + 1 < size)
            buffer[used++] = digits[--n];
        buffer[used] = '\0';
    }
};

const char *signalName(int sig)
{
    switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    default: return "signal";
    }
}

// Civil date of a day count since 1970-01-01 (gmtime is not async-signal-safe).
void civilFromDays(long long days, long long *y, unsigned *m, unsigned *d)
{
    // Counts from 0000-03-01 instead, so that a leap day falls at the end of a year. Day 0 becomes
    // 719468: era 4, doe 135080, yoe 369, doy 306, mp 10, which gives 1 January 1970.
    days += 719468;
    // An era is 400 years or 146097 days; the subtraction makes the division round down for
    // negative counts.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = unsigned(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    *d = doy - (153 * mp + 2) / 5 + 1;
    *m = mp < 10 ? mp + 3 : mp - 9;
    *y = (long long)yoe + era * 400 + (*m <= 2);
}

// "YYYYMMDD-hhmmss-mmm" in UTC.
void formatTime(Writer &w, const timespec &now, bool readable)
{
    const long long secs = now.tv_sec;
    long long y;
    unsigned mo, d;
    civilFromDays(secs / 86400, &y, &mo, &d);
    const long long rest = secs % 86400;
    w.number((unsigned long long)y, 4);
    if (readable)
        w.text("-");
    w.number(mo, 2);
    if (readable)
        w.text("-");
    w.number(d, 2);
    w.text(readable ? " " : "-");
    w.number((unsigned long long)(rest / 3600), 2);
    if (readable)
        w.text(":");
    w.number((unsigned long long)(rest / 60 % 60), 2);
    if (readable)
        w.text(":");
    w.number((unsigned long long)(rest % 60), 2);
    w.text(readable ? "." : "-");
    // Cut to whole milliseconds, not rounded: 1999999 ns gives "001".
    w.number((unsigned long long)(now.tv_nsec / 1000000), 3);
    if (readable)
        w.text(" UTC");
}

void writeAll(int fd, const char *data, size_t length)
{
    // write may take only part of the data, so the rest is tried again; a real error ends the
    // attempt and leaves a shorter report.
    while (length > 0) {
        const ssize_t n = write(fd, data, length);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return;
        data += n;
        length -= size_t(n);
    }
}

int openReport(const timespec &now)
{
    char path[kPathMax + 64];
    // Reports of the same millisecond get "-1" to "-99" before the extension.
    for (unsigned attempt = 0; attempt < 100; ++attempt) {
        Writer w{path, sizeof path};
        w.text(g_reportFolder);
        w.text("/");
        formatTime(w, now, false);
        if (attempt) {
            w.text("-");
            w.number(attempt);
        }
        w.text(".dmp");
        // O_EXCL makes an existing name fail with EEXIST, so an earlier report is not overwritten.
        const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // Another error, such as a full disk, would hit the next name too, so it is returned at
        // once as -1.
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

void onFatalSignal(int sig, siginfo_t *info, void *)
{
    // A second fault (another thread, or inside this handler) goes straight to the default action.
    if (!g_handling) {
        g_handling = 1;
        timespec now{};
        clock_gettime(CLOCK_REALTIME, &now);
        const int fd = openReport(now);
        if (fd >= 0) {
            char head[512];
            Writer w{head, sizeof head};
            w.text("signal: ");
            w.number((unsigned long long)sig);
            w.text(" (");
            w.text(signalName(sig));
            w.text(")\ncode: ");
            // Negative codes show as unsigned 32-bit values: -6 is printed as 4294967290.
            w.number((unsigned long long)(info ? (unsigned)info->si_code : 0));
            w.text("\naddress: 0x");
            {
                const unsigned long long addr = info ? (unsigned long long)(uintptr_t)info->si_addr : 0;
                char hex[17];
                // Highest four bits first, with leading zeros: 0x1f gives fourteen zeros and "1f".
                for (int i = 15; i >= 0; --i)
                    hex[15 - i] = "0123456789abcdef"[(addr >> (i * 4)) & 0xf];
                hex[16] = '\0';
                w.text(hex);
            }
            w.text("\npid: ");
            w.number((unsigned long long)getpid());
            w.text("\ntime: ");
            formatTime(w, now, true);
            w.text("\nbacktrace:\n");
            // Written before the stack is walked, so the head is already in the file if backtrace
            // itself faults.
            writeAll(fd, head, w.used);
            const int frames = backtrace(g_frames, int(sizeof g_frames / sizeof g_frames[0]));
            backtrace_symbols_fd(g_frames, frames, fd);
            fsync(fd);
            close(fd);
        }
    }
    // SA_RESETHAND restored the default action; the signal is blocked until we return.
    signal(sig, SIG_DFL);
    // Stays pending until the handler returns; the parent process then sees the real signal as the
    // cause of death.
    raise(sig);
}

bool makeFolder(const char *path)
{
    char partial[kPathMax];
    const size_t length = strlen(path);
    if (length == 0 || length >= kPathMax)
        return false;
    // Makes each parent in turn: "/a/b" gives mkdir of "/a" at i = 2 and "/a/b" at i = 4. Starting
    // at 1 skips the empty name before a leading slash.
    for (size_t i = 1; i <= length; ++i) {
        if (path[i] == '/' || path[i] == '\0') {
            memcpy(partial, path, i);
            partial[i] = '\0';
            if (mkdir(partial, 0755) != 0 && errno != EEXIST)
                return false;
        }
    }
    struct stat st
    {
    };
    // EEXIST is also reported for a plain file of that name, so the result must be checked to be a
    // folder.
    return stat(path, &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

bool CrashpadEnableCrashDump()
{
    char exe[kPathMax];
    // readlink adds no closing zero; one byte is kept free for it.
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return false;
    exe[n] = '\0';
    char *slash = strrchr(exe, '/');
    if (!slash)
        return false;
    *slash = '\0';

    char folder[kPathMax];
    Writer w{folder, sizeof folder};
    w.text(exe);
    w.text("/crash_dump/reports");
    // Writer cuts silently, so a full buffer is taken as a path that was too long.
    if (w.used + 1 >= sizeof folder || !makeFolder(folder))
        return false;
    // Copied only after the folder exists, so CrashpadReportFolder stays empty on a failed first
    // call. The extra byte is the closing zero.
    memcpy(g_reportFolder, folder, w.used + 1);

    // backtrace() loads libgcc on its first call; do that here, not in the handler.
    backtrace(g_frames, 1);

    // Own stack, so a stack overflow can still be reported.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action
    {
    };
    action.sa_sigaction = onFatalSignal;
    // SA_SIGINFO supplies the code and address for the report; SA_ONSTACK moves the handler to
    // g_altStack.
    action.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_ONSTACK;
    // Other fatal signals are not blocked during the handler, so a different fault inside it
    // reaches the g_handling check.
    sigemptyset(&action.sa_mask);
    for (int sig : kFatalSignals)
        sigaction(sig, &action, nullptr);
    return true;
}

const char *CrashpadReportFolder()
{
    return g_reportFolder;
}
