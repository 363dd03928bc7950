// Framework stand-in: records, configuration folders, live stores, accounts,
// stocks and the keyboard wizard's model.

#include "support/ConfigFolders.h"
#include "support/LoopWatch.h"
#include "support/ModalAnswer.h"
#include "support/TestSupport.h"

#include <Quillon/QuillonConnection.h>
#include <Quillon/QuillonFunctions.h>
#include <Quillon/QuillonTypes.h>
#include <Quillon/SystemConfig.h>
#include <Quillon/UserListBounds.h>

#include <QDialog>
#include <QDoubleSpinBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>

using namespace Quillon;

// Checks the Quillon configuration layer and stock functions through their public calls and
// through the files they leave on disk. Before each test function and each data row, init() points
// the configuration at a new, empty temporary user folder. A typical test writes a JSON file
// there, calls CSystemConfig::reload() so that the next access takes it up, changes something
// through a CSystemConfig or the CQuillonConnection and compares the file again. CSystemConfig
// objects share one state, so a test may write through one and read through another. Warnings a
// test provokes are announced to the WarningGuard before the call that logs them.
Q_DECLARE_METATYPE(std::function<bool()>)

namespace {

// Drops GetStock's result: an unknown security comes back as a default record, whose key is 0.
// Tests that need a known one check the key.
tagCodeWithName stockOf(short market, const char *code)
{
    tagCodeWithName stock;
    GetStock(market, code, stock);
    return stock;
}

QString nameOf(const tagCodeWithName &stock)
{
    return QString::fromUtf8(stock.name);
}

// The row must exist, because item() returns null outside the model and the result is used at
// once.
QJsonObject contentOf(const QStandardItemModel &model, int row)
{
    return model.item(row, 0)->data(Qt::UserRole + 1).toJsonObject();
}

// The framework's dialog that adds a price notice, among its layout dialogs.
const QMetaObject *priceNoticeDialogClass()
{
    // The class is found by its name at run time, namespace included, so this test needs no header
    // for it. Null means it is not registered, which the callers check before making an instance.
    const QVector<const QMetaObject *> classes = LayoutDialogClassList();
    for (const QMetaObject *meta : classes) {
        if (qstrcmp(meta->className(), "Quillon::CAddPriceNoticeDlg") == 0)
            return meta;
    }
    return nullptr;
}

} // namespace

class TestQuillonConfig : public QObject
{
    Q_OBJECT

private:
    // Replacing the pointer deletes the former folder with everything the last test wrote into it.
    std::unique_ptr<QTemporaryDir> m_user;

    void freshUserFolder()
    {
        m_user.reset(new QTemporaryDir);
        // This returns from freshUserFolder() alone, but a failure recorded during init() makes
        // QTest skip the test function, so no test runs on an unusable folder.
        QVERIFY(m_user->isValid());
        CSystemConfig::setUserConfigDir(m_user->path());
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Set once for the whole run, since the system folder is the sample one and the tests
        // write their files to the user folder.
        CSystemConfig::setSystemConfigDir(TestSupport::programDir() + QStringLiteral("/quillon/system"));
    }

    // QTest calls this before each data row as well, so rows of one test cannot see each other's
    // files.
    void init() { freshUserFolder(); }

    void stockRecordLayout()
    {
        // What other modules write byte by byte must read back through the fields.
        unsigned char raw[80] = {};
        // The market is one signed byte at offset 0: 0xFF has to read back as -1, not 255.
        raw[0] = 0xFF;
        std::memcpy(raw + 1, "600000", 6);
        // This key is 8589934609, too large for 32 bits, so a field that cut it short would give
        // 17 and fail.
        const qint64 key = (qint64(2) << 32) | 17;
        std::memcpy(raw + 40, &key, 8);
        // Three UTF-8 bytes that make one character. The rest of the buffer is zero, which ends
        // the string.
        std::memcpy(raw + 48, "\xe6\xb5\xa6", 3);
        tagCodeWithName stock;
        std::memcpy(&stock, raw, sizeof raw);
        QCOMPARE(int(stock.setcode), -1);
        QCOMPARE(QByteArray(stock.code), QByteArray("600000"));
        QCOMPARE(stock.key, key);
        QCOMPARE(nameOf(stock), QStringLiteral("浦"));

        const tagCodeWithName empty;
        QCOMPARE(int(empty.setcode), -1);
        QCOMPARE(empty.key, qint64(0));
        QCOMPARE(QByteArray(empty.code), QByteArray());
        // All bytes after the market are zero in a default record, padding included. The memcmp
        // checks in getStock() rely on this; stray padding bytes would make equal records differ.
        QCOMPARE(QByteArray(reinterpret_cast<const char *>(&empty) + 1, 79), QByteArray(79, '\0'));

        // Equality is by key only.
        tagCodeWithName other = stock;
        // Market and code now both differ while the key is the same, and the records still count
        // as equal. Changing the key by one is enough to make them unequal.
        other.setcode = 0;
        std::strcpy(other.code, "000001");
        QVERIFY(other == stock);
        other.key = key + 1;
        QVERIFY(other != stock);

        // 48 is also the offset at which the name starts in the larger record above, so the shared
        // fields fill exactly that much. A ViewCommand is five ints of four bytes with no padding.
        QCOMPARE(sizeof(tagCode), size_t(48));
        QCOMPARE(sizeof(ViewCommand), size_t(20));
    }

    void viewCommandOrder_data()
    {
        // Each vector holds the five fields of a ViewCommand in declaration order; the test
        // indexes 0 to 4, so a row needs exactly five values.
        QTest::addColumn<QVector<int>>("a");
        QTest::addColumn<QVector<int>>("b");
        QTest::addColumn<bool>("aBeforeB");
        QTest::newRow("type decides") << QVector<int>{1, 9, 9, 9, 9} << QVector<int>{2, 0, 0, 0, 0} << true;
        QTest::newRow("later field") << QVector<int>{16, 9002, -1, 0, 0} << QVector<int>{16, 9002, -1, 1, 0} << true;
        // Little-endian bytes compared unsigned: 256 is 00 01 00 00, 1 is 01 00 00 00.
        QTest::newRow("byte order") << QVector<int>{256, 0, 0, 0, 0} << QVector<int>{1, 0, 0, 0, 0} << true;
        // -1 is FF FF FF FF and 502 is F6 01 00 00, so the first byte already puts -1 behind 502.
        // Compared as signed numbers, the order would be the reverse.
        QTest::newRow("negative is large") << QVector<int>{2, -1, 0, 0, 0} << QVector<int>{2, 502, 0, 0, 0} << false;
        QTest::newRow("equal") << QVector<int>{2, 102, 0, 0, 0} << QVector<int>{2, 102, 0, 0, 0} << false;
    }

    void viewCommandOrder()
    {
        QFETCH(QVector<int>, a);
        QFETCH(QVector<int>, b);
        QFETCH(bool, aBeforeB);
        const ViewCommand ca{a[0], a[1], a[2], a[3], a[4]};
        const ViewCommand cb{b[0], b[1], b[2], b[3], b[4]};
        QCOMPARE(ca < cb, aBeforeB);
        QCOMPARE(ca == cb, a == b);
        // Two different commands must be ordered one way and not the other. If neither were less,
        // QMap would take them for the same key and drop one.
        if (a != b)
            QCOMPARE(cb < ca, !aBeforeB);

        QMap<ViewCommand, int> map;
        map.insert(ca, 1);
        map.insert(cb, 2);
        // For equal commands the second insert replaces the first value, which leaves one entry.
        QCOMPARE(map.size(), a == b ? 1 : 2);
        // The map's first key is the smaller command, so this repeats the comparison through the
        // container that depends on it.
        QCOMPARE(map.firstKey() == ca, aBeforeB || a == b);
    }

