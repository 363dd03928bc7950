/*
 * Steps queued by add() run one per idle moment, driven by a zero timer. Window events, the
 * queue's drained signal and add() itself lead to schedule(), which starts the timer only while
 * startDone() holds. runNext() tests that again, runs the first step and schedules the next turn
 * until the list is empty.
 */
#include "core/IdleSteps.h"

#include "core/WindowShowQueue.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

CIdleSteps::CIdleSteps(QWidget *window, const CWindowShowQueue &windows)
    : QObject(window)
    , m_window(window)
    , m_windows(windows)
{
    m_turn.setSingleShot(true);
    connect(&m_turn, &QTimer::timeout, this, &CIdleSteps::runNext);
    connect(&windows, &CWindowShowQueue::drained, this, &CIdleSteps::schedule);
    m_window->installEventFilter(this);
}

CIdleSteps::~CIdleSteps() = default;

void CIdleSteps::add(Step step)
{
    if (!step)
        return;
    m_steps.append(std::move(step));
    schedule();
}

bool CIdleSteps::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::UpdateRequest:
        case QEvent::Paint: schedule(); break;
        default: break;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool CIdleSteps::startDone() const
{
    if (m_windows.pending() > 0 || !m_window->isVisible())
        return false;
    // A widget has no window handle until its native window is created; until then the start
    // counts as not done.
    const QWindow *handle = m_window->windowHandle();
    return handle && handle->isExposed();
}

void CIdleSteps::schedule()
{
    if (!m_steps.isEmpty() && !m_turn.isActive() && startDone())
        m_turn.start(0);
}

void CIdleSteps::runNext()
{
    // Something of the start came back meanwhile (a window queued, the window hidden).
    if (m_steps.isEmpty() || !startDone())
        return;
    // Taken off while it runs: a step may add others.
    Step step = m_steps.takeFirst();
    // An unfinished step goes back in front, ahead of steps it added itself.
    if (step())
        m_steps.prepend(std::move(step));
    if (m_steps.isEmpty()) {
        m_window->removeEventFilter(this);
        emit finished();
        return;
    }
    schedule();
}
