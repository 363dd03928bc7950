// A screen scheme across two screens (run under an X server with two screens): the
// windows, their views, current views and screens, and the floating dialogs come back
// after a save at exit and a new start.

#include "FrameFixture.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/LayoutDocuments.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "core/ViewTemplateStore.h"
#include "frame/MainFrameClient.h"
#include "support/ConfigFolders.h"
#include "support/SilentPrompts.h"
#include "views/LayoutView.h"

#include <QJsonArray>
#include <QScreen>
#include <QStackedWidget>

using FrameFixture::TestFrame;
using TestConfig::readFile;
using TestConfig::writeFile;

namespace {

using SilentPrompts = TestSupport::SilentPrompts;

// Helpers build the JSON of a saved scheme and read back what a running frame shows as plain view
// types and screen indexes. The tests write that JSON through m_case, have the scheme store load
// the dialog file, then call start() and compare the windows in the order FrameFixture::frames()
// lists them, the primary one first. The store belongs to the process and outlives the frames, so
// a restart is played by closing and deleting the frames, loading the dialog file again and
// calling start() once more.
QJsonObject view(int type, int param1 = 0)
{
    Quillon::ViewCommand cmd{};
    cmd.type = type;
    cmd.param1 = param1;
    // Type 16 carries -1, the same third number as in "cmd:16,9002,-1,0,0", which the restart test
    // executes.
    cmd.param2 = type == 16 ? -1 : 0;
    return QJsonObject{{"class", "CLayoutView"}, {"cmd", viewCommandToJson(cmd)}};
}

// current is an index into views, not a view type: with views 2, 16, 5 a current of 1 means the
// view of type 16. screen is an index as screenOf() returns it.
QJsonObject frameOf(const QJsonArray &views, int current, int screen)
{
    return QJsonObject{
        {"views", views}, {"screen", screen}, {"current", current}, {"menus", QJsonObject{{"main_title_select", 0}}}};
}

// A page that is no CLayoutView is listed as -1 rather than skipped, so an unexpected page still
// makes a comparison fail.
QList<int> viewTypes(CMainFrame *frame)
{
    QList<int> types;
    for (QWidget *page : frame->viewPages()) {
        auto *layoutView = qobject_cast<CLayoutView *>(page);
        types << (layoutView ? layoutView->viewType() : -1);
    }
    return types;
}

// Reads the page in front from the central stack; -1 also covers an empty stack, as qobject_cast
// passes null through.
int currentType(CMainFrame *frame)
{
    auto *layoutView = qobject_cast<CLayoutView *>(frame->client()->centralWidget->currentWidget());
    return layoutView ? layoutView->viewType() : -1;
}

int screenOf(CMainFrame *frame)
{
    return QGuiApplication::screens().indexOf(frame->screen());
}

} // namespace

class TestFrameScreens : public QObject
{
    Q_OBJECT

    SilentPrompts m_prompts;
    // Holds a pointer to m_prompts, so it must stay declared after it: members are built in order
    // and destroyed in reverse.
    FrameFixture::SchemeCase m_case{&m_prompts};

    QString userFile(const QString &name) const { return m_case.userFile(name); }

