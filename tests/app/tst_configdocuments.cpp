// Configuration documents: the start-up chain and where it stops, the common
// menu, the panel toolbox, the JSON views and copy items, layout.xml with the
// user's elements over the system ones, and the floating-dialog file.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "app/HostGlobal.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include <tinyxml.h>

namespace {

using TestConfig::readFile;
using TestConfig::writeFile;

QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson();
}

QString nameOf(const TiXmlElement *element)
{
    return element ? QString::fromUtf8(element->Attribute("name")) : QStringLiteral("<null>");
}

const QByteArray kSystemLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<config>
    <View id="16" name="system 16"/>
    <View id="17" name="system 17"/>
    <View id="0x1f" name="hex 31"/>
    <View name="no id"/>
    <View id="abc" name="not a number"/>
    <View id="18" name="first 18"/>
    <View id="18" name="second 18"/>
    <Dialog id="942" name="system dialog 942"/>
    <Other id="19" name="other"/>
</config>
)";

const QByteArray kUserLayout = R"(<config>
    <View id="16" name="user 16"><panel type="1"/></View>
    <Dialog id="943" name="user dialog 943"/>
</config>
)";

} // namespace

class TestConfigDocuments : public QObject, protected TestConfig::Folders
{
    Q_OBJECT

    static QString shipped(const QString &name)
    {
        return QDir(TestSupport::programDir()).absoluteFilePath(QStringLiteral("quillon/system/") + name);
    }

