// Building widgets from XML layout descriptions: element vocabulary, placement,
// attribute groups, switch bars and pages, and descriptions that make no sense.

#include "core/LayoutBounds.h"
#include "LayoutFixture.h"
#include "panels/PanelCaptionBar.h"
#include "support/TestSupport.h"
#include "views/LayoutImplement.h"

#include <Quillon/Quillon.h>

#include <QBoxLayout>
#include <QGridLayout>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedLayout>
#include <QWidget>

using namespace LayoutFixture;
using Quillon::CQuillonWidget;
using Quillon::CSwitchEx;

namespace {

// The Built is returned even when loadXml refuses the description, so a test can inspect the flag,
// the host and the engine together. The parsed element goes out of scope on return, while
// rootNeedsValidType still asks the engine for its root element afterwards.
std::unique_ptr<Built> build(const QByteArray &xml, int viewType = 3)
{
    std::unique_ptr<Built> b(new Built);
    auto e = element(xml.constData());
    b->ok = b->engine->loadXml(viewType, e.get(), b->host.get());
    return b;
}

// Gives -1 for a widget the box does not hold directly, which keeps "not placed" apart from a
// placed widget with the default stretch of 0.
int stretchOf(QBoxLayout *box, QWidget *widget)
{
    const int index = box->indexOf(widget);
    return index < 0 ? -1 : box->stretch(index);
}

} // namespace

// Each test writes a small description inline, loads it into a fresh host through build(), then
// looks the resulting widgets up by object name. Warnings a description should raise are
// registered before build(), because they are raised while it loads or is laid out. Unless a test
// passes another number, the view type is 3, which matters to the inner groups and to the text of
// the node warning.
class TestLayoutBuild : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the folder outlasts the test functions and is removed
    // with its contents at the end.
    QTemporaryDir m_userDir;

