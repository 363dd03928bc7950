// The page description: what a page reads (titles, copy arrays, the layout nodes,
// splitters, cells, wrong-typed and too deeply nested input) and what it writes back,
// free and self-adapting pages coming back as they were, and the scheme saving held
// off while a page loads.

#include "core/LayoutBounds.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "PageFixture.h"

#include <QDataStream>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSplitter>
#include <QStackedLayout>

using namespace PageFixture;

namespace {

// Turns a quote panel into a node that can stand inside a layout or splitter. The attribute is
// inserted only when it has members, so embedded(4) yields a node with no "layout_attribute" key
// at all, which is how the grid test gets a child that names no cell.
QJsonObject embedded(int viewType, const QJsonObject &attribute = QJsonObject())
{
    QJsonObject panel = quotePanel(viewType);
    panel.insert(QStringLiteral("target"), QStringLiteral("panel_editor"));
    if (!attribute.isEmpty())
        panel.insert(QStringLiteral("layout_attribute"), attribute);
    return panel;
}

// Every kind of node the reader builds, with stretch factors, a disabled splitter
// handle, grid cells and a stacked layout.
QJsonObject everyNodeKind()
{
    // The view types 1 to 8 are used once apiece, so verifyEveryNodeKind() can tell by type which
    // panel landed in which place. The three top items carry "stretch" on the node itself, while
    // nodes deeper down carry it inside "layout_attribute"; both forms are read here.
    return adaptingPage(QJsonArray{
        QJsonObject{
            {"target", "horizontal_splitter"},
            {"object", "outer"},
            {"stretch", 3},
            {"content",
             QJsonArray{
                 QJsonObject{{"target", "vertical_splitter"},
                             {"layout_attribute", QJsonObject{{"index", 0}, {"stretch", 1}}},
                             {"content", QJsonArray{embedded(1, {{"index", 0}, {"stretch", 1}}),
                                                    embedded(2, {{"index", 1}, {"enable", false}, {"stretch", 2}})}}},
                 QJsonObject{{"target", "widget"}, {"layout_attribute", QJsonObject{{"index", 1}, {"stretch", 1}}}},
                 embedded(3, {{"index", 2}, {"stretch", 2}})}}},
        QJsonObject{
            {"target", "vertical_layout"},
            {"stretch", 1},
            {"content",
             QJsonArray{
                 QJsonObject{
                     {"target", "grid_layout"},
                     {"layout_attribute", QJsonObject{{"stretch", 2}}},
                     {"content",
                      QJsonArray{embedded(4, {{"row", 0}, {"col", 0}, {"col_span", 2}}),
                                 QJsonObject{{"target", "horizontal_layout"},
                                             {"layout_attribute", QJsonObject{{"row", 1}, {"col", 1}}},
                                             {"content", QJsonArray{embedded(5, {{"stretch", 1}}),
                                                                    QJsonObject{{"target", "widget"},
                                                                                {"layout_attribute",
                                                                                 QJsonObject{{"stretch", 3}}}}}}}}}},
                 QJsonObject{
                     {"target", "stacked_layout"},
                     {"layout_attribute", QJsonObject{{"stretch", 1}}},
                     {"content", QJsonArray{embedded(6), QJsonObject{{"target", "horizontal_splitter"},
                                                                     {"content", QJsonArray{embedded(7)}}}}}}}}},
        QJsonObject{{"target", "panel_editor"}, {"stretch", 2}, {"viewtype", 8}, {"content", quote(1)}},
    });
}

QLayout *topLayout(CLayoutEditWidget &page)
{
    return page.layout();
}

// The structure everyNodeKind() builds, checked on a page.
void verifyEveryNodeKind(CLayoutEditWidget &page)
{
    // The checks below return from this function only, so a caller that must not go on after a
    // failure has to ask QTest::currentTestFailed().
    auto *top = qobject_cast<QHBoxLayout *>(topLayout(page));
    QVERIFY(top);
    // Three items were described but the row holds four: the built items start at index 1, behind
    // one entry that the page places first. The stretch factors 3, 1 and 2 are therefore looked up
    // at 1, 2 and 3.
    QCOMPARE(top->count(), 4);
    QCOMPARE(top->stretch(1), 3);
    QCOMPARE(top->stretch(2), 1);
    QCOMPARE(top->stretch(3), 2);

    auto *outer = qobject_cast<QSplitter *>(top->itemAt(1)->widget());
    QVERIFY(outer);
    QCOMPARE(outer->objectName(), QStringLiteral("outer"));
    QCOMPARE(outer->orientation(), Qt::Horizontal);
    QCOMPARE(outer->count(), 3);
    auto *inner = qobject_cast<QSplitter *>(outer->widget(0));
    QVERIFY(inner);
    QCOMPARE(inner->orientation(), Qt::Vertical);
    QCOMPARE(inner->widget(0), panelOfType(page, 1));
    QCOMPARE(inner->widget(1), panelOfType(page, 2));
    // Qt numbers a handle after the widget that follows it, so handle(1) lies between panels 1 and
    // 2. It was locked by the attribute of panel 2, which has index 1 and "enable" false.
    QVERIFY(!inner->handle(1)->isEnabled());
    // One locked child takes the handle width of its whole splitter to 0. The outer splitter has
    // no locked child and keeps 2, which shows that the change doesn't spread to the parent.
    QCOMPARE(inner->handleWidth(), 0);
    QCOMPARE(outer->handleWidth(), 2);
    // The middle child is a plain "widget" node: it takes up a place in the splitter, so panel 3
    // stays at index 2, but no panel is made for it.
    QVERIFY(!qobject_cast<CPanelEditor *>(outer->widget(1)));
    QCOMPARE(outer->widget(2), panelOfType(page, 3));

    auto *column = qobject_cast<QVBoxLayout *>(top->itemAt(2)->layout());
    QVERIFY(column);
    QCOMPARE(column->count(), 2);
    QCOMPARE(column->stretch(0), 2);
    QCOMPARE(column->stretch(1), 1);
    auto *grid = qobject_cast<QGridLayout *>(column->itemAt(0)->layout());
    QVERIFY(grid);
    QCOMPARE(grid->itemAtPosition(0, 0)->widget(), panelOfType(page, 4));
    // Panel 4 starts in column 0 with a "col_span" of 2, so asking for the cell at column 1 must
    // give the same widget.
    QCOMPARE(grid->itemAtPosition(0, 1)->widget(), panelOfType(page, 4));
    auto *row = qobject_cast<QHBoxLayout *>(grid->itemAtPosition(1, 1)->layout());
    QVERIFY(row);
    QCOMPARE(row->itemAt(0)->widget(), panelOfType(page, 5));
    QCOMPARE(row->stretch(0), 1);
    QCOMPARE(row->stretch(1), 3);
    auto *stack = qobject_cast<QStackedLayout *>(column->itemAt(1)->layout());
    QVERIFY(stack);
    QCOMPARE(stack->count(), 2);
    QCOMPARE(stack->widget(0), panelOfType(page, 6));
    // A stacked layout holds widgets, and a splitter is one, so the nested splitter is a page of
    // the stack directly, with panel 7 inside it.
    auto *stackedSplitter = qobject_cast<QSplitter *>(stack->widget(1));
    QVERIFY(stackedSplitter);
    QCOMPARE(stackedSplitter->widget(0), panelOfType(page, 7));

    QCOMPARE(top->itemAt(3)->widget(), panelOfType(page, 8));
    // The total rules out a panel built twice or built somewhere the checks above don't look.
    QCOMPARE(panelsOf(page).size(), 8);
}

// Every member of each "layout_attribute" read holds its value in the node written at its place:
// the nodes of read and written, arrays of them at path, in the same order.
void verifyAttributesKept(const QJsonValue &read, const QJsonValue &written, const QString &path)
{
    // The comparison goes one way: members that the page adds when writing are accepted, but one
    // that was read and then lost or altered fails. A node without "content" gives an empty array
    // here, so the recursion ends at the leaves.
    const QJsonArray readNodes = read.toArray();
    const QJsonArray writtenNodes = written.toArray();
    // Checked before the loop because both arrays are walked with one index; a missing or extra
    // node would otherwise pair up the wrong neighbours. The path names the place, such as
    // items[0].content[2].
    QVERIFY2(writtenNodes.size() == readNodes.size(), qPrintable(path));
    for (int i = 0; i < readNodes.size(); ++i) {
        const QString at = QStringLiteral("%1[%2]").arg(path).arg(i);
        const QJsonObject readNode = readNodes.at(i).toObject();
        const QJsonObject writtenNode = writtenNodes.at(i).toObject();
        const QJsonObject readAttribute = readNode.value("layout_attribute").toObject();
        const QJsonObject writtenAttribute = writtenNode.value("layout_attribute").toObject();
        for (auto member = readAttribute.begin(); member != readAttribute.end(); ++member)
            QVERIFY2(writtenAttribute.value(member.key()) == member.value(), qPrintable(at + "." + member.key()));
        // A panel's content is its own description, not the page's nodes.
        if (readNode.value("target") != QJsonValue("panel_editor"))
            verifyAttributesKept(readNode.value("content"), writtenNode.value("content"), at + ".content");
        // A failed check inside the recursive call returns from that call alone. Without this test
        // the loop would go on through the siblings and report further failures that hide the
        // first.
        if (QTest::currentTestFailed())
            return;
    }
}

// The sizes a splitter keeps for its widgets, as its saved state holds them.
QList<int> keptSizes(const QSplitter *splitter)
{
    // Reads just the head of the stream that QSplitter::saveState() writes: a marker, a version,
    // then the list of sizes. The fields after the list are left unread. The order has to match
    // Qt's, as in the state put together by hand in hostileSplitterStateIsBounded().
    QByteArray state = splitter->saveState();
    QDataStream stream(&state, QIODevice::ReadOnly);
    qint32 marker = 0;
    qint32 version = 0;
    QList<int> sizes;
    stream >> marker >> version >> sizes;
    return sizes;
}

QList<QSplitter *> splittersOf(const QWidget &page)
{
    // The search is recursive, so splitters nested in other splitters are found as well.
    // tooDeepIsRefused() relies on that to measure how deep the building went.
    return page.findChildren<QSplitter *>();
}

// The "widget" nodes a page built: the only plain widgets of a page made as sub-windows.
int widgetNodesOf(const QWidget &page)
{
    int count = 0;
    for (const QWidget *widget : page.findChildren<QWidget *>()) {
        // Comparing the meta object accepts QWidget itself and no subclass, where qobject_cast
        // would also let splitters and panels through. The window flag then sets these nodes apart
        // from other plain widgets on the page.
        if (widget->metaObject() == &QWidget::staticMetaObject && widget->windowFlags().testFlag(Qt::SubWindow))
            ++count;
    }
    return count;
}

QJsonObject widgetNode()
{
    return QJsonObject{{"target", "widget"}};
}

// A row of nodes widget nodes: the row's layout and nodes - 1 widgets.
QJsonArray rowOfNodes(int nodes)
{
    QJsonArray widgets;
    for (int i = 1; i < nodes; ++i)
        widgets.append(widgetNode());
    return QJsonArray{QJsonObject{{"target", "horizontal_layout"}, {"content", widgets}}};
}

// nodes nodes at several depths: groups of a row layout holding a splitter of a panel and
// widgets (ten nodes a group) in one column layout, the rest widgets of the column.
QJsonArray nestedNodes(int nodes, int *widgets, int *panels)
{
    const int groupNodes = 10;
    // One node is set aside for the column layout itself. For 25 nodes that leaves 24, which makes
    // 2 groups of ten and a rest of 4.
    const int groups = (nodes - 1) / groupNodes;
    QJsonArray column;
    for (int g = 0; g < groups; ++g) {
        QJsonArray split{QJsonObject{{"target", "panel_editor"}, {"viewtype", 1}, {"content", quote(1)}}};
        // Starts at 3 because the row layout, the splitter and the panel already count towards the
        // group's ten, which leaves seven widgets.
        for (int i = 3; i < groupNodes; ++i)
            split.append(widgetNode());
        // The orientation alternates from group to group, so both kinds of splitter count towards
        // the bound.
        const QJsonObject splitter{{"target", g % 2 ? "vertical_splitter" : "horizontal_splitter"}, {"content", split}};
        column.append(QJsonObject{{"target", "horizontal_layout"}, {"content", QJsonArray{splitter}}});
    }
    // Fills up to the exact number asked for. With 25 nodes the rest is 25 - 1 - 20 = 4, so the
    // caller is told of 2 * 7 + 4 = 18 widgets and 2 panels. Both out parameters are written
    // without a check and must not be null.
    const int rest = nodes - 1 - groups * groupNodes;
    for (int i = 0; i < rest; ++i)
        column.append(widgetNode());
    *widgets = groups * (groupNodes - 3) + rest;
    *panels = groups;
    return QJsonArray{QJsonObject{{"target", "vertical_layout"}, {"content", column}}};
}

} // namespace

