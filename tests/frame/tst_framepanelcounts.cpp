// The main window's part in the open-count limits: each window reports the free
// panels of its tabbed custom view, the application adds the windows up, and a page
// refuses a panel by those sums. Also the shipped trading template opened as a page.

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrameClient.h"
#include "FrameFixture.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "panels/PanelEditor.h"
#include "support/SilentPrompts.h"

#include <OlmTrade/TradeWidget.h>

#include <QSplitter>
#include <QStackedWidget>

using FrameFixture::TestFrame;

namespace {

using RecordingPrompts = TestSupport::SilentPrompts;

QJsonObject quotePanel(int viewType, const QJsonObject &limits = QJsonObject())
{
    QJsonObject panel{
        {"viewtype", viewType}, {"label", "分时"}, {"content", QJsonObject{{"PanelType", "Quote"}, {"type", 1}}}};
    for (auto it = limits.begin(); it != limits.end(); ++it)
        panel.insert(it.key(), it.value());
    return panel;
}

CLayoutEditWidget *customPage(TestFrame *frame)
{
    if (!frame->executeCommand(QStringLiteral("custom:"), QString()))
        return nullptr;
    CLayoutEditView *view = frame->viewContainer()->customView();
    return view ? view->currentPage() : nullptr;
}

} // namespace

class TestFramePanelCounts : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_userDir;
    RecordingPrompts m_prompts;

    // The first window is the primary one; later ones are secondary windows on the screen.
    static TestFrame *openFrame(bool primary = true)
    {
        auto *frame = primary ? new TestFrame() : new TestFrame(QGuiApplication::primaryScreen());
        frame->resize(1280, 800);
        frame->show();
        return frame;
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(m_userDir.isValid());
        FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
        CHostContext &context = CHostContext::instance();
        QVERIFY(context.layouts().loadLayoutXml());
        QVERIFY(context.templates().loadViews());
        QVERIFY(context.tradeLibrary().isLoaded()
                || context.tradeLibrary().load(TestSupport::programDir() + QStringLiteral("/librevod.so")));
        context.setPrompts(&m_prompts);
    }

    void cleanup()
    {
        FrameFixture::deleteFrames();
        m_prompts.warnings.clear();
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase()
    {
        CHostContext::instance().setPrompts(nullptr);
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void windowsReportTheirCustomViewAndTheApplicationAddsThemUp()
    {
        TestFrame *first = openFrame();
        TestFrame *second = openFrame(false);
        QCOMPARE(CHostContext::instance().mainWindows().size(), 2);
        QVERIFY(first->panelCounts().isEmpty());

        CLayoutEditWidget *firstPage = customPage(first);
        CLayoutEditWidget *secondPage = customPage(second);
        QVERIFY(firstPage && secondPage && firstPage != secondPage);
        QVERIFY(firstPage->createPanel(firstPage, quotePanel(7), true, false));
        QVERIFY(firstPage->createPanel(firstPage, quotePanel(7), true, false));
        QVERIFY(secondPage->createPanel(secondPage, quotePanel(7), true, false));
        QVERIFY(secondPage->createPanel(secondPage, quotePanel(8), true, false));
        // A second tab of the first window counts with it.
        first->viewContainer()->customView()->addPage(QJsonObject());
        CLayoutEditWidget *secondTab = first->viewContainer()->customView()->page(1);
        QVERIFY(secondTab->createPanel(secondTab, quotePanel(8), true, false));

        QCOMPARE(first->panelCounts(), (PanelOpenCounts{{7, 2}, {8, 1}}));
        QCOMPARE(second->panelCounts(), (PanelOpenCounts{{7, 1}, {8, 1}}));
        QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, 3}, {8, 2}}));

        // A page that is a view of its own is not among the sums.
        QVERIFY(first->executeCommand(QStringLiteral("custom:证券交易"), QString()));
        QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, 3}, {8, 2}}));

        // The limits see every window.
        QVERIFY(!secondPage->createPanel(secondPage, quotePanel(7, {{"AllOpenNum", 3}}), true, false));
        QVERIFY(!secondPage->createPanel(secondPage, quotePanel(9, {{"AllFrameOpenNum", 5}}), true, false));
        QVERIFY(secondPage->createPanel(secondPage, quotePanel(9, {{"AllFrameOpenNum", 6}}), true, false));
        QCOMPARE(m_prompts.warnings,
                 (QStringList{QStringLiteral("面板中只允许打开3个分时！"), QStringLiteral("程序只允许打开5个工具！")}));
    }

    void tradingTemplateOpensAsAPage()
    {
        TestFrame *frame = openFrame();
        QVERIFY(frame->executeCommand(QStringLiteral("custom:证券交易"), QString()));
        auto *page = qobject_cast<CLayoutEditWidget *>(frame->client()->centralWidget->currentWidget());
        QVERIFY(page);
        QCOMPARE(page->label(), QStringLiteral("证券交易"));
        QVERIFY(page->isSelfAdaption());
        QVERIFY(page->keyGuy());

        const QList<CPanelEditor *> panels = page->findChildren<CPanelEditor *>();
        QCOMPARE(panels.size(), 4);
        int trades = 0;
        for (CPanelEditor *panel : panels) {
            QVERIFY(panel->content());
            QVERIFY(panel->isVisibleTo(page));
            trades += panel->findChildren<OlmTrade::CTradeWidget *>().isEmpty() ? 0 : 1;
        }
        QCOMPARE(trades, 2);
        auto *outer = page->findChild<QSplitter *>(QStringLiteral("tradeSplitter"));
        QVERIFY(outer);
        QCOMPARE(outer->count(), 2);

        // Written back into the frame scheme with its structure.
        const QJsonObject written = page->configure();
        QCOMPARE(written.value("items").toArray().size(), 1);
        QCOMPARE(written.value("items").toArray().first().toObject().value("target"),
                 QJsonValue("horizontal_splitter"));
    }
};

HOST_TEST_MAIN(TestFramePanelCounts)
#include "tst_framepanelcounts.moc"
