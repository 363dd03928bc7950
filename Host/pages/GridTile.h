#pragma once
// What the gallery's and the panel toolbox's tiles share: a press and release of the left
// button on the tile is a click, and the tile repaints as the pointer moves, enters and
// leaves so its hover frame follows the pointer.

#include <QMargins>
#include <QWidget>

class QPainter;

class CGridTile : public QWidget
{
    Q_OBJECT

public:
    explicit CGridTile(QWidget *parent = nullptr);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

    // The tile's background inside fillInset and, while the pointer is over the tile,
    // its focus frame inside frameInset, in the named skin colours.
    void paintTile(QPainter &painter, const QMargins &frameInset, const QString &frameKey, const QMargins &fillInset,
                   const QString &fillKey);

private:
    bool m_pressed = false;
};
