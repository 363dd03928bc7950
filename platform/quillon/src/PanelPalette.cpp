/*
 * Answers each request for a colour, font or row height from the skin singleton, or from a
 * built-in value when the skin cannot supply it. The named colour getters are just a key and a
 * fallback passed to color(). Nothing is cached here, so painters that ask again at every paint
 * pick up a changed skin without being told.
 */
#include "PanelPalette.h"

#include <QApplication>
#include <QPainter>
#include <QRectF>

#include <Skin.h>

namespace Quillon {

// The fallback also serves a loaded skin that lacks the key, so a partial skin mixes with the
// built-in colours.
QColor CPanelPalette::color(const QString &key, const QColor &fallback)
{
    const QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (skin.isLoaded() && skin.hasColor(key))
        return skin.GetColor(key);
    return fallback;
}

// pixelSize counts only on the fallback path; a font from the skin is returned with its own size.
QFont CPanelPalette::font(const QString &key, int pixelSize)
{
    const QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (skin.isLoaded() && skin.hasFont(key))
        return skin.GetFont(key);
    QFont f = QApplication::font();
    f.setPixelSize(pixelSize);
    return f;
}

// A row scale of 0.8 turns 24 into 19.2 and so 19. The minimum of 1 keeps a small size from
// rounding to nothing.
int CPanelPalette::scaled(int standard)
{
    const QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    return skin.isLoaded() ? qMax(1, qRound(standard * skin.rowScale())) : standard;
}

// On false nothing has been drawn, so the caller can paint a substitute.
bool CPanelPalette::drawImage(QPainter *painter, const QRectF &rect, const QString &name)
{
    QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (!name.isEmpty() && skin.isLoaded() && skin.hasImage(name)) {
        skin.drawImage(painter, rect, name, 1, 0, true, true);
        return true;
    }
    return false;
}

// Without a positive reference there is no direction to show; comparing with 0 would paint every
// positive price as a rise. The fuzzy comparison keeps rounding noise in equal prices from showing
// as a move.
QColor CPanelPalette::priceColor(double price, double reference)
{
    if (reference <= 0.0 || qFuzzyCompare(price, reference))
        return flat();
    return price > reference ? up() : down();
}

QColor CPanelPalette::up()
{
    return color(QStringLiteral("UP"), QColor(0xff, 0x5d, 0x5d));
}
QColor CPanelPalette::down()
{
    return color(QStringLiteral("DOWN"), QColor(0x1f, 0xbf, 0x6a));
}
QColor CPanelPalette::flat()
{
    return color(QStringLiteral("FLAT"), QColor(0xd8, 0xd8, 0xd8));
}
QColor CPanelPalette::background()
{
    return color(QStringLiteral("PanelClient"), QColor(0x0f, 0x12, 0x17));
}
QColor CPanelPalette::alternateRow()
{
    return color(QStringLiteral("QuoteAltBack"), QColor(0x13, 0x16, 0x1c));
}
QColor CPanelPalette::selection()
{
    return color(QStringLiteral("QuoteSelectBack"), QColor(0x1c, 0x26, 0x3a));
}
QColor CPanelPalette::header()
{
    return color(QStringLiteral("PanelCaption"), QColor(0x1d, 0x22, 0x2b));
}
QColor CPanelPalette::grid()
{
    return color(QStringLiteral("ChartGrid"), QColor(0x5a, 0x16, 0x16));
}
QColor CPanelPalette::text()
{
    return color(QStringLiteral("PanelText"), QColor(0xaa, 0xb2, 0xbf));
}
QColor CPanelPalette::dimText()
{
    return color(QStringLiteral("PanelDimText"), QColor(0x98, 0xa1, 0xb3));
}
QColor CPanelPalette::stockName()
{
    return color(QStringLiteral("StockName"), QColor(0xf0, 0xc8, 0x3c));
}
QColor CPanelPalette::volume()
{
    return color(QStringLiteral("StockVolume"), QColor(0xe8, 0xc4, 0x4c));
}
QColor CPanelPalette::focus()
{
    return color(QStringLiteral("PanelFocus"), QColor(0x3b, 0x82, 0xf6));
}
QColor CPanelPalette::accent()
{
    return color(QStringLiteral("Accent"), QColor(0xe8, 0x4a, 0x2e));
}

} // namespace Quillon
