#pragma once
// The program's version line, shown by the about dialog.

#include <QString>

extern QString versionText;

// Sets versionText through the translators installed at start-up.
void initVersionText();
