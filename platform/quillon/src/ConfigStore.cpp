/*
 * Holds the framework's configuration for the process: shipped tables come from the system folder,
 * user lists from the user folder, each read on first use behind a loaded flag. A user list's file
 * is bounded by size, and its loader, except for the blocks, tells an UnmodelledMembers object
 * which entries it took and which stay as read. The save methods rebuild a list from memory and
 * pass it to writeUserList, which merges in what was kept, measures the result, and writes or
 * refuses it. Accounts can also be saved by a posted write, which reset carries out before it
 * clears the tables.
 */
#include "ConfigStore.h"

#include <Quillon/QuillonFunctions.h>
#include <Quillon/UserListBounds.h>

#include <SaveFile.h>

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonValue>
#include <QStandardPaths>
#include <QtDebug>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <functional>

namespace Quillon {

namespace {

// A variable that is not set and one set to nothing both give an empty text, which the callers
// take as "use the next rule".
QString envPath(const char *name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// applicationDirPath needs an application object. Before there is one, the folder comes from the
// link to the running program in /proc, with symbolic links resolved.
QString programDir()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
}

// Reads a shipped document. A file that cannot be opened gives a null document without a word, one
// that does not parse gives the same with a warning; object() of either is empty, so the loaders
// simply end up with an empty table.
QJsonDocument readDocument(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonDocument();
    QJsonParseError error;
    QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        qWarning().noquote() << "quillon: cannot parse" << path << ":" << error.errorString();
        return QJsonDocument();
    }
    return doc;
}

// A user document is one JSON object. Anything else is damaged: it is logged now
// and kept as "<name>.bad" by the next save instead of being silently replaced.
QJsonObject parseUserObject(const QString &path, const QByteArray &data)
{
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(data, &parse);
    if (parse.error != QJsonParseError::NoError)
        SaveFile::markDamaged(path, QStringLiteral("not JSON: ") + parse.errorString());
    else if (!doc.isObject())
        SaveFile::markDamaged(path, QStringLiteral("not a JSON object"));
    // For a null document or an array this is an empty object, so a damaged file reads like one
    // that holds nothing.
    return doc.object();
}

// Of a status other than Read, only an unreadable file is told here: the guard of the user's
// files told the others.
bool readWhole(const QString &path, SaveFile::ReadStatus status, const QString &error)
{
    if (status == SaveFile::ReadStatus::Unreadable)
        qWarning().noquote() << "quillon: cannot read" << path << ":" << error;
    return status == SaveFile::ReadStatus::Read;
}

QJsonObject readUserObject(const QString &path)
{
    QByteArray data;
    QString error;
    // readWhole takes the error by reference, and readFile fills it before the body of readWhole
    // runs. Taken by value, the text could be copied before the read had set it.
    // readUserListObject relies on the same.
    if (!readWhole(path, SaveFile::readFile(path, data, &error), error))
        return QJsonObject();
    return parseUserObject(path, data);
}

// Each list's bound, which its reader and its writer both hold to.
constexpr ConfigStore::ListBound kShortCutsBound{UserListBounds::MaxShortCuts, UserListBounds::ShortCutBytes,
                                                 "shortcuts", false};
constexpr ConfigStore::ListBound kTimeNoticesBound{UserListBounds::MaxTimeNotices, UserListBounds::TimeNoticeBytes,
                                                   "time notices", false};
// The last field says whether the program itself can remove entries of the list. It is true for
// price notices and the watch list, and refusal words its advice by it.
constexpr ConfigStore::ListBound kPriceNoticesBound{UserListBounds::MaxPriceNotices, UserListBounds::PriceNoticeBytes,
                                                    "price notices", true};
constexpr ConfigStore::ListBound kUsersBound{UserListBounds::MaxUsers, UserListBounds::UserBytes, "accounts", false};
constexpr ConfigStore::ListBound kWatchListBound{UserListBounds::MaxWatchList, UserListBounds::WatchListBytes,
                                                 "watch-list stocks", true};
constexpr ConfigStore::ListBound kBlocksBound{UserListBounds::MaxBlocks, UserListBounds::BlockBytes, "blocks", false};

// The byte bound follows from the entry bound: 100 accounts of 512 bytes give 51200 bytes, 1000
// price notices of 1024 bytes give 1024000.
qint64 maxBytesOf(const ConfigStore::ListBound &bound)
{
    return UserListBounds::maxFileBytes(bound.entries, bound.entryBytes);
}

// The bound as the warnings name it ("100 accounts").
QString boundText(const ConfigStore::ListBound &bound)
{
    return QStringLiteral("%1 %2").arg(bound.entries).arg(QLatin1String(bound.noun));
}

// The user document of a list of that bound, and the text it was read from: a file larger than
// its entries may take is not read (UserListBounds::maxFileBytes).
QJsonObject readUserListObject(const QString &path, const ConfigStore::ListBound &bound, QByteArray &data)
{
    QString error;
    if (!readWhole(path, SaveFile::readListFile(path, data, maxBytesOf(bound), boundText(bound), &error), error))
        return QJsonObject();
    return parseUserObject(path, data);
}

// The list member of a user document; a member of another type marks the file damaged.
QJsonArray userList(const QString &path, const QJsonObject &document, const QString &member)
{
    const QJsonValue value = document.value(member);
    // A member that is absent is no damage, since a new or empty document has none. Null, a number
    // or an object in its place is, and each of these reads as an empty list.
    if (!value.isUndefined() && !value.isArray())
        SaveFile::markDamaged(path, QStringLiteral("\"%1\" is not an array").arg(member));
    return value.toArray();
}

// What a list of size entries leaves out at its bound, as the warning says it; empty when nothing.
QString pastBound(int size, int bound, const char *noun)
{
    if (size <= bound)
        return QString();
    // With 103 accounts and a bound of 100 the text is "3 accounts (at most 100)".
    return QStringLiteral("%1 %2 (at most %3)").arg(size - bound).arg(QLatin1String(noun)).arg(bound);
}

// How many entries of a user file's list are read: at most bound. Past it, the rest is told
// once and the file kept whole beside it by its next save; noun names the entries.
int readCount(const QString &path, const QJsonArray &list, int bound, const char *noun)
{
    const QString dropped = pastBound(list.size(), bound, noun);
    if (!dropped.isEmpty())
        SaveFile::reportTrimmedList(path, dropped);
    return std::min(list.size(), bound);
}

std::string utf8(const QJsonValue &value)
{
    return value.toString().toStdString();
}

QByteArray bytes(const QJsonValue &value)
{
    return value.toString().toUtf8();
}

// Copies text into a fixed array of size bytes, cutting it at size - 1. The array is zeroed first,
// so the copy always ends in a zero and no old bytes stay behind it. The size must be at least 1,
// or size - 1 would wrap round to a huge number.
void copyText(char *target, size_t size, const QByteArray &text)
{
    std::memset(target, 0, size);
    std::memcpy(target, text.constData(), std::min(size - 1, size_t(text.size())));
}

ShortCutContent shortCutFromJson(const QJsonObject &o)
{
    ShortCutContent sc;
    sc.id = o.value(QStringLiteral("id")).toInt();
    sc.key = bytes(o.value(QStringLiteral("key")));
    sc.description = bytes(o.value(QStringLiteral("description")));
    sc.param = bytes(o.value(QStringLiteral("param")));
    return sc;
}

TimeNotice timeNoticeFromJson(const QJsonObject &o)
{
    TimeNotice tn;
    tn.type = TimeNoticeType(o.value(QStringLiteral("type")).toInt());
    tn.content = bytes(o.value(QStringLiteral("content")));
    tn.time = bytes(o.value(QStringLiteral("time")));
    tn.enabled = o.value(QStringLiteral("enabled")).toBool();
    return tn;
}

// What each list's store models: the members and fields its save writes, and the identity it
// reads an entry by. Everything else of its file is written back as it was read.
QString numberIdentity(const QJsonObject &entry, const char *field)
{
    // Reads the number just as the loaders do, with 0 for a field that is absent or no number, so
    // an entry gets the same identity here as in the table it was loaded into.
    return QString::number(entry.value(QLatin1String(field)).toInt());
}

// The field names have to match what saveShortCuts inserts, and the same holds for each model
// below and its save. A field added to a save but not to its model would count as one the program
// does not know.
UnmodelledMembers::Model shortCutsModel()
{
    return {{QStringLiteral("shortcuts")},
            QStringLiteral("shortcuts"),
            {QStringLiteral("id"), QStringLiteral("key"), QStringLiteral("description"), QStringLiteral("param")},
            [](const QJsonObject &entry) { return numberIdentity(entry, "id"); }};
}

UnmodelledMembers::Model timeNoticesModel()
{
    return {{QStringLiteral("notices")},
            QStringLiteral("notices"),
            {QStringLiteral("type"), QStringLiteral("content"), QStringLiteral("time"), QStringLiteral("enabled")},
            [](const QJsonObject &entry) { return numberIdentity(entry, "type"); }};
}

UnmodelledMembers::Model priceNoticesModel()
{
    return {{QStringLiteral("notices")},
            QStringLiteral("notices"),
            {QStringLiteral("uID"), QStringLiteral("setcode"), QStringLiteral("code"), QStringLiteral("name"),
             QStringLiteral("key"), QStringLiteral("condition"), QStringLiteral("price"), QStringLiteral("decimals"),
             QStringLiteral("active"), QStringLiteral("fired"), QStringLiteral("noticed"), QStringLiteral("fireTime")},
            [](const QJsonObject &entry) { return entry.value(QStringLiteral("uID")).toString(); }};
}

// A password is modelled too: written only for an account that keeps it, never kept from the read.
UnmodelledMembers::Model usersModel()
{
    return {{QStringLiteral("current"), QStringLiteral("currentSub"), QStringLiteral("users")},
            QStringLiteral("users"),
            {QStringLiteral("user"), QStringLiteral("password"), QStringLiteral("savePassword"),
             QStringLiteral("autoLogin"), QStringLiteral("simulated")},
            [](const QJsonObject &entry) { return entry.value(QStringLiteral("user")).toString(); }};
}

UnmodelledMembers::Model watchListModel()
{
    return {{QStringLiteral("stocks")},
            QStringLiteral("stocks"),
            {QStringLiteral("setcode"), QStringLiteral("code")},
            [](const QJsonObject &entry) {
                // A stock is named by market and code together, as in "1:600000": GetStock needs
                // both to find it, so the code alone is not taken as the identity.
                return numberIdentity(entry, "setcode") + QLatin1Char(':')
                       + entry.value(QStringLiteral("code")).toString();
            }};
}

} // namespace

