#pragma once
// A cursor over the rows of a running statement. Texts it returns point into
// SQLite's buffers and stay valid until the cursor moves on or is finalized.
// A cursor moves, never copies: taking one over leaves the other without a statement.

#include <cstdint>

struct sqlite3;
struct sqlite3_stmt;

class CSQLite3Query
{
public:
    CSQLite3Query();
    // ownsVM: the cursor finalizes the statement (queries run by the connection).
    CSQLite3Query(sqlite3 *handle, sqlite3_stmt *vm, bool eof, bool ownsVM);
    CSQLite3Query(CSQLite3Query &&other) noexcept;
    CSQLite3Query &operator=(CSQLite3Query &&other) noexcept;
    CSQLite3Query(const CSQLite3Query &) = delete;
    CSQLite3Query &operator=(const CSQLite3Query &) = delete;
    virtual ~CSQLite3Query();

    int numFields() const;
    int fieldIndex(const char *name) const;
    const char *fieldName(int index) const;
    const char *fieldDeclType(int index) const;
    int fieldDataType(int index) const;

    const char *fieldValue(int index) const;
    const char *fieldValue(const char *name) const;

    int getIntField(int index, int nullValue = 0) const;
    int getIntField(const char *name, int nullValue = 0) const;
    std::int64_t getInt64Field(int index, std::int64_t nullValue = 0) const;
    std::int64_t getInt64Field(const char *name, std::int64_t nullValue = 0) const;
    double getFloatField(int index, double nullValue = 0.0) const;
    double getFloatField(const char *name, double nullValue = 0.0) const;
    const char *getStringField(int index, const char *nullValue = "") const;
    const char *getStringField(const char *name, const char *nullValue = "") const;
    const unsigned char *getBlobField(int index, int &length) const;
    const unsigned char *getBlobField(const char *name, int &length) const;

    bool fieldIsNull(int index) const;
    bool fieldIsNull(const char *name) const;
    // Like fieldIndex, but answers instead of throwing.
    bool fieldExists(const char *name) const;

    bool eof() const;
    void nextRow();
    void finalize();

private:
    void checkVM() const;
    void checkIndex(int index) const;
    void release() noexcept;

    sqlite3 *m_handle;
    sqlite3_stmt *m_vm;
    bool m_eof;
    int m_numFields;
    bool m_ownsVM;
};
