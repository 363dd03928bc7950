#pragma once
// A warning that outside input (a page's script, a bus message, a server's answer) can set
// off over and over goes to the log once per run of repeats: the first of a run is logged
// as it is, its repeats are only counted, and one line from the same place gives their
// number when the run ends.
//
// A run is that of one place (the HOST_REPEATED_WARNING that logs it), so two warnings
// taking turns keep a run each; when runs end is CRepeatRuns's rule (a quiet interval, the
// longest run), and a run also ends when its owner ends it (endRuns) or goes, and when the
// log is taken down (endEveryRun), so that a count waiting at the program's end reaches it.
// No timer runs for it: a quiet run's count waits for the owner's next warning or its end.
//
// One per source, owned by it (a page, a window's message router): what a source repeats
// hides only its own repeats, never another source's warnings. Used on the GUI thread.

#include "core/RepeatRuns.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

class CRepeatedWarning
{
public:
    static constexpr int QuietSeconds = CRepeatRuns::QuietSeconds;
    static constexpr int LongestRunSeconds = CRepeatRuns::LongestRunSeconds;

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
    // Ends the runs of every source: for the log's last lines.
    static void endEveryRun();

    // Repeats counted and not yet logged, over every run.
    qint64 pendingRepeats() const;

private:
    void logEnded(const QVector<CRepeatRuns::Ended> &ended) const;

    QString m_source;
    Clock m_clock;
    CRepeatRuns m_runs;
    QHash<QByteArray, Place> m_places;
};

#define HOST_REPEATED_WARNING(warnings, text)                                                                          \
    (warnings).warn(CRepeatedWarning::Place{QT_MESSAGELOG_FILE, QT_MESSAGELOG_LINE, QT_MESSAGELOG_FUNC}, (text))
