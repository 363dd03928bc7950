#include "panels/TradeLockedEffect.h"

#include "core/HostResources.h"

#include <QPainter>

CTradeLockedEffect::CTradeLockedEffect(QObject *parent)
    : QGraphicsBlurEffect(parent)
    , m_image(lockImage())
{
    setBlurRadius(35.0);
    setBlurHints(QGraphicsBlurEffect::QualityHint);
}

CTradeLockedEffect::~CTradeLockedEffect() = default;

QPixmap CTradeLockedEffect::lockImage()
{
    initHostResources();
    return QPixmap(QStringLiteral(":/locked.png"));
}

QSize CTradeLockedEffect::lockImageSize()
{
    static const QSize size = lockImage().size();
    return size;
}

QRect CTradeLockedEffect::lockRect(const QRect &bounds, const QSize &imageSize)
{
    const QRect b = bounds.adjusted(3, 3, -3, -3);
    const QPoint half(qRound(imageSize.width() / 2.0), qRound(imageSize.height() / 2.0));
    return QRect(b.center() - half, imageSize);
}

void CTradeLockedEffect::draw(QPainter *painter)
{
    // Logical coordinates are the panel's own, the same in which the panel places its unlock area.
    const QRect bounds = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect();
    // The blur stays on what it covers: left alone it spreads its radius beyond, over a
    // floating dialog's caption, which must stay clear.
    painter->save();
    painter->setClipRect(bounds, Qt::IntersectClip);
    QGraphicsBlurEffect::draw(painter);
    painter->restore();
    painter->drawPixmap(lockRect(bounds, m_image.size()).topLeft(), m_image);
}
