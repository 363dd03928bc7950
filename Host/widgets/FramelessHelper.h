#pragma once
// Gives frameless widgets back what the native frame did: moving by dragging a band
// along the top and resizing by the edges and corners, with resize cursors on the
// border and an optional rubber band during either drag. One helper serves any number
// of widgets; it only watches their events and never consumes them. Making a widget
// frameless stays its owner's job.

#include <QObject>

class FramelessHelperData;
class QWidget;

class FramelessHelper : public QObject
{
    Q_OBJECT
public:
    explicit FramelessHelper(QObject *parent = nullptr);
    // Restores every widget still registered (flags, mouse tracking, hover attribute).
    ~FramelessHelper() override;

    void attachWidget(QWidget *widget);
    void detachWidget(QWidget *widget);
    bool isAttached(QWidget *widget) const;

    void setMoveEnabled(bool enabled);
    void setResizeEnabled(bool enabled);
    void setRubberBandWhileMoving(bool enabled);
    void setRubberBandWhileResizing(bool enabled);
    bool isMoveEnabled() const;
    bool isResizeEnabled() const;
    bool rubberBandWhileMoving() const;
    bool rubberBandWhileResizing() const;

    // Shared by all helpers; 0 is ignored.
    static void setResizeMargin(int margin);
    static void setMoveAreaHeight(int height);
    static int resizeMargin();
    static int moveAreaHeight();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void onWidgetDestroyed(QObject *object);

    FramelessHelperData *d;
};
