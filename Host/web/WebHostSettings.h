#pragma once
// The web pages' settings of the program, from "config/web.json" in the program
// folder: whether the web engine's remote debugging is on (off unless the file
// says so) and the token constant the access token is made with. A missing or
// unreadable file leaves debugging off and no constant, so no token is given out.

#include <QByteArray>
#include <QString>

class CWebHostSettings
{
public:
    static constexpr int TokenConstantLength = 12;

    static CWebHostSettings load(const QString &programDir);

    bool remoteDebugging() const { return m_remoteDebugging; }
    // Empty unless the file holds exactly 12 printable ASCII characters.
    QByteArray tokenConstant() const { return m_tokenConstant; }
    // Why the file's token constant is not used, when it names one; empty otherwise. Read
    // for every token a page asks: the callers decide how often it is logged.
    QString tokenProblem() const { return m_tokenProblem; }

private:
    bool m_remoteDebugging = false;
    QByteArray m_tokenConstant;
    QString m_tokenProblem;
};