    // Returns only the primary frame; the scheme's other windows are reached through
    // FrameFixture::frames(). The frame has no parent and lives until the fixture deletes it.
    static TestFrame *start()
    {
        // Clears the name an earlier start in this process left in the store.
        CHostContext::instance().schemes().setSchemeName(QString());
        auto *frame = new TestFrame(nullptr, QMessageBox::Save);
        frame->show();
        return frame;
    }

private slots:
    void initTestCase()
    {
        m_case.initTestCase();
        // The expected indexes 0 and 1 need exactly two screens; a failure here makes Qt Test run
        // none of the tests.
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    void init() { m_case.init(); }
    void cleanup() { m_case.cleanup(); }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

    void twoFramesComeBackAfterARestart()
    {
        // The current view moves to the end on opening: 2, 16, 5 with current 1 gives 2, 5, 16,
        // and 5, 2 with current 0 gives 2, 5.
        m_case.writeScheme(
            "两屏", QJsonArray{frameOf({view(2), view(16, 9002), view(5)}, 1, 0), frameOf({view(5), view(2)}, 0, 1)});
        const QJsonObject dialog{{"class", "CToolBoxLayoutDlg"},
                                 {"viewtype", 12},
                                 {"label", "分时"},
                                 {"content", QJsonObject{{"PanelType", "Quote"}, {"type", 1}}},
                                 {"geometry", "100,120,500,400"}};
        writeFile(userFile("toolboxLayoutDlg.json"), QJsonDocument(QJsonArray{dialog}).toJson());
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();

        TestFrame *primary = start();
        QList<CMainFrame *> frames = FrameFixture::frames();
        QCOMPARE(frames.size(), 2);
        // The second frame goes to the screen that holds no window yet.
        QCOMPARE(screenOf(primary), 0);
        QCOMPARE(screenOf(frames.at(1)), 1);
        // The views behind in their order, the current one last and in front.
        QCOMPARE(viewTypes(primary), (QList<int>{2, 5, 16}));
        QCOMPARE(currentType(primary), 16);
        QCOMPARE(viewTypes(frames.at(1)), (QList<int>{2, 5}));
        QCOMPARE(currentType(frames.at(1)), 5);
        QList<QWidget *> dialogs = primary->viewContainer()->toolBoxDialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->geometry(), QRect(100, 120, 500, 400));
        // The geometry is set at once, but showing may take further turns of the event loop.
        QTRY_VERIFY(dialogs.first()->isVisible());

        // Change the arrangement, then leave with "save".
        QVERIFY(frames.at(1)->executeCommand(QStringLiteral("cmd:16,9002,-1,0,0"), QString()));
        // Taken before the close, while both windows still exist, as the reference for the saved
        // file and for the restart.
        const QJsonArray before{primary->frameScheme(), frames.at(1)->frameScheme()};
        QCOMPARE(before.at(1).toObject().value("screen").toInt(), 1);
        // The window held 2 and 5; the added 16 is third and current, hence index 2.
        QCOMPARE(before.at(1).toObject().value("current").toInt(), 2);
        CHostContext::instance().schemes().markSchemeModified();
        QVERIFY(primary->close());
        FrameFixture::deleteFrames();
        // Otherwise frames() after the restart could still list old windows.
        QVERIFY(FrameFixture::frames().isEmpty());
        const QJsonObject saved = QJsonDocument::fromJson(readFile(userFile("scheme.json"))).object();
        QCOMPARE(saved.value("两屏").toObject().value("frames").toArray(), before);

        // The next start brings the same windows, screens, views and dialog back.
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        primary = start();
        frames = FrameFixture::frames();
        QCOMPARE(frames.size(), 2);
        QCOMPARE(screenOf(frames.at(1)), 1);
        QCOMPARE((QJsonArray{primary->frameScheme(), frames.at(1)->frameScheme()}), before);
        // Checks the page really in front, beyond the scheme JSON compared above.
        QCOMPARE(currentType(frames.at(1)), 16);
        dialogs = primary->viewContainer()->toolBoxDialogs();
        QCOMPARE(dialogs.size(), 1);
        QCOMPARE(dialogs.first()->geometry(), QRect(100, 120, 500, 400));
        QVERIFY(m_prompts.warnings.isEmpty());
    }

    // A damaged scheme of 300 windows: the first ones the restore budget allows open, the
    // second on the free screen and the rest on the primary one.
    void tooManyFramesStillFollowTheScreenRule()
    {
        FrameFixture::deleteFrames();
        QJsonArray frames;
        // Saved screens alternate 0, 1, 0, 1, yet only one window is expected on screen 1, so the
        // saved index alone does not decide.
        for (int i = 0; i < 300; ++i)
            frames.append(frameOf({view(2)}, 0, i % 2));
        m_case.writeScheme("多屏", frames);
        writeFile(userFile("toolboxLayoutDlg.json"), "[]");
        CHostContext::instance().schemes().loadToolBoxLayoutDlg();
        // Registered before start(), which is where the warning is raised.
        TestSupport::WarningGuard::expect(
            userFile("scheme.json")
            + QStringLiteral(": only part of it loaded (the start): %1 windows (at most %2) dropped")
                  .arg(300 - CRestoreBudget::MaxFrames)
                  .arg(CRestoreBudget::MaxFrames));
        TestFrame *primary = start();
        HOST_VERIFY_NO_WARNINGS();
        const QList<CMainFrame *> opened = FrameFixture::frames();
        QCOMPARE(opened.size(), CRestoreBudget::MaxFrames);
        QCOMPARE(opened.first(), primary);
        QList<int> screens;
        for (CMainFrame *frame : opened)
            screens << screenOf(frame);
        // Were MaxFrames 4, this would give 0, 1, 0, 0; the list needs a MaxFrames of at least 2.
        QList<int> expected{0, 1};
        while (expected.size() < CRestoreBudget::MaxFrames)
            expected << 0;
        QCOMPARE(screens, expected);
    }
};

HOST_TEST_MAIN(TestFrameScreens)
#include "tst_framescreens.moc"
