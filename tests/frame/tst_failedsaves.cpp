// A user folder on a full disk while the program runs. The first save made on the user's
// behalf that the disk refuses is told in one box over the main window the user works in;
// later ones are only logged until a save has succeeded again. "保存" at closing that cannot
// be written keeps the windows open after its box, so the user can make room and close
// again, or close with "不保存". A quit that asks nothing shows no box: the log has it, and
// the file keeps what it held.

#include "FrameFixture.h"

#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "frame/FramePages.h"
#include "frame/MainFrameClient.h"
#include "support/ConfigFolders.h"
#include "support/SilentPrompts.h"
#include "ToolBox/ToolBoxDlg.h"

#include <QJsonArray>
#include <QScopeGuard>
#include <QStackedWidget>

#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

using FrameFixture::TestFrame;
using TestConfig::FullDisk;
using TestConfig::readFile;

namespace {

// Records messages; a message box of the program's own (a quit's reason) runs its loop
// until the test's condition holds, as the modal box would run the events meanwhile.
class Prompts : public TestSupport::SilentPrompts
{
public:
    void inform(QWidget *, const QString &text) override
    {
        informed << text;
        if (whileShown)
            whileShown();
    }

    QStringList informed;
    std::function<void()> whileShown;
};

QJsonObject view(int type, int param1 = 0)
{
    return QJsonObject{
        {"class", "CLayoutView"},
        {"cmd", QJsonObject{{"type", type}, {"param1", param1}, {"param2", type == 16 ? -1 : 0}}}};
}

QJsonObject frameOf(const QJsonArray &views, int current)
{
    return QJsonObject{
        {"views", views}, {"screen", 0}, {"current", current}, {"menus", QJsonObject{{"main_title_select", 0}}}};
}

// What the program writes into the log when a save nobody waited for failed.
const QString kNotSaved = QStringLiteral("Scheme not saved");
// And what the checked write says of every file it could not write.
const QString kWriteFailed = QStringLiteral("Fail to write file:");
// How long a scheduled save may take to come back before the test fails, on a loaded machine.
const int kComesBackWithin = 60 * CSchemeStore::scheduledSaveDelay();

// Writes fail for want of quota while it lives: no room still, in other words than FullDisk's.
class NoQuota
{
public:
    NoQuota() { SaveFile::setInjectedWriteError(EDQUOT); }
    ~NoQuota() { SaveFile::setInjectedWriteError(0); }
    NoQuota(const NoQuota &) = delete;
    NoQuota &operator=(const NoQuota &) = delete;

    static QString cause() { return QString::fromLocal8Bit(std::strerror(EDQUOT)); }
};

} // namespace

class TestFailedSaves : public QObject
{
    Q_OBJECT

    Prompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};

    static CSchemeStore &schemes() { return CHostContext::instance().schemes(); }
    QString schemeFile() const { return m_case.userFile(QStringLiteral("scheme.json")); }

    // A new run on the scheme "工作" of two windows, each with two views: nothing edited,
    // nothing reported yet, saving on.
    TestFrame *start()
    {
        m_case.writeScheme(QStringLiteral("工作"), QJsonArray{frameOf({view(2), view(16, 9002)}, 1),
                                                             frameOf({view(5), view(16, 9002)}, 1)});
        FrameFixture::deleteFrames();
        schemes().clear();
        schemes().setAutoSaveSchemeFlag(true);
        TestFrame *frame = FrameFixture::showPrimaryFrame();
        if (!QTest::qWaitForWindowExposed(frame) || FrameFixture::frames().size() != 2)
            return nullptr;
        return frame;
    }

    // The user works in window: it is active, and shows another of its views.
    static bool switchIn(CMainFrame *window)
    {
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window))
            return false;
        QStackedWidget *stack = window->client()->centralWidget;
        window->pages().activate(stack->widget(stack->currentIndex() == 0 ? 1 : 0));
        return schemes().hasScheduledSave();
    }

    // The scheduled save of the last switch, nobody waiting for it: done once its result
    // is back on this thread, which takes its cause (none when it was written). Failures in
    // a row fail for causes of their own, so that each is seen to come back.
    static void waitForTheScheduledSave(const QString &cause)
    {
        QTRY_COMPARE_WITH_TIMEOUT(schemes().lastSaveError(), cause, kComesBackWithin);
    }

    static void expectFailedWrite(int files = 1)
    {
        TestSupport::WarningGuard::expect(kWriteFailed, files);
    }

