// The main window's side of screen schemes, checked on disk: what the window's own
// saves write to "scheme.json", loading a named scheme into the windows, the scheme
// chosen at start-up, a restart that brings the arrangement back, the floating
// dialogs that could not be reopened, and a save at exit that fails.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/FrameNavigation.h"
#include "frame/FramePages.h"
#include "frame/MainFrameClient.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "support/ConfigFolders.h"
#include "support/SilentPrompts.h"
#include "support/TextFit.h"
#include "views/LayoutView.h"

#include <QJsonArray>
#include <QPointer>
#include <QStackedWidget>

#include <cerrno>
#include <cstring>
#include <memory>

using FrameFixture::deleteFrames;
using FrameFixture::showPrimaryFrame;
using FrameFixture::TestFrame;
using TestConfig::readFile;
using TestConfig::writeFile;

namespace {

// Answers nothing; records the warnings the program shows.
using RecordingPrompts = TestSupport::SilentPrompts;

QJsonObject frameWithViews(const QJsonArray &views, int current)
{
    return QJsonObject{
        {"views", views}, {"screen", 0}, {"current", current}, {"menus", QJsonObject{{"main_title_select", 0}}}};
}

QJsonObject layoutView(int type, int param1 = 0)
{
    Quillon::ViewCommand cmd{};
    cmd.type = type;
    cmd.param1 = param1;
    cmd.param2 = type == 16 ? -1 : 0;
    return QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(cmd)}};
}

CLayoutView *layoutViewOf(CMainFrame *frame, int type)
{
    for (QWidget *page : frame->viewPages()) {
        auto *view = qobject_cast<CLayoutView *>(page);
        if (view && view->viewType() == type)
            return view;
    }
    return nullptr;
}

QList<int> viewTypes(CMainFrame *frame)
{
    QList<int> types;
    for (QWidget *page : frame->viewPages()) {
        auto *view = qobject_cast<CLayoutView *>(page);
        types << (view ? view->viewType() : -1);
    }
    return types;
}

} // namespace

class TestFrameScheme : public QObject
{
    Q_OBJECT

    RecordingPrompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};

    QString userFile(const QString &name) const { return m_case.userFile(name); }

    QJsonObject schemeFile() const { return QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object(); }

    // The first frame scheme of the scheme that the file names as current.
    QJsonObject savedFrame() const
    {
        const QJsonObject document = schemeFile();
        return document.value(document.value("current").toString())
            .toObject()
            .value("frames")
            .toArray()
            .at(0)
            .toObject();
    }

