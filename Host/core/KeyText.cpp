/*
 * Turns Qt key codes and key events into shortcut text, and tells whether an object is a text
 * field. keyEventText takes the key's name from keyName and puts the held modifiers in front of
 * it. The functions keep no state, and an empty result means the key has no text.
 */
#include "core/KeyText.h"

#include <QAbstractSpinBox>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

// Named keys come from the switch; function keys, digits and letters are then worked out from
// their place in Qt's consecutive key codes. keypad changes the digits alone: Home or Plus reads
// the same from either part of the keyboard.
QString keyName(int key, bool keypad)
{
    switch (key) {
    case Qt::Key_Escape: return QStringLiteral("Escape");
    case Qt::Key_Tab: return QStringLiteral("Tab");
    case Qt::Key_Backtab: return QStringLiteral("Backtab");
    case Qt::Key_Backspace: return QStringLiteral("Backspace");
    case Qt::Key_Return: return QStringLiteral("Return");
    case Qt::Key_Enter: return QStringLiteral("Enter");
    case Qt::Key_Insert: return QStringLiteral("Insert");
    case Qt::Key_Delete: return QStringLiteral("Delete");
    case Qt::Key_Pause: return QStringLiteral("Pause");
    case Qt::Key_Print: return QStringLiteral("Print");
    case Qt::Key_SysReq: return QStringLiteral("SysReq");
    case Qt::Key_Clear: return QStringLiteral("Clear");
    case Qt::Key_Home: return QStringLiteral("Home");
    case Qt::Key_End: return QStringLiteral("End");
    case Qt::Key_Left: return QStringLiteral("Left");
    case Qt::Key_Up: return QStringLiteral("Up");
    case Qt::Key_Right: return QStringLiteral("Right");
    case Qt::Key_Down: return QStringLiteral("Down");
    case Qt::Key_PageUp: return QStringLiteral("PageUp");
    case Qt::Key_PageDown: return QStringLiteral("PageDown");
    case Qt::Key_Meta: return QStringLiteral("Win");
    case Qt::Key_CapsLock: return QStringLiteral("Capital");
    case Qt::Key_NumLock: return QStringLiteral("NumLock");
    case Qt::Key_ScrollLock: return QStringLiteral("ScrollLock");
    case Qt::Key_Space: return QStringLiteral("Space");
    case Qt::Key_Exclam: return QStringLiteral("Exclam");
    case Qt::Key_QuoteDbl: return QStringLiteral("QuoteDbl");
    case Qt::Key_NumberSign: return QStringLiteral("NumberSign");
    case Qt::Key_Dollar: return QStringLiteral("Dollar");
    case Qt::Key_Percent: return QStringLiteral("Percent");
    case Qt::Key_Ampersand: return QStringLiteral("Ampersand");
    case Qt::Key_Apostrophe: return QStringLiteral("Apostrophe");
    case Qt::Key_ParenLeft: return QStringLiteral("ParenLeft");
    case Qt::Key_ParenRight: return QStringLiteral("ParenRight");
    case Qt::Key_Asterisk: return QStringLiteral("Asterisk");
    case Qt::Key_Plus: return QStringLiteral("Plus");
    case Qt::Key_Comma: return QStringLiteral("Comma");
    case Qt::Key_Minus: return QStringLiteral("Minus");
    case Qt::Key_Period: return QStringLiteral("Period");
    case Qt::Key_Slash: return QStringLiteral("Slash");
    default: break;
    }
    // Key_F5 lies 4 after Key_F1, so adding 1 gives "F5".
    if (key >= Qt::Key_F1 && key <= Qt::Key_F35)
        return QStringLiteral("F%1").arg(key - Qt::Key_F1 + 1);
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return QStringLiteral("%1%2").arg(keypad ? QStringLiteral("NumPad") : QStringLiteral("D")).arg(key - Qt::Key_0);
    // Qt's letter codes equal the upper-case ASCII letters, so the name is "A" whether or not
    // Shift is held.
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return QString(QChar(key));
    return QString();
}

QString keyEventText(const QKeyEvent *event)
{
    if (!event)
        return QString();
    const Qt::KeyboardModifiers mods = event->modifiers();
    QString text = keyName(event->key(), mods.testFlag(Qt::KeypadModifier));
    // Leaving before the prefixes keeps a press of Ctrl alone from becoming "Ctrl+" with no key
    // behind it.
    if (text.isEmpty())
        return text;
    // Each prefix goes in front of the last, so the tests run in the reverse of the written order:
    // F5 with Ctrl and Shift becomes "Shift+F5", then "Ctrl+Shift+F5".
    if (mods.testFlag(Qt::ShiftModifier))
        text.prepend(QLatin1String("Shift+"));
    if (mods.testFlag(Qt::AltModifier))
        text.prepend(QLatin1String("Alt+"));
    if (mods.testFlag(Qt::ControlModifier))
        text.prepend(QLatin1String("Ctrl+"));
    return text;
}

// The casts look at the object itself, not at its parents or children. QTextEdit and
// QPlainTextEdit are both tested because neither derives from the other.
bool isTextInputWidget(const QObject *object)
{
    if (!object)
        return false;
    return qobject_cast<const QLineEdit *>(object) || qobject_cast<const QTextEdit *>(object)
           || qobject_cast<const QPlainTextEdit *>(object) || qobject_cast<const QAbstractSpinBox *>(object)
           || qobject_cast<const QKeySequenceEdit *>(object);
}
