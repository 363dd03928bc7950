#pragma once
// The custom workspace of a primary window with its first page at the page's limit of ten
// tools, added from the toolbox as the user adds them, and what the box tests need around it:
// the tool tiles, a click given as the user gives it, the program's boxes on the screen.

#include "FrameFixture.h"

#include "pages/GridToolBoxItem.h"
#include "pages/GridWidget.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "pages/PanelToolBox.h"
#include "ToolBox/ToolBoxDlg.h"
#include "widgets/DialogPrompts.h"
#include "widgets/ImageButton.h"
#include "widgets/InputName.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QtTest/QTest>

namespace WorkspaceBoxes {

const QString kPageLimit = QStringLiteral("当前页签只允许打开10个工具！");

// The shipped catalogue's tools of the first tab, each allowed four or two times on a page.
const int kToolsPerTab = 8;
const int kPageLimitCount = 10;

inline CGridToolBoxItem *toolTile(CPanelToolBox *toolBox, int index)
{
    auto *grid = qobject_cast<CGridWidget *>(toolBox->tabWidget()->widget(0));
    return grid ? qobject_cast<CGridToolBoxItem *>(grid->items().value(index)) : nullptr;
}

// A click as the user gives it: through the window system, which drops input to a window
// that a modal box blocks.
inline void clickAsTheUser(QWidget *target, Qt::MouseButton button = Qt::LeftButton,
                           QPoint at = QPoint(-1, -1))
{
    QWidget *window = target->window();
    if (at == QPoint(-1, -1))
        at = target->rect().center();
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, target->mapTo(window, at));
}

// The program's message boxes and name prompts on the screen.
inline int visibleBoxes()
{
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && (qobject_cast<CMessageBox *>(window) || qobject_cast<CInputName *>(window)))
            ++count;
    }
    return count;
}

struct AtTheLimit
{
    FrameFixture::TestFrame *frame = nullptr;
    QPointer<CLayoutEditView> view;
    QPointer<CLayoutEditWidget> page;
    QPointer<CPanelToolBox> toolBox;

    void open()
    {
        frame = FrameFixture::showPrimaryFrame();
        // Inside the screen, so that a box centred over it is not moved onto the screen.
        frame->setGeometry(frame->screen()->availableGeometry().adjusted(20, 20, -20, -20));
        QVERIFY(QTest::qWaitForWindowExposed(frame));
        QVERIFY(frame->executeCommand(QStringLiteral("custom:"), QString()));
        view = frame->viewContainer()->customView();
        QVERIFY(view);
        page = view->currentPage();
        view->showToolBox(true, true);
        toolBox = view->toolBox();
        QVERIFY(QTest::qWaitForWindowExposed(toolBox));
        for (int i = 0; i < kPageLimitCount; ++i) {
            CGridToolBoxItem *tile = toolTile(toolBox, i % kToolsPerTab);
            QVERIFY(tile);
            clickAsTheUser(tile->iconButton());
        }
        QCOMPARE(page->panels().size(), kPageLimitCount);
    }

    // The click on a tool that the page refuses: its box opens.
    void clickPastTheLimit() const { clickAsTheUser(toolTile(toolBox, kPageLimitCount % kToolsPerTab)->iconButton()); }
};

// The life of a box test case: the screen schemes' case (FrameFixture::SchemeCase) answered by
// the program's own dialogs, the shipped panel toolbox and palette, and no user templates. Call
// each step from the test slot of that name.
class BoxesCase
{
public:
    void initTestCase()
    {
        m_case.initTestCase();
        QVERIFY(CHostContext::instance().layouts().loadPanelToolBox());
        CToolBoxDlg::setProgramDir(TestSupport::programDir());
    }
    void init()
    {
        m_case.init();
        CHostContext::instance().templates().clear();
        QVERIFY(CHostContext::instance().templates().loadViews());
    }
    void cleanup()
    {
        m_case.cleanup();
        CHostContext::instance().setRestartFlag(false);
    }
    void cleanupTestCase() { m_case.cleanupTestCase(); }

private:
    CDialogPrompts m_prompts;
    FrameFixture::SchemeCase m_case{&m_prompts};
};

} // namespace WorkspaceBoxes
