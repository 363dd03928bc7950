#include "core/WindowShowQueue.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

CWindowShowQueue::CWindowShowQueue(QObject *parent)
    : QObject(parent)
{
    m_turn.setSingleShot(true);
    connect(&m_turn, &QTimer::timeout, this, &CWindowShowQueue::showNext);
}

CWindowShowQueue::~CWindowShowQueue() = default;

void CWindowShowQueue::enqueue(QWidget *window, Show show, int delayMs)
{
    if (!window || !show)
        return;
    m_entries.append(Entry{window, std::move(show), QDeadlineTimer(qMax(0, delayMs), Qt::PreciseTimer)});
    connect(window, &QObject::destroyed, this, &CWindowShowQueue::forget, Qt::UniqueConnection);
    if (m_entries.size() == 1)
        schedule();
}

void CWindowShowQueue::forget(QObject *window)
{
    // A widget's guards still point at it while it announces its going: compared by address.
    const bool first = !m_entries.isEmpty() && m_entries.first().window.data() == window;
    for (int i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).window.data() == window)
            m_entries.removeAt(i);
    }
    if (!first)
        return;
    // The next window need not wait for the time the one gone was waiting for.
    m_turn.stop();
    if (m_entries.isEmpty())
        emit drained();
    else
        schedule();
}

void CWindowShowQueue::schedule()
{
    if (m_entries.isEmpty())
        return;
    m_turn.start(int(qMax<qint64>(0, m_entries.first().due.remainingTime())));
}

void CWindowShowQueue::showNext()
{
    if (m_entries.isEmpty())
        return;
    if (!m_entries.first().due.hasExpired()) {
        schedule();
        return;
    }
    // Taken off first: showing may queue further windows.
    const Entry entry = m_entries.takeFirst();
    if (entry.window) {
        entry.show(*entry.window);
        // Every widget shown with the window asks for its paint by a posted event. Left in the
        // queue, those were handled after the window's first paint and painted all of it a
        // second time; handled now, they only mark what that first paint covers.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateLater);
    }
    if (m_entries.isEmpty())
        emit drained();
    else
        schedule();
}
