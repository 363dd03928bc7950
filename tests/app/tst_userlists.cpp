// Every list read from the user's folder has a bound: the framework's (shortcuts, time and
// price notices, the watch list, blocks, saved accounts) and the host's (user templates, the
// common menu). A table of each at its bound and one past: the start completes and the list
// holds what the bound allows, one warning names the file and what was dropped, nothing is
// written until the program saves the file, and its first save keeps the file as it was
// beside it ("<file>.full"); the next save only replaces it.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/LayoutBounds.h"
#include "core/MenuStore.h"
#include "core/ShortcutKeys.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrame.h"

#include <Quillon/QuillonConnection.h>
#include <Quillon/QuillonFunctions.h>
#include <Quillon/SystemConfig.h>
#include <Quillon/UserListBounds.h>

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeySequence>
#include <QPointer>
#include <QTemporaryDir>
#include <QUuid>

#include <algorithm>

#include <functional>
#include <memory>

using TestConfig::readFile;
using TestConfig::writeFile;
namespace Bounds = Quillon::UserListBounds;

// One list of a user file.
struct ListCase
{
    QString file;
    int bound = 0;
    // What the warning calls the entries.
    QString noun;
    // The file holding that many entries.
    std::function<QByteArray(int)> content;
    // The entries the program holds once it read the file.
    std::function<int()> loaded;
    // The program's save of the file; none when the program never writes it.
    std::function<bool()> save;
    // What an entry may take in the file: the file is bounded by size at the entry bound times
    // this (all lists but the templates).
    qint64 entryBytes = 0;
    // What the start says besides when the file is not read at all.
    QString notReadAlso = QString();
};
Q_DECLARE_METATYPE(ListCase)

