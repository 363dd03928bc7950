/*
 * Counts what a restore builds against the rows of Rules and reports what was refused. Scopes form
 * a stack: opening one decides which source its items are charged to, and closing the outermost
 * writes the warnings and resets the counts. take() asks refusingRule() for the first row that
 * objects; a refusal goes through refuse(), which drop() uses too for limits the caller applies.
 * With no scope open, take() grants everything and counts nothing.
 */
#include "core/RestoreBudget.h"

#include <SaveFile.h>

#include <QDebug>

#include <algorithm>
#include <climits>

// The stack's size before open() is the index the new level gets. Scopes must end in reverse order
// of their start, because close() removes the last level whichever scope calls it.
CRestoreBudget::Scope::Scope(CRestoreBudget &budget, Source source, const QString &name)
    : m_budget(budget)
    , m_level(int(budget.m_scopes.size()))
{
    m_budget.open(source, name);
}

CRestoreBudget::Scope::~Scope()
{
    m_budget.close();
}

int CRestoreBudget::Scope::dropped() const
{
    return m_budget.m_scopes.at(m_level).dropped;
}

CRestoreBudget::CRestoreBudget()
{
    // Checked here because the class's own constexpr functions cannot be evaluated in its body
    // before it is complete.
    static_assert(oneRowPerRule(), "one row for each kind and what it bounds");
    static_assert(everyKindBoundedOverTheRestore(), "a limit over the restore for every kind");
}

CRestoreBudget::~CRestoreBudget() = default;

// The same name and source share one entry, so a file opened twice within a restore adds to the
// same counts and gets one warning.
int CRestoreBudget::sourceOf(const QString &name, Source source)
{
    for (int i = 0; i < m_dropped.size(); ++i) {
        if (m_dropped.at(i).name == name && m_dropped.at(i).source == source)
            return i;
    }
    Dropped dropped;
    dropped.name = name;
    dropped.source = source;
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
    // For example, a Restore gets entry 0, a UserFile inside it entry 1, and a Page inside that
    // file inherits 1. A Part or Page that is outermost has nothing to inherit from and is entered
    // as a restore under its own name.
    if (source == Source::UserFile || source == Source::File)
        level.sourceIndex = sourceOf(name, source);
    else if (source == Source::Restore || m_scopes.isEmpty())
        level.sourceIndex = sourceOf(name, Source::Restore);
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
    // The report reads the counts, so it comes before the reset. Reservations are cleared as well,
    // or they would hold items back from the next restore.
    report();
    m_dropped.clear();
    m_taken.fill(0);
    m_reserved.fill(0);
}

int CRestoreBudget::remaining(Kind kind) const
{
    const int rule = ruleOf(kind, Over::Restore);
    if (m_scopes.isEmpty() || rule < 0)
        return INT_MAX;
    return qMax(0, Rules[rule].limit - m_taken.at(rule));
}

int CRestoreBudget::room(Kind kind) const
{
    if (m_scopes.isEmpty())
        return INT_MAX;
    // Kind::Count, which take() refuses.
    if (ruleOf(kind, Over::Restore) < 0)
        return 0;
    // The tightest rule wins. With 790 of 800 panels taken and 5 reserved, the restore leaves 5;
    // on a page that already has 98 of its 100, the answer is 2.
    int left = INT_MAX;
    for (int rule = 0; rule < RuleCount; ++rule) {
        if (Rules[rule].kind != kind)
            continue;
        switch (Rules[rule].over) {
        case Over::Restore: left = qMin(left, remaining(kind) - m_reserved.at(rule)); break;
        case Over::Page:
            if (const int at = innermostPage(); at >= 0)
                left = qMin(left, Rules[rule].limit - m_scopes.at(at).pageItems);
            break;
        case Over::PanelsLeft:
            if (spent(Kind::Panel))
                left = 0;
            break;
        case Over::Window:
        case Over::Description: break;
        }
    }
    return qMax(0, left);
}

void CRestoreBudget::reserve(Kind kind, int count)
{
    const int rule = ruleOf(kind, Over::Restore);
    // A new figure replaces the earlier one and is not added to it; a negative count becomes 0.
    if (!m_scopes.isEmpty() && rule >= 0)
        m_reserved[rule] = qMax(0, count);
}

bool CRestoreBudget::spent(Kind kind) const
{
    const int rule = ruleOf(kind, Over::Restore);
    // With 147 of 150 views taken and 3 reserved, 3 remain and 3 are kept back, so views are spent
    // for take() although remaining() still gives 3.
    return rule >= 0 && remaining(kind) <= m_reserved.at(rule);
}

int CRestoreBudget::innermostPage() const
{
    // Searched from the inside out, so items of a part or file opened within a page still count
    // against that page.
    for (int i = m_scopes.size() - 1; i >= 0; --i) {
        if (m_scopes.at(i).source == Source::Page)
            return i;
    }
    return -1;
}

