/*
 * Runs the SQLite wrapper against real database files and pins down what callers may rely on:
 * results, error codes, message texts and what remains after a failure. Most tests take a new file
 * path, open a connection, build a small schema with execDML and read it back through queries, so
 * no test depends on rows left by another. Expected exceptions pass through one helper that turns
 * them into plain values to compare. The later tests cover locking between two connections, the
 * transaction lock, backup, and createOrUpgradeTable, which has to keep rows when it succeeds and
 * leave the old table intact when it fails.
 */
#include "core/InfoProvider.h"
#include "core/SQLite3DB.h"
#include "core/SQLite3Exception.h"
#include "support/TestSupport.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <future>
#include <system_error>
#include <thread>

namespace {

// What an operation threw, held as values so that a test can compare them after the exception
// object is gone. With thrown false, code 0 and the empty text mean that nothing was caught.
struct Failure
{
    bool thrown = false;
    int code = 0;
    QString text;
};

// Runs the operation and records a CSQLite3Exception. Other exception types pass through, which is
// why the nested begin in transactions() needs its own try block.
Failure failureOf(const std::function<void()> &operation)
{
    Failure failure;
    try {
        operation();
    } catch (const CSQLite3Exception &e) {
        failure.thrown = true;
        failure.code = e.errorCode();
        // Copied into a QString here because the message belongs to the exception, which ends with
        // the catch block.
        failure.text = QString::fromUtf8(e.errorMessage());
    }
    return failure;
}

// Collects the first column of every row, in the order the statement yields them. A NULL becomes
// the text "<null>", so it stays distinct from an empty string.
QStringList column(CSQLite3DB &db, const char *sql)
{
    QStringList values;
    for (CSQLite3Query query = db.execQuery(sql); !query.eof(); query.nextRow())
        values << QString::fromUtf8(query.getStringField(0, "<null>"));
    return values;
}

// Lists the permanent tables whose names match a LIKE pattern, sorted by name. The upgrade tests
// use it to show that no helper table with the same prefix stays behind: "popup%" must give just
// "popup".
QStringList tablesLike(CSQLite3DB &db, const char *pattern)
{
    CSQLite3Statement statement =
        db.compileStatement("select name from sqlite_master where type='table' and name like ? order by name;");
    statement.bind(1, pattern);
    QStringList names;
    for (CSQLite3Query query = statement.execQuery(); !query.eof(); query.nextRow())
        names << QString::fromUtf8(query.fieldValue(0));
    return names;
}

// The current definition that the upgrade tests aim for. The open column has a default, so rows
// copied from an older table without it can still meet its "not null".
const char *const PopupColumns =
    "[id] integer primary key on conflict replace unique not null,[time] integer not null,[open] integer not null default 0";

} // namespace

class TestSQLite3 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    int m_fileNumber = 0;

    // Gives each call its own file name: the counter is raised first, so the names run db1.sqlite,
    // db2.sqlite and so on. Keep the returned array in a variable while its constData() is in use,
    // since the pointer dies with the array.
    QByteArray freshPath() { return m_dir.filePath(QStringLiteral("db%1.sqlite").arg(++m_fileNumber)).toUtf8(); }

