// The screen choice against the open main windows; apart from the rest of
// the window helpers so that users of the geometry tests need no open windows.
#include "core/WindowHelper.h"

#include "core/HostContext.h"
#include "core/IMainWindow.h"

namespace {

QList<QWidget *> mainFrameWindows()
{
    QList<QWidget *> windows;
    const QList<IMainWindow *> frames = CHostContext::instance().mainWindows();
    for (IMainWindow *frame : frames)
        windows.append(frame->windowWidget());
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
