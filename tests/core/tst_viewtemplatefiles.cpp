// What the view template store reads: each of its files on its own, the user's damaged
// file kept aside by the next save, and the copy items that page and panel descriptions share.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/ViewTemplateStore.h"

#include <QFile>
#include <QJsonDocument>

namespace {

using TestConfig::readFile;
using TestConfig::writeFile;

QByteArray json(const QJsonArray &array)
{
    return QJsonDocument(array).toJson();
}

} // namespace

class TestViewTemplateFiles : public QObject, protected TestConfig::Folders
{
    Q_OBJECT

    static CViewTemplateStore &templates() { return CHostContext::instance().templates(); }

private slots:
    void initTestCase() { startFolders(); }

    void cleanupTestCase() { forgetFolders(); }

    void viewsLoadEachFileOnItsOwn()
    {
        useShippedFolders();
        CViewTemplateStore &store = templates();
        const QJsonArray custom{QJsonObject{{"label", "mine"}}};
        writeFile(userFile("custom_view.json"), json(custom));
        QVERIFY(store.loadViews());
        QCOMPARE(store.customViews(), custom);
        QCOMPARE(store.defaultViews().size(), 3);

        // A file that is not an array, or missing, leaves its list as it was.
        writeFile(systemFile("default_view.json"), "{\"label\": \"x\"}");
        QFile::remove(systemFile("layout.json"));
        writeFile(userFile("custom_view.json"), "not json");
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("custom_view.json"));
        QVERIFY(store.loadViews());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(store.customViews(), custom);
        QCOMPARE(store.defaultViews().size(), 3);
        QCOMPARE(store.layouts(), QJsonDocument::fromJson(readFile(shippedFile("layout.json"))).array());

        // The user's damaged file is kept aside by the next save, never silently replaced;
        // JSON of the wrong shape counts as damaged too.
        TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json.bad"));
        QVERIFY(store.saveCustomViews());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("custom_view.json.bad")), QByteArray("not json"));
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("custom_view.json"))).array(), custom);
        writeFile(userFile("custom_view.json"), "{\"label\": \"mine\"}");
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("custom_view.json"));
        TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json.bad.1"));
        QVERIFY(store.loadViews());
        QVERIFY(store.saveCustomViews());
        HOST_VERIFY_NO_WARNINGS();
        // Beside the first damaged copy, which stays.
        QCOMPARE(readFile(userFile("custom_view.json.bad")), QByteArray("not json"));
        QCOMPARE(readFile(userFile("custom_view.json.bad.1")), QByteArray("{\"label\": \"mine\"}"));
    }

    // A templates' file whose array does not hold past the bound, as a whole parse has it (the
    // head alone would read as sound): damaged, nothing of it shown, and kept aside as ".bad" by
    // the next save.
    void aFileTheWholeParseRefusesIsDamaged_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QByteArray>("tail");
        const int bound = CViewTemplateStore::MaxUserTemplates;
        QTest::newRow("a comma after the bound-th") << bound << QByteArray(",\n]\n");
        QTest::newRow("a comma after the last, past the bound") << bound + 1 << QByteArray(", ]");
        QTest::newRow("two commas past the bound") << bound << QByteArray(",, {\"label\": \"x\"}]");
        QTest::newRow("two templates without a comma past the bound")
            << bound << QByteArray(", {\"label\": \"x\"} {\"label\": \"y\"}]");
        QTest::newRow("a comma and nothing else past the bound") << bound << QByteArray(",]");
    }

    void aFileTheWholeParseRefusesIsDamaged()
    {
        QFETCH(int, count);
        QFETCH(QByteArray, tail);
        useShippedFolders();
        QJsonArray list;
        for (int i = 0; i < count; ++i)
            list.append(QJsonObject{{"label", QStringLiteral("T%1").arg(i)}});
        QByteArray text = json(list);
        text.truncate(text.lastIndexOf('}') + 1);
        text += tail;
        const QString file = userFile("custom_view.json");
        writeFile(file, text);
        QVERIFY(QJsonDocument::fromJson(text).isNull());
        CViewTemplateStore &store = templates();
        store.clear();
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + file);
        QVERIFY(store.loadViews());
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(store.customViews().isEmpty());
        QCOMPARE(store.droppedUserTemplates(), 0);
        TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json.bad"));
        QVERIFY(store.saveCustomViews());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(file + ".bad"), text);
        QFile::remove(file + ".bad");
    }

    void copyItems()
    {
        CViewTemplateStore &store = templates();
        const QJsonArray items{
            QJsonObject{{"CopyItemID", "o"}, {"Type", "JsonObject"}, {"Value", QJsonObject{{"v", 1}}}},
            QJsonObject{{"CopyItemID", "o"}, {"Type", "JsonObject"}, {"Value", QJsonObject{{"v", 2}}}},
            QJsonObject{{"CopyItemID", "a"}, {"Type", "JsonArray"}, {"Value", QJsonArray{1, 2}}},
            QJsonObject{{"CopyItemID", "x"}, {"Type", "Text"}, {"Value", QJsonObject{{"v", 3}}}},
            QJsonObject{{"CopyItemID", ""}, {"Type", "JsonObject"}, {"Value", QJsonObject{{"v", 4}}}},
            QJsonObject{{"Type", "JsonArray"}, {"Value", QJsonArray{5}}},
        };
        QVERIFY(store.loadCopyItems(items));
        QCOMPARE(store.copyObject("o"), (QJsonObject{{"v", 2}}));
        QCOMPARE(store.copyArray("a"), (QJsonArray{1, 2}));
        // Objects and arrays keep separate ids.
        QVERIFY(store.copyArray("o").isEmpty());
        QVERIFY(store.copyObject("a").isEmpty());
        QVERIFY(store.copyObject("x").isEmpty());
        QVERIFY(store.copyObject("").isEmpty());
        QVERIFY(store.copyArray("").isEmpty());

        QCOMPARE(store.resolveCopyObject(QJsonObject{{"JsonObject", "o"}}), (QJsonObject{{"v", 2}}));
        QVERIFY(store.resolveCopyObject(QJsonObject{{"JsonObject", "missing"}}).isEmpty());
        const QJsonObject plain{{"type", 7}};
        QCOMPARE(store.resolveCopyObject(plain), plain);

        // A new load replaces both tables.
        QVERIFY(store.loadCopyItems({}));
        QVERIFY(store.copyObject("o").isEmpty());
        QVERIFY(store.copyArray("a").isEmpty());
    }
};

HOST_TEST_MAIN(TestViewTemplateFiles)
#include "tst_viewtemplatefiles.moc"
