#include "frame/MainFrame.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/LayoutBounds.h"
#include "core/LogCategories.h"
#include "core/RestoreBudget.h"
#include "core/SaveFailure.h"
#include "core/SchemeStore.h"
#include "core/WindowHelper.h"
#include "frame/CaptionMenus.h"
#include "frame/CommandInterpreter.h"
#include "frame/ConnectionIndicator.h"
#include "frame/FloatingDialogs.h"
#include "frame/FrameBorderResize.h"
#include "frame/FrameInputRouter.h"
#include "frame/FrameNavigation.h"
#include "frame/FramePages.h"
#include "frame/FrameTradeWindow.h"
#include "frame/LeftOutWebViews.h"
#include "frame/MainFrameClient.h"
#include "frame/ModuleMessageRouter.h"
#include "frame/SchemeMenu.h"
#include "frame/StatusTools.h"
#include "frame/UploadLogDlg.h"
#include "ToolBox/PriceNoticeWidget.h"
#include "ToolBox/TimeClockMonitor.h"
#include "views/ViewContainer.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"
#include "widgets/ImageButtonEX.h"
#include "widgets/MessageBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QWindow>

#include <algorithm>

#include <Skin.h>
#include <revod/revod.h>

CMainFrame::CMainFrame(Quillon::CQuillonConnection &connection, QScreen *screen)
    : QMainWindow(nullptr)
    , m_connection(connection)
{
    CHostContext &context = CHostContext::instance();
    // Building the primary window must not save: until its initial scheme is loaded
    // the windows hold no arrangement of the user's (loadInitialScheme turns saving on).
    if (!screen)
        context.schemes().setAutoSaveSchemeFlag(false);
    context.registerFrame(this);
    // The notice store's thread waits until this window has handled the notice.
    connect(&context.infoProvider(), &CInfoProvider::OnNewInfoNotify, this, &CMainFrame::onNewInfoNotify,
            Qt::BlockingQueuedConnection);
    // The stores are the program's, read once by the primary window: each window of a scheme
    // read them again, the whole file per window, while the scheme was being restored.
    if (!screen) {
        context.schemes().loadSchemeConfigure();
        context.schemes().loadToolBoxLayoutDlg();
    }

    m_frameId = QUuid::createUuid().toByteArray();
    // The trade library's windows for this frame (its trade window, the unlock prompt) find it so.
    setProperty(kRevodFrameIdProperty, m_frameId);

    m_viewContainer = new CViewContainer(this);
    m_viewContainer->setScreenGroup(m_frameId);
    connect(m_viewContainer, &CViewContainer::viewCreated, this, &CMainFrame::onViewCreated);
    connect(m_viewContainer, &CViewContainer::viewActivated, this, &CMainFrame::viewActivated);
    connect(m_viewContainer, &CViewContainer::viewAttributeChanged, this, &CMainFrame::viewAttributeChanged);
    connect(m_viewContainer, &CViewContainer::webViewsLeftOut, this,
            [this] { CLeftOutWebViews::tellOpened(this, *m_viewContainer); });

    m_client = new CMainFrameClient(this);
    m_viewContainer->setViewParent(m_client->centralWidget);
    setCentralWidget(m_client);

    m_trade = std::make_unique<CFrameTradeWindow>(*this, m_frameId, m_endPoint);
    m_connections = std::make_unique<CConnectionIndicator>(*this, m_connection);
    m_navigation = std::make_unique<CFrameNavigation>(*this, *this, *m_client, m_connections->table());
    m_pages =
        std::make_unique<CFramePages>(*m_client->centralWidget, *m_viewContainer, *m_navigation, m_endPoint, m_frameId);
    m_commands = std::make_unique<CCommandInterpreter>(*this, *m_viewContainer, *m_pages, *m_trade, m_endPoint);
    m_dialogs = std::make_unique<CFloatingDialogs>(*this, m_frameId, *m_viewContainer);
    m_tools = std::make_unique<CStatusTools>(*this, *m_viewContainer);
    m_messages = std::make_unique<CModuleMessageRouter>(*this, *m_client->centralWidget, *m_viewContainer, *m_commands,
                                                        *m_trade, *m_dialogs);
    connect(m_messages.get(), &CModuleMessageRouter::serviceStateReported, this, &CMainFrame::setServiceState);
    connect(m_messages.get(), &CModuleMessageRouter::serviceLoginReported, this, &CMainFrame::setServiceLogin);
    connect(m_messages.get(), &CModuleMessageRouter::stockAlertRequested, this, &CMainFrame::onStockAlertClicked);
    m_borderResize = std::make_unique<CFrameBorderResize>(*this, m_client->caption);
    m_input = std::make_unique<CFrameInputRouter>(*this, *m_client, *m_viewContainer, *m_commands, *m_trade, *m_dialogs,
                                                  *m_borderResize);
    m_caption = std::make_unique<CCaptionMenus>(*this, *this, m_endPoint);

    // The endpoint's connect() hides QObject's: spell the signal connection out.
    QObject::connect(&m_endPoint, &LocalCommunication::EndPoint::messageReceived, this, &CMainFrame::onModuleMessage);
    m_endPoint.connect(QCoreApplication::applicationDirPath());
    for (const auto &subscription : busSubscriptions())
        m_endPoint.subscribe(subscription.first.isEmpty() ? m_frameId : subscription.first, subscription.second);

    setAttribute(Qt::WA_InputMethodEnabled);
    setUnifiedTitleAndToolBarOnMac(true);
    setMinimumSize(context.defaultFrameSize());
    setMouseTracking(true);

    connect(&m_connection, &Quillon::CQuillonConnection::connected, this, &CMainFrame::showConnected);
    connect(&m_connection, &Quillon::CQuillonConnection::disconnected, this, &CMainFrame::showDisconnected);
    initConnectionTable();
    createHistoryTabBar();
    createCaptionBar();
    initStatusBar();
    buildNavigationBar();
    buildNavigation();

    QCoreApplication::instance()->installEventFilter(this);

    // The program's skin and style, for this window alone: a change of them restyles every
    // window and every panel, which for each new window of a scheme cost as much as all the
    // windows before it.
    restyleWindow();
    QuillonSkin::CSkin::Instance().setStyleSheet(this);
    // Styled now, before the views and pages of its scheme are built into it: the first styling
    // of a window styles everything it holds, hidden or not, while what is built into a styled
    // one is styled as it shows (CPolishWhenShown).
    ensurePolished();

    if (screen) {
        placeOnScreen(screen);
    } else {
        connect(&m_connection, &Quillon::CQuillonConnection::complete, this, &CMainFrame::onConnectionComplete);
        connect(&m_connection, &Quillon::CQuillonConnection::quoteTypeChanged, this, &CMainFrame::onQuoteTypeChanged);
        connect(&m_connection, &Quillon::CQuillonConnection::pushServerStateUpdate, this,
                &CMainFrame::onPushServerStateUpdate);
        connect(&m_connection, &Quillon::CQuillonConnection::zxgChanged, this, &CMainFrame::OnZxgChanged);
        m_endPoint.registerService(
            QByteArrayLiteral("OpenDialog"),
            [this](const QByteArray &topic, const QByteArray &payload) { return onOpenDialogService(topic, payload); });
        {
            // One budget for everything the user's files bring back. The floating dialogs come
            // after the scheme: the panels they hold are kept for them.
            CRestoreBudget &budget = context.restoreBudget();
            const CRestoreBudget::Scope start(budget, CRestoreBudget::Source::Restore, QStringLiteral("the start"));
            budget.reserve(CRestoreBudget::Kind::Panel, CRestoreBudget::MaxDialogs);
            loadInitialScheme();
            budget.reserve(CRestoreBudget::Kind::Panel, 0);
            LoadToolBoxLayoutDlg();
        }
        connect(&context.schemes(), &CSchemeStore::backgroundSaveFailed, this, &CMainFrame::tellFailedSave);
        connect(&TimeClockMonitor::instance(), &TimeClockMonitor::SignalNoticeTime, this, &CMainFrame::onNoticeTime);
        // The price-notice window hears fired notices on the bus itself from now on.
        PriceNoticeWidget::instance();
    }

    qCDebug(lcHostFrame) << this << ", screen = " << screen;

    if (Quillon::IsHasFomulaYj()) {
        auto *box = new QMessageBox(this);
        box->setIcon(QMessageBox::NoIcon);
        box->setText(QStringList{tr("[条件公式预警]"),
                                 tr("本地日线等数据可能不全，建议先使用[数据下载]功能补充日线等数据，"),
                                 tr("否则可能会导致结果不准确，点击确定继续运行."),
                                 tr("(如果您已经针对需要的部分品种下载了数据，可以继续运行)")}
                         .join(QStringLiteral("\r\n")));
        box->addButton(tr("确定"), QMessageBox::AcceptRole);
        box->setAttribute(Qt::WA_DeleteOnClose);
        box->setModal(false);
        box->show();
    }

    m_endPoint.sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("Login"),
                           QJsonDocument(QJsonObject()).toJson(QJsonDocument::Compact));
}

