/*
 * Stands in front of the C library's rename, passes calls on, and tallies the successful ones in a
 * mutex-guarded table by the target's last path component, which renamesTo reads.
 */
#include "support/RenameCounter.h"

#include <QByteArray>
#include <QHash>

#include <cerrno>
#include <cstring>
#include <dlfcn.h>
#include <mutex>

namespace {

std::mutex g_mutex;
QHash<QByteArray, int> &counts()
{
    static QHash<QByteArray, int> table;
    return table;
}

using RenameFunction = int (*)(const char *, const char *);

RenameFunction nextRename()
{
    // RTLD_NEXT looks past this program's own rename; finding that one would recurse without end.
    void *symbol = dlsym(RTLD_NEXT, "rename");
    RenameFunction function = nullptr;
    static_assert(sizeof function == sizeof symbol, "function and object pointers differ in size");
    std::memcpy(&function, &symbol, sizeof function);
    return function;
}

} // namespace

extern "C" int rename(const char *from, const char *to)
{
    static const RenameFunction next = nextRename();
    if (!next) {
        errno = ENOSYS;
        return -1;
    }
    const int result = next(from, to);
    if (result == 0 && to) {
        // A target "/a/b.json" counts under "b.json"; one without a slash counts whole.
        const char *slash = std::strrchr(to, '/');
        const std::lock_guard<std::mutex> lock(g_mutex);
        ++counts()[QByteArray(slash ? slash + 1 : to)];
    }
    return result;
}

int TestSupport::renamesTo(const QString &fileName)
{
    const std::lock_guard<std::mutex> lock(g_mutex);
    return counts().value(fileName.toLocal8Bit());
}
