#pragma once
// Colours, fonts and row heights of the framework widgets, all taken from the current
// skin's keys. The fallbacks give the dark terminal look the shipped dark skin is built
// around, so widgets stay legible before a skin is loaded (tests, early dialogs).

#include <QColor>
#include <QFont>
#include <QString>

class QPainter;
class QRectF;

namespace Quillon {

class CPanelPalette
{
public:
    // The skin's colour for key when it defines it, else fallback.
    static QColor color(const QString &key, const QColor &fallback);
    // The skin's font for key (scaled by the current style) when it defines it, else the
    // application font at pixelSize.
    static QFont font(const QString &key, int pixelSize);
    // A row height, line height or column width of standard pixels as the current style
    // lays it out (the compact style packs rows closer).
    static int scaled(int standard);
    // Draws a skin image into rect; false when the skin has no such image.
    static bool drawImage(QPainter *painter, const QRectF &rect, const QString &name);

    // Price colours as Chinese markets read them: red rises, green falls.
    static QColor up();   // "UP"
    static QColor down(); // "DOWN"
    static QColor flat(); // "FLAT"
    static QColor priceColor(double price, double reference);

    static QColor background();   // "PanelClient": panel client area
    static QColor alternateRow(); // "QuoteAltBack": every second list row
    static QColor selection();    // "QuoteSelectBack": selected list row
    static QColor header();       // "PanelCaption": panel title strip and table header
    static QColor grid();         // "ChartGrid": chart grid and separators
    static QColor text();         // "PanelText": ordinary text
    static QColor dimText();      // "PanelDimText": labels, axes, header titles
    static QColor stockName();    // "StockName": security names stand out
    static QColor volume();       // "StockVolume": volume figures
    static QColor focus();        // "PanelFocus": outline of the focused panel
    static QColor accent();       // "Accent": selected switch item / tab marker
};

} // namespace Quillon
