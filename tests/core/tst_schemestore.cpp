// The scheme store: the document's names and current scheme, storing and removing,
// the two flags that gate saving, the default frame scheme, the reserved names,
// a damaged file kept aside, a failing write that leaves the old file whole, and the
// floating dialogs' file. The tests share one store and its scheme-modified flag, which
// is never cleared during a run, so they run in the order written.

#include "support/SchemeFolders.h"
#include "support/TestSupport.h"

#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/SaveFailure.h"
#include "core/SchemeStore.h"
#include "support/FakeHost.h"
#include "support/ScriptedPrompts.h"
#include "support/SyncCounter.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>
#include <functional>
#include <sys/stat.h>

namespace {

using TestConfig::FileSizeLimit;
using TestConfig::readFile;
using TestConfig::schemeNamed;
using TestConfig::writeFile;
using TestSupport::syncsOf;

ino_t inodeOf(const QString &path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The disk syncs that one checked write of a file makes.
int syncsOfOneWrite()
{
    QTemporaryDir dir;
    return syncsOf([&dir] { writeFileAtomically(QDir(dir.path()).filePath("probe.json"), "{}", false); });
}

} // namespace

class TestSchemeStore : public QObject, protected TestConfig::SchemeFolders
{
    Q_OBJECT

private slots:
    void initTestCase() { startFolders(); }

    void cleanupTestCase() { forgetFolders(); }

    void nothingIsSavedBeforeAChangeIsMarked()
    {
        resetFolders(true);
        CSchemeStore &store = schemes();
        store.saveCurrentScheme();
        QVERIFY(!QFile::exists(userFile("scheme.json")));
    }

    void markingWithTheSettingOffOnlyRecords()
    {
        resetFolders(false);
        CSchemeStore &store = schemes();
        store.markSchemeModified();
        QVERIFY(!QFile::exists(userFile("scheme.json")));

        // Saving switched off (a window being rebuilt): still nothing.
        store.setAutoSaveSchemeFlag(false);
        store.saveCurrentScheme();
        QVERIFY(!QFile::exists(userFile("scheme.json")));

        // The main frame's next direct save writes the arrangement and makes it current.
        store.setAutoSaveSchemeFlag(true);
        store.saveCurrentScheme();
        QVERIFY(!store.isCollectingScheme());
        const QJsonObject onDisk = QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object();
        QCOMPARE(onDisk.value("current").toString(), QStringLiteral("方案一"));
        QCOMPARE(onDisk.value("names").toArray(), QJsonArray{QStringLiteral("方案一")});
        QCOMPARE(onDisk.value("方案一").toObject(),
                 (QJsonObject{{"name", QStringLiteral("方案一")}, {"frames", QJsonArray()}}));
        HOST_VERIFY_NO_WARNINGS();
    }

    void markingWithTheSettingOnSavesShortly()
    {
        resetFolders(true);
        CSchemeStore &store = schemes();
        // Whatever the scheduled save writes is the open windows' arrangement.
        TestSupport::FakeMainWindow window;
        // Before the windows have a scheme name nothing is saved: an empty name would
        // only stand in for the user's own scheme.
        store.setSchemeName(QString());
        store.markSchemeModified();
        QVERIFY(store.schemeNames().isEmpty());
        QVERIFY(!QFile::exists(userFile("scheme.json")));

        store.setSchemeName(QStringLiteral("mine"));
        store.markSchemeModified();
        QVERIFY(!QFile::exists(userFile("scheme.json")));
        QTRY_COMPARE(store.schemeNames(), QStringList{"mine"});
        QCOMPARE(store.currentSchemeName(), QStringLiteral("mine"));
        QVERIFY(store.scheme("mine").contains("frames"));
        // The scheduled save leaves the write to the writer's thread.
        QVERIFY(store.waitForSchemeWrites());
        QVERIFY(QFile::exists(userFile("scheme.json")));
    }

    void emptyDocument()
    {
        resetFolders(true);
        CSchemeStore &store = schemes();
        QVERIFY(store.schemeNames().isEmpty());
        QVERIFY(store.currentSchemeName().isEmpty());
        QVERIFY(store.scheme(QStringLiteral("默认")).isEmpty());
        QVERIFY(CHostContext::instance().openPanelCounts().isEmpty());
    }

