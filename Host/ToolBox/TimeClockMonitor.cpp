#include "ToolBox/TimeClockMonitor.h"

#include "core/HostContext.h"
#include "core/RestoreBudget.h"

#include <QDebug>
#include <QTimer>

namespace {

constexpr int kCheckIntervalMs = 500;
constexpr int kDayMs = 24 * 60 * 60 * 1000;
// A notice is due from its time to this much later.
constexpr int kDueWindowMs = 2000;
constexpr int kNeverDue = -1;

const char *const kNoticeFile = "timenotice.json";

// The types the framework knows keep their place however many others a file holds.
bool isKnownType(Quillon::TimeNoticeType type)
{
    return type >= Quillon::TimeNoticeCallAuction && type <= Quillon::TimeNoticeClose;
}

} // namespace

TimeClockMonitor &TimeClockMonitor::instance()
{
    static TimeClockMonitor monitor;
    return monitor;
}

TimeClockMonitor::TimeClockMonitor()
    : m_clock([] { return Quillon::CQuillonConnection::Instance().GetServerTime(); })
    , m_readTime(&TimeClockMonitor::readTime)
{
}

QTime TimeClockMonitor::readTime(const QByteArray &text)
{
    return QTime::fromString(QString::fromUtf8(text), QStringLiteral("hh:mm:ss"));
}

int TimeClockMonitor::dueAt(const Quillon::TimeNotice &notice) const
{
    if (!notice.enabled)
        return kNeverDue;
    const QTime time = m_readTime(notice.time);
    return time.isValid() ? time.msecsSinceStartOfDay() : kNeverDue;
}

void TimeClockMonitor::start()
{
    const QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &notices =
        CHostContext::instance().systemConfig().getTimeNotice();
    m_dueAt.clear();
    // The notices of the start's budget: what is not watched is told once, as for every list
    // the start reads. The framework keeps the whole list, so its file loses nothing.
    CRestoreBudget &budget = CHostContext::instance().restoreBudget();
    const CRestoreBudget::Scope list(budget, CRestoreBudget::Source::Part, QLatin1String(kNoticeFile));
    for (auto it = notices.lowerBound(Quillon::TimeNoticeCallAuction); it != notices.cend() && isKnownType(it.key());
         ++it) {
        if (budget.take(CRestoreBudget::Kind::Notice))
            m_dueAt.insert(it.key(), dueAt(it.value()));
    }
    for (auto it = notices.cbegin(); it != notices.cend(); ++it) {
        if (isKnownType(it.key()))
            continue;
        if (!budget.take(CRestoreBudget::Kind::Notice)) {
            // That one was counted as dropped; so are all that follow it.
            budget.drop(CRestoreBudget::Kind::Notice, int(notices.size()) - m_dueAt.size() - 1);
            break;
        }
        m_dueAt.insert(it.key(), dueAt(it.value()));
    }
    if (!m_timer) {
        m_timer = new QTimer(this);
        connect(m_timer, &QTimer::timeout, this, &TimeClockMonitor::checkNotices);
    }
    m_timer->start(kCheckIntervalMs);
}

void TimeClockMonitor::updateNotice(Quillon::TimeNoticeType type, Quillon::TimeNotice notice)
{
    if (!m_dueAt.contains(type) && !isKnownType(type) && m_dueAt.size() >= MaxNotices) {
        qWarning().noquote() << QStringLiteral("%1: time notice %2 not watched, %3 are already")
                                    .arg(QLatin1String(kNoticeFile))
                                    .arg(int(type))
                                    .arg(MaxNotices);
        return;
    }
    m_dueAt.insert(type, dueAt(notice));
    checkNotices();
}

void TimeClockMonitor::setClock(std::function<QDateTime()> clock)
{
    m_clock = std::move(clock);
}

void TimeClockMonitor::setTimeReader(std::function<QTime(const QByteArray &)> reader)
{
    m_readTime = std::move(reader);
}

void TimeClockMonitor::checkNotices()
{
    const QTime now = m_clock().time();
    if (!now.isValid())
        return;
    const int nowMs = now.msecsSinceStartOfDay();
    for (const int at : qAsConst(m_dueAt)) {
        if (at == kNeverDue)
            continue;
        // Due from t to t + 2 s, counted around the clock so the window crosses midnight.
        const int sinceNotice = ((nowMs - at) % kDayMs + kDayMs) % kDayMs;
        if (sinceNotice <= kDueWindowMs)
            emit SignalNoticeTime();
    }
}