    void getStock_data()
    {
        QTest::addColumn<int>("market");
        QTest::addColumn<QByteArray>("code");
        QTest::addColumn<QString>("name");
        // An empty name marks a security that must not be found. Code 000001 appears in two
        // markets with different names, so a lookup by code alone would fail one of the rows, and
        // "6000" shows that a leading part of a code is no match.
        QTest::newRow("SH share") << 1 << QByteArray("600000") << QStringLiteral("浦发银行");
        QTest::newRow("SH index") << 1 << QByteArray("000001") << QStringLiteral("上证指数");
        QTest::newRow("SZ share, same code") << 0 << QByteArray("000001") << QStringLiteral("平安银行");
        QTest::newRow("SZ index") << 0 << QByteArray("399006") << QStringLiteral("创业板指");
        QTest::newRow("HK") << 2 << QByteArray("00001") << QStringLiteral("长和");
        QTest::newRow("unknown code") << 1 << QByteArray("999999") << QString();
        QTest::newRow("wrong market") << 2 << QByteArray("600000") << QString();
        QTest::newRow("prefix only") << 1 << QByteArray("6000") << QString();
    }

    void getStock()
    {
        QFETCH(int, market);
        QFETCH(QByteArray, code);
        QFETCH(QString, name);
        tagCodeWithName stock;
        const bool known = GetStock(short(market), code.constData(), stock);
        QCOMPARE(known, !name.isEmpty());
        if (known) {
            QCOMPARE(int(stock.setcode), market);
            QCOMPARE(QByteArray(stock.code), code);
            QCOMPARE(nameOf(stock), name);
            QVERIFY(stock.key != 0);
        } else {
            // Unknown securities leave the record exactly as it was.
            const tagCodeWithName empty;
            // Compares bytes rather than using ==, which looks at the key alone and would miss a
            // changed code or name.
            QVERIFY(std::memcmp(&stock, &empty, sizeof stock) == 0);
            QVERIFY(stock == empty);
            // A failed lookup on an already filled record must leave it alone too. An
            // implementation that clears its output first would pass with the empty record above
            // and fail here.
            tagCodeWithName known600000 = stockOf(1, "600000");
            const tagCodeWithName before = known600000;
            GetStock(short(market), code.constData(), known600000);
            QVERIFY(std::memcmp(&known600000, &before, sizeof before) == 0);
        }
    }

    void stockKeysAndRanges()
    {
        const tagCodeWithName shIndex = stockOf(1, "000001");
        const tagCodeWithName szBank = stockOf(0, "000001");
        // Inequality goes by key, so this shows that one code in two markets has two keys.
        QVERIFY(shIndex != szBank);
        tagCodeWithName untouched;
        QVERIFY(!GetStock(1, nullptr, untouched));

        // Every fixed index security the chart view names is known.
        const QVector<QPair<int, const char *>> fixed = {{1, "000010"}, {1, "000001"}, {1, "000002"}, {1, "000003"},
                                                         {0, "399004"}, {0, "399001"}, {0, "399106"}, {0, "399002"},
                                                         {0, "399003"}, {1, "000016"}, {1, "000011"}, {0, "399006"},
                                                         {0, "399005"}, {1, "000015"}, {1, "000300"}, {1, "000905"}};
        // stockOf() gives key 0 for an unknown security; the third argument puts the code that
        // failed into the message.
        for (const auto &f : fixed)
            QVERIFY2(stockOf(short(f.first), f.second).key != 0, f.second);

        // The range found for a stock contains the stock itself and stays within its market, here
        // Shenzhen with setcode 0.
        const QVector<tagCodeWithName> range = FilterStockCode(szBank);
        QVERIFY(range.contains(szBank));
        for (const tagCodeWithName &s : range)
            QCOMPARE(int(s.setcode), 0);
        // Callers may pass a record with market and code only.
        tagCodeWithName bare;
        // The key stays 0 here, so the range has to be found from market and code.
        bare.setcode = 0;
        std::strcpy(bare.code, "000001");
        QVERIFY(FilterStockCode(bare).contains(szBank));
        // A default record has market -1 and an empty code, which belongs to no range.
        QVERIFY(FilterStockCode(tagCodeWithName()).isEmpty());

        // Before any stock is visited, the user looks at the one the panels open with.
        VisitStock(tagCodeWithName());
        // Visiting the default record puts the current stock back to the opening one. That reset
        // is needed because the visited stock is kept outside CSystemConfig objects and an earlier
        // test may have set it.
        tagCodeWithName opening;
        QVERIFY(GetStock(1, "600000", opening));
        QVERIFY(CurrentVisitStock() == opening);
        VisitStock(szBank);
        QVERIFY(CurrentVisitStock() == szBank);
        QCOMPARE(GetSetCodeStr(0), QStringLiteral("SZ"));
        QCOMPARE(GetSetCodeStr(1), QStringLiteral("SH"));
        QCOMPARE(GetSetCodeStr(2), QStringLiteral("HK"));
        // A market number without a short name gives an empty string, not a fallback.
        QCOMPARE(GetSetCodeStr(7), QString());
    }

    void menuTree()
    {
        CSystemConfig config;
        MenuItemConfig *root = config.getMenuConfig();
        QVERIFY(root);
        QVERIFY(!root->parent);
        QVERIFY(root->defaultChild >= 1);

        const QVector<MenuItemConfig *> all = config.GetAllMenuInfo();
        // The flat list leaves out the root, so each item in it can be expected to have a parent.
        QVERIFY(!all.contains(root));
        for (MenuItemConfig *item : all) {
            QVERIFY(item->parent);
            // Links have to hold both ways: an item that knows its parent must also stand among
            // that parent's children, or a walk down from the root would miss it.
            QVERIFY(std::find(item->parent->children.begin(), item->parent->children.end(), item)
                    != item->parent->children.end());
        }

        MenuItemConfig *trade = config.findMenuInfo(QStringLiteral("证券交易"));
        QVERIFY(trade);
        QCOMPARE(QString::fromStdString(trade->command), QStringLiteral("custom:证券交易"));
        QCOMPARE(QString::fromStdString(trade->parent->command), QStringLiteral("custom"));
        // An empty name finds nothing; it must not match an item by accident.
        QVERIFY(!config.findMenuInfo(QString()));
        QVERIFY(!config.findMenuInfo(QStringLiteral("nothing")));

        MenuItemConfig *list = config.getMenuInfo(QStringLiteral("沪深A股"));
        QVERIFY(list);
        QCOMPARE(QString::fromStdString(list->command), QStringLiteral("cmd:1,6,14,1,0"));
        QVERIFY(config.getMenuInfo(QStringLiteral("港股")));

        // "web" items name a configured web function.
        for (MenuItemConfig *item : all) {
            // Items whose whole command is "web", in any case, are looked up by their own name
            // among the web functions. One without an address would be a menu entry that opens
            // nothing.
            if (QString::fromStdString(item->command).compare(QStringLiteral("web"), Qt::CaseInsensitive) == 0)
                QVERIFY2(!config.getWebFunction(QString::fromStdString(item->name)).url.empty(), item->name.c_str());
        }

        // Nodes outlive a reload: the main windows keep them in their maps.
        const std::string name = list->name;
        CSystemConfig::reload();
        QCOMPARE(list->name, name);
        QVERIFY(config.getMenuConfig());
    }

