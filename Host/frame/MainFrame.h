#pragma once
// A main window of the terminal: one per screen in use, the first is the primary
// one. It owns its client area, its view container and its bus endpoint, shows
// the container's views as pages, runs menu command texts and shows the trade window.

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include "core/IMainWindow.h"
#include "core/InfoProvider.h"
#include "frame/ConnectionInfo.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QPoint>
#include <QPointer>
#include <QReadWriteLock>
#include <QString>

class CImageButton;
class CImageButtonEX;
class CLayoutView;
class CMainFrameClient;
class CScrollingWidget;
class CToolBoxDlg;
class CToolBoxLayoutDlg;
class CViewContainer;
class QDialog;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPushButton;
class QScreen;
class QStackedWidget;
class QUrl;

// Reads "cmd" followed by any one character and one to five comma-separated
// integers into cmd; fields without a number keep their value. False for any
// other text, and for more than five numbers (cmd is then untouched).
bool parseMenuViewCommand(const QString &text, Quillon::ViewCommand &cmd);

// An 11-character account (a telephone number) keeps its first and last three characters.
QString maskAccountNumber(const QString &text);

class CMainFrame : public QMainWindow, public IMainWindow
{
    Q_OBJECT

public:
    // A null screen makes the primary window; a screen makes a secondary one,
    // which shows itself centred there.
    CMainFrame(Quillon::CQuillonConnection &connection, QScreen *screen);
    ~CMainFrame() override;

    QWidget *windowWidget() override;
    QByteArray frameId() const override { return m_frameId; }
    CViewContainer *viewContainer() const { return m_viewContainer; }
    CAbstractViewContainer *viewHost() const override;
    CMainFrameClient *client() const { return m_client; }
    LocalCommunication::EndPoint &endPoint() { return m_endPoint; }
    PanelOpenCounts panelCounts() const override;
    // Summed over every open main window.
    static PanelOpenCounts openPanelCounts();

    static int quoteMode();
    static void setQuoteMode(int mode);

    // A secondary window on that screen showing the frame scheme.
    static CMainFrame *createSubFrame(QJsonObject frameScheme, QScreen *screen);
    // Closes every main window but the primary one; the number left.
    static int closeSubFrames();

    // The bus subscriptions every frame makes, in order: (channel, topics); an
    // empty channel stands for the frame's own identifier.
    static QList<QPair<QByteArray, QList<QByteArray>>> busSubscriptions();

    // Command texts ("cmd", "web", "trade", "custom", "account", "help").
    bool executeCommand(QString cmd, QString title) override;
    static void exitWithMessage(QString message, bool restart);

    // Pages.
    void activateView(QWidget *view);
    QList<QWidget *> viewPages() const { return m_viewPages; }
    QWidget *currentLayoutView() const { return m_currentLayoutView; }
    Quillon::CTabBarEX *historyTabBar() const { return m_historyTabBar; }
    void placeHistoryTabs();

    // Trade window.
    bool toggleTradeWindow() override;
    bool showTradeWindow();
    bool hideTradeWindow();
    void closeTradeWindow();
    QWidget *tradeWindow() const { return m_tradeWindow; }

    // Screen schemes.
    QJsonObject frameScheme() const override;
    void setFrameScheme(QJsonObject frameScheme);
    QWidget *openViewFromScheme(QJsonObject view, bool front);
    void clearViews();
    // Shows the named screen scheme in the main windows, closing surplus ones and
    // creating missing ones; false (nothing changed) when it is missing or has no frames.
    bool LoadScheme(QString name);
    // The scheme saved last, else the default frame scheme under "默认"; saving starts after it.
    void loadInitialScheme();
    void LoadToolBoxLayoutDlg();
    // Chart draw lines of the frame scheme's chart views go to the framework.
    static void applyDrawLineData(QJsonObject frameScheme);

    // Scheme and screen menus. New and copied schemes, and loading from the menu,
    // run on the primary window; names go through checkSchemeName.
    void addBlankScreen();
    void addCopyOfCurrentScreen();
    void newScheme();
    void copyScheme();
    void saveSchemeAs(QString name);
    void deleteScheme(QString name);
    bool checkSchemeName(QString name);
    // Appends one submenu per open main window, primary first.
    void showScreenMenu(QMenu *menu);
    // Writes the open floating toolbox dialogs to "toolboxLayoutDlg.json", followed by the
    // entries of the file that this run could not reopen. False (error says why) when it failed.
    bool saveToolBoxLayoutDlg(QString *error = nullptr);

