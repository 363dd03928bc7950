/*
 * Turns a result code and a message into one text the exception owns, so it stays readable after
 * SQLite has changed or freed its own message buffer. Copies duplicate the text, because each
 * object deletes its own.
 */
#include "core/SQLite3Exception.h"

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

namespace {

char *duplicate(const char *text)
{
    const size_t size = std::strlen(text) + 1;
    char *copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

} // namespace

CSQLite3Exception::CSQLite3Exception(int code, const char *message, bool freeMessage)
    : m_code(code)
{
    // The 50 extra bytes cover all but the message: the longest name, SQLITE_CONSTRAINT, takes 17,
    // an int at most 11, and the brackets, colon, space and final zero 5, which makes 33.
    const size_t size = (message ? std::strlen(message) : 0) + 50;
    m_message = new char[size];
    std::snprintf(m_message, size, "%s[%d]: %s", errorCodeAsString(code), code, message ? message : "");
    // Released only now, since the formatting above still reads it.
    if (freeMessage && message)
        sqlite3_free(const_cast<char *>(message));
}

CSQLite3Exception::CSQLite3Exception(const CSQLite3Exception &other)
    : m_code(other.m_code)
    , m_message(duplicate(other.m_message))
{
}

CSQLite3Exception::~CSQLite3Exception()
{
    delete[] m_message;
}

const char *CSQLite3Exception::errorCodeAsString(int code)
{
    // Indexed by the code itself, 0 to 25, so the order is fixed: SQLITE_BUSY is 5 and sits at
    // names[5].
    static const char *const names[] = {
        "SQLITE_OK",       "SQLITE_ERROR",      "SQLITE_INTERNAL", "SQLITE_PERM",      "SQLITE_ABORT", "SQLITE_BUSY",
        "SQLITE_LOCKED",   "SQLITE_NOMEM",      "SQLITE_READONLY", "SQLITE_INTERRUPT", "SQLITE_IOERR", "SQLITE_CORRUPT",
        "SQLITE_NOTFOUND", "SQLITE_FULL",       "SQLITE_CANTOPEN", "SQLITE_PROTOCOL",  "SQLITE_EMPTY", "SQLITE_SCHEMA",
        "SQLITE_TOOBIG",   "SQLITE_CONSTRAINT", "SQLITE_MISMATCH", "SQLITE_MISUSE",    "SQLITE_NOLFS", "SQLITE_AUTH",
        "SQLITE_FORMAT",   "SQLITE_RANGE",
    };
    if (code >= 0 && code < int(sizeof(names) / sizeof(names[0])))
        return names[code];
    switch (code) {
    case SQLITE_ROW: return "SQLITE_ROW";
    case SQLITE_DONE: return "SQLITE_DONE";
    case WrapperError: return "CPPSQLITE_ERROR";
    default: return "UNKNOWN_ERROR";
    }
}
