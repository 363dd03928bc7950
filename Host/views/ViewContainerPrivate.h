#pragma once
// The records of a view container and the view-command dispatch that changes
// a fixed view's panels (attributes, main-panel kind, fixed index securities).

#include "core/RepeatedWarning.h"
#include "views/ViewContainer.h"

#include <Quillon/Quillon.h>

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class CLayoutEditView;
class CLayoutEditWidget;
class CLayoutView;
class QWidget;

class CViewContainerPrivate
{
public:
    using PanelAttributeHash = CViewContainer::PanelAttributeHash;

    explicit CViewContainerPrivate(CViewContainer *owner);
    ~CViewContainerPrivate();

    static constexpr int MaxRecentViews = 10;

    void pushRecentView(QWidget *view);
    void removeView(QWidget *view);
    // Pages and web views live in layers below and do not know the container: their end tells it.
    void trackView(QWidget *view);
    void deleteAllViews();
    QWidget *widgetByName(const QString &label) const;

    // Lookups through the installed seams, else the application context's stores.
    TiXmlElement *viewElement(int type) const;
    // The file the view's element comes from; empty when a seam hands the elements.
    QString viewElementFile(int type) const;
    TiXmlElement *dialogElement(int type) const;
    QJsonObject findTemplate(const QString &label) const;
    // The file the template of label comes from; empty when a seam hands the templates.
    QString templateFile(const QString &label) const;
    QJsonObject findLayout(int type) const;

    // View command dispatch.
    void applyViewCommand(CLayoutView *view, const Quillon::ViewCommand &cmd);
    void applyChartCommand(CLayoutView *view, const Quillon::ViewCommand &cmd, PanelAttributeHash &attrs);
    void showType8Panel(CLayoutView *view, int mode, bool cycle, bool set3009, bool set3023);
    void showType7Panel(CLayoutView *view, short market, const char *code, int count);
    void switchPanelType(CLayoutView *view, int panelType);
    void showDefaultPanel(CLayoutView *view);
    bool panelStock(Quillon::CQuillonWidget *panel, Quillon::tagCodeWithName &stock) const;

    static bool isSingleViewType(int type);
    // The fixed index security a chart command names; false for other commands.
    static bool fixedIndexSecurity(int param1, short &market, const char *&code);

    CViewContainer *q = nullptr;
    QPointer<QWidget> viewParent;
    // Where the container's boxes show: over the window of its views.
    QWidget *promptParent() const { return viewParent ? viewParent->window() : nullptr; }
    // A view or a single-page view, built where it will be placed and hidden until it is: a
    // tree built elsewhere is styled once more as it moves in.
    CLayoutView *newView() const;
    CLayoutEditWidget *newPageView() const;
    QByteArray screenGroup;
    QMap<QString, QWidget *> pages;
    QList<QWidget *> webViews;
    // Web views are asked for by modules' messages too, which may come again and again.
    CRepeatedWarning warnings{QStringLiteral("views")};
    QHash<int, QPointer<QWidget>> layoutDialogs;
    QObject *homeWebView = nullptr;
    CLayoutEditView *customView = nullptr;
    QList<QPointer<QWidget>> toolBoxDialogs;
    QList<QWidget *> recentViews;
    QList<ViewEntry> viewEntries;
    // Views that left out web views, until taken (CViewContainer::takeLeftOutWebViews).
    struct LeftOut
    {
        QPointer<CLayoutView> view;
        // Its name, should it have no title.
        QString name;
        int pastView = 0;
        int pastRestore = 0;
    };
    QList<LeftOut> leftOutWebViews;

    CViewContainer::Lookups lookups;
};
