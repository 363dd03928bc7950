#pragma once
// Whole-file reads and checked, atomic whole-file writes of the user's files.
// Every store of the host and of the stand-ins goes through here, so that a full
// disk, an unreadable file, a damaged file and a write cut short by a kill are
// handled the same way everywhere.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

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

// Whether a symbolic link in a file's place is followed: the user's own files, where a linked
// file stays linked; or refused: a file the program names for itself (a template's picture),
// which is only ever a regular file under its own name. A refused link, dangling or not, is
// neither read, written through nor replaced.
enum class Links { Follow, Refuse };

// Reads the whole file. The first read of a path in a process (unless the process has written
// it already) also clears what killed writes left beside it (removeStaleTemporaries).
// Only a regular file is opened (a FIFO or a device would block the reader, or never end):
// readRegularFile. A file past MaxReadBytes is not read: it is marked damaged, so the next
// write keeps it aside.
ReadStatus readFile(const QString &path, QByteArray &data, QString *error = nullptr);

// Reads the file as readFile does (its first-read clearing, its bound and refusals alike), but
// hands its content to take a chunk at a time, of at most ReadChunkBytes in one buffer used
// again: for a reader that keeps only part of a large file, which would otherwise be held whole.
// Read once all of it was taken; on any other status what was taken is no file's content.
constexpr qint64 ReadChunkBytes = 64 * 1024;
ReadStatus readFileInChunks(const QString &path, const std::function<void(const char *data, qint64 size)> &take,
                            QString *error = nullptr);

// The guard of every read of a file the program did not write itself (a page file the user
// imports) and of readFile: only a regular file is opened, and never in a way that waits (a
// FIFO put in its place at any moment is refused, not read); one past maxBytes is not read
// (TooLarge, data empty, nothing marked). error receives why a file was not read. A refused
// link is Unreadable, dangling or not.
ReadStatus readRegularFile(const QString &path, QByteArray &data, qint64 maxBytes, QString *error = nullptr,
                           Links links = Links::Follow);

// The same look for a file another library opens by its name (the notice store's database):
// whether path names a regular file that opens for reading, found without waiting. error
// receives why not.
bool isRegularFile(const QString &path, QString *error = nullptr);

// Copies kept beside one file, of each kind: "<path><suffix>" and "<path><suffix>.1" up to
// "<path><suffix>.<MaxKeptCopies - 1>". Copies under higher numbers (made by earlier versions)
// are left as they are.
constexpr int MaxKeptCopies = 10;

// The file does not hold what its store expects. Logs a warning now; the next
// write of the path keeps the file as "<path>.bad" or, when an earlier damaged
// copy holds that name, as the first free of "<path>.bad.1", "<path>.bad.2", ...
// A later read of the path forgets the mark.
void markDamaged(const QString &path, const QString &reason);
bool isMarkedDamaged(const QString &path);

// A restore built only part of what the file holds (core/RestoreBudget): the next write of
// the path keeps the file as "<path>.full" or, when an earlier copy holds that name,
// as the first free of "<path>.full.1", "<path>.full.2", ... so that what was dropped is
// not lost for good. Logs nothing (the restore says what it dropped); a read keeps the mark,
// since the file still holds more than the program shows. A damaged file is kept as such
// instead.
//
// Either copy is made once the new content is written and synced, just before it replaces
// the file: the file keeps its name all the while, and a full disk or a kill at any moment
// leaves it holding the old content or the new. The copy is a second name of the old file
// (a copy of its bytes where the file system has no hard links). Content already kept under
// a name of its kind is not kept again; with all MaxKeptCopies names taken, the oldest copy
// makes room. A mark stays until a write of the path succeeds.
void markTrimmed(const QString &path);
bool isMarkedTrimmed(const QString &path);
// The name the file would be kept under now (an existing copy of the same content, else a
// free name, else the oldest copy's).
QString trimmedCopyName(const QString &path);
// Every copy kept beside the file, of both kinds and under any number (those of earlier
// versions too): each name of a copy's form the folder holds, whatever holds it now (a link,
// one that leads nowhere, a folder). A reader that must know what they hold finds out which
// it cannot read.
QStringList keptCopies(const QString &path);

