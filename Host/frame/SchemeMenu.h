#pragma once
// The scheme menu of a main window: screens added to the scheme in use, new and
// copied schemes, and for every stored scheme loading, saving under another name
// and deleting it; the entry of the scheme in use lists the open main windows.
// Texts go through the main window's translation context; questions, names and
// warnings through the application's prompts. A save the disk refuses is told in one message.

#include <QString>

class CMainFrame;
class QMenu;
class QWidget;

class CSchemeMenu
{
public:
    // The whole menu, parented to frame and deleted when closed.
    static QMenu *create(CMainFrame &frame);
    static void addScreenEntries(CMainFrame &frame, QMenu *menu);

    static void addBlankScreen(CMainFrame &frame);
    static void addCopyOfCurrentScreen(CMainFrame &frame);
    static void newScheme(CMainFrame &frame);
    static void copyScheme(CMainFrame &frame);
    static void saveSchemeAs(CMainFrame &frame, const QString &name);
    static void deleteScheme(CMainFrame &frame, const QString &name);
    static bool checkSchemeName(CMainFrame &frame, const QString &name);

private:
    // The document keeps its own members under these keys.
    static bool isReservedName(const QString &name);
};
