// The common menu ("comm_menu.dat"): how the file is read, written whole, and what a
// damaged or unreadable file costs.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/MenuStore.h"

#include <QDir>
#include <QFile>

namespace {

using TestConfig::readFile;
using TestConfig::writeFile;

} // namespace

class TestMenuStore : public QObject, protected TestConfig::Folders
{
    Q_OBJECT

    static CMenuStore &menus() { return CHostContext::instance().menus(); }

private slots:
    void initTestCase()
    {
        startFolders();
        useShippedFolders();
        menus().collectDefaultMenuItems();
        QVERIFY(!menus().defaultMenuItems().isEmpty());
    }

    void cleanupTestCase() { forgetFolders(); }

    // The common menu is a preference: unreadable or damaged, the default menu is used.
    void brokenFileIsNeitherUsedNorLost_data()
    {
        QTest::addColumn<bool>("unreadable");
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("unreadable") << true << QByteArray("行情报价");
        QTest::newRow("not UTF-8") << false << QByteArray("行情\xff\xfe;报价");
    }

    void brokenFileIsNeitherUsedNorLost()
    {
        QFETCH(bool, unreadable);
        QFETCH(QByteArray, content);
        useShippedFolders();
        CMenuStore &store = menus();
        QVERIFY(store.setCustomMenuItems({}));
        writeFile(userFile("comm_menu.dat"), content);
        if (unreadable) {
            TestConfig::UnreadableFile guard(userFile("comm_menu.dat"));
            TestSupport::WarningGuard::expect(QStringLiteral("Fail to open file:"));
            QVERIFY(!store.loadCustomMenuItems());
        } else {
            TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + userFile("comm_menu.dat"));
            QVERIFY(!store.loadCustomMenuItems());
        }
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(store.customMenuItems() == store.defaultMenuItems());
        QCOMPARE(readFile(userFile("comm_menu.dat")), content);

        // A damaged menu file is kept aside by the next save; an unreadable one is never replaced.
        if (unreadable) {
            TestConfig::UnreadableFile guard(userFile("comm_menu.dat"));
            TestSupport::WarningGuard::expect(QStringLiteral("not written over"));
            QVERIFY(!store.setCustomMenuItems({"甲"}));
        } else {
            TestSupport::WarningGuard::expect(QStringLiteral("comm_menu.dat.bad"));
            QVERIFY(store.setCustomMenuItems({"甲"}));
            QCOMPARE(readFile(userFile("comm_menu.dat.bad")), content);
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(readFile(userFile("comm_menu.dat")), unreadable ? content : QByteArray("甲"));
    }

    void commonMenu_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("empty parts and a trailing separator")
            << QByteArray("行情;;交易;") << QStringList{"行情", "交易"};
        QTest::newRow("one name") << QByteArray("行情") << QStringList{"行情"};
        QTest::newRow("empty file") << QByteArray() << QStringList();
    }

    void commonMenu()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, names);
        useShippedFolders();
        CMenuStore &store = menus();
        QVERIFY(store.setCustomMenuItems({}));
        writeFile(userFile("comm_menu.dat"), content);
        QVERIFY(store.loadCustomMenuItems());
        // An empty user list answers the default list.
        QCOMPARE(store.customMenuItems(), names.isEmpty() ? store.defaultMenuItems() : names);
    }

    void commonMenuIsWrittenWhole()
    {
        useShippedFolders();
        CMenuStore &store = menus();
        QVERIFY(store.setCustomMenuItems({"甲", "乙"}));
        QCOMPARE(readFile(userFile("comm_menu.dat")), QByteArray("甲;乙"));

        // A missing file keeps what is held.
        QFile::remove(userFile("comm_menu.dat"));
        QVERIFY(store.loadCustomMenuItems());
        QCOMPARE(store.customMenuItems(), (QStringList{"甲", "乙"}));

        // A file that cannot be replaced: false, the list is held all the same.
        QVERIFY(QDir(m_userDir.path()).mkdir("comm_menu.dat"));
        TestSupport::WarningGuard::expect(QStringLiteral("comm_menu.dat"));
        QVERIFY(!store.setCustomMenuItems({"丙"}));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(store.customMenuItems(), QStringList{"丙"});
    }
};

HOST_TEST_MAIN(TestMenuStore)
#include "tst_menustore.moc"
