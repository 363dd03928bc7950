/*
 * Lays out, paints and clicks through a column of groups that the bar owns. Every change of
 * groups, cell size or widget size goes through relayout(), which asks each group for its height,
 * hands it a rectangle and fits the popup to the sum. A click is split in two: the press records
 * the item, and the release lets the group run it through activateItem(), which calls the main
 * window and then closes the popup.
 */
#include "frame/SubMenuBar.h"

#include "core/IMainWindow.h"
#include "frame/SubMenuGroup.h"

#include <Quillon/QuillonTypes.h>
#include <Skin.h>

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {
const int kPopupWidth = 420;
const int kMarginX = 12;
const int kMarginY = 6;
const QSize kDefaultCell(90, 24);
// The hover highlight follows the mouse by repainting, without mouse tracking.
const int kRepaintMs = 100;
} // namespace

CSubMenuBar::CSubMenuBar(Quillon::MenuItemConfig *item, IMainWindow *frame)
    : QWidget(nullptr)
    , m_frame(frame)
    , m_frameWidget(frame ? frame->windowWidget() : nullptr)
    , m_cellSize(kDefaultCell)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    // The width has to be fixed before setGroups(), because relayout() derives the groups' width
    // from it.
    setFixedWidth(kPopupWidth);
    QList<CSubMenuGroup *> groups;
    if (item) {
        for (Quillon::MenuItemConfig *child : item->children)
            groups.append(new CSubMenuGroup(this, child));
    }
    setGroups(groups);
    m_repaintTimer = new QTimer(this);
    m_repaintTimer->setInterval(kRepaintMs);
    connect(m_repaintTimer, &QTimer::timeout, this, QOverload<>::of(&QWidget::update));
    m_repaintTimer->start();
}

CSubMenuBar::~CSubMenuBar()
{
    qDeleteAll(m_groups);
}

void CSubMenuBar::setGroups(const QList<CSubMenuGroup *> &groups)
{
    // The old groups are deleted first, so the new list must not contain any of them. The pressed
    // item belonged to them and is reset too.
    qDeleteAll(m_groups);
    m_groups = groups;
    m_pressedItem = nullptr;
    relayout();
}

void CSubMenuBar::setCellSize(const QSize &size)
{
    m_cellSize = size;
    relayout();
}

void CSubMenuBar::resetCellSize()
{
    setCellSize(kDefaultCell);
}

void CSubMenuBar::clear()
{
    qDeleteAll(m_groups);
    m_groups.clear();
    m_pressedItem = nullptr;
    update();
}

void CSubMenuBar::relayout()
{
    if (m_groups.isEmpty())
        return;
    const int groupWidth = width() - 2 * kMarginX;
    int y = kMarginY;
    // With default cells a group of five children is 96 high: it takes y 6 to 101, the next group
    // starts at 115, and the popup would be 109 high with the first group alone.
    for (CSubMenuGroup *group : qAsConst(m_groups)) {
        const int h = group->heightForWidth(groupWidth);
        group->setRect(QRect(kMarginX, y, groupWidth, h));
        y += h + 2 * kMarginY + 1;
    }
    const int popupHeight = y - kMarginY;
    // Setting the height leads back here through resizeEvent(); the comparison ends that loop,
    // since the second pass finds the height already right.
    if (popupHeight != height())
        setFixedHeight(popupHeight);
}

bool CSubMenuBar::activateItem(Quillon::MenuItemConfig *item)
{
    // The tracked widget tells whether the window behind the plain m_frame pointer still exists. A
    // null item runs nothing but still closes the popup.
    if (m_frame && m_frameWidget && item)
        m_frame->executeCommand(QString::fromStdString(item->command), QString::fromStdString(item->name));
    return close();
}

void CSubMenuBar::mousePressEvent(QMouseEvent *event)
{
    QWidget::mousePressEvent(event);
    for (CSubMenuGroup *group : qAsConst(m_groups)) {
        if (group->press(event->pos())) {
            m_pressedItem = group->itemAt(event->pos());
            break;
        }
    }
}

void CSubMenuBar::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // Running an item may close and so delete groups: work on a copy.
    const QList<CSubMenuGroup *> groups = m_groups;
    for (CSubMenuGroup *group : groups) {
        // The item under the mouse has to be the one pressed, so dragging off an item before
        // letting go runs nothing.
        if (group->itemAt(event->pos()) == m_pressedItem && group->release(event->pos()))
            break;
    }
}

void CSubMenuBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    const QRectF r = QRectF(rect().adjusted(1, 1, -1, -1));
    painter.save();
    skin.fillRect(&painter, r, QStringLiteral("MenuWidgetClient"));
    skin.drawRect(&painter, r, QStringLiteral("MenuWidgetBorder"), Qt::SolidLine, 2.0);
    for (int i = 0; i < m_groups.size(); ++i) {
        CSubMenuGroup *group = m_groups.at(i);
        group->paint(painter);
        if (i == 0)
            continue;
        // The line sits in the middle of the 13 pixels between two groups: for a group starting at
        // 115 it is drawn at 108, with six free pixels on either side.
        const int t = group->rect().top() - kMarginY - 1;
        skin.drawLine(&painter, QStringLiteral("MenuWidgetSeparator"), QPointF(kMarginX, t),
                      QPointF(width() - kMarginX, t), Qt::SolidLine, 1.0);
    }
    painter.restore();
}

void CSubMenuBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void CSubMenuBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        hide();
}
