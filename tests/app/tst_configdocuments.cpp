// The application facade over the configuration stores: the start-up chain of the
// documents and where it stops, what the facade forwards to the stores, and the floating
// dialogs' file, which only a main window writes. The stores themselves are tested in
// tests/core (tst_menustore, tst_layoutdocuments, tst_viewtemplatefiles, tst_viewtemplates).

#include "support/ConfigFolders.h"
#include "support/FakeHost.h"
#include "support/ScriptedPrompts.h"
#include "support/TestSupport.h"

#include "app/HostGlobal.h"
#include "core/HostContext.h"
#include "core/LayoutDocuments.h"
#include "core/MenuStore.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QSignalSpy>

namespace {

using TestConfig::readFile;
using TestConfig::writeFile;

} // namespace

// Qt Test runs the private slots in the order they are declared, in one process, and they share
// the single CHostGlobal instance. What one function loads or sets is therefore still there for
// the next, so the functions set up their folders anew and clear the menu where a leftover would
// blur the result.
class TestConfigDocuments : public QObject, protected TestConfig::Folders
{
    Q_OBJECT

private slots:
    void initTestCase() { startFolders(); }

    void cleanupTestCase() { forgetFolders(); }

    // Runs first, while nothing is loaded yet. The panel catalogue is only a catalogue:
    // the views and the layout still load.
    void emptyPanelToolBoxDoesNotStopTheChain()
    {
        useShippedFolders();
        // An object without entries is still valid JSON, so the loader meets an empty catalogue
        // and not a damaged file. It is written after the folders are set up, which puts it in the
        // place the loader reads from.
        writeFile(systemFile("paneltoolbox.json"), "{}");
        writeFile(userFile("comm_menu.dat"), "行情报价;个股分析");
        CHostGlobal &global = CHostGlobal::instance();

        // Two messages belong to this one cause: the first tells what is wrong with the content,
        // the second that the document was passed over. Both are announced before the load that
        // raises them.
        TestSupport::WarningGuard::expect(QStringLiteral("Empty panel toolbox"));
        TestSupport::WarningGuard::expect(QStringLiteral("Panel toolbox not loaded"));
        QVERIFY(global.loadConfigDocuments());
        HOST_VERIFY_NO_WARNINGS();
        // The file's text is split at the semicolon: "行情报价;个股分析" gives two items.
        QCOMPARE(global.customMenuItems(), (QStringList{"行情报价", "个股分析"}));
        QVERIFY(global.panelToolBox().isEmpty());
        // The layouts are compared with the shipped file as a whole, so a chain that stopped at
        // the empty catalogue would show here.
        QCOMPARE(global.layouts(), QJsonDocument::fromJson(readFile(shippedFile("layout.json"))).array());
        QVERIFY(!global.defaultViews().isEmpty());
        QVERIFY(!global.copyArray("chartPages").isEmpty());
        QVERIFY(global.viewElement(16));
    }

