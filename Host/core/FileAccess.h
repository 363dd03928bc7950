#pragma once
// Whole-file reads and writes of the configuration documents, through the one
// checked writer that the stand-ins share (damaged, unreadable and half-written
// files are handled there).

#include <SaveFile.h>

#include <QByteArray>
#include <QString>

// Replaces the file in one step: a crash or a full disk mid-write leaves the old
// content in place; a file that exists but cannot be read is never written over.
// False (with a warning naming the cause, also handed to error) when nothing was written.
bool writeFileAtomically(const QString &path, const QByteArray &content, bool text, QString *error = nullptr);

// Whole-document read; a file that does not open gives false and leaves data alone.
bool readWholeFile(const QString &path, QByteArray &data, QString *error = nullptr);

// Logs once per process that the named function does nothing yet.
void warnNotBuilt(const char *function);
