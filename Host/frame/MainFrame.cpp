#include "frame/MainFrame.h"

#include "core/FileAccess.h"
#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/HttpRequest.h"
#include "core/IHostPrompts.h"
#include "core/JsonConvert.h"
#include "core/KeyText.h"
#include "core/SaveFailure.h"
#include "core/SchemeStore.h"
#include "core/TradeLibrary.h"
#include "core/WindowHelper.h"
#include "frame/AboutDlg.h"
#include "frame/CurrentPageGuard.h"
#include "frame/MainFrameClient.h"
#include "frame/MenuCommandMap.h"
#include "frame/NavigationBar.h"
#include "frame/SchemeMenu.h"
#include "frame/ScrollingWidget.h"
#include "frame/UpgradeNotes.h"
#include "frame/UploadLogDlg.h"
#include "login/RegisterDlg.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "panels/PanelCaptionBar.h"
#include "panels/PanelEditor.h"
#include "ToolBox/PriceNoticeWidget.h"
#include "ToolBox/TimeClockMonitor.h"
#include "ToolBox/ToolBoxDlg.h"
#include "ToolBox/ToolBoxLayoutDlg.h"
#include "views/LayoutView.h"
#include "views/ViewContainer.h"
#include "web/WebEngineDialog.h"
#include "web/WebEngineWidget.h"
#include "web/WebHelpers.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"
#include "widgets/ImageButtonEX.h"
#include "widgets/KeyGuyDialog.h"
#include "widgets/MessageBox.h"

#include <algorithm>

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDebug>
#include <QDesktopServices>
#include <QDialog>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QKeyEvent>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QReadLocker>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>
#include <QUuid>
#include <QVBoxLayout>
#include <QWindow>

#include <OlmTrade/TradeWidget.h>
#include <Skin.h>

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
    context.schemes().loadSchemeConfigure();
    context.schemes().loadToolBoxLayoutDlg();

    m_frameId = QUuid::createUuid().toByteArray();

    connect(&m_connection, &Quillon::CQuillonConnection::connected, this, &CMainFrame::showConnected);
    connect(&m_connection, &Quillon::CQuillonConnection::disconnected, this, &CMainFrame::showDisconnected);

    m_viewContainer = new CViewContainer(this);
    m_viewContainer->setScreenGroup(m_frameId);
    connect(m_viewContainer, &CViewContainer::viewCreated, this, &CMainFrame::onViewCreated);
    connect(m_viewContainer, &CViewContainer::viewActivated, this, &CMainFrame::viewActivated);
    connect(m_viewContainer, &CViewContainer::viewAttributeChanged, this, &CMainFrame::viewAttributeChanged);

    m_client = new CMainFrameClient(this);
    m_viewContainer->setViewParent(m_client->centralWidget);
    setCentralWidget(m_client);

    m_leftSwitch = new Quillon::CSwitchEx(nullptr, Qt::Horizontal, QMargins(0, 0, 0, 0));
    m_leftSwitch->setOrientation(Qt::Vertical);
    m_leftSwitch->changeMode(17);
    m_leftSwitch->setItemSize(60);
    m_leftSwitch->SetPadding(0, 0, 0, 0);
    m_leftSwitch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);

    initConnectionTable();

    m_connectionButton = new CImageButton(nullptr);
    m_connectionButton->setFixedSize(18, 16);
    m_connectionButton->setFlat(true);
    if (m_connection.IsConnected())
        showConnected();
    else
        showDisconnected(tr("行情未连接"));
    connect(m_connectionButton, &QPushButton::clicked, this, &CMainFrame::onStatusButtonClicked);

    // Neither button sits in a layout of the window; the frame deletes them itself.
    m_newsButton = new CImageButton(nullptr);
    m_newsButton->setImages(QStringLiteral("message"), QString(), QString(), QString());
    m_newsButton->setFixedSize(15, 15);
    m_newsButton->setToolTip(tr("个股公告"));
    m_newsButton->setFlat(true);
    connect(m_newsButton, &QPushButton::clicked, this, &CMainFrame::openNewsCenter);
    m_alertButton = new CImageButton(nullptr);
    m_alertButton->setImages(QStringLiteral("stockYj"), QString(), QString(), QString());
    m_alertButton->setFixedSize(12, 16);
    m_alertButton->setToolTip(tr("股票预警"));
    m_alertButton->setFlat(true);
    connect(m_alertButton, &QPushButton::clicked, this, &CMainFrame::onStockAlertClicked);

    // The endpoint's connect() hides QObject's: spell the signal connection out.
    QObject::connect(&m_endPoint, &LocalCommunication::EndPoint::messageReceived, this, &CMainFrame::onModuleMessage);
    m_endPoint.connect(QCoreApplication::applicationDirPath());
    for (const auto &subscription : busSubscriptions())
        m_endPoint.subscribe(subscription.first.isEmpty() ? m_frameId : subscription.first, subscription.second);

    setAttribute(Qt::WA_InputMethodEnabled);
    setUnifiedTitleAndToolBarOnMac(true);
    setMinimumSize(context.defaultFrameSize());
    setMouseTracking(true);

    initConnectionTable();
    createHistoryTabBar();
    createCaptionBar();
    initStatusBar();
    buildNavigationBar();
    buildNavigation();

    QCoreApplication::instance()->installEventFilter(this);

    OnChangeSkin(QuillonSkin::CSkin::Instance().skinName());
    OnChangeStyle(QuillonSkin::CSkin::Instance().styleName());

    if (screen) {
        placeOnScreen(screen);
    } else {
        connect(&m_connection, &Quillon::CQuillonConnection::complete, this, &CMainFrame::onConnectionComplete);
        connect(&m_connection, &Quillon::CQuillonConnection::quoteTypeChanged, this, &CMainFrame::onQuoteTypeChanged);
        connect(&m_connection, &Quillon::CQuillonConnection::pushServerStateUpdate, this,
                &CMainFrame::onPushServerStateUpdate);
        connect(&m_connection, &Quillon::CQuillonConnection::zxgChanged, this, &CMainFrame::OnZxgChanged);
        m_endPoint.registerService(QByteArrayLiteral("OpenDialog"),
                                   [this](const QByteArray &topic, const QByteArray &payload) {
                                       return onOpenDialogService(topic, payload);
                                   });
        loadInitialScheme();
        LoadToolBoxLayoutDlg();
        connect(&TimeClockMonitor::instance(), &TimeClockMonitor::SignalNoticeTime, this, &CMainFrame::onNoticeTime);
        // The price-notice window hears fired notices on the bus itself from now on.
        PriceNoticeWidget::instance();
    }

    qDebug() << this << ", screen = " << screen;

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
    for (QWidget *page : qAsConst(m_viewPages))
        QObject::disconnect(page, nullptr, this, nullptr);

    CHostContext &context = CHostContext::instance();
    context.unregisterFrame(this);
    if (!context.mainWindows().isEmpty())
        context.schemes().saveCurrentScheme();
    closeTradeWindow();
    QCoreApplication::instance()->removeEventFilter(this);
    delete m_historyTabBar;
    m_historyTabBar = nullptr;
    m_endPoint.disconnect();
    delete m_viewContainer;
    m_viewContainer = nullptr;
    delete m_toolBoxPalette;
    m_toolBoxPalette = nullptr;
    delete m_serviceToast;
    m_serviceToast = nullptr;
    delete m_newsButton;
    m_newsButton = nullptr;
    delete m_alertButton;
    m_alertButton = nullptr;
    // The left switch lives in the left strip once the navigation placed it; otherwise it is ours.
    if (m_leftSwitch && !m_leftSwitch->parent())
        delete m_leftSwitch;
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

int CMainFrame::quoteMode()
{
    return CHostContext::instance().quoteMode();
}

void CMainFrame::setQuoteMode(int mode)
{
    CHostContext::instance().setQuoteMode(mode);
}

PanelOpenCounts CMainFrame::panelCounts() const
{
    CLayoutEditView *custom = m_viewContainer ? m_viewContainer->customView() : nullptr;
    return custom ? custom->openCounts() : PanelOpenCounts();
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
    emit CHostContext::instance().mainWindowsAdded();
    QTimer::singleShot(311, frame, [frame] { frame->showMaximized(); });
    return frame;
}

void CMainFrame::applyDrawLineData(QJsonObject frameScheme)
{
    CHostContext::instance().schemes().applyDrawLineData(frameScheme);
}

int CMainFrame::closeSubFrames()
{
    CHostContext &context = CHostContext::instance();
    QList<IMainWindow *> frames = context.mainWindows();
    while (frames.size() > 1) {
        IMainWindow *last = frames.takeLast();
        last->windowWidget()->close();
        context.unregisterFrame(last);
    }
    return frames.size();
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

    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();

    auto *toolBox = new QPushButton(this);
    toolBox->setObjectName(QStringLiteral("ToolBoxBtn"));
    toolBox->setCursor(Qt::PointingHandCursor);
    toolBox->setToolTip(tr("工具箱"));
    toolBox->setText(tr("工具箱"));
    toolBox->setIcon(skin.GetIcon(QStringLiteral("toolButton/ToolBoxIcon"), false));
    toolBox->setFixedSize(70, 30);
    toolBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    connect(toolBox, &QPushButton::clicked, this, &CMainFrame::showToolBoxPalette);
    m_toolBoxButton = toolBox;
    caption->addButton(toolBox, 0, Qt::AlignVCenter);

    auto *filler = new QWidget();
    filler->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    caption->addButton(filler, 3, Qt::AlignVCenter);

    m_historyButton = new CImageButtonEX();
    m_historyButton->setText(tr("历史页签"));
    m_historyButton->setFixedSize(84, 22);
    m_historyButton->setBackgroundKey(QStringLiteral("ToolButtonBG"));
    m_historyButton->setForegroundKey(QStringLiteral("ToolButtonFG"));
    m_historyButton->setBorderKey(QStringLiteral("ToolButtonBorder"));
    m_historyButton->setHoverBorder(1.0);
    m_historyButton->addItem(1, QString(), 7, 14);
    m_historyButton->addItem(3, tr("历史页签"), 56, 20);
    m_historyButton->addItem(1, QString(), 4, 14);
    m_historyButton->addItem(2, QStringLiteral("Button/DownArrow"), 7, 5);
    m_historyButton->setRadius(2.0);
    connect(m_historyButton, &QPushButton::clicked, this, &CMainFrame::toggleHistoryTabs);
    caption->addButton(m_historyButton, 0, Qt::AlignVCenter);

    const QString accountText = QStringLiteral(" ")
        + maskAccountNumber(CHostContext::instance().systemConfig().getCurrentUserName());
    m_accountButton = new CImageButtonEX();
    m_accountButton->setText(accountText);
    m_accountButton->setFixedSize(m_accountButton->fontMetrics().boundingRect(accountText).width() + 24, 22);
    m_accountButton->setForegroundKey(QStringLiteral("ToolButtonAccount"));
    m_accountButton->setHoverBorder(1.0);
    m_accountButton->addItem(2, QStringLiteral("Button/userIco"), 20, 20);
    m_accountButton->addItem(1, QString(), 4, 14);
    const QSizeF textSize = skin.textSize(this, QStringLiteral("ImageButtonEXText"), accountText);
    m_accountButton->addItem(3, accountText, textSize.width(), textSize.height());
    connect(m_accountButton, &QPushButton::clicked, this, &CMainFrame::buildAccountMenu);
    caption->addButton(m_accountButton, 0, Qt::AlignVCenter);

    auto *settings = new CImageButtonEX();
    settings->setFixedSize(36, 22);
    settings->setBackgroundKey(QStringLiteral("ToolButtonBG"));
    settings->setBorderKey(QStringLiteral("ToolButtonBorder"));
    settings->setHoverBorder(1.0);
    settings->addItem(1, QString(), 7, 14);
    settings->addItem(2, QStringLiteral("Button/Setting"), 14, 14);
    settings->addItem(1, QString(), 4, 14);
    settings->addItem(2, QStringLiteral("Button/DownArrow"), 7, 5);
    settings->setRadius(2.0);
    settings->setToolTip(tr("设置"));
    connect(settings, &QPushButton::clicked, this, &CMainFrame::buildSettingsMenu);
    caption->addButton(settings, 0, Qt::AlignVCenter);

    auto *help = new CImageButtonEX();
    help->setText(tr("帮助"));
    help->setFixedSize(36, 22);
    help->setRadius(2.0);
    help->setBackgroundKey(QStringLiteral("ToolButtonBG"));
    help->setBorderKey(QStringLiteral("ToolButtonBorder"));
    help->setHoverBorder(1.0);
    help->addItem(1, QString(), 7, 14);
    help->addItem(2, QStringLiteral("Button/Help"), 14, 14);
    help->addItem(1, QString(), 4, 14);
    help->addItem(2, QStringLiteral("Button/DownArrow"), 7, 5);
    help->setToolTip(tr("帮助"));
    connect(help, &QPushButton::clicked, this, &CMainFrame::buildHelpMenu);
    caption->addButton(help, 0, Qt::AlignVCenter);

    auto *space = new QLabel();
    space->setText(QStringLiteral("|"));
    space->setFixedSize(15, 15);
    space->setProperty("MainFrameSpace", true);
    caption->addButton(space, 0, Qt::AlignVCenter);
}

