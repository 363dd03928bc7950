// One layout of a description as every builder assembles it: the layout of each kind,
// the cells a grid takes, a child placed by the kind of its layout with its stretch
// bounded, and the one nesting limit.

#include "support/TestSupport.h"

#include "core/LayoutAssembly.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QStackedLayout>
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
};

HOST_TEST_MAIN(TestLayoutAssembly)
#include "tst_layoutassembly.moc"
