#pragma once
// How a panel (CPanelEditor) moves and resizes on its page: dragging its edges, docking
// against the other panels of the page when it comes near them, following the page's
// canvas as it grows, and taking the whole length of the page's splitters while it is
// maximised (their states are kept and put back afterwards).

#include <QByteArray>
#include <QList>
#include <QPoint>
#include <QRect>

class CPanelEditor;
class QMouseEvent;
class QObject;
class QSplitter;

class CPanelMover
{
public:
    // The share of the canvas's growth, in percent (1 to 100; others: none), that the panel
    // takes as size and as movement along each axis.
    struct CanvasFollow
    {
        int horizontalExpand = 0;
        int horizontalMove = 0;
        int verticalExpand = 0;
        int verticalMove = 0;
    };

    explicit CPanelMover(CPanelEditor &panel);

    // Where r's top-left goes when docked against the nearest panel of the same parent.
    QPoint snapPosition(const QRect &r) const;
    // Edge presses, drags and hovers in the panel's frame; true when consumed.
    bool handleMouseEvent(QObject *watched, QMouseEvent *event);
    void cancelMouseTracking();
    void followCanvas(int newheight, int newwidth, const CanvasFollow &follow);
    // While the panel follows the canvas (its moves and resizes are not the user's).
    bool isFollowingCanvas() const { return m_followingCanvas; }
    void toggleMaximized();

private:
    void splitterExpansion(QSplitter *splitter, bool &found);
    void restoreSplitterStates(QSplitter *splitter, int &index);
    // Hover cursor for frame region a; pos and the edge resize are in the parent's coordinates.
    void updateHoverCursor(int a);
    void resizeByEdge(QPoint pos);
    void endEdgeDrag();

    CPanelEditor &m_panel;
    // Edge drag: a flag beside the press point, since (0, 0) is a valid press in the parent.
    bool m_edgeDrag = false;
    QPoint m_pressPoint;
    int m_hitArea = 0;
    int m_canvasHeight = 900;
    int m_canvasWidth = 1750;
    bool m_maximized = false;
    bool m_followingCanvas = false;
    QList<QByteArray> m_splitterStates;
};
