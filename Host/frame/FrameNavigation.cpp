/*
 * Keeps a strip and two rows of bars in step with the menu tree and the current page. build()
 * creates the bars and fills three maps keyed by menu item pointers, which the other methods use
 * to get from an item to its switch entry or bar. Control then runs two ways: a click enters
 * onItemSelected(), which arranges the rows and runs the command, while a page change enters
 * syncToPage(), which finds the page's item and moves the selection with SetCurSel(..., false).
 * Until build() has run the maps are empty, and since they hold raw pointers, a new menu tree
 * needs a new build().
 */
#include "frame/FrameNavigation.h"

#include "core/HostContext.h"
#include "core/HostIds.h"
#include "core/IMenuCommands.h"
#include "frame/ConnectionTable.h"
#include "frame/MainFrameClient.h"
#include "frame/MenuCommandMap.h"
#include "frame/NavigationBar.h"
#include "pages/LayoutEditView.h"
#include "pages/LayoutEditWidget.h"
#include "views/LayoutImplement.h"
#include "views/LayoutView.h"
#include "widgets/CaptionBar.h"
#include "widgets/ImageButton.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLayout>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The menu's strings are read as UTF-8, which is what fromStdString expects.
QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

// Position of item among the root's children, separators counted; -1 when absent.
int rootPosition(Quillon::MenuItemConfig *root, const Quillon::MenuItemConfig *firstLevel)
{
    if (!root || !firstLevel)
        return -1;
    for (size_t i = 0; i < root->children.size(); ++i) {
        const Quillon::MenuItemConfig *child = root->children[i];
        // Matched by name rather than by pointer, so the first child of that name wins.
        if (child && child->name == firstLevel->name)
            return int(i);
    }
    return -1;
}

} // namespace

CFrameNavigation::CFrameNavigation(IMenuCommands &commands, QWidget &frame, CMainFrameClient &client,
                                   const CConnectionTable &connections)
    : m_commands(commands)
    , m_frame(frame)
    , m_client(client)
    , m_connections(connections)
{
    m_leftSwitch = new Quillon::CSwitchEx(nullptr, Qt::Horizontal, QMargins(0, 0, 0, 0));
    m_leftSwitch->setOrientation(Qt::Vertical);
    m_leftSwitch->changeMode(Quillon::CSwitchEx::LeftStrip);
    // Holds until build() sets the size to 77 along with the strip's fixed width.
    m_leftSwitch->setItemSize(60);
    m_leftSwitch->SetPadding(0, 0, 0, 0);
    m_leftSwitch->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

CFrameNavigation::~CFrameNavigation()
{
    // The left switch lives in the left strip once the strip is built; otherwise it is ours.
    if (m_leftSwitch && !m_leftSwitch->parent())
        delete m_leftSwitch;
}

// Needs the client area's NavigateBar and centralWidget to exist. It also makes the page
// connection, so a second call would sync twice for one page change.
void CFrameNavigation::buildStrip()
{
    auto *top = new QVBoxLayout();
    top->setSpacing(1);
    top->setContentsMargins(0, 0, 0, 0);
    auto *logo = new CImageButton();
    logo->setImages(QStringLiteral("AppLogo"), QString(), QString(), QString());
    logo->setFixedSize(30, 30);
    // Disabled, so the logo is a picture that takes no clicks.
    logo->setEnabled(false);
    logo->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    top->addWidget(logo, 0, Qt::AlignHCenter);
    // The local copy keeps the iterator and constEnd() on the same table. The trade type is read
    // at this moment, so the label tells what the connection was when the strip was built.
    const ConnectionTable services = m_connections.table();
    const auto trade = services.constFind(ConnectionType::Trade);
    if (trade != services.constEnd() && trade->tradeType == TradeType::Simulated) {
        auto *simulated = new QLabel(QCoreApplication::translate("CMainFrame", "(模拟)"));
        simulated->setObjectName(QStringLiteral("simulatedAccount"));
        simulated->setAlignment(Qt::AlignCenter);
        simulated->setFixedHeight(23);
        top->addWidget(simulated, 0, Qt::AlignHCenter);
    }

    NavigationBar *strip = m_client.NavigateBar;
    strip->addLayout(top);
    strip->addSpacerItem(new QSpacerItem(0, 4, QSizePolicy::Expanding, QSizePolicy::Fixed));
    strip->addWidget(m_leftSwitch);
    strip->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding));

    // The navigation follows the current page whatever made it current.
    QStackedWidget *pages = m_client.centralWidget;
    // With this as the context object the connection ends with the navigation. When the last page
    // goes, the index is -1 and widget() gives null, which syncToPage() ignores.
    connect(pages, &QStackedWidget::currentChanged, this,
            [this, pages](int index) { syncToPage(pages->widget(index), true); });
}

