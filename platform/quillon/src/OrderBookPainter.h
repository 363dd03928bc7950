#pragma once
// Order book (panel types 3 and 4): five ask and five bid levels and the day's figures.

#include "PanelPainter.h"

namespace Quillon {

class COrderBookPainter : public CPanelPainter
{
public:
    using CPanelPainter::CPanelPainter;
    void paint(QPainter &painter, const QRect &rect, const PanelState &state) override;
};

} // namespace Quillon