CMainFrame::~CMainFrame()
{
    // Pages still listed must not call back into a frame that is going away.
    m_pages->disconnectPages();

    CHostContext &context = CHostContext::instance();
    context.unregisterFrame(this);
    if (!context.mainWindows().isEmpty())
        context.schemes().saveCurrentScheme();
    closeTradeWindow();
    QCoreApplication::instance()->removeEventFilter(this);
    m_input.reset();
    m_pages->deleteHistoryTabBar();
    m_endPoint.disconnect();
    m_messages.reset();
    m_commands.reset();
    delete m_viewContainer;
    m_viewContainer = nullptr;
    // The palette and the service toast go with their controllers.
    m_dialogs.reset();
    m_connections.reset();
    m_tools.reset();
    m_pages.reset();
    m_navigation.reset();
}

QList<QPair<QByteArray, QList<QByteArray>>> CMainFrame::busSubscriptions()
{
    return {
        {QByteArray(),
         {QByteArrayLiteral("Quillon"), QByteArrayLiteral("SwitchView"), QByteArrayLiteral("GoToView"),
          QByteArrayLiteral("OpenDialog"), QByteArrayLiteral("PanelChanged")}},
        {QByteArrayLiteral("ToolBox"), {QByteArrayLiteral("ToolBoxDlg")}},
        {QByteArrayLiteral("TradeData"), {QByteArrayLiteral("ZXGInfo")}},
        {QByteArrayLiteral("TradeDlg"), {QByteArrayLiteral("SwitchView")}},
        {QByteArrayLiteral("TradeData"), {QByteArrayLiteral("ReLogin")}},
        {QByteArrayLiteral("TradeData"), {QByteArrayLiteral("OrderProcessInfo")}},
        {QByteArrayLiteral("TradeData"), {QByteArrayLiteral("ConnectStatus")}},
        {QByteArrayLiteral("TradeData"), {QByteArrayLiteral("LoginStatus")}},
        {QByteArrayLiteral("TradeData"), {QByteArrayLiteral("ClockWidgetEvent")}},
        {QByteArrayLiteral("ToolBoxSet"), {QByteArrayLiteral("PriceNotice")}},
        {QByteArrayLiteral("toolBoxGroup"), {QByteArrayLiteral("OriginTopic")}},
    };
}

