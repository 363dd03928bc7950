#pragma once
// Counts the process's calls of fsync and fdatasync (every thread, Qt's own included),
// so that a test or a benchmark can show that an operation forced nothing to the disk.
// Linking this file replaces both functions for the whole program; each call still
// reaches the C library.

#include <functional>

namespace TestSupport {

int syncCalls();
// Of those, the syncs of folders.
int folderSyncCalls();

// While this lives, every sync of a regular file fails with the error number given,
// as a failing disk's would; folders still sync.
class FailingFileSyncs
{
public:
    explicit FailingFileSyncs(int errorNumber);
    ~FailingFileSyncs();
    FailingFileSyncs(const FailingFileSyncs &) = delete;
    FailingFileSyncs &operator=(const FailingFileSyncs &) = delete;
};

// The syncs that work made.
inline int syncsOf(const std::function<void()> &work)
{
    const int before = syncCalls();
    work();
    return syncCalls() - before;
}

} // namespace TestSupport
