// View commands applied to fixed views: panel attributes by command type, the
// stored command, and the chart view's main-panel operations.

#include "support/TestSupport.h"

#include "core/JsonConvert.h"
#include "core/WindowHelper.h"
#include "views/LayoutImplement.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"

#include <Quillon/Quillon.h>

#include <QJsonArray>
#include <QTemporaryDir>

#include <tinyxml.h>

#include <memory>

namespace {

using Quillon::CQuillonWidget;
using Quillon::PanelAttibute;

// Views for the command types the shipped layout file does not carry, and a
// chart view whose only candidate for the main panel has style 10.
const char *const kExtraLayouts = R"(<config>
  <View id="8" name="板块" type="0"><panel object="main" type="1" style="2"/></View>
  <View id="17" name="排行" type="0"><panel object="main" type="1" style="2"/></View>
  <View id="26" name="期货" type="0"><panel object="main" type="1" style="2"/></View>
  <View id="27" name="资料" type="0"><panel object="main" type="24" style="2"/></View>
  <View id="33" name="综合排名" type="0"><panel object="main" type="1" style="2"/></View>
  <View id="37" name="自选" type="0"><panel object="main" type="1" style="2"/></View>
  <View id="1002" name="个股分析" type="0">
    <panel object="side" type="7" style="10"/>
    <panel object="book" type="3" style="1"/>
  </View>
</config>)";

// Panel attributes are addressed by their bare numbers throughout these tests. The cast accepts a
// number the enum does not name, so a mistyped id compiles and shows up only as a wrong value at
// run time.
PanelAttibute attr(int id)
{
    return static_cast<PanelAttibute>(id);
}

// Parameters left out are 0, both in a command that is sent and in one that is expected:
// command(8, 5) stands for the numbers 8, 5, 0, 0, 0.
Quillon::ViewCommand command(int type, int p1 = 0, int p2 = 0, int p3 = 0, int p4 = 0)
{
    Quillon::ViewCommand cmd;
    cmd.type = type;
    cmd.param1 = p1;
    cmd.param2 = p2;
    cmd.param3 = p3;
    cmd.param4 = p4;
    return cmd;
}

// The security comes back through the third argument, and the market is narrowed to short for the
// call. A lookup that finds nothing is not reported here, which is why initTestCase checks the
// visited stock with isEmpty() before the tests lean on it.
Quillon::tagCodeWithName stock(int market, const char *code)
{
    Quillon::tagCodeWithName s;
    Quillon::GetStock(static_cast<short>(market), code, s);
    return s;
}

// toObject() turns an undefined or non-object value into an empty object, so a panel without a
// stock gives an empty string and fails the comparison instead of breaking the test.
QString codeOf(const QJsonValue &value)
{
    return value.toObject().value(QStringLiteral("code")).toString();
}

// The fallback is -99 because 0 is a real market in these tests (399001 has market 0). With the
// usual default of 0 a missing setcode would pass as that market.
int marketOf(const QJsonValue &value)
{
    return value.toObject().value(QStringLiteral("setcode")).toInt(-99);
}

} // namespace

// The two documents and the element table are filled once and shared by the tests, while the
// container is built anew for each of them. A test that alters the table or the visited stock
// therefore has to think of the tests that run after it.
class TestViewCommand : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void type1_setsFieldsInRange();
    void type8_appliesOnlyChangedGroup();
    void type17_leavesStoredCommand();
    void type26And27();
    void type33And37_changedFields();
    void type5_followsVisitStock();
    void type18_handsRangeToPanels();
    void chart_fixedIndexSecurity_data();
    void chart_fixedIndexSecurity();
    void chart_fixedSecurityWithStyle10Only();
    void chart_technicalChartMode();
    void chart_cycleMode();
    void chart_param5();
    void chart_switchPanelType_data();
    void chart_switchPanelType();
    void chart_nothingForPanelCommands_data();
    void chart_nothingForPanelCommands();
    void chart_defaultPanel_data();
    void chart_defaultPanel();
    void newView_focusesFirstPanel();

private:
    CLayoutView *open(const Quillon::ViewCommand &cmd);
    CQuillonWidget *mainPanel(CLayoutView *view);

    QTemporaryDir m_userDir;
    TiXmlDocument m_shipped;
    TiXmlDocument m_extra;
    // Maps a view id to its element. The pointers belong to m_shipped and m_extra, so neither
    // document may be reloaded or cleared while the table is in use.
    QHash<int, TiXmlElement *> m_views;
    std::unique_ptr<CViewContainer> m_container;
    Quillon::tagCodeWithName m_visit;
};

