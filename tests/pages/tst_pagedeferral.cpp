// The pages behind the one in front of a restored workspace wait until they come forward:
// a held page takes from the restore what its build takes, answers for its description
// (counts, title, scheme) and builds exactly that; a page only a build can measure, or one
// the restore has not room for, is built at once. Those beside the tab in front are built
// ahead of the user's visit when the program is idle, after any other idle work, one per
// turn, and show as a page built at its visit does.

#include "core/ArrangementBounds.h"
#include "core/HostContext.h"
#include "core/IdleWorkQueue.h"
#include "core/RestoreBudget.h"
#include "core/ViewTemplateStore.h"
#include "PageFixture.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "support/TradeLockScope.h"

#include <QJsonArray>
#include <QTabBar>
#include <QWidget>

using namespace PageFixture;
using TestSupport::WarningGuard;

namespace {

using Budget = CRestoreBudget;

QJsonObject content(const QString &kind, const QJsonArray &items, const QString &layout = QString())
{
    QJsonObject object{{QStringLiteral("PanelType"), kind}, {QStringLiteral("items"), items}};
    if (!layout.isEmpty())
        object.insert(QStringLiteral("layout"), layout);
    return object;
}

QJsonObject panelOf(int viewType, const QJsonObject &panelContent)
{
    return QJsonObject{{QStringLiteral("viewtype"), viewType},
                       {QStringLiteral("label"), QStringLiteral("面板")},
                       {QStringLiteral("content"), panelContent}};
}

QJsonObject inCell(QJsonObject item, int row, int column)
{
    item.insert(QStringLiteral("row"), row);
    item.insert(QStringLiteral("col"), column);
    return item;
}

// Layouts nested that deep, a quote innermost.
QJsonObject nested(int depth)
{
    QJsonObject node = quote(1, QStringLiteral("分时"));
    for (int i = 0; i < depth; ++i)
        node = content(QStringLiteral("Layout"), QJsonArray{node}, QStringLiteral("vbox"));
    return node;
}

QJsonObject workspaceOf(const QJsonObject &held)
{
    return QJsonObject{{QStringLiteral("panels"), QJsonArray{freePage({quotePanel(100)}), held}},
                       {QStringLiteral("current"), 0}};
}

bool sameCounts(const ArrangementCounts &a, const ArrangementCounts &b)
{
    return a.pages == b.pages && a.panels == b.panels && a.nodes == b.nodes && a.views == b.views
           && a.dialogs == b.dialogs && a.frames == b.frames;
}

QString countsText(const ArrangementCounts &c)
{
    return QStringLiteral("pages %1 panels %2 nodes %3").arg(c.pages).arg(c.panels).arg(c.nodes);
}

// The pages of the view still held, by index.
QList<int> heldPages(const CLayoutEditView &view)
{
    QList<int> held;
    for (int i = 0; i < view.pageCount(); ++i) {
        if (view.page(i)->isDeferred())
            held << i;
    }
    return held;
}

// A workspace entry of pages of one quote panel each, of panel types 101 on, that one in front.
QJsonObject pagesOfOnePanel(int pages, int current)
{
    QJsonArray list;
    for (int i = 0; i < pages; ++i)
        list.append(freePage({quotePanel(101 + i)}));
    return QJsonObject{{QStringLiteral("panels"), list}, {QStringLiteral("current"), current}};
}

// Where each panel of the page lies and what it shows.
QStringList panelsShown(const CLayoutEditWidget &page)
{
    QStringList shown;
    for (CPanelEditor *panel : panelsOf(page)) {
        const QRect at = panel->geometry();
        shown << QStringLiteral("%1 %2,%3 %4x%5 %6")
                     .arg(panel->viewType())
                     .arg(at.x())
                     .arg(at.y())
                     .arg(at.width())
                     .arg(at.height())
                     .arg(panel->isVisible());
    }
    return shown;
}

} // namespace