    // Toolbox dialogs opened together for one configuration identifier (replacing an
    // earlier list); each leaves its group when it finishes, an emptied group goes, and
    // dialogs deleted without finishing drop out.
    void setToolBoxDialogGroup(const QString &id, const QList<QDialog *> &dialogs);
    QMap<QString, QList<QDialog *>> toolBoxDialogGroups() const;
    // A toolbox dialog of the palette, by number.
    QWidget *showToolBoxDialog(int dialogNumber) override;
    // The window's toolbox palette, created hidden on first use.
    CToolBoxDlg *toolBoxPalette();
    // Opens the "dialogs" of a toolbox configuration in one free link group and records
    // them under its "unique_id"; nothing when every link group is in use.
    void openToolBoxDialogConfig(QJsonObject config);

    QJsonObject tradePageStock() const { return m_tradePageStock; }

    // Navigation.
    void buildNavigationBar();
    void buildNavigation();
    bool onNavigationItemSelected(Quillon::MenuItemConfig *item);
    void selectNavigationItem(Quillon::MenuItemConfig *item);
    void syncNavigationToCurrentView() override;
    QMetaObject::Connection connectWatchListChanged(QObject *receiver, std::function<void()> slot) override;
    Quillon::CSwitchEx *leftSwitch() const { return m_leftSwitch; }

    // Connection indicators.
    void initConnectionTable();
    void setServiceState(int connectionType, int connectionStatus, int tradeType);
    void setServiceLogin(QString object, int connectionType, int loginStatus);
    ConnectionTable connectionTable() const;
    // A default record for a type the table lacks.
    ConnectionInfo connectionInfo(int connectionType) const;
    CImageButton *connectionButton() const { return m_connectionButton; }
    CScrollingWidget *serviceToast() const { return m_serviceToast; }

    // Dialogs of the help menu.
    void showAboutDialog();
    void showUpgradeNotes();
    // The log upload dialog, without parent; it deletes itself when closed.
    void showUploadLogDialog();

    // Input of the whole application: global and view shortcuts, edge resizing of
    // this frameless window, keys and mouse for the current page or the active
    // floating toolbox dialog.
    bool eventFilter(QObject *watched, QEvent *event) override;
    bool handleResizeMouseEvent(QObject *watched, QMouseEvent *event);
    bool handleGlobalShortcut(QKeyEvent *event);
    bool handleViewShortcut(QKeyEvent *event);

    // Skin switches restyle every main window; top-level widgets do not repaint meanwhile.
    void freezeTopLevelUpdates();
    void thawTopLevelUpdates();

signals:
    void OnZxgChanged();

public slots:
    void runMenuCommand(QString cmd, QString title);
    // For a push button's click: the scheme menu under the button.
    void showSchemeMenu();
    void onToolBoxDialogFinished();
    void onNoticeTime();

    void onViewCreated(QWidget *view, bool front);
    void onViewTitleChanged(QString title);
    void viewActivated(QWidget *view);
    void viewAttributeChanged(QWidget *view, int i);
    void closeViewAt(int index);
    void closeOtherViews();
    void onCurrentViewChanged(int index);
    void toggleHistoryTabs();

    void onModuleMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel);
    void onNewInfoNotify(InfoProviderNotifyType type);
    void showConnected();
    void showDisconnected(QString message);
    void onStatusButtonClicked();
    void onConnectionComplete(bool ok);
    void onQuoteTypeChanged(int type);
    void onPushServerStateUpdate();
    void showToolBoxPalette();
    void openNewsCenter();
    void onStockAlertClicked();
    void buildAccountMenu();
    void buildSettingsMenu();
    void buildHelpMenu();
    void OnChangeSkin(QString skinName);
    void OnChangeStyle(QString styleName);
    void openSystemSettings();
    void onClipboardMonitorToggled();
    // Menus no button of the caption row opens; a push button's click pops them up.
    void showSkinMenu();
    void showStyleMenu();
    void buildToolsMenu();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

    // The close question of the primary window: a QMessageBox::StandardButton
    // (Discard, Save or Cancel), 0 when the box was closed without an answer.
    virtual int askSaveAndQuit();

