/*
 * Reads the rows of a statement that has already been stepped once: the creator passes in whether
 * that step hit the end, so callers loop while eof() is false, read fields, then call nextRow().
 * Field getters by name look up the index and go on to the getter by index, which checks the
 * statement and the range before SQLite is asked. A null m_vm marks a cursor that is empty, moved
 * from or finalized, and the checks turn its use into an exception. Only an owning cursor
 * finalizes the statement.
 */
#include "core/SQLite3Query.h"

#include "core/SQLite3Exception.h"

#include <sqlite3.h>

namespace {

// Folds only A to Z, whatever the locale: "ID" equals "id", while other bytes must match exactly.
// Strings of different length differ at the shorter one's zero, so neither is read past its end.
bool equalsIgnoringAsciiCase(const char *a, const char *b)
{
    for (;; ++a, ++b) {
        unsigned char x = static_cast<unsigned char>(*a);
        unsigned char y = static_cast<unsigned char>(*b);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y)
            return false;
        if (x == 0)
            return true;
    }
}

} // namespace

CSQLite3Query::CSQLite3Query()
    : m_handle(nullptr)
    , m_vm(nullptr)
    , m_eof(true)
    , m_numFields(0)
    , m_ownsVM(false)
{
}

// The column count is taken once here and is the upper bound of each later index check. vm must
// not be null in practice: a cursor without a statement comes from the default constructor.
CSQLite3Query::CSQLite3Query(sqlite3 *handle, sqlite3_stmt *vm, bool eof, bool ownsVM)
    : m_handle(handle)
    , m_vm(vm)
    , m_eof(eof)
    , m_numFields(sqlite3_column_count(vm))
    , m_ownsVM(ownsVM)
{
}

CSQLite3Query::CSQLite3Query(CSQLite3Query &&other) noexcept
    : m_handle(other.m_handle)
    , m_vm(other.m_vm)
    , m_eof(other.m_eof)
    , m_numFields(other.m_numFields)
    , m_ownsVM(other.m_ownsVM)
{
    // Clearing the source's statement keeps it from being finalized twice; its other members may
    // stay, as checkVM() refuses the source from now on.
    other.m_vm = nullptr;
}

CSQLite3Query &CSQLite3Query::operator=(CSQLite3Query &&other) noexcept
{
    if (this != &other) {
        // The statement held so far must go before its pointer is overwritten, or it would never
        // be finalized.
        release();
        m_handle = other.m_handle;
        m_vm = other.m_vm;
        m_eof = other.m_eof;
        m_numFields = other.m_numFields;
        m_ownsVM = other.m_ownsVM;
        other.m_vm = nullptr;
    }
    return *this;
}

CSQLite3Query::~CSQLite3Query()
{
    release();
}

// The silent counterpart of finalize(): it drops SQLite's result code because the destructor and
// the move assignment must not throw. A borrowed statement is only forgotten, not finalized.
void CSQLite3Query::release() noexcept
{
    if (m_vm && m_ownsVM)
        sqlite3_finalize(m_vm);
    m_vm = nullptr;
}

void CSQLite3Query::checkVM() const
{
    if (!m_vm)
        throw CSQLite3Exception(CSQLite3Exception::WrapperError, "Null Virtual Machine pointer");
}

void CSQLite3Query::checkIndex(int index) const
{
    checkVM();
    // With 3 columns the indexes 0 to 2 pass; with none, the upper bound is -1 and each index is
    // refused.
    if (index < 0 || index > m_numFields - 1)
        throw CSQLite3Exception(CSQLite3Exception::WrapperError, "Invalid field index requested");
}

int CSQLite3Query::numFields() const
{
    checkVM();
    return m_numFields;
}

// When two columns share a name, the first from the left wins. A null name ends in the same
// exception as an unknown one.
int CSQLite3Query::fieldIndex(const char *name) const
{
    checkVM();
    if (name) {
        for (int i = 0; i < m_numFields; ++i) {
            const char *column = sqlite3_column_name(m_vm, i);
            if (column && equalsIgnoringAsciiCase(column, name))
                return i;
        }
    }
    throw CSQLite3Exception(CSQLite3Exception::WrapperError, "Invalid field name requested");
}

bool CSQLite3Query::fieldExists(const char *name) const
{
    checkVM();
    if (!name)
        return false;
    for (int i = 0; i < m_numFields; ++i) {
        const char *column = sqlite3_column_name(m_vm, i);
        if (column && equalsIgnoringAsciiCase(column, name))
            return true;
    }
    return false;
}

