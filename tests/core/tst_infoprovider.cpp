/*
 * Runs CInfoProvider with a real SQLite file, a local HTTP server and the provider's own worker
 * thread. configure writes the addresses and the interval to quillon.json before a provider
 * starts; init opens the store and starts the worker, which asks the server, stores what it gets
 * and then announces it through OnNewInfoNotify. The announcement blocks the worker until the GUI
 * thread has handled it, so tests wait with QTRY_ macros that keep events flowing. The server and
 * its request counts are shared by the tests, while the store starts afresh for each. A test stops
 * the provider before it opens the database itself.
 */
#include "core/HostContext.h"
#include "core/InfoProvider.h"
#include "core/SQLite3DB.h"
#include "core/SQLite3Query.h"
#include "support/FifoGuard.h"
#include "support/LocalHttpServer.h"
#include "support/TestSupport.h"

#include <Quillon/Quillon.h>

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>

#include <chrono>
#include <future>
#include <memory>

// QTest keeps data columns as metatypes, so an Answer needs this to pass through addColumn and
// QFETCH.
Q_DECLARE_METATYPE(LocalHttpServer::Answer)

// Stands in for a main window: counts the announcements it handles on the GUI thread.
class NoticeReceiver : public QObject
{
    Q_OBJECT
public:
    // In order of arrival. The slot runs on the thread that also reads the list, so it needs no
    // lock.
    QList<InfoProviderNotifyType> received;

public slots:
    void onNewInfoNotify(InfoProviderNotifyType type) { received.append(type); }
};

class TestInfoProvider : public QObject
{
    Q_OBJECT

    // Milliseconds between polls where a test waits for polls to happen.
    static constexpr int kFastPoll = 20;

    LocalHttpServer m_server;
    // One folder for the whole run, whose quillon.json is overwritten by configure. The store
    // lives in m_user instead, which init() replaces.
    QTemporaryDir m_system;
    std::unique_ptr<QTemporaryDir> m_user;

    // A path left empty writes an empty address, which switches that request off. The file is
    // truncated, so keys from an earlier test do not survive. Tests that need polls soon shorten
    // the interval with setPollInterval; those that want none to come pass 3600.
    void configure(int interval, const QString &popupPath, const QString &infoPath = QString(),
                   const QString &researchPath = QString())
    {
        QJsonObject settings;
        settings.insert("popupUrl", popupPath.isEmpty() ? QString() : m_server.url(popupPath).toString());
        settings.insert("popupInterval", interval);
        settings.insert("infoUrl", infoPath.isEmpty() ? QString() : m_server.url(infoPath).toString());
        settings.insert("researchUrl", researchPath.isEmpty() ? QString() : m_server.url(researchPath).toString());
        QFile file(m_system.filePath("quillon.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(settings).toJson());
        file.close();
        // Set after close(), when the buffered settings are on disk, so that whoever reads the
        // folder finds the whole file.
        Quillon::CSystemConfig::setSystemConfigDir(m_system.path());
        Quillon::CSystemConfig::setUserConfigDir(m_user->path());
    }

    QString dbPath() const { return m_user->filePath("info"); }

    // Connect before init(), or the first announcement can be missed. Blocking holds the worker
    // until the slot has run, so it cannot send its next request before the announcement is
    // counted; waitForPolls depends on that. With this connection type, a signal emitted on the
    // receiver's own thread would deadlock.
    static void listen(CInfoProvider &provider, NoticeReceiver &receiver)
    {
        QObject::connect(&provider, &CInfoProvider::OnNewInfoNotify, &receiver, &NoticeReceiver::onNewInfoNotify,
                         Qt::BlockingQueuedConnection);
    }

    // Lets the worker poll until the server has seen count more requests for path. One
    // request more is awaited: the worker announces an answer before it polls again.
    void waitForPolls(const QByteArray &path, int count)
    {
        // Counted from now, as the path may have been asked before. With 7 requests seen and count
        // 2 the target is 10: the tenth can only go out once the answer to the ninth has been
        // dealt with.
        const int target = m_server.requestCount(path) + count + 1;
        // The macro runs the event loop between its checks. A plain sleep here would leave the
        // worker stuck in a blocking announcement, and the count would stand still.
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(path) >= target, 10000);
    }

    // Stops the provider from a helper thread, so the test waits for it with QTRY_
    // instead of timing it; a stop that waits for the poll interval never finishes.
    static void stopPromptly(CInfoProvider &provider)
    {
        // The future's destructor waits for the helper thread, so stop() is no longer using the
        // provider when this function returns.
        auto stopped = std::async(std::launch::async, [&provider] { provider.stop(); });
        QTRY_VERIFY(stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    }

    // Opens a connection of its own to the file, so call it after stop(), when the worker can no
    // longer write.
    int storedPopups()
    {
        CSQLite3DB db;
        const QByteArray path = dbPath().toUtf8();
        db.open(path.constData());
        return db.execScalar("select count(*) from popup;");
    }

    // Every row of a query, fields joined, for comparing a database before and after.
    QStringList rowsOf(const char *sql)
    {
        // For example, the first relate row of oldStoreGainsTheCodeIndex, read with its rowid,
        // becomes "1|1|600000". A null is written as <null>, so it cannot pass for an empty text.
        CSQLite3DB db;
        const QByteArray path = dbPath().toUtf8();
        db.open(path.constData());
        QStringList rows;
        for (CSQLite3Query query = db.execQuery(sql); !query.eof(); query.nextRow()) {
            QStringList fields;
            for (int i = 0; i < query.numFields(); ++i)
                fields << QString::fromUtf8(query.getStringField(i, "<null>"));
            rows << fields.join(QLatin1Char('|'));
        }
        return rows;
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_system.isValid());
        QVERIFY(m_server.start());
    }

    // QtTest calls this before each test function and each data row. The previous folder is
    // deleted with its store as the new one takes its place, so no row is left over from another
    // test.
    void init()
    {
        m_user = std::make_unique<QTemporaryDir>();
        QVERIFY(m_user->isValid());
    }

    // The configuration folders are static settings and would otherwise go on naming temporary
    // folders that are deleted with this object.
    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void newNoticeIsStoredAndAnnouncedOnce()
    {
        // The line break is no part of the id: the store has to hold 42.
        m_server.setAnswer("/popup", LocalHttpServer::ok("42\r\n"));
        configure(1, "/popup");
        CInfoProvider provider;
        provider.setPollInterval(kFastPoll);
        NoticeReceiver receiver;
        listen(provider, receiver);
        QVERIFY(provider.init(dbPath()));
        QVERIFY(!provider.hasUnopenedPopup());

        QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), 1, 5000);
        QCOMPARE(receiver.received.first(), InfoNotifyPopup);
        // Two more answers with the same id are dealt with before the count is checked again,
        // which is what makes "once" a real check.
        waitForPolls("/popup", 2);
        QCOMPARE(receiver.received.size(), 1);

