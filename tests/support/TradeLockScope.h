#pragma once
// Drives the program's trade lock the way the frame's module messages do, and
// leaves trading unlocked when the scope ends, also after a failed check.

#include "core/HostContext.h"

class TradeLockScope
{
public:
    TradeLockScope() = default;
    explicit TradeLockScope(bool locked) { set(locked); }
    ~TradeLockScope() { set(false); }
    TradeLockScope(const TradeLockScope &) = delete;
    TradeLockScope &operator=(const TradeLockScope &) = delete;

    static void set(bool locked) { CHostContext::instance().tradeLock().setLocked(locked); }
    void lock() { set(true); }
    void unlock() { set(false); }
};