    // The common menu is a preference: unreadable or damaged, the default menu is used and
    // every document the views need still loads.
    void brokenCommonMenuDoesNotStopStartup_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QByteArray>("content");
        // The content of this row is good UTF-8, so the refused opening is the one reason left for
        // the default menu.
        QTest::newRow("unreadable") << true << QByteArray("行情报价");
        // The bytes FF and FE occur in no valid UTF-8 text. The semicolon after them is no hex
        // digit and so ends the escape.
        QTest::newRow("not UTF-8") << false << QByteArray("行情\xff\xfe;报价");
    }

    void brokenCommonMenuDoesNotStopStartup()
    {
        QFETCH(bool, unreadable);
        QFETCH(QByteArray, content);
        useShippedFolders();
        CHostGlobal &global = CHostGlobal::instance();
        // Items left by an earlier function or row would otherwise still be in the shared
        // instance, and the default menu expected below would not appear if a failed load kept
        // them. The content under test is written after this call, so it is what the load finds.
        QVERIFY(global.setCustomMenuItems({}));
        writeFile(userFile("comm_menu.dat"), content);
        TestSupport::WarningGuard::expect(QStringLiteral("Common menu not loaded"));
        if (unreadable) {
            // The guard lasts to the end of this branch. The file has to be readable again by
            // then, since its content is read back at the end of the function.
            TestConfig::UnreadableFile guard(userFile("comm_menu.dat"));
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to open file:"));
            QVERIFY(global.loadConfigDocuments());
        } else {
            // This branch opens the file and fails on its bytes, so the message names the path,
            // where the other branch reports the failed opening.
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("comm_menu.dat"));
            QVERIFY(global.loadConfigDocuments());
        }
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(global.customMenuItems() == global.defaultMenuItems());
        QCOMPARE(global.panelToolBox(), QJsonDocument::fromJson(readFile(shippedFile("paneltoolbox.json"))).object());
        QVERIFY(!global.defaultViews().isEmpty());
        QVERIFY(global.viewElement(16));
        // Falling back to the default menu must not write over the user's file: its bytes, the
        // invalid ones included, stay as they were.
        QCOMPARE(readFile(userFile("comm_menu.dat")), content);
    }

    void startupGoesOnWithoutTheCommonMenu()
    {
        useShippedFolders();
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.setCustomMenuItems({}));
        // A folder in the file's place cannot be opened as a file.
        QVERIFY(QFile::remove(userFile("comm_menu.dat")));
        QVERIFY(QDir(m_userDir.path()).mkdir("comm_menu.dat"));
        // Left by a failed check, the folder would stand in the next function's file.
        const auto removeFolder = qScopeGuard([this] { QDir(m_userDir.path()).rmdir("comm_menu.dat"); });

        // startup() does more than load the documents: it also tries the trade library, hence one
        // expected message more than for loadConfigDocuments().
        TestSupport::WarningGuard::expect(QStringLiteral("load wtdll failed:"));
        TestSupport::WarningGuard::expect(QStringLiteral("Fail to open file:"));
        TestSupport::WarningGuard::expect(QStringLiteral("Common menu not loaded"));
        QVERIFY(global.startup());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!global.panelToolBox().isEmpty());
        QVERIFY(!global.defaultViews().isEmpty());
        QVERIFY(global.viewElement(16));
        // Shut-down empties what was loaded.
        QVERIFY(global.shutdown());
        // With its items gone the menu answers with the default one, the same fallback as for a
        // menu that could not be loaded.
        QVERIFY(global.customMenuItems() == global.defaultMenuItems());
        // This removal is checked, the one in the scope guard is not. On success the guard runs
        // after it, finds no folder, and its false result is ignored.
        QVERIFY(QDir(m_userDir.path()).rmdir("comm_menu.dat"));
    }

    void chainLoadsEveryDocument()
    {
        useShippedFolders();
        CHostGlobal &global = CHostGlobal::instance();
        // The four loaders are handed over one by one, in the order menu, panel toolbox, views,
        // layout. The chain answers true when none of them fails, so a single false from any of
        // the shipped documents fails this check.
        QVERIFY(CHostGlobal::runLoaderChain(
            {[&] { return global.loadCustomMenuItems(); }, [&] { return global.loadPanelToolBox(); },
             [&] { return global.loadViews(); }, [&] { return global.loadLayoutXml(); }}));
        QCOMPARE(global.panelToolBox(), QJsonDocument::fromJson(readFile(shippedFile("paneltoolbox.json"))).object());
        QCOMPARE(global.layouts(), QJsonDocument::fromJson(readFile(shippedFile("layout.json"))).array());
        QCOMPARE(global.defaultViews(), QJsonDocument::fromJson(readFile(shippedFile("default_view.json"))).array());
        // Copy items are kept by type: "chartPages" is asked for as an array and "watchQuoteList"
        // as an object.
        QVERIFY(!global.copyArray("chartPages").isEmpty());
        QVERIFY(!global.copyObject("watchQuoteList").isEmpty());
        QVERIFY(global.viewElement(16));
        QVERIFY(global.dialogElement(942));
        HOST_VERIFY_NO_WARNINGS();
    }

    // Each document function of the facade reaches its store and answers what the store holds;
    // the template store's announcements come out of the facade too.
    void forwardsToTheStores()
    {
        useShippedFolders();
        CHostGlobal &global = CHostGlobal::instance();
        // The context gives direct access to the stores behind the facade. The checks below change
        // something through one side and read it through the other, which shows that both work on
        // the same data.
        CHostContext &context = global.context();
        QVERIFY(global.loadConfigDocuments());
        HOST_VERIFY_NO_WARNINGS();

        QVERIFY(global.setCustomMenuItems({"甲", "乙"}));
        QCOMPARE(context.menus().customMenuItems(), (QStringList{"甲", "乙"}));
        QCOMPARE(global.customMenuItems(), (QStringList{"甲", "乙"}));
        QCOMPARE(global.defaultMenuItems(), context.menus().defaultMenuItems());
        // The file is taken away first, so its presence afterwards can come only from the save.
        // The items are joined with a semicolon and none follows the last: "甲" and "乙" give "甲;乙".
        QVERIFY(QFile::remove(userFile("comm_menu.dat")));
        QVERIFY(global.saveCustomMenuItems());
        QCOMPARE(readFile(userFile("comm_menu.dat")), QByteArray("甲;乙"));

        QCOMPARE(global.panelToolBox(), context.layouts().panelToolBox());
        QVERIFY(global.viewElement(16));
        QCOMPARE(global.viewElement(16), context.layouts().viewElement(16));
        QCOMPARE(global.dialogElement(942), context.layouts().dialogElement(942));
        QVERIFY(!QFile::exists(userFile("layout.xml")));
        QVERIFY(global.saveLayoutXml());
        QVERIFY(QFile::exists(userFile("layout.xml")));
        // View element 16 was found just above, so false here means that its removal is refused,
        // not that the id is unknown.
        QVERIFY(!global.removeViewElement(16));
        QVERIFY(!global.removeDialogElement(942));

        CViewTemplateStore &templates = context.templates();
        QCOMPARE(global.defaultViews(), templates.defaultViews());
        QCOMPARE(global.layouts(), templates.layouts());
        // The label, like the layout id below, is taken from the first loaded entry instead of
        // being written out, so the test follows the shipped documents when they change.
        const QString system = templates.defaultViews().at(0).toObject().value("label").toString();
        QVERIFY(global.hasDefaultView(system));
        QCOMPARE(global.findView(system), templates.findView(system));
        const int layoutId = templates.layouts().at(0).toObject().value("id").toInt();
        QVERIFY(global.hasLayout(layoutId));
        QCOMPARE(global.findLayout(layoutId), templates.findLayout(layoutId));

        // A spy counts from its construction on, so all four are made before the first change.
        // They listen to the facade although the changes happen in the template store.
        QSignalSpy saved(&global, &CHostGlobal::fileSaveEnd);
        QSignalSpy retexted(&global, &CHostGlobal::viewReTextEnd);
        QSignalSpy renamed(&global, &CHostGlobal::viewRenameEnd);
        QSignalSpy deleted(&global, &CHostGlobal::viewDelete);
        // One template goes through its whole life here: saved with the text "one", changed to
        // "two", renamed from "mine" to "yours" and deleted. Each signal is expected once, right
        // after the step that causes it.
        const QJsonObject mine{{"label", "mine"}, {"text", "one"}};
        QVERIFY(global.saveCustomView(mine));
        QCOMPARE(saved.size(), 1);
        QVERIFY(templates.hasCustomView("mine"));
        QVERIFY(global.hasCustomView("mine"));
        QCOMPARE(global.customViews(), templates.customViews());
        QCOMPARE(global.findCustomView("mine"), mine);
        QVERIFY(global.setCustomViewText("mine", "two"));
        QCOMPARE(retexted.size(), 1);
        QCOMPARE(templates.findCustomView("mine").value("text").toString(), QStringLiteral("two"));
        QVERIFY(global.renameCustomView("mine", "yours"));
        QCOMPARE(renamed.size(), 1);
        QVERIFY(templates.hasCustomView("yours"));
        QVERIFY(global.saveCustomViews());
        QVERIFY(global.deleteCustomView("yours", true));
        QCOMPARE(deleted.size(), 1);
        QVERIFY(!templates.hasCustomView("yours"));

        // "Type" decides which getter answers an item: "o" is found by copyObject(), "a" by
        // copyArray().
        QVERIFY(global.loadCopyItems(
            {QJsonObject{{"CopyItemID", "o"}, {"Type", "JsonObject"}, {"Value", QJsonObject{{"v", 1}}}},
             QJsonObject{{"CopyItemID", "a"}, {"Type", "JsonArray"}, {"Value", QJsonArray{1}}}}));
        QCOMPARE(templates.copyObject("o"), (QJsonObject{{"v", 1}}));
        QCOMPARE(global.copyObject("o"), (QJsonObject{{"v", 1}}));
        QCOMPARE(global.copyArray("a"), QJsonArray{1});
        // The argument is a reference, not the value: its "JsonObject" entry names the item "o",
        // and the answer is that item's value, {"v": 1}.
        QCOMPARE(global.resolveCopyObject(QJsonObject{{"JsonObject", "o"}}), (QJsonObject{{"v", 1}}));
        HOST_VERIFY_NO_WARNINGS();
    }

    // The facade's callers have no window: a write the disk refuses is told once, over the
    // primary window, naming what was not saved, where and why.
    void refusedWritesAreToldOverThePrimaryWindow_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("what");
        // The expected text names the kind of thing, its own name and the file it belongs to.
        QTest::newRow("template") << "template"
                                  << "用户模板“mine” (custom_view.json)";
        QTest::newRow("scheme") << "scheme"
                                << "屏幕方案“mine” (scheme.json)";
    }

    void refusedWritesAreToldOverThePrimaryWindow()
    {
        QFETCH(QString, change);
        QFETCH(QString, what);
        useShippedFolders();
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.loadConfigDocuments());
        QVERIFY(global.loadSchemeConfigure());
        // The window made first is the primary one. The second is there so that a box placed over
        // the wrong window would be noticed.
        TestSupport::FakeMainWindow primary;
        TestSupport::FakeMainWindow second(QByteArrayLiteral("{second}"));
        QCOMPARE(global.context().primaryWindowWidget(), &primary.window);
        // It must be in place before the refused write, because it records the box's text and
        // parent for the checks below.
        TestSupport::ScriptedPrompts prompts;
        {
            // The documents were loaded before this block, so the full disk meets nothing but the
            // change itself.
            TestConfig::FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("json"));
            // saveCustomView() also answers false, while for the scheme the box and the expected
            // warning are the evidence checked.
            if (change == "template")
                QVERIFY(!global.saveCustomView(QJsonObject{{"label", "mine"}}));
            else
                global.addScheme(QJsonObject{{"name", "mine"}});
        }
        HOST_VERIFY_NO_WARNINGS();
        // The list holds exactly one entry, so a second box would fail the comparison. The entry
        // is the title, a bar and the text, in which the cause follows the thing not saved after a
        // colon.
        QCOMPARE(prompts.seen, QStringList{QCoreApplication::applicationName() + "|以下内容未能保存：\n" + what + ": "
                                           + TestConfig::FullDisk::cause()});
        QCOMPARE(prompts.parents, QList<QWidget *>{&primary.window});
    }

    // The fake main windows of the function before were its locals and are gone by now, so the
    // facade has no main window here.
    void toolBoxDialogFileNeedsAMainWindow()
    {
        useShippedFolders();
        CHostGlobal &global = CHostGlobal::instance();
        // Without a main window there is nothing to write.
        global.saveToolBoxLayoutDlg();
        QVERIFY(!QFile::exists(userFile("toolboxLayoutDlg.json")));
    }
};

HOST_TEST_MAIN(TestConfigDocuments)
#include "tst_configdocuments.moc"
