#pragma once
// Candle chart (panel type 8): daily bars with moving averages and volume.

#include "PanelPainter.h"

namespace Quillon {

class CKLinePainter : public CPanelPainter
{
public:
    using CPanelPainter::CPanelPainter;
    void paint(QPainter &painter, const QRect &rect, const PanelState &state) override;
    bool wheel(QWheelEvent *event, const PanelState &state) override;
    bool keyPress(QKeyEvent *event, const PanelState &state) override;

private:
    int m_barWidth = 9; // candle pitch in pixels; zoomed with the wheel and Up/Down
};

} // namespace Quillon
