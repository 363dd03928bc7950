#pragma once
// The framework's configuration: the shipped system folder (read only) and the
// per-user folder. Every CSystemConfig is a view of one process-wide store, so
// the references handed out by getShortCut, getTimeNotice and getPriceNotice
// are the same live tables whichever object they were taken from.

#include <Quillon/QuillonGlobal.h>
#include <Quillon/QuillonTypes.h>

#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

namespace Quillon {

class QUILLON_EXPORT CSystemConfig
{
public:
    CSystemConfig();

    // Folders. The system folder is "<program folder>/quillon/system" unless
    // KORVEX_SYSTEM_CONFIG_DIR names another; the user folder is
    // "$XDG_CONFIG_HOME/Korvex/user" unless KORVEX_USER_CONFIG_DIR names another.
    // The user folder is created on first use.
    QDir systemConfigPath() const;
    QDir userConfigPath() const;

    QString getAppName() const;
    bool getSaveSchemeConfig() const;
    bool isOpenPush() const;

    // Menu tree; nodes stay valid for the whole run. The root is not shown.
    MenuItemConfig *getMenuConfig() const;
    QVector<MenuItemConfig *> GetAllMenuInfo() const; // depth first, root excluded
    MenuItemConfig *getMenuInfo(const QString &name) const;
    MenuItemConfig *findMenuInfo(const QString &identifier) const;

    // Notice popups.
    QString getInfoUrl() const;
    QString getInfoPopupUrl() const;
    QString getResearchUrl() const;
    QString getResearchPopupUrl() const;
    QString getPopupUrl() const;
    int getPopupInterval() const;
    QString getPopupWebUrl() const;

    // Web functions; an unknown name gives a record with an empty url.
    WebFuncInfo getWebFunction(const QString &name) const;
    QStringList webFunctionNames() const;

    // Stock group names by number.
    QHash<int, QString> getGPType() const;

    // Chart drawing lines, kept for the run by group name.
    QJsonArray getPanelEditorDrawLineData(const QString &group) const;
    QJsonArray getPanelEditorTradeDrawLineData(const QString &group) const;
    void setDrawLineData(const QString &key, const QList<QJsonObject> &lines);
    void setTradeDrawLineData(const QString &key, const QList<QJsonObject> &lines);

    // Accounts. Passwords are kept only for accounts with savePassword set.
    QuoteUserInfo getCurrentUser() const;
    QuoteUserInfo getCurrentSubUser() const;
    QStringList getAllUser() const;
    // Stores the record and writes the accounts, with the current and sub user set before.
    // A new account past UserListBounds::MaxUsers is refused (refusesUser), and false; so is
    // a write that failed or that the next start would not read whole (lastSaveError says
    // which), and the accounts stay as the file holds them. A saved account is replaced
    // whatever their number.
    bool addUser(const QuoteUserInfo &user);
    // Whether addUser refuses an account of that name for the bound: it is not saved, and as
    // many accounts as the bound allows are.
    bool refusesUser(const QString &userName) const;
    // Written with the next addUser, or once the event loop runs again.
    void setCurrentUser(const QString &userName);
    void setCurrentSubUser(const QString &userName);
    // The account logged in during this run; empty before a login.
    QString getCurrentUserName() const;

    // The framework's settings dialog (quote server, push service).
    bool openConfigDialog();

    // Live tables.
    QMap<ShortCut, ShortCutContent> &getShortCut();
    bool LoadShortCut(bool defaults);
    bool SaveShortCut();

    QMap<TimeNoticeType, TimeNotice> &getTimeNotice();
    bool SaveTimeNotice();

    QVector<PriceNotice> &getPriceNotice();
    PriceNotice getPriceNotice(const QString &uID) const;
    bool SavePriceNotice();

    // The lists no login needs, price notices, the watch list and blocks, are read on first
    // use; the price-notice check at each quote tick waits for them rather than reading them
    // (before the login that would hold up the login dialog). The host reads them, one per
    // call, once its start is idle. False when every one of them has been read.
    static bool readNextDeferredList();

    // Why the last save of a user file failed (the system's words, "No space left on
    // device", or that the file would pass what the next start reads of it, with the figures);
    // empty after a save that succeeded.
    QString lastSaveError() const;

    // Points the store at other folders and drops everything loaded (tests).
    // An empty text returns to the default rule.
    static void setSystemConfigDir(const QString &path);
    static void setUserConfigDir(const QString &path);
    static void reload();
};

} // namespace Quillon
