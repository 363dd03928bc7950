/*
 * Looks up colours by key in the loaded skin, with a built-in dark table behind it, and expands a
 * style sheet template with the results. Both styleSheet() and signedColor() go through color(),
 * so a skin may define some keys and leave the rest to the table. The table's keys also drive the
 * template's replacement loop, so a colour placeholder is filled in only when the table holds its
 * key. follow() ties the result to a widget and builds the sheet afresh on each skin change; no
 * finished sheet is kept.
 */
#include "TradeStyle.h"

#include <QHash>
#include <QLocale>
#include <QWidget>

#include <Skin.h>

namespace TradeStyle {

namespace {

// Built on the first call and kept for the life of the process, so references to it stay valid. A
// new colour placeholder in styleSheet() needs an entry here even when every skin defines that
// key.
const QHash<QString, QColor> &darkLook()
{
    static const QHash<QString, QColor> look{
        {QStringLiteral("UP"), QColor(0xff, 0x5d, 0x5d)},
        {QStringLiteral("DOWN"), QColor(0x1f, 0xbf, 0x6a)},
        {QStringLiteral("TradeBack"), QColor(0x1b, 0x1e, 0x25)},
        {QStringLiteral("TradeText"), QColor(0xd4, 0xd8, 0xe0)},
        {QStringLiteral("TradeCaptionText"), QColor(0x9a, 0xa2, 0xb1)},
        {QStringLiteral("TradeValueText"), QColor(0xf0, 0xf2, 0xf5)},
        {QStringLiteral("TradeStatusText"), QColor(0xe8, 0xb0, 0x4a)},
        {QStringLiteral("TradeErrorText"), QColor(0xff, 0x6b, 0x5e)},
        {QStringLiteral("TradeInputBack"), QColor(0x12, 0x14, 0x1a)},
        {QStringLiteral("TradeInputBorder"), QColor(0x34, 0x3a, 0x46)},
        {QStringLiteral("TradeFocusBorder"), QColor(0x4a, 0x7f, 0xd6)},
        {QStringLiteral("TradeButtonBack"), QColor(0x2a, 0x2f, 0x3a)},
        {QStringLiteral("TradeButtonHover"), QColor(0x34, 0x3a, 0x47)},
        {QStringLiteral("TradeButtonBorder"), QColor(0x3a, 0x40, 0x4c)},
        {QStringLiteral("TradeDisabledText"), QColor(0x5c, 0x62, 0x70)},
        {QStringLiteral("TradeBuyBack"), QColor(0xc8, 0x37, 0x2d)},
        {QStringLiteral("TradeBuyBorder"), QColor(0xe0, 0x48, 0x3c)},
        {QStringLiteral("TradeSellBack"), QColor(0x19, 0x72, 0x45)},
        {QStringLiteral("TradeSellBorder"), QColor(0x28, 0xa8, 0x65)},
        {QStringLiteral("TradeSideText"), QColor(0xff, 0xff, 0xff)},
        {QStringLiteral("TradeTableBack"), QColor(0x15, 0x17, 0x1d)},
        {QStringLiteral("TradeTableAltBack"), QColor(0x1a, 0x1d, 0x24)},
        {QStringLiteral("TradeGrid"), QColor(0x2a, 0x2e, 0x37)},
        {QStringLiteral("TradeHeaderBack"), QColor(0x23, 0x27, 0x30)},
        {QStringLiteral("TradeHeaderText"), QColor(0x9a, 0xa2, 0xb1)},
        {QStringLiteral("TradeCardBack"), QColor(0x21, 0x25, 0x2e)},
        {QStringLiteral("TradeCardBorder"), QColor(0x2c, 0x31, 0x3c)},
        {QStringLiteral("TradeSelectBack"), QColor(0x1f, 0x2c, 0x44)},
        {QStringLiteral("TradeSelectText"), QColor(0xff, 0xff, 0xff)},
    };
    return look;
}

} // namespace

// The choice is made for each key: a loaded skin without TradeGrid gets the table's grid colour
// while its other keys still come from the skin.
QColor color(const QString &key)
{
    const QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    if (skin.isLoaded() && skin.hasColor(key))
        return skin.GetColor(key);
    // A key unknown to both gets the same light grey as TradeText. An invalid QColor would be
    // named #000000 in the style sheet, which is hard to read on the dark backgrounds.
    return darkLook().value(key, QColor(0xd4, 0xd8, 0xe0));
}

// The bare QWidget rule sets the base for the widget and its descendants; the later, more specific
// rules override it. Rules on role, side or an object name match only widgets that carry them, and
// a property changed after a widget is polished needs a repolish to show.
QString styleSheet()
{
    // %{key} stands for the colour of that key.
    QString sheet = QStringLiteral(
        "QWidget { background: %{TradeBack}; color: %{TradeText}; font-size: %{TextSize}px; }"
        "QLabel[role=\"caption\"] { color: %{TradeCaptionText}; }"
        "QLabel[role=\"value\"] { color: %{TradeValueText}; font-size: %{ValueSize}px; font-weight: bold; }"
        "QLabel[role=\"status\"] { color: %{TradeStatusText}; }"
        "QLabel[role=\"error\"] { color: %{TradeErrorText}; }"
        "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: %{TradeInputBack}; color: %{TradeText};"
        " border: 1px solid %{TradeInputBorder}; border-radius: 3px; padding: 3px 5px;"
        " selection-background-color: %{TradeSelectBack}; selection-color: %{TradeSelectText}; }"
        "QLineEdit:read-only { background: %{TradeBack}; }"
        "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus { border-color: %{TradeFocusBorder}; }"
        "QComboBox QAbstractItemView { background: %{TradeInputBack}; color: %{TradeText};"
        " selection-background-color: %{TradeSelectBack}; selection-color: %{TradeSelectText}; }"
        "QPushButton { background: %{TradeButtonBack}; color: %{TradeText}; border: 1px solid %{TradeButtonBorder};"
        " border-radius: 3px; padding: 5px 12px; }"
        "QPushButton:hover { background: %{TradeButtonHover}; }"
        "QPushButton:disabled { color: %{TradeDisabledText}; }"
        "QPushButton[side=\"buy\"]:checked, QPushButton#submitBuy { background: %{TradeBuyBack};"
        " border-color: %{TradeBuyBorder}; color: %{TradeSideText}; }"
        "QPushButton[side=\"sell\"]:checked, QPushButton#submitSell { background: %{TradeSellBack};"
        " border-color: %{TradeSellBorder}; color: %{TradeSideText}; }"
        "QTableWidget { background: %{TradeTableBack}; alternate-background-color: %{TradeTableAltBack};"
        " color: %{TradeText}; gridline-color: %{TradeGrid}; border: 1px solid %{TradeGrid};"
        " selection-background-color: %{TradeSelectBack}; selection-color: %{TradeSelectText}; }"
        "QHeaderView::section { background: %{TradeHeaderBack}; color: %{TradeHeaderText}; border: none;"
        " border-right: 1px solid %{TradeGrid}; padding: 4px; }"
        "QFrame[role=\"card\"] { background: %{TradeCardBack}; border: 1px solid %{TradeCardBorder}; border-radius: 4px; }"
        "QFrame[role=\"card\"] QLabel { background: transparent; }"
        "QFrame[role=\"divider\"] { color: %{TradeCardBorder}; }");
    // Text sizes follow the current style (the compact one is smaller).
    const QuillonSkin::CSkin &skin = QuillonSkin::CSkin::Instance();
    // Without a loaded skin, or with one that has no Default font, the text is 12 pixels high.
    const int text = skin.isLoaded() && skin.hasFont(QStringLiteral("Default"))
                         ? skin.GetFont(QStringLiteral("Default")).pixelSize()
                         : 12;
    // The two sizes are no colours and have no entry in the table, so the loop below would leave
    // their placeholders in the sheet.
    sheet.replace(QStringLiteral("%{TextSize}"), QString::number(text));
    // Values stand two pixels above the text: 14 for a text size of 12.
    sheet.replace(QStringLiteral("%{ValueSize}"), QString::number(text + 2));
    // With no skin, %{TradeGrid} becomes #2a2e37. The closing brace is part of the searched text,
    // so a key never matches the start of a longer one and the hash's arbitrary order does no
    // harm. UP and DOWN have no placeholder and change nothing.
    for (auto it = darkLook().constBegin(); it != darkLook().constEnd(); ++it)
        sheet.replace(QStringLiteral("%{") + it.key() + QLatin1Char('}'), color(it.key()).name());
    return sheet;
}

QString money(double value)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(value, 'f', 2);
}