    void storeReplaceChooseAndRemove()
    {
        resetFolders(true);
        CSchemeStore &store = schemes();
        store.addScheme(schemeNamed("A", 1));
        store.addScheme(schemeNamed("B", 2));
        store.addScheme(schemeNamed("A", 3));
        QCOMPARE(store.schemeNames(), (QStringList{"A", "B"}));
        QCOMPARE(store.scheme("A").value("frames").toArray().size(), 3);

        // An unknown name is not chosen and nothing is written; nor is the current one chosen again.
        QVERIFY(store.setCurrentScheme("A"));
        const QByteArray before = readFile(userFile("scheme.json"));
        const ino_t inode = inodeOf(userFile("scheme.json"));
        QVERIFY(!store.setCurrentScheme("C"));
        QVERIFY(!store.removeScheme("C"));
        QVERIFY(store.setCurrentScheme("A"));
        QCOMPARE(readFile(userFile("scheme.json")), before);
        QCOMPARE(inodeOf(userFile("scheme.json")), inode);
        QCOMPARE(store.currentSchemeName(), QStringLiteral("A"));

        // Removing the current scheme leaves "current" as it was.
        store.removeScheme("A");
        QCOMPARE(store.schemeNames(), QStringList{"B"});
        QVERIFY(store.scheme("A").isEmpty());
        QCOMPARE(store.currentSchemeName(), QStringLiteral("A"));

        // The file holds exactly the indented document; a reload reads the same back.
        const QJsonObject expected{{"names", QJsonArray{"B"}}, {"current", "A"}, {"B", schemeNamed("B", 2)}};
        QCOMPARE(readFile(userFile("scheme.json")), QJsonDocument(expected).toJson());
        QVERIFY(store.loadSchemeConfigure());
        QCOMPARE(store.schemeNames(), QStringList{"B"});
        QCOMPARE(store.scheme("B"), schemeNamed("B", 2));
    }

    void reservedNamesAreRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("current") << "current";
        QTest::newRow("names") << "names";
    }

    void reservedNamesAreRefused()
    {
        QFETCH(QString, name);
        resetFolders(true);
        CSchemeStore &store = schemes();
        store.addScheme(schemeNamed("A"));
        store.setCurrentScheme("A");
        const QByteArray before = readFile(userFile("scheme.json"));

        TestSupport::WarningGuard::expect(QStringLiteral("Scheme name reserved"));
        store.addScheme(schemeNamed(name));
        QCOMPARE(store.schemeNames(), QStringList{"A"});
        QCOMPARE(store.currentSchemeName(), QStringLiteral("A"));
        QCOMPARE(readFile(userFile("scheme.json")), before);
        HOST_VERIFY_NO_WARNINGS();
    }

    void defaultFrameScheme()
    {
        resetFolders(true);
        CSchemeStore &store = schemes();
        // No default_scheme.json: the built-in one window with one fixed view.
        QJsonObject builtIn = store.defaultScheme();
        QCOMPARE(builtIn.value("current").toInt(-1), 0);
        const QJsonObject view = builtIn.value("views").toArray().at(0).toObject();
        QCOMPARE(view.value("class").toString(), QStringLiteral("CLayoutView"));
        QCOMPARE(view.value("cmd").toObject(),
                 (QJsonObject{{"type", 16}, {"param1", 9002}, {"param2", -1}, {"param3", 0}, {"param4", 0}}));
        QCOMPARE(view.value("page").toInt(), 1);
        QCOMPARE(builtIn.value("menus").toArray(),
                 (QJsonArray{QJsonObject{{"main_title_select", 0}}, QJsonObject{{"sub_title_select", 0}}}));

        // A file that is not an object changes nothing; an object replaces the built-in one.
        writeFile(systemFile("default_scheme.json"), "[1,2]");
        QVERIFY(store.loadSchemeConfigure());
        QCOMPARE(store.defaultScheme(), builtIn);
        const QByteArray shipped =
            readFile(QDir(TestSupport::programDir()).absoluteFilePath("quillon/system/default_scheme.json"));
        QVERIFY(!shipped.isEmpty());
        writeFile(systemFile("default_scheme.json"), shipped);
        QVERIFY(store.loadSchemeConfigure());
        QCOMPARE(store.defaultScheme(), QJsonDocument::fromJson(shipped).object());
        QFile::remove(systemFile("default_scheme.json"));
    }

