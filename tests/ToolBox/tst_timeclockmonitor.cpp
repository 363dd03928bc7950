#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "ToolBox/TimeClockMonitor.h"

#include <QTemporaryDir>

namespace {

Quillon::TimeNotice notice(Quillon::TimeNoticeType type, const char *time, bool enabled = true)
{
    Quillon::TimeNotice n;
    n.type = type;
    n.time = time;
    n.enabled = enabled;
    n.content = "notice";
    return n;
}

// The framework's notices, emptied for a test and put back with the monitor's time reader
// however the test ends.
class FrameworkNotices
{
public:
    FrameworkNotices()
        : m_live(CHostContext::instance().systemConfig().getTimeNotice())
        , m_saved(m_live)
    {
        m_live.clear();
    }
    ~FrameworkNotices()
    {
        TimeClockMonitor::instance().setTimeReader(&TimeClockMonitor::readTime);
        m_live = m_saved;
        TimeClockMonitor::instance().start();
    }
    QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &live() { return m_live; }

private:
    QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &m_live;
    const QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> m_saved;
};

} // namespace

class TestTimeClockMonitor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    QDateTime m_now;
    int m_reads = 0;

    // Counts the monitor's readings of time texts from now on.
    void countReads()
    {
        m_reads = 0;
        TimeClockMonitor::instance().setTimeReader([this](const QByteArray &text) {
            ++m_reads;
            return TimeClockMonitor::readTime(text);
        });
    }

    // Puts the four notices in place while the clock stands where none is due.
    void setNotices(const QVector<Quillon::TimeNotice> &notices)
    {
        TimeClockMonitor &monitor = TimeClockMonitor::instance();
        m_now = QDateTime(QDate(2025, 9, 17), QTime(12, 0, 0));
        for (int type = 1; type <= 4; ++type)
            monitor.updateNotice(Quillon::TimeNoticeType(type),
                                 notice(Quillon::TimeNoticeType(type), "12:30:00", false));
        for (const Quillon::TimeNotice &n : notices)
            monitor.updateNotice(n.type, n);
    }

    // A null time stands for a server time that is not valid (a date with a null time
    // would be midnight).
    int emissionsAt(const QTime &time)
    {
        m_now = time.isNull() ? QDateTime() : QDateTime(QDate(2025, 9, 17), time);
        QSignalSpy spy(&TimeClockMonitor::instance(), &TimeClockMonitor::SignalNoticeTime);
        TimeClockMonitor::instance().checkNotices();
        return spy.count();
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        qputenv("KORVEX_SYSTEM_CONFIG_DIR",
                QDir(TestSupport::programDir()).absoluteFilePath(QStringLiteral("quillon/system")).toUtf8());
        qputenv("KORVEX_USER_CONFIG_DIR", m_userDir.path().toUtf8());
        TimeClockMonitor::instance().setClock([this] { return m_now; });
    }

    void dueWindow_data()
    {
        QTest::addColumn<QByteArray>("noticeTime");
        QTest::addColumn<QTime>("clock");
        QTest::addColumn<int>("emissions");
        QTest::newRow("just before") << QByteArray("09:30:00") << QTime(9, 29, 59, 999) << 0;
        QTest::newRow("on time") << QByteArray("09:30:00") << QTime(9, 30, 0) << 1;
        QTest::newRow("half a second on") << QByteArray("09:30:00") << QTime(9, 30, 0, 500) << 1;
        QTest::newRow("two seconds on") << QByteArray("09:30:00") << QTime(9, 30, 2) << 1;
        QTest::newRow("past the window") << QByteArray("09:30:00") << QTime(9, 30, 2, 500) << 0;
        // The window counts around the clock: notices in the first seconds of the day fire too.
        QTest::newRow("midnight before") << QByteArray("00:00:00") << QTime(23, 59, 59, 999) << 0;
        QTest::newRow("midnight at 00:00:00") << QByteArray("00:00:00") << QTime(0, 0, 0) << 1;
        QTest::newRow("midnight at 00:00:01") << QByteArray("00:00:00") << QTime(0, 0, 1) << 1;
        QTest::newRow("midnight at 00:00:02") << QByteArray("00:00:00") << QTime(0, 0, 2) << 1;
        QTest::newRow("midnight at 00:00:02.001") << QByteArray("00:00:00") << QTime(0, 0, 2, 1) << 0;
        QTest::newRow("00:00:01 at 00:00:01") << QByteArray("00:00:01") << QTime(0, 0, 1) << 1;
        QTest::newRow("00:00:01 at 00:00:02") << QByteArray("00:00:01") << QTime(0, 0, 2) << 1;
        QTest::newRow("00:00:01 at 00:00:03") << QByteArray("00:00:01") << QTime(0, 0, 3) << 1;
        QTest::newRow("00:00:01 at 00:00:03.001") << QByteArray("00:00:01") << QTime(0, 0, 3, 1) << 0;
        QTest::newRow("end of day") << QByteArray("23:59:59") << QTime(23, 59, 59, 999) << 1;
        QTest::newRow("end of day, past midnight") << QByteArray("23:59:59") << QTime(0, 0, 1) << 1;
        QTest::newRow("end of day, window over") << QByteArray("23:59:59") << QTime(0, 0, 1, 1) << 0;
        QTest::newRow("half a day away") << QByteArray("21:30:00") << QTime(9, 30, 1) << 0;
        QTest::newRow("unreadable time") << QByteArray("9:30") << QTime(9, 30, 0) << 0;
        QTest::newRow("empty time") << QByteArray("") << QTime(9, 30, 0) << 0;
        QTest::newRow("invalid clock") << QByteArray("") << QTime() << 0;
        // A server time that is not valid means no notice is due, not midnight.
        QTest::newRow("invalid clock, notice at midnight") << QByteArray("00:00:00") << QTime() << 0;
        QTest::newRow("invalid clock, notice at 23:59:58") << QByteArray("23:59:58") << QTime() << 0;
        QTest::newRow("invalid clock, notice at 09:30:00") << QByteArray("09:30:00") << QTime() << 0;
    }

    void dueWindow()
    {
        QFETCH(QByteArray, noticeTime);
        QFETCH(QTime, clock);
        QFETCH(int, emissions);
        setNotices({notice(Quillon::TimeNoticeOpen, noticeTime.constData())});
        QCOMPARE(emissionsAt(clock), emissions);
    }

    void disabledNoticeIsNeverDue()
    {
        setNotices({notice(Quillon::TimeNoticeOpen, "09:30:00", false)});
        QCOMPARE(emissionsAt(QTime(9, 30, 1)), 0);
    }

    void twoNoticesAtOneTimeGiveTwoEmissions()
    {
        setNotices({notice(Quillon::TimeNoticeOpen, "09:30:00"), notice(Quillon::TimeNoticeClose, "09:30:00")});
        QCOMPARE(emissionsAt(QTime(9, 30, 1)), 2);
    }

    void updateChecksAtOnce()
    {
        setNotices({});
        m_now = QDateTime(QDate(2025, 9, 17), QTime(14, 57, 1));
        QSignalSpy spy(&TimeClockMonitor::instance(), &TimeClockMonitor::SignalNoticeTime);
        TimeClockMonitor::instance().updateNotice(Quillon::TimeNoticeClose,
                                                  notice(Quillon::TimeNoticeClose, "14:57:00"));
        QCOMPARE(spy.count(), 1);
        // Switched off: silent from the next check on.
        TimeClockMonitor::instance().updateNotice(Quillon::TimeNoticeClose,
                                                  notice(Quillon::TimeNoticeClose, "14:57:00", false));
        QCOMPARE(spy.count(), 1);
    }

    // Times are read when notices arrive, never by a check: a tick costs the same however
    // long the monitor runs and whatever the texts hold.
    void checksReadNoTimes()
    {
        FrameworkNotices framework;
        auto &live = framework.live();
        live[Quillon::TimeNoticeCallAuction] = notice(Quillon::TimeNoticeCallAuction, "09:15:00");
        live[Quillon::TimeNoticeOpen] = notice(Quillon::TimeNoticeOpen, "9:30"); // does not read
        live[Quillon::TimeNoticeNoonBreak] = notice(Quillon::TimeNoticeNoonBreak, "11:30:00", false);
        live[Quillon::TimeNoticeClose] = notice(Quillon::TimeNoticeClose, "14:57:00");
        TimeClockMonitor &monitor = TimeClockMonitor::instance();
        countReads();
        m_now = QDateTime(QDate(2025, 9, 17), QTime(9, 15, 1));
        monitor.start();
        // Each enabled notice once; the one switched off is never read.
        QCOMPARE(m_reads, 3);
        for (int tick = 0; tick < 100; ++tick)
            QCOMPARE(emissionsAt(QTime(9, 15, 1)), 1);
        QCOMPARE(emissionsAt(QTime(14, 57, 2)), 1);
        QCOMPARE(m_reads, 3);
        // A change is read once, as it arrives.
        monitor.updateNotice(Quillon::TimeNoticeOpen, notice(Quillon::TimeNoticeOpen, "09:30:00"));
        QCOMPARE(m_reads, 4);
        for (int tick = 0; tick < 100; ++tick)
            QCOMPARE(emissionsAt(QTime(9, 30, 1)), 1);
        QCOMPARE(m_reads, 4);
        HOST_VERIFY_NO_WARNINGS();
    }

    // A hand-edited file may hold any number of notices: the monitor keeps MaxNotices, the
    // four the framework knows among them whatever else sorts first, and says so once.
    void noticesBeyondTheBoundAreDropped_data()
    {
        QTest::addColumn<int>("others");
        QTest::addColumn<int>("watchedOthers");
        QTest::addColumn<bool>("warned");
        const int room = TimeClockMonitor::MaxNotices - 4;
        QTest::newRow("at the bound") << room << room << false;
        QTest::newRow("one past") << room + 1 << room << true;
        QTest::newRow("100000") << 100000 << room << true;
    }

    void noticesBeyondTheBoundAreDropped()
    {
        QFETCH(int, others);
        QFETCH(int, watchedOthers);
        QFETCH(bool, warned);
        FrameworkNotices framework;
        auto &live = framework.live();
        // Types below the known ones come first in the map, at 10:00; the known four at 11:00.
        for (int i = 1; i <= others; ++i)
            live.insert(Quillon::TimeNoticeType(-i), notice(Quillon::TimeNoticeType(-i), "10:00:00"));
        for (int type = Quillon::TimeNoticeCallAuction; type <= Quillon::TimeNoticeClose; ++type)
            live.insert(Quillon::TimeNoticeType(type), notice(Quillon::TimeNoticeType(type), "11:00:00"));
        TimeClockMonitor &monitor = TimeClockMonitor::instance();
        countReads();
        const QString dropped = QStringLiteral("timenotice.json: only part of it loaded: %1 notices (at most %2) dropped")
                                    .arg(others + 4 - TimeClockMonitor::MaxNotices)
                                    .arg(TimeClockMonitor::MaxNotices);
        if (warned)
            TestSupport::WarningGuard::expect(dropped);
        m_now = QDateTime(QDate(2025, 9, 17), QTime(12, 0, 0));
        monitor.start();
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(dropped));
        QCOMPARE(m_reads, watchedOthers + 4);
        QCOMPARE(emissionsAt(QTime(10, 0, 1)), watchedOthers);
        QCOMPARE(emissionsAt(QTime(11, 0, 1)), 4);

        // The list is full: the settings dialog's changes of the known four are taken, a new
        // type is not.
        monitor.updateNotice(Quillon::TimeNoticeOpen, notice(Quillon::TimeNoticeOpen, "10:00:00"));
        QCOMPARE(emissionsAt(QTime(10, 0, 1)), watchedOthers + 1);
        TestSupport::WarningGuard::expect(QStringLiteral("timenotice.json: time notice 99 not watched"));
        monitor.updateNotice(Quillon::TimeNoticeType(99), notice(Quillon::TimeNoticeType(99), "10:00:00"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(emissionsAt(QTime(10, 0, 1)), watchedOthers + 1);
    }

    void startCopiesTheFrameworkNoticesAndTicks()
    {
        auto &live = CHostContext::instance().systemConfig().getTimeNotice();
        const auto saved = live;
        live[Quillon::TimeNoticeCallAuction] = notice(Quillon::TimeNoticeCallAuction, "09:15:00");
        m_now = QDateTime(QDate(2025, 9, 17), QTime(9, 15, 1));
        QSignalSpy spy(&TimeClockMonitor::instance(), &TimeClockMonitor::SignalNoticeTime);
        TimeClockMonitor::instance().start();
        QVERIFY(spy.wait(2000));

        // The monitor keeps its own copy: the framework's table no longer matters.
        live = saved;
        spy.clear();
        QTRY_VERIFY(spy.count() >= 1);
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_GUILESS_MAIN(TestTimeClockMonitor)
#include "tst_timeclockmonitor.moc"
