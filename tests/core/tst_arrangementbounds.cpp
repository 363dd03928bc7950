// What the user adds to the arrangement against the figures a start builds: an addition
// that takes one figure past its bound is refused, naming that figure and the count the
// arrangement would reach; one that stays at the bound is not; and what is open already is
// never blamed on an addition of another kind.

#include "support/TestSupport.h"

#include "core/ArrangementBounds.h"
#include "core/RestoreBudget.h"

using Refusal = CArrangementBounds::Refusal;
using Budget = CRestoreBudget;

// Table-driven checks of CArrangementBounds: a row pairs the counts already open with those an
// addition brings, and the slot of the same name feeds the pair to check() and compares the
// refusal with the row's kind and total. The rows take their edges from the CRestoreBudget
// constants, so a changed budget moves the tested edges with it. A second table does the same for
// the panels of a single page, through checkPage(). ArrangementCounts is declared a metatype so
// that QTest can carry it as a column; refusal kinds travel as plain int.
Q_DECLARE_METATYPE(ArrangementCounts)

namespace {

// Takes five figures by position; nodes is not among them and keeps its default, so the rows about
// nodes set that field themselves.
ArrangementCounts counts(int frames, int views, int pages, int panels, int dialogs)
{
    ArrangementCounts c;
    c.frames = frames;
    c.views = views;
    c.pages = pages;
    c.panels = panels;
    c.dialogs = dialogs;
    return c;
}

} // namespace

class TestArrangementBounds : public QObject
{
    Q_OBJECT

private slots:
    void additionsAtAndPastEachFigure_data()
    {
        QTest::addColumn<ArrangementCounts>("open");
        QTest::addColumn<ArrangementCounts>("added");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("reached");
        const ArrangementCounts none;
        const int frames = Budget::MaxFrames;
        const int views = Budget::MaxViews;
        const int pages = Budget::MaxPages;
        // A start keeps a panel for every floating dialog.
        const int panels = CArrangementBounds::MaxPanelsOnPages;
        // Ties the two constants together: pages full of panels plus every dialog come to exactly
        // MaxPanels. On a mismatch QCOMPARE returns here, before a row is added.
        QCOMPARE(panels, Budget::MaxPanels - Budget::MaxDialogs);
        const int dialogs = Budget::MaxDialogs;
        // Bounds are inclusive: (frames - 1) + 1 equals the bound and passes, while the next row
        // reaches frames + 1 and is refused.
        QTest::newRow("window up to the bound") << counts(frames - 1, 1, 0, 0, 0) << counts(1, 1, 0, 0, 0)
                                                << int(Refusal::None) << 0;
        QTest::newRow("window past the bound")
            << counts(frames, 1, 0, 0, 0) << counts(1, 1, 0, 0, 0) << int(Refusal::Frames) << frames + 1;
        QTest::newRow("view up to the bound") << counts(1, views - 1, 0, 0, 0) << counts(0, 1, 0, 0, 0)
                                              << int(Refusal::None) << 0;
        QTest::newRow("view past the bound")
            << counts(1, views, 0, 0, 0) << counts(0, 1, 0, 0, 0) << int(Refusal::Views) << views + 1;
        // Two figures land on their bounds in one addition: (pages - 1) + 1 and (panels - 10) +
        // 10.
        QTest::newRow("page with its panels up to both bounds")
            << counts(1, 1, pages - 1, panels - 10, 0) << counts(0, 0, 1, 10, 0) << int(Refusal::None) << 0;
        QTest::newRow("page past the pages") << counts(1, 1, pages, 0, 0) << counts(0, 0, 1, 0, 0)
                                             << int(Refusal::Pages) << pages + 1;
        // Panels reach (panels - 5) + 6 = panels + 1. The 10 + 1 pages have to stay within
        // MaxPages, or the refusal would name the pages instead.
        QTest::newRow("page whose panels pass the panels")
            << counts(1, 1, 10, panels - 5, 0) << counts(0, 0, 1, 6, 0) << int(Refusal::Panels) << panels + 1;
        // The pages' panels are full here and the last dialog is still accepted, so a dialog must
        // not be counted against that figure.
        QTest::newRow("dialog up to the bound") << counts(1, 1, 0, panels, dialogs - 1) << counts(0, 0, 0, 0, 1)
                                                << int(Refusal::None) << 0;
        QTest::newRow("dialog past the bound") << counts(1, 1, 0, 0, dialogs) << counts(0, 0, 0, 0, 1)
                                               << int(Refusal::Dialogs) << dialogs + 1;
        ArrangementCounts nodesOpen = counts(1, 1, 0, 0, 0);
        nodesOpen.nodes = Budget::MaxNodes - 10;
        ArrangementCounts nodesAdded;
        nodesAdded.nodes = 10;
        QTest::newRow("nodes up to the bound") << nodesOpen << nodesAdded << int(Refusal::None) << 0;
        // The row above holds its own copy of the counts, so raising 10 to 11 changes only the
        // next row: (MaxNodes - 10) + 11 = MaxNodes + 1.
        nodesAdded.nodes = 11;
        QTest::newRow("nodes past the bound") << nodesOpen << nodesAdded << int(Refusal::Nodes) << Budget::MaxNodes + 1;
        // The window, the first figure, is named when a copy of a window passes several.
        QTest::newRow("window whose copy passes every figure")
            << counts(frames, views, pages, panels, dialogs) << counts(1, 1, 1, 1, 0) << int(Refusal::Frames)
            << frames + 1;
        // Views past their bound already (as no start leaves them) are not the page's fault.
        QTest::newRow("page beside views past their bound")
            << counts(1, views + 5, 0, 0, 0) << counts(0, 0, 1, 0, 0) << int(Refusal::None) << 0;
        // Standing at the bounds is no refusal in itself; it takes an addition to pass one.
        QTest::newRow("nothing added") << counts(frames, views, pages, panels, dialogs) << none << int(Refusal::None)
                                       << 0;
    }

