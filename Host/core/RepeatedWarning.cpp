/*
 * Logs a warning unless it repeats a running one, and tells the number of repeats once the run is
 * over. warn() passes a key made of file and line to CRepeatRuns, writes the lines of runs that
 * ended, then logs the text if it was not counted. Live objects stand in a list under one mutex,
 * through which endEveryRun() reaches them.
 */
#include "core/RepeatedWarning.h"

#include <QDebug>
#include <QList>
#include <QMutex>
#include <QMutexLocker>

namespace {

QByteArray keyOf(const CRepeatedWarning::Place &place)
{
    return QByteArray(place.file ? place.file : "") + ':' + QByteArray::number(place.line);
}

void logWarning(const CRepeatedWarning::Place &place, const QString &text)
{
    if (place.category)
        QMessageLogger(place.file, place.line, place.function, place.category).warning().noquote() << text;
    else
        QMessageLogger(place.file, place.line, place.function).warning().noquote() << text;
}

// Every source that lives, for endEveryRun.
QMutex &sourcesMutex()
{
    static QMutex mutex;
    return mutex;
}

QList<CRepeatedWarning *> &sources()
{
    static QList<CRepeatedWarning *> list;
    return list;
}

} // namespace

CRepeatedWarning::CRepeatedWarning(const QString &source, Clock clock)
    : m_source(source)
    , m_clock(clock ? std::move(clock) : Clock(&CRepeatRuns::monotonicMs))
{
    QMutexLocker lock(&sourcesMutex());
    sources().append(this);
}

CRepeatedWarning::~CRepeatedWarning()
{
    {
        QMutexLocker lock(&sourcesMutex());
        sources().removeOne(this);
    }
    // Done after the lock is released: only the list needs it, and logging calls the installed
    // message handler.
    endRuns();
}

void CRepeatedWarning::warn(const Place &place, const QString &text)
{
    const QByteArray key = keyOf(place);
    QVector<CRepeatRuns::Ended> ended;
    const bool first = m_runs.occur(key, m_clock(), ended);
    logEnded(ended);
    if (!first)
        return;
    // Entries stay after their run ends, because logEnded() looks the place up by key. A run
    // begins only when occur() returns true, so its key passes here first.
    m_places.insert(key, place);
    logWarning(place, text);
}

void CRepeatedWarning::endRuns()
{
    QVector<CRepeatRuns::Ended> ended;
    m_runs.endAll(ended);
    logEnded(ended);
}

void CRepeatedWarning::endEveryRun()
{
    // QMutex is not recursive and is held while the lines are logged, so a message handler must
    // not create or destroy a source.
    QMutexLocker lock(&sourcesMutex());
    for (CRepeatedWarning *source : qAsConst(sources()))
        source->endRuns();
}

qint64 CRepeatedWarning::pendingRepeats() const
{
    return m_runs.pendingRepeats();
}

void CRepeatedWarning::logEnded(const QVector<CRepeatRuns::Ended> &ended) const
{
    // Said from the place of the run's first line, which the log gives with every line.
    for (const CRepeatRuns::Ended &run : ended)
        logWarning(m_places.value(run.key), QStringLiteral("%1: the warning from here came %2 more times within %3 s")
                                                .arg(m_source)
                                                .arg(run.repeats)
                                                .arg(run.seconds));
}
