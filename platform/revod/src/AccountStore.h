#pragma once
// The stand-in's accounts: user names with a salted SHA-256 of the login password and,
// apart from it as at a broker, of the trade password, read from "revod_data/accounts.json"
// beside the library. An account written before trade passwords existed starts with its
// login password as the trade password. Passwords are never kept or written in the clear.

#include <QByteArray>
#include <QString>
#include <QVector>

class CAccountStore
{
public:
    struct Account
    {
        QString user;
        QString name;
        bool simulated = false;
        QByteArray salt;   // raw bytes
        QByteArray digest; // raw SHA-256 of salt + password
        QByteArray tradeSalt;
        QByteArray tradeDigest; // of tradeSalt + trade password
    };

    enum class Check { Ok, Unknown, WrongPassword };
    enum class Secret { Login, Trade };

    // Reads the file; false (and no accounts) when it is missing or malformed.
    bool load(const QString &path);
    QString path() const { return m_path; }

    Check check(const QString &user, const QByteArray &password, Secret secret = Secret::Login) const;
    const Account *find(const QString &user) const;
    // Stores a new salt and digest of the user's trade password and saves the file atomically;
    // the login password stays as it is.
    bool changeTradePassword(const QString &user, const QByteArray &newPassword);

    static QByteArray digestOf(const QByteArray &salt, const QByteArray &password);
    // Folder of the library file, where its data folder "revod" sits.
    static QString libraryFolder();
    static QString defaultPath();

private:
    bool save() const;

    QString m_path;
    QVector<Account> m_accounts;
};