PanelOpenCounts CMainFrame::panelCounts() const
{
    CLayoutEditView *custom = m_viewContainer ? m_viewContainer->customView() : nullptr;
    return custom ? custom->openCounts() : PanelOpenCounts();
}

ArrangementCounts CMainFrame::arrangement() const
{
    ArrangementCounts counts = m_pages->arrangement();
    counts.frames = 1;
    if (m_dialogs)
        counts += m_dialogs->arrangement();
    return counts;
}

PanelOpenCounts CMainFrame::openPanelCounts()
{
    return CHostContext::instance().openPanelCounts();
}

QWidget *CMainFrame::windowWidget()
{
    return this;
}

CAbstractViewContainer *CMainFrame::viewHost() const
{
    return m_viewContainer;
}

QMetaObject::Connection CMainFrame::connectWatchListChanged(QObject *receiver, std::function<void()> slot)
{
    return QObject::connect(this, &CMainFrame::OnZxgChanged, receiver, std::move(slot));
}

CMainFrame *CMainFrame::createSubFrame(QJsonObject frameScheme, QScreen *screen)
{
    // A null screen would make a second primary window.
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    auto *frame = new CMainFrame(Quillon::CQuillonConnection::Instance(), screen);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setFrameScheme(frameScheme);
    CHostContext &context = CHostContext::instance();
    emit context.mainWindowsAdded();
    context.windowShowQueue().enqueue(
        frame, [](QWidget &window) { window.showMaximized(); }, SubFrameShowDelayMs);
    return frame;
}

