#pragma once
// Writes "scheme.json" away from the GUI thread: the JSON text and the checked write of
// each snapshot of the scheme document run on one worker thread, one at a time, in the
// order the snapshots were given. A snapshot still waiting when a newer one comes is
// dropped for the newer one, so an older snapshot is never written after a newer one.
// A snapshot that equals what the file is known to hold, with the file unchanged on
// disk since, is not written again.

#include <QJsonObject>
#include <QObject>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

class CSchemeWriter : public QObject
{
    Q_OBJECT

public:
    // Writes content to path; false with the cause in error when nothing was written.
    using WriteFunction = std::function<bool(const QString &path, const QByteArray &content, QString *error)>;

    struct Result
    {
        quint64 ticket = 0; // the snapshot that was handled
        bool ok = true;
        QString error;
    };

    explicit CSchemeWriter(QObject *parent = nullptr);
    // Writes what is still waiting, then stops the worker.
    ~CSchemeWriter() override;
    Q_DISABLE_COPY(CSchemeWriter)

    // Hands a snapshot to the worker; its ticket, larger than any before.
    quint64 submit(const QString &path, const QJsonObject &document);
    // Blocks until the snapshot of ticket, or a newer one that replaced it, was handled:
    // the result of that write.
    Result wait(quint64 ticket);
    // Blocks until nothing waits or is being written; the result of the last write.
    Result waitIdle();
    bool isIdle() const;

    // What the file at path holds, as read from it (text) or last written (null text).
    // Waits for the worker first.
    void rememberFile(const QString &path, const QJsonObject &document, const QByteArray &text);
    void forgetFile();

    // The write itself: the checked whole-file write unless replaced (tests slow it down or
    // make it fail); null restores it. Waits for the worker first.
    void setWriteFunction(WriteFunction write);

signals:
    // Emitted on the worker thread after each write it made or refused; receivers on other
    // threads get it queued.
    void written(quint64 ticket, bool ok, const QString &error);

private:
    struct Job
    {
        quint64 ticket = 0;
        QString path;
        QJsonObject document;
    };
    // What the file is known to hold.
    struct OnDisk
    {
        QString path;
        QJsonObject document;
        QByteArray text; // as read, until it is known to be the document's own text (then null)
        qint64 size = -1;
        qint64 modifiedMs = 0;
    };

    void run();
    Result write(const Job &job, OnDisk &onDisk, const WriteFunction &writeFile) const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_stopping = false;
    bool m_hasPending = false;
    Job m_pending;
    quint64 m_nextTicket = 1;
    quint64 m_inProgress = 0;
    Result m_last;
    OnDisk m_onDisk;
    WriteFunction m_write;
    std::thread m_worker;
};
