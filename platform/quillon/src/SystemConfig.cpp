/*
 * Answers questions about settings, menus, web functions, accounts, shortcuts and notices by
 * forwarding them to the one ConfigStore, so the state lives there and is shared by whoever asks.
 * Getters copy or look up a value and put a default in place of a missing one. Those that return a
 * reference hand out the store's own container, which callers edit in place and then write with
 * the matching Save call. An added account is taken back when it can't be saved. Changing a folder
 * sets the override first and then resets the store and the stock table.
 */
#include <Quillon/SystemConfig.h>

#include "ConfigDialog.h"
#include "ConfigStore.h"
#include "StockTable.h"

#include <Quillon/UserListBounds.h>

#include <QJsonValue>

namespace Quillon {

namespace {

ConfigStore &store()
{
    return ConfigStore::instance();
}

// A value that is missing or is no JSON string, such as the number 5, comes back as an empty
// string, so callers can test both cases with isEmpty.
QString setting(const char *key)
{
    return store().settings().value(QLatin1String(key)).toString();
}

// Names are compared exactly, case included. An empty or unknown name gives a default record, and
// an entry saved without a name is not found by asking for the empty name.
QuoteUserInfo findUser(const QString &name)
{
    if (!name.isEmpty()) {
        const std::string wanted = name.toStdString();
        for (const QuoteUserInfo &user : store().users()) {
            if (user.user == wanted)
                return user;
        }
    }
    return QuoteUserInfo();
}

} // namespace

CSystemConfig::CSystemConfig() = default;

QDir CSystemConfig::systemConfigPath() const
{
    return QDir(store().systemDir());
}

QDir CSystemConfig::userConfigPath() const
{
    return QDir(store().userDir());
}

QString CSystemConfig::getAppName() const
{
    const QString name = setting("appName");
    return name.isEmpty() ? QStringLiteral("Korvex") : name;
}

bool CSystemConfig::getSaveSchemeConfig() const
{
    // A missing or non-boolean value counts as true, so it takes an explicit false to switch this
    // off.
    return store().settings().value(QStringLiteral("saveScheme")).toBool(true);
}

bool CSystemConfig::isOpenPush() const
{
    // Called for its effect on the store, as the result is dropped: it has to come before openPush
    // is read.
    store().settings();
    return store().openPush;
}

MenuItemConfig *CSystemConfig::getMenuConfig() const
{
    return store().menuRoot();
}

QVector<MenuItemConfig *> CSystemConfig::GetAllMenuInfo() const
{
    return store().allMenuItems();
}

MenuItemConfig *CSystemConfig::getMenuInfo(const QString &name) const
{
    const std::string wanted = name.toStdString();
    for (MenuItemConfig *item : store().allMenuItems()) {
        if (item->name == wanted)
            return item;
    }
    return nullptr;
}

MenuItemConfig *CSystemConfig::findMenuInfo(const QString &identifier) const
{
    // Refused up front, so that an item without an id is not taken for a match.
    if (identifier.isEmpty())
        return nullptr;
    const std::string wanted = identifier.toStdString();
    for (MenuItemConfig *item : store().allMenuItems()) {
        if (item->id == wanted)
            return item;
    }
    return nullptr;
}

QString CSystemConfig::getInfoUrl() const
{
    return setting("infoUrl");
}

QString CSystemConfig::getInfoPopupUrl() const
{
    return setting("infoPopupUrl");
}

QString CSystemConfig::getResearchUrl() const
{
    return setting("researchUrl");
}

QString CSystemConfig::getResearchPopupUrl() const
{
    return setting("researchPopupUrl");
}

QString CSystemConfig::getPopupUrl() const
{
    return setting("popupUrl");
}

int CSystemConfig::getPopupInterval() const
{
    // The default covers a missing value, a string and a fraction such as 2.5. The check after it
    // covers 0 and negatives: -5 gives 15, 40 stays 40.
    const int seconds = store().settings().value(QStringLiteral("popupInterval")).toInt(15);
    return seconds > 0 ? seconds : 15;
}

QString CSystemConfig::getPopupWebUrl() const
{
    return setting("popupWebUrl");
}

WebFuncInfo CSystemConfig::getWebFunction(const QString &name) const
{
    const auto &all = store().webFunctions();
    auto it = all.constFind(name);
    if (it != all.constEnd())
        return it.value();
    // An unknown function still carries the name asked for. An entry with an empty url is returned
    // above like the others, though webFunctionNames leaves it out.
    WebFuncInfo none;
    none.name = name.toStdString();
    return none;
}

QStringList CSystemConfig::webFunctionNames() const
{
    QStringList names;
    const auto &all = store().webFunctions();
    for (auto it = all.constBegin(); it != all.constEnd(); ++it) {
        if (!it->url.empty())
            names.append(it.key());
    }
    return names;
}

QHash<int, QString> CSystemConfig::getGPType() const
{
    return store().groupNames();
}

QJsonArray CSystemConfig::getPanelEditorDrawLineData(const QString &group) const
{
    return store().drawLines.value(group);
}

QJsonArray CSystemConfig::getPanelEditorTradeDrawLineData(const QString &group) const
{
    return store().tradeDrawLines.value(group);
}

// Replaces the whole array under the key. An empty list leaves an empty array, which reads back
// the same as a key that was never set. Nothing is saved from here.
void CSystemConfig::setDrawLineData(const QString &key, const QList<QJsonObject> &lines)
{
    QJsonArray array;
    for (const QJsonObject &line : lines)
        array.append(line);
    store().drawLines.insert(key, array);
}

void CSystemConfig::setTradeDrawLineData(const QString &key, const QList<QJsonObject> &lines)
{
    QJsonArray array;
    for (const QJsonObject &line : lines)
        array.append(line);
    store().tradeDrawLines.insert(key, array);
}

QuoteUserInfo CSystemConfig::getCurrentUser() const
{
    return findUser(store().currentUser());
}

QuoteUserInfo CSystemConfig::getCurrentSubUser() const
{
    return findUser(store().currentSubUser());
}

QStringList CSystemConfig::getAllUser() const
{
    QStringList names;
    for (const QuoteUserInfo &user : store().users())
        names.append(QString::fromStdString(user.user));
    return names;
}

bool CSystemConfig::addUser(const QuoteUserInfo &user)
{
    if (user.user.empty())
        return false;
    // The password is cleared in the copy, so the caller's record stays as passed. For a known
    // name the copy then also overwrites a password saved earlier.
    QuoteUserInfo record = user;
    // A password is kept only when the user asked for it.
    if (!record.savePassword)
        record.password.clear();
    auto &users = store().users();
    // A known name is updated before the bound is looked at, so a full list still takes changes to
    // its own accounts.
    auto it = std::find_if(users.begin(), users.end(), [&](const QuoteUserInfo &u) { return u.user == record.user; });
    if (it != users.end()) {
        // A record the file did not take stays as the file holds it.
        const QuoteUserInfo saved = *it;
        *it = record;
        if (store().saveUsers())
            return true;
        *it = saved;
        return false;
    }
    // The next start reads no more than the bound, entries without a name among them: one past
    // it is refused here.
    if (store().userEntries() >= UserListBounds::MaxUsers)
        return false;
    users.append(record);
    if (store().saveUsers())
        return true;
    // Not in the file, not among the saved accounts.
    users.removeLast();
    return false;
}

// Tells ahead of addUser whether the bound would stop this name: a full list refuses a new name
// and lets a known one through.
bool CSystemConfig::refusesUser(const QString &userName) const
{
    return store().userEntries() >= UserListBounds::MaxUsers && !getAllUser().contains(userName);
}

// Sets two names that are read separately: getCurrentUser looks up a record by the first, while
// getCurrentUserName returns the second as it is, even when no record has it.
void CSystemConfig::setCurrentUser(const QString &userName)
{
    store().setCurrentUser(userName);
    store().loggedInUser = userName;
    store().saveUsersLater();
}

void CSystemConfig::setCurrentSubUser(const QString &userName)
{
    store().setCurrentSubUser(userName);
    store().saveUsersLater();
}

QString CSystemConfig::getCurrentUserName() const
{
    return store().loggedInUser;
}

bool CSystemConfig::openConfigDialog()
{
    CConfigDialog dialog;
    return dialog.exec() == QDialog::Accepted;
}

QMap<ShortCut, ShortCutContent> &CSystemConfig::getShortCut()
{
    return store().shortCuts();
}

bool CSystemConfig::LoadShortCut(bool defaults)
{
    return store().loadShortCuts(defaults);
}

bool CSystemConfig::SaveShortCut()
{
    return store().saveShortCuts();
}

QMap<TimeNoticeType, TimeNotice> &CSystemConfig::getTimeNotice()
{
    return store().timeNotices();
}

bool CSystemConfig::SaveTimeNotice()
{
    return store().saveTimeNotices();
}

QVector<PriceNotice> &CSystemConfig::getPriceNotice()
{
    return store().priceNotices();
}

PriceNotice CSystemConfig::getPriceNotice(const QString &uID) const
{
    const QByteArray wanted = uID.toUtf8();
    for (const PriceNotice &notice : store().priceNotices()) {
        if (notice.uID == wanted)
            return notice;
    }
    return PriceNotice();
}

bool CSystemConfig::SavePriceNotice()
{
    return store().savePriceNotices();
}

bool CSystemConfig::readNextDeferredList()
{
    return store().readNextDeferredList();
}

QString CSystemConfig::lastSaveError() const
{
    return store().lastSaveError();
}

void CSystemConfig::setSystemConfigDir(const QString &path)
{
    // The override has to stand before the reload, so that what is read after the reset comes from
    // the new folder.
    store().setSystemDirOverride(path);
    reload();
}

void CSystemConfig::setUserConfigDir(const QString &path)
{
    store().setUserDirOverride(path);
    reload();
}

// Resetting the store alone would leave the stock table with what it held under the earlier
// folders.
void CSystemConfig::reload()
{
    store().reset();
    StockTable::reset();
}

} // namespace Quillon
