#pragma once
// Watches the server clock for the framework's time notices and signals each
// one that is due, twice a second, from start-up to process exit.

#include <QDateTime>
#include <QMap>
#include <QObject>

#include <functional>

#include <Quillon/Quillon.h>

class QTimer;

class TimeClockMonitor : public QObject
{
    Q_OBJECT

public:
    static TimeClockMonitor &instance();

    // Copies the framework's time notices and starts checking them every 500 ms.
    void start();
    void updateNotice(Quillon::TimeNoticeType type, Quillon::TimeNotice notice);

    // Where the server time comes from; the framework's connection unless replaced.
    void setClock(std::function<QDateTime()> clock);

public slots:
    void checkNotices();

signals:
    void SignalNoticeTime();

private:
    TimeClockMonitor();

    QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> m_notices;
    QTimer *m_timer = nullptr;
    std::function<QDateTime()> m_clock;
};
