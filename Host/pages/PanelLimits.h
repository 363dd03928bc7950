#pragma once
// The open-tool limits a panel description carries ("AllFrameOpenNum", "OneWidgetOpenNum",
// "AllOpenNum", "OpenNum"), checked against what is open: one panel the page builds (a tile
// of the toolbox among them), or a whole page that an import, a copy or a template of the
// gallery would add, which comes whole or not at all.

#include "core/IMainWindow.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

class QWidget;

class CPanelLimits
{
    // The page's rule: its texts stay in the page's translation context.
    Q_DECLARE_TR_FUNCTIONS(CLayoutEditWidget)

public:
    // An open-tool limit that free panels would pass: which, its value, the panel type and
    // label it names, and the count that the panels would reach.
    struct LimitRefusal
    {
        enum Kind { None, AllFrames, Page, AllOfType, PageOfType };
        Kind kind = None;
        int limit = 0;
        int type = 0;
        QString label;
        int reached = 0;
        explicit operator bool() const { return kind != None; }
    };

    // The first limit that one more panel of that description passes, given the program's
    // and the page's open counts.
    static LimitRefusal checkLimits(const QJsonObject &panel, const PanelOpenCounts &all, const PanelOpenCounts &page);
    // The first limit that the free panels of a page description pass when the page is
    // added as a new page beside the program's open counts; nothing is built.
    static LimitRefusal checkPageLimits(const QJsonObject &page, const PanelOpenCounts &all);
    // The panels a page description would build: its free panels, or on a self-adapting page
    // every panel of its layouts and splitters, and no more than a page's figure of them
    // (CRestoreBudget::MaxPagePanels); nothing is built.
    static int panelCount(const QJsonObject &page);
    // A page's items as a load reads them: its own list, or the stored list it names.
    static QJsonArray pageItems(const QJsonObject &page);
    // True when the panel carries any of the four limits.
    static bool hasLimits(const QJsonObject &panel);
    // The refusal as the box of a refused panel tells it.
    static QString limitMessage(const LimitRefusal &refusal);
    // Why a whole page is refused (checkPageLimits), with the count it would reach.
    static QString pageLimitReason(const LimitRefusal &refusal);
    // The box of a refused panel, over parent: the window the panel was to go to.
    static void warnLimit(QWidget *parent, const LimitRefusal &refusal);
};