// Makes a hidden bar and registers its entries in m_switchItems; the caller files the bar in a map
// and, where it is to be shown, in a row. The parent must not be null.
Quillon::CSwitchEx *CFrameNavigation::createBar(Quillon::MenuItemConfig *parent)
{
    // Owned by the frame until a row takes it: a bar no row shows is never a window of its own.
    auto *bar = new Quillon::CSwitchEx(&m_frame, Qt::Horizontal, QMargins(0, 0, 0, 0));
    bar->hide();
    bar->changeMode(Quillon::CSwitchEx::NavigationBar);
    bar->setItemSize(100);
    for (Quillon::MenuItemConfig *child : parent->children) {
        if (!child || child->type != MenuItemType::Navigation)
            continue;
        // A separator gets no entry in m_switchItems, so looking one up gives null.
        if (child->separator) {
            bar->AddSeparator(1, false);
            continue;
        }
        // The action holds the raw item pointer, so the menu tree has to outlive the bar.
        auto action = [this, child] { onItemSelected(child); };
        Quillon::SwitchItem *item =
            child->image1.empty()
                ? bar->AddNormalSwitch(text(child->name), action, child->switchFlag, nullptr, QString())
                : bar->AddImageSwitch(text(child->name), text(child->image1), text(child->image2), text(child->image3),
                                      action, child->switchFlag, QString());
        m_switchItems.insert(child, item);
    }
    return bar;
}

void CFrameNavigation::build()
{
    Quillon::MenuItemConfig *root = CHostContext::instance().systemConfig().getMenuConfig();
    // Done ahead of the check below, so the command lookup is handled even for an empty tree. The
    // early return then leaves the existing strip, bars and maps as they were.
    mapMenuCommands(menuItemsByCommand(), root);
    if (!root || root->children.empty())
        return;

    QStackedWidget *row = m_client.sub_navigate;
    QStackedWidget *row2 = m_client.sub_navigate2;
    m_leftSwitch->ClearAll();
    // Later: a rebuild may run inside the action of an item of these bars.
    for (Quillon::CSwitchEx *bar : qAsConst(m_subNavigation)) {
        // Removing a page from a QStackedWidget neither deletes it nor changes its parent, so the
        // bar has to be deleted separately.
        row->removeWidget(bar);
        bar->deleteLater();
    }
    for (Quillon::CSwitchEx *bar : qAsConst(m_subNavigation2)) {
        row2->removeWidget(bar);
        bar->deleteLater();
    }
    row->hide();
    row2->hide();
    // The maps must be emptied before the loop below: they still point to the entries and bars
    // just discarded.
    m_switchItems.clear();
    m_subNavigation.clear();
    m_subNavigation2.clear();

    QList<Quillon::SwitchItem *> firstLevel;
    for (Quillon::MenuItemConfig *item : root->children) {
        if (!item)
            continue;
        if (item->separator) {
            m_leftSwitch->AddSeparator(1, false);
            continue;
        }
        const QString image1 = text(item->image1);
        Quillon::SwitchItem *switchItem = m_leftSwitch->AddImageSwitch(
            text(item->name), image1, image1, text(item->image3), [this, item] { onItemSelected(item); },
            item->switchFlag, QString());
        // Separators are left out of this list, which matters for the default selection at the
        // end.
        firstLevel.append(switchItem);
        m_switchItems.insert(item, switchItem);
        if (item->children.empty())
            continue;

        // An item of another type still gets its bars in the maps but in no row; onItemSelected()
        // and showRow() then hide the row for it.
        const bool shown = item->type == MenuItemType::Navigation;
        Quillon::CSwitchEx *bar = createBar(item);
        m_subNavigation.insert(item, bar);
        for (Quillon::MenuItemConfig *child : item->children) {
            // A second bar is made just for a child that createBar() has given an entry and that
            // has children of its own.
            if (!child || child->type != MenuItemType::Navigation || child->separator || child->children.empty())
                continue;
            Quillon::CSwitchEx *bar2 = createBar(child);
            m_subNavigation2.insert(child, bar2);
            if (shown)
                row2->addWidget(bar2);
        }
        if (shown)
            row->addWidget(bar);
    }

    // At least 77 pixels for an entry of the root, separators included: 5 children give 385,
    // unless the switch asks for more.
    const double height = qMax(m_leftSwitch->GetMaximumSize(), 77.0 * double(root->children.size()));
    m_leftSwitch->setFixedSize(77, int(height));
    m_leftSwitch->setItemSize(77);
    if (QLayout *captionLayout = m_client.caption->layout())
        captionLayout->update();

    // Counted from 1 over the first-level items without separators: with A, separator, B, a value
    // of 2 selects B. Zero means no default.
    const int n = root->defaultChild;
    if (n > 0 && n <= firstLevel.size())
        m_leftSwitch->SetCurSel(firstLevel.at(n - 1), true);
}

