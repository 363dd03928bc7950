#pragma once
// The tab bar of the custom workspace: it asks the title row for the room its tabs take and
// scrolls them when it gets less, so every tab stays reachable and whole, and the "add"
// button beside it never covers one. A hidden bar (a workspace restored behind another view)
// lays its tabs out whenever it is asked, at whatever size it has then, and tells the title
// row nothing: it is laid out again, and asks for its room again, as it shows.
//
// After every layout of its tabs the current tab is in sight, whatever laid them out: Qt
// scrolls back to it after most of its layouts, not after one it put off until its size or a
// tab's place was asked, nor after its tabs were made expanding. Looked at once the layout is
// done; a current tab out of sight lays the bar out once more, which scrolls to it.

#include <QList>
#include <QTabBar>

class QToolButton;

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
    void tabLayoutChange() override;

private:
    // The current tab brought into sight where a layout left it out of it (or only partly in).
    void keepCurrentTabInSight();

    // The bar's own scroll buttons, which Qt makes with the bar.
    QList<QToolButton *> m_scrollButtons;
    bool m_checkPending = false;
    // The bar's own layout that scrolls to the current tab: nothing more to look at after it.
    bool m_bringingIntoSight = false;
};
