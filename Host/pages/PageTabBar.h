#pragma once
// The tab bar of the custom workspace: it asks the title row for the room its tabs take and
// scrolls them when it gets less, so every tab stays reachable and whole, and the "add"
// button beside it never covers one. A hidden bar (a workspace restored behind another view)
// lays its tabs out whenever it is asked, at whatever size it has then, and tells the title
// row nothing: it is laid out again, and asks for its room again, as it shows.

#include <QTabBar>

class CPageTabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit CPageTabBar(QWidget *parent = nullptr);

    // No more than the tabs take: a few short tabs need no room for scroll buttons.
    QSize minimumSizeHint() const override;

protected:
    // Laid out anew at the size it shows at, and the title row asked for its room again.
    void showEvent(QShowEvent *event) override;
};
