/*
 * Answers each request by building a JSON object and posting its text to CReplyDispatcher, which
 * later hands it to the login or password callbacks; the request itself returns no result. The
 * session fields and the mode are guarded by m_mutex, while the account store is loaded anew for
 * each check. login() clears the push state even when it succeeds, so loginPush() has to come
 * after it. Replies are posted once the lock is released, so a callback can query the service.
 */
#include "TradeService.h"

#include "ReplyDispatcher.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>

namespace {

// Shared by both logins. The text is held as UTF-8 bytes and has to be decoded with fromUtf8.
const char *const kBadCredentials = "用户名或密码错误";

QByteArray compact(const QJsonObject &o)
{
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}

} // namespace

CTradeService &CTradeService::instance()
{
    // Never deleted, because queued replies capture this and may still run late in the process.
    static CTradeService *service = new CTradeService;
    return *service;
}

QString CTradeService::dataFolder()
{
    return CAccountStore::libraryFolder() + QStringLiteral("/revod_data");
}

void CTradeService::initialize()
{
    // Creates the dispatcher now, so its environment settings are read at this point.
    CReplyDispatcher::instance();
}

void CTradeService::uninitialize()
{
    // Must come before the lock: shutdown() waits for a reply in progress, and a callback that
    // asks for loggedUser(), say, would need m_mutex and never end.
    CReplyDispatcher::instance().shutdown();
    QMutexLocker lock(&m_mutex);
    m_loggedUser.clear();
    m_loggedName.clear();
    m_loggedSimulated = false;
    m_pushLoggedIn = false;
}

void CTradeService::setRealMode(bool real)
{
    QMutexLocker lock(&m_mutex);
    // Holds until the next successful login, which sets the mode from the account.
    m_realMode = real;
}

bool CTradeService::realMode() const
{
    QMutexLocker lock(&m_mutex);
    return m_realMode;
}

void CTradeService::setAccountsFile(const QString &path)
{
    QMutexLocker lock(&m_mutex);
    m_accountsFile = path;
}

// Call with m_mutex held; it reads m_accountsFile without locking, and the mutex is not recursive.
// The path set by setAccountsFile() wins, then REVOD_ACCOUNTS_FILE, then the store's default; an
// empty one falls through to the next.
bool CTradeService::loadAccounts(CAccountStore &store) const
{
    QString path = m_accountsFile;
    if (path.isEmpty())
        path = qEnvironmentVariable("REVOD_ACCOUNTS_FILE");
    if (path.isEmpty())
        path = CAccountStore::defaultPath();
    return store.load(path);
}

void CTradeService::reply(const QJsonObject &answer)
{
    // Serialized before posting, so the job carries its own text and reads no service state when
    // it runs.
    const QByteArray text = compact(answer);
    CReplyDispatcher::instance().post([this, text] { m_loginCallbacks.deliver(text); });
}

void CTradeService::replyPassword(const QJsonObject &answer)
{
    const QByteArray text = compact(answer);
    CReplyDispatcher::instance().post([this, text] { m_passwordCallbacks.deliver(text); });
}

// Session fields are filled only on success, and a failed login leaves the trading mode as it was.
// An unreadable account file answers -3, refused credentials -1, so a caller can tell the two
// apart.
void CTradeService::login(const QByteArray &user, const QByteArray &password)
{
    QJsonObject answer{{QStringLiteral("process_type"), 1}};
    {
        QMutexLocker lock(&m_mutex);
        // A new login ends the previous one whatever its outcome.
        m_loggedUser.clear();
        m_loggedName.clear();
        m_loggedSimulated = false;
        m_pushLoggedIn = false;
        CAccountStore store;
        const QString name = QString::fromUtf8(user);
        if (!loadAccounts(store)) {
            answer.insert(QStringLiteral("login_status"), -3);
            answer.insert(QStringLiteral("describe"), QStringLiteral("交易服务不可用：账户文件无法读取"));
        } else if (store.check(name, password) != CAccountStore::Check::Ok) {
            // The same reason for an unknown user and a wrong password.
            answer.insert(QStringLiteral("login_status"), -1);
            answer.insert(QStringLiteral("describe"), QString::fromUtf8(kBadCredentials));
        } else {
            // Each account trades in its own mode whatever mode was asked for; the reply says
            // which ("trade_type" as in the connection notices: 1 simulated, 2 real).
            const CAccountStore::Account *a = store.find(name);
            m_realMode = !a->simulated;
            m_loggedUser = a->user;
            m_loggedName = a->name;
            m_loggedSimulated = a->simulated;
            m_pushLoggedIn = false;
            answer.insert(QStringLiteral("login_status"), 0);
            answer.insert(QStringLiteral("trade_type"), a->simulated ? 1 : 2);
        }
    }
    reply(answer);
}

// Checks the credentials against the store by themselves, without comparing them with the
// logged-in user. An unreadable account file gives the same answer as a wrong password.
void CTradeService::loginPush(const QByteArray &user, const QByteArray &password)
{
    QJsonObject answer{{QStringLiteral("process_type"), 2}};
    {
        QMutexLocker lock(&m_mutex);
        CAccountStore store;
        const bool ok =
            loadAccounts(store) && store.check(QString::fromUtf8(user), password) == CAccountStore::Check::Ok;
        if (ok) {
            m_pushLoggedIn = true;
            answer.insert(QStringLiteral("login_status"), 0);
        } else {
            answer.insert(QStringLiteral("login_status"), -1);
            answer.insert(QStringLiteral("describe"),
                          QStringLiteral("推送服务验证失败：%1").arg(QString::fromUtf8(kBadCredentials)));
        }
    }
    reply(answer);
}

