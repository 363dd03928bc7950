// Keys and mouse of the whole program as a main window routes them: the global and
// view shortcut tables, F12, text fields, the keyboard wizard of the current view,
// the scheme save after a page switched by a key, and resizing the frameless window
// by its edges.

#include "../panels/PanelFixture.h"
#include "FrameFixture.h"

#include "core/HostIds.h"
#include "core/LayoutDocuments.h"
#include "core/SchemeStore.h"
#include "core/ShortcutKeys.h"
#include "core/TradeLibrary.h"
#include "core/ViewTemplateStore.h"
#include "core/WindowHelper.h"
#include "frame/FloatingDialogs.h"
#include "frame/FrameInputRouter.h"
#include "frame/MainFrameClient.h"
#include "pages/CustomWidget.h"
#include "pages/GridToolBoxItem.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PanelToolBox.h"
#include "panels/PanelEditor.h"
#include "support/SavedScheme.h"
#include "ToolBox/ToolBoxDlg.h"
#include "ToolBox/ToolBoxLayoutDlg.h"
#include "views/LayoutView.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"
#include "widgets/KeyGuyDialog.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QScopeGuard>
#include <QStackedWidget>
#include <QTimer>

#include <functional>

using FrameFixture::TestFrame;

namespace {

// Takes key presses (never a text field) so that the test sees what reaches a widget.
class KeyProbe : public QWidget
{
public:
    explicit KeyProbe(QWidget *parent)
        : QWidget(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
    }
    QList<int> keys;

protected:
    void keyPressEvent(QKeyEvent *event) override { keys.append(event->key()); }
};

// The user's own layout.xml for as long as it lives; the layouts are read again both ways.
class UserLayouts
{
public:
    UserLayouts(const QTemporaryDir &userDir, const QByteArray &xml)
        : m_path(QDir(userDir.path()).absoluteFilePath(QStringLiteral("layout.xml")))
    {
        QFile file(m_path);
        if (file.open(QIODevice::WriteOnly))
            file.write(xml);
        file.close();
        CHostContext::instance().layouts().loadLayoutXml();
    }
    ~UserLayouts()
    {
        QFile::remove(m_path);
        CHostContext::instance().layouts().loadLayoutXml();
    }
    Q_DISABLE_COPY(UserLayouts)

private:
    QString m_path;
};

} // namespace

class TestInputRouting : public QObject
{
    Q_OBJECT

    QTemporaryDir m_userDir;
    QPointer<TestFrame> m_frame;

    QStackedWidget *stack() const { return m_frame->client()->centralWidget; }

    // The custom workspace in front, its current page holding two quote panels.
    void showTwoQuotePanels(CLayoutEditWidget **page, QList<CPanelEditor *> *panels)
    {
        CLayoutEditView *workspace = m_frame->viewContainer()->switchToCustomView(QJsonObject(), true);
        QVERIFY(workspace && workspace->currentPage());
        QTRY_COMPARE(stack()->currentWidget(), static_cast<QWidget *>(workspace));
        *page = workspace->currentPage();
        for (int i = 0; i < 2; ++i) {
            auto *panel = new CPanelEditor(*page, *page);
            QVERIFY(panel->createWidget(QJsonObject{{"content", PanelFixture::quote(1, QStringLiteral("报价"))}}));
            panel->show();
            panels->append(panel);
        }
    }
    CLayoutView *currentView() const { return qobject_cast<CLayoutView *>(stack()->currentWidget()); }

    // A quote panel's node of a page description, with the panel's own wizard or without.
    static QJsonObject quotePanelNode(const QString &title, bool wizard)
    {
        QJsonObject node{{"target", "panel_editor"}, {"content", PanelFixture::quote(1, title)}};
        if (wizard) {
            node.insert("keyguy", true);
            node.insert("keyguy_tpye", 1);
        }
        return node;
    }

    // The shipped trading page: a wizard of its own over two quote panels.
    static QJsonObject tradingPage(bool panelWizards)
    {
        return QJsonObject{{"label", "证券交易"},
                           {"self_adaption", true},
                           {"keyguy", true},
                           {"items", QJsonArray{QJsonObject{
                                         {"target", "horizontal_splitter"},
                                         {"content", QJsonArray{quotePanelNode("分时走势", panelWizards),
                                                                quotePanelNode("盘口", panelWizards)}}}}}};
    }

    // The custom workspace in front with a new tab of the description in front of it.
    void openPageInFront(const QJsonObject &description, CLayoutEditWidget **page)
    {
        CLayoutEditView *workspace = m_frame->viewContainer()->switchToCustomView(QJsonObject(), true);
        QVERIFY(workspace);
        QTRY_COMPARE(stack()->currentWidget(), static_cast<QWidget *>(workspace));
        workspace->addPage(description);
        workspace->tabBar()->setCurrentIndex(workspace->pageCount() - 1);
        *page = workspace->currentPage();
        QVERIFY(*page && (*page)->isVisible());
    }
    QMap<Quillon::ShortCut, Quillon::ShortCutContent> &shortcuts() const
    {
        return CHostContext::instance().systemConfig().getShortCut();
    }
    void setShortcuts(const QList<QPair<int, QByteArray>> &entries)
    {
        shortcuts().clear();
        for (const auto &entry : entries) {
            Quillon::ShortCutContent content;
            content.id = entry.first;
            content.key = entry.second;
            shortcuts().insert(Quillon::ShortCut(entry.first), content);
        }
    }

