#pragma once
// The content of a panel (CPanelEditor) built from the "content" of its panel
// description: framework quote and UI panels, trade panels, nested layouts, stacked
// pages and tab widgets, each wired to the page's groups and the panel's inner group,
// and written back as a description again. Every element built keeps the element it
// was built from, so that what the panel did not change is written back as it was read.

#include <QByteArray>
#include <QJsonObject>

class CPanelEditor;
class QLayout;
class QObject;
class QTabWidget;
class QWidget;

class CPanelContentBuilder
{
public:
    explicit CPanelContentBuilder(CPanelEditor &panel);

    // Null for an unsupported layout kind or a tree nested too deep.
    QLayout *createLayout(QWidget *parent, const QJsonObject &object);
    QWidget *createQuote(QWidget *parent, const QJsonObject &element);
    QWidget *createUI(QWidget *parent, const QJsonObject &element);
    QWidget *createTrade(QWidget *parent, const QJsonObject &element);
    QWidget *createLayoutWidget(QWidget *parent, const QJsonObject &element);
    QTabWidget *createTabWidget(QWidget *parent, const QJsonObject &element);

    // The element and layout attribute keys, applied to one object.
    static void readObjectAttribute(const QJsonObject &object, QObject *target);
    static void readGeometryAttribute(const QJsonObject &object, QWidget *widget);
    static void readPolicyAttribute(const QJsonObject &object, QWidget *widget);
    // The three above, as every content widget of a description reads them.
    static void readWidgetAttributes(const QJsonObject &object, QWidget *widget);
    static void readLayoutAttribute(const QJsonObject &object, QLayout *layout);

    // The description of a built widget or layout as it stands now; innerUuid names the
    // panel's chart lines in the framework's store.
    static QJsonObject widgetConfigure(QWidget *widget, const QByteArray &innerUuid);
    static QJsonObject layoutConfigure(QObject *object, const QByteArray &innerUuid);

private:
    enum class Place { Stacked, Grid, HBox, VBox, Tab };
    QWidget *buildItem(QWidget *parent, const QJsonObject &item, Place place, QLayout **nested);
    QWidget *createPlaceholder(QWidget *parent, const QJsonObject &element);

    CPanelEditor &m_panel;
    // Containers being built around the current element.
    int m_nesting = 0;
};
