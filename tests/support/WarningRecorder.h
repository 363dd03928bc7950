#pragma once
// Records the warnings (of every category) logged while it lives, in order, from any thread,
// and hands every message on to the handler that was there before. One at a time. Asked to, it
// records the information messages too (a line of the log that is no warning).

#include <QMutex>
#include <QMutexLocker>
#include <QStringList>
#include <QtGlobal>

class WarningRecorder
{
public:
    enum class Infos { Left, Recorded };
    explicit WarningRecorder(Infos infos = Infos::Left)
        : m_infos(infos)
    {
        current() = this;
        m_previous = qInstallMessageHandler(&WarningRecorder::handle);
    }
    ~WarningRecorder()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    WarningRecorder(const WarningRecorder &) = delete;
    WarningRecorder &operator=(const WarningRecorder &) = delete;

    QStringList warnings() const
    {
        QMutexLocker lock(&m_mutex);
        return m_warnings;
    }

private:
    static WarningRecorder *&current()
    {
        static WarningRecorder *recorder = nullptr;
        return recorder;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        WarningRecorder *self = current();
        if (!self)
            return;
        if (type == QtWarningMsg || type == QtCriticalMsg || (type == QtInfoMsg && self->m_infos == Infos::Recorded)) {
            QMutexLocker lock(&self->m_mutex);
            self->m_warnings << message;
        }
        if (self->m_previous)
            self->m_previous(type, context, message);
    }

    const Infos m_infos;
    QtMessageHandler m_previous = nullptr;
    mutable QMutex m_mutex;
    QStringList m_warnings;
};
