// The layout documents: layout.xml with the user's elements over the system ones,
// damaged and missing files, removing user elements (also on a full disk), and the
// panel catalogue.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/LayoutDocuments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <tinyxml.h>

namespace {

using TestConfig::readFile;
using TestConfig::writeFile;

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

class TestLayoutDocuments : public QObject, protected TestConfig::Folders
{
    Q_OBJECT

    static CLayoutDocuments &layouts() { return CHostContext::instance().layouts(); }

private slots:
    void initTestCase() { startFolders(); }

    void cleanupTestCase() { forgetFolders(); }

    void panelToolBox()
    {
        useShippedFolders();
        CLayoutDocuments &store = layouts();
        QVERIFY(store.loadPanelToolBox());
        QCOMPARE(store.panelToolBox(), QJsonDocument::fromJson(readFile(shippedFile("paneltoolbox.json"))).object());

        // An empty catalogue is reported, and nothing is offered.
        writeFile(systemFile("paneltoolbox.json"), "{}");
        TestSupport::WarningGuard::expect(QStringLiteral("Empty panel toolbox"));
        QVERIFY(!store.loadPanelToolBox());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(store.panelToolBox().isEmpty());
    }

    void layoutXmlUserOverSystem()
    {
        useShippedFolders();
        writeFile(systemFile("layout.xml"), kSystemLayout);
        writeFile(userFile("layout.xml"), kUserLayout);
        CLayoutDocuments &store = layouts();
        QVERIFY(store.loadLayoutXml());

        QCOMPARE(nameOf(store.viewElement(16)), QStringLiteral("user 16"));
        QCOMPARE(nameOf(store.viewElement(17)), QStringLiteral("system 17"));
        QCOMPARE(nameOf(store.viewElement(31)), QStringLiteral("hex 31"));
        QCOMPARE(nameOf(store.viewElement(0)), QStringLiteral("not a number"));
        QCOMPARE(nameOf(store.viewElement(18)), QStringLiteral("second 18"));
        QVERIFY(!store.viewElement(19));
        QCOMPARE(nameOf(store.dialogElement(942)), QStringLiteral("system dialog 942"));
        QCOMPARE(nameOf(store.dialogElement(943)), QStringLiteral("user dialog 943"));
        QVERIFY(!store.dialogElement(16));
        // Deep copies: the children come along.
        QVERIFY(store.viewElement(16)->FirstChildElement("panel"));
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
        useShippedFolders();
        writeFile(systemFile("layout.xml"), kSystemLayout);
        writeFile(userFile("layout.xml"), content);
        CLayoutDocuments &store = layouts();
        TestSupport::WarningGuard::expect(QStringLiteral("Fail to load layout: ") + userFile("layout.xml") + " "
                                          + cause);
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("layout.xml"));
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as ") + userFile("layout.xml.bad"));
        QVERIFY(!store.loadLayoutXml());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(nameOf(store.viewElement(16)), QStringLiteral("system 16"));
        QVERIFY(!store.dialogElement(943));
        QCOMPARE(readFile(userFile("layout.xml.bad")), content);

        // The next start: the empty file loads without a word.
        QVERIFY(store.loadLayoutXml());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(nameOf(store.viewElement(16)), QStringLiteral("system 16"));
        QCOMPARE(readFile(userFile("layout.xml.bad")), content);
    }

