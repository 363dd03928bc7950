#pragma once
// The program's release: its version and date, named once in the build (the project's
// version and release date) and read from here by whatever shows them.

#include <QDate>
#include <QString>

extern QString versionText;

// The release's version, "1.3.4".
QString programVersion();
// The day of the release.
QDate releaseDate();

// Sets versionText ("V1.3.4 2025年9月17日", the about box's line) through the translators
// installed at start-up.
void initVersionText();
