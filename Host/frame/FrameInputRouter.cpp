#include "frame/FrameInputRouter.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IMainWindow.h"
#include "core/KeyText.h"
#include "core/ShortcutKeys.h"
#include "frame/CommandInterpreter.h"
#include "frame/FloatingDialogs.h"
#include "frame/FrameBorderResize.h"
#include "frame/FrameTradeWindow.h"
#include "frame/MainFrameClient.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "ToolBox/ToolBoxLayoutDlg.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "web/WebEngineWidget.h"
#include "widgets/KeyGuyDialog.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>
#include <QWindow>


CFrameInputRouter::CFrameInputRouter(QWidget &frame, CMainFrameClient &client, CViewContainer &views,
                                     CCommandInterpreter &commands, CFrameTradeWindow &trade, CFloatingDialogs &dialogs,
                                     CFrameBorderResize &resize)
    : m_frame(frame)
    , m_client(client)
    , m_views(views)
    , m_commands(commands)
    , m_trade(trade)
    , m_dialogs(dialogs)
    , m_resize(resize)
{
}

bool CFrameInputRouter::filter(QObject *watched, QEvent *event)
{
    if (!event)
        return false;
    // While a box, prompt or dialog waits, what comes here is the waiting window's: the program's
    // keys and keyboard wizards rest, and no window's routing acts under it.
    if (CModalWaits::answerFirst() || CHostContext::instance().modalWaits().isWaiting())
        return false;
    const QEvent::Type type = event->type();
    // A key reaches this filter first on its window's handle and then, as the same event, on
    // the widget it is for: routed on the widget only, or it would act twice.
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease) && watched && !watched->isWidgetType())
        return false;
    if (type == QEvent::KeyPress && isShortcutWindow() && handleGlobalShortcut(static_cast<QKeyEvent *>(event)))
        return true;

    const bool isMouse = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease
                         || type == QEvent::MouseMove;
    // While one of this window's floating dialogs is the active window, it sees every event first.
    const bool active = m_frame.isActiveWindow();
    if (!active) {
        CToolBoxLayoutDlg *dialog =
            CToolBoxLayoutDlg::takesPreEvent(type) ? CFloatingDialogs::activeDialog(m_views) : nullptr;
        if (dialog && dialog->preEvent(event))
            return true;
        // The press that makes this window active again (after the panel toolbox, a floating
        // dialog or another window) is the user's first on its panels: it starts their edge drags.
        if (!isMouse || !isOwnTarget(watched))
            return false;
    }

    QStackedWidget *stack = m_client.centralWidget;

    if (isMouse) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (m_resize.handle(mouse)) {
            event->accept();
            return true;
        }
        QWidget *page = stack->currentWidget();
        if (auto *view = qobject_cast<CLayoutEditView *>(page)) {
            if (view->routeMouseEvent(watched, mouse)) {
                event->accept();
                return true;
            }
        } else if (auto *editPage = qobject_cast<CLayoutEditWidget *>(page)) {
            if (editPage->routeMouseEvent(watched, mouse)) {
                event->accept();
                return true;
            }
        }
    }

    if (!active)
        return false;

    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12) {
        event->accept();
        return true;
    }

    QWidget *focus = m_frame.focusWidget();
    QWidget *trade = m_trade.widget();
    if (isTextInputWidget(focus) || (focus && trade && trade->isAncestorOf(focus)))
        return false;

    // Panels and keyboard wizards of pages only act on typing.
    const bool typing = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
    QWidget *page = stack->currentWidget();
    auto *fixedView = qobject_cast<CLayoutView *>(page);
    if (fixedView) {
        if (fixedView->filterEvent(event)) {
            switch (fixedView->viewType()) {
            case ViewCommandType::StockGroupList:
            case ViewCommandType::Chart:
            case ViewCommandType::SeveralPeriods:
            case ViewCommandType::SeveralStocks:
            case 19: // a framework view the host knows by this number only
                return true;
            default:
                // Typing the open wizard took goes no further: passed on up the widgets, it
                // would reach this filter again and be appended twice. A panel can take a
                // key before any typing has made the wizard.
                return typing && fixedView->keyGuyDialog() && fixedView->keyGuyDialog()->isVisible();
            }
        }
    } else if (typing && page) {
        // A page shown alone or the current tab of the workspace: its own wizard first, then its panels.
        auto *editPage = qobject_cast<CLayoutEditWidget *>(page);
        if (auto *view = qobject_cast<CLayoutEditView *>(page))
            editPage = view->currentPage();
        if (editPage) {
            if (CLayoutEditWidget::keyguyEventFilter(editPage, event) || editPage->routeKeyEvent(event))
                return true;
        } else if (page == m_views.homeWebView()) {
            if (auto *web = qobject_cast<CWebEngineWidget *>(page); web && web->filterKeyGuyEvent(event))
                return true;
        }
    }

    if (type == QEvent::KeyPress && !QApplication::activePopupWidget()) {
        if (handleViewShortcut(static_cast<QKeyEvent *>(event)))
            return true;
        if (fixedView)
            return fixedView->routeKeyEvent(event);
    }
    return false;
}

