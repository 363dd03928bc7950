#pragma once
// The tab bar of the custom workspace: it asks the title row for the room its tabs take and
// scrolls them when it gets less, so every tab stays reachable and whole, and the "add"
// button beside it never covers one.

#include <QTabBar>

class CPageTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit CPageTabBar(QWidget *parent = nullptr);

    // No more than the tabs take: a few short tabs need no room for scroll buttons.
    QSize minimumSizeHint() const override;
};