int CMainFrame::closeSubFrames()
{
    return CHostContext::instance().closeSubFrames();
}

IMainWindow *CMainFrame::addScreen(QJsonObject frameScheme, QScreen *screen)
{
    return createSubFrame(frameScheme, screen);
}

void CMainFrame::createCaptionBar()
{
    CCaptionBar *caption = m_client->caption;
    caption->setMoveMode(CCaptionBar::MainFrameMove);
    caption->setBackgroundKey(QStringLiteral("MainFrameCaption"));
    caption->setFixedHeight(34);
    caption->setBackgroundVisible(true);
    caption->setTitleVisible(false);
    caption->setLogoVisible(false);
    caption->setButtonSpacing(5);
    setMouseTracking(true);
    setWindowFlags((windowFlags() | Qt::FramelessWindowHint) & ~Qt::WindowFullscreenButtonHint);

    m_caption->addButtons(caption);
    connect(m_caption->accountButton(), &QPushButton::clicked, this, &CMainFrame::buildAccountMenu);
    connect(m_caption->settingsButton(), &QPushButton::clicked, this, &CMainFrame::buildSettingsMenu);
    connect(m_caption->helpButton(), &QPushButton::clicked, this, &CMainFrame::buildHelpMenu);
    connect(m_caption->toolBoxButton(), &QPushButton::clicked, this, &CMainFrame::showToolBoxPalette);
    m_dialogs->setPaletteAnchor(m_caption->toolBoxButton());
    connect(m_caption->historyButton(), &QPushButton::clicked, this, &CMainFrame::toggleHistoryTabs);
    m_pages->setHistoryAnchor(m_caption->historyButton());
}

void CMainFrame::initStatusBar()
{
    m_client->statusbar->setSizeGripEnabled(false);
    m_client->statusbar->addPermanentWidget(m_connections->button(), 0);
}

void CMainFrame::placeOnScreen(QScreen *screen)
{
    QRect area = screen->availableGeometry();
    // Never larger than the screen's free area, so never partly off it.
    const int dx = qMax(0, (area.width() - minimumWidth()) / 2);
    const int dy = qMax(0, (area.height() - minimumHeight()) / 2);
    area.adjust(dx, dy, -dx, -dy);
    // Screens of separate X displays share coordinates: the geometry alone does not pick the screen.
    createWinId();
    if (QWindow *handle = windowHandle())
        handle->setScreen(screen);
    // In a turn of its own after the windows queued before it; placed before it maps, so it
    // is laid out once, at its place. One shown already before its turn stays where it is.
    CHostContext::instance().windowShowQueue().enqueue(this, [area](QWidget &window) {
        if (window.isVisible())
            return;
        window.setGeometry(area);
        window.show();
    });
}

int CMainFrame::askSaveAndQuit()
{
    return CMessageBox::showCustom(
        this, CMessageBox::Warning, tr("是否保存并退出？"), CHostContext::instance().systemConfig().getAppName(),
        {QMessageBox::Discard, QMessageBox::Save, QMessageBox::Cancel}, {tr("不保存"), tr("保存"), tr("取消")});
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    CHostContext &context = CHostContext::instance();
    const bool primary = context.primaryWindow() == this;
    // A box, prompt or dialog that waits, whatever its parent, is answered first: it comes to the
    // front instead. A quit that asks nothing has asked first, or cannot wait (the event loop has
    // ended).
    const auto boxWaits = [&context] { return !context.quittingFlag() && context.raiseWaitingBox(); };
    if (boxWaits()) {
        event->ignore();
        return;
    }
    if (primary) {
        if (!context.quittingFlag()) {
            const int answer = askSaveAndQuit();
            // Checked again after the question's wait.
            if (boxWaits()) {
                event->ignore();
                return;
            }
            switch (answer) {
            case QMessageBox::Discard:
                showDefaultScheme();
                context.schemes().saveCurrentScheme();
                break;
            case QMessageBox::Save:
                // The answer asks for the arrangement to be kept, even when nothing marked a change.
                context.schemes().arrangementChanged(ArrangementChange::Edited);
                // What the disk refused is still only in the windows: they stay, so that the
                // user can make room and close again, or close without saving.
                if (!saveOnClose()) {
                    event->ignore();
                    return;
                }
                break;
            default: event->ignore(); return;
            }
        }
        context.schemes().setAutoSaveSchemeFlag(false);
        closeSubFrames();
    }
    clearViews();
    QMainWindow::closeEvent(event);
}