ConfigStore::ConfigStore()
    : m_shortCutsKept(shortCutsModel())
    , m_timeKept(timeNoticesModel())
    , m_priceKept(priceNoticesModel())
    , m_usersKept(usersModel())
    , m_watchKept(watchListModel())
{
}

ConfigStore &ConfigStore::instance()
{
    // Built on the first call and alive until the process ends, so the posted write in
    // saveUsersLater may hold a plain this pointer.
    static ConfigStore store;
    return store;
}

void ConfigStore::setSystemDirOverride(const QString &path)
{
    // Nothing has to be flushed first, as the store only reads the system folder. Tables already
    // loaded stay as they are until reset.
    m_systemOverride = path;
}

void ConfigStore::setUserDirOverride(const QString &path)
{
    // Changes kept for later belong to the folder they were made in.
    flushUsers();
    // Files read from now on come from the new folder, but lists already loaded are not read again
    // until reset. A save in between would put them into the new folder.
    m_userOverride = path;
}

void ConfigStore::reset()
{
    // Has to come first: saveUsers builds the file from m_users, m_current and m_currentSub, which
    // are cleared below. Cleared first, a waiting change would be lost or written as an empty
    // list.
    flushUsers();
    // Live tables are cleared in place: references taken earlier stay valid.
    m_settingsLoaded = false;
    m_settings = QJsonObject();
    m_menuLoaded = false;
    // Only the pointers to the menu nodes go. The nodes themselves stay in m_menuNodes, so a
    // MenuItemConfig handed out earlier can still be used after the next load has built new ones.
    m_menuRoot = nullptr;
    m_menuItems.clear();
    m_webLoaded = false;
    m_web.clear();
    m_groupsLoaded = false;
    m_groups.clear();
    m_shortCutsLoaded = false;
    m_shortCuts.clear();
    m_shortCutsKept.clear();
    m_timeLoaded = false;
    m_timeNotices.clear();
    m_timeKept.clear();
    m_priceLoaded = false;
    m_priceNotices.clear();
    m_priceKept.clear();
    m_usersLoaded = false;
    m_users.clear();
    m_usersKept.clear();
    m_current.clear();
    m_currentSub.clear();
    loggedInUser.clear();
    drawLines.clear();
    tradeDrawLines.clear();
    m_watchLoaded = false;
    m_watch.clear();
    m_watchKept.clear();
    m_blocksLoaded = false;
    m_blocks.clear();
    // Makes the next call of settings take openPush from the shipped file again, in place of what
    // the settings dialog last set.
    openPushLoaded = false;
    yjState = 0;
}

