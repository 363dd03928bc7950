#pragma once
// Whole-file reads and checked, atomic whole-file writes of the user's files.
// Every store of the host and of the stand-ins goes through here, so that a full
// disk, an unreadable file, a damaged file and a write cut short by a kill are
// handled the same way everywhere.

#include <QByteArray>
#include <QString>

namespace SaveFile {

enum class ReadStatus {
    Missing,    // no such file
    Unreadable, // it exists but is no regular file or does not open for reading (it is never written over)
    TooLarge,   // larger than MaxReadBytes: marked damaged, data empty
    Read,       // data holds the whole content
};

// The files read here are settings of kilobytes; one far larger is not what its store wrote,
// and reading it whole would stall the start on memory alone.
constexpr qint64 MaxReadBytes = 64 * 1024 * 1024;

// Reads the whole file. The first read of a path in a process also removes the
// temporary files that a write killed half-way left beside it. A file past MaxReadBytes is
// not read: it is marked damaged, so the next write keeps it aside.
ReadStatus readFile(const QString &path, QByteArray &data, QString *error = nullptr);

// The file does not hold what its store expects. Logs a warning now; the next
// write of the path first keeps the file as "<path>.bad" or, when an earlier damaged
// copy holds that name, as the first free of "<path>.bad.1", "<path>.bad.2", ...
// A later read of the path forgets the mark.
void markDamaged(const QString &path, const QString &reason);
bool isMarkedDamaged(const QString &path);

// A restore built only part of what the file holds (core/RestoreBudget): the next write of
// the path first keeps the file as "<path>.full" or, when an earlier copy holds that name,
// as the first free of "<path>.full.1", "<path>.full.2", ... so that what was dropped is
// not lost for good. Logs nothing (the restore says what it dropped); a read keeps the mark,
// since the file still holds more than the program shows. A damaged file is kept as such
// instead. With every name taken, the write fails and says why.
void markTrimmed(const QString &path);
bool isMarkedTrimmed(const QString &path);
// The name the file would be kept under now.
QString trimmedCopyName(const QString &path);

// A list of the file was read only up to its bound: marks the file trimmed and logs the one
// warning of such a read, "<path>: only part of it loaded: <dropped> dropped; the file as it
// is now is kept beside it (...) when it is next saved". dropped says what and how many, with
// the bound ("12 shortcuts (at most 256)").
void reportTrimmedList(const QString &path, const QString &dropped);

struct WriteOptions
{
    bool text = false;      // text mode (line ends of the platform)
    bool ownerOnly = false; // mode 0600, from before the first byte is written
};

// Replaces the file in one step: the new content is written to a temporary file
// beside it ("<file name>.korvex-save-" and six letters or digits), synced to the
// disk once, checked, and renamed over the old one; then the folder is synced so
// that the rename survives a power cut. A full disk or a crash leaves the old
// content in place. A symbolic link is written
// through to its target. Refused when the file exists but cannot be read. False,
// with a warning naming the cause, when nothing was written; error (when given)
// receives the cause. Failures of one path for one cause, one after another, are
// logged once: their count follows when the path is written again or fails otherwise.
bool writeFile(const QString &path, const QByteArray &content, const WriteOptions &options = {},
               QString *error = nullptr);

// Ends every path's run of failed writes, logging the count of each: for the log's last lines.
void endFailureRuns();

// Removes the temporaries that writes of path killed half-way left beside it: only
// names with writeFile's mark, never the user's own copies ("scheme.json.bak001").
// The number removed.
int removeStaleTemporaries(const QString &path);

// For tests: while set, every write fails where its first byte would go, as the file
// system would with this error number (ENOSPC: a full disk). 0 ends it. Process-wide:
// the host and the stand-ins share this library.
void setInjectedWriteError(int errorNumber);

} // namespace SaveFile
