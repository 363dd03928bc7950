#pragma once
// The most entries the configuration reads from each list of the user's files. A list past
// its bound is read up to it: one warning names the file and what was dropped, and the
// file's next save keeps it whole beside it ("<file>.full"), so nothing is lost for good.
// Each bound lies far above what a trader keeps; what it guards is the start and every use
// of the list after it (a key press looks its shortcut up, a caption paints its stock's
// watch-list colour, the settings dialog makes a row per notice).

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

} // namespace UserListBounds
} // namespace Quillon