void CMainFrame::initStatusBar()
{
    m_client->statusbar->setSizeGripEnabled(false);
    m_client->statusbar->addPermanentWidget(m_connectionButton, 0);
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
    show();
    setGeometry(area);
}

int CMainFrame::askSaveAndQuit()
{
    return CMessageBox::showCustom(this, CMessageBox::Warning, tr("是否保存并退出？"),
                                   CHostContext::instance().systemConfig().getAppName(),
                                   {QMessageBox::Discard, QMessageBox::Save, QMessageBox::Cancel},
                                   {tr("不保存"), tr("保存"), tr("取消")});
}

void CMainFrame::closeEvent(QCloseEvent *event)
{
    CHostContext &context = CHostContext::instance();
    if (context.primaryWindow() == this) {
        if (!context.quittingFlag()) {
            switch (askSaveAndQuit()) {
            case QMessageBox::Discard:
                context.schemes().setSchemeName(tr("默认"));
                closeSubFrames();
                setFrameScheme(context.schemes().defaultScheme());
                context.schemes().saveCurrentScheme();
                break;
            case QMessageBox::Save:
                // The answer asks for the arrangement to be kept, even when nothing marked a change.
                context.schemes().markSchemeModified();
                reportFailedSaves();
                break;
            default:
                event->ignore();
                return;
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
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        if (window == this || !window->isVisible() || topLevelAncestor(window) != this)
            continue;
        m_hiddenWindows.insert(window, window);
        window->hide();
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
    if (!m_dialogsToRaise.isEmpty()) {
        // After this window is mapped, or it would cover them.
        QTimer::singleShot(0, this, [this] {
            const auto dialogs = m_dialogsToRaise;
            m_dialogsToRaise.clear();
            for (const QPointer<QDialog> &dialog : dialogs) {
                if (dialog)
                    dialog->raise();
            }
        });
    }
    emit CHostContext::instance().mainframeVisible(true);
}

void CMainFrame::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
}

void CMainFrame::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
}

void CMainFrame::setToolBoxDialogGroup(const QString &id, const QList<QDialog *> &dialogs)
{
    if (dialogs.isEmpty())
        return;
    QList<QPointer<QDialog>> guarded;
    for (QDialog *dialog : dialogs) {
        connect(dialog, &QDialog::finished, this, &CMainFrame::onToolBoxDialogFinished, Qt::UniqueConnection);
        guarded.append(dialog);
    }
    m_toolBoxDialogGroups.insert(id, guarded);
}

QMap<QString, QList<QDialog *>> CMainFrame::toolBoxDialogGroups() const
{
    QMap<QString, QList<QDialog *>> groups;
    for (auto it = m_toolBoxDialogGroups.constBegin(); it != m_toolBoxDialogGroups.constEnd(); ++it) {
        QList<QDialog *> alive;
        for (const QPointer<QDialog> &dialog : it.value()) {
            if (dialog)
                alive.append(dialog.data());
        }
        if (!alive.isEmpty())
            groups.insert(it.key(), alive);
    }
    return groups;
}

void CMainFrame::onToolBoxDialogFinished()
{
    auto *dialog = qobject_cast<QDialog *>(sender());
    if (!dialog)
        return;
    for (auto it = m_toolBoxDialogGroups.begin(); it != m_toolBoxDialogGroups.end();) {
        QList<QPointer<QDialog>> &dialogs = it.value();
        for (int i = dialogs.size() - 1; i >= 0; --i) {
            if (!dialogs.at(i) || dialogs.at(i).data() == dialog)
                dialogs.removeAt(i);
        }
        if (dialogs.isEmpty())
            it = m_toolBoxDialogGroups.erase(it);
        else
            ++it;
    }
}

void CMainFrame::onNoticeTime()
{
    // A due time notice asks nothing of the main window.
}

void CMainFrame::sendOnOwnChannel(const QByteArray &topic, const QJsonObject &payload)
{
    m_endPoint.sendMessage(m_frameId, topic, QJsonDocument(payload).toJson(QJsonDocument::Compact));
}

// The views of a main window as pages of its central stack, mirrored by the
// list of view pages and the history tab popup.
void CMainFrame::onViewCreated(QWidget *view, bool front)
{
    if (!view)
        return;
    connect(view, &QWidget::windowTitleChanged, this, &CMainFrame::onViewTitleChanged);
    // A page deleted by someone else leaves the list and its tab; the stack drops it itself.
    connect(view, &QObject::destroyed, this, [this](QObject *object) {
        // Only the address is used: the page is half destroyed.
        auto *page = static_cast<QWidget *>(object);
        if (!m_viewPages.removeOne(page))
            return;
        QStackedWidget *stack = m_client->centralWidget;
        const int index = stack->indexOf(page);
        if (index < 0)
            return;
        stack->removeWidget(page);
        if (m_historyTabBar && index < m_historyTabBar->Count())
            m_historyTabBar->RemoveTab(index);
    });
    m_client->centralWidget->addWidget(view);
    if (m_historyTabBar)
        m_historyTabBar->AddTab(view->windowTitle());
    m_viewPages.append(view);
    if (qobject_cast<CLayoutView *>(view))
        m_currentLayoutView = view;
    if (!front) {
        view->hide();
        return;
    }
    activateView(view);
}

void CMainFrame::onViewTitleChanged(QString title)
{
    auto *page = qobject_cast<QWidget *>(sender());
    const int index = page ? m_client->centralWidget->indexOf(page) : -1;
    if (index >= 0 && m_historyTabBar)
        m_historyTabBar->SetTabText(index, title);
}

void CMainFrame::viewActivated(QWidget *view)
{
    qDebug("view activated:%p,title=%s", static_cast<void *>(view),
           view ? view->windowTitle().toUtf8().constData() : "");
    if (!view)
        return;
    if (auto *layoutView = qobject_cast<CLayoutView *>(view)) {
        m_currentLayoutView = view;
        selectNavigationForView(layoutView);
    }
    // The page change this brings comes back through onCurrentViewChanged, which must
    // not tell the container again what it has just told us.
    const QScopedValueRollback<QWidget *> fromContainer(m_containerActivation, view);
    activateView(view);
}

void CMainFrame::viewAttributeChanged(QWidget *view, int i)
{
    qDebug("view activated:%p,title=%s", static_cast<void *>(view),
           view ? view->windowTitle().toUtf8().constData() : "");
    if (auto *page = qobject_cast<CLayoutEditWidget *>(view))
        emit page->viewAttributeChanged(i);
}

void CMainFrame::activateView(QWidget *view)
{
    // Reached again through the page change that this very activation makes: the outer
    // call finishes it, so a switch is activated and saved once.
    if (!view || view == m_activatingView)
        return;
    const QScopedValueRollback<QWidget *> activating(m_activatingView, view);
    m_client->centralWidget->setCurrentWidget(view);
    if (CLayoutEditView *custom = m_viewContainer ? m_viewContainer->customView() : nullptr)
        custom->showToolBox(view == custom, false);
    view->showMaximized();
    CHostContext::instance().schemes().scheduleSave();
}

void CMainFrame::closeViewAt(int index)
{
    QStackedWidget *stack = m_client->centralWidget;
    QWidget *page = stack->widget(index);
    if (!page)
        return;
    stack->removeWidget(page);
    // The tab bar removes a tab whose close button was clicked; any other caller
    // leaves the tab for us to remove, so that tab i stays the tab of page i.
    if (m_historyTabBar && m_historyTabBar->Count() > stack->count())
        m_historyTabBar->RemoveTab(index);
    m_viewPages.removeOne(page);
    page->close();
    page->deleteLater();
    CHostContext::instance().schemes().scheduleSave();
}

void CMainFrame::closeOtherViews()
{
    QStackedWidget *stack = m_client->centralWidget;
    const int current = stack->currentIndex();
    for (int index = stack->count() - 1; index >= 0; --index) {
        if (index == current)
            continue;
        QWidget *page = stack->widget(index);
        stack->removeWidget(page);
        if (m_historyTabBar)
            m_historyTabBar->RemoveTab(index);
        m_viewPages.removeOne(page);
        page->close();
        page->deleteLater();
        CHostContext::instance().schemes().scheduleSave();
    }
}

void CMainFrame::onCurrentViewChanged(int index)
{
    QWidget *page = m_client->centralWidget->widget(index);
    if (!page || page != m_containerActivation)
        m_viewContainer->activateView(qobject_cast<CLayoutView *>(page));
    syncNavigationToPage(page);
    sendOnOwnChannel(QByteArrayLiteral("ViewChange"), QJsonObject{{QStringLiteral("cmd"), QStringLiteral("ViewChange")}});
}

void CMainFrame::createHistoryTabBar()
{
    delete m_historyTabBar;
    m_historyTabBar = new Quillon::CTabBarEX(nullptr);
    m_historyTabBar->setWindowFlags(m_historyTabBar->windowFlags() | Qt::FramelessWindowHint);
    m_historyTabBar->SetPrivatePara(1, Qt::Vertical, 3, QStringList());
    m_historyTabBar->setFixedSize(200, 60);
    m_historyTabBar->setMaximumHeight(900);
    m_historyTabBar->setMinimumHeight(300);
    m_historyTabBar->SetRectRound(2);
    m_historyTabBar->SetItemRectRound(2);
    m_historyTabBar->SetBorder(1, 1, 1, 1);
    m_historyTabBar->SetMargin(2, 2, 2, 2);
    m_historyTabBar->SetSpace(2);
    m_historyTabBar->SetItemMargin(8, 8, 1, 1);
    m_historyTabBar->AutoModifyCloseButtonSize();

    QStackedWidget *stack = m_client->centralWidget;
    connect(stack, &QStackedWidget::currentChanged, m_historyTabBar, &Quillon::CTabBarEX::SetCurrentIndex);
    connect(m_historyTabBar, &Quillon::CTabBarEX::currentChanged, stack, &QStackedWidget::setCurrentIndex);
    connect(m_historyTabBar, &Quillon::CTabBarEX::currentChanged, this, &CMainFrame::onCurrentViewChanged);
    connect(m_historyTabBar, &Quillon::CTabBarEX::tabCloseRequested, this, &CMainFrame::closeViewAt);
    connect(m_historyTabBar, &Quillon::CTabBarEX::tabBarEXClicked, this, &CMainFrame::closeOtherViews);
    m_historyTabBar->hide();
}

void CMainFrame::toggleHistoryTabs()
{
    if (!m_historyTabBar)
        return;
    placeHistoryTabs();
    if (m_historyTabBar->isVisible()) {
        m_historyTabBar->hide();
    } else {
        m_historyTabBar->show();
        m_historyTabBar->setFocus();
    }
}

void CMainFrame::placeHistoryTabs()
{
    if (!m_historyTabBar || !m_historyButton)
        return;
    QWidget *parent = m_historyButton->parentWidget();
    const QPoint global = parent ? parent->mapToGlobal(m_historyButton->pos()) : m_historyButton->pos();
    m_historyTabBar->move(global + QPoint(0, m_historyButton->height()));
}

// The trade window: the trade library's widget for this frame, shown, hidden
// and finally discarded by the frame, which never parents or places it.
bool CMainFrame::toggleTradeWindow()
{
    if (m_currentLayoutView)
        activateView(m_currentLayoutView);

    if (!m_tradeWindow) {
        CHostContext &context = CHostContext::instance();
        if (!context.tradeLibrary().isLoaded()) {
            CMessageBox::showMessage(this, CMessageBox::Critical, tr("加载交易模块失败:%1").arg(context.tradeLibrary().errorString()),
                                     QMessageBox::Ok);
            return false;
        }
        m_tradeWindow = context.tradeLibrary().open(m_frameId, false);
        if (!m_tradeWindow)
            return false;
    }
    return m_tradeWindow->isVisible() ? hideTradeWindow() : showTradeWindow();
}

bool CMainFrame::showTradeWindow()
{
    if (m_tradeWindow && !CHostContext::instance().tradeLockedFlag())
        m_tradeWindow->show();
    return m_endPoint.sendMessage(m_frameId, QByteArrayLiteral("Trade"),
                                  QByteArrayLiteral("{\"cmd\":\"ShowTrade\"}"));
}

bool CMainFrame::hideTradeWindow()
{
    if (m_tradeWindow) {
        m_tradeWindow->hide();
        if (layout())
            layout()->update();
    }
    return true;
}

void CMainFrame::closeTradeWindow()
{
    if (m_tradeWindow) {
        m_tradeWindow->disconnect();
        m_tradeWindow->deleteLater();
        m_tradeWindow = nullptr;
    }
    hideTradeWindow();
}

// Command texts of menus, navigation, shortcuts, web pages and the bus: a prefix
// ("cmd", "web", "trade", "custom", "account", "help") and its arguments.
bool parseMenuViewCommand(const QString &text, Quillon::ViewCommand &cmd)
{
    if (!text.startsWith(QLatin1String("cmd"), Qt::CaseInsensitive))
        return false;
    // The separator after "cmd" is skipped whatever it is.
    const QStringList parts = text.mid(4).split(QLatin1Char(','), Qt::KeepEmptyParts);
    if (parts.size() > 5) {
        qWarning().noquote() << QStringLiteral("parseMenuViewCommand() fail:cmd=") + text;
        return false;
    }
    std::int32_t *fields[] = {&cmd.type, &cmd.param1, &cmd.param2, &cmd.param3, &cmd.param4};
    for (int i = 0; i < parts.size(); ++i)
        *fields[i] = parts.at(i).toInt(nullptr, 10);
    return true;
}

void CMainFrame::runMenuCommand(QString cmd, QString title)
{
    executeCommand(cmd, title);
}

bool CMainFrame::executeCommand(QString cmd, QString title)
{
    CHostContext &context = CHostContext::instance();

    if (cmd.startsWith(QLatin1String("cmd"), Qt::CaseInsensitive)) {
        Quillon::ViewCommand view;
        if (parseMenuViewCommand(cmd, view)) {
            if (view.type == ViewCommandType::LayoutDialog) {
                if (QWidget *dialog = m_viewContainer->openLayoutDialog(view.param1, CViewContainer::PanelAttributeHash()))
                    dialog->show();
            } else if (view.type == ViewCommandType::F10) {
                if (m_viewContainer->openF10View(true))
                    context.schemes().scheduleSave();
            } else if (m_viewContainer->openView(view)) {
                context.schemes().scheduleSave();
            }
        }
    } else if (cmd.startsWith(QLatin1String("web"), Qt::CaseInsensitive)) {
        const Quillon::WebFuncInfo info = context.systemConfig().getWebFunction(title);
        if (info.url.empty())
            return false;
        const QJsonObject config{{QStringLiteral("title"), title},
                                 {QStringLiteral("url"), QString::fromStdString(info.url)}};
        QUrl url;
        Quillon::ParseWebUrl(info, url);
        if (info.openMode == 1) {
            if (!openWebFunctionDialog(url))
                return false;
        } else if (info.openMode == 2) {
            QDesktopServices::openUrl(url);
        } else {
            m_viewContainer->openWebViewByTitle(config, true);
        }
    } else if (cmd.startsWith(QLatin1String("trade"), Qt::CaseInsensitive)) {
        toggleTradeWindow();
        return true;
    } else if (cmd.startsWith(QLatin1String("custom"), Qt::CaseInsensitive)) {
        openCustomCommand(cmd, title);
    } else if (cmd.startsWith(QLatin1String("account"), Qt::CaseInsensitive)) {
        const int entry = cmd.split(QLatin1Char(':'), Qt::KeepEmptyParts).last().toInt();
        if (entry == 1) {
            Quillon::QuoteUserInfo user = context.systemConfig().getCurrentUser();
            user.autoLogin = false;
            context.systemConfig().addUser(user);
            exitWithMessage(QString(), true);
        } else if (entry == 2) {
            close();
        }
    } else if (cmd.startsWith(QLatin1String("help"), Qt::CaseInsensitive)) {
        if (!openHelpCommand(cmd.split(QLatin1Char(':'), Qt::KeepEmptyParts).last().toInt()))
            return false;
    }
    return hideTradeWindow();
}

bool CMainFrame::openCustomCommand(const QString &cmd, const QString &title)
{
    CHostContext &context = CHostContext::instance();
    const QStringList parts = cmd.mid(7).split(QLatin1Char(':'), Qt::KeepEmptyParts);
    const QString label = parts.value(0);
    const int account = parts.size() >= 2 ? parts.at(1).toInt() - 1 : -1;

    if (label.isEmpty()) {
        if (m_viewContainer->switchToCustomView(QJsonObject(), true))
            context.schemes().scheduleSave();
        return true;
    }
    if (!m_viewContainer->openEditWidget(label))
        return false;

    if (account >= 0)
        sendOnOwnChannel(QByteArrayLiteral("AcountType"), QJsonObject{{QStringLiteral("cmd"), account}});
    QJsonObject message{{QStringLiteral("cmd"), QStringLiteral("StockChanged")},
                        {QStringLiteral("stock"), m_tradePageStock.isEmpty()
                                                      ? stockToJson(Quillon::CurrentVisitStock())
                                                      : m_tradePageStock}};
    if (title.contains(QStringLiteral("买")))
        message.insert(QStringLiteral("bs"), 0);
    else if (title.contains(QStringLiteral("卖")))
        message.insert(QStringLiteral("bs"), 1);
    sendOnOwnChannel(QByteArrayLiteral("99"), message);
    context.schemes().scheduleSave();
    return true;
}

bool CMainFrame::openHelpCommand(int entry)
{
    if (entry == 1)
        return UpgradeNotes::openHelpFile(this, QStringLiteral("helpManual_vrn"), tr("帮助手册"));
    if (entry == 4)
        return UpgradeNotes::openHelpFile(this, QStringLiteral("commonShortcuts_vrn"), tr("常见快捷键"));
    if (entry == 2)
        showUpgradeNotes();
    else if (entry == 3)
        showAboutDialog();
    return true;
}

bool CMainFrame::openWebFunctionDialog(const QUrl &url)
{
    return openWebDialog(this, m_viewContainer, url, QString(), 800, 600, true) != nullptr;
}

void CMainFrame::exitWithMessage(QString message, bool restart)
{
    CHostContext &context = CHostContext::instance();
    IMainWindow *primaryWindow = context.primaryWindow();
    QWidget *primary = primaryWindow ? primaryWindow->windowWidget() : nullptr;
    if (!message.isEmpty())
        CMessageBox::showMessage(primary, CMessageBox::NoIcon, message, QMessageBox::Ok);
    context.setRestartFlag(restart);
    context.setQuittingFlag(restart);
    if (primary)
        primary->close();
}

// The navigation of a main window: the left strip with the logo and the first
// level of the framework's menu tree, and a bar of the next level for every item
// with children in the rows "sub_navigate" and "sub_navigate2". Clicking an item
// runs its command; a page that becomes current moves the selection to its item
// without running anything.
namespace {

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

// Position of item among the root's children, separators counted; -1 when absent.
int rootPosition(Quillon::MenuItemConfig *root, const Quillon::MenuItemConfig *firstLevel)
{
    if (!root || !firstLevel)
        return -1;
    for (size_t i = 0; i < root->children.size(); ++i) {
        const Quillon::MenuItemConfig *child = root->children[i];
        if (child && child->name == firstLevel->name)
            return int(i);
    }
    return -1;
}

} // namespace

void CMainFrame::buildNavigationBar()
{
    auto *top = new QVBoxLayout();
    top->setSpacing(1);
    top->setContentsMargins(0, 0, 0, 0);
    auto *logo = new CImageButton();
    logo->setImages(QStringLiteral("AppLogo"), QString(), QString(), QString());
    logo->setFixedSize(30, 30);
    logo->setEnabled(false);
    logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top->addWidget(logo, 0, Qt::AlignHCenter);
    {
        QReadLocker lock(&m_connectionLock);
        const auto trade = m_connections.constFind(ConnectionType::Trade);
        if (trade != m_connections.constEnd() && trade->tradeType == TradeType::Simulated) {
            auto *simulated = new QLabel(tr("(模拟)"));
            simulated->setObjectName(QStringLiteral("simulatedAccount"));
            simulated->setAlignment(Qt::AlignCenter);
            simulated->setFixedHeight(23);
            top->addWidget(simulated, 0, Qt::AlignHCenter);
        }
    }

    NavigationBar *strip = m_client->NavigateBar;
    strip->addLayout(top);
    strip->addSpacerItem(new QSpacerItem(0, 4, QSizePolicy::Expanding, QSizePolicy::Fixed));
    strip->addWidget(m_leftSwitch);
    strip->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));

    // The navigation follows the current page whatever made it current.
    connect(m_client->centralWidget, &QStackedWidget::currentChanged, this,
            [this](int index) { syncNavigationToPage(m_client->centralWidget->widget(index), true); });
}

