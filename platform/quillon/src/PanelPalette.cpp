#include "PanelPalette.h"

#include <QApplication>
#include <QPainter>
#include <QRectF>

#if __has_include(<Skin.h>)
#include <Skin.h>
#define QUILLON_HAS_SKIN 1
#endif

namespace Quillon {

QColor CPanelPalette::color(const QString &key, const QColor &fallback)
{
#ifdef QUILLON_HAS_SKIN
    const QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (skin.isLoaded() && skin.hasColor(key))
        return skin.GetColor(key);
#else
    Q_UNUSED(key)
#endif
    return fallback;
}

QFont CPanelPalette::font(const QString &key, int pixelSize)
{
#ifdef QUILLON_HAS_SKIN
    const QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (skin.isLoaded() && skin.hasFont(key))
        return skin.GetFont(key);
#else
    Q_UNUSED(key)
#endif
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    return f;
}

bool CPanelPalette::drawImage(QPainter *painter, const QRectF &rect, const QString &name)
{
#ifdef QUILLON_HAS_SKIN
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (!name.isEmpty() && skin.isLoaded() && skin.hasImage(name)) {
        skin.drawImage(painter, rect, name, 1, 0, true, true);
        return true;
    }
#else
    Q_UNUSED(painter)
    Q_UNUSED(rect)
    Q_UNUSED(name)
#endif
    return false;
}

QColor CPanelPalette::priceColor(double price, double reference)
{
    if (reference <= 0.0 || qFuzzyCompare(price, reference))
        return flat();
    return price > reference ? up() : down();
}

QColor CPanelPalette::background() { return color(QStringLiteral("PanelClient"), QColor(0x0c, 0x0e, 0x13)); }
QColor CPanelPalette::header() { return color(QStringLiteral("PanelCaption"), QColor(0x17, 0x1b, 0x24)); }
QColor CPanelPalette::grid() { return QColor(0x5a, 0x16, 0x16); }
QColor CPanelPalette::text() { return color(QStringLiteral("PanelText"), QColor(0xd8, 0xdc, 0xe4)); }
QColor CPanelPalette::dimText() { return QColor(0x8a, 0x93, 0xa6); }
QColor CPanelPalette::stockName() { return QColor(0xf0, 0xc8, 0x3c); }
QColor CPanelPalette::volume() { return QColor(0xe8, 0xc4, 0x4c); }
QColor CPanelPalette::selection() { return QColor(0x26, 0x32, 0x4d); }
QColor CPanelPalette::focus() { return color(QStringLiteral("PanelFocus"), QColor(0xd0, 0x5a, 0x2a)); }
QColor CPanelPalette::accent() { return QColor(0xe8, 0x4a, 0x2e); }

} // namespace Quillon