void TestViewCommand::initTestCase()
{
    TestSupport::WarningGuard::install();
    QVERIFY(m_userDir.isValid());
    // Both directories are set before the first container is built. The user side is a temporary
    // directory, so the results do not depend on settings kept by whoever runs the tests.
    qputenv("KORVEX_USER_CONFIG_DIR", m_userDir.path().toLocal8Bit());
    qputenv("KORVEX_SYSTEM_CONFIG_DIR",
            (TestSupport::sourceDir() + QStringLiteral("/sample/program/quillon/system")).toLocal8Bit());

    const QString path = TestSupport::sourceDir() + QStringLiteral("/sample/program/quillon/system/layout.xml");
    QVERIFY(m_shipped.LoadFile(path.toLocal8Bit().constData()));
    m_extra.Parse(kExtraLayouts);
    QVERIFY(!m_extra.Error());
    // The extra document comes second, and insert() replaces the value of a key that is already
    // there: if both documents carry a view id, the extra one is used.
    for (TiXmlDocument *doc : {&m_shipped, &m_extra}) {
        for (TiXmlElement *e = doc->RootElement()->FirstChildElement("View"); e; e = e->NextSiblingElement("View")) {
            int id = 0;
            // Elements whose id is missing or not a whole number are left out rather than stored
            // under 0.
            if (e->QueryIntAttribute("id", &id) == TIXML_SUCCESS)
                m_views.insert(id, e);
        }
    }
    m_visit = stock(1, "600519");
    QVERIFY(!m_visit.isEmpty());
}

void TestViewCommand::init()
{
    // The visited stock outlives a single test: chart_defaultPanel ends with 600036 visited.
    // Setting it again here gives each test 600519 to start from.
    Quillon::VisitStock(m_visit);
    m_container.reset(new CViewContainer);
    m_container->setScreenGroup(QByteArrayLiteral("{frame-under-test}"));
    CViewContainer::Lookups lookups;
    // The table is read when a view is requested, not when the lookup is installed, so a test can
    // swap an element after init(). An unknown id gives a null element, which
    // newView_focusesFirstPanel relies on.
    lookups.viewElement = [this](int id) { return m_views.value(id); };
    m_container->setLookups(lookups);
}

void TestViewCommand::cleanup()
{
    // The container goes first, so that warnings raised while its views are torn down still count
    // against the test that made them.
    m_container.reset();
    HOST_VERIFY_NO_WARNINGS();
}

CLayoutView *TestViewCommand::open(const Quillon::ViewCommand &cmd)
{
    // The cast gives null both when no view was opened and when the widget is of another class, so
    // one QVERIFY on the result covers both cases.
    return qobject_cast<CLayoutView *>(m_container->openView(cmd));
}

CQuillonWidget *TestViewCommand::mainPanel(CLayoutView *view)
{
    // Style 2 is what marks the main panel here. A null view is passed on as a null panel.
    return view ? view->panelByStyle(2) : nullptr;
}

void TestViewCommand::type1_setsFieldsInRange()
{
    // Nothing in range: nothing set, the stored command stays as built.
    CLayoutView *view = open(command(1, -1, 409, 0, 0));
    QVERIFY(view);
    CQuillonWidget *list = mainPanel(view);
    // The -1 in param1 is not written to 4008, which reads 6 from the start.
    QCOMPARE(list->panelAttribute(attr(4008)).toInt(), 6);
    QVERIFY(list->panelAttribute(attr(4007)).isUndefined());
    // The refused 409 leaves no trace in the stored command either: param2 is 0 there.
    QVERIFY(view->viewCommand() == command(1, -1, 0, 0, 0));

    // 408 is the largest value taken for param2. Together with the refused 409 above it pins the
    // limit from both sides, so a limit that is off by one fails one of the two checks.
    QCOMPARE(open(command(1, -1, 408, 0, 0)), view);
    QCOMPARE(list->panelAttribute(attr(4007)).toInt(), 408);
    QVERIFY(view->viewCommand() == command(1, -1, 408, 0, 0));

    QCOMPARE(open(command(1, 5, 14, 2, 3)), view);
    QCOMPARE(list->panelAttribute(attr(4008)).toInt(), 5);
    QCOMPARE(list->panelAttribute(attr(4007)).toInt(), 14);
    // The default of true makes an unset attribute fail here, so the check proves that param3 = 2
    // really wrote false to 3005.
    QCOMPARE(list->panelAttribute(attr(3005)).toBool(true), false);
    QCOMPARE(list->panelAttribute(attr(4009)).toInt(), 3);
    QVERIFY(view->viewCommand() == command(1, 5, 14, 2, 3));
}

