#pragma once
// The buttons of a main window's caption row and their drop-down menus (account,
// settings, help, tools, skin and style). A menu is built afresh per click under its
// button, parented to the window and deleted when closed; its entries run menu commands
// through the window's command entry, and a skin or style chosen goes to the function the
// caller gives. The window connects the account, settings and help buttons to its menus.

#include <EndPoint.h>

#include <QCoreApplication>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class CCaptionBar;
class CImageButtonEX;
class IMenuCommands;
class QMenu;
class QPushButton;

// An 11-character account (a telephone number) keeps its first and last three characters.
QString maskAccountNumber(const QString &text);

class CCaptionMenus
{
    // One of the main window's controllers: its texts stay in the window's translation
    // context, where the catalogues keep them.
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    using Choose = std::function<void(const QString &)>;

    // window: the menus' parent and the context of their entries.
    CCaptionMenus(IMenuCommands &commands, QWidget &window, LocalCommunication::EndPoint &endPoint);
    Q_DISABLE_COPY(CCaptionMenus)

    // Adds the buttons to the caption row: toolbox, history tabs, account, settings, help.
    void addButtons(CCaptionBar *caption);
    QPushButton *toolBoxButton() const { return m_toolBoxButton; }
    CImageButtonEX *historyButton() const { return m_historyButton; }
    CImageButtonEX *accountButton() const { return m_accountButton; }
    CImageButtonEX *settingsButton() const { return m_settingsButton; }
    CImageButtonEX *helpButton() const { return m_helpButton; }

    // Each under button; nothing without one.
    void showAccountMenu(QPushButton *button);
    void showSettingsMenu(QPushButton *button);
    void showHelpMenu(QPushButton *button);
    void showToolsMenu(QPushButton *button);
    // The skin or style names, the current one checked; choosing one calls choose with it.
    void showSkinMenu(QPushButton *button, const Choose &choose);
    void showStyleMenu(QPushButton *button, const Choose &choose);

    static void openSystemSettings();
    static void popUpUnder(QMenu *menu, QPushButton *button);
    // Turns the clipboard monitor over and tells the modules.
    void toggleClipboardMonitor();

private:
    // Built afresh per click, parented to the window, deleted when closed.
    QMenu *newDropDownMenu();
    // One entry per (text, menu command) pair.
    void showCommandMenu(QPushButton *button, const QVector<QPair<QString, QString>> &entries);
    void showChoiceMenu(QPushButton *button, const QStringList &names, const QString &current, const Choose &choose);

    IMenuCommands &m_commands;
    QWidget &m_window;
    LocalCommunication::EndPoint &m_endPoint;
    QPushButton *m_toolBoxButton = nullptr;
    CImageButtonEX *m_historyButton = nullptr;
    CImageButtonEX *m_accountButton = nullptr;
    CImageButtonEX *m_settingsButton = nullptr;
    CImageButtonEX *m_helpButton = nullptr;
};
