/*
 * Renders a widget onto a fake device and returns its drawing calls as a list in paint order.
 * QPainter gets the engine from paintEngine() and sends state changes through updateState() before
 * the draw calls that depend on them. The engine keeps the latest brush, pen, opacity and
 * transform, and the draw callbacks combine these with their arguments into one PaintOp. The list
 * is copied out before the temporary device and its engine are destroyed.
 */
#pragma once
// A paint device that records what reaches the paint engine (fills, outlines, paths,
// images, texts) with the colour and opacity in force, so tests can check that a widget
// paints through the skin with the right keys without comparing pixels.

#include <QColor>
#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainterPath>
#include <QPixmap>
#include <QRectF>
#include <QTextItem>
#include <QVector>
#include <QWidget>

struct PaintOp
{
    enum Kind { Fill, Outline, Path, Image, Text };
    Kind kind;
    // In device coordinates, after the painter's transform. Text has only a position here, with no
    // valid size.
    QRectF rect;
    QColor color;
    double opacity;
    QString text;
};

class PaintRecordingEngine : public QPaintEngine
{
public:
    PaintRecordingEngine()
        : QPaintEngine(QPaintEngine::AllFeatures)
    {
    }
    QVector<PaintOp> ops;

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    Type type() const override { return QPaintEngine::User; }

    void updateState(const QPaintEngineState &changed) override
    {
        // Only flagged parts have changed; the rest must keep their cached values for later draw
        // calls.
        if (changed.state() & DirtyBrush)
            m_brush = changed.brush();
        if (changed.state() & DirtyPen)
            m_pen = changed.pen();
        if (changed.state() & DirtyOpacity)
            m_opacity = changed.opacity();
        if (changed.state() & DirtyTransform)
            m_transform = changed.transform();
    }

    void drawRects(const QRectF *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF r = m_transform.mapRect(rects[i]);
            // The brush wins: a rectangle with both brush and pen gives one Fill and no Outline,
            // and with neither it gives nothing.
            if (m_brush.style() != Qt::NoBrush)
                ops.append({PaintOp::Fill, r, m_brush.color(), m_opacity, QString()});
            else if (m_pen.style() != Qt::NoPen)
                ops.append({PaintOp::Outline, r, m_pen.color(), m_opacity, QString()});
        }
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i) {
            const QRectF r(rects[i]);
            drawRects(&r, 1);
        }
    }
    void drawPath(const QPainterPath &path) override
    {
        // Takes the brush colour even for a path that is only stroked, and keeps the bounds, not
        // the shape.
        ops.append({PaintOp::Path, m_transform.map(path).boundingRect(), m_brush.color(), m_opacity, QString()});
    }
    // Polygons add nothing to ops.
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF &r, const QPixmap &, const QRectF &) override
    {
        ops.append({PaintOp::Image, m_transform.mapRect(r), QColor(), m_opacity, QString()});
    }
    void drawImage(const QRectF &r, const QImage &, const QRectF &, Qt::ImageConversionFlags) override
    {
        ops.append({PaintOp::Image, m_transform.mapRect(r), QColor(), m_opacity, QString()});
    }
    void drawTextItem(const QPointF &p, const QTextItem &item) override
    {
        ops.append({PaintOp::Text, QRectF(m_transform.map(p), QSizeF()), m_pen.color(), m_opacity, item.text()});
    }

private:
    QBrush m_brush;
    QPen m_pen;
    double m_opacity = 1.0;
    QTransform m_transform;
};

class PaintRecorder : public QPaintDevice
{
public:
    explicit PaintRecorder(const QSize &size)
        : m_size(size)
    {
    }
    ~PaintRecorder() override = default;

    // Paints the widget alone (no parent background) and returns what reached the engine.
    static QVector<PaintOp> record(QWidget *widget)
    {
        PaintRecorder device(widget->size());
        // Empty flags also turn off DrawChildren, so child buttons and labels add no ops of their
        // own.
        widget->render(&device, QPoint(), QRegion(), QWidget::RenderFlags());
        return device.m_engine.ops;
    }

    QPaintEngine *paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth: return m_size.width();
        case PdmHeight: return m_size.height();
        // 960 pixels are 254 mm at the 96 dpi reported below; a width of 300 gives 79.
        case PdmWidthMM: return m_size.width() * 254 / 960;
        case PdmHeightMM: return m_size.height() * 254 / 960;
        case PdmNumColors: return 0x7fffffff;
        case PdmDepth: return 32;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return int(QPaintDevice::devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    QSize m_size;
    // Mutable because the const paintEngine() must return a non-const pointer.
    mutable PaintRecordingEngine m_engine;
};
