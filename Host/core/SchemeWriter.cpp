/*
 * Each submitted document passes through one pending slot to the worker loop, which takes it under
 * the mutex, writes it unlocked, then stores the result and wakes the waiters. The slot, the
 * ticket in progress, the last result and the record of the file's content are shared under that
 * mutex, and one condition variable signals their changes. Changing the record or the write
 * function needs an idle worker, so those calls block until it has finished.
 */
#include "core/SchemeWriter.h"

#include "core/FileAccess.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonDocument>

namespace {

qint64 modifiedMs(const QFileInfo &info)
{
    return info.lastModified().toMSecsSinceEpoch();
}

bool checkedWrite(const QString &path, const QByteArray &content, QString *error)
{
    return writeFileAtomically(path, content, false, error);
}

} // namespace

CSchemeWriter::CSchemeWriter(QObject *parent)
    : QObject(parent)
    , m_write(checkedWrite)
{
    // Started in the body, once every member the loop uses has been constructed.
    m_worker = std::thread([this] { run(); });
}

CSchemeWriter::~CSchemeWriter()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    // Joined with the mutex released, because the worker needs it to finish its last job and leave
    // the loop.
    m_worker.join();
}

quint64 CSchemeWriter::submit(const QString &path, const QJsonObject &document)
{
    quint64 ticket = 0;
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        // Tickets start at 1, so 0 can stand for no job in progress and no result yet.
        ticket = m_nextTicket++;
        // A snapshot still waiting is older: the newer one takes its place.
        m_pending = Job{ticket, path, document};
        m_hasPending = true;
    }
    m_changed.notify_all();
    return ticket;
}

CSchemeWriter::Result CSchemeWriter::wait(quint64 ticket)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // Results only grow in ticket: if 4 was replaced by 5 while waiting, wait(4) returns the
    // result of 5. A ticket not yet given out returns at once instead of blocking forever.
    m_changed.wait(lock, [this, ticket] { return m_last.ticket >= ticket || ticket >= m_nextTicket; });
    return m_last;
}

CSchemeWriter::Result CSchemeWriter::waitIdle()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_hasPending && m_inProgress == 0; });
    return m_last;
}

bool CSchemeWriter::isIdle() const
{
    const std::lock_guard<std::mutex> lock(m_mutex);
    return !m_hasPending && m_inProgress == 0;
}

void CSchemeWriter::rememberFile(const QString &path, const QJsonObject &document, const QByteArray &text)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The worker puts its own copy of the record back after a write, so a change made during one
    // would be lost.
    m_changed.wait(lock, [this] { return !m_hasPending && m_inProgress == 0; });
    const QFileInfo info(path);
    m_onDisk = OnDisk{path, document, text, info.size(), modifiedMs(info)};
}

void CSchemeWriter::forgetFile()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_hasPending && m_inProgress == 0; });
    m_onDisk = OnDisk();
}

void CSchemeWriter::setWriteFunction(WriteFunction write)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_changed.wait(lock, [this] { return !m_hasPending && m_inProgress == 0; });
    m_write = write ? std::move(write) : WriteFunction(checkedWrite);
}

void CSchemeWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_changed.wait(lock, [this] { return m_hasPending || m_stopping; });
        // Stopping still writes the snapshot that waits: it is the newest arrangement.
        if (!m_hasPending)
            return;
        const Job job = std::move(m_pending);
        m_pending = Job();
        m_hasPending = false;
        m_inProgress = job.ticket;
        // Copies let the slow write run without the mutex, so submit need not wait for the disk.
        OnDisk onDisk = m_onDisk;
        const WriteFunction writeFile = m_write;
        lock.unlock();

        const Result result = write(job, onDisk, writeFile);

        lock.lock();
        m_onDisk = onDisk;
        m_last = result;
        m_inProgress = 0;
        lock.unlock();
        m_changed.notify_all();
        // Emitted unlocked, so a directly connected receiver can call back into the writer without
        // deadlock. Waiters may already have returned with this result by then.
        emit written(result.ticket, result.ok, result.error);
        lock.lock();
    }
}

CSchemeWriter::Result CSchemeWriter::write(const Job &job, OnDisk &onDisk, const WriteFunction &writeFile) const
{
    Result result;
    result.ticket = job.ticket;
    // Writing and syncing the very bytes the file holds already gains nothing. The document
    // is compared first, which is cheap; the text only once, for a file read from disk. A
    // file removed or replaced by someone else since it was read or written does not count.
    QByteArray content;
    if (!onDisk.path.isEmpty() && onDisk.path == job.path && onDisk.document == job.document) {
        const QFileInfo info(job.path);
        if (info.exists() && info.size() == onDisk.size && modifiedMs(info) == onDisk.modifiedMs) {
            // A null text means these bytes came from the document itself, so equal documents
            // suffice. Text read from disk may be formatted differently and must be compared.
            if (onDisk.text.isNull())
                return result;
            content = QJsonDocument(job.document).toJson();
            if (content == onDisk.text) {
                onDisk.text = QByteArray();
                return result;
            }
        }
    }
    if (content.isNull())
        content = QJsonDocument(job.document).toJson();
    QString error;
    if (writeFile && writeFile(job.path, content, &error)) {
        const QFileInfo info(job.path);
        onDisk = OnDisk{job.path, job.document, QByteArray(), info.size(), modifiedMs(info)};
        return result;
    }
    // After a failure the content is no longer taken as known, so submitting the same document
    // again attempts the write.
    onDisk = OnDisk();
    result.ok = false;
    result.error = error.isEmpty() ? QStringLiteral("unknown error") : error;
    return result;
}
