// One wait at a time, with the real web engine: a page of the window quitting the program
// (external.exitMain), closing its own view (external.closeWin) or asking its window to close
// (the window-close command) under a box or a request follows the answer, once the wait's
// caller has gone on. A tab's menu is no wait: under the history tabs' menu it goes on at once,
// and the menu goes with what it belonged to.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/HttpRequest.h"
#include "core/ModalWaits.h"
#include "frame/FramePages.h"
#include "support/LocalHttpServer.h"
#include "support/LoopWatch.h"
#include "support/ModalAnswer.h"
#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"
#include "web/WebNavigationCommand.h"
#include "widgets/DialogPrompts.h"
#include "widgets/MessageBox.h"

#include <Quillon/TabBarEX.h>

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QWebEnginePage>

#include <memory>

using FrameFixture::TestFrame;

class TestWebOneWait : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    QTemporaryDir m_systemDir;
    FrameFixture::Layouts m_layouts;
    CDialogPrompts m_prompts;
    LocalHttpServer m_server;
    int m_requests = 0;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Frames built before their views are set up show an empty default scheme.
        TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
        QVERIFY(m_userDir.isValid() && m_systemDir.isValid());
        QVERIFY(FrameFixture::copySystemDir(m_systemDir, {}, true));
        FrameFixture::useFolders(m_systemDir.path(), m_userDir);
        // The sample installation's pages: "资讯中心" is the program's own, trusted.
        CWebEngineUrlSchemeHandler::setProgramDir(TestSupport::programDir());
        QVERIFY(m_layouts.load());
        QVERIFY(m_server.start());
        CHostContext::instance().setPrompts(&m_prompts);
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void cleanup()
    {
        FrameFixture::deleteFrames();
        CHostContext::instance().setQuittingFlag(false);
        CHostContext::instance().setRestartFlag(false);
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase()
    {
        CHostContext::instance().setPrompts(nullptr);
        CWebEngineUrlSchemeHandler::setProgramDir(QString());
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void aPageClosingItselfFollowsTheWait_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("page");
        for (const char *wait : {"a box", "a request under way", "the history tabs' menu"}) {
            for (const char *page : {"the page's exitMain", "the page's closeWin", "the window-close command"})
                QTest::newRow(qPrintable(QStringLiteral("%1 / %2").arg(wait, page)))
                    << QString::fromLatin1(wait) << QString::fromLatin1(page);
        }
    }

    void aPageClosingItselfFollowsTheWait()
    {
        QFETCH(QString, wait);
        QFETCH(QString, page);
        CHostContext &context = CHostContext::instance();
        TestSupport::LoopWatch loops;
        QPointer<TestFrame> frame = new TestFrame(nullptr, QMessageBox::Discard);
        // As the program's windows are: deleted once closed.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->viewContainer()->setLookups(m_layouts.lookups());
        frame->clearViews();
        frame->resize(1280, 800);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(frame->executeCommand(QStringLiteral("web"), QStringLiteral("资讯中心")));
        QPointer<CWebEngineWidget> view = qobject_cast<CWebEngineWidget *>(frame->viewContainer()->webViews().value(0));
        QVERIFY(view);
        HOST_TRY_COMPARE_WITH_TIMEOUT(view->page()->title(), QStringLiteral("资讯中心"), TestSupport::EngineMs);
        HOST_TRY_VERIFY_WITH_TIMEOUT(pageHasBridge(view), TestSupport::EngineMs);

        // The page asks, through the script bridge or as a link to the window commands.
        const auto ask = [&] {
            const QString script =
                page == "the page's exitMain"
                    ? QStringLiteral("window.externalReady.then(function (e) { e.exitMain('', false); });")
                : page == "the page's closeWin"
                    ? QStringLiteral("window.externalReady.then(function (e) { e.closeWin(); });")
                    : QStringLiteral("location.href = '%1ZBCOMM_CLOSE';")
                          .arg(CWebNavigationCommand::WindowCommandPrefix);
            view->page()->runJavaScript(script);
        };
        const auto untouched = [&] {
            return frame && frame->isVisible() && view && view->isVisible() && !context.quittingFlag();
        };
        // The windows closed and gone, or the view.
        const auto done = [&] {
            return page == "the page's exitMain" ? context.quittingFlag() && !frame : frame && !view;
        };

        if (wait == "the history tabs' menu") {
            frame->toggleHistoryTabs();
            Quillon::CTabBarEX *tabs = frame->pages().historyTabBar();
            QVERIFY(tabs);
            QTRY_VERIFY(tabs->isVisible() && tabs->Count() > 0);
            QTest::mouseClick(tabs->windowHandle(), Qt::RightButton, Qt::NoModifier,
                              QPoint(tabs->width() / 3, tabs->fontMetrics().height()));
            const QPointer<QMenu> menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            QVERIFY(menu && menu->isVisible());
            ask();
            HOST_TRY_VERIFY_WITH_TIMEOUT(done(), TestSupport::EngineMs);
            if (page != "the page's exitMain" && menu)
                menu->close();
            QTRY_VERIFY(!menu);
            QCOMPARE(loops.deepest(), 0);
            return;
        }

        bool waited = false;
        // Under the wait the page's request comes, and is put off (or, were it not, done at once).
        const auto came = [&] { return context.modalWaits().pending() > 0 || !untouched(); };
        const auto checkUnderTheWait = [&] {
            QVERIFY(context.modalWaits().isWaiting());
            QVERIFY(untouched());
            QVERIFY(context.modalWaits().pending() > 0);
            waited = true;
        };
        if (wait == "a box") {
            TestSupport::AnswerModal<CMessageBox> box([&](CMessageBox *shown) {
                ask();
                HOST_TRY_VERIFY_WITH_TIMEOUT(came(), TestSupport::EngineMs);
                checkUnderTheWait();
                shown->done(QMessageBox::Ok);
            });
            context.prompts().warn(frame, QStringLiteral("提示"), QStringLiteral("等一下"));
        } else {
            // The answer comes once the page's request has.
            const QByteArray path = "/held/" + QByteArray::number(++m_requests);
            m_server.setAnswer(path, LocalHttpServer::held("answered"));
            QTimer poll;
            poll.setInterval(5);
            connect(&poll, &QTimer::timeout, frame, [&] {
                if (!came())
                    return;
                poll.stop();
                checkUnderTheWait();
                m_server.release(path);
            });
            QTimer::singleShot(0, frame, [&] {
                ask();
                poll.start();
            });
            QByteArray body;
            QVERIFY(httpRequest(m_server.url(QString::fromLatin1(path)), body, TestSupport::EngineMs / 1000));
            QCOMPARE(body, QByteArray("answered"));
        }
        QVERIFY(waited);
        // The caller goes on first, from the wait's end; then the page's request follows.
        QVERIFY(untouched());
        HOST_TRY_VERIFY_WITH_TIMEOUT(done(), TestSupport::EngineMs);
        QCOMPARE(context.modalWaits().pending(), 0);
        QVERIFY(loops.deepest() > 0);
    }

    // The engine's own file dialog, for a page's file input, is one of the user's waits: a
    // module's quit meanwhile follows its answer.
    void aPagesFileChooserIsAWait()
    {
        CHostContext &context = CHostContext::instance();
        TestSupport::LoopWatch loops;
        m_server.setAnswer("/file.html", LocalHttpServer::ok(R"(<!DOCTYPE html><html><head><title>file</title>
<style>input { position: fixed; left: 0; top: 0; width: 100%; height: 100%; }</style></head>
<body><input type="file"></body></html>)"));
        QPointer<TestFrame> frame = new TestFrame(nullptr, QMessageBox::Discard);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        frame->clearViews();
        frame->resize(800, 600);
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        // Over the whole window.
        auto *view = new CWebEngineWidget(frame, nullptr, false, true);
        view->setGeometry(frame->rect());
        view->show();
        view->raise();
        view->load(m_server.url(QStringLiteral("/file.html")));
        HOST_TRY_COMPARE_WITH_TIMEOUT(view->page()->title(), QStringLiteral("file"), TestSupport::EngineMs);
        QVERIFY(QTest::qWaitForWindowExposed(view));

        bool waited = false;
        TestSupport::AnswerModal<QFileDialog> chooser([&](QFileDialog *files) {
            QVERIFY(context.modalWaits().isWaiting());
            context.quitApplication(QString(), false);
            QVERIFY(context.modalWaits().pending() > 0);
            QVERIFY(frame && frame->isVisible() && !context.quittingFlag());
            waited = true;
            files->reject();
        });
        // The user's click on the input.
        QWidget *content = view->focusProxy();
        QVERIFY(content);
        HOST_TRY_VERIFY_WITH_TIMEOUT(
            [&] {
                if (chooser.answered())
                    return true;
                QTest::mouseClick(content, Qt::LeftButton, Qt::NoModifier, content->rect().center());
                return TestSupport::waitUntil([&] { return chooser.answered(); }, 500);
            }(),
            TestSupport::EngineMs);
        QVERIFY(waited);
        HOST_TRY_VERIFY_WITH_TIMEOUT(context.quittingFlag() && !frame, TestSupport::EngineMs);
        QVERIFY(loops.deepest() > 0);
    }

private:
    // The bridge answers in the page: its calls reach the program.
    static bool pageHasBridge(CWebEngineWidget *view)
    {
        // Outlives a wait that gave up: the engine answers when it does.
        const auto answer = std::make_shared<QVariant>();
        view->page()->runJavaScript(QStringLiteral("typeof window.externalReady === 'object'"),
                                    [answer](const QVariant &result) { *answer = result.isValid() ? result : false; });
        TestSupport::waitUntil([answer] { return answer->isValid(); }, TestSupport::EngineMs);
        return answer->toBool();
    }
};

int main(int argc, char **argv)
{
    CWebEngineUrlSchemeHandler::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebOneWait tc;
    return TestSupport::runTest(argc, argv, &tc, true);
}

#include "tst_webonewait.moc"