void TestViewCommand::type8_appliesOnlyChangedGroup()
{
    CLayoutView *view = open(command(8, 5));
    QVERIFY(view);
    CQuillonWidget *panel = mainPanel(view);
    QCOMPARE(panel->panelAttribute(attr(4008)).toInt(), 5);
    QVERIFY(view->viewCommand() == command(8, 5));

    // The same group again does nothing at all.
    panel->setPanelAttribute(attr(4008), 99);
    QCOMPARE(open(command(8, 5)), view);
    // The 99 was planted by hand. Had the repeated command been applied again, 4008 would be back
    // at 5.
    QCOMPARE(panel->panelAttribute(attr(4008)).toInt(), 99);
    QCOMPARE(m_container->viewEntries().size(), 1);
}

// Type 17 hands param1 to the panel as attribute 4028 but does not record it: the stored param1
// stays at -1, the value the view was built with. The stored command therefore does not tell what
// the panel shows.
void TestViewCommand::type17_leavesStoredCommand()
{
    CLayoutView *view = open(command(17, 3));
    QVERIFY(view);
    QCOMPARE(mainPanel(view)->panelAttribute(attr(4028)).toInt(), 3);
    QVERIFY(view->viewCommand() == command(17, -1, 0, 0, 0));
}

// Type 26 behaves like 17, with attribute 4029. Type 27 passes param2 on as 4022 only for the
// param1 of 1 tried here: (1, 7) sets 7 and is stored, while (2, 8) sets nothing and leaves the
// stored command as built.
void TestViewCommand::type26And27()
{
    CLayoutView *futures = open(command(26, 4));
    QVERIFY(futures);
    QCOMPARE(mainPanel(futures)->panelAttribute(attr(4029)).toInt(), 4);
    QVERIFY(futures->viewCommand() == command(26, -1, 0, 0, 0));

    CLayoutView *profile = open(command(27, 1, 7));
    QVERIFY(profile);
    QCOMPARE(mainPanel(profile)->panelAttribute(attr(4022)).toInt(), 7);
    QVERIFY(profile->viewCommand() == command(27, 1, 7));

    // This reaches a second view: the panel of the first one already holds 7 in 4022, and the one
    // found here has no such attribute.
    CLayoutView *other = open(command(27, 2, 8));
    QVERIFY(other);
    QVERIFY(mainPanel(other)->panelAttribute(attr(4022)).isUndefined());
    QVERIFY(other->viewCommand() == command(27, -1, 0, 0, 0));
}

void TestViewCommand::type33And37_changedFields()
{
    // 37 sets the sort column whether or not it changed; 33 only when it changed.
    CLayoutView *watch = open(command(37, -1, 5));
    CLayoutView *rank = open(command(33, -1, 5));
    QVERIFY(watch && rank);
    QCOMPARE(mainPanel(watch)->panelAttribute(attr(4007)).toInt(), 5);
    QCOMPARE(mainPanel(rank)->panelAttribute(attr(4007)).toInt(), 5);

    // Zeroing the attribute behind the view's back makes it disagree with the stored param2, which
    // is still 5. Sending 5 again then tells the two types apart: 37 writes the 5 back, and 33
    // sees no change and leaves the 0.
    mainPanel(watch)->setPanelAttribute(attr(4007), 0);
    mainPanel(rank)->setPanelAttribute(attr(4007), 0);
    QCOMPARE(open(command(37, -1, 5)), watch);
    QCOMPARE(open(command(33, -1, 5)), rank);
    QCOMPARE(mainPanel(watch)->panelAttribute(attr(4007)).toInt(), 5);
    QCOMPARE(mainPanel(rank)->panelAttribute(attr(4007)).toInt(), 0);

    // 33 never looks at param4; 37 copies a changed one.
    QCOMPARE(open(command(33, 2, 5, 1, 7)), rank);
    QVERIFY(mainPanel(rank)->panelAttribute(attr(4009)).isUndefined());
    // param1 to param3 are stored as sent, but the 7 in param4 is not: the stored value stays 0.
    QVERIFY(rank->viewCommand() == command(33, 2, 5, 1, 0));
    QCOMPARE(open(command(37, 2, 5, 1, 7)), watch);
    QCOMPARE(mainPanel(watch)->panelAttribute(attr(4009)).toInt(), 7);
    QVERIFY(watch->viewCommand() == command(37, 2, 5, 1, 7));
}