Quillon::CSwitchEx *CMainFrame::createNavigationBar(Quillon::MenuItemConfig *parent)
{
    // Owned by the frame until a row takes it: a bar no row shows is never a window of its own.
    auto *bar = new Quillon::CSwitchEx(this, Qt::Horizontal, QMargins(0, 0, 0, 0));
    bar->hide();
    bar->changeMode(Quillon::CSwitchEx::NavigationBar);
    bar->setItemSize(100);
    for (Quillon::MenuItemConfig *child : parent->children) {
        if (!child || child->type != 0)
            continue;
        if (child->separator) {
            bar->AddSeparator(1, false);
            continue;
        }
        auto action = [this, child] { onNavigationItemSelected(child); };
        Quillon::SwitchItem *item =
            child->image1.empty()
                ? bar->AddNormalSwitch(text(child->name), action, child->switchFlag, nullptr, QString())
                : bar->AddImageSwitch(text(child->name), text(child->image1), text(child->image2),
                                      text(child->image3), action, child->switchFlag, QString());
        m_switchItems.insert(child, item);
    }
    return bar;
}

void CMainFrame::buildNavigation()
{
    Quillon::MenuItemConfig *root = CHostContext::instance().systemConfig().getMenuConfig();
    mapMenuCommands(menuItemsByCommand(), root);
    if (!root || root->children.empty())
        return;

    QStackedWidget *row = m_client->sub_navigate;
    QStackedWidget *row2 = m_client->sub_navigate2;
    m_leftSwitch->ClearAll();
    // Later: a rebuild may run inside the action of an item of these bars.
    for (Quillon::CSwitchEx *bar : qAsConst(m_subNavigation)) {
        row->removeWidget(bar);
        bar->deleteLater();
    }
    for (Quillon::CSwitchEx *bar : qAsConst(m_subNavigation2)) {
        row2->removeWidget(bar);
        bar->deleteLater();
    }
    row->hide();
    row2->hide();
    m_switchItems.clear();
    m_subNavigation.clear();
    m_subNavigation2.clear();

    QList<Quillon::SwitchItem *> firstLevel;
    for (Quillon::MenuItemConfig *item : root->children) {
        if (!item)
            continue;
        if (item->separator) {
            m_leftSwitch->AddSeparator(1, false);
            continue;
        }
        const QString image1 = text(item->image1);
        Quillon::SwitchItem *switchItem = m_leftSwitch->AddImageSwitch(
            text(item->name), image1, image1, text(item->image3), [this, item] { onNavigationItemSelected(item); },
            item->switchFlag, QString());
        firstLevel.append(switchItem);
        m_switchItems.insert(item, switchItem);
        if (item->children.empty())
            continue;

        const bool shown = item->type == 0;
        Quillon::CSwitchEx *bar = createNavigationBar(item);
        m_subNavigation.insert(item, bar);
        for (Quillon::MenuItemConfig *child : item->children) {
            if (!child || child->type != 0 || child->separator || child->children.empty())
                continue;
            Quillon::CSwitchEx *bar2 = createNavigationBar(child);
            m_subNavigation2.insert(child, bar2);
            if (shown)
                row2->addWidget(bar2);
        }
        if (shown)
            row->addWidget(bar);
    }

    const double height = qMax(m_leftSwitch->GetMaximumSize(), 77.0 * double(root->children.size()));
    m_leftSwitch->setFixedSize(77, int(height));
    m_leftSwitch->setItemSize(77);
    if (QLayout *captionLayout = m_client->caption->layout())
        captionLayout->update();

    const int n = root->defaultChild;
    if (n > 0 && n <= firstLevel.size())
        m_leftSwitch->SetCurSel(firstLevel.at(n - 1), true);
}

