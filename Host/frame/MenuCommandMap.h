#pragma once
// Menu items by the view command their "cmd" text names, for finding the
// navigation item of a view. One map for the whole process: every navigation
// build adds to it and nothing is ever taken out (menu items live for the run).

#include <Quillon/Quillon.h>

#include <QMap>

using MenuCommandMap = QMap<Quillon::ViewCommand, Quillon::MenuItemConfig *>;

MenuCommandMap &menuItemsByCommand();

// Adds item and every item below it, depth first; a later item with the same
// command replaces an earlier one.
void mapMenuCommands(MenuCommandMap &map, Quillon::MenuItemConfig *item);

// 0 for the root, 1 for its children, and so on.
int menuItemLevel(const Quillon::MenuItemConfig *item);
// The level-1 item above item (item itself at level 1); null for the root or null.
Quillon::MenuItemConfig *firstLevelAncestor(Quillon::MenuItemConfig *item);