// A list of the file was read only up to its bound: marks the file trimmed and logs the one
// warning of such a read, "<path>: only part of it loaded: <dropped> dropped; the file as it
// is now is kept beside it (...) when it is next saved". dropped says what and how many, with
// the bound ("12 shortcuts (at most 256)"). The name the file will be kept under.
QString reportTrimmedList(const QString &path, const QString &dropped);

// Reads a list's file as readFile does, at most maxBytes of it: the most its bound of entries
// may take. A larger file (its size is checked before the read, and again after it for a file
// that grew meanwhile) is not read, nor parsed: marked trimmed, so that its next write keeps it
// whole beside it, with the one warning "<path>: not read: <size> bytes, more than <what> may
// take (<maxBytes> bytes); the file as it is now is kept beside it (...) when it is next saved",
// and TooLarge with data empty. what names the bound ("256 shortcuts").
ReadStatus readListFile(const QString &path, QByteArray &data, qint64 maxBytes, const QString &what,
                        QString *error = nullptr);

struct WriteOptions
{
    bool text = false;      // text mode (line ends of the platform)
    bool ownerOnly = false; // mode 0600, from before the first byte is written
    Links links = Links::Follow;
};

// Replaces the file in one step: the new content is written to a temporary file
// beside it ("<file name>.korvex-save-" and six letters or digits), synced to the
// disk once, checked, marked finished (renamed to "<file name>.korvex-done-" and six
// letters or digits) and renamed over the old one; then the folder is synced so
// that the rename survives a power cut. A full disk or a crash leaves the old
// content in place. A symbolic link is written
// through to its target, unless options refuse links (then it is refused as no regular file,
// and nothing is written where it leads). Refused when the file exists but cannot be read. False,
// with a warning naming the cause, when nothing was written; error (when given)
// receives the cause. Failures of one path for one cause, one after another, are
// logged once: their count follows when the path is written again or fails otherwise.
bool writeFile(const QString &path, const QByteArray &content, const WriteOptions &options = {},
               QString *error = nullptr);

// Ends every path's run of failed writes, logging the count of each: for the log's last lines.
void endFailureRuns();

// Clears what writes of path killed half-way left beside it, as the first read does: only
// names with writeFile's marks, never the user's own copies ("scheme.json.bak001"). While a
// file holds the name, every temporary goes. When none does (the first save of the file was
// cut short, or an earlier version set it aside before its last rename), the newest finished
// temporary takes the name, since it holds a whole save; a temporary that was never marked
// finished may be cut anywhere and is never read as the file: it is kept as a damaged copy
// ("<path>.bad", then "<path>.bad.1", ..., as markDamaged's), with one warning each. The
// number of temporaries removed (those that took the name or were kept aside not counted).
int removeStaleTemporaries(const QString &path);

// The name of the file a write's temporary of this name was made for ("a.json" for
// "a.json.korvex-save-" or "a.json.korvex-done-" and six letters or digits); empty for any
// other name. For a store whose files are made again at will (a template's picture): their
// temporaries go, where removeStaleTemporaries would keep what they hold.
QString temporaryTarget(const QString &fileName);

// For tests: while set, every write fails where its first byte would go, as the file
// system would with this error number (ENOSPC: a full disk). 0 ends it. Process-wide:
// the host and the stand-ins share this library.
void setInjectedWriteError(int errorNumber);

// The steps of a write, in their order; a copy is kept only when the file is marked.
enum class WriteStep {
    Open,         // the temporary is made
    Write,        // the content goes into it
    Sync,         // it is synced to the disk
    MarkFinished, // it gets the finished mark
    KeepCopy,     // the old content gets the copy's name
    Replace,      // the temporary takes the file's name
    SyncFolder,   // the folder is synced
};

// For tests: called before each step of every write; an error number other than 0 fails that
// step as the file system would have (a hook may also end the process there: a kill). Null
// ends it. Process-wide.
using WriteStepHook = int (*)(WriteStep step, const QString &path);
void setWriteStepHook(WriteStepHook hook);

} // namespace SaveFile
