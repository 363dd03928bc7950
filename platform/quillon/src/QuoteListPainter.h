#pragma once
// Quote board (panel type 1): one row per security of the panel's group or list.

#include "PanelPainter.h"

#include <QVector>

namespace Quillon {

class CQuoteListPainter : public CPanelPainter
{
public:
    explicit CQuoteListPainter(CQuillonWidget *panel);

    void paint(QPainter &painter, const QRect &rect, const PanelState &state) override;
    bool keyPress(QKeyEvent *event, const PanelState &state) override;
    bool mousePress(QMouseEvent *event, const PanelState &state) override;
    bool mouseDoubleClick(QMouseEvent *event, const PanelState &state) override;
    bool wheel(QWheelEvent *event, const PanelState &state) override;
    void refresh(const PanelState &state) override;

    const QVector<tagCodeWithName> &stocks() const { return m_stocks; }

private:
    int rowAt(const QPoint &pos) const;
    void select(int row);
    void activate(int row);
    int visibleRows() const;

    QVector<tagCodeWithName> m_stocks;
    int m_selected = 0;
    int m_first = 0;
    QRect m_rowsRect;
    QString m_source; // what the list was built from
};

} // namespace Quillon
