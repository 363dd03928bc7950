/*
 * Indexes menu items by the view command their text names, and finds an item's depth and top
 * ancestor by following its parent links.
 */
#include "frame/MenuCommandMap.h"

#include "frame/MenuViewCommand.h"

MenuCommandMap &menuItemsByCommand()
{
    static MenuCommandMap map;
    return map;
}

void mapMenuCommands(MenuCommandMap &map, Quillon::MenuItemConfig *item)
{
    if (!item)
        return;
    Quillon::ViewCommand command;
    if (parseMenuViewCommand(QString::fromStdString(item->command), command))
        map.insert(command, item);
    for (Quillon::MenuItemConfig *child : item->children)
        mapMenuCommands(map, child);
}

int menuItemLevel(const Quillon::MenuItemConfig *item)
{
    int level = 0;
    for (const Quillon::MenuItemConfig *up = item ? item->parent : nullptr; up; up = up->parent)
        ++level;
    return level;
}

Quillon::MenuItemConfig *firstLevelAncestor(Quillon::MenuItemConfig *item)
{
    if (!item || !item->parent)
        return nullptr;
    // Climbs until the grandparent is null: for root, A, B, C nested in that order, C moves to B,
    // then to A, which is returned.
    while (item->parent && item->parent->parent)
        item = item->parent;
    return item;
}
