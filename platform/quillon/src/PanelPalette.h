#pragma once
// Colours of the framework widgets. The skin decides where it defines a key; the
// fallbacks give the dark terminal look the shipped dark skin is built around, so
// widgets stay legible before the skin is loaded (tests, early dialogs).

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
    // The skin's font for key when it defines it, else the application font at pixelSize.
    static QFont font(const QString &key, int pixelSize);
    // Draws a skin image into rect; false when the skin has no such image.
    static bool drawImage(QPainter *painter, const QRectF &rect, const QString &name);

    // Price colours as Chinese markets read them: red rises, green falls.
    static QColor up() { return QColor(0xff, 0x3d, 0x3d); }
    static QColor down() { return QColor(0x00, 0xd0, 0x5a); }
    static QColor flat() { return QColor(0xd8, 0xd8, 0xd8); }
    static QColor priceColor(double price, double reference);

    static QColor background();   // panel client area
    static QColor header();       // panel title strip and table header
    static QColor grid();         // chart grid and separators
    static QColor text();         // ordinary text
    static QColor dimText();      // labels, axes
    static QColor stockName();    // security names stand out in yellow
    static QColor volume();       // volume figures
    static QColor selection();    // selected row
    static QColor focus();        // outline of the focused panel
    static QColor accent();       // selected switch item / tab marker
};

} // namespace Quillon
