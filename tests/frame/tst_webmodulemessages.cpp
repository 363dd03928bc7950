// Web dialogs a main window opens for other parts of the program, with the real web
// engine: the "OpenDialog" request naming a web function, the popup notice that the
// notice store polls from a local server, and the news centre.

#include "FrameFixture.h"

#include "../web/WebFixture.h"

#include "core/HostContext.h"
#include "support/BusSpy.h"
#include "support/LocalHttpServer.h"
#include "support/WarningRecorder.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"
#include "widgets/ImageButton.h"

#include <QApplication>

using FrameFixture::TestFrame;
using WebFixture::webDialogs;

// Covers three triggers for a web dialog, checking each one's parent, size and loaded address. One
// local server plays the web; initTestCase writes its addresses into a temporary system folder,
// and the program reads its web functions and notice settings from there. Each test gets a fresh
// frame, while the server, its request counts and the notice store in CHostContext live across
// tests. So a test that starts the polling also has to stop it, and cleanup removes the dialogs
// left open.
class TestWebModuleMessages : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    QTemporaryDir m_systemDir;
    LocalHttpServer m_server;
    QPointer<TestFrame> m_frame;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Frames built without the layout lookups show an empty default scheme.
        TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
        QVERIFY(m_userDir.isValid() && m_systemDir.isValid());
        // Started before the JSON below is built, because the functions and settings embed its
        // addresses.
        QVERIFY(m_server.start());
        // One relative address and one absolute: openDialog expects the first to resolve against
        // the application folder, the news centre opens the second as it stands.
        const QJsonObject functions{
            {QStringLiteral("公告弹窗"), QJsonObject{{QStringLiteral("url"), QStringLiteral("web/bulletin.html")}}},
            {QStringLiteral("个股公告_全部"),
             QJsonObject{{QStringLiteral("url"), m_server.url(QStringLiteral("/briefing")).toString()}}}};
        const QJsonObject settings{{QStringLiteral("popupUrl"), m_server.url(QStringLiteral("/popup")).toString()},
                                   {QStringLiteral("popupWebUrl"), m_server.url(QStringLiteral("/page")).toString()},
                                   {QStringLiteral("popupInterval"), 1}};
        QVERIFY(FrameFixture::copySystemDir(
            m_systemDir, {{QStringLiteral("webfunctions.json"), functions}, {QStringLiteral("quillon.json"), settings}},
            true));
        FrameFixture::useFolders(m_systemDir.path(), m_userDir);
        m_server.setAnswer("/briefing", LocalHttpServer::ok("<html><title>news</title></html>"));
        m_server.setAnswer("/bulletin.html", LocalHttpServer::ok("<html><title>notice</title></html>"));
        // Frames and dialogs come and go between tests; with Qt's default, closing the last window
        // would quit the application.
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        m_frame = new TestFrame();
        m_frame->clearViews();
        m_frame->resize(1280, 800);
        m_frame->show();
    }

    void cleanup()
    {
        // Dialogs go before the frames: a child deleted first leaves its parent's list, so it is
        // not deleted twice, and the news centre's dialog has no parent to delete it.
        qDeleteAll(webDialogs());
        FrameFixture::deleteFrames();
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase()
    {
        // Needed when a failed check leaves noticePopup early, before its own stop().
        CHostContext::instance().infoProvider().stop();
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void openDialog_webShowsTheOpenDialogOrOpensOne()
    {
        BusSpy module;
        QVERIFY(module.send(m_frame->frameId(), QByteArrayLiteral("OpenDialog"),
                            QJsonObject{{QStringLiteral("web"), QStringLiteral("公告弹窗")}}));
        // The request travels over the bus, so the dialog is waited for rather than expected at
        // once.
        HOST_TRY_COMPARE_WITH_TIMEOUT(m_frame->findChildren<CWebEngineDialog *>().size(), 1, TestSupport::EngineMs);
        CWebEngineDialog *opened = m_frame->findChildren<CWebEngineDialog *>().first();
        QVERIFY(opened->isVisible());
        QCOMPARE(opened->size(), QSize(800, 600));
        QVERIFY(opened->windowTitle().isEmpty());
        HOST_TRY_COMPARE_WITH_TIMEOUT(
            opened->webView()->url(),
            QUrl::fromLocalFile(QCoreApplication::applicationDirPath() + QStringLiteral("/web/bulletin.html")),
            TestSupport::EngineMs);

        // A hidden dialog of the frame whose view carries the name is shown instead.
        auto *named = new CWebEngineDialog(m_frame, m_frame->viewContainer());
        // The name is matched against the view's title, not the window's. The test never shows
        // this dialog itself, so its becoming visible proves that the request found it.
        named->webView()->applyConfig(QJsonObject{{QStringLiteral("title"), QStringLiteral("公告弹窗")}});
        QVERIFY(!named->isVisible());
        QVERIFY(module.send(m_frame->frameId(), QByteArrayLiteral("OpenDialog"),
                            QJsonObject{{QStringLiteral("web"), QStringLiteral("公告弹窗")}}));
        HOST_TRY_VERIFY_WITH_TIMEOUT(named->isVisible(), TestSupport::EngineMs);
        // Lets messages still under way arrive: a dialog opened late would make the count three,
        // not two.
        QVERIFY(BusSpy::settle(2, TestSupport::EngineMs));
        QCOMPARE(m_frame->findChildren<CWebEngineDialog *>().size(), 2);
    }

    void noticePopup_reachesOneWindowAndIsChecked()
    {
        auto *second = new TestFrame(QGuiApplication::primaryScreen());
        Q_UNUSED(second)
        m_server.setAnswer("/popup", LocalHttpServer::ok("77\r\n"));
        // The chain under test: /popup answers "77\r\n", the store asks /page?id=77, and the
        // "content" of that answer is the address the dialog loads.
        const QByteArray content = m_server.url(QStringLiteral("/bulletin.html")).toString().toUtf8();
        m_server.setAnswer("/page", LocalHttpServer::ok("{\"content\": \"" + content + "\"}"));
        CInfoProvider &store = CHostContext::instance().infoProvider();
        store.setPollInterval(20);
        QVERIFY(store.init(m_userDir.filePath(QStringLiteral("info"))));

        HOST_TRY_COMPARE_WITH_TIMEOUT(webDialogs().size(), 1, TestSupport::EngineMs);
        CWebEngineDialog *dialog = webDialogs().first();
        // Either window may get the notice; what matters is that two frames still make one dialog.
        QVERIFY(dialog->parentWidget() == m_frame || dialog->parentWidget() == second);
        QCOMPARE(dialog->size(), QSize(800, 600));
        HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->webView()->url(), QUrl(QString::fromUtf8(content)),
                                      TestSupport::EngineMs);
        QCOMPARE(m_server.requestCount("/page"), 1);
        QByteArrayList pageQueries;
        for (const LocalHttpServer::Request &request : m_server.requests()) {
            if (request.path == "/page")
                pageQueries << request.query;
        }
        // The line end after 77 must not reach the query.
        QCOMPARE(pageQueries, QByteArrayList{"id=77"});
        QVERIFY(!store.hasUnopenedPopup());

        // A page that is not on the web is refused, and not offered again.
        WarningRecorder recorder;
        // Expected before the answers change, so the warning cannot come unannounced and fail
        // cleanup.
        TestSupport::WarningGuard::expect(QStringLiteral("popup notice: content refused, scheme file"));
        // Changed before the id, so that 78 is never paired with the previous, acceptable page.
        m_server.setAnswer("/page", LocalHttpServer::ok("{\"content\": \"file:///etc/passwd\"}"));
        m_server.setAnswer("/popup", LocalHttpServer::ok("78\r\n"));
        // A refusal opens nothing to wait for, so the warning marks the moment to check.
        HOST_TRY_VERIFY_WITH_TIMEOUT(
            recorder.warnings().contains(QStringLiteral("popup notice: content refused, scheme file")),
            TestSupport::EngineMs);
        // Still the dialog of notice 77; the request count below is cumulative, one for 77 and one
        // for 78.
        QCOMPARE(webDialogs().size(), 1);
        QCOMPARE(m_server.requestCount("/page"), 2);
        QVERIFY(!store.hasUnopenedPopup());
        // Polling on into the next test could add a dialog to the ones it counts.
        store.stop();
    }

    void newsCenter_oneDialogPerHalfSecond()
    {
        CImageButton *news = nullptr;
        for (QWidget *widget : QApplication::allWidgets()) {
            // Searched by tooltip among all widgets, since the test holds no pointer to the
            // button; a match of another type gives null.
            if (widget->toolTip() == QStringLiteral("个股公告"))
                news = qobject_cast<CImageButton *>(widget);
        }
        QVERIFY(news);
        news->click();
        QVERIFY(!news->isEnabled());
        // Qt ignores click() on a disabled button, which is what keeps the count at one.
        news->click();
        QCOMPARE(webDialogs().size(), 1);
        CWebEngineDialog *dialog = webDialogs().first();
        QVERIFY(!dialog->parentWidget());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Korvex消息中心"));
        QCOMPARE(dialog->size(), QSize(992, 693));
        HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->webView()->url(), m_server.url(QStringLiteral("/briefing")),
                                      TestSupport::EngineMs);
        HOST_TRY_VERIFY_WITH_TIMEOUT(news->isEnabled(), TestSupport::EngineMs);
    }
};

HOST_WEB_TEST_MAIN(TestWebModuleMessages)

#include "tst_webmodulemessages.moc"