QString ConfigStore::systemDir() const
{
    if (!m_systemOverride.isEmpty())
        return m_systemOverride;
    QString env = envPath("KORVEX_SYSTEM_CONFIG_DIR");
    if (!env.isEmpty())
        return env;
    return programDir() + QStringLiteral("/quillon/system");
}

// The override wins over the environment variable, and that over the standard folder. The path is
// returned even when the folder could not be made; reads below it then find no file. Permissions
// are set only on a folder made here, so one that was already there keeps its own.
QString ConfigStore::userDir()
{
    QString path = m_userOverride;
    if (path.isEmpty())
        path = envPath("KORVEX_USER_CONFIG_DIR");
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/Korvex/user");
    if (!QFileInfo::exists(path)) {
        // Saved accounts live here: keep the folder to its owner.
        if (QDir().mkpath(path))
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        else
            qWarning().noquote() << "quillon: cannot create the user configuration folder" << path;
    }
    return path;
}

QJsonDocument ConfigStore::readSystemDocument(const QString &fileName) const
{
    return readDocument(systemDir() + QLatin1Char('/') + fileName);
}

QJsonObject ConfigStore::readUserDocument(const QString &fileName)
{
    return readUserObject(userDir() + QLatin1Char('/') + fileName);
}

// Reads one user list and returns it with its path, which the loaders need for their warnings. A
// file that is absent, too large or damaged gives no entries. The keeper gets the raw text as well
// as the parsed document, so that it can give back what the program does not model as it was
// written. kept may be null, as loadBlocks leaves it.
ConfigStore::UserList ConfigStore::readUserList(const QString &fileName, const QString &member, const ListBound &bound,
                                                UnmodelledMembers *kept)
{
    UserList list;
    list.path = userDir() + QLatin1Char('/') + fileName;
    QByteArray text;
    const QJsonObject document = readUserListObject(list.path, bound, text);
    if (kept)
        kept->remember(text, document);
    list.entries = userList(list.path, document, member);
    return list;
}

