// The tab bar mirrors a page stack by index: it must announce only real changes and
// remove a closed tab before it asks the owner to drop the page.

#include "support/LoopWatch.h"
#include "support/TestSupport.h"

#include <Quillon/TabBarEX.h>

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QStackedWidget>

using Quillon::CTabBarEX;

class TestTabBarEX : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    // Text widths are kept between layouts: a new text or a new font must still be measured.
    void widthFollowsTextAndFont()
    {
        CTabBarEX bar;
        bar.AddTab(QStringLiteral("一"));
        const int narrow = bar.sizeHint().width();
        bar.SetTabText(0, QStringLiteral("一二三四五六"));
        const int wide = bar.sizeHint().width();
        QVERIFY(wide > narrow);

        QFont larger = bar.font();
        larger.setPixelSize(QFontInfo(larger).pixelSize() * 3);
        bar.setFont(larger);
        QVERIFY(bar.sizeHint().width() > wide);
    }

    void currentChangedOnlyOnARealChange()
    {
        CTabBarEX bar;
        QSignalSpy changed(&bar, &CTabBarEX::currentChanged);
        QCOMPARE(bar.AddTab(QStringLiteral("一")), 0);
        QCOMPARE(bar.AddTab(QStringLiteral("二")), 1);
        QCOMPARE(bar.AddTab(QStringLiteral("三")), 2);
        QCOMPARE(bar.Count(), 3);
        // The first tab became current.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.takeFirst().at(0).toInt(), 0);

        bar.SetCurrentIndex(0);
        bar.SetCurrentIndex(-1);
        bar.SetCurrentIndex(3);
        QCOMPARE(changed.count(), 0);

        bar.SetCurrentIndex(2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.takeFirst().at(0).toInt(), 2);
        bar.SetCurrentIndex(2);
        QCOMPARE(changed.count(), 0);

        // Removing a tab before the current one keeps the same tab current: no signal.
        bar.RemoveTab(0);
        QCOMPARE(bar.CurrentIndex(), 1);
        QCOMPARE(bar.TabText(1), QStringLiteral("三"));
        QCOMPARE(changed.count(), 0);
        bar.SetTabText(0, QStringLiteral("二二"));
        QCOMPARE(bar.TabText(0), QStringLiteral("二二"));
        QCOMPARE(changed.count(), 0);
    }

    void mirroredStackDoesNotLoop()
    {
        // The main window connects both directions; a signal on an unchanged index would ping-pong.
        QStackedWidget stack;
        CTabBarEX bar;
        for (int i = 0; i < 3; ++i)
            stack.addWidget(new QWidget);
        connect(&stack, &QStackedWidget::currentChanged, &bar, &CTabBarEX::SetCurrentIndex);
        connect(&bar, &CTabBarEX::currentChanged, &stack, &QStackedWidget::setCurrentIndex);
        QSignalSpy changed(&bar, &CTabBarEX::currentChanged);
        for (int i = 0; i < 3; ++i)
            bar.AddTab(QString::number(i));
        stack.setCurrentIndex(2);
        QCOMPARE(bar.CurrentIndex(), 2);
        bar.SetCurrentIndex(1);
        QCOMPARE(stack.currentIndex(), 1);
        QCOMPARE(changed.count(), 3); // first tab, 2, 1
    }

    void closeClickRemovesThenRequests()
    {
        CTabBarEX bar;
        bar.SetPrivatePara(1, Qt::Vertical, 3, QStringList());
        bar.SetItemMargin(8, 8, 1, 1);
        bar.AutoModifyCloseButtonSize();
        for (const char *title : {"行情报价", "分时走势", "技术分析"})
            bar.AddTab(QString::fromUtf8(title));
        bar.resize(200, 300);
        bar.SetCurrentIndex(1);

        QList<int> countsAtRequest;
        QList<int> requested;
        connect(&bar, &CTabBarEX::tabCloseRequested, this, [&](int index) {
            countsAtRequest << bar.Count();
            requested << index;
        });
        QSignalSpy changed(&bar, &CTabBarEX::currentChanged);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));

        // The close button sits at the right end of the tab, centred vertically.
        const QFontMetrics fm(bar.font());
        const int rowHeight = fm.height() + 1 + 1 + 12;
        const QPoint closePoint(bar.width() - 6 - 6, rowHeight + rowHeight / 2);
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, closePoint);

        QCOMPARE(requested, QList<int>{1});
        QCOMPARE(countsAtRequest, QList<int>{2});
        QCOMPARE(bar.Count(), 2);
        QCOMPARE(bar.TabText(0), QStringLiteral("行情报价"));
        QCOMPARE(bar.TabText(1), QStringLiteral("技术分析"));
        // The current tab was closed: the one before it takes over, announced before the request.
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toInt(), 0);
        QCOMPARE(bar.CurrentIndex(), 0);

        // A click on the tab body only selects it.
        QTest::mouseClick(&bar, Qt::LeftButton, Qt::NoModifier, QPoint(20, rowHeight + rowHeight / 2));
        QCOMPARE(bar.Count(), 2);
        QCOMPARE(bar.CurrentIndex(), 1);
        QCOMPARE(requested.size(), 1);
    }

    void removingTheCurrentTab_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("removed");
        QTest::addColumn<int>("expected");
        QTest::addColumn<bool>("signalled");
        QTest::newRow("last current") << 2 << 2 << 1 << true;
        QTest::newRow("middle current") << 1 << 1 << 0 << true;
        QTest::newRow("first current") << 0 << 0 << 0 << true;
        QTest::newRow("after current") << 0 << 2 << 0 << false;
        QTest::newRow("out of range") << 1 << 5 << 1 << false;
    }

    void removingTheCurrentTab()
    {
        QFETCH(int, current);
        QFETCH(int, removed);
        QFETCH(int, expected);
        QFETCH(bool, signalled);
        CTabBarEX bar;
        for (int i = 0; i < 3; ++i)
            bar.AddTab(QString::number(i));
        bar.SetCurrentIndex(current);
        QSignalSpy changed(&bar, &CTabBarEX::currentChanged);
        bar.RemoveTab(removed);
        QCOMPARE(bar.CurrentIndex(), expected);
        QCOMPARE(changed.count(), signalled ? 1 : 0);
    }

    // The tab menu runs no loop of its own: the right-click returns with the menu open, and
    // "关闭其他页签", chosen later, acts on the tab the menu was opened on, wherever that tab is
    // by then, and on nothing once that tab has gone. Whatever deletes the bar meanwhile (its
    // window closing) takes the menu with it.
    void theTabMenuActsOnItsTabWhenChosen_data()
    {
        QTest::addColumn<QString>("meanwhile");
        // The index "关闭其他页签" is asked for at, and the current tab then; -1: not asked.
        QTest::addColumn<int>("asked");
        QTest::newRow("nothing changed") << "nothing" << 1;
        QTest::newRow("a tab before it closed") << "before" << 0;
        QTest::newRow("a tab after it closed") << "after" << 1;
        QTest::newRow("its tab closed") << "itself" << -1;
        QTest::newRow("the tabs cleared and the same added again") << "cleared" << -1;
        QTest::newRow("the bar deleted") << "deleted" << -1;
    }

    void theTabMenuActsOnItsTabWhenChosen()
    {
        QFETCH(QString, meanwhile);
        QFETCH(int, asked);
        TestSupport::LoopWatch loops;
        QPointer<CTabBarEX> bar = new CTabBarEX;
        bar->SetPrivatePara(1, Qt::Vertical, 3, {QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三")});
        bar->resize(200, 300);
        bar->show();
        QVERIFY(QTest::qWaitForWindowExposed(bar));
        QSignalSpy closeOthers(bar.data(), &CTabBarEX::tabBarEXClicked);

        // On the second tab: its middle, clear of the close mark.
        const QFontMetrics fm(bar->font());
        const int rowHeight = fm.height() + 12;
        QTest::mouseClick(bar->windowHandle(), Qt::RightButton, Qt::NoModifier, QPoint(20, rowHeight + rowHeight / 2));
        const QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu && menu->isVisible());
        QAction *entry = menu->actions().value(0);
        QVERIFY(entry && entry->isEnabled());
        QCOMPARE(entry->text(), QStringLiteral("关闭其他页签"));

        if (meanwhile == "before") {
            bar->RemoveTab(0);
        } else if (meanwhile == "after") {
            bar->RemoveTab(2);
        } else if (meanwhile == "itself") {
            bar->RemoveTab(1);
        } else if (meanwhile == "cleared") {
            bar->ClearItems();
            for (const char *text : {"一", "二", "三"})
                bar->AddTab(QString::fromUtf8(text));
        } else if (meanwhile == "deleted") {
            delete bar.data();
            QVERIFY(!menu);
            QCOMPARE(loops.deepest(), 0);
            return;
        }
        QVERIFY(menu && menu->isVisible());
        // Chosen as the user does: the menu closes and goes.
        QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(entry).center());
        QTRY_VERIFY(!menu);
        if (asked < 0) {
            QCOMPARE(closeOthers.count(), 0);
        } else {
            QCOMPARE(closeOthers.count(), 1);
            QCOMPARE(closeOthers.first().at(0).toInt(), asked);
            QCOMPARE(bar->CurrentIndex(), asked);
            QCOMPARE(bar->TabText(asked), QStringLiteral("二"));
        }
        QCOMPARE(loops.deepest(), 0);
        delete bar.data();
    }

    void clearingEmptiesAndAnnounces()
    {
        CTabBarEX bar;
        QSignalSpy changed(&bar, &CTabBarEX::currentChanged);
        bar.ClearItems();
        QCOMPARE(changed.count(), 0);
        bar.AddTab(QStringLiteral("a"));
        bar.AddTab(QStringLiteral("b"));
        changed.clear();
        bar.ClearItems();
        QCOMPARE(bar.Count(), 0);
        QCOMPARE(bar.CurrentIndex(), -1);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.first().at(0).toInt(), -1);
        // The next tab becomes current again.
        bar.AddTab(QStringLiteral("c"));
        QCOMPARE(bar.CurrentIndex(), 0);
    }
};

HOST_TEST_MAIN(TestTabBarEX)
#include "tst_tabbarex.moc"
