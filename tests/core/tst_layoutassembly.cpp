// One layout of a description as every builder assembles it: the layout of each kind,
// the cells a grid takes, a child placed by the kind of its layout with its stretch
// bounded, the one nesting limit, and the one bound on the nodes of a description, alone
// and within a restore.

#include "support/TestSupport.h"

#include "core/LayoutAssembly.h"
#include "core/RestoreBudget.h"

#include <SaveFile.h>

#include <QBoxLayout>
#include <QDir>
#include <QGridLayout>
#include <QStackedLayout>
#include <QTemporaryDir>
#include <QWidget>

#include <memory>
#include <vector>

using Kind = CLayoutAssembly::Kind;
using Cell = CLayoutAssembly::Cell;

Q_DECLARE_METATYPE(Cell)

class TestLayoutAssembly : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }
    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void layoutOfEachKind()
    {
        CLayoutAssembly vbox(Kind::VBox), hbox(Kind::HBox), grid(Kind::Grid), stacked(Kind::Stacked);
        const std::unique_ptr<QLayout> owned[] = {
            std::unique_ptr<QLayout>(vbox.layout()), std::unique_ptr<QLayout>(hbox.layout()),
            std::unique_ptr<QLayout>(grid.layout()), std::unique_ptr<QLayout>(stacked.layout())};
        QVERIFY(qobject_cast<QVBoxLayout *>(vbox.layout()) && vbox.box() && !vbox.grid() && !vbox.stacked());
        QVERIFY(qobject_cast<QHBoxLayout *>(hbox.layout()) && hbox.box() && !hbox.grid() && !hbox.stacked());
        QVERIFY(grid.grid() == grid.layout() && !grid.box() && !grid.stacked());
        QVERIFY(stacked.stacked() == stacked.layout() && !stacked.box() && !stacked.grid());
        for (const auto &layout : owned)
            QVERIFY(!layout->parent());
    }

    void validCells_data()
    {
        QTest::addColumn<Cell>("cell");
        QTest::addColumn<bool>("valid");
        const int last = LayoutBounds::MaxGridCells - 1;
        QTest::newRow("first") << Cell{0, 0, 1, 1} << true;
        QTest::newRow("last row and column") << Cell{last, last, 1, 1} << true;
        QTest::newRow("row beyond") << Cell{last + 1, 0, 1, 1} << false;
        QTest::newRow("column beyond") << Cell{0, last + 1, 1, 1} << false;
        QTest::newRow("negative row") << Cell{-1, 0, 1, 1} << false;
        QTest::newRow("negative column") << Cell{0, -1, 1, 1} << false;
        QTest::newRow("spans to the far edge") << Cell{0, 0, -1, -1} << true;
        QTest::newRow("longest span") << Cell{0, 0, LayoutBounds::MaxGridCells, 1} << true;
        QTest::newRow("span too long") << Cell{0, 0, 1, LayoutBounds::MaxGridCells + 1} << false;
        QTest::newRow("empty span") << Cell{0, 0, 0, 1} << false;
        QTest::newRow("span below -1") << Cell{0, 0, 1, -2} << false;
    }

    void validCells()
    {
        QFETCH(Cell, cell);
        QFETCH(bool, valid);
        QCOMPARE(CLayoutAssembly::isValidCell(cell), valid);
    }

    void placing()
    {
        QWidget parent;
        CLayoutAssembly row(Kind::HBox);
        parent.setLayout(row.layout());
        QVERIFY(row.place(new QWidget, 3, Cell()));
        QVERIFY(row.place(new QVBoxLayout, 2, Cell()));
        TestSupport::WarningGuard::expect(QStringLiteral("layout: stretch = 2147483647"));
        QVERIFY(row.place(new QWidget, INT_MAX, Cell()));
        TestSupport::WarningGuard::expect(QStringLiteral("layout: stretch = -4"));
        QVERIFY(row.place(new QWidget, -4, Cell()));
        QCOMPARE(row.box()->stretch(0), 3);
        QCOMPARE(row.box()->stretch(1), 2);
        QCOMPARE(row.box()->stretch(2), LayoutBounds::MaxStretch);
        QCOMPARE(row.box()->stretch(3), 0);

        QWidget gridParent;
        CLayoutAssembly grid(Kind::Grid);
        gridParent.setLayout(grid.layout());
        auto *widget = new QWidget;
        QVERIFY(grid.place(widget, 9, Cell{1, 2, 1, 3}));
        auto *nested = new QVBoxLayout;
        QVERIFY(grid.place(nested, 9, Cell{4, 0, 2, 1}));
        int r = 0, c = 0, rs = 0, cs = 0;
        grid.grid()->getItemPosition(grid.grid()->indexOf(widget), &r, &c, &rs, &cs);
        QCOMPARE(QList<int>({r, c, rs, cs}), QList<int>({1, 2, 1, 3}));
        grid.grid()->getItemPosition(1, &r, &c, &rs, &cs);
        QCOMPARE(grid.grid()->itemAt(1)->layout(), nested);
        QCOMPARE(QList<int>({r, c, rs, cs}), QList<int>({4, 0, 2, 1}));

        // Pages are widgets: a layout is no page.
        QWidget stackParent;
        CLayoutAssembly stacked(Kind::Stacked);
        stackParent.setLayout(stacked.layout());
        QVERIFY(stacked.place(new QWidget, 5, Cell{7, 7, 1, 1}));
        std::unique_ptr<QLayout> refused(new QVBoxLayout);
        QVERIFY(!stacked.place(refused.get(), 0, Cell()));
        QCOMPARE(stacked.stacked()->count(), 1);
    }

    void oneNestingLimit()
    {
        int depth = 0;
        {
            std::vector<std::unique_ptr<CLayoutAssembly::Level>> levels;
            for (int i = 0; i < LayoutBounds::MaxNesting; ++i) {
                levels.push_back(std::make_unique<CLayoutAssembly::Level>(depth));
                QVERIFY(!levels.back()->refused());
            }
            const CLayoutAssembly::Level beyond(depth);
            QVERIFY(beyond.refused());
            QCOMPARE(depth, LayoutBounds::MaxNesting + 1);
        }
        // Each level ends with its scope, refused or not.
        QCOMPARE(depth, 0);
    }

    // Every node up to the bound is built, each one past it is left out, and the end of the
    // build tells it once, naming the description and the count.
    void oneNodeLimit_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("leftOut");
        QTest::newRow("at the bound") << LayoutBounds::MaxNodes << 0;
        QTest::newRow("one past") << LayoutBounds::MaxNodes + 1 << 1;
        QTest::newRow("far past") << 50000 << 50000 - LayoutBounds::MaxNodes;
    }

    void oneNodeLimit()
    {
        QFETCH(int, asked);
        QFETCH(int, leftOut);
        const QString warning = QStringLiteral("layout 16: %1 layout nodes not built, nor what they hold (at most %2 "
                                               "in one description)")
                                    .arg(leftOut)
                                    .arg(LayoutBounds::MaxNodes);
        if (leftOut > 0)
            TestSupport::WarningGuard::expect(warning);
        {
            CLayoutAssembly::Nodes nodes(nullptr, QStringLiteral("layout 16"));
            int built = 0;
            for (int i = 0; i < asked; ++i)
                built += nodes.take() ? 1 : 0;
            QCOMPARE(built, LayoutBounds::MaxNodes);
            QCOMPARE(nodes.built(), built);
            QCOMPARE(nodes.leftOut(), leftOut);
            QCOMPARE(nodes.refused(), 0);
            QVERIFY(TestSupport::WarningGuard::awaits(warning) || leftOut == 0);
        }
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
    }

    // Within a restore every node is the restore's too: once its total is spent the rest is
    // refused and the restore tells it once for the file; what a description left out past its
    // own bound is in the file's line too, and either marks the file, so that its next save
    // keeps it aside.
    void nodesOfARestore()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString scheme = QDir(dir.path()).absoluteFilePath(QStringLiteral("scheme.json"));
        const int full = CRestoreBudget::MaxNodes / LayoutBounds::MaxNodes;
        TestSupport::WarningGuard::expect(QStringLiteral("page \"0\": 5 layout nodes not built, nor what they hold "
                                                         "(at most %1 in one description)")
                                              .arg(LayoutBounds::MaxNodes));
        const QString told = scheme
                             + QStringLiteral(": only part of it loaded (the start): 7 layout nodes (at most %1 in "
                                              "all), 5 layout nodes (at most %2 in one description) dropped;")
                                   .arg(CRestoreBudget::MaxNodes)
                                   .arg(LayoutBounds::MaxNodes);
        TestSupport::WarningGuard::expect(told);
        CRestoreBudget budget;
        {
            const CRestoreBudget::Scope start(budget, CRestoreBudget::Source::Restore, QStringLiteral("the start"));
            const CRestoreBudget::Scope file(budget, CRestoreBudget::Source::UserFile, scheme);
            for (int k = 0; k < full; ++k) {
                CLayoutAssembly::Nodes nodes(&budget, QStringLiteral("page \"%1\"").arg(k));
                for (int i = 0; i < LayoutBounds::MaxNodes + (k == 0 ? 5 : 0); ++i)
                    nodes.take();
                QCOMPARE(nodes.built(), LayoutBounds::MaxNodes);
            }
            QVERIFY(SaveFile::isMarkedTrimmed(scheme));
            QCOMPARE(budget.remaining(CRestoreBudget::Kind::Node), 0);
            // Refused by the restore, which tells it: the description says nothing.
            CLayoutAssembly::Nodes last(&budget, QStringLiteral("page \"last\""));
            for (int i = 0; i < 7; ++i)
                QVERIFY(!last.take());
            QCOMPARE(last.refused(), 7);
            QCOMPARE(last.leftOut(), 0);
        }
        QVERIFY(!TestSupport::WarningGuard::awaits(told));
    }

    // Web views are nodes that cost a web page each: one description builds at most
    // LayoutBounds::MaxWebViews, whatever its node bound leaves, and tells the rest once; the
    // other nodes of the description go on being built.
    void webViewsOfOneDescription_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("leftOut");
        QTest::newRow("at the bound") << LayoutBounds::MaxWebViews << 0;
        QTest::newRow("one past") << LayoutBounds::MaxWebViews + 1 << 1;
        QTest::newRow("999 of them") << 999 << 999 - LayoutBounds::MaxWebViews;
    }

    void webViewsOfOneDescription()
    {
        QFETCH(int, asked);
        QFETCH(int, leftOut);
        const QString warning = QStringLiteral("layout 16: %1 web views not built (at most %2 in one description)")
                                    .arg(leftOut)
                                    .arg(LayoutBounds::MaxWebViews);
        if (leftOut > 0)
            TestSupport::WarningGuard::expect(warning);
        {
            CLayoutAssembly::Nodes nodes(nullptr, QStringLiteral("layout 16"));
            int webViews = 0;
            for (int i = 0; i < asked; ++i)
                webViews += nodes.take() && nodes.takeWebView() ? 1 : 0;
            QCOMPARE(webViews, LayoutBounds::MaxWebViews);
            QCOMPARE(nodes.webViews(), webViews);
            QCOMPARE(nodes.webViewsLeftOut(), leftOut);
            QCOMPARE(nodes.webViewsRefused(), 0);
            QVERIFY(nodes.take());
            QVERIFY(TestSupport::WarningGuard::awaits(warning) || leftOut == 0);
        }
        QVERIFY(!TestSupport::WarningGuard::awaits(warning));
    }

    // Within a restore the web views of every description are the restore's too: once its
    // total is spent the rest is refused, and the file the layouts came from is told once with
    // what each rule dropped. Its store writes back every element whole: it is not marked.
    void webViewsOfARestore()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString layout = QDir(dir.path()).absoluteFilePath(QStringLiteral("layout.xml"));
        const int descriptions = CRestoreBudget::MaxWebViews / LayoutBounds::MaxWebViews;
        const QString description = QStringLiteral("layout 0: 2 web views not built (at most %1 in one description)")
                                        .arg(LayoutBounds::MaxWebViews);
        TestSupport::WarningGuard::expect(description);
        const QString told =
            layout
            + QStringLiteral(": only part of it loaded (the start): 3 web views (at most %1 in all), 2 "
                             "web views (at most %2 in one description) dropped")
                  .arg(CRestoreBudget::MaxWebViews)
                  .arg(LayoutBounds::MaxWebViews);
        TestSupport::WarningGuard::expect(told);
        CRestoreBudget budget;
        {
            const CRestoreBudget::Scope start(budget, CRestoreBudget::Source::Restore, QStringLiteral("the start"));
            const CRestoreBudget::Scope file(budget, CRestoreBudget::Source::File, layout);
            for (int k = 0; k < descriptions; ++k) {
                CLayoutAssembly::Nodes nodes(&budget, QStringLiteral("layout %1").arg(k));
                for (int i = 0; i < LayoutBounds::MaxWebViews + (k == 0 ? 2 : 0); ++i) {
                    QVERIFY(nodes.take());
                    nodes.takeWebView();
                }
                QCOMPARE(nodes.webViews(), LayoutBounds::MaxWebViews);
            }
            QCOMPARE(budget.remaining(CRestoreBudget::Kind::WebView), 0);
            // Refused by the restore, which tells it: the description says nothing.
            CLayoutAssembly::Nodes last(&budget, QStringLiteral("layout last"));
            for (int i = 0; i < 3; ++i)
                QVERIFY(last.take() && !last.takeWebView());
            QCOMPARE(last.refused(), 3);
            QCOMPARE(last.webViewsRefused(), 3);
            QCOMPARE(last.webViewsLeftOut(), 0);
        }
        QVERIFY(!TestSupport::WarningGuard::awaits(told));
        QVERIFY(!SaveFile::isMarkedTrimmed(layout));
    }
};

HOST_TEST_MAIN(TestLayoutAssembly)
#include "tst_layoutassembly.moc"