void CMainFrame::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    // Minimised, the window is the window system's to bring back, with the floating dialogs it
    // hides along with it: withdrawn here, they left a window manager nothing to restore the window
    // with. While a box waits, whatever its parent, they are left alone too: hidden, the box (over
    // one of them, or one of them itself) would end unanswered.
    const bool boxWaits = CHostContext::instance().modalWaits().isWaiting();
    if (!isMinimized() && !boxWaits) {
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *window : windows) {
            if (window == this || !window->isVisible() || topLevelAncestor(window) != this)
                continue;
            m_hiddenWindows.insert(window, window);
            window->hide();
        }
    }
    emit CHostContext::instance().mainframeVisible(false);
}

void CMainFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    const auto hidden = m_hiddenWindows;
    m_hiddenWindows.clear();
    for (const QPointer<QWidget> &window : hidden) {
        if (window)
            window->show();
    }
    m_dialogs->raiseRestored();
    emit CHostContext::instance().mainframeVisible(true);
}

void CMainFrame::onNoticeTime()
{
    // A due time notice asks nothing of the main window.
}

// The views of a main window as pages of its central stack, mirrored by the
// list of view pages and the history tab popup.
void CMainFrame::onViewCreated(QWidget *view, bool front)
{
    m_pages->addView(view, front);
}

void CMainFrame::viewActivated(QWidget *view)
{
    m_pages->viewActivated(view);
}

void CMainFrame::viewAttributeChanged(QWidget *view, int i)
{
    CFramePages::viewAttributeChanged(view, i);
}

QList<QWidget *> CMainFrame::viewPages() const
{
    return m_pages->pages();
}

QWidget *CMainFrame::currentPage() const
{
    return m_client->centralWidget->currentWidget();
}

void CMainFrame::createHistoryTabBar()
{
    m_pages->createHistoryTabBar();
}

void CMainFrame::toggleHistoryTabs()
{
    m_pages->toggleHistoryTabs();
}

// The trade window: CFrameTradeWindow.
bool CMainFrame::toggleTradeWindow()
{
    return m_commands->toggleTradeWindow();
}

void CMainFrame::closeTradeWindow()
{
    m_trade->close();
}

QWidget *CMainFrame::tradeWindow() const
{
    return m_trade->widget();
}

int CMainFrame::webViewPlaces() const
{
    return m_pages->webViewPlaces();
}

// Command texts: CCommandInterpreter.
bool CMainFrame::executeCommand(QString cmd, QString title)
{
    return m_commands->execute(cmd, title);
}

// The navigation: CFrameNavigation.
void CMainFrame::buildNavigationBar()
{
    m_navigation->buildStrip();
}

void CMainFrame::buildNavigation()
{
    m_navigation->build();
}

void CMainFrame::syncNavigationToCurrentView()
{
    m_navigation->syncToCurrentView();
}

// A main window's part of the screen scheme: its views written as a frame
// scheme, a frame scheme applied to it, and the start-up choice of scheme.
QJsonObject CMainFrame::frameScheme() const
{
    int current = -1;
    const QJsonArray views = m_pages->describe(&current);
    const int screenNumber = QGuiApplication::screens().indexOf(screen());
    const int selected = m_navigation->leftSwitch()->GetCurSel();
    QJsonObject menus{{QStringLiteral("main_title_select"), selected}};
    if (selected == 5)
        menus.insert(QStringLiteral("sub_title_select"), -1);
    qCDebug(lcHostScheme) << "frameScheme:screen=" << screenNumber << ",views=" << views.size()
                          << ",current=" << current;
    return QJsonObject{{QStringLiteral("views"), views},
                       {QStringLiteral("screen"), screenNumber},
                       {QStringLiteral("current"), current},
                       {QStringLiteral("menus"), menus}};
}

