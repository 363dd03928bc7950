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
#include "core/MenuStore.h"
#include "core/ShortcutKeys.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrame.h"

#include <Quillon/QuillonConnection.h>
#include <Quillon/QuillonFunctions.h>
#include <Quillon/SystemConfig.h>
#include <Quillon/UserListBounds.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QTemporaryDir>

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
