#pragma once
// Sizes and counts that layout and page descriptions hand to Qt are bounded first.
// Qt takes them as they come: a splitter handle of 2^31 - 1 pixels keeps its layout
// from ever finishing, and a huge minimum asks the window system for a surface no
// screen shows. A value out of range is replaced by the nearest bound, with a
// warning naming it, so a damaged or hostile file still builds what it can.

#include <QByteArray>
#include <QMargins>
#include <QString>
#include <QStringList>

namespace LayoutBounds {

// A widget's width or height: beyond every screen.
constexpr int MaxSize = 8192;
// Layout spacing and margins, splitter handles. -1 leaves spacing and margins to the style.
constexpr int MaxSpacing = 128;
// Stretch factors, as far as QSizePolicy counts them.
constexpr int MaxStretch = 255;
// Containers nested in one description (layouts, splitters, tab widgets): no view, panel
// or page needs more, well inside the 256 levels the XML reader takes.
constexpr int MaxNesting = 32;
// Grid rows and columns a description may place a child in, and the longest span.
constexpr int MaxGridCells = 256;
// Nodes one description builds, at every depth together (CLayoutAssembly::Nodes): the
// children of a view's layout, the items of a panel's content, the widgets, layouts,
// splitters and panels of a page. The largest shipped view has 12, a template 23, and a
// page at its panel bound with its layouts and splitters about 200; at this bound one
// description costs at most about 0.1 s (bench_layoutbuild). Within a restore the nodes of
// all descriptions together are bounded too (CRestoreBudget::MaxNodes).
constexpr int MaxNodes = 1000;
// Web views one description builds (CLayoutAssembly::Nodes::takeWebView), as many as a web
// page keeps open (CWebEnginePage::MaxOpenWebViews): each is a page of the web engine with a
// render process of its own, which costs some 100 plain nodes to open and paint (78-215 in
// bench_layoutbuild at loads of 25-38, a third of a second) and tens of megabytes. A
// view's web views are built once it shows and the event loop is idle, one per turn
// (CWebViewHolder): 4 come in within about a second. Within a restore the web views of all
// descriptions together are bounded too (CRestoreBudget::MaxWebViews).
constexpr int MaxWebViews = 4;
// The counts of windows, views, pages, panels and dialogs a restore builds are one budget
// over the whole restore: core/RestoreBudget.

// value moved into [least, most]; key names it in the warning.
int bounded(int value, int least, int most, const char *key);

// A fixed or minimum size.
inline int size(int value, const char *key)
{
    return bounded(value, 0, MaxSize, key);
}
// Spacing or a margin, -1 for the style's.
inline int spacing(int value, const char *key)
{
    return bounded(value, -1, MaxSpacing, key);
}
// Each side in [0, MaxSpacing].
QMargins margins(const QMargins &value, const char *key);

// A QSplitter::saveState from a file with its sizes and handle width bounded, so that
// restoreState takes nothing out of range; empty when state is not a whole splitter
// state (which restoreState refuses anyway).
QByteArray splitterState(const QByteArray &state);

// Names and titles read from files (page labels and titles, scheme and template names) as
// tabs, menus, tiles, window titles and messages show them, in UTF-16 units. A name is also
// the key other entries find it by, so it stays whole where it is kept and only what is
// shown is cut; the name dialog takes no longer names.
constexpr int MaxNameLength = 32;
// A name read from a file, as far as a log line repeats it.
constexpr int MaxNameInLog = 64;
// name as shown: whole up to MaxNameLength, else its first characters and "…" in
// MaxNameLength; a copy's or new page's number at its end ("(12)") stays after the "…", so
// that a page and its copies never look alike. Unless what is null, a cut is logged naming
// what was cut.
QString shownName(const QString &name, const char *what = nullptr);
// One warning for the names of file that are shown cut, naming the first and their number,
// which it returns.
int reportLongNames(const QStringList &names, const char *what, const QString &file);

} // namespace LayoutBounds
