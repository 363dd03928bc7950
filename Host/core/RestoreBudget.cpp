#include "core/RestoreBudget.h"

#include "core/LayoutBounds.h"

#include <SaveFile.h>

#include <QDebug>

#include <algorithm>
#include <climits>

namespace {

int kindIndex(CRestoreBudget::Kind kind)
{
    return static_cast<int>(kind);
}

} // namespace

CRestoreBudget::Scope::Scope(CRestoreBudget &budget, Source source, const QString &name)
    : m_budget(budget)
{
    m_budget.open(source, name);
}

CRestoreBudget::Scope::~Scope()
{
    m_budget.close();
}

CRestoreBudget::CRestoreBudget() = default;

CRestoreBudget::~CRestoreBudget() = default;

int CRestoreBudget::sourceOf(const QString &name, bool userFile)
{
    for (int i = 0; i < m_dropped.size(); ++i) {
        if (m_dropped.at(i).name == name && m_dropped.at(i).userFile == userFile)
            return i;
    }
    Dropped dropped;
    dropped.name = name;
    dropped.userFile = userFile;
    m_dropped.append(dropped);
    return m_dropped.size() - 1;
}

void CRestoreBudget::open(Source source, const QString &name)
{
    if (m_scopes.isEmpty())
        m_restoreName = source == Source::Restore ? name : QString();
    Level level;
    level.source = source;
    level.name = name;
    if (source == Source::UserFile)
        level.sourceIndex = sourceOf(name, true);
    else if (source == Source::Restore || m_scopes.isEmpty())
        level.sourceIndex = sourceOf(name, false);
    else
        level.sourceIndex = m_scopes.last().sourceIndex;
    m_scopes.append(level);
}

void CRestoreBudget::close()
{
    if (m_scopes.isEmpty())
        return;
    m_scopes.removeLast();
    if (!m_scopes.isEmpty())
        return;
    report();
    m_dropped.clear();
    m_taken.fill(0);
    m_reserved.fill(0);
}

int CRestoreBudget::remaining(Kind kind) const
{
    if (m_scopes.isEmpty())
        return INT_MAX;
    const int most = limitOf(kind);
    return most == INT_MAX ? INT_MAX : qMax(0, most - m_taken.at(kindIndex(kind)));
}

void CRestoreBudget::reserve(Kind kind, int count)
{
    if (!m_scopes.isEmpty())
        m_reserved[kindIndex(kind)] = qMax(0, count);
}

bool CRestoreBudget::spent(Kind kind) const
{
    return remaining(kind) <= m_reserved.at(kindIndex(kind));
}

bool CRestoreBudget::take(Kind kind)
{
    if (m_scopes.isEmpty())
        return true;
    Reason refused = ReasonCount;
    switch (kind) {
    case Kind::Panel: {
        Level *page = nullptr;
        for (int i = m_scopes.size() - 1; i >= 0 && !page; --i) {
            if (m_scopes.at(i).source == Source::Page)
                page = &m_scopes[i];
        }
        if (page && page->pagePanels >= MaxPagePanels)
            refused = PagePanelLimit;
        else if (spent(kind))
            refused = PanelLimit;
        else if (page)
            ++page->pagePanels;
        break;
    }
    case Kind::Dialog:
        if (spent(kind))
            refused = DialogLimit;
        else if (spent(Kind::Panel))
            // Every floating dialog holds a panel, which is one of the restore's panels.
            refused = DialogWithoutPanels;
        break;
    case Kind::Workspace: refused = WorkspaceRepeated; break;
    default:
        if (spent(kind))
            refused = limitReason(kind);
        break;
    }
    if (refused != ReasonCount) {
        refuse(refused, 1);
        return false;
    }
    ++m_taken[kindIndex(kind)];
    return true;
}

void CRestoreBudget::drop(Kind kind, int count)
{
    if (m_scopes.isEmpty() || count <= 0)
        return;
    // Nodes a caller drops are those beyond one description's own bound.
    refuse(kind == Kind::Node ? DescriptionNodeLimit : limitReason(kind), count);
}

