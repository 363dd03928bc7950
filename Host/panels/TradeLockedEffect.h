#pragma once
// The look of a panel while trading is locked: its content blurred, with the
// padlock image over its middle.

#include <QGraphicsBlurEffect>
#include <QPixmap>
#include <QRect>
#include <QSize>

class CTradeLockedEffect : public QGraphicsBlurEffect
{
    Q_OBJECT

public:
    explicit CTradeLockedEffect(QObject *parent = nullptr);
    ~CTradeLockedEffect() override;

    // The padlock image (":/locked.png").
    static QPixmap lockImage();
    // Its size, read once.
    static QSize lockImageSize();
    // Where the padlock sits over a widget of that rectangle; the panel's unlock
    // area is the same rectangle, so a press on the image asks for the unlock.
    static QRect lockRect(const QRect &bounds, const QSize &imageSize);

protected:
    void draw(QPainter *painter) override;

private:
    QPixmap m_image;
};
