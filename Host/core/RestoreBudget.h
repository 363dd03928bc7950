#pragma once
// The one budget of work that restoring what the user's files describe may spend. The lists
// of those files nest and multiply (windows of views, a workspace of pages, pages of panels,
// floating dialogs), so a bound per list still lets a file ask for hours of building: each
// kind is bounded over the whole restore instead. Restoring code asks take() before it
// builds an item; an item refused is dropped and counted against the file it came from.
// When the restore ends, one warning per file names what was dropped and the limits, and a
// user file that its store writes from what was built is marked (SaveFile::markTrimmed) so
// that the first save over it keeps the original beside it: nothing the user had is lost for
// good, and a start that trims but saves nothing writes nothing. A file whose writes lose
// nothing of it (the program's own, or one whose store writes back all it read) is named and
// never marked: its saves would otherwise keep another copy after every start.
//
// A restore is a Scope on the stack. Scopes nest: the outermost one counts and reports, an
// inner one names where its items come from (a file) or joins its enclosing scope's source
// (a part such as a window's views or one page): a view's layout counts against the
// layout.xml it was read from, not against the scheme that lists the view. A Scope that is
// outermost on its own is a restore of its own: a page loaded from a template or an
// imported file is bounded by the same figures. Outside every scope nothing is bounded: what the user builds by hand
// is not a file's doing. Owned by CHostContext; GUI thread only.
//
// A loader of another user file joins the same way:
//     const CRestoreBudget::Scope file(budget, CRestoreBudget::Source::UserFile, path);
//     for (const QJsonValue &item : items)
//         if (budget.take(kind)) ... // else dropped, told and kept
// and a save of that file through SaveFile::writeFile then keeps the whole one aside (a
// store that writes back all it read opens Source::File instead). The time-notice monitor
// takes its notices as a Part: the framework keeps the whole list.

#include "core/LayoutBounds.h"

#include <Quillon/UserListBounds.h>

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <iterator>

class CRestoreBudget
{
public:
    // What a restore builds. Notice: the time notices the monitor watches. Node: a node of a
    // layout or page description (CLayoutAssembly::Nodes), panels among them. WebView: a web
    // view a layout description builds (a node too). Every kind has a rule over the whole
    // restore in Rules, or the budget does not build.
    enum class Kind { Frame, View, Page, Panel, Dialog, Notice, Workspace, Node, WebView, Count };

    // The most one restore builds of each kind, and of panels on one page. Chosen from
    // bench_restorebudget and bench_loginstart: files at every bound at once still show the
    // main window in well under three times a normal start, and each figure stays above what a
    // trader arranges by hand (2-4 windows, 20-40 views, 10-20 pages of 10-20 panels, about
    // 10 floating dialogs). A window (about 0.1 s on X11) and a floating dialog (about 50 ms,
    // a window of its own) cost the most; a view, a page or a panel a few milliseconds.
    static constexpr int MaxFrames = 8;
    static constexpr int MaxViews = 150;
    static constexpr int MaxPages = 100;
    static constexpr int MaxPagePanels = 100;
    // Panels of pages and of floating dialogs together (a dialog holds one).
    static constexpr int MaxPanels = 800;
    static constexpr int MaxDialogs = 20;
    // Time notices watched: as many as the framework reads of its list, far above the four
    // types it knows.
    static constexpr int MaxNotices = Quillon::UserListBounds::MaxTimeNotices;
    // Nodes of all the descriptions a restore builds (views' layouts, pages, panels' contents),
    // each of which holds at most LayoutBounds::MaxNodes. Files at every other bound at once
    // hold about 3,300 (a market board has 12, a panel on a page 1 and its content 1-3), a
    // heavy hand-made arrangement about 1,100; a node costs 20-100 us (bench_restorebudget).
    static constexpr int MaxNodes = 10000;
    // Web views of all the layout descriptions a restore builds, each of which holds at most
    // LayoutBounds::MaxWebViews. One is a page of the web engine with a render process of
    // its own: it costs what some 100 plain nodes do (bench_layoutbuild), about 0.1 s of the
    // GUI thread once shown (bench_restorebudget), and tens of megabytes. Those of the views
    // shown are built after the start, when the loop is idle: files at every bound with 8 of
    // them shown bring them in within two seconds of a start that stays within three normal
    // ones (bench_loginstart). The shipped views hold none; a news view a trader builds holds
    // a few.
    static constexpr int MaxWebViews = 8;
    // Every window of a scheme shows at least one view; the start keeps a panel for every dialog.
    static_assert(MaxViews >= MaxFrames, "a view for every window");
    static_assert(MaxPanels >= MaxDialogs, "a panel for every dialog");
    static_assert(MaxWebViews >= LayoutBounds::MaxWebViews, "one description's web views in every restore");

    // Where the items of a scope come from.
    enum class Source {
        // A restore as a whole (the start, a scheme loaded from the menu): name says which,
        // in the warning. Its items come from the files of its inner scopes.
        Restore,
        // A user file (name is its path) that its store writes from what was built: dropping
        // anything from it marks it trimmed, so that its next write keeps it aside first.
        UserFile,
        // A file (name is its path) that no write loses anything of: the program's own, or a
        // user file whose store writes back all it read (the user's layout.xml, the
        // templates). Named in the warning, never marked.
        File,
        // A part of what encloses it (name says which when nothing does).
        Part,
        // One page being built from its description: a part whose panels are also bounded
        // by MaxPagePanels.
        Page,
    };

    class Scope
    {
    public:
        Scope(CRestoreBudget &budget, Source source, const QString &name);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

        // Items dropped while this scope was open, from it and from the scopes within it.
        int dropped() const;