void CFrameNavigation::selectDefaultChild(Quillon::CSwitchEx *bar, Quillon::MenuItemConfig *item)
{
    // Counted from 1 over the whole child list, separators included: 3 means children[2]. If that
    // child is a separator or of a type without an entry, the lookup gives null and nothing is
    // selected.
    const int n = item->defaultChild;
    if (n >= 1 && n <= int(item->children.size())) {
        if (Quillon::SwitchItem *child = m_switchItems.value(item->children[size_t(n - 1)]))
            bar->SetCurSel(child, true);
    }
}

// Accepts the result of a failed map lookup: a null bar hides the row. The indexOf() test also
// keeps setCurrentWidget() from getting a widget the stack does not hold.
void CFrameNavigation::showRow(QStackedWidget *row, Quillon::CSwitchEx *bar)
{
    // A bar of a first-level item of another type than 0 is in no row and never shown.
    if (!bar || row->indexOf(bar) < 0) {
        row->hide();
        return;
    }
    row->setCurrentWidget(bar);
    row->show();
}

// Arranges the rows first and runs the item's command last, so if the command switches the page,
// the sync that follows has the final say over the rows. Third-level items have no row below them
// and just run their command. The result is that of the command, or false for null.
bool CFrameNavigation::onItemSelected(Quillon::MenuItemConfig *item)
{
    if (!item)
        return false;
    QStackedWidget *row = m_client.sub_navigate;
    QStackedWidget *row2 = m_client.sub_navigate2;
    switch (menuItemLevel(item)) {
    case 1:
        if (Quillon::CSwitchEx *bar = m_subNavigation.value(item)) {
            if (item->type != MenuItemType::Navigation) {
                row->hide();
            } else {
                showRow(row, bar);
                selectDefaultChild(bar, item);
            }
        } else {
            // An item without children has no bar, so both rows go.
            row->hide();
            row2->hide();
        }
        break;
    case 2:
        if (Quillon::CSwitchEx *bar = m_subNavigation2.value(item)) {
            showRow(row2, bar);
            selectDefaultChild(bar, item);
        } else {
            row2->hide();
        }
        break;
    default: break;
    }
    return m_commands.executeCommand(text(item->command), text(item->name));
}

// Works from the item up through its parents. For a path A > B > C the strip selects A, the first
// row shows A's bar with B selected, and the second shows B's bar with C selected.
void CFrameNavigation::selectItem(Quillon::MenuItemConfig *item)
{
    if (!item)
        return;
    QStackedWidget *row = m_client.sub_navigate;
    QStackedWidget *row2 = m_client.sub_navigate2;
    switch (menuItemLevel(item)) {
    case 1: m_leftSwitch->SetCurSel(m_switchItems.value(item), false); break;
    case 2: {
        row2->hide();
        // createBar() skips such items, so there is no entry to select and both rows stay hidden.
        if (item->type != MenuItemType::Navigation) {
            row->hide();
            return;
        }
        m_leftSwitch->SetCurSel(m_switchItems.value(item->parent), false);
        Quillon::CSwitchEx *bar = m_subNavigation.value(item->parent);
        showRow(row, bar);
        if (bar)
            bar->SetCurSel(m_switchItems.value(item), false);
        break;
    }
    case 3: {
        // Here the strip and the first row keep their state; just the second row is hidden.
        if (item->type != MenuItemType::Navigation) {
            row2->hide();
            return;
        }
        Quillon::MenuItemConfig *parent = item->parent;
        m_leftSwitch->SetCurSel(m_switchItems.value(parent->parent), false);
        Quillon::CSwitchEx *bar = m_subNavigation.value(parent->parent);
        showRow(row, bar);
        if (bar)
            bar->SetCurSel(m_switchItems.value(parent), false);
        Quillon::CSwitchEx *bar2 = m_subNavigation2.value(parent);
        showRow(row2, bar2);
        if (bar2)
            bar2->SetCurSel(m_switchItems.value(item), false);
        break;
    }
    default: break;
    }
}

