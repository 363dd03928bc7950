// A start writes nothing the user did not change. The primary window restores a saved
// arrangement (fixed views with their switch pages and stock, a page opened by command, the
// custom workspace with a self-adapting page and a page of free panels of every kind), shows
// and lays it out: no save is scheduled, and neither loading the scheme again nor bringing
// what is in front to the front schedules one. Bringing another view or page to the front is
// the user's change of the arrangement, saved even by a quit that asks nothing; looking
// through everything and back to where it started writes nothing. The first real change
// afterwards is saved, once. The "save at once" setting is on, as shipped.

#include "FrameFixture.h"

#include "../pages/PageFixture.h"

#include "core/FileAccess.h"
#include "core/JsonConvert.h"
#include "core/TradeLibrary.h"
#include "frame/FramePages.h"
#include "frame/MainFrameClient.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "panels/PanelEditor.h"
#include "support/ConfigFolders.h"
#include "support/SavedScheme.h"
#include "support/SilentPrompts.h"
#include "views/LayoutView.h"

#include <QJsonArray>
#include <QStackedWidget>
#include <QTabBar>

#include <atomic>

using FrameFixture::deleteFrames;
using FrameFixture::showPrimaryFrame;
using FrameFixture::TestFrame;

namespace {

// Free panels of every kind, of one group, their quotes in one style.
QJsonObject freePageOfEveryKind()
{
    return QJsonObject{
        {"label", "自由页"},
        {"items", PageFixture::panelsOfEveryKind(
                      QJsonObject{{"viewtype", 101}, {"content", PageFixture::styledQuote(1, "报价", 2)}}, 1, 2,
                      QJsonObject{{"group", "A"}})}};
}

void settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Posted events only: no timer fires. The scheduled save that the first choice starts must not
// write between the checks of a run of choices, however slow the machine.
void handlePosted()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace

class TestStartSaving : public QObject
{
    Q_OBJECT

    QTemporaryDir m_systemDir;
    std::unique_ptr<QTemporaryDir> m_userDir;
    TestSupport::SilentPrompts m_prompts;
    std::shared_ptr<std::atomic<int>> m_writes = std::make_shared<std::atomic<int>>(0);

    static CSchemeStore &schemes() { return CHostContext::instance().schemes(); }
    QString schemeFile() const { return QDir(m_userDir->path()).absoluteFilePath(QStringLiteral("scheme.json")); }

    // A new run of the program: nothing edited yet, saving on.
    TestFrame *start()
    {
        deleteFrames();
        schemes().clear();
        schemes().setAutoSaveSchemeFlag(true);
        TestFrame *frame = showPrimaryFrame();
        if (!QTest::qWaitForWindowExposed(frame))
            return nullptr;
        settle();
        return frame;
    }

    // The views of the first window in the saved current scheme.
    QJsonArray savedViews() const { return TestSupport::savedFirstFrame(schemeFile()).value("views").toArray(); }

    // A saved view: its class, and a fixed view's "cmd" type or a page's label.
    static QString entryOf(const QJsonObject &view)
    {
        const QString className = view.value("class").toString();
        return className + ':'
               + (className == "CLayoutView" ? QString::number(view.value("cmd").toObject().value("type").toInt())
                                             : view.value("label").toString());
    }

    QStringList savedEntries() const
    {
        QStringList found;
        const QJsonArray views = savedViews();
        for (const QJsonValue &value : views)
            found << entryOf(value.toObject());
        return found;
    }

    // The saved view in front of the first window.
    QString savedFront() const
    {
        return entryOf(savedViews().at(TestSupport::savedCurrentView(schemeFile())).toObject());
    }

