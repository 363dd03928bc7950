#pragma once
// Keyboard helpers: the text form in which shortcuts are stored and compared,
// and whether keyboard input currently belongs to a text field.

#include <QString>

class QKeyEvent;
class QObject;

// "Ctrl+", "Alt+" and "Shift+" (in that order, for the held modifiers)
// followed by the key's name; keys without a name give the empty text.
// Digits read "D5" on the main keyboard and "NumPad5" on the keypad.
QString keyEventText(const QKeyEvent *event);

// The key name alone, empty for keys that have none.
QString keyName(int key, bool keypad);

// True for line edits, text edits, plain-text edits, spin boxes and
// key-sequence edits (and anything derived from them).
bool isTextInputWidget(const QObject *object);