private slots:
    void initTestCase() { startTestCase(m_userDir); }

    void rootNeedsValidType_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<bool>("ok");
        QTest::newRow("vbox") << QByteArray("<View type='0'/>") << true;
        QTest::newRow("stacked") << QByteArray("<View type='3'/>") << true;
        // A missing type is refused, although text that is no number is accepted as 0. The engine
        // therefore has to tell an absent attribute from one that merely reads as 0.
        QTest::newRow("absent") << QByteArray("<View/>") << false;
        // 4 and -1 lie just outside the accepted range of 0 to 3.
        QTest::newRow("four") << QByteArray("<View type='4'/>") << false;
        QTest::newRow("negative") << QByteArray("<View type='-1'/>") << false;
        QTest::newRow("text") << QByteArray("<View type='box'/>") << true; // no number reads as 0
    }

    void rootNeedsValidType()
    {
        QFETCH(QByteArray, xml);
        QFETCH(bool, ok);
        auto b = build(xml);
        QCOMPARE(b->ok, ok);
        // A refused root must leave the host without a layout, so a layout exists exactly when the
        // load succeeded.
        QCOMPARE(b->host->layout() != nullptr, ok);
        // Holds for the refused rows too: the root element stays available after a failed load.
        QVERIFY(b->engine->rootElement());
    }

    // Both the element and the engine's container are null here, so the refusal must come before
    // either is needed.
    void nullElementFails()
    {
        QWidget host;
        CLayoutImplement engine(nullptr);
        QVERIFY(!engine.loadXml(2, nullptr, &host));
    }

    // Three spellings of panel give three panels, and the unknown element adds none. The tolerance
    // does not extend to attribute children: the upper-case ATTR leaves the period undefined,
    // while the lower-case attr beside it delivers 5 as the day count.
    void elementNamesIgnoreCase()
    {
        auto b = build("<View type='0'>"
                       "<panel object='a' type='7'/><Panel object='b' type='8'/><PANEL object='c' type='9'>"
                       "<ATTR key='4004' value='3'/><attr key='4002' value='5'/></PANEL>"
                       "<Unknown object='d'/></View>");
        QVERIFY(b->ok);
        QCOMPARE(b->engine->panels().size(), 3);
        auto *c = b->child<CQuillonWidget>("c");
        QVERIFY(c->panelAttribute(Quillon::PanelAttrPeriod).isUndefined());
        QCOMPARE(c->panelAttribute(Quillon::PanelAttrDayCount).toInt(), 5);
        QCOMPARE(c->panelType(), 9);
    }

    // A child without a stretch attribute gets 0, Qt's own default, and the value belongs to the
    // child's place in the box, not to the widget.
    void boxStretch()
    {
        auto b = build("<View type='0'><panel object='a' stretch='3'/><panel object='b'/></View>");
        auto *box = qobject_cast<QBoxLayout *>(b->host->layout());
        QVERIFY(box);
        QCOMPARE(stretchOf(box, b->child("a")), 3);
        QCOMPARE(stretchOf(box, b->child("b")), 0);
    }

    // What a child element may be depends on the layout type around it, and a refused child is
    // dropped while its siblings are still built. A type 1 box refuses captions and scroll areas
    // that a type 0 box takes, and a stacked layout refuses nested layouts, switches and captions.
    void childrenAcceptedByContainer()
    {
        auto h = build("<View type='1'>"
                       "<caption object='cap' type='0'/><scrollArea object='sa'/><panel object='p'/>"
                       "<switch object='sw'/><web object='w'/></View>");
        QVERIFY(h->ok);
        QVERIFY(!h->child("cap"));
        QCOMPARE(h->host->findChildren<QScrollArea *>().size(), 0);
        QVERIFY(h->child("p"));
        QVERIFY(h->child("sw"));

        auto s = build("<View type='3'>"
                       "<layout type='0'><panel object='inner'/></layout>"
                       "<switch object='sw'/><caption object='cap' type='0'/><panel object='p'/><scrollArea/></View>");
        QVERIFY(!s->child("inner"));
        QVERIFY(!s->child("sw"));
        QVERIFY(!s->child("cap"));
        QVERIFY(s->child("p"));
        // The two pages are the panel and the scroll area. Counting them also proves that no
        // refused child left an empty page behind, which would shift the page numbers.
        QCOMPARE(qobject_cast<QStackedLayout *>(s->host->layout())->count(), 2);

        auto v = build("<View type='0'><caption object='cap' type='0' text='标题'/><scrollArea/></View>");
        auto *cap = v->child<CPanelCaptionBar>("cap");
        QVERIFY(cap);
        QCOMPARE(cap->title(), QStringLiteral("标题"));
        QCOMPARE(v->host->findChildren<QScrollArea *>().size(), 1);
    }

    // A splitter manages widgets only, so of the five children the panel, the widget and the
    // scroll area are counted, while the web element and the layout add nothing. The orientation
    // number 2 is the value of Qt::Vertical.
    void splitterChildren()
    {
        auto b =
            build("<View type='0'><splitter object='sp' orientation='2' handle='7' collapsible='0' sizes='100,,200'>"
                  "<panel object='a'/><widget object='w' type='0'/><scrollArea/><web/><layout type='0'/>"
                  "</splitter></View>");
        auto *sp = b->child<QSplitter>("sp");
        QVERIFY(sp);
        QCOMPARE(sp->count(), 3);
        QCOMPARE(sp->orientation(), Qt::Vertical);
        QCOMPARE(sp->handleWidth(), 7);
        QVERIFY(!sp->childrenCollapsible());
        QCOMPARE(sp->widget(0)->objectName(), QStringLiteral("a"));
        // QSplitter reparents what is added to it, so the panel belongs to the splitter and no
        // longer to the host.
        QCOMPARE(sp->widget(0)->parentWidget(), sp);
    }

    // Sizes are applied when there are enough of them for the widgets. Empty entries are skipped
    // and do not count as zero, and surplus entries do no harm.
    void splitterSizes()
    {
        // Two sizes for three widgets: Qt's own sizes stay.
        auto two = build("<View type='0'><splitter object='sp' sizes='100,200'>"
                         "<panel/><panel/><panel/></splitter></View>");
        auto *sp = two->child<QSplitter>("sp");
        const QList<int> before = sp->sizes();
        QCOMPARE(before.size(), 3);
        QVERIFY(before != (QList<int>{100, 200}));

        // Dropping the empty entry turns "100,,200,50" into 100, 200 and 50, one for each widget.
        // The widgets expand, so their own policies do not stop the splitter from following these
        // numbers.
        auto three = build("<View type='0'><splitter object='sp' orientation='1' sizes='100,,200,50' policy='Fixed'>"
                           "<widget type='0' policy='Expanding'/><widget type='0' policy='Expanding'/>"
                           "<widget type='0' policy='Expanding'/></splitter></View>");
        auto *sp3 = three->child<QSplitter>("sp");
        const QList<int> sizes = sp3->sizes();
        QCOMPARE(sizes.size(), 3);
        // QSplitter scales the requested sizes to the room it has, so the exact pixels are not
        // fixed and only their order is compared: 200 over 100 over 50.
        QVERIFY2(sizes.at(1) > sizes.at(0) && sizes.at(0) > sizes.at(2),
                 qPrintable(QString::number(sizes.at(0)) + "," + QString::number(sizes.at(1)) + ","
                            + QString::number(sizes.at(2))));
    }

    // A grid child needs both col and row. A child missing one of them is reported and left out,
    // and the rest of the grid is still built.
    void gridPlacement()
    {
        // Two warnings are due, one for "nocol" and one for the unknown element, which both have a
        // row but no col. The position is thus checked even for an element name the engine does
        // not know.
        TestSupport::WarningGuard::expect(QStringLiteral("GridLayout child item MUST have col and row attributes."), 2);
        auto b = build("<View type='2'>"
                       "<panel object='a' col='1' row='2'/>"
                       "<panel object='b' col='0' row='0' rowSpan='2' colSpan='3'/>"
                       "<panel object='nocol' row='1'/>"
                       "<anything row='1'/>"
                       "<web object='w' col='5' row='5'/>"
                       "</View>");
        QVERIFY(b->ok);
        auto *grid = qobject_cast<QGridLayout *>(b->host->layout());
        int row, col, rowSpan, colSpan;
        grid->getItemPosition(grid->indexOf(b->child("a")), &row, &col, &rowSpan, &colSpan);
        // getItemPosition reports the row first, so col 1 and row 2 come back as {2, 1}. The spans
        // default to 1.
        QCOMPARE(QVector<int>({row, col, rowSpan, colSpan}), QVector<int>({2, 1, 1, 1}));
        grid->getItemPosition(grid->indexOf(b->child("b")), &row, &col, &rowSpan, &colSpan);
        QCOMPARE(QVector<int>({row, col, rowSpan, colSpan}), QVector<int>({0, 0, 2, 3}));
        QVERIFY(!b->child("nocol"));
        QCOMPARE(b->engine->panels().size(), 2);
        HOST_VERIFY_NO_WARNINGS();
    }

    // With two pages the valid indexes are 0 and 1, so sel 2 falls back to the first page. When a
    // switch bar drives the layout, sel loses: the bar runs its first page item after the build
    // and brings page "a" to the front.
    void stackedSelection_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("current");
        QTest::newRow("sel out of range")
            << QByteArray("<View type='3' sel='2'><panel object='a'/><panel object='b'/></View>")
            << QStringLiteral("a");
        QTest::newRow("sel 1") << QByteArray("<View type='3' sel='1'><panel object='a'/><panel object='b'/></View>")
                               << QStringLiteral("b");
        QTest::newRow("sel with switch bar")
            << QByteArray("<View type='0'><layout type='3' sel='1' switch='pg'><panel object='a'/><panel object='b'/>"
                          "</layout><switch object='pg'/></View>")
            << QStringLiteral("a");
    }

    void stackedSelection()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, current);
        auto b = build(xml);
        QVERIFY(b->ok);
        // findChild searches recursively, so it reaches a stacked layout nested in a box as well
        // as one set directly on the host.
        QStackedLayout *stacked = b->host->findChild<QStackedLayout *>();
        if (!stacked)
            stacked = qobject_cast<QStackedLayout *>(b->host->layout());
        QVERIFY(stacked);
        QCOMPARE(stacked->currentWidget()->objectName(), current);
    }

    void sizePolicy_data()
    {
        QTest::addColumn<QByteArray>("policy");
        QTest::addColumn<int>("horizontal");
        QTest::addColumn<int>("vertical");
        // A null array stands for a missing attribute. The result is then Fixed in both
        // directions, not Qt's usual Preferred.
        QTest::newRow("absent") << QByteArray() << int(QSizePolicy::Fixed) << int(QSizePolicy::Fixed);
        // One word sets both directions. With two words the first is horizontal and the second
        // vertical.
        QTest::newRow("Expanding") << QByteArray("Expanding") << int(QSizePolicy::Expanding)
                                   << int(QSizePolicy::Expanding);
        QTest::newRow("Expanding,Fixed") << QByteArray("Expanding,Fixed") << int(QSizePolicy::Expanding)
                                         << int(QSizePolicy::Fixed);
        // The blank stays part of the second word, so " Expanding" is not recognised and the
        // vertical policy falls back to Fixed.
        QTest::newRow("blank after comma")
            << QByteArray("Preferred, Expanding") << int(QSizePolicy::Preferred) << int(QSizePolicy::Fixed);
    }

    void sizePolicy()
    {
        QFETCH(QByteArray, policy);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        // Writing policy='' would test an empty value, so for the null row the attribute is left
        // out altogether.
        const QByteArray attr = policy.isNull() ? QByteArray() : " policy='" + policy + "'";
        auto b = build("<View type='0'><panel object='p'" + attr + "/></View>");
        const QSizePolicy sp = b->child("p")->sizePolicy();
        QCOMPARE(int(sp.horizontalPolicy()), horizontal);
        QCOMPARE(int(sp.verticalPolicy()), vertical);
    }

    // A plain w or h fixes both limits, and minw then overrides the lower one: w 200 with minw 100
    // gives a range of 100 to 200, while h 50 alone gives 50 to 50. Title, group and events are
    // stored as dynamic properties, and the empty entry in 'a,,b' is dropped.
    void sizeLimitsAndGroups()
    {
        // 99999999999 does not fit an int, so it is read as the largest int, 2147483647. The
        // warning shows that number, and the limit is then lowered to 16777215, which is
        // QWIDGETSIZE_MAX.
        TestSupport::WarningGuard::expect(QStringLiteral("layout: maxh = 2147483647 out of range [0, 16777215]"));
        auto b = build("<View type='0'><panel object='p' w='200' minw='100' h='50' title='T' group='g' "
                       "event='a,,b' show='0'/><panel object='q' maxh='99999999999'/></View>");
        QWidget *p = b->child("p");
        QCOMPARE(p->minimumWidth(), 100);
        QCOMPARE(p->maximumWidth(), 200);
        QCOMPARE(p->minimumHeight(), 50);
        QCOMPARE(p->maximumHeight(), 50);
        QCOMPARE(p->property("__panel_title__").toString(), QStringLiteral("T"));
        QCOMPARE(p->property("__group_name__").toString(), QStringLiteral("g"));
        QCOMPARE(p->property("__event__").toStringList(), QStringList({"a", "b"}));
        QVERIFY(p->isHidden());
        QCOMPARE(b->child("q")->maximumHeight(), QWIDGETSIZE_MAX);
        HOST_VERIFY_NO_WARNINGS();
    }

    // Choosing an item shows the widgets it names and hides those named only by the bar's other
    // items. Widgets that no item names are left alone, whatever their state.
    void switchItemsShowAndHide()
    {
        auto b = build("<View type='0'>"
                       "<panel object='a'/><panel object='b'/>"
                       "<switch object='sw'><item label='A' show='a'/><item label='AB' show='a,b,sw'/>"
                       "<item label='missing show'/></switch>"
                       "<panel object='later'/></View>");
        auto *bar = b->child<CSwitchEx>("sw");
        // The third item names no widgets to show, so it is not added and the indexes stay 0 and
        // 1.
        QCOMPARE(bar->count(), 2);
        QCOMPARE(bar->GetCurSel(), 0);
        // The first item ran at once: a shown, b and the bar hidden.
        QVERIFY(!b->child("a")->isHidden());
        QVERIFY(b->child("b")->isHidden());
        QVERIFY(bar->isHidden());
        // The bar is hidden at this point, yet selecting on it must still work. Item 1 names "sw"
        // itself, so the bar comes back with it.
        bar->SetCurSel(1, true);
        QVERIFY(!b->child("b")->isHidden());
        QVERIFY(!bar->isHidden());
        b->child("later")->hide();
        bar->SetCurSel(0, true);
        QVERIFY(b->child("later")->isHidden()); // never touched by the bar's items
        b->child("later")->show();
        bar->SetCurSel(1, true);
        QVERIFY(!b->child("later")->isHidden());

        // A widget named by an item that is gone is skipped.
        delete b->child("b");
        // Item 0 has to hide "b", which was deleted behind the bar's back. A plain pointer kept
        // since the build would dangle here; instead the step is skipped and "a" is still shown.
        bar->SetCurSel(0, true);
        QVERIFY(!b->child("a")->isHidden());
    }

    // Orientation 2 is vertical. A missing or unknown orientation, such as 9, gives a horizontal
    // bar. Without attributes the mode is 2 and the margins are all zero.
    void switchConstruction()
    {
        auto b = build("<View type='0'><switch object='v' orientation='2' mode='7' size='44'/>"
                       "<switch object='h'/><switch object='odd' orientation='9'/></View>");
        QCOMPARE(b->child<CSwitchEx>("v")->orientation(), Qt::Vertical);
        QCOMPARE(b->child<CSwitchEx>("v")->mode(), 7);
        QCOMPARE(b->child<CSwitchEx>("v")->itemSize(), 44);
        QCOMPARE(b->child<CSwitchEx>("h")->orientation(), Qt::Horizontal);
        QCOMPARE(b->child<CSwitchEx>("h")->mode(), 2);
        QCOMPARE(b->child<CSwitchEx>("h")->contentsMargins(), QMargins());
        QCOMPARE(b->child<CSwitchEx>("odd")->orientation(), Qt::Horizontal);
    }

    // Panels of a view of type 2 share one fixed inner group, so they match across engines as
    // well. For type 3 the group is generated once per engine: its panels agree with each other,
    // but differ from those of the next engine built from the same kind of description.
    void innerGroups()
    {
        auto chart = build("<View type='0'><panel/><panel/></View>", 2);
        for (CQuillonWidget *panel : chart->engine->panels())
            QCOMPARE(panel->innerGroup(), QByteArrayLiteral("view_type_chart"));
        auto other = build("<View type='0'><panel/><panel/></View>", 3);
        const QByteArray group = other->engine->panels().first()->innerGroup();
        QVERIFY(group.startsWith('{'));
        QCOMPARE(other->engine->panels().last()->innerGroup(), group);
        QCOMPARE(other->engine->panels().first()->messageGroup(), other->engine->messageGroup());
        auto again = build("<View type='0'><panel/></View>", 3);
        QVERIFY(again->engine->panels().first()->innerGroup() != group);
    }

    // A stacked layout that names a switch gets one bar item per page. The layout comes before its
    // bar in the description, so the two can only be joined once both are built. The second
    // stacked layout names a bar that does not exist and must not disturb the first.
    void switchPagesWiring()
    {
        auto b = build("<View type='0'>"
                       "<layout type='3' switch='pages'>"
                       "<panel object='one' type='1' style='1'><attr key='4008' value='3'/></panel>"
                       "<panel object='two' type='42' style='1'/>"
                       "<widget object='three' type='0'><panel object='inner' type='1'/></widget>"
                       "</layout>"
                       "<switch object='pages'><item label='own' show='pages'/></switch>"
                       "<layout type='3' switch='nobar'><panel object='x'/></layout>"
                       "</View>");
        auto *bar = b->child<CSwitchEx>("pages");
        // The bar's own item sits at index 0, so page n is reached through item n + 1: item 1 is
        // "one", item 2 is "two" and item 3 is "three".
        QCOMPARE(bar->count(), 4); // its own item first, then one per page
        QCOMPARE(bar->itemAt(1)->text(), QStringLiteral("one"));
        QCOMPARE(bar->itemAt(3)->text(), QStringLiteral("three"));
        // The first page item ran: the first page is current.
        QCOMPARE(bar->GetCurSel(), 1);
        // A layout is not a widget and owns none, so the page's parent is the widget whose top
        // layout is the box. Its first item is the stacked layout.
        auto *stacked = qobject_cast<QStackedLayout *>(b->child("one")->parentWidget()->layout()->itemAt(0)->layout());
        QVERIFY(stacked);
        QCOMPARE(stacked->property("__switch_name__").toString(), QStringLiteral("pages"));

        // Leaving the bare list panel for the follower hands nothing over.
        auto *two = b->child<CQuillonWidget>("two");
        // The group is taken from the page being left, so the test moves from "one" to "two"
        // directly. "two" must stay without a group.
        bar->SetCurSel(2, true);
        QVERIFY(two->panelAttribute(Quillon::PanelAttrGroup).isUndefined());
        // From a container page holding a list, the follower gets its group.
        b->child<CQuillonWidget>("inner")->setPanelAttribute(Quillon::PanelAttrGroup, 14);
        // Passing through "three" is needed: only when that page is left for "two" is the group 14
        // of its inner list handed over.
        bar->SetCurSel(3, true);
        QCOMPARE(stacked->currentWidget()->objectName(), QStringLiteral("three"));
        bar->SetCurSel(2, true);
        QCOMPARE(two->panelAttribute(Quillon::PanelAttrGroup).toInt(), 14);
        QCOMPARE(stacked->currentWidget(), two);

        // A list page gets its stock notification switched off when shown.
        auto *one = b->child<CQuillonWidget>("one");
        // Switched on first, so that the later check proves showing the page turned it off.
        one->notifyStockChanged(true);
        bar->SetCurSel(1, true);
        QVERIFY(!one->stockChangeNotified());

        // A page that says it is not supported hides its item.
        emit two->Support(false);
        QVERIFY(bar->itemAt(2)->isHidden());
    }

    // The panel comes first under the name "pages", so the layout's switch name leads to a widget
    // that is no bar. The load still succeeds, and the real bar of the same name gets no page
    // items.
    void switchNameOwnedByOtherWidget()
    {
        auto b = build("<View type='0'><panel object='pages'/>"
                       "<layout type='3' switch='pages'><panel object='a'/></layout>"
                       "<switch object='pages'/></View>");
        QVERIFY(b->ok);
        // A missing bar becomes -1, so the comparison with 0 fails with a readable number instead
        // of dereferencing null.
        QCOMPARE(b->child<CSwitchEx>("pages") ? b->child<CSwitchEx>("pages")->count() : -1, 0);
    }

    // Unlike the root, an inner widget or caption without a type does not fail the load. It is
    // left out together with its contents, and the two panels around it remain as the only layout
    // items.
    void widgetWithoutTypeIsNotPlaced()
    {
        auto b = build("<View type='0'><panel object='a'/><widget object='w'><panel object='inside'/></widget>"
                       "<caption object='c'/><panel object='b'/></View>");
        QVERIFY(b->ok);
        QVERIFY(!b->child("w"));
        QVERIFY(!b->child("c"));
        QVERIFY(!b->child("inside"));
        QCOMPARE(b->host->layout()->count(), 2);
    }

    // The caption is a container: its type chooses the layout inside it, and panels placed there
    // become its children.
    void captionHoldsItsLayout()
    {
        auto b = build("<View type='0'><caption object='cap' text='盘口' textStyle='bold' type='1'>"
                       "<panel object='inCaption'/></caption></View>");
        auto *cap = b->child<CPanelCaptionBar>("cap");
        QVERIFY(cap);
        QCOMPARE(b->child("inCaption")->parentWidget(), cap);
        // isVisibleTo asks whether the button would show if the caption did, which works without
        // showing the host. The description asks for no close button.
        QVERIFY(!cap->findChild<QWidget *>(QStringLiteral("close"))->isVisibleTo(cap));
        auto *label = cap->findChild<QWidget *>(QStringLiteral("title"));
        QCOMPARE(label->property("bold").toBool(), true);
    }

    // Layouts, widgets and splitters all count as levels of one limit, the root among them.
    void nestingLimit_data()
    {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("close");
        QTest::newRow("widgets") << QByteArray("<widget type='1'>") << QByteArray("</widget>");
        QTest::newRow("layouts") << QByteArray("<layout type='0'>") << QByteArray("</layout>");
        QTest::newRow("splitters") << QByteArray("<splitter>") << QByteArray("</splitter>");
    }

    void nestingLimit()
    {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, close);
        // Because the root counts, levels - 1 wrappers are written: for 3 levels that is the View
        // and two wrappers, with the panel in the inner one. The panel itself is not a level, so
        // it is still built at exactly MaxNesting.
        const auto nested = [&](int levels) {
            // The root is the first level.
            return "<View type='0'>" + open.repeated(levels - 1) + "<panel object='bottom'/>"
                   + close.repeated(levels - 1) + "</View>";
        };
        auto deepest = build(nested(LayoutBounds::MaxNesting));
        QVERIFY(deepest->ok);
        QVERIFY(deepest->child("bottom"));
        auto tooDeep = build(nested(LayoutBounds::MaxNesting + 1));
        // Going past the limit cuts off the branch but does not fail the load.
        QVERIFY(tooDeep->ok);
        QVERIFY(!tooDeep->child("bottom"));
    }

    // Descriptions no layout designer writes must still leave a working program.
    void pathologicalDescriptions()
    {
        // Far deeper than the engine builds, within what the parser takes.
        QByteArray deep = "<View type='0'>";
        // The root and 200 widgets make 201 levels. The check below that "bottom" is missing
        // relies on MaxNesting being smaller than that.
        for (int i = 0; i < 200; ++i)
            deep += "<widget type='0'>";
        deep += "<panel object='bottom'/>";
        for (int i = 0; i < 200; ++i)
            deep += "</widget>";
        deep += "</View>";
        auto d = build(deep);
        QVERIFY(d->ok);
        QVERIFY(!d->child("bottom"));

        QByteArray splitters = "<View type='0'>";
        for (int i = 0; i < 200; ++i)
            splitters += "<splitter>";
        for (int i = 0; i < 200; ++i)
            splitters += "</splitter>";
        splitters += "</View>";
        // The result is a temporary, so tearing the nested splitters down again is exercised in
        // the same statement.
        QVERIFY(build(splitters)->ok);

        // Just the start of each message is given, up to the offending value; the range that
        // follows is left open.
        for (const char *bounded : {"space = 2147483647", "margin = -5", "w = -10", "minh = 2147483647"})
            TestSupport::WarningGuard::expect(QStringLiteral("layout: ") + QLatin1String(bounded));
        // A cell position beyond use drops the panel, since moving it elsewhere would put it in
        // the wrong place. Odd spans are tolerated: "near" is kept with a rowSpan of 99999 and a
        // colSpan of -3.
        auto huge = build("<View type='2' space='2147483647' margin='-5'>"
                          "<panel object='far' col='2147483647' row='2147483647' rowSpan='2147483647'/>"
                          "<panel object='near' col='1' row='1' rowSpan='99999' colSpan='-3' w='-10' "
                          "minh='2147483647'/>"
                          "</View>");
        QVERIFY(huge->ok);
        QVERIFY(!huge->child("far"));
        QVERIFY(huge->child("near"));
        huge->host->resize(300, 200);
        // Building alone does not compute a geometry. Activating the grid makes Qt work with the
        // accepted spans and sizes, which is where excessive values would hurt.
        huge->host->layout()->activate();
        HOST_VERIFY_NO_WARNINGS();
    }

    // Numbers no screen can use are bounded, each with a warning, before Qt sees them:
    // a splitter handle of 2^31 - 1 pixels kept Qt's layout from ever finishing.
    void hostileNumbersAreBounded()
    {
        for (const char *bounded : {"space = 99999", "handle = 2147483647", "sizes = 2147483647", "sizes = -5",
                                    "stretch = 2147483647", "minw = 2147483647", "maxw = -1", "size = 2147483647"})
            TestSupport::WarningGuard::expect(QStringLiteral("layout: ") + QLatin1String(bounded));
        // Left and right.
        TestSupport::WarningGuard::expect(QStringLiteral("layout: margin = 500"), 2);
        auto b = build("<View type='0' space='99999'>"
                       "<splitter object='s' handle='2147483647' sizes='2147483647,-5' stretch='2147483647'>"
                       "<panel object='a' minw='2147483647'/><panel object='b' maxw='-1'/></splitter>"
                       "<switch object='sw' size='2147483647' margin='500,0'><item label='A' show='s'/></switch>"
                       "</View>");
        QVERIFY(b->ok);
        auto *box = qobject_cast<QBoxLayout *>(b->host->layout());
        QVERIFY(box);
        QCOMPARE(box->spacing(), LayoutBounds::MaxSpacing);
        auto *splitter = b->child<QSplitter>("s");
        QCOMPARE(splitter->handleWidth(), LayoutBounds::MaxSpacing);
        // A stretch written on the splitter applies to its place in the surrounding box, so it is
        // read from the box.
        QCOMPARE(box->stretch(box->indexOf(splitter)), LayoutBounds::MaxStretch);
        QCOMPARE(b->child("a")->minimumWidth(), LayoutBounds::MaxSize);
        // Negative limits are raised to 0, while excessive ones are lowered to their maximum.
        QCOMPARE(b->child("b")->maximumWidth(), 0);

        // Laid out and shown in finite time.
        b->host->resize(1024, 768);
        b->host->show();
        b->host->layout()->activate();
        // Showing and laying out post further events. They have to be processed here, or the test
        // could end before the expensive work starts.
        QCoreApplication::processEvents();
        QCOMPARE(splitter->sizes().size(), 2);
        HOST_VERIFY_NO_WARNINGS();
    }

    // A view's layout builds at most LayoutBounds::MaxNodes nodes at every depth together; what
    // is past them is not built, nor what it holds, and one warning names the view's layout.
    void nodesOfAView_data()
    {
        QTest::addColumn<QByteArray>("open");
        QTest::addColumn<QByteArray>("close");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("built");
        // The rows sit on both sides of the bound. Inside a wrapper one node is already spent, so
        // only MaxNodes - 1 children fit, however many are asked for.
        const int most = LayoutBounds::MaxNodes;
        QTest::newRow("children at the bound") << QByteArray() << QByteArray() << most << most;
        QTest::newRow("children one past") << QByteArray() << QByteArray() << most + 1 << most;
        // The widget holding them is a node of its own.
        QTest::newRow("in a widget at the bound")
            << QByteArray("<widget type='1'>") << QByteArray("</widget>") << most - 1 << most - 1;
        QTest::newRow("in a widget one past")
            << QByteArray("<widget type='1'>") << QByteArray("</widget>") << most << most - 1;
        QTest::newRow("far past, nested") << QByteArray("<layout type='1'>") << QByteArray("</layout>") << 20000
                                          << most - 1;
    }

    void nodesOfAView()
    {
        QFETCH(QByteArray, open);
        QFETCH(QByteArray, close);
        QFETCH(int, asked);
        QFETCH(int, built);
        // For "in a widget one past", MaxNodes children are asked for and MaxNodes - 1 built, so
        // the warning must report 1.
        const int leftOut = asked - built;
        // The 3 in the text matches the view type build() passes by default; another default there
        // would change the expected message.
        const QString warning = QStringLiteral("layout 3: %1 layout nodes not built, nor what they hold (at most %2 "
                                               "in one description)")
                                    .arg(leftOut)
                                    .arg(LayoutBounds::MaxNodes);
        // Registered only when something is left out. In the rows at the bound, an expected
        // warning would never arrive.
        if (leftOut > 0)
            TestSupport::WarningGuard::expect(warning, 1);
        QByteArray xml = "<View type='0'>" + open;
        // Numbering the widgets in document order makes the cut visible by name: those built are
        // w0 up to w(built - 1).
        for (int i = 0; i < asked; ++i)
            xml += "<widget type='0' object='w" + QByteArray::number(i) + "'/>";
        xml += close + "</View>";
        auto b = build(xml);
        QVERIFY(b->ok);
        HOST_VERIFY_NO_WARNINGS();
        // The expected warning must have arrived, not merely been allowed.
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
        // The last node within the bound exists and the next number does not, which pins the cut
        // to the exact node.
        QVERIFY(b->child(QByteArray("w" + QByteArray::number(built - 1)).constData()));
        QVERIFY(!b->child(QByteArray("w" + QByteArray::number(built)).constData()));
    }

    // Covers the tests that do not check for stray warnings themselves.
    void cleanupTestCase() { HOST_VERIFY_NO_WARNINGS(); }
};

// The class with Q_OBJECT is defined in this source file, so its generated moc code has to be
// included below.
HOST_TEST_MAIN(TestLayoutBuild)
#include "tst_layoutbuild.moc"
