#pragma once
// The view container as the pages, web views and toolbox dialogs it holds see it:
// they live in layers below the container and reach it through this face.

#include "core/JsonConvert.h"

#include <Quillon/QuillonTypes.h>

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>

class QDialog;
class QWidget;

class CAbstractViewContainer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // The main window's frame identifier, the bus channel of its views.
    virtual QByteArray screenGroup() const = 0;
    // The tabbed custom-page view, when one is open.
    virtual QWidget *customView() const = 0;

    // Opens (or finds) the view of a command; null when there is none.
    virtual QWidget *openView(const Quillon::ViewCommand &cmd) = 0;
    virtual QWidget *openF10View(bool front) = 0;
    // A new web view with the configuration ("web", "url", "title"); front activates it.
    virtual QWidget *openWebView(const QJsonObject &config, bool front) = 0;
    // A layout dialog; the caller shows or executes it.
    virtual QWidget *openLayoutDialog(int dialogType, const PanelAttributes &attrs) = 0;
    // Applies panel attributes to a view that holds panels; false for any other view.
    virtual bool setViewPanelAttributes(QWidget *view, const PanelAttributes &attributes) = 0;
    // Has the main window make the view current.
    virtual bool notifyViewActivated(QWidget *view) = 0;
    // Sets one attribute of the main panel of a fixed view that openView returned.
    virtual void setViewPanelAttribute(QWidget *view, int id, const QJsonValue &value) = 0;
    // Forgets a view that is going; called from its destructor, so only its address counts.
    virtual void removeView(QWidget *view) = 0;
    // Builds (or, for the settings dialog, finds) the toolbox dialog of a definition, hidden;
    // null when nothing could be built.
    virtual QDialog *openToolBoxDialog(const QJsonObject &definition) = 0;
    // The open toolbox dialogs, in opening order.
    virtual QList<QWidget *> toolBoxDialogs() const = 0;
};