    // A mouse event at a global position, through the application's event filters.
    void mouse(QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons = Qt::NoButton)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, m_frame->mapFromGlobal(global), global, button, buttons, Qt::NoModifier);
        QApplication::sendEvent(m_frame, &event);
    }
    void drag(const QPoint &from, const QPoint &to)
    {
        mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
        mouse(QEvent::MouseMove, to, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, to);
    }
    void setFrameGeometry(const QRect &rect)
    {
        m_frame->setGeometry(rect);
        QTRY_COMPARE(m_frame->geometry(), rect);
    }

private slots:
    void initTestCase()
    {
        TestSupport::WarningGuard::install();
        QVERIFY(m_userDir.isValid());
        FrameFixture::useFolders(FrameFixture::shippedSystemDir(), m_userDir);
        QVERIFY(CHostContext::instance().layouts().loadLayoutXml());
        QVERIFY(CHostContext::instance().layouts().loadPanelToolBox());
        QVERIFY(CHostContext::instance().templates().loadViews());
        CToolBoxDlg::setProgramDir(TestSupport::programDir());
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void init()
    {
        QVERIFY(CHostContext::instance().systemConfig().LoadShortCut(true));
        m_frame = new TestFrame();
        m_frame->clearViews();
        m_frame->setGeometry(100, 80, 1100, 800);
        m_frame->show();
        m_frame->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_frame));
    }

    void cleanup()
    {
        CHostContext::instance().schemes().setAutoSaveSchemeFlag(false);
        delete m_frame;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CHostContext::instance().schemes().setAutoSaveSchemeFlag(true);
        HOST_VERIFY_NO_WARNINGS();
    }

    // --- View shortcuts ------------------------------------------------------------

    void viewShortcut_opensViewAndAccepts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("command");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("3002 trade details") << int(Qt::Key_1) << QList<int>{2, 502, 0, 0} << true;
        QTest::newRow("3003 price table") << int(Qt::Key_2) << QList<int>{2, 503, 0, 0} << true;
        QTest::newRow("3004 index") << int(Qt::Key_3) << QList<int>{2, 102, 0, 0} << true;
        QTest::newRow("3005 index") << int(Qt::Key_4) << QList<int>{2, 108, 0, 0} << true;
        QTest::newRow("3006 quote board") << int(Qt::Key_5) << QList<int>{16, 9002, -1, 1} << true;
        QTest::newRow("3008 several stocks") << int(Qt::Key_8) << QList<int>{18, 0, 0, 0} << false;
        QTest::newRow("3009 several periods") << int(Qt::Key_9) << QList<int>{5, 0, 0, 0} << false;
    }

    void viewShortcut_opensViewAndAccepts()
    {
        QFETCH(int, key);
        QFETCH(QList<int>, command);
        QFETCH(bool, accepted);

        QKeyEvent event(QEvent::KeyPress, key, Qt::ControlModifier);
        event.ignore();
        QVERIFY(m_frame->input().handleViewShortcut(&event));
        QCOMPARE(event.isAccepted(), accepted);
        CLayoutView *view = currentView();
        QVERIFY(view);
        const Quillon::ViewCommand cmd = view->viewCommand();
        QCOMPARE((QList<int>{cmd.type, cmd.param1, cmd.param2, cmd.param3}), command);
    }

    void viewShortcut_typedInWindowOpensView()
    {
        QTest::keyClick(m_frame, Qt::Key_3, Qt::ControlModifier);
        QVERIFY(currentView());
        QCOMPARE(currentView()->viewCommand().param1, 102);
    }

    void viewShortcut_formulaDialogAndBack()
    {
        QKeyEvent formula(QEvent::KeyPress, Qt::Key_0, Qt::ControlModifier);
        formula.ignore();
        FrameFixture::whileModal([&]() { QVERIFY(m_frame->input().handleViewShortcut(&formula)); },
                                 [](QWidget *modal) { QCOMPARE(modal->windowTitle(), QStringLiteral("公式管理器")); });
        QVERIFY(formula.isAccepted());

        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,102"), QString()));
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:16,9002,-1"), QString()));
        QCOMPARE(currentView()->viewCommand().type, 16);
        QKeyEvent back(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        back.ignore();
        QVERIFY(m_frame->input().handleViewShortcut(&back));
        QVERIFY(back.isAccepted());
        QCOMPARE(currentView()->viewCommand().type, 2);
    }

    // Entries of other ranges are passed over; keys without a name match no entry.
    void viewShortcut_sharedAndUnnamedKeys()
    {
        setShortcuts({{1001, "Alt+K"}, {3004, "Alt+K"}, {3005, ""}});
        QKeyEvent shared(QEvent::KeyPress, Qt::Key_K, Qt::AltModifier);
        QVERIFY(m_frame->input().handleViewShortcut(&shared));
        QCOMPARE(currentView()->viewCommand().param1, 102);

        QKeyEvent unnamed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier);
        QVERIFY(!m_frame->input().handleViewShortcut(&unnamed));
        QKeyEvent other(QEvent::KeyPress, Qt::Key_L, Qt::AltModifier);
        QVERIFY(!m_frame->input().handleViewShortcut(&other));
        QCOMPARE(currentView()->viewCommand().param1, 102);
    }

    // --- Global shortcuts ----------------------------------------------------------

    void globalShortcut_firstMatchDecides_data()
    {
        QTest::addColumn<QList<int>>("ids");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("identifier 1 first stops the walk") << QList<int>{1, 3, 4} << false;
        QTest::newRow("trade identifier only") << QList<int>{1001} << false;
        QTest::newRow("show toolbox dialogs") << QList<int>{3, 3002} << true;
    }

    void globalShortcut_firstMatchDecides()
    {
        QFETCH(QList<int>, ids);
        QFETCH(bool, consumed);
        QList<QPair<int, QByteArray>> entries;
        for (int id : ids)
            entries.append({id, "Alt+J"});
        setShortcuts(entries);
        QKeyEvent event(QEvent::KeyPress, Qt::Key_J, Qt::AltModifier);
        QCOMPARE(m_frame->input().handleGlobalShortcut(&event), consumed);
        QCOMPARE(stack()->count(), 0);
    }

    // With two windows the active one acts, whichever filter sees the key first; the palette toggles.
    void globalShortcut_togglesPaletteOfActiveWindow()
    {
        setShortcuts({{4, "Alt+J"}});
        QPointer<TestFrame> second = new TestFrame(QGuiApplication::primaryScreen());
        QTRY_VERIFY(second->isVisible());
        auto activate = [](QWidget *window) {
            window->activateWindow();
            QApplication::setActiveWindow(window);
            QTRY_VERIFY(window->isActiveWindow());
        };
        // The second window's filter, installed last, runs first.
        activate(m_frame);
        QTest::keyClick(m_frame, Qt::Key_J, Qt::AltModifier);
        QVERIFY(m_frame->findChild<CToolBoxDlg *>() && m_frame->findChild<CToolBoxDlg *>()->isVisible());
        QVERIFY(!second->findChild<CToolBoxDlg *>());

        activate(second);
        QTest::keyClick(second, Qt::Key_J, Qt::AltModifier);
        CToolBoxDlg *palette = second->findChild<CToolBoxDlg *>();
        QVERIFY(palette && palette->isVisible());
        QTest::keyClick(second, Qt::Key_J, Qt::AltModifier);
        QVERIFY(!palette->isVisible());
        QTest::keyClick(second, Qt::Key_J, Qt::AltModifier);
        QVERIFY(palette->isVisible());
        QCOMPARE(second->findChildren<CToolBoxDlg *>().size(), 1);
        QVERIFY(m_frame->findChild<CToolBoxDlg *>()->isVisible());
        delete second;
    }

    void globalShortcut_bringsUpFloatingDialogs()
    {
        setShortcuts({{3, "Alt+J"}});
        CToolBoxDlg *palette = m_frame->floatingDialogs().palette();
        QPointer<QWidget> hidden = palette->openDefinitionInGroup(palette->definition(901), QString());
        QPointer<QWidget> minimised = palette->openDefinitionInGroup(palette->definition(901), QString());
        QVERIFY(qobject_cast<CToolBoxLayoutDlg *>(hidden) && qobject_cast<CToolBoxLayoutDlg *>(minimised));
        hidden->hide();
        minimised->showMinimized();
        QTRY_VERIFY(minimised->isMinimized());

        QKeyEvent key(QEvent::KeyPress, Qt::Key_J, Qt::AltModifier);
        QVERIFY(m_frame->input().handleGlobalShortcut(&key));
        QVERIFY(hidden->isVisible());
        QTRY_VERIFY(!minimised->isMinimized());
        QVERIFY(minimised->isVisible());
        delete hidden;
        delete minimised;
    }

    // A key press looks its key up, whatever the table holds: no entry is read once the table
    // is indexed, and a table a hundred times larger costs the same lookups. A change of the
    // table (the settings dialog edits it in place) is read once, at the next key.
    void keyPressCostsTheSameWhateverTheTableHolds()
    {
        const CShortcutKeys &keys = CHostContext::instance().shortcutKeys();
        QList<quint64> lookupsPerSize;
        for (int size : {30, 3000}) {
            QList<QPair<int, QByteArray>> entries{{Quillon::ShortCutToolBox, "Alt+J"}};
            for (int i = 0; i < size - 1; ++i)
                entries.append({5000 + i, QByteArrayLiteral("Ctrl+Alt+Shift+K") + QByteArray::number(i)});
            setShortcuts(entries);
            QTest::keyClick(m_frame, Qt::Key_F11);
            const quint64 indexed = keys.entriesIndexed();
            const quint64 lookups = keys.lookups();
            const int presses = 20;
            for (int i = 0; i < presses; ++i)
                QTest::keyClick(m_frame, Qt::Key_F11);
            QCOMPARE(keys.entriesIndexed(), indexed);
            lookupsPerSize << keys.lookups() - lookups;
            QVERIFY(lookupsPerSize.last() >= quint64(presses));

            // The palette's key, changed in the live table, acts at the next press.
            shortcuts()[Quillon::ShortCutToolBox].key = "Alt+M";
            QTest::keyClick(m_frame, Qt::Key_M, Qt::AltModifier);
            QCOMPARE(keys.entriesIndexed(), indexed + quint64(size));
            CToolBoxDlg *palette = m_frame->findChild<CToolBoxDlg *>();
            QVERIFY(palette && palette->isVisible());
            QTest::keyClick(m_frame, Qt::Key_J, Qt::AltModifier);
            QVERIFY(palette->isVisible());
            QTest::keyClick(m_frame, Qt::Key_M, Qt::AltModifier);
            QVERIFY(!palette->isVisible());
            QCOMPARE(keys.entriesIndexed(), indexed + quint64(size));
        }
        QCOMPARE(lookupsPerSize.at(1), lookupsPerSize.at(0));
    }

    // --- Routing -------------------------------------------------------------------

    void textField_keepsViewShortcutsButNotGlobalOnes()
    {
        setShortcuts({{3, "J"}, {3004, "D3"}});
        auto *edit = new QLineEdit(m_frame->client()->caption);
        edit->show();
        edit->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(edit));

        QTest::keyClicks(edit, QStringLiteral("3"));
        QCOMPARE(edit->text(), QStringLiteral("3"));
        QCOMPARE(stack()->count(), 0);
        QTest::keyClick(edit, Qt::Key_J);
        QCOMPARE(edit->text(), QStringLiteral("3"));
    }

    void f12_reachesNoWidget()
    {
        auto *probe = new KeyProbe(m_frame->client()->caption);
        probe->show();
        probe->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(probe));
        QTest::keyClick(probe, Qt::Key_F12);
        QTest::keyClick(probe, Qt::Key_F11);
        QCOMPARE(probe->keys, QList<int>{Qt::Key_F11});
    }

    void digitsOpenKeyboardWizardOfCurrentView()
    {
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
        CLayoutView *view = currentView();
        QVERIFY(view);
        QVERIFY(!view->keyGuyDialog() || !view->keyGuyDialog()->isVisible());
        QTest::keyClick(m_frame, Qt::Key_6);
        QTRY_VERIFY(view->keyGuyDialog() && view->keyGuyDialog()->isVisible());
        view->keyGuyDialog()->hide();
    }

    // A code typed faster than the wizard takes the focus reaches it whole: the keys after
    // the first still arrive at the main window and continue the wizard's text.
    // Keys go to the focused panel of the view and on up its parents while nobody takes them.
    void fastTypingReachesTheWizardWhole_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("chart") << QStringLiteral("cmd:2,0,0,0,0");
        QTest::newRow("market board") << QStringLiteral("cmd:16,9002,-1,0,0");
    }

    void fastTypingReachesTheWizardWhole()
    {
        QFETCH(QString, command);
        QVERIFY(m_frame->executeCommand(command, QString()));
        CLayoutView *view = currentView();
        QVERIFY(view);
        auto *panel = view->findChild<Quillon::CQuillonWidget *>();
        QVERIFY(panel);
        panel->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel));
        // keyClicks handles no event between the keys.
        QTest::keyClicks(panel, QStringLiteral("600519"));
        CKeyGuyDialog *wizard = view->keyGuyDialog();
        QVERIFY(wizard && wizard->isVisible());
        QCOMPARE(wizard->edit->text(), QStringLiteral("600519"));
        QTRY_VERIFY(wizard->isActiveWindow());
        QVERIFY(wizard->edit->hasFocus());
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(wizard->edit));
        wizard->hide();
    }

    // Typing on the custom workspace goes to the selected panel of its current page.
    void digitsReachSelectedPanelOfCustomPage()
    {
        CLayoutEditWidget *page = nullptr;
        QList<CPanelEditor *> panels;
        showTwoQuotePanels(&page, &panels);
        QVERIFY(panels.size() == 2);
        for (CPanelEditor *panel : qAsConst(panels))
            panel->initKeyGuy(1);
        page->setCurrentPanel(panels.at(1));
        QTest::keyClick(m_frame, Qt::Key_6, Qt::NoModifier);
        QTRY_VERIFY(panels.at(1)->keyGuy()->isVisible());
        QVERIFY(!panels.at(0)->keyGuy()->isVisible());
        panels.at(1)->keyGuy()->hide();
    }

    // A selected panel without a keyboard wizard leaves the typing to a wizard of another
    // panel of the page.
    void digitsReachAnotherPanelsWizardWhenTheSelectedHasNone()
    {
        CLayoutEditWidget *page = nullptr;
        QList<CPanelEditor *> panels;
        showTwoQuotePanels(&page, &panels);
        QVERIFY(panels.size() == 2);
        panels.at(0)->initKeyGuy(1);
        page->setCurrentPanel(panels.at(1));
        QTest::keyClick(m_frame, Qt::Key_6, Qt::NoModifier);
        QTRY_VERIFY(panels.at(0)->keyGuy()->isVisible());
        panels.at(0)->keyGuy()->hide();
    }

    // A page with its own keyboard wizard (as the shipped trading page has) on a tab of the
    // workspace: a click on its chart, then a code typed, or committed by an input method,
    // into the widget that has the focus, reaches the page's wizard through the window's
    // filter, as on the page opened alone.
    void typingOnAWorkspaceTabReachesThePagesWizard_data()
    {
        QTest::addColumn<bool>("inputMethod");
        QTest::newRow("keys") << false;
        QTest::newRow("input method") << true;
    }

    void typingOnAWorkspaceTabReachesThePagesWizard()
    {
        QFETCH(bool, inputMethod);
        CLayoutEditWidget *page = nullptr;
        openPageInFront(tradingPage(false), &page);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(page->keyGuy());

        auto *chart = page->findChild<Quillon::CQuillonWidget *>();
        QVERIFY(chart && chart->isVisible());
        QTest::mouseClick(chart, Qt::LeftButton, Qt::NoModifier, chart->rect().center());
        QWidget *focus = nullptr;
        QTRY_VERIFY((focus = QApplication::focusWidget()) && focus->window() == m_frame);
        QVERIFY(!page->keyGuy()->isVisible());

        if (inputMethod) {
            QInputMethodEvent commit;
            commit.setCommitString(QStringLiteral("600036"));
            QApplication::sendEvent(focus, &commit);
        } else {
            QTest::keyClicks(focus, QStringLiteral("600036"));
        }
        CKeyGuyDialog *wizard = page->keyGuy();
        QVERIFY(wizard->isVisible());
        QCOMPARE(wizard->edit->text(), QStringLiteral("600036"));
        wizard->hide();
    }

    // A page the user builds from the shipped panel catalogue, as a user does: a new tab, its
    // blank page, a tool of the toolbox, a click on the panel, then a code typed into what has
    // the focus. Every panel that shows a stock opens its own wizard with the code; the others
    // open none.
    void typingOnAPageBuiltFromTheCatalogue_data()
    {
        QTest::addColumn<QString>("tool");
        QTest::addColumn<bool>("wizard");
        for (const char *tool :
             {"分时走势", "K线图", "分时/K线", "行情报价", "五档盘口", "分笔明细", "分价表", "个股资料", "下单"})
            QTest::newRow(tool) << QString::fromUtf8(tool) << true;
        for (const char *tool : {"持仓", "资金"})
            QTest::newRow(tool) << QString::fromUtf8(tool) << false;
    }

    void typingOnAPageBuiltFromTheCatalogue()
    {
        QFETCH(QString, tool);
        QFETCH(bool, wizard);
        // The stand-in's trade panels, as the program has them.
        CTradeLibrary &library = CHostContext::instance().tradeLibrary();
        QVERIFY(library.load(TestSupport::programDir() + QStringLiteral("/librevod.so")));
        const auto unload = qScopeGuard([&library] { library.unload(); });
        CLayoutEditView *workspace = m_frame->viewContainer()->switchToCustomView(QJsonObject(), true);
        QVERIFY(workspace);
        QTRY_COMPARE(stack()->currentWidget(), static_cast<QWidget *>(workspace));
        workspace->addPage(QJsonObject());
        CLayoutEditWidget *page = workspace->currentPage();
        QVERIFY(page);
        // The next test's window restores no panel of the library this one unloads.
        const auto forget = qScopeGuard([workspace = QPointer<CLayoutEditView>(workspace)] {
            if (workspace)
                workspace->clearPages();
            CSchemeStore &schemes = CHostContext::instance().schemes();
            schemes.markSchemeModified();
            schemes.saveCurrentScheme();
        });
        QTRY_VERIFY(page->templateChooser() && page->templateChooser()->isVisible());
        page->onBlankPageClicked();
        CPanelToolBox *box = workspace->toolBox();
        QTRY_VERIFY(box->isVisible());
        CGridToolBoxItem *tile = nullptr;
        for (CGridToolBoxItem *item : box->findChildren<CGridToolBoxItem *>()) {
            if (item->label() == tool)
                tile = item;
        }
        QVERIFY(tile);
        tile->iconButton()->click();
        const QList<CPanelEditor *> panels = page->findChildren<CPanelEditor *>();
        QCOMPARE(panels.size(), 1);
        CPanelEditor *panel = panels.first();
        QTRY_VERIFY(panel->isVisible());
        // The user goes back from the toolbox to the page.
        workspace->setToolBoxVisible(false);
        m_frame->activateWindow();
        QTRY_VERIFY(m_frame->isActiveWindow());
        page->setCurrentPanel(nullptr);
        QWidget *content = panel->childAt(panel->rect().center());
        QVERIFY(content);
        QTest::mouseClick(content, Qt::LeftButton, Qt::NoModifier, content->mapFrom(panel, panel->rect().center()));
        QCOMPARE(page->currentPanel(), panel);
        QWidget *focus = nullptr;
        QTRY_VERIFY((focus = QApplication::focusWidget()) && focus->window() == m_frame);

        QTest::keyClicks(focus, QStringLiteral("000858"));
        QCOMPARE(panel->keyGuy() != nullptr, wizard);
        if (wizard) {
            QVERIFY(panel->keyGuy()->isVisible());
            QCOMPARE(panel->keyGuy()->edit->text(), QStringLiteral("000858"));
            panel->keyGuy()->hide();
        }
        for (CKeyGuyDialog *open : m_frame->findChildren<CKeyGuyDialog *>())
            QVERIFY2(!open->isVisible() || (wizard && open == panel->keyGuy()),
                     qPrintable(open->parent()->objectName()));
    }

    // A page with its own wizard (the shipped trading page) whose selected panel has one too:
    // typing goes to the page's, as on a page without panel wizards.
    void aPagesOwnWizardComesBeforeItsSelectedPanels()
    {
        CLayoutEditWidget *page = nullptr;
        openPageInFront(tradingPage(true), &page);
        if (QTest::currentTestFailed())
            return;
        QVERIFY(page->keyGuy());
        const QList<CPanelEditor *> panels = page->findChildren<CPanelEditor *>();
        QCOMPARE(panels.size(), 2);
        page->setCurrentPanel(panels.at(1));
        QVERIFY(panels.at(1)->keyGuy());

        QTest::keyClick(m_frame, Qt::Key_6);
        QTRY_VERIFY(page->keyGuy()->isVisible());
        QCOMPARE(page->keyGuy()->edit->text(), QStringLiteral("6"));
        for (CPanelEditor *each : panels)
            QVERIFY(!each->keyGuy()->isVisible());
        page->keyGuy()->hide();
    }

    // Of a tab's panels, only those shown and still on the page get its typing: not a panel
    // on a page of a stacked layout that is not in front, nor a panel the user selected that
    // has since moved into a window of its own (as a floating dialog's panel does).
    void typingOnAWorkspaceTabPassesHiddenAndDepartedPanels()
    {
        const QJsonObject stacked{
            {"target", "stacked_layout"},
            {"content", QJsonArray{quotePanelNode("前", false), quotePanelNode("后", true)}}};
        const QJsonObject page{
            {"label", "叠放"},
            {"self_adaption", true},
            {"items", QJsonArray{QJsonObject{
                          {"target", "horizontal_layout"},
                          {"content", QJsonArray{stacked, quotePanelNode("右", true), quotePanelNode("走", true)}}}}}};
        CLayoutEditWidget *tab = nullptr;
        openPageInFront(page, &tab);
        if (QTest::currentTestFailed())
            return;
        const QList<CPanelEditor *> panels = tab->findChildren<CPanelEditor *>();
        QCOMPARE(panels.size(), 4);
        // The stacked layout raises the panel in front: the one behind comes first in tree order.
        CPanelEditor *behind = panels.at(0), *front = panels.at(1), *shown = panels.at(2), *leaving = panels.at(3);
        QVERIFY(!behind->isVisible() && behind->keyGuy());
        QVERIFY(front->isVisible() && !front->keyGuy());
        QVERIFY(shown->isVisible() && shown->keyGuy() && leaving->keyGuy());
        const auto typeADigit = [this] {
            m_frame->activateWindow();
            QTRY_VERIFY(m_frame->isActiveWindow());
            QTest::keyClick(m_frame, Qt::Key_6);
        };

        // The panel in front has no wizard: the next one shown takes the typing.
        tab->setCurrentPanel(front);
        typeADigit();
        QVERIFY(shown->keyGuy()->isVisible());
        QVERIFY(!behind->keyGuy()->isVisible());
        shown->keyGuy()->hide();

        // The user selects a panel, which then leaves the page for a window of its own.
        tab->setCurrentPanel(leaving);
        QWidget dialog;
        leaving->setParent(&dialog);
        dialog.show();
        QCOMPARE(tab->currentPanel(), leaving);
        typeADigit();
        QVERIFY(shown->keyGuy()->isVisible());
        QVERIFY(!leaving->keyGuy()->isVisible());
        shown->keyGuy()->hide();
    }

    // A free panel of a custom page resizes from each of its edges and corners, outward and
    // inward, also by the press that makes the window active again after another window was
    // (the panel toolbox that added the panel, a floating dialog).
    void panelResizesFromEveryEdge_data()
    {
        QTest::addColumn<int>("region"); // the border region pressed, as hitTestFrameBorder numbers it
        QTest::addColumn<QPoint>("drag");
        QTest::addColumn<bool>("anotherWindowActive");
        const struct
        {
            const char *name;
            int region;
        } regions[] = {{"top", RegionTop},       {"top-right", RegionTopRight},     {"right", RegionRight},
                       {"bottom-right", RegionBottomRight}, {"bottom", RegionBottom}, {"bottom-left", RegionBottomLeft},
                       {"left", RegionLeft},     {"top-left", RegionTopLeft}};
        for (const auto &r : regions) {
            for (const QPoint drag : {QPoint(-30, -20), QPoint(25, 35)}) {
                for (const bool other : {false, true}) {
                    QTest::addRow("%s by %d,%d%s", r.name, drag.x(), drag.y(), other ? ", another window active" : "")
                        << r.region << drag << other;
                }
            }
        }
    }

    void panelResizesFromEveryEdge()
    {
        QFETCH(int, region);
        QFETCH(QPoint, drag);
        QFETCH(bool, anotherWindowActive);
        CLayoutEditView *workspace = m_frame->viewContainer()->switchToCustomView(QJsonObject(), true);
        QVERIFY(workspace && workspace->currentPage());
        QTRY_COMPARE(stack()->currentWidget(), static_cast<QWidget *>(workspace));
        CLayoutEditWidget *page = workspace->currentPage();
        CPanelEditor *panel = page->createPanel(
            page, QJsonObject{{"content", PanelFixture::quote(1, QStringLiteral("报价"))}}, false, false);
        QVERIFY(panel && panel->isVisible());
        panel->setGeometry(120, 100, 300, 240);
        const QRect before = panel->geometry();
        QWidget other;
        if (anotherWindowActive) {
            other.show();
            other.activateWindow();
            QApplication::setActiveWindow(&other);
            QTRY_VERIFY(!m_frame->isActiveWindow());
        }

        // One pixel inside the pressed edges, half way along the others.
        const bool left = regionMovesLeft(region), right = regionMovesRight(region);
        const bool top = regionMovesTop(region), bottom = regionMovesBottom(region);
        const QPoint at(left ? before.left() : right ? before.right() : before.center().x(),
                        top ? before.top() : bottom ? before.bottom() : before.center().y());
        const QPoint press = panel->parentWidget()->mapToGlobal(at);
        mouse(QEvent::MouseButtonPress, press, Qt::LeftButton);
        mouse(QEvent::MouseMove, press + drag, Qt::LeftButton);
        mouse(QEvent::MouseButtonRelease, press + drag);
        const QRect expected = before.adjusted(left ? drag.x() : 0, top ? drag.y() : 0, right ? drag.x() : 0,
                                               bottom ? drag.y() : 0);
        QCOMPARE(panel->geometry(), expected);
    }

    // What a view's panels take from the filter stops there for the views of types 1, 2, 5,
    // 18 and 19; any other view passes it on up the widgets (the wizard not being open).
    void keyTakenByAPanelStopsOnlyForListedViewTypes_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("consumed");
        QTest::newRow("1 group list") << "cmd:1,6,14,1,0" << true;
        QTest::newRow("2 stock analysis") << "cmd:2,0,0,0,0" << true;
        QTest::newRow("5 several periods") << "cmd:5,0,0,0,0" << true;
        QTest::newRow("18 several stocks") << "cmd:18,0,0,0,0" << true;
        QTest::newRow("19") << "cmd:19,0,0,0,0" << true;
        QTest::newRow("16 market board") << "cmd:16,9002,-1,0,0" << false;
        QTest::newRow("3") << "cmd:3,0,0,0,0" << false;
    }

    void keyTakenByAPanelStopsOnlyForListedViewTypes()
    {
        QFETCH(QString, command);
        QFETCH(bool, consumed);
        // Views whose first panel is a quote list, which takes the arrow keys.
        const QByteArray list = R"(type="0" margin="0" space="0"><panel object="list" type="1" style="1"/></View>)";
        UserLayouts layouts(m_userDir, "<config><View id=\"2\" " + list + "<View id=\"18\" " + list + "<View id=\"19\" "
                                           + list + "<View id=\"3\" " + list + "</config>");
        QVERIFY(m_frame->executeCommand(command, QString()));
        CLayoutView *view = currentView();
        QVERIFY(view);
        QCOMPARE(view->viewType(), command.section(':', 1).section(',', 0, 0).toInt());
        QVERIFY(!view->panels().isEmpty());
        Quillon::CQuillonWidget *panel = view->panels().first();
        panel->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(panel));

        QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QVERIFY2(view->filterEvent(&up), "the panel did not take the key");
        QKeyEvent again(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        QCOMPARE(m_frame->eventFilter(panel, &again), consumed);
    }

    // One press of a key the market board's list uses acts once, however many objects the
    // press passes on its way: the window, the focused list, the list's own handler.
    void listKeyOnMarketBoardActsOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("row"); // selected afterwards; row 4 before
        QTest::newRow("up") << int(Qt::Key_Up) << 3;
        QTest::newRow("down") << int(Qt::Key_Down) << 5;
    }

    void listKeyOnMarketBoardActsOnce()
    {
        QFETCH(int, key);
        QFETCH(int, row);
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:16,9002,-1,0,0"), QString()));
        CLayoutView *view = currentView();
        QVERIFY(view);
        QCOMPARE(view->viewType(), int(ViewCommandType::MarketBoard));
        Quillon::CQuillonWidget *list = view->panels().first();
        QCOMPARE(list->panelType(), 1);
        QJsonArray stocks;
        for (const char *code : {"600000", "600036", "600519", "600887", "601318", "601398", "601888", "000002"})
            stocks.append(QJsonObject{{"setcode", code[0] == '6' ? 1 : 0}, {"code", QString::fromLatin1(code)}});
        list->setPanelAttribute(Quillon::PanelAttrStockList, stocks);
        list->setPanelAttribute(Quillon::PanelAttrStock, stocks.at(4));
        list->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(list));

        // Through the window system, as a real key press arrives.
        QWindow *window = m_frame->windowHandle();
        QVERIFY(window);
        QTest::keyClick(window, Qt::Key(key));
        // Opening the selected row tells which row it is.
        QTest::keyClick(window, Qt::Key_Return);
        const Quillon::tagCodeWithName visited = Quillon::CurrentVisitStock();
        QCOMPARE(QString::fromLatin1(visited.code), stocks.at(row).toObject().value("code").toString());
    }

    // Keys typed into a trade widget the window holds reach it unchanged: the view in front
    // neither opens its wizard for them nor routes them to its panels.
    void keysTypedInAnEmbeddedTradeWidgetReachIt()
    {
        CTradeLibrary &library = CHostContext::instance().tradeLibrary();
        QVERIFY(library.load(QStringLiteral(FRAME_FAKE_REVOD)));
        const auto unload = qScopeGuard([&library] { library.unload(); });
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,0,0,0,0"), QString()));
        CLayoutView *view = currentView();
        QVERIFY(view);
        QVERIFY(m_frame->toggleTradeWindow());
        QWidget *trade = m_frame->tradeWindow();
        QVERIFY(trade);
        // The stand-in's widget is a window of its own; here it lies in the window's client area.
        trade->setParent(m_frame->client()->caption);
        auto *field = new KeyProbe(trade);
        trade->show();
        field->show();
        field->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(field));

        QTest::keyClick(field, Qt::Key_6);
        QTest::keyClick(field, Qt::Key_PageDown);
        QCOMPARE(field->keys, (QList<int>{Qt::Key_6, Qt::Key_PageDown}));
        QVERIFY(!view->keyGuyDialog() || !view->keyGuyDialog()->isVisible());
        m_frame->closeTradeWindow();
    }

    void pageSwitchedByKey_savesScheme()
    {
        CSchemeStore &schemes = CHostContext::instance().schemes();
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:2,102"), QString()));
        QVERIFY(m_frame->executeCommand(QStringLiteral("cmd:16,9002,-1"), QString()));
        schemes.markSchemeModified();
        schemes.saveCurrentScheme();
        const QString file = QDir(m_userDir.path()).absoluteFilePath(QStringLiteral("scheme.json"));
        auto savedCurrent = [&]() { return TestSupport::savedCurrentView(file); };
        QCOMPARE(savedCurrent(), 1);
        schemes.markSchemeModified();
        QTest::keyClick(m_frame, Qt::Key_Backspace);
        QCOMPARE(currentView()->viewCommand().type, 2);
        QVERIFY(schemes.hasScheduledSave());
        QTRY_COMPARE(savedCurrent(), 0);
    }

    // --- Edge resizing -------------------------------------------------------------

    void hoverOverBorder_setsCursor_data()
    {
        QTest::addColumn<QPoint>("offset"); // from the top-left corner; x or y of -1 means the far edge
        QTest::addColumn<int>("shape");
        QTest::newRow("top") << QPoint(500, 0) << int(Qt::SizeVerCursor);
        QTest::newRow("bottom") << QPoint(500, -1) << int(Qt::SizeVerCursor);
        QTest::newRow("left, 1 outside") << QPoint(-2, 400) << int(Qt::SizeHorCursor);
        QTest::newRow("right") << QPoint(-1, 400) << int(Qt::SizeHorCursor);
        QTest::newRow("top-left") << QPoint(0, 0) << int(Qt::SizeFDiagCursor);
        QTest::newRow("bottom-right") << QPoint(-1, -1) << int(Qt::SizeFDiagCursor);
        QTest::newRow("top-right") << QPoint(-1, 0) << int(Qt::SizeBDiagCursor);
        QTest::newRow("bottom-left") << QPoint(0, -1) << int(Qt::SizeBDiagCursor);
        QTest::newRow("inside") << QPoint(500, 400) << int(Qt::ArrowCursor);
    }

    void hoverOverBorder_setsCursor()
    {
        QFETCH(QPoint, offset);
        QFETCH(int, shape);
        const QRect g = m_frame->geometry();
        const int x = offset.x() == -1 ? g.right() : offset.x() == -2 ? g.left() - 1 : g.left() + offset.x();
        const int y = offset.y() == -1 ? g.bottom() : g.top() + offset.y();
        mouse(QEvent::MouseMove, QPoint(x, y));
        QCOMPARE(int(m_frame->cursor().shape()), shape);
        mouse(QEvent::MouseMove, g.center());
        QCOMPARE(m_frame->cursor().shape(), Qt::ArrowCursor);
    }

    void dragRightEdgeFromOutside_resizes()
    {
        const QRect g = m_frame->geometry();
        const QPoint start(g.right() + 1, g.center().y());
        mouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
        mouse(QEvent::MouseMove, start + QPoint(40, 0), Qt::LeftButton);
        QTRY_COMPARE(m_frame->geometry(), g.adjusted(0, 0, 40, 0));
        // The pointer is in the band again: the drag goes on.
        mouse(QEvent::MouseMove, start + QPoint(60, 0), Qt::LeftButton);
        QTRY_COMPARE(m_frame->geometry(), g.adjusted(0, 0, 60, 0));
        mouse(QEvent::MouseButtonRelease, start + QPoint(60, 0));
        QCOMPARE(m_frame->cursor().shape(), Qt::ArrowCursor);
        mouse(QEvent::MouseMove, start + QPoint(200, 0));
        QCOMPARE(m_frame->geometry(), g.adjusted(0, 0, 60, 0));
    }

    void drag_keepsMinimumSize()
    {
        const QSize min = m_frame->minimumSize();
        setFrameGeometry(QRect(QPoint(300, 200), min + QSize(10, 0)));
        const QRect g = m_frame->geometry();

        // The left edge cannot pass the minimum width.
        drag(QPoint(g.left(), g.center().y()), QPoint(g.left() + 30, g.center().y()));
        QCOMPARE(m_frame->geometry(), g);

        // The bottom-left corner dragged up: the height stays, the left edge still moves.
        drag(g.bottomLeft(), g.bottomLeft() + QPoint(-20, -20));
        QTRY_COMPARE(m_frame->geometry(), g.adjusted(-20, 0, 0, 0));
    }

    void pressInsideOrMaximised_neverResizes()
    {
        const QRect g = m_frame->geometry();
        mouse(QEvent::MouseButtonPress, g.center(), Qt::LeftButton);
        mouse(QEvent::MouseMove, QPoint(g.right(), g.center().y()), Qt::LeftButton);
        QCOMPARE(m_frame->cursor().shape(), Qt::ArrowCursor);
        QCOMPARE(m_frame->geometry(), g);
        mouse(QEvent::MouseButtonRelease, QPoint(g.right(), g.center().y()));

        m_frame->showMaximized();
        QTRY_VERIFY(m_frame->isMaximized());
        const QRect maximised = m_frame->geometry();
        drag(QPoint(maximised.right(), maximised.center().y()), QPoint(maximised.right() - 50, maximised.center().y()));
        QCOMPARE(m_frame->geometry(), maximised);
        QCOMPARE(m_frame->cursor().shape(), Qt::ArrowCursor);
    }

    void captionDrag_leavesCursor()
    {
        CCaptionBar *caption = m_frame->client()->caption;
        QTest::mousePress(caption, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
        QVERIFY(caption->isPressed());
        const QRect g = m_frame->geometry();
        // The window forgets the press; only the caption's own state holds the cursor back.
        mouse(QEvent::MouseButtonRelease, g.center());
        mouse(QEvent::MouseMove, QPoint(g.right(), g.center().y()), Qt::LeftButton);
        QCOMPARE(m_frame->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseRelease(caption, Qt::LeftButton, Qt::NoModifier, QPoint(300, 10));
    }
};

HOST_TEST_MAIN(TestInputRouting)
#include "tst_inputrouting.moc"
