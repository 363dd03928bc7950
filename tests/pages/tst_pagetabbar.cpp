// The workspace's tab bar on its own: after a layout Qt does not scroll after, the bar looks at
// its current tab once and lays itself out once more, and that layout asks nothing more, so a
// current tab wider than what the bar shows never keeps the bar laying itself out.

#include "pages/PageTabBar.h"
#include "support/TestSupport.h"

#include <QApplication>
#include <QTest>

namespace {

class CountingTabBar : public CPageTabBar
{
public:
    int layouts = 0;

protected:
    void tabLayoutChange() override
    {
        ++layouts;
        CPageTabBar::tabLayoutChange();
    }
};

// What the event loop would deliver, a round at a time (events posted in a round wait for the
// next): more rounds than a look and its layout take.
void deliverPostedEvents()
{
    constexpr int kRounds = 8;
    for (int round = 0; round < kRounds; ++round)
        QCoreApplication::sendPostedEvents();
}

} // namespace

class TestPageTabBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::WarningGuard::install(); }

    void aCurrentTabWiderThanTheBarLaysItOutOnceMore()
    {
        CountingTabBar bar;
        bar.addTab(QStringLiteral("甲"));
        bar.addTab(QStringLiteral("一个很长很长很长很长很长的页签名字"));
        bar.setCurrentIndex(1);
        bar.setFixedWidth(bar.tabRect(1).width() * 2 / 3);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        deliverPostedEvents();
        const int settled = bar.layouts;

        // Laid out by Qt without scrolling to the current tab: looked at, laid out once more.
        bar.setExpanding(!bar.expanding());
        deliverPostedEvents();
        QCOMPARE(bar.layouts, settled + 2);
        deliverPostedEvents();
        QCOMPARE(bar.layouts, settled + 2);
    }
};

HOST_TEST_MAIN(TestPageTabBar)
#include "tst_pagetabbar.moc"