const char *CSQLite3Query::fieldName(int index) const
{
    checkIndex(index);
    return sqlite3_column_name(m_vm, index);
}

const char *CSQLite3Query::fieldDeclType(int index) const
{
    checkIndex(index);
    return sqlite3_column_decltype(m_vm, index);
}

int CSQLite3Query::fieldDataType(int index) const
{
    checkIndex(index);
    return sqlite3_column_type(m_vm, index);
}

// Unlike getStringField(), a NULL column comes back as a null pointer, so the caller has to test
// for it.
const char *CSQLite3Query::fieldValue(int index) const
{
    checkIndex(index);
    return reinterpret_cast<const char *>(sqlite3_column_text(m_vm, index));
}

const char *CSQLite3Query::fieldValue(const char *name) const
{
    return fieldValue(fieldIndex(name));
}

int CSQLite3Query::getIntField(int index, int nullValue) const
{
    // Asking for the type also checks the statement and the index. Without the NULL test SQLite
    // would convert NULL to 0, and the caller's nullValue would be lost.
    if (fieldDataType(index) == SQLITE_NULL)
        return nullValue;
    return sqlite3_column_int(m_vm, index);
}

int CSQLite3Query::getIntField(const char *name, int nullValue) const
{
    return getIntField(fieldIndex(name), nullValue);
}

std::int64_t CSQLite3Query::getInt64Field(int index, std::int64_t nullValue) const
{
    if (fieldDataType(index) == SQLITE_NULL)
        return nullValue;
    return sqlite3_column_int64(m_vm, index);
}

std::int64_t CSQLite3Query::getInt64Field(const char *name, std::int64_t nullValue) const
{
    return getInt64Field(fieldIndex(name), nullValue);
}

double CSQLite3Query::getFloatField(int index, double nullValue) const
{
    if (fieldDataType(index) == SQLITE_NULL)
        return nullValue;
    return sqlite3_column_double(m_vm, index);
}

double CSQLite3Query::getFloatField(const char *name, double nullValue) const
{
    return getFloatField(fieldIndex(name), nullValue);
}

const char *CSQLite3Query::getStringField(int index, const char *nullValue) const
{
    if (fieldDataType(index) == SQLITE_NULL)
        return nullValue;
    return reinterpret_cast<const char *>(sqlite3_column_text(m_vm, index));
}

const char *CSQLite3Query::getStringField(const char *name, const char *nullValue) const
{
    return getStringField(fieldIndex(name), nullValue);
}

// There is no nullValue here: a NULL column gives a null pointer and length 0, and so does an
// empty blob. Use fieldIsNull() to tell them apart.
const unsigned char *CSQLite3Query::getBlobField(int index, int &length) const
{
    checkIndex(index);
    length = sqlite3_column_bytes(m_vm, index);
    return static_cast<const unsigned char *>(sqlite3_column_blob(m_vm, index));
}

const unsigned char *CSQLite3Query::getBlobField(const char *name, int &length) const
{
    return getBlobField(fieldIndex(name), length);
}

bool CSQLite3Query::fieldIsNull(int index) const
{
    return fieldDataType(index) == SQLITE_NULL;
}

bool CSQLite3Query::fieldIsNull(const char *name) const
{
    return fieldIsNull(fieldIndex(name));
}

bool CSQLite3Query::eof() const
{
    checkVM();
    return m_eof;
}

// To be called only while eof() is false. On an error an owning cursor loses its statement and
// can't be used again; a borrowing one keeps it for the CSQLite3Statement it belongs to.
void CSQLite3Query::nextRow()
{
    checkVM();
    const int rc = sqlite3_step(m_vm);
    if (rc == SQLITE_DONE) {
        m_eof = true;
        return;
    }
    if (rc == SQLITE_ROW)
        return;
    if (m_ownsVM) {
        // The legacy interface reports the specific error only when the statement ends.
        const int finalRc = sqlite3_finalize(m_vm);
        // Cleared before the throw, so that the destructor does not finalize the statement again.
        m_vm = nullptr;
        throw CSQLite3Exception(finalRc != SQLITE_OK ? finalRc : rc, sqlite3_errmsg(m_handle));
    }
    throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
}

// Lets the caller see an error that release() would swallow. It does nothing on a borrowed
// statement, and a second call is harmless because m_vm is null by then.
void CSQLite3Query::finalize()
{
    if (m_vm && m_ownsVM) {
        const int rc = sqlite3_finalize(m_vm);
        m_vm = nullptr;
        if (rc != SQLITE_OK)
            throw CSQLite3Exception(rc, sqlite3_errmsg(m_handle));
    }
}