namespace {

Quillon::CSystemConfig &config()
{
    return CHostContext::instance().systemConfig();
}

QByteArray listFile(const char *member, int count, const std::function<QJsonObject(int)> &entry)
{
    QJsonArray list;
    for (int i = 0; i < count; ++i)
        list.append(entry(i));
    return QJsonDocument(QJsonObject{{QLatin1String(member), list}}).toJson();
}

Quillon::tagCodeWithName stock(const char *code)
{
    Quillon::tagCodeWithName known;
    Quillon::GetStock(1, code, known);
    return known;
}

const char kShortCutKey[] = "Ctrl+Alt+F";

QList<ListCase> cases()
{
    QList<ListCase> all;
    // The user's file changes the keys of the shipped identifiers: the last entry read for
    // the palette's identifier is the one that counts, and it tells how many were read.
    all << ListCase{"shortcuts.json", Bounds::MaxShortCuts, "shortcuts",
                    [](int count) {
                        return listFile("shortcuts", count, [](int i) {
                            return QJsonObject{{"id", Quillon::ShortCutToolBox},
                                               {"key", QLatin1String(kShortCutKey) + QString::number(i + 1)}};
                        });
                    },
                    [] {
                        return config().getShortCut().value(Quillon::ShortCutToolBox).key.mid(int(sizeof kShortCutKey) - 1).toInt();
                    },
                    [] { return config().SaveShortCut(); }, Bounds::ShortCutBytes};
    // Types 1 to 4 are the shipped ones, which the user's entries change.
    all << ListCase{"timenotice.json", Bounds::MaxTimeNotices, "time notices",
                    [](int count) {
                        return listFile("notices", count, [](int i) {
                            return QJsonObject{{"type", i + 1}, {"content", "提醒"}, {"time", "09:00:00"}};
                        });
                    },
                    [] { return int(config().getTimeNotice().size()); }, [] { return config().SaveTimeNotice(); },
                    Bounds::TimeNoticeBytes};
    all << ListCase{"pricenotice.json", Bounds::MaxPriceNotices, "price notices",
                    [](int count) {
                        return listFile("notices", count, [](int i) {
                            return QJsonObject{
                                {"uID", QStringLiteral("p%1").arg(i)}, {"setcode", 1}, {"code", "600000"}, {"price", 9.5}};
                        });
                    },
                    [] { return config().getPriceNotice().size(); }, [] { return config().SavePriceNotice(); },
                    Bounds::PriceNoticeBytes};
    all << ListCase{"optional.json", Bounds::MaxWatchList, "watch-list stocks",
                    [](int count) {
                        return listFile("stocks", count,
                                        [](int) { return QJsonObject{{"setcode", 1}, {"code", "600000"}}; });
                    },
                    [] { return Quillon::CQuillonConnection::Instance().getAllOptional().size(); },
                    // At the bound an addition is refused: the save drops the stock, or takes it back.
                    [] {
                        Quillon::CQuillonConnection &connection = Quillon::CQuillonConnection::Instance();
                        const Quillon::tagCodeWithName listed = stock("600000");
                        return connection.isOptional(listed) ? connection.delFromOptional(listed)
                                                             : connection.addToOptional(listed);
                    },
                    Bounds::WatchListBytes};
    all << ListCase{"blocks.json", Bounds::MaxBlocks, "blocks",
                    [](int count) {
                        return listFile("blocks", count, [](int i) {
                            return QJsonObject{{"block", i}, {"name", QStringLiteral("板块%1").arg(i)}};
                        });
                    },
                    [] {
                        QVector<Quillon::UserBlock> blocks;
                        Quillon::GetBlock(blocks);
                        return blocks.size();
                    },
                    nullptr, Bounds::BlockBytes};
    all << ListCase{"users.json", Bounds::MaxUsers, "accounts",
                    [](int count) {
                        return listFile("users", count,
                                        [](int i) { return QJsonObject{{"user", QStringLiteral("u%1").arg(i)}}; });
                    },
                    [] { return config().getAllUser().size(); },
                    // At the bound a new account is refused: the save updates a saved one.
                    [] { return config().addUser(Quillon::QuoteUserInfo{"u0", "", "", false, true, 0, true}); },
                    Bounds::UserBytes};
    all << ListCase{"custom_view.json", CViewTemplateStore::MaxUserTemplates, "user templates",
                    [](int count) {
                        QJsonArray list;
                        for (int i = 0; i < count; ++i)
                            list.append(QJsonObject{{"label", QStringLiteral("模板%1").arg(i)}});
                        return QJsonDocument(list).toJson();
                    },
                    [] { return CHostContext::instance().templates().customViews().size(); },
                    [] { return CHostContext::instance().templates().saveCustomViews(); }};
    all << ListCase{"comm_menu.dat", CMenuStore::MaxCustomMenuItems, "common-menu entries",
                    [](int count) {
                        QStringList names;
                        for (int i = 0; i < count; ++i)
                            names << QStringLiteral("菜单%1").arg(i);
                        return names.join(QLatin1Char(';')).toUtf8();
                    },
                    [] { return CHostContext::instance().menus().customMenuItems().size(); },
                    [] { return CHostContext::instance().menus().saveCustomMenuItems(); },
                    CMenuStore::MaxCustomMenuItemBytes, "Common menu not loaded: the default menu is used"};
    return all;
}

} // namespace

// A list as the program writes it: filled through the program's own objects with entries at
// the largest a user's own would be, and saved by the program's own writer.
struct WrittenCase
{
    QString file;
    qint64 entryBytes = 0;
    // Fills the list the program holds; the entries it holds then.
    std::function<int()> fill;
    // The program's save of the file; none when the program never writes it (fill wrote it).
    std::function<bool()> save;
    // The entries read back as fill made them.
    std::function<int()> readBack;
};
Q_DECLARE_METATYPE(WrittenCase)

namespace {

// The longest key text a press in the shortcut editor makes.
const QString kLongestKey =
    QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::META | Qt::Key_ScrollLock).toString(QKeySequence::PortableText);
// A fired notice's time, packed: the most digits one takes.
constexpr qint64 kFireTime = 20251231235959999;

// Every stock of the code table, market by market.
QVector<Quillon::tagCodeWithName> everyStock()
{
    QVector<Quillon::tagCodeWithName> all;
    for (const auto &first : {std::make_pair(0, "000001"), std::make_pair(1, "600000"), std::make_pair(2, "00700")}) {
        Quillon::tagCodeWithName known;
        if (Quillon::GetStock(short(first.first), first.second, known))
            all += Quillon::FilterStockCode(known);
    }
    return all;
}