private slots:
    void initTestCase() { m_case.initTestCase(); }

    void init()
    {
        m_case.init();
        m_prompts.warnings.clear();
    }

    void cleanup() { m_case.cleanup(); }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

    // With no scheme file the window shows the default frame scheme under "默认", in every
    // language (a run in another one must find it again), and nothing is ever stored under
    // an empty name.
    void startWithoutSchemesShowsTheDefault_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::newRow("zh_CN") << "zh_CN";
        QTest::newRow("en_US") << "en_US";
    }

    void startWithoutSchemesShowsTheDefault()
    {
        QFETCH(QString, locale);
        TestSupport::ProgramCatalogue catalogue(locale);
        QVERIFY(catalogue.isLoaded());
        CSchemeStore &schemes = CHostContext::instance().schemes();
        schemes.markSchemeModified();
        TestFrame *frame = showPrimaryFrame();
        QCOMPARE(schemes.schemeName(), QStringLiteral("默认"));
        QVERIFY(schemes.autoSaveSchemeFlag());
        QCOMPARE(viewTypes(frame), QList<int>{16});
        const QJsonObject document = schemeFile();
        QCOMPARE(document.value("names").toArray(), QJsonArray{"默认"});
        QCOMPARE(document.value("current").toString(), QStringLiteral("默认"));
        QCOMPARE(savedFrame(), frame->frameScheme());
    }

    // Every save of the window an action asks for, read back from the file: the file is
    // removed before the action, so only the action's own save can bring it back.
    void directSavesReachTheFile_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("cmd command") << "cmd";
        QTest::newRow("activating a view") << "activate";
        QTest::newRow("closing a page") << "close page";
        QTest::newRow("closing the other pages") << "close others";
        QTest::newRow("custom command, new page") << "custom new";
        QTest::newRow("custom command, template") << "custom template";
        QTest::newRow("close, answer save") << "close save";
        QTest::newRow("close, answer do not save") << "close discard";
    }

    void directSavesReachTheFile()
    {
        QFETCH(QString, action);
        CSchemeStore &schemes = CHostContext::instance().schemes();
        TestFrame *frame = showPrimaryFrame(action == "close discard" ? QMessageBox::Discard : QMessageBox::Save);
        schemes.markSchemeModified();
        schemes.setSchemeName(QStringLiteral("工作"));
        const bool secondView = action != "cmd" && !action.startsWith("custom");
        if (secondView)
            QVERIFY(frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
        QCOMPARE(frame->viewPages().size(), secondView ? 2 : 1);
        QFile::remove(userFile("scheme.json"));

        QJsonObject expected;
        if (action == "cmd") {
            QVERIFY(frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
            QCOMPARE(frame->viewPages().size(), 2);
        } else if (action == "activate") {
            frame->pages().activate(frame->viewPages().first());
            QCOMPARE(frame->client()->centralWidget->currentIndex(), 0);
        } else if (action == "close page") {
            frame->pages().closeAt(0);
            QCOMPARE(frame->viewPages().size(), 1);
        } else if (action == "close others") {
            frame->pages().closeOthers();
            QCOMPARE(frame->viewPages().size(), 1);
        } else if (action == "custom new") {
            QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
            QVERIFY(qobject_cast<CLayoutEditView *>(frame->client()->centralWidget->currentWidget()));
        } else if (action == "custom template") {
            QVERIFY(frame->executeCommand(QStringLiteral("custom:盯盘看板"), QString()));
            QVERIFY(qobject_cast<CLayoutEditWidget *>(frame->client()->centralWidget->currentWidget()));
        } else if (action == "close save") {
            expected = frame->frameScheme();
            QVERIFY(frame->close());
            QCOMPARE(schemeFile().value("current").toString(), QStringLiteral("工作"));
            QCOMPARE(savedFrame(), expected);
            return;
        } else if (action == "close discard") {
            QVERIFY(frame->close());
            // The default arrangement was saved under "默认" before the window cleared its views.
            QCOMPARE(schemeFile().value("current").toString(), QStringLiteral("默认"));
            QCOMPARE(savedFrame().value("views").toArray().size(), 1);
            QCOMPARE(savedFrame().value("views").toArray().at(0).toObject().value("cmd"),
                     CHostContext::instance().schemes().defaultScheme().value("views").toArray().at(0).toObject().value(
                         "cmd"));
            return;
        }
        // Switching, opening and closing views save once the changes settle.
        QVERIFY2(schemes.hasScheduledSave(), "the action saved nothing");
        QVERIFY(!QFile::exists(userFile("scheme.json")));
        QVERIFY(schemes.flushScheduledSave());
        QVERIFY(QFile::exists(userFile("scheme.json")));
        QCOMPARE(schemeFile().value("current").toString(), QStringLiteral("工作"));
        QCOMPARE(savedFrame(), frame->frameScheme());
    }

    // Two views, a board switched, saved at exit: the next start shows the same.
    void restartBringsTheArrangementBack()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        TestFrame *first = showPrimaryFrame();
        schemes.markSchemeModified();
        schemes.setSchemeName(QStringLiteral("我的方案"));
        QVERIFY(first->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
        CLayoutView *board = layoutViewOf(first, 16);
        QVERIFY(board);
        auto *boards = board->findChild<Quillon::CSwitchEx *>(QStringLiteral("boardPages"));
        QVERIFY(boards);
        boards->SetCurSel(3, true);
        first->pages().activate(board);
        QVERIFY(first->close());
        deleteFrames();
        QVERIFY(FrameFixture::frames().isEmpty());
        const QJsonObject saved = schemeFile();
        QCOMPARE(saved.value("current").toString(), QStringLiteral("我的方案"));

        // The next start: the store reads the file again as the window is built.
        schemes.setSchemeName(QString());
        TestFrame *second = showPrimaryFrame();
        QCOMPARE(schemes.schemeName(), QStringLiteral("我的方案"));
        QList<int> types = viewTypes(second);
        std::sort(types.begin(), types.end());
        QCOMPARE(types, (QList<int>{2, 16}));
        auto *current = qobject_cast<CLayoutView *>(second->client()->centralWidget->currentWidget());
        QVERIFY(current);
        QCOMPARE(current->viewType(), 16);
        boards = current->findChild<Quillon::CSwitchEx *>(QStringLiteral("boardPages"));
        QVERIFY(boards);
        QCOMPARE(boards->GetCurSel(), 3);
        // Building and restoring stored nothing of its own, least of all under an empty name.
        QCOMPARE(schemeFile().value("names"), saved.value("names"));
        QCOMPARE(schemeFile().value("我的方案"), saved.value("我的方案"));
        QVERIFY(!schemeFile().value("names").toArray().contains(QString()));
    }

    // "current" is the current page's position among the written views: a page that is
    // never kept (the A-share list board) does not count, and the same page is in front
    // after a restart.
    void currentCountsOnlyWrittenViews()
    {
        TestFrame *frame = showPrimaryFrame();
        QVERIFY(frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
        QVERIFY(frame->executeCommand(QStringLiteral("cmd:16,46,-1,0,0"), QString()));
        QVERIFY(frame->executeCommand(QStringLiteral("cmd:5,0,0,0,0"), QString()));
        QCOMPARE(viewTypes(frame), (QList<int>{16, 2, 5}));
        const QJsonObject written = frame->frameScheme();
        const QJsonArray views = written.value("views").toArray();
        QCOMPARE(views.size(), 2);
        QCOMPARE(written.value("current").toInt(-1), 1);
        QCOMPARE(views.at(1).toObject().value("cmd").toObject().value("type").toInt(), 5);

        deleteFrames();
        TestFrame *restarted = showPrimaryFrame();
        restarted->setFrameScheme(written);
        QCOMPARE(viewTypes(restarted), (QList<int>{2, 5}));
        auto *front = qobject_cast<CLayoutView *>(restarted->client()->centralWidget->currentWidget());
        QVERIFY(front);
        QCOMPARE(front->viewType(), 5);
    }

    // A "current" outside the views brings the last view forward.
    void outOfRangeCurrentIsTheLastView_data()
    {
        QTest::addColumn<QJsonValue>("current");
        QTest::newRow("past the end") << QJsonValue(7);
        QTest::newRow("one past the end") << QJsonValue(3);
        QTest::newRow("negative") << QJsonValue(-1);
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("not a number") << QJsonValue(QStringLiteral("1"));
    }

    void outOfRangeCurrentIsTheLastView()
    {
        QFETCH(QJsonValue, current);
        TestFrame *frame = showPrimaryFrame();
        QJsonObject scheme = frameWithViews({layoutView(2), layoutView(16, 9002), layoutView(5)}, 0);
        if (current.isUndefined())
            scheme.remove("current");
        else
            scheme.insert("current", current);
        frame->setFrameScheme(scheme);
        auto *front = qobject_cast<CLayoutView *>(frame->client()->centralWidget->currentWidget());
        QVERIFY(front);
        QCOMPARE(front->viewType(), 5);
        QCOMPARE(frame->frameScheme().value("current").toInt(-1), 2);
    }

    // The selected main entry of the navigation comes back as written, when the front page
    // (a template page outside the navigation) does not choose one itself.
    void mainTitleSelectionComesBack_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("second entry") << 2;
        QTest::newRow("third entry") << 3;
    }

    void mainTitleSelectionComesBack()
    {
        QFETCH(int, selected);
        TestFrame *frame = showPrimaryFrame();
        QCOMPARE(frame->navigation().leftSwitch()->GetCurSel(), 0);
        QJsonObject scheme = frameWithViews({QJsonObject{{"class", "CLayoutEditWidget"}, {"label", "盯盘看板"}}}, 0);
        scheme.insert("menus", QJsonObject{{"main_title_select", selected}});
        frame->setFrameScheme(scheme);
        QVERIFY(qobject_cast<CLayoutEditWidget *>(frame->client()->centralWidget->currentWidget()));
        QCOMPARE(frame->navigation().leftSwitch()->GetCurSel(), selected);
        QCOMPARE(frame->frameScheme().value("menus").toObject(), (QJsonObject{{"main_title_select", selected}}));
    }

    // A front page the navigation lists chooses the entry itself: the written selection is
    // only where the navigation starts, and does not override the front page's choice.
    void frontPageChoosesTheNavigationOverTheSaved_data()
    {
        QTest::addColumn<QJsonObject>("front");
        QTest::addColumn<QString>("leftEntry");
        QTest::newRow("index in the third level") << layoutView(2, 116) << "行情";
        QTest::newRow("custom workspace")
            << QJsonObject{{"class", "CLayoutEditView"}, {"pages", QJsonArray()}} << "自定义";
    }

    void frontPageChoosesTheNavigationOverTheSaved()
    {
        QFETCH(QJsonObject, front);
        QFETCH(QString, leftEntry);
        TestFrame *frame = showPrimaryFrame();
        Quillon::CSwitchEx *left = frame->navigation().leftSwitch();
        const auto selected = [left] {
            return left->itemAt(left->GetCurSel()) ? left->itemAt(left->GetCurSel())->text() : QString();
        };
        QJsonObject scheme = frameWithViews({front}, 0);
        scheme.insert("menus", QJsonObject{{"main_title_select", 5}});
        frame->setFrameScheme(scheme);
        QCOMPARE(frame->viewPages().size(), 1);
        QCOMPARE(selected(), leftEntry);
        QVERIFY(left->GetCurSel() != 5);
    }

    // A front view that cannot open: the first view that did open comes forward, and the
    // windows keep the user's scheme instead of falling back to the default one.
    void failedFrontViewBringsTheFirstOpenedForward()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        TestFrame *frame = showPrimaryFrame();
        schemes.setSchemeName(QStringLiteral("我的"));
        frame->setFrameScheme(frameWithViews({layoutView(5), layoutView(2), layoutView(999)}, 2));
        QCOMPARE(viewTypes(frame), (QList<int>{5, 2}));
        auto *front = qobject_cast<CLayoutView *>(frame->client()->centralWidget->currentWidget());
        QVERIFY(front);
        QCOMPARE(front->viewType(), 5);
        QCOMPARE(schemes.schemeName(), QStringLiteral("我的"));
    }

    // A damaged or hand-edited "scheme.json" asking for hundreds of windows: the start
    // builds the first 16, with one warning naming the file, and the window comes up.
    void tooManyFramesAreCut()
    {
        QJsonArray frames;
        for (int i = 0; i < 300; ++i)
            frames.append(frameWithViews({layoutView(2)}, 0));
        m_case.writeScheme("我的", frames);
        TestSupport::WarningGuard::expect(
            userFile("scheme.json")
            + QStringLiteral(": only part of it loaded (the start): %1 windows (at most %2) dropped")
                  .arg(300 - CRestoreBudget::MaxFrames)
                  .arg(CRestoreBudget::MaxFrames));
        TestFrame *frame = showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        const QList<CMainFrame *> opened = FrameFixture::frames();
        QCOMPARE(opened.size(), CRestoreBudget::MaxFrames);
        QCOMPARE(opened.first(), frame);
        for (CMainFrame *each : opened)
            QCOMPARE(viewTypes(each), QList<int>{2});
    }

    // The same file with thousands of views in one window: the window has the whole view
    // budget of the start, the current view (far behind the others) among them and in front,
    // with one warning.
    void tooManyViewsAreCut()
    {
        QJsonArray views;
        for (int i = 0; i < 2000; ++i) {
            QJsonObject view = layoutView(16, 9002);
            QJsonObject cmd = view.value("cmd").toObject();
            cmd.insert("param3", i);
            view.insert("cmd", cmd);
            views.append(view);
        }
        m_case.writeScheme("我的", {frameWithViews(views, 1500)});
        TestSupport::WarningGuard::expect(
            userFile("scheme.json")
            + QStringLiteral(": only part of it loaded (the start): %1 views (at most %2 in all) dropped")
                  .arg(2000 - CRestoreBudget::MaxViews)
                  .arg(CRestoreBudget::MaxViews));
        TestFrame *frame = showPrimaryFrame();
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(frame->viewPages().size(), CRestoreBudget::MaxViews);
        auto *front = qobject_cast<CLayoutView *>(frame->client()->centralWidget->currentWidget());
        QVERIFY(front);
        QCOMPARE(front->viewCommand().param3, 1500);
        QCOMPARE(frame->frameScheme().value("views").toArray().size(), CRestoreBudget::MaxViews);
    }

    void loadSchemeRefusesMissingOrEmptySchemes()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        TestFrame *frame = showPrimaryFrame();
        schemes.addScheme(QJsonObject{{"name", "空"}, {"frames", QJsonArray()}});
        schemes.setSchemeName(QStringLiteral("默认"));
        const QJsonObject before = frame->frameScheme();
        const QByteArray file = readFile(userFile("scheme.json"));

        QVERIFY(!frame->LoadScheme(QStringLiteral("没有")));
        QVERIFY(!frame->LoadScheme(QStringLiteral("空")));
        QCOMPARE(frame->frameScheme(), before);
        QCOMPARE(schemes.schemeName(), QStringLiteral("默认"));
        QCOMPARE(readFile(userFile("scheme.json")), file);
    }

    void loadSchemeClosesAndOpensWindows()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        TestFrame *frame = showPrimaryFrame();
        QPointer<CMainFrame> second =
            CMainFrame::createSubFrame(frameWithViews({layoutView(2)}, 0), QGuiApplication::primaryScreen());
        QPointer<CMainFrame> third =
            CMainFrame::createSubFrame(frameWithViews({layoutView(2)}, 0), QGuiApplication::primaryScreen());
        QCOMPARE(FrameFixture::frames().size(), 3);

        schemes.addScheme(QJsonObject{
            {"name", "一屏"}, {"frames", QJsonArray{frameWithViews({layoutView(2), layoutView(16, 9002)}, 0)}}});
        QVERIFY(frame->LoadScheme(QStringLiteral("一屏")));
        QCOMPARE(schemes.schemeName(), QStringLiteral("一屏"));
        QCOMPARE(schemes.currentSchemeName(), QStringLiteral("一屏"));
        QCOMPARE(FrameFixture::frames(), QList<CMainFrame *>{frame});
        QCOMPARE(viewTypes(frame), (QList<int>{16, 2}));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!second && !third);

        schemes.addScheme(QJsonObject{
            {"name", "三屏"},
            {"frames", QJsonArray{frameWithViews({layoutView(16, 9002)}, 0), frameWithViews({layoutView(2)}, 0),
                                  frameWithViews({layoutView(5)}, 0)}}});
        QVERIFY(frame->LoadScheme(QStringLiteral("三屏")));
        const QList<CMainFrame *> frames = FrameFixture::frames();
        QCOMPARE(frames.size(), 3);
        QCOMPARE(frames.first(), frame);
        QCOMPARE(viewTypes(frames.at(0)), QList<int>{16});
        QCOMPARE(viewTypes(frames.at(1)), QList<int>{2});
        QCOMPARE(viewTypes(frames.at(2)), QList<int>{5});
        QVERIFY(schemes.autoSaveSchemeFlag());
    }

    // A save asked while the windows rebuild (a closed window going, a nested event loop
    // running a scheduled save) must not write the half-built arrangement over the scheme
    // being loaded: saving stays off until every window has its frame.
    void loadSchemeSavesNothingHalfBuilt()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        TestFrame *frame = showPrimaryFrame();
        schemes.markSchemeModified();
        const QJsonObject loaded{
            {"name", "三屏"},
            {"frames", QJsonArray{frameWithViews({layoutView(16, 9002)}, 0), frameWithViews({layoutView(2)}, 0),
                                  frameWithViews({layoutView(5)}, 0)}}};
        QVERIFY(schemes.addScheme(loaded));
        int windowsAtSave = 0;
        const QMetaObject::Connection midway =
            connect(&CHostContext::instance(), &CHostContext::mainWindowsAdded, this, [&] {
                if (windowsAtSave == 0) {
                    windowsAtSave = FrameFixture::frames().size();
                    QVERIFY(schemes.saveCurrentScheme());
                }
            });
        QVERIFY(frame->LoadScheme(QStringLiteral("三屏")));
        disconnect(midway);
        QCOMPARE(windowsAtSave, 2);
        QCOMPARE(FrameFixture::frames().size(), 3);
        QVERIFY(schemes.autoSaveSchemeFlag());
        QCOMPARE(schemeFile().value("三屏").toObject(), loaded);
        QCOMPARE(schemeFile().value("current").toString(), QStringLiteral("三屏"));
    }

    // Floating dialogs this run could not reopen are written back as they were.
    void unrestoredFloatingDialogsAreKept()
    {
        const QJsonArray dialogs{
            QJsonObject{{"class", "CToolBoxLayoutDlg"},
                        {"viewtype", 12},
                        {"geometry", "10,20,300,200"},
                        {"setcode", 1},
                        {"code", "600000"}},
            QJsonObject{{"class", "CToolBoxLayoutDlg"}, {"viewtype", 13}, {"geometry", "5,5,200,100"}}};
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(dialogs).toJson());
        // Each dialog's panel: the engine knows no such panel, the page and the dialog say so.
        TestSupport::WarningGuard::expect(QStringLiteral("unsupport PanelType"), 2);
        TestSupport::WarningGuard::expect(QStringLiteral("create panel fail"), 4);
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        TestFrame *frame = showPrimaryFrame();
        QVERIFY(frame->viewContainer()->toolBoxDialogs().isEmpty());
        QVERIFY(frame->close());
        QCOMPARE(QJsonDocument::fromJson(readFile(userFile("toolboxLayoutDlg.json"))).array(), dialogs);

        // The store keeps what it read last; later tests start without dialogs.
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
    }

    // A save at exit that fails is shown once, naming what was not saved and why, and the
    // window stays open.
    void failedSaveAtExitIsReported()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        TestFrame *frame = showPrimaryFrame();
        schemes.markSchemeModified();
        schemes.setSchemeName(QStringLiteral("满盘"));
        QVERIFY(frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
        QVERIFY(schemes.flushScheduledSave());
        const QByteArray before = readFile(userFile("scheme.json"));
        const QString cause = QString::fromLocal8Bit(std::strerror(EFBIG));
        // Something the file does not hold yet, so that the save at exit has to write.
        schemes.setSchemeName(QStringLiteral("满盘二"));

        TestSupport::WarningGuard::expect(QStringLiteral("scheme.json ,error= ") + cause);
        TestSupport::WarningGuard::expect(QStringLiteral("toolboxLayoutDlg.json ,error= ") + cause);
        {
            TestConfig::FileSizeLimit limit(2);
            QVERIFY(!frame->close());
        }
        QVERIFY(frame->isVisible());
        HOST_VERIFY_NO_WARNINGS();
        QCOMPARE(m_prompts.warnings.size(), 1);
        const QString message = m_prompts.warnings.first();
        QVERIFY2(message.contains("scheme.json") && message.contains("toolboxLayoutDlg.json")
                     && message.contains(cause),
                 qPrintable(message));
        QCOMPARE(readFile(userFile("scheme.json")), before);
        QVERIFY(!QFile::exists(userFile("toolboxLayoutDlg.json")));
    }
};

HOST_TEST_MAIN(TestFrameScheme)
#include "tst_framescheme.moc"