    // The shipped system folder, an empty user folder.
    void resetFolders()
    {
        for (QDir dir : {QDir(m_systemDir.path()), QDir(m_userDir.path())}) {
            for (const QString &name : dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
                if (!dir.remove(name))
                    QDir(dir.absoluteFilePath(name)).removeRecursively();
            }
        }
        for (const QString &name : QDir(shipped(QString())).entryList(QDir::Files))
            QVERIFY(QFile::copy(shipped(name), systemFile(name)));
        useFolders();
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_systemDir.isValid());
        QVERIFY(m_userDir.isValid());
    }

    void cleanupTestCase()
    {
        forgetFolders();
    }

    // Runs first, while nothing is loaded yet. The panel catalogue is only a catalogue:
    // the views and the layout still load.
    void emptyPanelToolBoxDoesNotStopTheChain()
    {
        resetFolders();
        writeFile(systemFile("paneltoolbox.json"), "{}");
        writeFile(userFile("comm_menu.dat"), "行情报价;个股分析");
        CHostGlobal &global = CHostGlobal::instance();

        // The loader itself still reports the empty catalogue.
        TestSupport::WarningGuard::expect(QStringLiteral("Empty panel toolbox"));
        QVERIFY(!global.loadPanelToolBox());
        HOST_VERIFY_NO_WARNINGS();

        TestSupport::WarningGuard::expect(QStringLiteral("Empty panel toolbox"));
        TestSupport::WarningGuard::expect(QStringLiteral("Panel toolbox not loaded"));
        QVERIFY(global.loadConfigDocuments());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(global.customMenuItems(), (QStringList{"行情报价", "个股分析"}));
        QVERIFY(global.panelToolBox().isEmpty());
        QCOMPARE(global.layouts(), QJsonDocument::fromJson(readFile(shipped("layout.json"))).array());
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
        QTest::newRow("unreadable") << true << QByteArray("行情报价");
        QTest::newRow("not UTF-8") << false << QByteArray("行情\xff\xfe;报价");
    }

    void brokenCommonMenuDoesNotStopStartup()
    {
        QFETCH(bool, unreadable);
        QFETCH(QByteArray, content);
        resetFolders();
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.setCustomMenuItems({}));
        writeFile(userFile("comm_menu.dat"), content);
        TestSupport::WarningGuard::expect(QStringLiteral("Common menu not loaded"));
        if (unreadable) {
            TestConfig::UnreadableFile guard(userFile("comm_menu.dat"));
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to open file:"));
            QVERIFY(global.loadConfigDocuments());
        } else {
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("comm_menu.dat"));
            QVERIFY(global.loadConfigDocuments());
        }
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(global.customMenuItems() == global.defaultMenuItems());
        QCOMPARE(global.panelToolBox(), QJsonDocument::fromJson(readFile(shipped("paneltoolbox.json"))).object());
        QVERIFY(!global.defaultViews().isEmpty());
        QVERIFY(global.viewElement(16));
        QCOMPARE(readFile(userFile("comm_menu.dat")), content);

        // A damaged menu file is kept aside by the next save; an unreadable one is never replaced.
        if (unreadable) {
            TestConfig::UnreadableFile guard(userFile("comm_menu.dat"));
            TestSupport::WarningGuard::expect(QStringLiteral("not written over"));
            QVERIFY(!global.setCustomMenuItems({"甲"}));
        } else {
            TestSupport::WarningGuard::expect(QStringLiteral("comm_menu.dat.bad"));
            QVERIFY(global.setCustomMenuItems({"甲"}));
            QCOMPARE(readFile(userFile("comm_menu.dat.bad")), content);
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("comm_menu.dat")), unreadable ? content : QByteArray("甲"));
    }

    void startupGoesOnWithoutTheCommonMenu()
    {
        resetFolders();
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.setCustomMenuItems({}));
        // A folder in the file's place cannot be opened as a file.
        QVERIFY(QFile::remove(userFile("comm_menu.dat")));
        QVERIFY(QDir(m_userDir.path()).mkdir("comm_menu.dat"));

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
        QVERIFY(global.customMenuItems() == global.defaultMenuItems());
        QVERIFY(QDir(m_userDir.path()).rmdir("comm_menu.dat"));
    }

    void chainLoadsEveryDocument()
    {
        resetFolders();
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(CHostGlobal::runLoaderChain({[&] { return global.loadCustomMenuItems(); },
                                             [&] { return global.loadPanelToolBox(); },
                                             [&] { return global.loadViews(); },
                                             [&] { return global.loadLayoutXml(); }}));
        QCOMPARE(global.panelToolBox(), QJsonDocument::fromJson(readFile(shipped("paneltoolbox.json"))).object());
        QCOMPARE(global.layouts(), QJsonDocument::fromJson(readFile(shipped("layout.json"))).array());
        QCOMPARE(global.defaultViews(), QJsonDocument::fromJson(readFile(shipped("default_view.json"))).array());
        QVERIFY(!global.copyArray("chartPages").isEmpty());
        QVERIFY(!global.copyObject("watchQuoteList").isEmpty());
        QVERIFY(global.viewElement(16));
        QVERIFY(global.dialogElement(942));
        HOST_VERIFY_NO_WARNINGS();
    }

    void commonMenu_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty parts and a trailing separator") << QByteArray("行情;;交易;") << QStringList{"行情", "交易"};
        QTest::newRow("one name") << QByteArray("行情") << QStringList{"行情"};
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }

    void commonMenu()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        resetFolders();
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.setCustomMenuItems({}));
        writeFile(userFile("comm_menu.dat"), content);
        QVERIFY(global.loadCustomMenuItems());
        // An empty user list answers the default list.
        QCOMPARE(global.customMenuItems(), names.isEmpty() ? global.defaultMenuItems() : names);
    }

    void commonMenuIsWrittenWhole()
    {
        resetFolders();
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.setCustomMenuItems({"甲", "乙"}));
        QCOMPARE(readFile(userFile("comm_menu.dat")), QByteArray("甲;乙"));

        // A missing file keeps what is held.
        QFile::remove(userFile("comm_menu.dat"));
        QVERIFY(global.loadCustomMenuItems());
        QCOMPARE(global.customMenuItems(), (QStringList{"甲", "乙"}));

        // A file that cannot be replaced: false, the list is held all the same.
        QVERIFY(QDir(m_userDir.path()).mkdir("comm_menu.dat"));
        TestSupport::WarningGuard::expect(QStringLiteral("comm_menu.dat"));
        QVERIFY(!global.setCustomMenuItems({"丙"}));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(global.customMenuItems(), QStringList{"丙"});
    }

    void viewsLoadEachFileOnItsOwn()
    {
        resetFolders();
        CHostGlobal &global = CHostGlobal::instance();
        const QJsonArray custom{QJsonObject{{"label", "mine"}}};
        writeFile(userFile("custom_view.json"), json(custom));
        QVERIFY(global.loadViews());
        QCOMPARE(global.customViews(), custom);
        QCOMPARE(global.defaultViews().size(), 3);

        // A file that is not an array, or missing, leaves its list as it was.
        writeFile(systemFile("default_view.json"), "{\"label\": \"x\"}");
        QFile::remove(systemFile("layout.json"));
        writeFile(userFile("custom_view.json"), "not json");
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("custom_view.json"));
        QVERIFY(global.loadViews());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(global.customViews(), custom);
        QCOMPARE(global.defaultViews().size(), 3);
        QCOMPARE(global.layouts(), QJsonDocument::fromJson(readFile(shipped("layout.json"))).array());

        // The user's damaged file is kept aside by the next save, never silently replaced;
        // JSON of the wrong shape counts as damaged too.
        TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json.bad"));
        QVERIFY(global.saveCustomViews());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("custom_view.json.bad")), QByteArray("not json"));
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("custom_view.json"))).array(), custom);
        writeFile(userFile("custom_view.json"), "{\"label\": \"mine\"}");
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("custom_view.json"));
        TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json.bad"));
        QVERIFY(global.loadViews());
        QVERIFY(global.saveCustomViews());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("custom_view.json.bad")), QByteArray("{\"label\": \"mine\"}"));
    }

    void copyItems()
    {
        CHostGlobal &global = CHostGlobal::instance();
        const QJsonArray items{
            QJsonObject{{"CopyItemID", "o"}, {"Type", "JsonObject"}, {"Value", QJsonObject{{"v", 1}}}},
            QJsonObject{{"CopyItemID", "o"}, {"Type", "JsonObject"}, {"Value", QJsonObject{{"v", 2}}}},
            QJsonObject{{"CopyItemID", "a"}, {"Type", "JsonArray"}, {"Value", QJsonArray{1, 2}}},
            QJsonObject{{"CopyItemID", "x"}, {"Type", "Text"}, {"Value", QJsonObject{{"v", 3}}}},
            QJsonObject{{"CopyItemID", ""}, {"Type", "JsonObject"}, {"Value", QJsonObject{{"v", 4}}}},
            QJsonObject{{"Type", "JsonArray"}, {"Value", QJsonArray{5}}},
        };
        QVERIFY(global.loadCopyItems(items));
        QCOMPARE(global.copyObject("o"), (QJsonObject{{"v", 2}}));
        QCOMPARE(global.copyArray("a"), (QJsonArray{1, 2}));
        // Objects and arrays keep separate ids.
        QVERIFY(global.copyArray("o").isEmpty());
        QVERIFY(global.copyObject("a").isEmpty());
        QVERIFY(global.copyObject("x").isEmpty());
        QVERIFY(global.copyObject("").isEmpty());
        QVERIFY(global.copyArray("").isEmpty());

        QCOMPARE(global.resolveCopyObject(QJsonObject{{"JsonObject", "o"}}), (QJsonObject{{"v", 2}}));
        QVERIFY(global.resolveCopyObject(QJsonObject{{"JsonObject", "missing"}}).isEmpty());
        const QJsonObject plain{{"type", 7}};
        QCOMPARE(global.resolveCopyObject(plain), plain);

        // A new load replaces both tables.
        QVERIFY(global.loadCopyItems({}));
        QVERIFY(global.copyObject("o").isEmpty());
        QVERIFY(global.copyArray("a").isEmpty());
    }

    void layoutXmlUserOverSystem()
    {
        resetFolders();
        writeFile(systemFile("layout.xml"), kSystemLayout);
        writeFile(userFile("layout.xml"), kUserLayout);
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.loadLayoutXml());

        QCOMPARE(nameOf(global.viewElement(16)), QStringLiteral("user 16"));
        QCOMPARE(nameOf(global.viewElement(17)), QStringLiteral("system 17"));
        QCOMPARE(nameOf(global.viewElement(31)), QStringLiteral("hex 31"));
        QCOMPARE(nameOf(global.viewElement(0)), QStringLiteral("not a number"));
        QCOMPARE(nameOf(global.viewElement(18)), QStringLiteral("second 18"));
        QVERIFY(!global.viewElement(19));
        QCOMPARE(nameOf(global.dialogElement(942)), QStringLiteral("system dialog 942"));
        QCOMPARE(nameOf(global.dialogElement(943)), QStringLiteral("user dialog 943"));
        QVERIFY(!global.dialogElement(16));
        // Deep copies: the children come along.
        QVERIFY(global.viewElement(16)->FirstChildElement("panel"));
    }

    // A user file that does not parse, or nests deeper than TinyXML's recursion can
    // take, is put aside as ".bad" at once and an empty one takes its place: the
    // system elements serve, and the next start meets a clean file.
    void layoutXmlDamaged_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("cause");
        QTest::newRow("cut short") << QByteArray("<config><View id=\"16\"") << QString();
        // Deep enough to overflow the stack of a recursive parser (the test's own stack too).
        const int levels = 300000;
        QByteArray deep = "<config><View id=\"16\">";
        deep += QByteArray("<layout type=\"0\">").repeated(levels);
        deep += QByteArray("</layout>").repeated(levels);
        deep += "</View></config>";
        QTest::newRow("nested 300000 deep") << deep << QStringLiteral("elements nested deeper than 256 levels");
    }

    void layoutXmlDamaged()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, cause);
        resetFolders();
        writeFile(systemFile("layout.xml"), kSystemLayout);
        writeFile(userFile("layout.xml"), content);
        CHostGlobal &global = CHostGlobal::instance();
        TestSupport::WarningGuard::expect(QStringLiteral("Fail to load layout: ") + userFile("layout.xml") + " "
                                          + cause);
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("layout.xml"));
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as ") + userFile("layout.xml.bad"));
        QVERIFY(!global.loadLayoutXml());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(nameOf(global.viewElement(16)), QStringLiteral("system 16"));
        QVERIFY(!global.dialogElement(943));
        QCOMPARE(readFile(userFile("layout.xml.bad")), content);

        // The next start: the empty file loads without a word.
        QVERIFY(global.loadLayoutXml());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(nameOf(global.viewElement(16)), QStringLiteral("system 16"));
        QCOMPARE(readFile(userFile("layout.xml.bad")), content);
    }

    void layoutXmlWithoutSystemFile()
    {
        resetFolders();
        CHostGlobal &global = CHostGlobal::instance();
        // Without the system file nothing is available, not even the user's elements.
        QVERIFY(QFile::remove(systemFile("layout.xml")));
        writeFile(userFile("layout.xml"), kUserLayout);
        TestSupport::WarningGuard::expect(QStringLiteral("Fail to load layout:"));
        QVERIFY(!global.loadLayoutXml());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!global.viewElement(16));
        QVERIFY(!global.dialogElement(943));
        QVERIFY(!global.dialogElement(942));
    }

    void removingUserElementsRewritesTheUserFile()
    {
        resetFolders();
        writeFile(systemFile("layout.xml"), kSystemLayout);
        writeFile(userFile("layout.xml"), kUserLayout);
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.loadLayoutXml());

        // Only the system file has View 17 and Dialog 942.
        QVERIFY(!global.removeViewElement(17));
        QVERIFY(!global.removeDialogElement(942));
        QCOMPARE(readFile(userFile("layout.xml")), kUserLayout);

        QVERIFY(global.removeViewElement(16));
        QCOMPARE(nameOf(global.viewElement(16)), QStringLiteral("system 16"));
        TiXmlDocument written;
        QVERIFY(written.LoadFile(QFile::encodeName(userFile("layout.xml")).constData()));
        QCOMPARE(QString::fromUtf8(written.RootElement()->Value()), QStringLiteral("config"));
        QVERIFY(!written.RootElement()->FirstChildElement("View"));
        QCOMPARE(nameOf(written.RootElement()->FirstChildElement("Dialog")), QStringLiteral("user dialog 943"));

        // What was written reads back the same.
        QVERIFY(global.loadLayoutXml());
        QCOMPARE(nameOf(global.dialogElement(943)), QStringLiteral("user dialog 943"));
        QVERIFY(global.removeDialogElement(943));
        QVERIFY(global.loadLayoutXml());
        QVERIFY(!global.dialogElement(943));
    }

    // On a full disk a user element stays, in memory as in the file, and can still be removed later.
    void removingOnAFullDiskKeepsTheElement()
    {
        resetFolders();
        writeFile(systemFile("layout.xml"), kSystemLayout);
        writeFile(userFile("layout.xml"), kUserLayout);
        CHostGlobal &global = CHostGlobal::instance();
        QVERIFY(global.loadLayoutXml());
        {
            TestConfig::FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("layout.xml"), 2);
            QVERIFY(!global.removeViewElement(16));
            QVERIFY(!global.removeDialogElement(943));
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("layout.xml")), kUserLayout);
        QCOMPARE(nameOf(global.viewElement(16)), QStringLiteral("user 16"));
        QCOMPARE(nameOf(global.dialogElement(943)), QStringLiteral("user dialog 943"));
        QVERIFY(global.removeViewElement(16));
        QCOMPARE(nameOf(global.viewElement(16)), QStringLiteral("system 16"));
    }

    void toolBoxDialogFile()
    {
        resetFolders();
        CHostGlobal &global = CHostGlobal::instance();
        const QJsonArray dialogs{QJsonObject{{"class", "CToolBoxLayoutDlg"}, {"geometry", "-5,10,300,200"}}};
        writeFile(userFile("toolboxLayoutDlg.json"), json(dialogs));
        QVERIFY(global.loadToolBoxLayoutDlg());
        QCOMPARE(global.toolBoxLayoutDlgs(), dialogs);

        // Missing: kept as it was. Not an array: no dialogs.
        QFile::remove(userFile("toolboxLayoutDlg.json"));
        QVERIFY(global.loadToolBoxLayoutDlg());
        QCOMPARE(global.toolBoxLayoutDlgs(), dialogs);
        writeFile(userFile("toolboxLayoutDlg.json"), "{\"class\": 1}");
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("toolboxLayoutDlg.json"));
        QVERIFY(global.loadToolBoxLayoutDlg());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(global.toolBoxLayoutDlgs().isEmpty());

        // Without a main window there is nothing to write.
        QFile::remove(userFile("toolboxLayoutDlg.json"));
        global.saveToolBoxLayoutDlg();
        QVERIFY(!QFile::exists(userFile("toolboxLayoutDlg.json")));
    }
};

HOST_TEST_MAIN(TestConfigDocuments)
#include "tst_configdocuments.moc"