bool ConfigStore::writeUserList(const QString &fileName, UnmodelledMembers &kept, const QJsonObject &written,
                                const ListBound &bound, bool privateFile)
{
    // Emptied first, so that after a successful save no older error is left for lastSaveError to
    // report.
    m_lastSaveError.clear();
    const UnmodelledMembers::Document document = kept.over(written);
    // Counted after the merge, so entries that stay as read take up room too: 999 price notices in
    // memory and 2 kept ones make 1001 and are refused at a bound of 1000.
    const int entries = document.entries();
    const qint64 maxBytes = maxBytesOf(bound);
    const QString path = userDir() + QLatin1Char('/') + fileName;
    // Measured as written, what the program keeps without modelling it included, as it was
    // written. Indented as the program writes its files, unless that passes what the next start
    // reads (its own entries take about twice their compact size indented): then compact, in
    // which what was read whole fits again, so that only a change adding to it can be refused.
    QByteArray content = document.text(QJsonDocument::Indented);
    // The price notices may take 1024000 bytes. A text of 1100000 bytes indented that shrinks to
    // 700000 compact is written compact; the entry count is the same in both forms, so changing
    // the form helps only with the byte bound.
    if (content.size() > maxBytes)
        content = document.text(QJsonDocument::Compact);
    if (entries > bound.entries || content.size() > maxBytes) {
        qWarning().noquote() << QStringLiteral("%1: not written: %2 %3 in %4 bytes, more than %5 may take (%6 "
                                               "bytes); the file stays as it was")
                                    .arg(path)
                                    .arg(entries)
                                    .arg(QLatin1String(bound.noun))
                                    .arg(content.size())
                                    .arg(boundText(bound))
                                    .arg(maxBytes);
        m_lastSaveError = refusal(bound, path, entries, content.size());
        return false;
    }
    SaveFile::WriteOptions options;
    // Set for the accounts, whose file may hold passwords.
    options.ownerOnly = privateFile;
    if (!SaveFile::writeFile(path, content, options, &m_lastSaveError))
        return false;
    // Reached only after the file was written, so the keeper goes on from what is now on disk.
    // After a refusal or a failed write it still describes the file as it was before.
    kept.remember(document, content);
    return true;
}

// Words the refusal for the user. When both bounds are passed the entry count is named, not the
// size. The figures are those of the merged document, so the count can be higher than the number
// of entries the user sees.
QString ConfigStore::refusal(const ListBound &bound, const QString &path, int entries, qint64 bytes)
{
    const bool tooMany = entries > bound.entries;
    // Where the program removes no entry, the file is the one place to make room in.
    if (!bound.removable) {
        const QString file = QDir::toNativeSeparators(path);
        return tooMany ? tr("保存后将有%1条，超过下次启动能读取的%2条。请先从%3中删除不再需要的内容。")
                             .arg(entries)
                             .arg(bound.entries)
                             .arg(file)
                       : tr("保存后文件将有%1字节，超过下次启动能读取的%2字节。请先从%3中删除不再需要的内容。")
                             .arg(bytes)
                             .arg(maxBytesOf(bound))
                             .arg(file);
    }
    return tooMany ? tr("保存后将有%1条，超过下次启动能读取的%2条。请先删除不再需要的内容。")
                         .arg(entries)
                         .arg(bound.entries)
                   : tr("保存后文件将有%1字节，超过下次启动能读取的%2字节。请先删除不再需要的内容。")
                         .arg(bytes)
                         .arg(maxBytesOf(bound));
}

const QJsonObject &ConfigStore::settings()
{
    if (!m_settingsLoaded) {
        // Set before the read, so a missing or broken file is tried once and not at every call.
        // The other loaders do the same, and reset is what makes them read again.
        m_settingsLoaded = true;
        m_settings = readSystemDocument(QStringLiteral("quillon.json")).object();
    }
    // openPush has a flag of its own because the settings dialog changes it during the run. It
    // must not be set before the first call of settings, which would overwrite it. An absent value
    // or one that is not a boolean counts as true.
    if (!openPushLoaded) {
        openPushLoaded = true;
        openPush = m_settings.value(QStringLiteral("openPush")).toBool(true);
    }
    return m_settings;
}

void ConfigStore::loadMenu()
{
    m_menuLoaded = true;
    const QJsonObject root = readSystemDocument(QStringLiteral("menu.json")).object();
    // m_menuRoot stays null here and the file is not tried again, so callers of menuRoot must be
    // ready for null.
    if (root.isEmpty())
        return;

    // A std::function and not a plain lambda, because the body calls itself for the children. It
    // captures by reference and is used only within loadMenu.
    std::function<MenuItemConfig *(const QJsonObject &, MenuItemConfig *)> build;
    build = [&](const QJsonObject &o, MenuItemConfig *parent) {
        // Each node is allocated on its own, so the raw pointers kept in parent, children and
        // m_menuItems stay good while m_menuNodes grows.
        m_menuNodes.push_back(std::make_unique<MenuItemConfig>());
        MenuItemConfig *item = m_menuNodes.back().get();
        item->parent = parent;
        item->name = utf8(o.value(QStringLiteral("name")));
        item->id = utf8(o.value(QStringLiteral("id")));
        const QJsonArray images = o.value(QStringLiteral("images")).toArray();
        // Reading past the end of a QJsonArray gives an undefined value, which turns into an empty
        // text: with two images listed, image3 is simply empty.
        item->image1 = utf8(images.at(0));
        item->image2 = utf8(images.at(1));
        item->image3 = utf8(images.at(2));
        item->icon = utf8(o.value(QStringLiteral("icon")));
        item->command = utf8(o.value(QStringLiteral("command")));
        item->keys = utf8(o.value(QStringLiteral("keys")));
        item->defaultChild = o.value(QStringLiteral("default")).toInt();
        item->separator = o.value(QStringLiteral("separator")).toBool();
        item->switchFlag = o.value(QStringLiteral("switch")).toBool();
        item->type = o.value(QStringLiteral("type")).toInt();
        // The root has no parent and is left out. An item is appended before its children are
        // built, so a menu of A with A1 and A2, then B, is listed as A, A1, A2, B.
        if (parent)
            m_menuItems.append(item);
        for (const QJsonValue child : o.value(QStringLiteral("children")).toArray())
            item->children.push_back(build(child.toObject(), item));
        return item;
    };
    m_menuRoot = build(root, nullptr);
}

