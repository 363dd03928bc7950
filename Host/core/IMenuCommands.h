#pragma once
// The one entry for a main window's command texts ("cmd", "web", "trade", "custom",
// "account", "help"): all that the navigation, the caption menus, the sub-menu popup,
// the web pages' script bridge and the shortcut settings need of a window.

#include <QString>

class IMenuCommands
{
public:
    virtual ~IMenuCommands() = default;

    // False when the command found nothing to open.
    virtual bool executeCommand(QString cmd, QString title) = 0;

protected:
    IMenuCommands() = default;
    IMenuCommands(const IMenuCommands &) = default;
    IMenuCommands &operator=(const IMenuCommands &) = default;
};
