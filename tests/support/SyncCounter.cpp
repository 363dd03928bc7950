/*
 * Both replaced functions go through forward, which counts the call, checks what the descriptor
 * refers to, and either fails it or hands it to the next definition. The state is atomic because
 * threads may sync while a test reads it.
 */
#include "support/SyncCounter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <sys/stat.h>

namespace {

std::atomic<int> g_syncCalls{0};
std::atomic<int> g_folderSyncCalls{0};
// Zero lets file syncs through; any other value is the errno they fail with.
std::atomic<int> g_fileSyncError{0};

using SyncFunction = int (*)(int);

SyncFunction nextDefinition(const char *name)
{
    void *symbol = dlsym(RTLD_NEXT, name);
    SyncFunction function = nullptr;
    static_assert(sizeof function == sizeof symbol, "function and object pointers differ in size");
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

int forward(SyncFunction function, int fd)
{
    // Counted before the outcome is known, so failed syncs and bad descriptors count too.
    g_syncCalls.fetch_add(1);
    struct stat info
    {
    };
    // When fstat fails, the call still goes on, and the next definition reports the error.
    if (::fstat(fd, &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            g_folderSyncCalls.fetch_add(1);
        } else if (S_ISREG(info.st_mode)) {
            if (const int error = g_fileSyncError.load()) {
                errno = error;
                return -1;
            }
        }
    }
    if (!function) {
        errno = ENOSYS;
        return -1;
    }
    return function(fd);
}

} // namespace

extern "C" int fsync(int fd)
{
    static const SyncFunction next = nextDefinition("fsync");
    return forward(next, fd);
}

extern "C" int fdatasync(int fd)
{
    static const SyncFunction next = nextDefinition("fdatasync");
    return forward(next, fd);
}

int TestSupport::syncCalls()
{
    return g_syncCalls.load();
}

int TestSupport::folderSyncCalls()
{
    return g_folderSyncCalls.load();
}

TestSupport::FailingFileSyncs::FailingFileSyncs(int errorNumber)
{
    g_fileSyncError.store(errorNumber);
}

TestSupport::FailingFileSyncs::~FailingFileSyncs()
{
    g_fileSyncError.store(0);
}
