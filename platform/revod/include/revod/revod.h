#pragma once
// Entry points of the trade library. The six WT_FUNC_* run-time entries are also
// resolved by name with QLibrary; the others are linked directly.
// All texts are UTF-8. Callbacks may arrive on any thread; the text handed to a
// callback is valid only during the call.

#include <QByteArray>
#include <QJsonObject>
#include <QtGlobal>

class QWidget;

// A main window names itself to the library with this dynamic property, its frame id (a
// QByteArray): the windows the library opens for that frame (its trade window, the unlock
// prompt) lie over it.
inline constexpr char kRevodFrameIdProperty[] = "__frame_id__";

#if defined(REVOD_BUILDING)
#define REVOD_EXPORT Q_DECL_EXPORT
#else
#define REVOD_EXPORT Q_DECL_IMPORT
#endif

// Replies and notifications of the login chain, and results of a password change:
// one JSON object per call.
using WtMsgCallback = void (*)(const char *text, void *context);
using WtModifyPwdCallback = void (*)(const char *json, void *user);

// Function types of the six run-time entries, for QLibrary::resolve.
using WtInitFunc = void (*)();
using WtUninitFunc = void (*)();
using WtOpenFunc = QWidget *(*)(QByteArray frameId, bool flag);
using WtMainWndFunc = QWidget *(*)(QByteArray frameId);
using WtModuleFunc = QWidget *(*)(QJsonObject config);
using WtIsLoginFunc = bool (*)();

extern "C" {

// Run-time entries.
REVOD_EXPORT void WT_FUNC_INIT();
REVOD_EXPORT void WT_FUNC_UNINIT();
// The trade window of a main frame: a top-level widget without parent, created on first
// request and kept per frame id until the caller deletes it.
REVOD_EXPORT QWidget *WT_FUNC_OPEN(QByteArray frameId, bool flag);
// The trade window already open for a frame, or null.
REVOD_EXPORT QWidget *WT_FUNC_MAINWND(QByteArray frameId);
// A trade panel (OlmTrade::CTradeWidget) chosen by config "module": "order", "positions"
// or "asset"; null for anything else. The widget has no parent; the caller owns it.
REVOD_EXPORT QWidget *WT_FUNC_MODULE(QJsonObject config);
REVOD_EXPORT bool WT_FUNC_ISLOGIN();

// Login chain. Each request is answered once through every registered callback.
REVOD_EXPORT void WT_FUNC_REGISTERCALLBACK(WtMsgCallback callback, void *context);
// After this returns the callback is not running on another thread and is never called
// again with that context; it may be called from inside the callback itself. A callback
// running on the worker thread must therefore not wait for the GUI thread.
REVOD_EXPORT void WT_FUNC_UNREGISTERCALLBACK(WtMsgCallback callback, void *context);
// 1 real trading, 0 simulated trading; the following logins use that mode.
REVOD_EXPORT void WT_FUNC_REAL_SIM_SWITCH(int real, int flag);
REVOD_EXPORT void WT_FUNC_LOGIN(QByteArray user, QByteArray password, int flag);      // reply 1
REVOD_EXPORT void WT_FUNC_LOGIN_PUSH(QByteArray user, QByteArray password, int flag); // reply 2
REVOD_EXPORT void WT_FUNC_MENURIGHT(QByteArray user);                                 // reply 102
REVOD_EXPORT void WT_FUNC_QUERYCAPTIALLIST(QByteArray user);                          // reply 105
REVOD_EXPORT void WT_FUNC_GETTRADESTOCKLIST(QByteArray user);                         // reply 103

// Trade-password change of the logged-in account; its login password stays. Registering
// replaces the previous registration; a null user withdraws (results are then delivered
// with a null user).
REVOD_EXPORT void WT_FUNC_REG_MODIFYPWD_CALLBACK(WtModifyPwdCallback callback, void *user);
REVOD_EXPORT void WT_FUNC_MODIFYPWD(QByteArray oldPassword, QByteArray newPassword);

// JSON array of the trade and push connections; owned by the library, valid until the next call.
REVOD_EXPORT const char *WT_FUNC_CONNECTION_INFO();

// Settings of this library (also read from the environment at first use:
// REVOD_CALLBACK_THREAD=worker, REVOD_REPLY_DELAY_MS, REVOD_ACCOUNTS_FILE).
// Deliver callbacks from a worker thread (true) or on the GUI thread (false, default).
REVOD_EXPORT void revodSetWorkerCallbacks(bool worker);
// Delay before a reply is delivered, in milliseconds (default 150).
REVOD_EXPORT void revodSetReplyDelay(int milliseconds);
// Accounts file to use instead of "revod_data/accounts.json" beside the library; null or
// empty restores the default. Takes effect at the next login.
REVOD_EXPORT void revodSetAccountsFile(const char *path);
// Replies asked for and not yet handed to every registered callback, on either thread.
REVOD_EXPORT int revodPendingReplies();

} // extern "C"
