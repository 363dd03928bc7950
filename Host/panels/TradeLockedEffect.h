#pragma once
// The look of a panel while trading is locked: its content blurred, with the
// padlock image over its middle.

#include <QColor>
#include <QGraphicsBlurEffect>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QWidget>

class CTradeLockedEffect : public QGraphicsBlurEffect
{
    Q_OBJECT

public:
    // covered: the widget the effect is set on; its cover is kept off the widgets stacked above it.
    explicit CTradeLockedEffect(QWidget *covered = nullptr, QObject *parent = nullptr);
    ~CTradeLockedEffect() override;

    // The padlock image (":/locked.png").
    static QPixmap lockImage();
    // Its size, read once.
    static QSize lockImageSize();
    // Where the padlock sits over a widget of that rectangle; the panel's unlock
    // area is the same rectangle, so a press on the image asks for the unlock.
    static QRect lockRect(const QRect &bounds, const QSize &imageSize);
    // The part of the widget that no widget stacked above it, at any level up to its window,
    // hides; in the widget's own coordinates.
    static QRegion uncoveredRegion(const QWidget *widget);

protected:
    void draw(QPainter *painter) override;

private:
    // The opaque colour under the blur.
    static QColor baseColor();

    QPixmap m_image;
    QPointer<QWidget> m_covered;
};
