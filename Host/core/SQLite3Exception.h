#pragma once
// The one exception type of the program: every SQLite failure, and every
// misuse the wrapper finds itself (code 1000), carries its result code and a
// text "<name>[<code>]: <message>".

class CSQLite3Exception
{
public:
    // Codes the wrapper raises itself.
    static constexpr int WrapperError = 1000;

    // With freeMessage the message was allocated by SQLite and is released here.
    CSQLite3Exception(int code, const char *message, bool freeMessage = false);
    CSQLite3Exception(const CSQLite3Exception &other);
    CSQLite3Exception &operator=(const CSQLite3Exception &) = delete;
    virtual ~CSQLite3Exception();

    int errorCode() const { return m_code; }
    const char *errorMessage() const { return m_message; }

    // SQLite's name of a primary result code, "CPPSQLITE_ERROR" for 1000,
    // "UNKNOWN_ERROR" for anything else.
    static const char *errorCodeAsString(int code);

private:
    int m_code;
    char *m_message;
};
