#pragma once
// The one budget of work that restoring what the user's files describe may spend. The lists
// of those files nest and multiply (windows of views, a workspace of pages, pages of panels,
// floating dialogs), so a bound per list still lets a file ask for hours of building: each
// kind is bounded over the whole restore instead. Restoring code asks take() before it
// builds an item; an item refused is dropped and counted against the file it came from.
// When the restore ends, one warning per file names what was dropped and the limits, and a
// user file that lost items is marked (SaveFile::markTrimmed) so that the first save over it
// keeps the original beside it: nothing the user had is lost for good, and a start that
// trims but saves nothing writes nothing.
//
// A restore is a Scope on the stack. Scopes nest: the outermost one counts and reports, an
// inner one names where its items come from (a user file) or joins its enclosing scope's
// source (a part such as a window's views or one page). A Scope that is outermost on its
// own is a restore of its own: a page loaded from a template or an imported file is bounded
// by the same figures. Outside every scope nothing is bounded: what the user builds by hand
// is not a file's doing. Owned by CHostContext; GUI thread only.
//
// A loader of another user file joins the same way:
//     const CRestoreBudget::Scope file(budget, CRestoreBudget::Source::UserFile, path);
//     for (const QJsonValue &item : items)
//         if (budget.take(kind)) ... // else dropped, told and kept
// and a save of that file through SaveFile::writeFile then keeps the whole one aside. The
// time-notice monitor takes its notices as a Part: the framework keeps the whole list.

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>

class CRestoreBudget
{
public:
    // What a restore builds. Notice: the time notices the monitor watches. Node: a node of a
    // layout or page description (CLayoutAssembly::Nodes), panels among them.
    enum class Kind { Frame, View, Page, Panel, Dialog, Notice, Workspace, Node };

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
    // Time notices watched: far above the four types the framework knows (the framework
    // keeps the whole list; only what is watched is bounded).
    static constexpr int MaxNotices = 64;
    // Nodes of all the descriptions a restore builds (views' layouts, pages, panels' contents),
    // each of which holds at most LayoutBounds::MaxNodes. Files at every other bound at once
    // hold about 3,300 (a market board has 12, a panel on a page 1 and its content 1-3), a
    // heavy hand-made arrangement about 1,100; a node costs 20-100 us (bench_restorebudget).
    static constexpr int MaxNodes = 10000;
    // Every window of a scheme shows at least one view; the start keeps a panel for every dialog.
    static_assert(MaxViews >= MaxFrames, "a view for every window");
    static_assert(MaxPanels >= MaxDialogs, "a panel for every dialog");

    // Where the items of a scope come from.
    enum class Source {
        // A restore as a whole (the start, a scheme loaded from the menu): name says which,
        // in the warning. Its items come from the files of its inner scopes.
        Restore,
        // A user file (name is its path): dropping anything from it marks it trimmed.
        UserFile,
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

    private:
        CRestoreBudget &m_budget;
    };

    CRestoreBudget();
    ~CRestoreBudget();
    Q_DISABLE_COPY(CRestoreBudget)

    // True while a scope is open.
    bool isRestoring() const { return !m_scopes.isEmpty(); }

    // True when one more item of that kind may be built (and it is counted as built); false
    // when the budget refuses it, which counts it as dropped from the current source. A dialog
    // is refused too once no panel is left for its own.
    // Always true outside a restore. Workspace is never taken, only dropped.
    bool take(Kind kind);
    // Items of that kind dropped by a rule of the caller (a second workspace of one window,
    // the nodes beyond what one description builds), counted as those take() refuses.
    void drop(Kind kind, int count = 1);
    // How many more of that kind this restore may build; INT_MAX outside a restore.
    int remaining(Kind kind) const;
    // Keeps count items of that kind back from take() until set again (0 ends it): the
    // windows of a scheme still to come need a view each, or they would open empty.
    void reserve(Kind kind, int count);

private:
    // Why an item was dropped; each has its own count and text in the warning.
    enum Reason {
        FrameLimit,
        ViewLimit,
        WorkspaceRepeated,
        PageLimit,
        PagePanelLimit,
        PanelLimit,
        DialogLimit,
        DialogWithoutPanels,
        NoticeLimit,
        NodeLimit,
        DescriptionNodeLimit,
        ReasonCount
    };
    struct Level
    {
        Source source;
        QString name;
        // The source the items of this level are counted against (index in m_dropped).
        int sourceIndex = -1;
        // Panels built on the page of a Page level.
        int pagePanels = 0;
    };
    struct Dropped
    {
        QString name;
        bool userFile = false;
        std::array<int, ReasonCount> counts{};
    };

    void open(Source source, const QString &name);
    void close();
    void refuse(Reason reason, int count);
    // Nothing of that kind left beyond what is reserved.
    bool spent(Kind kind) const;
    int sourceOf(const QString &name, bool userFile);
    // The most of a kind one restore builds (INT_MAX: unbounded), and why one past it is dropped.
    static int limitOf(Kind kind);
    static Reason limitReason(Kind kind);
    void report();
    static QString reasonText(Reason reason, int count);

    QList<Level> m_scopes;
    QList<Dropped> m_dropped;
    static constexpr int KindCount = static_cast<int>(Kind::Node) + 1;
    std::array<int, KindCount> m_taken{};
    std::array<int, KindCount> m_reserved{};
    // The outermost scope's name when it is a Restore, for the warnings.
    QString m_restoreName;
};
