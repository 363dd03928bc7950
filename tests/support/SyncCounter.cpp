#include "support/SyncCounter.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <dlfcn.h>

namespace {

std::atomic<int> g_syncCalls{0};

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
    g_syncCalls.fetch_add(1);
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
