#pragma once
// State of the trade library behind its C entries: trading mode, the logged-in account
// and the answers of the login chain and of the password change.

#include "AccountStore.h"
#include "CallbackRegistry.h"

#include <QByteArray>
#include <QJsonObject>
#include <QMutex>
#include <QString>

class CTradeService
{
public:
    static CTradeService &instance();

    CCallbackRegistry &loginCallbacks() { return m_loginCallbacks; }
    CCallbackRegistry &passwordCallbacks() { return m_passwordCallbacks; }

    void initialize();
    void uninitialize();

    void setRealMode(bool real);
    bool realMode() const;
    void setAccountsFile(const QString &path);

    void login(const QByteArray &user, const QByteArray &password);
    void loginPush(const QByteArray &user, const QByteArray &password);
    void menuRights(const QByteArray &user);
    void capitalAccounts(const QByteArray &user);
    void tradeStockList(const QByteArray &user);
    // Changes the trade password of the logged-in account; its login password stays.
    void modifyPassword(const QByteArray &oldPassword, const QByteArray &newPassword);
    QByteArray connectionInfo() const;

    bool isLoggedIn() const;
    QString loggedUser() const;
    QString loggedName() const;
    bool loggedSimulated() const;
    // Checks the trade password of the logged-in account (the unlock prompt).
    bool checkLoggedPassword(const QByteArray &password) const;

    static QString dataFolder();

private:
    CTradeService() = default;
    bool loadAccounts(CAccountStore &store) const;
    void reply(const QJsonObject &answer);
    void replyPassword(const QJsonObject &answer);

    mutable QMutex m_mutex;
    CCallbackRegistry m_loginCallbacks;
    CCallbackRegistry m_passwordCallbacks;
    bool m_realMode = true;
    QString m_accountsFile;
    QString m_loggedUser;
    QString m_loggedName;
    bool m_loggedSimulated = false;
    bool m_pushLoggedIn = false;
};