        // What the main window does with it.
        QVERIFY(provider.hasUnopenedPopup());
        QCOMPARE(provider.latestUnopenedPopup(), QStringLiteral("42"));
        QVERIFY(provider.setPopupOpened("42"));
        QVERIFY(!provider.hasUnopenedPopup());
        QCOMPARE(provider.latestUnopenedPopup(), QStringLiteral("42")); // the last one seen
        // 41 was never stored, so there is nothing to mark and the call reports false.
        QVERIFY(!provider.setPopupOpened("41"));
        // Anything but a plain number is refused. Taken over into a statement as it stands, this
        // text would match every row.
        QVERIFY(!provider.setPopupOpened("42 or 1=1"));

        m_server.setAnswer("/popup", LocalHttpServer::ok("43"));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), 2, 5000);
        QCOMPARE(provider.latestUnopenedPopup(), QStringLiteral("43"));
        provider.stop();
        // 42 and 43, one row each, however often either was polled.
        QCOMPARE(storedPopups(), 2);
    }

    // The notice the server still serves is the newest stored, however many older ones the
    // store holds: a start neither announces it again nor brings it back unopened.
    void restartDoesNotAnnounceAgain_data()
    {
        QTest::addColumn<int>("older"); // opened notices stored before it
        QTest::newRow("alone") << 0;
        QTest::newRow("after an older one") << 1;
        QTest::newRow("after older ones") << 3;
    }

    void restartDoesNotAnnounceAgain()
    {
        QFETCH(int, older);
        m_server.setAnswer("/again", LocalHttpServer::ok("77"));
        configure(1, "/again");
        {
            // The block ends the first provider before the rows below are written, so that two
            // connections do not compete for the file.
            CInfoProvider provider;
            provider.setPollInterval(kFastPoll);
            NoticeReceiver receiver;
            listen(provider, receiver);
            QVERIFY(provider.init(dbPath()));
            QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), 1, 5000);
            provider.stop();
        }
        {
            CSQLite3DB db;
            const QByteArray path = dbPath().toUtf8();
            db.open(path.constData());
            for (int i = 0; i < older; ++i) {
                // With older at 3 this adds 60, 61 and 62, opened, with times about a thousand
                // seconds back. 77 stays the newest by time although it is no longer the last row
                // inserted.
                const QByteArray row = QStringLiteral("insert into popup([id],[time],[open]) values('%1',%2,1);")
                                           .arg(60 + i)
                                           .arg(QDateTime::currentSecsSinceEpoch() - 1000 + i)
                                           .toUtf8();
                db.execDML(row.constData());
            }
        }
        // The body now carries a line break: still the same notice.
        m_server.setAnswer("/again", LocalHttpServer::ok("77\n"));
        CInfoProvider provider;
        provider.setPollInterval(kFastPoll);
        NoticeReceiver receiver;
        listen(provider, receiver);
        QVERIFY(provider.init(dbPath()));
        QCOMPARE(provider.latestUnopenedPopup(), QStringLiteral("77"));
        waitForPolls("/again", 2);
        QVERIFY(receiver.received.isEmpty());
        // Opened, it stays so at the next start too.
        QVERIFY(provider.setPopupOpened("77"));
        provider.stop();
        QCOMPARE(storedPopups(), 1 + older);
        // A third start, now with no unopened notice left: 77 has to be recognised although it is
        // marked as opened.
        CInfoProvider again;
        again.setPollInterval(kFastPoll);
        NoticeReceiver later;
        listen(again, later);
        QVERIFY(again.init(dbPath()));
        waitForPolls("/again", 2);
        QVERIFY(later.received.isEmpty());
        QVERIFY(!again.hasUnopenedPopup());
        again.stop();
        QCOMPARE(storedPopups(), 1 + older);
    }

    void failedPollsStoreNothing_data()
    {
        QTest::addColumn<LocalHttpServer::Answer>("answer");
        QTest::addColumn<int>("announcements");
        // The body would be a valid id, so only the status keeps it out of the store.
        QTest::newRow("404 with a body") << LocalHttpServer::status(404, "5") << 0;
        QTest::newRow("closed connection") << LocalHttpServer::closed() << 0;
        // One byte above the limit is the smallest reply that has to be turned down for its size.
        QTest::newRow("too large") << LocalHttpServer::ok(QByteArray(CInfoProvider::MaxReplySize + 1, '1')) << 0;
        // Remembered and announced, but not a notice id: nothing to show.
        QTest::newRow("not a number") << LocalHttpServer::ok("<html>busy</html>") << 1;
        QTest::newRow("json") << LocalHttpServer::ok("{\"id\": 5}") << 1;
    }

    void failedPollsStoreNothing()
    {
        QFETCH(LocalHttpServer::Answer, answer);
        QFETCH(int, announcements);
        m_server.setAnswer("/bad", answer);
        configure(1, "/bad");
        CInfoProvider provider;
        provider.setPollInterval(kFastPoll);
        NoticeReceiver receiver;
        listen(provider, receiver);
        QVERIFY(provider.init(dbPath()));
        waitForPolls("/bad", 2);
        // At least two polls have been answered by now. The rows that expect 1 show that text
        // which is no id is also announced just once while it stays the same.
        QCOMPARE(receiver.received.size(), announcements);
        QVERIFY(!provider.hasUnopenedPopup());
        provider.stop();
        QCOMPARE(storedPopups(), 0);
    }

    void noPopupUrlPollsNothing()
    {
        configure(1, QString());
        // Counts requests for all paths, so a poll sent to an unexpected address would be noticed
        // as well.
        const int before = m_server.requests().size();
        CInfoProvider provider;
        NoticeReceiver receiver;
        listen(provider, receiver);
        QVERIFY(provider.init(dbPath()));
        // The worker's step itself: without a popup URL it asks nothing and announces nothing.
        provider.pollPopup();
        // Gives an announcement waiting for this thread the chance to arrive; without it the list
        // would be empty in any case.
        QCoreApplication::processEvents();
        QVERIFY(receiver.received.isEmpty());
        QCOMPARE(m_server.requests().size(), before);
        provider.stop();
    }

    void stopIsPromptDuringLongInterval()
    {
        // No setPollInterval here: the worker settles into the long wait, and stop() has to wake
        // it.
        configure(3600, "/never");
        CInfoProvider provider;
        QVERIFY(provider.init(dbPath()));
        stopPromptly(provider);

        // Right after the start the worker may not wait yet: the wake must not get lost.
        for (int i = 0; i < 20; ++i) {
            // Declared before the provider and so destroyed after it: the folder outlives the
            // store opened in it.
            QTemporaryDir dir;
            CInfoProvider quick;
            QVERIFY(quick.init(dir.filePath("info")));
            // stop() races with the worker's first steps. Twenty rounds give the narrow moment
            // between start and wait a fair chance to be hit.
            stopPromptly(quick);
        }
        // The first poll comes when the interval has run out, not at the start, so even 21 starts
        // send no request.
        QCOMPARE(m_server.requestCount("/never"), 0);
    }

    void stopWhileAnnouncementWaits()
    {
        m_server.setAnswer("/pending", LocalHttpServer::ok("9"));
        configure(1, "/pending");
        CInfoProvider provider;
        provider.setPollInterval(kFastPoll);
        NoticeReceiver receiver;
        listen(provider, receiver);
        QVERIFY(provider.init(dbPath()));
        // Busy without delivering events until the worker has stored the notice: its
        // announcement then waits for this thread.
        QDeadlineTimer deadline(10000);
        // Yields instead of using QTRY_, which would deliver the announcement and so remove the
        // very state this test needs.
        while (!provider.hasUnopenedPopup() && !deadline.hasExpired())
            QThread::yieldCurrentThread();
        QVERIFY(provider.hasUnopenedPopup());
        // The worker may now be blocked until this thread handles its signal, while this thread
        // waits for the worker to end. stop() has to resolve that without a deadlock.
        provider.stop();
        // Whether the announcement still arrives or is given up is left open; it must not come
        // twice.
        QVERIFY(receiver.received.size() <= 1);
    }

    void destructionStopsTheWorker()
    {
        configure(3600, "/never");
        auto provider = std::make_unique<CInfoProvider>();
        QVERIFY(provider->init(dbPath()));
        // The destructor is called without stop() before it and has to end the worker by itself.
        // It runs on a helper thread so that a hang shows up as a failed check here.
        auto destroyed = std::async(std::launch::async, [&provider] { provider.reset(); });
        QTRY_VERIFY(destroyed.wait_for(std::chrono::seconds(0)) == std::future_status::ready);
    }

    void initFailsWithoutDatabase()
    {
        configure(1, "/popup");
        CInfoProvider provider;
        provider.setPollInterval(kFastPoll);
        NoticeReceiver receiver;
        listen(provider, receiver);
        // SQLite creates a missing file but no missing folders, so this path cannot be opened.
        QVERIFY(!provider.init(m_user->filePath("missing/folder/info")));
        QVERIFY(!provider.hasUnopenedPopup());
        QCOMPARE(provider.latestUnopenedPopup(), QString());
        QVERIFY(!provider.setPopupOpened("1"));
        QVERIFY(!provider.addPopup("1"));
        // Three entries beforehand show that a failed query empties the list and does not leave
        // old items in it.
        std::vector<InfoItem> items(3);
        QVERIFY(!provider.queryInfoList("600000", items, false));
        QVERIFY(items.empty());
        QCoreApplication::processEvents();
        QVERIFY(receiver.received.isEmpty()); // no worker
        provider.stop();
    }

    // Only a regular file is the notice store, or none (SQLite then makes one): a FIFO, a
    // device or a folder in its place is neither opened nor written over, and no worker runs.
    void aStoreThatIsNoRegularFileIsNotOpened_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a FIFO") << "fifo";
        QTest::newRow("a link to a device") << "device";
        QTest::newRow("a folder") << "folder";
    }

    void aStoreThatIsNoRegularFileIsNotOpened()
    {
        QFETCH(QString, kind);
        configure(1, "/popup");
        const QString path = dbPath();
        std::unique_ptr<TestSupport::FifoGuard> fifo;
        if (kind == "fifo") {
            fifo = std::make_unique<TestSupport::FifoGuard>(QStringList{path});
            QVERIFY(fifo->made());
        } else if (kind == "device") {
            // The device opens for reading and writing without an error, so only a look at the
            // file type can refuse it.
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        } else {
            QVERIFY(QDir().mkpath(path));
        }
        CInfoProvider provider;
        provider.setPollInterval(kFastPoll);
        const QString told = QStringLiteral("Notice store not opened: %1 , not a regular file").arg(path);
        // Registered before init(), which is where the warning is given. The two checks after it
        // show that this warning came and no other.
        TestSupport::WarningGuard::expect(told);
        QVERIFY(!provider.init(path));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(told));
        QVERIFY(!provider.addPopup("1"));
        provider.stop();
        if (fifo)
            QVERIFY2(fifo->faults().isEmpty(), qPrintable(fifo->faults()));
        else if (kind == "device")
            QCOMPARE(QFileInfo(path).symLinkTarget(), QStringLiteral("/dev/null"));
        else
            QVERIFY(QDir(path).isEmpty());
    }

    void oldPopupTableIsUpgraded()
    {
        {
            CSQLite3DB db;
            const QByteArray path = dbPath().toUtf8();
            db.open(path.constData());
            // The older layout has no open column. Its rows have to count as unopened after the
            // upgrade.
            db.execDML(
                "create table popup([id] integer primary key on conflict replace unique not null,[time] integer not null);");
            // Ids and times are in different order on purpose: 12 has the latest time, 300, though
            // 13 is the larger id. Once 12 is opened, 13 with 200 comes before 11 with 100.
            db.execDML("insert into popup values(11, 100), (12, 300), (13, 200);");
        }
        configure(3600, QString());
        CInfoProvider provider;
        QVERIFY(provider.init(dbPath()));
        QVERIFY(provider.hasUnopenedPopup());
        QCOMPARE(provider.latestUnopenedPopup(), QStringLiteral("12"));
        QVERIFY(provider.setPopupOpened("12"));
        QCOMPARE(provider.latestUnopenedPopup(), QStringLiteral("13"));
        provider.stop();
        QCOMPARE(storedPopups(), 3);
    }

    // A store made before the code index gains it at start; no stored row or table changes,
    // and listing by code, which ignores case, finds its rows through it.
    void oldStoreGainsTheCodeIndex()
    {
        {
            CSQLite3DB db;
            const QByteArray path = dbPath().toUtf8();
            db.open(path.constData());
            db.execDML("create table info([id] bigint primary key unique not null,[title] char(128) not null,"
                       "[type] integer not null,[time] bigint not null);");
            db.execDML("create table relate([id] bigint not null,[code] char(32) not null collate nocase);");
            db.execDML("insert into info values(1, 'one', 0, 100), (2, 'two', 1, 300), (3, 'three', 2, 200);");
            // Id 3 belongs to two codes, and one code is spelled in two ways. Asking for ABCDEF
            // has to find ids 2 and 3, with 2 in front because its time is 300 against 200.
            db.execDML("insert into relate values(1, '600000'), (2, 'AbCdEf'), (3, '600000'), (3, 'abcdef');");
        }
        const char *const tables = "select type, name, sql from sqlite_master where type = 'table' order by name;";
        const QStringList tablesBefore = rowsOf(tables);
        // The rowid is read along, so a table that was rebuilt with its rows in another order
        // would not compare equal.
        const QStringList relateBefore = rowsOf("select rowid, * from relate order by rowid;");
        const QStringList infoBefore = rowsOf("select rowid, * from info order by rowid;");

        configure(3600, QString());
        // The first start adds the index; the second finds it in place and must neither fail nor
        // add another.
        for (int start = 0; start < 2; ++start) {
            CInfoProvider provider;
            QVERIFY(provider.init(dbPath()));
            std::vector<InfoItem> list;
            QVERIFY(provider.queryInfoList("ABCDEF", list, false));
            QCOMPARE(int(list.size()), 2);
            QCOMPARE(list.front().id, Q_INT64_C(2));
            provider.stop();
        }

        // Indexes that SQLite makes by itself for unique columns have no sql text, so the
        // condition leaves only those created by a statement.
        QCOMPARE(
            rowsOf(
                "select count(*) from sqlite_master where type = 'index' and tbl_name = 'relate' and sql is not null;"),
            QStringList{"1"});
        // SQLite can use an index for a comparison only if their collations agree. The column is
        // nocase, so the plan also shows that the index kept this.
        const QStringList plan =
            rowsOf("explain query plan select info.id from info inner join relate on info.id=relate.id"
                   " where relate.code='abcdef' order by info.time desc limit 30;");
        QVERIFY2(plan.join('\n').contains(QStringLiteral("USING INDEX relate_code")), qPrintable(plan.join('\n')));
        QCOMPARE(rowsOf("select rowid, * from relate order by rowid;"), relateBefore);
        QCOMPARE(rowsOf("select rowid, * from info order by rowid;"), infoBefore);
        // Each old table has to be there with its definition unchanged. This is no comparison of
        // the whole lists, because a start may add tables.
        for (const QString &table : tablesBefore)
            QVERIFY2(rowsOf(tables).contains(table), qPrintable(table));
    }

    // A store made before the popup indexes gains them at start. The main window's poll
    // (is there an unopened notice, which is the newest) and the start's look at the newest
    // notice then read through them: no pass over the whole table, no sorting of it.
    void oldStoreGainsThePopupIndexes()
    {
        {
            CSQLite3DB db;
            const QByteArray path = dbPath().toUtf8();
            db.open(path.constData());
            db.execDML("create table popup([id] integer primary key on conflict replace unique not null,"
                       "[time] integer not null,[open] integer not null default 0);");
            // The newest row, 12, is already opened. Among the unopened ones 14 has the latest
            // time, 300, against 200 for 13 and 50 for 15, so 14 is the expected answer.
            db.execDML("insert into popup values(11, 100, 1), (12, 400, 1), (13, 200, 0), (14, 300, 0), (15, 50, 0);");
        }
        const QStringList rowsBefore = rowsOf("select * from popup order by id;");
        configure(3600, QString());
        for (int start = 0; start < 2; ++start) {
            CInfoProvider provider;
            QVERIFY(provider.init(dbPath()));
            QVERIFY(provider.hasUnopenedPopup());
            QCOMPARE(provider.latestUnopenedPopup(), QStringLiteral("14"));
            provider.stop();
        }
        QCOMPARE(rowsOf("select name from sqlite_master where type = 'index' and tbl_name = 'popup' and sql is not null"
                        " order by name;"),
                 (QStringList{"popup_open_time", "popup_time"}));
        QCOMPARE(rowsOf("select * from popup order by id;"), rowsBefore);

        const struct
        {
            const char *sql;
            // The text expected after "USING COVERING INDEX". Where it ends in (open=?), the index
            // has to be searched by that column and not just read from end to end.
            const char *index;
        } queries[] = {{"select exists(select 1 from popup where open=0);", "popup_open_time (open=?)"},
                       {"select id from popup where open=0 order by time desc limit 1;", "popup_open_time (open=?)"},
                       {"select [id] from popup order by [time] desc limit 1;", "popup_time"}};
        for (const auto &query : queries) {
            const QString plan = rowsOf((QByteArray("explain query plan ") + query.sql).constData()).join('\n');
            // A covering index holds all the columns the query needs, so the table itself is not
            // read.
            QVERIFY2(plan.contains(QStringLiteral("USING COVERING INDEX ") + query.index), qPrintable(plan));
            // SQLite reports a sort as a temporary B-tree. Its absence shows that the rows come
            // out of the index in order of time.
            QVERIFY2(!plan.contains(QStringLiteral("TEMP B-TREE")), qPrintable(plan));
        }

        // Opening the last unopened ones leaves nothing to find.
        CInfoProvider provider;
        QVERIFY(provider.init(dbPath()));
        for (const char *id : {"13", "14", "15"})
            QVERIFY(provider.setPopupOpened(id));
        QVERIFY(!provider.hasUnopenedPopup());
        provider.stop();
    }

    void knownNoticeBecomesUnopenedAgain()
    {
        configure(3600, QString());
        CInfoProvider provider;
        QVERIFY(provider.init(dbPath()));
        QVERIFY(provider.addPopup("5"));
        QVERIFY(provider.setPopupOpened("5"));
        QVERIFY(!provider.hasUnopenedPopup());
        // Adding a stored id replaces its row and marks it unopened again; the count of 1 at the
        // end shows that no second row appears. A poll that passed on an id already known would
        // thus bring an opened notice back.
        QVERIFY(provider.addPopup("5"));
        QVERIFY(provider.hasUnopenedPopup());
        QVERIFY(!provider.addPopup("5'); drop table popup; --"));
        // Shows that the table is still there and that notice 5 is unaffected by the refused text.
        QVERIFY(provider.hasUnopenedPopup());
        provider.stop();
        QCOMPARE(storedPopups(), 1);
    }

    void infoItemsAreStoredAndListed()
    {
        configure(3600, QString());
        CInfoProvider provider;
        QVERIFY(provider.init(dbPath()));
        QJsonArray items;
        // Adding i * 100 moves the minutes: i = 35 gives 20240101003500, that is 00:35:00. So id
        // 1035 is the newest and has to head the list.
        for (int i = 1; i <= 35; ++i) {
            items.append(QJsonObject{{"id", 1000 + i},
                                     {"title", QStringLiteral("公告 %1").arg(i)},
                                     {"type", i % 3},
                                     {"ggtime", QString::number(Q_INT64_C(20240101000000) + i * 100)}});
        }
        // Older than the other 35 and without a type. It makes 36 stored items, of which the list
        // must not show this one.
        items.append(
            QJsonObject{{"id", 2000}, {"title", QString(200, QLatin1Char('t'))}, {"ggtime", "20230101120000"}});
        QVERIFY(provider.storeInfo("600000", QJsonDocument(items)));

        std::vector<InfoItem> list;
        // A longer code reads as its first six characters; codes compare without case.
        QVERIFY(provider.queryInfoList("600000.SH", list, false));
        // A list holds at most 30 items, newest first: here 1035 down to 1006.
        QCOMPARE(int(list.size()), 30);
        QCOMPARE(list.front().id, Q_INT64_C(1035));
        QCOMPARE(QString::fromUtf8(list.front().title), QStringLiteral("公告 35"));
        QCOMPARE(list.front().type, 35 % 3);
        QCOMPARE(list.front().time, Q_INT64_C(20240101003500));

        // An id already stored fails the whole batch.
        QJsonArray again{QJsonObject{{"id", 3000}, {"title", "new"}, {"ggtime", "20250101000000"}},
                         QJsonObject{{"id", 1001}, {"title", "dup"}, {"ggtime", "20250101000000"}}};
        // Item 3000 is valid and would be the newest. That 1035 still heads the list afterwards
        // shows that it was taken back together with the duplicate 1001.
        QVERIFY(!provider.storeInfo("600000", QJsonDocument(again)));
        QVERIFY(provider.queryInfoList("600000", list, false));
        QCOMPARE(list.front().id, Q_INT64_C(1035));
        // The document has to be an array; a single object is refused, even with a valid id in it.
        QVERIFY(!provider.storeInfo("600000", QJsonDocument(QJsonObject{{"id", 1}})));

        QVERIFY(provider.storeInfo(
            "abcdef", QJsonDocument(QJsonArray{QJsonObject{
                          {"id", 2001}, {"title", QString(200, QLatin1Char('t'))}, {"ggtime", 20230101120000.0}}})));
        QVERIFY(provider.queryInfoList("ABCDEF", list, false));
        QCOMPARE(int(list.size()), 1);
        // The title field takes 127 bytes and the closing zero, so 200 letters are cut to 127.
        QCOMPARE(qstrlen(list.front().title), 127u);
        // Here the time was sent as a JSON number and not as text. Both forms have to give the
        // same value; a double holds whole numbers of this size exactly.
        QCOMPARE(list.front().time, Q_INT64_C(20230101120000));
        // The item was sent without a type, which reads as 0.
        QCOMPARE(list.front().type, 0);

        // A title cut inside a character keeps whole characters only.
        QVERIFY(
            provider.storeInfo("000001", QJsonDocument(QJsonArray{QJsonObject{
                                             {"id", 2002}, {"title", QString(60, QChar(0x516C))}, {"ggtime", "1"}}})));
        QVERIFY(provider.queryInfoList("000001", list, false));
        // The character takes three bytes in UTF-8. 127 bytes hold 42 of them with one byte left
        // over, which is dropped: 42 * 3 = 126.
        QCOMPARE(qstrlen(list.front().title), 126u);
        QCOMPARE(QString::fromUtf8(list.front().title), QString(42, QChar(0x516C)));
        provider.stop();
    }

    void itemPagesOpenInWebDialogs()
    {
        // Records the arguments of one call to the opener, so no dialog has to be shown.
        struct Opened
        {
            QWidget *parent;
            CAbstractViewContainer *container;
            QUrl url;
            QString title;
            int width;
            int height;
            bool scrollBars;
        };
        QList<Opened> opened;
        CHostContext &context = CHostContext::instance();
        // The context is one object for the whole process and the lambda refers to a local list.
        // The opener therefore has to be taken back before this function ends.
        context.setWebDialogOpener([&opened](QWidget *parent, CAbstractViewContainer *container, const QUrl &url,
                                             const QString &title, int width, int height, bool scrollBars) {
            opened.append({parent, container, url, title, width, height, scrollBars});
        });

        InfoItem info;
        info.id = 7;
        info.time = Q_INT64_C(20240506101112);
        ResearchItem research;
        research.id = 12;
        research.time = Q_INT64_C(20231231235959);

        // Without page addresses nothing opens.
        configure(3600, QString());
        {
            CInfoProvider provider;
            QVERIFY(provider.init(dbPath()));
            QVERIFY(!provider.openInfoItem(info));
            QVERIFY(!provider.openResearchItem(research));
            provider.stop();
        }
        QVERIFY(opened.isEmpty());

        // Written by hand because configure knows no keys for the page addresses.
        QFile file(m_system.filePath("quillon.json"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(QJsonDocument(QJsonObject{{"popupInterval", 3600},
                                             {"infoPopupUrl", "http://info.example.com/pages/"},
                                             {"researchPopupUrl", "http://research.example.com/r/"}})
                       .toJson());
        file.close();
        // The folders have not changed since the last configure, so the new content has to be read
        // explicitly.
        Quillon::CSystemConfig::reload();
        CInfoProvider provider;
        QVERIFY(provider.init(dbPath()));
        QVERIFY(provider.openInfoItem(info));
        QVERIFY(provider.openResearchItem(research));
        provider.stop();
        context.setWebDialogOpener(nullptr);

        QCOMPARE(opened.size(), 2);
        // The address is the base, the date part of the time, and the id: 20240506101112 without
        // its last six digits is 20240506, then 7.html.
        QCOMPARE(opened.at(0).url, QUrl(QStringLiteral("http://info.example.com/pages/20240506/7.html")));
        QCOMPARE(opened.at(1).url, QUrl(QStringLiteral("http://research.example.com/r/20231231/12.html")));
        for (const Opened &dialog : opened) {
            QVERIFY(!dialog.parent && !dialog.container);
            QVERIFY(dialog.title.isEmpty());
            QCOMPARE(QSize(dialog.width, dialog.height), QSize(800, 600));
            QVERIFY(dialog.scrollBars);
        }
    }

    void researchItemsAreStoredAndListed()
    {
        configure(3600, QString());
        CInfoProvider provider;
        QVERIFY(provider.init(dbPath()));
        QJsonArray items{
            QJsonObject{
                {"id", 1}, {"title", "older"}, {"ybType", "深度报告-行业研究-季报"}, {"reporttime", "20240101000000"}},
            QJsonObject{{"id", 2}, {"title", "newer"}, {"ybType", "short"}, {"reporttime", "20240202000000"}}};
        QVERIFY(provider.storeResearch("300750", QJsonDocument(items)));
        std::vector<ResearchItem> list;
        QVERIFY(provider.queryResearchList("300750", list, false));
        QCOMPARE(int(list.size()), 2);
        // Stored second and listed first: the order follows reporttime.
        QCOMPARE(QByteArray(list[0].title), QByteArray("newer"));
        QCOMPARE(QByteArray(list[0].type), QByteArray("short"));
        // The type field takes at most 15 bytes. Four characters of three bytes and the hyphen
        // make 13; the next character would need 16, so it is left out whole.
        QVERIFY(qstrlen(list[1].type) <= 15);
        QCOMPARE(QString::fromUtf8(list[1].type), QStringLiteral("深度报告-"));
        // A code without items is no failure: the call succeeds and the list left from the
        // previous query is emptied. Without a database the query itself fails.
        QVERIFY(provider.queryResearchList("999999", list, false));
        QVERIFY(list.empty());
        provider.stop();
    }

    // The popup address is asked when its interval runs out, not on every wake: the fetches
    // that wake the worker in between leave it alone.
    void fetchesDoNotPollThePopup()
    {
        m_server.setAnswer("/popup", LocalHttpServer::ok("5"));
        m_server.setAnswer("/info", LocalHttpServer::ok("[]"));
        configure(3600, "/popup", "/info");
        CInfoProvider provider;
        NoticeReceiver receiver;
        listen(provider, receiver);
        // Other tests poll this path too, so both counts are taken before init() starts the
        // worker.
        const int popupPolls = m_server.requestCount("/popup");
        const int fetches = m_server.requestCount("/info");
        QVERIFY(provider.init(dbPath()));
        for (int i = 1; i <= 3; ++i) {
            provider.requestInfo("600519");
            // Waiting for each announcement before the next request makes the worker wake three
            // times and keeps it from handling all three in one go. The empty array that the
            // server sends is announced all the same.
            QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), i, 5000);
        }
        QCOMPARE(receiver.received, (QList<InfoProviderNotifyType>{InfoNotifyInfo, InfoNotifyInfo, InfoNotifyInfo}));
        QCOMPARE(m_server.requestCount("/info"), fetches + 3);
        QCOMPARE(m_server.requestCount("/popup"), popupPolls);
        QVERIFY(!provider.hasUnopenedPopup());
        provider.stop();
    }

    void queuedFetchesReachTheServer()
    {
        const QJsonArray first{QJsonObject{{"id", 501}, {"title", "first"}, {"type", 1}, {"ggtime", "20240301100000"}}};
        m_server.setAnswer("/info", LocalHttpServer::ok(QJsonDocument(first).toJson()));
        const QJsonArray reports{
            QJsonObject{{"id", 9}, {"title", "report"}, {"ybType", "x"}, {"reporttime", "20240301100000"}}};
        m_server.setAnswer("/research", LocalHttpServer::ok(QJsonDocument(reports).toJson()));
        configure(3600, QString(), "/info", "/research");
        CInfoProvider provider;
        NoticeReceiver receiver;
        listen(provider, receiver);
        QVERIFY(provider.init(dbPath()));

        std::vector<InfoItem> list;
        // The last argument also queues a fetch, but the list is filled from the store at once.
        // The code is cut to 600519 for the request as well, as the query checked below shows.
        QVERIFY(provider.queryInfoList("600519xyz", list, true));
        QVERIFY(list.empty()); // what is stored now; the fetch comes later
        QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), 1, 5000);
        QCOMPARE(receiver.received.first(), InfoNotifyInfo);
        // With nothing stored for the code, the fetch asks from id 0 on.
        QCOMPARE(m_server.lastRequest().query, QByteArray("stockcode=600519&id=0"));
        QVERIFY(provider.queryInfoList("600519", list, false));
        QCOMPARE(int(list.size()), 1);
        QCOMPARE(QByteArray(list.front().title), QByteArray("first"));

        // The next fetch asks for what is newer than the newest stored item; values are encoded.
        provider.requestInfo("60+&=#");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), 2, 5000);
        // Sent as they are, & and = would be read as a further parameter and # would end the
        // query, so the server would see another code.
        QCOMPARE(m_server.lastRequest().query, QByteArray("stockcode=60%2B%26%3D%23&id=0"));
        provider.requestInfo("600519");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), 3, 5000);
        // 501 is the item stored by the first fetch for this code. The fetch for the other code in
        // between asked from 0, so the starting id is kept for each code.
        QCOMPARE(m_server.lastRequest().query, QByteArray("stockcode=600519&id=501"));

        std::vector<ResearchItem> reportsList;
        QVERIFY(provider.queryResearchList("000001", reportsList, true));
        QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), 4, 5000);
        // Both kinds of fetch use the same signal; its argument tells the receiver which list to
        // read again.
        QCOMPARE(receiver.received.last(), InfoNotifyResearch);
        QVERIFY(provider.queryResearchList("000001", reportsList, false));
        QCOMPARE(int(reportsList.size()), 1);

        // A failed fetch is dropped silently.
        m_server.setAnswer("/info", LocalHttpServer::status(404, "[]"));
        const int before = m_server.requestCount("/info");
        provider.requestInfo("600519");
        // Waits on the server's count, since a failed fetch gives no announcement to wait for.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.requestCount("/info"), before + 1, 5000);
        // A fetch after it shows that the failed one was done with, unannounced.
        provider.requestResearch("000001");
        QTRY_COMPARE_WITH_TIMEOUT(receiver.received.size(), 5, 5000);
        // Had the failed fetch been announced, its InfoNotifyInfo would stand here, ahead of the
        // research one that was queued after it.
        QCOMPARE(receiver.received.at(4), InfoNotifyResearch);
        provider.stop();
    }
};

HOST_TEST_MAIN(TestInfoProvider)
#include "tst_infoprovider.moc"
