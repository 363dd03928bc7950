#pragma once
// A connection to one SQLite database file. Every failure throws
// CSQLite3Exception; destructors never throw. The transaction operations of a
// connection are used from one thread at a time.

#include "core/SQLite3Query.h"
#include "core/SQLite3Statement.h"

#include <cstdint>
#include <mutex>

struct sqlite3;
struct sqlite3_stmt;

class CSQLite3DB
{
public:
    CSQLite3DB();
    CSQLite3DB(const CSQLite3DB &) = delete;
    CSQLite3DB &operator=(const CSQLite3DB &) = delete;
    virtual ~CSQLite3DB();

    // Closes any open connection first; creates the file when missing.
    void open(const char *utf8Path);
    bool isOpen() const { return m_opened; }
    // Rolls back an open transaction first.
    void close();

    bool tableExists(const char *name, bool temp = false);
    bool indexExists(const char *name, bool temp = false);

    // One statement; the connection's change count.
    int execDML(const char *sql);
    CSQLite3Query execQuery(const char *sql);
    // First column of the first row as an integer.
    int execScalar(const char *sql);

    // Transactions do not nest: a second begin throws std::system_error.
    void beginTransaction();
    bool commitTransaction();
    bool rollbackTransaction();

    CSQLite3Statement compileStatement(const char *sql);
    std::int64_t lastRowId() const;
    void setBusyTimeout(int ms);
    const char *errorMessage() const;

    // Online copy of this database into target; false when either is not open.
    bool backupTo(CSQLite3DB &target);

private:
    void checkDB() const;
    sqlite3_stmt *compile(const char *sql);
    bool existsInMaster(const char *type, const char *name, bool temp);

    sqlite3 *m_handle;
    int m_busyTimeoutMs;
    bool m_opened;
    std::mutex m_transactionMutex;
    std::unique_lock<std::mutex> m_transactionLock;
};