int CRestoreBudget::refusingRule(Kind kind, Level **page)
{
    *page = nullptr;
    // Rows are tried in the order of Rules, so a panel that breaks both its page's limit and the
    // restore's is told as the page's. The page is set only for kinds with a page row, and the
    // pointer holds only until a scope opens or closes.
    for (int rule = 0; rule < RuleCount; ++rule) {
        if (Rules[rule].kind != kind)
            continue;
        switch (Rules[rule].over) {
        case Over::Restore:
            if (spent(kind))
                return rule;
            break;
        case Over::Page:
            if (const int at = innermostPage(); at >= 0)
                *page = &m_scopes[at];
            if (*page && (*page)->pageItems >= Rules[rule].limit)
                return rule;
            break;
        case Over::PanelsLeft:
            // Every such item holds a panel, which is one of the restore's panels.
            if (spent(Kind::Panel))
                return rule;
            break;
        case Over::Window:
        case Over::Description: break;
        }
    }
    return -1;
}

bool CRestoreBudget::take(Kind kind)
{
    if (m_scopes.isEmpty())
        return true;
    const int rule = ruleOf(kind, Over::Restore);
    // Kind::Count, which is no kind.
    if (rule < 0)
        return false;
    Level *page = nullptr;
    const int refused = refusingRule(kind, &page);
    if (refused >= 0) {
        refuse(refused, 1);
        return false;
    }
    // Both counters move only after every rule has agreed, so a refused item uses up nothing. A
    // granted dialog counts as a dialog alone; its panel needs its own take().
    if (page)
        ++page->pageItems;
    ++m_taken[rule];
    return true;
}

void CRestoreBudget::drop(Kind kind, int count)
{
    if (m_scopes.isEmpty() || count <= 0)
        return;
    // The caller's own rule for the kind, else its bound over the restore.
    int rule = ruleOf(kind, Over::Description);
    // Nodes and web views are charged to their description row, workspaces to their window row,
    // and the other kinds to their row over the restore.
    if (rule < 0)
        rule = ruleOf(kind, Over::Window);
    if (rule < 0)
        rule = ruleOf(kind, Over::Restore);
    if (rule >= 0)
        refuse(rule, count);
}

void CRestoreBudget::refuse(int rule, int count)
{
    // Every open level adds the count for Scope::dropped(), but only the innermost level's source
    // is charged, so the warnings tell each item once. A scope must be open here, which take() and
    // drop() check.
    for (Level &level : m_scopes)
        level.dropped += count;
    Dropped &dropped = m_dropped[m_scopes.last().sourceIndex];
    // Read before the count is added; afterwards no refusal would look like the first, and the
    // file would never be marked.
    const bool first = std::all_of(dropped.counts.begin(), dropped.counts.end(), [](int n) { return n == 0; });
    dropped.counts[rule] += count;
    // Marked at once: any write of the file from now on, even one within this restore,
    // keeps what the user had.
    if (first && dropped.source == Source::UserFile)
        SaveFile::markTrimmed(dropped.name);
}

QString CRestoreBudget::ruleText(int rule, int count)
{
    // Each arg() fills the lowest marker left: 3 dropped windows give "3 windows (at most %2)",
    // then "3 windows (at most 8)". The row without %2 skips the second call, which would find no
    // marker.
    QString text = QString::fromLatin1(Rules[rule].text).arg(count);
    if (text.contains(QLatin1String("%2")))
        text = text.arg(Rules[rule].limit);
    return text;
}

void CRestoreBudget::report()
{
    // Called with the scopes closed: the outermost one was the restore.
    for (const Dropped &dropped : qAsConst(m_dropped)) {
        const bool file = dropped.source == Source::UserFile || dropped.source == Source::File;
        QStringList parts;
        for (int rule = 0; rule < RuleCount; ++rule) {
            // Each description said what it left out; a file's line says which file lost it.
            if (Rules[rule].over == Over::Description && !file)
                continue;
            if (dropped.counts.at(rule) > 0)
                parts << ruleText(rule, dropped.counts.at(rule));
        }
        if (parts.isEmpty())
            continue;
        // The restore is named when the source is not the restore itself.
        const bool named = !m_restoreName.isEmpty() && (file || dropped.name != m_restoreName);
        // The three values go in with one arg() call, so a "%2" inside a file name is not taken
        // for a marker.
        QString warning = QStringLiteral("%1: only part of it loaded%2: %3 dropped")
                              .arg(dropped.name, named ? QStringLiteral(" (%1)").arg(m_restoreName) : QString(),
                                   parts.join(QStringLiteral(", ")));
        if (dropped.source == Source::UserFile)
            warning += QStringLiteral("; the file as it is now is kept beside it (\"%1\") when it is next saved")
                           .arg(SaveFile::trimmedCopyName(dropped.name));
        qWarning().noquote() << warning;
    }
}