// Looks for an exact match of the view's command first. Failing that, a chart falls back to a
// stock list and a market board to another market board; other views leave the selection alone.
void CFrameNavigation::selectForView(CLayoutView *view)
{
    if (!view)
        return;
    const MenuCommandMap &items = menuItemsByCommand();
    const Quillon::ViewCommand command = view->viewCommand();
    if (Quillon::MenuItemConfig *item = items.value(command)) {
        // isVisibleTo() asks whether the row would show if the frame did, so a hidden frame does
        // not count as a hidden row. With the row showing, the chart keeps the current selection.
        selectItem(item);
    } else if (command.type == ViewCommandType::Chart && !m_client.sub_navigate->isVisibleTo(&m_frame)) {
        // A chart reached outside the navigation shows the list of its market.
        Quillon::ViewCommand list;
        list.type = ViewCommandType::StockGroupList;
        // These fields must equal those of a menu command for the lookup to succeed: a Hong Kong
        // stock looks for the Hong Kong group, other stocks for the A share group. A miss gives
        // null, which selectItem() ignores.
        list.param1 = view->layoutImplement()->currentStock().setcode == MarketCode::HongKong ? StockGroup::HongKong
                                                                                              : StockGroup::AShares;
        list.param2 = StockGroupColumns::Fixed;
        list.param3 = 1;
        selectItem(items.value(list));
    } else if (command.type == ViewCommandType::MarketBoard) {
        // The first market board in the map's own order stands in, which need not be the first in
        // the menu.
        for (auto it = items.constBegin(); it != items.constEnd(); ++it) {
            if (it.key().type == ViewCommandType::MarketBoard) {
                selectItem(it.value());
                break;
            }
        }
    }
}

void CFrameNavigation::syncToPage(QWidget *page, bool pageChange)
{
    if (!page)
        return;
    // pageChange plays no part for a fixed view: selectForView() may change the rows either way.
    if (auto *view = qobject_cast<CLayoutView *>(page)) {
        selectForView(view);
        return;
    }
    Quillon::CSystemConfig &config = CHostContext::instance().systemConfig();
    Quillon::MenuItemConfig *root = config.getMenuConfig();
    if (auto *editWidget = qobject_cast<CLayoutEditWidget *>(page)) {
        Quillon::MenuItemConfig *item = config.findMenuInfo(editWidget->viewId());
        Quillon::MenuItemConfig *first = firstLevelAncestor(item);
        // A page without a place in the menu leaves the selection and the rows untouched.
        if (!first)
            return;
        // Selected by position, so separators have to count here as they do in the strip.
        m_leftSwitch->SetCurSel(rootPosition(root, first), false);
        if (!pageChange)
            return;
        // Looks for the page's name among the third-level items under its first-level ancestor.
        // With A > B > C, page C keeps the rows as they are, while page B is not found there and
        // both rows are hidden.
        bool listed = false;
        for (const Quillon::MenuItemConfig *second : first->children) {
            if (!second)
                continue;
            for (const Quillon::MenuItemConfig *third : second->children)
                listed = listed || (third && third->name == item->name);
        }
        if (!listed) {
            m_client.sub_navigate->hide();
            m_client.sub_navigate2->hide();
        }
        return;
    }
    if (pageChange && qobject_cast<CLayoutEditView *>(page)) {
        const QVector<Quillon::MenuItemConfig *> items = config.GetAllMenuInfo();
        // The loop does not stop at a match, so with several "custom" items the last one decides.
        for (Quillon::MenuItemConfig *item : items) {
            if (item->command != "custom" || !item->parent)
                continue;
            const auto &siblings = item->parent->children;
            // The index counts from 0 with separators included: the fourth sibling gives 3.
            const auto position = std::find(siblings.begin(), siblings.end(), item);
            m_leftSwitch->SetCurSel(int(position - siblings.begin()), false);
            // The rows below show the workspace's own entries, not those of the view before it
            // (a restored scheme would otherwise leave the market's row under "自定义").
            m_client.sub_navigate2->hide();
            // A custom item without children has no bar, and showRow() then hides the row.
            if (item->type == MenuItemType::Navigation)
                showRow(m_client.sub_navigate, m_subNavigation.value(item));
            else
                m_client.sub_navigate->hide();
        }
    }
}

void CFrameNavigation::syncToCurrentView()
{
    // Passing false limits a custom page to its selection in the strip and skips a workspace page
    // altogether.
    syncToPage(m_client.centralWidget->currentWidget(), false);
}
