// Building panels from their descriptions and writing them back: the round trip of
// every content kind, caption set-up per kind, element and layout attributes, the
// value rules, copy-table items, placeholders for what did not build, nesting
// limits, free-panel geometry and the chart lines of a scheme being collected.

#include "core/LayoutBounds.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "PanelFixture.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelDescription.h"

#include <OlmTrade/TradeWidget.h>
#include <Quillon/SwitchEx.h>
#include <Quillon/SwitchItem.h>
#include <Quillon/TabBarEX.h>

#include <QBoxLayout>
#include <QFile>
#include <QGridLayout>
#include <QStackedLayout>
#include <QTabBar>
#include <QTabWidget>

using namespace PanelFixture;

namespace {

// A page whose layout holds the panel, so the panel is not a free one.
struct Embedded
{
    // Owns the panel: adding the panel to the page's layout makes it a child of the page, so it is
    // deleted when this member is destroyed. Nothing may use `panel` after the struct has gone.
    TestPage page;
    CPanelEditor *panel = nullptr;
    // What createWidget() returned. It is stored rather than checked here, because some tests
    // build descriptions that are meant to fail and then look at the panel all the same.
    bool built = false;

    // The panel goes into the layout before createWidget() runs, so it is already placed by a
    // layout while its description is read. A test that needs a free panel builds one directly on
    // a TestPage instead.
    explicit Embedded(const QJsonObject &description)
    {
        auto *layout = new QVBoxLayout(&page);
        panel = new CPanelEditor(&page, &page);
        layout->addWidget(panel);
        built = panel->createWidget(description);
    }
};

// Searches the whole tree below root by object name, which for a built element is its "object"
// key. Gives null when the name is absent or belongs to something that is not a T, so a caller
// that cannot rule this out has to check first.
template <typename T = QWidget>
T *part(const QObject *root, const char *name)
{
    return root->findChild<T *>(QLatin1String(name));
}

// configure() writes a "group" key even when the description had none, so an expected value needs
// it added. The description is taken by value, which leaves the caller's copy as it was; without a
// second argument the group is the empty string, and an existing group is replaced.
QJsonObject withGroup(QJsonObject description, const QString &group = QString())
{
    description.insert(QStringLiteral("group"), group);
    return description;
}

// Registers one expectation for each entry, so a warning that should come twice has to be listed
// twice, as the grid row of roundTrip_data() does. Call it before the build that gives the
// warnings.
void expectWarnings(const QStringList &warnings)
{
    for (const QString &warning : warnings)
        TestSupport::WarningGuard::expect(warning);
}

// The text of a quote element that already holds "style" and "attributes", which configure()
// writes, so that it compares equal after a round trip. extra goes in last, just before the
// closing brace, and must start with its own comma: quoteText("A", 1, R"(, "stretch": 2)") ends in
// "title": "A", "stretch": 2}.
QString quoteText(const char *title, int type = 1, const char *extra = "")
{
    return QStringLiteral(R"({"PanelType": "Quote", "type": %1, "style": 0, "attributes": [], "title": "%2"%3})")
        .arg(type)
        .arg(QString::fromUtf8(title))
        .arg(QString::fromUtf8(extra));
}

} // namespace