void CMainFrame::selectDefaultChild(Quillon::CSwitchEx *bar, Quillon::MenuItemConfig *item)
{
    const int n = item->defaultChild;
    if (n >= 1 && n <= int(item->children.size())) {
        if (Quillon::SwitchItem *child = m_switchItems.value(item->children[size_t(n - 1)]))
            bar->SetCurSel(child, true);
    }
}

void CMainFrame::showNavigationRow(QStackedWidget *row, Quillon::CSwitchEx *bar)
{
    // A bar of a first-level item of another type than 0 is in no row and never shown.
    if (!bar || row->indexOf(bar) < 0) {
        row->hide();
        return;
    }
    row->setCurrentWidget(bar);
    row->show();
}

bool CMainFrame::onNavigationItemSelected(Quillon::MenuItemConfig *item)
{
    if (!item)
        return false;
    QStackedWidget *row = m_client->sub_navigate;
    QStackedWidget *row2 = m_client->sub_navigate2;
    switch (menuItemLevel(item)) {
    case 1:
        if (Quillon::CSwitchEx *bar = m_subNavigation.value(item)) {
            if (item->type != 0) {
                row->hide();
            } else {
                showNavigationRow(row, bar);
                selectDefaultChild(bar, item);
            }
        } else {
            row->hide();
            row2->hide();
        }
        break;
    case 2:
        if (Quillon::CSwitchEx *bar = m_subNavigation2.value(item)) {
            showNavigationRow(row2, bar);
            selectDefaultChild(bar, item);
        } else {
            row2->hide();
        }
        break;
    default:
        break;
    }
    return executeCommand(text(item->command), text(item->name));
}

void CMainFrame::selectNavigationItem(Quillon::MenuItemConfig *item)
{
    if (!item)
        return;
    QStackedWidget *row = m_client->sub_navigate;
    QStackedWidget *row2 = m_client->sub_navigate2;
    switch (menuItemLevel(item)) {
    case 1:
        m_leftSwitch->SetCurSel(m_switchItems.value(item), false);
        break;
    case 2: {
        row2->hide();
        if (item->type != 0) {
            row->hide();
            return;
        }
        m_leftSwitch->SetCurSel(m_switchItems.value(item->parent), false);
        Quillon::CSwitchEx *bar = m_subNavigation.value(item->parent);
        showNavigationRow(row, bar);
        if (bar)
            bar->SetCurSel(m_switchItems.value(item), false);
        break;
    }
    case 3: {
        if (item->type != 0) {
            row2->hide();
            return;
        }
        Quillon::MenuItemConfig *parent = item->parent;
        m_leftSwitch->SetCurSel(m_switchItems.value(parent->parent), false);
        Quillon::CSwitchEx *bar = m_subNavigation.value(parent->parent);
        showNavigationRow(row, bar);
        if (bar)
            bar->SetCurSel(m_switchItems.value(parent), false);
        Quillon::CSwitchEx *bar2 = m_subNavigation2.value(parent);
        showNavigationRow(row2, bar2);
        if (bar2)
            bar2->SetCurSel(m_switchItems.value(item), false);
        break;
    }
    default:
        break;
    }
}

void CMainFrame::selectNavigationForView(CLayoutView *view)
{
    if (!view)
        return;
    const MenuCommandMap &items = menuItemsByCommand();
    const Quillon::ViewCommand command = view->viewCommand();
    if (Quillon::MenuItemConfig *item = items.value(command)) {
        selectNavigationItem(item);
    } else if (command.type == ViewCommandType::Chart && !m_client->sub_navigate->isVisibleTo(this)) {
        // A chart reached outside the navigation shows the list of its market.
        Quillon::ViewCommand list;
        list.type = ViewCommandType::StockGroupList;
        list.param1 = view->layoutImplement()->currentStock().setcode == 2 ? 58 : 6;
        list.param2 = 14;
        list.param3 = 1;
        selectNavigationItem(items.value(list));
    } else if (command.type == ViewCommandType::MarketBoard) {
        for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
            if (it.key().type == ViewCommandType::MarketBoard) {
                selectNavigationItem(it.value());
                break;
            }
        }
    }
}

void CMainFrame::syncNavigationToPage(QWidget *page, bool pageChange)
{
    if (!page)
        return;
    if (auto *view = qobject_cast<CLayoutView *>(page)) {
        selectNavigationForView(view);
        return;
    }
    Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
    Quillon::MenuItemConfig *root = config.getMenuConfig();
    if (auto *editWidget = qobject_cast<CLayoutEditWidget *>(page)) {
        Quillon::MenuItemConfig *item = config.findMenuInfo(editWidget->viewId());
        Quillon::MenuItemConfig *first = firstLevelAncestor(item);
        if (!first)
            return;
        m_leftSwitch->SetCurSel(rootPosition(root, first), false);
        if (!pageChange)
            return;
        bool listed = false;
        for (const Quillon::MenuItemConfig *second : first->children) {
            if (!second)
                continue;
            for (const Quillon::MenuItemConfig *third : second->children)
                listed = listed || (third && third->name == item->name);
        }
        if (!listed) {
            m_client->sub_navigate->hide();
            m_client->sub_navigate2->hide();
        }
        return;
    }
    if (pageChange && qobject_cast<CLayoutEditView *>(page)) {
        const QVector<Quillon::MenuItemConfig *> items = config.GetAllMenuInfo();
        for (Quillon::MenuItemConfig *item : items) {
            if (item->command != "custom" || !item->parent)
                continue;
            const auto &siblings = item->parent->children;
            const auto position = std::find(siblings.begin(), siblings.end(), item);
            m_leftSwitch->SetCurSel(int(position - siblings.begin()), false);
            // The rows below show the workspace's own entries, not those of the view before it
            // (a restored scheme would otherwise leave the market's row under "自定义").
            m_client->sub_navigate2->hide();
            if (item->type == 0)
                showNavigationRow(m_client->sub_navigate, m_subNavigation.value(item));
            else
                m_client->sub_navigate->hide();
        }
    }
}

void CMainFrame::syncNavigationToCurrentView()
{
    syncNavigationToPage(m_client->centralWidget->currentWidget(), false);
}

// A main window's part of the screen scheme: its views written as a frame
// scheme, a frame scheme applied to it, and the start-up choice of scheme.
QJsonObject CMainFrame::frameScheme() const
{
    QWidget *currentPage = m_client->centralWidget->currentWidget();
    int current = -1;
    QJsonArray views;
    for (QWidget *page : m_viewPages) {
        QJsonObject view;
        if (auto *layoutView = qobject_cast<CLayoutView *>(page)) {
            const Quillon::ViewCommand command = layoutView->viewCommand();
            if (command.type == ViewCommandType::Transient || command.param1 == ViewType::AShareList)
                continue;
            view = layoutView->schemeEntry();
        } else if (auto *editWidget = qobject_cast<CLayoutEditWidget *>(page)) {
            view = editWidget->configure();
            view.insert(QStringLiteral("class"), QStringLiteral("CLayoutEditWidget"));
        } else if (auto *editView = qobject_cast<CLayoutEditView *>(page)) {
            view = editView->pagesScheme();
            view.insert(QStringLiteral("class"), QStringLiteral("CLayoutEditView"));
        } else if (qobject_cast<CWebEngineWidget *>(page) && page == m_viewContainer->homeWebView()) {
            view.insert(QStringLiteral("class"), QStringLiteral("CWebEngineWidget"));
        } else {
            continue;
        }
        // The position in "views": pages left out must not shift the current one.
        if (page == currentPage)
            current = views.size();
        views.append(view);
    }

    const int screenNumber = QGuiApplication::screens().indexOf(screen());
    const int selected = m_leftSwitch->GetCurSel();
    QJsonObject menus{{QStringLiteral("main_title_select"), selected}};
    if (selected == 5)
        menus.insert(QStringLiteral("sub_title_select"), -1);
    qDebug() << "frameScheme:screen=" << screenNumber << ",views=" << views.size() << ",current=" << current;
    return QJsonObject{{QStringLiteral("views"), views},
                       {QStringLiteral("screen"), screenNumber},
                       {QStringLiteral("current"), current},
                       {QStringLiteral("menus"), menus}};
}

