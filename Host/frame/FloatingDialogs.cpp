/*
 * Opens, tracks, saves and restores the floating dialogs of one main window. The view container
 * holds the list of open dialogs; this class adds the groups by configuration identifier, the
 * count of configured dialogs and the saved entries that failed to open. A configuration passes
 * through openConfig into setGroup, feed reaches its dialogs later, and dialogFinished takes them
 * out. Restored dialogs are shown through the window queue, and raiseRestored lifts those shown
 * before the window. restore has to run before the first save, which writes only open dialogs and
 * the entries restore kept.
 */
#include "frame/FloatingDialogs.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/LogCategories.h"
#include "core/RestoreBudget.h"
#include "core/SchemeStore.h"
#include "ToolBox/ToolBoxDlg.h"
#include "ToolBox/ToolBoxLayoutDlg.h"
#include "panels/PanelEditor.h"
#include "views/ViewContainer.h"

#include <QDebug>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QUuid>

#include <algorithm>

CFloatingDialogs::CFloatingDialogs(QWidget &frame, const QByteArray &frameId, CViewContainer &views)
    : m_frame(frame)
    , m_frameId(frameId)
    , m_views(views)
{
}

CFloatingDialogs::~CFloatingDialogs()
{
    delete m_palette;
}

CToolBoxDlg *CFloatingDialogs::palette()
{
    if (!m_palette) {
        m_palette = new CToolBoxDlg(m_frameId, &m_frame);
        m_palette->setFixedSize(420, 446);
        m_palette->hide();
    }
    return m_palette;
}

void CFloatingDialogs::setPaletteAnchor(QWidget *button)
{
    m_anchor = button;
}

void CFloatingDialogs::showPalette()
{
    CToolBoxDlg *dialog = palette();
    // A palette already on screen stays where the user moved it.
    if (!dialog->isHidden())
        return;
    // Under the caption button that opens it, on the button's screen.
    if (m_anchor && m_anchor->isVisible()) {
        // The button's lower left corner in screen coordinates: a button 30 high at (1200, 0)
        // gives (1200, 30), and the 420 by 446 palette is wanted from there.
        const QPoint corner = m_anchor->mapToGlobal(QPoint(0, m_anchor->height()));
        // Null when the corner lies on no screen; the palette then goes to the corner unadjusted.
        QScreen *screen = QGuiApplication::screenAt(corner);
        const QRect wanted(corner, dialog->size());
        dialog->move(screen ? CToolBoxLayoutDlg::keepInside(wanted, screen->availableGeometry()) : corner);
    }
    dialog->show();
}

void CFloatingDialogs::togglePalette()
{
    // Only a toggle that has to create the palette places it under the anchor; afterwards it
    // reappears where it was left.
    if (!m_palette)
        showPalette();
    else if (m_palette->isVisible())
        m_palette->hide();
    else
        m_palette->show();
}

QWidget *CFloatingDialogs::showDialog(int dialogNumber)
{
    return palette()->openDialog(dialogNumber);
}

void CFloatingDialogs::showAll()
{
    const QList<QWidget *> dialogs = m_views.toolBoxDialogs();
    for (QWidget *dialog : dialogs) {
        if (!qobject_cast<CToolBoxLayoutDlg *>(dialog))
            continue;
        // Tested first because show() would leave a minimised dialog minimised, while showNormal()
        // also clears that state.
        if (dialog->isMinimized())
            dialog->showNormal();
        else if (dialog->isHidden())
            dialog->show();
        dialog->raise();
    }
}

bool CFloatingDialogs::holds(const QWidget *window) const
{
    // The window's view container opened them and keeps the list.
    const QList<QWidget *> dialogs = m_views.toolBoxDialogs();
    // Compares addresses only, so window is never dereferenced.
    return std::find(dialogs.cbegin(), dialogs.cend(), window) != dialogs.cend();
}

CToolBoxLayoutDlg *CFloatingDialogs::activeDialog(const CAbstractViewContainer &views)
{
    const QList<QWidget *> dialogs = views.toolBoxDialogs();
    for (QWidget *dialog : dialogs) {
        auto *toolBoxDialog = qobject_cast<CToolBoxLayoutDlg *>(dialog);
        if (toolBoxDialog && toolBoxDialog->isActiveWindow())
            return toolBoxDialog;
    }
    return nullptr;
}

