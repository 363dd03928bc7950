#pragma once
// The view container as the pages, web views and toolbox dialogs it holds see it:
// they live in layers below the container and reach it through this face.

#include <Quillon/QuillonTypes.h>

#include <QByteArray>
#include <QHash>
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
    // The layout dialog of a type with the panel attributes applied, or the one already
    // open; null when none could be built. The caller shows or runs it.
    virtual QWidget *openLayoutDialog(int dialogType, const QHash<Quillon::PanelAttibute, QJsonValue> &attrs) = 0;
};