void CMainFrame::setFrameScheme(QJsonObject frameScheme)
{
    // Falling back to the default scheme must end even when that one opens nothing.
    static int fallbackDepth = 0;

    clearViews();
    int current = frameScheme.value(QStringLiteral("current")).toInt(-1);
    QJsonArray views = frameScheme.value(QStringLiteral("views")).toArray();
    qDebug() << "setFrameScheme:screen=" << QJsonDocument(frameScheme).toJson(QJsonDocument::Compact)
             << frameScheme.value(QStringLiteral("screen")).toInt(0) << ",views=" << views.size()
             << ",current=" << current;
    if (current < 0 || current >= views.size())
        current = views.size() - 1;
    QJsonObject front;
    if (current >= 0) {
        front = views.at(current).toObject();
        views.removeAt(current);
    }
    QJsonObject firstOpened;
    for (const QJsonValue &view : qAsConst(views)) {
        if (openViewFromScheme(view.toObject(), false) && firstOpened.isEmpty())
            firstOpened = view.toObject();
    }

    const QJsonValue menus = frameScheme.value(QStringLiteral("menus"));
    m_leftSwitch->initCurSel(menus.isObject() ? menus.toObject().value(QStringLiteral("main_title_select")).toInt(0) : 0);

    if (openViewFromScheme(front, true))
        return;
    if (!firstOpened.isEmpty()) {
        openViewFromScheme(firstOpened, true);
        return;
    }
    CHostContext &context = CHostContext::instance();
    if (fallbackDepth > 0 || frameScheme == context.schemes().defaultScheme()) {
        qWarning() << "setFrameScheme: the default frame scheme opened no view";
        return;
    }
    context.schemes().setSchemeName(tr("默认"));
    closeSubFrames();
    ++fallbackDepth;
    setFrameScheme(context.schemes().defaultScheme());
    --fallbackDepth;
    context.schemes().saveCurrentScheme();
}

QWidget *CMainFrame::openViewFromScheme(QJsonObject view, bool front)
{
    const QString viewClass = view.value(QStringLiteral("class")).toString();
    if (viewClass == QLatin1String("CLayoutView"))
        return m_viewContainer->restoreLayoutView(view, front);
    if (viewClass == QLatin1String("CLayoutEditWidget"))
        return m_viewContainer->restoreEditWidget(view, front);
    if (viewClass == QLatin1String("CLayoutEditView"))
        return m_viewContainer->switchToCustomView(view, front);
    if (viewClass == QLatin1String("CWebEngineWidget"))
        return m_viewContainer->openF10View(front);
    return nullptr;
}

void CMainFrame::clearViews()
{
    QStackedWidget *stack = m_client->centralWidget;
    for (QWidget *page : qAsConst(m_viewPages))
        stack->removeWidget(page);
    if (m_historyTabBar)
        m_historyTabBar->ClearItems();
    m_viewPages.clear();
    m_viewContainer->closeAllViews();
}

bool CMainFrame::LoadScheme(QString name)
{
    CHostContext &context = CHostContext::instance();
    CSchemeStore &schemes = context.schemes();
    const QJsonObject scheme = schemes.scheme(name);
    if (scheme.isEmpty())
        return false;
    QJsonArray frames = scheme.value(QStringLiteral("frames")).toArray();
    if (frames.isEmpty())
        return false;

    // A choice the disk refused changes nothing: the store has told the user why.
    if (!schemes.setCurrentScheme(name))
        return false;
    schemes.setSchemeName(name);
    QList<IMainWindow *> windows = context.mainWindows();
    qDebug().noquote() << "LoadScheme:" + name << ", frames=" << frames.size() << ", windows=" << windows.size();

    // Half-built arrangements are not saved while the windows rebuild their views.
    const bool autoSave = schemes.autoSaveSchemeFlag();
    schemes.setAutoSaveSchemeFlag(false);

    while (frames.size() < windows.size() && windows.size() > 1) {
        IMainWindow *last = windows.takeLast();
        context.unregisterFrame(last);
        last->windowWidget()->close();
    }
    for (IMainWindow *window : qAsConst(windows)) {
        if (frames.isEmpty())
            break;
        const QJsonObject frameScheme = frames.takeAt(0).toObject();
        if (auto *frame = dynamic_cast<CMainFrame *>(window))
            frame->setFrameScheme(frameScheme);
    }
    // Decided before any window is added: a new window's screen is known only once it is placed.
    const QList<QScreen *> screens = screensForFrames(frames.size());
    for (int i = 0; i < frames.size(); ++i)
        createSubFrame(frames.at(i).toObject(), screens.at(i));

    schemes.setAutoSaveSchemeFlag(autoSave);
    return true;
}

void CMainFrame::loadInitialScheme()
{
    CHostContext &context = CHostContext::instance();
    CSchemeStore &schemes = context.schemes();
    schemes.setAutoSaveSchemeFlag(false);
    const bool loaded = LoadScheme(schemes.currentSchemeName());
    if (!loaded) {
        schemes.setSchemeName(tr("默认"));
        closeSubFrames();
        setFrameScheme(schemes.defaultScheme());
    }
    // The windows show the user's arrangement (or the default one) now: saving may start.
    schemes.setAutoSaveSchemeFlag(true);
    if (!loaded)
        schemes.saveCurrentScheme();
}

void CMainFrame::LoadToolBoxLayoutDlg()
{
    m_unrestoredToolBoxDialogs = QJsonArray();
    const QJsonArray dialogs = CHostContext::instance().schemes().toolBoxLayoutDlgs();
    if (dialogs.isEmpty())
        return;
    qDebug() << dialogs;
    for (const QJsonValue &value : dialogs) {
        const QJsonObject entry = value.toObject();
        qDebug() << entry;
        const int viewType = entry.value(QStringLiteral("viewtype")).toInt(0);
        QDialog *dialog = m_viewContainer->openToolBoxDialog(entry);
        if (!dialog) {
            // Not shown in this run, still the user's: written back as it was.
            m_unrestoredToolBoxDialogs.append(value);
            continue;
        }
        const QStringList fields = entry.value(QStringLiteral("geometry")).toString().split(QLatin1Char(','));
        // Fewer than four numbers: the dialog keeps the geometry it was built with.
        int numbers[4] = {};
        bool complete = fields.size() >= 4;
        for (int i = 0; complete && i < 4; ++i)
            numbers[i] = fields.at(i).toInt(&complete, 10);
        if (complete) {
            const QRect saved(numbers[0], numbers[1], numbers[2], numbers[3]);
            dialog->setGeometry(saved);
            // Saved on a screen that is gone: back on this window's screen.
            const QList<QScreen *> screens = QGuiApplication::screens();
            const bool onScreen = std::any_of(screens.cbegin(), screens.cend(),
                                              [&saved](QScreen *s) { return s->geometry().intersects(saved); });
            if (!onScreen && screen())
                dialog->move(screen()->availableGeometry().topLeft());
        }
        if (viewType == ToolBoxDialogId::KeyGuyTool || viewType == ToolBoxDialogId::DataManager)
            dialog->setProperty("__active_state__", true);
        dialog->show();
        if (!isVisible())
            m_dialogsToRaise.append(dialog);
    }
}

// The scheme menu and its actions live in CSchemeMenu.
void CMainFrame::showSchemeMenu()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    popUpUnder(CSchemeMenu::create(*this), button);
}

void CMainFrame::showScreenMenu(QMenu *menu)
{
    if (menu)
        CSchemeMenu::addScreenEntries(*this, menu);
}

void CMainFrame::addBlankScreen()
{
    CSchemeMenu::addBlankScreen(*this);
}

void CMainFrame::addCopyOfCurrentScreen()
{
    CSchemeMenu::addCopyOfCurrentScreen(*this);
}

void CMainFrame::newScheme()
{
    CSchemeMenu::newScheme(*this);
}

void CMainFrame::copyScheme()
{
    CSchemeMenu::copyScheme(*this);
}

void CMainFrame::saveSchemeAs(QString name)
{
    CSchemeMenu::saveSchemeAs(*this, name);
}

void CMainFrame::deleteScheme(QString name)
{
    CSchemeMenu::deleteScheme(*this, name);
}

bool CMainFrame::checkSchemeName(QString name)
{
    return CSchemeMenu::checkSchemeName(*this, name);
}

bool CMainFrame::saveToolBoxLayoutDlg(QString *error)
{
    if (!m_viewContainer)
        return true;
    QJsonArray dialogs;
    const QList<QWidget *> open = m_viewContainer->toolBoxDialogs();
    for (QWidget *widget : open) {
        auto *dialog = qobject_cast<CToolBoxLayoutDlg *>(widget);
        if (!dialog)
            continue;
        QJsonObject object;
        if (auto *panel = dialog->findChild<CPanelEditor *>(QString(), Qt::FindDirectChildrenOnly))
            object = panel->configure();
        const QRect g = dialog->geometry();
        int market = -1;
        QString code;
        dialog->currentStock(market, code);
        object.insert(QStringLiteral("class"), QStringLiteral("CToolBoxLayoutDlg"));
        object.insert(QStringLiteral("geometry"),
                      QStringLiteral("%1,%2,%3,%4").arg(g.x()).arg(g.y()).arg(g.width()).arg(g.height()));
        object.insert(QStringLiteral("setcode"), int(qint8(market)));
        object.insert(QStringLiteral("code"), code);
        dialogs.append(object);
    }
    for (const QJsonValue &entry : qAsConst(m_unrestoredToolBoxDialogs))
        dialogs.append(entry);
    return CHostContext::instance().schemes().saveToolBoxLayoutDlgs(dialogs, error);
}

void CMainFrame::reportFailedSaves()
{
    CHostContext &context = CHostContext::instance();
    QStringList failed;
    if (!context.schemes().saveCurrentScheme())
        failed << tr("屏幕方案 (%1): %2").arg(QStringLiteral("scheme.json"), context.schemes().lastSaveError());
    QString error;
    if (!saveToolBoxLayoutDlg(&error))
        failed << tr("浮动工具窗口 (%1): %2").arg(QStringLiteral("toolboxLayoutDlg.json"), error);
    CSaveFailure::warn(context.prompts(), this, failed);
}

// Connection indicators of a main window: the status-bar button of the quote
// connection and the reports of the quote, trade and push services.
void CMainFrame::initConnectionTable()
{
    const QJsonArray services =
        QJsonDocument::fromJson(CHostContext::instance().tradeLibrary().connectionInfo()).array();
    QWriteLocker lock(&m_connectionLock);
    for (const QJsonValue &value : services) {
        const QJsonObject service = value.toObject();
        const int type = service.value(QStringLiteral("connection_type")).toInt(0);
        ConnectionInfo &info = m_connections[type];
        info.type = type;
        info.status = service.value(QStringLiteral("connection_status")).toInt(0);
        info.tradeType = service.value(QStringLiteral("trade_type")).toInt(0);
        info.loggedIn = service.value(QStringLiteral("login_status")).toBool(false);
        info.serverAddress = service.value(QStringLiteral("server_ip")).toString().toUtf8();
        info.port = service.value(QStringLiteral("port")).toInt(0);
        info.description = service.value(QStringLiteral("desc")).toString().toUtf8();
    }
}

ConnectionTable CMainFrame::connectionTable() const
{
    QReadLocker lock(&m_connectionLock);
    return m_connections;
}

ConnectionInfo CMainFrame::connectionInfo(int connectionType) const
{
    QReadLocker lock(&m_connectionLock);
    return m_connections.value(connectionType);
}

