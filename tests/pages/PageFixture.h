#pragma once
// Helpers shared by the page tests: the panel fixture's folders and fakes, warnings
// that the page shows recorded instead of shown, and short panel descriptions.

#include "../panels/PanelFixture.h"
#include "core/IHostPrompts.h"
#include "pages/GridItem.h"
#include "pages/GridWidget.h"
#include "pages/LayoutEditWidget.h"
#include "support/SilentPrompts.h"

#include <QJsonArray>
#include <QStringList>

namespace PageFixture {

using namespace PanelFixture;

// Records every warning the program would show; answers no question.
class RecordingPrompts : public TestSupport::SilentPrompts
{
public:
    void warn(QWidget *parent, const QString &title, const QString &text) override
    {
        parents << parent;
        titles << title;
        warnings << text;
    }

    void clear()
    {
        parents.clear();
        titles.clear();
        warnings.clear();
    }

    QList<QWidget *> parents;
    QStringList titles;
    QStringList warnings;
};

// A container whose fixed views exist: openView hands back one widget.
class ViewsContainer : public FakeContainer
{
public:
    using FakeContainer::FakeContainer;
    QWidget *openView(const Quillon::ViewCommand &cmd) override
    {
        FakeContainer::openView(cmd);
        return &view;
    }
    QWidget view;
};

// A quote panel of that panel type ("viewtype"), with extra keys merged in.
inline QJsonObject quotePanel(int viewType, const QJsonObject &extra = QJsonObject())
{
    QJsonObject panel{{QStringLiteral("viewtype"), viewType},
                      {QStringLiteral("label"), QStringLiteral("分时")},
                      {QStringLiteral("content"), quote(1, QStringLiteral("分时"))}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        panel.insert(it.key(), it.value());
    return panel;
}

// A free panel of that size, at that place.
inline QJsonObject sizedPanel(int viewType, int x, int y, int w, int h)
{
    return quotePanel(viewType, QJsonObject{{QStringLiteral("x"), x},
                                            {QStringLiteral("y"), y},
                                            {QStringLiteral("iniw"), w},
                                            {QStringLiteral("inih"), h}});
}

inline QJsonObject tradePanel(int viewType = 201)
{
    QJsonObject panel = json(R"({"content": {"PanelType": "Trade", "params": {"module": "order"}}})");
    panel.insert(QStringLiteral("viewtype"), viewType);
    return panel;
}

// A panel whose content no builder knows.
inline QJsonObject brokenPanel(int viewType)
{
    QJsonObject panel = json(R"({"label": "坏", "content": {"PanelType": "NoSuchKind"}, "x": 40, "y": 30})");
    panel.insert(QStringLiteral("viewtype"), viewType);
    return panel;
}

// Quote content of that type and title in that style; 0 leaves the style to the panel.
inline QJsonObject styledQuote(int type, const QString &title, int style)
{
    QJsonObject content = quote(type, title);
    if (style != 0)
        content.insert(QStringLiteral("style"), style);
    return content;
}

// The panel as a free one of 300 x 200 at x, y, with the keys of common added.
inline QJsonObject placed(QJsonObject panel, int x, int y, const QJsonObject &common = QJsonObject())
{
    panel.insert(QStringLiteral("x"), x);
    panel.insert(QStringLiteral("y"), y);
    panel.insert(QStringLiteral("iniw"), 300);
    panel.insert(QStringLiteral("inih"), 200);
    for (auto it = common.begin(); it != common.end(); ++it)
        panel.insert(it.key(), it.value());
    return panel;
}

// Free panels of every content kind the description writes back: first at (10, 10); a
// stacked layout of two quotes showing stackedCurrent at (320, 10) and a tab widget of two
// quotes at (630, 10), of the two viewtypes after first's; an order trade panel (201) at
// (10, 220). The quotes of the layout and tabs are in style; every panel has common's keys.
inline QJsonArray panelsOfEveryKind(const QJsonObject &first, int stackedCurrent, int style = 0,
                                    const QJsonObject &common = QJsonObject())
{
    const int viewType = first.value(QStringLiteral("viewtype")).toInt();
    return QJsonArray{
        placed(first, 10, 10, common),
        placed(QJsonObject{{QStringLiteral("viewtype"), viewType + 1},
                           {QStringLiteral("content"),
                            QJsonObject{
                                {QStringLiteral("PanelType"), QStringLiteral("Layout")},
                                {QStringLiteral("layout"), QStringLiteral("stacked")},
                                {QStringLiteral("current"), stackedCurrent},
                                {QStringLiteral("items"), QJsonArray{styledQuote(7, QStringLiteral("分时"), style),
                                                                     styledQuote(8, QStringLiteral("K线"), style)}}}}},
               320, 10, common),
        placed(QJsonObject{{QStringLiteral("viewtype"), viewType + 2},
                           {QStringLiteral("content"),
                            QJsonObject{
                                {QStringLiteral("PanelType"), QStringLiteral("TabWidget")},
                                {QStringLiteral("items"), QJsonArray{styledQuote(1, QStringLiteral("自选"), style),
                                                                     styledQuote(1, QStringLiteral("板块"), style)}}}}},
               630, 10, common),
        placed(tradePanel(201), 10, 220, common),
    };
}

inline QJsonObject freePage(const QJsonArray &items)
{
    return QJsonObject{{QStringLiteral("label"), QStringLiteral("页")}, {QStringLiteral("items"), items}};
}

inline QJsonObject adaptingPage(const QJsonArray &items)
{
    return QJsonObject{{QStringLiteral("label"), QStringLiteral("页")},
                       {QStringLiteral("self_adaption"), true},
                       {QStringLiteral("items"), items}};
}

inline QList<CPanelEditor *> panelsOf(const QWidget &page)
{
    return page.findChildren<CPanelEditor *>();
}

inline CPanelEditor *panelOfType(const QWidget &page, int viewType)
{
    for (CPanelEditor *panel : panelsOf(page)) {
        if (panel->viewType() == viewType)
            return panel;
    }
    return nullptr;
}

// The tile of that label in that tab: the user's (editable) one or the other.
inline CGridItem *tileOf(const CGridWidget *tab, const QString &label, bool user = true)
{
    for (QWidget *item : tab->items()) {
        auto *tile = qobject_cast<CGridItem *>(item);
        if (tile && tile->label() == label && (tile->caption() != nullptr) == user)
            return tile;
    }
    return nullptr;
}

// Pages carry the date of their writing.
inline QJsonObject withoutDate(QJsonObject page)
{
    page.remove(QStringLiteral("date"));
    return page;
}

} // namespace PageFixture
