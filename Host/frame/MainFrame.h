#pragma once
// A main window of the terminal: one per screen in use, the first is the primary
// one. It holds its client area, its view container and its bus endpoint, shows the
// container's views as pages and keeps its part of the screen scheme; it owns and wires
// the controllers that do the rest: the command interpreter, the module-message router,
// the navigation, the input routing, the connection indicators, the floating dialogs
// and the trade window. The program reaches them through the window's entries below;
// each controller is also at hand through its accessor.

#include <EndPoint.h>
#include <Quillon/Quillon.h>

#include "core/InfoProvider.h"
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
class CMainFrameClient;
class CModuleMessageRouter;
class CSaveFailure;
class CStatusTools;
class CViewContainer;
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

    // The controllers, each made with the window.
    CFramePages &pages() { return *m_pages; }
    CCommandInterpreter &commands() { return *m_commands; }
    CFloatingDialogs &floatingDialogs() { return *m_dialogs; }
    CFrameNavigation &navigation() { return *m_navigation; }
    CConnectionIndicator &connections() { return *m_connections; }
    CFrameTradeWindow &trade() { return *m_trade; }
    CFrameInputRouter &input() { return *m_input; }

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

    // Pages.
    QList<QWidget *> viewPages() const override;
    QWidget *currentPage() const override;

    // Trade window (CFrameTradeWindow, whose toggle runs its own show and hide).
    bool toggleTradeWindow() override;
    void closeTradeWindow();
    QWidget *tradeWindow() const override;
    int webViewPlaces() const override;

    // Screen schemes.
    QJsonObject frameScheme() const override;
    void setFrameScheme(QJsonObject frameScheme) override;
    void clearViews() override;
    // Shows the named screen scheme in the main windows, closing surplus ones and
    // creating missing ones; false (nothing changed) when it is missing or has no frames, or
    // while a box waits over a main window (brought to the front).
    // What its views leave out of their web views is told once the windows have shown.
    bool LoadScheme(QString name) override;
    // The scheme saved last, else the default frame scheme under "默认"; saving starts after it.
    void loadInitialScheme();
    void LoadToolBoxLayoutDlg();
    // Writes the open floating toolbox dialogs to "toolboxLayoutDlg.json", followed by the
    // entries of the file that this run could not reopen. False (error says why) when it failed.
    bool saveToolBoxLayoutDlg(QString *error = nullptr);
    // A toolbox dialog of the palette, by number.
    QWidget *showToolBoxDialog(int dialogNumber) override;

    // Navigation (CFrameNavigation, whose items run its click handler themselves).
    void buildNavigationBar();
    void buildNavigation();
    void syncNavigationToCurrentView() override;
    QMetaObject::Connection connectWatchListChanged(QObject *receiver, std::function<void()> slot) override;

    // Connection indicators.
    void initConnectionTable();
    // The trade module's reports (CModuleMessageRouter's signals).
    void setServiceState(int connectionType, int connectionStatus, int tradeType);
    void setServiceLogin(QString object, int connectionType, int loginStatus);

    // The log upload dialog, without parent; it deletes itself when closed. No menu opens it.
    void showUploadLogDialog();

    // Input of the whole application: global and view shortcuts, edge resizing of
    // this frameless window, keys and mouse for the current page or the active
    // floating toolbox dialog (CFrameInputRouter).
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Skin switches restyle every main window; top-level widgets do not repaint meanwhile.
    void freezeTopLevelUpdates();
    void thawTopLevelUpdates();

signals:
    void OnZxgChanged();

public slots:
    void onNoticeTime();

    void onViewCreated(QWidget *view, bool front);
    void viewActivated(QWidget *view);
    void viewAttributeChanged(QWidget *view, int i);
    void toggleHistoryTabs();

    void onModuleMessage(const QByteArray &topic, const QByteArray &payload, const QByteArray &channel);
    void onNewInfoNotify(InfoProviderNotifyType type);
    void showConnected();
    void showDisconnected(QString message);
    void onConnectionComplete(bool ok);
    void onQuoteTypeChanged(int type);
    void onPushServerStateUpdate();
    // The module message asking for the condition alerts.
    void onStockAlertClicked();
    void showToolBoxPalette();
    // The caption row's menus, under the push button that sent the click.
    void buildAccountMenu();
    void buildSettingsMenu();
    void buildHelpMenu();
    void OnChangeSkin(QString skinName);
    void OnChangeStyle(QString styleName);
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
