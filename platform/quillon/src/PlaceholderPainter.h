#pragma once
// Any panel kind without a simulated view: its title and type on a quiet card.

#include "PanelPainter.h"

namespace Quillon {

class CPlaceholderPainter : public CPanelPainter
{
public:
    using CPanelPainter::CPanelPainter;
    void paint(QPainter &painter, const QRect &rect, const PanelState &state) override;
    bool live() const override { return false; }
};

} // namespace Quillon