    void additionsAtAndPastEachFigure()
    {
        QFETCH(ArrangementCounts, open);
        QFETCH(ArrangementCounts, added);
        QFETCH(int, kind);
        QFETCH(int, reached);
        const Refusal refusal = CArrangementBounds::check(open, added);
        QCOMPARE(int(refusal.kind), kind);
        // The bool conversion has to agree with the kind, since the early return below relies on
        // it.
        QCOMPARE(bool(refusal), kind != Refusal::None);
        // Accepted rows end here, so the 0 they give for "reached" is never compared.
        if (!refusal)
            return;
        QCOMPARE(refusal.reached, reached);
        QVERIFY(refusal.limit < refusal.reached);
        // QString::number writes plain digits, so a reason that grouped them, as in "1,000", would
        // not match.
        QVERIFY(CArrangementBounds::reason(refusal).contains(QString::number(refusal.limit)));
        QVERIFY(CArrangementBounds::reason(refusal).contains(QString::number(reached)));
    }

    void onePagesPanels_data()
    {
        QTest::addColumn<int>("onPage");
        QTest::addColumn<int>("added");
        QTest::addColumn<bool>("refused");
        const int most = Budget::MaxPagePanels;
        QTest::newRow("up to the bound") << most - 1 << 1 << false;
        QTest::newRow("one past the bound") << most << 1 << true;
        // The page is at its bound, but most + 0 does not pass it.
        QTest::newRow("nothing added to a full page") << most << 0 << false;
    }

    void onePagesPanels()
    {
        QFETCH(int, onPage);
        QFETCH(int, added);
        QFETCH(bool, refused);
        const Refusal refusal = CArrangementBounds::checkPage(onPage, added);
        QCOMPARE(bool(refusal), refused);
        if (!refused)
            return;
        QCOMPARE(int(refusal.kind), int(Refusal::PagePanels));
        // Compares the whole text. Chained arg() calls fill the lowest marker first, so the limit
        // goes to %1 and the total to %2, which is most + 1 in the refused row.
        QCOMPARE(CArrangementBounds::reason(refusal), QStringLiteral("一个页最多%1个面板，这样将有%2个。")
                                                          .arg(Budget::MaxPagePanels)
                                                          .arg(onPage + added));
    }
};

HOST_TEST_MAIN(TestArrangementBounds)
#include "tst_arrangementbounds.moc"