// Loads page descriptions into CLayoutEditWidget and checks the widgets that result and the
// description that configure() writes back. Qt Test runs the private slots in the order they are
// declared, feeding a slot from its _data partner where there is one. Each test makes its own
// pages, but they share the host context, so a test that changes copy items, the scheme name or
// the saving flag puts them back at its end. Expected warnings are announced before the page that
// raises them is loaded.
class TestPageDescription : public QObject
{
    Q_OBJECT

private:
    // Holds the user folder for the whole run; the directory is deleted together with this object.
    QTemporaryDir m_userDir;
    // The host context is given the address of this member, so it has to be taken out again before
    // the test object goes away.
    RecordingPrompts m_prompts;

private slots:
    void initTestCase()
    {
        // Goes in ahead of the folders and the prompts, so that it is in place for whatever the
        // setup and the later tests load.
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        useFolders(m_userDir);
        CHostContext::instance().setPrompts(&m_prompts);
    }

    void cleanupTestCase()
    {
        // An empty array clears the copy items. The context outlives this object, which is why the
        // prompts pointer is reset here as well. The warnings are checked last, to cover the steps
        // above too.
        CHostContext::instance().templates().loadCopyItems(QJsonArray());
        CHostContext::instance().setPrompts(nullptr);
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    // The rows fix the rule for the window title: without a text "label" the page keeps its
    // default title, whatever "title" says. With one, "title" is shown, and the label stands in
    // when there is no such key.
    void title_data()
    {
        QTest::addColumn<QJsonObject>("description");
        QTest::addColumn<QString>("title");
        QTest::newRow("label and title") << QJsonObject{{"label", "甲"}, {"title", "标题"}} << QStringLiteral("标题");
        QTest::newRow("label only") << QJsonObject{{"label", "甲"}} << QStringLiteral("甲");
        QTest::newRow("no label keeps the title") << QJsonObject{{"title", "标题"}} << QStringLiteral("自定义");
        // A "title" that is present but not a text is not the same as a missing one: it reads as
        // an empty string, and the label doesn't step in.
        QTest::newRow("title not a text") << QJsonObject{{"label", "甲"}, {"title", 5}} << QString();
        QTest::newRow("label not a text") << QJsonObject{{"label", 5}, {"title", "标题"}} << QStringLiteral("自定义");
    }

    void title()
    {
        QFETCH(QJsonObject, description);
        QFETCH(QString, title);
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(description);
        QCOMPARE(page.windowTitle(), title);
        // The title never goes back into the description.
        QVERIFY(!page.configure().contains("title"));
    }

    void fieldsAndWrongTypes()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(QJsonObject{
            {"label", "甲"}, {"text", "说明"}, {"icon", "a.png"}, {"view_id", "证券交易"}, {"FocusVisible", true}});
        const QJsonObject written = page.configure();
        QCOMPARE(written.value("label"), QJsonValue("甲"));
        QCOMPARE(written.value("text"), QJsonValue("说明"));
        QCOMPARE(written.value("icon"), QJsonValue("a.png"));
        QCOMPARE(written.value("view_id"), QJsonValue("证券交易"));
        // None of these three keys was in the input. They are written with their defaults all the
        // same, so a description that comes back has more members than the one that was read.
        QCOMPARE(written.value("self_adaption"), QJsonValue(false));
        QCOMPARE(written.value("custom"), QJsonValue(false));
        QCOMPARE(written.value("items"), QJsonValue(QJsonArray()));
        // The page adds a date of its own when it writes. Round-trip tests strip it with
        // withoutDate() before they compare two descriptions.
        QVERIFY(written.value("date").isDouble());
        // Unlike the defaults above, "keyguy" is left out when it was not given, and
        // "FocusVisible" is dropped although it was.
        QVERIFY(!written.contains("keyguy"));
        QVERIFY(!written.contains("FocusVisible"));
        QCOMPARE(page.viewId(), QStringLiteral("证券交易"));

        // Imported files may hold anything: each wrong-typed key reads as its default.
        CLayoutEditWidget odd(QByteArrayLiteral("screen"), nullptr);
        // The text "true" is not converted to a boolean, and the object under "items" is not taken
        // for a list with one entry: the first reads as false, the second as no items.
        odd.setConfigure(QJsonObject{{"label", QJsonArray{1}},
                                     {"text", 3},
                                     {"self_adaption", "true"},
                                     {"keyguy", 1},
                                     {"items", QJsonObject{{"a", 1}}}});
        const QJsonObject oddWritten = odd.configure();
        QCOMPARE(oddWritten.value("label"), QJsonValue(""));
        QCOMPARE(oddWritten.value("text"), QJsonValue(""));
        QCOMPARE(oddWritten.value("self_adaption"), QJsonValue(false));
        QVERIFY(!odd.keyGuy());
        QVERIFY(panelsOf(odd).isEmpty());
    }

