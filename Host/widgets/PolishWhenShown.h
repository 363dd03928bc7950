#pragma once
// Widgets are styled when first shown, not at the turn of the event loop after they are made.
// Qt posts every new widget a request to style itself; with the skin's sheet, styling costs a
// match of every rule, and a start builds thousands of widgets that stay hidden behind the
// views and pages in front (a workspace's other tabs, a window's other views). A hidden
// widget's request is dropped: showing a widget styles it and everything in it first, and so
// does anything that measures it (a layout, a size hint, a picture of it).
//
// Installed on the application from the start-up to the shutdown (CHostGlobal); GUI thread only.

#include <QObject>

class CPolishWhenShown : public QObject
{
    Q_OBJECT

public:
    explicit CPolishWhenShown(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
