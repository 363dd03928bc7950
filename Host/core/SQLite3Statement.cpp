/*
 * Runs one prepared statement as often as needed: bind values, run it with execDML() or
 * execQuery(), reset, and bind again. The object owns the statement and finalizes it once, in
 * finalize(), in the destructor or when another is moved in; a null m_vm means there is none.
 * SQLite's error codes become exceptions carrying the connection's message.
 */
#include "core/SQLite3Statement.h"

#include "core/SQLite3Exception.h"

#include <sqlite3.h>

CSQLite3Statement::CSQLite3Statement()
    : m_handle(nullptr)
    , m_vm(nullptr)
{
}

CSQLite3Statement::CSQLite3Statement(sqlite3 *handle, sqlite3_stmt *vm)
    : m_handle(handle)
    , m_vm(vm)
{
}

CSQLite3Statement::CSQLite3Statement(CSQLite3Statement &&other) noexcept
    : m_handle(other.m_handle)
    , m_vm(other.m_vm)
{
    other.m_vm = nullptr;
}

CSQLite3Statement &CSQLite3Statement::operator=(CSQLite3Statement &&other) noexcept
{
    if (this != &other) {
        if (m_vm)
            sqlite3_finalize(m_vm);
        m_handle = other.m_handle;
        m_vm = other.m_vm;
        other.m_vm = nullptr;
    }
    return *this;
}

CSQLite3Statement::~CSQLite3Statement()
{
    if (m_vm)
        sqlite3_finalize(m_vm);
}

void CSQLite3Statement::checkDB() const
{
    if (!m_handle)
        throw CSQLite3Exception(CSQLite3Exception::WrapperError, "Database not open");
}

void CSQLite3Statement::checkVM() const
{
    if (!m_vm)
        throw CSQLite3Exception(CSQLite3Exception::WrapperError, "Null Virtual Machine pointer");
}

// SQLite refuses an index outside the statement's parameters, and also a bind on a statement that
// was stepped and not yet reset.
void CSQLite3Statement::checkBind(int rc) const
{
    if (rc != SQLITE_OK)
        throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
}

int CSQLite3Statement::execDML()
{
    checkDB();
    checkVM();
    const int rc = sqlite3_step(m_vm);
    // SQLITE_ROW counts as a failure here too, so statements that return rows belong in
    // execQuery().
    if (rc != SQLITE_DONE)
        throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
    const int changes = sqlite3_changes(m_handle);
    const int resetRc = sqlite3_reset(m_vm);
    if (resetRc != SQLITE_OK)
        throw CSQLite3Exception(resetRc, sqlite3_errmsg(m_handle));
    return changes;
}

CSQLite3Query CSQLite3Statement::execQuery()
{
    checkDB();
    checkVM();
    const int rc = sqlite3_step(m_vm);
    // The false leaves ownership here: the cursor must not be used after this statement is
    // finalized or destroyed.
    if (rc == SQLITE_DONE || rc == SQLITE_ROW)
        return CSQLite3Query(m_handle, m_vm, rc == SQLITE_DONE, false);
    throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
}

// A null text binds SQL NULL, not an empty string.
void CSQLite3Statement::bind(int index, const char *text, int length)
{
    checkVM();
    checkBind(sqlite3_bind_text(m_vm, index, text, length, SQLITE_TRANSIENT));
}

void CSQLite3Statement::bindInt(int index, int value)
{
    checkVM();
    checkBind(sqlite3_bind_int(m_vm, index, value));
}

void CSQLite3Statement::bindInt64(int index, std::int64_t value)
{
    checkVM();
    checkBind(sqlite3_bind_int64(m_vm, index, value));
}

void CSQLite3Statement::bindDouble(int index, double value)
{
    checkVM();
    checkBind(sqlite3_bind_double(m_vm, index, value));
}

void CSQLite3Statement::bindBlob(int index, const unsigned char *data, int length)
{
    checkVM();
    checkBind(sqlite3_bind_blob(m_vm, index, data, length, SQLITE_TRANSIENT));
}

void CSQLite3Statement::bindNull(int index)
{
    checkVM();
    checkBind(sqlite3_bind_null(m_vm, index));
}

// Bound values survive a reset, so only those that change need binding again. SQLite's reset
// repeats the error of a failed last run, which is then thrown from here.
void CSQLite3Statement::reset()
{
    if (m_vm) {
        const int rc = sqlite3_reset(m_vm);
        if (rc != SQLITE_OK)
            throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
    }
}

void CSQLite3Statement::finalize()
{
    if (m_vm) {
        const int rc = sqlite3_finalize(m_vm);
        // Cleared before the possible throw, so the destructor won't finalize it again.
        m_vm = nullptr;
        if (rc != SQLITE_OK)
            throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
    }
}