    // The arrangement a user left: saved by closing the window after an edit.
    void saveAnArrangement()
    {
        TestFrame *frame = start();
        QVERIFY(frame);
        QVERIFY(frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
        auto *stockView = qobject_cast<CLayoutView *>(frame->client()->centralWidget->currentWidget());
        QVERIFY(stockView);
        auto *details = stockView->findChild<Quillon::CSwitchEx *>(QStringLiteral("detailPages"));
        QVERIFY(details);
        details->SetCurSel(2, true);
        Quillon::tagCodeWithName stock;
        QVERIFY(Quillon::GetStock(0, "000001", stock));
        stockView->setPanelAttribute(Quillon::PanelAttrStock, stockToJson(stock));
        QVERIFY(frame->executeCommand(QStringLiteral("cmd:16,46,-1,0,0"), QString()));
        QVERIFY(frame->executeCommand(QStringLiteral("custom:证券交易"), QString()));
        QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
        CLayoutEditView *workspace = frame->viewContainer()->customView();
        QVERIFY(workspace);
        const QJsonObject trading = CHostContext::instance().templates().findView(QStringLiteral("证券交易"));
        QVERIFY(!trading.isEmpty());
        workspace->loadPages(QJsonObject{{"panels", QJsonArray{trading, freePageOfEveryKind()}}, {"current", 1}});
        settle();
        QVERIFY(frame->close());
        deleteFrames();
        const QJsonArray views = savedViews();
        QStringList classes;
        for (const QJsonValue &view : views)
            classes << view.toObject().value("class").toString();
        QCOMPARE(classes, (QStringList{"CLayoutView", "CLayoutEditWidget", "CLayoutEditView"}));
        // The fixed view comes back with what a restore puts back by itself.
        const QJsonObject fixed = views.at(0).toObject();
        QCOMPARE(fixed.value("selection").toObject().value("detailPages").toInt(), 2);
        QVERIFY(fixed.contains("stock"));
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QApplication::setQuitOnLastWindowClosed(false);
        QVERIFY(FrameFixture::copySystemDir(m_systemDir, {}));
        Quillon::CSystemConfig::setSystemConfigDir(m_systemDir.path());
        QVERIFY(FrameFixture::useFreshUserFolder(m_userDir));
        CHostContext &context = CHostContext::instance();
        QVERIFY(context.layouts().loadLayoutXml() && context.templates().loadViews());
        QVERIFY(context.systemConfig().getSaveSchemeConfig());
        if (!context.tradeLibrary().isLoaded())
            QVERIFY(context.tradeLibrary().load(TestSupport::programDir() + QStringLiteral("/librevod.so")));
        context.setPrompts(&m_prompts);
        std::shared_ptr<std::atomic<int>> writes = m_writes;
        schemes().setSchemeWriteFunction([writes](const QString &path, const QByteArray &content, QString *error) {
            ++*writes;
            return writeFileAtomically(path, content, false, error);
        });
        saveAnArrangement();
    }

    void cleanup() { HOST_VERIFY_NO_WARNINGS(); }

    void cleanupTestCase()
    {
        deleteFrames();
        schemes().setSchemeWriteFunction(nullptr);
        schemes().clear();
        CHostContext::instance().setPrompts(nullptr);
        Quillon::CSystemConfig::setSystemConfigDir(QString());
        Quillon::CSystemConfig::setUserConfigDir(QString());
    }

    void aStartWritesNothing()
    {
        const QByteArray before = TestConfig::readFile(schemeFile());
        m_writes->store(0);
        TestFrame *frame = start();
        QVERIFY(frame);
        CLayoutEditView *workspace = frame->viewContainer()->customView();
        QVERIFY(workspace);
        QCOMPARE(workspace->pageCount(), 2);
        QCOMPARE(workspace->tabBar()->currentIndex(), 1);
        QVERIFY(!schemes().hasScheduledSave());

        // What is in front already, chosen again: no change.
        QCOMPARE(frame->currentPage(), workspace);
        frame->pages().activate(workspace);
        workspace->tabBar()->setCurrentIndex(1);
        settle();
        QVERIFY(!schemes().hasScheduledSave());

        // Loading the scheme in use again puts back what the file holds: no change either.
        QVERIFY(frame->LoadScheme(schemes().currentSchemeName()));
        settle();
        QVERIFY(!schemes().hasScheduledSave());
        workspace = frame->viewContainer()->customView();
        QVERIFY(workspace);
        QCOMPARE(frame->currentPage(), workspace);

        // Every page of the workspace, then every view, comes to the front: the user's choice
        // of the arrangement, and the last of them is where the start left the window.
        for (int i = 0; i < workspace->pageCount(); ++i) {
            frame->pages().activate(workspace);
            workspace->tabBar()->setCurrentIndex(i);
            handlePosted();
            QVERIFY2(schemes().hasScheduledSave(), qPrintable(QStringLiteral("page %1").arg(i)));
        }
        const QList<QWidget *> pages = frame->viewPages();
        QStringList classes;
        for (QWidget *page : pages)
            classes << page->metaObject()->className();
        QCOMPARE(classes, (QStringList{"CLayoutView", "CLayoutEditWidget", "CLayoutEditView"}));
        for (QWidget *page : pages) {
            frame->pages().activate(page);
            handlePosted();
            QVERIFY(schemes().hasScheduledSave());
        }
        // Back where it started, the arrangement is what the file holds.
        QVERIFY(schemes().flushScheduledSave());

        // Closing saves what is due: nothing.
        QVERIFY(frame->close());
        QVERIFY(schemes().waitForSchemeWrites());
        QCOMPARE(m_writes->load(), 0);
        QCOMPARE(TestConfig::readFile(schemeFile()), before);
    }

    // After such a start, a view or page the user opens from the menu is a change of the
    // arrangement: the scheduled save writes it, once, in front. One already open is brought
    // to the front, which is a change of the view in front: saved the same way.
    void whatTheUserOpensIsSaved_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("front"); // the saved view in front, as entryOf() names it
        QTest::newRow("market list") << "cmd:1,6,14,1,0" << true << "CLayoutView:1";
        QTest::newRow("board") << "cmd:16,9002,-1,0,0" << true << "CLayoutView:16";
        QTest::newRow("multi-stock") << "cmd:18" << true << "CLayoutView:18";
        QTest::newRow("custom page") << "custom:盯盘看板" << true << "CLayoutEditWidget:盯盘看板";
        QTest::newRow("open view") << "cmd:2,0,0,0,0" << false << "CLayoutView:2";
        QTest::newRow("open page") << "custom:证券交易" << false << "CLayoutEditWidget:证券交易";
    }