void CFloatingDialogs::setGroup(const QString &id, const QList<QDialog *> &dialogs)
{
    // An empty list leaves an earlier group of the same identifier in place.
    if (dialogs.isEmpty())
        return;
    QList<QPointer<QDialog>> guarded;
    for (QDialog *dialog : dialogs) {
        // One connection per dialog, however many lists named it before.
        disconnect(dialog, &QDialog::finished, this, nullptr);
        // The captured pointer stays valid, since the connection disappears with the dialog that
        // emits the signal.
        connect(dialog, &QDialog::finished, this, [this, dialog] { dialogFinished(dialog); });
        guarded.append(dialog);
        // A dialog named by several lists takes up one place of MaxConfiguredDialogs.
        if (!m_configured.contains(dialog))
            m_configured.append(dialog);
    }
    m_groups.insert(id, guarded);
}

QMap<QString, QList<QDialog *>> CFloatingDialogs::groups() const
{
    QMap<QString, QList<QDialog *>> groups;
    for (auto it = m_groups.constBegin(); it != m_groups.constEnd(); ++it) {
        QList<QDialog *> alive;
        for (const QPointer<QDialog> &dialog : it.value()) {
            // Dialogs deleted without finishing are left out of the result; their null entries
            // stay in m_groups until the next dialogFinished clears them.
            if (dialog)
                alive.append(dialog.data());
        }
        if (!alive.isEmpty())
            groups.insert(it.key(), alive);
    }
    return groups;
}

void CFloatingDialogs::dialogFinished(QDialog *dialog)
{
    if (!dialog)
        return;
    m_configured.removeAll(dialog);
    // Every group is searched, because a dialog may have been recorded under more than one
    // identifier. Erasing returns the next position, so the iterator advances only when the group
    // stays.
    for (auto it = m_groups.begin(); it != m_groups.end();) {
        QList<QPointer<QDialog>> &dialogs = it.value();
        // Runs backwards, so that removing an entry does not shift those still to be checked.
        for (int i = dialogs.size() - 1; i >= 0; --i) {
            if (!dialogs.at(i) || dialogs.at(i).data() == dialog)
                dialogs.removeAt(i);
        }
        if (dialogs.isEmpty())
            it = m_groups.erase(it);
        else
            ++it;
    }
}

void CFloatingDialogs::openConfig(const QJsonObject &config)
{
    CToolBoxDlg *launcher = palette();
    // One link group serves all dialogs of the configuration, so it is found before anything is
    // opened.
    const QString group = CToolBoxDlg::freeLinkGroup();
    if (group.isEmpty())
        return;

    // Passing through QUuid gives one spelling, lower case in braces, whichever way the message
    // wrote it. feed looks its id up unchanged and therefore needs this same form.
    const QString id = QUuid(config.value(QStringLiteral("unique_id")).toString()).toString();
    // Only dialogs that still exist hold a place.
    m_configured.removeAll(QPointer<QDialog>());
    const int open = m_configured.size();
    QList<QDialog *> opened;
    const QJsonArray definitions = config.value(QStringLiteral("dialogs")).toArray();
    // Nor past the dialogs a start builds: each would be refused with a box of its own.
    const int room = std::max(0, std::min(MaxConfiguredDialogs - open,
                                          CRestoreBudget::MaxDialogs - CHostContext::instance().arrangement().dialogs));
    // room is the smaller of two remainders. If the maximum is M, 3 configured dialogs are open
    // and the arrangement counts 5 dialogs, it is M - 5; a negative remainder becomes 0 and
    // nothing opens. A definition that yields no dialog still uses up its turn.
    for (int i = 0; i < definitions.size() && i < room; ++i) {
        if (auto *dialog =
                qobject_cast<QDialog *>(launcher->openDefinitionInGroup(definitions.at(i).toObject(), group)))
            opened.append(dialog);
    }
    // Counts only the definitions beyond room, not those that were tried and gave no dialog.
    if (definitions.size() > room)
        HOST_REPEATED_WARNING(m_warnings, QStringLiteral("toolbox configuration %1: %2 of its %3 dialogs not opened, "
                                                         "%4 dialogs of configurations are open at most, "
                                                         "%5 floating dialogs in all")
                                              .arg(id)
                                              .arg(definitions.size() - room)
                                              .arg(definitions.size())
                                              .arg(MaxConfiguredDialogs)
                                              .arg(CRestoreBudget::MaxDialogs));
    // When no dialog opened, this changes nothing, and an earlier group of this identifier goes on
    // being fed.
    setGroup(id, opened);
}

