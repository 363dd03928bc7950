#pragma once
// A prepared statement with bound parameters (indexes from 1). Texts and
// blobs are copied by SQLite when bound. A statement moves, never copies, and
// must not outlive its connection.

#include "core/SQLite3Query.h"

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

class CSQLite3Statement
{
public:
    CSQLite3Statement();
    CSQLite3Statement(sqlite3 *handle, sqlite3_stmt *vm);
    CSQLite3Statement(CSQLite3Statement &&other) noexcept;
    CSQLite3Statement &operator=(CSQLite3Statement &&other) noexcept;
    CSQLite3Statement(const CSQLite3Statement &) = delete;
    CSQLite3Statement &operator=(const CSQLite3Statement &) = delete;
    virtual ~CSQLite3Statement();

    // Runs to the end and resets; the change count of the connection.
    int execDML();
    // Runs to the first row; the cursor only reads the statement, so reset before running again.
    CSQLite3Query execQuery();

    // length -1: up to the terminating zero.
    void bind(int index, const char *text, int length = -1);
    void bindInt(int index, int value);
    void bindInt64(int index, std::int64_t value);
    void bindDouble(int index, double value);
    void bindBlob(int index, const unsigned char *data, int length);
    void bindNull(int index);

    void reset();
    void finalize();

private:
    void checkDB() const;
    void checkVM() const;
    void checkBind(int rc) const;

    sqlite3 *m_handle;
    sqlite3_stmt *m_vm;
};