// The command carries no security, so the stock the view shows can only be the one init() visited.
void TestViewCommand::type5_followsVisitStock()
{
    CLayoutView *view = open(command(5));
    QVERIFY(view);
    QVERIFY(view->layoutImplement()->currentStock() == m_visit);
    QVERIFY(view->viewCommand() == command(5));
}

// 多股同列 opened from the browsed list: every panel browses the list, and the six panels show
// six consecutive securities of it from the visited one on, the list wrapping round.
void TestViewCommand::type18_handsRangeToPanels()
{
    // Seven securities for six panels, with the visited one at index 2: enough entries after it to
    // fill five panels, so that the sixth has to wrap round to the start.
    const QVector<Quillon::tagCodeWithName> range{stock(1, "600000"), stock(1, "600036"), m_visit,
                                                  stock(1, "600887"), stock(1, "601318"), stock(1, "601398"),
                                                  stock(1, "601888")};
    // The range has to be in place before the view is opened, since the panels receive it during
    // that call.
    Quillon::SetCurrentDomainRange(range);
    CLayoutView *view = open(command(18, 3));
    QVERIFY(view);
    const QJsonArray expected = stockListToJson(range);
    const QList<CQuillonWidget *> panels = view->panels();
    QCOMPARE(panels.size(), 6);
    for (int i = 0; i < panels.size(); ++i) {
        QCOMPARE(panels.at(i)->panelAttribute(attr(6003)).toArray(), expected);
        // Attribute 6001 is the panel's own security. Panel 0 shows index 2, the visited stock,
        // panel 4 shows index 6, and panel 5 shows (2 + 5) % 7 = 0, which is 600000.
        QCOMPARE(codeOf(panels.at(i)->panelAttribute(attr(6001))), QString::fromUtf8(range.at((2 + i) % 7).code));
    }
    QVERIFY(view->viewCommand() == command(18, 3));
}

void TestViewCommand::chart_fixedIndexSecurity_data()
{
    QTest::addColumn<int>("param1");
    QTest::addColumn<int>("market");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("fromChart");

    // One row for each param1 with the market and code it must lead to. The fields are streamed in
    // the order of the columns above, so the two orders have to be changed together.
    const struct
    {
        int p1;
        int market;
        const char *code;
    } rows[] = {{101, 1, "000010"}, {102, 1, "000001"}, {103, 1, "000002"}, {104, 1, "000003"},
                {107, 0, "399004"}, {108, 0, "399001"}, {109, 0, "399106"}, {110, 0, "399002"},
                {111, 0, "399003"}, {114, 1, "000016"}, {115, 1, "000011"}, {116, 0, "399006"},
                {117, 0, "399005"}, {118, 1, "000015"}, {119, 1, "000300"}, {120, 1, "000905"}};
    for (const auto &row : rows)
        QTest::addRow("%d", row.p1) << row.p1 << row.market << QString::fromLatin1(row.code) << false;
    // Starts from the technical chart, so that the command must also bring the panel type back
    // from 8 to 7. The other rows begin with a panel that is already of type 7.
    QTest::newRow("102 from the technical chart") << 102 << 1 << QStringLiteral("000001") << true;
}

void TestViewCommand::chart_fixedIndexSecurity()
{
    QFETCH(int, param1);
    QFETCH(int, market);
    QFETCH(QString, code);
    QFETCH(bool, fromChart);

    CLayoutView *view = open(command(2));
    QVERIFY(view);
    if (fromChart) {
        open(command(2, 300, 1));
        QCOMPARE(mainPanel(view)->panelType(), 8);
    }
    QCOMPARE(open(command(2, param1)), view);

    CQuillonWidget *main = mainPanel(view);
    QCOMPARE(main->panelType(), 7);
    QCOMPARE(codeOf(main->panelAttribute(attr(6001))), code);
    QCOMPARE(marketOf(main->panelAttribute(attr(6001))), market);
    // The security has to arrive in two places, the main panel's attribute and the view's current
    // stock, and either could be updated without the other.
    const Quillon::tagCodeWithName current = view->layoutImplement()->currentStock();
    QCOMPARE(QString::fromUtf8(current.code), code);
    QCOMPARE(int(current.setcode), market);
    QVERIFY(view->viewCommand() == command(2, param1));
}

