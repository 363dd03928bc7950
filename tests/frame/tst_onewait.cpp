// One wait at a time for the whole program: while a box, prompt, question or dialog waits for
// the user, no other window takes the user's input, what would close, quit or rebuild windows
// brings the wait forward instead, and what the program does by itself that would take away
// what the wait returns into follows its answer, once its caller has gone on.

#include "WorkspaceBoxes.h"

#include "core/HostContext.h"
#include "core/HttpRequest.h"
#include "core/ModalWaits.h"
#include "core/SaveFailure.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/ViewTemplateStore.h"
#include "frame/FloatingDialogs.h"
#include "frame/FramePages.h"
#include "frame/FrameTradeWindow.h"
#include "frame/MainFrameClient.h"
#include "login/RegisterDlg.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelEditor.h"
#include "support/BusSpy.h"
#include "support/LocalHttpServer.h"
#include "support/LoopWatch.h"
#include "support/ModalAnswer.h"
#include "ToolBox/ToolBoxDlg.h"
#include "widgets/CaptionBar.h"
#include "widgets/DialogPrompts.h"
#include "widgets/KeyGuyDialog.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

#include <Quillon/TabBarEX.h>
#include <revod/revod.h>

#include <algorithm>
#include <memory>

using FrameFixture::TestFrame;
using namespace WorkspaceBoxes;

namespace {

// The trade library's unlock prompt on the screen, or null.
QDialog *unlockPrompt()
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        auto *dialog = qobject_cast<QDialog *>(window);
        if (dialog && dialog->isVisible() && dialog->windowTitle() == QStringLiteral("解锁交易"))
            return dialog;
    }
    return nullptr;
}

bool loadTradeLibrary()
{
    CTradeLibrary &library = CHostContext::instance().tradeLibrary();
    return library.isLoaded() || library.load(TestSupport::programDir() + QStringLiteral("/librevod.so"));
}

// A right-click on the tab bar's first tab, as the user gives it.
void rightClickFirstTab(Quillon::CTabBarEX *tabs)
{
    const QPoint first = tabs->orientation() == Qt::Vertical ? QPoint(tabs->width() / 3, tabs->fontMetrics().height())
                                                             : QPoint(tabs->fontMetrics().height(), tabs->height() / 2);
    clickAsTheUser(tabs, Qt::RightButton, first);
}

// A panel of two pages whose caption shows a tab for each.
const QJsonObject kTwoTitledPanel{
    {"content", QJsonObject{{"PanelType", "Layout"},
                            {"layout", "stacked"},
                            {"items", QJsonArray{QJsonObject{{"PanelType", "Quote"}, {"type", 1}, {"title", "甲"}},
                                                 QJsonObject{{"PanelType", "Quote"}, {"type", 1}, {"title", "乙"}}}}}}};

} // namespace

class TestOneWait : public QObject
{
    Q_OBJECT

    BoxesCase m_case;
    AtTheLimit m_workspace;
    LocalHttpServer m_server;
    int m_requests = 0;
    FrameFixture::Layouts m_layouts;

private slots:
    void initTestCase()
    {
        m_case.initTestCase();
        QVERIFY(m_layouts.load());
        QVERIFY(m_server.start());
    }
    void init() { m_case.init(); }
    void cleanup()
    {
        m_case.cleanup();
        m_workspace = AtTheLimit();
    }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

