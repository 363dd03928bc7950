// Web functions opened from a main window with the real web engine: the sample's
// "资讯中心" shows its local page inside the window, and web functions in the
// dialog mode open a web dialog over the window.

#include "FrameFixture.h"

#include "support/ScriptedPrompts.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineUrlSchemeHandler.h"
#include "web/WebEngineWidget.h"

#include <QApplication>

namespace {

QJsonObject webFunction(const QString &url, int openMode)
{
    return QJsonObject{
        {QStringLiteral("url"), url}, {QStringLiteral("params"), QJsonArray()}, {QStringLiteral("openMode"), openMode}};
}

} // namespace

class TestWebFrame : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    QTemporaryDir m_systemDir;
    FrameFixture::Layouts m_layouts;
    QPointer<FrameFixture::TestFrame> m_frame;

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        // Frames built before their views are set up show an empty default scheme.
        TestSupport::WarningGuard::allow(QStringLiteral("the default frame scheme opened no view"));
        QVERIFY(m_userDir.isValid() && m_systemDir.isValid());
        // The shipped functions, "资讯中心" among them, and two more in the dialog mode.
        const QJsonObject functions{
            {QStringLiteral("公告弹窗"), webFunction(QStringLiteral("mrlofile:web/info.html?tdxmyietitle=x"), 1)},
            {QStringLiteral("坏地址"), webFunction(QStringLiteral("http://[::1"), 1)}};
        QVERIFY(FrameFixture::copySystemDir(m_systemDir, {{QStringLiteral("webfunctions.json"), functions}}, true));
        FrameFixture::useFolders(m_systemDir.path(), m_userDir);
        // The sample installation's pages.
        CWebEngineUrlSchemeHandler::setProgramDir(TestSupport::programDir());
        QVERIFY(m_layouts.load());
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        m_frame = new FrameFixture::TestFrame();
        m_frame->viewContainer()->setLookups(m_layouts.lookups());
        m_frame->clearViews();
        m_frame->resize(1280, 800);
        m_frame->show();
    }

    void cleanup()
    {
        FrameFixture::deleteFrames();
        HOST_VERIFY_NO_WARNINGS();
    }

    void cleanupTestCase()
    {
        CWebEngineUrlSchemeHandler::setProgramDir(QString());
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void newsCenter_showsTheLocalPageInTheWindow()
    {
        QVERIFY(m_frame->executeCommand(QStringLiteral("web"), QStringLiteral("资讯中心")));
        const QList<QWidget *> webs = m_frame->viewContainer()->webViews();
        QCOMPARE(webs.size(), 1);
        auto *view = qobject_cast<CWebEngineWidget *>(webs.first());
        QVERIFY(view);
        QCOMPARE(view->window(), static_cast<QWidget *>(m_frame.data()));
        QVERIFY(m_frame->viewPages().contains(view));
        HOST_TRY_VERIFY_WITH_TIMEOUT(view->isVisible(), TestSupport::EngineMs);
        HOST_TRY_COMPARE_WITH_TIMEOUT(view->page()->title(), QStringLiteral("资讯中心"), TestSupport::EngineMs);
        QCOMPARE(view->url(), QUrl(QStringLiteral("mrlofile:web/info.html")));

        // Asked again, the same view comes to the front.
        QVERIFY(m_frame->executeCommand(QStringLiteral("web"), QStringLiteral("资讯中心")));
        QCOMPARE(m_frame->viewContainer()->webViews().size(), 1);
    }

    void dialogMode_opensWebDialogOverTheWindow()
    {
        QVERIFY(m_frame->executeCommand(QStringLiteral("web"), QStringLiteral("公告弹窗")));
        const QList<CWebEngineDialog *> dialogs = m_frame->findChildren<CWebEngineDialog *>();
        QCOMPARE(dialogs.size(), 1);
        CWebEngineDialog *dialog = dialogs.first();
        QVERIFY(dialog->isVisible());
        QCOMPARE(dialog->size(), QSize(800, 600));
        QVERIFY(dialog->windowTitle().isEmpty());
        QCOMPARE(dialog->webView()->container(), static_cast<CAbstractViewContainer *>(m_frame->viewContainer()));
        HOST_TRY_COMPARE_WITH_TIMEOUT(dialog->webView()->page()->title(), QStringLiteral("资讯中心"),
                                      TestSupport::EngineMs);
        QVERIFY(m_frame->viewContainer()->webViews().isEmpty());

        // Nothing opens for an address that is none (the user is told, the log says why); the
        // entry is done as any web entry is.
        TestSupport::WarningGuard::expect(QStringLiteral("openWebDialog: no usable address"));
        TestSupport::ScriptedPrompts prompts;
        QVERIFY(m_frame->executeCommand(QStringLiteral("web"), QStringLiteral("坏地址")));
        QCOMPARE(m_frame->findChildren<CWebEngineDialog *>().size(), 1);
        QCOMPARE(prompts.seen.size(), 1);
        QVERIFY2(prompts.seen.first().contains(QStringLiteral("坏地址")), qPrintable(prompts.seen.first()));
    }
};

int main(int argc, char **argv)
{
    CWebEngineUrlSchemeHandler::registerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestWebFrame tc;
    return TestSupport::runTest(argc, argv, &tc, true);
}

#include "tst_webframe.moc"