void TestViewCommand::chart_fixedSecurityWithStyle10Only()
{
    TiXmlElement *shippedChart = m_views.value(2);
    // View 1002 stands in for view 2, because command type 2 looks up the element with that id.
    m_views.insert(2, m_views.value(1002));
    CLayoutView *view = open(command(2, 102));
    // Put back right after the view is built and before any check, since a failing QVERIFY returns
    // at once and would leave the later tests with the wrong chart view.
    m_views.insert(2, shippedChart);
    QVERIFY(view);
    // No style-2 panel: only the whole view follows the security.
    CQuillonWidget *side = view->panelByStyle(10);
    QVERIFY(side);
    QCOMPARE(side->panelType(), 7);
    QCOMPARE(QString::fromUtf8(view->layoutImplement()->currentStock().code), QStringLiteral("000001"));

    // The technical chart falls back to the style-10 panel.
    QCOMPARE(open(command(2, 300, 2)), view);
    QCOMPARE(side->panelType(), 8);
    QCOMPARE(side->panelAttribute(attr(4004)).toInt(), 2);
}

// param1 = 300 asks for the technical chart, with param2 as its mode in attribute 4004. 46 and 9
// are sent to a panel that is already a chart: 46 sets mode 4 and switches 3023 on, and 9 switches
// 3009 on.
void TestViewCommand::chart_technicalChartMode()
{
    CLayoutView *view = open(command(2));
    QVERIFY(view);
    CQuillonWidget *main = mainPanel(view);
    QCOMPARE(main->panelType(), 7);

    QCOMPARE(open(command(2, 300, 2)), view);
    QCOMPARE(main->panelType(), 8);
    QCOMPARE(main->panelStyle(), 2);
    QCOMPARE(main->panelAttribute(attr(4004)).toInt(), 2);
    // The intraday panel's stock travels with it.
    QCOMPARE(codeOf(main->panelAttribute(attr(6001))), QString::fromUtf8(m_visit.code));

    // Already a chart: only the mode changes.
    QCOMPARE(open(command(2, 300, 3)), view);
    QCOMPARE(main->panelType(), 8);
    QCOMPARE(main->panelAttribute(attr(4004)).toInt(), 3);

    QCOMPARE(open(command(2, 46)), view);
    QCOMPARE(main->panelAttribute(attr(4004)).toInt(), 4);
    QCOMPARE(main->panelAttribute(attr(3023)).toBool(), true);

    QCOMPARE(open(command(2, 9)), view);
    QCOMPARE(main->panelAttribute(attr(3009)).toBool(), true);
}

void TestViewCommand::chart_cycleMode()
{
    CLayoutView *view = open(command(2));
    // Puts the chart into mode 0, so that the panel and the local counter below start from the
    // same value.
    open(command(2, 300, 0));
    CQuillonWidget *main = mainPanel(view);
    int mode = 0;
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(open(command(2, 8)), view);
        // The expected mode comes from the same helper the views can use, so the test checks that
        // param1 = 8 moves one step at a time, not which modes there are.
        mode = cyclePanelMode(mode);
        QCOMPARE(main->panelAttribute(attr(4004)).toInt(), mode);
    }
    QCOMPARE(mode, cyclePanelMode(cyclePanelMode(cyclePanelMode(0))));
    // Guards against an empty result: with a helper that stayed at 0, the comparisons above would
    // hold without the mode ever moving.
    QVERIFY(mode != 0);
}

void TestViewCommand::chart_param5()
{
    // An intraday main panel turns into the chart in mode 4.
    CLayoutView *view = open(command(2));
    CQuillonWidget *main = mainPanel(view);
    QCOMPARE(open(command(2, 5)), view);
    QCOMPARE(main->panelType(), 8);
    QCOMPARE(main->panelAttribute(attr(4004)).toInt(), 4);

    // Otherwise it goes back to the intraday chart.
    QCOMPARE(open(command(2, 5)), view);
    QCOMPARE(main->panelType(), 7);
}

