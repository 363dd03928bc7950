#pragma once
// Intraday chart (panel type 7): price and average lines over the day with volume below.

#include "PanelPainter.h"

namespace Quillon {

class CIntradayPainter : public CPanelPainter
{
public:
    using CPanelPainter::CPanelPainter;
    void paint(QPainter &painter, const QRect &rect, const PanelState &state) override;
};

} // namespace Quillon