MenuItemConfig *ConfigStore::menuRoot()
{
    if (!m_menuLoaded)
        loadMenu();
    return m_menuRoot;
}

const QVector<MenuItemConfig *> &ConfigStore::allMenuItems()
{
    if (!m_menuLoaded)
        loadMenu();
    return m_menuItems;
}

const QMap<QString, WebFuncInfo> &ConfigStore::webFunctions()
{
    if (!m_webLoaded) {
        m_webLoaded = true;
        const QJsonObject all = readSystemDocument(QStringLiteral("webfunctions.json")).object();
        for (auto it = all.begin(); it != all.end(); ++it) {
            const QJsonObject o = it.value().toObject();
            WebFuncInfo info;
            info.name = it.key().toStdString();
            info.url = utf8(o.value(QStringLiteral("url")));
            for (const QJsonValue p : o.value(QStringLiteral("params")).toArray())
                info.params.append(p.toString());
            info.openMode = o.value(QStringLiteral("openMode")).toInt();
            m_web.insert(it.key(), info);
        }
    }
    return m_web;
}

const QHash<int, QString> &ConfigStore::groupNames()
{
    if (!m_groupsLoaded) {
        m_groupsLoaded = true;
        const QJsonObject all = readSystemDocument(QStringLiteral("gptype.json")).object();
        for (auto it = all.begin(); it != all.end(); ++it) {
            bool ok = false;
            const int number = it.key().toInt(&ok);
            // Keys that are not whole numbers are passed over: "7" is taken, "7a" is not.
            if (ok)
                m_groups.insert(number, it.value().toString());
        }
    }
    return m_groups;
}

QMap<ShortCut, ShortCutContent> &ConfigStore::shortCuts()
{
    if (!m_shortCutsLoaded)
        loadShortCuts(false);
    return m_shortCuts;
}

// Refills the table in place, so references from shortCuts stay valid. With defaults set, the
// user's file is not opened and the shipped table stands alone. The result only says whether the
// table holds anything, not whether the user's file could be read.
bool ConfigStore::loadShortCuts(bool defaults)
{
    m_shortCutsLoaded = true;
    m_shortCuts.clear();
    const QJsonArray shipped =
        readSystemDocument(QStringLiteral("shortcuts.json")).object().value(QStringLiteral("shortcuts")).toArray();
    for (const QJsonValue &v : shipped) {
        const ShortCutContent sc = shortCutFromJson(v.toObject());
        m_shortCuts.insert(ShortCut(sc.id), sc);
    }
    if (defaults)
        return !m_shortCuts.isEmpty();
    // The user's keys and parameters over the shipped table; descriptions stay the shipped ones.
    // The table holds the shipped identifiers only: the file changes their keys, it adds none.
    const auto [path, saved] =
        readUserList(QStringLiteral("shortcuts.json"), QStringLiteral("shortcuts"), kShortCutsBound, &m_shortCutsKept);
    const int count = std::min(saved.size(), kShortCutsBound.entries);
    int unknown = 0;
    // The entry each identifier was last read from: the one the table holds. An earlier one
    // says nothing the table keeps, unless it holds what only the file does.
    QHash<int, int> readFrom;
    int repeated = 0;
    for (int i = 0; i < count; ++i) {
        const QJsonObject o = saved.at(i).toObject();
        auto it = m_shortCuts.find(ShortCut(o.value(QStringLiteral("id")).toInt()));
        if (it == m_shortCuts.end()) {
            ++unknown;
            continue;
        }
        it->key = bytes(o.value(QStringLiteral("key")));
        it->param = bytes(o.value(QStringLiteral("param")));
        // readFrom still holds the earlier entry of the same identifier here, or -1 at the first
        // one. If entries 0 and 3 both have id 5, entry 3 supplies the key, and entry 0 is counted
        // as repeated only if it has fields the program does not model.
        if (m_shortCutsKept.holdsUnmodelled(readFrom.value(it.key(), -1)))
            ++repeated;
        readFrom.insert(it.key(), i);
    }
    // Done after the loop, since only then is the last entry of each identifier known. Holding
    // them while reading would also hold entries that a later one replaced.
    for (const int index : qAsConst(readFrom))
        m_shortCutsKept.hold(index);
    // The reasons are gathered and reported in one go, so the file gets a single warning however
    // many of them apply.
    QStringList dropped;
    if (unknown > 0)
        dropped << QStringLiteral("%1 shortcuts of identifiers the framework does not know").arg(unknown);
    if (repeated > 0)
        dropped
            << QStringLiteral("%1 shortcuts with fields of their own whose identifier comes again later").arg(repeated);
    const QString past = pastBound(saved.size(), kShortCutsBound.entries, kShortCutsBound.noun);
    if (!past.isEmpty())
        dropped << past;
    if (!dropped.isEmpty())
        SaveFile::reportTrimmedList(path, dropped.join(QStringLiteral(", ")));
    return !m_shortCuts.isEmpty();
}