    void webFunctions()
    {
        CSystemConfig config;
        // An unknown function is reported by an empty url in the returned record, so callers have
        // to test the url rather than expect an error.
        const WebFuncInfo help = config.getWebFunction(QStringLiteral("helpManual_vrn"));
        QVERIFY(!help.url.empty());
        QUrl url;
        ParseWebUrl(help, url);
        // The host prefixes the program folder to it.
        QVERIFY(url.isRelative());
        // The relative address joined to the program folder has to name a file that is really
        // there.
        QVERIFY(QFile::exists(TestSupport::programDir() + QLatin1Char('/') + url.toString()));
        ParseWebUrl(config.getWebFunction(QStringLiteral("commonShortcuts_vrn")), url);
        QVERIFY(QFile::exists(TestSupport::programDir() + QLatin1Char('/') + url.toString()));

        QVERIFY(config.getWebFunction(QStringLiteral("Register")).url.empty());
        QVERIFY(config.getWebFunction(QStringLiteral("没有这个功能")).url.empty());
        QVERIFY(config.webFunctionNames().contains(QStringLiteral("资讯中心")));
        // A name without an address is left out of the list of names too, so the list and the
        // lookup agree.
        QVERIFY(!config.webFunctionNames().contains(QStringLiteral("Register")));

        // The stock has to be visited first, because ParseWebUrl takes the code and market it
        // fills in from the current stock: 600519 and 1 here.
        VisitStock(stockOf(1, "600519"));
        ParseWebUrl(config.getWebFunction(QStringLiteral("个股公告_全部")), url);
        QCOMPARE(url.scheme(), QStringLiteral("mrlofile"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("code")), QStringLiteral("600519"));
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("setcode")), QStringLiteral("1"));

        // Filled-in values cannot add query items.
        config.setCurrentUser(QStringLiteral("a&b=c"));
        WebFuncInfo custom;
        custom.url = "https://example.invalid/page?user={user}";
        ParseWebUrl(custom, url);
        QCOMPARE(QUrlQuery(url).queryItems().size(), 1);
        // FullyDecoded is needed to get the & back, as the default form leaves it percent-encoded.
        QCOMPARE(QUrlQuery(url).queryItemValue(QStringLiteral("user"), QUrl::FullyDecoded), QStringLiteral("a&b=c"));

        // url still holds the address from the call before, so this also shows that an empty
        // function clears the output instead of leaving the old address in it.
        ParseWebUrl(WebFuncInfo(), url);
        QVERIFY(url.isEmpty());
    }

    void settings()
    {
        CSystemConfig config;
        QCOMPARE(config.getAppName(), QStringLiteral("Korvex"));
        QVERIFY(config.getSaveSchemeConfig());
        QVERIFY(config.getPopupUrl().isEmpty());
        QCOMPARE(config.getPopupInterval(), 15);
        QCOMPARE(config.getGPType().value(58), QStringLiteral("港股"));
        QCOMPARE(config.getGPType().value(6), QStringLiteral("沪深A股"));
        QCOMPARE(config.userConfigPath().absolutePath(), QDir(m_user->path()).absolutePath());

        // A missing user folder is created on first use.
        const QString nested = m_user->path() + QStringLiteral("/a/b");
        CSystemConfig::setUserConfigDir(nested);
        QVERIFY(config.userConfigPath().exists());
        CSystemConfig::setUserConfigDir(m_user->path());
    }

    void drawLines()
    {
        CSystemConfig one;
        CSystemConfig two;
        // Asking for a name with no lines gives an empty list.
        QVERIFY(one.getPanelEditorDrawLineData(QStringLiteral("view_type_chart")).isEmpty());
        one.setDrawLineData(QStringLiteral("view_type_chart"), {QJsonObject{{QStringLiteral("kind"), 1}}});
        // The second object is empty and still counts, hence the size of 2 below. Panel lines and
        // trade lines are written through one object and read through the other without a reload,
        // so the two share them in memory.
        two.setTradeDrawLineData(QStringLiteral("{uuid}"), {QJsonObject{{QStringLiteral("kind"), 2}}, QJsonObject{}});
        QCOMPARE(two.getPanelEditorDrawLineData(QStringLiteral("view_type_chart")).size(), 1);
        QCOMPARE(one.getPanelEditorTradeDrawLineData(QStringLiteral("{uuid}")).size(), 2);
    }

    void shortcutSamples()
    {
        CSystemConfig config;
        const QMap<ShortCut, ShortCutContent> &table = config.getShortCut();
        // Modifiers come in the order Ctrl, Alt, Shift, digits are written D0 to D9 and function
        // keys run from F1 to F35. "Ctrl+Shift+B" fits, while "Shift+Ctrl+B" and a bare "5" do
        // not.
        const QRegularExpression form(QStringLiteral(
            "^(Ctrl\\+)?(Alt\\+)?(Shift\\+)?([A-Z]|D[0-9]|NumPad[0-9]|F([1-9]|[12][0-9]|3[0-5])|Space|Return|Escape|Backspace|PageUp|PageDown|Up|Down|Left|Right|Home|End|Insert|Delete)$"));
        // Keys have to be unique within ids 1 to 4 and within 1001 to 1008, each group on its own.
        // The same key may stand in both groups, and ids from 3002 on are not compared.
        QSet<QByteArray> system, trade;
        for (int id : {1,    2,    3,    4,    1001, 1002, 1003, 1004, 1005, 1006, 1007,
                       1008, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3009, 3010, 3011}) {
            // Checked before the access below, since the subscript of a const QMap returns a
            // default value for a missing key and would hide the gap.
            QVERIFY2(table.contains(ShortCut(id)), qPrintable(QString::number(id)));
            const ShortCutContent &sc = table[ShortCut(id)];
            QCOMPARE(sc.id, id);
            QVERIFY2(form.match(QString::fromUtf8(sc.key)).hasMatch(), sc.key.constData());
            // F12 fits the pattern above, so it has to be ruled out separately.
            QVERIFY(sc.key != "F12");
            QVERIFY(!sc.description.isEmpty());
            if (id <= 4) {
                QVERIFY2(!system.contains(sc.key), sc.key.constData());
                system.insert(sc.key);
            } else if (id <= 1008) {
                QVERIFY2(!trade.contains(sc.key), sc.key.constData());
                trade.insert(sc.key);
            }
        }
    }

    void liveStoresSurviveSaveAndReload()
    {
        CSystemConfig one;
        CSystemConfig two;
        // The addresses are compared, not the contents: all three getters hand out one shared
        // container, so a change made through one object is seen by the other at once.
        QVERIFY(&one.getShortCut() == &two.getShortCut());
        QVERIFY(&one.getTimeNotice() == &two.getTimeNotice());
        QVERIFY(&one.getPriceNotice() == &two.getPriceNotice());

        QMap<ShortCut, ShortCutContent> &shortcuts = one.getShortCut();
        // Kept so that, after the reload, the test can show that changing key and param left the
        // description alone.
        const QByteArray description = shortcuts[ShortCutToolBox].description;
        shortcuts[ShortCutToolBox].key = "Ctrl+Shift+B";
        shortcuts[ShortCutToolBox].param = "参数";
        QCOMPARE(two.getShortCut()[ShortCutToolBox].key, QByteArray("Ctrl+Shift+B"));
        // Changed through one object and saved through the other, which works because there is one
        // table behind both.
        QVERIFY(two.SaveShortCut());

        QMap<TimeNoticeType, TimeNotice> &notices = one.getTimeNotice();
        QCOMPARE(notices.size(), 4);
        notices[TimeNoticeOpen].time = "09:31:00";
        notices[TimeNoticeOpen].enabled = true;
        QVERIFY(one.SaveTimeNotice());

        PriceNotice notice;
        notice.uID = "uid-1";
        notice.stock = stockOf(1, "600000");
        notice.condition = PriceFallsTo;
        notice.price = 9.5;
        notice.decimals = 2;
        notice.fired = true;
        notice.noticed = true;
        // This 17-digit number lies beyond 2^53, where neighbouring doubles are 4 apart. It is not
        // a multiple of 4, so a trip through a double would bring it back as a number ending in
        // 124. It has to be stored in a form that keeps each digit.
        notice.fireTime = 20261214093015123LL;
        one.getPriceNotice().append(notice);
        // Has just an id and a stock, so the fields left at their defaults go through the file as
        // well.
        PriceNotice second;
        second.uID = "uid-2";
        second.stock = stockOf(2, "00700");
        one.getPriceNotice().append(second);
        QVERIFY(one.SavePriceNotice());

        // A fresh load reads the same data back, into the same live objects.
        QMap<ShortCut, ShortCutContent> *shortcutTable = &one.getShortCut();
        CSystemConfig::reload();
        CSystemConfig fresh;
        QVERIFY(&fresh.getShortCut() == shortcutTable);
        QCOMPARE(fresh.getShortCut()[ShortCutToolBox].key, QByteArray("Ctrl+Shift+B"));
        QCOMPARE(fresh.getShortCut()[ShortCutToolBox].param, QByteArray("参数"));
        QCOMPARE(fresh.getShortCut()[ShortCutToolBox].description, description);
        QCOMPARE(fresh.getTimeNotice()[TimeNoticeOpen].time, QByteArray("09:31:00"));
        QVERIFY(fresh.getTimeNotice()[TimeNoticeOpen].enabled);
        // Enabling one notice must not spill over to the others when they are read back.
        QVERIFY(!fresh.getTimeNotice()[TimeNoticeClose].enabled);

        QCOMPARE(fresh.getPriceNotice().size(), 2);
        const PriceNotice back = fresh.getPriceNotice(QStringLiteral("uid-1"));
        QCOMPARE(back.uID, QByteArray("uid-1"));
        QVERIFY(back.stock == notice.stock);
        // The comparison above covers the key alone, so code and name are checked on their own.
        QCOMPARE(QByteArray(back.stock.code), QByteArray("600000"));
        QCOMPARE(nameOf(back.stock), QStringLiteral("浦发银行"));
        QCOMPARE(back.condition, int(PriceFallsTo));
        QCOMPARE(back.price, 9.5);
        QVERIFY(back.fired && back.noticed);
        QCOMPARE(back.fireTime, 20261214093015123LL);
        // The order of the notices is kept as well: the one added second comes back second.
        QCOMPARE(fresh.getPriceNotice().at(1).uID, QByteArray("uid-2"));
        // An unknown id gives a default notice; its empty uID is how a caller tells that nothing
        // was found.
        QVERIFY(fresh.getPriceNotice(QStringLiteral("missing")).uID.isEmpty());

        // Defaults come back on request; saving them replaces the user's copy.
        QVERIFY(fresh.LoadShortCut(true));
        QCOMPARE(fresh.getShortCut()[ShortCutToolBox].key, QByteArray("Ctrl+T"));
        fresh.SaveShortCut();
        CSystemConfig::reload();
        QCOMPARE(CSystemConfig().getShortCut()[ShortCutToolBox].key, QByteArray("Ctrl+T"));
    }

    void accounts()
    {
        CSystemConfig config;
        QVERIFY(config.getAllUser().isEmpty());
        QVERIFY(config.getCurrentUser().user.empty());
        QVERIFY(config.getCurrentUserName().isEmpty());

        // After the name and password, the flags tested here are savePassword in fourth place,
        // autoLogin in fifth and simulated in last. So demo logs in automatically without a kept
        // password, and sim keeps its password.
        config.addUser(QuoteUserInfo{"demo", "demo123", "", false, true, 0, false});
        config.addUser(QuoteUserInfo{"sim", "sim123", "", true, false, 0, true});
        config.setCurrentUser(QStringLiteral("demo"));
        config.setCurrentSubUser(QStringLiteral("sim"));
        QCOMPARE(config.getCurrentUserName(), QStringLiteral("demo"));

        const QString path = config.userConfigPath().filePath(QStringLiteral("users.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray text = file.readAll();
        // A password the user did not ask to keep must not reach the file in any field, so the
        // whole text is searched.
        QVERIFY(!text.contains("demo123"));
        QVERIFY(text.contains("sim123"));
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                                | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                | QFileDevice::ExeOther;
        // Masks out the owner's bits and requires the rest to be zero: neither group nor others
        // may read, write or run the file.
        QCOMPARE(QFile::permissions(path) & others, QFileDevice::Permissions());
        QVERIFY(QFile::permissions(path).testFlag(QFileDevice::ReadOwner));
        QVERIFY(QFile::permissions(path).testFlag(QFileDevice::WriteOwner));
        QVERIFY(!QFile::permissions(path).testFlag(QFileDevice::ExeOwner));

        // The next start sees the saved accounts but nobody logged in.
        CSystemConfig::reload();
        CSystemConfig next;
        QCOMPARE(next.getAllUser(), (QStringList{QStringLiteral("demo"), QStringLiteral("sim")}));
        // The remembered account and the logged-in name are separate: getCurrentUser() still gives
        // demo after a restart, while the name stays empty until setCurrentUser() is called again.
        QVERIFY(next.getCurrentUserName().isEmpty());
        const QuoteUserInfo current = next.getCurrentUser();
        QCOMPARE(current.user, std::string("demo"));
        QVERIFY(current.password.empty());
        QVERIFY(current.autoLogin);
        const QuoteUserInfo sub = next.getCurrentSubUser();
        QCOMPARE(sub.password, std::string("sim123"));
        QVERIFY(sub.simulated);

        // Replacing a record by name: switching accounts clears the auto login.
        QuoteUserInfo changed = current;
        changed.autoLogin = false;
        next.addUser(changed);
        QCOMPARE(next.getAllUser().size(), 2);
        QVERIFY(!next.getCurrentUser().autoLogin);
        // Unticking "remember" drops a stored password.
        QuoteUserInfo forget = sub;
        // The copy still carries sim123. It is the flag that has to make addUser() drop it, even
        // though the caller passes the password.
        forget.savePassword = false;
        next.addUser(forget);
        QVERIFY(next.getCurrentSubUser().password.empty());
        // A record without a user name has nothing to be matched by and is refused.
        QVERIFY(!next.addUser(QuoteUserInfo()));
    }

    // Saved logins hold at most their bound: a new account past it is refused and the file
    // stays as it was; a saved account is updated whatever their number; a restart shows the
    // same accounts.
    void accountsAtTheirBound()
    {
        const QString path = QDir(m_user->path()).filePath(QStringLiteral("users.json"));
        QJsonArray users;
        // Fills the list to exactly its bound with u0, u1 and so on. The file is written directly,
        // so the state at the bound does not depend on addUser().
        for (int i = 0; i < UserListBounds::MaxUsers; ++i)
            users.append(QJsonObject{{"user", QStringLiteral("u%1").arg(i)}});
        TestConfig::writeFile(path, QJsonDocument(QJsonObject{{"users", users}}).toJson());
        CSystemConfig::reload();
        CSystemConfig config;
        const QByteArray before = TestConfig::readFile(path);

        // refusesUser() gives the answer in advance; addUser() has to come to the same one, and a
        // refusal must change neither the list nor a byte of the file.
        QVERIFY(config.refusesUser(QStringLiteral("demo")));
        QVERIFY(!config.addUser(QuoteUserInfo{"demo", "demo123", "", true, true, 0, false}));
        QCOMPARE(config.getAllUser().size(), UserListBounds::MaxUsers);
        QVERIFY(!config.getAllUser().contains(QStringLiteral("demo")));
        QCOMPARE(TestConfig::readFile(path), before);

        // u42 is already in the list, so saving it adds no entry and the bound does not apply.
        QVERIFY(!config.refusesUser(QStringLiteral("u42")));
        QVERIFY(config.addUser(QuoteUserInfo{"u42", "secret", "", true, true, 0, true}));

        CSystemConfig::reload();
        CSystemConfig next;
        QCOMPARE(next.getAllUser().size(), UserListBounds::MaxUsers);
        QVERIFY(!next.getAllUser().contains(QStringLiteral("demo")));
        const QJsonObject updated =
            QJsonDocument::fromJson(TestConfig::readFile(path)).object().value("users").toArray().at(42).toObject();
        // Compares the whole object, so an extra member would fail too. The empty third value and
        // the zero passed above are not written.
        QCOMPARE(updated, (QJsonObject{{"user", "u42"},
                                       {"password", "secret"},
                                       {"savePassword", true},
                                       {"autoLogin", true},
                                       {"simulated", true}}));
        HOST_VERIFY_NO_WARNINGS();

        // One fewer: room for one.
        users.removeLast();
        TestConfig::writeFile(path, QJsonDocument(QJsonObject{{"users", users}}).toJson());
        CSystemConfig::reload();
        QVERIFY(!config.refusesUser(QStringLiteral("demo")));
        QVERIFY(config.addUser(QuoteUserInfo{"demo", "", "", false, false, 0, false}));
        // demo took the free place, so the next new name is refused again.
        QVERIFY(config.refusesUser(QStringLiteral("sim")));
        QVERIFY(!config.addUser(QuoteUserInfo{"sim", "", "", false, false, 0, true}));
        CSystemConfig::reload();
        QCOMPARE(config.getAllUser().size(), UserListBounds::MaxUsers);
        QVERIFY(config.getAllUser().contains(QStringLiteral("demo")));
    }

    // The current user set on its own is not lost for want of a later record: it is written
    // once the event loop runs; set before a record, it is written with it.
    void currentUserReachesTheFile()
    {
        CSystemConfig config;
        QVERIFY(config.addUser(QuoteUserInfo{"demo", "", "", false, false, 0, false}));
        const QString path = config.userConfigPath().filePath(QStringLiteral("users.json"));
        config.setCurrentUser(QStringLiteral("demo"));
        // Waiting here is what runs the event loop, and with it the delayed write. A plain check
        // right after the setter could come too early.
        QTRY_VERIFY(QJsonDocument::fromJson(TestConfig::readFile(path)).object().value("current") == "demo");

        // No waiting this time: the file is read right after addUser(), so that one save has to
        // carry the new sub user along.
        config.setCurrentSubUser(QStringLiteral("sim"));
        QVERIFY(config.addUser(QuoteUserInfo{"sim", "", "", false, false, 0, true}));
        const QJsonObject saved = QJsonDocument::fromJson(TestConfig::readFile(path)).object();
        QCOMPARE(saved.value("currentSub").toString(), QStringLiteral("sim"));
        QCOMPARE(saved.value("users").toArray().size(), 2);
    }

    // Saved logins on a full disk: the old file stays whole and the failure is logged.
    void accountsOnAFullDisk()
    {
        CSystemConfig config;
        QVERIFY(config.addUser(QuoteUserInfo{"demo", "", "", false, false, 0, false}));
        const QString path = config.userConfigPath().filePath(QStringLiteral("users.json"));
        const QByteArray before = TestConfig::readFile(path);
        QVERIFY(before.contains("demo"));

        // The expected text is built from strerror() because the wording depends on the system.
        // EFBIG is the error a write past the file size limit gives.
        TestSupport::WarningGuard::expect(QStringLiteral("users.json ,error= ")
                                          + QString::fromLocal8Bit(std::strerror(EFBIG)));
        {
            // 32 bytes are too few for a list with two accounts, so the save has to fail. The
            // braces end the limit before the file is compared.
            TestConfig::FileSizeLimit limit(32);
            QVERIFY(!config.addUser(QuoteUserInfo{"sim", "sim123", "", true, false, 0, true}));
        }
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(TestConfig::readFile(path), before);
        // A failed save must not leave a temporary file beside the old one.
        QCOMPARE(QDir(m_user->path()).entryList(QDir::Files), QStringList{"users.json"});
    }

    // A damaged users.json is logged when read and kept as users.json.bad by the next save.
    void damagedAccountsFileIsKeptAside_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Three kinds of damage: text that does not parse, valid JSON that is no object at the
        // top, and an object whose "users" has the wrong type. The last two parse without error,
        // so checking for a parse error alone would not catch them.
        QTest::newRow("not JSON") << QByteArray("{\"users\": [");
        QTest::newRow("an array") << QByteArray("[{\"user\": \"demo\"}]");
        QTest::newRow("users not a list") << QByteArray("{\"users\": {\"user\": \"demo\"}}");
    }

    void damagedAccountsFileIsKeptAside()
    {
        QFETCH(QByteArray, content);
        const QString path = QDir(m_user->path()).filePath(QStringLiteral("users.json"));
        TestConfig::writeFile(path, content);
        CSystemConfig::reload();
        CSystemConfig config;
        // Announced after reload(), because the file is read when the accounts are first asked for
        // and not by the reload itself.
        TestSupport::WarningGuard::expect(QStringLiteral("Damaged file: ") + path);
        QVERIFY(config.getAllUser().isEmpty());
        HOST_VERIFY_NO_WARNINGS();
        // Reading alone must leave the damaged file as it is; it is moved aside when there is
        // something new to write.
        QCOMPARE(TestConfig::readFile(path), content);

        TestSupport::WarningGuard::expect(QStringLiteral("users.json.bad"));
        QVERIFY(config.addUser(QuoteUserInfo{"sim", "", "", false, false, 0, true}));
        HOST_VERIFY_NO_WARNINGS();
        // The kept copy has the same bytes as before, and the new list starts with sim alone, as
        // nothing could be taken over from the damaged file.
        QCOMPARE(TestConfig::readFile(path + QStringLiteral(".bad")), content);
        QCOMPARE(config.getAllUser(), QStringList{"sim"});
    }

    void unreadableAccountsFileIsNeverReplaced()
    {
        const QString path = QDir(m_user->path()).filePath(QStringLiteral("users.json"));
        const QByteArray content = R"({"users": [{"user": "demo"}]})";
        TestConfig::writeFile(path, content);
        CSystemConfig::reload();
        {
            // Lives in its own block so that the file can be read again for the comparison at the
            // end.
            TestConfig::UnreadableFile unreadable(path);
            CSystemConfig config;
            // The list looks empty here just as with a damaged file, but the save is handled
            // differently: what cannot be read may be good, so addUser() fails instead of
            // replacing it with a list of one.
            TestSupport::WarningGuard::expect(QStringLiteral("quillon: cannot read"));
            QVERIFY(config.getAllUser().isEmpty());
            TestSupport::WarningGuard::expect(QStringLiteral("not written over"));
            QVERIFY(!config.addUser(QuoteUserInfo{"sim", "", "", false, false, 0, true}));
            HOST_VERIFY_NO_WARNINGS();
        }
        QCOMPARE(TestConfig::readFile(path), content);
    }

    // Each list file written back keeps what its store does not model, as it was read: the
    // document's other members and each entry's other fields, whatever their type, matched to
    // the entry by its identity. What the store models it writes as it now holds it.
    void listFilesKeepWhatTheyDoNotModel_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("member");
        // The entry as read; "note" is no field of the store's.
        QTest::addColumn<QJsonObject>("entry");
        // A change of the entry the store models, saved.
        QTest::addColumn<std::function<bool()>>("change");
        // The modelled field changed, and its value now.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QJsonValue>("value");

        // A nested object with a list of mixed types, so that keeping just strings or numbers
        // would not be enough to pass.
        const QJsonObject note{{"text", "留意"}, {"tags", QJsonArray{1, "二"}}};
        QTest::newRow("shortcuts") << "shortcuts.json"
                                   << "shortcuts"
                                   << QJsonObject{{"id", int(ShortCutToolBox)}, {"key", "F9"}, {"note", note}}
                                   << std::function<bool()>([] {
                                          // The object is made when the function is called, which
                                          // is after the test has written its file and reloaded,
                                          // not when the row is set up.
                                          CSystemConfig config;
                                          config.getShortCut()[ShortCutToolBox].key = "F10";
                                          return config.SaveShortCut();
                                      })
                                   << "key" << QJsonValue("F10");
        QTest::newRow("time notices") << "timenotice.json"
                                      << "notices"
                                      << QJsonObject{{"type", int(TimeNoticeOpen)},
                                                     {"content", "开盘"},
                                                     {"time", "09:30:00"},
                                                     {"note", note}}
                                      << std::function<bool()>([] {
                                             CSystemConfig config;
                                             config.getTimeNotice()[TimeNoticeOpen].time = "09:31:00";
                                             return config.SaveTimeNotice();
                                         })
                                      << "time" << QJsonValue("09:31:00");
        QTest::newRow("price notices")
            << "pricenotice.json"
            << "notices"
            << QJsonObject{{"uID", "p1"}, {"setcode", 1}, {"code", "600000"}, {"price", 9.5}, {"note", note}}
            << std::function<bool()>([] {
                   CSystemConfig config;
                   // Index 0 is there because the file the test writes holds exactly this one
                   // notice.
                   config.getPriceNotice()[0].price = 9.9;
                   return config.SavePriceNotice();
               })
            << "price" << QJsonValue(9.9);
        QTest::newRow("saved logins")
            << "users.json"
            << "users" << QJsonObject{{"user", "demo"}, {"note", note}} << std::function<bool()>([] {
                   return CSystemConfig().addUser(QuoteUserInfo{"demo", "", "", false, true, 0, false});
               })
            << "autoLogin" << QJsonValue(true);
        QTest::newRow("watch list") << "optional.json"
                                    << "stocks" << QJsonObject{{"setcode", 1}, {"code", "600519"}, {"note", note}}
                                    << std::function<bool()>([] {
                                           // The test calls this twice: the first round adds the
                                           // index to the watch list and the second takes it off
                                           // again. Both rounds change the list around 600519,
                                           // whose entry has to stay as it was.
                                           const tagCodeWithName added = stockOf(1, "000001");
                                           CQuillonConnection &connection = CQuillonConnection::Instance();
                                           return connection.isOptional(added) ? connection.delFromOptional(added)
                                                                               : connection.addToOptional(added);
                                       })
                                    << "code" << QJsonValue("600519");
    }

    void listFilesKeepWhatTheyDoNotModel()
    {
        QFETCH(QString, file);
        QFETCH(QString, member);
        QFETCH(QJsonObject, entry);
        QFETCH(std::function<bool()>, change);
        QFETCH(QString, field);
        QFETCH(QJsonValue, value);
        const QString path = QDir(m_user->path()).filePath(file);
        // "version" and "groups" stand beside the list in the document and belong to no store, so
        // they have to come through each save unchanged.
        const QJsonValue version = 3;
        const QJsonValue groups = QJsonArray{QJsonObject{{"name", "白酒"}, {"codes", QJsonArray{"600519"}}}};
        TestConfig::writeFile(
            path,
            QJsonDocument(QJsonObject{{"version", version}, {"groups", groups}, {member, QJsonArray{entry}}}).toJson());
        CSystemConfig::reload();
        // Reads the file anew on each call, so the checks see what was written and not what is
        // held in memory.
        const auto saved = [&] { return QJsonDocument::fromJson(TestConfig::readFile(path)).object(); };

        // The second round starts from a file the store wrote itself. Extra fields that survive
        // one save but are not taken up again by the next read would be lost there.
        for (int round = 0; round < 2; ++round) {
            QVERIFY(change());
            const QJsonObject document = saved();
            QCOMPARE(document.value("version"), version);
            QCOMPARE(document.value("groups"), groups);
            QJsonObject written;
            for (const QJsonValue &one : document.value(member).toArray()) {
                // The entry is found by its note, as the store may write further entries around
                // it, such as the index added to the watch list. If no entry has the note, written
                // stays empty and the comparison below fails.
                if (one.toObject().value("note").isObject())
                    written = one.toObject();
            }
            QCOMPARE(written.value("note"), entry.value("note"));
            QCOMPARE(written.value(field), value);
            // Read again, it is kept by the next save too.
            CSystemConfig::reload();
        }
    }

    // A field the store models and leaves out on purpose does not come back from the read: a
    // password the user no longer keeps is gone from the file, whatever else the entry held.
    void passwordTheUserNoLongerKeepsIsGone_data()
    {
        QTest::addColumn<QJsonObject>("read");
        QTest::newRow("kept until now") << QJsonObject{
            {"user", "demo"}, {"password", "demo123"}, {"savePassword", true}, {"note", "x"}};
        // Written by hand: never read as kept, never written back.
        QTest::newRow("not kept, yet in the file")
            << QJsonObject{{"user", "demo"}, {"password", "demo123"}, {"savePassword", false}, {"note", "x"}};
    }

    void passwordTheUserNoLongerKeepsIsGone()
    {
        QFETCH(QJsonObject, read);
        const QString path = QDir(m_user->path()).filePath(QStringLiteral("users.json"));
        TestConfig::writeFile(path, QJsonDocument(QJsonObject{{"users", QJsonArray{read}}}).toJson());
        CSystemConfig::reload();
        CSystemConfig config;
        // The password is passed in and is also in the file, but savePassword is false. So it must
        // come neither from the record nor from the fields kept from the last read.
        QVERIFY(config.addUser(QuoteUserInfo{"demo", "demo123", "", false, false, 0, false}));
        const QByteArray text = TestConfig::readFile(path);
        // Searches the raw text, so the password would be found under any member name.
        QVERIFY2(!text.contains("demo123"), text.constData());
        const QJsonObject written = QJsonDocument::fromJson(text).object().value("users").toArray().at(0).toObject();
        QCOMPARE(written.value("note").toString(), QStringLiteral("x"));
        QCOMPARE(written.value("savePassword").toBool(), false);
    }

    // An entry removed goes with its fields, and the others keep theirs (matched by identity,
    // not by place); added again, it is a new entry.
    void removedEntryGoesWithItsFields()
    {
        const QString path = QDir(m_user->path()).filePath(QStringLiteral("optional.json"));
        // The two notes differ, so an entry that ended up with the other's fields would show.
        const QJsonObject moutaiNoted{{"setcode", 1}, {"code", "600519"}, {"note", "茅台"}};
        const QJsonObject pufaNoted{{"setcode", 1}, {"code", "600000"}, {"note", "浦发"}};
        TestConfig::writeFile(path,
                              QJsonDocument(QJsonObject{{"stocks", QJsonArray{moutaiNoted, pufaNoted}}}).toJson());
        CSystemConfig::reload();
        CQuillonConnection &connection = CQuillonConnection::Instance();
        const tagCodeWithName moutai = stockOf(1, "600519");
        const auto saved = [&] {
            return QJsonDocument::fromJson(TestConfig::readFile(path)).object().value("stocks").toArray();
        };
        QVERIFY(connection.delFromOptional(moutai));
        // The remaining entry moves from place 1 to place 0. Fields matched by place would give it
        // the note of the removed entry.
        QCOMPARE(saved(), QJsonArray{pufaNoted});
        QVERIFY(connection.addToOptional(moutai));
        // The stock added again goes to the end and has no note, so the fields of a removed entry
        // are really forgotten and not kept for its return.
        QCOMPARE(saved(), (QJsonArray{pufaNoted, QJsonObject{{"setcode", 1}, {"code", "600519"}}}));
    }

    // One code in two markets is two stocks: each keeps its own fields when the other leaves
    // the list before or after it.
    void watchListFieldsStayWithTheirMarket_data()
    {
        QTest::addColumn<QJsonArray>("read");
        QTest::addColumn<int>("removedMarket");
        const QJsonObject shIndex{{"setcode", 1}, {"code", "000001"}, {"note", "上证指数"}};
        const QJsonObject szBank{{"setcode", 0}, {"code", "000001"}, {"note", "平安银行"}};
        // The rows remove the first entry in both orders and the last in one. With the first
        // removed, a match by place would go wrong; with either removed, a match by code alone
        // could mix up the two notes.
        QTest::newRow("Shanghai's removed, first") << QJsonArray{shIndex, szBank} << 1;
        QTest::newRow("Shenzhen's removed, first") << QJsonArray{szBank, shIndex} << 0;
        QTest::newRow("Shanghai's removed, last") << QJsonArray{szBank, shIndex} << 1;
    }

    void watchListFieldsStayWithTheirMarket()
    {
        QFETCH(QJsonArray, read);
        QFETCH(int, removedMarket);
        const QString path = QDir(m_user->path()).filePath(QStringLiteral("optional.json"));
        TestConfig::writeFile(path, QJsonDocument(QJsonObject{{"stocks", read}}).toJson());
        CSystemConfig::reload();
        QVERIFY(CQuillonConnection::Instance().delFromOptional(stockOf(short(removedMarket), "000001")));
        QJsonArray kept;
        // The expected list is the input without the removed market. For the first row that leaves
        // the Shenzhen entry with its own note.
        for (const QJsonValue &entry : read) {
            if (entry.toObject().value("setcode").toInt() != removedMarket)
                kept.append(entry);
        }
        QCOMPARE(QJsonDocument::fromJson(TestConfig::readFile(path)).object().value("stocks").toArray(), kept);
    }

    void completeModel()
    {
        QStandardItemModel model;
        // The last argument chooses what is offered: with 0, menu commands (content type 1) may
        // stand beside stocks (content type 3); with 1, stocks alone.
        BuildCompleteModelEx(QStringLiteral("6000"), &model, 0);
        QVERIFY(model.rowCount() >= 1);
        QJsonObject content = contentOf(model, 0);
        QCOMPARE(content.value(QStringLiteral("content_type")).toInt(), 3);
        QCOMPARE(content.value(QStringLiteral("setcode")).toInt(), 1);
        QCOMPARE(content.value(QStringLiteral("code")).toString(), QStringLiteral("600000"));

        // Cleared before the next call, so that the rows counted belong to one search.
        model.clear();
        // The first letters of the syllables of the stock's name, pu fa yin hang; they have to
        // lead to 600000 and to nothing else.
        BuildCompleteModelEx(QStringLiteral("pfyh"), &model, 0);
        QCOMPARE(model.rowCount(), 1);
        QCOMPARE(contentOf(model, 0).value(QStringLiteral("code")).toString(), QStringLiteral("600000"));

        model.clear();
        // Part of a name finds stocks of both markets. The codes are collected first because their
        // order is not what is tested.
        BuildCompleteModelEx(QStringLiteral("平安"), &model, 0);
        QStringList codes;
        for (int row = 0; row < model.rowCount(); ++row)
            codes << contentOf(model, row).value(QStringLiteral("code")).toString();
        QVERIFY(codes.contains(QStringLiteral("000001")));
        QVERIFY(codes.contains(QStringLiteral("601318")));

        // A menu short code offers its view command.
        model.clear();
        BuildCompleteModelEx(QStringLiteral("61"), &model, 0);
        bool found = false;
        for (int row = 0; row < model.rowCount(); ++row) {
            content = contentOf(model, row);
            // "61" may also be part of stock codes, so rows of other kinds are passed over. The
            // flag found makes sure at least one command was among them.
            if (content.value(QStringLiteral("content_type")).toInt() != 1)
                continue;
            found = true;
            QCOMPARE(content.value(QStringLiteral("type")).toInt(), 1);
            QCOMPARE(content.value(QStringLiteral("param1")).toInt(), 1);
            QCOMPARE(content.value(QStringLiteral("param2")).toInt(), 14);
        }
        QVERIFY(found);
        model.clear();
        BuildCompleteModelEx(QStringLiteral("61"), &model, 1);
        for (int row = 0; row < model.rowCount(); ++row)
            QCOMPARE(contentOf(model, row).value(QStringLiteral("content_type")).toInt(), 3);

        model.clear();
        // Blanks alone count as no input; taken as a search text, they could match anything.
        BuildCompleteModelEx(QStringLiteral("  "), &model, 0);
        QCOMPARE(model.rowCount(), 0);
        BuildCompleteModelEx(QStringLiteral("zzzz"), &model, 0);
        QCOMPARE(model.rowCount(), 0);
        // A missing model has to be put up with; the test passes if the call returns.
        BuildCompleteModelEx(QStringLiteral("6"), nullptr, 0);
    }

    void fastKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fast");
        QTest::newRow("letter") << int(Qt::Key_A) << int(Qt::NoModifier) << QStringLiteral("a") << true;
        QTest::newRow("digit") << int(Qt::Key_6) << int(Qt::NoModifier) << QStringLiteral("6") << true;
        // Keypad digits arrive with a modifier of their own, so demanding no modifier at all would
        // wrongly refuse them.
        QTest::newRow("keypad digit") << int(Qt::Key_1) << int(Qt::KeypadModifier) << QStringLiteral("1") << true;
        QTest::newRow("shifted letter") << int(Qt::Key_A) << int(Qt::ShiftModifier) << QStringLiteral("A") << true;
        // With Ctrl held the text is the control character 1 and no letter. The next row has the
        // plain text "1" and is refused for Alt, so neither the text nor the modifiers decide
        // alone.
        QTest::newRow("ctrl letter") << int(Qt::Key_A) << int(Qt::ControlModifier) << QStringLiteral("\x01") << false;
        QTest::newRow("alt digit") << int(Qt::Key_1) << int(Qt::AltModifier) << QStringLiteral("1") << false;
        QTest::newRow("function key") << int(Qt::Key_F5) << int(Qt::NoModifier) << QString() << false;
        QTest::newRow("space") << int(Qt::Key_Space) << int(Qt::NoModifier) << QStringLiteral(" ") << false;
        QTest::newRow("punctuation") << int(Qt::Key_Period) << int(Qt::NoModifier) << QStringLiteral(".") << false;
    }

    void fastKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, text);
        QFETCH(bool, fast);
        QKeyEvent event(QEvent::KeyPress, key, Qt::KeyboardModifiers(modifiers), text);
        QCOMPARE(IsCharFastKey(&event), fast);
        // A null event is answered with false.
        QVERIFY(!IsCharFastKey(nullptr));
    }

    void priceNoticeDialog()
    {
        const QMetaObject *meta = priceNoticeDialogClass();
        QVERIFY(meta);
        // Before any stock is visited the framework's current stock is the one its panels open with.
        VisitStock(tagCodeWithName());
        QWidget mainWindow;
        // newInstance() finds the constructor by its argument types, which must match these three
        // exactly, and returns null if there is none. The qobject_cast passes that null on to the
        // check below.
        QObject *object = meta->newInstance(Q_ARG(QByteArray, QByteArray("frame")),
                                            Q_ARG(QByteArray, QByteArray("group")), Q_ARG(QWidget *, &mainWindow));
        auto *dialog = qobject_cast<QDialog *>(object);
        QVERIFY(dialog);

        CSystemConfig config;
        const int before = config.getPriceNotice().size();
        auto *code = dialog->findChild<QLineEdit *>();
        auto *price = dialog->findChild<QDoubleSpinBox *>();
        QVERIFY(code && price);
        // The dialog opens with the current stock, which the visit above has put back to 600000.
        QCOMPARE(code->text(), QStringLiteral("600000"));
        code->setText(QStringLiteral("999999"));
        price->setValue(10.5);
        dialog->accept();
        // A new QDialog already has the result Rejected, so it is the unchanged count below that
        // shows the unknown code was refused and nothing stored.
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(config.getPriceNotice().size(), before);

        code->setText(QStringLiteral("600000")); // the first market is Shanghai
        QCOMPARE(price->value(), 10.5);          // an entered price is kept
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(config.getPriceNotice().size(), before + 1);
        const PriceNotice added = config.getPriceNotice().last();
        QVERIFY(!added.uID.isEmpty());
        QCOMPARE(QByteArray(added.stock.code), QByteArray("600000"));
        QCOMPARE(added.price, 10.5);
        QVERIFY(added.active);
        CSystemConfig::reload();
        // No save is called here: accept() itself has to write the notice, or the reload would
        // lose it.
        QCOMPARE(CSystemConfig().getPriceNotice().size(), before + 1);
        // The main window is its parent, and a child deleted first takes itself off the parent's
        // list, so it is not deleted twice.
        delete dialog;
    }

    // A notice past the bound the next start reads is refused with a box; at the bound there
    // is room for one.
    void priceNoticePastTheBoundIsRefused()
    {
        const QMetaObject *meta = priceNoticeDialogClass();
        QVERIFY(meta);
        QWidget mainWindow;
        // Declared after mainWindow and so destroyed before it, which keeps the parent from
        // deleting the dialog a second time.
        QScopedPointer<QObject> object(meta->newInstance(Q_ARG(QByteArray, QByteArray("frame")),
                                                         Q_ARG(QByteArray, QByteArray("group")),
                                                         Q_ARG(QWidget *, &mainWindow)));
        auto *dialog = qobject_cast<QDialog *>(object.data());
        QVERIFY(dialog);
        dialog->findChild<QLineEdit *>()->setText(QStringLiteral("600000"));
        dialog->findChild<QDoubleSpinBox *>()->setValue(9.9);

        CSystemConfig config;
        QVector<PriceNotice> &live = config.getPriceNotice();
        PriceNotice kept;
        kept.uID = "kept";
        kept.price = 1.0;
        // Fills the live list in memory up to the bound. The dialog counts this same shared list,
        // so no file has to be written first.
        while (live.size() < UserListBounds::MaxPriceNotices)
            live.append(kept);
        // Declared outside the block because the handler fills it by reference and it is compared
        // after the box has gone.
        QString text;
        {
            // Over the dialog, without a loop of its own: the refusal returns at once, the box
            // open, and the box is answered from the loop the dialog runs in.
            TestSupport::LoopWatch loops;
            TestSupport::AnswerModal<QMessageBox> box([&text](QMessageBox *shown) {
                // A failing check here leaves just this handler, before done(); the box then stays
                // unanswered and the wait below fails as well.
                QCOMPARE(shown->windowModality(), Qt::WindowModal);
                text = shown->text();
                shown->done(QMessageBox::Ok);
            });
            dialog->accept();
            // Measured before the wait below, which runs an event loop itself. Zero means accept()
            // came back without starting a nested one.
            QCOMPARE(loops.deepest(), 0);
            QTRY_VERIFY(box.answered());
        }
        // The message names the bound and the number the list would have reached, one more than
        // the bound.
        QCOMPARE(text, QStringLiteral("无法添加到价提醒：最多保存%1条到价提醒，这样将有%2条。请先删除一条。")
                           .arg(UserListBounds::MaxPriceNotices)
                           .arg(UserListBounds::MaxPriceNotices + 1));
        QCOMPARE(dialog->result(), int(QDialog::Rejected));
        QCOMPARE(live.size(), UserListBounds::MaxPriceNotices);

        // With one place free the same dialog accepts on the second try, the code and price still
        // as entered, and the list is at its bound again.
        live.removeLast();
        dialog->accept();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        QCOMPARE(live.size(), UserListBounds::MaxPriceNotices);
        QCOMPARE(live.last().price, 9.9);
        CSystemConfig::reload();
    }

    void blocksAndAlerts()
    {
        QVector<UserBlock> blocks;
        GetBlock(blocks);
        // Without a blocks.json there are no blocks, and that is no error.
        QVERIFY(blocks.isEmpty());
        QFile file(CSystemConfig().userConfigPath().filePath(QStringLiteral("blocks.json")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(
                       QJsonObject{{QStringLiteral("blocks"),
                                    QJsonArray{QJsonObject{{QStringLiteral("block"), 7},
                                                           {QStringLiteral("name"), QString(300, QLatin1Char('x'))}}}}})
                       .toJson());
        // Closing writes out the buffered text; the reload could otherwise meet an empty or
        // partial file.
        file.close();
        CSystemConfig::reload();
        GetBlock(blocks);
        QCOMPARE(blocks.size(), 1);
        QCOMPARE(blocks[0].block, 7);
        QCOMPARE(qstrlen(blocks[0].name), uint(255));

        QCOMPARE(GetYjState(), 0);
        SetYjState(1);
        QCOMPARE(GetYjState(), 1);
        // Starting from -1, an output that is not filled in fails its check instead of passing by
        // chance.
        int stocks = -1, conditions = -1;
        GetYjData(stocks, conditions);
        QVERIFY(stocks > 0);
        QCOMPARE(conditions, 0);
        QVERIFY(!IsHasFomulaYj());
    }

    // Runs after the last test and catches warnings that no test had announced, including those
    // from tests without a check of their own.
    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_MAIN(TestQuillonConfig)
#include "tst_quillonconfig.moc"
