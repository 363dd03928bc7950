#pragma once
// The view container as the pages, web views and toolbox dialogs it holds see it:
// they live in layers below the container and reach it through this face.

#include "core/JsonConvert.h"

#include <Quillon/QuillonTypes.h>

#include <QByteArray>
#include <QJsonValue>
#include <QObject>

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

    // View commands chosen in a panel's keyboard wizard; the caller shows or runs dialogs.
    virtual QWidget *openView(const Quillon::ViewCommand &cmd) = 0;
    virtual QWidget *openF10View(bool front) = 0;
    virtual QWidget *openLayoutDialog(int dialogType, const PanelAttributes &attrs) = 0;
    // Sets one attribute of the main panel of a fixed view that openView returned.
    virtual void setViewPanelAttribute(QWidget *view, int id, const QJsonValue &value) = 0;
    // Forgets a view that is going; called from its destructor, so only its address counts.
    virtual void removeView(QWidget *view) = 0;
};
