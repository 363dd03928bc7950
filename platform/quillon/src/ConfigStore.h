#pragma once
// The one store behind every CSystemConfig: folders, the documents read from
// them and the live tables. GUI thread only.

#include "UnmodelledMembers.h"

#include <Quillon/QuillonTypes.h>

#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

namespace Quillon {

class ConfigStore
{
    Q_DECLARE_TR_FUNCTIONS(ConfigStore)

public:
    static ConfigStore &instance();

    void setSystemDirOverride(const QString &path);
    void setUserDirOverride(const QString &path);
    void reset();

    QString systemDir() const;
    QString userDir(); // created on first use

    // Whole documents; a missing or broken file reads as an empty document.
    QJsonDocument readSystemDocument(const QString &fileName) const;
    // A user document that is not a JSON object, or whose list member is not an
    // array, is logged and kept as "<name>.bad" by the next save. A list is read up to its
    // bound (Quillon/UserListBounds.h).
    QJsonObject readUserDocument(const QString &fileName);
    // A list's bound of entries and what one may take in its file (Quillon/UserListBounds.h);
    // noun names the entries in its warnings; removable, whether the program removes its
    // entries (a stock, a price notice) or only the file's reader may (an account, a shortcut).
    struct ListBound
    {
        int entries;
        qint64 entryBytes;
        const char *noun;
        bool removable;
    };
    // One list member of a user document, with the path its warnings name. A file larger
    // than the bound's entries may take is not read. kept, when given, remembers the whole document.
    struct UserList
    {
        QString path;
        QJsonArray entries;
    };
    UserList readUserList(const QString &fileName, const QString &member, const ListBound &bound,
                          UnmodelledMembers *kept = nullptr);
    // A list's document as the store wrote it, over what the file held besides it (kept), which
    // then holds what was written. Written indented, or compact where indented it would pass what
    // its reader reads whole. Refused, the file as it was, when even compact it passes that: more
    // entries than the bound, or more bytes than they may take (UserListBounds::maxFileBytes);
    // lastSaveError says so, for the user, with where room is made. Written atomically and
    // checked; a file that cannot be read is never written over; private files get mode 0600.
    // lastSaveError says why a write failed.
    bool writeUserList(const QString &fileName, UnmodelledMembers &kept, const QJsonObject &written,
                       const ListBound &bound, bool privateFile = false);
    QString lastSaveError() const { return m_lastSaveError; }

    // quillon.json
    const QJsonObject &settings();

    // Menu tree.
    MenuItemConfig *menuRoot();
    const QVector<MenuItemConfig *> &allMenuItems();

    const QMap<QString, WebFuncInfo> &webFunctions();
    const QHash<int, QString> &groupNames();

    QMap<ShortCut, ShortCutContent> &shortCuts();
    bool loadShortCuts(bool defaults);
    bool saveShortCuts();

    QMap<TimeNoticeType, TimeNotice> &timeNotices();
    bool saveTimeNotices();

    QVector<PriceNotice> &priceNotices();
    bool savePriceNotices();

    // Accounts.
    QVector<QuoteUserInfo> &users();
    // The entries of the accounts' file: the accounts and those without a name.
    int userEntries();
    QString currentUser();
    QString currentSubUser();
    void setCurrentUser(const QString &name);
    void setCurrentSubUser(const QString &name);
    // Writes the accounts now, with whatever was changed for later.
    bool saveUsers();
    // Writes the accounts with the next saveUsers, or once the event loop runs again, so
    // that the changes of one login reach the file in one write.
    void saveUsersLater();
    QString loggedInUser;

    QHash<QString, QJsonArray> drawLines;
    QHash<QString, QJsonArray> tradeDrawLines;

    QVector<tagCodeWithName> &watchList();
    // The entries of the watch list's file: those shown and those the code table does not hold.
    int watchListEntries();
    bool saveWatchList();

    QVector<UserBlock> &blocks();

    // The lists no login needs (price notices, the watch list, blocks) are read on first use;
    // this reads the next of them not read yet. False once all are read.
    bool readNextDeferredList();
    bool priceNoticesLoaded() const { return m_priceLoaded; }

    bool openPush = true;
    bool openPushLoaded = false;
    int yjState = 0;

private:
    // Writes the accounts' changes kept for later, if any.
    void flushUsers();
    // Why a list's save was refused, for the user.
    static QString refusal(const ListBound &bound, const QString &path, int entries, qint64 bytes);
    ConfigStore();
    void loadMenu();
    void loadUsers();
    void loadPriceNotices();
    void loadWatchList();
    void loadBlocks();

    QString m_systemOverride;
    QString m_userOverride;
    QString m_lastSaveError;

    bool m_settingsLoaded = false;
    QJsonObject m_settings;

    bool m_menuLoaded = false;
    MenuItemConfig *m_menuRoot = nullptr;
    QVector<MenuItemConfig *> m_menuItems;
    // Every node ever loaded: nodes stay valid for the whole run, even across reset().
    std::vector<std::unique_ptr<MenuItemConfig>> m_menuNodes;

    bool m_webLoaded = false;
    QMap<QString, WebFuncInfo> m_web;
    bool m_groupsLoaded = false;
    QHash<int, QString> m_groups;

    bool m_shortCutsLoaded = false;
    QMap<ShortCut, ShortCutContent> m_shortCuts;
    UnmodelledMembers m_shortCutsKept;
    bool m_timeLoaded = false;
    QMap<TimeNoticeType, TimeNotice> m_timeNotices;
    UnmodelledMembers m_timeKept;
    bool m_priceLoaded = false;
    QVector<PriceNotice> m_priceNotices;
    UnmodelledMembers m_priceKept;

    bool m_usersLoaded = false;
    QVector<QuoteUserInfo> m_users;
    QString m_current;
    QString m_currentSub;
    UnmodelledMembers m_usersKept;
    // Changes kept for later; while set, a write of them is posted.
    bool m_usersChanged = false;

    bool m_watchLoaded = false;
    QVector<tagCodeWithName> m_watch;
    // Entries the code table does not hold among them.
    UnmodelledMembers m_watchKept;
    bool m_blocksLoaded = false;
    QVector<UserBlock> m_blocks;
};

} // namespace Quillon