class TestPageDeferral : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        PanelFixture::useFolders(m_userDir);
        QVERIFY(PanelFixture::loadTradeLibrary());
    }

    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }

    void aHeldPageBuildsWhatItCounted_data()
    {
        QTest::addColumn<QJsonArray>("items");
        // Warnings the build gives, once for each of the two builds of the page.
        QTest::addColumn<QString>("warning");
        const QJsonObject q1 = quote(1, QStringLiteral("自选"));
        const QJsonObject q7 = quote(7, QStringLiteral("分时"));
        QTest::newRow("quote panels") << QJsonArray{quotePanel(101), quotePanel(102), quotePanel(101)} << QString();
        QTest::newRow("every kind of content") << panelsOfEveryKind(quotePanel(101), 1) << QString();
        QTest::newRow("nested layouts, tabs and widgets") << QJsonArray{panelOf(
            103, content(QStringLiteral("Layout"),
                         QJsonArray{content(QStringLiteral("Layout"), QJsonArray{q1, q7}, QStringLiteral("hbox")),
                                    content(QStringLiteral("TabWidget"),
                                            QJsonArray{q1, content(QStringLiteral("Widget"), QJsonArray{q7},
                                                                   QStringLiteral("vbox"))}),
                                    content(QStringLiteral("Widget"), QJsonArray{q1, q7}, QStringLiteral("stacked"))},
                         QStringLiteral("vbox")))} << QString();
        QTest::newRow("a grid's item outside the grid") << QJsonArray{panelOf(
            104, content(QStringLiteral("Layout"), QJsonArray{inCell(q1, 0, 0), inCell(q7, -1, 0)},
                         QStringLiteral("grid")))} << QStringLiteral("QGridLayout can't place item");
        QTest::newRow("a layout within switched pages") << QJsonArray{panelOf(
            105, content(QStringLiteral("Layout"),
                         QJsonArray{q1, content(QStringLiteral("Layout"), QJsonArray{q7}, QStringLiteral("vbox"))},
                         QStringLiteral("stacked")))} << QStringLiteral("QStackedLayout can't add type:");
        QTest::newRow("an item that is no panel") << QJsonArray{quotePanel(101), QJsonObject()} << QString();
    }

    // What the restore took for the held page is what its build takes, and what a build of
    // the description at once takes: nothing is counted twice or left out of the bounds.
    void aHeldPageBuildsWhatItCounted()
    {
        QFETCH(QJsonArray, items);
        QFETCH(QString, warning);
        if (!warning.isEmpty())
            WarningGuard::expect(warning, 2);
        const QJsonObject held = freePage(items);
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(workspaceOf(held));
        QCOMPARE(view.pageCount(), 2);
        CLayoutEditWidget *page = view.page(1);
        QVERIFY(page->isDeferred());
        QVERIFY(panelsOf(*page).isEmpty());
        QCOMPARE(view.tabName(1), held.value(QStringLiteral("label")).toString());
        const ArrangementCounts counted = page->arrangement();
        const PanelOpenCounts open = page->openCounts();

        CLayoutEditWidget atOnce(QByteArrayLiteral("{screen}"), nullptr);
        atOnce.setConfigure(held);
        QVERIFY2(sameCounts(counted, atOnce.arrangement()),
                 qPrintable(countsText(counted) + QStringLiteral(" against ") + countsText(atOnce.arrangement())));

        view.tabBar()->setCurrentIndex(1);
        QVERIFY(!page->isDeferred());
        QVERIFY2(sameCounts(page->arrangement(), counted),
                 qPrintable(countsText(page->arrangement()) + QStringLiteral(" against ") + countsText(counted)));
        QCOMPARE(panelsOf(*page).size(), counted.panels);
        QCOMPARE(page->openCounts(), open);
        QCOMPARE(page->openCounts(), atOnce.openCounts());
        HOST_VERIFY_NO_WARNINGS();
    }

    void pagesOnlyABuildCanMeasureAreBuiltAtOnce_data()
    {
        QTest::addColumn<QJsonObject>("page");
        QTest::addColumn<int>("panels");
        QTest::addColumn<QStringList>("warnings");
        QJsonObject embedded = quotePanel(101);
        embedded.insert(QStringLiteral("target"), QStringLiteral("panel_editor"));
        QJsonObject wizard = freePage({quotePanel(101)});
        wizard.insert(QStringLiteral("keyguy"), true);
        QTest::newRow("laid out") << adaptingPage({embedded}) << 1 << QStringList();
        QTest::newRow("keyboard wizard") << wizard << 1 << QStringList();
        QTest::newRow("a panel with a tool limit")
            << freePage({quotePanel(101, QJsonObject{{QStringLiteral("OpenNum"), 2}})}) << 1 << QStringList();
        QTest::newRow("content no builder knows")
            << freePage({brokenPanel(101)}) << 1
            << QStringList{QStringLiteral("unsupport PanelType"), QStringLiteral("create panel fail")};
        QTest::newRow("nested deeper than a build goes")
            << freePage({panelOf(101, nested(LayoutBounds::MaxNesting + 1))}) << 1
            << QStringList{QStringLiteral("panel description nested deeper than")};
    }

    void pagesOnlyABuildCanMeasureAreBuiltAtOnce()
    {
        QFETCH(QJsonObject, page);
        QFETCH(int, panels);
        QFETCH(QStringList, warnings);
        for (const QString &warning : qAsConst(warnings))
            WarningGuard::expect(warning);
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(workspaceOf(page));
        QCOMPARE(view.pageCount(), 2);
        QVERIFY(!view.page(1)->isDeferred());
        QCOMPARE(panelsOf(*view.page(1)).size(), panels);
        HOST_VERIFY_NO_WARNINGS();
    }

    // Held only when the restore has room for all of it; otherwise built at once, and the
    // restore's bound drops what it drops from a page built then.
    void aPageIsHeldOnlyWhenTheRestoreHasRoomForAllOfIt_data()
    {
        QTest::addColumn<int>("room");
        QTest::addColumn<bool>("held");
        QTest::addColumn<int>("built");
        QTest::newRow("room for all of it") << 3 << true << 3;
        QTest::newRow("room for all but one panel") << 2 << false << 2;
    }

    void aPageIsHeldOnlyWhenTheRestoreHasRoomForAllOfIt()
    {
        QFETCH(int, room);
        QFETCH(bool, held);
        QFETCH(int, built);
        Budget &budget = CHostContext::instance().restoreBudget();
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        if (!held)
            WarningGuard::expect(QStringLiteral("only part of it loaded"));
        {
            const Budget::Scope restore(budget, Budget::Source::Restore, QStringLiteral("start"));
            // The page in front takes one panel.
            while (budget.room(Budget::Kind::Panel) > room + 1)
                QVERIFY(budget.take(Budget::Kind::Panel));
            view.loadPages(workspaceOf(freePage({quotePanel(101), quotePanel(102), quotePanel(103)})));
            QCOMPARE(view.page(1)->isDeferred(), held);
            QCOMPARE(view.page(1)->arrangement().panels, built);
        }
        view.tabBar()->setCurrentIndex(1);
        QCOMPARE(panelsOf(*view.page(1)).size(), built);
        HOST_VERIFY_NO_WARNINGS();
    }

    // Saved before it is built, a held page keeps its description as it was read; the tab
    // brought forward builds it, and a template renamed meanwhile names it anew.
    void aHeldPageSavesItsDescriptionAndFollowsARename()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        QJsonObject held = freePage(panelsOfEveryKind(quotePanel(101), 1));
        held.insert(QStringLiteral("label"), QStringLiteral("我的模板"));
        held.insert(QStringLiteral("view_id"), QStringLiteral("我的模板"));
        view.loadPages(workspaceOf(held));
        QVERIFY(view.page(1)->isDeferred());

        QJsonObject saved = view.pagesScheme().value(QStringLiteral("panels")).toArray().at(1).toObject();
        QVERIFY(saved.contains(QStringLiteral("date")));
        saved.remove(QStringLiteral("date"));
        QCOMPARE(saved, held);

        emit CHostContext::instance().templates().viewRenameEnd(QStringLiteral("我的模板"), QStringLiteral("新名"));
        QCOMPARE(view.tabName(1), QStringLiteral("新名"));
        view.tabBar()->setCurrentIndex(1);
        QVERIFY(!view.page(1)->isDeferred());
        QCOMPARE(view.tabName(1), QStringLiteral("新名"));
        QCOMPARE(view.page(1)->label(), QStringLiteral("新名"));
        QCOMPARE(view.page(1)->viewId(), QStringLiteral("新名"));
        QCOMPARE(panelsOf(*view.page(1)).size(), 4);
    }

    // Locked while held, the page's trade panels come up locked when it is brought forward.
    void aHeldPageBuiltWhileLockedBringsItsTradePanelsUpLocked()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(workspaceOf(freePage({tradePanel(201), quotePanel(101)})));
        CLayoutEditWidget *page = view.page(1);
        QVERIFY(page->isDeferred());
        TradeLockScope lock(true);
        view.tabBar()->setCurrentIndex(1);
        CPanelEditor *trade = panelOfType(*page, 201);
        QVERIFY(trade);
        QVERIFY(trade->isLocked());
        QVERIFY(!panelOfType(*page, 101)->isLocked());
    }

    // Once the program is idle, the held pages beside the tab in front are built, the next
    // one first, one per turn of the event loop, after the idle work queued before and after
    // them (the web views of the windows a start shows); the others wait for their visit.
    // A tab the user brings forward has the held ones beside it built next.
    void thePagesBesideTheOneInFrontAreBuiltAheadWhenIdle()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        CIdleWorkQueue &queue = CHostContext::instance().idleWorkQueue();
        // Those of the views of earlier tests, gone, are passed over.
        const int queuedBefore = queue.pendingAhead();
        view.loadPages(pagesOfOnePanel(5, 1));
        // Nothing built before the program is idle.
        QCOMPARE(heldPages(view), (QList<int>{0, 2, 3, 4}));
        QCOMPARE(queue.pendingAhead(), queuedBefore + 2);
        QStringList turns;
        QWidget later;
        queue.enqueue(&later, [&turns](QWidget &) { turns << QStringLiteral("other work"); });
        QList<QList<int>> seen{heldPages(view)};
        const auto record = [&] {
            const QList<int> held = heldPages(view);
            if (held != seen.last()) {
                seen << held;
                turns << QStringLiteral("page");
            }
            return queue.pendingAhead() == 0 && queue.pending() == 0;
        };
        QVERIFY(TestSupport::waitUntil(record, TestSupport::BackstopMs));
        QCOMPARE(turns, (QStringList{"other work", "page", "page"}));
        QCOMPARE(seen, (QList<QList<int>>{{0, 2, 3, 4}, {0, 3, 4}, {3, 4}}));

        view.tabBar()->setCurrentIndex(2);
        QCOMPARE(heldPages(view), (QList<int>{3, 4}));
        QCOMPARE(queue.pendingAhead(), 1);
        QVERIFY(TestSupport::waitUntil([&queue] { return queue.pendingAhead() == 0; }, TestSupport::BackstopMs));
        QCOMPARE(heldPages(view), QList<int>{4});
        QCOMPARE(panelsOf(*view.page(3)).size(), 1);
        QCOMPARE(view.page(3)->arrangement().panels, 1);
    }

    // A page built ahead shows as one built when the user brings it forward: the same panels
    // in the same places, the same description, and it counts the same.
    void aPageBuiltAheadShowsAsOneBuiltAtItsVisit()
    {
        const QJsonObject held = freePage(panelsOfEveryKind(quotePanel(101), 1));
        FakeContainer aheadContainer;
        FakeContainer visitContainer;
        CLayoutEditView ahead(&aheadContainer, nullptr);
        CLayoutEditView atVisit(&visitContainer, nullptr);
        for (CLayoutEditView *view : {&ahead, &atVisit}) {
            view->resize(1000, 700);
            view->loadPages(workspaceOf(held));
            QVERIFY(view->page(1)->isDeferred());
        }
        // Both views' pages are queued; the one built at its visit is brought forward first.
        atVisit.tabBar()->setCurrentIndex(1);
        QVERIFY(!atVisit.page(1)->isDeferred());
        CIdleWorkQueue &queue = CHostContext::instance().idleWorkQueue();
        QVERIFY(TestSupport::waitUntil([&queue] { return queue.pendingAhead() == 0; }, TestSupport::BackstopMs));
        QVERIFY(!ahead.page(1)->isDeferred());
        ahead.tabBar()->setCurrentIndex(1);
        for (CLayoutEditView *view : {&ahead, &atVisit}) {
            view->show();
            QVERIFY(QTest::qWaitForWindowExposed(view));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        CLayoutEditWidget &built = *ahead.page(1);
        CLayoutEditWidget &visited = *atVisit.page(1);
        QCOMPARE(panelsShown(built), panelsShown(visited));
        QCOMPARE(withoutDate(built.configure()), withoutDate(visited.configure()));
        QVERIFY(sameCounts(built.arrangement(), visited.arrangement()));
        QCOMPARE(built.openCounts(), visited.openCounts());
    }

    // A panel the user adds to a held page joins what it holds.
    void aPanelAddedToAHeldPageJoinsItsPanels()
    {
        FakeContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(workspaceOf(freePage({quotePanel(101), quotePanel(102)})));
        CLayoutEditWidget *page = view.page(1);
        QVERIFY(page->isDeferred());
        QVERIFY(page->createPanel(page, quotePanel(103), true, false));
        QVERIFY(!page->isDeferred());
        QCOMPARE(page->arrangement().panels, 3);
        QCOMPARE(panelsOf(*page).size(), 3);
    }
};

HOST_TEST_MAIN(TestPageDeferral)
#include "tst_pagedeferral.moc"
