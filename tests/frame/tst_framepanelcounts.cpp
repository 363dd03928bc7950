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

#include <QDir>
#include <QFile>
#include <QSplitter>
#include <QStackedWidget>
#include <QTemporaryDir>

#include <functional>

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
    std::unique_ptr<QTemporaryDir> m_freshUser;
    RecordingPrompts m_prompts;

    // One panel of type 7 on the workspace of the first window, two on the second's.
    static void openThreePanelsOfType7(TestFrame *first, TestFrame *second)
    {
        CLayoutEditWidget *firstPage = customPage(first);
        CLayoutEditWidget *secondPage = customPage(second);
        QVERIFY(firstPage && secondPage);
        QVERIFY(firstPage->createPanel(firstPage, quotePanel(7), true, false));
        QVERIFY(secondPage->createPanel(secondPage, quotePanel(7), true, false));
        QVERIFY(secondPage->createPanel(secondPage, quotePanel(7), true, false));
        QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, 3}}));
    }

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

    // Every test starts from no saved arrangement: windows bring back what an earlier test's saved.
    void init() { QVERIFY(FrameFixture::useFreshUserFolder(m_freshUser)); }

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

    // A page imported or copied into a workspace counts whole against the limits over every
    // window: one that would pass a limit is refused at once with one box, and nothing of it
    // is added. Three panels of type 7 are open beside it, in two windows.
    void anImportCountsWholeAgainstTheProgramsLimits_data()
    {
        QTest::addColumn<QJsonObject>("limits");
        QTest::addColumn<int>("panels");      // of type 7 in the file, each with the limits
        QTest::addColumn<QString>("refusal"); // empty: added whole
        // The count the whole page would reach, not the first panel over the limit.
        QTest::newRow("all tools, over") << QJsonObject{{"AllFrameOpenNum", 5}} << 4
                                         << "程序只允许打开5个工具，加上这一页将有7个。";
        QTest::newRow("all tools, up to the limit") << QJsonObject{{"AllFrameOpenNum", 5}} << 2 << QString();
        QTest::newRow("tools of a type, over")
            << QJsonObject{{"AllOpenNum", 4}} << 3 << "程序只允许打开4个分时，加上这一页将有6个。";
        QTest::newRow("tools of a type, up to the limit") << QJsonObject{{"AllOpenNum", 5}} << 2 << QString();
    }

    void anImportCountsWholeAgainstTheProgramsLimits()
    {
        QFETCH(QJsonObject, limits);
        QFETCH(int, panels);
        QFETCH(QString, refusal);
        TestFrame *first = openFrame();
        openThreePanelsOfType7(first, openFrame(false));
        if (QTest::currentTestFailed())
            return;
        QJsonArray items;
        for (int i = 0; i < panels; ++i)
            items.append(quotePanel(7, limits));
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("Imported.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{"label", "x"}, {"items", items}}).toJson());
        file.close();

        CLayoutEditView *workspace = first->viewContainer()->customView();
        const int pages = workspace->pageCount();
        workspace->importPageFile(path);
        if (refusal.isEmpty()) {
            QVERIFY(m_prompts.warnings.isEmpty());
            QCOMPARE(workspace->pageCount(), pages + 1);
            QCOMPARE(workspace->currentPage()->label(), QStringLiteral("Imported"));
            QCOMPARE(workspace->currentPage()->findChildren<CPanelEditor *>().size(), panels);
            QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, 3 + panels}}));
        } else {
            QCOMPARE(
                m_prompts.warnings,
                QStringList{QStringLiteral("无法导入页面文件“%1”：%2").arg(QDir::toNativeSeparators(path), refusal)});
            QCOMPARE(workspace->pageCount(), pages);
            QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, 3}}));
        }
    }

    // An import whose name is taken asks for another; the limits are checked again once the
    // name is given: the panels opened in another window meanwhile count.
    void anImportIsCheckedAgainAfterItsNameQuestion_data()
    {
        QTest::addColumn<int>("openedMeanwhile"); // of type 7, in the second window
        QTest::addColumn<QString>("refusal");     // empty: added whole
        QTest::newRow("past the limit after the wait") << 2 << "程序只允许打开6个工具，加上这一页将有7个。";
        QTest::newRow("up to the limit after the wait") << 1 << QString();
    }

    void anImportIsCheckedAgainAfterItsNameQuestion()
    {
        QFETCH(int, openedMeanwhile);
        QFETCH(QString, refusal);
        TestFrame *first = openFrame();
        TestFrame *second = openFrame(false);
        openThreePanelsOfType7(first, second);
        if (QTest::currentTestFailed())
            return;
        CLayoutEditView *workspace = first->viewContainer()->customView();
        QVERIFY(workspace->addPage(QJsonObject{{"label", "Imported"}}));
        const int pages = workspace->pageCount();
        QTemporaryDir files;
        const QString path = files.filePath(QStringLiteral("Imported.json"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        const QJsonObject limited{{"AllFrameOpenNum", 6}};
        file.write(QJsonDocument(QJsonObject{{"label", "x"}, {"items", QJsonArray{quotePanel(7, limited),
                                                                                  quotePanel(7, limited)}}})
                       .toJson());
        file.close();

        // Within the limit when asked (3 open, 2 more): the second window opens more meanwhile.
        struct NamingPrompts : RecordingPrompts
        {
            std::function<void()> meanwhile;
            bool inputName(QWidget *, const QString &, const QString &, const QString &, int, QString &name) override
            {
                meanwhile();
                name = QStringLiteral("新名");
                return true;
            }
        } prompts;
        prompts.meanwhile = [&] {
            CLayoutEditWidget *page = second->viewContainer()->customView()->currentPage();
            for (int i = 0; i < openedMeanwhile; ++i)
                QVERIFY(page->createPanel(page, quotePanel(7), true, false));
        };
        CHostContext::instance().setPrompts(&prompts);
        workspace->importPageFile(path);
        CHostContext::instance().setPrompts(&m_prompts);
        if (refusal.isEmpty()) {
            QVERIFY(prompts.warnings.isEmpty());
            QCOMPARE(workspace->pageCount(), pages + 1);
            QCOMPARE(workspace->currentPage()->label(), QStringLiteral("新名"));
            QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, 3 + openedMeanwhile + 2}}));
        } else {
            QCOMPARE(prompts.warnings,
                     QStringList{QStringLiteral("无法导入页面文件“%1”：%2").arg(QDir::toNativeSeparators(path), refusal)});
            QCOMPARE(workspace->pageCount(), pages);
            QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, 3 + openedMeanwhile}}));
        }
    }

    // Copying a page whose panels carry a limit over every window: refused as one panel too
    // many would be, when the copy would pass it.
    void aCopyCountsWholeAgainstTheProgramsLimits_data()
    {
        QTest::addColumn<QJsonObject>("limits");
        QTest::addColumn<int>("panels"); // of type 7 on the copied page, each with the limits
        QTest::addColumn<QString>("refusal");
        QTest::newRow("all tools, at the limit")
            << QJsonObject{{"AllFrameOpenNum", 5}} << 2 << "程序只允许打开5个工具！";
        // Below the limit before the copy, over it with the whole copy.
        QTest::newRow("all tools, over with the copy")
            << QJsonObject{{"AllFrameOpenNum", 6}} << 2 << "程序只允许打开6个工具！";
        QTest::newRow("all tools, up to the limit") << QJsonObject{{"AllFrameOpenNum", 7}} << 2 << QString();
        QTest::newRow("tools of a type, over") << QJsonObject{{"AllOpenNum", 4}} << 1 << "面板中只允许打开4个分时！";
        QTest::newRow("tools of a type, up to the limit") << QJsonObject{{"AllOpenNum", 5}} << 1 << QString();
    }

    void aCopyCountsWholeAgainstTheProgramsLimits()
    {
        QFETCH(QJsonObject, limits);
        QFETCH(int, panels);
        QFETCH(QString, refusal);
        TestFrame *first = openFrame();
        openThreePanelsOfType7(first, openFrame(false));
        if (QTest::currentTestFailed())
            return;
        CLayoutEditView *workspace = first->viewContainer()->customView();
        workspace->addPage(QJsonObject());
        CLayoutEditWidget *page = workspace->currentPage();
        for (int i = 0; i < panels; ++i)
            QVERIFY(page->createPanel(page, quotePanel(7, limits), true, false));
        QVERIFY(m_prompts.warnings.isEmpty());
        const int pages = workspace->pageCount();
        const int open = 3 + panels;
        QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, open}}));

        workspace->copyCurrentPage();
        if (refusal.isEmpty()) {
            QVERIFY(m_prompts.warnings.isEmpty());
            QCOMPARE(workspace->pageCount(), pages + 1);
            QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, open + panels}}));
        } else {
            QCOMPARE(m_prompts.warnings, QStringList{refusal});
            QCOMPARE(workspace->pageCount(), pages);
            QCOMPARE(CMainFrame::openPanelCounts(), (PanelOpenCounts{{7, open}}));
        }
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
