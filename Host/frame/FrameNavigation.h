#pragma once
// The navigation of a main window: the left strip with the logo and the first level of
// the framework's menu tree, and a bar of the next level for every item with children in
// the rows "sub_navigate" and "sub_navigate2". Clicking an item runs its command through
// the window; a page that becomes current moves the selection to its item without
// running anything.

#include <Quillon/Quillon.h>

#include <QMap>
#include <QObject>

class CConnectionTable;
class CLayoutView;
class CMainFrameClient;
class IMenuCommands;
class QStackedWidget;
class QWidget;

class CFrameNavigation : public QObject
{
    Q_OBJECT

public:
    // commands: where clicks run their items' commands; frame: the window's widget, which holds
    // the bars no row shows; client: its client area.
    CFrameNavigation(IMenuCommands &commands, QWidget &frame, CMainFrameClient &client,
                     const CConnectionTable &connections);
    ~CFrameNavigation() override;

    // The strip's switch of first-level items; ours until the strip takes it.
    Quillon::CSwitchEx *leftSwitch() const { return m_leftSwitch; }

    // The left strip: logo, "(模拟)" for a simulated trade account, the switch.
    void buildStrip();
    // The switch and the bars from the framework's menu tree, replacing earlier ones.
    void build();
    // A click: shows the item's bars and runs its command.
    bool onItemSelected(Quillon::MenuItemConfig *item);
    // Selects the path to the item without running anything.
    void selectItem(Quillon::MenuItemConfig *item);
    // Outside a page change, rows are left as they are.
    void syncToPage(QWidget *page, bool pageChange = true);
    void syncToCurrentView();
    // The item of a fixed view, found by its view command.
    void selectForView(CLayoutView *view);

private:
    // A bar of parent's type-0 children, each in the switch-item map.
    Quillon::CSwitchEx *createBar(Quillon::MenuItemConfig *parent);
    void selectDefaultChild(Quillon::CSwitchEx *bar, Quillon::MenuItemConfig *item);
    void showRow(QStackedWidget *row, Quillon::CSwitchEx *bar);

    IMenuCommands &m_commands;
    QWidget &m_frame;
    CMainFrameClient &m_client;
    const CConnectionTable &m_connections;
    Quillon::CSwitchEx *m_leftSwitch = nullptr;
    QMap<Quillon::MenuItemConfig *, Quillon::SwitchItem *> m_switchItems;
    QMap<Quillon::MenuItemConfig *, Quillon::CSwitchEx *> m_subNavigation;
    QMap<Quillon::MenuItemConfig *, Quillon::CSwitchEx *> m_subNavigation2;
};
