#pragma once
// The bookkeeping of repeated warnings: which occurrence of a warning (by a key naming what
// repeats) starts a run and is to be logged, which are repeats to be counted, and which runs
// have ended, with their counts. A run ends
//  - once QuietSeconds pass without a repeat: noticed at the next occurrence of any key, and
//    a repeat of its key then starts a new run;
//  - at a repeat after the run has lasted LongestRunSeconds, which starts a new run: a flood
//    that never stops is told twice per interval, and no count waits for long;
//  - when its owner ends every run (endAll).
// No timer runs: the caller gives the time of each occurrence. Not thread-safe by itself.

#include <QByteArray>
#include <QVector>

class CRepeatRuns
{
public:
    static constexpr int QuietSeconds = 60;
    static constexpr int LongestRunSeconds = 600;
    // Keys followed at once; an occurrence of another key beyond them starts no run and is
    // logged every time.
    static constexpr int MaxRuns = 64;

    struct Ended
    {
        QByteArray key;
        qint64 repeats = 0;
        qint64 seconds = 0; // from the run's first occurrence to its last, rounded up, at least 1
    };

    // Whether the occurrence of key at now (monotonic milliseconds) is to be logged, as the
    // first of a run. Runs that end on the way, with repeats, are added to ended.
    bool occur(const QByteArray &key, qint64 now, QVector<Ended> &ended);
    // Ends every run; those with repeats are added to ended.
    void endAll(QVector<Ended> &ended);

    // Repeats counted and not yet told, over every run.
    qint64 pendingRepeats() const;

    // The monotonic milliseconds occur() is given in the program; any thread.
    static qint64 monotonicMs();

private:
    struct Run
    {
        QByteArray key;
        qint64 started = 0;
        qint64 last = 0;
        qint64 repeats = 0;
    };

    static void end(const Run &run, QVector<Ended> &ended);

    QVector<Run> m_runs;
};
