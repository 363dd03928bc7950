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
// what one entry may take (about twice the largest the program writes, indented) is not read
// at all: one warning names it, and its next save keeps it whole beside it ("<file>.full"),
// as a list past its entry bound.
//
// What the program writes, its next start reads whole, and what it read whole it can change: a
// save is measured as it would be written, with what the file held that the program keeps
// without modelling it (as that was written), indented or, where indented it would pass the
// bound, compact. One past either bound even so is refused, the file left as it was and the
// caller told why: as what was read whole fits again compact, that takes a change adding to it.

#include <QtGlobal>

namespace Quillon {
namespace UserListBounds {

// "shortcuts" of shortcuts.json. The shipped table has 24 identifiers and the user's file
// only changes their keys; entries of identifiers the shipped table lacks are dropped too.
constexpr int MaxShortCuts = 256;
// An identifier, a key text, the shipped description and parameter.
constexpr qint64 ShortCutBytes = 512;
// Time notices, the shipped ones and those of the user's timenotice.json together: the
// framework knows four types; the host watches 64.
constexpr int MaxTimeNotices = 64;
// A type, a content text, a time and a flag.
constexpr qint64 TimeNoticeBytes = 512;
// "notices" of pricenotice.json: a trader keeps tens; the settings dialog lists each.
constexpr int MaxPriceNotices = 1000;
// Twelve members: the stock's market, code and name, the condition, its identifier, its flags.
constexpr qint64 PriceNoticeBytes = 1024;
// "stocks" of optional.json, the watch list: a few hundred in a large one.
constexpr int MaxWatchList = 2000;
// A market and a code.
constexpr qint64 WatchListBytes = 256;
// "blocks" of blocks.json, the user's own stock blocks: tens.
constexpr int MaxBlocks = 500;
// A number and a name of up to 255 bytes.
constexpr qint64 BlockBytes = 1024;
// "users" of users.json, the saved logins: a handful.
constexpr int MaxUsers = 100;
// A name, a password and three flags.
constexpr qint64 UserBytes = 512;

// The most bytes a file of a list of that bound is read at, and written at.
constexpr qint64 maxFileBytes(int entries, qint64 entryBytes)
{
    return entries * entryBytes;
}

} // namespace UserListBounds
} // namespace Quillon
