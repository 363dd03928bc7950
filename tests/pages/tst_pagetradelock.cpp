// The trade lock as pages pass it on: a page locks and unlocks the trade content of
// each of its panels, the tabbed page view does so for each of its pages.

#include "../panels/PanelFixture.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"

#include <QJsonArray>

class TestPageTradeLock : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;

    static CPanelEditor *addPanel(CLayoutEditWidget *page, const char *description)
    {
        auto *panel = new CPanelEditor(page, page);
        if (!panel->createWidget(PanelFixture::json(description))) {
            delete panel;
            return nullptr;
        }
        return panel;
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        PanelFixture::useFolders(m_userDir);
        QVERIFY(PanelFixture::loadTradeLibrary());
    }

    void page_locksItsTradePanelsOnly()
    {
        CLayoutEditWidget page(QByteArrayLiteral("{screen}"), nullptr);
        CPanelEditor *order = addPanel(&page, R"({"content": {"PanelType": "Trade", "params": {"module": "order"}}})");
        CPanelEditor *positions = addPanel(&page, R"({"content": {"PanelType": "Trade", "params": {"module": "positions"}}})");
        CPanelEditor *quote = addPanel(&page, R"({"content": {"PanelType": "Quote", "type": 3}})");
        QVERIFY(order && positions && quote);

        page.lockTrade();
        QVERIFY(order->isLocked());
        QVERIFY(positions->isLocked());
        QVERIFY(!quote->isLocked());
        page.unlockTrade();
        QVERIFY(!order->isLocked());
        QVERIFY(!positions->isLocked());
    }

    void tabbedView_reachesEveryPage()
    {
        TestSupport::FakeViewContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{{QStringLiteral("panels"), QJsonArray{QJsonObject(), QJsonObject()}}});
        QCOMPARE(view.pageCount(), 2);
        CPanelEditor *first = addPanel(view.page(0), R"({"content": {"PanelType": "Trade", "params": {"module": "order"}}})");
        CPanelEditor *second = addPanel(view.page(1), R"({"content": {"PanelType": "Trade", "params": {"module": "order"}}})");
        QVERIFY(first && second);

        view.lockTrade();
        QVERIFY(first->isLocked() && second->isLocked());
        view.unlockTrade();
        QVERIFY(!first->isLocked() && !second->isLocked());
    }

    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestPageTradeLock)
#include "tst_pagetradelock.moc"