private:
    void createHistoryTabBar();
    void createCaptionBar();
    void initStatusBar();
    void placeOnScreen(QScreen *screen);
    // Drop-down menus: built afresh per click, deleted when closed, under the button.
    QMenu *newDropDownMenu();
    // One entry per (text, menu command) pair, run through the menu-command interpreter.
    void showCommandMenu(const QVector<QPair<QString, QString>> &entries);
    // One checkable entry per name, the current one checked; choosing runs choose with the name.
    void showChoiceMenu(const QStringList &names, const QString &current, void (CMainFrame::*choose)(QString));
    static void popUpUnder(QMenu *menu, QPushButton *button);
    // The skin's style sheet for the caption row, the status bar and the trade window.
    void restyleWindow();
    static void restyleMainWindows();
    // The floating toolbox dialog of this frame that is the active window, if any.
    CToolBoxLayoutDlg *activeToolBoxDialog() const;
    // Where global shortcuts act: the active main window, or the one owning the
    // active floating dialog, else the primary one.
    bool isShortcutWindow() const;
    QByteArray onOpenDialogService(const QByteArray &topic, const QByteArray &payload);
    void switchViewMessage(const QByteArray &topic, const QJsonObject &message);
    void openDialogMessage(const QJsonObject &message);
    void runModuleCommand(const QJsonObject &message);
    void feedToolBoxDialogs(const QString &id, const QJsonObject &stock, const QJsonObject &param);
    // Quote entry from the framework, then the toast gets the table.
    void refreshServiceStates();
    // The stay-mode toast, created on first use, with a copy of the table.
    void updateServiceToast();
    void showServiceToast();
    void updateConnectionButton(const QString &image);
    void showNoticePopup(const QString &id);
    void sendOnOwnChannel(const QByteArray &topic, const QJsonObject &payload);
    bool openCustomCommand(const QString &cmd, const QString &title);
    bool openHelpCommand(int entry);
    // The saves of the close answer "保存"; one message names what could not be written.
    void reportFailedSaves();
    bool openWebFunctionDialog(const QUrl &url);
    // The navigation follows the page: on activation of a fixed view, on a page change.
    void selectNavigationForView(CLayoutView *view);
    // Outside a page change, rows are left as they are.
    void syncNavigationToPage(QWidget *page, bool pageChange = true);
    // A bar of parent's type-0 children, each in the switch-item map.
    Quillon::CSwitchEx *createNavigationBar(Quillon::MenuItemConfig *parent);
    void selectDefaultChild(Quillon::CSwitchEx *bar, Quillon::MenuItemConfig *item);
    void showNavigationRow(QStackedWidget *row, Quillon::CSwitchEx *bar);

    QByteArray m_frameId;
    Quillon::CQuillonConnection &m_connection;
    CViewContainer *m_viewContainer = nullptr;
    QPointer<QWidget> m_currentLayoutView;
    CMainFrameClient *m_client = nullptr;
    QList<QWidget *> m_viewPages;
    Quillon::CSwitchEx *m_leftSwitch = nullptr;
    CImageButtonEX *m_historyButton = nullptr;
    CImageButtonEX *m_accountButton = nullptr;
    CImageButton *m_connectionButton = nullptr;
    CImageButton *m_newsButton = nullptr;
    CImageButton *m_alertButton = nullptr;
    QPoint m_dragPoint;
    int m_dragRegion = 0;
    LocalCommunication::EndPoint m_endPoint;
    QMap<QWidget *, QPointer<QWidget>> m_hiddenWindows;
    QPointer<QWidget> m_tradeWindow;
    QMap<Quillon::MenuItemConfig *, Quillon::SwitchItem *> m_switchItems;
    QMap<Quillon::MenuItemConfig *, Quillon::CSwitchEx *> m_subNavigation;
    QMap<Quillon::MenuItemConfig *, Quillon::CSwitchEx *> m_subNavigation2;
    Quillon::CTabBarEX *m_historyTabBar = nullptr;
    // Set while a page is being made current, and while the container's own activation
    // of a page is handled: the page change either causes is part of the same switch.
    QWidget *m_activatingView = nullptr;
    QWidget *m_containerActivation = nullptr;
    CToolBoxDlg *m_toolBoxPalette = nullptr; // the toolbox palette, created on first use
    QWidget *m_toolBoxButton = nullptr;
    QMap<QString, QList<QPointer<QDialog>>> m_toolBoxDialogGroups;
    ConnectionTable m_connections;
    mutable QReadWriteLock m_connectionLock{QReadWriteLock::Recursive};
    bool m_popServiceToast = false;
    CScrollingWidget *m_serviceToast = nullptr;
    QJsonObject m_tradePageStock;
    QJsonArray m_unrestoredToolBoxDialogs;
    // Restored before this window first shows: raised over it once it is up.
    QList<QPointer<QDialog>> m_dialogsToRaise;
};
