#pragma once
// Counts the process's renames onto a file of a given name (every thread), so that a test
// can tell how many times a whole-file save replaced that file. Linking this file replaces
// rename for the whole program; each call still reaches the C library.

#include <QString>

namespace TestSupport {

// Renames so far whose target's file name (without its folder) is fileName.
int renamesTo(const QString &fileName);

} // namespace TestSupport
