/*
 * Two lists of work share one watch on the event dispatcher and one zero timer. Queuing an item
 * connects aboutToBlock; onAboutToBlock() starts the timer once the loop has nothing left to
 * handle, and runNext() runs one item from the timer's event. The watch is dropped when both lists
 * are empty, so the signal is followed only while work waits.
 */
#include "core/IdleWorkQueue.h"

#include "core/WindowShowQueue.h"

#include <QAbstractEventDispatcher>
#include <QWidget>

CIdleWorkQueue::CIdleWorkQueue(const CWindowShowQueue &windows, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
{
    m_turn.setSingleShot(true);
    connect(&m_turn, &QTimer::timeout, this, &CIdleWorkQueue::runNext);
}

CIdleWorkQueue::~CIdleWorkQueue()
{
    watchIdle(false);
}

void CIdleWorkQueue::enqueue(QWidget *owner, Work work)
{
    if (!owner || !work)
        return;
    m_entries.append(Entry{owner, std::move(work)});
    watchIdle(true);
}

void CIdleWorkQueue::enqueueAhead(QWidget *owner, Work work)
{
    if (!owner || !work)
        return;
    m_ahead.append(Entry{owner, std::move(work)});
    watchIdle(true);
}

void CIdleWorkQueue::watchIdle(bool watch)
{
    if (!watch) {
        disconnect(m_idleWatch);
        m_idleWatch = {};
        return;
    }
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    // A second item keeps the existing connection, so onAboutToBlock() is not called twice per
    // wait.
    if (!m_idleWatch && dispatcher)
        m_idleWatch = connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this,
                              &CIdleWorkQueue::onAboutToBlock);
}

void CIdleWorkQueue::onAboutToBlock()
{
    // The loop asks before every wait, whether or not anything is ready.
    if (m_turn.isActive() || (m_entries.isEmpty() && m_ahead.isEmpty()) || m_windows.pending() > 0)
        return;
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    if (dispatcher && dispatcher->hasPendingEvents())
        return;
    m_turn.start(0);
}

void CIdleWorkQueue::runNext()
{
    // Noted before the turn, so that drained() follows only a turn that emptied m_entries, not one
    // that found just m_ahead filled.
    const bool wasQueued = !m_entries.isEmpty();
    for (QList<Entry> *queue : {&m_entries, &m_ahead}) {
        bool ran = false;
        while (!queue->isEmpty() && !ran) {
            // Taken off before it runs: work may queue further items.
            const Entry entry = queue->takeFirst();
            if (entry.owner) {
                entry.work(*entry.owner);
                ran = true;
            }
        }
        if (ran)
            break;
    }
    if (m_entries.isEmpty() && m_ahead.isEmpty())
        watchIdle(false);
    if (wasQueued && m_entries.isEmpty())
        emit drained();
}
