#pragma once
// A warning that outside input (a page's script, a bus message, a server's answer) can set
// off over and over goes to the log once per run of repeats: the first of a run is logged
// as it is, its repeats are only counted, and one line from the same place gives their
// number when the run ends.
//
// A run is that of one place (the HOST_REPEATED_WARNING that logs it), so two warnings
// taking turns keep a run each. A run ends, with its count,
//  - once QuietSeconds pass without a repeat: noticed at the owner's next warning from any
//    place, and a repeat of its place then starts a new run, logged;
//  - at a repeat after the run has lasted LongestRunSeconds, which starts a new run, logged:
//    a flood that never stops leaves two lines per interval, and no count waits for long;
//  - when the owner ends its runs (endRuns) or goes.
// No timer runs for it: a quiet run's count waits for the owner's next warning or its end.
//
// One per source, owned by it (a page, a window's message router): what a source repeats
// hides only its own repeats, never another source's warnings. Used on its owner's thread.

#include <QString>
#include <QVector>

#include <functional>

class CRepeatedWarning
{
public:
    static constexpr int QuietSeconds = 60;
    static constexpr int LongestRunSeconds = 600;

    // Monotonic milliseconds.
    using Clock = std::function<qint64()>;

    // Where a warning is logged from, and in which logging category (null: the default
    // one): the count line says it from there too.
    struct Place
    {
        const char *file = nullptr;
        int line = 0;
        const char *function = nullptr;
        const char *category = nullptr;
    };

    // source names the owner in the count lines ("web page", "module messages").
    explicit CRepeatedWarning(const QString &source, Clock clock = Clock());
    ~CRepeatedWarning();
    CRepeatedWarning(const CRepeatedWarning &) = delete;
    CRepeatedWarning &operator=(const CRepeatedWarning &) = delete;

    // Logs text as a warning from place, unless it repeats the running warning of that
    // place: then it is counted. Through HOST_REPEATED_WARNING, which names the place.
    void warn(const Place &place, const QString &text);
    // Ends every run now, each with its count.
    void endRuns();

    // Repeats counted and not yet logged, over every run.
    qint64 pendingRepeats() const;

private:
    struct Run
    {
        Place place;
        qint64 started = 0;
        qint64 last = 0;
        qint64 repeats = 0;
    };

    void end(const Run &run) const;

    QString m_source;
    Clock m_clock;
    QVector<Run> m_runs;
};

#define HOST_REPEATED_WARNING(warnings, text)                                                                          \
    (warnings).warn(CRepeatedWarning::Place{QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC}, (text))