private slots:
    // Qt Test runs this once before the tests. If the temporary folder could not be made, the
    // failure here keeps the tests from running at all.
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_dir.isValid());
    }

    // Rows for exceptionText(). The codes sit on the edges of the name table: 0 and 25 are its
    // ends, 26 and -1 fall just outside, and 100, 101 and 1000 are named although they lie far
    // beyond it.
    void exceptionText_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("expected");
        QTest::newRow("constraint") << 19 << QByteArray("M") << "SQLITE_CONSTRAINT[19]: M";
        QTest::newRow("first name") << 0 << QByteArray("x") << "SQLITE_OK[0]: x";
        QTest::newRow("last name") << 25 << QByteArray("x") << "SQLITE_RANGE[25]: x";
        QTest::newRow("past the table") << 26 << QByteArray("M") << "UNKNOWN_ERROR[26]: M";
        QTest::newRow("negative") << -1 << QByteArray("M") << "UNKNOWN_ERROR[-1]: M";
        QTest::newRow("row") << 100 << QByteArray("r") << "SQLITE_ROW[100]: r";
        QTest::newRow("done") << 101 << QByteArray("d") << "SQLITE_DONE[101]: d";
        QTest::newRow("wrapper") << 1000 << QByteArray("Database not open")
                                 << "CPPSQLITE_ERROR[1000]: Database not open";
        // A default QByteArray is null, unlike QByteArray(""), and the test passes it on as a null
        // pointer. The text must then end after the colon and space.
        QTest::newRow("null message") << 1 << QByteArray() << "SQLITE_ERROR[1]: ";
    }

    void exceptionText()
    {
        QFETCH(int, code);
        QFETCH(QByteArray, message);
        QFETCH(QString, expected);
        // constData() of a null array still points to an empty string, so the null message has to
        // be passed explicitly.
        const CSQLite3Exception e(code, message.isNull() ? nullptr : message.constData());
        QCOMPARE(e.errorCode(), code);
        QCOMPARE(QString::fromUtf8(e.errorMessage()), expected);
        // Thrown by value: the copy owns its own text.
        const CSQLite3Exception *copy = new CSQLite3Exception(e);
        QCOMPARE(QString::fromUtf8(copy->errorMessage()), expected);
        // Different addresses prove a deep copy. With a shared buffer, deleting the copy would
        // leave e with a dangling message.
        QVERIFY(copy->errorMessage() != e.errorMessage());
        delete copy;
    }

    // Text from sqlite3_mprintf has to be released with sqlite3_free. The test does not do so
    // itself: the true argument hands the text to the exception, and the message must still
    // contain it afterwards.
    void exceptionFreesSqliteText()
    {
        char *text = sqlite3_mprintf("allocated %d", 7);
        const CSQLite3Exception e(5, text, true);
        QCOMPARE(QString::fromUtf8(e.errorMessage()), QStringLiteral("SQLITE_BUSY[5]: allocated 7"));
    }

    // On a connection that was never opened, the listed operations throw the wrapper's own code
    // 1000 with one fixed text. Commit, errorMessage and backup report through their return values
    // instead.
    void closedConnectionThrows()
    {
        CSQLite3DB db;
        QVERIFY(!db.isOpen());
        const QVector<std::function<void()>> operations = {
            [&] { db.execDML("create table t(x);"); },
            [&] { db.execQuery("select 1;"); },
            [&] { db.execScalar("select 1;"); },
            [&] { db.compileStatement("select 1;"); },
            [&] { db.tableExists("t"); },
            [&] { db.beginTransaction(); },
            [&] { db.lastRowId(); },
        };
        for (const auto &operation : operations) {
            const Failure failure = failureOf(operation);
            QVERIFY(failure.thrown);
            QCOMPARE(failure.code, 1000);
            QCOMPARE(failure.text, QStringLiteral("CPPSQLITE_ERROR[1000]: Database not open"));
        }
        // A commit with nothing open is answered with false, not an exception, so cleanup code can
        // call it without a try block.
        QVERIFY(!db.commitTransaction());
        QVERIFY(db.errorMessage() == nullptr);
        CSQLite3DB other;
        QVERIFY(!db.backupTo(other));
    }

    // SQLite may hand out a handle even when opening fails, and that handle still has to be
    // closed. After the failure the object must count as not open, accept close(), and then open
    // another file.
    void openFailureKeepsHandleForClose()
    {
        CSQLite3DB db;
        // SQLite creates a missing database file but not missing folders, so this path gives
        // SQLITE_CANTOPEN.
        const QByteArray missingFolder = m_dir.filePath("no/such/folder/db").toUtf8();
        const Failure failure = failureOf([&] { db.open(missingFolder.constData()); });
        QVERIFY(failure.thrown);
        QCOMPARE(failure.code, SQLITE_CANTOPEN);
        QVERIFY(!db.isOpen());
        db.close();
        const QByteArray path = freshPath();
        db.open(path.constData());
        QVERIFY(db.isOpen());
    }

    // Texts that would change the meaning of a statement if they were pasted into it, plus
    // multi-byte and empty text. Bound as parameters, they have to come back byte for byte.
    void boundTextIsStoredLiterally_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("quote and statement") << QByteArray("x'); drop table t; --");
        QTest::newRow("semicolons") << QByteArray(";;select 1;");
        QTest::newRow("double quotes") << QByteArray("\"id\" = \"id\"");
        QTest::newRow("placeholder") << QByteArray("?1 ? :name");
        QTest::newRow("utf-8") << QByteArray("公告'；");
        QTest::newRow("empty") << QByteArray("");
    }

    void boundTextIsStoredLiterally()
    {
        QFETCH(QByteArray, text);
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        db.execDML("create table t(id integer primary key, v text);");
        CSQLite3Statement insert = db.compileStatement("insert into t(v) values(?);");
        // Bound here without a length, so the text ends at its zero byte; the select below passes
        // the byte count. Both forms must give equal values for the row to be found.
        insert.bind(1, text.constData());
        QCOMPARE(insert.execDML(), 1);
        // For the "drop table" row this shows that the text was stored and not run.
        QVERIFY(db.tableExists("t"));

        CSQLite3Statement select = db.compileStatement("select v from t where v=?;");
        select.bind(1, text.constData(), text.size());
        CSQLite3Query query = select.execQuery();
        // This also settles the empty row: NULL is not equal to anything in SQL, so a match on v=?
        // means that an empty string was stored as text and not as NULL.
        QVERIFY(!query.eof());
        QCOMPARE(QByteArray(query.getStringField(0)), text);
        query.nextRow();
        QVERIFY(query.eof());
        QCOMPARE(db.execScalar("select count(*) from t;"), 1);
    }

    // Writes one row with each kind of bind and reads it back by index and by name. Names are
    // found without regard to case: "BIG" finds big and "D" finds d at index 2.
    void bindKindsAndColumnAccess()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        db.execDML("create table t(i integer, big bigint, d double, s text, b blob, n text);");
        CSQLite3Statement insert = db.compileStatement("insert into t values(?,?,?,?,?,?);");
        // Zero bytes at the start and in the middle show that the length comes from the size given
        // and not from a terminator. The value 255 checks that the bytes stay unsigned.
        const unsigned char blob[] = {0, 1, 0, 255};
        insert.bindInt(1, -7);
        // Far beyond the 32-bit range, so a cut to int on the way in or out would show.
        insert.bindInt64(2, Q_INT64_C(20240101093000123));
        insert.bindDouble(3, 2.5);
        insert.bind(4, "abcdef", 3); // the given byte length only
        insert.bindBlob(5, blob, int(sizeof blob));
        insert.bindNull(6);
        QCOMPARE(insert.execDML(), 1);
        QCOMPARE(db.lastRowId(), Q_INT64_C(1));

        CSQLite3Query query = db.execQuery("select * from t;");
        QCOMPARE(query.numFields(), 6);
        QCOMPARE(query.getIntField(0), -7);
        QCOMPARE(query.getInt64Field("BIG"), Q_INT64_C(20240101093000123));
        QCOMPARE(query.getFloatField("d"), 2.5);
        QCOMPARE(QByteArray(query.getStringField("S")), QByteArray("abc"));
        int length = 0;
        const unsigned char *data = query.getBlobField("b", length);
        QCOMPARE(length, 4);
        QCOMPARE(std::memcmp(data, blob, sizeof blob), 0);
        QVERIFY(query.fieldIsNull("n"));
        QVERIFY(query.fieldValue(5) == nullptr);
        const char *fallback = "fallback";
        QVERIFY(query.getStringField(5, fallback) == fallback); // the caller's pointer itself
        // A NULL field yields the caller's fallback instead of a converted 0, for the int, int64
        // and double getters alike.
        QCOMPARE(query.getIntField("n", 42), 42);
        QCOMPARE(query.getInt64Field(5, -1), Q_INT64_C(-1));
        QCOMPARE(query.getFloatField(5, 1.25), 1.25);
        QCOMPARE(QByteArray(query.fieldName(1)), QByteArray("big"));
        QCOMPARE(QByteArray(query.fieldDeclType(1)), QByteArray("bigint"));
        QCOMPARE(query.fieldDataType(0), SQLITE_INTEGER);
        QCOMPARE(query.fieldDataType(5), SQLITE_NULL);
        QVERIFY(query.fieldExists("I"));
        QVERIFY(!query.fieldExists("nothing"));
        // Asking whether a null name exists gives false, while fieldIndex(nullptr) throws;
        // invalidFieldsThrow() checks the latter.
        QVERIFY(!query.fieldExists(nullptr));
        QCOMPARE(query.fieldIndex("D"), 2);
    }

    // With two columns the valid indexes are 0 and 1, so -1 and 2 are the nearest wrong ones. A
    // bad index and a bad name give different texts, and a query without a statement gives a
    // third.
    void invalidFieldsThrow()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        CSQLite3Query query = db.execQuery("select 1 as id, 2 as other;");
        const QString badIndex = QStringLiteral("CPPSQLITE_ERROR[1000]: Invalid field index requested");
        const QString badName = QStringLiteral("CPPSQLITE_ERROR[1000]: Invalid field name requested");
        QCOMPARE(failureOf([&] { query.fieldValue(-1); }).text, badIndex);
        QCOMPARE(failureOf([&] { query.getIntField(2); }).text, badIndex);
        QCOMPARE(failureOf([&] { query.fieldName(2); }).text, badIndex);
        QCOMPARE(failureOf([&] { query.getIntField("missing"); }).text, badName);
        QCOMPARE(failureOf([&] { query.fieldIndex(nullptr); }).text, badName);

        CSQLite3Query none;
        QCOMPARE(failureOf([&] { none.eof(); }).text,
                 QStringLiteral("CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"));
        QCOMPARE(failureOf([&] { none.nextRow(); }).code, 1000);
        none.finalize(); // nothing owned: nothing to do
    }

    // A moved-from or finalized object holds no statement, and using it throws code 1000 instead
    // of reaching SQLite. Moving must pass on the statement together with the current row: the 5
    // is still readable after two moves.
    void cursorsAndStatementsMove()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        CSQLite3Query first = db.execQuery("select 5;");
        CSQLite3Query second(std::move(first));
        QCOMPARE(second.getIntField(0), 5);
        QCOMPARE(failureOf([&] { first.eof(); }).code, 1000);
        CSQLite3Query third = db.execQuery("select 6;");
        third = std::move(second); // the old statement of third is finalized
        QCOMPARE(third.getIntField(0), 5);
        third.finalize();
        QCOMPARE(failureOf([&] { third.eof(); }).code, 1000);

        CSQLite3Statement statement = db.compileStatement("select 7;");
        CSQLite3Statement taken(std::move(statement));
        QCOMPARE(failureOf([&] { statement.execQuery(); }).text,
                 QStringLiteral("CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer"));
        QCOMPARE(taken.execQuery().getIntField(0), 7);
        taken.finalize();
        QCOMPARE(failureOf([&] { taken.bindInt(1, 1); }).code, 1000);
        // Every statement is gone, so the connection closes.
        db.close();
        QVERIFY(!db.isOpen());
    }

    // Shows one compiled statement being run repeatedly with new values, first for changes and
    // then for rows.
    void statementRunsAgainAfterReset()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        db.execDML("create table t(v integer);");
        CSQLite3Statement insert = db.compileStatement("insert into t values(?);");
        for (int i = 1; i <= 3; ++i) {
            // SQLite refuses a bind on a statement that was stepped and not reset. The loop makes
            // no reset call, so execDML() must leave the statement ready for the next value.
            insert.bindInt(1, i * 10);
            QCOMPARE(insert.execDML(), 1);
        }
        CSQLite3Statement select = db.compileStatement("select v from t where v>? order by v;");
        // The table holds 10, 20 and 30. A bound of 10 gives 20 first; after the reset a bound of
        // 20 leaves just 30.
        select.bindInt(1, 10);
        {
            CSQLite3Query query = select.execQuery();
            QCOMPARE(query.getIntField(0), 20);
        }
        // An explicit reset is made before the new bind because the select was left standing on a
        // row, with 30 still to come.
        select.reset();
        select.bindInt(1, 20);
        CSQLite3Query query = select.execQuery();
        QCOMPARE(query.getIntField(0), 30);
        query.nextRow();
        QVERIFY(query.eof());

        // A statement run for changes must not yield rows.
        CSQLite3Statement rows = db.compileStatement("select 1;");
        QCOMPARE(failureOf([&] { rows.execDML(); }).code, SQLITE_ROW);
        // Parameter index out of range.
        QCOMPARE(failureOf([&] { insert.bindInt(2, 1); }).code, SQLITE_RANGE);
    }

    // execDML() returns the number of changed rows and execScalar() the first field as an int. The
    // three inserted rows get ids 1 to 3, so "id>1" changes two of them.
    void execDMLResults()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        db.execDML("create table t(id integer primary key, v text not null);");
        QCOMPARE(db.execDML("insert into t(v) values('a'),('b'),('c');"), 3);
        QCOMPARE(db.execDML("update t set v='x' where id>1;"), 2);
        // A statement that changes no rows reports the last change count.
        QCOMPARE(db.execDML("create table u(x);"), 2);
        QCOMPARE(db.execScalar("select count(*) from t where v='x';"), 2);
        // Text without leading digits converts to 0, so a result of 0 does not prove that the
        // field held a number.
        QCOMPARE(db.execScalar("select 'abc';"), 0);
        // No row at all is an error and not a 0, so callers can tell an empty result from a zero
        // value.
        const Failure empty = failureOf([&] { db.execScalar("select v from t where id=99;"); });
        QCOMPARE(empty.text, QStringLiteral("CPPSQLITE_ERROR[1000]: Invalid scalar query"));
    }

    // Constraint failures are expected as the general SQLITE_ERROR, not SQLITE_CONSTRAINT:
    // stepping a statement prepared through SQLite's legacy interface reports the general code.
    // Code that tests for code 19 here would miss them.
    void execDMLFailuresThrow_data()
    {
        QTest::addColumn<QByteArray>("sql");
        QTest::addColumn<int>("code");
        QTest::newRow("constraint") << QByteArray("insert into t(id, v) values(1, 'dup');") << SQLITE_ERROR;
        QTest::newRow("not null") << QByteArray("insert into t(v) values(null);") << SQLITE_ERROR;
        QTest::newRow("syntax") << QByteArray("insert into t valuez(1);") << SQLITE_ERROR;
        QTest::newRow("no table") << QByteArray("delete from nothing;") << SQLITE_ERROR;
        // No statement at all: stepping it is a misuse, not a success.
        QTest::newRow("empty text") << QByteArray("") << SQLITE_MISUSE;
        QTest::newRow("comment only") << QByteArray("-- nothing here") << SQLITE_MISUSE;
    }

    void execDMLFailuresThrow()
    {
        QFETCH(QByteArray, sql);
        QFETCH(int, code);
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        db.execDML("create table t(id integer primary key, v text not null);");
        db.execDML("insert into t values(1, 'one');");
        const Failure failure = failureOf([&] { db.execDML(sql.constData()); });
        QVERIFY(failure.thrown);
        QCOMPARE(failure.code, code);
        QVERIFY2(failure.text.startsWith(QString::fromLatin1(CSQLite3Exception::errorCodeAsString(code))),
                 qPrintable(failure.text));
        // Whatever the statement was, the one row from the setup must still be there, neither
        // doubled nor removed.
        QCOMPARE(db.execScalar("select count(*) from t;"), 1);
    }

    // An error can come up when the query is started or later, while rows are being fetched. Both
    // must reach the caller as exceptions.
    void queryFailuresThrow()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        QCOMPARE(failureOf([&] { db.execQuery("select * from nothing;"); }).code, SQLITE_ERROR);
        QCOMPARE(failureOf([&] { db.execQuery(""); }).code, SQLITE_MISUSE);
        // The error shows only when the cursor reaches the failing row.
        db.execDML("create table t(v integer);");
        // The second value is the smallest 64-bit integer. Its absolute value does not fit into 64
        // bits, so abs() fails on row two while row one still reads as 1.
        db.execDML("insert into t values(1),(-9223372036854775807 - 1);");
        CSQLite3Query query = db.execQuery("select abs(v) from t;");
        QCOMPARE(query.getIntField(0), 1);
        const Failure failure = failureOf([&] { query.nextRow(); });
        QVERIFY(failure.thrown);
        QVERIFY2(failure.text.contains(QStringLiteral("integer overflow")), qPrintable(failure.text));
        QCOMPARE(failureOf([&] { query.eof(); }).code, 1000); // finalized with the failure
    }

    // The open transaction of the first connection holds the write lock, so writes from the second
    // one must fail with SQLITE_BUSY, both as direct text and as a compiled statement.
    void busyRaises()
    {
        const QByteArray path = freshPath();
        CSQLite3DB writer;
        writer.open(path.constData());
        writer.execDML("create table t(v integer);");
        writer.beginTransaction();
        writer.execDML("insert into t values(1);");

        CSQLite3DB other;
        // Zero means no waiting, so the test gets its error at once.
        other.setBusyTimeout(0);
        other.open(path.constData());
        const Failure plain = failureOf([&] { other.execDML("insert into t values(2);"); });
        QVERIFY(plain.thrown);
        QCOMPARE(plain.code, SQLITE_BUSY);
        QVERIFY2(plain.text.startsWith(QStringLiteral("SQLITE_BUSY[5]: ")), qPrintable(plain.text));
        CSQLite3Statement statement = other.compileStatement("insert into t values(?);");
        statement.bindInt(1, 3);
        QCOMPARE(failureOf([&] { statement.execDML(); }).code, SQLITE_BUSY);
        // The legacy interface repeats the failure when the statement ends.
        QCOMPARE(failureOf([&] { statement.finalize(); }).code, SQLITE_BUSY);

        QVERIFY(writer.commitTransaction());
        QCOMPARE(other.execDML("insert into t values(4);"), 1);
        // The values 2 and 3 were refused under the lock and must not turn up later; 1 was
        // committed and 4 was written after the lock was released.
        QCOMPARE(column(other, "select v from t order by v;"), QStringList({"1", "4"}));
    }

    // With a busy timeout a statement waits for the lock instead of failing: it goes through
    // once the writer, on another thread, lets go while it waits.
    void busyTimeoutWaits()
    {
        const QByteArray path = freshPath();
        {
            // The inner block closes this connection before the two competing ones start.
            CSQLite3DB setup;
            setup.open(path.constData());
            setup.execDML("create table t(v integer);");
        }
        std::promise<void> locked;
        std::thread writerThread([&path, &locked] {
            CSQLite3DB writer;
            writer.open(path.constData());
            writer.beginTransaction();
            writer.execDML("insert into t values(1);");
            // Signalled after the insert, when the write lock is surely held. An earlier signal
            // could let the other connection write first, and nothing would be waited for.
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            writer.rollbackTransaction();
        });
        locked.get_future().wait();
        CSQLite3DB other;
        other.open(path.constData());
        // An upper limit and not a delay: the lock is released after about 200 ms, and the large
        // value leaves room for a slow machine.
        other.setBusyTimeout(60000);
        const Failure waited = failureOf([&] { other.execDML("insert into t values(2);"); });
        // Joined before any check, because a failed QVERIFY returns from the function, and
        // destroying a thread that is still joinable ends the program.
        writerThread.join();
        QVERIFY2(!waited.thrown, qPrintable(waited.text));
        // The writer rolled its row back, so 2 stands alone.
        QCOMPARE(column(other, "select v from t;"), QStringList{"2"});
    }

    // Commit and rollback return false when beginTransaction() has no transaction open. The test
    // then goes through a nested begin, a rollback, a commit and a begin that SQLite itself
    // refuses.
    void transactions()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        db.execDML("create table t(v integer);");

        QVERIFY(!db.commitTransaction());
        QVERIFY(!db.rollbackTransaction());

        db.beginTransaction();
        db.execDML("insert into t values(1);");
        bool nested = false;
        // A second begin on the same thread is reported as a deadlock through std::system_error
        // and not as a CSQLite3Exception. The rollback after it shows that the first transaction
        // is still open and usable.
        try {
            db.beginTransaction();
        } catch (const std::system_error &e) {
            nested = e.code() == std::errc::resource_deadlock_would_occur;
        }
        QVERIFY(nested);
        QVERIFY(db.rollbackTransaction());
        QCOMPARE(db.execScalar("select count(*) from t;"), 0);

        db.beginTransaction();
        db.execDML("insert into t values(2);");
        QVERIFY(db.commitTransaction());
        QCOMPARE(db.execScalar("select count(*) from t;"), 1);

        // A begin that fails opens nothing, so it must leave the lock free.
        db.execDML("begin;");
        // The raw "begin;" bypassed beginTransaction(), so SQLite refuses a second one. The
        // wrapper's rollback then returns false, and the raw transaction has to be ended by the
        // raw "rollback;".
        QCOMPARE(failureOf([&] { db.beginTransaction(); }).code, SQLITE_ERROR);
        QVERIFY(!db.rollbackTransaction());
        db.execDML("rollback;");
        db.beginTransaction();
        QVERIFY(db.commitTransaction());
    }

    // Closing in the middle of a transaction drops its changes and ends the wrapper's transaction
    // too: commit returns false afterwards, and a new beginTransaction() works on the reopened
    // connection.
    void closeRollsBackOpenTransaction()
    {
        const QByteArray path = freshPath();
        {
            CSQLite3DB db;
            db.open(path.constData());
            db.execDML("create table t(v integer);");
            db.beginTransaction();
            db.execDML("insert into t values(1);");
            db.close();
            QVERIFY(!db.isOpen());
            QVERIFY(!db.commitTransaction());
            db.open(path.constData());
            QCOMPARE(db.execScalar("select count(*) from t;"), 0);
            db.beginTransaction();
            db.execDML("insert into t values(2);");
            // Reopening closes first, and so rolls back as well.
            db.open(path.constData());
            QCOMPARE(db.execScalar("select count(*) from t;"), 0);
        }
    }

    // T_V is an index and t a table, so each check must look at the kind of object and not just
    // the name. The last argument of tableExists() chooses between temporary and permanent tables.
    void existenceChecks()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        db.execDML("create table t(v integer);");
        db.execDML("create index t_v on t(v);");
        db.execDML("create temp table scratch(x);");
        QVERIFY(db.tableExists("t"));
        QVERIFY(!db.tableExists("T_V"));
        // The quotes must count as part of the name. Pasted into the SQL text, they would make the
        // condition true and report a table that does not exist.
        QVERIFY(!db.tableExists("t' or '1'='1"));
        QVERIFY(db.indexExists("t_v"));
        QVERIFY(!db.indexExists("t"));
        QVERIFY(db.tableExists("scratch", true));
        QVERIFY(!db.tableExists("scratch", false));
        QVERIFY(!db.tableExists("t", true));
    }

    // A backup replaces the whole target, so the table "old" must be gone afterwards. It returns
    // false when the target is not open.
    void backupCopiesDatabase()
    {
        const QByteArray sourcePath = freshPath();
        const QByteArray targetPath = freshPath();
        CSQLite3DB source;
        source.open(sourcePath.constData());
        source.execDML("create table t(id integer primary key, v text);");
        source.beginTransaction();
        CSQLite3Statement insert = source.compileStatement("insert into t(v) values(?);");
        // Row ids start at 1 and i at 0, so id 500 holds "499" repeated 20 times, which is 60
        // characters. The last row is the one checked below, to show that the copy is complete.
        for (int i = 0; i < 500; ++i) {
            const QByteArray value = QByteArray::number(i).repeated(20);
            insert.bind(1, value.constData());
            insert.execDML();
        }
        insert.finalize();
        QVERIFY(source.commitTransaction());

        CSQLite3DB target;
        target.open(targetPath.constData());
        target.execDML("create table old(x);");
        QVERIFY(source.backupTo(target));
        QVERIFY(!target.tableExists("old"));
        QCOMPARE(target.execScalar("select count(*) from t;"), 500);
        QCOMPARE(QString::fromUtf8(target.execQuery("select v from t where id=500;").getStringField(0)),
                 QString::fromLatin1(QByteArray::number(499).repeated(20)));
        target.close();

        // The copy is a database file of its own.
        CSQLite3DB reopened;
        reopened.open(targetPath.constData());
        QCOMPARE(reopened.execScalar("select count(*) from t;"), 500);

        CSQLite3DB closed;
        QVERIFY(!source.backupTo(closed));
    }

    // Without an existing table the definition is simply created. The insert leaves out open, so
    // the 0 read back comes from the column's default. The last argument makes the table
    // temporary.
    void upgradeCreatesMissingTable()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        createOrUpgradeTable(db, "popup", PopupColumns, false);
        QVERIFY(db.tableExists("popup"));
        db.execDML("insert into popup(id, time) values(7, 100);");
        QCOMPARE(db.execScalar("select open from popup where id=7;"), 0);
        createOrUpgradeTable(db, "scratch", "[a] integer", true);
        QVERIFY(db.tableExists("scratch", true));
    }

    // The old table lacks the open column. After the upgrade all 200 rows must be there, with open
    // filled from its default.
    void upgradeKeepsEveryRow()
    {
        const QByteArray path = freshPath();
        {
            CSQLite3DB db;
            db.open(path.constData());
            db.execDML(
                "create table popup([id] integer primary key on conflict replace unique not null,[time] integer not null);");
            db.beginTransaction();
            CSQLite3Statement insert = db.compileStatement("insert into popup values(?,?);");
            for (int i = 1; i <= 200; ++i) {
                insert.bindInt(1, i);
                // Time is tied to the id, for example 1005 for id 5, so each row adds exactly 1000
                // to sum(time - id). A lost row or swapped columns would change the total of
                // 200000.
                insert.bindInt(2, 1000 + i);
                insert.execDML();
            }
            insert.finalize();
            QVERIFY(db.commitTransaction());
        }
        CSQLite3DB db;
        db.open(path.constData());
        createOrUpgradeTable(db, "popup", PopupColumns, false);
        QCOMPARE(db.execScalar("select count(*) from popup;"), 200);
        QCOMPARE(db.execScalar("select count(*) from popup where open=0;"), 200);
        QCOMPARE(db.execScalar("select sum(time - id) from popup;"), 200 * 1000);
        QCOMPARE(tablesLike(db, "popup%"), QStringList({"popup"}));
        CSQLite3Query query = db.execQuery("select * from popup;");
        QCOMPARE(query.numFields(), 3);
        QVERIFY(query.fieldExists("open"));
    }

    // Columns that the new definition does not name are removed together with their data, while
    // shared columns keep theirs. With no shared column, not even empty rows are carried over.
    void upgradeDropsUndefinedColumns()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        db.execDML("create table t(a integer, b text, gone text);");
        db.execDML("insert into t values(1, 'x', 'old'), (2, 'y', 'old');");
        createOrUpgradeTable(db, "t", "[a] integer,[b] text", false);
        CSQLite3Query query = db.execQuery("select * from t order by a;");
        QCOMPARE(query.numFields(), 2);
        QCOMPARE(QByteArray(query.getStringField("b")), QByteArray("x"));
        // A select that is still under way can keep SQLite from dropping its table, so it is ended
        // before the next upgrade.
        query.finalize();

        // Nothing in common: the new table starts empty.
        createOrUpgradeTable(db, "t", "[c] integer", false);
        QCOMPARE(db.execScalar("select count(*) from t;"), 0);
        QCOMPARE(tablesLike(db, "t%"), QStringList({"t"}));
    }

    // When the column names already match, nothing is rebuilt, even if types or constraints
    // differ: the call below leaves out "not null" and the default, yet the stored definition must
    // stay the same text. A changed constraint alone therefore does not reach an existing table.
    void upgradeLeavesMatchingTableAlone()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        createOrUpgradeTable(db, "popup", PopupColumns, false);
        db.execDML("insert into popup(id, time, open) values(1, 2, 1);");
        const QStringList before = column(db, "select sql from sqlite_master where name='popup';");
        // Column names compare without regard to case.
        createOrUpgradeTable(db, "popup", "[ID] integer primary key,[Time] integer,[OPEN] integer", false);
        QCOMPARE(column(db, "select sql from sqlite_master where name='popup';"), before);
        // The 1 differs from the default 0, so a table that was rebuilt with defaults would be
        // noticed.
        QCOMPARE(db.execScalar("select open from popup where id=1;"), 1);
    }

    // Row 2 has a null time, which the new "not null" refuses, so the upgrade fails on the data
    // and not on the definition. The old table must come back with all three rows and no helper
    // table beside it.
    void failedUpgradeRollsBack()
    {
        const QByteArray path = freshPath();
        CSQLite3DB db;
        db.open(path.constData());
        // An old definition that allowed what the new one refuses.
        db.execDML("create table popup(id integer, time integer);");
        db.execDML("insert into popup values(1, 10), (2, null), (3, 30);");
        const Failure failure = failureOf([&] { createOrUpgradeTable(db, "popup", PopupColumns, false); });
        QVERIFY(failure.thrown);
        QCOMPARE(column(db, "select id from popup order by id;"), QStringList({"1", "2", "3"}));
        QCOMPARE(tablesLike(db, "popup%"), QStringList({"popup"}));
        QVERIFY(!db.commitTransaction()); // the transaction lock is free again
        // A new transaction can begin, so the failed upgrade left neither the wrapper's lock nor a
        // SQLite transaction open.
        db.beginTransaction();
        QVERIFY(db.rollbackTransaction());
    }
};

HOST_TEST_GUILESS_MAIN(TestSQLite3)
#include "tst_sqlite3.moc"
