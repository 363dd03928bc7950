#pragma once
// Writes what a self-adapting page's layouts and splitters hold now as nodes of its page
// description: a panel as its own description, a plain widget as a "widget" node, and every
// child with the "layout_attribute" it was built with, completed by where it sits now.

#include <QJsonObject>

class QLayout;
class QLayoutItem;
class QSplitter;
class QWidget;

class CPageLayoutWriter
{
public:
    // The dynamic property keeping the attribute a plain widget, splitter or layout was built with.
    static const char *const builtAttributeProperty;

    // A layout item's widget or nested layout; empty for anything else.
    static QJsonObject writeItem(QLayoutItem *item);
    static QJsonObject writeWidget(QWidget *widget);
    static QJsonObject writeLayout(QLayout *layout);
    // Empty for a layout that is not a box layout.
    static QJsonObject writeBoxLayout(QLayout *layout);
    static QJsonObject writeSplitter(QSplitter *splitter);
    static QJsonObject writeSplitterChild(QWidget *child, int index);
};