bool ConfigStore::saveShortCuts()
{
    QJsonArray list;
    // The call of shortCuts loads the table if nothing has yet, and comes before cend is taken, so
    // both iterators belong to the loaded map. It also fills m_shortCutsKept before writeUserList
    // merges with it. saveTimeNotices works the same way.
    for (auto it = shortCuts().cbegin(); it != m_shortCuts.cend(); ++it) {
        QJsonObject o;
        o.insert(QStringLiteral("id"), int(it.key()));
        o.insert(QStringLiteral("key"), QString::fromUtf8(it->key));
        o.insert(QStringLiteral("description"), QString::fromUtf8(it->description));
        o.insert(QStringLiteral("param"), QString::fromUtf8(it->param));
        list.append(o);
    }
    return writeUserList(QStringLiteral("shortcuts.json"), m_shortCutsKept,
                         QJsonObject{{QStringLiteral("shortcuts"), list}}, kShortCutsBound);
}

QMap<TimeNoticeType, TimeNotice> &ConfigStore::timeNotices()
{
    if (!m_timeLoaded) {
        m_timeLoaded = true;
        const QJsonArray shipped =
            readSystemDocument(QStringLiteral("timenotice.json")).object().value(QStringLiteral("notices")).toArray();
        for (const QJsonValue &v : shipped) {
            const TimeNotice tn = timeNoticeFromJson(v.toObject());
            m_timeNotices.insert(tn.type, tn);
        }
        // The user's notices over the shipped ones, until the table holds its bound: an entry
        // that would add one more type ends the reading, and so does the bound's count of
        // entries (a saved file holds one per type; repeats of a type are no reason to go on).
        const auto [path, saved] =
            readUserList(QStringLiteral("timenotice.json"), QStringLiteral("notices"), kTimeNoticesBound, &m_timeKept);
        int read = 0;
        // The entry each type was last read from: the one the table holds. An earlier one says
        // nothing the table keeps, unless it holds what only the file does.
        QHash<int, int> readFrom;
        int repeated = 0;
        for (; read < saved.size() && read < kTimeNoticesBound.entries; ++read) {
            // Anything but an object is no notice: it stays in the file as it is.
            if (!saved.at(read).isObject()) {
                m_timeKept.keepAsRead(read);
                continue;
            }
            const TimeNotice tn = timeNoticeFromJson(saved.at(read).toObject());
            // With 4 shipped types and 70 saved entries of other, distinct types, 60 fit and entry
            // 60 ends the loop, so read is 60 and the warning names 10 dropped. An entry of a type
            // already in the table still gets in when the table is full, as it replaces and does
            // not add.
            if (m_timeNotices.size() >= kTimeNoticesBound.entries && !m_timeNotices.contains(tn.type))
                break;
            m_timeNotices.insert(tn.type, tn);
            if (m_timeKept.holdsUnmodelled(readFrom.value(tn.type, -1)))
                ++repeated;
            readFrom.insert(tn.type, read);
        }
        // Only the entry whose values the table now holds is marked as taken; an earlier one of
        // the same type is not.
        for (const int index : qAsConst(readFrom))
            m_timeKept.hold(index);
        QStringList dropped;
        if (read < saved.size())
            dropped << QStringLiteral("%1 time notices (at most %2 in all)")
                           .arg(saved.size() - read)
                           .arg(kTimeNoticesBound.entries);
        if (repeated > 0)
            dropped << QStringLiteral("%1 time notices with fields of their own whose type comes again later")
                           .arg(repeated);
        if (!dropped.isEmpty())
            SaveFile::reportTrimmedList(path, dropped.join(QStringLiteral(", ")));
    }
    return m_timeNotices;
}

bool ConfigStore::saveTimeNotices()
{
    QJsonArray list;
    for (auto it = timeNotices().cbegin(); it != m_timeNotices.cend(); ++it) {
        QJsonObject o;
        o.insert(QStringLiteral("type"), int(it.key()));
        o.insert(QStringLiteral("content"), QString::fromUtf8(it->content));
        o.insert(QStringLiteral("time"), QString::fromUtf8(it->time));
        o.insert(QStringLiteral("enabled"), it->enabled);
        list.append(o);
    }
    return writeUserList(QStringLiteral("timenotice.json"), m_timeKept, QJsonObject{{QStringLiteral("notices"), list}},
                         kTimeNoticesBound);
}

QVector<PriceNotice> &ConfigStore::priceNotices()
{
    if (!m_priceLoaded)
        loadPriceNotices();
    return m_priceNotices;
}

// Appends without clearing first, so it must run only while m_priceLoaded is false and the list is
// empty, as its two callers see to. A second run would double the notices.
void ConfigStore::loadPriceNotices()
{
    m_priceLoaded = true;
    const ListBound &bound = kPriceNoticesBound;
    const auto [path, saved] =
        readUserList(QStringLiteral("pricenotice.json"), QStringLiteral("notices"), bound, &m_priceKept);
    const int count = readCount(path, saved, bound.entries, bound.noun);
    m_priceNotices.reserve(count);
    for (int i = 0; i < count; ++i) {
        const QJsonObject o = saved.at(i).toObject();
        // Every notice the program makes has its identifier, by which it is toggled, deleted
        // and told of: an entry without one is no notice of its own, and stays as it is.
        if (o.value(QStringLiteral("uID")).toString().isEmpty()) {
            m_priceKept.keepAsRead(i);
            continue;
        }
        // Each entry up to the bound is marked either as held or as kept as read. An entry marked
        // neither way would be one the keeper was never told about.
        m_priceKept.hold(i);
        PriceNotice pn;
        pn.uID = bytes(o.value(QStringLiteral("uID")));
        pn.stock.setcode = std::int8_t(o.value(QStringLiteral("setcode")).toInt());
        copyText(pn.stock.code, sizeof pn.stock.code, bytes(o.value(QStringLiteral("code"))));
        copyText(pn.stock.name, sizeof pn.stock.name, bytes(o.value(QStringLiteral("name"))));
        pn.stock.key = qint64(o.value(QStringLiteral("key")).toDouble());
        // Defaults for absent fields: an entry with nothing but a uID becomes an active notice for
        // a rise to a price of 0 with 2 decimals, neither fired nor noticed.
        pn.condition = o.value(QStringLiteral("condition")).toInt(PriceRisesTo);
        pn.price = o.value(QStringLiteral("price")).toDouble();
        pn.decimals = o.value(QStringLiteral("decimals")).toInt(2);
        pn.active = o.value(QStringLiteral("active")).toBool(true);
        pn.fired = o.value(QStringLiteral("fired")).toBool();
        pn.noticed = o.value(QStringLiteral("noticed")).toBool();
        // Packed times need 17 digits: kept as text to stay exact.
        pn.fireTime = o.value(QStringLiteral("fireTime")).toString().toLongLong();
        m_priceNotices.append(pn);
    }
}

