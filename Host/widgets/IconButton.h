#pragma once
// Push button that draws its icon centred above its text (toolbox palette tiles).
// Hovering shows the icon's "on" pixmap; entering and leaving are announced so an
// owner can show a bubble for the tile.

#include <QPushButton>

class QStyleOptionButton;
class QStylePainter;

class CIconButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CIconButton(QWidget *parent = nullptr);

signals:
    void SignalCreateBubble();
    void SignalCloseBubble();

protected:
    bool event(QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void drawButton(QStylePainter &painter, const QStyleOptionButton &option);
    void drawIconLabel(QStylePainter &painter, const QStyleOptionButton &option);
};
