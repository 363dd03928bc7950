// The boxes of a custom page, its workspace and the template store, as the program shows them:
// modal to the main window the user acts in and centred over it, one at a time however often
// the user clicks. Nothing a box waits on goes while it waits: closing the window, the account
// switch, a quit, a scheme loaded or made in another window bring the box to the front
// instead (a module's quit follows the answer). What runs on after a box relies on nothing
// that could have gone meanwhile: each case deletes the workspace while its box is open, as a
// close does at once.

#include "WorkspaceBoxes.h"

#include "core/HostContext.h"
#include "core/SchemeStore.h"
#include "frame/CommandInterpreter.h"
#include "frame/SchemeMenu.h"
#include "pages/CustomWidget.h"
#include "pages/GridItem.h"
#include "pages/GridToolBoxItem.h"
#include "pages/GridWidget.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PanelToolBox.h"
#include "support/ModalAnswer.h"
#include "ToolBox/ToolBoxDlg.h"
#include "widgets/DialogPrompts.h"
#include "widgets/ImageButton.h"
#include "widgets/InputName.h"
#include "widgets/MessageBox.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>

#include <functional>
#include <memory>

using FrameFixture::showPrimaryFrame;
using FrameFixture::TestFrame;
using namespace WorkspaceBoxes;

namespace {

CGridItem *userTile(CCustomWidget *gallery, const QString &label)
{
    for (QWidget *item : gallery->userTab()->items()) {
        auto *tile = qobject_cast<CGridItem *>(item);
        if (tile && tile->label() == label)
            return tile;
    }
    return nullptr;
}

// A primary window that asks its close question with the program's box.
class AskingFrame : public TestFrame
{
public:
    using TestFrame::TestFrame;
    // The program's own question box instead of the preset answer.
    bool realQuestion = false;

protected:
    int askSaveAndQuit() override
    {
        return realQuestion ? CMainFrame::askSaveAndQuit() : TestFrame::askSaveAndQuit();
    }
};

} // namespace

class TestWindowBoxes : public QObject
{
    Q_OBJECT

    BoxesCase m_case;

    TestFrame *m_frame = nullptr;
    QPointer<CLayoutEditView> m_view;
    QPointer<CLayoutEditWidget> m_page;
    QPointer<CPanelToolBox> m_toolBox;

    // The primary window showing the custom workspace, its first page at the page's limit.
    void openWorkspaceAtTheLimit()
    {
        AtTheLimit workspace;
        workspace.open();
        m_frame = workspace.frame;
        m_view = workspace.view;
        m_page = workspace.page;
        m_toolBox = workspace.toolBox;
    }

    // The click on a tool that the page refuses: its box opens.
    void clickPastTheLimit() { clickAsTheUser(toolTile(m_toolBox, kPageLimitCount % kToolsPerTab)->iconButton()); }

private slots:
    void initTestCase() { m_case.initTestCase(); }
    void init() { m_case.init(); }
    void cleanup()
    {
        m_case.cleanup();
        m_frame = nullptr;
    }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