void CFloatingDialogs::feed(const QString &id, const QJsonObject &stock, const QJsonObject &param)
{
    // A copy of the list, so the loop is unaffected if takeStock leads to a dialog finishing and
    // its group changing. An unknown id gives an empty list.
    const QList<QPointer<QDialog>> dialogs = m_groups.value(id);
    for (const QPointer<QDialog> &dialog : dialogs) {
        // The cast gives null for a deleted dialog as well as for another dialog class, and both
        // are skipped.
        if (auto *panelDialog = qobject_cast<CToolBoxLayoutDlg *>(dialog.data()))
            panelDialog->takeStock(stock, param);
    }
}

void CFloatingDialogs::restore()
{
    // Cleared first, so that a repeated restore does not keep the same failed entries twice.
    m_unrestored = QJsonArray();
    CSchemeStore &schemes = CHostContext::instance().schemes();
    const QJsonArray dialogs = schemes.toolBoxLayoutDlgs();
    if (dialogs.isEmpty())
        return;
    qCDebug(lcHostScheme) << dialogs;
    // Entries beyond the budget are not written back like those that failed to open: they
    // would be dropped again at every start. The file keeps them until the next save, which
    // first keeps it aside.
    CRestoreBudget &budget = CHostContext::instance().restoreBudget();
    const CRestoreBudget::Scope file(budget, CRestoreBudget::Source::UserFile, schemes.toolBoxDialogFilePath());
    for (const QJsonValue &value : dialogs) {
        if (!budget.take(CRestoreBudget::Kind::Dialog))
            continue;
        const QJsonObject entry = value.toObject();
        qCDebug(lcHostScheme) << entry;
        QDialog *dialog = m_views.openToolBoxDialog(entry);
        if (!dialog) {
            // Not shown in this run, still the user's: written back as it was.
            m_unrestored.append(value);
            continue;
        }
        // The settings dialog keeps no state of its own.
        if (auto *layoutDialog = qobject_cast<CToolBoxLayoutDlg *>(dialog))
            layoutDialog->restoreState(entry, m_frame.screen());
        // After the windows of the scheme, each in a turn of its own.
        // The dialogs have no parent: their window may be gone by their turn.
        const QPointer<CFloatingDialogs> self(this);
        // The queue may run this after the window's controller is gone: the dialog is still shown,
        // but no longer noted for raising. With the window already visible there is nothing to
        // note, since the dialog comes up after it.
        CHostContext::instance().windowShowQueue().enqueue(dialog, [self](QWidget &shown) {
            shown.show();
            if (self && !self->m_frame.isVisible())
                self->m_toRaise.append(qobject_cast<QDialog *>(&shown));
        });
    }
}

ArrangementCounts CFloatingDialogs::arrangement() const
{
    ArrangementCounts counts;
    const QList<QWidget *> open = m_views.toolBoxDialogs();
    for (QWidget *widget : open) {
        // Counts the same dialogs that save() writes, so the two have to change together. A dialog
        // without a panel adds no nodes.
        if (auto *dialog = qobject_cast<CToolBoxLayoutDlg *>(widget)) {
            ++counts.dialogs;
            if (const CPanelEditor *panel = dialog->panel())
                counts.nodes += panel->builtNodes();
        }
    }
    // Written back as they were: the next start takes them first.
    counts.dialogs += m_unrestored.size();
    return counts;
}

bool CFloatingDialogs::save(QString *error)
{
    QJsonArray dialogs;
    const QList<QWidget *> open = m_views.toolBoxDialogs();
    for (QWidget *widget : open) {
        if (auto *dialog = qobject_cast<CToolBoxLayoutDlg *>(widget))
            dialogs.append(dialog->saveState());
    }
    // Kept entries go in unchanged after the open dialogs, so an entry that could not open
    // survives any number of saves.
    for (const QJsonValue &entry : qAsConst(m_unrestored))
        dialogs.append(entry);
    return CHostContext::instance().schemes().saveToolBoxLayoutDlgs(dialogs, error);
}

void CFloatingDialogs::raiseRestored()
{
    if (m_toRaise.isEmpty())
        return;
    // After the window is mapped, or it would cover them.
    QTimer::singleShot(0, this, [this] {
        // The list is read when the timer fires, so dialogs shown in the meantime are included. It
        // is emptied before raising, which leaves nothing to do for a second pending call. Dialogs
        // closed and deleted by then read null, and the timer does not fire once this object is
        // destroyed.
        const auto dialogs = m_toRaise;
        m_toRaise.clear();
        for (const QPointer<QDialog> &dialog : dialogs) {
            if (dialog)
                dialog->raise();
        }
    });
}