    void itemsNamedByACopyArray()
    {
        // Two kinds of copy are set up: "pair" stands for a whole array and is named by a plain
        // string in place of "items", while "one" stands for a single object and is named by a
        // {"JsonObject": ...} reference inside the array.
        CHostContext::instance().templates().loadCopyItems(QJsonArray{
            QJsonObject{
                {"CopyItemID", "pair"}, {"Type", "JsonArray"}, {"Value", QJsonArray{quotePanel(1), quotePanel(2)}}},
            QJsonObject{{"CopyItemID", "one"}, {"Type", "JsonObject"}, {"Value", quotePanel(3)}}});

        CLayoutEditWidget named(QByteArrayLiteral("screen"), nullptr);
        named.setConfigure(QJsonObject{{"label", "甲"}, {"items", "pair"}});
        QCOMPARE(panelsOf(named).size(), 2);

        // A free item may itself be a copy reference.
        CLayoutEditWidget referenced(QByteArrayLiteral("screen"), nullptr);
        referenced.setConfigure(freePage(QJsonArray{QJsonObject{{"JsonObject", "one"}}}));
        QVERIFY(panelOfType(referenced, 3));

        CLayoutEditWidget empty(QByteArrayLiteral("screen"), nullptr);
        // A name that matches no copy item leaves the page empty; the text itself is not turned
        // into an item.
        empty.setConfigure(QJsonObject{{"label", "甲"}, {"items", "no such copy"}});
        QVERIFY(panelsOf(empty).isEmpty());
        // The copy items belong to the shared context, so they are cleared before the next test
        // loads a page.
        CHostContext::instance().templates().loadCopyItems(QJsonArray());
    }

