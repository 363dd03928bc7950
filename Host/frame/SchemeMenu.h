#pragma once
// The scheme menu of a main window: screens added to the scheme in use, new and
// copied schemes, and for every stored scheme loading, saving under another name
// and deleting it; the entry of the scheme in use lists the open main windows.
// Questions, names and warnings go through the application's prompts. A save the
// disk refuses is told in one message.

#include <QCoreApplication>
#include <QString>

class IMainWindow;
class ISchemeWindow;
class QMenu;
class QWidget;

class CSchemeMenu
{
    // One of the main window's controllers: its texts stay in the window's translation
    // context, where the catalogues keep them.
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)

public:
    // The whole menu, parented to frame and deleted when closed; a new scheme runs on the
    // primary window. Its questions show over frame.
    static QMenu *create(ISchemeWindow &frame);
    // One submenu per open main window, primary first; frame is the one showing the menu.
    static void addScreenEntries(IMainWindow &frame, QMenu *menu);

    static void addBlankScreen(ISchemeWindow &frame);
    static void addCopyOfCurrentScreen(ISchemeWindow &frame);
    // Run on the primary window (frame), asked over the window in use (asker): the other windows
    // close and it shows the default frame scheme. Nothing happens while a box waits over a
    // main window: it comes to the front.
    static void newScheme(IMainWindow &frame, QWidget *asker);
    // The current arrangement saved under its name and a new one, asked over asker.
    static void copyScheme(QWidget *asker);
    static void saveSchemeAs(IMainWindow &frame, const QString &name);
    static void deleteScheme(IMainWindow &frame, const QString &name);
    static bool checkSchemeName(IMainWindow &frame, const QString &name);

private:
    // checkSchemeName, told over parent.
    static bool checkName(QWidget *parent, const QString &name);
    // The document keeps its own members under these keys.
    static bool isReservedName(const QString &name);
};
