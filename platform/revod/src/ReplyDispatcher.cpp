/*
 * Pairs each posted job with one timer on the chosen thread, and a timer that fires runs the head
 * of that thread's queue rather than a job of its own. One mutex guards the settings, queues and
 * thread pointers, and it is released while a job runs. The worker thread starts with the first
 * post that needs it, and a post after shutdown() starts a new one.
 */
#include "ReplyDispatcher.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>
#include <QTimer>

namespace {

void stopWorkerAtExit()
{
    CReplyDispatcher::instance().shutdown();
}

} // namespace

CReplyDispatcher &CReplyDispatcher::instance()
{
    // Never destroyed: a running QThread must not be destroyed at process exit.
    static CReplyDispatcher *dispatcher = new CReplyDispatcher;
    return *dispatcher;
}

CReplyDispatcher::CReplyDispatcher()
{
    m_worker = qEnvironmentVariable("REVOD_CALLBACK_THREAD").compare(QLatin1String("worker"), Qt::CaseInsensitive) == 0;
    bool ok = false;
    const int envDelay = qEnvironmentVariableIntValue("REVOD_REPLY_DELAY_MS", &ok);
    // An unset, non-numeric or negative value keeps the default delay.
    if (ok && envDelay >= 0)
        m_delay = envDelay;
}

void CReplyDispatcher::setWorker(bool worker)
{
    QMutexLocker lock(&m_mutex);
    m_worker = worker;
}

bool CReplyDispatcher::isWorker() const
{
    QMutexLocker lock(&m_mutex);
    return m_worker;
}

void CReplyDispatcher::setDelay(int milliseconds)
{
    QMutexLocker lock(&m_mutex);
    // Applies to later posts only, since post() copies the delay when it sets up the timer.
    m_delay = qMax(0, milliseconds);
}

int CReplyDispatcher::delay() const
{
    QMutexLocker lock(&m_mutex);
    return m_delay;
}

// Call with m_mutex held: the targets and the thread are created here on first use.
QObject *CReplyDispatcher::target(bool worker)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return nullptr;
    if (!worker) {
        if (!m_guiTarget) {
            m_guiTarget = new QObject;
            // The first post may come from any thread, so the target is moved to the application's
            // thread, where its timers then fire.
            m_guiTarget->moveToThread(app->thread());
        }
        return m_guiTarget;
    }
    if (!m_thread) {
        m_thread = new QThread;
        m_thread->setObjectName(QStringLiteral("revod-callbacks"));
        m_workerTarget = new QObject;
        m_workerTarget->moveToThread(m_thread);
        // finished is emitted on the ending thread itself, so the target is deleted on the thread
        // it lives on.
        QObject::connect(m_thread, &QThread::finished, m_workerTarget, &QObject::deleteLater);
        m_thread->start();
        qAddPostRoutine(stopWorkerAtExit);
    }
    return m_workerTarget;
}

void CReplyDispatcher::post(std::function<void()> job)
{
    QMutexLocker lock(&m_mutex);
    const bool worker = m_worker;
    QObject *t = target(worker);
    if (!t)
        return;
    (worker ? m_workerJobs : m_guiJobs).enqueue(job);
    const int ms = m_delay;
    // The timer must be started on the target's own thread.
    QMetaObject::invokeMethod(
        t, [this, t, ms] { QTimer::singleShot(ms, t, [this, t] { runNext(t); }); }, Qt::QueuedConnection);
}

// Taking the queue's head keeps the posting order when delays differ. With A posted at 150 ms and
// then B at 0 ms, B's timer fires first and runs A; A's timer later runs B.
void CReplyDispatcher::runNext(QObject *t)
{
    std::function<void()> job;
    {
        QMutexLocker lock(&m_mutex);
        QQueue<std::function<void()>> &jobs = (t == m_guiTarget) ? m_guiJobs : m_workerJobs;
        if (jobs.isEmpty())
            return;
        job = jobs.dequeue();
        // Counted under the same lock as the dequeue, so pending() can't miss a job between queue
        // and run.
        ++m_running;
    }
    // Runs unlocked, so the job may itself call post(), pending() or shutdown().
    job();
    QMutexLocker lock(&m_mutex);
    --m_running;
}

int CReplyDispatcher::pending() const
{
    QMutexLocker lock(&m_mutex);
    return m_guiJobs.size() + m_workerJobs.size() + m_running;
}

void CReplyDispatcher::shutdown()
{
    QThread *thread = nullptr;
    {
        // Clearing the pointers under the lock makes a second shutdown() do nothing. The wait
        // comes after this scope because runNext() locks the mutex again once its job ends;
        // waiting with it held would deadlock.
        QMutexLocker lock(&m_mutex);
        thread = m_thread;
        m_thread = nullptr;
        m_workerTarget = nullptr;
        m_workerJobs.clear();
    }
    if (thread) {
        // A restarted worker registers the routine again, so the old entry is removed here.
        qRemovePostRoutine(stopWorkerAtExit);
        thread->quit();
        if (thread == QThread::currentThread()) {
            // Asked from a reply on the worker itself: let the thread end on its own.
            QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
            return;
        }
        // A reply that is being delivered ends first; the worker holds no lock we need.
        thread->wait();
        delete thread;
    }
}
