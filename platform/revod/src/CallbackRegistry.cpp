/*
 * Hands a text to registered functions while other threads may add or remove them. For each entry
 * of a copied list, deliver() takes the mutex to check it and mark it running, calls it unlocked,
 * then takes the mutex again to unmark it. Removals go through removeLocked(), which erases by id
 * and waits on m_callFinished until no other thread is running an erased entry.
 */
#include "CallbackRegistry.h"

#include <QMutexLocker>
#include <QThread>

#include <algorithm>

void CCallbackRegistry::add(Callback callback, void *context)
{
    if (!callback)
        return;
    QMutexLocker lock(&m_mutex);
    for (const Entry &e : qAsConst(m_entries)) {
        if (e.callback == callback && e.context == context)
            return;
    }
    // A pair removed and added again gets a new id, so a delivery under way does not call it from
    // its older copy.
    m_entries.append({m_nextId++, callback, context});
}

void CCallbackRegistry::remove(Callback callback, void *context)
{
    QMutexLocker lock(&m_mutex);
    QVector<quint64> ids;
    for (const Entry &e : qAsConst(m_entries)) {
        if (e.callback == callback && e.context == context)
            ids.append(e.id);
    }
    removeLocked(ids);
}

void CCallbackRegistry::replace(Callback callback, void *context)
{
    QMutexLocker lock(&m_mutex);
    QVector<quint64> ids;
    for (const Entry &e : qAsConst(m_entries))
        ids.append(e.id);
    removeLocked(ids);
    // With a null callback nothing is added after the old entries are dropped.
    if (callback)
        m_entries.append({m_nextId++, callback, context});
}

void CCallbackRegistry::clear()
{
    QMutexLocker lock(&m_mutex);
    QVector<quint64> ids;
    for (const Entry &e : qAsConst(m_entries))
        ids.append(e.id);
    removeLocked(ids);
}

bool CCallbackRegistry::contains(Callback callback, void *context) const
{
    QMutexLocker lock(&m_mutex);
    return std::any_of(m_entries.cbegin(), m_entries.cend(),
                       [&](const Entry &e) { return e.callback == callback && e.context == context; });
}

void CCallbackRegistry::removeLocked(const QVector<quint64> &ids)
{
    if (ids.isEmpty())
        return;
    m_entries.erase(
        std::remove_if(m_entries.begin(), m_entries.end(), [&](const Entry &e) { return ids.contains(e.id); }),
        m_entries.end());
    // A call already under way on another thread must end before the caller may free its
    // context; one running on this thread is our own caller, waiting for it would deadlock.
    const Qt::HANDLE self = QThread::currentThreadId();
    auto busyElsewhere = [&] {
        return std::any_of(m_running.cbegin(), m_running.cend(),
                           [&](const Running &r) { return r.thread != self && ids.contains(r.id); });
    };
    // wait() gives up the mutex while it sleeps, which deliver() needs to unmark its call; the
    // loop tests again because any finished call wakes it.
    while (busyElsewhere())
        m_callFinished.wait(&m_mutex);
}

void CCallbackRegistry::deliver(const QByteArray &text)
{
    QVector<Entry> snapshot;
    {
        QMutexLocker lock(&m_mutex);
        snapshot = m_entries;
    }
    const Qt::HANDLE self = QThread::currentThreadId();
    for (const Entry &e : qAsConst(snapshot)) {
        {
            QMutexLocker lock(&m_mutex);
            const bool stillThere =
                std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Entry &x) { return x.id == e.id; });
            if (!stillThere)
                continue;
            // Marked under the same lock as the check: a remover either gets in first and the call
            // is skipped, or finds it running and waits.
            m_running.append({e.id, self});
        }
        e.callback(text.constData(), e.context);
        {
            QMutexLocker lock(&m_mutex);
            for (int i = 0; i < m_running.size(); ++i) {
                if (m_running.at(i).id == e.id && m_running.at(i).thread == self) {
                    // Drops one mark per finished call, as a callback that itself calls deliver()
                    // can put the same id and thread in the list twice.
                    m_running.remove(i);
                    break;
                }
            }
            m_callFinished.wakeAll();
        }
    }
}
