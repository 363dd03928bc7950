#pragma once
// Look shared by the trade window and the trade panels.

#include <QString>

namespace TradeStyle {

QString styleSheet();
QString money(double value);
// Red for gains and buying, green for losses and selling, as the market reads them.
QString signedColor(double value);

} // namespace TradeStyle
