#pragma once
// What the user adds to the arrangement is held to the figures a start builds
// (CRestoreBudget): a start leaves out what is past them, so a window, view, page, panel or
// floating dialog that would take the arrangement past one is refused where the user adds
// it, with one box naming the figure, and what was saved always comes back whole.

#include "core/RestoreBudget.h"

#include <QCoreApplication>
#include <QString>

class QWidget;

// What a scheme keeps of the arrangement, counted as a start takes it from its budget: the
// views a window saves, the pages of workspaces and single-page views, the panels of those
// pages, the floating dialogs written back (each holds a panel of its own), and the layout
// nodes their descriptions built.
struct ArrangementCounts
{
    int frames = 0;
    int views = 0;
    int pages = 0;
    int panels = 0;
    int dialogs = 0;
    int nodes = 0;

    ArrangementCounts &operator+=(const ArrangementCounts &other);
};

class CArrangementBounds
{
    Q_DECLARE_TR_FUNCTIONS(CArrangementBounds)

public:
    // A start keeps a panel for every floating dialog: the pages have the rest.
    static constexpr int MaxPanelsOnPages = CRestoreBudget::MaxPanels - CRestoreBudget::MaxDialogs;

    struct Refusal
    {
        enum Kind { None, Frames, Views, Pages, Panels, PagePanels, Dialogs, Nodes };
        Kind kind = None;
        int limit = 0;
        // What the arrangement would hold with the addition.
        int reached = 0;
        explicit operator bool() const { return kind != None; }
    };

    // The first figure that open plus added passes; none when added passes none of them
    // (what is open alone is never blamed on an addition).
    static Refusal check(const ArrangementCounts &open, const ArrangementCounts &added);
    // The panels of one page: those on it and those added to it.
    static Refusal checkPage(int onPage, int added);
    static QString reason(const Refusal &refusal);

    // The whole check of an addition to the program's arrangement (CHostContext::arrangement),
    // with the page's figure when one is given: refused, with one box over parent titled title
    // that says "无法" action and why; true when refused.
    static bool refused(QWidget *parent, const QString &title, const QString &action, const ArrangementCounts &added,
                        const Refusal &page);
    static bool refused(QWidget *parent, const QString &title, const QString &action, const ArrangementCounts &added);
};