QList<WrittenCase> writtenCases()
{
    QList<WrittenCase> all;
    // The table holds the shipped identifiers; each gets the longest key a press makes.
    all << WrittenCase{"shortcuts.json", Bounds::ShortCutBytes,
                       [] {
                           auto &table = config().getShortCut();
                           for (Quillon::ShortCutContent &shortcut : table)
                               shortcut.key = kLongestKey.toUtf8();
                           return int(table.size());
                       },
                       [] { return config().SaveShortCut(); },
                       [] {
                           const auto &table = config().getShortCut();
                           return int(std::count_if(table.cbegin(), table.cend(), [](const auto &shortcut) {
                               return shortcut.key == kLongestKey.toUtf8();
                           }));
                       }};
    // The shipped types with their texts; the user sets times and switches them on.
    all << WrittenCase{"timenotice.json", Bounds::TimeNoticeBytes,
                       [] {
                           auto &notices = config().getTimeNotice();
                           for (Quillon::TimeNotice &notice : notices) {
                               notice.time = "23:59:59";
                               notice.enabled = true;
                           }
                           return int(notices.size());
                       },
                       [] { return config().SaveTimeNotice(); },
                       [] {
                           const auto &notices = config().getTimeNotice();
                           return int(std::count_if(notices.cbegin(), notices.cend(), [](const auto &notice) {
                               return notice.enabled && notice.time == "23:59:59";
                           }));
                       }};
    // As the price-notice dialog makes them, each fired and told, on the stock of the longest
    // name, at a price of the most digits.
    all << WrittenCase{"pricenotice.json", Bounds::PriceNoticeBytes,
                       [] {
                           const QVector<Quillon::tagCodeWithName> stocks = everyStock();
                           const auto longest =
                               std::max_element(stocks.cbegin(), stocks.cend(), [](const auto &a, const auto &b) {
                                   return qstrlen(a.name) < qstrlen(b.name);
                               });
                           QVector<Quillon::PriceNotice> &live = config().getPriceNotice();
                           while (live.size() < Bounds::MaxPriceNotices) {
                               Quillon::PriceNotice notice;
                               notice.uID = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
                               notice.stock = *longest;
                               notice.condition = Quillon::PriceFallsTo;
                               notice.price = 99999.995;
                               notice.decimals = 3;
                               notice.fired = true;
                               notice.noticed = true;
                               notice.fireTime = kFireTime;
                               live.append(notice);
                           }
                           return int(live.size());
                       },
                       [] { return config().SavePriceNotice(); },
                       [] {
                           const QVector<Quillon::PriceNotice> &live = config().getPriceNotice();
                           return int(std::count_if(live.cbegin(), live.cend(), [](const Quillon::PriceNotice &notice) {
                               return notice.fired && notice.fireTime == kFireTime;
                           }));
                       }};
    // Every stock the code table knows.
    all << WrittenCase{"optional.json", Bounds::WatchListBytes,
                       [] {
                           Quillon::CQuillonConnection &connection = Quillon::CQuillonConnection::Instance();
                           for (const Quillon::tagCodeWithName &stock : everyStock())
                               connection.addToOptional(stock);
                           return int(connection.getAllOptional().size());
                       },
                       [] { return true; },
                       [] { return int(Quillon::CQuillonConnection::Instance().getAllOptional().size()); }};
    // The program never writes its blocks: at the bound, each with the longest name a block
    // keeps, as the program's writers write JSON.
    all << WrittenCase{"blocks.json", Bounds::BlockBytes,
                       [] {
                           const QString name(int(sizeof(Quillon::UserBlock::name)) / 3, QChar(0x677F));
                           writeFile(config().userConfigPath().absoluteFilePath("blocks.json"),
                                     listFile("blocks", Bounds::MaxBlocks, [&name](int i) {
                                         return QJsonObject{{"block", 1000000 + i}, {"name", name}};
                                     }));
                           return Bounds::MaxBlocks;
                       },
                       nullptr,
                       [] {
                           QVector<Quillon::UserBlock> blocks;
                           Quillon::GetBlock(blocks);
                           return int(blocks.size());
                       }};
    // At the bound, names and passwords as long as a name the program shows, every flag set.
    all << WrittenCase{
        "users.json", Bounds::UserBytes,
        [] {
            for (int i = 0; i < Bounds::MaxUsers; ++i) {
                const std::string name =
                    QStringLiteral("%1").arg(i, int(LayoutBounds::MaxNameLength), 10, QLatin1Char('0')).toStdString();
                config().addUser(Quillon::QuoteUserInfo{name, std::string(LayoutBounds::MaxNameLength, 'p'), "", true,
                                                        true, 0, true});
            }
            return config().getAllUser().size();
        },
        [] { return true; }, [] { return config().getAllUser().size(); }};
    // Every entry of the menu tree, as the common menu's editor offers them.
    all << WrittenCase{"comm_menu.dat", CMenuStore::MaxCustomMenuItemBytes,
                       [] {
                           CMenuStore &menus = CHostContext::instance().menus();
                           const QStringList names = menus.defaultMenuItems();
                           menus.setCustomMenuItems(names);
                           return int(names.size());
                       },
                       [] { return CHostContext::instance().menus().saveCustomMenuItems(); },
                       [] { return int(CHostContext::instance().menus().customMenuItems().size()); }};
    return all;
}

