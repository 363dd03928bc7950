#pragma once
// A custom page's description kept for the scheme saves until the page changes, so that
// saving many pages describes only those that changed, as fixed views keep theirs.
//
// What a description is made of is read at each save, cheaply, and compared with what the
// kept one was made of: the page's names and flags, its panels (their places, sizes and
// groups), the splitters' sizes, the pages and tabs chosen in panels, every quote panel's
// type, style and attributes (implicitly shared, so unchanged ones compare by identity) with
// a chart's drawing lines, and every trade panel's parameters. The framework and the trade
// library change their parts without telling anyone; the page's own changes are also
// reported (invalidate), so that nothing the comparison might miss keeps an old description.

#include <Quillon/QuillonWidget.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QRect>
#include <QString>
#include <QVector>

#include <functional>

class QObject;

class CPageDescriptionCache
{
public:
    // What the page itself holds beside its widgets.
    struct PageFields
    {
        QString label;
        QString text;
        QString icon;
        QString viewId;
        bool selfAdaption = false;
        bool keyGuy = false;
        bool chooserClosed = true;
        bool operator==(const PageFields &o) const;
    };

    // The kept description when nothing it is made of changed since, else describe()'s,
    // which is kept. page: the page whose widgets are read.
    QJsonObject description(const QObject &page, const PageFields &fields,
                            const std::function<QJsonObject()> &describe);
    // Something of the page changed: the next save describes it afresh.
    void invalidate() { m_valid = false; }

private:
    struct Panel
    {
        const QObject *panel = nullptr;
        QRect geometry;
        QByteArray group;
        bool operator==(const Panel &o) const { return panel == o.panel && geometry == o.geometry && group == o.group; }
    };
    struct Quote
    {
        const QObject *quote = nullptr;
        int type = 0;
        int style = 0;
        Quillon::CQuillonWidget::Attributes attributes;
        QJsonArray drawLines;
        QJsonArray tradeDrawLines;
        bool operator==(const Quote &o) const;
    };
    struct Trade
    {
        const QObject *trade = nullptr;
        QJsonObject params;
        bool operator==(const Trade &o) const { return trade == o.trade && params == o.params; }
    };
    // A splitter's sizes, or a stacked layout's or tab widget's current page (one number).
    struct Choice
    {
        const QObject *holder = nullptr;
        QList<int> values;
        bool operator==(const Choice &o) const { return holder == o.holder && values == o.values; }
    };
    struct Source
    {
        bool collecting = false;
        PageFields fields;
        QVector<Panel> panels;
        QVector<Quote> quotes;
        QVector<Trade> trades;
        QVector<Choice> choices;
        bool operator==(const Source &o) const;
    };
    static Source sourceOf(const QObject &page, const PageFields &fields);
    static void read(const QObject &object, const QByteArray &innerUuid, Source &source);

    bool m_valid = false;
    Source m_source;
    QJsonObject m_description;
};