    // A user file past the size bound is not read: the start warns once and goes on with the
    // system elements, and the file is kept aside as ".bad" at once, so that the next start
    // meets an empty file and loads without a word. (A sparse file: the size is what counts.)
    void layoutXmlPastTheSizeBound()
    {
        useShippedFolders();
        writeFile(systemFile("layout.xml"), kSystemLayout);
        const qint64 size = SaveFile::MaxReadBytes + 1;
        {
            QFile file(userFile("layout.xml"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write(kUserLayout) == kUserLayout.size());
            QVERIFY(file.resize(size));
        }
        const QString cause = QStringLiteral("larger than %1 bytes").arg(SaveFile::MaxReadBytes);
        CLayoutDocuments &store = layouts();
        TestSupport::WarningGuard::expect(
            QStringLiteral("Fail to load layout: %1 %2").arg(userFile("layout.xml"), cause));
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: %1 , %2").arg(userFile("layout.xml"), cause));
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file kept as ") + userFile("layout.xml.bad"));
        QVERIFY(!store.loadLayoutXml());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(
            !TestSupport::WarningGuard::awaits(QStringLiteral("Damaged file kept as ") + userFile("layout.xml.bad")));
        QCOMPARE(nameOf(store.viewElement(16)), QStringLiteral("system 16"));
        QVERIFY(!store.dialogElement(943));
        QCOMPARE(QFileInfo(userFile("layout.xml.bad")).size(), size);
        QVERIFY(QFileInfo(userFile("layout.xml")).size() < kUserLayout.size());

        // The next start.
        QVERIFY(store.loadLayoutXml());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(nameOf(store.viewElement(16)), QStringLiteral("system 16"));
        QCOMPARE(QFileInfo(userFile("layout.xml.bad")).size(), size);
    }

    void layoutXmlWithoutSystemFile()
    {
        useShippedFolders();
        CLayoutDocuments &store = layouts();
        // Without the system file nothing is available, not even the user's elements.
        QVERIFY(QFile::remove(systemFile("layout.xml")));
        writeFile(userFile("layout.xml"), kUserLayout);
        TestSupport::WarningGuard::expect(QStringLiteral("Fail to load layout:"));
        QVERIFY(!store.loadLayoutXml());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!store.viewElement(16));
        QVERIFY(!store.dialogElement(943));
        QVERIFY(!store.dialogElement(942));
    }

    void removingUserElementsRewritesTheUserFile()
    {
        useShippedFolders();
        writeFile(systemFile("layout.xml"), kSystemLayout);
        writeFile(userFile("layout.xml"), kUserLayout);
        CLayoutDocuments &store = layouts();
        QVERIFY(store.loadLayoutXml());

        // Only the system file has View 17 and Dialog 942.
        QVERIFY(!store.removeViewElement(17));
        QVERIFY(!store.removeDialogElement(942));
        QCOMPARE(readFile(userFile("layout.xml")), kUserLayout);

        QVERIFY(store.removeViewElement(16));
        QCOMPARE(nameOf(store.viewElement(16)), QStringLiteral("system 16"));
        TiXmlDocument written;
        QVERIFY(written.LoadFile(QFile::encodeName(userFile("layout.xml")).constData()));
        QCOMPARE(QString::fromUtf8(written.RootElement()->Value()), QStringLiteral("config"));
        QVERIFY(!written.RootElement()->FirstChildElement("View"));
        QCOMPARE(nameOf(written.RootElement()->FirstChildElement("Dialog")), QStringLiteral("user dialog 943"));

        // What was written reads back the same.
        QVERIFY(store.loadLayoutXml());
        QCOMPARE(nameOf(store.dialogElement(943)), QStringLiteral("user dialog 943"));
        QVERIFY(store.removeDialogElement(943));
        QVERIFY(store.loadLayoutXml());
        QVERIFY(!store.dialogElement(943));
    }

    // On a full disk a user element stays, in memory as in the file, and can still be removed later.
    void removingOnAFullDiskKeepsTheElement()
    {
        useShippedFolders();
        writeFile(systemFile("layout.xml"), kSystemLayout);
        writeFile(userFile("layout.xml"), kUserLayout);
        CLayoutDocuments &store = layouts();
        QVERIFY(store.loadLayoutXml());
        {
            TestConfig::FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("layout.xml"), 2);
            QVERIFY(!store.removeViewElement(16));
            QVERIFY(!store.removeDialogElement(943));
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("layout.xml")), kUserLayout);
        QCOMPARE(nameOf(store.viewElement(16)), QStringLiteral("user 16"));
        QCOMPARE(nameOf(store.dialogElement(943)), QStringLiteral("user dialog 943"));
        QVERIFY(store.removeViewElement(16));
        QCOMPARE(nameOf(store.viewElement(16)), QStringLiteral("system 16"));
    }
};

HOST_TEST_MAIN(TestLayoutDocuments)
#include "tst_layoutdocuments.moc"