// Notes each of the warnings given as it comes ("read") and, posted at each, the next turn
// of the event loop ("turn"); hands every message on. One at a time.
class ReadTurns
{
public:
    explicit ReadTurns(const QStringList &warnings)
        : m_warnings(warnings)
    {
        current() = this;
        m_previous = qInstallMessageHandler(&ReadTurns::handle);
    }
    ~ReadTurns()
    {
        qInstallMessageHandler(m_previous);
        current() = nullptr;
    }
    ReadTurns(const ReadTurns &) = delete;
    ReadTurns &operator=(const ReadTurns &) = delete;

    QStringList notes;

private:
    static ReadTurns *&current()
    {
        static ReadTurns *turns = nullptr;
        return turns;
    }

    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        ReadTurns *self = current();
        if (self && type == QtWarningMsg
            && std::any_of(self->m_warnings.cbegin(), self->m_warnings.cend(),
                           [&message](const QString &warning) { return message.contains(warning); })) {
            self->notes << QStringLiteral("read");
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [] {
                    if (ReadTurns *turns = current())
                        turns->notes << QStringLiteral("turn");
                },
                Qt::QueuedConnection);
        }
        if (self && self->m_previous)
            self->m_previous(type, context, message);
    }

    QStringList m_warnings;
    QtMessageHandler m_previous = nullptr;
};

} // namespace