void CMainFrame::refreshServiceStates()
{
    const Quillon::QuoteServerInfo server = m_connection.GetConnectionInfo();
    {
        QWriteLocker lock(&m_connectionLock);
        ConnectionInfo &quote = m_connections[ConnectionType::Quote];
        quote.type = ConnectionType::Quote;
        quote.status = m_connection.IsConnected() ? ConnectionStatus::Connected : ConnectionStatus::Disconnected;
        quote.serverAddress = server.quoteAddress.toUtf8();
        quote.port = server.quotePort;
    }
    updateServiceToast();
}

void CMainFrame::updateServiceToast()
{
    if (!m_serviceToast) {
        m_serviceToast = new CScrollingWidget(nullptr);
        m_serviceToast->setStay(true);
    }
    QReadLocker lock(&m_connectionLock);
    m_serviceToast->setServiceStates(m_connections);
}

void CMainFrame::showServiceToast()
{
    if (m_serviceToast->isVisible())
        m_serviceToast->raise();
    else
        m_serviceToast->popup();
}

void CMainFrame::updateConnectionButton(const QString &image)
{
    if (!m_connectionButton)
        return;
    m_connectionButton->setImages(image, QString(), QString(), QString());
    ConnectionInfo trade;
    ConnectionInfo push;
    {
        QReadLocker lock(&m_connectionLock);
        trade = m_connections.value(ConnectionType::Trade);
        push = m_connections.value(ConnectionType::TradePush);
    }
    auto word = [](bool connected) { return connected ? tr("已连接") : tr("未连接"); };
    const Quillon::QuoteServerInfo server = m_connection.GetConnectionInfo();
    // Names and addresses come from outside; the tooltip is rich text.
    m_connectionButton->setToolTip(
        tr("<h4>%1</h4><table><tr><td>行情主站：</td><td>%2:%3</td><td>%4</td></tr><tr><td>交易服务：</td><td>%5:%6</td><td>%7</td></tr><tr><td>交易推送服务：</td><td>%8:%9</td><td>%10</td></tr></table>")
            .arg(server.serverName.toHtmlEscaped(), server.quoteAddress.toHtmlEscaped(),
                 QString::number(server.quotePort), word(m_connection.IsConnected()),
                 QString::fromUtf8(trade.serverAddress).toHtmlEscaped(), QString::number(trade.port),
                 word(trade.status == ConnectionStatus::Connected),
                 QString::fromUtf8(push.serverAddress).toHtmlEscaped(), QString::number(push.port),
                 word(push.status == ConnectionStatus::Connected)));
    m_connectionButton->update();
}

void CMainFrame::showConnected()
{
    refreshServiceStates();
    updateConnectionButton(QStringLiteral("Connect"));
}

void CMainFrame::showDisconnected(QString)
{
    refreshServiceStates();
    if (m_popServiceToast) {
        showServiceToast();
        m_popServiceToast = false;
    }
    updateConnectionButton(QStringLiteral("connect_error"));
}

void CMainFrame::setServiceState(int connectionType, int connectionStatus, int tradeType)
{
    m_popServiceToast = false;
    {
        QWriteLocker lock(&m_connectionLock);
        ConnectionInfo &info = m_connections[connectionType];
        info.type = connectionType;
        if (connectionStatus == ConnectionStatus::Disconnected && connectionStatus != info.status)
            m_popServiceToast = true;
        info.status = connectionStatus;
        info.tradeType = tradeType;
    }
    if (connectionStatus == ConnectionStatus::Disconnected)
        showDisconnected(QString());
    else
        showConnected();
}

void CMainFrame::setServiceLogin(QString object, int connectionType, int loginStatus)
{
    // Only a successful login or logout counts.
    if (loginStatus != 0)
        return;
    QWriteLocker lock(&m_connectionLock);
    if (object == QLatin1String("Login"))
        m_connections[connectionType].loggedIn = true;
    else if (object == QLatin1String("Logout"))
        m_connections[connectionType].loggedIn = false;
}

void CMainFrame::onStatusButtonClicked()
{
    if (!m_connection.IsConnected() && !m_connection.Connect(QString(), 2))
        CMessageBox::showMessage(this, CMessageBox::Warning, m_connection.errorMsg(), QMessageBox::Ok);
    updateServiceToast();
    showServiceToast();
}

void CMainFrame::onConnectionComplete(bool)
{
    // The connected and disconnected signals carry what the window shows.
}

void CMainFrame::onQuoteTypeChanged(int type)
{
    static int previousType = 0;
    if (previousType == 2 && type == 1)
        showPopMessage(this, tr("Level 2极速行情已断开\n已为你切换普通行情"), QStringLiteral("HqDisconnect"));
    else if (previousType == 1 && type == 2)
        showPopMessage(this, tr("Level 2极速行情已连接"), QStringLiteral("HqConnect"));
    previousType = type;
}

void CMainFrame::onPushServerStateUpdate()
{
    if (!m_connectionButton)
        return;
    const bool connected = m_connection.IsConnected();
    m_connectionButton->setImages(connected ? QStringLiteral("Connect") : QStringLiteral("disconnect"), QString(),
                                  QString(), QString());
    QString pushWord;
    if (CHostContext::instance().systemConfig().isOpenPush())
        pushWord = m_connection.IsPushConnected() ? tr("已连接") : tr("未连接");
    else
        pushWord = tr("未开启");
    const Quillon::QuoteServerInfo server = m_connection.GetConnectionInfo();
    m_connectionButton->setToolTip(
        tr("<h4>%1</h4><table><tr><td>行情主站：</td><td>%2:%3</td><td>%4</td></tr><tr><td>推送服务：</td><td>%5:%6</td><td>%7</td></tr></table>")
            .arg(server.serverName.toHtmlEscaped(), server.quoteAddress.toHtmlEscaped(),
                 QString::number(server.quotePort), connected ? tr("已连接") : tr("未连接"),
                 server.pushAddress.toHtmlEscaped(), QString::number(server.pushPort), pushWord));
    m_connectionButton->update();
}

// Tools a main window opens from its own buttons, and the notices the notice
// store announces.
void CMainFrame::openNewsCenter()
{
    m_newsButton->setEnabled(false);
    QPointer<CImageButton> button = m_newsButton;
    QTimer::singleShot(500, m_newsButton, [button] {
        if (button)
            button->setEnabled(true);
    });
    Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
    const Quillon::WebFuncInfo info = config.getWebFunction(QStringLiteral("个股公告_全部"));
    if (info.url.empty())
        return;
    QUrl url;
    Quillon::ParseWebUrl(info, url);
    openWebDialog(nullptr, m_viewContainer, url, tr("%1消息中心").arg(config.getAppName()), 992, 693, true);
}

void CMainFrame::onStockAlertClicked()
{
    if (Quillon::GetYjState() != 1
        && CMessageBox::showMessage(this, CMessageBox::Warning, tr("条件预警没有启动，您是否启动？"),
                                    QMessageBox::Yes | QMessageBox::No)
               != QMessageBox::Yes)
        return;
    Quillon::SetYjState(1);
    if (QWidget *dialog = m_viewContainer->openLayoutDialog(LayoutDialogType::StockAlert, PanelAttributes()))
        dialog->show();
}

void CMainFrame::onNewInfoNotify(InfoProviderNotifyType type)
{
    if (type != InfoNotifyPopup)
        return;
    CInfoProvider &store = CHostContext::instance().infoProvider();
    if (!store.hasUnopenedPopup())
        return;
    const QString id = store.latestUnopenedPopup();
    store.setPopupOpened(id.toStdString());
    // The notice store's thread waits for this slot: fetch and show once it has returned.
    QTimer::singleShot(0, this, [this, id] { showNoticePopup(id); });
}

void CMainFrame::showNoticePopup(const QString &id)
{
    QUrl url(CHostContext::instance().systemConfig().getPopupWebUrl());
    QUrlQuery query(url);
    query.addQueryItem(QStringLiteral("id"), id);
    url.setQuery(query);

    QPointer<CMainFrame> self(this);
    QByteArray body;
    const bool fetched = httpRequest(url, body, 5, {}, QByteArrayLiteral("GET"), QByteArray());
    // The request waited in a nested event loop: the window may be gone.
    if (!self || !fetched)
        return;
    const QJsonDocument reply = QJsonDocument::fromJson(body);
    if (!reply.isObject())
        return;
    const QUrl content(reply.object().value(QStringLiteral("content")).toString());
    const QString scheme = content.scheme().toLower();
    if (!content.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        // Only the scheme: the address may carry a user's parameters.
        qWarning().noquote() << "popup notice: content refused, scheme" << content.scheme().left(32);
        return;
    }
    openWebDialog(this, m_viewContainer, content, QString(), 800, 600, true);
}

CToolBoxDlg *CMainFrame::toolBoxPalette()
{
    if (!m_toolBoxPalette) {
        m_toolBoxPalette = new CToolBoxDlg(m_frameId, this);
        m_toolBoxPalette->setFixedSize(420, 446);
        m_toolBoxPalette->hide();
    }
    return m_toolBoxPalette;
}

void CMainFrame::showToolBoxPalette()
{
    CToolBoxDlg *palette = toolBoxPalette();
    if (!palette->isHidden())
        return;
    // Under the caption button that opens it, on the button's screen.
    if (m_toolBoxButton && m_toolBoxButton->isVisible()) {
        const QPoint anchor = m_toolBoxButton->mapToGlobal(QPoint(0, m_toolBoxButton->height()));
        QScreen *screen = QGuiApplication::screenAt(anchor);
        const QRect wanted(anchor, palette->size());
        palette->move(screen ? CToolBoxLayoutDlg::keepInside(wanted, screen->availableGeometry()) : anchor);
    }
    palette->show();
}

