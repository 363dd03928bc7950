/*
 * Wraps one SQLite connection and turns failed calls into CSQLite3Exception. SQL text goes through
 * compile(), and is then either stepped at once or handed out as a statement or query object. A
 * transaction holds m_transactionLock from beginTransaction() until a commit or rollback succeeds,
 * and owning that lock is how the other methods know that one is open. close() rolls an open
 * transaction back before it releases the handle.
 */
#include "core/SQLite3DB.h"

#include "core/SQLite3Exception.h"

#include <sqlite3.h>

#include <cstdlib>
#include <string>

CSQLite3DB::CSQLite3DB()
    : m_handle(nullptr)
    , m_busyTimeoutMs(60000)
    , m_opened(false)
    , m_transactionLock(m_transactionMutex, std::defer_lock)
{
}

CSQLite3DB::~CSQLite3DB()
{
    // close() can throw, and an exception leaving a destructor would end the program.
    try {
        close();
    } catch (...) {
    }
}

void CSQLite3DB::open(const char *utf8Path)
{
    close();
    const int rc = sqlite3_open(utf8Path, &m_handle);
    // SQLite usually gives a handle even when opening fails, and the message is read from it;
    // without one only the code can be described. A handle left this way is released by the next
    // close().
    if (rc != SQLITE_OK)
        throw CSQLite3Exception(rc, m_handle ? sqlite3_errmsg(m_handle) : sqlite3_errstr(rc));
    sqlite3_busy_timeout(m_handle, m_busyTimeoutMs);
    m_opened = true;
}

void CSQLite3DB::close()
{
    if (m_transactionLock.owns_lock())
        rollbackTransaction();
    if (m_handle) {
        // SQLite refuses with SQLITE_BUSY while statements are not finalized. The handle is
        // cleared only on success, so close() can be called again once they are gone.
        const int rc = sqlite3_close(m_handle);
        if (rc != SQLITE_OK)
            throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
        m_handle = nullptr;
    }
    m_opened = false;
}

void CSQLite3DB::checkDB() const
{
    if (!m_handle)
        throw CSQLite3Exception(CSQLite3Exception::WrapperError, "Database not open");
}

sqlite3_stmt *CSQLite3DB::compile(const char *sql)
{
    checkDB();
    sqlite3_stmt *vm = nullptr;
    // Only the first statement of the text is compiled, as no tail pointer is asked for. Empty
    // text or a lone comment succeeds with a null statement. The caller must finalize the result
    // or pass it on.
    const int rc = sqlite3_prepare(m_handle, sql, -1, &vm, nullptr);
    if (rc != SQLITE_OK)
        throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
    return vm;
}

bool CSQLite3DB::existsInMaster(const char *type, const char *name, bool temp)
{
    const char *sql = temp ? "select count(*) from sqlite_temp_master where type=? and name=?;"
                           : "select count(*) from sqlite_master where type=? and name=?;";
    CSQLite3Statement statement = compileStatement(sql);
    // Parameters count from 1. The comparison is case-sensitive, although SQLite's own table names
    // are not: "Orders" is not found as "orders".
    statement.bind(1, type);
    statement.bind(2, name);
    CSQLite3Query query = statement.execQuery();
    if (query.eof() || query.numFields() < 1)
        throw CSQLite3Exception(CSQLite3Exception::WrapperError, "Invalid scalar query");
    return query.getIntField(0) > 0;
}

bool CSQLite3DB::tableExists(const char *name, bool temp)
{
    return existsInMaster("table", name, temp);
}

bool CSQLite3DB::indexExists(const char *name, bool temp)
{
    return existsInMaster("index", name, temp);
}

int CSQLite3DB::execDML(const char *sql)
{
    checkDB();
    for (;;) {
        sqlite3_stmt *vm = compile(sql);
        const int rc = sqlite3_step(vm);
        if (rc == SQLITE_DONE || rc == SQLITE_ROW) {
            if (sqlite3_finalize(vm) == SQLITE_SCHEMA)
                continue;
            // Counts the rows of the latest insert, update or delete, so a statement such as
            // "create table" returns the figure left by an earlier one.
            return sqlite3_changes(m_handle);
        }
        // Anything else is a failed write, busy and misuse included: never report it as done.
        // Without a statement (empty text) the connection's message says nothing.
        const std::string message = vm ? sqlite3_errmsg(m_handle) : sqlite3_errstr(rc);
        // The message was copied first because finalizing may change the connection's error text.
        sqlite3_finalize(vm);
        throw CSQLite3Exception(rc, message.c_str());
    }
}