bool CFrameInputRouter::isOwnTarget(const QObject *watched) const
{
    if (!watched)
        return false;
    if (watched->isWidgetType())
        return static_cast<const QWidget *>(watched)->window() == &m_frame;
    return watched == static_cast<const QObject *>(m_frame.windowHandle());
}

bool CFrameInputRouter::isShortcutWindow() const
{
    CHostContext &context = CHostContext::instance();
    const QList<IMainWindow *> frames = context.mainWindows();
    if (frames.size() <= 1)
        return true;
    for (IMainWindow *frame : frames) {
        CAbstractViewContainer *views = frame->viewHost();
        if (!views)
            continue;
        QWidget *window = frame->windowWidget();
        if (window->isActiveWindow() || CFloatingDialogs::activeDialog(*views))
            return window == &m_frame;
    }
    return context.primaryWindowWidget() == &m_frame;
}

bool CFrameInputRouter::handleGlobalShortcut(QKeyEvent *event)
{
    if (!event)
        return false;
    // The first entry with this key decides, whatever its identifier.
    const int id = CHostContext::instance().shortcutKeys().first(keyEventText(event));
    if (id == Quillon::ShortCutShowToolBoxDialogs) {
        m_dialogs.showAll();
        return true;
    }
    if (id == Quillon::ShortCutToolBox) {
        m_dialogs.togglePalette();
        return true;
    }
    return false;
}

bool CFrameInputRouter::handleViewShortcut(QKeyEvent *event)
{
    if (!event)
        return false;
    const int id = CHostContext::instance().shortcutKeys().firstIn(keyEventText(event), Quillon::ShortCutViewFirst,
                                                                    Quillon::ShortCutViewLast);
    auto view = [](int type, int p1, int p2 = 0, int p3 = 0) {
        Quillon::ViewCommand cmd;
        cmd.type = type;
        cmd.param1 = p1;
        cmd.param2 = p2;
        cmd.param3 = p3;
        cmd.param4 = 0;
        return cmd;
    };
    switch (id) {
    case TickDetails: m_views.openView(view(ViewCommandType::Chart, ChartView::TickDetails)); break;
    case PriceTable: m_views.openView(view(ViewCommandType::Chart, ChartView::PriceTable)); break;
    case ShanghaiIndex: m_views.openView(view(ViewCommandType::Chart, ChartView::ShanghaiIndex)); break;
    case ShenzhenIndex: m_views.openView(view(ViewCommandType::Chart, ChartView::ShenzhenIndex)); break;
    case MarketBoard: m_views.openView(view(ViewCommandType::MarketBoard, MarketBoardView::Quotes, -1, 1)); break;
    case F10: m_views.openF10View(true); break;
    case SeveralStocks:
        // Left unaccepted.
        m_commands.execute(QStringLiteral("cmd:18"), tr("多股同列"));
        return true;
    case SeveralPeriods: m_commands.execute(QStringLiteral("cmd:5"), tr("多周期同列")); return true;
    case FormulaDialog:
        m_views.openLayoutDialog(LayoutDialogType::Formula, CViewContainer::PanelAttributeHash());
        break;
    case Back: m_views.goBack(m_client.centralWidget->currentWidget()); break;
    default: return false;
    }
    event->accept();
    return true;
}