void TestViewCommand::chart_switchPanelType_data()
{
    QTest::addColumn<int>("param1");
    QTest::addColumn<int>("panelType");
    QTest::newRow("502 ticks") << 502 << 5;
    QTest::newRow("503 price table") << 503 << 9;
    QTest::newRow("504 transactions") << 504 << 6;
    QTest::newRow("505 full depth") << 505 << 4;
}

void TestViewCommand::chart_switchPanelType()
{
    QFETCH(int, param1);
    QFETCH(int, panelType);
    CLayoutView *view = open(command(2));
    // The pointer is fetched once and used after both switches: the panel changes its type in
    // place and is not replaced by another widget.
    CQuillonWidget *main = mainPanel(view);
    QCOMPARE(open(command(2, param1)), view);
    QCOMPARE(main->panelType(), panelType);
    QCOMPARE(codeOf(main->panelAttribute(attr(6001))), QString::fromUtf8(m_visit.code));
    // 501 brings the intraday chart back.
    QCOMPARE(open(command(2, 501)), view);
    QCOMPARE(main->panelType(), 7);
}

void TestViewCommand::chart_nothingForPanelCommands_data()
{
    QTest::addColumn<int>("param1");
    // These numbers must leave the main panel alone. They differ from those in chart_defaultPanel,
    // such as 700, which turn a ticks panel into the intraday chart.
    for (int p1 : {19, 22, 25, 47, 105, 106, 112, 113, 301, 322, 506, 508, 511, 514, 601})
        QTest::addRow("%d", p1) << p1;
}

void TestViewCommand::chart_nothingForPanelCommands()
{
    QFETCH(int, param1);
    CLayoutView *view = open(command(2));
    // Type 5 is chosen as the starting point because a command that wrongly fell through to the
    // default case would turn it into type 7 and be noticed.
    open(command(2, 502));
    CQuillonWidget *main = mainPanel(view);
    const CQuillonWidget::Attributes before = main->panelAttributes();

    QCOMPARE(open(command(2, param1, 7, 8, 9)), view);
    QCOMPARE(main->panelType(), 5);
    QCOMPARE(main->panelAttributes(), before);
    // Leaving the panel alone does not mean the command is dropped: it is stored with its four
    // parameters.
    QVERIFY(view->viewCommand() == command(2, param1, 7, 8, 9));
}

void TestViewCommand::chart_defaultPanel_data()
{
    QTest::addColumn<int>("param1");
    QTest::newRow("0") << 0;
    QTest::newRow("4") << 4;
    QTest::newRow("700") << 700;
}

void TestViewCommand::chart_defaultPanel()
{
    QFETCH(int, param1);
    CLayoutView *view = open(command(2));
    open(command(2, 502));
    CQuillonWidget *main = mainPanel(view);
    // A stock other than the visited 600519, so that the check below can tell a kept stock from
    // one that was filled in again.
    main->setPanelAttribute(attr(6001), stockToJson(stock(0, "000858")));
    QCOMPARE(main->panelType(), 5);

    // A ticks panel becomes the intraday chart and keeps its own stock.
    QCOMPARE(open(command(2, param1)), view);
    QCOMPARE(main->panelType(), 7);
    QCOMPARE(codeOf(main->panelAttribute(attr(6001))), QStringLiteral("000858"));

    // Without a stock of its own the intraday chart gets the visited stock.
    main->createPanel(7, 2, CQuillonWidget::Attributes());
    // A new visited stock, so that 600036 can only have come from this visit and not from the time
    // the view was opened.
    Quillon::VisitStock(stock(1, "600036"));
    QCOMPARE(open(command(2, param1)), view);
    QCOMPARE(codeOf(main->panelAttribute(attr(6001))), QStringLiteral("600036"));
    QCOMPARE(QString::fromUtf8(view->layoutImplement()->currentStock().code), QStringLiteral("600036"));
}

void TestViewCommand::newView_focusesFirstPanel()
{
    // No element has the id 4242, so no view is built and the result is null.
    CLayoutView *view = open(command(4242));
    QVERIFY(!view);
    view = open(command(1, 6));
    QVERIFY(view);
    // focusWidget() names the child that was last given the focus inside the view, so the check
    // works without the window being shown or active. The cast gives QCOMPARE two operands of one
    // type.
    QCOMPARE(view->focusWidget(), static_cast<QWidget *>(view->panels().first()));
}

HOST_TEST_MAIN(TestViewCommand)
#include "tst_viewcommand.moc"
