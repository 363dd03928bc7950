/*
 * Swaps an atomic flag, then signals the change.
 */
#include "core/TradeLockState.h"

CTradeLockState::CTradeLockState(QObject *parent)
    : QObject(parent)
{
}

CTradeLockState::~CTradeLockState() = default;

void CTradeLockState::setLocked(bool locked)
{
    // exchange returns the old value: true over true stops here.
    if (m_locked.exchange(locked) == locked)
        return;
    emit lockedChanged(locked);
}
