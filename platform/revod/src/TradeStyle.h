#pragma once
// Look shared by the trade window and the trade panels, built from the current skin's
// colour keys ("Trade*", "UP", "DOWN"); the fallbacks are the dark skin's values.

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

namespace TradeStyle {

// The skin's colour of key, or the dark look's when no skin defines it.
QColor color(const QString &key);
QString styleSheet();
QString money(double value);
// Red for gains and buying, green for losses and selling, as the market reads them.
QColor signedColor(double value);
// Gives widget the style sheet now and again whenever the skin or style changes; then runs
// restyled (for colours set outside the style sheet).
void follow(QWidget *widget, const std::function<void()> &restyled = {});

} // namespace TradeStyle
