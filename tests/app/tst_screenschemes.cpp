// Screen schemes: the document's names and current scheme, storing and removing,
// the two flags that gate saving, the default frame scheme, the reserved names,
// a damaged file kept aside, and a failing write that leaves the old file whole.
// The tests share one CHostGlobal and its scheme-modified flag, which is never
// cleared during a run, so they run in the order written.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "../frame/FrameFixture.h"
#include "app/HostGlobal.h"
#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "support/FakeHost.h"
#include "support/SyncCounter.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace {

using TestConfig::FileSizeLimit;
using TestSupport::syncsOf;

ino_t inodeOf(const QString &path)
{
    struct stat info{};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// The disk syncs that one checked write of a file makes.
int syncsOfOneWrite()
{
    QTemporaryDir dir;
    return syncsOf([&dir] { writeFileAtomically(QDir(dir.path()).filePath("probe.json"), "{}", false); });
}
using TestConfig::readFile;
using TestConfig::writeFile;

QJsonObject schemeNamed(const QString &name, int frames = 1)
{
    QJsonArray list;
    for (int i = 0; i < frames; ++i)
        list.append(QJsonObject{{"views", QJsonArray()}, {"screen", i}, {"current", 0}, {"menus", QJsonObject()}});
    return QJsonObject{{"name", name}, {"frames", list}};
}

} // namespace

class TestScreenSchemes : public QObject, protected TestConfig::Folders
{
    Q_OBJECT

