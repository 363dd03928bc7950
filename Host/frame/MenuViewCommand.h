#pragma once
// The grammar of view commands written as text: "cmd", any one character, and one to
// five comma-separated integers (type, param1 .. param4). Menus, navigation, the view
// pages and the command interpreter compare and open views through it.

#include <Quillon/Quillon.h>

#include <QString>

class CRepeatedWarning;

// Reads text into cmd; fields without a number keep their value. False for any
// other text, and for more than five numbers (cmd is then untouched), which is logged:
// through warnings when the text comes from outside (a page, a message), which may send
// it again and again.
bool parseMenuViewCommand(const QString &text, Quillon::ViewCommand &cmd, CRepeatedWarning *warnings = nullptr);
