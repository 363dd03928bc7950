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
    // A time of day: shortly after midnight the lower bound wraps to the end of the day.
    const QTime low = now.addSecs(-2);
    for (const Quillon::TimeNotice &notice : qAsConst(m_notices)) {
        if (!notice.enabled)
            continue;
        const QTime t = QTime::fromString(QString::fromUtf8(notice.time), QStringLiteral("hh:mm:ss"));
        if (t.isValid() && low <= t && t <= now)
            emit SignalNoticeTime();
    }
}