// The application-wide event filter of a main window.
bool CMainFrame::eventFilter(QObject *watched, QEvent *event)
{
    if (!m_viewContainer || !event)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::KeyPress && isShortcutWindow() && handleGlobalShortcut(static_cast<QKeyEvent *>(event)))
        return true;

    // While one of this window's floating dialogs is the active window, it sees every event first.
    if (!isActiveWindow()) {
        CToolBoxLayoutDlg *dialog = CToolBoxLayoutDlg::takesPreEvent(type) ? activeToolBoxDialog() : nullptr;
        return dialog && dialog->preEvent(event);
    }

    QStackedWidget *stack = m_client->centralWidget;
    // A page switched by this event is part of the saved arrangement.
    const CurrentPageGuard pageGuard(stack);

    if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease || type == QEvent::MouseMove) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (handleResizeMouseEvent(watched, mouse)) {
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

    if (type == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_F12) {
        event->accept();
        return true;
    }

    QWidget *focus = focusWidget();
    if (isTextInputWidget(focus) || (focus && m_tradeWindow && m_tradeWindow->isAncestorOf(focus)))
        return false;

    // Panels and keyboard wizards of pages only act on typing.
    const bool typing = type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::InputMethod;
    auto panelsTakeKey = [event](QWidget *page) {
        const QList<CPanelEditor *> panels = page->findChildren<CPanelEditor *>();
        for (CPanelEditor *panel : panels) {
            if (CPanelEditor::dispatchKeyEvent(panel, event))
                return true;
        }
        return false;
    };
    QWidget *page = stack->currentWidget();
    auto *fixedView = qobject_cast<CLayoutView *>(page);
    if (fixedView) {
        if (fixedView->filterEvent(event)) {
            switch (fixedView->viewType()) {
            case 1:
            case 2:
            case 5:
            case 18:
            case 19:
                return true;
            default:
                // Typing the open wizard took goes no further: passed on up the widgets, it
                // would reach this filter again and be appended twice.
                return typing && fixedView->keyGuyDialog()->isVisible();
            }
        }
    } else if (typing && page) {
        if (auto *editPage = qobject_cast<CLayoutEditWidget *>(page)) {
            if (CLayoutEditWidget::keyguyEventFilter(editPage, event) || panelsTakeKey(editPage))
                return true;
        } else if (auto *view = qobject_cast<CLayoutEditView *>(page)) {
            if (CLayoutEditWidget *current = view->currentPage()) {
                if (panelsTakeKey(current))
                    return true;
            }
        } else if (page == m_viewContainer->homeWebView()) {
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

CToolBoxLayoutDlg *CMainFrame::activeToolBoxDialog() const
{
    const QList<QWidget *> dialogs = m_viewContainer->toolBoxDialogs();
    for (QWidget *dialog : dialogs) {
        auto *toolBoxDialog = qobject_cast<CToolBoxLayoutDlg *>(dialog);
        if (toolBoxDialog && toolBoxDialog->isActiveWindow())
            return toolBoxDialog;
    }
    return nullptr;
}

bool CMainFrame::isShortcutWindow() const
{
    CHostContext &context = CHostContext::instance();
    const QList<IMainWindow *> frames = context.mainWindows();
    if (frames.size() <= 1)
        return true;
    for (IMainWindow *frame : frames) {
        auto *window = dynamic_cast<CMainFrame *>(frame);
        if (!window || !window->m_viewContainer)
            continue;
        if (window->isActiveWindow())
            return window == this;
        if (window->activeToolBoxDialog())
            return window == this;
    }
    return context.primaryWindow() == this;
}

namespace {

// The first entry of the shortcut table (in identifier order) whose key text is the
// event's and whose identifier passes the test; 0 when none. Keys without a name
// match nothing, so unassigned entries never fire.
template<typename Accept>
int findShortcut(const QKeyEvent *event, Accept accept)
{
    const QString text = keyEventText(event);
    if (text.isEmpty())
        return 0;
    const QMap<Quillon::ShortCut, Quillon::ShortCutContent> &table =
        CHostContext::instance().systemConfig().getShortCut();
    for (auto it = table.constBegin(); it != table.constEnd(); ++it) {
        if (accept(it.key()) && QString::fromUtf8(it.value().key) == text)
            return it.key();
    }
    return 0;
}

} // namespace

bool CMainFrame::handleGlobalShortcut(QKeyEvent *event)
{
    if (!event)
        return false;
    // The first entry with this key decides, whatever its identifier.
    const int id = findShortcut(event, [](int) { return true; });
    if (id == Quillon::ShortCutShowToolBoxDialogs) {
        const QList<QWidget *> dialogs = m_viewContainer->toolBoxDialogs();
        for (QWidget *dialog : dialogs) {
            if (!qobject_cast<CToolBoxLayoutDlg *>(dialog))
                continue;
            if (dialog->isMinimized())
                dialog->showNormal();
            else if (dialog->isHidden())
                dialog->show();
            dialog->raise();
        }
        return true;
    }
    if (id == Quillon::ShortCutToolBox) {
        if (!m_toolBoxPalette)
            showToolBoxPalette();
        else if (m_toolBoxPalette->isVisible())
            m_toolBoxPalette->hide();
        else
            m_toolBoxPalette->show();
        return true;
    }
    return false;
}

bool CMainFrame::handleViewShortcut(QKeyEvent *event)
{
    if (!event)
        return false;
    const int id = findShortcut(event, [](int shortcut) {
        return shortcut >= Quillon::ShortCutViewFirst && shortcut <= Quillon::ShortCutViewLast;
    });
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
    case 3002:
        m_viewContainer->openView(view(ViewCommandType::Chart, 502));
        break;
    case 3003:
        m_viewContainer->openView(view(ViewCommandType::Chart, 503));
        break;
    case 3004:
        m_viewContainer->openView(view(ViewCommandType::Chart, 102));
        break;
    case 3005:
        m_viewContainer->openView(view(ViewCommandType::Chart, 108));
        break;
    case 3006:
        m_viewContainer->openView(view(ViewCommandType::MarketBoard, 9002, -1, 1));
        break;
    case 3007:
        m_viewContainer->openF10View(true);
        break;
    case 3008:
        // Left unaccepted.
        executeCommand(QStringLiteral("cmd:18"), tr("多股同列"));
        return true;
    case 3009:
        executeCommand(QStringLiteral("cmd:5"), tr("多周期同列"));
        return true;
    case 3010:
        m_viewContainer->openLayoutDialog(LayoutDialogType::Formula, CViewContainer::PanelAttributeHash());
        break;
    case 3011:
        m_viewContainer->goBack(m_client->centralWidget->currentWidget());
        break;
    default:
        return false;
    }
    event->accept();
    return true;
}

bool CMainFrame::handleResizeMouseEvent(QObject *, QMouseEvent *event)
{
    if (!event)
        return false;
    const QPoint pos = event->globalPos();
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const int code = hitTestFrameBorder(this, pos, 2);
        if (isMaximized() || code == RegionNone)
            return false;
        m_dragPoint = pos;
        m_dragRegion = code;
        return code != RegionInside;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragPoint.isNull()) {
            m_dragPoint = QPoint();
            m_dragRegion = RegionNone;
            unsetCursor();
        }
        return false;
    case QEvent::MouseMove:
        break;
    default:
        return false;
    }

    if (m_client->caption->isPressed())
        return false;
    if (m_dragPoint.isNull() && !isMaximized()) {
        const int code = hitTestFrameBorder(this, pos, 2);
        if (code != RegionNone && code != m_dragRegion) {
            unsetCursor();
            setCursor(frameRegionCursor(code));
        }
    }
    if (m_dragPoint.isNull() || m_dragRegion == RegionNone || m_dragRegion == RegionInside)
        return false;

    QRect rect = geometry();
    if (resizeFromBorder(rect, m_dragRegion, pos - m_dragPoint, minimumSize())) {
        setGeometry(rect);
        m_dragPoint = pos;
        // The new rectangle, not geometry(): a window system may apply it later.
        m_dragRegion = hitTestFrameBorder(rect, pos, 2);
    }
    return true;
}

// The caption row's menus (account, settings, help) and the skin of the window.
QString maskAccountNumber(const QString &text)
{
    if (text.size() != 11)
        return text;
    QString masked = text;
    masked.replace(3, 5, QStringLiteral("*****"));
    return masked;
}

QMenu *CMainFrame::newDropDownMenu()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    return menu;
}

void CMainFrame::popUpUnder(QMenu *menu, QPushButton *button)
{
    QWidget *parent = button->parentWidget();
    const QPoint corner = button->geometry().bottomLeft();
    menu->popup(parent ? parent->mapToGlobal(corner) : button->mapToGlobal(button->rect().bottomLeft()));
}

void CMainFrame::buildAccountMenu()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    QMenu *menu = newDropDownMenu();
    connect(menu->addAction(tr("修改密码")), &QAction::triggered, this, [this]() { CRegisterDlg::showModal(this); });
    connect(menu->addAction(tr("切换账号")), &QAction::triggered, this,
            [this]() { runMenuCommand(QStringLiteral("account:1"), QString()); });
    connect(menu->addAction(tr("安全退出")), &QAction::triggered, this, &QWidget::close);
    popUpUnder(menu, button);
}

void CMainFrame::buildSettingsMenu()
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    QMenu *menu = newDropDownMenu();
    connect(menu->addAction(tr("系统设置")), &QAction::triggered, this, &CMainFrame::openSystemSettings);
    menu->addSeparator();
    QAction *clipboard = menu->addAction(tr("监控剪贴板"));
    clipboard->setCheckable(true);
    clipboard->setChecked(CHostContext::instance().isClipboardMonitorOn());
    connect(clipboard, &QAction::triggered, this, &CMainFrame::onClipboardMonitorToggled);
    popUpUnder(menu, button);
}

void CMainFrame::buildHelpMenu()
{
    showCommandMenu({{tr("关于本系统"), QStringLiteral("help:3")}, {tr("常见快捷键"), QStringLiteral("help:4")}});
}

void CMainFrame::buildToolsMenu()
{
    showCommandMenu({{tr("阶段统计"), QStringLiteral("cmd:0,935")},
                     {tr("综合选股"), QStringLiteral("cmd:0,909,1")},
                     {tr("自定义板块管理"), QStringLiteral("cmd:0,941")},
                     {tr("公式管理器"), QStringLiteral("cmd:0,900")},
                     {tr("自定义数据管理"), QStringLiteral("cmd:0,901")},
                     {tr("数据下载"), QStringLiteral("cmd:0,933")}});
}

void CMainFrame::showSkinMenu()
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    showChoiceMenu(skin.SupportSkinTypes(), skin.skinName(), &CMainFrame::OnChangeSkin);
}

void CMainFrame::showStyleMenu()
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    showChoiceMenu(skin.SupportSkinStyles(), skin.styleName(), &CMainFrame::OnChangeStyle);
}

void CMainFrame::showCommandMenu(const QVector<QPair<QString, QString>> &entries)
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    QMenu *menu = newDropDownMenu();
    for (const auto &entry : entries) {
        const QString text = entry.first;
        const QString command = entry.second;
        connect(menu->addAction(text), &QAction::triggered, this,
                [this, command, text]() { runMenuCommand(command, text); });
    }
    popUpUnder(menu, button);
}

void CMainFrame::showChoiceMenu(const QStringList &names, const QString &current, void (CMainFrame::*choose)(QString))
{
    auto *button = qobject_cast<QPushButton *>(sender());
    if (!button)
        return;
    QMenu *menu = newDropDownMenu();
    auto *group = new QActionGroup(menu);
    group->setExclusive(true);
    for (const QString &name : names) {
        QAction *action = menu->addAction(name);
        action->setCheckable(true);
        action->setChecked(name == current);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, name, choose]() { (this->*choose)(name); });
    }
    popUpUnder(menu, button);
}

void CMainFrame::openSystemSettings()
{
    CHostContext::instance().systemConfig().openConfigDialog();
}

void CMainFrame::onClipboardMonitorToggled()
{
    CHostContext &context = CHostContext::instance();
    context.toggleClipboardFlag();
    const QJsonObject message{{QStringLiteral("cmd"), context.isClipboardMonitorOn()
                                                          ? QStringLiteral("StartLookForClipboard")
                                                          : QStringLiteral("StopLookForClipboard")}};
    m_endPoint.sendMessage(QByteArrayLiteral("Global"), QByteArrayLiteral("CDoWithClipboard"),
                           QJsonDocument(message).toJson(QJsonDocument::Indented));
}

void CMainFrame::showAboutDialog()
{
    CAboutDlg dialog(nullptr);
    dialog.exec();
}

void CMainFrame::showUpgradeNotes()
{
    UpgradeNotes dialog(nullptr);
    dialog.exec();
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
    const QList<QWidget *> captionWidgets = m_client->caption->findChildren<QWidget *>();
    for (QWidget *widget : captionWidgets)
        skin.setStyleSheet(widget);
    skin.setStyleSheet(m_client->statusbar);
    if (m_tradeWindow)
        skin.setStyleSheet(m_tradeWindow);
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
    qDebug().noquote() << "ChangeSkin:from=" + skin.skinName() + ",to=" + skinName;
    freezeTopLevelUpdates();
    skin.ChangeSkin(skinName);
    restyleMainWindows();
    thawTopLevelUpdates();
    qDebug().noquote() << "ChangeSkin:end";
}

