/*
 * Draws the usual title strip and, in the middle of the remaining area, a fixed-size card with the
 * panel's title and type number.
 */
#include "PlaceholderPainter.h"

#include "PanelPalette.h"

#include <QPainter>
#include <QPainterPath>

namespace Quillon {

void CPlaceholderPainter::paint(QPainter &p, const QRect &rect, const PanelState &state)
{
    const QString title = typeTitle(state.type);
    const QRect area = drawHeader(p, rect, state, title);
    // The offsets are half of 260 and 76, which centres the card; its size does not follow the
    // panel.
    const QRect card(area.center().x() - 130, area.center().y() - 38, 260, 76);
    // Smoothing is needed just for the rounded corners and is switched off again before the texts.
    p.setRenderHint(QPainter::Antialiasing, true);
    QPainterPath path;
    path.addRoundedRect(QRectF(card), 6, 6);
    p.fillPath(path, CPanelPalette::header());
    p.setPen(QPen(CPanelPalette::grid(), 1));
    p.drawPath(path);
    p.setRenderHint(QPainter::Antialiasing, false);
    QFont f = CPanelPalette::font(QStringLiteral("Title"), 15);
    f.setBold(true);
    p.setFont(f);
    p.setPen(CPanelPalette::text());
    p.drawText(card.adjusted(0, 10, 0, -38), Qt::AlignCenter, title.isEmpty() ? QStringLiteral("面板") : title);
    p.setFont(CPanelPalette::font(QStringLiteral("Default"), 12));
    p.setPen(CPanelPalette::dimText());
    p.drawText(card.adjusted(0, 40, 0, -8), Qt::AlignCenter, QStringLiteral("面板类型 %1 (模拟)").arg(state.type));
}

} // namespace Quillon
