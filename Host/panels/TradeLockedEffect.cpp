#include "panels/TradeLockedEffect.h"

#include "core/HostResources.h"

#include <Skin.h>

#include <QPainter>

CTradeLockedEffect::CTradeLockedEffect(QWidget *covered, QObject *parent)
    : QGraphicsBlurEffect(parent)
    , m_image(lockImage())
    , m_covered(covered)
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

QColor CTradeLockedEffect::baseColor()
{
    // What a panel paints its own background with, so that the cover blends with its content.
    QColor color = QuillonSkin::CSkin::Instance().GetColor(QStringLiteral("PanelClient"));
    color.setAlpha(255);
    return color;
}

QRegion CTradeLockedEffect::uncoveredRegion(const QWidget *widget)
{
    if (!widget)
        return QRegion();
    QRegion region(widget->rect());
    // The widget's origin in the coordinates of the parent being looked at.
    QPoint origin;
    for (const QWidget *level = widget; level && !level->isWindow(); level = level->parentWidget()) {
        const QWidget *parent = level->parentWidget();
        if (!parent)
            break;
        origin += level->pos();
        const QObjectList &siblings = parent->children();
        // Children are stacked in their order: those after this level lie above it.
        for (int i = siblings.indexOf(const_cast<QWidget *>(level)) + 1; i > 0 && i < siblings.size(); ++i) {
            const QObject *sibling = siblings.at(i);
            if (!sibling->isWidgetType())
                continue;
            const auto *above = static_cast<const QWidget *>(sibling);
            if (!above->isHidden() && !above->isWindow())
                region -= above->geometry().translated(-origin);
        }
    }
    return region;
}

void CTradeLockedEffect::draw(QPainter *painter)
{
    // Logical coordinates are the panel's own, the same in which the panel places its unlock area.
    const QRect bounds = sourceBoundingRect(Qt::LogicalCoordinates).toAlignedRect();
    // The blur stays on what it covers: left alone it spreads its radius beyond, over a
    // floating dialog's caption, which must stay clear. Qt may also ask for the bounding box
    // of what it repaints, which takes in a panel stacked above this one without repainting
    // it: blur and padlock stay under every widget above.
    QRegion clip(bounds);
    if (m_covered)
        clip &= uncoveredRegion(m_covered);
    painter->save();
    painter->setClipRegion(clip, Qt::IntersectClip);
    // The blur fades towards the edges and through what the content leaves unpainted: over an
    // opaque base, neither what lies below nor an earlier frame shows through.
    painter->fillRect(bounds, baseColor());
    QGraphicsBlurEffect::draw(painter);
    painter->drawPixmap(lockRect(bounds, m_image.size()).topLeft(), m_image);
    painter->restore();
}
