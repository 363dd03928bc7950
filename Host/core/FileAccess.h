#pragma once
// Whole-file reads and writes of the configuration documents.

#include <QByteArray>
#include <QString>

// Replaces the file in one step: a crash or a full disk mid-write leaves the old
// content in place. False (with a warning) when nothing was written.
bool writeFileAtomically(const QString &path, const QByteArray &content, bool text);

// Whole-document read; a file that does not open gives false and leaves data alone.
bool readWholeFile(const QString &path, QByteArray &data, QString *error = nullptr);

// Logs once per process that the named function does nothing yet.
void warnNotBuilt(const char *function);