int CRestoreBudget::limitOf(Kind kind)
{
    switch (kind) {
    case Kind::Frame: return MaxFrames;
    case Kind::View: return MaxViews;
    case Kind::Page: return MaxPages;
    case Kind::Panel: return MaxPanels;
    case Kind::Dialog: return MaxDialogs;
    case Kind::Notice: return MaxNotices;
    case Kind::Workspace: return INT_MAX;
    case Kind::Node: return MaxNodes;
    }
    return INT_MAX;
}

CRestoreBudget::Reason CRestoreBudget::limitReason(Kind kind)
{
    switch (kind) {
    case Kind::Frame: return FrameLimit;
    case Kind::View: return ViewLimit;
    case Kind::Page: return PageLimit;
    case Kind::Panel: return PanelLimit;
    case Kind::Dialog: return DialogLimit;
    case Kind::Notice: return NoticeLimit;
    case Kind::Workspace: return WorkspaceRepeated;
    case Kind::Node: return NodeLimit;
    }
    return ReasonCount;
}

void CRestoreBudget::refuse(Reason reason, int count)
{
    Dropped &dropped = m_dropped[m_scopes.last().sourceIndex];
    const bool first = std::all_of(dropped.counts.begin(), dropped.counts.end(), [](int n) { return n == 0; });
    dropped.counts[reason] += count;
    // Marked at once: any write of the file from now on, even one within this restore,
    // keeps what the user had.
    if (first && dropped.userFile)
        SaveFile::markTrimmed(dropped.name);
}

QString CRestoreBudget::reasonText(Reason reason, int count)
{
    const QString n = QString::number(count);
    switch (reason) {
    case FrameLimit: return QStringLiteral("%1 windows (at most %2)").arg(n).arg(MaxFrames);
    case ViewLimit: return QStringLiteral("%1 views (at most %2 in all)").arg(n).arg(MaxViews);
    case WorkspaceRepeated: return QStringLiteral("%1 workspace entries (one workspace per window)").arg(n);
    case PageLimit: return QStringLiteral("%1 pages (at most %2 in all)").arg(n).arg(MaxPages);
    case PagePanelLimit: return QStringLiteral("%1 panels (at most %2 per page)").arg(n).arg(MaxPagePanels);
    case PanelLimit:
        return QStringLiteral("%1 panels (at most %2 in all, the floating dialogs' among them)").arg(n).arg(MaxPanels);
    case DialogLimit: return QStringLiteral("%1 floating dialogs (at most %2)").arg(n).arg(MaxDialogs);
    case DialogWithoutPanels:
        return QStringLiteral("%1 floating dialogs (no panel left of the %2 in all)").arg(n).arg(MaxPanels);
    case NoticeLimit: return QStringLiteral("%1 notices (at most %2)").arg(n).arg(MaxNotices);
    case NodeLimit: return QStringLiteral("%1 layout nodes (at most %2 in all)").arg(n).arg(MaxNodes);
    case DescriptionNodeLimit:
        return QStringLiteral("%1 layout nodes (at most %2 in one description)").arg(n).arg(LayoutBounds::MaxNodes);
    case ReasonCount: break;
    }
    return QString();
}

void CRestoreBudget::report()
{
    // Called with the scopes closed: the outermost one was the restore.
    for (const Dropped &dropped : qAsConst(m_dropped)) {
        QStringList parts;
        for (int reason = 0; reason < ReasonCount; ++reason) {
            // Each description said what it left out; a user file's line adds where the file went.
            if (reason == DescriptionNodeLimit && !dropped.userFile)
                continue;
            if (dropped.counts.at(reason) > 0)
                parts << reasonText(static_cast<Reason>(reason), dropped.counts.at(reason));
        }
        if (parts.isEmpty())
            continue;
        // The restore is named when the source is not the restore itself.
        const bool named = !m_restoreName.isEmpty() && (dropped.userFile || dropped.name != m_restoreName);
        QString warning = QStringLiteral("%1: only part of it loaded%2: %3 dropped")
                              .arg(dropped.name, named ? QStringLiteral(" (%1)").arg(m_restoreName) : QString(),
                                   parts.join(QStringLiteral(", ")));
        if (dropped.userFile)
            warning += QStringLiteral("; the file as it is now is kept beside it (\"%1\") when it is next saved")
                           .arg(SaveFile::trimmedCopyName(dropped.name));
        qWarning().noquote() << warning;
    }
}
