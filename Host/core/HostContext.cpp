/*
 * Holds the state the whole process shares: the registered main windows, the stores built on one
 * system configuration, the prompts and the quit flags. Windows register themselves or are
 * registered by others, and the first in the list acts as the primary one; counts are gathered by
 * asking each window afresh. Questions to the user go through an exchangeable IHostPrompts, with a
 * declining default behind it. A request to quit waits while a modal box is open, then closes the
 * primary window, or quits the application directly when there is none.
 */
#include "core/HostContext.h"

#include "core/IHostPrompts.h"
#include "core/IMainWindow.h"
#include "core/LayoutDocuments.h"
#include "core/MenuStore.h"
#include "core/SchemeStore.h"
#include "core/ShortcutKeys.h"
#include "core/TradeLibrary.h"
#include "core/ViewTemplateStore.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUrl>
#include <QWidget>

#include <utility>

namespace {

// Until the application installs its dialogs nobody can answer: every question is declined.
class CNoPrompts final : public IHostPrompts
{
public:
    bool confirm(QWidget *, const QString &text) override
    {
        qWarning().noquote() << "No one to answer:" << text;
        return false;
    }
    void warn(QWidget *, const QString &, const QString &text) override { qWarning().noquote() << text; }
    void inform(QWidget *, const QString &text) override { qInfo().noquote() << text; }
    // The empty string stands for a cancelled choice, as in the two choosers further down.
    QString saveFileName(QWidget *, const QString &title, const QString &, const QString &) override
    {
        qWarning().noquote() << "No one to choose a file:" << title;
        return QString();
    }
    // False tells the caller that no name was given; the reference meant for it is not written.
    bool inputName(QWidget *, const QString &title, const QString &, const QString &, int, QString &) override
    {
        qWarning().noquote() << "No one to type a name:" << title;
        return false;
    }
    QString existingDirectory(QWidget *, const QString &caption, const QString &) override
    {
        qWarning().noquote() << "No one to choose a directory:" << caption;
        return QString();
    }
    QString openFileName(QWidget *, const QString &caption, const QString &, const QString &) override
    {
        qWarning().noquote() << "No one to choose a file:" << caption;
        return QString();
    }
};

} // namespace

CHostContext &CHostContext::instance()
{
    static CHostContext context;
    return context;
}

CHostContext::CHostContext()
    : m_defaultFrameSize(1024, 768)
    , m_defaultPrompts(std::make_unique<CNoPrompts>())
{
    m_emptyStock = Quillon::tagCodeWithName();
    m_emptyStock.setcode = -1;
    // Must be set before the template store is built, which is handed this pointer.
    m_prompts = m_defaultPrompts.get();
    m_schemes = std::make_unique<CSchemeStore>(*this);
    m_templates = std::make_unique<CViewTemplateStore>(m_systemConfig, m_prompts);
    m_layouts = std::make_unique<CLayoutDocuments>(m_systemConfig);
    m_menus = std::make_unique<CMenuStore>(m_systemConfig);
    m_tradeLibrary = std::make_unique<CTradeLibrary>();
    m_shortcutKeys = std::make_unique<CShortcutKeys>(m_systemConfig);
}

CHostContext::~CHostContext() = default;

IHostPrompts &CHostContext::prompts() const
{
    return *m_prompts;
}

void CHostContext::setPrompts(IHostPrompts *prompts)
{
    // Null brings back the declining default, so m_prompts always points to an object. The
    // installed prompts are not owned here and must outlive their use.
    m_prompts = prompts ? prompts : m_defaultPrompts.get();
    // The template store has a prompts pointer of its own, which would go on naming the previous
    // object without this call.
    m_templates->setPrompts(m_prompts);
}

void CHostContext::registerFrame(IMainWindow *frame)
{
    // A second registration is ignored, so a window is counted once and keeps its place in the
    // list.
    if (frame && !m_frames.contains(frame))
        m_frames.append(frame);
}

void CHostContext::unregisterFrame(IMainWindow *frame)
{
    m_frames.removeAll(frame);
}

IMainWindow *CHostContext::primaryWindow() const
{
    // When the first window is unregistered, the next one in order of registration takes its
    // place.
    return m_frames.isEmpty() ? nullptr : m_frames.first();
}

QWidget *CHostContext::primaryWindowWidget() const
{
    IMainWindow *primary = primaryWindow();
    return primary ? primary->windowWidget() : nullptr;
}

IMainWindow *CHostContext::findMainWindow(const QByteArray &frameId) const
{
    for (IMainWindow *frame : m_frames) {
        if (frame->frameId() == frameId)
            return frame;
    }
    // An unknown identifier gives the primary window, so the result is null only when no window is
    // registered. A caller that needs an exact match must compare frameId itself.
    return primaryWindow();
}

