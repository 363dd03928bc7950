#pragma once
// A main window as the scheme menu it shows uses it: beyond what every main window offers,
// new windows on a screen, a stored scheme shown in all of them, and its trade window.
// The main window implements it; the menu reaches the other windows through the
// application context's list.

#include "core/IMainWindow.h"

#include <QJsonObject>
#include <QString>

class QScreen;
class QWidget;

class ISchemeWindow : public IMainWindow
{
public:
    // A further main window showing frameScheme on screen.
    virtual IMainWindow *addScreen(QJsonObject frameScheme, QScreen *screen) = 0;
    // Shows the named stored scheme in the main windows, whichever window runs it.
    virtual bool LoadScheme(QString name) = 0;
    // Null while the window holds no trade window.
    virtual QWidget *tradeWindow() const = 0;
    // The web views a window restored from frameScheme() would hold: the places of those its
    // kept views hold, and those the start's budget refused them.
    virtual int webViewPlaces() const = 0;

protected:
    ISchemeWindow() = default;
    ISchemeWindow(const ISchemeWindow &) = default;
    ISchemeWindow &operator=(const ISchemeWindow &) = default;
};