// Needs no lock, as it touches no session state. The file is read at each call, so an edited
// configuration is served without a restart.
void CTradeService::menuRights(const QByteArray &)
{
    // Rights do not depend on the account here; a quote-only start asks without a login.
    QJsonObject answer{{QStringLiteral("process_type"), 102}};
    QFile file(dataFolder() + QStringLiteral("/menurights.json"));
    const QJsonDocument doc =
        file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()) : QJsonDocument();
    // A missing file, broken JSON and a top-level array all fail this test and end in the error
    // answer.
    if (doc.isObject()) {
        answer.insert(QStringLiteral("error_no"), 0);
        // The configuration goes in as a string holding JSON, not as a nested object, so the
        // receiver has to parse it a second time.
        answer.insert(QStringLiteral("menu_config"), QString::fromUtf8(compact(doc.object())));
    } else {
        answer.insert(QStringLiteral("error_no"), -1);
        answer.insert(QStringLiteral("error_info"), QStringLiteral("菜单权限配置无法读取"));
    }
    reply(answer);
}

// Reports success without any account data and ignores the user passed in.
void CTradeService::capitalAccounts(const QByteArray &)
{
    reply(QJsonObject{{QStringLiteral("process_type"), 105}, {QStringLiteral("error_no"), 0}});
}

void CTradeService::tradeStockList(const QByteArray &)
{
    reply(QJsonObject{{QStringLiteral("process_type"), 103}, {QStringLiteral("error_no"), 0}});
}

// The checks run in order, and the first that fails decides the answer: login, old password, empty
// new password, saving. Only a failed save gives -2. The answer has no process_type, since it goes
// to the password callbacks and not to those of the login chain.
void CTradeService::modifyPassword(const QByteArray &oldPassword, const QByteArray &newPassword)
{
    QJsonObject answer;
    {
        QMutexLocker lock(&m_mutex);
        CAccountStore store;
        if (m_loggedUser.isEmpty()) {
            answer = {{QStringLiteral("error_no"), -1},
                      {QStringLiteral("error_info"), QStringLiteral("尚未登录交易账号")}};
        } else if (!loadAccounts(store)
                   || store.check(m_loggedUser, oldPassword, CAccountStore::Secret::Trade)
                          != CAccountStore::Check::Ok) {
            answer = {{QStringLiteral("error_no"), -1}, {QStringLiteral("error_info"), QStringLiteral("原密码错误")}};
        } else if (newPassword.isEmpty()) {
            answer = {{QStringLiteral("error_no"), -1},
                      {QStringLiteral("error_info"), QStringLiteral("新密码不能为空")}};
        } else if (!store.changeTradePassword(m_loggedUser, newPassword)) {
            answer = {{QStringLiteral("error_no"), -2},
                      {QStringLiteral("error_info"), QStringLiteral("新密码保存失败")}};
        } else {
            answer = {{QStringLiteral("error_no"), 0}};
        }
    }
    replyPassword(answer);
}

// Returns a JSON array with the trade entry first and the push entry second, both present even
// when nobody is logged in. A connection counts as up (status 1) exactly when its login succeeded,
// otherwise it is 2.
QByteArray CTradeService::connectionInfo() const
{
    QMutexLocker lock(&m_mutex);
    const bool trade = !m_loggedUser.isEmpty();
    // Taken from the current mode, not from the account, so setRealMode() changes it in both
    // entries, even before a login.
    const int tradeType = m_realMode ? 2 : 1;
    QJsonArray list;
    list.append(QJsonObject{{QStringLiteral("connection_type"), 2},
                            {QStringLiteral("connection_status"), trade ? 1 : 2},
                            {QStringLiteral("trade_type"), tradeType},
                            {QStringLiteral("login_status"), trade},
                            {QStringLiteral("server_ip"), QStringLiteral("127.0.0.1")},
                            {QStringLiteral("port"), 9100},
                            {QStringLiteral("desc"), m_realMode ? QStringLiteral("实盘交易服务（本地模拟）")
                                                                : QStringLiteral("模拟交易服务")}});
    list.append(QJsonObject{{QStringLiteral("connection_type"), 3},
                            {QStringLiteral("connection_status"), m_pushLoggedIn ? 1 : 2},
                            {QStringLiteral("trade_type"), tradeType},
                            {QStringLiteral("login_status"), m_pushLoggedIn},
                            {QStringLiteral("server_ip"), QStringLiteral("127.0.0.1")},
                            {QStringLiteral("port"), 9101},
                            {QStringLiteral("desc"), QStringLiteral("交易推送服务（本地模拟）")}});
    return QJsonDocument(list).toJson(QJsonDocument::Compact);
}

// An empty user name is the mark of "not logged in" throughout this class.
bool CTradeService::isLoggedIn() const
{
    QMutexLocker lock(&m_mutex);
    return !m_loggedUser.isEmpty();
}

// Returns a copy made under the lock, so the caller can keep it while another thread logs in or
// out.
QString CTradeService::loggedUser() const
{
    QMutexLocker lock(&m_mutex);
    return m_loggedUser;
}

QString CTradeService::loggedName() const
{
    QMutexLocker lock(&m_mutex);
    return m_loggedName;
}

bool CTradeService::loggedSimulated() const
{
    QMutexLocker lock(&m_mutex);
    return m_loggedSimulated;
}

// Returns false when nobody is logged in and when the account file can't be read, so the caller
// can't tell these from a wrong password. The store is loaded afresh, so a trade password saved by
// modifyPassword() counts from the next check.
bool CTradeService::checkLoggedPassword(const QByteArray &password) const
{
    QMutexLocker lock(&m_mutex);
    if (m_loggedUser.isEmpty())
        return false;
    CAccountStore store;
    return loadAccounts(store)
           && store.check(m_loggedUser, password, CAccountStore::Secret::Trade) == CAccountStore::Check::Ok;
}
