#pragma once
// Registered callbacks of one kind. Calls go out with no lock held, so a callback may
// unregister itself (or anything else) from inside; after remove() returns, no call of
// a removed registration is running on another thread and none starts again.

#include <QByteArray>
#include <QMutex>
#include <QVector>
#include <QWaitCondition>

class CCallbackRegistry
{
public:
    using Callback = void (*)(const char *text, void *context);

    // Several registrations (the login callback); a pair already registered is kept once.
    void add(Callback callback, void *context);
    void remove(Callback callback, void *context);
    // One registration only (the password callback): drops every other first.
    void replace(Callback callback, void *context);
    void clear();
    bool contains(Callback callback, void *context) const;

    // Calls every registration that is still registered when its turn comes.
    void deliver(const QByteArray &text);

private:
    struct Entry
    {
        quint64 id;
        Callback callback;
        void *context;
    };
    struct Running
    {
        quint64 id;
        Qt::HANDLE thread;
    };
    void removeLocked(const QVector<quint64> &ids);

    mutable QMutex m_mutex;
    QWaitCondition m_callFinished;
    QVector<Entry> m_entries;
    QVector<Running> m_running;
    quint64 m_nextId = 1;
};
