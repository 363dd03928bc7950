// The library's C entries.
#include <revod/revod.h>

#include "AssetWidget.h"
#include "OrderWidget.h"
#include "PositionsWidget.h"
#include "ReplyDispatcher.h"
#include "TradeService.h"
#include "TradeWindow.h"

#include <QApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>

namespace {

// Trade windows per frame; the frame owns and deletes its window.
QHash<QByteArray, QPointer<CTradeWindow>> &tradeWindows()
{
    // An entry outlives its window: the QPointer turns null when the window is deleted, and
    // WT_FUNC_OPEN then fills the same entry again.
    static QHash<QByteArray, QPointer<CTradeWindow>> windows;
    return windows;
}

// Creating a QWidget without a QApplication aborts the process. The cast gives null both when
// there is no application object and when it is one without widgets.
bool haveWidgets()
{
    return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

extern "C" {

void WT_FUNC_INIT()
{
    CTradeService::instance().initialize();
}

void WT_FUNC_UNINIT()
{
    CTradeService::instance().uninitialize();
    CTradeService::instance().loginCallbacks().clear();
    CTradeService::instance().passwordCallbacks().clear();
}

QWidget *WT_FUNC_OPEN(QByteArray frameId, bool)
{
    if (!haveWidgets() || frameId.isEmpty())
        return nullptr;
    // operator[] adds a null entry for a new frame, and the reference lets the assignment below
    // store the window in the hash.
    QPointer<CTradeWindow> &window = tradeWindows()[frameId];
    // Null means never opened or deleted since; otherwise the frame gets its existing window back.
    // The window is not shown here.
    if (!window)
        window = new CTradeWindow(frameId);
    return window;
}

QWidget *WT_FUNC_MAINWND(QByteArray frameId)
{
    // value() adds no entry for an unknown frame, unlike operator[], and gives null for it.
    return tradeWindows().value(frameId).data();
}

// The widget is made without a parent, so the caller must give it one or delete it. The name's
// case does not matter ("Order" is "order"); a missing, non-text or unknown module gives null.
QWidget *WT_FUNC_MODULE(QJsonObject config)
{
    if (!haveWidgets())
        return nullptr;
    const QString module = config.value(QStringLiteral("module")).toString();
    if (module.compare(QLatin1String("order"), Qt::CaseInsensitive) == 0)
        return new COrderWidget(config);
    if (module.compare(QLatin1String("positions"), Qt::CaseInsensitive) == 0)
        return new CPositionsWidget(config);
    if (module.compare(QLatin1String("asset"), Qt::CaseInsensitive) == 0)
        return new CAssetWidget(config);
    return nullptr;
}

bool WT_FUNC_ISLOGIN()
{
    return CTradeService::instance().isLoggedIn();
}

void WT_FUNC_REGISTERCALLBACK(WtMsgCallback callback, void *context)
{
    CTradeService::instance().loginCallbacks().add(callback, context);
}

void WT_FUNC_UNREGISTERCALLBACK(WtMsgCallback callback, void *context)
{
    CTradeService::instance().loginCallbacks().remove(callback, context);
}

void WT_FUNC_REAL_SIM_SWITCH(int real, int)
{
    // Any value other than 0 selects real mode, so -1 does as well.
    CTradeService::instance().setRealMode(real != 0);
}

void WT_FUNC_LOGIN(QByteArray user, QByteArray password, int)
{
    CTradeService::instance().login(user, password);
}

void WT_FUNC_LOGIN_PUSH(QByteArray user, QByteArray password, int)
{
    CTradeService::instance().loginPush(user, password);
}

void WT_FUNC_MENURIGHT(QByteArray user)
{
    CTradeService::instance().menuRights(user);
}

void WT_FUNC_QUERYCAPTIALLIST(QByteArray user)
{
    CTradeService::instance().capitalAccounts(user);
}

void WT_FUNC_GETTRADESTOCKLIST(QByteArray user)
{
    CTradeService::instance().tradeStockList(user);
}

void WT_FUNC_REG_MODIFYPWD_CALLBACK(WtModifyPwdCallback callback, void *user)
{
    // Uses replace() where the login callbacks are added and removed by callback and context.
    CTradeService::instance().passwordCallbacks().replace(callback, user);
}

void WT_FUNC_MODIFYPWD(QByteArray oldPassword, QByteArray newPassword)
{
    CTradeService::instance().modifyPassword(oldPassword, newPassword);
}

const char *WT_FUNC_CONNECTION_INFO()
{
    static QMutex mutex;
    // Static so that the returned pointer outlives the call. The next call overwrites the text and
    // may free the old buffer, so a caller must copy it before anyone calls again; the mutex
    // covers only the assignment.
    static QByteArray text;
    QMutexLocker lock(&mutex);
    text = CTradeService::instance().connectionInfo();
    return text.constData();
}

void revodSetWorkerCallbacks(bool worker)
{
    CReplyDispatcher::instance().setWorker(worker);
}

void revodSetReplyDelay(int milliseconds)
{
    CReplyDispatcher::instance().setDelay(milliseconds);
}

int revodPendingReplies()
{
    return CReplyDispatcher::instance().pending();
}

void revodSetAccountsFile(const char *path)
{
    // A null path is passed on as an empty string.
    CTradeService::instance().setAccountsFile(path ? QString::fromUtf8(path) : QString());
}

} // extern "C"
