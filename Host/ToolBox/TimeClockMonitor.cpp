#include "ToolBox/TimeClockMonitor.h"

#include "core/HostContext.h"

#include <QTimer>

TimeClockMonitor &TimeClockMonitor::instance()
{
    static TimeClockMonitor monitor;
    return monitor;
}

TimeClockMonitor::TimeClockMonitor()
    : m_clock([] { return Quillon::CQuillonConnection::Instance().GetServerTime(); })
{
}

void TimeClockMonitor::start()
{
    m_notices = CHostContext::instance().systemConfig().getTimeNotice();
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &TimeClockMonitor::checkNotices);
    }
    m_timer->start(500);
}

void TimeClockMonitor::updateNotice(Quillon::TimeNoticeType type, Quillon::TimeNotice notice)
{
    m_notices.insert(type, notice);
    checkNotices();
}

void TimeClockMonitor::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void TimeClockMonitor::checkNotices()
{
    const QTime now = m_clock().time();
    if (!now.isValid())
        return;
    constexpr int kDayMs = 24 * 60 * 60 * 1000;
    constexpr int kWindowMs = 2000;
    for (const Quillon::TimeNotice &notice : qAsConst(m_notices)) {
        if (!notice.enabled)
            continue;
        const QTime t = QTime::fromString(QString::fromUtf8(notice.time), QStringLiteral("hh:mm:ss"));
        if (!t.isValid())
            continue;
        // Due from t to t + 2 s, counted around the clock so the window crosses midnight.
        const int sinceNotice = ((now.msecsSinceStartOfDay() - t.msecsSinceStartOfDay()) % kDayMs + kDayMs) % kDayMs;
        if (sinceNotice <= kWindowMs)
            emit SignalNoticeTime();
    }
}
