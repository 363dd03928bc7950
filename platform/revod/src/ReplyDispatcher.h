#pragma once
// Delivers replies after a short delay, in the order they were posted, either on the
// application's (GUI) thread or on a worker thread of the library.

#include <QMutex>
#include <QQueue>

#include <functional>

class QObject;
class QThread;

class CReplyDispatcher
{
public:
    static CReplyDispatcher &instance();

    void setWorker(bool worker);
    bool isWorker() const;
    void setDelay(int milliseconds);
    int delay() const;

    // Runs job later on the selected thread. Without an application object there is no
    // event loop to run it, and it is dropped.
    void post(std::function<void()> job);
    // Stops the worker thread; replies still queued for it are dropped.
    void shutdown();
    // Jobs posted and not yet run to their end, on either thread.
    int pending() const;

private:
    CReplyDispatcher();
    QObject *target(bool worker);
    void runNext(QObject *target);

    mutable QMutex m_mutex;
    bool m_worker = false;
    int m_delay = 150;
    QObject *m_guiTarget = nullptr;
    QObject *m_workerTarget = nullptr;
    QThread *m_thread = nullptr;
    QQueue<std::function<void()>> m_guiJobs;
    QQueue<std::function<void()>> m_workerJobs;
    int m_running = 0;
};
