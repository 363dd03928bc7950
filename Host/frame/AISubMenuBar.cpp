/*
 * Builds a submenu bar with one AISubMenuGroup per child of the menu item, and paints the skin's
 * background with the groups on top. A null item leaves the bar with an empty group list.
 */
#include "frame/AISubMenuBar.h"

#include "frame/AISubMenuGroup.h"

#include <Quillon/QuillonTypes.h>
#include <Skin.h>

#include <QPainter>

AISubMenuBar::AISubMenuBar(Quillon::MenuItemConfig *item, IMainWindow *frame)
    : CSubMenuBar(item, frame)
{
    QList<CSubMenuGroup *> groups;
    if (item) {
        for (Quillon::MenuItemConfig *child : item->children)
            groups.append(new AISubMenuGroup(this, child));
    }
    setGroups(groups);
}

void AISubMenuBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.save();
    QuillonSkin::CSkin::Instance().drawImage(&painter, QRectF(rect()), QStringLiteral("subMenuBarBg"), 1, 0, false,
                                             false);
    // Painted after the background, which would otherwise cover them; all groups share this
    // painter.
    for (CSubMenuGroup *group : groups())
        group->paint(painter);
    painter.restore();
}