CSQLite3Query CSQLite3DB::execQuery(const char *sql)
{
    checkDB();
    for (;;) {
        sqlite3_stmt *vm = compile(sql);
        const int rc = sqlite3_step(vm);
        // The first step is already done here, so the query starts on its first row, or at the end
        // when there is none. The statement passes to it unfinalized.
        if (rc == SQLITE_DONE || rc == SQLITE_ROW)
            return CSQLite3Query(m_handle, vm, rc == SQLITE_DONE, true);
        const std::string stepMessage = vm ? sqlite3_errmsg(m_handle) : sqlite3_errstr(rc);
        // With sqlite3_prepare, a failed step gives a general code and finalize the precise one.
        // SQLITE_SCHEMA means that the schema changed after compiling, so the text is compiled
        // again. Empty text fails the step, yet finalizing null reports SQLITE_OK.
        const int finalRc = sqlite3_finalize(vm);
        if (finalRc == SQLITE_SCHEMA)
            continue;
        // A failed step whose finalize reports nothing still failed.
        if (finalRc == SQLITE_OK)
            throw CSQLite3Exception(rc, stepMessage.c_str());
        throw CSQLite3Exception(finalRc, sqlite3_errmsg(m_handle));
    }
}

int CSQLite3DB::execScalar(const char *sql)
{
    CSQLite3Query query = execQuery(sql);
    if (query.eof() || query.numFields() < 1)
        throw CSQLite3Exception(CSQLite3Exception::WrapperError, "Invalid scalar query");
    const char *text = query.fieldValue(0);
    // atoi() reads leading digits: "12abc" gives 12, "abc" gives 0. A null field gives 0 too, so
    // the caller cannot tell these apart.
    return text ? std::atoi(text) : 0;
}

void CSQLite3DB::beginTransaction()
{
    // A second begin while this object owns the lock throws std::system_error before any SQL runs.
    // The thread that begins must also end the transaction, since a mutex is unlocked by its
    // locker.
    m_transactionLock.lock();
    try {
        execDML("begin;");
    } catch (...) {
        // No transaction was opened, so the lock must not stay taken.
        m_transactionLock.unlock();
        throw;
    }
}

bool CSQLite3DB::commitTransaction()
{
    if (!m_transactionLock.owns_lock())
        return false;
    // A failed commit throws before the unlock, so after SQLITE_BUSY the lock still matches the
    // open transaction, and the caller can retry or roll back.
    execDML("commit;");
    m_transactionLock.unlock();
    return true;
}

bool CSQLite3DB::rollbackTransaction()
{
    if (!m_transactionLock.owns_lock())
        return false;
    execDML("rollback;");
    m_transactionLock.unlock();
    return true;
}

CSQLite3Statement CSQLite3DB::compileStatement(const char *sql)
{
    return CSQLite3Statement(m_handle, compile(sql));
}

std::int64_t CSQLite3DB::lastRowId() const
{
    checkDB();
    return sqlite3_last_insert_rowid(m_handle);
}

void CSQLite3DB::setBusyTimeout(int ms)
{
    // Stored even without a connection, for the next open() to apply.
    m_busyTimeoutMs = ms;
    if (m_handle)
        sqlite3_busy_timeout(m_handle, ms);
}

const char *CSQLite3DB::errorMessage() const
{
    return m_handle ? sqlite3_errmsg(m_handle) : nullptr;
}

bool CSQLite3DB::backupTo(CSQLite3DB &target)
{
    if (!m_opened || !target.m_opened)
        return false;
    sqlite3_backup *backup = sqlite3_backup_init(target.m_handle, "main", m_handle, "main");
    if (!backup)
        return false;
    // -1 copies all pages in one step, replacing the target's content. A busy or locked database
    // is not retried but ends in the exception below.
    const int rc = sqlite3_backup_step(backup, -1);
    if (rc != SQLITE_DONE) {
        sqlite3_backup_finish(backup);
        throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
    }
    const int finishRc = sqlite3_backup_finish(backup);
    if (finishRc != SQLITE_OK)
        throw CSQLite3Exception(finishRc, sqlite3_errmsg(target.m_handle));
    return true;
}
