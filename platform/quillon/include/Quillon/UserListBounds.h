#pragma once
// The most entries the configuration reads from each list of the user's files. A list past
// its bound is read up to it: one warning names the file and what was dropped, and the
// file's next save keeps it whole beside it ("<file>.full"), so nothing is lost for good.
// Each bound lies far above what a trader keeps; what it guards is the start and every use
// of the list after it (a key press looks its shortcut up, a caption paints its stock's
// watch-list colour, the settings dialog makes a row per notice).
//
// A list's file is bounded by size too, before it is parsed: parsing is what a large file
// costs (26 MB of shortcuts took seconds before the login dialog), and the entry bound only
// applies once the whole file has been parsed. A file larger than its bound of entries times
// MaxEntryBytes is not read at all: one warning names it, and its next save keeps it whole
// beside it ("<file>.full"), as a list past its entry bound.

#include <QtGlobal>

namespace Quillon {
namespace UserListBounds {

// "shortcuts" of shortcuts.json. The shipped table has 24 identifiers and the user's file
// only changes their keys; entries of identifiers the shipped table lacks are dropped too.
constexpr int MaxShortCuts = 256;
// Time notices, the shipped ones and those of the user's timenotice.json together: the
// framework knows four types; the host watches 64.
constexpr int MaxTimeNotices = 64;
// "notices" of pricenotice.json: a trader keeps tens; the settings dialog lists each.
constexpr int MaxPriceNotices = 1000;
// "stocks" of optional.json, the watch list: a few hundred in a large one.
constexpr int MaxWatchList = 2000;
// "blocks" of blocks.json, the user's own stock blocks: tens.
constexpr int MaxBlocks = 500;
// "users" of users.json, the saved logins: a handful.
constexpr int MaxUsers = 100;

// What one entry may take in its file: the program writes a few hundred bytes at most (an
// indented price notice with its texts), so a list at its bound fits with room to spare.
constexpr qint64 MaxEntryBytes = 1024;
// The most bytes a file of a list of that bound is read at.
constexpr qint64 maxFileBytes(int entries)
{
    return entries * MaxEntryBytes;
}

} // namespace UserListBounds
} // namespace Quillon
