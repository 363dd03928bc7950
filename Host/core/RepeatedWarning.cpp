#include "core/RepeatedWarning.h"

#include <QDebug>
#include <QElapsedTimer>

#include <cstring>

namespace {

qint64 monotonicMs()
{
    static QElapsedTimer clock;
    if (!clock.isValid())
        clock.start();
    return clock.elapsed();
}

bool samePlace(const CRepeatedWarning::Place &a, const CRepeatedWarning::Place &b)
{
    if (a.line != b.line)
        return false;
    if (a.file == b.file)
        return true;
    return a.file && b.file && std::strcmp(a.file, b.file) == 0;
}

void logWarning(const CRepeatedWarning::Place &place, const QString &text)
{
    if (place.category)
        QMessageLogger(place.file, place.line, place.function, place.category).warning().noquote() << text;
    else
        QMessageLogger(place.file, place.line, place.function).warning().noquote() << text;
}

} // namespace

CRepeatedWarning::CRepeatedWarning(const QString &source, Clock clock)
    : m_source(source)
    , m_clock(clock ? std::move(clock) : Clock(monotonicMs))
{
}

CRepeatedWarning::~CRepeatedWarning()
{
    endRuns();
}

void CRepeatedWarning::warn(const Place &place, const QString &text)
{
    const qint64 now = m_clock();
    const qint64 quiet = qint64(QuietSeconds) * 1000;
    const qint64 longest = qint64(LongestRunSeconds) * 1000;
    // Any warning of the owner looks at its other runs too: one gone quiet is over.
    for (int i = m_runs.size() - 1; i >= 0; --i) {
        const Run &run = m_runs.at(i);
        if (now - run.last >= quiet || (samePlace(run.place, place) && now - run.started >= longest)) {
            end(run);
            m_runs.removeAt(i);
        }
    }
    for (Run &run : m_runs) {
        if (samePlace(run.place, place)) {
            ++run.repeats;
            run.last = now;
            return;
        }
    }
    logWarning(place, text);
    Run run;
    run.place = place;
    run.started = now;
    run.last = now;
    m_runs.append(run);
}

void CRepeatedWarning::endRuns()
{
    if (m_runs.isEmpty())
        return;
    for (const Run &run : qAsConst(m_runs))
        end(run);
    m_runs.clear();
}

qint64 CRepeatedWarning::pendingRepeats() const
{
    qint64 repeats = 0;
    for (const Run &run : m_runs)
        repeats += run.repeats;
    return repeats;
}

void CRepeatedWarning::end(const Run &run) const
{
    if (run.repeats == 0)
        return;
    // Said from the place of the run's first line, which the log gives with every line.
    logWarning(run.place, QStringLiteral("%1: the warning from here came %2 more times within %3 s")
                              .arg(m_source)
                              .arg(run.repeats)
                              .arg(qMax<qint64>(1, (run.last - run.started + 999) / 1000)));
}
