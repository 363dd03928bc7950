// A custom page as the owner of its panels: a press on the padlock of a locked
// trade panel makes the page ask for the trade unlock on its screen group.

#include "../panels/PanelFixture.h"
#include "pages/LayoutEditWidget.h"
#include "support/BusSpy.h"
#include "support/TradeLockScope.h"

#include <QMouseEvent>

// Presses the padlock of a locked trade panel owned by a page and reads what arrives on the bus
// for that page's screen group. The press is handed straight to the panel's mouse handler, so the
// panel must already be locked and the spy listening by then. The lock, the folders and the
// warning guard are shared by the whole process.
class TestPageUnlock : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        PanelFixture::useFolders(m_userDir);
        QVERIFY(PanelFixture::loadTradeLibrary());
    }

    void padlockPressSendsUnlockTrade()
    {
        CLayoutEditWidget page(QByteArrayLiteral("{screen-of-page}"), nullptr);
        auto *panel = new CPanelEditor(&page, &page);
        QVERIFY(panel->createWidget(
            PanelFixture::json(R"({"content": {"PanelType": "Trade", "params": {"module": "order"}}})")));
        page.show();
        panel->resize(400, 360);
        TradeLockScope lock(true);
        QVERIFY(panel->isLocked());

        BusSpy spy;
        // The group is the name the page was built with, so a request sent on another group would
        // not be counted.
        spy.listen(QByteArrayLiteral("{screen-of-page}"), QByteArrayLiteral("Trade"));
        const QPoint pos = panel->lockRect().center();
        QMouseEvent press(QEvent::MouseButtonPress, pos, panel->mapToGlobal(pos), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        panel->handleMouseEvent(panel, &press);
        QVERIFY(spy.waitForCount(1));
        QCOMPARE(spy.last().payload, QByteArray(R"({"cmd":"UnlockTrade"})"));
        // The press is a request only: nothing here answers it, so the panel has to stay locked.
        QVERIFY(panel->isLocked());
    }

    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestPageUnlock)
#include "tst_pageunlock.moc"