void CMainFrame::setFrameScheme(QJsonObject frameScheme)
{
    // Falling back to the default scheme must end even when that one opens nothing.
    static int fallbackDepth = 0;

    if (m_pages->restore(frameScheme))
        return;
    CHostContext &context = CHostContext::instance();
    if (fallbackDepth > 0 || frameScheme == context.schemes().defaultScheme()) {
        qWarning() << "setFrameScheme: the default frame scheme opened no view";
        return;
    }
    ++fallbackDepth;
    showDefaultScheme();
    --fallbackDepth;
    context.schemes().saveCurrentScheme();
}

void CMainFrame::showDefaultScheme()
{
    CSchemeStore &schemes = CHostContext::instance().schemes();
    schemes.setSchemeName(CSchemeStore::defaultSchemeName());
    closeSubFrames();
    setFrameScheme(schemes.defaultScheme());
}

void CMainFrame::clearViews()
{
    m_pages->clear();
}

bool CMainFrame::LoadScheme(QString name)
{
    CHostContext &context = CHostContext::instance();
    CSchemeStore &schemes = context.schemes();
    const QJsonObject scheme = schemes.scheme(name);
    if (scheme.isEmpty())
        return false;
    // Every window is rebuilt: a box that waits over one is answered first.
    if (context.raiseWaitingBox())
        return false;
    const QJsonArray listed = scheme.value(QStringLiteral("frames")).toArray();
    if (listed.isEmpty())
        return false;

    // A choice the disk refused changes nothing; the user is told why over this window.
    if (!CSaveFailure::warnAfter(context.prompts(), this,
                                 [&](CSaveFailure *failure) { return schemes.setCurrentScheme(name, failure); }))
        return false;
    schemes.setSchemeName(name);

    // A damaged or hand-edited file may ask for hundreds of windows of thousands of views.
    CRestoreBudget &budget = context.restoreBudget();
    const CRestoreBudget::Scope restore(
        budget, CRestoreBudget::Source::Restore,
        QStringLiteral("loading the scheme \"%1\"").arg(name.left(LayoutBounds::MaxNameInLog)));
    const CRestoreBudget::Scope file(budget, CRestoreBudget::Source::UserFile, schemes.schemeFilePath());
    QJsonArray frames;
    for (const QJsonValue &frame : listed) {
        if (budget.take(CRestoreBudget::Kind::Frame))
            frames.append(frame);
    }
    // Only within a restore that has built its windows already.
    if (frames.isEmpty())
        return false;
    QList<IMainWindow *> windows = context.mainWindows();
    qCDebug(lcHostScheme).noquote() << "LoadScheme:" + name << ", frames=" << frames.size()
                                    << ", windows=" << windows.size();

    // Half-built arrangements are not saved while the windows rebuild their views.
    const bool autoSave = schemes.autoSaveSchemeFlag();
    schemes.setAutoSaveSchemeFlag(false);

    while (frames.size() < windows.size() && windows.size() > 1) {
        IMainWindow *last = windows.takeLast();
        context.unregisterFrame(last);
        last->windowWidget()->close();
    }
    // Every window keeps a view back for each window after it.
    for (IMainWindow *window : qAsConst(windows)) {
        if (frames.isEmpty())
            break;
        budget.reserve(CRestoreBudget::Kind::View, frames.size() - 1);
        window->setFrameScheme(frames.takeAt(0).toObject());
    }
    // Decided before any window is added: a new window's screen is known only once it is placed.
    const QList<QScreen *> screens = screensForFrames(frames.size());
    for (int i = 0; i < frames.size(); ++i) {
        budget.reserve(CRestoreBudget::Kind::View, frames.size() - 1 - i);
        createSubFrame(frames.at(i).toObject(), screens.at(i));
    }
    budget.reserve(CRestoreBudget::Kind::View, 0);

    schemes.setAutoSaveSchemeFlag(autoSave);
    // Web views the windows' views left out are told once, when the windows have shown.
    CLeftOutWebViews::tellRestored(name);
    return true;
}