    void nodesThatBuildNothingOrSomethingElse()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        // The panels are numbered 1 to 7 so that a missing one points to the rule that dropped it:
        // 4 names no cell, 5 has a negative column, 6 a row far beyond the grid. Panel 7 sits in a
        // proper cell next to them and has to survive, as one bad child must not cost the others.
        page.setConfigure(adaptingPage(QJsonArray{
            QJsonObject{{"target", "diagonal_layout"}, {"content", QJsonArray{embedded(1)}}},
            QJsonObject{{"target", "odd_splitter"}, {"content", QJsonArray{embedded(2)}}},
            QJsonObject{{"target", "widget"}, {"content", QJsonArray{embedded(3)}}},
            QJsonObject{{"target", "grid_layout"},
                        {"content",
                         QJsonArray{embedded(4), embedded(5, {{"row", 0}, {"col", -1}}),
                                    embedded(6, {{"row", 100000}, {"col", 0}}), embedded(7, {{"row", 0}, {"col", 0}}),
                                    QJsonObject(), QJsonObject{{"target", ""}}, QJsonValue(7)}}},
            QJsonObject(),
            QJsonObject{{"target", "unknown"}},
        }));
        // The unknown layout target, the plain widget's content and the grid children without a cell build nothing.
        QVERIFY(!panelOfType(page, 1));
        QVERIFY(!panelOfType(page, 3));
        QVERIFY(!panelOfType(page, 4));
        QVERIFY(!panelOfType(page, 5));
        QVERIFY(!panelOfType(page, 6));
        QVERIFY(panelOfType(page, 7));
        const QList<QSplitter *> splitters = splittersOf(page);
        // Layouts and splitters treat an unknown prefix differently: "diagonal_layout" builds
        // nothing, while "odd_splitter" still becomes a splitter, a horizontal one, and keeps its
        // child.
        QCOMPARE(splitters.size(), 1);
        QCOMPARE(splitters.first()->orientation(), Qt::Horizontal);
        QCOMPARE(splitters.first()->widget(0), panelOfType(page, 2));

