// The common menu ("comm_menu.dat"): how the file is read, written whole, and what a
// damaged or unreadable file costs; a list its next start would not read back is not written.

#include "support/ConfigFolders.h"
#include "support/TestSupport.h"

#include "core/HostContext.h"
#include "core/MenuStore.h"
#include "core/SaveFailure.h"

#include <Quillon/UserListBounds.h>

#include <QDir>
#include <QFile>

namespace {

using TestConfig::readFile;
using TestConfig::writeFile;

constexpr qint64 kMaxFileBytes =
    Quillon::UserListBounds::maxFileBytes(CMenuStore::MaxCustomMenuItems, CMenuStore::MaxCustomMenuItemBytes);

QStringList numberedNames(int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("菜单%1").arg(i);
    return names;
}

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

    // What the writer writes, its reader takes whole: a list the next start would read otherwise
    // (fewer names, other names, none at all) is refused with the reason, the file and the list
    // held as they were; at the bound it is written and read back as it is.
    void listsTheNextStartReadsOtherwiseAreNotWritten_data()
    {
        QTest::addColumn<QStringList>("names");
        // The reason told; none when the list is written.
        QTest::addColumn<QString>("cause");
        const QString ascii(int(kMaxFileBytes), QLatin1Char('x'));
        QTest::newRow("200 names") << numberedNames(CMenuStore::MaxCustomMenuItems) << QString();
        QTest::newRow("201 names") << numberedNames(CMenuStore::MaxCustomMenuItems + 1)
                                   << QStringLiteral("保存后将有201项，超过下次启动能读取的200项。请减少一些菜单项。");
        QTest::newRow("a name of the file's bound") << QStringList{ascii} << QString();
        QTest::newRow("a name a byte past the file's bound")
            << QStringList{ascii + QLatin1Char('x')}
            << QStringLiteral("保存后文件将有%1字节，超过下次启动能读取的%2字节。请减少一些菜单项。")
                   .arg(kMaxFileBytes + 1)
                   .arg(kMaxFileBytes);
        // The separator makes a name past the bound: 4 bytes of "行情" less.
        QTest::newRow("names a byte past the file's bound")
            << QStringList{QStringLiteral("行情"), ascii.left(int(kMaxFileBytes) - 6)}
            << QStringLiteral("保存后文件将有%1字节，超过下次启动能读取的%2字节。请减少一些菜单项。")
                   .arg(kMaxFileBytes + 1)
                   .arg(kMaxFileBytes);
        QTest::newRow("a name with the separator") << QStringList{"行情", "甲;乙"}
                                                   << QStringLiteral("菜单项“甲;乙”含有分隔符“;”，下次启动会把它读成几项。");
        QTest::newRow("an empty name") << QStringList{"行情", "", "资讯"}
                                       << QStringLiteral("有一项没有名称，下次启动读不到它。");
        QTest::newRow("a name of the separator alone")
            << QStringList{";"} << QStringLiteral("菜单项“;”含有分隔符“;”，下次启动会把它读成几项。");
        const QString withNull = QStringLiteral("行") + QChar(0) + QStringLiteral("情");
        QTest::newRow("a null character") << QStringList{withNull}
                                          << QStringLiteral("菜单项“%1”含有下次启动读不回的字符。").arg(withNull);
        const QString surrogate = QStringLiteral("行") + QChar(0xD800);
        QTest::newRow("half a surrogate pair")
            << QStringList{surrogate} << QStringLiteral("菜单项“%1”含有下次启动读不回的字符。").arg(surrogate);
        // Taken for the text's byte-order mark at the start of the file.
        const QString marked = QChar(0xFEFF) + QStringLiteral("行情");
        QTest::newRow("a byte-order mark first")
            << QStringList{marked} << QStringLiteral("菜单项“%1”含有下次启动读不回的字符。").arg(marked);
        QTest::newRow("blanks and punctuation") << QStringList{" 行情 ", "资讯,新闻", "\t"} << QString();
    }

    void listsTheNextStartReadsOtherwiseAreNotWritten()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, cause);
        useShippedFolders();
        CMenuStore &store = menus();
        const QStringList held{"甲", "乙"};
        QVERIFY(store.setCustomMenuItems(held));
        const QByteArray before = readFile(userFile("comm_menu.dat"));

        CSaveFailure failure;
        if (!cause.isEmpty())
            TestSupport::WarningGuard::expect(userFile("comm_menu.dat") + QStringLiteral(": not written"));
        QCOMPARE(store.setCustomMenuItems(names, &failure), cause.isEmpty());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(failure.item(), cause.isEmpty() ? QString() : QStringLiteral("常用菜单 (comm_menu.dat): ") + cause);
        QCOMPARE(store.refusal(names).item(), failure.item());
        const QStringList kept = cause.isEmpty() ? names : held;
        QCOMPARE(store.customMenuItems(), kept);
        if (!cause.isEmpty())
            QCOMPARE(readFile(userFile("comm_menu.dat")), before);

        // The next start reads what the program holds.
        store.clear();
        QVERIFY(store.loadCustomMenuItems());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(store.customMenuItems(), kept);
    }
};

HOST_TEST_MAIN(TestMenuStore)
#include "tst_menustore.moc"
