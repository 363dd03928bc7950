#pragma once
// Trade prints (panel types 5, 6 and 10): time, price, volume and side, newest at the bottom.

#include "PanelPainter.h"

namespace Quillon {

class CTickListPainter : public CPanelPainter
{
public:
    using CPanelPainter::CPanelPainter;
    void paint(QPainter &painter, const QRect &rect, const PanelState &state) override;
};

} // namespace Quillon