        auto *top = qobject_cast<QHBoxLayout *>(page.layout());
        // The count is the leading entry plus the splitter, the plain widget and the grid. The
        // unknown layout, the empty object and the "unknown" target leave no gap in the row.
        QCOMPARE(top->count(), 4);
        QWidget *plain = top->itemAt(2)->widget();
        QVERIFY(plain && !qobject_cast<QSplitter *>(plain));
        // A "widget" node is a leaf: the content given to it is ignored rather than built inside
        // it.
        QVERIFY(plain->children().isEmpty());
        QVERIFY(plain->windowFlags().testFlag(Qt::FramelessWindowHint));
    }

    // A page's grid keeps to 100 rows and columns, fewer than a view's: a child beyond them,
    // or spanning more, is not built.
    void pageGridsStopAtTheirOwnCellLimit()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        // Cells are counted from 0, so 99 is the last valid row or column and 100 the first one
        // refused. Each panel tries one limit at a time and is otherwise valid.
        page.setConfigure(adaptingPage(QJsonArray{QJsonObject{
            {"target", "grid_layout"},
            {"content", QJsonArray{embedded(1, {{"row", 99}, {"col", 99}}), embedded(2, {{"row", 100}, {"col", 0}}),
                                   embedded(3, {{"row", 0}, {"col", 100}}),
                                   embedded(4, {{"row", 1}, {"col", 0}, {"row_span", 100}}),
                                   embedded(5, {{"row", 2}, {"col", 0}, {"col_span", 101}}),
                                   embedded(6, {{"row", 3}, {"col", 0}, {"row_span", -1}})}}}}));
        QVERIFY(panelOfType(page, 1));
        QVERIFY(!panelOfType(page, 2));
        QVERIFY(!panelOfType(page, 3));
        // The span is measured on its own, not added to the row: starting at row 1 with a span of
        // 100 is still accepted, whereas a span of 101 for panel 5 is not.
        QVERIFY(panelOfType(page, 4));
        QVERIFY(!panelOfType(page, 5));
        // In a QGridLayout a span of -1 means reaching to the edge of the grid, so it counts as a
        // valid value and not as one out of range.
        QVERIFY(panelOfType(page, 6));
    }

    void splitterHandlesAndSizes()
    {
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(adaptingPage(QJsonArray{
            // "enable" false without an index locks no handle but narrows them all.
            QJsonObject{{"target", "vertical_splitter"},
                        {"content",
                         QJsonArray{embedded(1, {{"enable", false}}), embedded(2, {{"index", 7}, {"enable", false}})}}},
            QJsonObject{{"target", "horizontal_splitter"},
                        {"content", QJsonArray{embedded(3, {{"stretch", 1}}), embedded(4, {{"stretch", 2}})}}},
        }));
        const QList<QSplitter *> splitters = splittersOf(page);
        QCOMPARE(splitters.size(), 2);
        QSplitter *locked = splitters.at(0);
        QCOMPARE(locked->handleWidth(), 0);
        // Panel 1 gives no index and panel 2 gives 7, which no handle has. Neither picks out a
        // handle, so handle 1 stays enabled even though the width has dropped to 0.
        QVERIFY(locked->handle(1)->isEnabled());
        QVERIFY(locked->opaqueResize() == false);
        QVERIFY(locked->childrenCollapsible());

        // Sizes follow the stretch factors, in units of the widest minimum size hint.
        QSplitter *weighed = splitters.at(1);
        // Taking the wider of the two hints gives both panels room at the smallest factor. With
        // hints of 80 and 120 the unit would be 120, and the factors 1 and 2 would give sizes of
        // 120 and 240.
        const int unit =
            std::max(weighed->widget(0)->minimumSizeHint().width(), weighed->widget(1)->minimumSizeHint().width());
        QVERIFY(unit > 0);
        // The page is not shown in this test, so the sizes are read from the saved state and not
        // from a finished layout.
        QCOMPARE(keptSizes(weighed), (QList<int>{unit, 2 * unit}));
    }

    // A saved splitter state is a file's numbers too: its handle width of 2^31 - 1
    // pixels would keep Qt's layout from ever finishing.
    void hostileSplitterStateIsBounded()
    {
        QByteArray state;
        QDataStream out(&state, QIODevice::WriteOnly);
        // The fields follow the order of QSplitter::saveState(): marker, version, sizes,
        // collapsible children, handle width, opaque resizing, orientation, and whether opaque
        // resizing was set. The huge number appears twice, once as a size and once as the handle
        // width, to test the two bounds separately.
        out << qint32(0xff) << qint32(1) << QList<int>{100, 2147483647} << true << qint32(2147483647) << false
            << qint32(Qt::Vertical) << false;
        // Both warnings come up while setConfigure() reads the state, so they have to be announced
        // before the page is loaded.
        TestSupport::WarningGuard::expect(QStringLiteral("layout: splitter_state size = 2147483647"));
        TestSupport::WarningGuard::expect(QStringLiteral("layout: splitter_state handle = 2147483647"));
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(adaptingPage(QJsonArray{QJsonObject{{"target", "vertical_splitter"},
                                                              {"splitter_state", QString::fromLatin1(state.toBase64())},
                                                              {"content", QJsonArray{embedded(1), embedded(2)}}}}));
        const QList<QSplitter *> splitters = splittersOf(page);
        QCOMPARE(splitters.size(), 1);
        // The handle width is cut down to the largest spacing allowed; the splitter itself is
        // still built with the rest of the state's job done by the page.
        QCOMPARE(splitters.first()->handleWidth(), LayoutBounds::MaxSpacing);
        // Showing the page and handling its events makes Qt carry out the layout, the step that
        // would not end with an unbounded handle.
        page.resize(800, 600);
        page.show();
        QCoreApplication::processEvents();
        HOST_VERIFY_NO_WARNINGS();
    }

    void tooDeepIsRefused()
    {
        // Built from the inside out: the panel is wrapped 40 times, so it ends up beneath 40
        // splitters.
        QJsonObject node = embedded(1);
        for (int i = 0; i < 40; ++i)
            node = QJsonObject{{"target", "vertical_splitter"}, {"content", QJsonArray{node}}};
        TestSupport::WarningGuard::expect(QStringLiteral("nested too deeply"), 1);
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(adaptingPage(QJsonArray{node}));
        HOST_VERIFY_NO_WARNINGS();
        // The outer 32 splitters are kept and the levels below are cut off. The panel sat beneath
        // all 40, so it is never reached.
        QCOMPARE(splittersOf(page).size(), 32);
        QVERIFY(panelsOf(page).isEmpty());

        // A copy object that names itself ends at the same depth.
        CHostContext::instance().templates().loadCopyItems(QJsonArray{
            QJsonObject{{"CopyItemID", "loop"},
                        {"Type", "JsonObject"},
                        {"Value", QJsonObject{{"target", "horizontal_splitter"},
                                              {"content", QJsonArray{QJsonObject{{"JsonObject", "loop"}}}}}}}});
        // The copy is resolved again at each level, so without the depth limit the expansion would
        // have no end.
        TestSupport::WarningGuard::expect(QStringLiteral("nested too deeply"), 1);
        CLayoutEditWidget looped(QByteArrayLiteral("screen"), nullptr);
        looped.setConfigure(adaptingPage(QJsonArray{QJsonObject{
            {"target", "vertical_layout"},
            {"content", QJsonArray{QJsonObject{{"target", "horizontal_splitter"},
                                               {"content", QJsonArray{QJsonObject{{"JsonObject", "loop"}}}}}}}}}));
        HOST_VERIFY_NO_WARNINGS();
        // The vertical layout uses up the first of the 32 levels, which leaves 31 for the
        // splitters. Layouts and splitters therefore count against the same depth.
        QCOMPARE(splittersOf(looped).size(), 31);
        CHostContext::instance().templates().loadCopyItems(QJsonArray());
    }

    // A page builds at most LayoutBounds::MaxNodes nodes, at every depth together: a node past
    // them is not built, one warning names the page and how many it left out, and the rest
    // is built and written back.
    void nodesOfAPage_data()
    {
        QTest::addColumn<QJsonArray>("items");
        QTest::addColumn<int>("leftOut");
        QTest::addColumn<int>("widgets");
        QTest::addColumn<int>("panels");
        const int most = LayoutBounds::MaxNodes;
        // The row layout is itself a node, so a row at the bound has room for one widget fewer
        // than the bound.
        QTest::newRow("widget nodes at the bound") << rowOfNodes(most) << 0 << most - 1 << 0;
        // This row asks for as many widgets as the bound. The layout and all but the last widget
        // are built, and that last one is the single node left out.
        QTest::newRow("widget nodes one past") << rowOfNodes(most + 1) << 1 << most - 1 << 0;
        int widgets = 0;
        int panels = 0;
        const QJsonArray nested = nestedNodes(most, &widgets, &panels);
        QTest::newRow("layouts and splitters at the bound") << nested << 0 << widgets << panels;
        // One more node at the top: what was built before it stays.
        QJsonArray past = nested;
        past.append(widgetNode());
        QTest::newRow("layouts and splitters one past") << past << 1 << widgets << panels;
        // The first items take the bound: each later one is left out with what it holds.
        QJsonArray nestedPast = nested;
        // The added layout would hold nodes of its own, but since it is not built they are not
        // looked at: the warning counts 1, not the whole row.
        nestedPast.append(rowOfNodes(most).first());
        QTest::newRow("a layout past the bound") << nestedPast << 1 << widgets << panels;
        QJsonArray freePanels;
        // Running up to and including the bound gives one item too many. These widgets lie
        // directly on the page with no layout node around them, so here the full bound is
        // available for widgets.
        for (int i = 0; i <= most; ++i)
            freePanels.append(QJsonObject{{"target", "widget"}});
        QTest::newRow("items of the page one past") << freePanels << 1 << most << 0;
    }

    void nodesOfAPage()
    {
        QFETCH(QJsonArray, items);
        QFETCH(int, leftOut);
        QFETCH(int, widgets);
        QFETCH(int, panels);
        // The first arg() fills %1 with the number left out and the second fills %2 with the
        // bound. The text is matched as the page words it, so a change to the wording has to be
        // made here too.
        const QString warning = QStringLiteral("page \"页\": %1 layout nodes not built, nor what they hold (at most "
                                               "%2 in one description)")
                                    .arg(leftOut)
                                    .arg(LayoutBounds::MaxNodes);
        if (leftOut > 0)
            TestSupport::WarningGuard::expect(warning, 1);
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(adaptingPage(items));
        HOST_VERIFY_NO_WARNINGS();
        // An announced warning that never came would still be awaited here. Rows at the bound
        // announce none, and for those the check before this one shows that the page stayed quiet.
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        QCOMPARE(widgetNodesOf(page), widgets);
        QCOMPARE(panelsOf(page).size(), panels);
        // What was built is what the page writes back.
        CLayoutEditWidget again(QByteArrayLiteral("screen"), nullptr);
        // Loading the result again without a warning shows that the nodes left out were not
        // written either, and that what was written keeps within the bound.
        again.setConfigure(page.configure());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(widgetNodesOf(again), widgets);
        QCOMPARE(panelsOf(again).size(), panels);
    }

    // Any number of nodes costs the bound's work: counted by what is built, nothing else.
    void fiftyThousandNodesBuildTheBound()
    {
        const int asked = 50000;
        // The row has 50000 widgets and its layout, 50001 nodes in all, hence the added 1. The
        // layout was built, so here its surplus children are counted one by one.
        TestSupport::WarningGuard::expect(
            QStringLiteral("page \"页\": %1 layout nodes not built").arg(asked + 1 - LayoutBounds::MaxNodes), 1);
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        page.setConfigure(adaptingPage(rowOfNodes(asked + 1)));
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(widgetNodesOf(page), LayoutBounds::MaxNodes - 1);
        // Nothing else grows with what was asked: the page holds what one at the bound holds.
        CLayoutEditWidget atBound(QByteArrayLiteral("screen"), nullptr);
        atBound.setConfigure(adaptingPage(rowOfNodes(LayoutBounds::MaxNodes)));
        // Counts all objects below the page, not just the nodes, so leftovers such as helpers made
        // for refused nodes would show up as a difference.
        QCOMPARE(page.findChildren<QObject *>().size(), atBound.findChildren<QObject *>().size());
    }

    void selfAdaptingPageComesBackAsItWas()
    {
        CLayoutEditWidget first(QByteArrayLiteral("screen"), nullptr);
        // Both pages get the same size; the splitter sizes compared at the end depend on the room
        // available.
        first.resize(1200, 800);
        first.setConfigure(everyNodeKind());
        verifyEveryNodeKind(first);
        first.show();
        // A splitter has real sizes only after its window has been laid out, so the page must be
        // on screen before they are set and read.
        QVERIFY(QTest::qWaitForWindowExposed(&first));
        auto *outer = first.findChild<QSplitter *>(QStringLiteral("outer"));
        QVERIFY(outer);
        outer->setSizes({500, 200, 300});
        // The sizes are read back because the splitter fits the requested values to the width it
        // has; the requested 500, 200 and 300 need not be what it ends up with.
        const QList<int> sizes = outer->sizes();

        const QJsonObject written = first.configure();
        QCOMPARE(written.value("self_adaption"), QJsonValue(true));
        QCOMPARE(written.value("items").toArray().size(), 3);

        // What each node was built with is written back with it, whatever its holder.
        verifyAttributesKept(everyNodeKind().value("items"), written.value("items"), QStringLiteral("items"));
        // A failure in the helper returns from the helper only. Stopping here keeps the second
        // page from adding failures that follow from the first.
        if (QTest::currentTestFailed())
            return;

        CLayoutEditWidget second(QByteArrayLiteral("screen"), nullptr);
        second.resize(1200, 800);
        second.setConfigure(written);
        verifyEveryNodeKind(second);
        second.show();
        QVERIFY(QTest::qWaitForWindowExposed(&second));
        QCOMPARE(second.findChild<QSplitter *>(QStringLiteral("outer"))->sizes(), sizes);
        // Writing the second page must give the same description again, so that repeated loading
        // and saving doesn't drift.
        QCOMPARE(normalized(withoutDate(second.configure())), normalized(withoutDate(written)));
    }

    void freePageComesBackWhereTheUserLeftIt()
    {
        CLayoutEditWidget first(QByteArrayLiteral("screen"), nullptr);
        first.setConfigure(freePage(QJsonArray{sizedPanel(1, 10, 10, 300, 200), sizedPanel(2, 400, 10, 300, 200)}));
        CPanelEditor *moved = panelOfType(first, 1);
        QVERIFY(moved);
        QCOMPARE(moved->geometry(), QRect(10, 10, 300, 200));
        // Moved and resized directly, as a user's drag would leave the panel, so that the written
        // geometry has to come from the widget and not from the description that was loaded.
        moved->move(250, 320);
        moved->resize(320, 180);
        // Selecting raises: the panel is written last, in stacking order.
        first.setCurrentPanel(moved);
        const QJsonObject written = first.configure();
        const QJsonArray items = written.value("items").toArray();
        QCOMPARE(items.size(), 2);
        // Panel 1 came first in the input and now comes last, so the order of "items" carries the
        // stacking and has to be kept by whatever handles a written description.
        QCOMPARE(items.at(1).toObject().value("viewtype"), QJsonValue(1));

        CLayoutEditWidget second(QByteArrayLiteral("screen"), nullptr);
        second.setConfigure(written);
        QCOMPARE(panelOfType(second, 1)->geometry(), QRect(250, 320, 320, 180));
        QCOMPARE(panelOfType(second, 2)->geometry(), QRect(400, 10, 300, 200));
        QCOMPARE(normalized(withoutDate(second.configure())), normalized(withoutDate(written)));
    }

    void loadingHoldsOffSchemeSaving_data()
    {
        QTest::addColumn<bool>("saving");
        QTest::newRow("saving on") << true;
        QTest::newRow("saving off") << false;
    }

    void loadingHoldsOffSchemeSaving()
    {
        QFETCH(bool, saving);
        CSchemeStore &schemes = CHostContext::instance().schemes();
        // Stands in for a window of the program: its scheme callback is called when a save
        // collects what the windows show, so counting the calls counts the saves.
        FakeWindow window;
        int collected = 0;
        window.scheme = [&collected] {
            ++collected;
            return QJsonObject();
        };
        schemes.setSchemeName(QStringLiteral("测试"));
        schemes.setAutoSaveSchemeFlag(saving);

        // A page restored or opened edits nothing: no save follows.
        CLayoutEditWidget restored(QByteArrayLiteral("screen"), nullptr);
        restored.setConfigure(freePage(QJsonArray{quotePanel(1), quotePanel(2), quotePanel(3)}));
        QCOMPARE(panelsOf(restored).size(), 3);
        // Holds in both rows: setConfigure() schedules nothing even with automatic saving on.
        QVERIFY(!schemes.hasScheduledSave());

        // The template the user chose: one save for the whole page, and none at all while a
        // larger rebuild holds saving off.
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        // The same three panels as above, but chosen by the user, so this counts as a change. The
        // three panels together may cause one save and not three.
        page.chooseTemplate(freePage(QJsonArray{quotePanel(1), quotePanel(2), quotePanel(3)}));
        QCOMPARE(panelsOf(page).size(), 3);
        QCOMPARE(schemes.hasScheduledSave(), saving);
        // Runs a due save at once instead of waiting for its time. It also has to succeed in the
        // row where saving is off and nothing is due.
        QVERIFY(schemes.flushScheduledSave());
        QCOMPARE(collected, saving ? 1 : 0);
        // Loading holds saving off for a while and must then put back the value it found, not
        // simply switch saving on. The row with saving off tells the two apart.
        QCOMPARE(schemes.autoSaveSchemeFlag(), saving);

        // The store is shared, so the flag and the name are put back for the tests that follow.
        schemes.setAutoSaveSchemeFlag(true);
        schemes.setSchemeName(QString());
    }

    // A page loaded while a save of an earlier change is still due (a page first brought
    // forward a moment after another) neither writes that save first, describing every window
    // and waiting for the disk in the middle of the user's click, nor loses it: it comes at its
    // time and describes the page whole.
    void loadingLeavesASaveStillDueToItsTime()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        FakeWindow window;
        CLayoutEditWidget page(QByteArrayLiteral("screen"), nullptr);
        int collected = 0;
        // Starts at -1 so that a callback that never ran can't be taken for one that saw an empty
        // page.
        int panelsSeen = -1;
        window.scheme = [&] {
            ++collected;
            panelsSeen = panelsOf(page).size();
            return QJsonObject();
        };
        schemes.setSchemeName(QStringLiteral("测试"));
        // Runs on every way out, including the early return of a failed check. The writes are
        // awaited before the name is cleared, and as the guard is declared after the window and
        // the page, it does its work while both still exist.
        const auto restore = qScopeGuard([&schemes] {
            schemes.waitForSchemeWrites();
            schemes.setSchemeName(QString());
        });
        // Schedules a save while the page is still empty. If it were written early, the callback
        // would see 0 panels instead of 3.
        schemes.arrangementChanged(ArrangementChange::ViewsChosen);
        QVERIFY(schemes.hasScheduledSave());

        page.setConfigure(freePage(QJsonArray{quotePanel(1), quotePanel(2), quotePanel(3)}));
        QCOMPARE(panelsOf(page).size(), 3);
        // Loading must not push the due save through first, and the next check shows that it
        // doesn't cancel it either.
        QCOMPARE(collected, 0);
        QVERIFY(schemes.hasScheduledSave());
        // Lets the save come at its own time instead of flushing it; the limit only keeps the test
        // from waiting forever if it never does.
        QVERIFY(TestSupport::waitUntil([&collected] { return collected > 0; }, TestSupport::BackstopMs));
        QCOMPARE(collected, 1);
        // The callback counts the panels at the moment of saving, so 3 shows that the late save
        // described the loaded page.
        QCOMPARE(panelsSeen, 3);
    }
};

// The test class is declared with Q_OBJECT in a source file and not in a header, so its moc output
// has to be included below it.
HOST_TEST_MAIN(TestPageDescription)
#include "tst_pagedescription.moc"