    // The box lies over the window of the page, modal to it: a second click on the toolbox,
    // a window of its own, reaches nothing while the box is open.
    void theLimitBoxLiesOverTheWindowAndBlocksIt()
    {
        openWorkspaceAtTheLimit();
        QWidget *window = m_page->window();
        QCOMPARE(window, static_cast<QWidget *>(m_frame));
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            QCOMPARE(box->msg->text(), kPageLimit);
            QCOMPARE(box->parentWidget(), window);
            QCOMPARE(box->windowModality(), Qt::ApplicationModal);
            QVERIFY(window->frameGeometry().contains(box->frameGeometry()));
            // Centred as Qt places a dialog over its parent: within a frame's allowance.
            const QPoint off = box->frameGeometry().center() - window->frameGeometry().center();
            QVERIFY2(qAbs(off.x()) <= 10 && qAbs(off.y()) <= 40,
                     qPrintable(QStringLiteral("%1, %2").arg(off.x()).arg(off.y())));

            clickPastTheLimit();
            clickAsTheUser(toolTile(m_toolBox, 0)->iconButton());
            QCOMPARE(visibleBoxes(), 1);
            box->done(QMessageBox::Ok);
        });
        clickPastTheLimit();
        QVERIFY(answer.answered());
        QCOMPARE(visibleBoxes(), 0);
        QCOMPARE(m_page->panels().size(), kPageLimitCount);
    }

    // The window hides: its floating windows hide with it and come back with it. Minimised, or
    // while its box waits, they are left to the window system: a toolbox withdrawn left a window
    // manager nothing to restore the window with, and a hidden box would end unanswered.
    void theBoxOutlastsItsWindowHiding()
    {
        openWorkspaceAtTheLimit();
        QWidget *toolBoxWindow = m_toolBox->window();
        QVERIFY(toolBoxWindow != m_frame);
        QHideEvent hidden;
        QShowEvent shown;
        QCoreApplication::sendEvent(m_frame, &hidden);
        QVERIFY(toolBoxWindow->isHidden());
        QCoreApplication::sendEvent(m_frame, &shown);
        QVERIFY(toolBoxWindow->isVisible());
        // Minimised, the window system hides and restores them with the window.
        m_frame->setWindowState(m_frame->windowState() | Qt::WindowMinimized);
        QCoreApplication::sendEvent(m_frame, &hidden);
        QVERIFY(toolBoxWindow->isVisible());
        m_frame->setWindowState(m_frame->windowState() & ~Qt::WindowMinimized);
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            QCoreApplication::sendEvent(m_frame, &hidden);
            QVERIFY(toolBoxWindow->isVisible());
            QVERIFY(box->isVisible());
            box->done(QMessageBox::Ok);
        });
        clickPastTheLimit();
        QVERIFY(answer.answered());
        QCOMPARE(m_page->panels().size(), kPageLimitCount);
    }

    // What would close the window, switch the account, quit, or rebuild the windows is asked
    // for while the box waits, from the window itself or from another one: the box comes to
    // the front and the workspace stays. A module's quit (no user waits on it) follows the
    // answer; the user's own actions are left for the user to take again.
    void nothingUnderTheBoxGoes_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("quitsAfter");
        QTest::newRow("the window closed") << "close" << false;
        QTest::newRow("切换账号") << "switch account" << false;
        QTest::newRow("切换账号 in the other window") << "switch account there" << false;
        QTest::newRow("a quit without question") << "exit" << false;
        QTest::newRow("a scheme loaded in the other window") << "load scheme" << false;
        QTest::newRow("a new scheme made in the other window") << "new scheme" << false;
        QTest::newRow("a module's 退出") << "module quit" << true;
    }

    void nothingUnderTheBoxGoes()
    {
        QFETCH(QString, action);
        QFETCH(bool, quitsAfter);
        CHostContext &context = CHostContext::instance();
        Quillon::QuoteUserInfo user;
        user.user = "demo";
        user.autoLogin = true;
        QVERIFY(context.systemConfig().addUser(user));
        context.systemConfig().setCurrentUser(QStringLiteral("demo"));
        openWorkspaceAtTheLimit();
        QVERIFY(context.schemes().saveCurrentScheme());
        const QString scheme = context.schemes().currentSchemeName();
        QVERIFY(!scheme.isEmpty());
        // The window the user acts in meanwhile.
        QPointer<TestFrame> other = new TestFrame(QGuiApplication::primaryScreen());
        QTRY_VERIFY(other->isVisible());

        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            other->activateWindow();
            QTRY_COMPARE(QApplication::activeWindow(), other.data());
            if (action == "close")
                QVERIFY(!m_frame->close());
            else if (action == "switch account")
                QVERIFY(m_frame->executeCommand(QStringLiteral("account:1"), QString()));
            else if (action == "switch account there")
                QVERIFY(other->executeCommand(QStringLiteral("account:1"), QString()));
            else if (action == "exit")
                CCommandInterpreter::exitWithMessage(QString(), true);
            else if (action == "load scheme")
                QVERIFY(!other->LoadScheme(scheme));
            else if (action == "new scheme")
                CSchemeMenu::newScheme(*m_frame, other);
            else if (action == "module quit")
                context.quitApplication(QString(), false);
            QVERIFY(m_view && m_page && m_toolBox);
            QVERIFY(m_frame->isVisible() && other);
            QCOMPARE(m_frame->asked, 0);
            QVERIFY(box->isVisible());
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(box));
            QCOMPARE(visibleBoxes(), 1);
            QVERIFY(!context.quittingFlag() && !context.restartFlag());
            box->done(QMessageBox::Ok);
        });
        clickPastTheLimit();
        QVERIFY(answer.answered());
        QVERIFY(context.systemConfig().getCurrentUser().autoLogin);
        QCOMPARE(context.schemes().currentSchemeName(), scheme);
        if (quitsAfter) {
            QTRY_VERIFY(!m_frame->isVisible());
            QVERIFY(!m_view);
            QVERIFY(context.quittingFlag());
            return;
        }
        QVERIFY(m_frame->isVisible() && m_view && other);
        QCOMPARE(m_page->panels().size(), kPageLimitCount);
        // Nothing was left to happen later.
        QVERIFY(TestSupport::passTimers(FrameFixture::TestFrame::SubFrameShowDelayMs));
        QVERIFY(m_frame->isVisible() && m_view && other);
    }

    // Closing another window while a box waits, whatever window the box lies over, brings the
    // box forward instead: what the box returns into may be that window's. Once the box is
    // answered the window closes.
    void anotherWindowClosesOnlyOnceTheBoxIsAnswered()
    {
        openWorkspaceAtTheLimit();
        QPointer<TestFrame> other = new TestFrame(QGuiApplication::primaryScreen());
        other->setAttribute(Qt::WA_DeleteOnClose);
        QTRY_VERIFY(other->isVisible());
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            QVERIFY(!other->close());
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(box));
            box->done(QMessageBox::Ok);
        });
        clickPastTheLimit();
        QVERIFY(answer.answered());
        QVERIFY(other && other->isVisible() && m_view);
        QVERIFY(other->close());
        QTRY_VERIFY(!other);
        m_frame->answer = QMessageBox::Discard;
        QVERIFY(m_frame->close());
        QCOMPARE(m_frame->asked, 1);
    }

    // A box the program raises by itself while the close question waits (a failed save over the
    // other window) goes over it: the question takes no click until that box is answered, and
    // then decides as asked.
    void aBoxThatComesWhileTheCloseQuestionWaitsIsAnsweredFirst()
    {
        auto *frame = new AskingFrame(nullptr, QMessageBox::Discard);
        frame->setGeometry(QGuiApplication::primaryScreen()->availableGeometry().adjusted(20, 20, -20, -20));
        frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QPointer<TestFrame> other = new TestFrame(QGuiApplication::primaryScreen());
        other->setAttribute(Qt::WA_DeleteOnClose);
        QTRY_VERIFY(other->isVisible());
        TestSupport::AnswerModal<CMessageBox> outer([&](CMessageBox *question) {
            TestSupport::AnswerModal<CMessageBox> inner([&](CMessageBox *box) {
                QCOMPARE(box->msg->text(), kPageLimit);
                QVERIFY(question->isVisible());
                // The user's click on the question's "不保存" reaches nothing while this box waits.
                clickAsTheUser(question->btn1);
                QVERIFY(question->isVisible());
                QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(box));
                box->done(QMessageBox::Ok);
            });
            CHostContext::instance().prompts().warn(other, QStringLiteral("面板"), kPageLimit);
            QVERIFY(inner.answered());
            QVERIFY(question->isVisible());
            clickAsTheUser(question->btn1);
        });
        frame->realQuestion = true;
        QVERIFY(frame->close());
        QVERIFY(outer.answered());
        // "不保存": the default scheme, the other windows closed.
        QTRY_VERIFY(!other);
    }

    // A box raised while a question of a scheme or a quit waits is answered before it: once both
    // are answered nothing waits, and the scheme is made or the program quits as asked.
    void aBoxThatComesWhileAskingIsAnsweredFirst_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("新建空白方案's name") << "new scheme";
        QTest::newRow("a quit's message") << "exit";
    }

    void aBoxThatComesWhileAskingIsAnsweredFirst()
    {
        QFETCH(QString, action);
        CHostContext &context = CHostContext::instance();
        TestFrame *frame = showPrimaryFrame();
        QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
        const QPointer<CLayoutEditView> view = frame->viewContainer()->customView();
        QVERIFY(context.schemes().saveCurrentScheme());
        QPointer<TestFrame> other = new TestFrame(QGuiApplication::primaryScreen());
        other->setAttribute(Qt::WA_DeleteOnClose);
        QTRY_VERIFY(other->isVisible());
        // Over the window the question leaves free: the user's click on the question reaches
        // nothing while it waits.
        const auto raiseBox = [&](QWidget *over, QWidget *asking, QPushButton *askingOk) {
            TestSupport::AnswerModal<CMessageBox> inner([&](CMessageBox *box) {
                clickAsTheUser(askingOk);
                QVERIFY(asking->isVisible());
                box->done(QMessageBox::Ok);
            });
            context.prompts().warn(over, QStringLiteral("面板"), kPageLimit);
            QVERIFY(inner.answered());
        };
        if (action == "new scheme") {
            TestSupport::AnswerModal<CInputName> name([&](CInputName *dialog) {
                QCOMPARE(dialog->parentWidget(), static_cast<QWidget *>(other.data()));
                auto *ok = dialog->findChild<QPushButton *>(QStringLiteral("pushButton_ok"));
                QVERIFY(ok);
                dialog->findChild<QLineEdit *>()->setText(QStringLiteral("新的"));
                raiseBox(frame, dialog, ok);
                clickAsTheUser(ok);
            });
            CSchemeMenu::newScheme(*frame, other);
            QVERIFY(name.answered());
            QCOMPARE(context.schemes().schemeName(), QStringLiteral("新的"));
            QTRY_VERIFY(!other);
            QVERIFY(frame->isVisible());
        } else {
            TestSupport::AnswerModal<CMessageBox> message([&](CMessageBox *dialog) {
                QCOMPARE(dialog->parentWidget(), static_cast<QWidget *>(frame));
                raiseBox(other, dialog, dialog->btn1);
                clickAsTheUser(dialog->btn1);
            });
            CCommandInterpreter::exitWithMessage(QStringLiteral("再见"), true);
            QVERIFY(message.answered());
            QVERIFY(context.quittingFlag() && context.restartFlag());
            QTRY_VERIFY(!other);
        }
    }

    // The other windows closed at once (a module's request, a new scheme): one that a box
    // waits over stays, and stays one of the main windows.
    void aWindowWithABoxStaysWhenTheOthersClose()
    {
        CHostContext &context = CHostContext::instance();
        showPrimaryFrame();
        QPointer<TestFrame> other = new TestFrame(QGuiApplication::primaryScreen());
        other->setAttribute(Qt::WA_DeleteOnClose);
        QTRY_VERIFY(other->isVisible());
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            QCOMPARE(context.closeSubFrames(), 2);
            QVERIFY(other && other->isVisible());
            QVERIFY(context.mainWindows().contains(other.data()));
            box->done(QMessageBox::Ok);
        });
        context.prompts().warn(other, QStringLiteral("面板"), kPageLimit);
        QVERIFY(answer.answered());
        QCOMPARE(context.closeSubFrames(), 1);
        QTRY_VERIFY(!other);
    }

    // A floating dialog is a window of the main window that opened it: a box over it keeps
    // that main window, which would close it.
    void aBoxOverAFloatingDialogKeepsItsMainWindow()
    {
        TestFrame *frame = showPrimaryFrame();
        const QPointer<QWidget> dialog = frame->showToolBoxDialog(901);
        QVERIFY(dialog && dialog->isWindow() && !dialog->parentWidget());
        TestSupport::AnswerModal<CMessageBox> answer([&](CMessageBox *box) {
            QVERIFY(!frame->close());
            QVERIFY(frame->executeCommand(QStringLiteral("account:1"), QString()));
            QVERIFY(frame->isVisible() && dialog);
            QCOMPARE(frame->asked, 0);
            QTRY_COMPARE(QApplication::activeWindow(), static_cast<QWidget *>(box));
            box->done(QMessageBox::Ok);
        });
        CHostContext::instance().prompts().warn(dialog, QStringLiteral("面板"), kPageLimit);
        QVERIFY(answer.answered());
        QVERIFY(!CHostContext::instance().restartFlag());
        delete dialog;
    }

    // The workspace goes while its box is open (deleted at once, as a close deletes it): the
    // code after the box touches none of it.
    void whatGoesUnderTheBoxIsNotTouched_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("a tool past the limit") << "tool";
        QTest::newRow("the tab menu's 删除") << "delete page";
        QTest::newRow("the tab menu's 重命名当前页") << "rename page";
        QTest::newRow("the tab menu's 保存当前页 over its template") << "save over";
        QTest::newRow("a gallery tile's delete") << "delete tile";
        QTest::newRow("a gallery tile's rename") << "rename tile";
        QTest::newRow("a gallery tile's description on a full disk") << "describe tile";
    }

    void whatGoesUnderTheBoxIsNotTouched()
    {
        QFETCH(QString, action);
        openWorkspaceAtTheLimit();
        const QString label = m_page->label();
        QVERIFY(m_view->saveCurrentPage());
        QVERIFY(CHostContext::instance().templates().hasCustomView(label));
        // The gallery offers the template on a new blank page.
        QPointer<CCustomWidget> gallery;
        if (action.endsWith("tile")) {
            QVERIFY(m_view->addPage(QJsonObject()));
            gallery = m_view->templateGallery();
            QTRY_VERIFY(gallery->isVisible());
            QVERIFY(userTile(gallery, label));
        }
        const auto deleteTheWorkspace = [this, &gallery] {
            m_frame->clearViews();
            QVERIFY(!m_view && !m_page && !m_toolBox && !gallery);
        };
        std::unique_ptr<TestSupport::ModalAnswer> answer;
        if (action.startsWith("rename")) {
            answer = std::make_unique<TestSupport::AnswerModal<CInputName>>(
                [&](CInputName *dialog) {
                    QCOMPARE(dialog->parentWidget(), static_cast<QWidget *>(m_frame));
                    QCOMPARE(dialog->windowModality(), Qt::ApplicationModal);
                    deleteTheWorkspace();
                    dialog->findChild<QLineEdit *>()->setText(QStringLiteral("新名"));
                    dialog->accept();
                },
                __FILE__, __LINE__);
        } else {
            const int yes = action == "tool" || action == "describe tile" ? QMessageBox::Ok : QMessageBox::Yes;
            answer = std::make_unique<TestSupport::AnswerModal<CMessageBox>>(
                [&, yes](CMessageBox *box) {
                    // The page's own question lies over it and goes with it, unanswered.
                    if (action == "save over") {
                        QCOMPARE(box->parentWidget(), static_cast<QWidget *>(m_page.data()));
                        QCOMPARE(box->parentWidget()->window(), static_cast<QWidget *>(m_frame));
                        deleteTheWorkspace();
                        return;
                    }
                    QCOMPARE(box->parentWidget(), static_cast<QWidget *>(m_frame));
                    deleteTheWorkspace();
                    box->done(yes);
                },
                __FILE__, __LINE__);
        }
        if (action == "tool") {
            clickPastTheLimit();
        } else if (action == "delete page") {
            m_view->deleteCurrentPage();
        } else if (action == "rename page") {
            m_view->renameCurrentPage();
        } else if (action == "save over") {
            QVERIFY(!m_view->saveCurrentPage());
        } else if (action == "delete tile") {
            CGridItem *tile = userTile(gallery, label);
            emit tile->onDeleteClicked(tile->label(), tile);
        } else if (action == "rename tile") {
            CGridItem *tile = userTile(gallery, label);
            emit tile->onEditClicked(tile->label(), tile);
        } else if (action == "describe tile") {
            TestConfig::FullDisk full;
            TestSupport::WarningGuard::expect(QStringLiteral("custom_view.json"));
            CGridItem *tile = userTile(gallery, label);
            emit tile->textChanged(QStringLiteral("新说明"), tile);
        }
        QVERIFY(answer->answered());
        QVERIFY(!m_view);
        QVERIFY(m_frame->isVisible());
    }
};

HOST_TEST_MAIN(TestWindowBoxes)

#include "tst_windowboxes.moc"