bool ConfigStore::savePriceNotices()
{
    QJsonArray list;
    for (const PriceNotice &pn : priceNotices()) {
        QJsonObject o;
        o.insert(QStringLiteral("uID"), QString::fromUtf8(pn.uID));
        o.insert(QStringLiteral("setcode"), int(pn.stock.setcode));
        o.insert(QStringLiteral("code"), QString::fromUtf8(pn.stock.code));
        o.insert(QStringLiteral("name"), QString::fromUtf8(pn.stock.name));
        o.insert(QStringLiteral("key"), double(pn.stock.key));
        o.insert(QStringLiteral("condition"), pn.condition);
        o.insert(QStringLiteral("price"), pn.price);
        o.insert(QStringLiteral("decimals"), pn.decimals);
        o.insert(QStringLiteral("active"), pn.active);
        o.insert(QStringLiteral("fired"), pn.fired);
        o.insert(QStringLiteral("noticed"), pn.noticed);
        // Must stay text, as the loader expects. JSON numbers are read as doubles, which hold each
        // whole number only up to 9007199254740992, a figure of 16 digits. The stock key above
        // does go through a double, so it comes back exact only up to that figure.
        o.insert(QStringLiteral("fireTime"), QString::number(pn.fireTime));
        list.append(o);
    }
    return writeUserList(QStringLiteral("pricenotice.json"), m_priceKept,
                         QJsonObject{{QStringLiteral("notices"), list}}, kPriceNoticesBound);
}

void ConfigStore::loadUsers()
{
    m_usersLoaded = true;
    const QString path = userDir() + QStringLiteral("/users.json");
    QByteArray text;
    // Reads the document itself and not through readUserList, because the current and sub user
    // stand beside the list and are needed as well.
    const QJsonObject doc = readUserListObject(path, kUsersBound, text);
    m_usersKept.remember(text, doc);
    m_current = doc.value(QStringLiteral("current")).toString();
    m_currentSub = doc.value(QStringLiteral("currentSub")).toString();
    const QJsonArray saved = userList(path, doc, QStringLiteral("users"));
    const int count = readCount(path, saved, kUsersBound.entries, kUsersBound.noun);
    for (int i = 0; i < count; ++i) {
        const QJsonObject o = saved.at(i).toObject();
        QuoteUserInfo user;
        user.user = utf8(o.value(QStringLiteral("user")));
        user.savePassword = o.value(QStringLiteral("savePassword")).toBool();
        // A password in the file of an account that is not set to keep it is not taken into
        // memory.
        if (user.savePassword)
            user.password = utf8(o.value(QStringLiteral("password")));
        user.autoLogin = o.value(QStringLiteral("autoLogin")).toBool();
        user.simulated = o.value(QStringLiteral("simulated")).toBool();
        // An entry without a name is no account: it stays in the file as it is.
        if (user.user.empty()) {
            m_usersKept.keepAsRead(i);
            continue;
        }
        m_usersKept.hold(i);
        m_users.append(user);
    }
}

QVector<QuoteUserInfo> &ConfigStore::users()
{
    if (!m_usersLoaded)
        loadUsers();
    return m_users;
}

int ConfigStore::userEntries()
{
    return users().size() + m_usersKept.keptAsRead();
}

QString ConfigStore::currentUser()
{
    if (!m_usersLoaded)
        loadUsers();
    return m_current;
}

QString ConfigStore::currentSubUser()
{
    if (!m_usersLoaded)
        loadUsers();
    return m_currentSub;
}

void ConfigStore::setCurrentUser(const QString &name)
{
    // The file is loaded before the name is set, or a later first load would replace the new name
    // with the saved one. Only memory changes here; the name reaches the file with saveUsers or
    // after saveUsersLater.
    if (!m_usersLoaded)
        loadUsers();
    m_current = name;
}

void ConfigStore::setCurrentSubUser(const QString &name)
{
    if (!m_usersLoaded)
        loadUsers();
    m_currentSub = name;
}

