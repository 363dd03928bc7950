#pragma once
// A write function for the scheme writer that records the "marker" of each snapshot it
// writes, in order; writes can be held at a gate until the test lets them go, and can be
// made to fail. Written snapshots go to disk through the checked write.

#include "core/FileAccess.h"
#include "core/SchemeWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <condition_variable>
#include <mutex>

class GatedWrites
{
public:
    // The snapshot's own "marker", or that of the first window of a scheme document's current scheme.
    static int markerOf(const QByteArray &content)
    {
        const QJsonObject document = QJsonDocument::fromJson(content).object();
        if (document.contains(QStringLiteral("marker")))
            return document.value(QStringLiteral("marker")).toInt(-1);
        const QJsonObject scheme = document.value(document.value(QStringLiteral("current")).toString()).toObject();
        const QJsonObject frame = scheme.value(QStringLiteral("frames")).toArray().at(0).toObject();
        return frame.value(QStringLiteral("marker")).toInt(-1);
    }

    CSchemeWriter::WriteFunction function()
    {
        return [this](const QString &path, const QByteArray &content, QString *error) {
            std::unique_lock<std::mutex> lock(m_mutex);
            ++m_started;
            m_changed.notify_all();
            m_changed.wait(lock, [this] { return !m_holding; });
            m_written.append(markerOf(content));
            if (!m_failure.isEmpty()) {
                *error = m_failure;
                return false;
            }
            lock.unlock();
            return writeFileAtomically(path, content, false, error);
        };
    }

    void hold()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_holding = true;
    }
    void release()
    {
        {
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_holding = false;
        }
        m_changed.notify_all();
    }
    // Until that many writes have begun.
    void waitForStarted(int count)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_changed.wait(lock, [this, count] { return m_started >= count; });
    }
    void fail(const QString &error)
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_failure = error;
    }
    QList<int> written()
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_written;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_holding = false;
    int m_started = 0;
    QString m_failure;
    QList<int> m_written;
};