    private:
        CRestoreBudget &m_budget;
        int m_level;
    };

    CRestoreBudget();
    ~CRestoreBudget();
    Q_DISABLE_COPY(CRestoreBudget)

    // True while a scope is open.
    bool isRestoring() const { return !m_scopes.isEmpty(); }

    // True when one more item of that kind may be built (and it is counted as built); false
    // when the budget refuses it, which counts it as dropped from the current source. A dialog
    // is refused too once no panel is left for its own.
    // Always true outside a restore.
    bool take(Kind kind);
    // Items of that kind dropped by a rule of the caller (a second workspace of one window,
    // the nodes and web views beyond what one description builds), counted as those take()
    // refuses.
    void drop(Kind kind, int count = 1);
    // How many more of that kind this restore may build; INT_MAX outside a restore.
    int remaining(Kind kind) const;
    // How many more of that kind take() would grant now, by every rule that bounds it (what
    // is kept back, the current page's panels); INT_MAX outside a restore.
    int room(Kind kind) const;
    // Keeps count items of that kind back from take() until set again (0 ends it): the
    // windows of a scheme still to come need a view each, or they would open empty.
    void reserve(Kind kind, int count);

private:
    // What the limit of a rule bounds: the items of its kind in the whole restore, on one
    // page, in one window's views or in one description (those two the caller applies and
    // drop() counts), or the panels left over the restore for the items of its kind.
    enum class Over { Restore, Page, Window, Description, PanelsLeft };
    struct Rule
    {
        Kind kind;
        Over over;
        int limit;
        // The warning's part: %1 the count dropped, %2 (when there) the limit.
        const char *text;
    };
    // Every reason an item is dropped, one row each; each is counted and told on its own, in
    // this order. A new kind is one row at least: its limit over the restore.
    static constexpr Rule Rules[] = {
        {Kind::Frame, Over::Restore, MaxFrames, "%1 windows (at most %2)"},
        {Kind::View, Over::Restore, MaxViews, "%1 views (at most %2 in all)"},
        {Kind::Workspace, Over::Window, 1, "%1 workspace entries (one workspace per window)"},
        {Kind::Workspace, Over::Restore, MaxFrames, "%1 workspaces (at most %2, one per window)"},
        {Kind::Page, Over::Restore, MaxPages, "%1 pages (at most %2 in all)"},
        {Kind::Panel, Over::Page, MaxPagePanels, "%1 panels (at most %2 per page)"},
        {Kind::Panel, Over::Restore, MaxPanels, "%1 panels (at most %2 in all, the floating dialogs' among them)"},
        {Kind::Dialog, Over::Restore, MaxDialogs, "%1 floating dialogs (at most %2)"},
        {Kind::Dialog, Over::PanelsLeft, MaxPanels, "%1 floating dialogs (no panel left of the %2 in all)"},
        {Kind::Notice, Over::Restore, MaxNotices, "%1 notices (at most %2)"},
        {Kind::Node, Over::Restore, MaxNodes, "%1 layout nodes (at most %2 in all)"},
        {Kind::Node, Over::Description, LayoutBounds::MaxNodes, "%1 layout nodes (at most %2 in one description)"},
        {Kind::WebView, Over::Restore, MaxWebViews, "%1 web views (at most %2 in all)"},
        {Kind::WebView, Over::Description, LayoutBounds::MaxWebViews, "%1 web views (at most %2 in one description)"},
    };
    static constexpr int RuleCount = int(std::size(Rules));
    // The row of kind's rule over what; -1 when it has none.
    static constexpr int ruleOf(Kind kind, Over over)
    {
        for (int i = 0; i < RuleCount; ++i) {
            if (Rules[i].kind == kind && Rules[i].over == over)
                return i;
        }
        return -1;
    }
    static constexpr bool oneRowPerRule()
    {
        for (int i = 0; i < RuleCount; ++i) {
            if (ruleOf(Rules[i].kind, Rules[i].over) != i)
                return false;
        }
        return true;
    }
    // take() counts every kind against its limit over the restore: a kind without one would
    // be let through without end.
    static constexpr bool everyKindBoundedOverTheRestore()
    {
        for (int kind = 0; kind < int(Kind::Count); ++kind) {
            if (ruleOf(Kind(kind), Over::Restore) < 0)
                return false;
        }
        return true;
    }

    struct Level
    {
        Source source;
        QString name;
        // The source the items of this level are counted against (index in m_dropped).
        int sourceIndex = -1;
        // Items of kinds bounded per page built on the page of a Page level.
        int pageItems = 0;
        // Items dropped while the level was open.
        int dropped = 0;
    };
    struct Dropped
    {
        QString name;
        Source source = Source::Part;
        // By row of Rules.
        std::array<int, RuleCount> counts{};
    };

    void open(Source source, const QString &name);
    void close();
    void refuse(int rule, int count);
    // The index of the page scope items are counted against; -1 outside every page.
    int innermostPage() const;
    // The first rule of kind that refuses one more item now (-1: none), and the page level
    // whose items it counts, if any.
    int refusingRule(Kind kind, Level **page);
    // Nothing of that kind left beyond what is reserved.
    bool spent(Kind kind) const;
    int sourceOf(const QString &name, Source source);
    void report();
    static QString ruleText(int rule, int count);

    QList<Level> m_scopes;
    QList<Dropped> m_dropped;
    // Taken and reserved items of each kind, at the row of its rule over the restore.
    std::array<int, RuleCount> m_taken{};
    std::array<int, RuleCount> m_reserved{};
    // The outermost scope's name when it is a Restore, for the warnings.
    QString m_restoreName;
};
