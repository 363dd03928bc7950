// The trade lock as pages see it: the trade panels of a page, of every tab of the
// tabbed page view and of pages loaded while locked follow the program's lock, and
// locking through any page or view locks them all.

#include "PageFixture.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "support/TradeLockScope.h"
#include "widgets/KeyGuyDialog.h"

#include <QDialog>
#include <QImage>
#include <QJsonArray>
#include <QKeyEvent>
#include <QScopeGuard>
#include <QScreen>

using namespace PageFixture;

namespace {

// Counts the paint events a widget gets, so that a test knows a repaint has happened.
class PaintCounter : public QObject
{
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
};

} // namespace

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
        CPanelEditor *positions =
            addPanel(&page, R"({"content": {"PanelType": "Trade", "params": {"module": "positions"}}})");
        CPanelEditor *quote = addPanel(&page, R"({"content": {"PanelType": "Quote", "type": 3}})");
        QVERIFY(order && positions && quote);

        TradeLockScope lock(true);
        QVERIFY(order->isLocked());
        QVERIFY(positions->isLocked());
        QVERIFY(!quote->isLocked());
        lock.unlock();
        QVERIFY(!order->isLocked());
        QVERIFY(!positions->isLocked());
    }

    void tabbedView_reachesEveryPage()
    {
        TestSupport::FakeViewContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{{QStringLiteral("panels"), QJsonArray{QJsonObject(), QJsonObject()}}});
        QCOMPARE(view.pageCount(), 2);
        CPanelEditor *first =
            addPanel(view.page(0), R"({"content": {"PanelType": "Trade", "params": {"module": "order"}}})");
        CPanelEditor *second =
            addPanel(view.page(1), R"({"content": {"PanelType": "Trade", "params": {"module": "order"}}})");
        QVERIFY(first && second);

        TradeLockScope lock(true);
        QVERIFY(first->isLocked() && second->isLocked());
        lock.unlock();
        QVERIFY(!first->isLocked() && !second->isLocked());
    }

    // Pages restored from a description while locked bring their trade panels up locked.
    void pagesLoadedWhileLocked_startLocked()
    {
        TestSupport::FakeViewContainer container;
        CLayoutEditView view(&container, nullptr);
        QJsonObject embedded = tradePanel(202);
        embedded.insert(QStringLiteral("target"), QStringLiteral("panel_editor"));
        TradeLockScope lock(true);
        view.loadPages(
            QJsonObject{{QStringLiteral("panels"), QJsonArray{freePage({tradePanel(201)}), adaptingPage({embedded})}}});
        QCOMPARE(view.pageCount(), 2);
        QList<CPanelEditor *> panels;
        for (int i = 0; i < view.pageCount(); ++i)
            panels += view.page(i)->findChildren<CPanelEditor *>();
        QCOMPARE(panels.size(), 2);
        for (CPanelEditor *panel : qAsConst(panels))
            QVERIFY(panel->isLocked());
        lock.unlock();
        for (CPanelEditor *panel : qAsConst(panels))
            QVERIFY(!panel->isLocked());
    }

    void lockThroughAnyPage_data()
    {
        QTest::addColumn<bool>("throughView");
        QTest::newRow("tabbed view") << true;
        QTest::newRow("page") << false;
    }

    // The lock one page or view takes holds for panels of other pages and of dialogs.
    void lockThroughAnyPage()
    {
        QFETCH(bool, throughView);
        TradeLockScope scope; // unlocked again whatever fails
        TestSupport::FakeViewContainer container;
        CLayoutEditView view(&container, nullptr);
        view.loadPages(QJsonObject{{QStringLiteral("panels"), QJsonArray{QJsonObject()}}});
        CLayoutEditWidget *own = view.page(0);
        CLayoutEditWidget other(QByteArrayLiteral("{other}"), nullptr);
        CPanelEditor *elsewhere =
            addPanel(&other, R"({"content": {"PanelType": "Trade", "params": {"module": "order"}}})");
        // A floating dialog's panel: owned by a page, shown in a window of its own.
        QDialog dialog;
        auto *floating = new CPanelEditor(&other, &dialog);
        QVERIFY(floating->createWidget(
            PanelFixture::json(R"({"content": {"PanelType": "Trade", "params": {"module": "positions"}}})")));
        QVERIFY(own && elsewhere);

        throughView ? view.lockTrade() : own->lockTrade();
        QVERIFY(CHostContext::instance().tradeLock().isLocked());
        QVERIFY(elsewhere->isLocked());
        QVERIFY(floating->isLocked());

        throughView ? view.unlockTrade() : own->unlockTrade();
        QVERIFY(!CHostContext::instance().tradeLock().isLocked());
        QVERIFY(!elsewhere->isLocked());
        QVERIFY(!floating->isLocked());
    }

    // A locked order panel over a quote list, as a user places one on a page: on screen, its
    // cover is the same whether the list below is shown or not, so nothing of the list (its
    // captions, rows or changing prices) shows through.
    void aLockedPanelShowsNothingOfThePanelBelow()
    {
        CLayoutEditWidget page(QByteArrayLiteral("{screen}"), nullptr);
        page.resize(900, 600);
        QJsonObject list = quotePanel(104, QJsonObject{{"content", quote(1, QStringLiteral("沪深A股"))}});
        list = placed(list, 0, 0, QJsonObject{{"iniw", 640}, {"inih", 360}});
        const QJsonObject order = placed(tradePanel(201), 0, 0, QJsonObject{{"iniw", 320}, {"inih", 360}});
        page.setConfigure(freePage({list, order}));
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        CPanelEditor *below = panelOfType(page, 104);
        CPanelEditor *locked = panelOfType(page, 201);
        QVERIFY(below && locked);
        page.setCurrentPanel(locked);
        QVERIFY(locked->geometry().intersects(below->geometry()));

        PaintCounter paints(locked);
        TradeLockScope lock(true);
        QVERIFY(locked->isLocked());
        QTRY_VERIFY(paints.count > 0);
        const QRect cover(locked->mapTo(&page, QPoint(0, 0)), locked->size());
        const auto coverOnScreen = [&page, &cover] {
            return page.screen()
                ->grabWindow(page.winId(), cover.x(), cover.y(), cover.width(), cover.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage overTheList = coverOnScreen();
        paints.count = 0;
        below->hide();
        QTRY_VERIFY(paints.count > 0);
        QCOMPARE(coverOnScreen(), overTheList);
    }

    // The page's own keyboard wizard, opened by a code typed on the page, is a window of its
    // own over a locked panel: the cover under it stays whole, as blurred as without it, with
    // no hole showing what the cover hides.
    void thePagesWizardLeavesTheCoverWhole()
    {
        CLayoutEditWidget page(QByteArrayLiteral("{screen}"), nullptr);
        QJsonObject description = freePage({placed(tradePanel(201), 0, 0, QJsonObject{{"iniw", 880}, {"inih", 580}})});
        description.insert(QStringLiteral("keyguy"), true);
        page.setConfigure(description);
        // At the screen's corner: the page's and the screen's coordinates are the same.
        page.setGeometry(0, 0, 900, 600);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        CPanelEditor *locked = panelOfType(page, 201);
        QVERIFY(locked && page.keyGuy());

        PaintCounter paints(locked);
        TradeLockScope lock(true);
        QVERIFY(locked->isLocked());
        QTRY_VERIFY(paints.count > 0);
        const QRect cover(locked->mapTo(&page, QPoint(0, 0)), locked->size());
        const auto coverOnScreen = [&page, &cover] {
            return page.screen()
                ->grabWindow(page.winId(), cover.x(), cover.y(), cover.width(), cover.height())
                .toImage()
                .convertToFormat(QImage::Format_RGB32);
        };
        const QImage alone = coverOnScreen();

        QKeyEvent digit(QEvent::KeyPress, Qt::Key_6, Qt::NoModifier, QStringLiteral("6"));
        QVERIFY(CLayoutEditWidget::keyguyEventFilter(&page, &digit));
        QWidget *wizard = page.keyGuy();
        const auto hide = qScopeGuard([wizard] { wizard->hide(); });
        QVERIFY(wizard->isVisible() && wizard->isWindow());
        QVERIFY2(QRect(locked->mapToGlobal(QPoint(0, 0)), locked->size()).intersects(wizard->frameGeometry()),
                 "the wizard opened beside the panel, not over it");
        paints.count = 0;
        locked->update();
        QTRY_VERIFY(paints.count > 0);
        QVERIFY2(coverOnScreen() == alone, "the cover changed where the wizard lies over it");
    }

    void cleanupTestCase()
    {
        Quillon::CSystemConfig::setUserConfigDir(QString());
        HOST_VERIFY_NO_WARNINGS();
    }
};

HOST_TEST_MAIN(TestPageTradeLock)
#include "tst_pagetradelock.moc"