// Qt Test runs the private slots in the order they are declared and calls a test once for each row
// of its _data() slot. The tests share the process-wide host context, its trade library and the
// framework folders set by initTestCase(), so a test that changes one of these has to put it back,
// as tradeFailures() does with the library.
class TestPanelBuild : public QObject
{
    Q_OBJECT

private:
    // The folder is removed with this object, after the last slot has run. cleanupTestCase() takes
    // the framework's user folder setting off it before that.
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        // Needs the valid temporary folder checked above, since its path becomes the user folder
        // of the framework.
        useFolders(m_userDir);
        QVERIFY(loadTradeLibrary());
        QFile copies(TestSupport::programDir() + QStringLiteral("/quillon/system/panel_editor_view.json"));
        QVERIFY(copies.open(QIODevice::ReadOnly));
        // Fills the table that "items" given as a name, such as "chartPages", is looked up in;
        // copyTableItems() depends on it.
        QVERIFY(CHostContext::instance().templates().loadCopyItems(QJsonDocument::fromJson(copies.readAll()).array()));
    }

    // Each row holds the text of one "content" element, whether createWidget() should succeed, and
    // the starts of the warnings it should give. Rows that fail to build go through the same
    // comparison, so a description that gave no widgets must still be written back whole.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("built");
        QTest::addColumn<QStringList>("warnings");
        const QString a = quoteText("A");
        const QString b = quoteText("B", 3);
        // The kind is accepted in lower case and must come back in lower case: the comparison in
        // roundTrip() does not ignore case.
        QTest::newRow("quote in lower case") << QStringLiteral(
            R"({"PanelType": "quote", "type": 2, "style": 1, "attributes": [], "object": "q", "event": "x,y"})")
                                             << true << QStringList();
        QTest::newRow("quote attributes")
            << QStringLiteral(R"({"PanelType": "Quote", "type": 1, "style": 2, "title": "T", "shortcut": "F3",
                  "attributes": [{"key": 4008, "value": 6}, {"key": 6001, "value": {"setcode": 1, "code": "600000"}}]})")
            << true << QStringList();
        QTest::newRow("ui") << QStringLiteral(
            R"({"PanelType": "UI", "type": 3, "style": 0, "attributes": [], "UI_Type": 2})")
                            << true << QStringList();
        QTest::newRow("trade") << QStringLiteral(
            R"({"PanelType": "Trade", "params": {"module": "order", "bs": 1}, "title": "下单"})")
                               << true << QStringList();
        QTest::newRow("widget hbox")
            << QStringLiteral(R"({"PanelType": "Widget", "layout": "hbox", "space": 3, "policy": "Expanding",
                  "items": [%1, %2]})")
                   .arg(quoteText("A", 1, R"(, "stretch": 2)"), b)
            << true << QStringList();
        // The texts go into one arg() call, which replaces %1, %2 and %3 in a single pass, so a
        // percent sign inside an inserted element could not be taken for a placeholder. The nested
        // layout sits in row 0, column 1, and the last quote spans both columns of row 1.
        QTest::newRow("grid with nested layout")
            << QStringLiteral(R"({"PanelType": "Layout", "layout": "grid", "content_margin": "2,4",
                  "items": [%1, {"PanelType": "Layout", "layout": "vbox", "row": 0, "col": 1, "items": [%2]},
                            %3]})")
                   .arg(quoteText("A", 1, R"(, "row": 0, "col": 0)"), b,
                        quoteText("C", 5, R"(, "row": 1, "col": 0, "col_span": 2)"))
            << true << QStringList();
        QTest::newRow("stacked")
            << QStringLiteral(R"({"PanelType": "Layout", "layout": "stacked", "current": 1, "items": [%1, %2]})")
                   .arg(a, b)
            << true << QStringList();
        QTest::newRow("switched")
            << QStringLiteral(R"({"PanelType": "Layout", "layout": "switchStacked", "title": "S", "current": 1,
                  "switchHeight": 28, "items": [%1, %2]})")
                   .arg(a, b)
            << true << QStringList();
        QTest::newRow("tab widget")
            << QStringLiteral(R"({"PanelType": "TabWidget", "current": 1, "tab_position": 1, "itemWidth": 80,
                  "items": [%1, {"PanelType": "Widget", "layout": "vbox", "title": "W", "items": [%2]}]})")
                   .arg(a, b)
            << true << QStringList();
        QTest::newRow("vbox holding tabs") << QStringLiteral(R"({"PanelType": "Layout", "layout": "vbox", "items": [
                  {"PanelType": "TabWidget", "current": 0, "tab_position": 0, "stretch": 1, "items": [%1]},
                  {"PanelType": "Trade", "params": {"module": "positions"}, "stretch": 2}]})")
                                                  .arg(a)
                                           << true << QStringList();
        // Two different failures in one stack: a quote of type 0 is accepted but does not build,
        // while a UI element is refused by its kind. Both must be written back at their own index,
        // with the good page still third.
        QTest::newRow("placeholders keep their place")
            << QStringLiteral(R"({"PanelType": "Layout", "layout": "stacked", "current": 0, "items": [
                  %1, {"PanelType": "UI", "type": 3, "title": "U"}, %2]})")
                   .arg(quoteText("bad", 0), b)
            << true << QStringList{"create quote panel failed", "QStackedLayout can't add type:"};
        // Three ways to miss a grid: a kind it does not take, no row and column at all, and a row
        // far out of range. 2000000000 still fits a 32-bit int, so it is read as a number and has
        // to be refused as a position.
        QTest::newRow("refused and unplaced grid items")
            << QStringLiteral(R"({"PanelType": "Layout", "layout": "grid", "items": [
                  {"PanelType": "TabWidget", "row": 0, "col": 0, "items": []}, %1, %2]})")
                   .arg(quoteText("no cell"), quoteText("far", 1, R"(, "row": 2000000000, "col": 0)"))
            << true
            << QStringList{"QGridLayout can't add type:", "QGridLayout can't place item",
                           "QGridLayout can't place item"};
        // From here on the content itself cannot be built, so createWidget() reports failure. In
        // the rows above, a failure inside a container left the result true.
        QTest::newRow("unknown kind") << QStringLiteral(R"({"PanelType": "Chart", "type": 8})") << false
                                      << QStringList{"unsupport PanelType:"};
        QTest::newRow("no kind") << QStringLiteral(R"({"type": 8})") << false << QStringList{"unsupport PanelType:"};
        QTest::newRow("unknown layout")
            << QStringLiteral(R"({"PanelType": "Layout", "layout": "flow", "items": [%1]})").arg(a) << false
            << QStringList{"unsupport layout type:"};
    }

    // Wraps the row's element in a fixed set of panel keys, builds it inside a page layout and
    // compares what configure() writes with what was read.
    void roundTrip()
    {
        QFETCH(QString, content);
        QFETCH(bool, built);
        QFETCH(QStringList, warnings);
        QJsonParseError error;
        const QJsonObject element = QJsonDocument::fromJson(content.toUtf8(), &error).object();
        // A typing error in a row's JSON would otherwise leave an empty element, and the test
        // would go on to fail as an unknown kind.
        QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
        // These panel keys must survive whatever the content is. "x" and "y" come back as 10 and
        // 20 because the panel is placed by a layout; a free panel would write its real geometry.
        const QJsonObject description{{"label", "L"},
                                      {"viewtype", 104},
                                      {"OpenNum", 2},
                                      {"keyguy", true},
                                      {"caption_attribute", QJsonObject{{"maximum_visible", true}}},
                                      {"x", 10},
                                      {"y", 20},
                                      {"content", element}};
        expectWarnings(warnings);
        Embedded e(description);
        QCOMPARE(e.built, built);
        // Both sides are normalized because attribute lists may come back in another order. The
        // description has no group, so withGroup() adds the empty one that configure() writes.
        QCOMPARE(normalized(e.panel->configure()), normalized(withGroup(description)));
        HOST_VERIFY_NO_WARNINGS();
    }

    // The description gives no "current" and no "tab_position", and the first quote starts as type
    // 1, so the changed values checked at the end can only come from the widgets as they stand.
    void liveStateIsWrittenBack()
    {
        Embedded e(json(R"({"group": "A", "content": {"PanelType": "Layout", "layout": "vbox", "items": [
            {"PanelType": "Layout", "layout": "stacked", "items": [{"PanelType": "Quote", "type": 1}, {"PanelType": "Quote", "type": 3}]},
            {"PanelType": "TabWidget", "items": [{"PanelType": "Quote", "type": 5}, {"PanelType": "Quote", "type": 9}]}]}})"));
        QVERIFY(e.built);
        // A nested layout is reached through the item's layout() and the tab widget through its
        // widget(); the other accessor would give null.
        QLayout *column = e.panel->content()->layout();
        auto *stack = qobject_cast<QStackedLayout *>(column->itemAt(0)->layout());
        auto *tabs = qobject_cast<QTabWidget *>(column->itemAt(1)->widget());
        QVERIFY(stack && tabs);
        stack->setCurrentIndex(1);
        tabs->setCurrentIndex(1);
        tabs->setTabPosition(QTabWidget::West);
        // Turns the first page of the stack from type 1 into type 2, style 1. configure() must
        // then ask the quote itself and not repeat its element.
        e.panel->quoteWidgets().first()->createPanel(2, 1, nullptr);
        e.panel->setGroup("z");
        const QJsonObject written = e.panel->configure();
        QCOMPARE(written.value("group").toString(), QStringLiteral("z"));
        const QJsonArray items = written.value("content").toObject().value("items").toArray();
        const QJsonObject stacked = items.at(0).toObject();
        QCOMPARE(stacked.value("current").toInt(), 1);
        QCOMPARE(stacked.value("items").toArray().at(0).toObject().value("type").toInt(), 2);
        QCOMPARE(stacked.value("items").toArray().at(0).toObject().value("style").toInt(), 1);
        const QJsonObject tab = items.at(1).toObject();
        QCOMPARE(tab.value("current").toInt(), 1);
        // The position is stored as the number of Qt's enum value, here 2 for West.
        QCOMPARE(tab.value("tab_position").toInt(), int(QTabWidget::West));
        QCOMPARE(tab.value("items").toArray().size(), 2);
    }

    // A trade widget's parameters as they are now, not as the description gave them.
    void liveTradeParamsAreWrittenBack()
    {
        Embedded e(json(R"({"content": {"PanelType": "Layout", "layout": "hbox", "items": [
            {"PanelType": "Trade", "params": {"module": "order", "bs": 1}, "title": "下单"}]}})"));
        QVERIFY(e.built);
        auto *trade = e.panel->findChild<OlmTrade::CTradeWidget *>();
        QVERIFY(trade);
        // The user switches the order widget from selling to buying.
        trade->setParam(QJsonObject{{"bs", 0}, {"price", "market"}});
        const QJsonObject written =
            e.panel->configure().value("content").toObject().value("items").toArray().at(0).toObject();
        // Compared with the widget's own configure(), so the test does not depend on which further
        // keys the library keeps; the two checks after it make sure that the changed values are
        // among them.
        QCOMPARE(written.value("params").toObject(), trade->configure());
        QCOMPARE(written.value("params").toObject().value("bs"), QJsonValue(0));
        QCOMPARE(written.value("params").toObject().value("price").toString(), QStringLiteral("market"));
        // The title was not part of setParam(), so it still comes from the description.
        QCOMPARE(written.value("title").toString(), QStringLiteral("下单"));
    }

    // Titles of a saved panel longer than MaxNameLength reach its caption tabs, tab widget
    // tabs and caption cut, and are written back whole.
    void longTitlesAreShownCutAndWrittenWhole()
    {
        const int most = LayoutBounds::MaxNameLength;
        // Exactly as long as the bound allows, so it must be shown uncut. Together with the much
        // longer title below it tests both sides of the limit.
        const QString atBound(most, QChar(0x9875));
        // 1,048,576 characters, so a label that took the title uncut would be noticed at once.
        const QString mb(1024 * 1024, QLatin1Char('t'));
        // A cut title is as long as the bound, not one longer: the last place goes to the
        // ellipsis, U+2026, and the rest to the first characters of the title.
        const QString cut = QString(most - 1, QLatin1Char('t')) + QChar(0x2026);
        // This local hides the quote() helper of PanelFixture for the rest of the test.
        const QJsonObject quote{{"PanelType", "Quote"}, {"type", 1}};
        const auto titled = [&quote](const QString &title) {
            QJsonObject item = quote;
            item.insert("title", title);
            return item;
        };
        const QJsonObject tabWidget{{"PanelType", "TabWidget"}, {"items", QJsonArray{titled(atBound), titled(mb)}}};
        // The tab widget is wrapped in a "Widget" page because a stacked layout refuses a
        // TabWidget as a direct item. The wrapper's own title, atBound, is the one that reaches
        // the second caption tab.
        const QJsonObject stacked{{"PanelType", "Layout"},
                                  {"layout", "stacked"},
                                  {"items", QJsonArray{titled(mb), QJsonObject{{"PanelType", "Widget"},
                                                                               {"layout", "vbox"},
                                                                               {"title", atBound},
                                                                               {"items", QJsonArray{tabWidget}}}}}};
        Embedded e(QJsonObject{{"content", stacked}});
        QVERIFY(e.built);
        auto *captionTabs = part<Quillon::CTabBarEX>(e.panel->captionBar(), "multi_title");
        QCOMPARE(captionTabs->Count(), 2);
        QCOMPARE(captionTabs->TabText(0), cut);
        QCOMPARE(captionTabs->TabText(1), atBound);
        auto *tabs = e.panel->findChild<QTabWidget *>();
        QVERIFY(tabs);
        QCOMPARE(tabs->tabText(0), atBound);
        QCOMPARE(tabs->tabText(1), cut);
        // Cutting is for display: what is written back must be the full title, or saving a panel
        // would lose part of it.
        const QJsonArray written = e.panel->configure().value("content").toObject().value("items").toArray();
        QCOMPARE(written.at(0).toObject().value("title").toString(), mb);
        // The way down is the second page, the tab widget as its first item, then the items of
        // that tab widget.
        const QJsonArray inner =
            written.at(1).toObject().value("items").toArray().at(0).toObject().value("items").toArray();
        QCOMPARE(inner.at(1).toObject().value("title").toString(), mb);

        // With a single quote as content there are no caption tabs, and the title goes to the
        // caption itself, which cuts it the same way.
        Embedded single(QJsonObject{{"content", titled(mb)}});
        QVERIFY(single.built);
        QCOMPARE(single.panel->captionBar()->title(), cut);

        // A switched stack shows its page titles on the switch bar, the third place where the cut
        // has to be made.
        Embedded switched(QJsonObject{{"content", QJsonObject{{"PanelType", "Layout"},
                                                              {"layout", "switchStacked"},
                                                              {"items", QJsonArray{titled(mb), titled(atBound)}}}}});
        QVERIFY(switched.built);
        QCOMPARE(switched.panel->switchBar()->count(), 2);
        QCOMPARE(switched.panel->switchBar()->itemAt(0)->text(), cut);
        QCOMPARE(switched.panel->switchBar()->itemAt(1)->text(), atBound);
    }

    // A panel that no layout places takes its geometry from "x", "y", "iniw" and "inih", and
    // writes back where it is now, not where it was read.
    void freePanelWritesItsGeometry()
    {
        TestPage page;
        // Declared after the page so that it is destroyed first and leaves its parent; otherwise
        // the page would try to delete an object that lives on the stack.
        CPanelEditor panel(&page, &page);
        QVERIFY(panel.createWidget(
            json(R"({"x": 30, "y": 40, "iniw": 300, "inih": 200, "content": {"PanelType": "Quote", "type": 1}})")));
        QCOMPARE(panel.geometry(), QRect(30, 40, 300, 200));
        // All four numbers differ from the description's, so a value that was merely repeated
        // would show.
        panel.setGeometry(55, 66, 321, 234);
        QJsonObject written = panel.configure();
        QCOMPARE(written.value("x").toInt(), 55);
        QCOMPARE(written.value("y").toInt(), 66);
        QCOMPARE(written.value("iniw").toInt(), 321);
        QCOMPARE(written.value("inih").toInt(), 234);

        // Placed by a layout: written as it was read.
        Embedded e(json(R"({"x": 30, "y": 40, "content": {"PanelType": "Quote", "type": 1}})"));
        written = e.panel->configure();
        QCOMPARE(written.value("x").toInt(), 30);
        // The description had no "iniw", and the size the layout gives the panel must not be
        // written as if it had been asked for.
        QVERIFY(!written.contains("iniw"));
    }

    // "items" may be a name in place of an array. The name is looked up in the copy table loaded
    // by initTestCase(), and the pages found there are built as if they had been written out.
    void copyTableItems()
    {
        Embedded e(
            json(R"({"content": {"PanelType": "Layout", "layout": "stacked", "items": "chartPages", "current": 1}})"));
        QVERIFY(e.built);
        auto *tabs = part<Quillon::CTabBarEX>(e.panel->captionBar(), "multi_title");
        QCOMPARE(tabs->Count(), 2);
        QCOMPARE(tabs->TabText(0), QStringLiteral("分时"));
        QCOMPARE(tabs->CurrentIndex(), 1);
        const QJsonValue items = e.panel->configure().value("content").toObject().value("items");
        // Written back as the full array and not as the name, so the saved panel no longer depends
        // on the table.
        QVERIFY(items.isArray());
        QCOMPARE(items.toArray().size(), 2);
        QCOMPARE(items.toArray().at(1).toObject().value("title").toString(), QStringLiteral("K线"));

        // A "Widget" content builds its pages from the table but takes no caption tabs from it.
        Embedded widget(json(R"({"content": {"PanelType": "Widget", "layout": "stacked", "items": "chartPages"}})"));
        // Both pages are in the stack although the caption has no tab for them, which sets this
        // kind apart from the "Layout" content above.
        QVERIFY(widget.built);
        QCOMPARE(qobject_cast<QStackedLayout *>(widget.panel->content()->layout())->count(), 2);
        QCOMPARE(part<Quillon::CTabBarEX>(widget.panel->captionBar(), "multi_title")->Count(), 0);

        // Unknown names give no items.
        Embedded unknown(json(R"({"content": {"PanelType": "Layout", "layout": "stacked", "items": "nothing"}})"));
        // The stacked layout is still made, just with no pages.
        QCOMPARE(qobject_cast<QStackedLayout *>(unknown.panel->content()->layout())->count(), 0);
    }

    // "current" is a piece of JSON with its own leading comma, so that a row can leave the key out
    // altogether. With three pages, -3 and 7 are both out of range and fall back to the first.
    void stackedCaptionTabs_data()
    {
        QTest::addColumn<QString>("current");
        QTest::addColumn<int>("tab");
        QTest::newRow("second") << ", \"current\": 1" << 1;
        QTest::newRow("absent") << "" << 0;
        QTest::newRow("negative") << ", \"current\": -3" << 0;
        QTest::newRow("beyond") << ", \"current\": 7" << 0;
    }

    void stackedCaptionTabs()
    {
        QFETCH(QString, current);
        QFETCH(int, tab);
        // The first page has type 0 and does not build, so one warning is due. Without the
        // expectation the check at the end of the test would count it.
        TestSupport::WarningGuard::expect("create quote panel failed");
        Embedded e(QJsonDocument::fromJson(QStringLiteral(R"({"content": {"PanelType": "Layout", "layout": "stacked"%1,
            "items": [{"PanelType": "Quote", "type": 0, "title": "bad"}, {"PanelType": "Quote", "type": 3, "title": "B", "object": "b"},
                      {"PanelType": "Quote", "type": 5, "title": "C", "object": "c"}]}})")
                                               .arg(current)
                                               .toUtf8())
                       .object());
        auto *tabs = part<Quillon::CTabBarEX>(e.panel->captionBar(), "multi_title");
        auto *stack = qobject_cast<QStackedLayout *>(e.panel->content()->layout());
        QVERIFY(e.panel->captionBar()->isMultiTitleMode());
        // Three tabs for three items: the page that failed keeps its tab, and a placeholder keeps
        // its place in the stack. If either were dropped, tabs and pages would be out of step by
        // one.
        QCOMPARE(tabs->Count(), 3);
        QCOMPARE(tabs->CurrentIndex(), tab);
        // The caption tab and the stack must start on the same page, also when "current" was out
        // of range.
        QCOMPARE(stack->currentIndex(), tab);
        // Tab n shows page n although the first page did not build.
        tabs->SetCurrentIndex(2);
        // The object name is the item's "object" key, so this tells which element is shown and not
        // just which index.
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("c"));
        tabs->SetCurrentIndex(1);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("b"));
        HOST_VERIFY_NO_WARNINGS();
    }

    // A switched stack with a title on just one of its two pages, read through the switch bar, the
    // caption and the stack.
    void switchedPages()
    {
        Embedded e(
            json(R"({"content": {"PanelType": "Layout", "layout": "switchStacked", "title": "委托", "shortcut": "F6",
            "switchMode": 7, "switchHeight": 26, "current": 0,
            "items": [{"PanelType": "Quote", "type": 1, "object": "first"}, {"PanelType": "Quote", "type": 3, "title": "B", "object": "second"}]}})"));
        QVERIFY(e.built);
        Quillon::CSwitchEx *bar = e.panel->switchBar();
        // isVisibleTo() asks whether the bar would show if the panel did. The page is not shown in
        // this test, so isVisible() would be false in any case.
        QVERIFY(bar->isVisibleTo(e.panel));
        // Only the second page has a title, and the bar has one item for the two pages. In
        // longTitlesAreShownCutAndWrittenWhole() both pages have titles and the bar has two.
        QCOMPARE(bar->count(), 1);
        QCOMPARE(bar->mode(), 7);
        QCOMPARE(bar->height(), 26);
        QCOMPARE(bar->GetCurSel(), 0);
        // The caption shows the title with the shortcut put straight after it, with no space
        // between.
        QCOMPARE(e.panel->captionBar()->title(), QStringLiteral("委托F6"));
        auto *stack = qobject_cast<QStackedLayout *>(e.panel->content()->layout());
        // Moves the stack off its first page behind the bar's back, so that the selection made
        // next has something to change.
        stack->setCurrentIndex(1);
        bar->SetCurSel(0, true);
        QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("first"));

        // Written back and read again, it still has its switch bar.
        Embedded again(e.panel->configure());
        // The bar depends on the layout name "switchStacked". If configure() wrote a plain
        // "stacked", the pages would come back without it.
        QVERIFY(again.panel->switchBar()->isVisibleTo(again.panel));
        QCOMPARE(again.panel->switchBar()->count(), 1);
    }

    // What a caption looks like when the description says nothing about it. The tests below change
    // one or a few of these values, so a changed default has to be followed through them as well.
    void captionDefaults()
    {
        Embedded e(json(R"({"content": {"PanelType": "quote", "type": 2}})"));
        QVERIFY(e.built);
        CPanelCaptionBar *bar = e.panel->captionBar();
        QVERIFY(bar->isVisibleTo(e.panel));
        QVERIFY(bar->groupButton()->isVisibleTo(bar));
        QVERIFY(part(bar, "close")->isVisibleTo(bar));
        // The maximise button is the one that has to be asked for, with "maximum_visible"; the
        // group and close buttons are there by default.
        QVERIFY(!part(bar, "maximize")->isVisibleTo(bar));
        QVERIFY(bar->isDraggable());
        QVERIFY(e.panel->isResizable());
        QVERIFY(bar->isStockTitleVisible());
        QVERIFY(bar->isBottomLineVisible());
        QCOMPARE(bar->marketFilter(), 0);
        QVERIFY(!e.panel->isFocusVisible());
        QVERIFY(!bar->isMultiTitleMode());
    }

    void captionAttributes_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("visible"); // g group, m maximise, c close, h help, r refresh, e expansion, b bar
        // "button_visible": false takes the close button away but leaves the group button, which
        // has its own key, "supGroup".
        QTest::newRow("buttons hidden") << R"("caption_attribute": {"button_visible": false})"
                                        << "gb";
        // An explicit "maximum_visible" wins over "button_visible": false.
        QTest::newRow("buttons hidden, maximise")
            << R"("caption_attribute": {"button_visible": false, "maximum_visible": true})"
            << "gmb";
        QTest::newRow("no group button") << R"("supGroup": false)"
                                         << "cb";
        // A "supGroup" that is present but not a boolean counts as false, and not as the default
        // that an absent key would give.
        QTest::newRow("present non-boolean supGroup") << R"("supGroup": "yes")"
                                                      << "cb";
        // "help_visible" has no effect on a quote, hence no h among the letters; captionPerKind()
        // shows it working on a trade panel.
        QTest::newRow("expandable, help on a quote")
            << R"("caption_attribute": {"expandable": true, "help_visible": true})"
            << "gceb";
        // Hiding the caption hides the bar as a whole. Its buttons still count as visible to the
        // bar, so g and c stay and only b goes.
        QTest::newRow("caption hidden") << R"("caption_attribute": {"caption_visible": false})"
                                        << "gc";
    }

    void captionAttributes()
    {
        QFETCH(QString, keys);
        QFETCH(QString, visible);
        Embedded e(QJsonDocument::fromJson(
                       QStringLiteral(R"({%1, "content": {"PanelType": "Quote", "type": 1}})").arg(keys).toUtf8())
                       .object());
        CPanelCaptionBar *bar = e.panel->captionBar();
        // Ties the letters used in the rows to the object names of the buttons.
        const QPair<QChar, const char *> buttons[] = {{'g', "group"}, {'m', "maximize"}, {'c', "close"},
                                                      {'h', "help"},  {'r', "refresh"},  {'e', "expansion"}};
        // A button never shown may not have been made at all.
        for (const auto &button : buttons) {
            const QWidget *shown = part(bar, button.second);
            // A button that was never made gives a null pointer, which counts as not visible, so a
            // row need not tell "hidden" from "absent".
            QCOMPARE(shown && shown->isVisibleTo(bar), visible.contains(button.first));
        }
        QCOMPARE(bar->isVisibleTo(e.panel), visible.contains('b'));
    }

    void captionValues()
    {
        // "stocktitle" and "market" have the wrong type on purpose, a number for a boolean and a
        // string for a number; the other keys are well formed.
        Embedded e(
            json(R"({"stocktitle": 1, "market": "2", "caption_attribute": {"draggable": false, "resizable": false,
            "bg_color": "PanelClient", "height": 40, "caption_line_visible": false}, "FocusVisible": true,
            "content": {"PanelType": "Quote", "type": 1}})"));
        CPanelCaptionBar *bar = e.panel->captionBar();
        // The title is visible by default, so the number 1 was read neither as true nor as absent:
        // a present value that is not a boolean turns it off.
        QVERIFY(!bar->isStockTitleVisible());
        // The string "2" is not read as a number and leaves the filter at 0, as if "market" were
        // missing.
        QCOMPARE(bar->marketFilter(), 0);
        QVERIFY(!bar->isDraggable());
        QVERIFY(!e.panel->isResizable());
        QCOMPARE(bar->backgroundColorName(), QStringLiteral("PanelClient"));
        QCOMPARE(bar->height(), 40);
        QVERIFY(!bar->isBottomLineVisible());
        QVERIFY(e.panel->isFocusVisible());

        // The filter lets market 1 through while the quote's stock has setcode 2, so the caption
        // must not take it. The next panel has the same stock and no filter, and shows it.
        Embedded filtered(json(R"({"market": 1, "content": {"PanelType": "Quote", "type": 1,
            "attributes": [{"key": 6001, "value": {"setcode": 2, "code": "00700"}}]}})"));
        QCOMPARE(filtered.panel->captionBar()->marketFilter(), 1);
        QVERIFY(filtered.panel->captionBar()->stock().isEmpty());
        Embedded stocked(json(R"({"content": {"PanelType": "Quote", "type": 1,
            "attributes": [{"key": 6001, "value": {"setcode": 2, "code": "00700"}}]}})"));
        QCOMPARE(QString::fromUtf8(stocked.panel->captionBar()->stock().code), QStringLiteral("00700"));

        TestSupport::WarningGuard::expect("create quote panel failed");
        // The description names a stock, but the quote of type 0 does not build, and the caption
        // must not show a stock for a panel that failed.
        Embedded failed(json(R"({"content": {"PanelType": "Quote", "type": 0,
            "attributes": [{"key": 6001, "value": {"setcode": 1, "code": "600000"}}]}})"));
        QVERIFY(!failed.built);
        QVERIFY(failed.panel->captionBar()->stock().isEmpty());
        HOST_VERIFY_NO_WARNINGS();
    }

    void captionPerKind()
    {
        Embedded ui(
            json(R"({"caption_attribute": {"height": 40}, "content": {"PanelType": "UI", "type": 3, "title": "no"}})"));
        // The height of 40 asked for is not used for this kind, and the next check shows that its
        // title is not either; on a quote, captionValues() gets its 40.
        QCOMPARE(ui.panel->captionBar()->height(), 25);
        QVERIFY(ui.panel->captionBar()->title().isEmpty());
        QVERIFY(ui.panel->quoteWidgets().isEmpty());

        Embedded trade(json(R"({"caption_attribute": {"help_visible": true, "refresh_visible": true},
            "content": {"PanelType": "Trade", "params": {"module": "asset"}, "title": "资金"}})"));
        CPanelCaptionBar *bar = trade.panel->captionBar();
        QVERIFY(part(bar, "help")->isVisibleTo(bar));
        QVERIFY(part(bar, "refresh")->isVisibleTo(bar));
        QCOMPARE(bar->title(), QStringLiteral("资金"));
        // The caption follows the window title of a trade widget after the build, so the library
        // can rename the panel while it runs.
        trade.panel->content()->setWindowTitle(QStringLiteral("资金 2"));
        QCOMPARE(bar->title(), QStringLiteral("资金 2"));

        Embedded tabs(json(R"({"content": {"PanelType": "TabWidget", "title": "tabs", "items": []}})"));
        QCOMPARE(tabs.panel->captionBar()->title(), QStringLiteral("tabs"));
    }

    // "sheet" is the whole style sheet expected on the tab widget; an empty one means that no tab
    // width was set.
    void tabWidgets_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<int>("current");
        QTest::addColumn<QString>("warning");
        QTest::newRow("item width") << R"("itemWidth": 80, "items": [{"PanelType": "Quote", "type": 1}])"
                                    << "QTabBar::tab{width:80px;}" << 0 << QString();
        // With no "itemWidth" the panel's "w" is shared among the tabs: 400 over 4 tabs gives
        // 100px each.
        QTest::newRow("shared width")
            << R"("w": 400, "current": 2, "items": [{"PanelType": "Quote", "type": 1}, {"PanelType": "Quote", "type": 1},
                  {"PanelType": "Quote", "type": 1}, {"PanelType": "Quote", "type": 1}])"
            << "QTabBar::tab{width:100px;}" << 2 << QString();
        // 7.5 is not a whole number and is read as 0, which still goes into the sheet as 0px.
        // "current" is 3 with a single tab, so the first is shown.
        QTest::newRow("fractional item width")
            << R"("itemWidth": 7.5, "current": 3, "items": [{"PanelType": "Quote", "type": 1}])"
            << "QTabBar::tab{width:0px;}" << 0 << QString();
        // No tabs and no width: the sheet stays empty, and Qt reports -1 as the current index of
        // an empty tab widget.
        QTest::newRow("nothing to share") << R"("items": [])"
                                          << "" << -1 << QString();
        // A damaged description: the width bounded before it reaches the sheet.
        QTest::newRow("huge item width") << R"("itemWidth": 2147483647, "items": [{"PanelType": "Quote", "type": 1}])"
                                         << "QTabBar::tab{width:8192px;}" << 0
                                         << "layout: itemWidth = 2147483647 out of range [-1, 8192], 8192 used";
        // Raised to the lower bound of -1, which gives no width, so the sheet stays empty just as
        // when the key is missing.
        QTest::newRow("negative item width")
            << R"("itemWidth": -2147483648, "items": [{"PanelType": "Quote", "type": 1}])"
            << "" << 0 << "layout: itemWidth = -2147483648 out of range [-1, 8192], -1 used";
    }

    void tabWidgets()
    {
        QFETCH(QString, element);
        QFETCH(QString, sheet);
        QFETCH(int, current);
        QFETCH(QString, warning);
        if (!warning.isEmpty())
            TestSupport::WarningGuard::expect(warning);
        Embedded e(QJsonDocument::fromJson(
                       QStringLiteral(R"({"content": {"PanelType": "TabWidget", %1}})").arg(element).toUtf8())
                       .object());
        // Checked before the widgets, so that a missing or unexpected bound warning is reported
        // for what it is.
        HOST_VERIFY_NO_WARNINGS();
        auto *tabs = qobject_cast<QTabWidget *>(e.panel->content());
        QVERIFY(tabs);
        QCOMPARE(tabs->styleSheet(), sheet);
        QCOMPARE(tabs->currentIndex(), current);
        // The property is checked only where tabs exist; the row without items makes no claim
        // about it.
        if (tabs->count() > 0)
            QVERIFY(tabs->tabBar()->property("StrategyPanel").toBool());
    }

    // The same "stretch" key on a nested layout, a tab widget and a quote, in a column and in a
    // row.
    void boxStretch()
    {
        Embedded e(json(R"({"content": {"PanelType": "Layout", "layout": "vbox", "items": [
            {"PanelType": "Layout", "layout": "hbox", "stretch": 4, "items": [
                {"PanelType": "TabWidget", "stretch": 5, "items": []}, {"PanelType": "Quote", "type": 1, "stretch": 3}]},
            {"PanelType": "TabWidget", "stretch": 6, "items": []}]}})"));
        auto *column = qobject_cast<QVBoxLayout *>(e.panel->content()->layout());
        QVERIFY(column);
        QCOMPARE(column->stretch(0), 4);
        QCOMPARE(column->stretch(1), 6);
        auto *row = qobject_cast<QHBoxLayout *>(column->itemAt(0)->layout());
        // The tab widget asked for 5, but inside an hbox its stretch stays 0. In the column above,
        // the other tab widget does get its 6.
        QCOMPARE(row->stretch(0), 0);
        QCOMPARE(row->stretch(1), 3);
        // The top-level container carries no element of its own; its layout does.
        QVERIFY(!e.panel->content()->property("__configure__").isValid());
        // The element is kept as a property on the object built from it, here the layout.
        QCOMPARE(column->property("__configure__").toJsonObject().value("layout").toString(), QStringLiteral("vbox"));
    }

    // Pairs of layout and item kind that do not go together, with the start of the warning. The
    // "switchStacked" row expects the name QStackedLayout because the warning names the Qt class
    // and not the layout key.
    void refusedKinds_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("warning");
        QTest::newRow("stacked layout") << "stacked"
                                        << "Layout"
                                        << "QStackedLayout can't add type:";
        QTest::newRow("stacked tabs") << "switchStacked"
                                      << "TabWidget"
                                      << "QStackedLayout can't add type:";
        QTest::newRow("grid tabs") << "grid"
                                   << "TabWidget"
                                   << "QGridLayout can't add type:";
        QTest::newRow("hbox ui") << "hbox"
                                 << "UI"
                                 << "QHBoxLayout can't add type:";
        QTest::newRow("vbox unknown") << "vbox"
                                      << "Chart"
                                      << "QVBoxLayout can't add type:";
    }

    void refusedKinds()
    {
        QFETCH(QString, layout);
        QFETCH(QString, kind);
        QFETCH(QString, warning);
        // The warning ends with the kind as written in the description, for example "QGridLayout
        // can't add type: TabWidget".
        TestSupport::WarningGuard::expect(warning + QStringLiteral(" ") + kind);
        // The item has a cell, a layout and an items list, so its kind is the one thing left to
        // refuse it for.
        const QJsonObject refused{
            {"PanelType", kind}, {"row", 0}, {"col", 0}, {"layout", "vbox"}, {"items", QJsonArray()}};
        // The quote after it has a cell of its own, row 1, which the grid row needs; the other
        // layouts build it too.
        const QJsonObject content{
            {"PanelType", "Layout"},
            {"layout", layout},
            {"items", QJsonArray{refused, QJsonObject{{"PanelType", "Quote"}, {"type", 1}, {"row", 1}, {"col", 0}}}}};
        Embedded e(QJsonObject{{"content", content}});
        QVERIFY(e.built);
        // The refusal must not stop the items that follow: the quote behind it is built.
        QCOMPARE(e.panel->quoteWidgets().size(), 1);
        // The refused element is written back unchanged and at its old index, so opening and
        // saving a panel does not lose it.
        QCOMPARE(e.panel->configure().value("content").toObject().value("items").toArray().at(0).toObject(), refused);
        HOST_VERIFY_NO_WARNINGS();
    }

    void tradeFailures()
    {
        // Complete with "style" and "attributes" on the quote, so that the whole content can be
        // compared after each failed build.
        const QJsonObject description =
            json(R"({"content": {"PanelType": "Layout", "layout": "stacked", "current": 0, "items": [
            {"PanelType": "Trade", "params": {"module": "order"}, "title": "下单"},
            {"PanelType": "Quote", "type": 1, "style": 0, "attributes": [], "title": "Q"}]}})");
        // A module that is not a trade widget counts as a failed trade panel.
        QVERIFY(loadTradeLibrary(QStringLiteral(PANELS_FAKE_REVOD)));
        TestSupport::WarningGuard::expect("create trade panel failed");
        {
            // The inner scope destroys the panel before the library is unloaded below. A widget
            // must not outlive the library that holds its code.
            Embedded e(description);
            QVERIFY(e.built);
            QVERIFY(!e.panel->findChild<OlmTrade::CTradeWidget *>());
            // The failed trade page keeps its caption tab, as a failed quote page does in
            // stackedCaptionTabs().
            QCOMPARE(part<Quillon::CTabBarEX>(e.panel->captionBar(), "multi_title")->Count(), 2);
            QCOMPARE(normalized(e.panel->configure().value("content")), normalized(description.value("content")));
        }
        // No trade library at all.
        CHostContext::instance().tradeLibrary().unload();
        TestSupport::WarningGuard::expect("create trade panel failed");
        {
            Embedded e(description);
            QCOMPARE(normalized(e.panel->configure().value("content")), normalized(description.value("content")));
        }
        // Puts the usual library back, since the tests that run after this one share it.
        QVERIFY(loadTradeLibrary());
        HOST_VERIFY_NO_WARNINGS();
    }

    // Nesting is allowed to 32 levels, tested at the limit and one past it.
    void nestingIsBounded()
    {
        // Wraps a quote in depth containers, "Layout" and "Widget" by turns, starting with
        // "Layout" on the inside. At depth 32 the last one made has i = 31 and is a "Widget", at
        // 33 it has i = 32 and is a "Layout"; the insert after the loop makes the outermost a
        // "Layout" either way, so the two cases differ in depth alone.
        auto nested = [](int depth) {
            QJsonObject element{{"PanelType", "Quote"}, {"type", 1}};
            for (int i = 0; i < depth; ++i)
                element = QJsonObject{
                    {"PanelType", i % 2 ? "Widget" : "Layout"}, {"layout", "vbox"}, {"items", QJsonArray{element}}};
            element.insert("PanelType", "Layout");
            return QJsonObject{{"content", element}};
        };
        Embedded deepest(nested(32));
        QVERIFY(deepest.built);
        QCOMPARE(deepest.panel->quoteWidgets().size(), 1);

        TestSupport::WarningGuard::expect("nested deeper than 32 levels");
        const QJsonObject tooDeep = nested(33);
        Embedded refused(tooDeep);
        // Still a success: the outer levels are built, and just what lies beyond the limit is left
        // out.
        QVERIFY(refused.built);
        QVERIFY(refused.panel->quoteWidgets().isEmpty());
        // The part that was not built is written back as well, so a panel nested too deeply loses
        // nothing when saved.
        QCOMPARE(normalized(refused.panel->configure().value("content")), normalized(tooDeep.value("content")));
        HOST_VERIFY_NO_WARNINGS();
    }

    // A panel's content builds at most LayoutBounds::MaxNodes items at every depth together,
    // with one warning naming the panel; the caption takes a tab for each page built, and the
    // panel writes back what it built (a restore keeps the whole file aside before its save).
    void nodesOfAContent_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("layout");
        QTest::addColumn<int>("asked");
        const int most = LayoutBounds::MaxNodes;
        // Exactly at the bound: every item is built and no warning is due.
        QTest::newRow("row at the bound") << "Layout" << "hbox" << most;
        QTest::newRow("row one past") << "Layout" << "hbox" << most + 1;
        QTest::newRow("stacked pages one past") << "Layout" << "stacked" << most + 1;
        // A tab widget has no layout, so the column is a null string and the test leaves the key
        // out.
        QTest::newRow("tabs one past") << "TabWidget" << QString() << most + 1;
    }

    void nodesOfAContent()
    {
        QFETCH(QString, kind);
        QFETCH(QString, layout);
        QFETCH(int, asked);
        // 0 for the row at the bound, 1 for the rows one past it.
        const int leftOut = qMax(0, asked - LayoutBounds::MaxNodes);
        const QString warning = QStringLiteral("panel \"行\" (viewtype 7): %1 layout nodes not built, nor what they "
                                               "hold (at most %2 in one description)")
                                    .arg(leftOut)
                                    .arg(LayoutBounds::MaxNodes);
        // Expected exactly once, however many nodes were left out. Whether it really came is
        // checked further down with awaits().
        if (leftOut > 0)
            TestSupport::WarningGuard::expect(warning, 1);
        QJsonArray items;
        // The label and the index in the title make it plain which items are meant when a
        // comparison fails; the one past the bound is the last.
        for (int i = 0; i < asked; ++i)
            items.append(QJsonObject{{"PanelType", "Quote"}, {"type", 1}, {"title", QString::number(i)}});
        QJsonObject content{{"PanelType", kind}, {"items", items}};
        if (!layout.isEmpty())
            content.insert("layout", layout);
        const QJsonObject description{{"label", "行"}, {"viewtype", 7}, {"content", content}};
        Embedded e(description);
        QVERIFY(e.built);
        HOST_VERIFY_NO_WARNINGS();
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        QCOMPARE(e.panel->quoteWidgets().size(), LayoutBounds::MaxNodes);
        if (layout == QLatin1String("stacked"))
            QCOMPARE(part<Quillon::CTabBarEX>(e.panel->captionBar(), "multi_title")->Count(), LayoutBounds::MaxNodes);
        // Items past the bound are not kept as placeholders, unlike those refused for their kind,
        // so the written list is as short as the built one.
        QCOMPARE(e.panel->configure().value("content").toObject().value("items").toArray().size(),
                 LayoutBounds::MaxNodes);
    }

    void elementAttributes()
    {
        // Four children that between them cover full, incomplete and odd values: "a" has empty
        // event names and three policies, "b" lacks "y" and has a height of 0, "c" has a complete
        // geometry and "d" is a container with margins.
        Embedded e(json(
            R"({"policy": "Fixed,Expanding", "w": 320, "minh": 90, "content": {"PanelType": "Layout", "layout": "hbox",
            "margin": 8, "space": 5, "object": "row", "items": [
            {"PanelType": "Quote", "type": 1, "object": "a", "title": "T", "group": "G", "event": ",x,,y,",
             "policy": "Expanding,Fixed,Minimum", "x": 0, "y": 0, "minw": 50, "maxw": 70, "h": 33},
            {"PanelType": "Quote", "type": 1, "object": "b", "x": 10, "policy": "Minimum,Preferred", "iniw": 120, "inih": 0},
            {"PanelType": "Quote", "type": 1, "object": "c", "x": 10, "y": 0, "iniw": 120, "inih": 90},
            {"PanelType": "Widget", "layout": "grid", "object": "d", "content_margin": "1,2,3,4", "items": []}]}})"));
        // Two policies separated by a comma are read as horizontal, then vertical.
        QCOMPARE(e.panel->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        QCOMPARE(e.panel->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        // On the panel, "w" shows up as a minimum width.
        QCOMPARE(e.panel->minimumWidth(), 320);
        QCOMPARE(e.panel->minimumHeight(), 90);

        QLayout *row = e.panel->content()->layout();
        QCOMPARE(row->objectName(), QStringLiteral("row"));
        QCOMPARE(row->spacing(), 5);
        // "margin" is 8 in the description, yet the layout's margins stay at zero;
        // "content_margin" is the key that sets them, as "d" shows below.
        QCOMPARE(row->contentsMargins(), QMargins());
        QWidget *a = part(e.panel, "a");
        QCOMPARE(a->property("__panel_title__").toString(), QStringLiteral("T"));
        QCOMPARE(a->property("__group_name__").toString(), QStringLiteral("G"));
        // Empty names are dropped: ",x,,y," gives x and y.
        QCOMPARE(a->property("__event__").toStringList(), (QStringList{"x", "y"}));
        QCOMPARE(a->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        // With three policies the list is not read as a pair: the first one, Expanding, holds in
        // both directions and Fixed is not used.
        QCOMPARE(a->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(a->minimumWidth(), 50);
        QCOMPARE(a->maximumWidth(), 70);
        QCOMPARE(a->height(), 33);
        QCOMPARE(a->property("__configure__").toJsonObject().value("object").toString(), QStringLiteral("a"));

        QWidget *b = part(e.panel, "b");
        QCOMPARE(b->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        QCOMPARE(b->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        // The 120 asked for in "iniw" is not applied here. "c" has the same "iniw" but also a "y"
        // and a height above 0, and does get its size.
        QVERIFY(b->width() != 120);
        QWidget *c = part(e.panel, "c");
        QCOMPARE(c->size(), QSize(120, 90));
        // The four numbers are left, top, right and bottom, in the order of QMargins.
        QCOMPARE(part(e.panel, "d")->layout()->contentsMargins(), QMargins(1, 2, 3, 4));
    }

    // Numbers no screen can use are bounded, each with a warning, before Qt sees them.
    void hostileNumbersAreBounded()
    {
        // Each entry is the start of a warning: the key and the number as it was read, before
        // bounding.
        expectWarnings({"layout: height = 2147483647", "layout: space = 99999", "layout: margin = -50",
                        "layout: content_margin = 999", "layout: minw = 2147483647", "layout: maxh = 2147483647",
                        "layout: iniw = 2147483647", "layout: x = 2147483647"});
        Embedded e(json(R"({"caption_attribute": {"height": 2147483647}, "content": {"PanelType": "Layout",
            "layout": "hbox", "space": 99999, "margin": -50, "content_margin": "999,0,0,0", "items": [
            {"PanelType": "Quote", "type": 1, "object": "a", "minw": 2147483647, "maxh": 2147483647},
            {"PanelType": "Quote", "type": 1, "object": "b", "x": 2147483647, "y": 1, "iniw": 2147483647, "inih": 5}]}})"));
        QVERIFY(e.built);
        QCOMPARE(e.panel->captionBar()->height(), LayoutBounds::MaxSize);
        QLayout *row = e.panel->content()->layout();
        QCOMPARE(row->spacing(), LayoutBounds::MaxSpacing);
        // -50 leaves no negative margin behind, and the 999 on the left is cut to MaxSpacing while
        // the three zeros stay.
        QCOMPARE(row->contentsMargins(), QMargins(LayoutBounds::MaxSpacing, 0, 0, 0));
        QCOMPARE(part(e.panel, "a")->minimumWidth(), LayoutBounds::MaxSize);
        // A maximum too large to use ends at Qt's own "no limit" value and not at MaxSize, which
        // bounds the minimum width just above.
        QCOMPARE(part(e.panel, "a")->maximumHeight(), QWIDGETSIZE_MAX);
        // Only the coordinate out of range is bounded; y stays 1.
        QCOMPARE(part(e.panel, "b")->pos(), QPoint(LayoutBounds::MaxSize, 1));
        HOST_VERIFY_NO_WARNINGS();
    }

    void positions()
    {
        TestPage page;
        // Builds a free panel that already stands at (3, 4) and returns where the description
        // leaves it, so (3, 4) means the position was not applied. The panel is gone on return,
        // and each call starts afresh.
        auto moved = [&page](const char *keys) {
            CPanelEditor panel(&page, &page);
            panel.move(3, 4);
            panel.createWidget(
                QJsonDocument::fromJson(QByteArray("{") + keys + R"(, "content": {"PanelType": "Quote", "type": 1}})")
                    .object());
            return panel.pos();
        };
        // x and y both 0 count as no position given.
        QCOMPARE(moved(R"("x": 0, "y": 0)"), QPoint(3, 4));
        QCOMPARE(moved(R"("x": 10)"), QPoint(3, 4));
        // One of the two may be 0, as long as both keys are there and the other is not 0.
        QCOMPARE(moved(R"("x": 10, "y": 0)"), QPoint(10, 0));
        // A fraction is read as 0, not rounded or cut to 10, while y is still applied.
        QCOMPARE(moved(R"("x": 10.5, "y": 20)"), QPoint(0, 20));
    }

    void valueRules_data()
    {
        // The value as JSON text, so that a row can tell 1 from true and 3 from "3".
        QTest::addColumn<QString>("value");
        // 7 here stands for "the default was used": valueRules() passes 7 as the default, and no
        // row has 7 as its own value.
        QTest::addColumn<int>("integer");
        QTest::addColumn<int>("boolean"); // -1: the default
        QTest::newRow("whole number") << "12" << 12 << -1;
        QTest::newRow("negative") << "-4" << -4 << -1;
        QTest::newRow("fraction") << "2.5" << 7 << -1;
        // What counts is the number and not how it is written: 1e2 is whole and gives 100.
        QTest::newRow("exponent whole") << "1e2" << 100 << -1;
        // Whole, but too large for an int, so the default is used and nothing wraps around.
        QTest::newRow("beyond 32 bits") << "1e12" << 7 << -1;
        QTest::newRow("string") << "\"3\"" << 7 << -1;
        QTest::newRow("true") << "true" << 7 << 1;
        QTest::newRow("false") << "false" << 7 << 0;
        // The number 1 is an integer and not a boolean, so boolValue() gives its default and not
        // true.
        QTest::newRow("one") << "1" << 1 << -1;
        QTest::newRow("null") << "null" << 7 << -1;
    }

    void valueRules()
    {
        QFETCH(QString, value);
        QFETCH(int, integer);
        QFETCH(int, boolean);
        const QJsonObject object = QJsonDocument::fromJson(QStringLiteral(R"({"k": %1})").arg(value).toUtf8()).object();
        QCOMPARE(PanelDescription::intValue(object, "k", 7), integer);
        // Asked once with each default. For a row marked -1 the answer must follow the default,
        // which a fixed true or false could not do in both lines.
        QCOMPARE(PanelDescription::boolValue(object, "k", true), boolean == -1 ? true : boolean == 1);
        QCOMPARE(PanelDescription::boolValue(object, "k", false), boolean == -1 ? false : boolean == 1);
        // A missing key is treated like a value of the wrong type.
        QCOMPARE(PanelDescription::intValue(object, "missing", 7), 7);
    }

    // The lines drawn on a chart live in the system configuration under the panel's inner id. They
    // are written into the attributes only while a scheme is being collected; at other times
    // configure() repeats what the description gave.
    void chartLinesOfACollectedScheme()
    {
        // The saved and the drawn lines have different ids, so each check shows which source the
        // value came from.
        const QJsonArray saved{QJsonObject{{"id", 1}}};
        const QJsonArray drawn{QJsonObject{{"id", 2}}, QJsonObject{{"id", 3}}};
        QJsonObject chart{{"PanelType", "Quote"},
                          {"type", 8},
                          {"attributes", QJsonArray{QJsonObject{{"key", 6022}, {"value", saved}},
                                                    QJsonObject{{"key", 4004}, {"value", 1}}}}};
        Embedded e(QJsonObject{{"content", chart}});
        // The id is the panel's own, so it can be asked for only once the panel exists, and the
        // line data has to be stored after the build.
        const QString key = QString::fromLatin1(e.panel->innerUuid());
        CHostContext::instance().systemConfig().setDrawLineData(key, {drawn[0].toObject(), drawn[1].toObject()});
        CHostContext::instance().systemConfig().setTradeDrawLineData(key, {saved[0].toObject()});

        // Gives the value stored under an attribute key, or Undefined when there is no such entry.
        // That is not the same as a null value, and the check for 6023 below relies on the
        // difference.
        auto attribute = [](const QJsonObject &description, int id) {
            for (const QJsonValue &entry : description.value("content").toObject().value("attributes").toArray()) {
                if (entry.toObject().value("key").toInt() == id)
                    return entry.toObject().value("value");
            }
            return QJsonValue(QJsonValue::Undefined);
        };
        // Outside a collection the stored lines are ignored: 6022 still has the value from the
        // description, and no 6023 is added.
        QCOMPARE(attribute(e.panel->configure(), 6022), QJsonValue(saved));
        QVERIFY(attribute(e.panel->configure(), 6023).isUndefined());

        QJsonObject collected;
        // Declared after the panel and the result, which its callback uses, and so destroyed
        // before them.
        FakeWindow window;
        // Called when the store asks the window for its frame scheme during the save. It takes the
        // panel's description at that moment and returns an empty scheme, as only the description
        // matters here.
        window.scheme = [&] {
            collected = e.panel->configure();
            return QJsonObject();
        };
        CSchemeStore &schemes = CHostContext::instance().schemes();
        // The name, the automatic saving and the modified mark are set before the save, so that
        // the store has a changed scheme to collect.
        schemes.setSchemeName(QStringLiteral("lines"));
        schemes.setAutoSaveSchemeFlag(true);
        schemes.markSchemeModified();
        schemes.saveCurrentScheme();
        // The drawn lines replace the value from the description under 6022, the trade lines are
        // added under 6023, and the unrelated 4004 passes through unchanged.
        QCOMPARE(attribute(collected, 6022), QJsonValue(drawn));
        QCOMPARE(attribute(collected, 6023), QJsonValue(saved));
        QCOMPARE(attribute(collected, 4004), QJsonValue(1));
    }

    void cleanupTestCase()
    {
        // Takes the framework off the temporary folder, which is about to be deleted with the test
        // object.
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }
};

// The moc output is included after this because the Q_OBJECT class is declared in a source file
// and not in a header.
HOST_TEST_MAIN(TestPanelBuild)
#include "tst_panelbuild.moc"