    void damagedFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("broken text") << QByteArray("{\"names\": [\"A\"], ");
        QTest::newRow("array") << QByteArray("[{\"name\": \"A\"}]");
    }

    void damagedFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        resetFolders(true);
        writeFile(userFile("scheme.json"), content);
        CSchemeStore &store = schemes();
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("scheme.json"));
        QVERIFY(store.loadSchemeConfigure());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(store.schemeNames().isEmpty());
        // Reading alone touches nothing.
        QCOMPARE(readFile(userFile("scheme.json")), content);

        TestSupport::WarningGuard::expect(QStringLiteral("scheme.json.bad"));
        store.addScheme(schemeNamed("B"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("scheme.json.bad")), content);
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object().value("names").toArray(),
                 QJsonArray{"B"});

        // Only the damaged file is kept aside; later saves just replace the file.
        store.addScheme(schemeNamed("C"));
        QCOMPARE(readFile(userFile("scheme.json.bad")), content);
        HOST_VERIFY_NO_WARNINGS();

        // A file damaged again goes beside the first copy, not over it.
        writeFile(userFile("scheme.json"), "damaged again");
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("scheme.json"));
        QVERIFY(store.loadSchemeConfigure());
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as ") + userFile("scheme.json.bad.1"));
        store.addScheme(schemeNamed("D"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("scheme.json.bad")), content);
        QCOMPARE(readFile(userFile("scheme.json.bad.1")), QByteArray("damaged again"));
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object().value("names").toArray(),
                 QJsonArray{"D"});
    }

    // Saving the arrangement writes once: the scheme stored and chosen as current, the
    // file exactly as storing it and then choosing it, each written at once, leave it.
    void oneWriteLeavesWhatTwoWritesLeft_data()
    {
        QTest::addColumn<QJsonObject>("before");
        QTest::newRow("new scheme") << QJsonObject{
            {"names", QJsonArray{"A"}}, {"current", "A"}, {"A", schemeNamed("A")}};
        QTest::newRow("stored scheme") << QJsonObject{
            {"names", QJsonArray{"B", "A"}}, {"current", "A"}, {"A", schemeNamed("A")}, {"B", schemeNamed("B", 2)}};
        QTest::newRow("current scheme") << QJsonObject{
            {"names", QJsonArray{"B"}}, {"current", "B"}, {"B", schemeNamed("B", 2)}};
        QTest::newRow("empty document") << QJsonObject();
    }

    void oneWriteLeavesWhatTwoWritesLeft()
    {
        QFETCH(QJsonObject, before);
        resetFolders(false);
        CSchemeStore &store = schemes();
        writeFile(userFile("scheme.json"), QJsonDocument(before).toJson());
        QVERIFY(store.loadSchemeConfigure());
        store.addScheme(QJsonObject{{"name", "B"}, {"frames", QJsonArray()}});
        store.setCurrentScheme("B");
        const QByteArray twoWrites = readFile(userFile("scheme.json"));

        writeFile(userFile("scheme.json"), QJsonDocument(before).toJson());
        QVERIFY(store.loadSchemeConfigure());
        store.setSchemeName("B");
        store.markSchemeModified();
        const int oneWrite = syncsOfOneWrite();
        QVERIFY(oneWrite > 0);
        QCOMPARE(syncsOf([&store] { store.saveCurrentScheme(); }), oneWrite);
        QCOMPARE(readFile(userFile("scheme.json")), twoWrites);
        HOST_VERIFY_NO_WARNINGS();
    }

    // A save whose text the file holds already neither writes nor syncs; a file read at
    // start in another layout, or removed meanwhile, is written.
    void unchangedSaveWritesNothing_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("writes");
        QTest::newRow("after a save") << "saved" << false;
        QTest::newRow("read at start as saved") << "read" << false;
        QTest::newRow("read at start in another layout") << "compact" << true;
        QTest::newRow("removed meanwhile") << "removed" << true;
    }

    void unchangedSaveWritesNothing()
    {
        QFETCH(QString, before);
        QFETCH(bool, writes);
        resetFolders(false);
        CSchemeStore &store = schemes();
        store.setSchemeName("A");
        store.markSchemeModified();
        store.saveCurrentScheme();
        const QByteArray saved = readFile(userFile("scheme.json"));
        QCOMPARE(QJsonDocument::fromJson(saved).object().value("current").toString(), QStringLiteral("A"));
        if (before == "read") {
            QVERIFY(store.loadSchemeConfigure());
        } else if (before == "compact") {
            writeFile(userFile("scheme.json"), QJsonDocument::fromJson(saved).toJson(QJsonDocument::Compact));
            QVERIFY(store.loadSchemeConfigure());
        } else if (before == "removed") {
            QVERIFY(QFile::remove(userFile("scheme.json")));
        }
        const ino_t inode = inodeOf(userFile("scheme.json"));

        const int syncs = syncsOf([&store] { store.saveCurrentScheme(); });
        QCOMPARE(readFile(userFile("scheme.json")), saved);
        if (writes) {
            QCOMPARE(syncs, syncsOfOneWrite());
        } else {
            QCOMPARE(syncs, 0);
            QCOMPARE(inodeOf(userFile("scheme.json")), inode);
        }
        HOST_VERIFY_NO_WARNINGS();
    }

    void failingWriteLeavesTheOldFile()
    {
        resetFolders(true);
        CSchemeStore &store = schemes();
        store.addScheme(schemeNamed("A"));
        const QByteArray before = readFile(userFile("scheme.json"));
        QVERIFY(QJsonDocument::fromJson(before).isObject());

        TestSupport::ScriptedPrompts prompts;
        CSaveFailure failure;
        {
            FileSizeLimit limit(64);
            TestSupport::WarningGuard::expect(QStringLiteral("scheme.json"), 2);
            QVERIFY(!store.addScheme(schemeNamed("B", 20), &failure));
            QVERIFY(!store.saveSchemeFile());
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("scheme.json")), before);
        QCOMPARE(QDir(m_userDir.path()).entryList(QDir::Files), QStringList{"scheme.json"});
        // The refused change comes back with the system's words, for the caller to tell; the
        // store itself tells nobody.
        QVERIFY(prompts.seen.isEmpty());
        QVERIFY2(failure.failed() && failure.item().endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))),
                 qPrintable(failure.item()));
        // Memory is as it was; the next write that succeeds stores it, and the change made again.
        QCOMPARE(store.schemeNames(), QStringList{"A"});
        QVERIFY(store.saveSchemeFile());
        QVERIFY(store.addScheme(schemeNamed("B", 20)));
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object().value("names").toArray(),
                 (QJsonArray{"A", "B"}));
    }

    // A change of the stored schemes that the disk refuses changes nothing, in memory or on
    // disk, and hands back what was not saved and why; with room again the same change is
    // written.
    void fullDiskChangesNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("what");
        QTest::addColumn<QStringList>("namesAfter");
        QTest::addColumn<QString>("currentAfter");
        QTest::newRow("store a new scheme") << "add"
                                            << "C"
                                            << "屏幕方案“C”" << QStringList{"A", "B", "C"} << "A";
        QTest::newRow("replace a scheme") << "add"
                                          << "B"
                                          << "屏幕方案“B”" << QStringList{"A", "B"} << "A";
        QTest::newRow("remove a scheme") << "remove"
                                         << "B"
                                         << "删除屏幕方案“B”" << QStringList{"A"} << "A";
        QTest::newRow("choose a scheme") << "choose"
                                         << "B"
                                         << "选用屏幕方案“B”" << QStringList{"A", "B"} << "B";
    }

    void fullDiskChangesNothing()
    {
        QFETCH(QString, operation);
        QFETCH(QString, name);
        QFETCH(QString, what);
        QFETCH(QStringList, namesAfter);
        QFETCH(QString, currentAfter);
        resetFolders(true);
        CSchemeStore &store = schemes();
        QVERIFY(store.addScheme(schemeNamed("A")));
        QVERIFY(store.addScheme(schemeNamed("B", 2)));
        QVERIFY(store.setCurrentScheme("A"));
        const QByteArray before = readFile(userFile("scheme.json"));
        const auto change = [&](CSaveFailure *failure) {
            if (operation == "add")
                return store.addScheme(schemeNamed(name, 3), failure);
            if (operation == "remove")
                return store.removeScheme(name, failure);
            return store.setCurrentScheme(name, failure);
        };

        TestSupport::ScriptedPrompts prompts;
        CSaveFailure failure;
        {
            TestConfig::FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("scheme.json"));
            QVERIFY(!change(&failure));
        }
        HOST_VERIFY_NO_WARNINGS();
        // What was not saved, where and why, for the caller to tell: the store tells nobody.
        QVERIFY(prompts.seen.isEmpty());
        QVERIFY(failure.failed());
        QCOMPARE(failure.item(), what + " (scheme.json): " + TestConfig::FullDisk::cause());
        QCOMPARE(store.lastSaveError(), TestConfig::FullDisk::cause());
        QCOMPARE(store.schemeNames(), (QStringList{"A", "B"}));
        QCOMPARE(store.currentSchemeName(), QStringLiteral("A"));
        QCOMPARE(store.scheme("B"), schemeNamed("B", 2));
        QCOMPARE(readFile(userFile("scheme.json")), before);
        QCOMPARE(QDir(m_userDir.path()).entryList(QDir::Files), QStringList{"scheme.json"});

        CSaveFailure none;
        QVERIFY(change(&none));
        QVERIFY(!none.failed());
        QVERIFY(prompts.seen.isEmpty());
        QCOMPARE(store.schemeNames(), namesAfter);
        QCOMPARE(store.currentSchemeName(), currentAfter);
        const QJsonObject onDisk = QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object();
        QCOMPARE(onDisk.value("names").toArray(), QJsonArray::fromStringList(namesAfter));
        QCOMPARE(onDisk.value("current").toString(), currentAfter);
    }

    // A scheme file that exists but cannot be read is never replaced by what memory holds.
    void unreadableFileIsNeverReplaced()
    {
        resetFolders(true);
        const QByteArray mine =
            QJsonDocument(QJsonObject{{"current", "A"}, {"names", QJsonArray{"A"}}, {"A", schemeNamed("A")}}).toJson();
        writeFile(userFile("scheme.json"), mine);
        CSchemeStore &store = schemes();
        {
            TestConfig::UnreadableFile unreadable(userFile("scheme.json"));
            // "scheme.json" is written by a thread of its own, which must lose the override too.
            store.setSchemeWriteFunction([](const QString &path, const QByteArray &content, QString *error) {
                const TestConfig::ThreadWithoutOverride here;
                return writeFileAtomically(path, content, false, error);
            });
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to read file:"));
            QVERIFY(store.loadSchemeConfigure());
            QVERIFY(store.schemeNames().isEmpty());
            // The save of the marked change writes once, then the file once more: one run of the
            // same failure, told once.
            TestSupport::WarningGuard::expect(QStringLiteral("not written over"));
            store.markSchemeModified();
            QVERIFY(!store.saveSchemeFile());
            HOST_VERIFY_NO_WARNINGS();
            store.setSchemeWriteFunction(nullptr);
        }
        QCOMPARE(readFile(userFile("scheme.json")), mine);
        QVERIFY(!QFile::exists(userFile("scheme.json.bad")));
    }

    // A save killed half-way leaves "scheme.json.korvex-save-XXXXXX"; the next start removes
    // it, and only it.
    void leftoverOfAKilledSaveIsRemoved()
    {
        resetFolders(true);
        CSchemeStore &store = schemes();
        store.addScheme(schemeNamed("A"));
        QTemporaryDir next;
        QVERIFY(QFile::copy(userFile("scheme.json"), QDir(next.path()).filePath("scheme.json")));
        writeFile(QDir(next.path()).filePath("scheme.json.korvex-save-k3Xq9Z"), "{\"names\": [");
        writeFile(QDir(next.path()).filePath("scheme.json.bak001"), "the user's copy");
        Quillon::CSystemConfig::setUserConfigDir(next.path());
        QVERIFY(store.loadSchemeConfigure());
        QCOMPARE(QDir(next.path()).entryList(QDir::Files), (QStringList{"scheme.json", "scheme.json.bak001"}));
        QCOMPARE(store.schemeNames(), QStringList{"A"});
        useFolders();
    }

    void toolBoxDialogFile()
    {
        resetFolders(true);
        CSchemeStore &store = schemes();
        const QJsonArray dialogs{QJsonObject{{"class", "CToolBoxLayoutDlg"}, {"geometry", "-5,10,300,200"}}};
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(dialogs).toJson());
        QVERIFY(store.loadToolBoxLayoutDlg());
        QCOMPARE(store.toolBoxLayoutDlgs(), dialogs);

        // Missing: kept as it was. Not an array: no dialogs.
        QFile::remove(userFile("toolboxLayoutDlg.json"));
        QVERIFY(store.loadToolBoxLayoutDlg());
        QCOMPARE(store.toolBoxLayoutDlgs(), dialogs);
        writeFile(userFile("toolboxLayoutDlg.json"), "{\"class\": 1}");
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("toolboxLayoutDlg.json"));
        QVERIFY(store.loadToolBoxLayoutDlg());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(store.toolBoxLayoutDlgs().isEmpty());
    }
};

HOST_TEST_MAIN(TestSchemeStore)
#include "tst_schemestore.moc"
