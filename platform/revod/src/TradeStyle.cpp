#include "TradeStyle.h"

#include <QLocale>

namespace TradeStyle {

QString styleSheet()
{
    return QStringLiteral(
        "QWidget { background: #1b1e25; color: #d4d8e0; font-size: 12px; }"
        "QLabel[role=\"caption\"] { color: #8a92a3; }"
        "QLabel[role=\"value\"] { color: #f0f2f5; font-size: 14px; font-weight: bold; }"
        "QLabel[role=\"status\"] { color: #e8b04a; }"
        "QLineEdit, QSpinBox, QDoubleSpinBox, QComboBox { background: #12141a; border: 1px solid #343a46;"
        " border-radius: 3px; padding: 3px 5px; selection-background-color: #3a5f9f; }"
        "QLineEdit:focus, QSpinBox:focus, QDoubleSpinBox:focus { border-color: #4a7fd6; }"
        "QPushButton { background: #2a2f3a; border: 1px solid #3a404c; border-radius: 3px; padding: 5px 12px; }"
        "QPushButton:hover { background: #343a47; }"
        "QPushButton:disabled { color: #5c6270; }"
        "QPushButton[side=\"buy\"]:checked, QPushButton#submitBuy { background: #c8372d; border-color: #e0483c; color: white; }"
        "QPushButton[side=\"sell\"]:checked, QPushButton#submitSell { background: #1f8a52; border-color: #28a865; color: white; }"
        "QTableWidget { background: #15171d; alternate-background-color: #1a1d24; gridline-color: #2a2e37;"
        " border: 1px solid #2a2e37; }"
        "QHeaderView::section { background: #232730; color: #9aa2b1; border: none; border-right: 1px solid #2a2e37;"
        " padding: 4px; }"
        "QFrame[role=\"card\"] { background: #21252e; border: 1px solid #2c313c; border-radius: 4px; }"
        "QFrame[role=\"card\"] QLabel { background: transparent; }");
}

QString money(double value)
{
    return QLocale(QLocale::Chinese, QLocale::China).toString(value, 'f', 2);
}

QString signedColor(double value)
{
    if (value > 0)
        return QStringLiteral("#e0483c");
    if (value < 0)
        return QStringLiteral("#28a865");
    return QStringLiteral("#d4d8e0");
}

} // namespace TradeStyle
