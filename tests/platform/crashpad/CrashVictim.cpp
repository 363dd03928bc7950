// Child process of the crash-dump test: enables dumps, then dies the way argv[1] says.

#include <Crashpad.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Kept out of line so the backtrace has a frame of our own to show. The null write is
// the point: the undefined-behaviour checks leave it to the signal.
__attribute__((noinline, no_sanitize("undefined"))) void crashByNullWrite()
{
    volatile int *volatile nowhere = nullptr;
    *nowhere = 1;
}

} // namespace

int main(int argc, char **argv)
{
    if (!CrashpadEnableCrashDump()) {
        std::fprintf(stderr, "enabling crash dumps failed\n");
        return 2;
    }
    std::printf("%s\n", CrashpadReportFolder());
    std::fflush(stdout);
    const char *how = argc > 1 ? argv[1] : "exit";
    if (!std::strcmp(how, "segv"))
        crashByNullWrite();
    else if (!std::strcmp(how, "abort"))
        std::abort();
    else if (!std::strcmp(how, "fpe"))
        std::raise(SIGFPE);
    else if (!std::strcmp(how, "bus"))
        std::raise(SIGBUS);
    else if (!std::strcmp(how, "ill"))
        std::raise(SIGILL);
    return 0;
}