class TestUserLists : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_user;

    QString userFile(const QString &name) const { return QDir(m_user->path()).absoluteFilePath(name); }

    // The start as main runs it, without a trade library in the test's folder.
    static bool start()
    {
        TestSupport::WarningGuard::expect(QStringLiteral("load wtdll failed:"));
        return CHostGlobal::instance().startup();
    }

    // The first save of a list read past its bound keeps the file as it was beside it, once,
    // with one warning; a list within its bound keeps no copy.
    static void firstSaveKeepsTheFileWhole(const ListCase &list, const QString &path, const QByteArray &before,
                                           bool past)
    {
        if (past)
            TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ") + path
                                              + QStringLiteral(".full"));
        QVERIFY(list.save());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(QFile::exists(path + QStringLiteral(".full")), past);
        if (past)
            QCOMPARE(readFile(path + QStringLiteral(".full")), before);
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        Quillon::CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
    }

    void init()
    {
        m_user = std::make_unique<QTemporaryDir>();
        QVERIFY(m_user->isValid());
        Quillon::CSystemConfig::setUserConfigDir(m_user->path());
        Quillon::CSystemConfig::reload();
    }

    void cleanup()
    {
        CHostGlobal::instance().shutdown();
        Quillon::CSystemConfig::setUserConfigDir(QString());
        Quillon::CSystemConfig::reload();
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase() { Quillon::CSystemConfig::setSystemConfigDir(QString()); }

    void listsAtAndPastTheirBound_data()
    {
        QTest::addColumn<ListCase>("list");
        QTest::addColumn<int>("count");
        for (const ListCase &list : cases()) {
            QTest::addRow("%s at the bound", qPrintable(list.file)) << list << list.bound;
            QTest::addRow("%s past the bound", qPrintable(list.file)) << list << list.bound + 1;
        }
    }

    void listsAtAndPastTheirBound()
    {
        QFETCH(ListCase, list);
        QFETCH(int, count);
        const QString path = userFile(list.file);
        const QByteArray before = list.content(count);
        writeFile(path, before);
        const bool past = count > list.bound;
        const QString warning = QStringLiteral("%1: only part of it loaded: 1 %2 (at most %3")
                                    .arg(path, list.noun)
                                    .arg(list.bound);
        if (past)
            TestSupport::WarningGuard::expect(warning);

        QVERIFY(start());
        // Loaded when the start or the first use reads it.
        QCOMPARE(list.loaded(), qMin(count, list.bound));
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        // The start wrote nothing.
        QCOMPARE(readFile(path), before);
        QVERIFY(!QFile::exists(path + QStringLiteral(".full")));
        if (!list.save)
            return;
        firstSaveKeepsTheFileWhole(list, path, before, past);
        if (QTest::currentTestFailed())
            return;
        // Kept once: the next save only replaces the file.
        QVERIFY(list.save());
        QVERIFY(!QFile::exists(path + QStringLiteral(".full.1")));
    }

    // A list's file is bounded by size before it is parsed: at the bound of its entries times
    // what one may take it is read (its entries at their bound, padded with blanks); one byte
    // more and nothing of it is read, not even parsed (the byte past the JSON would make it
    // damaged), which one warning says, and the first save keeps it whole beside it.
    void listFilesAtAndPastTheirSizeBound_data()
    {
        QTest::addColumn<ListCase>("list");
        QTest::addColumn<bool>("past");
        for (const ListCase &list : cases()) {
            if (list.entryBytes == 0)
                continue;
            QTest::addRow("%s at its size bound", qPrintable(list.file)) << list << false;
            QTest::addRow("%s one byte past", qPrintable(list.file)) << list << true;
        }
    }

    void listFilesAtAndPastTheirSizeBound()
    {
        QFETCH(ListCase, list);
        QFETCH(bool, past);
        // What the program holds without the file.
        QVERIFY(start());
        const int none = list.loaded();
        cleanup();
        init();

        const QString path = userFile(list.file);
        const qint64 bound = Bounds::maxFileBytes(list.bound, list.entryBytes);
        QByteArray before = list.content(list.bound);
        QVERIFY(before.size() < bound);
        before += QByteArray(int(bound - before.size()), ' ');
        if (past)
            before += 'x';
        writeFile(path, before);
        const QString warning = QStringLiteral("%1: not read: %2 bytes, more than %3 %4 may take (%5 bytes); the file "
                                               "as it is now is kept beside it (\"%1.full\") when it is next saved")
                                    .arg(path)
                                    .arg(bound + 1)
                                    .arg(list.bound)
                                    .arg(list.noun)
                                    .arg(bound);
        if (past)
            TestSupport::WarningGuard::expect(warning);
        if (past && !list.notReadAlso.isEmpty())
            TestSupport::WarningGuard::expect(list.notReadAlso);

        QVERIFY(start());
        QCOMPARE(list.loaded(), past ? none : list.bound);
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        QCOMPARE(readFile(path), before);
        if (!list.save)
            return;
        firstSaveKeepsTheFileWhole(list, path, before, past);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(!QFile::exists(path + QStringLiteral(".bad")));
    }

    // The lists no login needs (price notices, the watch list, blocks) are read once the start
    // is idle: not by the start before the login dialog, and each once, whether a reader
    // asked for it before (then it was read at once) or not.
    void deferredListsAreReadOnceTheStartIsIdle()
    {
        struct Deferred
        {
            QString file;
            QString noun;
            int bound;
            QByteArray content;
        };
        const QList<ListCase> all = cases();
        QList<Deferred> deferred;
        for (const ListCase &list : all) {
            if (list.file == QLatin1String("pricenotice.json") || list.file == QLatin1String("optional.json")
                || list.file == QLatin1String("blocks.json"))
                deferred << Deferred{list.file, list.noun, list.bound, list.content(list.bound + 1)};
        }
        QCOMPARE(deferred.size(), 3);
        // Each list one past its bound: its warning tells when it is read.
        QStringList warnings;
        for (const Deferred &list : qAsConst(deferred)) {
            writeFile(userFile(list.file), list.content);
            warnings << QStringLiteral("%1: only part of it loaded: 1 %2 (at most %3)")
                            .arg(userFile(list.file), list.noun)
                            .arg(list.bound);
            TestSupport::WarningGuard::expect(warnings.last());
        }
        QVERIFY(start());
        for (const QString &warning : qAsConst(warnings))
            QVERIFY2(TestSupport::WarningGuard::awaits(warning), qPrintable(warning));

        // A reader before the window reads its list then.
        QCOMPARE(config().getPriceNotice().size(), Bounds::MaxPriceNotices);
        QVERIFY(!TestSupport::WarningGuard::awaits(warnings.at(0)));

        CHostGlobal &global = CHostGlobal::instance();
        QPointer<CMainFrame> frame = global.createMainFrame();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        for (const QString &warning : qAsConst(warnings))
            QTRY_VERIFY2(!TestSupport::WarningGuard::awaits(warning), qPrintable(warning));
        // Each was read once: a second read would have told again.
        QVERIFY(TestSupport::passTimers(50));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(config().getPriceNotice().size(), Bounds::MaxPriceNotices);
        QCOMPARE(Quillon::CQuillonConnection::Instance().getAllOptional().size(), Bounds::MaxWatchList);
        QVERIFY(!Quillon::CSystemConfig::readNextDeferredList());

        // Closed as a quit that asks nothing closes it.
        global.quitApplication(QString(), false);
        QTRY_VERIFY(frame.isNull());
        global.context().setQuittingFlag(false);
    }

    // Each list as the program writes it, at its bound where the program can fill it, with
    // entries at the largest a user's own are: its file stays within what its entries may take
    // (the entries times the byte figure of one) and the next start reads all of it back.
    void listsAsTheProgramWritesThemAreReadWhole_data()
    {
        QTest::addColumn<WrittenCase>("list");
        for (const WrittenCase &list : writtenCases())
            QTest::addRow("%s", qPrintable(list.file)) << list;
    }

    void listsAsTheProgramWritesThemAreReadWhole()
    {
        QFETCH(WrittenCase, list);
        QVERIFY(start());
        const int entries = list.fill();
        QVERIFY(entries > 0);
        if (list.save)
            QVERIFY(list.save());
        HOST_VERIFY_NO_WARNINGS();
        const qint64 size = QFileInfo(userFile(list.file)).size();
        QVERIFY2(size <= Bounds::maxFileBytes(entries, list.entryBytes),
                 qPrintable(QStringLiteral("%1 entries as the program writes them take %2 bytes, more than %1 times %3")
                                .arg(entries)
                                .arg(size)
                                .arg(list.entryBytes)));

        // The next start, on the same folder.
        CHostGlobal::instance().shutdown();
        Quillon::CSystemConfig::reload();
        QVERIFY(start());
        QCOMPARE(list.readBack(), entries);
        HOST_VERIFY_NO_WARNINGS();
    }

    // The lists no login needs are read one per idle moment of the start: input and paints that
    // came meanwhile are handled between two of them.
    void deferredListsAreReadOnePerIdleMoment()
    {
        QStringList warnings;
        for (const ListCase &list : cases()) {
            if (list.file != QLatin1String("pricenotice.json") && list.file != QLatin1String("optional.json")
                && list.file != QLatin1String("blocks.json"))
                continue;
            writeFile(userFile(list.file), list.content(list.bound + 1));
            warnings << QStringLiteral("%1: only part of it loaded: 1 %2 (at most %3)")
                            .arg(userFile(list.file), list.noun)
                            .arg(list.bound);
            TestSupport::WarningGuard::expect(warnings.last());
        }
        QCOMPARE(warnings.size(), 3);
        ReadTurns turns(warnings);
        QVERIFY(start());
        CHostGlobal &global = CHostGlobal::instance();
        QPointer<CMainFrame> frame = global.createMainFrame();
        QVERIFY(frame);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        for (const QString &warning : qAsConst(warnings))
            QTRY_VERIFY2(!TestSupport::WarningGuard::awaits(warning), qPrintable(warning));
        QTRY_COMPARE(turns.notes.count(QStringLiteral("turn")), 3);
        // A turn of the event loop after each list, before the next.
        QVERIFY2(turns.notes == (QStringList{"read", "turn", "read", "turn", "read", "turn"}),
                 qPrintable(QStringLiteral("lists read and turns between: ") + turns.notes.join(QLatin1Char(' '))));

        global.quitApplication(QString(), false);
        QTRY_VERIFY(frame.isNull());
        global.context().setQuittingFlag(false);
    }

    // Time notices are bounded by the entries read, not only by the types they add: a file of
    // one type over and over is read up to the bound, the last entry read is the one kept.
    void timeNoticesOfOneTypeAreReadUpToTheBound()
    {
        const QString path = userFile(QStringLiteral("timenotice.json"));
        const int count = Bounds::MaxTimeNotices * 3;
        const QByteArray before = listFile("notices", count, [](int i) {
            return QJsonObject{{"type", 1}, {"content", QStringLiteral("提醒%1").arg(i)}, {"time", "09:00:00"}};
        });
        writeFile(path, before);
        TestSupport::WarningGuard::expect(QStringLiteral("%1: only part of it loaded: %2 time notices (at most %3")
                                              .arg(path)
                                              .arg(count - Bounds::MaxTimeNotices)
                                              .arg(Bounds::MaxTimeNotices));
        QVERIFY(start());
        const QMap<Quillon::TimeNoticeType, Quillon::TimeNotice> &notices = config().getTimeNotice();
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(QString::fromUtf8(notices.value(Quillon::TimeNoticeType(1)).content),
                 QStringLiteral("提醒%1").arg(Bounds::MaxTimeNotices - 1));
        QCOMPARE(readFile(path), before);
        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ") + path
                                          + QStringLiteral(".full"));
        QVERIFY(config().SaveTimeNotice());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(path + QStringLiteral(".full")), before);
    }

    // The start reads and indexes the shortcuts: the first key press pays nothing for a large
    // file.
    void startIndexesTheShortcuts()
    {
        const CShortcutKeys &keys = CHostContext::instance().shortcutKeys();
        const quint64 before = keys.entriesIndexed();
        QVERIFY(start());
        const quint64 indexed = keys.entriesIndexed();
        QCOMPARE(indexed - before, quint64(config().getShortCut().size()));
        QCOMPARE(keys.first(QStringLiteral("Ctrl+T")), int(Quillon::ShortCutToolBox));
        QCOMPARE(keys.entriesIndexed(), indexed);
    }

    // The user's shortcuts change the keys of the shipped identifiers and add none: an
    // identifier the framework does not know is dropped, told and kept in the whole file.
    void shortcutsOfUnknownIdentifiersAreNotAdded()
    {
        const QString path = userFile(QStringLiteral("shortcuts.json"));
        const QByteArray before = listFile("shortcuts", 3, [](int i) {
            return QJsonObject{{"id", i == 1 ? 777 : Quillon::ShortCutToolBox}, {"key", QStringLiteral("Alt+%1").arg(i)}};
        });
        writeFile(path, before);
        const int shipped = QJsonDocument::fromJson(readFile(TestSupport::programDir()
                                                             + QStringLiteral("/quillon/system/shortcuts.json")))
                                .object()
                                .value("shortcuts")
                                .toArray()
                                .size();
        QVERIFY(shipped > 0);
        TestSupport::WarningGuard::expect(path + QStringLiteral(
                                                     ": only part of it loaded: 1 shortcuts of identifiers the framework "
                                                     "does not know dropped; the file as it is now is kept beside it"));
        QVERIFY(start());
        const QMap<Quillon::ShortCut, Quillon::ShortCutContent> &table = config().getShortCut();
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(table.size(), shipped);
        QVERIFY(!table.contains(Quillon::ShortCut(777)));
        QCOMPARE(table.value(Quillon::ShortCutToolBox).key, QByteArray("Alt+2"));
        TestSupport::WarningGuard::expect(QStringLiteral("File restored in part kept as ") + path
                                          + QStringLiteral(".full"));
        QVERIFY(config().SaveShortCut());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(path + QStringLiteral(".full")), before);
    }
};

HOST_TEST_MAIN(TestUserLists)
#include "tst_userlists.moc"