private slots:
    void initTestCase() { m_case.initTestCase(); }
    void init()
    {
        m_case.init();
        m_prompts = Prompts();
    }
    void cleanup() { m_case.cleanup(); }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

    // The first failure is told over the window whose change was being saved; the next ones
    // are not, until a save succeeded. When no main window is the one the user works in
    // (another program in front), the box goes over the primary window.
    void aFailingSaveIsToldOnceUntilOneSucceeds()
    {
        TestFrame *frame = start();
        QVERIFY(frame);
        CMainFrame *second = FrameFixture::frames().at(1);
        QVERIFY(!schemes().hasScheduledSave());
        const QByteArray before = readFile(schemeFile());
        const QString box = "以下内容未能保存：\n屏幕方案“工作” (scheme.json): " + FullDisk::cause();

        std::optional<FullDisk> full(std::in_place);
        expectFailedWrite();
        TestSupport::WarningGuard::expect(kNotSaved);
        QVERIFY(switchIn(second));
        waitForTheScheduledSave(FullDisk::cause());
        QCOMPARE(m_prompts.warnings, QStringList{box});
        QCOMPARE(m_prompts.warningParents, QList<QWidget *>{second});

        // Still no room (the quota now): not told again, and the log counts the repeat
        // instead of saying it again.
        full.reset();
        {
            const NoQuota quota;
            expectFailedWrite();
            QVERIFY(switchIn(frame));
            waitForTheScheduledSave(NoQuota::cause());
        }
        QCOMPARE(m_prompts.warnings.size(), 1);
        QCOMPARE(readFile(schemeFile()), before);
        HOST_VERIFY_NO_WARNINGS();

        // Room again: the next save writes, and tells nothing; the log gives the count.
        TestSupport::WarningGuard::expect(QStringLiteral("came 1 more times"));
        QVERIFY(switchIn(second));
        waitForTheScheduledSave(QString());
        QCOMPARE(m_prompts.warnings.size(), 1);
        QVERIFY(readFile(schemeFile()) != before);

        // Full again: told again, over the primary window while another program is in front.
        full.emplace();
        QWidget stranger;
        stranger.show();
        stranger.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&stranger));
        expectFailedWrite();
        TestSupport::WarningGuard::expect(kNotSaved);
        second->pages().activate(second->client()->centralWidget->widget(0));
        QVERIFY(schemes().hasScheduledSave());
        waitForTheScheduledSave(FullDisk::cause());
        QCOMPARE(m_prompts.warnings, (QStringList{box, box}));
        QCOMPARE(m_prompts.warningParents, (QList<QWidget *>{second, frame}));
    }

    // The user works in a floating dialog or the trade window of the second main window: neither
    // has a parent, and both count as that window. The box goes over it, not over the primary one.
    void theBoxGoesOverTheWindowOfTheActiveDialog_data()
    {
        QTest::addColumn<bool>("trade"); // the trade window, else a floating dialog
        QTest::newRow("floating dialog") << false;
        QTest::newRow("trade window") << true;
    }

    void theBoxGoesOverTheWindowOfTheActiveDialog()
    {
        QFETCH(bool, trade);
        CTradeLibrary &library = CHostContext::instance().tradeLibrary();
        QVERIFY(library.isLoaded() || library.load(TestSupport::programDir() + QStringLiteral("/librevod.so")));
        CToolBoxDlg::setProgramDir(TestSupport::programDir());
        TestFrame *frame = start();
        QVERIFY(frame);
        CMainFrame *window = FrameFixture::frames().at(1);
        // The primary window was where the user worked last.
        frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(frame));
        QWidget *active = nullptr;
        if (trade) {
            QVERIFY(window->toggleTradeWindow());
            active = window->tradeWindow();
        } else {
            active = window->showToolBoxDialog(901);
        }
        QVERIFY(active && active->isVisible());
        QVERIFY(!active->parentWidget());
        active->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(active));
        // A save that succeeds first: the failure below is the first since.
        QStackedWidget *stack = window->client()->centralWidget;
        window->pages().activate(stack->widget(0));
        QVERIFY(schemes().hasScheduledSave());
        QTRY_VERIFY_WITH_TIMEOUT(!schemes().hasScheduledSave(), kComesBackWithin);
        QVERIFY(schemes().waitForSchemeWrites());
        waitForTheScheduledSave(QString());

        // However this ends, with room again a save succeeds: the next test starts as a run does.
        const auto room = qScopeGuard([] {
            schemes().arrangementChanged(ArrangementChange::Edited);
            schemes().saveCurrentScheme();
        });
        const QByteArray before = readFile(schemeFile());
        FullDisk full;
        expectFailedWrite();
        TestSupport::WarningGuard::expect(kNotSaved);
        window->pages().activate(stack->widget(1));
        QVERIFY(schemes().hasScheduledSave());
        waitForTheScheduledSave(FullDisk::cause());
        QCOMPARE(QApplication::activeWindow(), active);
        QCOMPARE(m_prompts.warnings.size(), 1);
        QCOMPARE(m_prompts.warningParents, QList<QWidget *>{window});
        QCOMPARE(readFile(schemeFile()), before);
    }

    // "保存" that cannot be written: one box naming what and why over the window, which stays
    // open with the second window and saving on. Then "不保存" closes without another box, or,
    // with room again, "保存" closes and writes.
    void aFailedSaveAtClosingKeepsTheWindowsOpen_data()
    {
        QTest::addColumn<int>("then");
        QTest::addColumn<bool>("room");
        QTest::newRow("then 不保存") << int(QMessageBox::Discard) << false;
        QTest::newRow("then 保存 with room again") << int(QMessageBox::Save) << true;
    }

    void aFailedSaveAtClosingKeepsTheWindowsOpen()
    {
        QFETCH(int, then);
        QFETCH(bool, room);
        TestFrame *frame = start();
        QVERIFY(frame);
        QVERIFY(switchIn(frame));
        const QByteArray before = readFile(schemeFile());
        std::optional<FullDisk> full(std::in_place);
        // "scheme.json" and "toolboxLayoutDlg.json".
        expectFailedWrite(2);
        QVERIFY(!frame->close());
        QCOMPARE(frame->asked, 1);
        QVERIFY(frame->isVisible());
        QCOMPARE(FrameFixture::frames().size(), 2);
        QVERIFY(schemes().autoSaveSchemeFlag());
        const QString cause = FullDisk::cause();
        QCOMPARE(m_prompts.warnings, QStringList{"以下内容未能保存：\n屏幕方案 (scheme.json): " + cause
                                                 + "\n浮动工具窗口 (toolboxLayoutDlg.json): " + cause
                                                 + "\n\n窗口没有关闭：腾出空间或排除原因后可再次关闭，也可以关闭时选择“不保存”。"});
        QCOMPARE(m_prompts.warningParents, QList<QWidget *>{frame});
        QCOMPARE(readFile(schemeFile()), before);
        HOST_VERIFY_NO_WARNINGS();

        const int current = frame->client()->centralWidget->currentIndex();
        // Without room, "不保存" writes the default scheme and fails as the save before: the
        // same run of failures, told once already.
        if (room)
            full.reset();
        frame->answer = then;
        QVERIFY(frame->close());
        QCOMPARE(frame->asked, 2);
        QVERIFY(!frame->isVisible());
        QCOMPARE(m_prompts.warnings.size(), 1);
        if (room) {
            const QJsonObject document = QJsonDocument::fromJson(readFile(schemeFile())).object();
            const QJsonArray frames = document.value("工作").toObject().value("frames").toArray();
            QCOMPARE(frames.size(), 2);
            QCOMPARE(frames.at(0).toObject().value("current").toInt(-1), current);
        } else {
            QCOMPARE(readFile(schemeFile()), before);
        }
    }

    // A module asks the program to quit with a reason while a failing save is on its way:
    // the reason is shown, the failure comes back meanwhile, and no box tells of it.
    void aQuitThatAsksNothingShowsNoSaveBox()
    {
        TestFrame *frame = start();
        QVERIFY(frame);
        const QByteArray before = readFile(schemeFile());
        FullDisk full;
        expectFailedWrite();
        TestSupport::WarningGuard::expect(kNotSaved);
        QVERIFY(switchIn(frame));
        schemes().saveCurrentSchemeInBackground();
        m_prompts.whileShown = [] { waitForTheScheduledSave(FullDisk::cause()); };
        CHostContext::instance().quitApplication(QStringLiteral("行情服务要求退出"), false);
        QCOMPARE(m_prompts.informed, QStringList{"行情服务要求退出"});
        QVERIFY(!TestSupport::WarningGuard::awaits(kNotSaved));
        QCOMPARE(frame->asked, 0);
        QVERIFY(!frame->isVisible());
        QVERIFY(m_prompts.warnings.isEmpty());
        QCOMPARE(readFile(schemeFile()), before);
    }
};

HOST_TEST_MAIN(TestFailedSaves)
#include "tst_failedsaves.moc"