void CMainFrame::OnChangeStyle(QString styleName)
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    qDebug().noquote() << "ChangeStyle:from=" + skin.styleName() + ",to=" + styleName;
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
    qDebug().noquote() << "ChangeStyle:end";
}

// What the maker's modules and the program's own windows send a main window on
// the bus, and the primary window's "OpenDialog" service.
void CMainFrame::onModuleMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject())
        return;
    const QJsonObject message = document.object();
    if (topic == "SwitchView" || topic == "GoToView")
        switchViewMessage(topic, message);
    else if (topic == "OpenDialog")
        openDialogMessage(message);
    else if (topic == "PanelChanged")
        CHostContext::instance().schemes().scheduleSave();
    else
        runModuleCommand(message);
}

void CMainFrame::switchViewMessage(const QByteArray &topic, const QJsonObject &message)
{
    const PanelAttributes attributes = jsonToPanelAttributes(message.value(QStringLiteral("attrs")).toArray());
    Quillon::ViewCommand command;
    jsonToViewCommand(message, command);
    switch (command.type) {
    case ViewCommandType::WebView:
        m_viewContainer->openWebView(message, true);
        return;
    case ViewCommandType::F10:
        m_viewContainer->openF10View(true);
        return;
    case ViewCommandType::TradePage: {
        m_tradePageStock = QJsonObject{{QStringLiteral("code"), message.value(QStringLiteral("code")).toString()},
                                       {QStringLiteral("setcode"), message.value(QStringLiteral("setcode")).toInt()}};
        // The page reads the direction from these words.
        const QString title = message.value(QStringLiteral("bs")).toInt() != 0 ? QStringLiteral("证券交易卖出")
                                                                              : QStringLiteral("证券交易买入");
        executeCommand(QStringLiteral("custom:证券交易,1-0"), title);
        return;
    }
    default:
        break;
    }
    QWidget *view = topic == "SwitchView" ? m_viewContainer->openView(command) : m_viewContainer->findView(command);
    if (view)
        m_viewContainer->setViewPanelAttributes(view, attributes);
}

void CMainFrame::openDialogMessage(const QJsonObject &message)
{
    const int number = message.value(QStringLiteral("dialog")).toInt(0);
    const QString web = message.value(QStringLiteral("web")).toString();
    if (number == LayoutDialogType::StockAlertSwitch) {
        onStockAlertClicked();
        return;
    }
    if (web.isEmpty()) {
        if (number == LayoutDialogType::SingleAttribute) {
            PanelAttributes attribute;
            attribute.insert(Quillon::PanelAttibute(message.value(QStringLiteral("key")).toInt()),
                             message.value(QStringLiteral("value")));
            if (QWidget *dialog = m_viewContainer->openLayoutDialog(number, attribute))
                dialog->show();
            return;
        }
        const PanelAttributes attributes = jsonToPanelAttributes(message.value(QStringLiteral("attrs")).toArray());
        auto *dialog = qobject_cast<QDialog *>(m_viewContainer->openLayoutDialog(number, attributes));
        if (!dialog)
            return;
        if (number != LayoutDialogType::BlockManager && number != LayoutDialogType::RecentStocks)
            dialog->resize(800, 540);
        dialog->exec();
        return;
    }

    const Quillon::WebFuncInfo info = CHostContext::instance().systemConfig().getWebFunction(web);
    if (info.url.empty()) {
        // As a path it would be the program folder itself, in a dialog with the script bridge.
        qWarning().noquote() << "OpenDialog: no web function" << web.left(64);
        return;
    }
    bool shown = false;
    const QList<CWebEngineDialog *> dialogs = findChildren<CWebEngineDialog *>();
    for (CWebEngineDialog *dialog : dialogs) {
        if (dialog->webView() && dialog->webView()->title() == web) {
            dialog->show();
            shown = true;
        }
    }
    if (shown)
        return;
    const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') + QString::fromStdString(info.url);
    openWebDialog(this, m_viewContainer, QUrl::fromLocalFile(path), QString(), 800, 600, true);
}

void CMainFrame::runModuleCommand(const QJsonObject &message)
{
    CHostContext &context = CHostContext::instance();
    const QString cmd = message.value(QStringLiteral("cmd")).toString();
    auto is = [&cmd](const char *name) { return cmd.compare(QLatin1String(name), Qt::CaseInsensitive) == 0; };
    // The trade widget as the module shows it, without the lock test of showTradeWindow.
    auto showTradeWidget = [this] {
        QWidget *custom = m_viewContainer->customView();
        if (m_tradeWindow && !(custom && m_client->centralWidget->currentWidget() == custom))
            m_tradeWindow->show();
    };

    if (is("ExitMain")) {
        context.quitApplication(message.value(QStringLiteral("reason")).toString(),
                                message.value(QStringLiteral("restart")).toBool(false));
    } else if (is("AlreadyRun")) {
        if (!m_tradeWindow)
            m_tradeWindow = context.tradeLibrary().mainWnd(m_frameId);
        if (m_tradeWindow)
            m_tradeWindow->setFont(QuillonSkin::CSkin::Instance().GetFont(QStringLiteral("stock"), this));
    } else if (is("Restart")) {
        closeTradeWindow();
        toggleTradeWindow();
    } else if (is("MainClose")) {
        closeTradeWindow();
    } else if (is("LoginClose")) {
        // Nothing to do.
    } else if (is("MainUnLocked")) {
        showTradeWidget();
        // Every trade panel, in every window and floating dialog, follows the lock by itself.
        context.tradeLock().setLocked(false);
    } else if (is("MainLocked")) {
        if (!context.tradeLock().isLocked()) {
            context.tradeLock().setLocked(true);
            hideTradeWindow();
        }
    } else if (is("MainMax")) {
        showTradeWidget();
    } else if (is("MainMin")) {
        hideTradeWindow();
    } else if (is("NowStock")) {
        Quillon::ViewCommand command;
        jsonToViewCommand(QJsonObject{{QStringLiteral("type"), ViewCommandType::Chart}}, command);
        if (QWidget *view = m_viewContainer->openView(command)) {
            if (auto *layoutView = qobject_cast<CLayoutView *>(view))
                layoutView->setPanelAttribute(Quillon::PanelAttrStock, message);
            context.schemes().scheduleSave();
        }
    } else if (is("OpenTrade")) {
        if (!m_tradeWindow)
            toggleTradeWindow();
    } else if (is("MainDock")) {
        if (message.value(QStringLiteral("type")).toString() == QLatin1String("in") && m_tradeWindow)
            m_tradeWindow->show();
    } else if (is("ToolBoxDlg")) {
        showToolBoxDialog(message.value(QStringLiteral("DialogID")).toInt());
    } else if (is("ToolBoxDlgConfig")) {
        const QString id = QUuid(message.value(QStringLiteral("unique_id")).toString()).toString();
        if (!toolBoxDialogGroups().contains(id))
            openToolBoxDialogConfig(message);
        else
            feedToolBoxDialogs(id, message.value(QStringLiteral("stock")).toObject(),
                               message.value(QStringLiteral("param")).toObject());
    } else if (is("ZXGData")) {
        const int type = message.value(QStringLiteral("type")).toInt();
        const QString error = message.value(QStringLiteral("error_info")).toString();
        QString text;
        if (type == WatchListError::AddFailed)
            text = tr("自选股添加失败：") + error;
        else if (type == WatchListError::DeleteFailed)
            text = tr("自选股删除失败：") + error;
        CMessageBox::showMessageWithTitle(this, CMessageBox::Warning, text, tr("自选股信息"), QMessageBox::Ok);
    } else if (is("OrderProcessInfo")) {
        qDebug().noquote() << message.value(QStringLiteral("error_info")).toString();
    } else if (is("ConnectStatus")) {
        setServiceState(message.value(QStringLiteral("connection_type")).toInt(0),
                        message.value(QStringLiteral("connection_status")).toInt(0),
                        message.value(QStringLiteral("trade_type")).toInt(0));
    } else if (is("LoginStatus")) {
        setServiceLogin(message.value(QStringLiteral("object")).toString(),
                        message.value(QStringLiteral("connection_type")).toInt(0),
                        message.value(QStringLiteral("login_status")).toInt(0));
    }
    // "PopUpClock", "PriceNoticed" and every other command: nothing.
}

// Floating toolbox dialogs that modules open in groups and feed with a stock.
QWidget *CMainFrame::showToolBoxDialog(int dialogNumber)
{
    return toolBoxPalette()->openDialog(dialogNumber);
}

void CMainFrame::openToolBoxDialogConfig(QJsonObject config)
{
    CToolBoxDlg *palette = toolBoxPalette();
    const QString group = CToolBoxDlg::freeLinkGroup();
    if (group.isEmpty())
        return;

    const QString id = QUuid(config.value(QStringLiteral("unique_id")).toString()).toString();
    QList<QDialog *> opened;
    const QJsonArray definitions = config.value(QStringLiteral("dialogs")).toArray();
    for (const QJsonValue &definition : definitions) {
        if (auto *dialog = qobject_cast<QDialog *>(palette->openDefinitionInGroup(definition.toObject(), group)))
            opened.append(dialog);
    }
    setToolBoxDialogGroup(id, opened);
}

void CMainFrame::feedToolBoxDialogs(const QString &id, const QJsonObject &stock, const QJsonObject &param)
{
    Quillon::tagCodeWithName code = CHostContext::instance().emptyStock();
    jsonToStock(stock, code);
    const QList<QPointer<QDialog>> dialogs = m_toolBoxDialogGroups.value(id);
    for (const QPointer<QDialog> &dialog : dialogs) {
        if (!dialog)
            continue;
        const QList<Quillon::CQuillonWidget *> panels = dialog->findChildren<Quillon::CQuillonWidget *>();
        for (Quillon::CQuillonWidget *panel : panels)
            panel->setPanelAttribute(Quillon::PanelAttrStock, stock);
        // Every caption bar of the dialog, those inside its panels included.
        const QList<CPanelCaptionBar *> bars = dialog->findChildren<CPanelCaptionBar *>();
        for (CPanelCaptionBar *bar : bars)
            bar->setStock(code);
        const QList<OlmTrade::CTradeWidget *> trades = dialog->findChildren<OlmTrade::CTradeWidget *>();
        for (OlmTrade::CTradeWidget *trade : trades) {
            trade->setParam(param);
            trade->setStock(stock);
        }
    }
}

QByteArray CMainFrame::onOpenDialogService(const QByteArray &topic, const QByteArray &payload)
{
    const QJsonDocument document = QJsonDocument::fromJson(payload);
    if (!document.isObject() || topic != "OpenDialog")
        return QByteArray();
    IMainWindow *primary = CHostContext::instance().primaryWindow();
    CAbstractViewContainer *container = primary ? primary->viewHost() : nullptr;
    if (!container)
        return QByteArray();
    const QJsonObject request = document.object();
    QWidget *widget = container->openLayoutDialog(request.value(QStringLiteral("dialog")).toInt(0),
                                                  jsonToPanelAttributes(request.value(QStringLiteral("attrs")).toArray()));
    if (!widget)
        return QByteArray();
    const quint64 address = quint64(reinterpret_cast<quintptr>(widget));
    const QJsonObject reply{{QStringLiteral("dlg_ptr"), qint32(quint32(address & 0xffffffffu))},
                            {QStringLiteral("dlg_ptr_high"), qint32(quint32(address >> 32))}};
    return QJsonDocument(reply).toJson(QJsonDocument::Indented);
}

void CMainFrame::showUploadLogDialog()
{
    auto *dialog = new UploadLogDlg(nullptr);
    dialog->show();
}
