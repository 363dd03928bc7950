#pragma once
// A main window of the terminal: one per screen in use, the first is the primary
// one. It holds its client area, its view container and its bus endpoint, shows the
// container's views as pages and keeps its part of the screen scheme; it owns and wires
// the controllers that do the rest: the command interpreter, the module-message router,
// the navigation, the input routing, the connection indicators, the floating dialogs
// and the trade window. The functions below that belong to those are thin entries; an
// entry no part of the window calls says which caller it stands for.

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include "core/InfoProvider.h"
#include "frame/ConnectionInfo.h"
#include "frame/ISchemeWindow.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPair>
#include <QPointer>
#include <QString>

#include <memory>

class CCaptionMenus;
class CCommandInterpreter;
class CConnectionIndicator;
class CFloatingDialogs;
class CFrameBorderResize;
class CFrameInputRouter;
class CFrameNavigation;
class CFramePages;
class CFrameTradeWindow;
class CImageButton;
class CImageButtonEX;
class CMainFrameClient;
class CModuleMessageRouter;
class CSaveFailure;
class CScrollingWidget;
class CStatusTools;
class CToolBoxDlg;
class CViewContainer;
class QDialog;
class QKeyEvent;
class QMenu;
class QMouseEvent;
class QPushButton;
class QScreen;

class CMainFrame : public QMainWindow, public ISchemeWindow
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
    bool holdsWindow(QWidget *window) const override;
    CMainFrameClient *client() const { return m_client; }
    LocalCommunication::EndPoint &endPoint() { return m_endPoint; }
    PanelOpenCounts panelCounts() const override;
    ArrangementCounts arrangement() const override;
    // Summed over every open main window.
    static PanelOpenCounts openPanelCounts();

    // The core's quote mode; the login dialog reads CHostContext's itself.
    static int quoteMode();
    static void setQuoteMode(int mode);

    // A secondary window on that screen showing the frame scheme, shown maximised through the
    // window show queue SubFrameShowDelayMs later at the earliest.
    static CMainFrame *createSubFrame(QJsonObject frameScheme, QScreen *screen);
    static constexpr int SubFrameShowDelayMs = 311;
    // Closes every main window but the primary one; the number left.
    static int closeSubFrames();

    // The bus subscriptions every frame makes, in order: (channel, topics); an
    // empty channel stands for the frame's own identifier.
    static QList<QPair<QByteArray, QList<QByteArray>>> busSubscriptions();

    // Command texts ("cmd", "web", "trade", "custom", "account", "help").
    bool executeCommand(QString cmd, QString title) override;
    // Ends the application through the primary window; the account switch runs
    // CCommandInterpreter's.
    static void exitWithMessage(QString message, bool restart);

    // Pages.
    void activateView(QWidget *view);
    QList<QWidget *> viewPages() const override;
    QWidget *currentPage() const override;
    QWidget *currentLayoutView() const;
    Quillon::CTabBarEX *historyTabBar() const;
    // The history tabs under their button (toggling them places them first).
    void placeHistoryTabs();

    // Trade window (CFrameTradeWindow, whose toggle runs its own show and hide).
    bool toggleTradeWindow() override;
    bool showTradeWindow();
    bool hideTradeWindow();
    void closeTradeWindow();
    QWidget *tradeWindow() const override;
    int webViewPlaces() const override;

    // Screen schemes.
    QJsonObject frameScheme() const override;
    void setFrameScheme(QJsonObject frameScheme) override;
    // One view of a frame scheme, as setFrameScheme opens each (CFramePages).
    QWidget *openViewFromScheme(QJsonObject view, bool front);
    void clearViews() override;
    // Shows the named screen scheme in the main windows, closing surplus ones and
    // creating missing ones; false (nothing changed) when it is missing or has no frames, or
    // while a box waits over a main window (brought to the front).
    // What its views leave out of their web views is told once the windows have shown.
    bool LoadScheme(QString name) override;
    // The scheme saved last, else the default frame scheme under "默认"; saving starts after it.
    void loadInitialScheme();
    void LoadToolBoxLayoutDlg();
    // Chart draw lines of the frame scheme's chart views go to the framework; the scheme
    // store does so itself whenever it reads the scheme file.
    static void applyDrawLineData(QJsonObject frameScheme);

    // Scheme and screen menus (CSchemeMenu, whose menu runs the same on the window that shows
    // it, new and copied schemes on the primary one); names go through checkSchemeName.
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

    QJsonObject tradePageStock() const;

    // Navigation (CFrameNavigation, whose items run its click handler themselves).
    void buildNavigationBar();
    void buildNavigation();
    bool onNavigationItemSelected(Quillon::MenuItemConfig *item);
    void selectNavigationItem(Quillon::MenuItemConfig *item);
    void syncNavigationToCurrentView() override;
    QMetaObject::Connection connectWatchListChanged(QObject *receiver, std::function<void()> slot) override;
    Quillon::CSwitchEx *leftSwitch() const;

    // Connection indicators.
    void initConnectionTable();
    // The trade module's reports (CModuleMessageRouter's signals).
    void setServiceState(int connectionType, int connectionStatus, int tradeType);
    void setServiceLogin(QString object, int connectionType, int loginStatus);
    ConnectionTable connectionTable() const;
    // A default record for a type the table lacks.
    ConnectionInfo connectionInfo(int connectionType) const;
    CImageButton *connectionButton() const;
    CScrollingWidget *serviceToast() const;

    // Dialogs of the help commands, which the command interpreter opens itself.
    void showAboutDialog();
    void showUpgradeNotes();
    // The log upload dialog, without parent; it deletes itself when closed. No menu opens it.
    void showUploadLogDialog();

    // Input of the whole application: global and view shortcuts, edge resizing of
    // this frameless window, keys and mouse for the current page or the active
    // floating toolbox dialog. The filter (CFrameInputRouter) runs the three below itself.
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
    // For a menu action bound to the window: the command, its result dropped. The caption
    // menus reach executeCommand through IMenuCommands.
    void runMenuCommand(QString cmd, QString title);
    // For a grouped dialog's finished: the sender leaves its group. CFloatingDialogs follows
    // the dialogs it groups itself.
    void onToolBoxDialogFinished();
    void onNoticeTime();

    void onViewCreated(QWidget *view, bool front);
    void viewActivated(QWidget *view);
    void viewAttributeChanged(QWidget *view, int i);
    // The pages' titles and the history tabs' clicks: CFramePages follows each page's
    // windowTitleChanged and the tab bar itself. onViewTitleChanged retitles the tab of the
    // page that sent the signal.
    void onViewTitleChanged(QString title);
    void closeViewAt(int index);
    void closeOtherViews();
    void onCurrentViewChanged(int index);
    void toggleHistoryTabs();

    void onModuleMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel);
    void onNewInfoNotify(InfoProviderNotifyType type);
    void showConnected();
    void showDisconnected(QString message);
    void onConnectionComplete(bool ok);
    void onQuoteTypeChanged(int type);
    void onPushServerStateUpdate();
    // The status-bar buttons run their controllers' handlers themselves (CConnectionIndicator,
    // CStatusTools); onStockAlertClicked also answers the module message asking for the alerts.
    void onStatusButtonClicked();
    void openNewsCenter();
    void onStockAlertClicked();
    void showToolBoxPalette();
    // The caption row's menus, under the push button that sent the click.
    void buildAccountMenu();
    void buildSettingsMenu();
    void buildHelpMenu();
    void OnChangeSkin(QString skinName);
    void OnChangeStyle(QString styleName);
    // The settings menu's entries; CCaptionMenus runs the same itself.
    void openSystemSettings();
    void onClipboardMonitorToggled();
    // Menus no button of the caption row opens; a push button's click pops them up.
    void showSchemeMenu();
    void showSkinMenu();
    void showStyleMenu();
    void buildToolsMenu();

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

    // The close question of the primary window: a QMessageBox::StandardButton
    // (Discard, Save or Cancel), 0 when the box was closed without an answer.
    virtual int askSaveAndQuit();