    // Fresh folders for one test: no scheme file, scheme saving switched by `saveSetting`.
    void resetFolders(bool saveSetting)
    {
        for (const QString &name : QDir(m_userDir.path()).entryList(QDir::Files))
            QFile::remove(userFile(name));
        writeFile(systemFile("quillon.json"), QJsonDocument(QJsonObject{{"saveScheme", saveSetting}}).toJson());
        useFolders();
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.loadSchemeConfigure());
        global.setAutoSaveSchemeFlag(true);
        global.setSchemeName(QStringLiteral("方案一"));
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Frames built before their views are set up show an empty default scheme.
        TestSupport::WarningGuard::expect(QStringLiteral("the default frame scheme opened no view"), 1000);
        QVERIFY(m_systemDir.isValid());
        QVERIFY(m_userDir.isValid());
    }

    void cleanupTestCase()
    {
        forgetFolders();
    }

    void nothingIsSavedBeforeAChangeIsMarked()
    {
        resetFolders(true);
        CHostGlobal &global = CHostGlobal::instance();
        global.saveCurrentScheme();
        QVERIFY(!QFile::exists(userFile("scheme.json")));
    }

    void markingWithTheSettingOffOnlyRecords()
    {
        resetFolders(false);
        CHostGlobal &global = CHostGlobal::instance();
        global.markSchemeModified();
        QVERIFY(!QFile::exists(userFile("scheme.json")));

        // Saving switched off (a window being rebuilt): still nothing.
        global.setAutoSaveSchemeFlag(false);
        global.saveCurrentScheme();
        QVERIFY(!QFile::exists(userFile("scheme.json")));

        // The main frame's next direct save writes the arrangement and makes it current.
        global.setAutoSaveSchemeFlag(true);
        global.saveCurrentScheme();
        QVERIFY(!global.isCollectingScheme());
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
        CHostGlobal &global = CHostGlobal::instance();
        // Whatever the scheduled save writes is the open windows' arrangement.
        TestSupport::FakeMainWindow window;
        // Before the windows have a scheme name nothing is saved: an empty name would
        // only stand in for the user's own scheme.
        global.setSchemeName(QString());
        global.markSchemeModified();
        QVERIFY(global.schemeNames().isEmpty());
        QVERIFY(!QFile::exists(userFile("scheme.json")));

        global.setSchemeName(QStringLiteral("mine"));
        global.markSchemeModified();
        QVERIFY(!QFile::exists(userFile("scheme.json")));
        QTRY_COMPARE(global.schemeNames(), QStringList{"mine"});
        QCOMPARE(global.currentSchemeName(), QStringLiteral("mine"));
        QVERIFY(global.scheme("mine").contains("frames"));
        // The scheduled save leaves the write to the writer's thread.
        QVERIFY(CHostContext::instance().schemes().waitForSchemeWrites());
        QVERIFY(QFile::exists(userFile("scheme.json")));
    }

    void emptyDocument()
    {
        resetFolders(true);
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.schemeNames().isEmpty());
        QVERIFY(global.currentSchemeName().isEmpty());
        QVERIFY(global.scheme(QStringLiteral("默认")).isEmpty());
        QVERIFY(global.openPanelCounts().isEmpty());
    }

    void storeReplaceChooseAndRemove()
    {
        resetFolders(true);
        CHostGlobal &global = CHostGlobal::instance();
        global.addScheme(schemeNamed("A", 1));
        global.addScheme(schemeNamed("B", 2));
        global.addScheme(schemeNamed("A", 3));
        QCOMPARE(global.schemeNames(), (QStringList{"A", "B"}));
        QCOMPARE(global.scheme("A").value("frames").toArray().size(), 3);

        // An unknown name is not chosen and nothing is written.
        global.setCurrentScheme("A");
        const QByteArray before = readFile(userFile("scheme.json"));
        global.setCurrentScheme("C");
        global.removeScheme("C");
        QCOMPARE(readFile(userFile("scheme.json")), before);
        QCOMPARE(global.currentSchemeName(), QStringLiteral("A"));

        // Removing the current scheme leaves "current" as it was.
        global.removeScheme("A");
        QCOMPARE(global.schemeNames(), QStringList{"B"});
        QVERIFY(global.scheme("A").isEmpty());
        QCOMPARE(global.currentSchemeName(), QStringLiteral("A"));

        // The file holds exactly the indented document; a reload reads the same back.
        const QJsonObject expected{{"names", QJsonArray{"B"}}, {"current", "A"}, {"B", schemeNamed("B", 2)}};
        QCOMPARE(readFile(userFile("scheme.json")), QJsonDocument(expected).toJson());
        QVERIFY(global.loadSchemeConfigure());
        QCOMPARE(global.schemeNames(), QStringList{"B"});
        QCOMPARE(global.scheme("B"), schemeNamed("B", 2));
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
        CHostGlobal &global = CHostGlobal::instance();
        global.addScheme(schemeNamed("A"));
        global.setCurrentScheme("A");
        const QByteArray before = readFile(userFile("scheme.json"));

        TestSupport::WarningGuard::expect(QStringLiteral("Scheme name reserved"));
        global.addScheme(schemeNamed(name));
        QCOMPARE(global.schemeNames(), QStringList{"A"});
        QCOMPARE(global.currentSchemeName(), QStringLiteral("A"));
        QCOMPARE(readFile(userFile("scheme.json")), before);
        HOST_VERIFY_NO_WARNINGS();
    }

    void defaultFrameScheme()
    {
        resetFolders(true);
        CHostGlobal &global = CHostGlobal::instance();
        // No default_scheme.json: the built-in one window with one fixed view.
        QJsonObject builtIn = global.defaultScheme();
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
        QVERIFY(global.loadSchemeConfigure());
        QCOMPARE(global.defaultScheme(), builtIn);
        const QByteArray shipped = readFile(QDir(TestSupport::programDir()).absoluteFilePath("quillon/system/default_scheme.json"));
        QVERIFY(!shipped.isEmpty());
        writeFile(systemFile("default_scheme.json"), shipped);
        QVERIFY(global.loadSchemeConfigure());
        QCOMPARE(global.defaultScheme(), QJsonDocument::fromJson(shipped).object());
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
        CHostGlobal &global = CHostGlobal::instance();
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("scheme.json"));
        QVERIFY(global.loadSchemeConfigure());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(global.schemeNames().isEmpty());
        // Reading alone touches nothing.
        QCOMPARE(readFile(userFile("scheme.json")), content);

        TestSupport::WarningGuard::expect(QStringLiteral("scheme.json.bad"));
        global.addScheme(schemeNamed("B"));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("scheme.json.bad")), content);
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object().value("names").toArray(),
                 QJsonArray{"B"});

        // Only the damaged file is kept aside; later saves just replace the file.
        global.addScheme(schemeNamed("C"));
        QCOMPARE(readFile(userFile("scheme.json.bad")), content);
        HOST_VERIFY_NO_WARNINGS();
    }

    // Saving the arrangement writes once: the scheme stored and chosen as current, the
    // file exactly as storing it and then choosing it, each written at once, leave it.
    void oneWriteLeavesWhatTwoWritesLeft_data()
    {
        QTest::addColumn<QJsonObject>("before");
        QTest::newRow("new scheme") << QJsonObject{{"names", QJsonArray{"A"}}, {"current", "A"}, {"A", schemeNamed("A")}};
        QTest::newRow("stored scheme")
            << QJsonObject{{"names", QJsonArray{"B", "A"}}, {"current", "A"}, {"A", schemeNamed("A")}, {"B", schemeNamed("B", 2)}};
        QTest::newRow("current scheme") << QJsonObject{{"names", QJsonArray{"B"}}, {"current", "B"}, {"B", schemeNamed("B", 2)}};
        QTest::newRow("empty document") << QJsonObject();
    }

    void oneWriteLeavesWhatTwoWritesLeft()
    {
        QFETCH(QJsonObject, before);
        resetFolders(false);
        CHostGlobal &global = CHostGlobal::instance();
        writeFile(userFile("scheme.json"), QJsonDocument(before).toJson());
        QVERIFY(global.loadSchemeConfigure());
        global.addScheme(QJsonObject{{"name", "B"}, {"frames", QJsonArray()}});
        global.setCurrentScheme("B");
        const QByteArray twoWrites = readFile(userFile("scheme.json"));

        writeFile(userFile("scheme.json"), QJsonDocument(before).toJson());
        QVERIFY(global.loadSchemeConfigure());
        global.setSchemeName("B");
        global.markSchemeModified();
        const int oneWrite = syncsOfOneWrite();
        QVERIFY(oneWrite > 0);
        QCOMPARE(syncsOf([&global] { global.saveCurrentScheme(); }), oneWrite);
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
        CHostGlobal &global = CHostGlobal::instance();
        global.setSchemeName("A");
        global.markSchemeModified();
        global.saveCurrentScheme();
        const QByteArray saved = readFile(userFile("scheme.json"));
        QCOMPARE(QJsonDocument::fromJson(saved).object().value("current").toString(), QStringLiteral("A"));
        if (before == "read") {
            QVERIFY(global.loadSchemeConfigure());
        } else if (before == "compact") {
            writeFile(userFile("scheme.json"), QJsonDocument::fromJson(saved).toJson(QJsonDocument::Compact));
            QVERIFY(global.loadSchemeConfigure());
        } else if (before == "removed") {
            QVERIFY(QFile::remove(userFile("scheme.json")));
        }
        const ino_t inode = inodeOf(userFile("scheme.json"));

        const int syncs = syncsOf([&global] { global.saveCurrentScheme(); });
        QCOMPARE(readFile(userFile("scheme.json")), saved);
        if (writes) {
            QCOMPARE(syncs, syncsOfOneWrite());
        } else {
            QCOMPARE(syncs, 0);
            QCOMPARE(inodeOf(userFile("scheme.json")), inode);
        }
        HOST_VERIFY_NO_WARNINGS();
    }

    void savesEveryWindowPrimaryFirst()
    {
        resetFolders(true);
        Quillon::CSystemConfig::setSystemConfigDir(FrameFixture::shippedSystemDir());
        QApplication::setQuitOnLastWindowClosed(false);
        CHostGlobal &global = CHostGlobal::instance();
        auto *primary = new FrameFixture::TestFrame();
        auto *secondary = new FrameFixture::TestFrame(QGuiApplication::primaryScreen());
        QCOMPARE(global.mainFrames(), (QList<CMainFrame *>{primary, secondary}));

        global.setSchemeName(QStringLiteral("两屏"));
        global.saveCurrentScheme();
        QVERIFY(!global.isCollectingScheme());
        const QJsonObject onDisk = QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object();
        QCOMPARE(onDisk.value("current").toString(), QStringLiteral("两屏"));
        QCOMPARE(onDisk.value("两屏").toObject().value("frames").toArray(),
                 (QJsonArray{primary->frameScheme(), secondary->frameScheme()}));
        // No window shows a custom page: nothing is open.
        QVERIFY(global.openPanelCounts().isEmpty());

        global.setAutoSaveSchemeFlag(false);
        delete secondary;
        delete primary;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(global.mainFrames().isEmpty());
        global.setAutoSaveSchemeFlag(true);
        HOST_VERIFY_NO_WARNINGS();
    }

    void failingWriteLeavesTheOldFile()
    {
        resetFolders(true);
        CHostGlobal &global = CHostGlobal::instance();
        global.addScheme(schemeNamed("A"));
        const QByteArray before = readFile(userFile("scheme.json"));
        QVERIFY(QJsonDocument::fromJson(before).isObject());

        {
            FileSizeLimit limit(64);
            TestSupport::WarningGuard::expect(QStringLiteral("scheme.json"), 2);
            global.addScheme(schemeNamed("B", 20));
            QVERIFY(!global.saveSchemeFile());
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("scheme.json")), before);
        QCOMPARE(QDir(m_userDir.path()).entryList(QDir::Files), QStringList{"scheme.json"});
        // Memory keeps the change, and the next write that succeeds stores it.
        QCOMPARE(global.schemeNames(), (QStringList{"A", "B"}));
        QVERIFY(global.saveSchemeFile());
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object().value("names").toArray(),
                 (QJsonArray{"A", "B"}));
    }

    // A scheme file that exists but cannot be read is never replaced by what memory holds.
    void unreadableFileIsNeverReplaced()
    {
        resetFolders(true);
        const QByteArray mine = QJsonDocument(QJsonObject{{"current", "A"}, {"names", QJsonArray{"A"}}, {"A", schemeNamed("A")}})
                                    .toJson();
        writeFile(userFile("scheme.json"), mine);
        CHostGlobal &global = CHostGlobal::instance();
        CSchemeStore &schemes = CHostContext::instance().schemes();
        {
            TestConfig::UnreadableFile unreadable(userFile("scheme.json"));
            // "scheme.json" is written by a thread of its own, which must lose the override too.
            schemes.setSchemeWriteFunction([](const QString &path, const QByteArray &content, QString *error) {
                const TestConfig::ThreadWithoutOverride here;
                return writeFileAtomically(path, content, false, error);
            });
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to read file:"));
            QVERIFY(global.loadSchemeConfigure());
            QVERIFY(global.schemeNames().isEmpty());
            // The save of the marked change writes once, then the file once more.
            TestSupport::WarningGuard::expect(QStringLiteral("not written over"), 2);
            global.markSchemeModified();
            QVERIFY(!global.saveSchemeFile());
            HOST_VERIFY_NO_WARNINGS();
            schemes.setSchemeWriteFunction(nullptr);
        }
        QCOMPARE(readFile(userFile("scheme.json")), mine);
        QVERIFY(!QFile::exists(userFile("scheme.json.bad")));
    }

    // A save killed half-way leaves "scheme.json.korvex-save-XXXXXX"; the next start removes
    // it, and only it.
    void leftoverOfAKilledSaveIsRemoved()
    {
        resetFolders(true);
        CHostGlobal &global = CHostGlobal::instance();
        global.addScheme(schemeNamed("A"));
        QTemporaryDir next;
        QVERIFY(QFile::copy(userFile("scheme.json"), QDir(next.path()).filePath("scheme.json")));
        writeFile(QDir(next.path()).filePath("scheme.json.korvex-save-k3Xq9Z"), "{\"names\": [");
        writeFile(QDir(next.path()).filePath("scheme.json.bak001"), "the user's copy");
        Quillon::CSystemConfig::setUserConfigDir(next.path());
        QVERIFY(global.loadSchemeConfigure());
        QCOMPARE(QDir(next.path()).entryList(QDir::Files), (QStringList{"scheme.json", "scheme.json.bak001"}));
        QCOMPARE(global.schemeNames(), QStringList{"A"});
        useFolders();
    }
};

HOST_TEST_MAIN(TestScreenSchemes)
#include "tst_screenschemes.moc"
