/*
 * Sorts occurrences of keyed warnings into runs held in a small vector. An occurrence first closes
 * the runs that are over, then either counts as a repeat of its key's run or is reported as one to
 * log. Closed runs reach the caller only if they had repeats.
 */
#include "core/RepeatRuns.h"

#include <QtGlobal>

#include <chrono>

bool CRepeatRuns::occur(const QByteArray &key, qint64 now, QVector<Ended> &ended)
{
    const qint64 quiet = qint64(QuietSeconds) * 1000;
    const qint64 longest = qint64(LongestRunSeconds) * 1000;
    // Any occurrence looks at the other runs too: one gone quiet is over.
    for (int i = m_runs.size() - 1; i >= 0; --i) {
        // Walking backwards keeps the indexes still to come valid after removeAt(). end() must
        // come first, since run refers into the vector.
        const Run &run = m_runs.at(i);
        if (now - run.last >= quiet || (run.key == key && now - run.started >= longest)) {
            end(run, ended);
            m_runs.removeAt(i);
        }
    }
    for (Run &run : m_runs) {
        if (run.key == key) {
            ++run.repeats;
            run.last = now;
            return false;
        }
    }
    if (m_runs.size() < MaxRuns) {
        Run run;
        run.key = key;
        run.started = now;
        run.last = now;
        m_runs.append(run);
    }
    return true;
}

void CRepeatRuns::endAll(QVector<Ended> &ended)
{
    for (const Run &run : qAsConst(m_runs))
        end(run, ended);
    m_runs.clear();
}

qint64 CRepeatRuns::pendingRepeats() const
{
    qint64 repeats = 0;
    for (const Run &run : m_runs)
        repeats += run.repeats;
    return repeats;
}

qint64 CRepeatRuns::monotonicMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void CRepeatRuns::end(const Run &run, QVector<Ended> &ended)
{
    if (run.repeats == 0)
        return;
    // Rounded up: 1500 ms gives (1500 + 999) / 1000 = 2, and a span of 0 ms is raised to 1.
    ended.append(Ended{run.key, run.repeats, qMax<qint64>(1, (run.last - run.started + 999) / 1000)});
}
