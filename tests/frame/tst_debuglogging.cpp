// The host's debug messages are off unless the user asks for them: every category of the
// host is quiet by default and a logging rule turns one on. A start that restores fixed views
// and custom pages, and a save of them, log no debug line when no rule is set (no line per
// built panel, no scheme dumped whole). This test runs without the QT_LOGGING_RULES that the
// other tests get, as the program runs.

#include "FrameFixture.h"

#include "core/LogCategories.h"
#include "core/TradeLibrary.h"
#include "frame/MainFrameClient.h"
#include "pages/LayoutEditView.h"
#include "support/SilentPrompts.h"

#include <Skin.h>

#include <QJsonArray>
#include <QLoggingCategory>
#include <QMutex>

using FrameFixture::TestFrame;

namespace {

QMutex g_mutex;
QStringList g_debugLines;
QtMessageHandler g_previous = nullptr;

// Debug lines of the program's own code: the host's categories and plain qDebug ("default").
void recordDebug(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QString category = QString::fromLatin1(context.category ? context.category : "default");
    if (type == QtDebugMsg && (category == QLatin1String("default") || category.startsWith(QLatin1String("host.")))) {
        QMutexLocker lock(&g_mutex);
        g_debugLines << category + QStringLiteral(": ") + message.left(120);
    }
    if (g_previous)
        g_previous(type, context, message);
}

QJsonObject freePage()
{
    QJsonArray items;
    for (int i = 0; i < 4; ++i)
        items.append(QJsonObject{{"viewtype", 101 + i},
                                 {"x", 10 + 310 * i},
                                 {"y", 10},
                                 {"iniw", 300},
                                 {"inih", 200},
                                 {"content", QJsonObject{{"PanelType", "Quote"}, {"type", 1}, {"title", "报价"}}}});
    return QJsonObject{{"label", "自由页"}, {"items", items}};
}

} // namespace

class TestDebugLogging : public QObject
{
    Q_OBJECT

    TestSupport::SilentPrompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};

private slots:
    void initTestCase()
    {
        m_case.initTestCase();
        QVERIFY(QuillonSkin::CSkin::Instance().Load(TestSupport::programDir() + QStringLiteral("/skin")));
        CHostContext &context = CHostContext::instance();
        if (!context.tradeLibrary().isLoaded())
            QVERIFY(context.tradeLibrary().load(TestSupport::programDir() + QStringLiteral("/librevod.so")));
    }

    void init() { m_case.init(); }
    void cleanup() { m_case.cleanup(); }

    void cleanupTestCase()
    {
        CHostContext::instance().schemes().clear();
        QuillonSkin::CSkin::Instance().Cleanup();
        m_case.cleanupTestCase();
    }

    void categoriesAreQuietByDefault()
    {
        // Nothing turned debug off for this process: a plain qDebug would be written.
        QVERIFY(QLoggingCategory::defaultCategory()->isDebugEnabled());
        for (const QLoggingCategory *category :
             {&lcHostApp(), &lcHostScheme(), &lcHostFrame(), &lcHostViews(), &lcHostPages(), &lcHostPanels(),
              &lcHostWidgets(), &lcHostWeb(), &lcHostLogin()}) {
            QVERIFY2(!category->isDebugEnabled(), category->categoryName());
            QVERIFY2(category->isInfoEnabled(), category->categoryName());
            QVERIFY2(QByteArray(category->categoryName()).startsWith("host."), category->categoryName());
        }
    }

    void aRuleTurnsOneCategoryOn()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("host.scheme.debug=true"));
        const bool scheme = lcHostScheme().isDebugEnabled();
        const bool pages = lcHostPages().isDebugEnabled();
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(scheme);
        QVERIFY(!pages);
        QVERIFY(!lcHostScheme().isDebugEnabled());
    }

    void aStartAndASaveLogNoDebugLine()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        {
            TestFrame *frame = FrameFixture::showPrimaryFrame();
            QVERIFY(frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
            QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
            CLayoutEditView *workspace = frame->viewContainer()->customView();
            QVERIFY(workspace);
            workspace->loadPages(QJsonObject{{"panels", QJsonArray{freePage(), freePage()}}, {"current", 0}});
            schemes.markSchemeModified();
            QVERIFY(frame->close());
            FrameFixture::deleteFrames();
        }

        g_debugLines.clear();
        g_previous = qInstallMessageHandler(recordDebug);
        schemes.setSchemeName(QString());
        TestFrame *frame = FrameFixture::showPrimaryFrame();
        const bool exposed = QTest::qWaitForWindowExposed(frame);
        CLayoutEditView *workspace = frame->viewContainer()->customView();
        const int pages = workspace ? workspace->pageCount() : 0;
        schemes.markSchemeModified();
        const bool saved = schemes.saveCurrentScheme();
        qInstallMessageHandler(g_previous);
        QVERIFY(exposed);
        QCOMPARE(pages, 2);
        QVERIFY(saved);
        QVERIFY2(g_debugLines.isEmpty(), qPrintable(g_debugLines.join(QLatin1Char('\n'))));
    }
};

int main(int argc, char **argv)
{
    // As the program runs: no rule from the environment.
    qunsetenv("QT_LOGGING_RULES");
    qunsetenv("QT_LOGGING_CONF");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    TestDebugLogging test;
    return TestSupport::runTest(argc, argv, &test, true);
}

#include "tst_debuglogging.moc"