// Gathers changes made in one go into one write. The first call posts it and sets the flag; a
// second call before it runs sees the flag and posts nothing. If saveUsers runs in between, it
// clears the flag and the posted flushUsers finds nothing to do.
void ConfigStore::saveUsersLater()
{
    // While changes wait, a write is already posted: later changes go with it.
    const bool posted = m_usersChanged;
    m_usersChanged = true;
    QCoreApplication *app = QCoreApplication::instance();
    // Without an application object there is no event loop to run a timer in, so the write happens
    // at once.
    if (!app) {
        saveUsers();
        return;
    }
    if (!posted)
        QTimer::singleShot(0, app, [this] { flushUsers(); });
}

void ConfigStore::flushUsers()
{
    if (m_usersChanged)
        saveUsers();
}

bool ConfigStore::saveUsers()
{
    // Cleared before the outcome is known: a write that fails is told by the result and the last
    // save error, and flushUsers does not try it again.
    m_usersChanged = false;
    QJsonArray list;
    for (const QuoteUserInfo &user : users()) {
        QJsonObject o;
        o.insert(QStringLiteral("user"), QString::fromStdString(user.user));
        if (user.savePassword && !user.password.empty())
            o.insert(QStringLiteral("password"), QString::fromStdString(user.password));
        o.insert(QStringLiteral("savePassword"), user.savePassword);
        o.insert(QStringLiteral("autoLogin"), user.autoLogin);
        o.insert(QStringLiteral("simulated"), user.simulated);
        list.append(o);
    }
    QJsonObject doc;
    // Read only after users() above has loaded the file, so the names are the saved or newly set
    // ones and not the empty start values.
    doc.insert(QStringLiteral("current"), m_current);
    doc.insert(QStringLiteral("currentSub"), m_currentSub);
    doc.insert(QStringLiteral("users"), list);
    return writeUserList(QStringLiteral("users.json"), m_usersKept, doc, kUsersBound, true);
}

QVector<tagCodeWithName> &ConfigStore::watchList()
{
    if (!m_watchLoaded)
        loadWatchList();
    return m_watch;
}

void ConfigStore::loadWatchList()
{
    m_watchLoaded = true;
    m_watch.clear();
    const ListBound &bound = kWatchListBound;
    const auto [path, saved] =
        readUserList(QStringLiteral("optional.json"), QStringLiteral("stocks"), bound, &m_watchKept);
    const int count = readCount(path, saved, bound.entries, bound.noun);
    for (int i = 0; i < count; ++i) {
        const QJsonObject o = saved.at(i).toObject();
        tagCodeWithName stock;
        const QByteArray code = bytes(o.value(QStringLiteral("code")));
        // Only stocks of the code table are shown; the others stay in the file as they were.
        if (GetStock(short(o.value(QStringLiteral("setcode")).toInt()), code.constData(), stock)) {
            m_watch.append(stock);
            // Marked in file order, one mark for each entry read. With stocks A, X, B in the file
            // and X unknown to the code table, 0 and 2 are held and 1 is kept as read, so X can go
            // back after A.
            m_watchKept.hold(i);
        } else {
            m_watchKept.keepAsRead(i);
        }
    }
}

int ConfigStore::watchListEntries()
{
    // Loading comes first, in a statement of its own, because keptAsRead counts what the loading
    // left over. The sum is what a save would hold: 1998 stocks shown and 2 kept make 2000, which
    // is the bound.
    const int shown = watchList().size();
    return shown + m_watchKept.keptAsRead();
}

bool ConfigStore::saveWatchList()
{
    // Each entry the list cannot show goes back after the stock it followed; at the end when
    // that stock has left the list.
    QJsonArray list;
    // Only market and code are written. The name comes from the code table at the next load, so it
    // is not stored.
    for (const tagCodeWithName &stock : watchList()) {
        list.append(QJsonObject{{QStringLiteral("setcode"), int(stock.setcode)},
                                {QStringLiteral("code"), QString::fromUtf8(stock.code)}});
    }
    return writeUserList(QStringLiteral("optional.json"), m_watchKept, QJsonObject{{QStringLiteral("stocks"), list}},
                         kWatchListBound);
}

QVector<UserBlock> &ConfigStore::blocks()
{
    if (!m_blocksLoaded)
        loadBlocks();
    return m_blocks;
}

void ConfigStore::loadBlocks()
{
    m_blocksLoaded = true;
    const ListBound &bound = kBlocksBound;
    // No keeper is passed, so members of the file that a UserBlock has no field for are not
    // remembered.
    const auto [path, saved] = readUserList(QStringLiteral("blocks.json"), QStringLiteral("blocks"), bound);
    const int count = readCount(path, saved, bound.entries, bound.noun);
    for (int i = 0; i < count; ++i) {
        const QJsonObject o = saved.at(i).toObject();
        UserBlock block;
        block.block = o.value(QStringLiteral("block")).toInt();
        copyText(block.name, sizeof block.name, bytes(o.value(QStringLiteral("name"))));
        m_blocks.append(block);
    }
}

// Reads at most one list per call, in a fixed order, and skips those that were read on use
// meanwhile. From a fresh start three calls read the price notices, the watch list and the blocks,
// and return true, true and false. The loaded flags are set even if a file could not be read, so a
// broken file does not keep the caller going for ever.
bool ConfigStore::readNextDeferredList()
{
    if (!m_priceLoaded)
        loadPriceNotices();
    else if (!m_watchLoaded)
        loadWatchList();
    else if (!m_blocksLoaded)
        loadBlocks();
    return !(m_priceLoaded && m_watchLoaded && m_blocksLoaded);
}

} // namespace Quillon