void CMainFrame::loadInitialScheme()
{
    CHostContext &context = CHostContext::instance();
    CSchemeStore &schemes = context.schemes();
    schemes.setAutoSaveSchemeFlag(false);
    const bool loaded = LoadScheme(schemes.currentSchemeName());
    if (!loaded)
        showDefaultScheme();
    // The windows show the user's arrangement (or the default one) now: saving may start.
    schemes.setAutoSaveSchemeFlag(true);
    if (!loaded)
        schemes.saveCurrentScheme();
}

void CMainFrame::LoadToolBoxLayoutDlg()
{
    m_dialogs->restore();
}

// The scheme menu and its actions live in CSchemeMenu.
void CMainFrame::showSchemeMenu()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    CCaptionMenus::popUpUnder(CSchemeMenu::create(*this), button);
}

bool CMainFrame::saveToolBoxLayoutDlg(QString *error)
{
    return m_viewContainer ? m_dialogs->save(error) : true;
}

bool CMainFrame::saveOnClose()
{
    CHostContext &context = CHostContext::instance();
    QStringList failed;
    if (!context.schemes().saveCurrentScheme())
        failed << tr("屏幕方案 (%1): %2").arg(QStringLiteral("scheme.json"), context.schemes().lastSaveError());
    QString error;
    if (!saveToolBoxLayoutDlg(&error))
        failed << tr("浮动工具窗口 (%1): %2").arg(QStringLiteral("toolboxLayoutDlg.json"), error);
    if (failed.isEmpty())
        return true;
    context.prompts().warn(this, QString(),
                           CSaveFailure::message(failed) + QLatin1String("\n\n")
                               + tr("窗口没有关闭：腾出空间或排除原因后可再次关闭，也可以关闭时选择“不保存”。"));
    return false;
}

void CMainFrame::tellFailedSave(const CSaveFailure &failure)
{
    CHostContext &context = CHostContext::instance();
    // A quit asks nothing, a failed save included: the log has it.
    if (context.quittingFlag())
        return;
    // The save follows the change within a moment, so the change was made where the user
    // works: the main window that is active, or whose floating dialog or trade window is.
    // Anything else (another program in front, a change no window made) concerns the
    // arrangement as a whole, which the primary window stands for.
    QWidget *parent = this;
    if (QWidget *active = QApplication::activeWindow()) {
        const QList<IMainWindow *> windows = context.mainWindows();
        for (IMainWindow *window : windows) {
            auto *frame = qobject_cast<CMainFrame *>(window->windowWidget());
            if (frame && frame->holdsWindow(active)) {
                parent = frame;
                break;
            }
        }
    }
    failure.warn(context.prompts(), parent);
}

bool CMainFrame::holdsWindow(QWidget *window) const
{
    // Floating dialogs and the trade window have no parent: their owners know whose they are.
    QWidget *top = topLevelAncestor(window);
    QWidget *trade = m_trade->widget();
    return top && (top == this || (trade && topLevelAncestor(trade) == top) || m_dialogs->holds(top));
}

// Connection indicators: CConnectionIndicator.
void CMainFrame::initConnectionTable()
{
    m_connections->loadTable();
}

void CMainFrame::showConnected()
{
    m_connections->showConnected();
}

void CMainFrame::showDisconnected(QString message)
{
    m_connections->showDisconnected(message);
}

void CMainFrame::setServiceState(int connectionType, int connectionStatus, int tradeType)
{
    m_connections->setServiceState(connectionType, connectionStatus, tradeType);
}

void CMainFrame::setServiceLogin(QString object, int connectionType, int loginStatus)
{
    m_connections->setServiceLogin(object, connectionType, loginStatus);
}

void CMainFrame::onConnectionComplete(bool)
{
    // The connected and disconnected signals carry what the window shows.
}

void CMainFrame::onQuoteTypeChanged(int type)
{
    m_connections->onQuoteTypeChanged(type);
}

void CMainFrame::onPushServerStateUpdate()
{
    m_connections->onPushServerStateUpdate();
}

// Tools of the window's own buttons and popup notices: CStatusTools.
void CMainFrame::onStockAlertClicked()
{
    m_tools->openStockAlert();
}

