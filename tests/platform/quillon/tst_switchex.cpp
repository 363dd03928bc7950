// Switch bars: selection with and without running the item's action, positions that
// count separators, and clearing from inside an action.

#include "support/TestSupport.h"

#include <Quillon/SwitchEx.h>

#include <QPointer>

using Quillon::CSwitchEx;
using Quillon::SwitchItem;

class TestSwitchEx : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void setCurSelRunsTheActionOnlyWhenAsked()
    {
        CSwitchEx bar(nullptr, Qt::Horizontal, QMargins());
        int firstRuns = 0, secondRuns = 0;
        SwitchItem *first = bar.AddNormalSwitch(
            QStringLiteral("分时"), [&] { ++firstRuns; }, false, nullptr, QString());
        SwitchItem *second = bar.AddNormalSwitch(
            QStringLiteral("K线"), [&] { ++secondRuns; }, false, nullptr, QString());
        QVERIFY(first && second);
        QCOMPARE(bar.GetCurSel(), -1);

        bar.SetCurSel(first, true);
        QCOMPARE(firstRuns, 1);
        QCOMPARE(secondRuns, 0);
        QCOMPARE(bar.GetCurSel(), 0);

        bar.SetCurSel(second, false);
        QCOMPARE(firstRuns, 1);
        QCOMPARE(secondRuns, 0);
        QCOMPARE(bar.GetCurSel(), 1);
        QVERIFY(second->isChecked());
        QVERIFY(!first->isChecked());

        // Selecting the current item again with notification runs it again (re-opens its view).
        bar.SetCurSel(second, true);
        QCOMPARE(secondRuns, 1);

        // Index form and the initial selection.
        bar.SetCurSel(0, true);
        QCOMPARE(firstRuns, 2);
        bar.initCurSel(1);
        QCOMPARE(secondRuns, 1);
        QCOMPARE(bar.GetCurSel(), 1);

        // Items of another bar and null are ignored.
        CSwitchEx otherBar;
        int foreignRuns = 0;
        SwitchItem *foreign = otherBar.AddNormalSwitch(QStringLiteral("x"), [&] { ++foreignRuns; });
        bar.SetCurSel(foreign, true);
        bar.SetCurSel(nullptr, true);
        QCOMPARE(foreignRuns, 0);
        QCOMPARE(bar.GetCurSel(), 1);
    }

    void clickRunsTheAction()
    {
        CSwitchEx bar;
        int runs = 0;
        SwitchItem *item =
            bar.AddImageSwitch(QStringLiteral("行情"), "nav/quote", "nav/quote", "nav/quoteSel", [&] { ++runs; });
        bar.resize(300, 40);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QTest::mouseClick(item, Qt::LeftButton);
        QCOMPARE(runs, 1);
        QCOMPARE(bar.GetCurSel(), 0);
        // A second click keeps it selected and runs it again.
        QTest::mouseClick(item, Qt::LeftButton);
        QCOMPARE(runs, 2);
        QVERIFY(item->isChecked());
    }

    void separatorsArePositions()
    {
        CSwitchEx bar(nullptr, Qt::Vertical, QMargins());
        bar.changeMode(17);
        bar.setItemSize(60);
        int runs = 0;
        bar.AddImageSwitch(QStringLiteral("行情"), "a", "a", "b", [&] { ++runs; });
        bar.AddSeparator(1, false);
        SwitchItem *third = bar.AddImageSwitch(QStringLiteral("交易"), "c", "c", "d", [&] { runs += 10; });
        QCOMPARE(bar.count(), 3);
        QVERIFY(!bar.itemAt(1));
        QCOMPARE(bar.itemAt(2), third);

        bar.SetCurSel(2, true);
        QCOMPARE(runs, 10);
        QCOMPARE(bar.GetCurSel(), 2);
        // A separator or a position out of range selects nothing.
        bar.SetCurSel(1, true);
        bar.SetCurSel(7, true);
        bar.SetCurSel(-1, true);
        QCOMPARE(runs, 10);
        QCOMPARE(bar.GetCurSel(), 2);

        // Two items of 60 and a one-pixel separator.
        QCOMPARE(bar.GetMaximumSize(), 121.0);
    }

    void supportHidesTheItem()
    {
        CSwitchEx bar;
        SwitchItem *item = bar.AddNormalSwitch(QStringLiteral("页"), nullptr);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        QVERIFY(item->isVisible());
        item->SetVisible(false);
        QVERIFY(!item->isVisible());
        item->SetVisible(true);
        QVERIFY(item->isVisible());
        // An item without action can still be selected with notification.
        bar.SetCurSel(item, true);
        QCOMPARE(bar.GetCurSel(), 0);
    }

    // An item shows with its bar, and into a bar on screen at once; one added to a bar that is
    // not shown waits for it unpolished, as that bar may never show.
    void itemsShowWithTheirBar_data()
    {
        QTest::addColumn<bool>("barShown");
        QTest::newRow("a bar not shown") << false;
        QTest::newRow("a bar on screen") << true;
    }

    void itemsShowWithTheirBar()
    {
        QFETCH(bool, barShown);
        QWidget window;
        auto *bar = new CSwitchEx(&window);
        if (barShown) {
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        SwitchItem *item = bar->AddNormalSwitch(QStringLiteral("页"), nullptr);
        bar->AddSeparator(1, true);
        QCOMPARE(item->testAttribute(Qt::WA_WState_Polished), barShown);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<QWidget *> entries = bar->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly);
        QCOMPARE(entries.size(), 2);
        for (QWidget *entry : entries)
            QVERIFY(entry->isVisible());
    }

    void clearAllFromInsideAnAction()
    {
        CSwitchEx bar;
        QPointer<SwitchItem> item;
        int runs = 0;
        // A navigation rebuild clears the bar while the picked item's action runs.
        item = bar.AddNormalSwitch(QStringLiteral("重建"), [&] {
            ++runs;
            bar.ClearAll();
            bar.AddNormalSwitch(QStringLiteral("新"), nullptr);
        });
        bar.SetCurSel(item.data(), true);
        QCOMPARE(runs, 1);
        QCOMPARE(bar.count(), 1);
        QCOMPARE(bar.GetCurSel(), -1);
        QTRY_VERIFY(item.isNull());
    }
};

HOST_TEST_MAIN(TestSwitchEx)
#include "tst_switchex.moc"
