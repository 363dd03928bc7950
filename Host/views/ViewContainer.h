#pragma once
// The views of one main window: finds, creates, activates and closes fixed
// views, custom pages, web views, layout dialogs and floating toolbox dialogs,
// keeps the recently used views for going back, and applies view commands.

#include "core/AbstractViewContainer.h"
#include "pages/LayoutEditView.h"

#include <Quillon/Quillon.h>

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class CLayoutEditWidget;
class CLayoutView;
class CViewContainerPrivate;
class QDialog;
class QWidget;
class TiXmlElement;

// One fixed view and the command the container finds it by.
struct ViewEntry
{
    Quillon::ViewCommand cmd;
    CLayoutView *view = nullptr;
};

// Web views a view's description held that its build left out, as the window tells them.
struct WebViewsLeftOut
{
    // The view's shown title, cut as names are shown.
    QString title;
    // Past its description's bound (LayoutBounds::MaxWebViews), and refused by the restore
    // (CRestoreBudget::MaxWebViews).
    int pastView = 0;
    int pastRestore = 0;
};

class CViewContainer : public CAbstractViewContainer
{
    Q_OBJECT

public:
    using PanelAttributeHash = PanelAttributes;

    // Where layout elements, templates and JSON layouts come from. Empty members
    // fall back to the application context's stores; tests and benchmarks hand in their own.
    struct Lookups
    {
        std::function<TiXmlElement *(int)> viewElement;
        std::function<TiXmlElement *(int)> dialogElement;
        std::function<QJsonObject(const QString &)> findView;
        std::function<QJsonObject(int)> findLayout;
    };

    explicit CViewContainer(QObject *parent = nullptr);
    ~CViewContainer() override;

    void setViewParent(QWidget *parent);
    QWidget *viewParent() const;
    void setScreenGroup(const QByteArray &group);
    QByteArray screenGroup() const override;
    void setLookups(const Lookups &lookups);

    // Fixed views.
    QWidget *openView(const Quillon::ViewCommand &cmd) override;
    QWidget *findView(const Quillon::ViewCommand &cmd);
    // A view the user opens; it marks the arrangement changed.
    CLayoutView *createView(const Quillon::ViewCommand &cmd, bool front);
    CLayoutView *createViewFromJson(const Quillon::ViewCommand &cmd, bool front);
    void activateView(QWidget *view);
    bool notifyViewActivated(QWidget *view) override;
    bool setViewPanelAttributes(QWidget *view, const PanelAttributeHash &attributes) override;

    // Custom pages by "label" or "label,index".
    QWidget *openEditWidget(const QString &page);
    QWidget *findEditWidget(const QString &page);
    // A page the user opens; it marks the arrangement changed.
    CLayoutEditWidget *openNewEditWidget(const QString &page, bool front);
    QWidget *openEditWidgetFromJson(const QJsonObject &description, bool front);

    // Views of a saved screen scheme.
    QWidget *restoreLayoutView(const QJsonObject &scheme, bool front);
    QWidget *restoreEditWidget(const QJsonObject &description, bool front);
    CLayoutEditView *switchToCustomView(const QJsonObject &pages, bool front);
    CLayoutEditView *customView() const override;

    // Web views. A "url" must use http, https or one of the program's own schemes.
    QWidget *openWebView(const QJsonObject &config, bool front) override;
    QWidget *findWebViewByTitle(const QJsonObject &config);
    QWidget *openWebViewByTitle(const QJsonObject &config, bool front);
    QWidget *openF10View(bool front) override;
    QObject *homeWebView() const;
    static bool isAllowedWebUrl(const QString &url);

    // Dialogs; the caller shows or executes them.
    QWidget *openLayoutDialog(int dialogType, const PanelAttributeHash &attrs) override;
    void setViewPanelAttribute(QWidget *view, int id, const QJsonValue &value) override;
    QDialog *openToolBoxDialog(const QJsonObject &description) override;
    QList<QWidget *> toolBoxDialogs() const override;

    bool goBack(QObject *view);
    // Called by dying views; safe while the container itself is being torn down.
    void removeView(QWidget *view) override;
    void closeAllViews();

    // Read-only views of the records.
    QList<ViewEntry> viewEntries() const;
    QList<QWidget *> recentViews() const;
    QList<QWidget *> webViews() const;
    QList<QWidget *> editWidgets() const;
    QWidget *layoutDialog(int dialogType) const;
    // The views built since the last call whose descriptions held web views their builds left
    // out, oldest first; those closed since are passed over. Each is handed out once.
    QList<WebViewsLeftOut> takeLeftOutWebViews();

signals:
    void viewCreated(QWidget *view, bool front);
    void viewActivated(QWidget *view);
    void viewAttributeChanged(QWidget *view, int i);
    // A view built left out web views its description held (takeLeftOutWebViews has it): the
    // window tells the user, nothing here does.
    void webViewsLeftOut();

public slots:
    void onViewCmdChanged(int param1, int param2, int param3, int param4);

private slots:
    void onLayoutDialogFinished();
    void onToolBoxDialogFinished();

private:
    // createView; restoring: the view is made for a saved scheme, so building it and
    // applying its command is no edit of the user's, and the view is not marked new.
    CLayoutView *makeView(const Quillon::ViewCommand &cmd, bool front, bool restoring);
    // openNewEditWidget without marking the arrangement changed: a page being restored.
    CLayoutEditWidget *makeEditWidget(const QString &page, bool front);

    friend class CViewContainerPrivate;
    CViewContainerPrivate *d = nullptr;
};