    void whatTheUserOpensIsSaved()
    {
        QFETCH(QString, command);
        QFETCH(bool, opens);
        QFETCH(QString, front);
        const QByteArray before = TestConfig::readFile(schemeFile());
        m_writes->store(0);
        TestFrame *frame = start();
        QVERIFY(frame);
        const int pages = frame->viewPages().size();
        QVERIFY(!schemes().hasScheduledSave());
        QVERIFY(savedFront() != front);

        QVERIFY(frame->executeCommand(command, QString()));
        settle();
        QCOMPARE(frame->viewPages().size(), pages + (opens ? 1 : 0));
        QVERIFY(schemes().hasScheduledSave());
        QVERIFY(schemes().flushScheduledSave());
        QCOMPARE(m_writes->load(), 1);
        QCOMPARE(savedEntries().size(), pages + (opens ? 1 : 0));
        QCOMPARE(savedFront(), front);
        // The answer to closing keeps the arrangement as it is now; the other cases start from
        // the one saved at first.
        QVERIFY(frame->close());
        QVERIFY(schemes().waitForSchemeWrites());
        TestConfig::writeFile(schemeFile(), before);
    }

    // After such a start, a view the user closes is a change of the arrangement, also when it
    // is not the one in front.
    void aViewTheUserClosesIsSaved()
    {
        const QByteArray before = TestConfig::readFile(schemeFile());
        m_writes->store(0);
        TestFrame *frame = start();
        QVERIFY(frame);
        QCOMPARE(savedEntries(), (QStringList{"CLayoutView:2", "CLayoutEditWidget:证券交易", "CLayoutEditView:"}));
        QCOMPARE(frame->currentPage(), frame->viewPages().at(2));
        frame->pages().closeAt(1);
        settle();
        QVERIFY(schemes().hasScheduledSave());
        QVERIFY(schemes().flushScheduledSave());
        QCOMPARE(m_writes->load(), 1);
        QCOMPARE(savedEntries(), (QStringList{"CLayoutView:2", "CLayoutEditView:"}));
        QCOMPARE(savedFront(), QStringLiteral("CLayoutEditView:"));
        QVERIFY(frame->close());
        QVERIFY(schemes().waitForSchemeWrites());
        TestConfig::writeFile(schemeFile(), before);
    }

    // After such a start the user's first change is saved, in one write.
    void theFirstChangeIsSaved()
    {
        m_writes->store(0);
        TestFrame *frame = start();
        QVERIFY(frame);
        CLayoutEditView *workspace = frame->viewContainer()->customView();
        QVERIFY(workspace);
        CLayoutEditWidget *page = workspace->page(1);
        QVERIFY(page);
        frame->pages().activate(workspace);
        settle();
        QVERIFY(!schemes().hasScheduledSave());
        CPanelEditor *panel = page->findChildren<CPanelEditor *>().value(0);
        QVERIFY(panel);
        panel->move(panel->pos() + QPoint(40, 30));
        const int movedTo = panel->x();
        QVERIFY(schemes().hasScheduledSave());
        QVERIFY(schemes().flushScheduledSave());
        QCOMPARE(m_writes->load(), 1);
        // The window goes with its pages; what it wrote stays.
        QVERIFY(frame->close());
        QVERIFY(schemes().waitForSchemeWrites());
        QCOMPARE(m_writes->load(), 1);
        QVERIFY(TestConfig::readFile(schemeFile()).contains(QByteArray::number(movedTo)));
    }

    // Last: the application quits once per process. A switch after a start, and the program
    // ends the way a signal ends it (the event loop quits, nothing is asked): the next start
    // shows the view switched to, and puts it back without marking anything.
    void aSwitchIsKeptByAQuitThatAsksNothing()
    {
        TestFrame *frame = start();
        QVERIFY(frame);
        QCOMPARE(savedFront(), QStringLiteral("CLayoutEditView:"));
        frame->pages().historyTabBar()->SetCurrentIndex(0);
        settle();
        QVERIFY(qobject_cast<CLayoutView *>(frame->currentPage()));
        QVERIFY(schemes().hasScheduledSave());
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
        QCOMPARE(savedFront(), QStringLiteral("CLayoutView:2"));

        frame = start();
        QVERIFY(frame);
        auto *front = qobject_cast<CLayoutView *>(frame->currentPage());
        QVERIFY(front);
        QCOMPARE(front->viewType(), 2);
        QVERIFY(!schemes().hasScheduledSave());
    }
};

HOST_TEST_MAIN(TestStartSaving)
#include "tst_startsaving.moc"
