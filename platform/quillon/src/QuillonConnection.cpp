/*
 * Plays through a quote server connection on a timer, without any network traffic, and maintains
 * the user's watch list. Connect() checks the preconditions and starts the timer; each tick runs
 * step(), which announces the attempt, then counts through the code table, and ends in finish() or
 * fail(). Both set the state flags before they emit complete(). The watch list belongs to
 * ConfigStore: a change is made there, saved at once and taken back if saving fails, and
 * zxgChanged() goes out only for changes that were saved.
 */
#include <Quillon/QuillonConnection.h>

#include "ConfigStore.h"
#include "FrameworkBus.h"
#include "StockTable.h"

#include <Quillon/UserListBounds.h>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

#include <algorithm>

namespace Quillon {

namespace {

CQuillonConnection *g_instance = nullptr;
int g_forcedFailure = -1; // -1: ask the environment
int g_stepInterval = -1;  // -1: ask the environment

// A value set through setSimulatedFailure() wins over the environment, even when it says not to
// fail.
bool failureForced()
{
    if (g_forcedFailure >= 0)
        return g_forcedFailure == 1;
    return qEnvironmentVariableIntValue("KORVEX_QUOTE_CONNECT_FAIL") == 1;
}

// The ok flag tells an unset variable, which also reads as 0, from an explicit 0. Unset,
// unreadable or negative values give 30 ms.
int stepInterval()
{
    if (g_stepInterval >= 0)
        return g_stepInterval;
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("KORVEX_QUOTE_STEP_MS", &ok);
    return ok && ms >= 0 ? ms : 30;
}

void dropInstance();

QString unsavedWatchList(const ConfigStore &store)
{
    return CQuillonConnection::tr("以下内容未能保存：\n%1 (%2): %3")
        .arg(CQuillonConnection::tr("自选股"), QStringLiteral("optional.json"), store.lastSaveError());
}

// Looks up by key first and falls back to setcode and code when the key is zero or not found. The
// result points into the stock table, so it must not be deleted; null means the table does not
// know the stock. Callers compare and store this record instead of the one passed in, so partly
// filled input still matches.
const tagCodeWithName *knownStock(const tagCodeWithName &stock)
{
    const StockEntry *entry = stock.key ? StockTable::findByKey(stock.key) : nullptr;
    if (!entry) {
        const QByteArray code(stock.code, int(qstrnlen(stock.code, sizeof stock.code)));
        entry = StockTable::find(stock.setcode, code);
    }
    return entry ? &entry->record : nullptr;
}

} // namespace

struct ConnectionInstance
{
    static CQuillonConnection *create() { return new CQuillonConnection; }
    static void destroy(CQuillonConnection *connection) { delete connection; }
};

namespace {

// The pointer is cleared so that a later Instance() call would create a new object instead of
// returning the deleted one.
void dropInstance()
{
    ConnectionInstance::destroy(g_instance);
    g_instance = nullptr;
}

} // namespace

CQuillonConnection &CQuillonConnection::Instance()
{
    if (!g_instance) {
        g_instance = ConnectionInstance::create();
        // Gone with the application object, before Qt's own clean-up.
        qAddPostRoutine(dropInstance);
    }
    return *g_instance;
}

CQuillonConnection::CQuillonConnection(QObject *parent)
    : QObject(parent)
    , m_timer(new QTimer(this))
{
    m_timer->setSingleShot(false);
    QObject::connect(m_timer, &QTimer::timeout, this, &CQuillonConnection::step);
}

CQuillonConnection::~CQuillonConnection() = default;

// The callback is stored before the checks, so it survives a failure and Connect() can retry with
// it. Calling this again is harmless to the bus, which is created only when there is none.
bool CQuillonConnection::Initialize(InitializeCallback callback)
{
    m_callback = callback;
    ConfigStore &store = ConfigStore::instance();
    const QString dir = store.systemDir();
    if (!QFileInfo(dir).isDir() || !StockTable::loaded()) {
        m_error = tr("系统配置目录不可用: %1").arg(QDir::toNativeSeparators(dir));
        m_initialized = false;
        return false;
    }
    store.settings();
    store.userDir();
    if (!m_bus)
        m_bus = new CFrameworkBus(this);
    m_initialized = true;
    m_error.clear();
    return true;
}

// Emits no disconnected(), unlike Disconnect(). The callback is forgotten and the bus deleted, so
// a later Initialize() has to supply the one and builds the other anew.
void CQuillonConnection::UnInitialize()
{
    m_timer->stop();
    m_connecting = false;
    m_connected = false;
    m_pushConnected = false;
    m_initialized = false;
    m_callback = nullptr;
    delete m_bus;
    m_bus = nullptr;
}

bool CQuillonConnection::isInitialized() const
{
    return m_initialized;
}

QString CQuillonConnection::errorMsg() const
{
    return m_error;
}

// True means only that the attempt has started; its outcome arrives through complete(). A refusal
// returns false with the reason in errorMsg() and emits no complete(). The server argument is
// ignored, as the address comes from the settings.
bool CQuillonConnection::Connect(const QString &server, int mode)
{
    Q_UNUSED(server)
    if (m_connecting) {
        m_error = tr("正在连接行情主站，请稍候");
        return false;
    }
    if (!m_initialized && !Initialize(m_callback))
        return false;
    if (GetConnectionInfo().quoteAddress.isEmpty()) {
        m_error = tr("未配置行情主站地址");
        return false;
    }
    m_error.clear();
    m_mode = mode;
    m_connecting = true;
    m_connected = false;
    m_stage = 0;
    m_done = 0;
    // Fixes the number of ticks: 200 entries take one to announce, 200 to count and one to finish,
    // so 202 ticks or about 6 seconds at 30 ms.
    m_total = StockTable::entries().size();
    m_timer->start(stepInterval());
    return true;
}

void CQuillonConnection::step()
{
    if (!m_connecting) {
        m_timer->stop();
        return;
    }
    // The first tick reports 0 of 0, so the text appears before any counting. A forced failure
    // ends the attempt here, after that announcement.
    if (m_stage == 0) {
        m_stage = 1;
        const QString text = tr("正在连接行情主站...");
        if (m_callback)
            m_callback(text.toUtf8().constData(), 0, 0);
        emit initializeProgress(text, 0, 0);
        if (failureForced())
            fail(tr("连接行情主站失败，请检查网络设置"));
        return;
    }
    // Counts before reporting, so three entries show as 1, 2 and 3 of 3, and the tick after that
    // finishes. An empty table goes straight to finish().
    if (m_done < m_total) {
        ++m_done;
        const QString text = tr("正在下载代码表");
        if (m_callback)
            m_callback(text.toUtf8().constData(), m_total, m_done);
        emit initializeProgress(text, m_total, m_done);
        return;
    }
    finish(true);
}

// Emits complete() last, after the code list, connection and push signals. Push counts as
// connected only if the settings have it open.
void CQuillonConnection::finish(bool ok)
{
    m_timer->stop();
    m_connecting = false;
    m_connected = ok;
    m_pushConnected = ok && ConfigStore::instance().openPush;
    // State is final before anyone hears about it: receivers may connect again.
    if (ok) {
        emit updateCodeListFinished();
        emit connected();
        emit pushServerStateUpdate();
    }
    emit complete(ok);
}

// The reason is stored before the signal, so a receiver of complete(false) can read it from
// errorMsg().
void CQuillonConnection::fail(const QString &reason)
{
    m_timer->stop();
    m_connecting = false;
    m_connected = false;
    m_pushConnected = false;
    m_error = reason;
    emit complete(false);
}

// Breaking off a running attempt emits disconnected() and not complete(). When nothing was up, no
// signal is sent.
void CQuillonConnection::Disconnect()
{
    const bool wasUp = m_connected || m_connecting;
    m_timer->stop();
    m_connecting = false;
    m_connected = false;
    m_pushConnected = false;
    if (wasUp)
        emit disconnected(tr("行情已断开"));
}

bool CQuillonConnection::IsConnected() const
{
    return m_connected;
}

bool CQuillonConnection::IsConnecting() const
{
    return m_connecting;
}

bool CQuillonConnection::IsPushConnected() const
{
    return m_pushConnected;
}

int CQuillonConnection::quoteType() const
{
    return m_quoteType;
}

// Values other than 1 and 2 are ignored without notice, and setting the current type again emits
// nothing.
void CQuillonConnection::setQuoteType(int type)
{
    if (type != 1 && type != 2)
        return;
    if (m_quoteType == type)
        return;
    m_quoteType = type;
    emit quoteTypeChanged(type);
}

// Read from the settings at every call. Missing entries become empty strings and port 0, and an
// empty quote address is what makes Connect() refuse.
QuoteServerInfo CQuillonConnection::GetConnectionInfo() const
{
    const QJsonObject server = ConfigStore::instance().settings().value(QStringLiteral("quoteServer")).toObject();
    QuoteServerInfo info;
    info.serverName = server.value(QStringLiteral("name")).toString();
    info.quoteAddress = server.value(QStringLiteral("address")).toString();
    info.quotePort = server.value(QStringLiteral("port")).toInt();
    info.pushAddress = server.value(QStringLiteral("pushAddress")).toString();
    info.pushPort = server.value(QStringLiteral("pushPort")).toInt();
    return info;
}

QDateTime CQuillonConnection::GetServerTime() const
{
    return QDateTime::currentDateTime();
}

// Returns true for a stock already listed, without saving or signalling. False with an empty
// optionalError() means the stock is unknown.
bool CQuillonConnection::addToOptional(const tagCodeWithName &stock)
{
    m_optionalError.clear();
    const tagCodeWithName *known = knownStock(stock);
    if (!known)
        return false;
    ConfigStore &store = ConfigStore::instance();
    QVector<tagCodeWithName> &list = store.watchList();
    if (list.contains(*known))
        return true;
    // The next start reads no more than the bound, entries it cannot show among them: one past
    // it is refused here, not dropped there.
    const int entries = store.watchListEntries();
    if (entries >= UserListBounds::MaxWatchList) {
        // Entries the store counts but the list does not hold: 100 entries with 97 listed leave 3,
        // which the message mentions so that the total makes sense to the user.
        const int hidden = entries - list.size();
        m_optionalError = hidden > 0
                              ? tr("自选股最多保存%1只，这样将有%2只（其中%3只代码表中没有，不显示）。请先删除一只。")
                                    .arg(UserListBounds::MaxWatchList)
                                    .arg(entries + 1)
                                    .arg(hidden)
                              : tr("自选股最多保存%1只，这样将有%2只。请先删除一只。")
                                    .arg(UserListBounds::MaxWatchList)
                                    .arg(entries + 1);
        return false;
    }
    // The list is a reference to the store's own, and saveWatchList() takes no list, so the stock
    // has to be in place before saving.
    list.append(*known);
    // A stock the file does not hold is not on the list: the next start would not show it.
    if (!store.saveWatchList()) {
        list.removeLast();
        m_optionalError = unsavedWatchList(store);
        return false;
    }
    emit zxgChanged();
    return true;
}

bool CQuillonConnection::delFromOptional(const tagCodeWithName &stock)
{
    m_optionalError.clear();
    const tagCodeWithName *known = knownStock(stock);
    if (!known)
        return false;
    ConfigStore &store = ConfigStore::instance();
    QVector<tagCodeWithName> &list = store.watchList();
    // Kept whole because removeAll() may take out several entries, and appending them again would
    // lose their order. The copy is cheap, as QVector shares its data until one side changes.
    const QVector<tagCodeWithName> before = list;
    if (!list.removeAll(*known))
        return false;
    // The file still holds it: so does the list, as the next start would.
    if (!store.saveWatchList()) {
        list = before;
        m_optionalError = unsavedWatchList(store);
        return false;
    }
    emit zxgChanged();
    return true;
}

QString CQuillonConnection::optionalError() const
{
    return m_optionalError;
}

bool CQuillonConnection::isOptional(const tagCodeWithName &stock) const
{
    const tagCodeWithName *known = knownStock(stock);
    return known && ConfigStore::instance().watchList().contains(*known);
}

// Returns a copy, so changing it does not touch the stored list.
QVector<tagCodeWithName> CQuillonConnection::getAllOptional() const
{
    return ConfigStore::instance().watchList();
}

void CQuillonConnection::refreshOptionalGroup()
{
    emit zxgChanged();
}

// Once called, the environment variable is no longer consulted, whichever value was given.
void CQuillonConnection::setSimulatedFailure(bool fail)
{
    g_forcedFailure = fail ? 1 : 0;
}

// A negative value hands the choice back to the environment. A running attempt keeps its pace,
// since the interval is read when Connect() starts the timer.
void CQuillonConnection::setStepInterval(int milliseconds)
{
    g_stepInterval = milliseconds;
}

} // namespace Quillon
