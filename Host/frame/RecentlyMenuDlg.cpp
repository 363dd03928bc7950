/*
 * Turns the framework's menu tree into a check tree, ticks the leaves named in the stored
 * common-menu list and writes the ticked leaves back on confirmation. Names are the only link
 * between tree and list. Selecting all or restoring the defaults changes ticks alone; the store is
 * written only by onConfirm, so cancelling leaves the list as it was. The tree must be filled
 * before check states are applied, since these go to existing items.
 */
#include "frame/RecentlyMenuDlg.h"

#include "core/HostContext.h"
#include "core/IHostPrompts.h"
#include "core/MenuStore.h"
#include "core/SaveFailure.h"
#include "widgets/CaptionBar.h"
#include "widgets/MultiTreeItem.h"
#include "widgets/MultiTreeViewWidget.h"

#include <Quillon/SystemConfig.h>

#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QVBoxLayout>

CRecentlyMenuDlg::CRecentlyMenuDlg(QWidget *parent)
    : QDialog(parent)
{
    // The caption bar picks its buttons from the flags it finds.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setupUi();

    CHostContext &context = CHostContext::instance();
    // The root itself is not shown: its children become the columns. Without a menu configuration
    // the tree stays empty and the dialog still opens.
    if (const Quillon::MenuItemConfig *root = context.systemConfig().getMenuConfig()) {
        for (const Quillon::MenuItemConfig *child : root->children) {
            if (child)
                m_tree->addTopLevelItem(createMenuItem(m_tree, child));
        }
    }
    const QStringList names = context.menus().customMenuItems();
    for (CMultiTreeItem *column : m_tree->topLevelItems())
        applyCheckState(names, column);

    connect(m_selectAll, &QPushButton::clicked, this, &CRecentlyMenuDlg::onSelectAll);
    connect(m_restoreDefault, &QPushButton::clicked, this, &CRecentlyMenuDlg::onRestoreDefault);
    connect(m_ok, &QPushButton::clicked, this, &CRecentlyMenuDlg::onConfirm);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CRecentlyMenuDlg::setupUi()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("CRecentlyMenuDlg"));
    resize(715, 490);
    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);

    m_caption = new CCaptionBar(this);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_caption->setMinimumSize(0, 34);
    verticalLayout->addWidget(m_caption);

    m_scrollArea = new QScrollArea(this);
    m_scrollArea->setObjectName(QStringLiteral("scrollArea"));
    m_scrollArea->setFrameShadow(QFrame::Plain);
    m_scrollArea->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scrollArea->setProperty("LeftNavBG", true);
    // The tree keeps its own size instead of being fitted to the view, and scrolls when it is
    // larger.
    m_scrollArea->setWidgetResizable(false);
    m_tree = new CMultiTreeViewWidget();
    m_tree->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_tree->setGeometry(QRect(0, 0, 713, 411));
    m_scrollArea->setWidget(m_tree);
    verticalLayout->addWidget(m_scrollArea);

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->setSpacing(20);
    horizontalLayout->setContentsMargins(10, 10, 10, 10);
    m_selectAll = new QPushButton(this);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    m_selectAll->setDefault(true);
    horizontalLayout->addWidget(m_selectAll);
    m_restoreDefault = new QPushButton(this);
    m_restoreDefault->setObjectName(QStringLiteral("restoreDefault"));
    horizontalLayout->addWidget(m_restoreDefault);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_ok = new QPushButton(this);
    m_ok->setObjectName(QStringLiteral("ok"));
    horizontalLayout->addWidget(m_ok);
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    horizontalLayout->addWidget(m_cancel);
    verticalLayout->addLayout(horizontalLayout);

    setWindowTitle(tr("常用菜单设置"));
    m_selectAll->setText(tr("全选"));
    m_restoreDefault->setText(tr("恢复默认"));
    m_ok->setText(tr("确认"));
    m_cancel->setText(tr("取消"));
}

// Builds the whole branch depth first, keeping the order of the menu and skipping null children.
// The node itself must not be null, so the callers test it.
CMultiTreeItem *CRecentlyMenuDlg::createMenuItem(CMultiTreeViewWidget *tree, const Quillon::MenuItemConfig *node)
{
    auto *item = new CMultiTreeItem(tree, QString::fromStdString(node->name));
    item->setCheckable(true);
    for (const Quillon::MenuItemConfig *child : node->children) {
        if (child)
            item->addChild(createMenuItem(tree, child));
    }
    return item;
}

// Sets each leaf either way, so earlier ticks do not survive. With names holding only "A", a
// parent with leaves "A" and "B" ends with the first ticked and the second not. A name found under
// two menus is ticked in both places. Items with children are only descended into, not set here.
void CRecentlyMenuDlg::applyCheckState(const QStringList &names, CMultiTreeItem *item)
{
    if (!item)
        return;
    if (item->childCount() == 0) {
        item->setCheckState(names.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
        return;
    }
    for (CMultiTreeItem *child : item->children())
        applyCheckState(names, child);
}

void CRecentlyMenuDlg::onSelectAll()
{
    m_tree->checkAll();
}

void CRecentlyMenuDlg::onRestoreDefault()
{
    const QStringList defaults = CHostContext::instance().menus().defaultMenuItems();
    // Clears the whole tree first, parents included, because the pass below sets leaves only.
    m_tree->uncheckAll();
    for (CMultiTreeItem *column : m_tree->topLevelItems())
        applyCheckState(defaults, column);
}

// Works in two stages: a list the store refuses is not set at all and the dialog stays open,
// whereas a list that was set but could not be saved brings a warning and still closes the dialog.
void CRecentlyMenuDlg::onConfirm()
{
    QStringList names;
    // An item with children is a submenu rather than an entry, so it is left out even when ticked.
    for (const CMultiTreeItem *item : m_tree->checkedItems()) {
        // A separator of the menu tree is a leaf without a name: no entry, and the file skips it.
        if (item->childCount() == 0 && !item->text().isEmpty())
            names.append(item->text());
    }
    CHostContext &context = CHostContext::instance();
    CMenuStore &menus = context.menus();
    // A list the next start would not read back as it is stays unsaved, and the dialog open for
    // entries to be unchecked.
    const CSaveFailure refused = menus.refusal(names);
    if (refused.failed()) {
        refused.warn(context.prompts(), this);
        return;
    }
    CSaveFailure failure;
    if (!menus.setCustomMenuItems(names, &failure)) {
        // The list is in effect for this run all the same.
        context.prompts().warn(this, QString(),
                               CSaveFailure::message({failure.item()}) + QLatin1String("\n\n")
                                   + tr("新的常用菜单在本次运行中有效，下次启动不会保留。"));
    }
    // Reached after a failed save too: the strip rebuilds its buttons only on an accepted dialog,
    // and the new list is already in effect.
    accept();
}
