// Saving the screen scheme with its write on the writer's thread: a save nobody waits for
// logs its failure when the write comes back and reports the first of a row of them, a save
// that waits hands the failure to its caller alone, a save that waits lands after the one
// under way, and quitting waits for the write under way.

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "GatedWrites.h"
#include "support/FakeHost.h"
#include "support/TestSupport.h"

#include <Quillon/SystemConfig.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>
#include <thread>

namespace {

// How long a write's result may take to come back before the test fails, on a loaded machine.
const int kComesBackWithinMs = 60000;

// A main window whose part of the scheme is a number the test sets.
class MarkedWindow : public TestSupport::FakeMainWindow
{
public:
    int marker = 0;
    QJsonObject frameScheme() const override { return QJsonObject{{QStringLiteral("marker"), marker}}; }
};

// Lets the gated writes go after a moment, from a thread of its own.
class LaterRelease
{
public:
    explicit LaterRelease(GatedWrites &writes)
        : m_thread([&writes] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            writes.release();
        })
    {
    }
    ~LaterRelease() { m_thread.join(); }

private:
    std::thread m_thread;
};

} // namespace

class TestSchemeSaving : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    MarkedWindow *m_window = nullptr;
    GatedWrites *m_writes = nullptr;

    CSchemeStore &schemes() const { return CHostContext::instance().schemes(); }
    QString schemeFile() const { return QDir(m_userDir.path()).absoluteFilePath(QStringLiteral("scheme.json")); }
    int markerOnDisk() const
    {
        QFile file(schemeFile());
        return file.open(QIODevice::ReadOnly) ? GatedWrites::markerOf(file.readAll()) : -1;
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        Quillon::CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
        Quillon::CSystemConfig::setUserConfigDir(m_userDir.path());
        Quillon::CSystemConfig::reload();
        QVERIFY(schemes().loadSchemeConfigure());
        schemes().setSchemeName(QStringLiteral("默认"));
        schemes().setAutoSaveSchemeFlag(true);
        schemes().markSchemeModified();
        m_window = new MarkedWindow;
    }

    void cleanupTestCase()
    {
        schemes().setSchemeWriteFunction(nullptr);
        schemes().setAutoSaveSchemeFlag(false);
        delete m_window;
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void init()
    {
        m_writes = new GatedWrites;
        schemes().setSchemeWriteFunction(m_writes->function());
    }

    void cleanup()
    {
        m_writes->release();
        schemes().waitForSchemeWrites();
        schemes().setSchemeWriteFunction(nullptr);
        delete m_writes;
        m_writes = nullptr;
        HOST_VERIFY_NO_WARNINGS();
    }

    void backgroundSaveLogsItsFailure()
    {
        m_writes->fail(QStringLiteral("disk full"));
        m_window->marker = 1;
        TestSupport::WarningGuard::expect(QStringLiteral("Scheme not saved: disk full"), 1);
        schemes().saveCurrentSchemeInBackground();
        // The result comes back to the GUI thread by itself.
        QTRY_COMPARE(schemes().lastSaveError(), QStringLiteral("disk full"));
        HOST_VERIFY_NO_WARNINGS();
        // Waiting afterwards reports it no second time.
        QVERIFY(!schemes().waitForSchemeWrites());
        QCoreApplication::processEvents();
        HOST_VERIFY_NO_WARNINGS();

        m_writes->fail(QString());
        m_window->marker = 2;
        schemes().saveCurrentSchemeInBackground();
        QVERIFY(schemes().waitForSchemeWrites());
        QVERIFY(schemes().lastSaveError().isEmpty());
        QCOMPARE(markerOnDisk(), 2);
    }

    // The quit waits for the write under way too, and logs its failure once; a quit asks
    // nothing, so the failure is not reported for the user either.
    void waitingReportsAFailureNotReportedYet()
    {
        int reported = 0;
        const QMetaObject::Connection connection =
            connect(&schemes(), &CSchemeStore::backgroundSaveFailed, this, [&reported] { ++reported; });
        m_writes->fail(QStringLiteral("disk full"));
        m_window->marker = 3;
        TestSupport::WarningGuard::expect(QStringLiteral("Scheme not saved: disk full"), 1);
        schemes().saveCurrentSchemeInBackground();
        QVERIFY(!schemes().waitForSchemeWrites());
        QCOMPARE(schemes().lastSaveError(), QStringLiteral("disk full"));
        HOST_VERIFY_NO_WARNINGS();
        QCoreApplication::processEvents();
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(reported, 0);
        // A save that waits reports nothing either: its caller tells the user.
        QVERIFY(!schemes().saveCurrentScheme());
        QCoreApplication::processEvents();
        QCOMPARE(reported, 0);
        disconnect(connection);
    }

    // Saves nobody waits for, each failing or not as the row says: the user is told of the
    // first failure, of none after it until a write has succeeded (one nobody waited for,
    // or one that waited), then of the next one.
    void backgroundFailuresAreReportedOncePerRow()
    {
        QList<CSaveFailure> reported;
        const QMetaObject::Connection connection = connect(
            &schemes(), &CSchemeStore::backgroundSaveFailed, this,
            [&reported](const CSaveFailure &failure) { reported << failure; });
        // Saves of the rest of this run start from a reported failure or none: a success first.
        m_window->marker = 10;
        QVERIFY(schemes().saveCurrentScheme());
        enum Write { Fails, Succeeds, SucceedsWaited };
        const struct
        {
            Write write;
            int reportedAfter;
        } rows[] = {{Fails, 1},          {Fails, 1}, {Fails, 1}, {Succeeds, 1}, {Fails, 2},
                    {SucceedsWaited, 2}, {Fails, 3}, {Fails, 3}};
        int marker = 10;
        // The log has the first failure of a run; a write that lands ends the run with its count.
        int repeats = 0;
        for (const auto &row : rows) {
            // Each failure in words of its own: the error taken proves that its write came back.
            const QString error = QStringLiteral("disk full %1").arg(marker + 1);
            m_writes->fail(row.write == Fails ? error : QString());
            m_window->marker = ++marker;
            QStringList logged;
            if (row.write != Fails && repeats > 0)
                logged << QStringLiteral("came %1 more times").arg(repeats);
            // A failure after a write that landed starts a run.
            if (row.write == Fails && schemes().lastSaveError().isEmpty())
                logged << QStringLiteral("Scheme not saved: ") + error;
            else if (row.write == Fails)
                ++repeats;
            for (const QString &line : qAsConst(logged))
                TestSupport::WarningGuard::expect(line, 1);
            if (row.write == SucceedsWaited) {
                QVERIFY(schemes().saveCurrentScheme());
                repeats = 0;
            } else if (row.write == Succeeds) {
                QVERIFY(!schemes().lastSaveError().isEmpty());
                schemes().saveCurrentSchemeInBackground();
                // Taken on this thread once it comes back: the error of the failure before goes.
                QTRY_VERIFY_WITH_TIMEOUT(schemes().lastSaveError().isEmpty(), kComesBackWithinMs);
                repeats = 0;
            } else {
                schemes().saveCurrentSchemeInBackground();
                QTRY_COMPARE_WITH_TIMEOUT(schemes().lastSaveError(), error, kComesBackWithinMs);
            }
            HOST_VERIFY_NO_WARNINGS();
            for (const QString &line : qAsConst(logged))
                QVERIFY2(!TestSupport::WarningGuard::awaits(line), qPrintable(QStringLiteral("not logged: ") + line));
            QVERIFY2(reported.size() == row.reportedAfter,
                     qPrintable(QStringLiteral("write %1: %2 reported").arg(marker).arg(reported.size())));
        }
        // The run still under way ends with the next write that lands, not with this test.
        const QString count = QStringLiteral("came %1 more times").arg(repeats);
        TestSupport::WarningGuard::expect(count, 1);
        m_writes->fail(QString());
        m_window->marker = ++marker;
        QVERIFY(schemes().saveCurrentScheme());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(count));
        disconnect(connection);
        QCOMPARE(m_writes->written(), (QList<int>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
        // What and why: the scheme the windows are saved under, its file and the system's words.
        QCOMPARE(reported.first().item(), QStringLiteral("屏幕方案“默认” (scheme.json): disk full 11"));
    }

    void waitedSaveHandsItsFailureToTheCaller()
    {
        m_writes->fail(QStringLiteral("disk full"));
        m_window->marker = 4;
        QVERIFY(!schemes().saveCurrentScheme());
        QCOMPARE(schemes().lastSaveError(), QStringLiteral("disk full"));
        QCoreApplication::processEvents();
        // The caller reports it (as closing the window does); the store logs nothing.
        HOST_VERIFY_NO_WARNINGS();
        m_writes->fail(QString());
        QVERIFY(schemes().saveCurrentScheme());
        QVERIFY(schemes().lastSaveError().isEmpty());
        QCOMPARE(markerOnDisk(), 4);
    }

    // A save that waits comes after the one under way and is the one the file keeps.
    void waitedSaveLandsAfterTheOneUnderWay()
    {
        m_writes->hold();
        m_window->marker = 5;
        schemes().saveCurrentSchemeInBackground();
        m_writes->waitForStarted(1);
        m_window->marker = 6;
        {
            const LaterRelease release(*m_writes);
            QVERIFY(schemes().saveCurrentScheme());
        }
        QCOMPARE(m_writes->written(), (QList<int>{5, 6}));
        QCOMPARE(markerOnDisk(), 6);
    }

    // A hold (a page being built) writes nothing as it begins, unlike turning saving off; a
    // save that comes due under it (a box of the build runs the event loop) describes the
    // windows once the last hold has ended, with what they hold then.
    void aSaveDueUnderAHoldComesAfterIt()
    {
        m_window->marker = 8;
        schemes().markSchemeModified();
        QVERIFY(schemes().hasScheduledSave());
        {
            const CSchemeStore::SaveHold outer(schemes());
            {
                const CSchemeStore::SaveHold inner(schemes());
                QVERIFY(
                    TestSupport::waitUntil([this] { return !schemes().hasScheduledSave(); }, TestSupport::BackstopMs));
                m_window->marker = 9;
            }
            QVERIFY(!schemes().hasScheduledSave());
            QVERIFY(schemes().waitForSchemeWrites());
            QCOMPARE(m_writes->written(), QList<int>());
        }
        QVERIFY(schemes().hasScheduledSave());
        QVERIFY(schemes().flushScheduledSave());
        QCOMPARE(m_writes->written(), QList<int>{9});
        QCOMPARE(markerOnDisk(), 9);
    }

    // Last: the application quits once per process.
    void quitWaitsForTheWriteUnderWay()
    {
        m_writes->hold();
        m_window->marker = 7;
        schemes().saveCurrentSchemeInBackground();
        m_writes->waitForStarted(1);
        const LaterRelease release(*m_writes);
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        // The quit returned only once the write was on disk.
        QCOMPARE(m_writes->written(), QList<int>{7});
        QCOMPARE(markerOnDisk(), 7);
    }
};

HOST_TEST_MAIN(TestSchemeSaving)
#include "tst_schemesaving.moc"