void CMainFrame::onNewInfoNotify(InfoProviderNotifyType type)
{
    m_tools->onNewInfoNotify(type);
}

void CMainFrame::showToolBoxPalette()
{
    m_dialogs->showPalette();
}

// Input of the application: CFrameInputRouter and CFrameBorderResize.
bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    return m_viewContainer && m_input ? m_input->filter(watched, event) : false;
}

// The caption row's menus: CCaptionMenus, under the button that was clicked.
void CMainFrame::buildAccountMenu()
{
    m_caption->showAccountMenu(qobject_cast<QPushButton *>(sender()));
}

void CMainFrame::buildSettingsMenu()
{
    m_caption->showSettingsMenu(qobject_cast<QPushButton *>(sender()));
}

void CMainFrame::buildHelpMenu()
{
    m_caption->showHelpMenu(qobject_cast<QPushButton *>(sender()));
}

void CMainFrame::buildToolsMenu()
{
    m_caption->showToolsMenu(qobject_cast<QPushButton *>(sender()));
}

void CMainFrame::showSkinMenu()
{
    m_caption->showSkinMenu(qobject_cast<QPushButton *>(sender()), [this](const QString &name) { OnChangeSkin(name); });
}

void CMainFrame::showStyleMenu()
{
    m_caption->showStyleMenu(qobject_cast<QPushButton *>(sender()),
                             [this](const QString &name) { OnChangeStyle(name); });
}

void CMainFrame::freezeTopLevelUpdates()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->setUpdatesEnabled(false);
}

void CMainFrame::thawTopLevelUpdates()
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        window->setUpdatesEnabled(true);
        window->update();
        skin.setStyleSheet(window);
    }
}

void CMainFrame::restyleWindow()
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    // A new skin reaches every widget of the caption row, those its form made included.
    const QList<QWidget *> captionWidgets = m_client->caption->findChildren<QWidget *>();
    for (QWidget *widget : captionWidgets)
        skin.setStyleSheet(widget);
    skin.setStyleSheet(m_client->statusbar);
    if (QWidget *trade = m_trade->widget())
        skin.setStyleSheet(trade);
}

void CMainFrame::restyleMainWindows()
{
    const QList<IMainWindow *> frames = CHostContext::instance().mainWindows();
    for (IMainWindow *frame : frames) {
        if (auto *window = dynamic_cast<CMainFrame *>(frame))
            window->restyleWindow();
    }
}

void CMainFrame::OnChangeSkin(QString skinName)
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    qCDebug(lcHostFrame).noquote() << "ChangeSkin:from=" + skin.skinName() + ",to=" + skinName;
    freezeTopLevelUpdates();
    skin.ChangeSkin(skinName);
    restyleMainWindows();
    thawTopLevelUpdates();
    qCDebug(lcHostFrame).noquote() << "ChangeSkin:end";
}

void CMainFrame::OnChangeStyle(QString styleName)
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    qCDebug(lcHostFrame).noquote() << "ChangeStyle:from=" + skin.styleName() + ",to=" + styleName;
    freezeTopLevelUpdates();
    if (skin.ChangeStyle(styleName)) {
        const QWidgetList widgets = QApplication::allWidgets();
        for (QWidget *widget : widgets) {
            if (auto *panel = qobject_cast<Quillon::CQuillonWidget *>(widget))
                panel->setPanelAttribute(Quillon::PanelAttr4024, 0);
        }
        restyleMainWindows();
    }
    thawTopLevelUpdates();
    qCDebug(lcHostFrame).noquote() << "ChangeStyle:end";
}

// Bus messages of the modules and the "OpenDialog" service: CModuleMessageRouter.
void CMainFrame::onModuleMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &)
{
    m_messages->route(topic, payload);
}

QByteArray CMainFrame::onOpenDialogService(const QByteArray &topic, const QByteArray &payload)
{
    return CModuleMessageRouter::openDialogService(topic, payload);
}

// Floating toolbox dialogs: CFloatingDialogs.
QWidget *CMainFrame::showToolBoxDialog(int dialogNumber)
{
    return m_dialogs->showDialog(dialogNumber);
}

void CMainFrame::showUploadLogDialog()
{
    auto *dialog = new UploadLogDlg(nullptr);
    dialog->show();
}
