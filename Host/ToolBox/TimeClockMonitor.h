#pragma once
// Watches the server clock for the framework's time notices and signals each
// one that is due, twice a second, from start-up to process exit.

#include <QByteArray>
#include <QDateTime>
#include <QMap>
#include <QObject>

#include <functional>

#include <Quillon/Quillon.h>

#include "core/RestoreBudget.h"

class QTimer;

class TimeClockMonitor : public QObject
{
    Q_OBJECT

public:
    // Notices the monitor keeps, the start budget's: a hand-edited "timenotice.json" with
    // more is cut to the first ones by type (the four the framework knows always among
    // them), with one warning.
    static constexpr int MaxNotices = CRestoreBudget::MaxNotices;

    static TimeClockMonitor &instance();

    // Takes the framework's time notices and starts checking them every 500 ms.
    void start();
    void updateNotice(Quillon::TimeNoticeType type, Quillon::TimeNotice notice);

    // Where the server time comes from; the framework's connection unless replaced.
    void setClock(std::function<QDateTime()> clock);
    // How a notice's time text is read; "hh:mm:ss" unless replaced. Texts are read when a
    // notice arrives (start, updateNotice), never by a check.
    void setTimeReader(std::function<QTime(const QByteArray &)> reader);
    static QTime readTime(const QByteArray &text);

public slots:
    void checkNotices();

signals:
    void SignalNoticeTime();

private:
    TimeClockMonitor();
    // The time of day a notice is due at, in ms; -1 for one never due (off, or a time that
    // does not read).
    int dueAt(const Quillon::TimeNotice &notice) const;

    // What a check needs of each notice, by type (a check goes in ascending type order).
    QMap<Quillon::TimeNoticeType, int> m_dueAt;
    QTimer *m_timer = nullptr;
    std::function<QDateTime()> m_clock;
    std::function<QTime(const QByteArray &)> m_readTime;
};
