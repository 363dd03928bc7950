// Window titles of views and layout dialogs, by view type, panels and state.

#include "LayoutFixture.h"
#include "support/TestSupport.h"
#include "views/LayoutImplement.h"

#include <Quillon/Quillon.h>

#include <QWidget>

using namespace LayoutFixture;

// Most state lives in a host and engine made anew by each test. Shared between them are the user
// folder and the library's alert state, which conditionAlerts sets back to 0 when it is done.
class TestViewTitles : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        QJsonObject block;
        block.insert(QStringLiteral("block"), 77);
        block.insert(QStringLiteral("name"), QStringLiteral("我的自选"));
        // The block file is written before useFolders points the program at the folder, so it is
        // there whenever it is first read. The "group list, user block" row depends on its number
        // 77 and its name.
        writeUserFile(m_userDir, QStringLiteral("blocks.json"),
                      QJsonObject{{QStringLiteral("blocks"), QJsonArray{block}}});
        useFolders(m_userDir);
    }

    // Each row gives a layout, a view type, the command's param1 and an optional stock. The named
    // layouts are called 看盘, so a row expecting just that shows the fallback to the view's own
    // name.
    void titles_data()
    {
        QTest::addColumn<QString>("xml");
        QTest::addColumn<int>("viewType");
        QTest::addColumn<int>("param1");
        QTest::addColumn<QString>("stockCode"); // market 0 stock, empty for none
        QTest::addColumn<QString>("expected");

        const QString named = QStringLiteral("<View type='0' name='看盘'>%1</View>");
        const QString unnamed = QStringLiteral("<View type='0'>%1</View>");
        // arg() fills the lowest-numbered placeholder first, so panel.arg(8).arg(2) is type 8,
        // style 2. The finished panel text then goes into the view template.
        const QString panel = QStringLiteral("<panel type='%1' style='%2'/>");
        const QString groupPanel = QStringLiteral("<panel type='%1' style='1'><attr key='4008' value='%2'/></panel>");

        QTest::newRow("fresh view") << unnamed.arg(QString()) << 3 << 0 << QString() << QStringLiteral("文档视图");
        QTest::newRow("named view") << named.arg(QString()) << 3 << 0 << QString() << QStringLiteral("看盘");
        // In a type 2 view the panel of style 2 picks the prefix: types 8, 7 and 24 have their
        // own, and 42 gets the general one. Without a stock the title ends at the dash.
        QTest::newRow("chart, no stock") << named.arg(panel.arg(8).arg(2)) << 2 << 0 << QString()
                                         << QStringLiteral("技术分析-");
        QTest::newRow("intraday with stock") << named.arg(panel.arg(7).arg(2)) << 2 << 0 << QStringLiteral("399001")
                                             << QStringLiteral("分时走势-399001(深证成指)");
        QTest::newRow("profile") << named.arg(panel.arg(24).arg(2)) << 2 << 0 << QString()
                                 << QStringLiteral("个股资料-");
        QTest::newRow("other main panel")
            << named.arg(panel.arg(42).arg(2)) << 2 << 0 << QString() << QStringLiteral("个股版面-");
        // The same type 8 panel, but with style 1, doesn't count as the main panel, so the view's
        // name is used.
        QTest::newRow("stock view without main panel")
            << named.arg(panel.arg(8).arg(1)) << 2 << 0 << QString() << QStringLiteral("看盘");
        QTest::newRow("type 5") << named.arg(QString()) << 5 << 0 << QStringLiteral("399001")
                                << QStringLiteral("看盘-399001(深证成指)");
        QTest::newRow("type 29 without stock")
            << named.arg(QString()) << 29 << 0 << QString() << QStringLiteral("看盘-");
        // For a type 1 view param1 is the group: 1 is a configured group, 77 the user block
        // written in initTestCase, and 12345 is neither and falls back to the name. So does a
        // known group when the list panel is missing.
        QTest::newRow("group list, configured group")
            << named.arg(panel.arg(1).arg(2)) << 1 << 1 << QString() << QStringLiteral("上证A股");
        QTest::newRow("group list, user block")
            << named.arg(panel.arg(1).arg(2)) << 1 << 77 << QString() << QStringLiteral("自定义板块-我的自选");
        QTest::newRow("group list, unknown")
            << named.arg(panel.arg(1).arg(2)) << 1 << 12345 << QString() << QStringLiteral("看盘");
        QTest::newRow("group list, no list panel")
            << named.arg(QString()) << 1 << 1 << QString() << QStringLiteral("看盘");
        // Here the group comes from the panel's attribute 4008 and param1 stays 0. Group 2 is
        // known and is added to the name; 99 is not, so the name stands alone.
        QTest::newRow("type 8, group panel")
            << named.arg(groupPanel.arg(26).arg(2)) << 8 << 0 << QString() << QStringLiteral("看盘-深证A股");
        QTest::newRow("type 8, unknown group")
            << named.arg(groupPanel.arg(26).arg(99)) << 8 << 0 << QString() << QStringLiteral("看盘");
        QTest::newRow("type 44, futures")
            << named.arg(QString()) << 44 << 6 << QString() << QStringLiteral("主力期货合约");
        QTest::newRow("type 44, group") << named.arg(QString()) << 44 << 3 << QString() << QStringLiteral("创业板");
        // The same param1 of 6 gives the futures title in a type 44 view but a stock group here,
        // so the view type has to be looked at before the number.
        QTest::newRow("type 45, group 6") << named.arg(QString()) << 45 << 6 << QString() << QStringLiteral("沪深A股");
        QTest::newRow("type 45, unknown") << named.arg(QString()) << 45 << 500 << QString() << QStringLiteral("看盘");
        QTest::newRow("type 46") << named.arg(QString()) << 46 << 0 << QString() << QStringLiteral("沪深A股");
        QTest::newRow("type 901") << named.arg(QString()) << 901 << 0 << QString() << QStringLiteral("数据管理器");
        QTest::newRow("type 943") << named.arg(QString()) << 943 << 0 << QString() << QStringLiteral("最近浏览品种");
        QTest::newRow("type 945") << named.arg(QString()) << 945 << 0 << QString() << QStringLiteral("新增到价提醒");
        // None of these types has a title rule of its own for this layout, so they show the view's
        // name. Zero, negative and large numbers must end there as well.
        for (int type : {0, -4, 4, 902, 903, 904, 906, 907, 908, 944, 1000})
            QTest::newRow(qPrintable(QStringLiteral("type %1").arg(type)))
                << named.arg(QString()) << type << 0 << QString() << QStringLiteral("看盘");
    }

    void titles()
    {
        QFETCH(QString, xml);
        QFETCH(int, viewType);
        QFETCH(int, param1);
        QFETCH(QString, stockCode);
        QFETCH(QString, expected);

        QWidget host;
        // Declared after the host so that it is destroyed before the widget it was loaded into.
        CLayoutImplement engine(nullptr);
        auto e = element(xml.toUtf8().constData());
        QVERIFY(engine.loadXml(viewType, e.get(), &host));
        // The command is copied, changed and set again so that its other fields, the view type
        // among them, stay as loadXml left them.
        Quillon::ViewCommand cmd = engine.viewCommand();
        cmd.param1 = param1;
        engine.setViewCommand(cmd);
        if (!stockCode.isEmpty())
            engine.setCurrentStock(stock(0, stockCode.toUtf8().constData()));
        QCOMPARE(engine.title(), expected);
    }

    void historyDates_data()
    {
        QTest::addColumn<double>("date");
        QTest::addColumn<QString>("expected");
        // The date is a number read as year, month and day digits, and a fraction is rounded to
        // the nearest whole number, with halves going to the even one: 20240305.5 gives 20240306,
        // but 20240304.5 gives 20240304.
        QTest::newRow("whole") << 20240305.0 << QStringLiteral("2024年03月05日");
        QTest::newRow("above half") << 20240305.6 << QStringLiteral("2024年03月06日");
        QTest::newRow("half to even") << 20240305.5 << QStringLiteral("2024年03月06日");
        QTest::newRow("half to even, down") << 20240304.5 << QStringLiteral("2024年03月04日");
        // 990101 splits into year 99, month 1 and day 1; the year is padded to four digits.
        QTest::newRow("short year") << 990101.0 << QStringLiteral("0099年01月01日");
    }

    void historyDates()
    {
        QFETCH(double, date);
        QFETCH(QString, expected);
        QWidget host;
        CLayoutImplement engine(nullptr);
        auto e = element("<Dialog type='0' name='历史'><panel type='27' style='2'/></Dialog>");
        QVERIFY(engine.loadXml(32, e.get(), &host));
        engine.findPanel(27, 0)->setPanelAttribute(Quillon::PanelAttrHistoryDate, date);
        // Without a stock the title starts at the dash. Setting one afterwards puts its label in
        // front with no new load, as the second check shows.
        QCOMPARE(engine.title(), QStringLiteral("-%1 PageUp/Down:前后日").arg(expected));
        engine.setCurrentStock(stock(0, "399001"));
        QCOMPARE(engine.title(), QStringLiteral("399001(深证成指)-%1 PageUp/Down:前后日").arg(expected));
    }

    // A type 32 layout without the type 27 panel has no date to show, so the title falls back to
    // the dialog's name.
    void historyWithoutPanelShowsName()
    {
        QWidget host;
        CLayoutImplement engine(nullptr);
        auto e = element("<Dialog type='0' name='历史'/>");
        QVERIFY(engine.loadXml(32, e.get(), &host));
        QCOMPARE(engine.title(), QStringLiteral("历史"));
    }

    void conditionAlerts()
    {
        CLayoutImplement engine(nullptr);
        Quillon::ViewCommand cmd;
        cmd.type = 942;
        // No layout is loaded: the view type in the command is enough for this title.
        engine.setViewCommand(cmd);
        Quillon::SetYjState(0);
        QCOMPARE(engine.title(), QStringLiteral("条件预警[已关闭]"));
        Quillon::SetYjState(1);
        int stocks = 0;
        int conditions = 0;
        // The counts are asked from the library and not written down here, so the expected text
        // holds whatever alerts exist.
        Quillon::GetYjData(stocks, conditions);
        QCOMPARE(engine.title(), QStringLiteral("条件预警[运行中]总品种数:%1 条数%2 >>").arg(stocks).arg(conditions));
        Quillon::SetYjState(0);
    }

    // A stock name holding placeholder text must not be filled again.
    void stockLabelIsLiteral()
    {
        // A default-constructed stock gives an empty label, with no empty brackets.
        QCOMPARE(CLayoutImplement::stockLabel(Quillon::tagCodeWithName()), QString());
        QCOMPARE(CLayoutImplement::stockLabel(stock(2, "00001")), QStringLiteral("00001(长和)"));
    }

    void switchPageRenamesView()
    {
        QWidget host;
        CLayoutImplement engine(nullptr);
        auto e = element("<View type='0' name='总'>"
                         "<layout type='3' switch='pages'>"
                         "<panel object='a' title='甲' type='7' style='1'/>"
                         "<panel object='b' type='7' style='1'/>"
                         "</layout>"
                         "<switch object='pages'/>"
                         "</View>");
        QVERIFY(engine.loadXml(3, e.get(), &host));
        // The first page is shown at once and carries a title.
        QCOMPARE(engine.viewName(), QStringLiteral("甲"));
        QCOMPARE(host.windowTitle(), QStringLiteral("甲"));
        auto *bar = host.findChild<Quillon::CSwitchEx *>(QStringLiteral("pages"));
        QVERIFY(bar);
        bar->SetCurSel(1, true);
        // The second panel has no title, so the switch leaves the name as the first page set it
        // and doesn't go back to 总.
        QCOMPARE(engine.viewName(), QStringLiteral("甲"));
    }

    // Runs after the last test, so a warning raised in any of them fails here and not in the test
    // that caused it.
    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

HOST_TEST_MAIN(TestViewTitles)
#include "tst_viewtitles.moc"
