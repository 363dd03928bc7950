#pragma once
// The process-wide state below the application: the framework's configuration,
// the configuration stores, the notice store, the trade library, the open main
// windows and the flags every layer reads. Created on first use; the application
// facade drives its start-up and shut-down.

#include "core/IdleWorkQueue.h"
#include "core/IMainWindow.h"
#include "core/InfoProvider.h"
#include "core/JsonConvert.h"
#include "core/ModalWaits.h"
#include "core/PictureFiles.h"
#include "core/RestoreBudget.h"
#include "core/TradeLockState.h"
#include "core/WindowShowQueue.h"

#include <Quillon/QuillonTypes.h>
#include <Quillon/SystemConfig.h>

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class CLayoutDocuments;
class CMenuStore;
class CSchemeStore;
class CShortcutKeys;
class CTradeLibrary;
class CViewTemplateStore;
class IHostPrompts;
class CAbstractViewContainer;
class IMainWindow;
class QUrl;
class QWidget;

class CHostContext : public QObject
{
    Q_OBJECT

public:
    static CHostContext &instance();
    ~CHostContext() override;

    Quillon::CSystemConfig &systemConfig() { return m_systemConfig; }
    // Market code 255 (as a signed byte), everything else zero: no stock.
    const Quillon::tagCodeWithName &emptyStock() const { return m_emptyStock; }
    QSize defaultFrameSize() const { return m_defaultFrameSize; }
    CInfoProvider &infoProvider() { return m_infoProvider; }

    CSchemeStore &schemes() { return *m_schemes; }
    CViewTemplateStore &templates() { return *m_templates; }
    CLayoutDocuments &layouts() { return *m_layouts; }
    CMenuStore &menus() { return *m_menus; }
    CTradeLibrary &tradeLibrary() { return *m_tradeLibrary; }
    // The framework's shortcut table by key text: what a key press asks.
    const CShortcutKeys &shortcutKeys() const { return *m_shortcutKeys; }
    // What restoring the user's files may build: the start, a scheme loaded, a page loaded.
    CRestoreBudget &restoreBudget() { return m_restoreBudget; }
    // The windows and dialogs a restore opens, shown one per turn of the event loop.
    CWindowShowQueue &windowShowQueue() { return m_windowShowQueue; }
    // Work that waits until those windows have shown and the event loop is idle.
    CIdleWorkQueue &idleWorkQueue() { return m_idleWorkQueue; }
    // The pictures of files that buttons show, decoded once at their size, their bytes bounded.
    CPictureFiles &pictureFiles() { return m_pictureFiles; }

    // Who answers the stores' questions; not owned. Null restores the default,
    // which declines every question with a warning.
    IHostPrompts &prompts() const;
    void setPrompts(IHostPrompts *prompts);

    // Web dialogs live in a layer above; the application installs the opener.
    using WebDialogOpener = std::function<void(QWidget *parent, CAbstractViewContainer *container, const QUrl &url,
                                               const QString &title, int width, int height, bool scrollBars)>;
    void setWebDialogOpener(WebDialogOpener opener) { m_webDialogOpener = std::move(opener); }
    // False (with a warning) while no opener is installed.
    bool openWebDialog(QWidget *parent, CAbstractViewContainer *container, const QUrl &url, const QString &title,
                       int width, int height, bool scrollBars);

    // Open main windows, the primary one first.
    void registerFrame(IMainWindow *frame);
    void unregisterFrame(IMainWindow *frame);
    QList<IMainWindow *> mainWindows() const { return m_frames; }
    IMainWindow *primaryWindow() const;
    // The primary window's widget, for parents and positions; null without windows.
    QWidget *primaryWindowWidget() const;
    // The window of that frame identifier, else the primary one.
    IMainWindow *findMainWindow(const QByteArray &frameId) const;
    // The open free panels of every window, summed per panel type; counted afresh on each call.
    PanelOpenCounts openPanelCounts() const;
    // What a scheme saved now would keep of every window; counted afresh on each call.
    ArrangementCounts arrangement() const;
    // Closes every main window but the primary one, the last first; the number left (a window
    // that refused to close stays).
    int closeSubFrames();
    // The user's waits (boxes, prompts, dialogs), one at a time for the whole program.
    CModalWaits &modalWaits() { return m_modalWaits; }
    // While a box, prompt or dialog waits, whatever its parent: the one to answer brought to the
    // front and activated, and true. What closes, quits or rebuilds main windows asks first and
    // leaves them as they are then: a box is answered before anything it may return into goes.
    bool raiseWaitingBox() const { return m_modalWaits.raiseWaiting(); }

