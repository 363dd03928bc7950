// The screen choice against the open main windows; apart from the rest of
// the window helpers so that users of the geometry tests need no CHostGlobal.
#include "WindowHelper.h"

#include "HostGlobal.h"
#include "MainFrame.h"

namespace {

QList<QWidget *> mainFrameWindows()
{
    QList<QWidget *> windows;
    for (CMainFrame *frame : CHostGlobal::instance().mainFrames())
        windows.append(frame);
    return windows;
}

} // namespace

QScreen *findFreeScreen()
{
    return findFreeScreen(mainFrameWindows());
}

QList<QScreen *> screensForFrames(int n)
{
    return screensForFrames(mainFrameWindows(), n);
}
