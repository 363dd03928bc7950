#pragma once
// Counts the process's calls of fsync and fdatasync (every thread, Qt's own included),
// so that a test or a benchmark can show that an operation forced nothing to the disk.
// Linking this file replaces both functions for the whole program; each call still
// reaches the C library.

#include <functional>

namespace TestSupport {

int syncCalls();

// The syncs that work made.
inline int syncsOf(const std::function<void()> &work)
{
    const int before = syncCalls();
    work();
    return syncCalls() - before;
}

} // namespace TestSupport
