#pragma once
// One-call constructors of the windows other parts of the program pop up: a web
// dialog and a corner toast. Both delete themselves when closed.

#include <QString>
#include <QUrl>

class CAbstractViewContainer;
class CRepeatedWarning;
class CWebEngineDialog;
class QPoint;
class QSize;
class QWidget;

// A page's numbers are never trusted with a window's geometry: the size a page may
// give window (within the available area of its screen, at least its minimum where that
// fits) and the place it may move it to (where its caption stays on a screen, as
// boundedWindowGeometry places a saved window).
QSize pageWindowSize(const QWidget *window, int width, int height);
QPoint pageWindowPosition(const QWidget *window, qint64 x, qint64 y);

// Opens a web dialog sized width x height (bounded as pageWindowSize does), titled, loading url, shown without
// waiting, with the page's scroll bars on or off. Null, with a warning through the
// caller's warnings (pages and messages ask again and again), when url is not a usable
// address, so nothing opens.
CWebEngineDialog *openWebDialog(QWidget *parent, CAbstractViewContainer *container, const QUrl &url,
                                const QString &title, int width, int height, bool scrollBars,
                                CRepeatedWarning &warnings);

// A corner toast with the message and a skin picture.
void showPopMessage(QWidget *parent, const QString &message, const QString &imageName);