// The threshold is half of the last digit money() shows: 0.004 reads as 0.00 and so keeps the
// neutral text colour, while 0.01 gets UP and -0.01 gets DOWN. NaN fails both comparisons and is
// neutral too.
QColor signedColor(double value)
{
    if (value > 0.005)
        return color(QStringLiteral("UP"));
    if (value < -0.005)
        return color(QStringLiteral("DOWN"));
    return color(QStringLiteral("TradeText"));
}

// restyled is not run for the first sheet, so the caller sets its own extra colours once itself.
// widget must not be null.
void follow(QWidget *widget, const std::function<void()> &restyled)
{
    widget->setStyleSheet(styleSheet());
    QuillonSkin::CSkinImplement *skin = QuillonSkin::CSkinImplement::GetIt();
    // With widget as the context the connection ends with it, so the lambda never touches a
    // deleted widget.
    QObject::connect(skin, &QuillonSkin::CSkinImplement::skinChanged, widget, [widget, restyled] {
        widget->setStyleSheet(styleSheet());
        if (restyled)
            restyled();
    });
    // Pairs each GetIt above with one ReleaseIt. The signal comes from the widget's QObject
    // destructor, so the lambda captures only the skin and leaves the widget alone.
    QObject::connect(widget, &QObject::destroyed, skin, [skin] { QuillonSkin::CSkinImplement::ReleaseIt(skin); });
}

} // namespace TradeStyle