    // One wait at a time: whatever waits for the user (a box, a prompt, a question, a file
    // dialog), whatever its parent, nothing the user or the program does meanwhile takes away
    // what it returns into. The user's clicks and keys reach no other window; what would close,
    // quit or rebuild windows brings the wait forward instead; a module's quit and a box the
    // program raises by itself follow, or go over it and are answered first. After the answer
    // the program goes on, or quits as the module asked.
    void oneWaitAtATime_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("answer");
        const QList<QPair<QString, QStringList>> waits = {
            {QStringLiteral("a refusal box"), {QStringLiteral("ok")}},
            {QStringLiteral("a name prompt"), {QStringLiteral("accept"), QStringLiteral("cancel")}},
            {QStringLiteral("a question"), {QStringLiteral("yes"), QStringLiteral("no")}},
            {QStringLiteral("the password-changed box"), {QStringLiteral("ok")}},
            {QStringLiteral("a failed save's box"), {QStringLiteral("ok")}},
            {QStringLiteral("a file dialog"), {QStringLiteral("cancel")}},
            {QStringLiteral("the import's file dialog"), {QStringLiteral("cancel")}},
            {QStringLiteral("the save's file dialog"), {QStringLiteral("cancel")}},
        };
        const QStringList happenings = {
            QStringLiteral("切换账号"),           QStringLiteral("安全退出"),
            QStringLiteral("the window closed"),  QStringLiteral("a tab closed"),
            QStringLiteral("the workspace closed"), QStringLiteral("a page deleted"),
            QStringLiteral("a second box"),       QStringLiteral("a module's quit"),
            QStringLiteral("a shortcut key"),
        };
        for (const auto &wait : waits) {
            for (const QString &meanwhile : happenings) {
                for (const QString &answer : wait.second)
                    QTest::newRow(qPrintable(wait.first + " / " + meanwhile + " / " + answer))
                        << wait.first << meanwhile << answer;
            }
        }
    }

    void oneWaitAtATime()
    {
        QFETCH(QString, wait);
        QFETCH(QString, meanwhile);
        QFETCH(QString, answer);
        CHostContext &context = CHostContext::instance();
        TestSupport::LoopWatch loops;
        Quillon::QuoteUserInfo user;
        user.user = "demo";
        user.autoLogin = true;
        QVERIFY(context.systemConfig().addUser(user));
        context.systemConfig().setCurrentUser(QStringLiteral("demo"));
        m_workspace.open();
        // Saved as a template, its page's delete asks.
        QVERIFY(m_workspace.view->saveCurrentPage());
        const int pages = m_workspace.view->pageCount();
        const QString label = m_workspace.page->label();
        // Where the user acts meanwhile, and the window a box of the program's goes over.
        QPointer<TestFrame> other = new TestFrame(QGuiApplication::primaryScreen());
        other->setAttribute(Qt::WA_DeleteOnClose);
        QTRY_VERIFY(other->isVisible());
        m_workspace.frame->toggleHistoryTabs();
        Quillon::CTabBarEX *history = m_workspace.frame->pages().historyTabBar();
        QVERIFY(history && history->isVisible());
        // The window's views: the workspace, opened last, at the end.
        const int views = history->Count();

        bool happened = false;
        // Under the wait, its window in front: what the user or the program does meanwhile.
        const auto happen = [&](QDialog *window, QAbstractButton *accept) {
            if (meanwhile == "切换账号") {
                QVERIFY(m_workspace.frame->executeCommand(QStringLiteral("account:1"), QString()));
            } else if (meanwhile == "安全退出") {
                QVERIFY(other->executeCommand(QStringLiteral("account:2"), QString()));
                QVERIFY(m_workspace.frame->executeCommand(QStringLiteral("account:2"), QString()));
            } else if (meanwhile == "the window closed") {
                QVERIFY(!m_workspace.frame->close());
                QVERIFY(!other->close());
                clickAsTheUser(m_workspace.frame->client()->caption->closeButton());
            } else if (meanwhile == "a tab closed") {
                clickAsTheUser(m_workspace.view->tabBar()->tabButton(0, QTabBar::RightSide));
            } else if (meanwhile == "the workspace closed") {
                // Its tab's close mark, at the right end of the last tab.
                QTest::mouseClick(history->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                  history->mapTo(history->window(), QPoint(history->width() - 8, history->height() / 2)));
            } else if (meanwhile == "a page deleted") {
                // The tab's menu, where 删除 is, does not open.
                QTabBar *tabs = m_workspace.view->tabBar();
                QTest::mouseClick(tabs->window()->windowHandle(), Qt::RightButton, Qt::NoModifier,
                                  tabs->mapTo(tabs->window(), tabs->tabRect(0).center()));
                QVERIFY(!QApplication::activePopupWidget());
            } else if (meanwhile == "a second box") {
                // Raised by the program over the other window: it goes over this wait, whose
                // own answer the user cannot give until it is answered.
                TestSupport::AnswerModal<CMessageBox> second([&](CMessageBox *box) {
                    QCOMPARE(box->parentWidget(), static_cast<QWidget *>(other.data()));
                    if (accept)
                        clickAsTheUser(accept);
                    QVERIFY(window->isVisible());
                    box->done(QMessageBox::Ok);
                });
                QTimer::singleShot(0, other, [&context, &other] {
                    context.prompts().warn(other, QStringLiteral("面板"), kPageLimit);
                });
                QTRY_VERIFY(second.answered());
            } else if (meanwhile == "a module's quit") {
                context.quitApplication(QString(), false);
            } else if (meanwhile == "a shortcut key") {
                // The palette's and every floating dialog's keys (Ctrl+T, Ctrl+Alt+T) rest.
                QTest::keyClick(window->windowHandle(), Qt::Key_T, Qt::ControlModifier);
                QTest::keyClick(window->windowHandle(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
                const QList<CToolBoxDlg *> palettes = m_workspace.frame->findChildren<CToolBoxDlg *>();
                QVERIFY(std::none_of(palettes.cbegin(), palettes.cend(), [](QWidget *w) { return w->isVisible(); }));
                // A code typed opens no keyboard wizard on the page beneath.
                for (char digit : {'6', '0', '0'})
                    QTest::keyClick(window->windowHandle(), digit);
                const QWidgetList windows = QApplication::topLevelWidgets();
                QVERIFY(std::none_of(windows.cbegin(), windows.cend(), [](QWidget *w) {
                    return w->isVisible() && qobject_cast<CKeyGuyDialog *>(w);
                }));
            }
            QVERIFY(window->isVisible());
            QVERIFY(m_workspace.frame->isVisible() && other && other->isVisible());
            QVERIFY(m_workspace.view && m_workspace.page && m_workspace.toolBox);
            QCOMPARE(m_workspace.view->pageCount(), pages);
            QCOMPARE(history->Count(), views);
            QVERIFY(!context.quittingFlag() && !context.restartFlag());
            QCOMPARE(visibleBoxes(), qobject_cast<QFileDialog *>(window) ? 0 : 1);
            // What would close windows brought the wait to the front.
            if (meanwhile == "切换账号" || meanwhile == "安全退出" || meanwhile == "the window closed")
                QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(window));
            happened = true;
        };

        const auto answerWith = [&](QDialog *window) {
            if (answer == "ok")
                window->done(QMessageBox::Ok);
            else if (answer == "yes")
                window->done(QMessageBox::Yes);
            else if (answer == "no")
                window->done(QMessageBox::No);
            else if (answer == "accept")
                window->accept();
            else
                window->reject();
        };

        if (wait == "the password-changed box") {
            TestSupport::AnswerModal<CRegisterDlg> dialog([&](CRegisterDlg *registerDialog) {
                TestSupport::AnswerModal<CMessageBox> box([&](CMessageBox *changed) {
                    QCOMPARE(changed->msg->text(), QStringLiteral("修改密码成功"));
                    // The dialog's own × takes no click while the box waits.
                    QWidget *close = registerDialog->findChild<CCaptionBar *>()->closeButton();
                    clickAsTheUser(close);
                    QVERIFY(registerDialog->isVisible());
                    happen(changed, changed->btn1);
                    answerWith(changed);
                });
                modifyPasswordCallback("{\"error_no\":0}", registerDialog);
                QVERIFY(box.answered());
                registerDialog->reject();
            });
            CRegisterDlg::showModal(m_workspace.frame);
            QVERIFY(dialog.answered());
        } else if (wait == "a file dialog") {
            // No folder chosen: the export says so, once the chooser is answered.
            std::unique_ptr<TestSupport::AnswerModal<CMessageBox>> noFolder;
            TestSupport::AnswerModal<QFileDialog> chooser([&](QFileDialog *files) {
                happen(files, nullptr);
                noFolder = std::make_unique<TestSupport::AnswerModal<CMessageBox>>(QMessageBox::Ok, __FILE__, __LINE__);
                answerWith(files);
            });
            m_workspace.view->exportCurrentPage();
            QVERIFY(chooser.answered());
            QVERIFY(noFolder && noFolder->answered());
        } else if (wait == "the import's file dialog" || wait == "the save's file dialog") {
            // Nothing chosen: nothing imported or saved, and nothing to say.
            TestSupport::AnswerModal<QFileDialog> chooser([&](QFileDialog *files) {
                happen(files, nullptr);
                answerWith(files);
            });
            if (wait == "the import's file dialog") {
                m_workspace.view->importPage();
            } else {
                CSaveFailure failure;
                QVERIFY(!context.templates().exportView(m_workspace.frame, label, QDir::tempPath(),
                                                        m_workspace.page->configure(), &failure));
                QVERIFY(!failure.failed());
            }
            QVERIFY(chooser.answered());
        } else if (wait == "a name prompt") {
            TestSupport::AnswerModal<CInputName> prompt([&](CInputName *name) {
                name->findChild<QLineEdit *>()->setText(QStringLiteral("新名"));
                happen(name, name->findChild<QPushButton *>(QStringLiteral("pushButton_ok")));
                answerWith(name);
            });
            m_workspace.view->renameCurrentPage();
            QVERIFY(prompt.answered());
        } else {
            TestSupport::AnswerModal<CMessageBox> box([&](CMessageBox *shown) {
                happen(shown, shown->btn1);
                answerWith(shown);
            });
            if (wait == "a refusal box")
                m_workspace.clickPastTheLimit();
            else if (wait == "a question")
                m_workspace.view->deleteCurrentPage();
            else
                emit context.schemes().backgroundSaveFailed(CSaveFailure(QStringLiteral("scheme"), QStringLiteral("scheme.json"), QStringLiteral("No space left on device")));
            QVERIFY(box.answered());
        }
        QVERIFY(happened);
        // The wait's own loop was seen, and no loop deeper than the waits counted.
        QVERIFY(loops.deepest() > 0);

        if (meanwhile == "a module's quit") {
            QTRY_VERIFY(context.quittingFlag());
            QTRY_VERIFY(!m_workspace.frame->isVisible());
            return;
        }
        // Nothing was put off to happen later.
        QCoreApplication::processEvents();
        QCOMPARE(context.modalWaits().pending(), 0);
        QVERIFY(m_workspace.frame->isVisible() && other && other->isVisible());
        QVERIFY(!context.quittingFlag() && !context.restartFlag());
        QVERIFY(context.systemConfig().getCurrentUser().autoLogin);
        QVERIFY(m_workspace.view && m_workspace.toolBox);
        QCOMPARE(history->Count(), views);
        if (wait == "a question") {
            // The page closes whatever the answer; its template goes on a yes.
            QTRY_VERIFY(!m_workspace.page);
            QCOMPARE(context.templates().hasCustomView(label), answer == "no");
        } else {
            QCOMPARE(m_workspace.view->pageCount(), pages);
            QVERIFY(m_workspace.page);
            QCOMPARE(m_workspace.page->label(), wait == "a name prompt" && answer == "accept" ? QStringLiteral("新名") : label);
        }
        delete other;
    }

    // What the program does by itself while a wait is on the stack (a module's quit, its restart
    // or close of the trade window, a view it switches to) follows the answer, once the wait's
    // caller has gone on: under a box, a file dialog of the import or of a save, a request on
    // the way. A tab's menu is no wait: it runs no loop of its own, so the same goes on at once,
    // and the menu goes with the bar or panel it belongs to. A nested loop no wait counts is
    // looked for in every row.
    void whatTheProgramDoesFollowsTheWait_data()
    {
        QTest::addColumn<QString>("wait");
        QTest::addColumn<QString>("meanwhile");
        for (const char *wait : {"a box", "the import's file dialog", "the save's file dialog", "a request under way",
                                 "the history tabs' menu", "a panel caption's menu"}) {
            for (const char *meanwhile : {"ExitMain", "Restart", "MainClose", "SwitchView"})
                QTest::newRow(qPrintable(QStringLiteral("%1 / a module's %2").arg(wait, meanwhile)))
                    << QString::fromLatin1(wait) << QString::fromLatin1(meanwhile);
        }
    }

    void whatTheProgramDoesFollowsTheWait()
    {
        QFETCH(QString, wait);
        QFETCH(QString, meanwhile);
        CHostContext &context = CHostContext::instance();
        TestSupport::LoopWatch loops;
        QVERIFY(loadTradeLibrary());
        QPointer<TestFrame> frame = FrameFixture::showPrimaryFrame(QMessageBox::Discard);
        // As the program's windows are: deleted once closed.
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // The shipped views, for the one a module switches to.
        frame->viewContainer()->setLookups(m_layouts.lookups());
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
        const QPointer<CLayoutEditView> view = frame->viewContainer()->customView();
        QVERIFY(view && view->currentPage());
        QPointer<QWidget> trade;
        if (meanwhile == "Restart" || meanwhile == "MainClose") {
            QVERIFY(frame->trade().toggle());
            trade = frame->trade().widget();
            QVERIFY(trade && trade->isVisible());
        }
        const int views = frame->viewPages().size();

        // The module's message, as it comes on the window's channel.
        const auto send = [&] {
            if (meanwhile == "SwitchView")
                frame->onModuleMessage("SwitchView", R"({"type":2})", frame->frameId());
            else
                frame->onModuleMessage("Quillon", "{\"cmd\":\"" + meanwhile.toLatin1() + "\"}", frame->frameId());
        };
        // Nothing of it done yet.
        const auto untouched = [&] {
            if (!frame || !frame->isVisible() || context.quittingFlag())
                return false;
            if (meanwhile == "Restart" || meanwhile == "MainClose")
                return trade && trade->isVisible() && frame->trade().widget() == trade;
            return frame->viewPages().size() == views;
        };
        // All of it done: the windows closed and gone; the trade window closed (to be opened
        // anew on a restart); the view opened.
        const auto done = [&] {
            if (meanwhile == "ExitMain")
                return context.quittingFlag() && !frame;
            if (meanwhile == "Restart" || meanwhile == "MainClose")
                return frame && !trade;
            return frame && frame->viewPages().size() == views + 1;
        };

        if (wait.endsWith("menu")) {
            Quillon::CTabBarEX *tabs = nullptr;
            if (wait == "the history tabs' menu") {
                frame->toggleHistoryTabs();
                tabs = frame->pages().historyTabBar();
            } else {
                CPanelEditor *panel =
                    view->currentPage()->createPanel(view->currentPage(), kTwoTitledPanel, true, false);
                QVERIFY(panel);
                tabs = panel->captionBar()->titleTabs();
            }
            QVERIFY(tabs);
            QTRY_VERIFY(tabs->isVisible() && tabs->Count() > 0);
            // Comes while the menu is open: from the loop that shows it, were it one.
            QPointer<QMenu> menu;
            QString shown;
            QTimer::singleShot(0, frame, [&] {
                menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (menu && !menu->actions().isEmpty())
                    shown = menu->actions().first()->text();
                send();
            });
            rightClickFirstTab(tabs);
            QTRY_VERIFY(done());
            QCOMPARE(shown, QStringLiteral("关闭其他页签"));
            // The windows gone, the menu went with them; otherwise the user closes it.
            if (meanwhile != "ExitMain" && menu)
                menu->close();
            QTRY_VERIFY(!menu);
            QCOMPARE(loops.deepest(), 0);
            return;
        }

        bool waited = false;
        // Under the wait: it is counted, the message put off, nothing of it done.
        const auto underTheWait = [&] {
            QVERIFY(context.modalWaits().isWaiting());
            send();
            QVERIFY(context.modalWaits().pending() > 0);
            QVERIFY(untouched());
            waited = true;
        };
        if (wait == "a box") {
            TestSupport::AnswerModal<CMessageBox> box([&](CMessageBox *shown) {
                underTheWait();
                shown->done(QMessageBox::Ok);
            });
            context.prompts().warn(frame, QStringLiteral("面板"), kPageLimit);
        } else if (wait == "a request under way") {
            // Answered once the row has done its part under the request.
            const QByteArray path = "/answer/" + QByteArray::number(++m_requests);
            m_server.setAnswer(path, LocalHttpServer::held("answered"));
            QTimer::singleShot(0, frame, [&] {
                underTheWait();
                m_server.release(path);
            });
            QByteArray body;
            QVERIFY(httpRequest(m_server.url(QString::fromLatin1(path)), body, TestSupport::BackstopMs / 1000));
            QCOMPARE(body, QByteArray("answered"));
        } else {
            TestSupport::AnswerModal<QFileDialog> chooser([&](QFileDialog *files) {
                underTheWait();
                files->reject();
            });
            if (wait == "the import's file dialog") {
                view->importPage();
            } else {
                CSaveFailure failure;
                QVERIFY(!context.templates().exportView(frame, QStringLiteral("页"), QDir::tempPath(),
                                                        QJsonObject{{"label", "页"}}, &failure));
                QVERIFY(!failure.failed());
            }
        }
        QVERIFY(waited);
        // The caller goes on first, from the wait's end; then the message follows.
        QVERIFY(untouched());
        QTRY_VERIFY(done());
        QCOMPARE(context.modalWaits().pending(), 0);
        QVERIFY(loops.deepest() > 0);
    }

    // A box over a window of the main window's (the page's toolbox, the toolbox palette) waits
    // as any box does: the main window hiding leaves its windows alone, the box unanswered among
    // them. Once nothing waits they hide with it and come back with it.
    void aBoxOverAWindowOfTheMainWindowOutlastsItsHiding_data()
    {
        QTest::addColumn<QString>("owner");
        QTest::newRow("the page's toolbox") << "toolbox";
        QTest::newRow("the toolbox palette") << "palette";
    }

    void aBoxOverAWindowOfTheMainWindowOutlastsItsHiding()
    {
        QFETCH(QString, owner);
        TestSupport::LoopWatch loops;
        m_workspace.open();
        TestFrame *frame = m_workspace.frame;
        QPointer<QWidget> window;
        if (owner == "toolbox") {
            window = m_workspace.toolBox->window();
        } else {
            frame->showToolBoxPalette();
            window = frame->floatingDialogs().palette();
        }
        QVERIFY(window && window->isWindow() && window != frame);
        QTRY_VERIFY(window->isVisible());
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            QCOMPARE(box->parentWidget(), window.data());
            QHideEvent hidden;
            QCoreApplication::sendEvent(frame, &hidden);
            QVERIFY(window && window->isVisible());
            QVERIFY(box->isVisible());
            box->done(QMessageBox::Ok);
        });
        CHostContext::instance().prompts().warn(window, QStringLiteral("面板"), kPageLimit);
        QVERIFY(answer.answered());
        QVERIFY(loops.deepest() > 0);
        QHideEvent hidden;
        QCoreApplication::sendEvent(frame, &hidden);
        QVERIFY(window && window->isHidden());
        QShowEvent shown;
        QCoreApplication::sendEvent(frame, &shown);
        QVERIFY(window && window->isVisible());
    }

    // A module's quit asked while a box waits comes once the box's caller has gone on from the
    // answer, back in its own event loop: not from the box's end, nor from a loop the caller
    // runs next (a blocking request).
    void aModulesQuitFollowsOnceTheBoxsCallerHasGoneOn_data()
    {
        QTest::addColumn<bool>("deeperLoop");
        QTest::newRow("the caller goes straight on") << false;
        QTest::newRow("the caller runs a loop of its own") << true;
    }

    void aModulesQuitFollowsOnceTheBoxsCallerHasGoneOn()
    {
        QFETCH(bool, deeperLoop);
        CHostContext &context = CHostContext::instance();
        const QPointer<TestFrame> frame = FrameFixture::showPrimaryFrame();
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            context.quitApplication(QString(), false);
            QVERIFY(context.modalWaits().pending() > 0);
            box->done(QMessageBox::Ok);
        });
        context.prompts().warn(frame, QStringLiteral("面板"), kPageLimit);
        QVERIFY(answer.answered());
        if (deeperLoop) {
            QEventLoop loop;
            QTimer::singleShot(50, &loop, &QEventLoop::quit);
            loop.exec();
        }
        // What the caller returns into is still there.
        QVERIFY(frame && frame->isVisible());
        QVERIFY(!context.quittingFlag());
        QTRY_VERIFY(context.quittingFlag());
        QTRY_VERIFY(!frame || !frame->isVisible());
        QCOMPARE(context.modalWaits().pending(), 0);
    }

    // The trade library's unlock prompt lies over the main window that asked, modal to the
    // program, but no code waits on it: an account switch, a safe exit or a module's quit goes
    // on at once, and the prompt ends with the windows, cancelled; trading stays locked. The
    // program's keys rest under it as under any modal window.
    void theUnlockPromptEndsWithTheWindows_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("切换账号") << "switch account";
        QTest::newRow("安全退出") << "safe exit";
        QTest::newRow("a module's quit") << "module quit";
        QTest::newRow("shortcut keys, then a module's quit") << "keys";
    }

    void theUnlockPromptEndsWithTheWindows()
    {
        QFETCH(QString, action);
        CHostContext &context = CHostContext::instance();
        // The prompt shows without a loop of its own: nothing waits on it.
        TestSupport::LoopWatch loops;
        QVERIFY(context.tradeLibrary().isLoaded()
                || context.tradeLibrary().load(TestSupport::programDir() + QStringLiteral("/librevod.so")));
        WT_FUNC_REAL_SIM_SWITCH(1, 2);
        WT_FUNC_LOGIN("demo", "demo123", 2);
        QTRY_VERIFY(WT_FUNC_ISLOGIN());
        TestSupport::ExpectModal prompted;
        const QPointer<TestFrame> frame = FrameFixture::showPrimaryFrame(QMessageBox::Discard);
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(frame->trade().toggle());
        QPointer<QWidget> tradeWindow = frame->trade().widget();
        QVERIFY(tradeWindow);
        // Its show's message is handled, unlocked, before the lock.
        QVERIFY(BusSpy::settle());
        QPushButton *lock = nullptr;
        for (QPushButton *button : tradeWindow->findChildren<QPushButton *>()) {
            if (button->text() == QStringLiteral("锁定交易"))
                lock = button;
        }
        QVERIFY(lock && lock->isEnabled());
        lock->click();
        QTRY_VERIFY(context.tradeLockedFlag());
        QVERIFY(frame->trade().show());
        QTRY_VERIFY(unlockPrompt());
        QPointer<QDialog> prompt = unlockPrompt();
        QCOMPARE(prompt->parentWidget(), static_cast<QWidget *>(frame.data()));
        QCOMPARE(prompt->windowModality(), Qt::ApplicationModal);
        QVERIFY(!context.modalWaits().isWaiting());

        if (action == "keys") {
            // The palette's and the floating dialogs' keys (Ctrl+T, Ctrl+Alt+T) and a typed code
            // reach the prompt alone.
            QWidget *palette = frame->floatingDialogs().palette();
            QVERIFY(!palette || !palette->isVisible());
            QTest::keyClick(prompt->windowHandle(), Qt::Key_T, Qt::ControlModifier);
            QTest::keyClick(prompt->windowHandle(), Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
            for (char digit : {'6', '0', '0'})
                QTest::keyClick(prompt->windowHandle(), digit);
            palette = frame->floatingDialogs().palette();
            QVERIFY(!palette || !palette->isVisible());
            const QWidgetList windows = QApplication::topLevelWidgets();
            QVERIFY(std::none_of(windows.cbegin(), windows.cend(),
                                 [](QWidget *w) { return w->isVisible() && qobject_cast<CKeyGuyDialog *>(w); }));
            QVERIFY(prompt && prompt->isVisible());
        }
        if (action == "switch account")
            QVERIFY(frame->executeCommand(QStringLiteral("account:1"), QString()));
        else if (action == "safe exit")
            QVERIFY(frame->executeCommand(QStringLiteral("account:2"), QString()));
        else
            context.quitApplication(QString(), false);
        QTRY_VERIFY(!frame || !frame->isVisible());
        QTRY_VERIFY(!prompt);
        QCOMPARE(context.restartFlag(), action == "switch account");
        QVERIFY(context.tradeLockedFlag());

        // Trading is unlocked again with the password, in the window of the next start.
        FrameFixture::deleteFrames();
        const QPointer<TestFrame> next = new TestFrame();
        next->show();
        QVERIFY(QTest::qWaitForWindowExposed(next));
        QVERIFY(next->trade().toggle());
        QTRY_VERIFY(unlockPrompt());
        QCOMPARE(unlockPrompt()->parentWidget(), static_cast<QWidget *>(next.data()));
        unlockPrompt()->findChild<QLineEdit *>()->setText(QStringLiteral("demo123"));
        unlockPrompt()->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok)->click();
        QTRY_VERIFY(!context.tradeLockedFlag());
        next->trade().close();
        delete next;
    }
};

HOST_TEST_MAIN(TestOneWait)

#include "tst_onewait.moc"