private:
    IMainWindow *addScreen(QJsonObject frameScheme, QScreen *screen) override;
    void createHistoryTabBar();
    void createCaptionBar();
    void initStatusBar();
    void placeOnScreen(QScreen *screen);
    // The default scheme under its name, in this window alone.
    void showDefaultScheme();
    // The skin's style sheet for the caption row, the status bar and the trade window.
    void restyleWindow();
    static void restyleMainWindows();
    QByteArray onOpenDialogService(const QByteArray &topic, const QByteArray &payload);
    // The saves of the close answer "保存"; false when something could not be written, after
    // one message naming what and why.
    bool saveOnClose();
    // A save made on the user's behalf failed while the program runs: one message, over the
    // main window the user works in.
    void tellFailedSave(const CSaveFailure &failure);

    QByteArray m_frameId;
    Quillon::CQuillonConnection &m_connection;
    CViewContainer *m_viewContainer = nullptr;
    CMainFrameClient *m_client = nullptr;
    LocalCommunication::EndPoint m_endPoint;
    QMap<QWidget *, QPointer<QWidget>> m_hiddenWindows;

    // The controllers, each made once the parts it works on exist.
    std::unique_ptr<CFrameTradeWindow> m_trade;
    std::unique_ptr<CConnectionIndicator> m_connections;
    std::unique_ptr<CFrameNavigation> m_navigation;
    std::unique_ptr<CFramePages> m_pages;
    std::unique_ptr<CCommandInterpreter> m_commands;
    std::unique_ptr<CFloatingDialogs> m_dialogs;
    std::unique_ptr<CStatusTools> m_tools;
    std::unique_ptr<CModuleMessageRouter> m_messages;
    std::unique_ptr<CFrameBorderResize> m_borderResize;
    std::unique_ptr<CFrameInputRouter> m_input;
    std::unique_ptr<CCaptionMenus> m_caption;
};