    // Trade panels follow it; the frame's module messages set it.
    CTradeLockState &tradeLock() { return m_tradeLock; }
    bool tradeLockedFlag() const { return m_tradeLock.isLocked(); }
    void setTradeLockedFlag(bool locked) { m_tradeLock.setLocked(locked); }
    bool quittingFlag() const { return m_quitting; }
    void setQuittingFlag(bool quitting) { m_quitting = quitting; }
    bool restartFlag() const { return m_restart; }
    void setRestartFlag(bool restart) { m_restart = restart; }
    // 3: the quote service runs in its second mode.
    int quoteMode() const { return m_quoteMode; }
    void setQuoteMode(int mode) { m_quoteMode = mode; }
    bool isClipboardMonitorOn() const { return m_clipboardMonitor; }
    void toggleClipboardFlag() { m_clipboardMonitor = !m_clipboardMonitor; }

    const MenuRightsTree &menuRights() const { return m_menuRights; }
    void setMenuRights(const MenuRightsTree &rights) { m_menuRights = rights; }

    // Open floating toolbox dialogs and their link groups; dialogs that are gone drop out.
    QMap<QWidget *, QString> toolBoxDialogGroups() const;
    void setToolBoxDialogGroup(QWidget *dialog, const QString &group);
    void removeToolBoxDialogGroup(QWidget *dialog);

    // Sets the flags, shows the message on the primary window and closes it; with
    // no window the event loop just ends. While a box waits, the quit follows its answer.
    void quitApplication(const QString &message, bool restart);

    // Back to the state before start-up (frames, flags, documents).
    void reset();

signals:
    void mainframeVisible(bool visible);
    // A lower layer opened main windows of its own; their titles are the application's to set.
    void mainWindowsAdded();

private:
    CHostContext();
    Q_DISABLE_COPY(CHostContext)

    Quillon::CSystemConfig m_systemConfig;
    Quillon::tagCodeWithName m_emptyStock;
    QSize m_defaultFrameSize;
    CInfoProvider m_infoProvider;
    std::unique_ptr<CSchemeStore> m_schemes;
    std::unique_ptr<CViewTemplateStore> m_templates;
    std::unique_ptr<CLayoutDocuments> m_layouts;
    std::unique_ptr<CMenuStore> m_menus;
    std::unique_ptr<CTradeLibrary> m_tradeLibrary;
    std::unique_ptr<CShortcutKeys> m_shortcutKeys;
    std::unique_ptr<IHostPrompts> m_defaultPrompts;
    IHostPrompts *m_prompts = nullptr;
    WebDialogOpener m_webDialogOpener;
    QList<IMainWindow *> m_frames;
    QList<QPair<QPointer<QWidget>, QString>> m_toolBoxDialogGroups;
    CTradeLockState m_tradeLock;
    CRestoreBudget m_restoreBudget;
    CWindowShowQueue m_windowShowQueue;
    CIdleWorkQueue m_idleWorkQueue{m_windowShowQueue};
    CPictureFiles m_pictureFiles;
    CModalWaits m_modalWaits;
    // A quit waits for a box's answer.
    bool m_quitWaits = false;
    std::atomic<bool> m_quitting{false};
    std::atomic<bool> m_restart{false};
    std::atomic<int> m_quoteMode{0};
    bool m_clipboardMonitor = false;
    MenuRightsTree m_menuRights;
};