PanelOpenCounts CHostContext::openPanelCounts() const
{
    PanelOpenCounts counts;
    for (IMainWindow *frame : m_frames) {
        const PanelOpenCounts own = frame->panelCounts();
        // Added up key by key: 2 panels of a kind in one window and 1 in another give 3.
        for (auto it = own.constBegin(); it != own.constEnd(); ++it)
            counts[it.key()] += it.value();
    }
    return counts;
}

ArrangementCounts CHostContext::arrangement() const
{
    ArrangementCounts counts;
    for (IMainWindow *frame : m_frames)
        counts += frame->arrangement();
    return counts;
}

int CHostContext::closeSubFrames()
{
    // Works on a copy, since unregisterFrame changes m_frames during the loop. Windows go from the
    // newest to the second; the first is not touched.
    QList<IMainWindow *> frames = m_frames;
    while (frames.size() > 1) {
        IMainWindow *last = frames.takeLast();
        // A window that refuses to close stays registered and the loop goes on to the next. With
        // three windows of which the middle one refuses, the result is 2.
        if (last->windowWidget()->close())
            unregisterFrame(last);
    }
    return m_frames.size();
}

QMap<QWidget *, QString> CHostContext::toolBoxDialogGroups() const
{
    QMap<QWidget *, QString> groups;
    for (const auto &entry : m_toolBoxDialogGroups) {
        // The entry's pointer turns null when its dialog is destroyed, so dialogs that are gone
        // are left out here even before the list is tidied.
        if (entry.first)
            groups.insert(entry.first.data(), entry.second);
    }
    return groups;
}

void CHostContext::setToolBoxDialogGroup(QWidget *dialog, const QString &group)
{
    // Removing first keeps one entry for each dialog, the latest group winning. With a null dialog
    // the call only drops entries of destroyed ones.
    removeToolBoxDialogGroup(dialog);
    if (dialog)
        m_toolBoxDialogGroups.append({dialog, group});
}

void CHostContext::removeToolBoxDialogGroup(QWidget *dialog)
{
    // Entries of dialogs that are gone go with any change.
    for (int i = m_toolBoxDialogGroups.size() - 1; i >= 0; --i) {
        const QPointer<QWidget> &entry = m_toolBoxDialogGroups.at(i).first;
        // The loop runs from the back, so a removal shifts only entries that were already looked
        // at.
        if (!entry || entry.data() == dialog)
            m_toolBoxDialogGroups.removeAt(i);
    }
}

bool CHostContext::openWebDialog(QWidget *parent, CAbstractViewContainer *container, const QUrl &url,
                                 const QString &title, int width, int height, bool scrollBars)
{
    if (!m_webDialogOpener) {
        qWarning().noquote() << "openWebDialog: no web dialogs in this process";
        return false;
    }
    // The opener's outcome is not passed on: true means that it was called.
    m_webDialogOpener(parent, container, url, title, width, height, scrollBars);
    return true;
}

void CHostContext::quitApplication(const QString &message, bool restart)
{
    // Asked by a module or a page, not by the user: it follows the answer of a box that waits,
    // in a turn after that box's caller has gone on from it. Asked again meanwhile, it still
    // comes once.
    if (m_modalWaits.isWaiting()) {
        m_modalWaits.raiseWaiting();
        // The exchange lets only the first request queue a turn; later ones made meanwhile are
        // dropped with their message and restart, so the first one's values stand.
        if (!std::exchange(m_quitWaits, true)) {
            m_modalWaits.afterWaits(this, [this, message, restart] {
                // The flag is cleared before the call is repeated, so that the repeated call can
                // queue itself again if another box is waiting by then. If reset has cleared it in
                // the meantime, nothing happens.
                if (std::exchange(m_quitWaits, false))
                    quitApplication(message, restart);
            });
        }
        return;
    }
    // Both flags are set before the message and the close, so that code running during either
    // already sees them.
    m_restart = restart;
    m_quitting = true;
    IMainWindow *primary = primaryWindow();
    if (!primary) {
        QCoreApplication::quit();
        return;
    }
    if (!message.isEmpty())
        prompts().inform(primary->windowWidget(), message);
    primary->windowWidget()->close();
}

void CHostContext::reset()
{
    // The windows are only forgotten, not closed. The prompts, the web dialog opener and the
    // toolbox groups are left as they are.
    m_frames.clear();
    m_restart = false;
    m_quitting = false;
    // Also cancels a quit that is still queued behind a modal box.
    m_quitWaits = false;
    m_schemes->clear();
    m_menus->clear();
    m_layouts->clear();
    m_templates->clear();
}
